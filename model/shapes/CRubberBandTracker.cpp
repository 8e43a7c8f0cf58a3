/*
 * Lets a callback draw the tracking rectangle in place of CRectTracker, which draws it when no
 * callback is set or the callback declines.
 */
#include "model/shapes/CRubberBandTracker.h"

CRubberBandTracker::CRubberBandTracker(LPCRECT lpSrcRect, UINT nStyle, DrawCallback pCallback, void* pContext)
    : CRectTracker(lpSrcRect, nStyle), m_pCallback(pCallback), m_pContext(pContext) {}

void CRubberBandTracker::DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) {
  if (m_pCallback != nullptr && m_pCallback(m_pContext, lpRect)) return;
  CRectTracker::DrawTrackerRect(lpRect, pWndClipTo, pDC, pWnd);
}
