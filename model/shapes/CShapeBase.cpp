/*
 * Keeps a ring of control points on the ground plane (x and z) and edits, draws and hit-tests it.
 * To pick points, screen input is first turned into a ground square, rectangle or polygon and
 * compared with them. SetCurve fills the curve cache and its outline together; GetOutline and
 * ContainsPoint call BuildCurve when the cache is empty. Moving, rotating, inflating, adding and
 * removing points go through MarkEdited, which empties the cache, while a change of selection
 * leaves it standing.
 */
#include "model/shapes/CShapeBase.h"

#include <cmath>

#include "base/geometry/GeometryHelpers.h"
#include "base/utils/MatrixHelpers.h"
#include "model/shapes/SegmentIntersect.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/GdiObjects.h"

namespace {

// Bytes of one stored control point: x, z and two unused words.
constexpr UINT kStoredPointBytes = 16;

// Cosine beyond which two offset edges count as running straight on (about 3 degrees).
constexpr double kStraightCosine = 0.9985629;
// How far the offset edges are extended to find where they meet.
constexpr double kEdgeExtension = 450000.0;
// A corner moves at most this many times the amount.
constexpr double kMaxCornerFactor = 5.0;

struct Vec2 {
  double x, z;
};

// Turns a direction a quarter turn to the right, with x to the right and z up: (10, 0) gives (0,
// -1). A zero length gives the zero vector instead of a division by zero, which InflateVertex
// relies on for coincident points.
Vec2 UnitNormalRight(double dx, double dz) {
  const double length = std::sqrt(dx * dx + dz * dz);
  if (length == 0.0) return {0.0, 0.0};
  return {dz / length, -dx / length};
}

}  // namespace

CShapeBase::CShapeBase() : m_outline(TRUE, FALSE, TRUE, FALSE, FALSE) {}

CShapeBase::CShapeBase(const CShapeBase& other) : CShapeBase() { CopyFrom(other); }

CShapeBase::CShapeBase(CShapeBase&& other) noexcept
    : m_crCurve(other.m_crCurve),
      m_crOffset(other.m_crOffset),
      m_crHandle(other.m_crHandle),
      m_crSelectedHandle(other.m_crSelectedHandle),
      m_bChanged(other.m_bChanged),
      m_bHandlesHidden(other.m_bHandlesHidden),
      m_outline(other.m_outline) {
  // The point and curve storage changes hands; the other keeps none.
  m_pData = other.m_pData;
  m_nSize = other.m_nSize;
  m_nMaxSize = other.m_nMaxSize;
  m_nGrowBy = other.m_nGrowBy;
  // Both objects would otherwise own the same point storage.
  other.m_pData = nullptr;
  other.m_nSize = other.m_nMaxSize = 0;
  m_curve.Copy(other.m_curve);
}

CShapeBase::~CShapeBase() = default;

void CShapeBase::CopyControlPoints(const CShapeBase& other) {
  SetSize(other.GetSize());
  for (int k = 0; k < other.GetSize(); ++k) {
    m_pData[k] = other.m_pData[k];
  }
}

// The changed flag is taken from the source instead of being set, so copying an unchanged shape
// gives an unchanged one.
CShapeBase& CShapeBase::CopyFrom(const CShapeBase& other) {
  if (&other != this) {
    CopyControlPoints(other);
    m_crCurve = other.m_crCurve;
    m_crHandle = other.m_crHandle;
    m_crSelectedHandle = other.m_crSelectedHandle;
    SetChanged(other.IsChanged());
    SetHandlesHidden(other.AreHandlesHidden());
    m_crOffset = kOffsetColor;
  }
  DropCurve();
  return *this;
}

void CShapeBase::DropCurve() {
  m_curve.RemoveAll();
  m_outline.RemoveAll();
}

// A curve left in the cache would go on answering GetOutline and ContainsPoint for the old
// positions, since they rebuild only an empty one.
void CShapeBase::MarkEdited() {
  DropCurve();
  m_bChanged = 1;
}

CShapePoint CShapeBase::Midpoint(int a, int b) const {
  const CShapePoint& p = m_pData[a];
  const CShapePoint& q = m_pData[b];
  return CShapePoint((p.x + q.x) * 0.5f, (p.z + q.z) * 0.5f, p.selected);
}

