/*
 * Drives a frame window from creation to deletion: it loads its resources, creates the view,
 * routes commands, keeps title and status text current and manages control bars. LoadFrame calls
 * Create, whose CreateEx call triggers OnCreate, and that builds the view from the create context.
 * From then on m_pViewActive is the hub: the active document, command routing, focus and title all
 * start from it. Closing asks the documents first, and PostNcDestroy deletes the object, so frames
 * must be allocated with new. Docking and saved bar layouts are left to the window backend.
 */
#include "platform/mfc/CFrameWnd.h"

#include <algorithm>

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CToolBar.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Resources.h"
#include "platform/win32/internal/WindowBackend.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The part of a command string before the first '\n' (its prompt).
std::string Prompt(UINT id) {
  std::string text;
  // An id without a string gives an empty prompt. A text without a line break is returned whole,
  // since substr accepts npos as its length.
  if (!FindStringInResourceChain(id, &text)) return std::string();
  return text.substr(0, text.find('\n'));
}

// Menu items of a pop-up, updated through the frame's command routing.
class MenuCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    // Notes that a handler has decided the state, even when no menu is attached.
    m_bEnableChanged = TRUE;
    if (m_pMenu) m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
  }
  void SetCheck(int nCheck) override {
    if (m_pMenu) m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  }
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCSTR lpszText) override {
    if (!m_pMenu) return;
    // ModifyMenu replaces the item's flags along with its text, so the grey and check marks are
    // read first and passed back in.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
  }
};

// The frame's saved state finds each bar by the name it was given; false for a window that
// is no frame.
bool NameBarsForState(HWND frame, const std::vector<CControlBar*>& bars) {
  std::vector<HWND> windows;
  for (CControlBar* bar : bars) windows.push_back(bar->m_hWnd);
  // The windows are passed in the order in which the bars were added.
  return GetWindowBackend().NameBarsForState(frame, windows);
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_INITMENUPOPUP()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  // The table loaded by LoadFrame belongs to the frame.
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Fills in a class name only when the caller gave none.
  if (!cs.lpszClass) cs.lpszClass = "afxframe";
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU menu = nullptr;
  if (lpszMenuName) menu = ::LoadMenu(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
  m_strTitle = lpszWindowName ? lpszWindowName : "";
  m_pCreateContext = pContext;
  // With rectDefault the right and bottom edges are 0, so a subtraction would compute 0 -
  // CW_USEDEFAULT. The default marker is passed on as width and height instead.
  int width = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  int height = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  // WS_VISIBLE is held back so that the window first appears with its menu in place; ShowWindow
  // follows below. The context travels as the creation parameter, which is where OnCreate picks it
  // up.
  BOOL created = CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~WS_VISIBLE, rect.left, rect.top, width,
                          height, pParentWnd ? pParentWnd->m_hWnd : nullptr, menu, pContext);
  m_pCreateContext = nullptr;
  if (!created) {
    if (menu) ::DestroyMenu(menu);
    return FALSE;
  }
  m_hMenuDefault = menu;
  if (menu) ::SetMenu(m_hWnd, menu);
  if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

// One resource id names the title string, menu, accelerators and icon. Of the string only the part
// before the first line break is used, so "Editor\nMap" gives the title "Editor".
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::string title;
  if (FindStringInResourceChain(nIDResource, &title)) title = title.substr(0, title.find('\n'));
  LPCSTR menuName = MAKEINTRESOURCE(nIDResource);
  HINSTANCE module = AfxFindResourceHandle(menuName, RT_MENU);
  // A missing menu is allowed: the frame is then created without one.
  bool hasMenu = FindResource(module, menuName, RT_MENU) != nullptr;
  if (!Create(nullptr, title.c_str(), dwDefaultStyle, rectDefault, pParentWnd, hasMenu ? menuName : nullptr, 0,
              pContext))
    return FALSE;
  m_hAccelTable = ::LoadAccelerators(AfxFindResourceHandle(menuName, RT_ACCELERATOR), menuName);
  if (HICON icon = ::LoadIcon(AfxFindResourceHandle(menuName, RT_GROUP_ICON), menuName))
    SendMessage(WM_SETICON, 1, reinterpret_cast<LPARAM>(icon));
  // With a context the first update is left to InitialUpdateFrame, which sends the same message;
  // sending it here too would update the views twice.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  auto* context = static_cast<CCreateContext*>(lpCreateStruct ? lpCreateStruct->lpCreateParams : nullptr);
  // Returning -1 from the creation message makes the window creation fail, so a frame whose view
  // cannot be built does not come up.
  if (!OnCreateClient(lpCreateStruct, context)) return -1;
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // Without a view class there is nothing to build, and that counts as success.
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  if (!pContext || !pContext->m_pNewViewClass) return nullptr;
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  // The runtime class may create any CObject. One that is not a window is deleted and reported as
  // null.
  auto* view = dynamic_cast<CWnd*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  RECT client{0, 0, 0, 0};
  GetClientRect(&client);
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, client, this, nID, pContext)) return nullptr;
  if (auto* v = dynamic_cast<CView*>(view)) {
    // Only the first view becomes active by itself. The pointer is set directly, so OnActivateView
    // is not called here.
    if (!m_pViewActive) m_pViewActive = v;
  }
  return view;
}

