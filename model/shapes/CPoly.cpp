// Building, closing, copying and emptying of the polygon.
#include "model/shapes/CPoly.h"

#include <algorithm>
#include <cmath>

#include "base/geometry/GeometryHelpers.h"
#include "model/shapes/PolyMath.h"

IMPLEMENT_SERIAL(CPoly, CObject, 0)

namespace {

constexpr float kCrossTolerance = 0.01f;
constexpr float kThinTolerance = 4.0f;
// The cosine of about 18 degrees; an outline that turns less than that at a point counts as
// straight there.
constexpr float kStraightLimit = 0.95f;

}  // namespace

CPoly::CPoly() : CPoly(FALSE, FALSE, TRUE, FALSE, TRUE) {}

CPoly::CPoly(BOOL bOwnsRecords, BOOL bCrossingAllowed, BOOL bBoundaryInside, BOOL bRemoveCollinear,
             BOOL bGridEnabled)
    : m_bOwnsRecords(bOwnsRecords ? TRUE : FALSE),
      m_bCrossingAllowed(bCrossingAllowed ? TRUE : FALSE),
      m_bBoundaryInside(bBoundaryInside ? TRUE : FALSE),
      m_bRemoveCollinear(bRemoveCollinear ? TRUE : FALSE),
      m_bGridEnabled(bGridEnabled ? TRUE : FALSE) {
  m_buildList.SetSize(0, 200);
  m_rcBounds.SetEmpty();
}

// Starting from the default constructor gives the assignment a valid empty polygon, whose
// RemoveAll finds nothing to free.
CPoly::CPoly(const CPoly& other) : CPoly() { *this = other; }

CPoly::~CPoly() { RemoveAll(); }

// The copy is freed either way: by the polygon's own deletes when it owns its records, otherwise
// through m_madeRecords. Growth of that vector moves the unique_ptrs, not the records, so the
// returned pointer stays valid.
TerrainVertex* CPoly::NewRecord(const TerrainVertex& source) {
  if (m_bOwnsRecords) return new TerrainVertex(source);
  m_madeRecords.push_back(std::make_unique<TerrainVertex>(source));
  return m_madeRecords.back().get();
}

void CPoly::FreeRecord(TerrainVertex* pRecord) {
  // Records the polygon made without owning them go with m_madeRecords when it is emptied.
  if (m_bOwnsRecords) delete pRecord;
}

TerrainVertex* CPoly::GetPoint(int k) const {
  if (!m_pointTable.empty()) return m_pointTable[static_cast<size_t>(k)];
  return BuildPoint(k);
}

void CPoly::Reopen() {
  // Adding to a closed or loaded outline goes on from its points: they return to the build
  // list, and what closing derived from them is dropped.
  if (!m_pointTable.empty()) {
    for (TerrainVertex* p : m_pointTable) m_buildList.Add(p);
    // The pointers have moved to the build list. Leaving them here too would make RemoveAll delete
    // each owned record twice.
    m_pointTable.clear();
  }
  m_edgeFactors.clear();
  FreeGrid();
  m_rcBounds.SetEmpty();
  // A negative area means not yet computed; GetArea works it out again after the next closing.
  m_fArea = -1.0f;
  m_bClosed = FALSE;
}

BOOL CPoly::AppendToBuildList(TerrainVertex* pRecord) {
  // Comes before the crossing test because that test reads the build list. A point refused
  // afterwards therefore still leaves the outline open.
  if (!m_pointTable.empty() || m_bClosed) Reopen();
  if (!m_bCrossingAllowed && WouldSelfCross(pRecord)) return FALSE;
  m_buildList.Add(pRecord);
  m_bClosed = FALSE;
  return TRUE;
}

BOOL CPoly::AddPoint(const TerrainVertex& point) {
  // Only an owning polygon takes copies; one that merely refers to records gets them through
  // AddPointRef.
  if (!m_bOwnsRecords) return FALSE;
  auto* pRecord = new TerrainVertex(point);
  if (!AppendToBuildList(pRecord)) {
    delete pRecord;
    return FALSE;
  }
  return TRUE;
}

BOOL CPoly::AddPoint(float x, float y, float z, DWORD diffuse, float tu1, float tv1, float tu2,
                     float tv2) {
  TerrainVertex record;
  record.x = x;
  record.y = y;
  record.z = z;
  record.diffuse = diffuse;
  record.tu = tu1;
  record.tv = tv1;
  record.tu2 = tu2;
  record.tv2 = tv2;
  return AddPoint(record);
}

BOOL CPoly::AddPoint(const D3DVECTOR& point) {
  TerrainVertex record{};
  record.x = point.x;
  record.y = point.y;
  record.z = point.z;
  return AddPoint(record);
}

