// The framework's point, size and rectangle: the Windows records with operators.
// Rectangles include left and top and exclude right and bottom.
#pragma once

#include "platform/win32/RectApi.h"
#include "platform/win32/WinTypes.h"

// Declared ahead because CPoint returns both by value. Its members that do so are defined at the
// end, where the two classes are complete.
class CSize;
class CRect;

// Adds no data to POINT, so a CPoint can stand wherever a POINT is expected and CRect can view its
// corners as points.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT initPt) : POINT(initPt) {}  // NOLINT(google-explicit-constructor)
  CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}  // NOLINT(google-explicit-constructor)
  // Unpacks x from the low word and y from the high word. The casts to SHORT keep the sign:
  // 0xFFF60014 gives x = 20, y = -10.
  explicit CPoint(DWORD dwPoint)
      : POINT{static_cast<SHORT>(LOWORD(dwPoint)), static_cast<SHORT>(HIWORD(dwPoint))} {}

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  bool operator==(POINT point) const { return x == point.x && y == point.y; }
  bool operator!=(POINT point) const { return !(*this == point); }
  void operator+=(SIZE size) { Offset(size); }
  void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) { Offset(point); }
  void operator-=(POINT point) { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance, hence a CSize: (7,9) - (2,3) is 5 by 6.
  // Subtracting a SIZE gives a point instead.
  inline CSize operator-(POINT point) const;
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

// Like CPoint, a plain record with operators. Extents may be negative, as they also serve as
// offsets.
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
  CSize(SIZE initSize) : SIZE(initSize) {}  // NOLINT(google-explicit-constructor)
  CSize(POINT initPt) : SIZE{initPt.x, initPt.y} {}  // NOLINT(google-explicit-constructor)
  // Same unpacking as the DWORD constructor of CPoint: cx from the low word, cy from the high,
  // both signed.
  explicit CSize(DWORD dwSize) : SIZE{static_cast<SHORT>(LOWORD(dwSize)), static_cast<SHORT>(HIWORD(dwSize))} {}

  void SetSize(int CX, int CY) {
    cx = CX;
    cy = CY;
  }
  bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
  bool operator!=(SIZE size) const { return !(*this == size); }
  void operator+=(SIZE size) {
    cx += size.cx;
    cy += size.cy;
  }
  void operator-=(SIZE size) {
    cx -= size.cx;
    cy -= size.cy;
  }
  CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const { return CSize(-cx, -cy); }
  // Moving a point by a size gives a point, whichever operand comes first.
  CPoint operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
  CPoint operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
  inline CRect operator+(const RECT* lpRect) const;
  inline CRect operator-(const RECT* lpRect) const;
};

