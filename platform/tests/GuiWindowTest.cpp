// Windows over the Qt backing: messages from user input, sizes, closing, timers, posting,
// capture and cursors, command maps and the application's idle loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"

namespace {

// Feeds simulated mouse, key, wheel, close, timer and drop input to small windows and checks which
// messages reach their handlers, in what order and with what parameters. The main test window
// stores input messages as Seen records and its life-cycle steps as strings, so a test clears one
// list, acts, and compares. Posted messages wait until a test pumps, while sent ones run at once,
// and several tests depend on that difference. Further parts check command maps without any
// window, the idle rounds of the application loop, the rubber band's own loop, and dropped files.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Records the input messages it gets through its message map.
class RecordingWnd : public CWnd {
 public:
  std::vector<Seen> seen;
  std::vector<std::string> events;
  // When false, OnClose notes the request but does not call the base class, whose handler is what
  // destroys the window.
  bool closeAllowed = true;
  HCURSOR cursorToSet = nullptr;
  int timerTicks = 0;

  // The CS_DBLCLKS class style is needed for double-click messages. Without it the second press
  // would arrive as another plain button down.
  BOOL CreateTop(int width = 200, int height = 150) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Recording", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                    width, height, nullptr, nullptr);
  }
  // Drops the parameters, for tests that compare only the order of messages.
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const Seen& s : seen) out.push_back(s.message);
    return out;
  }

 protected:
  // Handlers get their arguments already unpacked, so they pack them again before calling this: x
  // in the low word of lParam, y in the high word.
  void Note(UINT message, WPARAM wParam, LPARAM lParam) { seen.push_back({message, wParam, lParam}); }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // Noted before the base class runs, so nothing the base handler sets off can come ahead of it
    // in the list.
    events.push_back("create");
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnLButtonDown(UINT flags, CPoint p) { Note(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x, p.y)); }
  afx_msg void OnLButtonUp(UINT flags, CPoint p) { Note(WM_LBUTTONUP, flags, MAKELPARAM(p.x, p.y)); }
  afx_msg void OnLButtonDblClk(UINT flags, CPoint p) { Note(WM_LBUTTONDBLCLK, flags, MAKELPARAM(p.x, p.y)); }
  afx_msg void OnRButtonDown(UINT flags, CPoint p) { Note(WM_RBUTTONDOWN, flags, MAKELPARAM(p.x, p.y)); }
  afx_msg void OnMouseMove(UINT flags, CPoint p) { Note(WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y)); }
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint p) {
    // The delta goes into the high word, where GET_WHEEL_DELTA_WPARAM reads it back with its sign,
    // so -240 stays -240.
    Note(WM_MOUSEWHEEL, MAKEWPARAM(flags, delta), MAKELPARAM(p.x, p.y));
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT ch, UINT, UINT) { Note(WM_KEYDOWN, ch, 0); }
  afx_msg void OnKeyUp(UINT ch, UINT, UINT) { Note(WM_KEYUP, ch, 0); }
  afx_msg void OnChar(UINT ch, UINT, UINT) { Note(WM_CHAR, ch, 0); }
  afx_msg void OnSysKeyDown(UINT ch, UINT, UINT) { Note(WM_SYSKEYDOWN, ch, 0); }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    events.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  afx_msg void OnClose() {
    events.push_back("close");
    if (closeAllowed) CWnd::OnClose();
  }
  afx_msg void OnDestroy() {
    events.push_back("destroy");
    CWnd::OnDestroy();
  }
  afx_msg void OnTimer(UINT_PTR id) {
    ++timerTicks;
    // Stops the timer from inside its own handler, so the count has to stay at 3 however long the
    // test goes on pumping.
    if (timerTicks == 3) KillTimer(id);
  }
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    // TRUE ends the search for a cursor. Otherwise the base class decides, and for a child window
    // that includes asking the parent.
    if (cursorToSet) {
      ::SetCursor(cursorToSet);
      return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hit, message);
  }
  afx_msg void OnCaptureChanged(CWnd*) { events.push_back("capture lost"); }
  afx_msg LRESULT OnCustom(WPARAM w, LPARAM) {
    events.push_back("custom " + std::to_string(w));
    // Doubled so that a sender can tell that this handler's own result came back: sending 3 gives
    // 6.
    return static_cast<LRESULT>(w) * 2;
  }
  // Must not delete the object, since the tests keep these windows on the stack.
  void PostNcDestroy() override { events.push_back("post-nc-destroy"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_CHAR()
  ON_WM_SYSKEYDOWN()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_APP + 1, OnCustom)
END_MESSAGE_MAP()

std::vector<Seen> Without(const std::vector<Seen>& seen, UINT message) {
  std::vector<Seen> out;
  for (const Seen& s : seen)
    if (s.message != message) out.push_back(s);
  return out;
}

TEST(GuiWindowTest, MouseButtonsArriveInTheWindowsOrderWithKeyFlags) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  EXPECT_EQ(wnd.events.front(), "create");

  // Moves are filtered out below, because they are not part of the order under test.
  SimulateDoubleClick(wnd, 30, 40, MK_SHIFT);
  std::vector<Seen> clicks = Without(wnd.seen, WM_MOUSEMOVE);
  ASSERT_EQ(clicks.size(), 4u);
  // The second press of a double click is the double-click message, never a second down.
  EXPECT_EQ(clicks[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(clicks[1].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(clicks[2].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(clicks[3].message, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(clicks[0].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  // The flags give the state after the event, so a release no longer includes its own button while
  // Shift is still there.
  EXPECT_EQ(clicks[1].wParam, static_cast<WPARAM>(MK_SHIFT));
  EXPECT_EQ(clicks[2].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  EXPECT_EQ(GET_X_LPARAM(clicks[2].lParam), 30);
  EXPECT_EQ(GET_Y_LPARAM(clicks[2].lParam), 40);

  wnd.seen.clear();
  SimulateMouse(wnd, kMousePress, MK_RBUTTON, 5, 6, MK_CONTROL);
  // No button is named for the move, yet MK_RBUTTON is expected in its flags, because the press
  // just before has not been released.
  SimulateMouse(wnd, kMouseMove, 0, 7, 8, MK_CONTROL);
  ASSERT_EQ(wnd.seen.size(), 2u);
  EXPECT_EQ(wnd.seen[0].message, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(wnd.seen[0].wParam, static_cast<WPARAM>(MK_RBUTTON | MK_CONTROL));
  EXPECT_EQ(wnd.seen[1].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(wnd.seen[1].wParam, static_cast<WPARAM>(MK_RBUTTON | MK_CONTROL));
  // Lets go of the right button, so that it does not count as held in later input.
  SimulateMouse(wnd, kMouseRelease, MK_RBUTTON, 7, 8);

  wnd.seen.clear();
  // A wheel step is 120, so this is two steps at once, and they must arrive as one message.
  SimulateWheel(wnd, 10, 10, -240);
  ASSERT_EQ(wnd.seen.size(), 1u);
  EXPECT_EQ(wnd.seen[0].message, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wnd.seen[0].wParam), -240);
  // The wheel's position is in screen coordinates.
  POINT screen{10, 10};
  ::ClientToScreen(wnd, &screen);
  EXPECT_EQ(GET_X_LPARAM(wnd.seen[0].lParam), screen.x);
  EXPECT_EQ(GET_Y_LPARAM(wnd.seen[0].lParam), screen.y);
}

TEST(GuiWindowTest, KeysArriveAsVirtualKeysAndCharacters) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  struct Case {
    UINT vk;
    UINT modifiers;
    const char* text;
    UINT downMessage;
    int character;  // 0: no character message
  };
  // Ctrl+A types no text but still gives a character, 1, the control code of the first letter.
  // Escape likewise gives 27. Function, arrow and editing keys give none, and a key pressed with
  // Alt arrives as WM_SYSKEYDOWN.
  const Case cases[] = {
      {'A', 0, "a", WM_KEYDOWN, 'a'},
      {'A', MK_SHIFT, "A", WM_KEYDOWN, 'A'},
      {'A', MK_CONTROL, nullptr, WM_KEYDOWN, 1},
      {VK_ESCAPE, 0, nullptr, WM_KEYDOWN, 27},
      {VK_RETURN, 0, "\r", WM_KEYDOWN, 13},
      {VK_SPACE, 0, " ", WM_KEYDOWN, ' '},
      {VK_F1, 0, nullptr, WM_KEYDOWN, 0},
      {VK_DELETE, 0, nullptr, WM_KEYDOWN, 0},
      {VK_INSERT, 0, nullptr, WM_KEYDOWN, 0},
      {VK_PRIOR, 0, nullptr, WM_KEYDOWN, 0},
      {VK_LEFT, MK_SHIFT, nullptr, WM_KEYDOWN, 0},
      {VK_NUMPAD9, 0, "9", WM_KEYDOWN, '9'},
      {'X', SIMULATED_ALT, nullptr, WM_SYSKEYDOWN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    wnd.seen.clear();
    SimulateKey(wnd, c.vk, c.modifiers, c.text);
    std::vector<UINT> expected{c.downMessage};
    if (c.character) expected.push_back(WM_CHAR);
    // With Alt the release is a system message too, and the window has no handler for that, so
    // nothing is expected after WM_SYSKEYDOWN.
    if (c.downMessage == WM_KEYDOWN) expected.push_back(WM_KEYUP);
    EXPECT_EQ(wnd.Messages(), expected);
    ASSERT_FALSE(wnd.seen.empty());
    EXPECT_EQ(wnd.seen[0].wParam, static_cast<WPARAM>(c.vk));
    if (c.character) {
      // The character sits between down and up, hence index 1.
      EXPECT_EQ(wnd.seen[1].wParam, static_cast<WPARAM>(c.character));
    }
  }
}

TEST(GuiWindowTest, SizeCloseAndDestroyFollowTheWindowsSequence) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(200, 150));
  HWND hwnd = wnd.m_hWnd;
  // The first size follows directly after "create", and type 0 is SIZE_RESTORED. The client area
  // has the full size asked for, here and after the move, with nothing taken off for caption or
  // border.
  EXPECT_EQ(wnd.events[1], "size 0 200x150");
  wnd.MoveWindow(0, 0, 321, 123);
  EXPECT_EQ(wnd.events.back(), "size 0 321x123");
  CRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 321);
  EXPECT_EQ(client.Height(), 123);

  // A close handler that refuses keeps the window.
  wnd.closeAllowed = false;
  SimulateCloseRequest(hwnd);
  EXPECT_EQ(wnd.events.back(), "close");
  EXPECT_TRUE(::IsWindow(hwnd));

  wnd.closeAllowed = true;
  wnd.events.clear();
  SimulateCloseRequest(hwnd);
  // The close is asked first, the window then goes, and the C++ object hears of it last, when the
  // handle is no longer valid.
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"close", "destroy", "post-nc-destroy"}));
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  // A stale handle is refused, not followed.
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 1, 1, 0), 0);
  EXPECT_FALSE(::PostMessage(hwnd, WM_APP + 1, 1, 0));
}

