// The rectangle tracker of the plan view's zoom and selection bands, whose drawing a
// callback may take over.
#pragma once

#include "platform/mfc/CRectTracker.h"

class CRubberBandTracker : public CRectTracker {
 public:
  // Answers TRUE when it drew the band itself.
  using DrawCallback = BOOL (*)(void* pContext, LPCRECT lpRect);

  CRubberBandTracker(LPCRECT lpSrcRect, UINT nStyle, DrawCallback pCallback, void* pContext);
  ~CRubberBandTracker() override = default;

  void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd) override;

 private:
  DrawCallback m_pCallback;
  void* m_pContext;
};
