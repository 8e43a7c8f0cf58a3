// An editable outline of the course: a ring of control points that the user selects, moves,
// rotates, inflates and edits in the plan view, the curve that a derived class builds from
// them (a cache, dropped by every point edit) and the closed outline polygon of that curve.
// The shape is itself the array of its control points.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "base/geometry/CFloatRect.h"
#include "model/services/PaneCamera.h"
#include "model/shapes/CPoly.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CDC;

class CShapePoint {
 public:
  CShapePoint() = default;
  CShapePoint(float fx, float fz, BYTE bSelected = 0) : x(fx), z(fz), selected(bSelected) {}
  CShapePoint(const CShapePoint&) = default;
  CShapePoint& operator=(const CShapePoint&) = default;
  virtual ~CShapePoint() = default;

  BYTE IsSelected() const { return selected; }
  void SetSelected(BYTE bSelected) { selected = bSelected; }

  float x = 0.0f;
  float z = 0.0f;
  BYTE selected = 0;
};

// Curve points in world coordinates (y the terrain height), or converted to the screen
// (x, y in pixels, z the depth).
using CCurvePointArray = CArray<D3DVECTOR, const D3DVECTOR&>;

class CShapeBase : public CArray<CShapePoint, const CShapePoint&> {
 public:
  static constexpr COLORREF kDefaultCurveColor = 0xFFFFFF;
  static constexpr COLORREF kOffsetColor = 0x989898;
  static constexpr COLORREF kDefaultHandleColor = 0xFFFFFF;
  static constexpr COLORREF kDefaultSelectedHandleColor = 0x0000FF;

  CShapeBase();
  // Points, colours and flags; the offset colour goes back to its default and the curve
  // is not copied.
  CShapeBase(const CShapeBase& other);
  // Moves every field as it is: the arrays that hold shapes relocate them this way.
  CShapeBase(CShapeBase&& other) noexcept;
  CShapeBase& operator=(const CShapeBase&) = delete;
  ~CShapeBase() override;

  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  // As the copy constructor, on this shape; copying from itself only drops the curve.
  virtual CShapeBase& CopyFrom(const CShapeBase& other);
  // Builds (or, unless bRebuild, returns the cached) curve; null when there is none. The
  // camera gives the heights; without one they are 0.
  virtual CCurvePointArray* BuildCurve(CPaneCamera* pCamera, bool bRebuild);
  // The curve converted to the screen; returns the count.
  virtual int GetCurvePoints(CCurvePointArray& screenPoints, CPaneCamera* pCamera);
  virtual void DrawOutlineOffset(CDC* pDC, CPaneCamera* pCamera, int dx, int dy);
  virtual void DrawOutline(CDC* pDC, CPaneCamera* pCamera);
  virtual void DrawHandles(CDC* pDC, CPaneCamera* pCamera);
  // A copy of the closed outline; FALSE when the curve gives none.
  virtual BOOL GetOutline(CPoly& outline, CPaneCamera* pCamera);