TEST(GuiWindowTest, SentMessagesRunAtOncePostedOnesInOrderAndTimersTick) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  wnd.events.clear();
  EXPECT_TRUE(wnd.PostMessage(WM_APP + 1, 1));
  EXPECT_TRUE(wnd.PostMessage(WM_APP + 1, 2));
  // Runs ahead of the two messages posted earlier, because sending calls the handler directly and
  // does not go through the queue.
  EXPECT_EQ(wnd.SendMessage(WM_APP + 1, 3), 6);
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"custom 3"}));
  PumpWaitingMessages();
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"custom 3", "custom 1", "custom 2"}));

  // Messages posted to a window that is gone before they arrive are dropped.
  {
    RecordingWnd other;
    ASSERT_TRUE(other.CreateTop());
    // Still in the queue when the window is destroyed on the next line, so the pump meets a
    // message whose target is gone.
    other.PostMessage(WM_APP + 1, 9);
    other.DestroyWindow();
    PumpWaitingMessages();
    EXPECT_EQ(std::count(other.events.begin(), other.events.end(), "custom 9"), 0);
  }

  EXPECT_TRUE(wnd.SetTimer(7, 5, nullptr));
  // Waits in slices of 5 ms and stops at the third tick. The 200 rounds only keep a dead timer
  // from hanging the test.
  for (int i = 0; i < 200 && wnd.timerTicks < 3; ++i) PumpMessagesFor(5);
  EXPECT_EQ(wnd.timerTicks, 3);
  // Six periods of the 5 ms timer: one that was still alive would tick again in this time.
  PumpMessagesFor(30);
  EXPECT_EQ(wnd.timerTicks, 3);  // killed by its third tick
}

