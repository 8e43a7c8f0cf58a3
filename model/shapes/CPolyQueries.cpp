// Crossing walk, containment, disjointness, distances and the points that the land tools start
// from.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/geometry/GeometryHelpers.h"
#include "model/services/CTerrainPatch.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/PolyMath.h"

namespace {

// Finds crossings of a line with the outline and builds on them to compare polygons and to pick
// points inside one. FindCrossing is the base: it walks the grid cells along the line and keeps
// the crossing nearest to its start, building the grid first if there is none, so its callers
// cannot be const. IsDisjoint, FindCentrePoint and FindInnerPoint combine it with the inside test.
// The distance methods go over the edges without the grid, and AddPointsToPatches hands the points
// to terrain patches, changing their height and shade on the way.
constexpr float kWalkSlack = 0.01f;
// Compared with cross products, not with distances like the slack above.
constexpr float kWalkCrossSlack = 0.0001f;
// Below this share of the unit direction the line counts as staying in one slab, which avoids
// dividing by almost zero.
constexpr float kTinyDirection = 0.00001f;

// The mark -1, -1, -1 could also be a real position, so callers go by the BOOL result.
void SetNone(TerrainVertex* p) {
  *p = TerrainVertex{};
  p->x = -1.0f;
  p->y = -1.0f;
  p->z = -1.0f;
}

}  // namespace

