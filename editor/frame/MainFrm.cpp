/*
 * Builds the editor's main window: it registers tool bar, indicator text and picture resources,
 * creates and docks the bars, and switches bars and menu to suit the current mode. LoadFrame
 * registers the resources and creates the window; that creation runs OnCreate, which loads the
 * bars from them and restores the saved layout and placement. SetWizardMode and SetFileOnlyMode
 * later change bars and menu together through ShowBars and InstallMenu. The tool, position and
 * point count panes are sized from text measured by StatusBarText. OnClose stores the placement
 * and bar layout that the next OnCreate reads.
 */
#include "editor/frame/MainFrm.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "language/Language.h"
#include "editor/frame/EditorArt.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "base/registry/CRegistry.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Menus.h"
#include "platform/win32/Resources.h"

namespace {

// The message map handles the first four ids as one range, 32872 to 32875, so they must stay
// consecutive; an id added between them would also reach OnViewBar.
enum : UINT {
  kCmdViewEditTools = 32872,
  kCmdViewCourseTools = 32873,
  kCmdViewWindowTools = 32874,
  kCmdViewNavigationTools = 32875,
  kCmdViewWizardBar = 32959,
  kCmdViewStatusBar = 32901,
  kCmdAppAbout = 57664,
  kCmdHelpContents = 32848,
  kStrProgramInfo = 59165,
  kStrManualWhere = 59171,
  kStrPositionLabel = 59019,
  kStrElevationLabel = 59020,
  kStrPointCount = 59149,
  kStrMetres = 23002,
  kStrCentimetres = 23003,
  kCmdWindowFloat = 32897,
  kFloatButtonId = 1006,
};

// Window id, tool bar resource and caption string of bars 1 to 5.
struct BarInfo {
  UINT windowId;
  UINT resourceId;
  UINT captionId;
};
// The index here is the bar number less one and matches m_bars: entries 0 to 3 are the main bars
// and entry 4 is the wizard's. ShowBars, EnableCommands and BarForCommand rely on that order.
constexpr BarInfo kBars[5] = {
    {1001, 193, 106}, {1002, 258, 107}, {1003, 256, 108}, {1004, 254, 109}, {1005, 280, 109}};

// The program's own tool bar layouts: button size 16 x 15 and the command of each button
// (0 is a gap).
std::vector<unsigned char> ToolBarResource(std::initializer_list<WORD> commands) {
  std::vector<unsigned char> data;
  // Words go in low byte first: command 57600, hex E100, becomes the bytes 00 E1.
  auto put = [&data](WORD w) {
    data.push_back(static_cast<unsigned char>(w & 0xFF));
    data.push_back(static_cast<unsigned char>(w >> 8));
  };
  // Four header words come first, then one word per button with gaps counted too. Five commands
  // give 8 + 10 = 18 bytes.
  put(1);
  put(16);
  put(15);
  put(static_cast<WORD>(commands.size()));
  for (WORD c : commands) put(c);
  return data;
}

}  // namespace