// Each point takes 16 bytes, two floats and two zero words, and the three colours follow the last
// point; loading must read the same fields in the same order. Selection, the offset colour and the
// hidden flag are not stored.
void CShapeBase::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    for (int k = 0; k < m_nSize; ++k) {
      ar << m_pData[k].x << m_pData[k].z << DWORD(0) << DWORD(0);
    }
    ar << static_cast<DWORD>(m_crCurve) << static_cast<DWORD>(m_crHandle) << static_cast<DWORD>(m_crSelectedHandle);
    return;
  }
  const DWORD_PTR nCount = ar.ReadCount(kStoredPointBytes);
  // The array size is an int, so a larger count is refused before the cast could turn it negative.
  if (nCount > 0x7FFFFFFF) AfxThrowArchiveException(CArchiveException::badIndex);
  SetSize(static_cast<int>(nCount));
  for (int k = 0; k < m_nSize; ++k) {
    DWORD unused = 0;
    ar >> m_pData[k].x >> m_pData[k].z >> unused >> unused;
    m_pData[k].selected = 0;
  }
  DWORD crCurve = 0;
  DWORD crHandle = 0;
  DWORD crSelected = 0;
  ar >> crCurve >> crHandle >> crSelected;
  m_crCurve = crCurve;
  m_crHandle = crHandle;
  m_crSelectedHandle = crSelected;
  m_bChanged = 1;
  DropCurve();
}

CCurvePointArray* CShapeBase::BuildCurve(CPaneCamera*, bool) { return nullptr; }

int CShapeBase::GetCurvePoints(CCurvePointArray&, CPaneCamera*) { return 0; }

// Joins the curve's screen points into a closed ring, leaving out edges that touch an undrawable
// point. With points A, B, C and B undrawable, the pen starts at C, draws to A, lifts at B and
// moves to C, so C-A is the only line.
void CShapeBase::DrawScreenRing(CDC* pDC, CPaneCamera* pCamera, COLORREF color, int dx, int dy) {
  CCurvePointArray screen;
  const int n = GetCurvePoints(screen, pCamera);
  if (n < 2 || pDC == nullptr) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* pOldPen = pDC->SelectObject(&pen);
  // Starting at the last point closes the ring; a point off the drawable range lifts the pen.
  const D3DVECTOR& last = screen[n - 1];
  bool bPenDown = IsDrawableScreenPoint(last.x, last.y, last.z);
  if (bPenDown) pDC->MoveTo(static_cast<int>(last.x) + dx, static_cast<int>(last.y) + dy);
  for (int k = 0; k < n; ++k) {
    const D3DVECTOR& p = screen[k];
    if (!IsDrawableScreenPoint(p.x, p.y, p.z)) {
      bPenDown = false;
      continue;
    }
    const int x = static_cast<int>(p.x) + dx;
    const int y = static_cast<int>(p.y) + dy;
    if (bPenDown) {
      pDC->LineTo(x, y);
    } else {
      pDC->MoveTo(x, y);
    }
    bPenDown = true;
  }
  // The old pen goes back before the local one is destroyed, since a GDI object must not be
  // deleted while selected.
  pDC->SelectObject(pOldPen);
}

void CShapeBase::DrawOutlineOffset(CDC* pDC, CPaneCamera* pCamera, int dx, int dy) {
  DrawScreenRing(pDC, pCamera, m_crOffset, dx, dy);
}

void CShapeBase::DrawOutline(CDC* pDC, CPaneCamera* pCamera) { DrawScreenRing(pDC, pCamera, m_crCurve, 0, 0); }

void CShapeBase::DrawHandles(CDC* pDC, CPaneCamera* pCamera) {
  if (m_bHandlesHidden || m_nSize == 0 || pDC == nullptr || pCamera == nullptr) return;
  CPen selectedPen(PS_SOLID, 1, m_crSelectedHandle);
  CPen pen(PS_SOLID, 1, m_crHandle);
  CPen* pOldPen = pDC->SelectObject(&pen);
  for (int k = 0; k < m_nSize; ++k) {
    const CShapePoint& p = m_pData[k];
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
    pCamera->WorldToScreen(p.x, GroundHeightAt(pCamera, p.x, p.z), p.z, x, y, depth, k == 0);
    if (!IsDrawableScreenPoint(x, y, depth)) continue;
    pDC->SelectObject(p.selected ? &selectedPen : &pen);
    pDC->Rectangle(static_cast<int>(x - 3.0f), static_cast<int>(y - 3.0f), static_cast<int>(x + 3.0f),
                   static_cast<int>(y + 3.0f));
  }
  pDC->SelectObject(pOldPen);
}

