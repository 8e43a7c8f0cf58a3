/*
 * Runs the editor's main window: it owns the display, the pane manager and the tool windows, and
 * passes mouse, keyboard and paint messages on to the panes. OnCreate builds the display first and
 * then what draws on it, and the teardown goes the other way, because the manager and its panes
 * hold a reference to the display. Commands arrive through one range handler that hands them to
 * viewcmd, while the public methods here carry out window arrangement, dialogs and course work.
 * The tool windows are made on first use and afterwards hidden and shown again.
 */
#include "editor/view/LayvaneView.h"

#include <algorithm>

#include "base/registry/CRegistry.h"
#include "base/utils/CGUIDUtils.h"
#include "base/utils/CRectInverse.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/NavigationViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/dialogs/CameraPropertiesDlg.h"
#include "editor/dialogs/ChoosePanoramaDlg.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/catalog/CatalogDragDrop.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/view/LayersBar.h"
#include "editor/wizard/NewCourseWizardDlg.h"
#include "editor/view/ViewCommands.h"
#include "editor/view/ViewDocument.h"
#include "editor/view/ViewObjectServices.h"
#include "model/shapes/ShapeArrays.h"
#include "language/CheckedFormat.h"
#include "language/Language.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/TerrainStatistics.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Locale.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/library/LibraryC.h"

namespace {

enum : UINT {
  IDS_NO_LIBRARIES = 59115,
  IDS_NO_SOUND_DEVICE = 59109,
  IDS_SOUNDS = 59025,
  IDS_LIBRARY_FILTER = 59035,
  IDS_LIBRARY_EXTENSION = 59036,
  IDS_NOT_A_LIBRARY = 59037,
  IDS_LIBRARY_INSTALLED = 59038,
  IDS_COURSE_TOTALS = 59152,
  IDS_REPAIRED_POINTS = 59151,
  IDS_REPAIR_QUESTION = 59153,
  IDS_CLOSE_WIZARD_QUESTION = 59168,
};
// Lies outside the command range below, so the message map gives it an entry of its own.
constexpr UINT kStatusToolPane = 104;
// The ids the view's command range spans; the view answers only those it knows.
constexpr UINT kFirstViewCommand = 32775;
constexpr UINT kLastViewCommand = 57650;

CRect ClientRectOf(const CWnd& wnd) {
  CRect client;
  wnd.GetClientRect(&client);
  return client;
}

}  // namespace

IMPLEMENT_DYNCREATE(CLayvaneView, CView)

BEGIN_MESSAGE_MAP(CLayvaneView, CView)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SETCURSOR()
  ON_WM_CANCELMODE()
  ON_MESSAGE(WM_LAYVANE_SOUND_WARNING, OnSoundWarning)
  ON_COMMAND_EX_RANGE(kFirstViewCommand, kLastViewCommand, OnViewCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kStatusToolPane, kStatusToolPane, OnUpdateViewCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstViewCommand, kLastViewCommand, OnUpdateViewCommand)
END_MESSAGE_MAP()

const CRect CLayvaneView::kDefaultFloatRect(10, 10, 650, 490);
// Shared by every view of the run, so a second view doesn't reopen the panes again.
bool CLayvaneView::s_bReopenedPanes = false;
bool CLayvaneView::s_bStartupChoicePending = false;
bool CLayvaneView::s_bSoundUnavailable = false;

CLayvaneView::CLayvaneView() = default;

// Covers a view whose window was refused or already destroyed: pointers that OnDestroy cleared are
// null here. The manager goes before the display it refers to.
CLayvaneView::~CLayvaneView() {
  if (m_pLibrarian) {
    delete m_pLibrarian;
    m_pLibrarian = nullptr;
  }
  delete m_pWizardWindow;
  m_pWizardWindow = nullptr;
  if (m_pLayersBar) {
    if (m_pLayersBar->m_hWnd) m_pLayersBar->DestroyWindow();
    delete m_pLayersBar;
    m_pLayersBar = nullptr;
  }
  m_Background.Release();
  m_pObjectServices.reset();
  m_pManager.reset();
  m_Display.Destroy();
}

// Ends a drag before the command runs, so that the gesture finishes under the tool mode it began
// with.
BOOL CLayvaneView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Only a command being carried out, not the look-ups of its handler or its state.
  if (nCode == CN_COMMAND && pHandlerInfo == nullptr && m_pManager) m_pManager->EndGestures();
  return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CLayvaneView::SetSoundUnavailable(bool unavailable) { s_bSoundUnavailable = unavailable; }