void RegisterEditorResources() {
  // A repeated call returns at once, so the entries are neither built nor registered a second
  // time.
  static bool done = false;
  if (done) return;
  done = true;
  // File, Course Tools, Window, Navigation and the New Course Wizard's bar.
  static const std::vector<unsigned char> bars[5] = {
      ToolBarResource({57600, 57601, 57603, 0, 57643, 32776, 32775}),
      ToolBarResource({32886, 32887, 32888, 32889, 32944, 0, 32902, 32903, 0, 32906, 32896}),
      ToolBarResource({32897, 32898, 0, 32899, 32900}),
      ToolBarResource({32878, 32880, 32879, 0, 32917, 32946}),
      ToolBarResource({32886, 32887, 32888, 32889, 0, 32878, 32879}),
  };
  // The status bar's indicator panes start as wide as these texts.
  static const struct {
    UINT id;
    const char* text;
  } kIndicatorText[] = {{CMainFrame::kIndicatorTool, "Tool Mode"},
                        {CMainFrame::kIndicatorPosition, "Pos: 0'0\" 0'0\"   Elev: 0'0\""},
                        {CMainFrame::kIndicatorPointCount, "Point Count:  0"}};
  // The entries point at the bytes in bars and at the indicator texts, so those are static as well
  // and outlive this call.
  static std::vector<ResourceEntry> entries;
  for (int i = 0; i < 5; ++i)
    entries.push_back(ResourceEntry{"RT_TOOLBAR", kBars[i].resourceId, bars[i].data(), bars[i].size()});
  for (const auto& indicator : kIndicatorText)
    entries.push_back(ResourceEntry{"RT_STRING", indicator.id, indicator.text, std::strlen(indicator.text)});
  // The pictures: each bar's buttons as a strip under the bar's own id, the splash, the float
  // buttons, the icon and the cursors.
  entries.insert(entries.end(), kEditorArt, kEditorArt + kEditorArtCount);
  // Registration waits until the vector is complete, because adding an entry can move its storage
  // and leave an earlier data() pointer dangling.
  RegisterResourceModule("layvane_editor", entries.data(), entries.size());
}

namespace {

CString TextOf(UINT id) {
  std::string text;
  FindStringInResourceChain(id, &text);
  return CString(text.c_str());
}

}  // namespace

// Returns the width of the text in pixels, and also draws it when drawAt is given. With no font
// passed, the bar's own font is used, so the width matches what the pane will show. Without any
// device context the result is 0.
int StatusBarText(CStatusBar& bar, HGDIOBJ font, const char* text, const POINT* drawAt) {
  HWND owner = bar.m_hWnd;
  HDC dc = ::GetDC(owner);
  if (!dc) {
    owner = nullptr;  // a bar without a drawing surface of its own measures on the screen's
    dc = ::GetDC(nullptr);
  }
  if (!dc) return 0;
  if (!font) font = reinterpret_cast<HGDIOBJ>(bar.SendMessage(WM_GETFONT));
  // A bar that reports no font is measured with the stock GUI font. The previous font is kept so
  // it can be selected back before the context is released.
  HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  int length = static_cast<int>(std::strlen(text));
  // With the screen's context standing in, owner is null and nothing is drawn; the text is only
  // measured.
  if (drawAt && owner) {
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOut(dc, drawAt->x, drawAt->y, text, length);
  }
  SIZE size{0, 0};
  ::GetTextExtentPoint32(dc, text, length, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(owner, dc);
  return size.cx;
}

namespace {
// Read-out words, loaded once the frame exists.
CString g_positionLabel, g_elevationLabel, g_pointCountFormat, g_metreWord, g_centimetreWord;
}  // namespace

// Takes inches, with y as the elevation, so the output order is x, z, then y. An x of 100 reads
// 8'4" in feet, or 254 cm shown as 2 metres 54 centimetres. Fractions of an inch or centimetre are
// dropped, and text beyond the buffer is cut off.
std::string FormatCursorReadout(float x, float y, float z, bool metric, const char* positionLabel,
                                const char* elevationLabel, const char* metreWord, const char* centimetreWord) {
  char text[256];
  if (metric) {
    auto cm = [](float inches) { return static_cast<long>(inches * 2.54f); };
    long xc = cm(x), yc = cm(y), zc = cm(z);
    // Division and remainder truncate toward zero, so both parts keep the value's sign.
    std::snprintf(text, sizeof text, "%s %ld%s %d%s  %ld%s %d%s   %s %ld%s %d%s", positionLabel, xc / 100, metreWord,
                  static_cast<int>(xc % 100), centimetreWord, zc / 100, metreWord, static_cast<int>(zc % 100),
                  centimetreWord, elevationLabel, yc / 100, metreWord, static_cast<int>(yc % 100), centimetreWord);
  } else {
    // The factor lies just above 1/12, so a whole number of feet is not truncated to one less: 12
    // inches gives 1, not 0.
    auto feet = [](float inches) { return static_cast<long>(inches * 0.083333336f); };
    // The remainder keeps the value's sign: -100 inches gives -8 feet and -4 inches, and -6 inches
    // gives 0 feet and -6 inches.
    auto rest = [](float inches, long ft) { return static_cast<int>(inches - static_cast<float>(ft * 12)); };
    long xf = feet(x), yf = feet(y), zf = feet(z);
    std::snprintf(text, sizeof text, "%s %ld'%d\" %ld'%d\"   %s %ld'%d\"", positionLabel, xf, rest(x, xf), zf,
                  rest(z, zf), elevationLabel, yf, rest(y, yf));
  }
  return text;
}

BEGIN_MESSAGE_MAP(CMainStatusBar, CStatusBar)
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()
LRESULT CMainStatusBar::OnHelpHitTest(WPARAM, LPARAM) { return 4; }

BEGIN_MESSAGE_MAP(CMainToolBar, CToolBar)
  ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()
LRESULT CMainToolBar::OnHelpHitTest(WPARAM, LPARAM) { return 68; }

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(kCmdViewEditTools, kCmdViewNavigationTools, OnViewBar)
  ON_COMMAND_RANGE(kCmdViewWizardBar, kCmdViewWizardBar, OnViewBar)
  ON_COMMAND_RANGE(kCmdViewStatusBar, kCmdViewStatusBar, OnViewBar)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdViewEditTools, kCmdViewNavigationTools, OnUpdateViewBar)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdViewWizardBar, kCmdViewWizardBar, OnUpdateViewBar)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdViewStatusBar, kCmdViewStatusBar, OnUpdateViewBar)
  ON_COMMAND(kCmdAppAbout, OnAppAbout)
  ON_COMMAND(kCmdHelpContents, OnHelpContents)
  ON_BN_CLICKED(kFloatButtonId, OnFloatButton)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// Null when there is no main window or it is of another class, so callers test the result.
CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// Numbers run from 1 to 5 and are not checked here.
CToolBar& CMainFrame::GetBar(int number) { return m_bars[number - 1]; }

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  HINSTANCE text = GetTxtInstance();  // menus, accelerators and strings come from the text library
  // This must come before Create, which runs OnCreate, where LoadToolBar and the indicators need
  // these resources.
  RegisterEditorResources();
  m_nIDHelp = nIDResource;
  CString title = TextOf(nIDResource);
  // Only the part of the resource string before the first line break becomes the window title.
  if (int newline = title.Find('\n'); newline >= 0) title = title.Left(newline);
  if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext)) return FALSE;
  // OnCreate has already installed the full menu; this one replaces it, and InstallMenu destroys
  // the earlier one.
  InstallMenu(nIDResource);
  m_hAccelTable = ::LoadAccelerators(text, MAKEINTRESOURCE(nIDResource));
  // With a creation context, the initial update is left to whoever supplied it.
  if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  return TRUE;
}

// Returning -1 from any step makes the window's creation fail, and LoadFrame then returns FALSE.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The order sets the pane indexes used elsewhere: SetToolText writes pane 1, and
  // ShowCursorPosition writes panes 2 and 3.
  static const UINT kIndicators[] = {ID_SEPARATOR, kIndicatorTool, kIndicatorPosition, kIndicatorPointCount};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 4))
    return -1;
  for (int i = 0; i < 5; ++i) {
    if (!m_bars[i].CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                            CRect(0, 0, 0, 0), kBars[i].windowId) ||
        !m_bars[i].LoadToolBar(kBars[i].resourceId))
      return -1;
    m_bars[i].EnableDocking(CBRS_ALIGN_ANY);
    m_bars[i].SetWindowText(TextOf(kBars[i].captionId));
  }
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_bars[0], AFX_IDW_DOCKBAR_TOP);
  // Bars 2, 3 and 4 each follow the previous one in its row.
  for (int i = 1; i < 4; ++i) {
    // The layout must be brought up to date first, or GetWindowRect would not give the previous
    // bar's docked position. Shifting that rectangle by one pixel docks the next bar after it in
    // the same row.
    RecalcLayout(TRUE);
    CRect rect;
    m_bars[i - 1].GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    DockControlBar(&m_bars[i], AFX_IDW_DOCKBAR_TOP, &rect);
  }
  DockControlBar(&m_bars[4], AFX_IDW_DOCKBAR_TOP);
  // The saved layout is applied over the default docking, so all the bars must already exist with
  // their window ids.
  LoadBarState("Toolbars");

  WINDOWPLACEMENT placement{};
  DWORD size = sizeof placement;
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  // A stored placement is used only if its size matches the structure exactly; otherwise the
  // window keeps the placement it was created with.
  if (registry.Valid() && registry.GetBinary("Position", &placement, size) && size == sizeof placement) {
    placement.length = sizeof placement;
    SetWindowPlacement(&placement);
  }

  g_positionLabel = TextOf(kStrPositionLabel);
  g_elevationLabel = TextOf(kStrElevationLabel);
  g_pointCountFormat = TextOf(kStrPointCount);
  g_metreWord = TextOf(kStrMetres);
  g_centimetreWord = TextOf(kStrCentimetres);
  // The button is created without WS_VISIBLE; RedrawFloatButton decides whether it shows.
  if (!m_wndFloatButton.Create("Float", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 18), this, kFloatButtonId))
    return -1;
  SetMenuBarCornerWindow(&m_wndFloatButton);
  RedrawFloatButton();

  m_bStatusBarReady = true;
  // Progress indicators get their display only now, when the status bar they draw on is complete.
  CStatusProgress::SetDisplay(&m_progressDisplay);
  // This shows bars 1 to 4 and hides bar 5, whatever visibility LoadBarState brought back.
  SetWizardMode(false);
  return 0;
}