// A timer callback has no parameter for the caller's own data, so the target window is passed
// through this global.
HWND g_pumpTarget = nullptr;
// Stops its timer first, so the input is produced once. Escape comes last: when the pump reports
// it, the click and the letter have already been offered and must have been held back.
void TypeDuringThePump(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  SimulateClick(g_pumpTarget, 5, 5);
  SimulateKey(g_pumpTarget, 'A', 0, "a");
  SimulateKey(g_pumpTarget, VK_ESCAPE);
}

TEST(GuiWindowTest, PaintPumpOfALongOperationHoldsInputBackAndNotesEscape) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop());
  PumpWaitingMessages();
  wnd.seen.clear();
  // With no input waiting the answer is FALSE, so a later TRUE must come from the simulated
  // Escape.
  EXPECT_FALSE(PumpPaintsWatchingEscape());
  g_pumpTarget = wnd.m_hWnd;
  // With no window given, the system picks the timer's id. The callback receives that id and uses
  // it to stop the timer.
  ASSERT_NE(::SetTimer(nullptr, 0, 1, TypeDuringThePump), 0u);
  BOOL escape = FALSE;
  // Plays the long operation: short pieces of work with a paint pump between them. The limit of
  // 500 ends the loop if Escape is never noticed.
  for (int i = 0; i < 500 && !escape; ++i) {
    ::Sleep(1);
    escape = PumpPaintsWatchingEscape();
  }
  EXPECT_TRUE(escape);
  EXPECT_TRUE(Without(wnd.seen, WM_MOUSEMOVE).empty());
  // Afterwards input arrives again.
  SimulateKey(wnd, 'B', 0, "b");
  EXPECT_FALSE(wnd.seen.empty());
}

