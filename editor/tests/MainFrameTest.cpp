// The main frame: its bars and panes, menu modes, busy state, read-outs, saved placement,
// and the status-bar progress indicator that lives in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/tests/EditorTestHome.h"
#include "language/Language.h"
#include "editor/frame/MainFrm.h"
#include "editor/frame/StatusProgress.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"
#include "base/registry/CRegistry.h"
#include "platform/win32/Menus.h"

namespace {

std::string MenuText(HMENU menu, int position) {
  char text[128] = "";
  ::GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The top-level item names of a menu, for telling the three menus apart.
std::string TopLevel(HMENU menu) {
  std::string names;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) names += MenuText(menu, i) + "|";
  return names;
}

// Names of a menu loaded fresh from the text resources, to compare with the one the frame shows.
// It is attached to no window, so it has to be destroyed here.
std::string ResourceMenu(UINT id) {
  HMENU menu = ::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(id));
  std::string names = TopLevel(menu);
  ::DestroyMenu(menu);
  return names;
}

// The frame creates the view from its runtime class, so a test can't hand it a recorder; the log
// is shared here instead. It lives as long as the process and must be cleared before use.
std::vector<UINT>& ViewCommands() {
  static std::vector<UINT> commands;
  return commands;
}

// A stand-in for the plan view: it notes the commands that reach it.
class NotingView : public CView {
  DECLARE_DYNCREATE(NotingView)
 public:
  void OnDraw(CDC*) override {}
  // Takes only the command itself; an update request for the same ID goes on to CView like
  // everything else.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == CN_COMMAND && nID == 32897) {
      ViewCommands().push_back(nID);
      return TRUE;
    }
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
};
IMPLEMENT_DYNCREATE(NotingView, CView)

std::string StringOf(UINT id) {
  std::string text;
  FindStringInResourceChain(id, &text);
  return text;
}

// Gives each test its own application object and tracks one frame at a time. Open() and Close()
// keep frame_ and the application's main window in step.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    app_ = new CWinApp;
    app_->InitApplication();
  }
  // The system is asked about handle_ because a test may have ended the window some other way,
  // leaving frame_ pointing at an object that is gone. Queued messages are handled while the
  // application still exists.
  void TearDown() override {
    if (frame_ && ::IsWindow(handle_)) frame_->DestroyWindow();
    PumpWaitingMessages();
    delete app_;
  }
  // Returns a value, so it uses EXPECT_TRUE: gtest's ASSERT macros need a void function. The
  // context, when given, names the view class the frame creates in its work area.
  CMainFrame* Open(CCreateContext* context = nullptr) {
    frame_ = new CMainFrame;
    EXPECT_TRUE(frame_->LoadFrame(CMainFrame::kMenuFull, WS_OVERLAPPEDWINDOW, nullptr, context));
    handle_ = frame_->m_hWnd;
    app_->m_pMainWnd = frame_;
    frame_->ShowWindow(SW_SHOW);
    return frame_;
  }
  // Goes through WM_CLOSE, as a user's close does, so the frame's closing work runs. Clearing
  // frame_ afterwards keeps TearDown from touching it.
  void Close() {
    frame_->SendMessage(WM_CLOSE);
    PumpWaitingMessages();
    frame_ = nullptr;
    app_->m_pMainWnd = nullptr;
  }
  bool Visible(int bar) { return frame_->GetBar(bar).IsWindowVisible() != FALSE; }
  // One digit per bar, bar 1 first: "11110" means bars 1 to 4 show and bar 5, the wizard's, is
  // hidden.
  std::string Bars() {
    std::string shown;
    for (int i = 1; i <= 5; ++i) shown += Visible(i) ? '1' : '0';
    return shown;
  }

  CWinApp* app_ = nullptr;
  CMainFrame* frame_ = nullptr;
  HWND handle_ = nullptr;
};

