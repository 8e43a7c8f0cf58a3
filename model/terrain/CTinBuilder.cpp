/*
 * Drives the triangulation library from terrain vertices to a triangle list and a lookup grid.
 * Create comes first, then vertices go in, then constraints along the breaklines, and
 * CollectTriangles reads out the region around a given point. The methods share m_nodes, where
 * slot i holds the node of vertex i, and each node's user field holds i in return; that pairing is
 * what turns library triangles back into vertex indices. The library's plane is the terrain's x
 * and z, with y as the height.
 */
#include "model/terrain/CTinBuilder.h"

#include <cmath>
#include <new>

#include "platform/mfc/Exceptions.h"
#include "model/services/StatusProgress.h"

namespace {

// std::fmin and std::fmax, a NaN giving way to the other operand, without the library call.
inline float Min(float a, float b) { return b < a || a != a ? b : a; }
inline float Max(float a, float b) { return b > a || a != a ? b : a; }

}  // namespace

// The steps fall at 5000 and 10000: 4999 vertices give 10, 5000 give 30 and 10000 give 70.
int CTinBuilder::GridSizeFor(WORD nMaxVertices) {
  if (nMaxVertices < 5000) {
    return 10;
  }
  return nMaxVertices < 10000 ? 30 : 70;
}

// Discards the previous network first. After a failure there is no network, and the other methods
// test for that.
BOOL CTinBuilder::Create(WORD nMaxVertices, float fXMax, float fYMax) {
  Free();
  if (TinAllocate(&m_pNetwork, nMaxVertices, GridSizeFor(nMaxVertices)) != TIN_OK) {
    m_pNetwork = nullptr;
    return FALSE;
  }
  if (TinInit(m_pNetwork, 0.0f, 0.0f, fXMax, fYMax, 0.1f) != TIN_OK) {
    Free();
    return FALSE;
  }
  return TRUE;
}

// The node pointers refer into the network, so the table is emptied together with it. Calling this
// again does no harm.
void CTinBuilder::Free() {
  if (m_pNetwork != nullptr) {
    TinFree(&m_pNetwork);
    m_pNetwork = nullptr;
  }
  m_nodes.clear();
  m_nodes.shrink_to_fit();
  m_nNodes = 0;
}