TEST(GuiWindowTest, CaptureCursorAndChildren) {
  RecordingWnd parent;
  ASSERT_TRUE(parent.CreateTop(300, 200));
  RecordingWnd child;
  // The child lies 10 right and 10 down in its parent and measures 100 by 50. Its id of 42 is how
  // GetDlgItem finds it.
  ASSERT_TRUE(child.Create(AfxRegisterWndClass(CS_DBLCLKS), "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60),
                           &parent, 42));
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(parent.GetDlgItem(42), &child);
  EXPECT_EQ(child.GetDlgCtrlID(), 42);

  // A parent that decides the cursor decides for its children too.
  HCURSOR cross = ::LoadCursor(nullptr, IDC_CROSS);
  // The child's own cursorToSet stays null, so its handler falls through to the base class, which
  // lets the parent answer first.
  parent.cursorToSet = cross;
  SimulateMouse(child, kMouseMove, 0, 5, 5);
  EXPECT_EQ(::GetCursor(), cross);
  parent.cursorToSet = nullptr;
  SimulateMouse(child, kMouseMove, 0, 6, 6);
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));

  // With the capture, input outside goes to the capturing window.
  child.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &child);
  child.seen.clear();
  SimulateMouse(parent, kMousePress, MK_LBUTTON, 200, 150);
  ASSERT_FALSE(child.seen.empty());
  EXPECT_EQ(child.seen.back().message, static_cast<UINT>(WM_LBUTTONDOWN));
  // The press was at x = 200 in the parent and the child starts at x = 10, so the child sees 190,
  // a point beyond its own width.
  EXPECT_EQ(GET_X_LPARAM(child.seen.back().lParam), 190);
  ::ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  EXPECT_EQ(child.events.back(), "capture lost");
  SimulateMouse(parent, kMouseRelease, MK_LBUTTON, 200, 150);

  // Destroying the parent takes the child with it.
  HWND childHandle = child.m_hWnd;
  parent.DestroyWindow();
  EXPECT_FALSE(::IsWindow(childHandle));
  EXPECT_EQ(child.m_hWnd, nullptr);
}

// ---- commands ----

enum { kCmdA = 100, kCmdB, kCmdRangeFirst = 110, kCmdRangeLast = 119, kCmdPass = 120, kCmdNone = 130 };