// An owning polygon later deletes an accepted record, so it must then come from new. On FALSE the
// record stays with the caller.
BOOL CPoly::AddPointRef(TerrainVertex* pPoint) {
  if (pPoint == nullptr) return FALSE;
  return AppendToBuildList(pPoint);
}

// Tests the segment from the last point to the candidate or, for null, the closing edge back to
// point 0.
BOOL CPoly::WouldSelfCross(const TerrainVertex* pCandidate) const {
  const int n = m_buildList.GetSize();
  if (n < 2) return FALSE;
  if (pCandidate == nullptr && n < 3) return FALSE;
  const TerrainVertex* pLast = BuildPoint(n - 1);
  const TerrainVertex* pNext = pCandidate != nullptr ? pCandidate : BuildPoint(0);
  // Edge i runs from point i - 1 to point i, and edges that share an end with the new segment are
  // left out. Closing 5 points tests edge 4-0 against 1-2 and 2-3 only; a candidate after 4 points
  // is tested against 0-1 and 1-2.
  const int first = pCandidate != nullptr ? 1 : 2;

  // Boxes of the runs of edges (i - 1 to i for i - 1 in [c * kBoxRun, (c + 1) * kBoxRun)) whose
  // points all exist; the build list only grows between the times the boxes are dropped.
  while (static_cast<int>(m_buildRunBoxes.size() + 1) * kBoxRun <= n - 1) {
    const int from = static_cast<int>(m_buildRunBoxes.size()) * kBoxRun;
    EdgeRunBox box{BuildPoint(from)->x, BuildPoint(from)->x, BuildPoint(from)->z, BuildPoint(from)->z};
    for (int k = from + 1; k <= from + kBoxRun; ++k) {
      const TerrainVertex* p = BuildPoint(k);
      box.minX = std::min(box.minX, p->x);
      box.maxX = std::max(box.maxX, p->x);
      box.minZ = std::min(box.minZ, p->z);
      box.maxZ = std::max(box.maxZ, p->z);
    }
    m_buildRunBoxes.push_back(box);
  }
  // A run whose box lies more than an inch from the segment's box holds no edge that the
  // intersection rule (box slack 0.01) could accept.
  constexpr float kRunSlack = 1.0f;
  const float segMinX = std::min(pLast->x, pNext->x);
  const float segMaxX = std::max(pLast->x, pNext->x);
  const float segMinZ = std::min(pLast->z, pNext->z);
  const float segMaxZ = std::max(pLast->z, pNext->z);

  for (int i = first; i <= n - 2;) {
    const size_t run = static_cast<size_t>((i - 1) / kBoxRun);
    // A run can be skipped only from its first edge, at i = 1, 33, 65 and so on. The closing test
    // starts at i = 2 and so walks the first run edge by edge.
    if ((i - 1) % kBoxRun == 0 && run < m_buildRunBoxes.size()) {
      const EdgeRunBox& box = m_buildRunBoxes[run];
      if (box.maxX < segMinX - kRunSlack || box.minX > segMaxX + kRunSlack || box.maxZ < segMinZ - kRunSlack ||
          box.minZ > segMaxZ + kRunSlack) {
        i += kBoxRun;
        continue;
      }
    }
    const TerrainVertex* p0 = BuildPoint(i - 1);
    const TerrainVertex* p1 = BuildPoint(i);
    if (SegmentsIntersect(pLast->x, pLast->z, pNext->x, pNext->z, p0->x, p0->z, p1->x, p1->z,
                          kCrossTolerance)) {
      return TRUE;
    }
    ++i;
  }
  return FALSE;
}

void CPoly::RemoveBuildPoint(int k) {
  // Removing a point shifts the indexes behind it, so the boxes no longer match their runs.
  m_buildRunBoxes.clear();
  FreeRecord(BuildPoint(k));
  m_buildList.RemoveAt(k);
}

// Drops points nearer than the tolerance to the kept point before them. On FALSE fewer than 3
// points are left, and those already removed are gone.
BOOL CPoly::ThinPoints(float fTolerance) {
  m_bThinned = TRUE;
  auto distance = [this](int a, int b) {
    const TerrainVertex* pa = BuildPoint(a);
    const TerrainVertex* pb = BuildPoint(b);
    return DistanceXZ(pa->x, pa->z, pb->x, pb->z);
  };
  // The closing gap is handled first, by dropping points from the end, so point 0 stays.
  while (m_buildList.GetSize() >= 3 && distance(0, m_buildList.GetSize() - 1) < fTolerance) {
    RemoveBuildPoint(m_buildList.GetSize() - 1);
    if (m_buildList.GetSize() < 3) return FALSE;
  }
  for (int k = 1; k < m_buildList.GetSize();) {
    // After a removal k stays put, so the next point is measured from the last one kept. At
    // tolerance 4, points at x = 0, 3, 6 and 9 in a row lose 3, keep 6 (6 from 0) and lose 9 (3
    // from 6).
    if (distance(k, k - 1) < fTolerance) {
      RemoveBuildPoint(k);
      if (m_buildList.GetSize() < 3) return FALSE;
    } else {
      ++k;
    }
  }
  return TRUE;
}

