// The terrain's way into the triangulation library: one network whose nodes read the
// terrain's own vertex array, its breaklines as constraints, and the extraction of the
// triangles of one constraint-bounded region with the cell grid that finds them again.
#pragma once

#include <vector>

#include "platform/mfc/Geometry.h"
#include "model/terrain/CTerrain.h"
#include "model/triangulation/Tin.h"

class CStatusProgress;

class CTinBuilder {
 public:
  CTinBuilder() = default;
  ~CTinBuilder() { Free(); }
  CTinBuilder(const CTinBuilder&) = delete;
  CTinBuilder& operator=(const CTinBuilder&) = delete;

  // Grid size of the library's locator for a network of that many nodes.
  static int GridSizeFor(WORD nMaxVertices);

  BOOL Create(WORD nMaxVertices, float fXMax, float fYMax);
  void Free();
  // Inserts vertices[old count .. old count + nCount) by reference; answers the node count
  // after the call: short of the request when a vertex coincides with a node or lies on a
  // constraint, 0 after any other failure (the network is then freed).
  WORD InsertVertices(WORD nCount, TerrainVertex* pVertices, CStatusProgress* pProgress);
  BOOL InsertBreakline(const TerrainBreakline& breakline);
  BOOL CollectTriangles(const TerrainVertexList& vertices, TerrainTriangleList& triangles,
                        TerrainTriangleGrid& grid, const TerrainVertex& inside, const CRect& rect);
  void RebindVertices(WORD nCount, TerrainVertex* pVertices);

  WORD GetNodeCount() const { return m_nNodes; }

  // The cell grid over the rectangle for the given triangles.
  static void BuildGrid(const TerrainVertexList& vertices, const TerrainTriangleList& triangles,
                        const CRect& rect, TerrainTriangleGrid& grid);

 private:
  WORD m_nNodes = 0;
  std::vector<TinNode*> m_nodes;
  TinNetwork* m_pNetwork = nullptr;
};