  virtual BOOL SelectPointsNear(int x, int y, CPaneCamera* pCamera);
  virtual BOOL SelectPointsInLasso(const CScreenPointArray& points, CPaneCamera* pCamera);
  // Selects the points inside; never deselects.
  virtual BOOL SelectPointsInRect(const CFloatRect& rect);
  virtual BOOL SelectPointsInScreenRect(const CRect& rect, CPaneCamera* pCamera);
  virtual BOOL SelectAllIfInside(int x, int y, CPaneCamera* pCamera);
  virtual BOOL MoveSelectedPoints(const D3DVECTOR& offset);
  virtual BOOL RotateSelectedPoints(const D3DVECTOR& centre, float fDegrees);
  // Moves every point by fAmount to the right of the direction of travel: outwards for a
  // counterclockwise ring.
  virtual void Inflate(float fAmount);
  virtual void InflateVertex(const CShapePoint& previous, const CShapePoint& point, const CShapePoint& next,
                             float fAmount, CShapePoint& result);
  virtual BOOL SelectAllPoints();
  virtual BOOL DeselectAllPoints();
  virtual BOOL DeleteSelectedPoints();
  virtual BOOL DuplicateSelectedPoints();
  // FALSE, and nothing changes, for an index outside the ring.
  virtual BOOL InsertPointBefore(int nIndex);
  virtual BOOL DeletePoint(int nIndex);
  virtual BOOL HasSelectedPoints() const;
  virtual BOOL AllPointsSelected() const;
  virtual BOOL IsSelectedPointAt(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL HitTest(float x, float y, float z);
  virtual BOOL HitTest(const D3DVECTOR& point);
  virtual BOOL IsOnCurve(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL HasPointAt(const CPoint& point, CPaneCamera* pCamera);
  // Index of the first point under the screen point, -1 when none.
  virtual int FindPointAt(const CPoint& point, CPaneCamera* pCamera);
  // Within kOutlineHitPixels of the drawn curve.
  virtual BOOL IsOnScreenOutline(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL ContainsScreenPoint(const CPoint& point, CPaneCamera* pCamera);
  virtual BOOL ContainsPoint(const D3DVECTOR& point);
  // A right turn at the leftmost point, x to the right and z up.
  virtual BOOL IsClockwise() const;
  // Indices of the points of least x, greatest z, greatest x and least z (the first wins).
  virtual void GetExtremePoints(int& nLeast, int& nTop, int& nGreatest, int& nBottom) const;
  virtual void ReversePoints();
  virtual void SetColor(COLORREF color) { m_crCurve = color; }
  virtual void SetSelectedHandleColor(COLORREF color) { m_crSelectedHandle = color; }
  virtual void SetHandleColor(COLORREF color) { m_crHandle = color; }
  virtual BYTE SetChanged(BYTE bChanged) { return m_bChanged = bChanged; }
  virtual BYTE IsChanged() const { return m_bChanged; }
  // The points' bounds; an empty rectangle for a shape without points.
  virtual CFloatRect GetBounds() const;
  virtual BYTE AreHandlesHidden() const { return m_bHandlesHidden; }
  virtual BYTE SetHandlesHidden(BYTE bHidden) { return m_bHandlesHidden = bHidden; }

  COLORREF GetColor() const { return m_crCurve; }
  COLORREF GetOffsetColor() const { return m_crOffset; }
  COLORREF GetHandleColor() const { return m_crHandle; }
  COLORREF GetSelectedHandleColor() const { return m_crSelectedHandle; }
  // The cached curve (empty until built) and its outline.
  const CCurvePointArray& GetCurve() const { return m_curve; }
  const CPoly& GetOutlinePolygon() const { return m_outline; }
  // Replaces the curve with these points and rebuilds the outline from them; the outline is
  // left empty when it would cross itself or does not close.
  void SetCurve(const CCurvePointArray& points);
  // Empties the curve and the outline.
  void DropCurve();

  // How near, in pixels, a point must be to the drawn curve to be on it.
  static constexpr float kOutlineHitPixels = 3.0f;

 protected:
  // A point edit: the curve goes and the changed flag is set.
  void MarkEdited();
  // Halfway between points a and b, with a's selection.
  CShapePoint Midpoint(int a, int b) const;

  COLORREF m_crCurve = kDefaultCurveColor;
  COLORREF m_crOffset = kOffsetColor;
  COLORREF m_crHandle = kDefaultHandleColor;
  COLORREF m_crSelectedHandle = kDefaultSelectedHandleColor;
  BYTE m_bChanged = 1;
  BYTE m_bHandlesHidden = 0;
  CCurvePointArray m_curve;
  CPoly m_outline;

 private:
  void CopyControlPoints(const CShapeBase& other);
  void DrawScreenRing(CDC* pDC, CPaneCamera* pCamera, COLORREF color, int dx, int dy);
};
