// Without a windowing backend, as on a machine without a display, window calls fail
// cleanly: no window is made, a handle is no window, and what needs no screen still works.
#include <gtest/gtest.h>

#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/Menus.h"
#include "platform/win32/Windows.h"

namespace {

// Leaves every message to the default handling. Its address is what the class lookup is compared
// with.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

TEST(NoDisplay, NoWindowIsMadeAndNoHandleIsAWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "NoDisplayTestWindow";
  ASSERT_NE(RegisterClass(&wc), 0);
  WNDCLASS found{};
  // The lower-case spelling finds the class, so class names match without regard to case.
  EXPECT_TRUE(GetClassInfo(nullptr, "nodisplaytestwindow", &found));
  EXPECT_EQ(found.lpfnWndProc, &PlainProc);

  HWND window = CreateWindowEx(0, "NoDisplayTestWindow", "A window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                               nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(window, nullptr);
  // The address of a live local: not null, yet no window. The calls below have to recognise that
  // from the handle alone.
  HWND notAWindow = reinterpret_cast<HWND>(&found);
  EXPECT_FALSE(IsWindow(notAWindow));
  EXPECT_FALSE(ShowWindow(notAWindow, SW_SHOW));
  // Filled with non-zero values so that the zero in rect.right further down proves the failing
  // calls cleared it, and not that it started out empty.
  RECT rect{1, 2, 3, 4};
  EXPECT_FALSE(GetClientRect(notAWindow, &rect));
  EXPECT_FALSE(GetUpdateRect(notAWindow, &rect, FALSE));
  EXPECT_EQ(rect.right, 0);
  EXPECT_EQ(SendMessage(notAWindow, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(PostMessage(notAWindow, WM_CLOSE, 0, 0));
  EXPECT_EQ(SetTimer(notAWindow, 1, 10, nullptr), 0u);
  EXPECT_EQ(GetParent(notAWindow), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  HMENU menu = CreateMenu();
  EXPECT_FALSE(SetMenu(notAWindow, menu));
  // SetMenu refused the menu, so it still belongs to the test and is destroyed here.
  DestroyMenu(menu);
  EXPECT_EQ(GetMenu(notAWindow), nullptr);
  PumpMessagesFor(5);
  EXPECT_FALSE(PumpWaitingMessages());
}

TEST(NoDisplay, WhatNeedsNoScreenStillAnswers) {
  // Starts at 7 so that the 0 checked below must have been written by the call.
  POINT point{7, 7};
  EXPECT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);

  // System cursors are handles of their own, the same each time.
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR sizeWe = LoadCursor(nullptr, IDC_SIZEWE);
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow, sizeWe);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  // SetCursor returns the cursor it replaces. Putting the old one back therefore yields sizeWe and
  // leaves the state as it was found.
  HCURSOR before = SetCursor(sizeWe);
  EXPECT_EQ(SetCursor(before), sizeWe);
  // With nothing to read images, image bytes make no cursor.
  const BYTE png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_EQ(CreateCursorFromImage(png, sizeof png, 0, 0), nullptr);
}

TEST(NoDisplay, DialogsAndMenusAnswerAsCancelled) {
  // The list of recorded dialogs outlives a test. Clearing it first makes the count of 1 mean this
  // dialog, and clearing it afterwards leaves nothing for later tests.
  ClearRecordedFileDialogs();
  CFileDialog dialog(TRUE, "crs", nullptr, OFN_FILEMUSTEXIST, "Courses (*.crs)|*.crs||");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(RecordedFileDialogs().size(), 1u);
  ClearRecordedFileDialogs();

  ClearRecordedPopupMenus();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 100, "Item");
  // With TPM_RETURNCMD the result is the id of the chosen item; 0 means that none was chosen, so
  // 100 must not come back.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), 0);
  DestroyMenu(menu);
  ClearRecordedPopupMenus();
}

// As the framework's: a menu object destroys the menu it holds, with its pop-ups, unless the
// menu was detached first.
TEST(NoDisplay, AMenuObjectDestroysItsMenuUnlessDetached) {
  // The handles are copied out of the block because they are checked after both menu objects are
  // gone.
  HMENU held = nullptr, popup = nullptr, kept = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    popup = CreatePopupMenu();
    // Appending with MF_POPUP hands the pop-up to the menu, so it must disappear along with it.
    AppendMenu(menu.m_hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Popup");
    held = menu.m_hMenu;
    CMenu other;
    ASSERT_TRUE(other.CreateMenu());
    // Detach gives the handle up to the caller. The destructor of other then leaves it alone, and
    // the test has to destroy it at the end.
    kept = other.Detach();
  }
  EXPECT_FALSE(IsMenu(held));
  EXPECT_FALSE(IsMenu(popup));
  EXPECT_TRUE(IsMenu(kept));
  DestroyMenu(kept);
}

// Counts its ExitInstance calls and returns 3, a value that can be told apart from the usual 0
// when it comes back through Run.
class NoDisplayApp : public CWinApp {
 public:
  int exited = 0;
  int ExitInstance() override {
    ++exited;
    return 3;
  }
};

TEST(NoDisplay, AnApplicationLoopEndsAtOnce) {
  NoDisplayApp app;
  // Run has to come back without waiting for a message, and its result is what ExitInstance
  // returned.
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(app.exited, 1);
}

}  // namespace
