/*
 * Plain edge arithmetic on rectangles, with no state kept between calls. The combining functions
 * rest on IsRectEmpty to decide what counts as empty and on SetRectEmpty to store an empty result.
 * They finish reading their sources before writing the destination, so the destination may be one
 * of the sources. A null pointer is answered with a return value instead of being followed.
 */
#include "platform/win32/RectApi.h"

namespace {
// By value: the records are byte-packed, so their fields cannot bind to references.
LONG Min(LONG a, LONG b) {
  return a < b ? a : b;
}
LONG Max(LONG a, LONG b) {
  return a > b ? a : b;
}
}  // namespace

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (lprc == nullptr) {
    return FALSE;
  }
  lprc->left = xLeft;
  lprc->top = yTop;
  lprc->right = xRight;
  lprc->bottom = yBottom;
  return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
  return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (lprcDst == nullptr || lprcSrc == nullptr) {
    return FALSE;
  }
  *lprcDst = *lprcSrc;
  return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) {
    return FALSE;
  }
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return TRUE;
}

// Moves both edges of each axis, so the width changes by twice dx. Negative amounts shrink and may
// cross the edges: 0 to 10 with dx -6 becomes 6 to 4, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (lprc == nullptr) {
    return FALSE;
  }
  lprc->left -= dx;
  lprc->right += dx;
  lprc->top -= dy;
  lprc->bottom += dy;
  return TRUE;
}

// Crossed edges count as empty just like equal ones, and so does a null pointer.
BOOL IsRectEmpty(const RECT* lprc) {
  if (lprc == nullptr) {
    return TRUE;
  }
  return (lprc->left >= lprc->right || lprc->top >= lprc->bottom) ? TRUE : FALSE;
}

// Compares edges, not areas: two empty rectangles at different positions are not equal.
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (lprc1 == nullptr || lprc2 == nullptr) {
    return FALSE;
  }
  return (lprc1->left == lprc2->left && lprc1->top == lprc2->top && lprc1->right == lprc2->right &&
          lprc1->bottom == lprc2->bottom)
             ? TRUE
             : FALSE;
}

// With left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles never both
// claim a point.
BOOL PtInRect(const RECT* lprc, POINT pt) {
  if (lprc == nullptr) {
    return FALSE;
  }
  return (pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom) ? TRUE
                                                                                               : FALSE;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr) {
    return FALSE;
  }
  if (lprcSrc1 == nullptr || lprcSrc2 == nullptr || IsRectEmpty(lprcSrc1) || IsRectEmpty(lprcSrc2)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  RECT r;
  // The inner edges bound the overlap. Rectangles that merely touch, 0 to 10 and 10 to 20, give
  // left 10 and right 10, which is empty.
  r.left = Max(lprcSrc1->left, lprcSrc2->left);
  r.top = Max(lprcSrc1->top, lprcSrc2->top);
  r.right = Min(lprcSrc1->right, lprcSrc2->right);
  r.bottom = Min(lprcSrc1->bottom, lprcSrc2->bottom);
  if (IsRectEmpty(&r)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  *lprcDst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr) {
    return FALSE;
  }
  // An empty source must not take part in the minimum and maximum below, or its position would
  // stretch the result.
  const bool empty1 = lprcSrc1 == nullptr || IsRectEmpty(lprcSrc1);
  const bool empty2 = lprcSrc2 == nullptr || IsRectEmpty(lprcSrc2);
  if (empty1 && empty2) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  if (empty1) {
    *lprcDst = *lprcSrc2;
    return TRUE;
  }
  if (empty2) {
    *lprcDst = *lprcSrc1;
    return TRUE;
  }
  RECT r;
  // The outer edges also take in any gap: 0 to 10 and 20 to 30 give 0 to 30.
  r.left = Min(lprcSrc1->left, lprcSrc2->left);
  r.top = Min(lprcSrc1->top, lprcSrc2->top);
  r.right = Max(lprcSrc1->right, lprcSrc2->right);
  r.bottom = Max(lprcSrc1->bottom, lprcSrc2->bottom);
  *lprcDst = r;
  return TRUE;
}

BOOL SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == nullptr || lprcSrc1 == nullptr) {
    return FALSE;
  }
  RECT result = *lprcSrc1;
  RECT overlap;
  if (lprcSrc2 != nullptr && IntersectRect(&overlap, lprcSrc1, lprcSrc2)) {
    const RECT& a = *lprcSrc1;
    // Cutting leaves a rectangle only if the overlap spans one full dimension and touches an end
    // of the other. Taking 0,0,10,4 from 0,0,10,10 moves top to 4; a band from 4 to 6 touches
    // neither end and leaves the first rectangle whole.
    const bool fullWidth = overlap.left == a.left && overlap.right == a.right;
    const bool fullHeight = overlap.top == a.top && overlap.bottom == a.bottom;
    if (fullWidth && fullHeight) {
      SetRectEmpty(&result);
    } else if (fullWidth) {
      if (overlap.top == a.top) {
        result.top = overlap.bottom;
      } else if (overlap.bottom == a.bottom) {
        result.bottom = overlap.top;
      }
    } else if (fullHeight) {
      if (overlap.left == a.left) {
        result.left = overlap.right;
      } else if (overlap.right == a.right) {
        result.right = overlap.left;
      }
    }
  }
  *lprcDst = result;
  return IsRectEmpty(&result) ? FALSE : TRUE;
}