// Corners are kept as given: left may exceed right until NormalizeRect is called. Operators with a
// point or size move the rectangle, those with a rectangle pointer move its sides, and & and |
// combine two areas.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& srcRect) : RECT(srcRect) {}  // NOLINT(google-explicit-constructor)
  // A null pointer gives the all-zero rectangle, which the point and size operators at the end of
  // the file rely on.
  CRect(const RECT* lpSrcRect) : RECT(lpSrcRect != nullptr ? *lpSrcRect : RECT{0, 0, 0, 0}) {}  // NOLINT
  // The size is added to the corner: (10,20) with 30 by 40 gives right 40 and bottom 60.
  CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when left exceeds right.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // The corners as points stored in the rectangle itself, so they can be changed in place.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
  // Relies on RECT holding left, top, right, bottom in that order, so the second point in memory
  // is right and bottom.
  CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  // Integer division drops the half toward zero: 0 to 5 gives 2, and -5 to 0 gives -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  operator LPRECT() { return this; }  // NOLINT(google-explicit-constructor)
  operator LPCRECT() const { return this; }  // NOLINT(google-explicit-constructor)

  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than IsRectEmpty: (5,5,5,9) has no width and is empty, but it is not null.
  BOOL IsRectNull() const { return (left == 0 && right == 0 && top == 0 && bottom == 0) ? TRUE : FALSE; }
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
  BOOL EqualRect(const RECT* lpRect) const { return ::EqualRect(this, lpRect); }

  void SetRect(int x1, int y1, int x2, int y2) { ::SetRect(this, x1, y1, x2, y2); }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(const RECT* lpSrcRect) { ::CopyRect(this, lpSrcRect); }

  // Both opposite sides move, so the width grows by 2 * x and the height by 2 * y.
  void InflateRect(int x, int y) { ::InflateRect(this, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  // The four fields are amounts for the sides, not coordinates: (1,2,3,4) turns (10,10,20,20) into
  // (9,8,23,24).
  void InflateRect(const RECT* lpRect) {
    left -= lpRect->left;
    top -= lpRect->top;
    right += lpRect->right;
    bottom += lpRect->bottom;
  }
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  void DeflateRect(int x, int y) { ::InflateRect(this, -x, -y); }
  void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
  // The inverse of the margin form of InflateRect; margins wider than the rectangle leave left
  // beyond right.
  void DeflateRect(const RECT* lpRect) {
    left += lpRect->left;
    top += lpRect->top;
    right -= lpRect->right;
    bottom -= lpRect->bottom;
  }
  void DeflateRect(int l, int t, int r, int b) {
    left += l;
    top += t;
    right -= r;
    bottom -= b;
  }

  void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void MoveToY(int y) {
    // Bottom must be set first, because Height() reads the old top. Moving 10..30 to 50 gives
    // bottom 70, then top 50; in the other order the height would come out as -20.
    bottom = Height() + y;
    top = y;
  }
  void MoveToX(int x) {
    // Right before left, for the same reason as in MoveToY.
    right = Width() + x;
    left = x;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

  // Swaps reversed sides, as left by dragging a selection up or to the left. The Windows rectangle
  // calls treat a reversed rectangle as empty, so do this before testing or combining.
  void NormalizeRect() {
    if (left > right) {
      const LONG t = left;
      left = right;
      right = t;
    }
    if (top > bottom) {
      const LONG t = top;
      top = bottom;
      bottom = t;
    }
  }

  // Returns FALSE and leaves this rectangle empty when the two do not overlap.
  BOOL IntersectRect(const RECT* lpRect1, const RECT* lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
  // Gives the smallest rectangle around both; an empty operand adds nothing.
  BOOL UnionRect(const RECT* lpRect1, const RECT* lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
  // The result must itself be a rectangle, so a cut happens just when the second covers the first
  // fully in one direction: (0,0,10,10) minus (0,0,4,10) leaves (4,0,10,10), minus (0,0,4,5)
  // leaves it whole.
  BOOL SubtractRect(const RECT* lpRectSrc1, const RECT* lpRectSrc2) {
    return ::SubtractRect(this, lpRectSrc1, lpRectSrc2);
  }

  CRect& operator=(const RECT& srcRect) {
    ::CopyRect(this, &srcRect);
    return *this;
  }
  bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  // Widens the sides by the fields of the rectangle; the union is operator|=.
  void operator+=(const RECT* lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(const RECT* lpRect) { DeflateRect(lpRect); }
  // This rectangle is both source and destination, and becomes empty if there is no overlap.
  void operator&=(const RECT& rect) { ::IntersectRect(this, this, &rect); }
  void operator|=(const RECT& rect) { ::UnionRect(this, this, &rect); }

  CRect operator+(POINT point) const {
    CRect r(*this);
    r.OffsetRect(point);
    return r;
  }
  CRect operator-(POINT point) const {
    CRect r(*this);
    r.OffsetRect(-point.x, -point.y);
    return r;
  }
  CRect operator+(SIZE size) const {
    CRect r(*this);
    r.OffsetRect(size);
    return r;
  }
  CRect operator-(SIZE size) const {
    CRect r(*this);
    r.OffsetRect(-size.cx, -size.cy);
    return r;
  }
  CRect operator+(const RECT* lpRect) const {
    CRect r(*this);
    r.InflateRect(lpRect);
    return r;
  }
  CRect operator-(const RECT* lpRect) const {
    CRect r(*this);
    r.DeflateRect(lpRect);
    return r;
  }
  CRect operator&(const RECT& rect2) const {
    CRect r;
    ::IntersectRect(&r, this, &rect2);
    return r;
  }
  CRect operator|(const RECT& rect2) const {
    CRect r;
    ::UnionRect(&r, this, &rect2);
    return r;
  }
};

// The corner casts in CRect need these equal sizes; a data member or virtual function added to a
// class would break them.
static_assert(sizeof(CPoint) == sizeof(POINT));
static_assert(sizeof(CSize) == sizeof(SIZE));
static_assert(sizeof(CRect) == sizeof(RECT));

inline CSize CPoint::operator-(POINT point) const {
  return CSize(x - point.x, y - point.y);
}
// Moves a copy of the rectangle by this point, unlike CRect + pointer, which widens it. With a
// null pointer, (3,4) gives (3,4,3,4).
inline CRect CPoint::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(x, y);
  return r;
}
// Moves the rectangle back by the point; the rectangle is not subtracted from it.
inline CRect CPoint::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(-x, -y);
  return r;
}
inline CRect CSize::operator+(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(cx, cy);
  return r;
}
inline CRect CSize::operator-(const RECT* lpRect) const {
  CRect r(lpRect);
  r.OffsetRect(-cx, -cy);
  return r;
}