// Saving comes before the base class call, which may destroy the window. The values are therefore
// stored even if the close is then refused.
void CMainFrame::OnClose() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // A minimized window would store its minimized placement: keep the last good one instead.
  if (GetWindowPlacement(&placement) && !IsIconic()) {
    CRegistry registry(HKEY_CURRENT_USER, "Layvane");
    if (registry.Valid()) registry.SetBinary("Position", &placement, sizeof placement);
    SaveBarState("Toolbars");
  }
  CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  // Indicators made from now on stay invisible; a shown one goes with the bar.
  CStatusProgress::SetDisplay(nullptr);
  // Hiding has to happen while the status bar still exists, so it precedes the base class call.
  m_progressDisplay.Hide();
  m_bStatusBarReady = false;
  CFrameWnd::OnDestroy();
}

void CMainFrame::SetToolText(LPCSTR text) {
  UINT id, style;
  int width;
  // SetPaneInfo replaces id, style and width together, so the first two are read here and handed
  // back unchanged. A null text gives an empty pane of width 0.
  m_wndStatusBar.GetPaneInfo(1, id, style, width);
  m_wndStatusBar.SetPaneInfo(1, id, style, StatusBarText(m_wndStatusBar, nullptr, text ? text : ""));
  m_wndStatusBar.SetPaneText(1, text ? text : "");
}

void CMainFrame::ShowCursorPosition(float x, float y, float z, int pointCount) {
  std::string readout = FormatCursorReadout(x, y, z, InMetric(), g_positionLabel, g_elevationLabel, g_metreWord,
                                            g_centimetreWord);
  CString count;
  // The format comes from the string resources and must contain one integer conversion for the
  // count.
  count.Format(g_pointCountFormat, pointCount);
  int readoutWidth = StatusBarText(m_wndStatusBar, nullptr, readout.c_str()) + 2;
  int countWidth = StatusBarText(m_wndStatusBar, nullptr, count) + 2;
  UINT id, style;
  int width;
  m_wndStatusBar.GetPaneInfo(2, id, style, width);
  m_wndStatusBar.SetPaneInfo(2, id, style, readoutWidth);
  m_wndStatusBar.SetPaneText(2, readout.c_str());
  m_wndStatusBar.GetPaneInfo(3, id, style, width);
  m_wndStatusBar.SetPaneInfo(3, id, style, countWidth);
  m_wndStatusBar.SetPaneText(3, count);
}