TEST_F(MainFrameTest, CreationMakesTheBarsAndPanesAndStartsInTheFullMenu) {
  CMainFrame* frame = Open();
  EXPECT_TRUE(frame->IsStatusBarReady());
  CStatusBar& status = frame->GetStatusBar();
  ASSERT_EQ(status.GetCount(), 4);
  EXPECT_EQ(status.GetItemID(0), static_cast<UINT>(ID_SEPARATOR));
  EXPECT_EQ(status.GetItemID(1), 104u);
  EXPECT_EQ(status.GetItemID(2), 105u);
  EXPECT_EQ(status.GetItemID(3), 116u);
  const UINT windowIds[] = {1001, 1002, 1003, 1004, 1005};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(frame->GetBar(i).GetDlgCtrlID(), static_cast<int>(windowIds[i - 1]));
    EXPECT_GT(frame->GetBar(i).GetCount(), 0);
  }
  CString fourth, fifth, first;
  frame->GetBar(1).GetWindowText(first);
  frame->GetBar(4).GetWindowText(fourth);
  frame->GetBar(5).GetWindowText(fifth);
  EXPECT_EQ(first, "File");
  EXPECT_EQ(fourth, "Navigation");
  EXPECT_EQ(fifth, fourth);
  EXPECT_EQ(Bars(), "11110");
  EXPECT_EQ(TopLevel(::GetMenu(frame->m_hWnd)), ResourceMenu(128));
  // Context help: the status bar answers 4, every tool bar 68.
  EXPECT_EQ(status.SendMessage(WM_HELPHITTEST), 4);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(frame->GetBar(i).SendMessage(WM_HELPHITTEST), 68) << i;
}

TEST_F(MainFrameTest, MenuModesSwapMenusAndBars) {
  CMainFrame* frame = Open();
  // The steps run in order on one frame, each from the state the last one left, so leaving a mode
  // is tested along with entering it.
  struct Step {
    const char* name;
    void (CMainFrame::*call)(bool);
    bool on;
    UINT menu;
    const char* bars;
  } steps[] = {
      {"file only", &CMainFrame::SetFileOnlyMode, true, 292, "00000"},
      {"course open", &CMainFrame::SetFileOnlyMode, false, 128, "11110"},
      {"wizard", &CMainFrame::SetWizardMode, true, 282, "00001"},
      {"wizard ends", &CMainFrame::SetWizardMode, false, 128, "11110"},
  };
  // If these menus had the same top-level names, the comparisons in the loop couldn't tell them
  // apart.
  ASSERT_NE(ResourceMenu(292), ResourceMenu(128));
  ASSERT_NE(ResourceMenu(282), ResourceMenu(128));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    (frame->*step.call)(step.on);
    HMENU menu = ::GetMenu(frame->m_hWnd);
    EXPECT_EQ(TopLevel(menu), ResourceMenu(step.menu));
    EXPECT_EQ(frame->m_hMenuDefault, menu);
    EXPECT_EQ(Bars(), step.bars);
    // For reviewing the layout: LAYVANE_SAVE_SCREENSHOTS names a folder for the images.
    if (const char* folder = std::getenv("LAYVANE_SAVE_SCREENSHOTS"); folder && folder[0]) {
      frame->MoveWindow(0, 0, 900, 600);
      PumpMessagesFor(50);
      std::string name = std::string(folder) + "/mainframe-" + step.name + ".png";
      for (char& c : name)
        if (c == ' ') c = '-';
      EXPECT_TRUE(SaveWindowImage(frame->m_hWnd, name));
    }
  }
}

TEST_F(MainFrameTest, BusyDisablesTheMainBarsAndMenusButNotTheWizardBar) {
  CMainFrame* frame = Open();
  frame->EnableCommands(false);
  HMENU menu = ::GetMenu(frame->m_hWnd);
  ASSERT_GT(::GetMenuItemCount(menu), 0);
  // The mask picks out the grayed bits alone; for an item that opens a submenu, GetMenuState also
  // returns the submenu's item count in the high byte.
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED, MF_GRAYED) << i;
  for (int bar = 1; bar <= 4; ++bar) EXPECT_FALSE(frame->GetBar(bar).IsWindowEnabled()) << bar;
  EXPECT_TRUE(frame->GetBar(5).IsWindowEnabled());
  frame->EnableCommands(true);
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    EXPECT_EQ(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED, 0u) << i;
  for (int bar = 1; bar <= 4; ++bar) EXPECT_TRUE(frame->GetBar(bar).IsWindowEnabled()) << bar;
}

