/*
 * Turns an open chain of control points into the closed outline of a band. BuildCurve samples a
 * centre line, offsets it to both sides with BuildBandOutline, gives each outline point a height
 * and caches the result as the shape's curve. Edits that insert points call MarkEdited, because a
 * cached curve is otherwise returned as it is.
 */
#include "model/shapes/CPathShape.h"

#include <cmath>
#include <vector>

#include "model/shapes/SegmentIntersect.h"
#include "model/shapes/ShapeArchive.h"
#include "platform/mfc/CArchive.h"

namespace {

// Band points nearer than this on both axes to the one before are dropped.
constexpr float kPruneDistance = 1.0f;
constexpr float kJoinTolerance = 1.0f;

using PointList = std::vector<CShapePoint>;

// One side of the band: the centre line's segments moved to their left by fHalf, mitred
// where neighbours cross and joined end to start where they do not.
void AddBandSide(const PointList& line, float fHalf, PointList& band) {
  auto offsetSegment = [&line, fHalf](size_t from, size_t to) {
    CShapeSegment s(line[from], line[to]);
    const CShapePoint n = s.Normal();
    s.Translate(CShapePoint(n.x * fHalf, n.z * fHalf));
    return s;
  };
  // The line must have at least 2 points, since the first segment is taken without a check;
  // BuildBandOutline sees to that.
  const size_t m = line.size();
  CShapeSegment a = offsetSegment(0, 1);
  band.push_back(a.m_start);
  for (size_t j = 2; j < m; ++j) {
    CShapeSegment b = offsetSegment(j - 1, j);
    CShapePoint crossing;
    if (a.Intersect(b, &crossing)) {
      a.m_end = crossing;
      b.m_start = crossing;
      band.push_back(crossing);
    } else {
      band.push_back(a.m_end);
      band.push_back(b.m_start);
    }
    // b carries its trimmed start along, so the next crossing is sought on what is left of the
    // segment, not on its full length.
    a = b;
  }
  band.push_back(a.m_end);
}

}  // namespace

void CShapeSegment::Translate(const CShapePoint& offset) {
  m_start.x += offset.x;
  m_start.z += offset.z;
  m_end.x += offset.x;
  m_end.z += offset.z;
}

CShapePoint CShapeSegment::Normal() const {
  const double dx = double(m_end.x) - m_start.x;
  const double dz = double(m_end.z) - m_start.z;
  const double length = std::sqrt(dx * dx + dz * dz);
  // Two coinciding points give a zero normal, which leaves the segment unmoved instead of dividing
  // by zero.
  if (length == 0.0) return CShapePoint(0.0f, 0.0f);
  return CShapePoint(static_cast<float>(-dz / length), static_cast<float>(dx / length));
}

BOOL CShapeSegment::Intersect(const CShapeSegment& other, CShapePoint* pPoint) const {
  const SegmentXZ a{m_start.x, m_start.z, m_end.x, m_end.z};
  const SegmentXZ b{other.m_start.x, other.m_start.z, other.m_end.x, other.m_end.z};
  float x = 0.0f;
  float z = 0.0f;
  if (!IntersectSegmentsXZ(a, b, kJoinTolerance, kJoinTolerance, &x, &z)) return FALSE;
  pPoint->x = x;
  pPoint->z = z;
  return TRUE;
}

CPathShape::CPathShape(const CPathShape& other) : CSplineShape(other) { CopyPathFields(other); }

// CopyPathFields reads only members declared in CPathShape, which moving the base part does not
// touch.
CPathShape::CPathShape(CPathShape&& other) noexcept : CSplineShape(std::move(other)) { CopyPathFields(other); }

CPathShape& CPathShape::operator=(const CPathShape& other) {
  if (&other == this) return *this;
  CopyFrom(other);
  m_nResolution = other.m_nResolution;
  CopyPathFields(other);
  return *this;
}

void CPathShape::CopyPathFields(const CPathShape& other) {
  m_texture = other.m_texture;
  m_fWidth = other.m_fWidth;
  m_fDerivedWidth = other.m_fDerivedWidth;
}

void CPathShape::Serialize(CArchive& ar) {
  CShapeBase::Serialize(ar);
  m_texture.Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_fWidth << m_fDerivedWidth;
  } else {
    ar >> m_fWidth >> m_fDerivedWidth;
  }
}

void CPathShape::InsertHalfwayCopy(int k) {
  if (k < m_nSize - 1) {
    InsertAt(k + 1, Midpoint(k, k + 1));
  } else {
    // The copy goes before the last point, so the chain still ends where it did.
    InsertAt(k, Midpoint(k, k - 1));
  }
}