BOOL CPoly::PrepareEdges() {
  const auto point = [this](int k) { return BuildPoint(k); };
  const auto factorOf = [&point](int from, int to) {
    const TerrainVertex* a = point(from);
    const TerrainVertex* b = point(to);
    return EdgeFactor(b->x - a->x, b->z - a->z);
  };
  std::vector<float> factors(static_cast<size_t>(m_buildList.GetSize()));
  // Factor k belongs to the edge from point k to the next, and the last wraps to point 0. Every
  // removal below must keep this pairing by dropping one factor and recomputing that of the edge
  // which bridges the gap.
  for (int k = 0, n = m_buildList.GetSize(); k < n; ++k) factors[static_cast<size_t>(k)] = factorOf(k, (k + 1) % n);

  if (m_bRemoveCollinear) {
    // Straightness at k: cosine of the turn, by the approximate edge lengths.
    const auto straightness = [&](int k) {
      const int n = m_buildList.GetSize();
      const int prev = k == 0 ? n - 1 : k - 1;
      const int next = k == n - 1 ? 0 : k + 1;
      const TerrainVertex* pPrev = point(prev);
      const TerrainVertex* pK = point(k);
      const TerrainVertex* pNext = point(next);
      const float dxIn = pK->x - pPrev->x;
      const float dzIn = pK->z - pPrev->z;
      const float dxOut = pNext->x - pK->x;
      const float dzOut = pNext->z - pK->z;
      // With exact lengths, an edge (10, 0) followed by (10, 1) gives 100 / (10 * 10.05), about
      // 0.995, and the point goes; a right angle gives 0 and it stays.
      return (dzIn * dzOut + dxIn * dxOut) * factors[static_cast<size_t>(prev)] * factors[static_cast<size_t>(k)];
    };
    // The forward pass below stops short of the last point, so it is tested here, and only while
    // more than 5 points remain.
    while (m_buildList.GetSize() > 5 && straightness(m_buildList.GetSize() - 1) > kStraightLimit) {
      RemoveBuildPoint(m_buildList.GetSize() - 1);
      factors.pop_back();
      const int last = m_buildList.GetSize() - 1;
      factors[static_cast<size_t>(last)] = factorOf(last, 0);
    }
    for (int k = 0; k <= m_buildList.GetSize() - 2;) {
      if (straightness(k) > kStraightLimit) {
        RemoveBuildPoint(k);
        factors.erase(factors.begin() + k);
        const int n = m_buildList.GetSize();
        const int prev = k == 0 ? n - 1 : k - 1;
        // The point after the removed one now sits at k, so the edge from prev to k is new. k is
        // not advanced, because that point has to be judged against its new neighbour.
        factors[static_cast<size_t>(prev)] = factorOf(prev, k % n);
      } else {
        ++k;
      }
    }
    // The pass has no lower bound; an outline of fewer than 3 points cannot be closed.
    if (m_buildList.GetSize() < 3) return FALSE;
  }
  m_edgeFactors = std::move(factors);
  return TRUE;
}

// Moves the outline from the build list to the point table after the crossing test, optional
// thinning and edge preparation. A refusal by the crossing test changes nothing, but a failure in
// the later two steps leaves the build list without the points they removed.
BOOL CPoly::Close(BOOL bThinPoints) {
  // A closed (or loaded) outline has no points left to close; it stays as it is.
  if (m_buildList.GetSize() < 3) return FALSE;
  if (!m_bCrossingAllowed && WouldSelfCross(nullptr)) return FALSE;
  if (bThinPoints && !ThinPoints(kThinTolerance)) return FALSE;
  if (!PrepareEdges()) return FALSE;

  const int n = m_buildList.GetSize();
  m_pointTable.resize(static_cast<size_t>(n));
  // Only pointers change lists, so records keep their addresses and emptying the build list frees
  // none of them.
  for (int k = 0; k < n; ++k) m_pointTable[static_cast<size_t>(k)] = BuildPoint(k);
  m_buildList.RemoveAll();
  m_buildRunBoxes.clear();
  m_buildList.SetSize(0, 200);

  m_fTolerance = 1.0f;
  m_rcBounds.SetEmpty();
  for (const TerrainVertex* p : m_pointTable) m_rcBounds.Extend(D3DVECTOR(p->x, p->y, p->z));
  m_bClosed = TRUE;
  BuildCellGrid();
  return TRUE;
}