// Appends after the nodes already present and returns the new total, not the number added.
// pVertices must point to the start of the whole list, since it is indexed by the overall number:
// with 100 nodes present, the first vertex read is pVertices[100]. The nodes refer to the
// coordinates in place, so the array must stay where it is or be followed by RebindVertices.
WORD CTinBuilder::InsertVertices(WORD nCount, TerrainVertex* pVertices, CStatusProgress* pProgress) {
  const size_t nOld = m_nNodes;
  const size_t nEnd = nOld + nCount;
  // Node numbers and the returned total are 16-bit, so the total may not pass 65535.
  if (m_pNetwork == nullptr || nEnd > 0xFFFF) {
    Free();
    return 0;
  }
  try {
    m_nodes.resize(nEnd, nullptr);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  const int nInterval = ProgressInterval(pProgress, nCount);
  size_t i = nOld;
  for (; i < nEnd; ++i) {
    TerrainVertex& v = pVertices[i];
    TinNode* pNode = nullptr;
    const int rc = TinInsertNodeRef(m_pNetwork, &pNode, &v.x, &v.z, &v.y);
    // A vertex on an existing node or constraint ends the run but keeps what went in before. With
    // 100 old nodes and a clash at i = 120 the method returns 120, which is also the index of the
    // vertex that clashed. Other errors drop the whole network and return 0.
    if (rc == TIN_NODE_EXISTS || rc == TIN_NODE_ON_CONSTRAINT) {
      break;
    }
    if (rc != TIN_OK || pNode == nullptr) {
      Free();
      return 0;
    }
    pNode->user = static_cast<int32_t>(i);
    m_nodes[i] = pNode;
    if (nInterval > 0 && (i - nOld + 1) % static_cast<size_t>(nInterval) == 0) {
      pProgress->SetPos(pProgress->GetPos() + 1);
    }
  }
  m_nNodes = static_cast<WORD>(i);
  if (i < nEnd) {
    m_nodes.resize(i);
    ReportShortfall(pProgress, nCount, i - nOld);
  }
  return m_nNodes;
}

// Vertices per progress step, rounded to nearest: 1000 vertices over 300 steps give 3. The result
// is 0 when there is nothing to show, so a positive result also tells the callers that pProgress
// is not null.
int CTinBuilder::ProgressInterval(CStatusProgress* pProgress, size_t nCount) {
  if (pProgress == nullptr || !pProgress->IsShown() || pProgress->m_nUpper == 0) {
    return 0;
  }
  return static_cast<int>(static_cast<double>(nCount) / pProgress->m_nUpper + 0.5);
}

// Sets the upper bound to the percentage not inserted: 150 of 200 gives 25. Later ProgressInterval
// calls then work from this new bound.
void CTinBuilder::ReportShortfall(CStatusProgress* pProgress, size_t nCount, size_t nInserted) {
  if (pProgress != nullptr && pProgress->IsShown() && nCount != 0) {
    const double fInserted = static_cast<double>(nInserted);
    pProgress->m_nUpper = static_cast<int>((static_cast<double>(nCount) - fInserted) / nCount * 100.0 + 0.5);
  }
}

// Makes up in one go the steps that InsertVertices takes along the way. With 1000 vertices, a
// bound of 100 and 950 inserted, the interval is 10 and the bar moves 95 steps. The interval is
// taken before ReportShortfall changes the bound.
void CTinBuilder::StepProgress(CStatusProgress* pProgress, size_t nCount, size_t nInserted) {
  const int nInterval = ProgressInterval(pProgress, nCount);
  if (nInterval > 0) {
    for (size_t k = nInserted / static_cast<size_t>(nInterval); k > 0; --k) {
      pProgress->SetPos(pProgress->GetPos() + 1);
    }
  }
  if (nInserted < nCount) {
    ReportShortfall(pProgress, nCount, nInserted);
  }
}

// Starts the node table afresh and reports one code per vertex, so a vertex that fails neither
// stops the others nor frees the network. Without a network, every code stays TIN_NOT_ALLOCATED.
void CTinBuilder::InsertVertexBatch(WORD nCount, const TerrainVertex* pVertices, std::vector<int>& codes) {
  try {
    m_nodes.assign(nCount, nullptr);
    codes.assign(nCount, TIN_NOT_ALLOCATED);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  m_nNodes = nCount;
  if (m_pNetwork == nullptr || nCount == 0) {
    return;
  }
  // The library reads x, z and height through one stride; it copies them into the nodes.
  float* pBase = const_cast<float*>(&pVertices[0].x);
  TinInsertNodeArray(m_pNetwork, nCount, pBase, const_cast<float*>(&pVertices[0].z),
                     const_cast<float*>(&pVertices[0].y), sizeof(TerrainVertex), false, m_nodes.data(),
                     codes.data());
  // A failed vertex keeps its slot as null, so the indices of those after it still match the
  // vertex list.
  for (WORD i = 0; i < nCount; ++i) {
    if (codes[i] != TIN_OK) {
      m_nodes[i] = nullptr;
    } else {
      m_nodes[i]->user = i;
    }
  }
}

// Fills a slot that already exists and does not grow the table. The old pointer is overwritten
// unseen, so the slot should be empty, as RemoveVertex leaves it.
int CTinBuilder::InsertVertex(WORD i, const TerrainVertex& vertex) {
  if (m_pNetwork == nullptr || i >= m_nodes.size()) {
    return TIN_NOT_ALLOCATED;
  }
  TinNode* pNode = nullptr;
  const int rc = TinInsertNode(m_pNetwork, &pNode, vertex.x, vertex.z, vertex.y);
  if (rc == TIN_OK) {
    pNode->user = i;
    m_nodes[i] = pNode;
  }
  return rc;
}

// Empties the slot without closing the gap, so other vertices keep their numbers until
// DropVertices. If the library refuses, the slot still holds its node.
int CTinBuilder::RemoveVertex(WORD i) {
  if (m_pNetwork == nullptr || i >= m_nodes.size() || m_nodes[i] == nullptr) {
    return TIN_NODE_DOES_NOT_EXIST;
  }
  const int rc = TinDeleteNode(m_pNetwork, m_nodes[i]);
  if (rc == TIN_OK) {
    m_nodes[i] = nullptr;
  }
  return rc;
}

// Unlike InsertBreakline, a failure here leaves the network standing and hands the library's code
// to the caller.
int CTinBuilder::InsertConstraint(WORD a, WORD b, int* pOn) {
  *pOn = -1;
  if (m_pNetwork == nullptr || a >= m_nodes.size() || b >= m_nodes.size()) {
    return TIN_NODE_DOES_NOT_EXIST;
  }
  TinNode* pOnNode = nullptr;
  const int rc = TinInsertConstraintReport(m_pNetwork, m_nodes[a], m_nodes[b], 0, &pOnNode);
  // Only a node that stands for a vertex is reported; a frame node has no vertex index to give, so
  // *pOn stays -1.
  if (rc == TIN_NODE_ON_CONSTRAINT && pOnNode != nullptr && !(pOnNode->flags & TIN_NODE_FRAME)) {
    *pOn = pOnNode->user;
  }
  return rc;
}

// Closes the gaps and renumbers the remaining nodes in order: dropping 1 and 3 of five moves 2 to
// 1 and 4 to 2. Nodes are not deleted from the network here, so dropped ones must have been
// removed before. The caller's vertices and breakline indices have to be compacted the same way.
void CTinBuilder::DropVertices(const std::vector<char>& dropped) {
  size_t n = 0;
  for (size_t i = 0; i < m_nodes.size(); ++i) {
    if (i < dropped.size() && dropped[i]) {
      continue;
    }
    if (TinNode* pNode = m_nodes[i]) {
      pNode->user = static_cast<int32_t>(n);
    }
    m_nodes[n++] = m_nodes[i];
  }
  m_nodes.resize(n);
  m_nNodes = static_cast<WORD>(n);
}

// Constrains each pair of neighbouring indices, so a closed line must repeat its first index: {0,
// 1, 2, 0} gives three edges. Fewer than two indices add nothing and succeed. One failed edge
// frees the whole network.
BOOL CTinBuilder::InsertBreakline(const TerrainBreakline& breakline) {
  const std::vector<WORD>& idx = breakline.indices;
  for (size_t k = 0; k + 1 < idx.size(); ++k) {
    if (idx[k] >= m_nNodes || idx[k + 1] >= m_nNodes || m_pNetwork == nullptr ||
        TinInsertConstraint(m_pNetwork, m_nodes[idx[k]], m_nodes[idx[k + 1]], 0) != TIN_OK) {
      Free();
      return FALSE;
    }
  }
  return TRUE;
}

void CTinBuilder::RebindVertices(WORD nCount, TerrainVertex* pVertices) {
  for (size_t i = 0; i < m_nodes.size() && i < nCount; ++i) {
    TinNode* pNode = m_nodes[i];
    if (pNode == nullptr) {
      continue;
    }
    // The height goes third, matching the x, z, y order used on insertion.
    pNode->coord.ref[0] = &pVertices[i].x;
    pNode->coord.ref[1] = &pVertices[i].z;
    pNode->coord.ref[2] = &pVertices[i].y;
  }
}

// The vertex list must be numbered as the nodes are, because the nodes' user values are stored as
// its indices. Until the region has been read in full the output is untouched; an empty region
// returns TRUE and leaves the old triangles and grid in place.
BOOL CTinBuilder::CollectTriangles(const TerrainVertexList& vertices, TerrainTriangleList& triangles,
                                   TerrainTriangleGrid& grid, const TerrainVertex& inside, const CRect& rect) {
  if (m_nNodes == 0 || m_pNetwork == nullptr) {
    return FALSE;
  }
  constexpr uint8_t kRegionMark = 128;
  // One pass over the region, no pass over the whole network: a fresh network carries no mark.
  // The corners come as the region is marked, while each triangle is at hand.
  std::vector<int32_t> users;
  if (TinCollectRegionUsers(m_pNetwork, inside.x, inside.z, kRegionMark, &users) != TIN_OK) {
    Free();
    return FALSE;
  }
  if (users.empty()) {
    return TRUE;
  }
  TerrainTriangleList result;
  try {
    result.reserve(users.size() / 3);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  const size_t nVertices = vertices.size();
  for (size_t i = 0; i + 2 < users.size(); i += 3) {
    // The library's first, third and second node: clockwise with x right and z up.
    const int32_t corners[3] = {users[i], users[i + 2], users[i + 1]};
    TerrainTriangle tri;
    for (int k = 0; k < 3; ++k) {
      if (corners[k] < 0 || static_cast<size_t>(corners[k]) >= nVertices) {
        // A frame node in the region: the outline did not close it off.
        Free();
        return FALSE;
      }
      tri.v[k] = static_cast<WORD>(corners[k]);
    }
    result.push_back(tri);
  }
  triangles.swap(result);
  BuildGrid(vertices, triangles, rect, grid);
  return TRUE;
}

void CTinBuilder::BuildGrid(const TerrainVertexList& vertices, const TerrainTriangleList& triangles,
                            const CRect& rectIn, TerrainTriangleGrid& grid) {
  CRect rect = rectIn;
  rect.NormalizeRect();
  const long long w = rect.right - rect.left;
  const long long h = rect.bottom - rect.top;
  grid.Clear();
  if (triangles.empty() || w <= 0 || h <= 0) {
    // Nothing to list: no cells, which every lookup reads as "no triangle".
    return;
  }
  // Sizes a square cell to about the area of ten average triangles. For 7200 by 3600 and 1000
  // triangles the root is 509.1, so s = 510, with 15 columns and 8 rows. Adding 1 keeps s from
  // being 0 in the divisions below, and the cap lets it fit the 16-bit cellSize.
  const double fCell = std::floor(std::sqrt(static_cast<double>(w) * static_cast<double>(h) * 10.0 /
                                            static_cast<double>(triangles.size())) +
                                  1.0);
  const long long s = fCell > 65535.0 ? 65535 : static_cast<long long>(fCell);
  const long long columns = w / s + 1;
  const long long rows = h / s + 1;
  grid.cellSize = static_cast<WORD>(s);
  grid.columns = static_cast<DWORD>(columns);
  grid.rows = static_cast<DWORD>(rows);
  try {
    grid.cells.assign(static_cast<size_t>(columns * rows), {});
    // Each triangle's cells are those its bounding box overlaps: a range of columns by a range of
    // rows, found in one pass; then every cell takes its room at once and is filled in triangle
    // order. The triangles name their corners in no order of memory, so the corners a few
    // triangles ahead are asked for early.
    struct Span {
      DWORD c0, c1, r0, r1;
    };
    std::vector<Span> spans(triangles.size());
    std::vector<DWORD> counts(grid.cells.size(), 0);
    // The cells [lo, hi) of n0 .. n1 - 1 whose side meets [v0, v1) (both half-open).
    auto overlap = [s](long long n0, long long n1, long long v0, long long v1, DWORD& lo, DWORD& hi) {
      // Integer division rounds toward zero, so a box wholly left of the grid still proposes
      // column 0. With s = 100 and a box ending at -10, the test 0 < -10 fails and the range comes
      // out empty.
      auto meets = [&](long long n) { return std::max(n * s, v0) < std::min(n * s + s, v1); };
      while (n0 < n1 && !meets(n0)) ++n0;
      long long n = n0;
      while (n < n1 && meets(n)) ++n;
      lo = static_cast<DWORD>(n0);
      hi = static_cast<DWORD>(n);
    };
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < triangles.size(); ++i) {
      if (i + kAhead < triangles.size()) {
        for (WORD k : triangles[i + kAhead].v) {
          __builtin_prefetch(&vertices[k]);
        }
      }
      const TerrainVertex& a = vertices[triangles[i].v[0]];
      const TerrainVertex& b = vertices[triangles[i].v[1]];
      const TerrainVertex& c = vertices[triangles[i].v[2]];
      const long long x0 = static_cast<long long>(Min(a.x, Min(b.x, c.x)) - rect.left);
      const long long z0 = static_cast<long long>(Min(a.z, Min(b.z, c.z)) - rect.top);
      // The added 1 makes the end exclusive and gives even a box of no width one unit, so it still
      // lands in a cell. With s = 100, x from 150 to 230.5 becomes [150, 231) and covers columns 1
      // and 2.
      const long long x1 = static_cast<long long>(Max(a.x, Max(b.x, c.x)) - rect.left) + 1;
      const long long z1 = static_cast<long long>(Max(a.z, Max(b.z, c.z)) - rect.top) + 1;
      Span& span = spans[i];
      overlap(std::max(0LL, x0 / s), std::min(columns, (x1 - 1) / s + 1), x0, x1, span.c0, span.c1);
      overlap(std::max(0LL, z0 / s), std::min(rows, (z1 - 1) / s + 1), z0, z1, span.r0, span.r1);
      if (span.c0 == span.c1) {
        span.r1 = span.r0;
      }
      for (DWORD r = span.r0; r < span.r1; ++r) {
        for (DWORD col = span.c0; col < span.c1; ++col) {
          ++counts[static_cast<size_t>(r) * static_cast<size_t>(columns) + col];
        }
      }
    }
    // The counts are exact, so the filling below never has to reallocate a cell.
    for (size_t cell = 0; cell < counts.size(); ++cell) {
      grid.cells[cell].reserve(counts[cell]);
    }
    // Cells are stored row by row: with 15 columns, row 2 and column 3 are cell 33. Each cell
    // lists its triangles in ascending order.
    for (size_t i = 0; i < triangles.size(); ++i) {
      const Span& span = spans[i];
      for (DWORD r = span.r0; r < span.r1; ++r) {
        for (DWORD col = span.c0; col < span.c1; ++col) {
          grid.cells[static_cast<size_t>(r) * static_cast<size_t>(columns) + col].push_back(static_cast<DWORD>(i));
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // A half-filled grid would hide triangles from lookups, so it is emptied before the exception
    // leaves.
    grid.Clear();
    AfxThrowMemoryException();
  }
}