BOOL CPathShape::DuplicateSelectedPoints() {
  if (m_nSize < 2) return FALSE;
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (!m_pData[k].selected) continue;
    InsertHalfwayCopy(k);
    // Steps over the copy, or over the last point that the insertion pushed to k + 1. Without it a
    // selected last point would be met again and duplicated without end.
    ++k;  // past the pair
    bAny = TRUE;
  }
  // The old band no longer matches the points.
  if (bAny) MarkEdited();
  return bAny;
}

BOOL CPathShape::InsertPointBefore(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize || m_nSize < 2) return FALSE;
  InsertHalfwayCopy(nIndex);
  MarkEdited();
  return TRUE;
}

void CPathShape::BuildCentreLine(PointArray& line) const {
  line.RemoveAll();
  const int n = m_nSize;
  if (n < 2) return;
  if (n == 2) {
    line.Add(m_pData[0]);
    line.Add(m_pData[1]);
    return;
  }
  std::vector<CShapePoint> control;
  if (n == 3) {
    // Too few for a cubic: the middle point is replaced by the midpoints on either side.
    control = {m_pData[0], Midpoint(0, 1), Midpoint(1, 2), m_pData[2]};
  } else {
    control.assign(m_pData, m_pData + n);
  }
  const int m = static_cast<int>(control.size());
  // One knot for each of the m control points plus kOrder more.
  std::vector<int> knots(static_cast<size_t>(m - 1 + kOrder + 1));
  ComputeKnots(knots.data(), m - 1, kOrder);
  // The factor is about 1/99, so the samples split the m - 3 spans into 99 steps. With 7 control
  // points the step is about 0.0404, and sample 98 lies at about 3.96 of 4.
  const float fStep = static_cast<float>(m - 3) * 0.01010101f;
  line.SetSize(kCentreLinePoints);
  for (int k = 0; k < kCentreLinePoints - 1; ++k) {
    EvaluateCurvePoint(knots.data(), m - 1, kOrder, static_cast<float>(k) * fStep, control.data(), line[k]);
    line[k].selected = 0;
  }
  // The end of the range is not evaluated; the last control point is used directly, so the line
  // ends exactly on it.
  line[kCentreLinePoints - 1] = CShapePoint(control.back().x, control.back().z);
}

void CPathShape::BuildBandOutline(const PointArray& centre, float fHalfWidth, PointArray& out) {
  out.RemoveAll();
  if (centre.GetSize() < 2) return;
  const PointList line(centre.GetData(), centre.GetData() + centre.GetSize());
  PointList band;
  AddBandSide(line, fHalfWidth, band);
  // The left side of the reversed line is the right side of the original, so appending it to the
  // first side closes the ring.
  const PointList reversed(line.rbegin(), line.rend());
  AddBandSide(reversed, fHalfWidth, band);
  if (band.size() > 2) {
    // Goes from back to front so that an erase shifts only points already examined. Point 0 is
    // kept, and the last point is not compared with it.
    for (size_t k = band.size() - 1; k >= 1; --k) {
      if (std::fabs(band[k].x - band[k - 1].x) < kPruneDistance &&
          std::fabs(band[k].z - band[k - 1].z) < kPruneDistance) {
        band.erase(band.begin() + static_cast<std::ptrdiff_t>(k));
      }
    }
  }
  out.SetSize(static_cast<int>(band.size()));
  for (size_t k = 0; k < band.size(); ++k) out[static_cast<int>(k)] = band[k];
}

CCurvePointArray* CPathShape::BuildCurve(CPaneCamera* pCamera, bool bRebuild) {
  // A width set through SetWidth shows only after a rebuild, as the setter leaves the cached curve
  // alone.
  if (!bRebuild && !m_curve.IsEmpty()) return &m_curve;
  if (m_nSize < 2) return nullptr;
  PointArray centre;
  BuildCentreLine(centre);
  PointArray band;
  // The outline lies one unit beyond half the width: the default width of 216 gives 109 on each
  // side.
  BuildBandOutline(centre, m_fWidth * 0.5f + 1.0f, band);
  CCurvePointArray points;
  points.SetSize(band.GetSize());
  for (int k = 0; k < band.GetSize(); ++k) {
    points[k] = D3DVECTOR{band[k].x, CurveHeightAt(pCamera, band[k].x, band[k].z), band[k].z};
  }
  SetCurve(points);
  return m_curve.IsEmpty() ? nullptr : &m_curve;
}
