/*
 * Ties a window to the document it shows: creation registers the view with the document named in
 * the create context, and the destructor unregisters it. The initial-update message leads through
 * OnInitialUpdate and OnUpdate to a full repaint, and painting hands a device context to OnDraw.
 * Commands the view leaves unhandled go on to the document.
 */
#include "platform/mfc/CView.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  auto* context = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame must drop its pointer now, because PostNcDestroy later deletes this object.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  Default();
}

void CView::PostNcDestroy() {
  // Views must therefore be allocated with new, and nothing may touch the object afterwards.
  delete this;
}

CFrameWnd* CView::GetParentFrame() const {
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
  return nullptr;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnInitialUpdate() {
  OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
  Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDraw(CDC*) {}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