// A cross-cast from the MFC document to the view's own interface; null when the document doesn't
// implement it, which callers test.
CViewDocument* CLayvaneView::GetViewDocument() const { return dynamic_cast<CViewDocument*>(m_pDocument); }

// ---- window life ----

int CLayvaneView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CView::OnCreate(lpcs) == -1) return -1;
  CViewDocument* document = GetViewDocument();
  // Returning -1 makes the window's creation fail, so a document without libraries gets no view.
  if (!document || document->GetLibraryCount() == 0) {
    AfxMessageBox(IDS_NO_LIBRARIES);
    return -1;
  }
  const CRect client = ClientRectOf(*this);
  if (!m_Display.Create(m_hWnd, short(client.Width()), short(client.Height()), -1)) return -1;
  if (CPrimaryDirectDrawSurface* primary = m_Display.PrimarySurface()) primary->FillSurface(0);
  m_pManager = std::make_unique<CEditorCameraManager>(m_Display, document);
  m_pObjectServices = std::make_unique<CViewObjectServices>(*this);
  // Needs the display at its real size, since the stored pane rectangle is clamped to it.
  m_pManager->CreateFirstCamera();
  CCamera* plan = m_pManager->Get(CAMERA_PLAN);
  // The area behind the panes shows only when the plan view floats, so a full-window start makes
  // no background surface.
  if (plan && !plan->IsFullWindow() && client.Width() > 0 && client.Height() > 0) {
    RecreateBackground(client.Width(), client.Height());
    PaintBackground(client);
  }
  m_pDropTarget = std::make_unique<CCatalogDropTarget>();
  // Registered last because it is given the manager's raw pointer; OnDestroy drops it first for
  // the same reason.
  m_pDropTarget->RegisterWithManager(this, m_pManager.get());
  return 0;
}

void CLayvaneView::OnDestroy() {
  CView::OnDestroy();
  m_pDropTarget.reset();
  if (m_pLibrarian) {
    delete m_pLibrarian;
    m_pLibrarian = nullptr;
  }
  // From here on the order is fixed: object services, panes, background, and the display last
  // because the others draw through it.
  m_pObjectServices.reset();
  if (m_pManager) {
    m_pManager->RemoveAll();
    m_pManager.reset();
  }
  m_Background.Release();
  m_Display.Destroy();
}

void CLayvaneView::RecreateBackground(int width, int height) {
  // If a new surface can't be made, m_Background stays empty and PaintBackground fills the screen
  // directly.
  m_Background.Release();
  if (m_Display.CreateSurface(&m_Background, short(width), short(height)) == DD_OK) m_Background.FillSurface(0);
}

void CLayvaneView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // Until now OnSize did no more than its default handling, so the sizes sent during creation
  // don't disturb the panes.
  m_bSizeTracking = true;
  // The panes left open last time come back once a run, not with every new course.
  if (!s_bReopenedPanes && !s_bStartupChoicePending && m_pManager) {
    // Set even when the wizard view is showing and no pane is opened, so the panes are not brought
    // back later in the run. A pending startup choice leaves it false, and a later view can still
    // reopen them.
    s_bReopenedPanes = true;
    DWORD perspective = 0, navigation = 0;
    paneplace::ReadLong("PerspectiveView", "Open", perspective);
    paneplace::ReadLong("NavigationView", "Open", navigation);
    if (!m_pManager->IsWizardViewShown()) {
      if (perspective) m_pManager->TogglePerspectiveView();
      if (navigation) m_pManager->ToggleNavigationView();
    }
  }
  // Comes after the reopening, so that the panes just opened get the call too.
  if (m_pManager) m_pManager->OnInitialUpdate();
}

void CLayvaneView::OnDraw(CDC* dc) {
  CRect clip(0, 0, 0, 0);
  if (dc) dc->GetClipBox(&clip);
  CViewDocument* document = GetViewDocument();
  // A half-loaded course is not drawn, and the sound warning waits for a later paint as well.
  if (document && document->IsLoading()) return;
  CCamera* plan = m_pManager ? m_pManager->Get(CAMERA_PLAN) : nullptr;
  if (!clip.IsRectEmpty() && plan) {
    // The background goes down before the panes. A full-window plan view leaves none of it
    // visible.
    if (!plan->IsFullWindow()) PaintBackground(clip);
    // Stays zero unless a hand scroll is under way, when the panes are drawn shifted by the
    // distance dragged so far.
    CPoint offset(0, 0);
    if (auto* edit = dynamic_cast<CEditCamera*>(plan); edit && edit->IsHandScrolling())
      offset = edit->GetScrollOffset();
    m_pManager->RenderCameras(clip, &offset);
  }
  // A message box inside a paint would paint again beneath it; it waits for the paint's end.
  if (!m_bSoundWarningShown && s_bSoundUnavailable) {
    // Set before posting, so that further paints don't queue the warning again for this view.
    m_bSoundWarningShown = true;
    PostMessage(WM_LAYVANE_SOUND_WARNING);
  }
}