class CommandTarget : public CCmdTarget {
 public:
  std::vector<UINT> ran;

 protected:
  afx_msg void OnA() { ran.push_back(kCmdA); }
  afx_msg void OnRange(UINT id) { ran.push_back(id); }
  // Notes the id even though it declines the command, so the test can tell "ran but passed on"
  // from "never found".
  afx_msg BOOL OnPass(UINT id) {
    ran.push_back(id);
    return FALSE;  // lets routing go on
  }
  afx_msg void OnUpdateA(CCmdUI* ui) {
    ui->Enable(FALSE);
    ui->SetCheck(1);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandTarget, CCmdTarget)
  ON_COMMAND(kCmdA, OnA)
  ON_UPDATE_COMMAND_UI(kCmdA, OnUpdateA)
  ON_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, OnRange)
  ON_COMMAND_EX(kCmdPass, OnPass)
END_MESSAGE_MAP()

class RecordingCmdUI : public CCmdUI {
 public:
  // -1 means that nobody called the setter, which differs from an explicit FALSE or 0.
  int enabled = -1;
  int checked = -1;
  void Enable(BOOL on) override {
    enabled = on;
    // Tells DoUpdate that a handler has already decided. Without it the default rule, enabled if a
    // command handler exists, would override the handler's choice.
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check) override { checked = check; }
};

TEST(GuiWindowTest, CommandMapsFindHandlersAndUpdateStates) {
  CommandTarget target;
  EXPECT_TRUE(target.OnCmdMsg(kCmdA, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(kCmdRangeFirst + 3, CN_COMMAND, nullptr, nullptr));
  // FALSE although OnPass runs, because its own FALSE means that the command is still looking for
  // a taker. The list below shows that it was called.
  EXPECT_FALSE(target.OnCmdMsg(kCmdPass, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(kCmdNone, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(target.ran, (std::vector<UINT>{kCmdA, kCmdRangeFirst + 3, kCmdPass}));

  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    int enabled;
    int checked;
  };
  const Case cases[] = {
      {kCmdA, TRUE, FALSE, 1},             // its update handler decides
      {kCmdRangeFirst, TRUE, TRUE, -1},    // a command handler and no update handler: enabled
      {kCmdNone, TRUE, FALSE, -1},         // nobody takes it: greyed
      {kCmdNone, FALSE, -1, -1},           // unless the caller keeps such items
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    RecordingCmdUI ui;
    ui.m_nID = c.id;
    ui.DoUpdate(&target, c.disableIfNoHandler);
    EXPECT_EQ(ui.enabled, c.enabled);
    EXPECT_EQ(ui.checked, c.checked);
  }
  target.ran.clear();
  RecordingCmdUI probe;
  probe.m_nID = kCmdA;
  probe.DoUpdate(&target, TRUE);
  EXPECT_TRUE(target.ran.empty());  // asking for the state never runs the command
}

// ---- the application loop ----

class IdleApp : public CWinApp {
 public:
  std::vector<LONG> idleCounts;
  CWnd* poked = nullptr;
  int pokesPosted = 0;
  // TRUE asks for another idle step and FALSE says that there is no more work. In each of the
  // first three rounds, step 1 posts a message, which ends the round early. The fourth round posts
  // nothing, reaches step 2 and asks the loop to quit with code 5.
  BOOL OnIdle(LONG count) override {
    idleCounts.push_back(count);
    CWinApp::OnIdle(count);
    if (count == 1 && pokesPosted < 3) {
      ++pokesPosted;
      poked->PostMessage(WM_APP + 2);
    }
    if (count == 2) ::PostQuitMessage(5);
    return count < 2;
  }
};

class PokeWnd : public CWnd {
 public:
  int pokes = 0;

 protected:
  afx_msg LRESULT OnPoke(WPARAM, LPARAM) {
    ++pokes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PokeWnd, CWnd)
  ON_MESSAGE(WM_APP + 2, OnPoke)
END_MESSAGE_MAP()

TEST(GuiWindowTest, IdleRunsWhenTheQueueIsEmptyAndRestartsAfterEachMessage) {
  IdleApp app;
  ASSERT_TRUE(app.InitApplication());
  PokeWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "poke", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50,
                           nullptr, nullptr));
  app.m_pMainWnd = &wnd;
  // Has to be set before Run, since OnIdle posts through this pointer without testing it.
  app.poked = &wnd;
  EXPECT_EQ(app.Run(), 5);
  EXPECT_EQ(wnd.pokes, 3);
  // Each message ends the idle round and the next starts from zero; the round that
  // answers FALSE is the last before the loop waits.
  EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 0, 1, 0, 1, 0, 1, 2}));
  // The window is destroyed before the application at the end of the scope, so the application
  // must not keep pointing to it.
  app.m_pMainWnd = nullptr;
}

}  // namespace