CView* CFrameWnd::GetActiveView() const {
  return m_pViewActive;
}

// Setting the view that is already active does nothing. The new pointer is stored before the
// notifications, so a handler that calls GetActiveView sees the new view. The old view is told
// first, and null is allowed on either side.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  if (old == pViewNew) return;
  m_pViewActive = pViewNew;
  if (bNotify) {
    if (old) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
  }
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 means choose by state: a minimised frame is restored, any other is shown normally.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOWNORMAL;
  ShowWindow(nCmdShow);
  BringWindowToTop();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  // Views get their first update before the title is set and the frame is shown, so it does not
  // appear with unprepared views.
  SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  if (pDoc) OnUpdateFrameTitle(TRUE);
  if (bMakeVisible) {
    CWinApp* app = AfxGetApp();
    // The main window follows the show command the program was started with; other frames use the
    // default choice.
    ActivateFrame(app && app->m_pMainWnd == this ? app->m_nCmdShow : -1);
    if (m_pViewActive) m_pViewActive->UpdateWindow();
  }
}

void CFrameWnd::RecalcLayout(BOOL) {
  // Only the first pane is sized here, to the whole client area. Without such a child nothing
  // happens.
  if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST)) {
    RECT client;
    GetClientRect(&client);
    view->MoveWindow(0, 0, client.right, client.bottom, TRUE);
  }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CDocument* doc = GetActiveDocument();
  std::string title = m_strTitle;
  // A document "Map1" in a frame titled "Editor" gives "Map1 - Editor". Without a document, or
  // with an empty title, the frame title stands alone.
  if (bAddToTitle && doc && !doc->GetTitle().IsEmpty()) title = std::string(doc->GetTitle()) + " - " + title;
  SetWindowText(title.c_str());
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages are looked up. TRUE means the key became a command and must not be
  // dispatched again.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable)
    return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) ? TRUE : FALSE;
  return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view first (it asks its document), then the frame, then the application.
  if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The qualified call is needed: an unqualified one would come back to this override and recurse.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

// A zero lParam marks a menu or accelerator command; control notifications carry the control's
// handle and leave the status text alone. The text is reset before the handler runs, so a message
// the handler sets stays visible.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The status line returns to its idle text once a command runs.
  if (lParam == 0) SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  // The system menu is not part of command routing.
  if (bSysMenu || !pPopupMenu) return;
  MenuCmdUI state;
  state.m_pMenu = pPopupMenu;
  state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
  // A handler may insert items (the recent files) and move the index past them.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    // Separators have id 0 and items that open a submenu report -1; neither is a command to
    // update.
    if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
    state.m_pSubMenu = nullptr;
    // The second argument asks for items without a handler to be greyed. It is set only for ids
    // below 0xF000 and only while m_bAutoMenuEnable is on.
    state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
  }
}

// A text in lParam wins over a string id in wParam; with neither, the pane is cleared. If the bar
// is absent or is not a CStatusBar, the text is dropped.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  std::string text;
  if (lParam)
    text = reinterpret_cast<LPCSTR>(lParam);
  else if (wParam)
    text = Prompt(static_cast<UINT>(wParam));
  if (CWnd* bar = GetMessageBar()) {
    if (auto* status = dynamic_cast<CStatusBar*>(bar)) status->SetPaneText(0, text.c_str());
  }
  return 0;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
  // Without an id the idle message is shown.
  return OnSetMessageString(wParam ? wParam : AFX_IDS_IDLEMESSAGE, lParam);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) {
  // Null becomes an empty string, so lParam is never zero on this path. SendMessage returns only
  // after the text has been handled, so the caller's pointer need not live longer; a posted
  // message would break that.
  SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
}

void CFrameWnd::SetMessageText(UINT nID) {
  SendMessage(WM_SETMESSAGESTRING, nID, 0);
}

