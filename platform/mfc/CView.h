// Views: the windows that show a document; commands reach the view first, then its
// document.
#pragma once

#include "platform/mfc/CWnd.h"

class CDocument;
class CDC;
class CFrameWnd;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // The device context comes from OnPaint and lives only for this call.
  virtual void OnDraw(CDC* pDC);
  virtual void OnInitialUpdate();
  // The base version ignores all three arguments and repaints the whole view; an override can use
  // the hint to repaint less.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  CFrameWnd* GetParentFrame() const;

  // The view never deletes its document. Null means none is attached, so the destructor and
  // OnCmdMsg test it first.
  CDocument* m_pDocument = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