void CMainFrame::EnableCommands(bool enable) {
  for (int i = 0; i < 4; ++i) m_bars[i].EnableWindow(enable);  // the wizard's bar stays as it is
  if (HMENU menu = ::GetMenu(m_hWnd)) {
    int count = ::GetMenuItemCount(menu);
    // Top-level items are greyed by position. The state belongs to the menu itself, so a menu
    // installed afterwards arrives with its own.
    for (int i = 0; i < count; ++i)
      ::EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
  }
  DrawMenuBar();
}

// The new menu is loaded before the old one is touched, so a failed load leaves the current menu
// in place.
void CMainFrame::InstallMenu(UINT menuId) {
  HMENU old = ::GetMenu(m_hWnd);
  HMENU menu = ::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(menuId));
  if (!menu) return;
  ::SetMenu(m_hWnd, menu);
  m_hMenuDefault = menu;
  // SetMenu does not free the menu it replaces. It is destroyed only after being detached from the
  // window.
  if (old && old != menu) ::DestroyMenu(old);
  DrawMenuBar();
}

void CMainFrame::ShowBars(bool mainBars, bool wizardBar) {
  for (int i = 0; i < 4; ++i) ShowControlBar(&m_bars[i], mainBars, FALSE);
  ShowControlBar(&m_bars[4], wizardBar, FALSE);
}

// Leaving wizard mode and leaving file-only mode end in the same state: main bars shown, wizard
// bar hidden, full menu.
void CMainFrame::SetWizardMode(bool wizard) {
  ShowBars(!wizard, wizard);
  InstallMenu(wizard ? kMenuWizard : kMenuFull);
}

void CMainFrame::SetFileOnlyMode(bool fileOnly) {
  ShowBars(!fileOnly, false);
  InstallMenu(fileOnly ? kMenuFileOnly : kMenuFull);
}

// Null for an unknown command, which both handlers below take as nothing to do.
CControlBar* CMainFrame::BarForCommand(UINT nID) {
  switch (nID) {
    case kCmdViewEditTools: return &m_bars[0];
    case kCmdViewCourseTools: return &m_bars[1];
    case kCmdViewWindowTools: return &m_bars[2];
    case kCmdViewNavigationTools: return &m_bars[3];
    case kCmdViewWizardBar: return &m_bars[4];
    case kCmdViewStatusBar: return &m_wndStatusBar;
    default: return nullptr;
  }
}

void CMainFrame::OnViewBar(UINT nID) {
  if (CControlBar* bar = BarForCommand(nID)) ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI) {
  if (CControlBar* bar = BarForCommand(pCmdUI->m_nID)) pCmdUI->SetCheck(bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::SetPlanViewFillsWorkArea(bool fills) {
  m_bPlanViewFills = fills;
  RedrawFloatButton();
}

void CMainFrame::RedrawFloatButton() {
  // The mode may be set before OnCreate has made the button; the flag is kept and OnCreate applies
  // it.
  if (!m_wndFloatButton.m_hWnd) return;
  m_wndFloatButton.ShowWindow(m_bPlanViewFills ? SW_SHOW : SW_HIDE);
  if (m_bPlanViewFills) m_wndFloatButton.UpdateWindow();
}

void CMainFrame::OnFloatButton() {
  if (!m_bPlanViewFills) return;
  // The command is posted rather than sent, so the click finishes before the view acts on it.
  if (CView* view = GetActiveView()) view->PostMessage(WM_COMMAND, kCmdWindowFloat, 0);
}

void CMainFrame::OnAppAbout() { ShowAboutBox(TextOf(kStrProgramInfo)); }

void CMainFrame::OnHelpContents() { AfxMessageBox(kStrManualWhere); }
