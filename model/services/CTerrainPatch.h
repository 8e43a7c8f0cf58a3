// The land editor's selection of vertices of one terrain, as far as outline hand-over needs
// it: the terrain, the new vertices and the three lists kept parallel to them.
#pragma once

#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "model/services/TerrainSurface.h"
#include "platform/win32/WinTypes.h"

class CTerrainPatch {
 public:
  // nTerrainVertices: how many vertices the terrain has, which new vertex indices follow.
  explicit CTerrainPatch(CTerrainSurface* pTerrain, int nTerrainVertices = 0)
      : m_pTerrain(pTerrain), m_nTerrainVertices(nTerrainVertices) {}
  virtual ~CTerrainPatch() = default;

  CTerrainSurface* GetTerrain() const { return m_pTerrain; }

  // Appends a copy of the record; answers the new vertex's index among all of the terrain's.
  int AddVertex(const TerrainVertex& point) {
    m_newVertices.push_back(point);
    return m_nTerrainVertices + static_cast<int>(m_newVertices.size()) - 1;
  }

  // The terrain dropped its vertex at that index: later terrain indices shift down by one.
  void RemoveVertex(int index) {
    if (index >= 0 && index < m_nTerrainVertices) {
      --m_nTerrainVertices;
    }
  }

  const std::vector<TerrainVertex>& GetNewVertices() const { return m_newVertices; }

  // Parallel to the new vertices, one entry per added point.
  std::vector<BYTE> m_flags;
  std::vector<float> m_weights;
  std::vector<float> m_angles;

 private:
  CTerrainSurface* m_pTerrain;
  int m_nTerrainVertices;
  std::vector<TerrainVertex> m_newVertices;
};