// With bSegment the line runs from a to b. Without it the line starts at b and runs on, in the
// direction from a to b or in pDirection, to beyond the polygon. Only then does pDirection move
// the end. pResult must not refer to a or b, since it is overwritten before they are read.
BOOL CPoly::FindCrossing(TerrainVertex* pResult, const TerrainVertex& a, const TerrainVertex& b,
                         BOOL bSegment, const D3DVECTOR* pDirection) {
  TerrainVertex result;
  SetNone(&result);
  bool found = false;
  *pResult = result;

  if (!HasGrid()) {
    // The flag stays on afterwards. BuildCellGrid may still make no grid, as for an open outline,
    // and the next check then returns FALSE.
    m_bGridEnabled = TRUE;
    BuildCellGrid();
  }
  const int n = static_cast<int>(m_pointTable.size());
  if (!HasGrid() || n < 3 || !(m_fCellSize > 0.0f)) return FALSE;

  float dx = pDirection != nullptr ? pDirection->x : b.x - a.x;
  float dz = pDirection != nullptr ? pDirection->z : b.z - a.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  if (length > 0.0f) {
    dx /= length;
    dz /= length;
  }
  float sx = a.x;
  float sz = a.z;
  float ex = b.x;
  float ez = b.z;
  if (!bSegment) {
    sx = b.x;
    sz = b.z;
    // The reach is measured from a: far enough to get to the bounds, plus four times the extent to
    // pass through them.
    const float reach = static_cast<float>(DistanceXZ(a.x, a.z, m_rcBounds.GetMinX(), RectMinZ(m_rcBounds))) +
                        4.0f * m_rcBounds.GetMaxExtent();
    ex = a.x + dx * reach;
    ez = a.z + dz * reach;
  }
  // Cell indices are computed from these values, and a number that is not finite has no valid
  // integer form.
  if (!std::isfinite(sx) || !std::isfinite(sz) || !std::isfinite(ex) || !std::isfinite(ez) ||
      !std::isfinite(dx) || !std::isfinite(dz)) {
    return FALSE;
  }

  const float cs = m_fCellSize;
  const float ox = GetGridOriginX();
  const float oz = GetGridOriginZ();

  // Tests the edges of one cell against S-E; true when the walk ends there.
  const auto visit = [&](int i, int j) {
    if (i < 0 || i > m_nRows - 2 || j < 0 || j > m_nColumns - 2) return false;
    const WORD value = GetCell(i, j);
    if ((value & kCellStateMask) != kCellBoundary) return false;
    const std::vector<WORD>* pList = EdgeListOfCell(value);
    if (pList == nullptr) return false;
    for (const WORD edge : *pList) {
      // Edge numbers may come from a file, so one beyond the points is passed over.
      if (edge >= n) continue;
      const TerrainVertex* pA = m_pointTable[edge];
      const TerrainVertex* pB = m_pointTable[(edge + 1) % n];
      // A cheap box test that drops most edges without the products below.
      if (std::max(sx, ex) < std::min(pA->x, pB->x) - kWalkSlack ||
          std::min(sx, ex) > std::max(pA->x, pB->x) + kWalkSlack ||
          std::max(sz, ez) < std::min(pA->z, pB->z) - kWalkSlack ||
          std::min(sz, ez) > std::max(pA->z, pB->z) + kWalkSlack) {
        continue;
      }
      const float ax = ex - sx;
      const float az = ez - sz;
      const float bx = pA->x - pB->x;
      const float bz = pA->z - pB->z;
      const float cx = sx - pA->x;
      const float cz = sz - pA->z;
      // For the line (0, 0) to (10, 0) and an edge from (4, -2) to (4, 2), f is 40, d is 16 and e
      // is 20: the crossing lies at 16 / 40 = 0.4 of the line and at 20 / 40 = 0.5 of the edge.
      const float f = az * bx - ax * bz;
      const float d = bz * cx - bx * cz;
      const float e = ax * cz - az * cx;
      // The allowed range runs from 0 to f, or from f to 0 when f is negative. The slack lets a
      // line through that just meets an end point.
      const auto within = [f](float v) {
        if (f > 0.0f) {
          return (std::fabs(v) <= kWalkCrossSlack || v >= 0.0f) && (std::fabs(v - f) <= kWalkCrossSlack || v <= f);
        }
        return (std::fabs(v) <= kWalkCrossSlack || v <= 0.0f) && (std::fabs(v - f) <= kWalkCrossSlack || v >= f);
      };
      if (!within(d) || !within(e)) continue;
      TerrainVertex candidate;
      SetNone(&candidate);
      if (std::fabs(f) < kWalkCrossSlack) {
        // Parallel and overlapping: the end of the edge nearer to the given first point.
        const float toA = ApproxLengthXZ(pA->x - a.x, pA->z - a.z);
        const float toB = ApproxLengthXZ(pB->x - a.x, pB->z - a.z);
        const TerrainVertex* pEnd = toA < toB ? pA : pB;
        candidate.x = pEnd->x;
        candidate.z = pEnd->z;
      } else {
        const float h = d * ax * f > 0.0f ? f / 2.0f : -f / 2.0f;
        const float hz = d * az * f > 0.0f ? f / 2.0f : -f / 2.0f;
        candidate.x = sx + (d * ax + h) / f;
        candidate.z = sz + (d * az + hz) / f;
      }
      const float edx = pB->x - pA->x;
      const float edz = pB->z - pA->z;
      float ratio = 0.0f;
      // Dividing by the longer side keeps the ratio stable. An edge without length keeps ratio 0
      // and so takes the height of pA.
      if (std::fabs(edx) <= std::fabs(edz)) {
        if (edz != 0.0f) ratio = (candidate.z - pA->z) / edz;
      } else {
        ratio = (candidate.x - pA->x) / edx;
      }
      candidate.y = pA->y + ratio * (pB->y - pA->y);
      if (!found || DistanceXZ(candidate.x, candidate.z, sx, sz) < DistanceXZ(result.x, result.z, sx, sz)) {
        result = candidate;
        found = true;
      }
    }
    // Also true for a crossing found in an earlier cell, so that reachedResult can end the walk
    // here.
    return found;
  };

  // The walk visits cells slab by slab along the line: along the primary axis it steps from slab
  // to slab, within a slab it runs over the secondary axis. Indices are clamped to a little
  // beyond the grid on either side, which keeps every loop short without changing which cells
  // inside the grid are visited.
  const bool rowsAreSlabs = std::fabs(dz) >= std::fabs(dx);
  const float ps = rowsAreSlabs ? sx : sz;
  const float qs = rowsAreSlabs ? sz : sx;
  const float pd = rowsAreSlabs ? dx : dz;
  const float qd = rowsAreSlabs ? dz : dx;
  const float po = rowsAreSlabs ? ox : oz;
  const float qo = rowsAreSlabs ? oz : ox;
  const int np = rowsAreSlabs ? m_nRows : m_nColumns;
  const int nq = rowsAreSlabs ? m_nColumns : m_nRows;
  const int stepP = pd > 0.0f ? 1 : -1;
  const int stepQ = qd > 0.0f ? 1 : -1;
  const auto clampP = [np](int v) { return std::clamp(v, -2, np); };
  const auto clampQ = [nq](int v) { return std::clamp(v, -2, nq); };
  // An edge listed in an early cell may cross the line far beyond it, past nearer crossings
  // in cells still to come. Every crossing lies in a cell of the walk, so the walk ends once
  // it has reached the cell of the best crossing so far, not at the first cell that gives one.
  const auto reachedResult = [&](int p, int q) {
    const int rp = clampP(CellIndexTrunc(((rowsAreSlabs ? result.x : result.z) - po) / cs));
    const int rq = clampQ(CellIndexTrunc(((rowsAreSlabs ? result.z : result.x) - qo) / cs));
    // Multiplying by the step makes one test serve both directions: going down from a result in
    // slab 5, slab 4 gives (4 - 5) * -1 = 1, which is past it.
    if ((p - rp) * stepP > 0) return true;
    return p == rp && (q - rq) * stepQ >= 0;
  };
  const auto visitPQ = [&](int p, int q) {
    const bool any = rowsAreSlabs ? visit(p, q) : visit(q, p);
    return any && reachedResult(p, q);
  };
  const int sp = clampP(CellIndexTrunc(((rowsAreSlabs ? sx : sz) - po) / cs));
  const int sq = clampQ(CellIndexTrunc(((rowsAreSlabs ? sz : sx) - qo) / cs));
  const int ep = clampP(CellIndexTrunc(((rowsAreSlabs ? ex : ez) - po) / cs));
  const int eq = clampQ(CellIndexTrunc(((rowsAreSlabs ? ez : ex) - qo) / cs));
  // The secondary index where the line meets the boundary of slab `edge` (its lower side).
  const auto qAtBoundary = [&](int edge) {
    const float boundary = po + static_cast<float>(edge) * cs;
    // Divides by pd, so it may be called only after the check against kTinyDirection. With cells
    // of 2, both origins at 0, start p = 3 and q = 1 and direction (0.6, 0.8), boundary 2 lies at
    // 4; the line is then at q = 2.33, which is index 1.
    return clampQ(CellIndexFloor(((boundary - ps) / pd * qd + qs - qo) / cs));
  };
  // Runs one slab from qFrom toward qTo; true when the walk ends.
  const auto runSlab = [&](int p, int qFrom, int qTo) {
    if ((qFrom - eq) * stepQ > 0) return true;
    // Rounding can put the leaving index behind the entering one; the loop below would then never
    // meet its end.
    if ((qTo - qFrom) * stepQ < 0) qTo = qFrom;
    bool ends = false;
    // The slab in which the line's end is reached is cut off at the end cell, and the walk stops
    // after it.
    if ((qTo - eq) * stepQ > 0 || (p == ep && (qTo - eq) * stepQ >= 0)) {
      qTo = eq;
      ends = true;
    }
    // A slab outside the grid visits nothing but can still end the walk.
    if (p >= 0 && p <= np - 2) {
      for (int q = qFrom;; q += stepQ) {
        if (visitPQ(p, q)) return true;
        if (q == qTo) break;
      }
    }
    return ends;
  };

  const auto finish = [&]() {
    *pResult = result;
    return found ? TRUE : FALSE;
  };

  // Without a direction there is nothing to walk, so the one cell of the start is tested.
  if (length == 0.0f) {
    visitPQ(sp, sq);
    return finish();
  }
  if (std::fabs(pd) < kTinyDirection) {
    // The aim is the far side of the grid; runSlab cuts it back to the end cell if that comes
    // sooner.
    runSlab(sp, sq, stepQ > 0 ? nq - 1 : 0);
    return finish();
  }
  int p = sp;
  int q = sq;
  // A start before the grid moves to the first slab, at the column where the line enters it. If
  // the end lies before the grid too, there is no crossing.
  if (stepP > 0 && p < 0) {
    if (ep < 0) return finish();
    p = 0;
    q = qAtBoundary(0);
  } else if (stepP < 0 && p > np - 2) {
    if (ep > np - 2) return finish();
    p = np - 2;
    // Going down, the line enters the last visited slab through its upper side, which is the lower
    // side of slab np - 1.
    q = qAtBoundary(np - 1);
  }
  for (;;) {
    // Going up, the line leaves through the lower side of the next slab; going down, through the
    // lower side of this one. The next slab starts at that same index, so no cell between them is
    // skipped.
    const int qLeave = qAtBoundary(stepP > 0 ? p + 1 : p);
    if (runSlab(p, q, qLeave)) break;
    p += stepP;
    q = qLeave;
    if ((p - ep) * stepP > 0) break;
    if (p < 0 || p > np - 2) break;
  }
  return finish();
}

