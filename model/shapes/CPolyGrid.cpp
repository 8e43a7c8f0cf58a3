// The polygon's cell grid, its inside test and its on-outline test.
#include <algorithm>
#include <cmath>

#include "base/geometry/GeometryHelpers.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/PolyMath.h"

// Answers whether a point lies inside the polygon, using a grid of cells marked as inside, outside
// or touched by the outline. BuildCellGrid lists the edges near each cell, then classifies the
// remaining cells; IsInside answers from the cell where it can and otherwise counts ray crossings
// in IsInsideByEdges. That count is shortened by strips along z, which BuildEdgeStrips makes and
// which must match the current points. Edge numbers differ between the two structures: in the
// grid, edge k runs from point k to k + 1, in the strips from point k - 1 to k.
void ClosestPointOnSegment(float px, float pz, float ax, float az, float bx, float bz, float* pOutX,
                           float* pOutZ) {
  const float ex = bx - ax;
  const float ez = bz - az;
  const float qx = px - ax;
  const float qz = pz - az;
  const float dot = qx * ex + qz * ez;
  // Covers points behind the start and also an edge without length, where the division below would
  // be by zero.
  if (dot <= 0.001f) {
    *pOutX = ax;
    *pOutZ = az;
    return;
  }
  // For a = (0, 0), b = (10, 0) and the point (4, 3), dot is 40 and ratio 0.4, giving (4, 0). The
  // point (12, 3) projects to x = 12, outside the edge's box, and so gets b.
  const float ratio = dot / (ex * ex + ez * ez);
  const float x = ax + ratio * ex;
  const float z = az + ratio * ez;
  if (x >= std::min(ax, bx) && x <= std::max(ax, bx) && z >= std::min(az, bz) && z <= std::max(az, bz)) {
    *pOutX = x;
    *pOutZ = z;
  } else {
    *pOutX = bx;
    *pOutZ = bz;
  }
}

// The grid starts half a cell below the bounds, so the lowest point of the outline falls in the
// middle of the first row. Rows run along x and columns along z.
float CPoly::GetGridOriginX() const { return m_rcBounds.GetMinX() - m_fCellSize / 2.0f; }
float CPoly::GetGridOriginZ() const { return RectMinZ(m_rcBounds) - m_fCellSize / 2.0f; }

// The pointer leads into m_edgeLists and is good only until that vector changes. Callers must
// expect null.
const std::vector<WORD>* CPoly::EdgeListOfCell(WORD wCell) const {
  // Cell values may come from a file: a list index beyond the lists names no list.
  const size_t index = wCell & kCellListMask;
  if (index >= m_edgeLists.size()) return nullptr;
  return &m_edgeLists[index];
}

// Without a grid the outputs are left untouched. With one they are written even when the result is
// FALSE, so they may then lie outside the grid.
BOOL CPoly::CellOfPoint(float x, float z, int* pRow, int* pColumn) const {
  if (!HasGrid() || !(m_fCellSize > 0.0f)) return FALSE;
  const int row = CellIndexTrunc((x - GetGridOriginX()) / m_fCellSize);
  const int column = CellIndexTrunc((z - GetGridOriginZ()) / m_fCellSize);
  *pRow = row;
  *pColumn = column;
  return row >= 0 && row < m_nRows && column >= 0 && column < m_nColumns;
}

void CPoly::AddEdgeToCell(WORD* pCells, int nRow, int nColumn, int nEdge) {
  // BuildCellGrid relies on this check: it passes neighbours such as row -1 without testing them
  // itself.
  if (nRow < 0 || nRow >= m_nRows || nColumn < 0 || nColumn >= m_nColumns) return;
  WORD& cell = pCells[static_cast<size_t>(nRow) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(nColumn)];
  // Drops the state bits, so a cell that held 0xFFFF no longer counts as undecided once an edge is
  // listed in it.
  cell = static_cast<WORD>(cell & kCellListMask);
  // All list bits set means that the cell has no list yet; it gets the next free index.
  if (cell == kCellListMask) {
    cell = static_cast<WORD>(m_edgeLists.size());
    m_edgeLists.emplace_back();
  }
  std::vector<WORD>& list = m_edgeLists[cell];
  const WORD edge = static_cast<WORD>(nEdge);
  // The same edge can reach a cell through its end points, a side test and a corner test, but is
  // listed once.
  if (std::find(list.begin(), list.end(), edge) == list.end()) list.push_back(edge);
}