// The camera matters only when the cache is empty; a cached curve is used whichever camera built
// it. The outline is checked separately because SetCurve can keep a curve and still leave the
// outline empty.
BOOL CShapeBase::GetOutline(CPoly& outline, CPaneCamera* pCamera) {
  if (m_curve.IsEmpty()) BuildCurve(pCamera, false);
  if (m_outline.GetPointCount() == 0 || !m_outline.IsClosed()) return FALSE;
  outline = m_outline;
  return TRUE;
}

BOOL CShapeBase::SelectPointsNear(int x, int y, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return SelectPointsInRect(HitSquareAround(*pCamera, x, y));
}

// The lasso becomes a polygon on the ground, where the points are tested at height 0. If it cannot
// be built, the selection stays as it was.
BOOL CShapeBase::SelectPointsInLasso(const CScreenPointArray& points, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  CPoly lasso(TRUE, FALSE, TRUE, FALSE, TRUE);
  if (!BuildLassoPolygon(*pCamera, points, lasso)) return FALSE;
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (lasso.IsInside(m_pData[k].x, 0.0f, m_pData[k].z)) {
      m_pData[k].selected = 1;
      bAny = TRUE;
    }
  }
  return bAny;
}

// TRUE means that some point lies inside, even if it was selected before; SelectAllPoints and
// DeselectAllPoints instead report whether anything changed.
BOOL CShapeBase::SelectPointsInRect(const CFloatRect& rect) {
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (rect.Contains(D3DVECTOR{m_pData[k].x, 0.0f, m_pData[k].z})) {
      m_pData[k].selected = 1;
      bAny = TRUE;
    }
  }
  return bAny;
}

BOOL CShapeBase::SelectPointsInScreenRect(const CRect& rect, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return SelectPointsInRect(GroundRectOfScreenRect(*pCamera, rect));
}

BOOL CShapeBase::SelectAllIfInside(int x, int y, CPaneCamera* pCamera) {
  if (pCamera == nullptr || !ContainsPoint(GroundPointUnder(*pCamera, x, y, true))) return FALSE;
  SelectAllPoints();
  return TRUE;
}

// The height part of the offset is ignored. A zero offset still counts as an edit when a point is
// selected.
BOOL CShapeBase::MoveSelectedPoints(const D3DVECTOR& offset) {
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (m_pData[k].selected) {
      m_pData[k].x += offset.x;
      m_pData[k].z += offset.z;
      bAny = TRUE;
    }
  }
  if (bAny) MarkEdited();
  return bAny;
}

// Positive angles turn +x towards +z: around (10, 10), a point at (15, 10) rotated by 90 degrees
// lands at about (10, 15). An angle of 0 returns early and so keeps the cached curve.
BOOL CShapeBase::RotateSelectedPoints(const D3DVECTOR& centre, float fDegrees) {
  if (fDegrees == 0.0f) return FALSE;
  const double r = fDegrees * 0.0174533;
  const double c = std::cos(r);
  const double s = std::sin(r);
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    CShapePoint& p = m_pData[k];
    if (!p.selected) continue;
    // Both differences are taken before p.x is overwritten, as the new z needs the old x.
    const double dx = double(p.x) - centre.x;
    const double dz = double(p.z) - centre.z;
    p.x = static_cast<float>(centre.x + dx * c - dz * s);
    p.z = static_cast<float>(centre.z + dx * s + dz * c);
    bAny = TRUE;
  }
  if (bAny) MarkEdited();
  return bAny;
}

// Each corner is worked out from the unmoved neighbours in m_pData and written to the copy;
// writing in place would feed a moved corner into the next one. Marking the edit before copying
// lets the copy carry the changed flag, which CopyFrom brings back at the end.
void CShapeBase::Inflate(float fAmount) {
  const int n = m_nSize;
  if (n < 3) return;
  MarkEdited();
  CShapeBase copy(*this);
  for (int i = 1; i < n - 1; ++i) {
    InflateVertex(m_pData[i - 1], m_pData[i], m_pData[i + 1], fAmount, copy[i]);
  }
  InflateVertex(m_pData[n - 1], m_pData[0], m_pData[1], fAmount, copy[0]);
  InflateVertex(m_pData[n - 2], m_pData[n - 1], m_pData[0], fAmount, copy[n - 1]);
  CopyFrom(copy);
}