// Takes the other polygon as contained when its bounds fit, all its points lie inside this one and
// no point of this one lies in or on it. A point on an outline is refused whatever
// m_bBoundaryInside says.
BOOL CPoly::IsPolyContained(CPoly& other) {
  const CFloatRect& mine = m_rcBounds;
  const CFloatRect& theirs = other.m_rcBounds;
  if (theirs.GetMinX() < mine.GetMinX() || theirs.GetMaxX() > mine.GetMaxX() ||
      RectMinZ(theirs) < RectMinZ(mine) || RectMaxZ(theirs) > RectMaxZ(mine)) {
    return FALSE;
  }
  for (const TerrainVertex* p : other.m_pointTable) {
    BOOL bOn = FALSE;
    if (!IsInside(p->Position(), &bOn) || bOn) return FALSE;
  }
  // Catches a corner of this outline that reaches into the other polygon although all points of
  // the other are inside.
  for (const TerrainVertex* p : m_pointTable) {
    BOOL bOn = FALSE;
    if (other.IsInside(p->Position(), &bOn) || bOn) return FALSE;
  }
  return TRUE;
}

// Runs from cheap to costly tests. Polygons that merely touch do not count as disjoint, and a
// polygon without points is disjoint from everything.
BOOL CPoly::IsDisjoint(CPoly& other) {
  if (!m_rcBounds.Intersects(other.m_rcBounds)) return TRUE;
  if (m_pointTable.empty() || other.m_pointTable.empty()) return TRUE;
  // One point of each is enough to find a polygon lying wholly in the other; partial overlap is
  // left to the crossings below.
  if (IsInside(other.m_pointTable[0]->Position()) || other.IsInside(m_pointTable[0]->Position())) return FALSE;
  const size_t n = m_pointTable.size();
  for (size_t k = 0; k < n; ++k) {
    TerrainVertex crossing;
    // Builds the other polygon's grid if it has none, which is why the parameter is not const.
    if (other.FindCrossing(&crossing, *m_pointTable[k == 0 ? n - 1 : k - 1], *m_pointTable[k], TRUE)) {
      return FALSE;
    }
  }
  for (const TerrainVertex* p : other.m_pointTable) {
    if (IsOnOutline(p->Position())) return FALSE;
  }
  for (const TerrainVertex* p : m_pointTable) {
    if (other.IsOnOutline(p->Position())) return FALSE;
  }
  return TRUE;
}