LRESULT CLayvaneView::OnSoundWarning(WPARAM, LPARAM) {
  AfxMessageNotice(IDS_NO_SOUND_DEVICE);
  return 0;
}

// Paints just the parts of the clip that no pane covers, so the panes don't flicker under it. A
// 200 by 200 pane inside an 800 by 600 clip leaves 440,000 of its 480,000 pixels to paint.
void CLayvaneView::PaintBackground(const CRect& clip) {
  CCamera* plan = m_pManager ? m_pManager->Get(CAMERA_PLAN) : nullptr;
  if (!plan || plan->IsFullWindow()) return;
  CRectPtrArray covers;
  for (short i = 0; i < m_pManager->Count(); ++i) covers.Add(new CRect(m_pManager->Get(i)->Rect()));
  CRectInverse parts(clip, covers);
  // The array holds bare pointers, so the copies made above are deleted by hand once the inverse
  // has been built from them.
  for (int i = 0; i < covers.GetSize(); ++i) delete covers[i];
  CPrimaryDirectDrawSurface* primary = m_Display.PrimarySurface();
  for (POSITION pos = parts.GetHeadPosition(); pos;) {
    CRect part = *static_cast<CRect*>(parts.GetNext(pos));
    // The primary surface is addressed in screen coordinates and the background in client ones,
    // hence one rectangle for the target and another for the source.
    const CRect screen = CameraClientToScreen(m_Display, part);
    if (!m_Background.IsEmpty()) {
      RECT source = part;
      m_Display.Blt(&screen, &m_Background, &source);
    } else if (primary) {
      primary->FillSurface(0, &screen);
    }
  }
}

void CLayvaneView::OnSize(UINT, int cx, int cy) {
  Default();
  const CRect client = ClientRectOf(*this);
  // A minimized window has an empty client area; the panes keep their sizes until it is restored.
  if (!m_bSizeTracking || client.IsRectEmpty() || !m_pManager) return;
  if (!m_Display.ReCreate(short(cx), short(cy))) return;
  if (CCamera* plan = m_pManager->Get(CAMERA_PLAN)) {
    // A full-window plan view follows the new size. A floating one stays where it is, and the
    // background is made again to match the window.
    if (plan->IsFullWindow()) {
      plan->MoveWindow(CRect(0, 0, cx, cy), true);
    } else if (cx > 0 && cy > 0) {
      RecreateBackground(cx, cy);
      PaintBackground(client);
    }
  }
  m_pManager->InvalidateCameras();
}

void CLayvaneView::OnMove(int, int) {
  Default();
  // Panes are copied to screen positions, so the display must learn of a move even though the size
  // is unchanged.
  m_Display.RePositionWindow();
}

// ---- input ----

BOOL CLayvaneView::PreTranslateMessage(MSG* msg) {
  CViewDocument* document = GetViewDocument();
  // TRUE marks the message as handled, so mouse input is dropped while the document is busy. Keys
  // fall outside the range and still get through.
  if (msg && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSEWHEEL && document && document->IsBusy())
    return TRUE;
  return CWnd::PreTranslateMessage(msg);
}

void CLayvaneView::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pManager) {
    // The pane under the click gets the focus before it receives the button message.
    m_pManager->ChangeFocus(point);
    m_pManager->OnLButtonDown(flags, point);
  }
  Default();
}

void CLayvaneView::OnLButtonUp(UINT flags, CPoint point) {
  if (m_pManager) m_pManager->OnLButtonUp(flags, point);
  Default();
  if (m_pManager) m_pManager->RefreshOverlays();
}

void CLayvaneView::OnMouseMove(UINT flags, CPoint point) {
  if (m_pManager) m_pManager->OnMouseMove(flags, point);
  Default();
}

void CLayvaneView::OnRButtonDown(UINT flags, CPoint point) {
  // Capture makes the matching button-up arrive even if the mouse has left the window by then.
  SetCapture();
  if (m_pManager) m_pManager->OnRButtonDown(flags, point);
  Default();
}

void CLayvaneView::OnRButtonUp(UINT flags, CPoint point) {
  // Released before the pane sees the button-up, so the view no longer holds the mouse while that
  // is handled. The test leaves a capture taken by another window alone.
  if (GetCapture() == this) ReleaseCapture();
  if (m_pManager) m_pManager->OnRButtonUp(flags, point);
  Default();
}

