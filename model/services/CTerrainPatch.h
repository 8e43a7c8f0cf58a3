// The land editor's selection of the vertices of one terrain: a selection flag (0 not
// selected, 1 inside the outer shape, 2 inside the inner one), a weight and a falloff angle
// per vertex index, and the new vertices the edit wants to add. Indices below the vertex
// count are the terrain's vertices, those above it the new vertices in the order added; the
// three lists cover both ranges and stay aligned with them.
#pragma once

#include <vector>

#include "base/geometry/TerrainVertex.h"
#include "model/services/TerrainSurface.h"
#include "platform/mfc/CArray.h"
#include "platform/win32/WinTypes.h"

class CHeightUndo;
class CStatusProgress;
class CTerrain;
class CTerrainPatch;

using CTerrainPatchArray = CTypedPtrArray<CPtrArray, CTerrainPatch*>;

class CTerrainPatch {
 public:
  // A patch over a surface that is no course terrain: it only collects the points added to
  // it (its lists start empty); nTerrainVertices is the count the new indices follow.
  explicit CTerrainPatch(CTerrainSurface* pSurface, int nTerrainVertices = 0);
  // The collection form: a copy of the terrain's vertices with every entry 0.
  CTerrainPatch(const TerrainVertex* pVertices, int nCount, CTerrain* pTerrain);
  ~CTerrainPatch() = default;
  CTerrainPatch(const CTerrainPatch&) = delete;
  CTerrainPatch& operator=(const CTerrainPatch&) = delete;

  CTerrainSurface* GetTerrain() const { return m_pSurface; }
  // The course terrain of the collection form; null for a bare surface.
  CTerrain* GetCourseTerrain() const { return m_pTerrain; }

  int GetVertexCount() const { return m_nVertexCount; }
  int GetNewVertexCount() const { return static_cast<int>(m_newVertices.size()); }
  // Vertex k of the index space; null beyond it. Once the new points are in the terrain it is
  // the terrain's own record, read afresh each time, since the terrain may reallocate.
  TerrainVertex* GetVertex(int k);
  BYTE GetFlag(int k) const { return k >= 0 && k < static_cast<int>(m_flags.size()) ? m_flags[static_cast<size_t>(k)] : 0; }
  float GetWeight(int k) const {
    return k >= 0 && k < static_cast<int>(m_weights.size()) ? m_weights[static_cast<size_t>(k)] : 0.0f;
  }
  // Whether the patch already refers to its terrain's vertices.
  bool IsApplied() const { return m_bApplied; }

  // Stores a copy as a new vertex and answers its index; the caller appends its entries.
  int AddVertex(const TerrainVertex& point);
  const std::vector<TerrainVertex>& GetNewVertices() const { return m_newVertices; }
  // Appends a new vertex with its flag, weight and angle in one step.
  int AddVertexWithEntries(const TerrainVertex& point, BYTE byFlag, float fWeight, float fAngle);
  void InsertVertexEntries(int index, float fWeight, BYTE byFlag, float fAngle);
  // Removes the entries of index k; a new vertex there goes too, a terrain vertex there
  // shortens the vertex range.
  void RemoveVertex(int index);

  // The subdivided outline (closing point included) replaces the terrain's outline points at
  // the front of the copy.
  BOOL ReplaceOutline(std::vector<TerrainVertex>&& outline);
  // On the parent's patch: the entries of breakline k become those of the child's outline.
  BOOL ReplaceBreaklineEntries(const std::vector<TerrainVertex>& outline, int k, const CTerrainPatch& child);
  // Writes the new outline into the terrain and into its parent's matching breakline.
  BOOL ApplyNewOutline(const CTerrainPatchArray& patches);
  // Puts the new vertices into the terrain and triangulates it again.
  BOOL ApplyNewPoints(CStatusProgress* pProgress);
  // Adds a block of the selected vertices' heights to the action; answers its index.
  int RecordHeights(CHeightUndo& action);

  std::vector<BYTE> m_flags;
  std::vector<float> m_weights;
  std::vector<float> m_angles;
  int m_nSelected = 0;
  BYTE m_byOutlineChanged = 0;

 private:
  // The entries of every index: at least vertex count plus new count.
  void KeepEntriesAligned();

  CTerrainSurface* m_pSurface;
  CTerrain* m_pTerrain;
  std::vector<TerrainVertex> m_copy;
  int m_nVertexCount;
  bool m_bApplied = false;
  std::vector<TerrainVertex> m_newVertices;
  std::vector<TerrainVertex> m_newOutline;
};
