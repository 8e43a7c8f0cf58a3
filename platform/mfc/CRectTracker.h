// The rubber band: a rectangle that follows the mouse from a press until the button is
// released (or Esc cancels), in a loop of its own that the window's handlers do not see.
#pragma once

#include "platform/mfc/CDC.h"
#include "platform/mfc/Geometry.h"

class CWnd;

class CRectTracker {
 public:
  enum StyleFlags {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };

  CRectTracker() = default;
  CRectTracker(LPCRECT lpSrcRect, UINT nStyle);
  virtual ~CRectTracker() = default;

  // TRUE when the mouse moved and the user did not cancel; m_rect then holds the band,
  // normalized, in the window's client coordinates.
  BOOL TrackRubberBand(CWnd* pWnd, CPoint point, BOOL bAllowInvert = TRUE);
  virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
  virtual void AdjustRect(int nHandle, LPRECT lpRect);
  virtual void OnChangedRect(const CRect& rectOld);
  void Draw(CDC* pDC) const;

  CRect m_rect;
  UINT m_nStyle = dottedLine;
  CSize m_sizeMin{4, 4};

  // The tracker running now, if any; it sees the input messages before every window.
  static CRectTracker* Active();
  BOOL HandleMessage(MSG* pMsg);

 private:
  CWnd* m_pWnd = nullptr;
  CRect m_drawn;
  bool m_hasDrawn = false;
  bool m_done = false;
  bool m_cancelled = false;
  bool m_moved = false;
  BOOL m_bAllowInvert = TRUE;
  void* m_loop = nullptr;
  void Redraw();
};