void CPoly::FreeGrid() {
  m_stripOffsets.clear();
  m_stripEdges.clear();
  m_cells.clear();
  m_cells.shrink_to_fit();
  m_edgeLists.clear();
  m_edgeLists.shrink_to_fit();
  // Zero counts make HasGrid answer no and take the grid out of GetMemorySize.
  m_nRows = 0;
  m_nColumns = 0;
}

void CPoly::RemoveAll() {
  // Close and Reopen move records between the two lists instead of sharing them, so both can be
  // deleted here. The flags given at construction survive, and the polygon can be built anew.
  if (m_bOwnsRecords) {
    for (TerrainVertex* p : m_pointTable) delete p;
    for (int k = 0; k < m_buildList.GetSize(); ++k) delete BuildPoint(k);
  }
  m_pointTable.clear();
  m_pointTable.shrink_to_fit();
  m_buildList.RemoveAll();
  m_buildRunBoxes.clear();
  m_buildList.SetSize(0, 200);
  m_madeRecords.clear();
  m_edgeFactors.clear();
  m_edgeFactors.shrink_to_fit();
  FreeGrid();
  m_bClosed = FALSE;
  m_bThinned = FALSE;
  m_fArea = -1.0f;
  m_rcBounds.SetEmpty();
}

CPoly& CPoly::operator=(const CPoly& other) {
  if (this == &other) return *this;
  // Must run before m_bOwnsRecords is overwritten, as the old value decides whether the old
  // records are deleted. NewRecord below then follows the new value.
  RemoveAll();
  m_bThinned = other.m_bThinned;
  m_bOwnsRecords = other.m_bOwnsRecords;
  m_bCrossingAllowed = other.m_bCrossingAllowed;
  m_bClosed = other.m_bClosed;
  m_bBoundaryInside = other.m_bBoundaryInside;
  m_bRemoveCollinear = other.m_bRemoveCollinear;
  m_bGridEnabled = other.m_bGridEnabled;
  m_fArea = other.m_fArea;
  m_fTolerance = other.m_fTolerance;
  m_pointTable.reserve(other.m_pointTable.size());
  for (const TerrainVertex* p : other.m_pointTable) m_pointTable.push_back(NewRecord(*p));
  // Factors, cells and edge lists are copied, not recomputed: they go by point number, and the
  // points were copied in the same order.
  m_edgeFactors = other.m_edgeFactors;
  // An outline still being built keeps its points too.
  for (int k = 0; k < other.m_buildList.GetSize(); ++k) m_buildList.Add(NewRecord(*other.BuildPoint(k)));
  if (m_bGridEnabled) {
    m_fCellSize = other.m_fCellSize;
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_cells = other.m_cells;
  }
  m_edgeLists = other.m_edgeLists;
  m_fStripOriginZ = other.m_fStripOriginZ;
  m_fStripSize = other.m_fStripSize;
  m_stripOffsets = other.m_stripOffsets;
  m_stripEdges = other.m_stripEdges;
  m_rcBounds = other.m_rcBounds;
  return *this;
}

// Half the absolute cross-product sum, so the direction of the outline does not matter. The square
// (0,0), (10,0), (10,10), (0,10) sums to 200 and gives 100. The result is kept in m_fArea until
// the outline is reopened or emptied.
float CPoly::GetArea() {
  if (!m_bClosed || m_pointTable.size() < 3) return 0.0f;
  if (m_fArea < 0.0f) {
    const size_t n = m_pointTable.size();
    double sum = 0.0;
    for (size_t k = 0; k < n; ++k) {
      const TerrainVertex* a = m_pointTable[k];
      const TerrainVertex* b = m_pointTable[(k + 1) % n];
      // Summed in double because products of large coordinates nearly cancel, and float would lose
      // the difference.
      sum += static_cast<double>(a->x) * b->z - static_cast<double>(b->x) * a->z;
    }
    m_fArea = static_cast<float>(std::fabs(sum / 2.0));
  }
  return m_fArea;
}

// An estimate that leaves out edge factors and strip tables. An owning polygon of 10 points with a
// grid of 4 rows by 5 columns and no edge lists gives 400 + 40 + 16 = 456.
int CPoly::GetMemorySize() const {
  int size = GetPointCount() * (m_bOwnsRecords ? 40 : 8);
  size += 2 * m_nRows * m_nColumns + 4 * m_nRows;
  for (const auto& list : m_edgeLists) size += 2 * static_cast<int>(list.size());
  return size;
}
