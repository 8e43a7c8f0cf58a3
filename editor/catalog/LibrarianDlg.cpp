/*
 * Hosts a library window under a tab control and keeps both fitted to a resizable, modeless
 * dialog. The library window is made during WM_CREATE, before the dialog's controls exist, and is
 * joined to the tabs and moved into place in OnInitDialog. SetDocument then fills it, and tab
 * changes are passed on as page changes.
 */
#include "editor/catalog/LibrarianDlg.h"

#include "editor/catalog/CatalogWnd.h"
#include "editor/view/ViewDocument.h"
#include "platform/win32/Cursors.h"

BEGIN_MESSAGE_MAP(CLibrarianDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, CLibrarianDlg::IDC_TABS, OnTabChanged)
END_MESSAGE_MAP()

CLibrarianDlg::CLibrarianDlg(UINT dialogId, CWnd* parent, BOOL createNow)
    : CDialog(dialogId, parent), m_nDialogId(dialogId) {
  // Create runs OnCreate inside this constructor, where a virtual call still reaches this class's
  // MakeLibraryWnd.
  if (createNow) Create(dialogId, parent);
}

CLibrarianDlg::~CLibrarianDlg() {
  // The child window goes while its C++ object is still alive; destroying the dialog first would
  // take the child window with it.
  if (m_pLibraryWnd && m_pLibraryWnd->m_hWnd) m_pLibraryWnd->DestroyWindow();
  m_pLibraryWnd.reset();
  if (m_hWnd) DestroyWindow();
}

std::unique_ptr<CLibraryWnd> CLibrarianDlg::MakeLibraryWnd() { return std::make_unique<CCatalogWnd>(); }

int CLibrarianDlg::OnCreate(LPCREATESTRUCT cs) {
  if (CDialog::OnCreate(cs) == -1) return -1;
  m_pLibraryWnd = MakeLibraryWnd();
  if (!m_pLibraryWnd) return 0;
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                   reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  // One pixel in size for now: the control that marks its place does not exist until OnInitDialog.
  m_pLibraryWnd->CreateEx(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, cls, "LibraryWnd",
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 1, 1), this, 0);
  return 0;
}

void CLibrarianDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_TABS, m_Tabs);
}

BOOL CLibrarianDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pLibraryWnd) m_pLibraryWnd->SetTabControl(&m_Tabs);
  CWnd* place = GetDlgItem(IDC_PLACE);
  if (place && m_pLibraryWnd && m_pLibraryWnd->m_hWnd) {
    CRect rect;
    place->GetClientRect(&rect);
    place->MapWindowPoints(this, &rect);
    m_pLibraryWnd->MoveWindow(&rect);
    // Made before the dialog's controls, it would lie under the tab control that frames it.
    ::SetWindowPos(m_pLibraryWnd->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CRect client, tabs;
    GetClientRect(&client);
    m_Tabs.GetWindowRect(&tabs);
    ScreenToClient(&tabs);
    // With a client 400 wide and tabs ending at 390 the margin is 10; at a width of 500 and a left
    // edge of 10, OnSize makes the tabs 480 wide.
    m_TabsMargin = CSize(client.right - tabs.right, client.bottom - tabs.bottom);
    m_LibraryMargin = CSize(client.right - rect.right, client.bottom - rect.bottom);
    m_bPlaced = true;
  }
  return TRUE;
}

void CLibrarianDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Sizes that arrive before the margins are measured, or on minimizing, would give wrong
  // rectangles.
  if (!m_bPlaced || type == SIZE_MINIMIZED) return;
  CRect tabs;
  m_Tabs.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  m_Tabs.MoveWindow(tabs.left, tabs.top, std::max(cx - m_TabsMargin.cx - tabs.left, 1),
                    std::max(cy - m_TabsMargin.cy - tabs.top, 1));
  if (m_pLibraryWnd && m_pLibraryWnd->m_hWnd) {
    CRect library;
    m_pLibraryWnd->GetWindowRect(&library);
    ScreenToClient(&library);
    m_pLibraryWnd->MoveWindow(library.left, library.top, std::max(cx - m_LibraryMargin.cx - library.left, 1),
                              std::max(cy - m_LibraryMargin.cy - library.top, 1));
  }
}

void CLibrarianDlg::SetDocument(CViewDocument* document, CLayvaneView* view) {
  m_pDocument = document;
  m_pView = view;
  if (!m_pLibraryWnd) return;
  m_pLibraryWnd->SetTabControl(&m_Tabs);
  m_pLibraryWnd->SetDocument(document, view);
  m_pLibraryWnd->Init();
}

void CLibrarianDlg::AddLibrary(int documentIndex) {
  auto* catalog = dynamic_cast<CCatalogWnd*>(m_pLibraryWnd.get());
  // The cast fails for a library window that is not a CCatalogWnd, and nothing is added then.
  if (!catalog || !m_pDocument || documentIndex < 0 || documentIndex >= m_pDocument->GetLibraryCount()) return;
  LibraryC* library = m_pDocument->GetLibraryAt(documentIndex);
  if (!library) return;
  const int page = catalog->AddLibrary(library, m_pDocument->GetLibraryName(documentIndex));
  if (CLibraryPage* added = catalog->GetPage(page)) added->m_bFilled = true;
  catalog->Layout();
  // A tab is chosen only if no page was showing, so adding a library does not move the user away
  // from the current one.
  if (catalog->GetCurrentPage() < 0) SelectTab(page);
}

void CLibrarianDlg::SelectTab(int index) {
  if (m_Tabs.m_hWnd) m_Tabs.SetCurSel(index);
  if (m_pLibraryWnd) m_pLibraryWnd->ShowPage(index);
}

void CLibrarianDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  if (m_pLibraryWnd && m_Tabs.m_hWnd) m_pLibraryWnd->ShowPage(m_Tabs.GetCurSel());
  if (result) *result = 0;
}

void CLibrarianDlg::OnOK() {}

// Hiding instead of closing keeps the filled pages for the next time the window is shown.
void CLibrarianDlg::OnCancel() { ShowWindow(SW_HIDE); }