// Shifts both edges at the point along their right-hand normals and puts the corner where the
// shifted lines cross. For previous (0, 0), point (10, 0), next (10, 10) and amount 1, the edges
// move to z = -1 and x = 11, so the corner becomes (11, -1). Only x and z of the result are
// written, so it keeps its selection.
void CShapeBase::InflateVertex(const CShapePoint& previous, const CShapePoint& point, const CShapePoint& next,
                               float fAmount, CShapePoint& result) {
  const double a = fAmount;
  const Vec2 q1 = UnitNormalRight(double(point.x) - previous.x, double(point.z) - previous.z);
  const Vec2 q2 = UnitNormalRight(double(next.x) - point.x, double(next.z) - point.z);
  const Vec2 a1{previous.x + a * q1.x, previous.z + a * q1.z};
  const Vec2 p1{point.x + a * q1.x, point.z + a * q1.z};
  const Vec2 p2{point.x + a * q2.x, point.z + a * q2.z};
  const Vec2 b2{next.x + a * q2.x, next.z + a * q2.z};
  auto set = [&result](double x, double z) {
    result.x = static_cast<float>(x);
    result.z = static_cast<float>(z);
  };

  // Both vectors point towards the corner, e1 along the first edge and e2 back along the second,
  // so their cosine is -1 for a straight run and 1 for a spike.
  const Vec2 e1{p1.x - a1.x, p1.z - a1.z};
  const Vec2 e2{p2.x - b2.x, p2.z - b2.z};
  const double l1 = std::sqrt(e1.x * e1.x + e1.z * e1.z);
  const double l2 = std::sqrt(e2.x * e2.x + e2.z * e2.z);
  // If both neighbours coincide with the point, both normals are zero and it stays where it is.
  if (l1 == 0.0 || l2 == 0.0) {
    // A point on top of its neighbour has no edge direction: move along the edge there is.
    const Vec2 q = l1 == 0.0 ? q2 : q1;
    set(point.x + a * q.x, point.z + a * q.z);
    return;
  }
  const double c = (e1.x * e2.x + e1.z * e2.z) / (l1 * l2);
  if (c >= -1.0 && c <= -kStraightCosine) {
    set(p1.x, p1.z);
    return;
  }
  // The amount keeps its sign here, so a negative one pulls the tip towards the middle of its
  // neighbours.
  if (c >= kStraightCosine && c <= 1.0) {
    // A spike folded back on itself: push the tip away from the middle of its neighbours.
    const double mx = (double(previous.x) + next.x) * 0.5;
    const double mz = (double(previous.z) + next.z) * 0.5;
    const double dx = point.x - mx;
    const double dz = point.z - mz;
    const double l = std::sqrt(dx * dx + dz * dz);
    if (l == 0.0) {
      set(p1.x, p1.z);
      return;
    }
    set(point.x + kMaxCornerFactor * a * dx / l, point.z + kMaxCornerFactor * a * dz / l);
    return;
  }
  const Vec2 u1{e1.x / l1, e1.z / l1};
  const Vec2 u2{-e2.x / l2, -e2.z / l2};  // from P2 towards B2
  // Each shifted edge is lengthened at both ends: at an outer corner the shifted edges stop short
  // of each other, as (10, -1) and (11, 0) do in the example above.
  const SegmentXZ s1{static_cast<float>(a1.x - kEdgeExtension * u1.x), static_cast<float>(a1.z - kEdgeExtension * u1.z),
                     static_cast<float>(p1.x + kEdgeExtension * u1.x), static_cast<float>(p1.z + kEdgeExtension * u1.z)};
  const SegmentXZ s2{static_cast<float>(b2.x + kEdgeExtension * u2.x), static_cast<float>(b2.z + kEdgeExtension * u2.z),
                     static_cast<float>(p2.x - kEdgeExtension * u2.x), static_cast<float>(p2.z - kEdgeExtension * u2.z)};
  float fx = 0.0f;
  float fz = 0.0f;
  if (!IntersectSegmentsXZ(s1, s2, 0.1f, 0.01f, &fx, &fz)) {
    // Without a crossing the corner moves along its first edge's normal, never towards the
    // origin.
    set(p1.x, p1.z);
    return;
  }
  const double dx = fx - double(point.x);
  const double dz = fz - double(point.z);
  const double d = std::sqrt(dx * dx + dz * dz);
  // The crossing of a sharp corner runs far out: at 20 degrees it lies about 5.76 times the amount
  // away, so an amount of 2 would move the point 11.5 and is held to 10 in the same direction. The
  // absolute value keeps the limit valid for negative amounts.
  const double limit = kMaxCornerFactor * std::fabs(a);
  if (d <= limit) {
    set(fx, fz);
  } else {
    set(point.x + limit * dx / d, point.z + limit * dz / d);
  }
}