void CLayvaneView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_pManager) m_pManager->OnLButtonDblClk(flags, point);
  Default();
}

void CLayvaneView::OnRButtonDblClk(UINT flags, CPoint point) {
  if (m_pManager) m_pManager->OnRButtonDblClk(flags, point);
  Default();
}

BOOL CLayvaneView::OnMouseWheel(UINT flags, short delta, CPoint point) {
  if (m_pManager) m_pManager->OnMouseWheel(flags, delta, point);
  Default();
  return TRUE;
}

void CLayvaneView::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (m_pManager) m_pManager->OnKeyDown(ch, repeat, flags);
  Default();
}

void CLayvaneView::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  if (m_pManager) m_pManager->OnKeyUp(ch, repeat, flags);
  Default();
}

void CLayvaneView::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (m_pManager) m_pManager->OnChar(ch, repeat, flags);
  Default();
}

BOOL CLayvaneView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // A pane that set its own cursor ends the search; otherwise the window's default applies.
  if (m_pManager && m_pManager->OnSetCursor(window, hitTest, message)) return TRUE;
  return static_cast<BOOL>(Default());
}

void CLayvaneView::OnCancelMode() { Default(); }

// ---- tool windows ----

void CLayvaneView::ShowToolWindow(UINT dialogId, int show) {
  // Affects windows that already exist; asking for one that was not yet opened does nothing.
  if (dialogId == IDD_LAYERS && m_pLayersBar && m_pLayersBar->m_hWnd) m_pLayersBar->ShowWindow(show);
  if (dialogId == IDD_WIZARD && m_pWizardWindow && m_pWizardWindow->m_hWnd) m_pWizardWindow->ShowWindow(show);
  if (dialogId == IDD_LIBRARIAN && m_pLibrarian && m_pLibrarian->m_hWnd) m_pLibrarian->ShowWindow(show);
}