BOOL CPoly::BoundsIntersect(const CPoly& other) const { return m_rcBounds.Intersects(other.m_rcBounds); }

// Moves the four corners of the bounds by the matrix, as row vectors at height y, and compares the
// upright box around them. A 10 by 10 square turned by 45 degrees gets a box of about 14.1, so
// FALSE means only that the boxes meet, not that the outlines do.
BOOL CPoly::IsApartTransformed(const CPoly& other, const D3DMATRIX& m, float y) const {
  const float xs[4] = {m_rcBounds.GetMinX(), m_rcBounds.GetMaxX(), m_rcBounds.GetMinX(), m_rcBounds.GetMaxX()};
  const float zs[4] = {RectMaxZ(m_rcBounds), RectMaxZ(m_rcBounds), RectMinZ(m_rcBounds), RectMinZ(m_rcBounds)};
  CFloatRect transformed;
  transformed.SetEmpty();
  for (int c = 0; c < 4; ++c) {
    const float x = xs[c] * m._11 + y * m._21 + zs[c] * m._31 + m._41;
    const float z = xs[c] * m._13 + y * m._23 + zs[c] * m._33 + m._43;
    transformed.Extend(D3DVECTOR(x, y, z));
  }
  return transformed.Intersects(other.m_rcBounds) ? FALSE : TRUE;
}