BOOL CShapeBase::SelectAllPoints() {
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (!m_pData[k].selected) {
      m_pData[k].selected = 1;
      bAny = TRUE;
    }
  }
  return bAny;
}

BOOL CShapeBase::DeselectAllPoints() {
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (m_pData[k].selected) {
      m_pData[k].selected = 0;
      bAny = TRUE;
    }
  }
  return bAny;
}

// Going from the end keeps the indices still to be visited valid, because RemoveAt shifts the
// later points down. Nothing here stops the ring from becoming empty.
BOOL CShapeBase::DeleteSelectedPoints() {
  BOOL bAny = FALSE;
  for (int k = m_nSize - 1; k >= 0; --k) {
    if (m_pData[k].selected) {
      RemoveAt(k);
      bAny = TRUE;
    }
  }
  if (bAny) MarkEdited();
  return bAny;
}

// Puts a new, also selected point before each selected one, halfway to its predecessor. With A and
// B selected in the ring A, B, C, the result is CA, A, AB, B, C, where CA and AB are the
// midpoints; the first point's predecessor is the last.
BOOL CShapeBase::DuplicateSelectedPoints() {
  BOOL bAny = FALSE;
  for (int k = 0; k < m_nSize; ++k) {
    if (!m_pData[k].selected) continue;
    const CShapePoint added = Midpoint(k, k == 0 ? m_nSize - 1 : k - 1);
    InsertAt(k, added);
    // Without this step the loop would meet the same selected point again and never end.
    ++k;  // past the selected point, now one further on
    bAny = TRUE;
  }
  if (bAny) MarkEdited();
  return bAny;
}

BOOL CShapeBase::InsertPointBefore(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
  const CShapePoint added = Midpoint(nIndex, nIndex == 0 ? m_nSize - 1 : nIndex - 1);
  InsertAt(nIndex, added);
  MarkEdited();
  return TRUE;
}

BOOL CShapeBase::DeletePoint(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
  RemoveAt(nIndex);
  MarkEdited();
  return TRUE;
}

BOOL CShapeBase::HasSelectedPoints() const {
  for (int k = 0; k < m_nSize; ++k) {
    if (m_pData[k].selected) return TRUE;
  }
  return FALSE;
}

// An empty ring answers TRUE, so check the size as well where that matters.
BOOL CShapeBase::AllPointsSelected() const {
  for (int k = 0; k < m_nSize; ++k) {
    if (!m_pData[k].selected) return FALSE;
  }
  return TRUE;
}

// Looks past unselected points in the square, unlike FindPointAt, which stops at the first point
// whatever its selection.
BOOL CShapeBase::IsSelectedPointAt(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  const CFloatRect square = HitSquareAround(*pCamera, point.x, point.y);
  for (int k = 0; k < m_nSize; ++k) {
    if (m_pData[k].selected && square.Contains(D3DVECTOR{m_pData[k].x, 0.0f, m_pData[k].z})) return TRUE;
  }
  return FALSE;
}

BOOL CShapeBase::HitTest(float x, float y, float z) { return HitTest(D3DVECTOR{x, y, z}); }

BOOL CShapeBase::HitTest(const D3DVECTOR& point) { return ContainsPoint(point); }

BOOL CShapeBase::IsOnCurve(const CPoint& point, CPaneCamera* pCamera) { return IsOnScreenOutline(point, pCamera); }

BOOL CShapeBase::HasPointAt(const CPoint& point, CPaneCamera* pCamera) { return FindPointAt(point, pCamera) >= 0; }

int CShapeBase::FindPointAt(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return -1;
  const CFloatRect square = HitSquareAround(*pCamera, point.x, point.y);
  for (int k = 0; k < m_nSize; ++k) {
    if (square.Contains(D3DVECTOR{m_pData[k].x, 0.0f, m_pData[k].z})) return k;
  }
  return -1;
}