CWnd* CFrameWnd::GetMessageBar() {
  return GetDlgItem(AFX_IDW_STATUS_BAR);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // Bars update themselves; the title follows the document.
  if (GetStyle() & FWS_ADDTOTITLE) OnUpdateFrameTitle(TRUE);
  return 0;
}

void CFrameWnd::OnSize(UINT, int, int) {
  Default();
}

void CFrameWnd::OnSetFocus(CWnd*) {
  // The focus goes on to the active view so that keys reach it. The handle test covers a view that
  // has no window at the moment.
  if (m_pViewActive && m_pViewActive->m_hWnd) m_pViewActive->SetFocus();
}

// Takes one of three ways: a main window with document templates closes all documents, a main
// window without them closes its own document, and any other frame only takes leave of its
// document. A refusal by the user leaves everything open.
void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  CDocument* doc = GetActiveDocument();
  // Copied because the frame object may be gone by the time the handle is tested; from then on
  // members may be read only if the window still exists.
  HWND self = m_hWnd;
  bool mainWithTemplates = app && app->m_pMainWnd == this && !app->m_templates.empty();
  if (mainWithTemplates) {
    // The main window going means the end of the program: every document is asked first.
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have destroyed (and freed) this frame already.
    if (::IsWindow(self)) DestroyWindow();
    return;
  }
  if (doc && !doc->CanCloseFrame(this)) return;
  if (app && app->m_pMainWnd == this) {
    // Closing a document also closes its frames, this one included, so no DestroyWindow follows
    // and the frame must not be touched afterwards.
    if (doc && doc->m_bAutoDelete) {
      doc->OnCloseDocument();
      return;
    }
  } else if (doc) {
    // A secondary frame tells its document that it is going, then destroys only itself.
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnDestroy() {
  Default();
}

// Runs after the window is gone. The main frame clears the application's pointer, which would
// otherwise dangle, and ends the message loop. Nothing may use the object after the delete.
void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  delete this;
}

// ---- control bars ----

void CFrameWnd::AddControlBar(CControlBar* pBar) {
  if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
    m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) {
  // Only forgets the bar; the object itself is not deleted. A bar that is not listed changes
  // nothing.
  m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                          m_listControlBars.end());
}

void CFrameWnd::EnableDocking(DWORD) {
  // The requested sides are not used: docking is enabled for the frame as a whole.
  GetWindowBackend().EnableFrameDocking(m_hWnd);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  if (!pBar) return;
  // Top is the default for 0 and for any id not matched below. Of lpRect only its presence is
  // passed on, not its coordinates.
  BarSide side = kBarTop;
  if (nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) side = kBarBottom;
  if (nDockBarID == AFX_IDW_DOCKBAR_LEFT) side = kBarLeft;
  if (nDockBarID == AFX_IDW_DOCKBAR_RIGHT) side = kBarRight;
  GetWindowBackend().DockToolBar(m_hWnd, pBar->m_hWnd, side, lpRect != nullptr);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
  if (!pBar || !pBar->m_hWnd) return;
  pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (CControlBar* bar : m_listControlBars)
    if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  return nullptr;
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const {
  CWinApp* app = AfxGetApp();
  // The bars must be named before the state is taken, because the state refers to them by name. If
  // naming fails, nothing is written.
  if (!app || !NameBarsForState(m_hWnd, m_listControlBars)) return;
  std::vector<BYTE> state = GetWindowBackend().SaveFrameState(m_hWnd);
  app->WriteProfileBinary(lpszProfileName, "State", state.data(), static_cast<UINT>(state.size()));
}

void CFrameWnd::LoadBarState(LPCSTR lpszProfileName) {
  CWinApp* app = AfxGetApp();
  // Bars must be created and added before this call, so that the saved state can find them by
  // name.
  if (!app || !NameBarsForState(m_hWnd, m_listControlBars)) return;
  LPBYTE data = nullptr;
  UINT size = 0;
  if (!app->GetProfileBinary(lpszProfileName, "State", &data, &size)) return;
  // A damaged value is refused and leaves the bars as they are.
  GetWindowBackend().RestoreFrameState(m_hWnd, data, size);
  // The profile call allocates the block and the caller owns it, so it is released whether or not
  // the state was accepted.
  delete[] data;
}

void CFrameWnd::SetMenuBarCornerWindow(CWnd* pWnd) {
  if (pWnd) GetWindowBackend().SetMenuBarCorner(m_hWnd, pWnd->m_hWnd);
}