// Gives -1 for an open outline and 1e30 for one without points, leaving *pNearest unset in both
// cases. The nearest point gets height 0.
float CPoly::DistanceToOutline(const D3DVECTOR& point, D3DVECTOR* pNearest) const {
  if (!m_bClosed) return -1.0f;
  const size_t n = m_pointTable.size();
  if (n == 0) return 1e30f;
  float best = 1e30f;
  float bestX = 0.0f;
  float bestZ = 0.0f;
  for (size_t k = 0; k < n; ++k) {
    const TerrainVertex* a = m_pointTable[k];
    const TerrainVertex* b = m_pointTable[(k + 1) % n];
    float nx = 0.0f;
    float nz = 0.0f;
    ClosestPointOnSegment(point.x, point.z, a->x, a->z, b->x, b->z, &nx, &nz);
    const float distance = ApproxLengthXZ(nx - point.x, nz - point.z);
    if (distance < best) {
      best = distance;
      bestX = nx;
      bestZ = nz;
    }
  }
  if (pNearest != nullptr) *pNearest = D3DVECTOR(bestX, 0.0f, bestZ);
  return best;
}

// Measures from the points of this polygon to the edges of the other, so swapping the two can
// change the result. An open other outline gives -1, and larger distances are capped at 999999.9.
float CPoly::MinDistanceTo(const CPoly& other) const {
  if (m_pointTable.empty()) return 999999.9f;
  float best = 999999.9f;
  for (const TerrainVertex* p : m_pointTable) best = std::min(best, other.DistanceToOutline(p->Position()));
  return best;
}

// Sends a line through the middle of the bounds across their shorter side and takes the point
// halfway between entry and exit. On FALSE, *pOut is not written.
BOOL CPoly::FindCentrePoint(D3DVECTOR* pOut) {
  const bool alongX = m_rcBounds.GetDepth() >= m_rcBounds.GetWidth();
  float midX = 0.0f;
  float midZ = 0.0f;
  midX = m_rcBounds.GetMinX() + m_rcBounds.GetWidth() / 2.0f;
  midZ = RectMinZ(m_rcBounds) + m_rcBounds.GetDepth() / 2.0f;
  TerrainVertex start{};
  TerrainVertex through{};
  if (alongX) {
    start.x = m_rcBounds.GetMinX() - 200.0f;
    start.z = midZ;
    through.x = m_rcBounds.GetMinX() - 100.0f;
    through.z = midZ;
  } else {
    start.x = midX;
    start.z = RectMinZ(m_rcBounds) - 200.0f;
    through.x = midX;
    through.z = RectMinZ(m_rcBounds) - 100.0f;
  }
  if (m_rcBounds.Contains(start.Position()) || m_rcBounds.Contains(through.Position())) return FALSE;
  TerrainVertex entry;
  // The search starts at through, 100 units outside the bounds, so the nearest crossing is where
  // the line enters.
  if (!FindCrossing(&entry, start, through, FALSE)) return FALSE;
  TerrainVertex inner = entry;
  if (alongX) {
    // The step of 6 gets past the entry, so the second search finds the exit. Where the polygon is
    // narrower than this along the line, the inside test fails and the result is FALSE.
    inner.x += 6.0f;
  } else {
    inner.z += 6.0f;
  }
  if (!IsInside(inner.Position())) return FALSE;
  TerrainVertex exit;
  if (!FindCrossing(&exit, start, inner, FALSE)) return FALSE;
  const float toEntry = static_cast<float>(DistanceXZ(start.x, start.z, entry.x, entry.z));
  const float toExit = static_cast<float>(DistanceXZ(start.x, start.z, exit.x, exit.z));
  // With start at -200, entry at 10 and exit at 50, the distances are 210 and 250, their mean is
  // 230 and the point lies at 30.
  const float along = (toEntry + toExit) / 2.0f;
  if (alongX) {
    *pOut = D3DVECTOR(start.x + along, 0.0f, midZ);
  } else {
    *pOut = D3DVECTOR(midX, 0.0f, start.z + along);
  }
  return TRUE;
}