// Screen x and y are laid into the polygon's x and z, so the distance comes out in pixels. A curve
// that the polygon refuses, or one with fewer than three points, is never hit.
BOOL CShapeBase::IsOnScreenOutline(const CPoint& point, CPaneCamera* pCamera) {
  CCurvePointArray screen;
  const int n = GetCurvePoints(screen, pCamera);
  if (n < 3) return FALSE;
  CPoly ring(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (int k = 0; k < n; ++k) {
    if (!ring.AddPoint(D3DVECTOR{screen[k].x, 0.0f, screen[k].y})) return FALSE;
  }
  if (!ring.Close(FALSE)) return FALSE;
  // The curve is drawn on whole pixels: a point a few pixels off the line is on it.
  const float d = ring.DistanceToOutline(D3DVECTOR{static_cast<float>(point.x), 0.0f, static_cast<float>(point.y)});
  return d >= 0.0f && d <= kOutlineHitPixels;
}

BOOL CShapeBase::ContainsScreenPoint(const CPoint& point, CPaneCamera* pCamera) {
  if (pCamera == nullptr) return FALSE;
  return ContainsPoint(GroundPointUnder(*pCamera, point.x, point.y, true));
}

// An empty cache is built with a null camera here, so an override of BuildCurve must accept one.
BOOL CShapeBase::ContainsPoint(const D3DVECTOR& point) {
  if (m_curve.IsEmpty()) BuildCurve(nullptr, false);
  if (m_outline.GetPointCount() == 0 || !m_outline.IsClosed()) return FALSE;
  return m_outline.IsInside(point);
}

// A ring that does not cross itself cannot bend inwards at its leftmost point, so the turn there
// tells the direction of the whole ring, whatever inward corners it has elsewhere.
BOOL CShapeBase::IsClockwise() const {
  const int n = m_nSize;
  if (n < 3) return FALSE;
  int nLeast = 0;
  int nTop = 0;
  int nGreatest = 0;
  int nBottom = 0;
  GetExtremePoints(nLeast, nTop, nGreatest, nBottom);
  const CShapePoint& p = m_pData[nLeast];
  const CShapePoint& a = m_pData[(nLeast + n - 1) % n];
  const CShapePoint& b = m_pData[(nLeast + 1) % n];
  auto unit = [](double dx, double dz) {
    const double l = std::sqrt(dx * dx + dz * dz);
    return l == 0.0 ? Vec2{0.0, 0.0} : Vec2{dx / l, dz / l};
  };
  const Vec2 u1 = unit(double(p.x) - a.x, double(p.z) - a.z);
  const Vec2 u2 = unit(double(b.x) - p.x, double(b.z) - p.z);
  // Turned so that the incoming edge runs along z, the outgoing edge's x tells the turn.
  const double r = Angle360(static_cast<float>(u1.x), static_cast<float>(u1.z));
  const double c = std::cos(r);
  const double s = std::sin(r);
  return (u2.x * c - u2.z * s) > (u1.x * c - u1.z * s) ? TRUE : FALSE;
}

// An empty ring also gives 0 for all four, which is no valid index there, so callers must check
// the size first.
void CShapeBase::GetExtremePoints(int& nLeast, int& nTop, int& nGreatest, int& nBottom) const {
  nLeast = nTop = nGreatest = nBottom = 0;
  for (int k = 1; k < m_nSize; ++k) {
    const CShapePoint& p = m_pData[k];
    if (p.x < m_pData[nLeast].x) nLeast = k;
    if (p.z > m_pData[nTop].z) nTop = k;
    if (p.x > m_pData[nGreatest].x) nGreatest = k;
    if (p.z < m_pData[nBottom].z) nBottom = k;
  }
}

// Whole points are swapped, so each keeps its selection; the middle one of an odd count stays put.
void CShapeBase::ReversePoints() {
  for (int a = 0, b = m_nSize - 1; a < b; ++a, --b) {
    const CShapePoint t = m_pData[a];
    m_pData[a] = m_pData[b];
    m_pData[b] = t;
  }
}

CFloatRect CShapeBase::GetBounds() const {
  CFloatRect bounds;
  bounds.SetEmpty();
  for (int k = 0; k < m_nSize; ++k) {
    bounds.Extend(m_pData[k].x, m_pData[k].z);
  }
  return bounds;
}

// The curve is kept even when its outline fails, so GetCurve can still return it and the cache
// does not count as empty.
void CShapeBase::SetCurve(const CCurvePointArray& points) {
  m_curve.Copy(points);
  m_outline.RemoveAll();
  for (int k = 0; k < m_curve.GetSize(); ++k) {
    if (!m_outline.AddPoint(m_curve[k])) {
      m_outline.RemoveAll();
      return;
    }
  }
  if (!m_outline.Close(FALSE)) m_outline.RemoveAll();
}
