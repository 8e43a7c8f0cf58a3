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

  // The terrain's fast way in, for a fresh network: vertices [0, nCount) go in as one batch in
  // the order of a space-filling curve, as copies (the network lives no longer than the
  // triangulation that needs it). codes[i] is vertex i's library code; a refused vertex has no
  // node. The node count becomes nCount.
  void InsertVertexBatch(WORD nCount, const TerrainVertex* pVertices, std::vector<int>& codes);
  // Vertex i alone, after a batch; answers the library's code.
  int InsertVertex(WORD i, const TerrainVertex& vertex);
  // Takes vertex i's node out of the network; answers the library's code.
  int RemoveVertex(WORD i);
  // One constraint between the nodes of vertices a and b; on code 16, *pOn is the vertex whose
  // node lies on the way (-1 when it is no vertex's).
  int InsertConstraint(WORD a, WORD b, int* pOn);
  // The caller removed the vertices marked in `dropped` (which have no node) from its array:
  // the nodes are renumbered to the vertices' new indices.
  void DropVertices(const std::vector<char>& dropped);
  BOOL CollectTriangles(const TerrainVertexList& vertices, TerrainTriangleList& triangles,
                        TerrainTriangleGrid& grid, const TerrainVertex& inside, const CRect& rect);
  void RebindVertices(WORD nCount, TerrainVertex* pVertices);

  WORD GetNodeCount() const { return m_nNodes; }

  // Steps the progress indicator as InsertVertices does for a call that asked for nCount vertices
  // and inserted nInserted of them (short of nCount when it stopped at a duplicate).
  static void StepProgress(CStatusProgress* pProgress, size_t nCount, size_t nInserted);

  // The cell grid over the rectangle for the given triangles.
  static void BuildGrid(const TerrainVertexList& vertices, const TerrainTriangleList& triangles,
                        const CRect& rect, TerrainTriangleGrid& grid);

 private:
  // InsertVertices' stepping interval for a call of nCount vertices; 0 for none.
  static int ProgressInterval(CStatusProgress* pProgress, size_t nCount);
  // After a call that stopped early: the indicator's upper bound becomes the share left out.
  static void ReportShortfall(CStatusProgress* pProgress, size_t nCount, size_t nInserted);

  WORD m_nNodes = 0;
  std::vector<TinNode*> m_nodes;
  TinNetwork* m_pNetwork = nullptr;
};
