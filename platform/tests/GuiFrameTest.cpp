// Frames: menus and accelerators from resources, command routing through view, document,
// frame and application, update handlers, pop-up menus, bars, painting and the document's
// save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Resources.h"

namespace {

// Builds a working frame, view, document and application on resources made in memory, then checks
// where commands, keys, menu choices and tool bar buttons end up. Handlers append a line to one
// shared log, so a test clears the log, acts, and compares what was written. Some commands have a
// handler in a single class, one has a handler in all four, and one has none, which makes the
// routing order visible. Menus, message boxes and file dialogs take scripted answers that must be
// set before the call that needs them. The later tests cover painting, saving and the file
// dialog's filters.
enum : UINT {
  kFrameId = 7100,
  kCmdViewOnly = 32801,
  kCmdDocOnly,
  kCmdFrameOnly,
  kCmdAppOnly,
  kCmdEveryone,
  kCmdGreyed,
  kCmdChecked,
  kCmdNobody,
  kIndicator = 7110,
};

// Runs its body once per process. The menu and accelerator bytes are kept in static vectors
// because the entries are built from pointers into them, which would dangle if the vectors were
// locals.
void RegisterFrameResources() {
  static bool done = false;
  if (done) return;
  done = true;
  MenuItemInfo file;
  file.options = MF_POPUP;
  file.text = "&File";
  // The order sets the positions in the menu: kCmdViewOnly comes first, and the menu bar test
  // clicks that first item with the mouse.
  for (UINT id : {kCmdViewOnly, kCmdDocOnly, kCmdFrameOnly, kCmdAppOnly, kCmdEveryone}) {
    MenuItemInfo item;
    item.id = static_cast<WORD>(id);
    item.text = "Item " + std::to_string(id);
    file.children.push_back(item);
  }
  MenuItemInfo edit;
  edit.options = MF_POPUP;
  edit.text = "&Edit";
  // kCmdChecked must stay second, since the context menu test clicks the second item by its
  // position.
  for (UINT id : {kCmdGreyed, kCmdChecked, kCmdNobody}) {
    MenuItemInfo item;
    item.id = static_cast<WORD>(id);
    item.text = "Item " + std::to_string(id);
    edit.children.push_back(item);
  }
  static std::vector<BYTE> menu = BuildMenuTemplate({file, edit});
  // Entries with FVIRTKEY match a key together with its modifiers, so Ctrl+D is bound and plain D
  // is not. The last entry has no such flag and matches the typed character, hence the lower-case
  // v. Delete is bound to the command that the view greys.
  static std::vector<BYTE> accel = BuildAcceleratorTable({
      {FVIRTKEY | FCONTROL, 'D', static_cast<WORD>(kCmdDocOnly)},
      {FVIRTKEY, VK_F2, static_cast<WORD>(kCmdFrameOnly)},
      {FVIRTKEY, VK_DELETE, static_cast<WORD>(kCmdGreyed)},
      {0, 'v', static_cast<WORD>(kCmdViewOnly)},
  });
  static const char title[] = "Routing Test\nRoute";
  // First text of the second status pane, until OnUpdateIndicator puts "12,34" there.
  static const char indicator[] = "XXXX";
  // The part before the newline is what SetMessageText shows in the status bar.
  static const char prompt[] = "Runs the frame's own command\nFrame command";
  static const ResourceEntry entries[] = {
      {"RT_MENU", kFrameId, menu.data(), menu.size()},
      {"RT_ACCELERATOR", kFrameId, accel.data(), accel.size()},
      {"RT_STRING", kFrameId, title, sizeof title - 1},
      {"RT_STRING", kIndicator, indicator, sizeof indicator - 1},
      {"RT_STRING", kCmdFrameOnly, prompt, sizeof prompt - 1},
  };
  RegisterResourceModule("gui-frame-test", entries, std::size(entries));
}

// The log is created at its first use and shared by all handlers, so lines from different classes
// appear in the order they ran.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The last stop of the route. Its OnEveryone would run only if view, document and frame had all
// let the command pass.
class RouteApp : public CWinApp {
 public:
  afx_msg void OnAppOnly() { Log().push_back("app app-only"); }
  afx_msg void OnEveryone() { Log().push_back("app everyone"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
  ON_COMMAND(kCmdAppOnly, OnAppOnly)
  ON_COMMAND(kCmdEveryone, OnEveryone)
END_MESSAGE_MAP()

class RouteDoc : public CDocument {
 public:
  // The save test expects this value back after writing it, clearing it and loading the file.
  std::string contents = "tee box";
  bool failSerialize = false;
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      CString text(contents.c_str());
      ar << text;
      // Thrown after the text has gone into the archive, so the save fails part of the way through
      // and not before it has begun.
      if (failSerialize) AfxThrowArchiveException(CArchiveException::genericException);
    } else {
      CString text;
      ar >> text;
      contents = static_cast<LPCSTR>(text);
    }
  }
  afx_msg void OnDocOnly() { Log().push_back("doc doc-only"); }
  afx_msg void OnEveryone() { Log().push_back("doc everyone"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
  ON_COMMAND(kCmdDocOnly, OnDocOnly)
  ON_COMMAND(kCmdEveryone, OnEveryone)
END_MESSAGE_MAP()

class RouteView : public CView {
  DECLARE_DYNCREATE(RouteView)
 public:
  COLORREF fill = RGB(10, 200, 30);
  void OnDraw(CDC* pDC) override {
    // Covers only a corner of 40 by 20, so a test can compare a painted pixel at (5, 5) with an
    // unpainted one at (60, 60).
    pDC->FillSolidRect(0, 0, 40, 20, fill);
    // Paints share the log with commands and can come at any pump, which is why several tests
    // filter out or count around "draw".
    Log().push_back("draw");
  }
  afx_msg void OnViewOnly() { Log().push_back("view view-only"); }
  afx_msg void OnEveryone() { Log().push_back("view everyone"); }
  // The command has a working handler in OnGreyed as well. If "greyed ran" ever shows up in the
  // log, some path has ignored the disabled state.
  afx_msg void OnUpdateGreyed(CCmdUI* ui) { ui->Enable(FALSE); }
  afx_msg void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(1); }
  // Status panes are updated through the same map as menu items, with the indicator's id in place
  // of a command id.
  afx_msg void OnUpdateIndicator(CCmdUI* ui) { ui->SetText("12,34"); }
  afx_msg void OnGreyed() { Log().push_back("greyed ran"); }
  afx_msg void OnLButtonDown(UINT, CPoint) { Log().push_back("view button down"); }
  afx_msg void OnLButtonUp(UINT, CPoint) { Log().push_back("view button up"); }
  afx_msg void OnCaptureChanged(CWnd*) { Log().push_back("view capture lost"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteView, CView)
BEGIN_MESSAGE_MAP(RouteView, CView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_COMMAND(kCmdViewOnly, OnViewOnly)
  ON_COMMAND(kCmdEveryone, OnEveryone)
  ON_COMMAND(kCmdGreyed, OnGreyed)
  ON_UPDATE_COMMAND_UI(kCmdGreyed, OnUpdateGreyed)
  ON_UPDATE_COMMAND_UI(kCmdChecked, OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(kIndicator, OnUpdateIndicator)
END_MESSAGE_MAP()

class RouteFrame : public CFrameWnd {
 public:
  CStatusBar status;
  CToolBar tools;
  afx_msg void OnFrameOnly() { Log().push_back("frame frame-only"); }
  afx_msg void OnEveryone() { Log().push_back("frame everyone"); }
  // Does nothing but has to exist. The view's update handler only sets the check mark, and an item
  // with no command handler would be greyed, so the menu tests could no longer choose it.
  afx_msg void OnChecked() {}
  // Returning -1 makes the window's creation fail, so a missing bar shows up as a failed LoadFrame
  // in SetUp. The bars are children of the frame and are made after the base class has done its
  // part.
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // Pane 0 is the separator entry, which shows the message text. Pane 1 is the indicator.
    static const UINT indicators[] = {ID_SEPARATOR, kIndicator};
    if (!status.Create(this) || !status.SetIndicators(indicators, 2)) return -1;
    // Separators take up an index too: kCmdFrameOnly is 0, kCmdGreyed is 2 and kCmdChecked is 3.
    // The bar test presses buttons by these numbers.
    static const UINT buttons[] = {kCmdFrameOnly, ID_SEPARATOR, kCmdGreyed, kCmdChecked};
    if (!tools.Create(this) || !tools.SetButtons(buttons, 4)) return -1;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(kCmdFrameOnly, OnFrameOnly)
  ON_COMMAND(kCmdEveryone, OnEveryone)
  ON_COMMAND(kCmdChecked, OnChecked)
END_MESSAGE_MAP()

class GuiFrameTest : public ::testing::Test {
 protected:
  // The application comes first, then the document, then the frame that ties a new view to that
  // document. A failed ASSERT in here keeps the test body from running with null pointers.
  void SetUp() override {
    RegisterFrameResources();
    Log().clear();
    app_ = new RouteApp;
    app_->InitApplication();
    doc_ = new RouteDoc;
    // Without this the document would delete itself when its last view goes, and TearDown would
    // delete it a second time.
    doc_->m_bAutoDelete = FALSE;
    frame_ = new RouteFrame;
    // Tells LoadFrame which view class to create and which existing document to attach it to. No
    // document template takes part here.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(RouteView);
    context.m_pCurrentDoc = doc_;
    ASSERT_TRUE(frame_->LoadFrame(kFrameId, WS_OVERLAPPEDWINDOW, nullptr, &context));
    app_->m_pMainWnd = frame_;
    frame_->InitialUpdateFrame(doc_, TRUE);
    // A fixed place and size, as the mouse tests compute their points from the frame's corner.
    frame_->MoveWindow(0, 0, 500, 400);
    view_ = static_cast<RouteView*>(frame_->GetActiveView());
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // No loop runs for this application: its frame's end must not leave a quit behind for
    // the next test's application.
    app_->m_pMainWnd = nullptr;
    // There is no delete for frame_, because a CFrameWnd deletes itself once its window is
    // destroyed. The pump then clears messages that are still queued before the document and
    // application go.
    if (::IsWindow(frameHandle())) frame_->DestroyWindow();
    PumpWaitingMessages();
    delete doc_;
    delete app_;
  }
  // Reads frame_ on the first call only and returns the stored handle after that. The first call
  // must therefore come while the frame object still exists.
  HWND frameHandle() const { return hwnd_ ? hwnd_ : (hwnd_ = frame_->m_hWnd); }
  // Sent and not posted, so the handler has finished when this returns and the log can be read at
  // once.
  void Command(UINT id) { frame_->SendMessage(WM_COMMAND, id, 0); }

  RouteApp* app_ = nullptr;
  RouteDoc* doc_ = nullptr;
  RouteFrame* frame_ = nullptr;
  RouteView* view_ = nullptr;
  mutable HWND hwnd_ = nullptr;
};

TEST_F(GuiFrameTest, CommandsGoToViewDocumentFrameApplicationInThatOrder) {
  EXPECT_EQ(view_->GetDocument(), doc_);
  EXPECT_EQ(view_->GetParentFrame(), frame_);
  struct Case {
    UINT id;
    const char* handler;
  };
  const Case cases[] = {
      {kCmdViewOnly, "view view-only"}, {kCmdDocOnly, "doc doc-only"}, {kCmdFrameOnly, "frame frame-only"},
      {kCmdAppOnly, "app app-only"},    {kCmdEveryone, "view everyone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Log().clear();
    Command(c.id);
    // Exactly one line shows that routing stops at the first taker. For kCmdEveryone all four
    // classes have a handler, yet only the view's runs.
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], c.handler);
  }
  Log().clear();
  Command(kCmdNobody);
  EXPECT_TRUE(Log().empty());
}

TEST_F(GuiFrameTest, MenuFromTheResourceWithUpdatedItemsAndAccelerators) {
  HMENU bar = ::GetMenu(frame_->m_hWnd);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(::GetMenuItemCount(bar), 2);
  CString title;
  frame_->GetWindowText(title);
  EXPECT_EQ(title, "Routing Test");

  // Opening the Edit menu brings its items up to date through the routing.
  HMENU edit = ::GetSubMenu(bar, 1);
  // The lParam carries the position of the menu in the bar, 1 for Edit. The message is sent
  // directly, so no menu has to open on screen.
  frame_->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
  EXPECT_EQ(::GetMenuState(edit, kCmdGreyed, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(::GetMenuState(edit, kCmdChecked, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(::GetMenuState(edit, kCmdNobody, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);  // no handler anywhere

  // Accelerators of the frame: a modified key, a function key, a character; a greyed
  // command's key does nothing.
  struct Case {
    // A null text stands for a key that types no character, and a null expected value for a key
    // that must run no command.
    UINT vk;
    UINT modifiers;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {'D', MK_CONTROL, nullptr, "doc doc-only"},
      {VK_F2, 0, nullptr, "frame frame-only"},
      {'V', 0, "v", "view view-only"},
      {VK_DELETE, 0, nullptr, nullptr},
      {'D', 0, "d", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    Log().clear();
    // The key goes to the view's window although the table belongs to the frame, as happens when
    // the view has the focus.
    SimulateKey(view_->m_hWnd, c.vk, c.modifiers, c.text);
    std::vector<std::string> ran;
    for (const std::string& entry : Log())
      if (entry != "draw") ran.push_back(entry);
    if (c.expected)
      EXPECT_EQ(ran, std::vector<std::string>{c.expected});
    else
      EXPECT_TRUE(ran.empty());
  }
}

TEST_F(GuiFrameTest, AcceleratorsStayWithTheFrameNotItsOwnedWindows) {
  CWnd owned;
  // The frame is the owner of this popup and not its parent. The same key is tried on both
  // windows, so the second try proves that the accelerator works and that only the window made the
  // difference.
  ASSERT_TRUE(owned.CreateEx(0, AfxRegisterWndClass(0), "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100,
                             frame_->m_hWnd, nullptr));
  Log().clear();
  SimulateKey(owned.m_hWnd, VK_F2);
  EXPECT_TRUE(Log().empty());
  SimulateKey(frame_->m_hWnd, VK_F2);
  EXPECT_EQ(Log(), std::vector<std::string>{"frame frame-only"});
}

TEST_F(GuiFrameTest, PopupMenusRouteTheChosenCommandAfterClosing) {
  // Position 0 is the File menu, the one that contains kCmdDocOnly.
  CMenu* edit = frame_->GetMenu()->GetSubMenu(0);
  ASSERT_NE(edit, nullptr);
  ClearRecordedPopupMenus();
  ScriptPopupMenuAnswers({kCmdDocOnly});
  Log().clear();
  EXPECT_TRUE(edit->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, frame_));
  EXPECT_TRUE(Log().empty());  // not yet: the command is queued
  PumpWaitingMessages();
  // Counts the one line and does not compare the whole log, since the pump may also have let the
  // view paint.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "doc doc-only"), 1);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);

  // A greyed item cannot be chosen; TPM_RETURNCMD answers the choice instead of routing it.
  CMenu* second = frame_->GetMenu()->GetSubMenu(1);
  // The answers are used up in order, one for each menu. The greyed choice gives 0, and the second
  // menu then gives the id of kCmdChecked.
  ScriptPopupMenuAnswers({kCmdGreyed, kCmdChecked});
  EXPECT_FALSE(second->TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame_));
  EXPECT_EQ(second->TrackPopupMenu(TPM_RETURNCMD, 0, 0, frame_), static_cast<BOOL>(kCmdChecked));
}

// What the view heard, without its paints.
std::vector<std::string> HeardByView() {
  std::vector<std::string> heard;
  for (const std::string& line : Log())
    if (line != "draw") heard.push_back(line);
  return heard;
}

// The click that chooses a menu item belongs to the menu, even while a pane holds the capture
// (a shape half drawn): the bar takes the mouse, the pane is told it lost it and hears no button.
TEST_F(GuiFrameTest, MenuBarClicksNeverReachTheCapturedPane) {
  // Puts the view in the state of a drag in progress. If the menu did not take the mouse over,
  // both clicks would be delivered to the view.
  view_->SetCapture();
  Log().clear();
  // The menu bar's first title, and the first item of its menu just below the bar, in the
  // view's own coordinates (a click there would be the view's without the menu).
  CRect frame;
  frame_->GetWindowRect(&frame);
  // The points are offsets from the frame's corner in screen coordinates. The simulated click
  // wants them relative to the view, which is why both are converted below.
  CPoint title(frame.left + 15, frame.top + 8);
  CPoint item(frame.left + 30, frame.top + 34);
  view_->ScreenToClient(&title);
  view_->ScreenToClient(&item);
  SimulateClick(view_->m_hWnd, title.x, title.y);
  PumpMessagesFor(20);
  EXPECT_EQ(::GetCapture(), nullptr);
  SimulateClick(view_->m_hWnd, item.x, item.y);
  PumpMessagesFor(20);
  // The order counts: the capture is lost when the menu opens, and the command follows from the
  // second click. Any button line in between would mean that a click had leaked through.
  EXPECT_EQ(HeardByView(), (std::vector<std::string>{"view capture lost", "view view-only"}));
}

// A context menu chosen by mouse over its owner: the choice comes back, no button reaches the
// window, and the window that held the capture is told it lost it.
TEST_F(GuiFrameTest, ContextMenuClickNeverReachesTheWindowBeneath) {
  CMenu* edit = frame_->GetMenu()->GetSubMenu(1);
  ASSERT_NE(edit, nullptr);
  // The timer callback is a plain function pointer, so its lambda cannot capture view_ and reaches
  // the window through this static.
  static HWND s_view = nullptr;
  s_view = view_->m_hWnd;
  view_->SetCapture();
  Log().clear();
  CPoint at(40, 40);
  view_->ClientToScreen(&at);
  // Inside the menu's own loop: a click on its second item, just below where it opened.
  ::SetTimer(s_view, 77, 30, [](HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    // The menu opened at (40, 40) in the view, so this point is 20 to the right and 32 down inside
    // it. The timer is already stopped here, so the click happens once.
    SimulateClick(s_view, 40 + 20, 40 + 32);
  });
  // Returns only after the menu has closed, so the timer has to be running before this call.
  // Stopping it afterwards covers a menu that closed before the timer fired.
  const BOOL chosen = edit->TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, view_);
  ::KillTimer(s_view, 77);
  // Gives a stray button message the time to arrive, so that the check on the log means something.
  PumpMessagesFor(20);
  EXPECT_EQ(chosen, static_cast<BOOL>(kCmdChecked));
  EXPECT_EQ(HeardByView(), std::vector<std::string>{"view capture lost"});
}

TEST_F(GuiFrameTest, BarsFollowTheUpdateHandlersAtIdle) {
  // No loop runs in this fixture, so the idle step that brings the bars up to date is called by
  // hand.
  app_->OnIdle(0);
  EXPECT_EQ(frame_->status.GetPaneText(1), "12,34");
  EXPECT_EQ(frame_->status.GetCount(), 2);
  EXPECT_EQ(frame_->tools.CommandToIndex(kCmdChecked), 3);
  frame_->SetMessageText(kCmdFrameOnly);
  EXPECT_EQ(frame_->status.GetPaneText(0), "Runs the frame's own command");
  // A tool bar button sends its command to the frame.
  Log().clear();
  frame_->tools.PressButton(0);
  EXPECT_EQ(Log(), std::vector<std::string>{"frame frame-only"});
  Log().clear();
  frame_->tools.PressButton(2);  // greyed by its update handler
  EXPECT_TRUE(Log().empty());
  // Only writes a picture when a folder for it is set. No check depends on it.
  if (!ScreenshotFolder().empty()) SaveWindowImage(frame_->m_hWnd, ScreenshotFolder() + "/frame-test.png");
}

TEST_F(GuiFrameTest, ViewsPaintIntoTheirWindowImage) {
  Log().clear();
  view_->UpdateWindow();
  EXPECT_NE(std::find(Log().begin(), Log().end(), "draw"), Log().end());
  CClientDC dc(view_);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(10, 200, 30));
  EXPECT_NE(dc.GetPixel(60, 60), RGB(10, 200, 30));
}

TEST_F(GuiFrameTest, SavingReplacesTheFileOnlyWhenComplete) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gui-frame-save-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string path = (folder / "course.lyc").string();
  {
    std::ofstream old(path, std::ios::binary);
    old << "old contents";
  }
  // The first half saves over an existing file and fails on purpose. The old text must survive,
  // which rules out writing straight into the target.
  doc_->failSerialize = true;
  ClearRecordedMessageBoxes();
  ScriptMessageBoxAnswers({IDOK});
  EXPECT_FALSE(doc_->OnSaveDocument(path.c_str()));
  EXPECT_EQ(RecordedMessageBoxes().size(), 1u);  // the failure is reported, not hidden
  {
    std::ifstream kept(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents");
  }
  size_t files = std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  // Counts the entries in the folder: one means that only course.lyc is there.
  EXPECT_EQ(files, 1u);  // no partial file left beside it

  doc_->failSerialize = false;
  doc_->SetModifiedFlag(TRUE);
  ASSERT_TRUE(doc_->OnSaveDocument(path.c_str()));
  EXPECT_FALSE(doc_->IsModified());
  // Emptied first, so that "tee box" can only have come back from the file.
  doc_->contents.clear();
  ASSERT_TRUE(doc_->OnOpenDocument(path.c_str()));
  EXPECT_EQ(doc_->contents, "tee box");

  // Save As asks for the name through the file dialog, then takes it.
  ClearRecordedFileDialogs();
  ScriptFileDialogAnswers({(folder / "copy.lyc").string()});
  // A null name makes the document ask for one. The scripted dialog answers with copy.lyc, which
  // then becomes the document's path.
  ASSERT_TRUE(doc_->DoSave(nullptr));
  EXPECT_EQ(std::string(doc_->GetPathName()), (folder / "copy.lyc").string());
  EXPECT_TRUE(std::filesystem::exists(folder / "copy.lyc"));
  ASSERT_EQ(RecordedFileDialogs().size(), 1u);
  EXPECT_FALSE(RecordedFileDialogs()[0].open);
  std::filesystem::remove_all(folder);
}

TEST_F(GuiFrameTest, SaveModifiedAsksAndCancelKeepsTheDocument) {
  doc_->SetModifiedFlag(TRUE);
  doc_->SetTitle("Pine Hollow");
  ClearRecordedMessageBoxes();
  // One answer for each call below: Cancel gives FALSE, so the caller must stop, and No gives
  // TRUE, so it may go on without saving.
  ScriptMessageBoxAnswers({IDCANCEL, IDNO});
  EXPECT_FALSE(doc_->SaveModified());
  EXPECT_TRUE(doc_->SaveModified());
  std::vector<MessageBoxRequest> boxes = RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Save changes to Pine Hollow?");
  // The mask leaves only the button set and drops bits such as the icon.
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
}

TEST(GuiFileDialogTest, FiltersBecomeNameFiltersInBothCases) {
  // Labels and patterns alternate between the bars, and a double bar ends the list. A pattern
  // already in the label is replaced, not repeated. *.lyc gains *.LYC, while *.DAT is already in
  // capitals and *.* has no letters, so neither is doubled.
  std::vector<std::string> filters =
      CFileDialog::NameFilters("Courses (*.lyc)|*.lyc|Old courses|*.dvh;*.DAT|All Files (*.*)|*.*||");
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0], "Courses (*.lyc *.LYC)");
  EXPECT_EQ(filters[1], "Old courses (*.dvh *.DVH *.DAT)");
  EXPECT_EQ(filters[2], "All Files (*.*)");
}

}  // namespace