// Tries up to four lines, at 20, 40, 60 and 80 percent of the longer side, and takes the first
// point just behind a crossing that is inside. If none is, both outputs keep the mark from
// SetNone.
BOOL CPoly::FindInnerPoint(TerrainVertex* pInner, TerrainVertex* pOutlinePoint) {
  SetNone(pInner);
  SetNone(pOutlinePoint);
  const BOOL bSavedBoundary = m_bBoundaryInside;
  // A point on the outline must not pass as inside here. The flag belongs to the polygon, so the
  // loop must not return before it is restored.
  m_bBoundaryInside = FALSE;
  const bool vertical = m_rcBounds.GetWidth() > m_rcBounds.GetDepth();
  bool found = false;
  for (int k = 1; k <= 4 && !found; ++k) {
    TerrainVertex start{};
    TerrainVertex through{};
    if (vertical) {
      start.x = through.x = m_rcBounds.GetMinX() + static_cast<float>(k) * m_rcBounds.GetWidth() * 0.2f;
      start.z = RectMinZ(m_rcBounds) - 200.0f;
      through.z = RectMinZ(m_rcBounds) - 100.0f;
    } else {
      start.z = through.z = RectMinZ(m_rcBounds) + static_cast<float>(k) * m_rcBounds.GetDepth() * 0.2f;
      start.x = m_rcBounds.GetMinX() - 200.0f;
      through.x = m_rcBounds.GetMinX() - 100.0f;
    }
    TerrainVertex crossing;
    if (!FindCrossing(&crossing, start, through, FALSE)) continue;
    TerrainVertex inner = crossing;
    if (vertical) {
      // Twice the tolerance, so that the point is clear of the band in which it would count as on
      // the outline.
      inner.z += 2.0f * m_fTolerance;
    } else {
      inner.x += 2.0f * m_fTolerance;
    }
    if (IsInside(inner.Position())) {
      *pInner = inner;
      *pOutlinePoint = crossing;
      found = true;
    }
  }
  m_bBoundaryInside = bSavedBoundary;
  return found ? TRUE : FALSE;
}

// Gives each point to the first patch whose terrain has a triangle under it; points over no
// terrain are passed over. The polygon's own points are changed too, in shade and height.
void CPoly::AddPointsToPatches(const CTypedPtrArray<CPtrArray, CTerrainPatch*>& patches, float fWeight,
                               const D3DVECTOR& light, BYTE byFlag) {
  for (TerrainVertex* pPoint : m_pointTable) {
    CTerrainPatch* pPatch = nullptr;
    for (int i = 0; i < patches.GetSize(); ++i) {
      CTerrainPatch* pCandidate = patches.GetAt(i);
      if (pCandidate == nullptr || pCandidate->GetTerrain() == nullptr) continue;
      if (pCandidate->GetTerrain()->FindTriangle(pPoint->x, pPoint->z) != CTerrainSurface::kNoTriangle) {
        pPatch = pCandidate;
        break;
      }
    }
    if (pPatch == nullptr) continue;
    CTerrainSurface* pTerrain = pPatch->GetTerrain();
    TerrainVertex corners[3];
    if (pTerrain->GetTriangleCorners(pPoint->Position(), &corners[0], &corners[1], &corners[2])) {
      float a = 0.0f;
      float b = 0.0f;
      float c = 0.0f;
      float d = 0.0f;
      PlaneFromPoints(corners[0].Position(), corners[1].Position(), corners[2].Position(), &a, &b, &c, &d);
      const float norm = std::sqrt(a * a + b * b + c * c);
      float intensity = 0.0f;
      // A triangle without area has no normal; it gets the dark shade.
      if (norm > 0.0f) intensity = (a * light.x + b * light.y + c * light.z) / norm;
      intensity = std::clamp(intensity, 0.0f, 1.0f);
      pPoint->SetDiffuse(intensity);
    }
    // One entry goes into each of the three arrays for each vertex added, which keeps them in
    // step.
    pPatch->m_flags.push_back(byFlag);
    pPatch->m_weights.push_back(fWeight);
    pPatch->m_angles.push_back(std::fabs(fWeight) < 0.01f ? std::numbers::pi_v<float> : 0.0f);
    // The height must be set before AddVertex, so that the patch gets the point lying on its
    // terrain.
    pPoint->y = pTerrain->GetElevation(pPoint->x, pPoint->y, pPoint->z, FALSE, nullptr);
    pPatch->AddVertex(*pPoint);
  }
}