// Rebuilds the grid in three steps: list the edges per cell, build the strips, classify the cells
// without edges. An open outline or one with fewer than three points returns before FreeGrid, so
// an existing grid stays as it is.
void CPoly::BuildCellGrid() {
  if (!m_bGridEnabled) {
    m_nRows = 0;
    m_nColumns = 0;
    return;
  }
  const int n = static_cast<int>(m_pointTable.size());
  if (!m_bClosed || n < 3) return;
  FreeGrid();

  const float margin = 2.0f * m_fTolerance;
  const float width = m_rcBounds.GetWidth();
  const float depth = m_rcBounds.GetDepth();
  // A largest extent of 500 gives cells of 10; an extent of 40 would give 0.8 and is raised to 2.
  const float cellSize = std::max(m_rcBounds.GetMaxExtent() / 50.0f, 2.0f);
  // A rectangle read from a file may hold anything; a grid is only built over a sane one.
  if (!std::isfinite(cellSize) || !std::isfinite(width) || !std::isfinite(depth)) return;
  // With width 500 and cells of 10 this gives 53 rows. The far side lies at 505 / 10, in row 50,
  // and the loops below stop at row 51, which leaves row 52 for the neighbours of a corner.
  const int rows = static_cast<int>(std::min(width / cellSize, 60.0f)) + 3;
  const int columns = static_cast<int>(std::min(depth / cellSize, 60.0f)) + 3;
  // The size and counts must be set before the origin is asked for and before edges are added,
  // because those methods read the members.
  m_fCellSize = cellSize;
  m_nRows = rows;
  m_nColumns = columns;
  m_cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0xFFFF);
  WORD* pCells = m_cells.data();
  const float ox = GetGridOriginX();
  const float oz = GetGridOriginZ();

  for (int step = 0; step < n; ++step) {
    // The closing edge from the last point to the first comes first: for four points the order is
    // 3, 0, 1, 2.
    const int k = step == 0 ? n - 1 : step - 1;
    const TerrainVertex* a = m_pointTable[static_cast<size_t>(k)];
    const TerrainVertex* b = m_pointTable[static_cast<size_t>((k + 1) % n)];
    int row = 0;
    int column = 0;
    // The cells of both end points are listed outright, since a short edge lying within one cell
    // meets none of its sides.
    CellOfPoint(a->x, a->z, &row, &column);
    AddEdgeToCell(pCells, row, column, k);
    CellOfPoint(b->x, b->z, &row, &column);
    AddEdgeToCell(pCells, row, column, k);

    // The edge's box, widened by the margin, limits the cells to test; the upper limits keep the
    // last row and column free.
    const int i0 = std::max(0, CellIndexTrunc((std::min(a->x, b->x) - ox - margin) / cellSize));
    const int i1 = std::min(rows - 2, CellIndexTrunc((std::max(a->x, b->x) - ox + margin) / cellSize));
    const int j0 = std::max(0, CellIndexTrunc((std::min(a->z, b->z) - oz - margin) / cellSize));
    const int j1 = std::min(columns - 2, CellIndexTrunc((std::max(a->z, b->z) - oz + margin) / cellSize));
    for (int i = i0; i <= i1; ++i) {
      const float x0 = ox + static_cast<float>(i) * cellSize;
      const float x1 = ox + static_cast<float>(i + 1) * cellSize;
      for (int j = j0; j <= j1; ++j) {
        const float z0 = oz + static_cast<float>(j) * cellSize;
        const float z1 = oz + static_cast<float>(j + 1) * cellSize;
        const float t = m_fTolerance;
        if (SegmentsIntersect(a->x, a->z, b->x, b->z, x0, z0, x1, z0, t) ||
            SegmentsIntersect(a->x, a->z, b->x, b->z, x1, z0, x1, z1, t) ||
            SegmentsIntersect(a->x, a->z, b->x, b->z, x1, z1, x0, z1, t) ||
            SegmentsIntersect(a->x, a->z, b->x, b->z, x0, z1, x0, z0, t)) {
          AddEdgeToCell(pCells, i, j, k);
        }
        // An edge passing close to a corner also touches the cells around that corner.
        const float cornerX[4] = {x0, x1, x1, x0};
        const float cornerZ[4] = {z0, z0, z1, z1};
        const int cornerDi[4] = {-1, 0, 0, -1};  // row offset of the diagonal cell
        const int cornerDj[4] = {-1, -1, 0, 0};
        for (int c = 0; c < 4; ++c) {
          float nx = 0.0f;
          float nz = 0.0f;
          ClosestPointOnSegment(cornerX[c], cornerZ[c], a->x, a->z, b->x, b->z, &nx, &nz);
          if (ApproxLengthXZ(nx - cornerX[c], nz - cornerZ[c]) < margin) {
            // The three other cells that meet at this corner.
            const int ci = cornerDi[c] < 0 ? i - 1 : i + 1;
            const int cj = cornerDj[c] < 0 ? j - 1 : j + 1;
            AddEdgeToCell(pCells, ci, j, k);
            AddEdgeToCell(pCells, i, cj, k);
            AddEdgeToCell(pCells, ci, cj, k);
            break;
          }
        }
      }
    }
  }
  for (auto& list : m_edgeLists) list.shrink_to_fit();
  // Must come before the classification, whose inside tests read the strips; those of an earlier
  // outline would give wrong answers.
  BuildEdgeStrips();

  // Classification: undecided cells take a decided neighbour's state, or test their corner.
  // The inside test below must not read the grid that is being classified.
  std::vector<WORD> cells;
  cells.swap(m_cells);
  const int savedRows = m_nRows;
  // With zero rows CellOfPoint refuses every point, so IsInside goes on to the edges instead of a
  // half-classified grid.
  m_nRows = 0;
  const auto cell = [&](int i, int j) -> WORD& {
    return cells[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)];
  };
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      WORD& value = cell(i, j);
      if ((value & kCellStateMask) == kCellBoundary) continue;
      if ((value & kCellStateMask) == kCellUndecided) {
        WORD found = kCellUndecided;
        // Diagonal neighbours count as well. The outer condition ends the search once the inner
        // loop has found a state.
        for (int ni = std::max(0, i - 1); ni <= std::min(rows - 1, i + 1) && found == kCellUndecided; ++ni) {
          for (int nj = std::max(0, j - 1); nj <= std::min(columns - 1, j + 1); ++nj) {
            const WORD state = cell(ni, nj) & kCellStateMask;
            if (state == kCellInside || state == kCellOutside) {
              found = state;
              break;
            }
          }
        }
        if (found == kCellUndecided) {
          BOOL bOnOutline = FALSE;
          // The cell's low corner speaks for the whole cell, which no edge touches. For cell (0,
          // 0) it lies half a cell outside the bounds.
          const D3DVECTOR corner(ox + static_cast<float>(i) * cellSize, 0.0f, oz + static_cast<float>(j) * cellSize);
          const BOOL bInside = IsInside(corner, &bOnOutline);
          if (bOnOutline) {
            value = 0;
            continue;
          }
          found = bInside ? kCellInside : kCellOutside;
        }
        value = static_cast<WORD>((value & kCellListMask) | found);
      }
      const WORD state = value & kCellStateMask;
      // Handing the state on to undecided neighbours spares them an inside test of their own.
      for (int ni = std::max(0, i - 1); ni <= std::min(rows - 1, i + 1); ++ni) {
        for (int nj = std::max(0, j - 1); nj <= std::min(columns - 1, j + 1); ++nj) {
          WORD& neighbour = cell(ni, nj);
          if ((neighbour & kCellStateMask) == kCellUndecided) {
            neighbour = static_cast<WORD>((neighbour & kCellListMask) | state);
          }
        }
      }
    }
  }
  // The cells and the row count go back together; until then the polygon behaves as if it had no
  // grid.
  m_cells.swap(cells);
  m_nRows = savedRows;
}