// ---- the rubber band ----

#include "platform/mfc/CRectTracker.h"

namespace {

// Plays the user's part while the tracker's own loop runs.
class DriverWnd : public CWnd {
 public:
  HWND target = nullptr;
  bool cancel = false;

 protected:
  // Runs from inside the tracker's loop. The first move is only a waypoint. The second ends at
  // (60, 40), where the button is released or Escape is pressed.
  afx_msg LRESULT OnDrive(WPARAM, LPARAM) {
    SimulateMouse(target, kMouseMove, MK_LBUTTON, 30, 25);
    SimulateMouse(target, kMouseMove, MK_LBUTTON, 60, 40);
    if (cancel)
      SimulateKey(target, VK_ESCAPE);
    else
      SimulateMouse(target, kMouseRelease, MK_LBUTTON, 60, 40);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DriverWnd, CWnd)
  ON_MESSAGE(WM_APP + 3, OnDrive)
END_MESSAGE_MAP()

TEST(GuiWindowTest, RubberBandFollowsTheMouseInItsOwnLoop) {
  RecordingWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(200, 150));
  DriverWnd driver;
  // Never shown. It exists only to have a queue target whose handler runs while the tracker is
  // busy.
  ASSERT_TRUE(driver.CreateEx(0, AfxRegisterWndClass(0), "driver", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  driver.target = wnd.m_hWnd;
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    driver.cancel = cancel;
    wnd.seen.clear();
    CRectTracker tracker;
    // Posted and not sent, so it waits until the tracker starts to fetch messages. Sent, it would
    // play the whole drag before tracking had begun.
    driver.PostMessage(WM_APP + 3);
    // Does not return until the drag ends. The given point stands for the button press, which is
    // why the driver simulates no press of its own.
    BOOL moved = tracker.TrackRubberBand(&wnd, CPoint(70, 50));
    EXPECT_EQ(moved, cancel ? FALSE : TRUE);
    if (!cancel) {
      // Normalized: the press was below and right of the release.
      EXPECT_EQ(tracker.m_rect, CRect(60, 40, 70, 50));
    }
    EXPECT_TRUE(wnd.seen.empty());  // the window's own handlers saw none of it
    EXPECT_EQ(::GetCapture(), nullptr);
  }
}

}  // namespace

namespace {

class DropWnd : public CWnd {
 public:
  std::vector<std::string> files;
  CPoint at;

 protected:
  // The index 0xFFFFFFFF asks for the number of files instead of a path. DragFinish releases the
  // drop handle, so it has to come after the last query.
  afx_msg void OnDropFiles(HDROP drop) {
    UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char path[MAX_PATH];
      ::DragQueryFile(drop, i, path, MAX_PATH);
      files.emplace_back(path);
    }
    ::DragQueryPoint(drop, &at);
    ::DragFinish(drop);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DropWnd, CWnd)
  ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST(GuiWindowTest, DroppedFilesArriveOnlyWhereTheyAreAccepted) {
  DropWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                           nullptr, nullptr));
  // The window has not yet asked for drops, so nothing may arrive. The second drop, after
  // DragAcceptFiles, shows that the handler itself works.
  SimulateFileDrop(wnd, {"/tmp/a.lyc"}, 5, 6);
  EXPECT_TRUE(wnd.files.empty());
  wnd.DragAcceptFiles(TRUE);
  SimulateFileDrop(wnd, {"/tmp/a.lyc", "/tmp/b.dvh"}, 5, 6);
  EXPECT_EQ(wnd.files, (std::vector<std::string>{"/tmp/a.lyc", "/tmp/b.dvh"}));
  EXPECT_EQ(wnd.at, CPoint(5, 6));
}

}  // namespace