// Made on the first call and hidden from then on, so the Librarian keeps its state between
// showings.
void CLayvaneView::ToggleLibrarian() {
  if (!m_pLibrarian) {
    m_pLibrarian = new CLibrarianDlg(IDD_LIBRARIAN, this, TRUE);
    m_pLibrarian->SetDocument(GetViewDocument(), this);
    m_pLibrarian->CenterWindow(CWnd::GetDesktopWindow());
    m_pLibrarian->ShowWindow(SW_SHOW);
    return;
  }
  if (!m_pLibrarian->m_hWnd) return;
  m_pLibrarian->ShowWindow(m_pLibrarian->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void CLayvaneView::OnIdleWork() {
  // Hidden windows are skipped here; showing the wizard window updates its buttons through
  // PlaceWizardWindow.
  if (m_pWizardWindow && m_pWizardWindow->m_hWnd && m_pWizardWindow->IsWindowVisible()) m_pWizardWindow->UpdateButtons();
  if (m_pLayersBar && m_pLayersBar->m_hWnd && m_pLayersBar->IsWindowVisible()) m_pLayersBar->UpdateChecks();
}

void CLayvaneView::ToggleWizardWindow() {
  if (m_pWizardWindow && m_pWizardWindow->m_hWnd && m_pWizardWindow->IsWindowVisible()) {
    m_pWizardWindow->ShowWindow(SW_HIDE);
    return;
  }
  ShowWizardWindow();
}

void CLayvaneView::ShowWizardWindow() {
  if (!m_pWizardWindow) {
    m_pWizardWindow = new CNewCourseWizardDlg(IDD_WIZARD, this);
    // The object is kept even when no window came of it, so later calls stop at the test below and
    // don't try again.
    if (!m_pWizardWindow->m_hWnd) return;
    m_pWizardWindow->SetDocument(GetViewDocument(), this);
    m_pWizardWindow->CenterWindow(CWnd::GetDesktopWindow());
  }
  if (!m_pWizardWindow->m_hWnd) return;
  m_pWizardWindow->ShowWindow(SW_SHOW);
  PlaceWizardWindow();
}

void CLayvaneView::PlaceWizardWindow() {
  CWizardViewCamera* wizard = m_pWizardWindow ? m_pWizardWindow->GetWizardView() : nullptr;
  // Without a wizard pane the window stays where CenterWindow put it.
  if (!wizard) return;
  wizard->SetWindowLink(m_pWizardWindow);
  CRect client;
  GetClientRect(&client);
  // The window is placed in screen coordinates. With a client area 1024 wide and the standard 275,
  // its left edge falls at client position 749, just where the wizard's pane ends; a wider layout
  // covers part of the pane.
  ClientToScreen(&client);
  // Never narrower than its controls: a dialog font wider than the one it was laid out for
  // would cut its buttons off.
  const int width = std::max(CEditorCameraManager::kWizardPanelWidth, m_pWizardWindow->GetLayoutWidth());
  // Above the main window, as a window it owns stays where the desktop has no window manager.
  m_pWizardWindow->SetWindowPos(nullptr, client.right - width, client.top, width, client.Height(), SWP_NOACTIVATE);
  m_pWizardWindow->UpdateButtons();
  // The list shows the hole being placed (hole 1 when the wizard starts); showing the window
  // again must not change which hole the next Apply fills.
  m_pWizardWindow->SelectHole(wizard->GetHole());
}

void CLayvaneView::ToggleLayersBar() {
  if (!m_pLayersBar) {
    m_pLayersBar = new CLayersBar(IDD_LAYERS, this, true);
    // Follows the constructor's creation of the window, because Attach sets the boxes and needs
    // the window for that.
    m_pLayersBar->Attach(GetViewDocument(), this);
    m_pLayersBar->CenterWindow(CWnd::GetDesktopWindow());
    m_pLayersBar->ShowWindow(SW_SHOW);
    return;
  }
  if (!m_pLayersBar->m_hWnd) return;
  m_pLayersBar->ShowWindow(m_pLayersBar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

// ---- window arrangements ----

void CLayvaneView::Maximize() {
  CCamera* plan = m_pManager ? m_pManager->Get(CAMERA_PLAN) : nullptr;
  if (!plan || plan->IsFullWindow()) return;
  paneplace::WriteLong("CourseView", "FullScreen", 1);
  // Saves the floating rectangle before the pane is resized below; Float reads it back.
  paneplace::WriteRect("CourseView", "Position", plan->Rect());
  CWaitCursor wait;
  m_Background.Release();
  m_pManager->MoveCameraPtrToStart(plan);
  plan->Style(CAMERA_FULLWINDOW);
  plan->MoveWindow(ClientRectOf(*this), true);
  if (CMainFrame* frame = GetMainFrame()) frame->SetPlanViewFillsWorkArea(true);
}

void CLayvaneView::Float() {
  CCamera* plan = m_pManager ? m_pManager->Get(CAMERA_PLAN) : nullptr;
  if (!plan || !plan->IsFullWindow()) return;
  paneplace::WriteLong("CourseView", "FullScreen", 0);
  // 640 by 480 for a plan view that was never placed.
  CRect rect = kDefaultFloatRect;
  paneplace::ReadRect("CourseView", "Position", rect);
  CWaitCursor wait;
  const CRect client = ClientRectOf(*this);
  if (!client.IsRectEmpty()) {
    RecreateBackground(client.Width(), client.Height());
    PaintBackground(client);
  }
  plan->Style(0);
  // The stored place may come from a larger display, so it is clamped before use.
  plan->MoveWindow(m_pManager->ClampToDisplay(rect), true);
  if (CMainFrame* frame = GetMainFrame()) frame->SetPlanViewFillsWorkArea(false);
}

void CLayvaneView::Arrange(const CRect& planRect, bool leaveFullScreen) {
  // Uses m_pManager without a test; Cascade and Tile make it first.
  CCamera* plan = m_pManager->Get(CAMERA_PLAN);
  if (!plan) return;
  // Leaving full window needs the background surface back, since the area outside the pane is
  // about to show.
  if (leaveFullScreen && plan->IsFullWindow()) {
    const CRect client = ClientRectOf(*this);
    RecreateBackground(client.Width(), client.Height());
    plan->Style(0);
    paneplace::WriteLong("CourseView", "FullScreen", 0);
    if (CMainFrame* frame = GetMainFrame()) frame->SetPlanViewFillsWorkArea(false);
  }
  plan->MoveWindow(planRect, true);
}

void CLayvaneView::Cascade() {
  if (!m_pManager) return;
  const CRect client = ClientRectOf(*this);
  CCamera* perspective = m_pManager->Get(CAMERA_PERSPECTIVE);
  CCamera* navigation = m_pManager->Get(CAMERA_NAVIGATION);
  // Each open pane steps 30 pixels down and right. With both open in a 1024 by 768 client area,
  // the plan view ends at (964, 708), the perspective view covers (30, 30) to (994, 738), and the
  // navigation view's corner meets (1024, 768).
  const int d = (perspective ? 30 : 0) + (navigation ? 30 : 0);
  const CRect plan(client.left, client.top, client.right - d, client.bottom - d);
  Arrange(plan, true);
  CRect previous = plan;
  if (perspective) {
    previous.OffsetRect(30, 30);
    perspective->MoveWindow(previous, true);
    m_pManager->ChangeFocus(previous.CenterPoint());
  }
  if (navigation) {
    // The navigation view keeps its own size, which depends on the course, so it is aligned by its
    // lower right corner.
    const CRect own = navigation->Rect();
    const CPoint corner(previous.right + 30, previous.bottom + 30);
    navigation->MoveWindow(CRect(corner.x - own.Width(), corner.y - own.Height(), corner.x, corner.y), true);
    m_pManager->ChangeFocus(navigation->Rect().CenterPoint());
  }
}

// Works from the right edge inwards. With a 225 by 225 navigation view in a 1024 by 768 client
// area, that pane starts at (799, 543), the perspective view fills the column above it down to
// 542, and the plan view ends at 798.
void CLayvaneView::Tile() {
  if (!m_pManager) return;
  const CRect client = ClientRectOf(*this);
  CCamera* perspective = m_pManager->Get(CAMERA_PERSPECTIVE);
  CCamera* navigation = m_pManager->Get(CAMERA_NAVIGATION);
  int planRight = client.right;
  if (navigation) {
    const CRect own = navigation->Rect();
    const CRect placed(client.right - own.Width(), client.bottom - own.Height(), client.right, client.bottom);
    navigation->MoveWindow(placed, true);
    planRight = placed.left - 1;
  }
  if (perspective) {
    CRect rect;
    if (navigation) {
      const CRect nav = navigation->Rect();
      // The max keeps at least 25 pixels of height when the navigation view is nearly as tall as
      // the window.
      rect = CRect(nav.left, client.top, client.right, std::max(nav.top - 1, client.top + 25));
    } else {
      // Without a navigation view the perspective view takes a third: 1024 / 3 is 341, so it
      // starts at 683 and the plan view ends at 682.
      rect = CRect(client.right - client.Width() / 3, client.top, client.right, client.bottom);
    }
    perspective->MoveWindow(rect, true);
    if (!navigation) planRight = rect.left - 1;
  }
  // Placed last, because its right edge depends on where the other panes ended up.
  Arrange(CRect(client.left, client.top, planRight, client.bottom), true);
}

// ---- dialogs ----

void CLayvaneView::OpenCameraProperties() {
  CPerspectiveViewCamera* camera = m_pManager ? m_pManager->GetPerspectiveCamera() : nullptr;
  if (!camera) return;
  // Taken before the dialog opens, since the dialog is given the camera itself and can move it
  // while it is up.
  D3DVECTOR position, direction;
  camera->GetCameraPosition(position);
  camera->GetCameraDirection(direction);
  const float elevation = camera->GetElevation();
  CCameraPropertiesDlg dialog(this);
  dialog.m_pCamera = camera;
  dialog.m_pDocument = GetViewDocument();
  dialog.m_vDirection = direction;
  dialog.m_vPosition = position;
  if (dialog.DoModal() == IDOK) return;
  D3DVECTOR nowPosition, nowDirection;
  camera->GetCameraPosition(nowPosition);
  camera->GetCameraDirection(nowDirection);
  const auto same = [](const D3DVECTOR& a, const D3DVECTOR& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  // Exact comparison is enough, because untouched values are the same floats. A cancel that
  // changed nothing then skips the redraw.
  if (same(position, nowPosition) && same(direction, nowDirection) && elevation == camera->GetElevation()) return;
  camera->SetCameraPosition(position.x, position.y, position.z);
  camera->SetCameraDirection(direction.x, direction.y, direction.z);
  camera->SetElevation(elevation);
  if (CViewDocument* document = GetViewDocument())
    document->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
}

void CLayvaneView::ChoosePanorama() {
  CViewDocument* document = GetViewDocument();
  if (!document) return;
  CChoosePanoramaDlg dialog(this);
  dialog.m_pDocument = document;
  if (dialog.DoModal() != IDOK) return;
  // An empty list, or no choice, leaves the course's panorama as it was.
  const int index = dialog.m_nLibraryIndex;
  if (index < 0 || index >= document->GetLibraryCount()) return;
  document->SetPanorama(document->GetLibraryGuid(index), 0);
  document->SetModifiedFlag(TRUE);
  document->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
}

void CLayvaneView::UseMetric() {
  // The first use only records the locale's unit; later uses switch it.
  CRegistry registry(HKEY_CURRENT_USER, "Interface");
  BYTE stored = 0;
  DWORD size = 1;
  // Here the stored byte matters by its presence and size; the unit in force comes from InMetric.
  if (registry.Valid() && registry.GetBinary("Metric", &stored, size) && size == 1) {
    SetMetric(!InMetric());
    return;
  }
  char measure[4] = "";
  // Windows answers "1" for U.S. units and "0" for metric, so "1" stores 0 and "0" stores 1. A
  // failed query counts as metric.
  const bool us = ::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure) > 0 &&
                  measure[0] == '1' && measure[1] == 0;
  const BYTE first = us ? 0 : 1;
  if (registry.Valid()) registry.SetBinary("Metric", &first, 1);
}

// ---- the course ----

void CLayvaneView::NewCourse() {
  // Sent to the application as a command, so the same handler runs as for File New. The call
  // returns when that is done, and the course's size can then be read.
  if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  // The navigation pane's size follows the course's.
  if (m_pManager) m_pManager->ReopenNavigationView();
}

void CLayvaneView::ShowCourseInfo() {
  CViewDocument* document = GetViewDocument();
  CTerrain* root = document ? document->GetRootTerrain() : nullptr;
  if (!root) return;
  CObArray terrains;
  root->CollectTerrains(terrains);
  CTerrainStatistics totals;
  // The same totals object goes through every terrain, so the figures add up over the whole tree.
  for (int k = 0; k < terrains.GetSize(); ++k) static_cast<CTerrain*>(terrains.GetAt(k))->GatherStatistics(totals);
  // Divides by 1,048,576: 3,145,728 bytes show as 3.
  const auto mb = [](size_t bytes) { return double(bytes) * 9.536743e-7; };
  CString text, sounds, line;
  // The arguments must keep the order and types of the placeholders in the language text. If the
  // text can't be formatted, no box is shown.
  if (!FormatString(text, IDS_COURSE_TOTALS, totals.terrains, int(totals.points), int(totals.breaklinePoints),
                    int(totals.faces), totals.objects, totals.structures, mb(totals.terrainBytes),
                    mb(totals.polygonBytes), mb(totals.pointBytes), mb(totals.faceBytes), mb(totals.faceDataBytes),
                    mb(totals.breaklineBytes), mb(totals.objectBytes), mb(totals.structureBytes),
                    mb(totals.TotalBytes())))
    return;
  GetString(IDS_SOUNDS, sounds);
  FormatChecked(line, "\n%s: %d", sounds, document->GetSoundCount());
  text += line;
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CLayvaneView::ImportLibrary() {
  CViewDocument* document = GetViewDocument();
  if (!document) return;
  CString extension, filter;
  // The text carries the pattern form, so "*.abc" becomes "abc" below.
  GetString(IDS_LIBRARY_EXTENSION, extension);
  GetString(IDS_LIBRARY_FILTER, filter);
  // The stored text is the filter's pattern; the dialog adds the extension without it.
  if (extension.Left(2) == "*.") extension = extension.Mid(2);
  CFileDialog dialog(TRUE, extension, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // Opened just to check the file and read its id and name; AddLibraryEntry gets the path, not
  // this object.
  LibraryC library;
  if (!library.Init(path, nullptr)) {
    AfxMessageBox(IDS_NOT_A_LIBRARY);
    return;
  }
  const GUID guid = library.GetId();
  // Matched by id, so a copy under another file name or title is still recognized as installed.
  for (int i = 0; i < document->GetLibraryCount(); ++i) {
    if (IsEqualGUID(document->GetLibraryGuid(i), guid)) {
      AfxMessageBox(IDS_LIBRARY_INSTALLED);
      return;
    }
  }
  const CString name = library.GetName();
  if (!document->AddLibraryEntry(name, guid, path)) {
    AfxMessageBox(IDS_NOT_A_LIBRARY);
    return;
  }
  char key[40];
  CGUIDUtils::StringFromGUID(guid, key);
  // Written after the document has accepted the library, so a refused file leaves no entry behind.
  CRegistry libraries(HKEY_LOCAL_MACHINE, "Libraries");
  if (libraries.Valid() && libraries.OpenKey(key, TRUE)) {
    libraries.SetString("Name", name);
    libraries.SetString("FileName", path);
  }
  // An open Librarian shows the new library at once.
  if (m_pLibrarian) m_pLibrarian->AddLibrary(document->GetLibraryCount() - 1);
}

void CLayvaneView::CloseWizard() {
  CViewDocument* document = GetViewDocument();
  if (!document || !m_pManager || !m_pManager->IsWizardViewShown()) return;
  SetFocus();
  if (AfxMessageBox(IDS_CLOSE_WIZARD_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The plan view returns to the list before the wizard window is hidden, and no further question
  // can stop the close.
  m_pManager->EndWizardView();
  if (m_pWizardWindow && m_pWizardWindow->m_hWnd && m_pWizardWindow->IsWindowVisible()) m_pWizardWindow->ShowWindow(SW_HIDE);
  // The wizard hid the handles of the shapes it laid out.
  if (CLandShapeArray* lands = document->GetLandShapes())
    for (int k = 0; k < lands->GetSize(); ++k) (*lands)[k].SetHandlesHidden(0);
  // Land shapes already built into terrain are held by the terrain objects and not by the
  // document's array, so the tree is walked as well.
  if (CTerrain* root = document->GetRootTerrain()) {
    CObArray terrains;
    root->CollectTerrains(terrains);
    for (int k = 0; k < terrains.GetSize(); ++k) static_cast<CTerrain*>(terrains.GetAt(k))->GetLandShape().SetHandlesHidden(0);
  }
  document->ClearUndo();
}

void CLayvaneView::RepairCourse() {
  CViewDocument* document = GetViewDocument();
  CTerrain* root = document ? document->GetRootTerrain() : nullptr;
  if (!root) return;
  SetFocus();
  if (AfxMessageBox(IDS_REPAIR_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  DWORD repaired = 0;
  int returned = 0;
  {
    // Lives in its own block so that the wait cursor is gone before any message box opens.
    CWaitCursor wait;
    CObArray failed;
    // Repairs points in place and collects the terrains it could not mend; the loop below turns
    // those back into plain shapes.
    root->RepairInvalidPoints(repaired, failed);
    for (int k = 0; k < failed.GetSize(); ++k)
      returned += ReturnTerrainToShapes(*document, static_cast<CTerrain*>(failed.GetAt(k))) ? 1 : 0;
  }
  // Undo records may still name the terrain objects that are gone.
  if (returned) document->ClearUndo();
  if (repaired || returned) {
    document->SetModifiedFlag(TRUE);
    // A flag value of 0 redraws all the panes.
    document->RedrawCameras(nullptr, 0, false);
  }
  CString text;
  // Reports repaired points alone; a run that just returned terrains to shapes ends without a
  // message.
  if (repaired && FormatString(text, IDS_REPAIRED_POINTS, long(repaired))) AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// Takes a terrain out of the tree, hands its outline back to the document's shape list and deletes
// it. The root has no parent and is refused.
bool CLayvaneView::ReturnTerrainToShapes(CViewDocument& document, CTerrain* terrain) {
  CTerrain* parent = terrain ? terrain->GetParent() : nullptr;
  if (!parent) return false;
  const bool land = terrain->GetLandShape().GetSize() > 0;
  // A land shape takes precedence over a path. A terrain with neither is removed without adding
  // any shape.
  const bool path = !land && terrain->GetPathShape().GetSize() > 0;
  CLandShapeArray* lands = document.GetLandShapes();
  CPathShapeArray* paths = document.GetPathShapes();
  // Tested before the removal, so a missing list leaves the terrain in place and not cut loose
  // with nowhere to go.
  if ((land && !lands) || (path && !paths)) return false;
  if (!parent->RemoveTerrain(terrain, TRUE, TRUE, nullptr)) return false;
  // The shape is part of the terrain, so it must reach the list before the delete below.
  if (land) lands->Add(terrain->GetLandShape());
  if (path) paths->Add(terrain->GetPathShape());
  delete terrain;
  return true;
}

// ---- commands ----

BOOL CLayvaneView::OnViewCommand(UINT id) {
  // FALSE lets MFC offer the command to the next target in its routing, so ids the view doesn't
  // know still reach their handlers.
  return viewcmd::Execute(*this, id) ? TRUE : FALSE;
}

void CLayvaneView::OnUpdateViewCommand(CCmdUI* ui) {
  if (!ui) return;
  if (ui->m_nID == kStatusToolPane) {
    ui->Enable(TRUE);
    if (m_pManager) {
      CString name;
      m_pManager->GetToolModeName(name);
      ui->SetText(name);
    }
    return;
  }
  const viewcmd::State state = viewcmd::Query(*this, ui->m_nID);
  if (!state.known) {
    // Leaves the state of an unknown command to the other targets; without this it would end here
    // undecided.
    ui->ContinueRouting();
    return;
  }
  // A command can set its enabled state, its check mark or both; a part it doesn't claim is left
  // as it was.
  if (state.setsEnable) ui->Enable(state.enabled ? TRUE : FALSE);
  if (state.setsCheck) ui->SetCheck(state.checked ? 1 : 0);
}