BOOL CPoly::IsInside(float x, float y, float z, BOOL* pOnOutline) const {
  return IsInside(D3DVECTOR(x, y, z), pOnOutline);
}

// Goes from cheap to costly tests: point count, bounds, cell, edges. Only the edge test can set
// *pOnOutline to TRUE, so a point settled earlier leaves it FALSE.
BOOL CPoly::IsInside(const D3DVECTOR& point, BOOL* pOnOutline) const {
  if (pOnOutline != nullptr) *pOnOutline = FALSE;
  if (m_pointTable.size() < 3) return FALSE;
  if (!m_rcBounds.Contains(point)) return FALSE;
  int row = 0;
  int column = 0;
  if (CellOfPoint(point.x, point.z, &row, &column)) {
    const WORD state = GetCell(row, column) & kCellStateMask;
    if (state == kCellInside) return TRUE;
    if (state == kCellOutside) return FALSE;
  }
  return IsInsideByEdges(point, pOnOutline);
}

// Sorts the edges into bands along z, so that a ray along x needs only the edges of its own band.
// The edges of all bands lie in one array, and m_stripOffsets tells where each band starts.
void CPoly::BuildEdgeStrips() {
  // Cleared first, so an early return leaves no stale strips and IsInsideByEdges falls back to all
  // edges.
  m_stripOffsets.clear();
  m_stripEdges.clear();
  const size_t n = m_pointTable.size();
  const float t = m_fTolerance;
  if (n < 3 || !std::isfinite(t) || t < 0.0f) return;
  const float size = std::max(m_rcBounds.GetMaxExtent() / 50.0f, 2.0f);
  const float depth = m_rcBounds.GetDepth();
  const float origin = RectMinZ(m_rcBounds) - size / 2.0f;
  if (!std::isfinite(size) || !std::isfinite(depth) || !std::isfinite(origin)) return;
  const int count = static_cast<int>(std::min(depth / size, 60.0f)) + 3;
  // Bands are clamped to the range: an edge beyond it lands in an end band, which only adds
  // an edge to test.
  const auto bands = [&](size_t k, int* pFirst, int* pLast) {
    const TerrainVertex* a = m_pointTable[k == 0 ? n - 1 : k - 1];
    const TerrainVertex* b = m_pointTable[k];
    *pFirst = std::clamp(CellIndexTrunc((std::min(a->z, b->z) - t - origin) / size), 0, count - 1);
    *pLast = std::clamp(CellIndexTrunc((std::max(a->z, b->z) + t - origin) / size), 0, count - 1);
    if (*pLast < *pFirst) *pLast = *pFirst;
  };
  std::vector<int> offsets(static_cast<size_t>(count) + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    int first = 0;
    int last = 0;
    bands(k, &first, &last);
    // Counting one place further on turns the running sum into start offsets. If band 0 holds
    // edges 0 and 2 and band 1 holds 0, 1 and 2, the offsets become 0, 2, 5.
    for (int band = first; band <= last; ++band) ++offsets[static_cast<size_t>(band) + 1];
  }
  for (int band = 0; band < count; ++band) offsets[static_cast<size_t>(band) + 1] += offsets[static_cast<size_t>(band)];
  std::vector<int> edges(static_cast<size_t>(offsets.back()));
  // A moving write position for each band; the last offset is the total and needs none.
  std::vector<int> fill(offsets.begin(), offsets.end() - 1);
  for (size_t k = 0; k < n; ++k) {
    int first = 0;
    int last = 0;
    bands(k, &first, &last);
    for (int band = first; band <= last; ++band) edges[static_cast<size_t>(fill[static_cast<size_t>(band)]++)] = static_cast<int>(k);
  }
  m_fStripOriginZ = origin;
  m_fStripSize = size;
  m_stripOffsets = std::move(offsets);
  m_stripEdges = std::move(edges);
}