TEST_F(MainFrameTest, ViewCommandsToggleTheirBarAndItsCheckMark) {
  CMainFrame* frame = Open();
  HMENU menu = ::GetMenu(frame->m_hWnd);
  HMENU view = ::GetSubMenu(menu, 2);
  ASSERT_NE(view, nullptr);
  const struct {
    UINT command;
    CWnd* bar;
  } cases[] = {{32872, &frame->GetBar(1)}, {32873, &frame->GetBar(2)}, {32874, &frame->GetBar(3)},
               {32875, &frame->GetBar(4)}, {32901, &frame->GetStatusBar()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(c.bar->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_FALSE(c.bar->IsWindowVisible());
    // Opening the menu is what makes the frame refresh its check marks, so the message is sent
    // before each reading.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_EQ(::GetMenuState(view, c.command, MF_BYCOMMAND) & MF_CHECKED, 0u);
    frame->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_TRUE(c.bar->IsWindowVisible());
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 2);
    EXPECT_EQ(::GetMenuState(view, c.command, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
  }
  // The wizard's bar has its own command on the wizard's menu.
  frame->SetWizardMode(true);
  frame->SendMessage(WM_COMMAND, 32959, 0);
  EXPECT_FALSE(Visible(5));
}

TEST_F(MainFrameTest, FloatButtonShowsWhileThePlanViewFillsTheWorkAreaAndFloatsIt) {
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(NotingView);
  CMainFrame* frame = Open(&context);
  auto* view = dynamic_cast<NotingView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(view, nullptr);
  frame->SetActiveView(view);
  ViewCommands().clear();
  CButton& button = frame->GetFloatButton();
  EXPECT_FALSE(button.IsWindowVisible());
  button.Click();  // not there: nothing happens
  PumpWaitingMessages();
  EXPECT_TRUE(ViewCommands().empty());

  frame->SetPlanViewFillsWorkArea(true);
  EXPECT_TRUE(button.IsWindowVisible());
  button.Click();
  PumpWaitingMessages();
  // Of the two clicks only the one on the visible button counts, so the log holds the command
  // once.
  EXPECT_EQ(ViewCommands(), std::vector<UINT>{32897});

  frame->SetPlanViewFillsWorkArea(false);
  EXPECT_FALSE(button.IsWindowVisible());
}

TEST_F(MainFrameTest, AboutAndContentsShowTheirTexts) {
  CMainFrame* frame = Open();
  ClearRecordedMessageBoxes();
  ScriptMessageBoxAnswers({IDOK, IDOK});
  frame->SendMessage(WM_COMMAND, 57664, 0);
  frame->SendMessage(WM_COMMAND, 32848, 0);
  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ClearScriptedMessageBoxAnswers();
  ASSERT_EQ(boxes.size(), 2u);
  // An empty string is a prefix of everything, and the next check would then pass without testing
  // the text.
  ASSERT_FALSE(StringOf(59165).empty());
  // rfind at position 0 is a starts-with test: the About text may go on after this string, while
  // the Contents text must match whole.
  EXPECT_EQ(boxes[0].text.rfind(StringOf(59165), 0), 0u);
  EXPECT_EQ(boxes[1].text, StringOf(59171));
}

// Inputs are in inches; z is printed as the second position figure and y as the elevation. In feet
// and inches, fractions are dropped: 11.9 gives 0'11" and 24000.5 gives 2000'0". A negative value
// carries its sign on both parts, so -18 gives -1'-6". When the first part is zero the sign
// survives in the second: -0.5 gives 0m -1cm.
TEST(CursorReadout, MetricAndImperialTextKeepTheSignOfBothParts) {
  struct Case {
    float x, y, z;
    bool metric;
    const char* text;
  } cases[] = {
      // -150 cm shows -1 m and -50 cm.
      {-59.0625f, 0.0f, 100.0f, true, "Pos: -1m -50cm  2m 54cm   Elev: 0m 0cm"},
      {393.75f, 39.375f, -0.5f, true, "Pos: 10m 0cm  0m -1cm   Elev: 1m 0cm"},
      {150.0f, -18.0f, 11.9f, false, "Pos: 12'6\" 0'11\"   Elev: -1'-6\""},
      {0.0f, 24000.5f, -13.0f, false, "Pos: 0'0\" -1'-1\"   Elev: 2000'0\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCursorReadout(c.x, c.y, c.z, c.metric, "Pos:", "Elev:", "m", "cm"), c.text);
}

TEST_F(MainFrameTest, CursorPositionAndToolTextGoToTheirPanes) {
  CMainFrame* frame = Open();
  frame->ShowCursorPosition(150.0f, -18.0f, 11.9f, 42);
  CStatusBar& status = frame->GetStatusBar();
  // Built with the unit setting in force, so the test holds in metric and imperial alike.
  std::string expected = FormatCursorReadout(150.0f, -18.0f, 11.9f, InMetric(), "Pos:", "Elev:", "m", "cm");
  EXPECT_EQ(std::string(status.GetPaneText(2)), expected);
  EXPECT_EQ(std::string(status.GetPaneText(3)), "Point Count:  42");
  frame->SetToolText("Land Shape Tool");
  EXPECT_EQ(std::string(status.GetPaneText(1)), "Land Shape Tool");
  UINT id, style;
  int shortWidth, longWidth;
  status.GetPaneInfo(1, id, style, shortWidth);
  frame->SetToolText("A Much Longer Tool Mode Name");
  status.GetPaneInfo(1, id, style, longWidth);
  // The pane is sized to its text, so a longer name must widen it.
  EXPECT_GT(longWidth, shortWidth);
}

TEST_F(MainFrameTest, CloseSavesThePlacementUnlessMinimized) {
  {
    CRegistry registry(HKEY_CURRENT_USER, "Layvane");
    // Empties the stored placement, so the frame doesn't open where an earlier run left it. The
    // block closes the key before the frame needs it.
    registry.SetBinary("Position", "", 0);
  }
  CMainFrame* frame = Open();
  frame->MoveWindow(40, 30, 640, 480);
  WINDOWPLACEMENT placed{};
  placed.length = sizeof placed;
  frame->GetWindowPlacement(&placed);
  Close();
  WINDOWPLACEMENT stored{};
  // Goes in as the buffer's size and comes back as the stored one. A whole WINDOWPLACEMENT is 44
  // bytes: 12 for three leading fields, 16 for two points and 16 for the rectangle.
  DWORD size = sizeof stored;
  {
    CRegistry registry(HKEY_CURRENT_USER, "Layvane");
    ASSERT_TRUE(registry.GetBinary("Position", &stored, size));
  }
  ASSERT_EQ(size, 44u);
  EXPECT_EQ(std::memcmp(&stored.rcNormalPosition, &placed.rcNormalPosition, sizeof(RECT)), 0);

  // The next start takes that place; a close while minimized leaves it stored as it was.
  frame = Open();
  WINDOWPLACEMENT restored{};
  restored.length = sizeof restored;
  frame->GetWindowPlacement(&restored);
  EXPECT_EQ(std::memcmp(&restored.rcNormalPosition, &placed.rcNormalPosition, sizeof(RECT)), 0);
  // A place unlike the stored one, so a save on this close would change the bytes compared at the
  // end.
  frame->MoveWindow(10, 10, 300, 200);
  frame->ShowWindow(SW_MINIMIZE);
  ASSERT_TRUE(frame->IsIconic());
  Close();
  WINDOWPLACEMENT after{};
  size = sizeof after;
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  ASSERT_TRUE(registry.GetBinary("Position", &after, size));
  EXPECT_EQ(std::memcmp(&after, &stored, sizeof after), 0);
}

TEST_F(MainFrameTest, ProgressIndicatorBeforeTheFrameStaysInvisibleAndHarmless) {
  // No frame exists yet, so there is no status bar to draw in; the object still keeps its position
  // for its caller.
  CStatusProgress early(59019, 0, 100);
  EXPECT_FALSE(early.IsShown());
  early.SetPos(100);
  early.Update();
  EXPECT_EQ(early.GetPos(), 100);
  // After the frame has gone, indicators are invisible again.
  Open();
  Close();
  // The frame has taken its display with it; the indicator must find none rather than use the old
  // one.
  CStatusProgress late(59019, 0, 100);
  EXPECT_FALSE(late.IsShown());
  late.SetPos(50);
}

TEST_F(MainFrameTest, ProgressIndicatorKeepsTheFullRangeAndGoesWithTheObject) {
  CMainFrame* frame = Open();
  CStatusBar& status = frame->GetStatusBar();
  CStatusBarProgressDisplay& display = frame->GetProgressDisplay();
  // The display belongs to the frame, so this reference outlives the progress object and can be
  // checked after the block.
  CProgressCtrl& control = display.GetControl();
  {
    // The range needs more than 16 bits: 200000 cut to 16 bits would read back as 3392.
    CStatusProgress progress(59019, 0, 200000);  // a course file past 64 KB
    ASSERT_TRUE(progress.IsShown());
    ASSERT_TRUE(display.IsShown());
    EXPECT_EQ(control.GetParent(), &status);
    EXPECT_EQ(control.GetDlgCtrlID(), 1);
    int lower = -1, upper = -1;
    control.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 200000);
    EXPECT_EQ(progress.m_nStep, 0);
    CRect placed;
    control.GetWindowRect(&placed);
    EXPECT_EQ(placed.Width(), 201);
    EXPECT_EQ(placed.Height(), 12);
    CRect bar;
    status.GetWindowRect(&bar);
    EXPECT_GT(placed.left - bar.left, 18);  // beside the label

    progress.SetPos(150000);
    EXPECT_EQ(control.GetPos(), 150000);
    EXPECT_EQ(progress.GetPos(), 150000);
    progress.SetPos(200000);
    EXPECT_EQ(control.GetPos(), 200000);
  }
  // Leaving the block destroyed the progress object, which takes the control's window off the
  // status bar; the control object remains, with a null handle.
  EXPECT_FALSE(display.IsShown());
  EXPECT_EQ(control.m_hWnd, nullptr);
  PumpWaitingMessages();
}

}  // namespace