// Sends a ray from p toward larger x and counts the edges it crosses; an odd count means inside.
// An edge within tolerance of p ends the count, and m_bBoundaryInside then decides the answer.
BOOL CPoly::IsInsideByEdges(const D3DVECTOR& p, BOOL* pOnOutline) const {
  const float t = m_fTolerance;
  const float s = t * t;
  const float rayEndX = p.x + 4.0f * m_rcBounds.GetMaxExtent();
  const size_t n = m_pointTable.size();

  const auto clearlyLeft = [&](const TerrainVertex* e) { return std::fabs(e->x - p.x) >= t && e->x < p.x; };
  const auto clearlyRight = [&](const TerrainVertex* e) { return std::fabs(e->x - p.x) >= t && e->x >= p.x; };
  const auto nearZ = [&](float z) { return std::fabs(z - p.z) < t; };

  // What the edge from the point before k to point k does with the ray from p.
  const auto edgeCrossing = [&](size_t k) -> Crossing {
    const TerrainVertex* a = m_pointTable[k == 0 ? n - 1 : k - 1];
    const TerrainVertex* b = m_pointTable[k];
    // From here on a is the end with the smaller x, so a clearly to the right means the whole edge
    // is.
    if (b->x < a->x) std::swap(a, b);
    if (clearlyLeft(a) && clearlyLeft(b)) return Crossing::kNone;
    if (EqualXZ(D3DVECTOR(a->x, a->y, a->z), p, t) || EqualXZ(D3DVECTOR(b->x, b->y, b->z), p, t)) {
      return Crossing::kOnOutline;
    }
    if (clearlyRight(a)) {
      // Ends level with the ray count as above it.
      float az = a->z;
      float bz = b->z;
      if (nearZ(az)) az += 4.0f * t;
      if (nearZ(bz)) bz += 4.0f * t;
      return p.z > std::min(az, bz) && p.z < std::max(az, bz) ? Crossing::kCrosses : Crossing::kNone;
    }
    const bool nearA = nearZ(a->z);
    const bool nearB = nearZ(b->z);
    // The edge is level with the ray and reaches p in x, so p lies on it.
    if (nearA && nearB) return Crossing::kOnOutline;
    // The edge meets the ray's level at a, which is not to the right of p.
    if (nearA) return Crossing::kNone;
    // The level end b lies to the right and counts as above the ray, as in the case before, so
    // only an edge coming from below crosses.
    if (nearB) return a->z < p.z ? Crossing::kCrosses : Crossing::kNone;
    // The general segment test of the ray p-R against the edge a-b.
    if (std::max(a->x, b->x) < p.x - t || std::min(a->x, b->x) > rayEndX + t) return Crossing::kNone;
    if (p.z < std::min(a->z, b->z) - t || p.z > std::max(a->z, b->z) + t) return Crossing::kNone;
    const float ax = rayEndX - p.x;
    const float az = 0.0f;
    const float bx = a->x - b->x;
    const float bz = a->z - b->z;
    const float cx = p.x - a->x;
    const float cz = p.z - a->z;
    const float f = az * bx - ax * bz;
    const float d = bz * cx - bx * cz;
    const float e = ax * cz - az * cx;
    // Both d and e must lie between 0 and f, whichever sign f has, for the crossing to lie on the
    // ray and on the edge.
    const auto within = [&](float v) {
      if (f > 0.0f) return (std::fabs(v) <= s || v >= 0.0f) && (std::fabs(v - f) <= s || v <= f);
      return (std::fabs(v) <= s || v <= 0.0f) && (std::fabs(v - f) <= s || v >= f);
    };
    if (!within(d) || !within(e)) return Crossing::kNone;
    if (std::fabs(f) < s) return Crossing::kNone;
    const float h = d * ax * f > 0.0f ? f / 2.0f : -f / 2.0f;
    const float hz = d * az * f > 0.0f ? f / 2.0f : -f / 2.0f;
    const float x = p.x + (d * ax + h) / f;
    const float z = p.z + (d * az + hz) / f;
    if (std::fabs(x - p.x) >= t) return Crossing::kCrosses;
    if (std::fabs(z - p.z) < t) return Crossing::kOnOutline;
    return Crossing::kCrosses;
  };

  int crossings = 0;
  bool onOutline = false;
  const auto visit = [&](size_t k) {
    const Crossing c = edgeCrossing(k);
    if (c == Crossing::kOnOutline) onOutline = true;
    if (c == Crossing::kCrosses) ++crossings;
    return !onOutline;
  };
  int band = -1;
  if (!m_stripOffsets.empty()) {
    band = CellIndexTrunc((p.z - m_fStripOriginZ) / m_fStripSize);
    // A point beyond the strips is not refused; it is tested against all edges.
    if (band < 0 || band >= static_cast<int>(m_stripOffsets.size()) - 1) band = -1;
  }
  if (band >= 0) {
    const int end = m_stripOffsets[static_cast<size_t>(band) + 1];
    for (int i = m_stripOffsets[static_cast<size_t>(band)]; i < end; ++i) {
      if (!visit(static_cast<size_t>(m_stripEdges[static_cast<size_t>(i)]))) break;
    }
  } else {
    for (size_t k = 0; k < n; ++k) {
      if (!visit(k)) break;
    }
  }
  if (onOutline) {
    if (pOnOutline != nullptr) *pOnOutline = TRUE;
    return m_bBoundaryInside;
  }
  return (crossings & 1) != 0 ? TRUE : FALSE;
}

// Uses neither the grid nor the bounds but tests each edge in turn, so the cost grows with the
// number of points. An open outline gives FALSE.
BOOL CPoly::IsOnOutline(const D3DVECTOR& point) const {
  const size_t n = m_pointTable.size();
  if (!m_bClosed || n == 0) return FALSE;
  for (size_t k = 0; k < n; ++k) {
    const TerrainVertex* a = m_pointTable[k];
    const TerrainVertex* b = m_pointTable[k == 0 ? n - 1 : k - 1];
    if (IsOnSegmentXZ(point.x, point.z, a->x, a->z, b->x, b->z)) return TRUE;
  }
  return FALSE;
}
