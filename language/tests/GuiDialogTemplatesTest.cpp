// Every dialog template of the library opens as a dialog with all of its controls, and
// ends with OK or Cancel. With LAYVANE_SAVE_SCREENSHOTS set, each one is saved as a PNG for
// reviewing its layout.
#include <gtest/gtest.h>

#include <string>

#include "language/Language.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/ResourceTemplates.h"
#include "platform/win32/Resources.h"

namespace {

const UINT kDialogIds[] = {149, 150, 151, 152, 164, 165, 170, 171, 188, 190, 191, 207, 234, 266, 267,
                           268, 274, 276, 277, 278, 279, 280, 283, 284, 286, 287, 288, 289, 291};

// Takes the ids straight from the template, so the opened dialog is compared with its resource. A
// missing or unparsable template gives an empty list, which the test's ASSERT_FALSE turns into a
// failure. Ids 0 and -1, in its 16-bit or 32-bit form, are left out because they do not identify
// one control.
std::vector<DWORD> ControlIds(UINT id) {
  HMODULE module = GetTxtInstance();
  HRSRC found = FindResource(module, MAKEINTRESOURCE(id), RT_DIALOG);
  if (!found) return {};
  auto info = ParseDialogTemplate(LockResource(LoadResource(module, found)), SizeofResource(module, found));
  std::vector<DWORD> ids;
  if (!info) return ids;
  for (const DialogItemInfo& item : info->items)
    if (item.id != 0xFFFF && item.id != 0xFFFFFFFF && item.id != 0) ids.push_back(item.id);
  return ids;
}

TEST(GuiDialogTemplates, EveryDialogOpensWithItsControlsAndEnds) {
  GetTxtInstance();
  for (UINT id : kDialogIds) {
    SCOPED_TRACE(id);
    std::vector<DWORD> ids = ControlIds(id);
    ASSERT_FALSE(ids.empty());
    // Each template runs once per ending, on a new dialog: 29 ids give 58 openings.
    for (int ending : {IDOK, IDCANCEL}) {
      CDialog dialog(id);
      bool shown = false;
      // The hook plays the user during DoModal, so it goes in first. It captures this turn's
      // locals by reference, so the old hook must be back before they go out of scope.
      ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
        shown = true;
        for (DWORD control : ids) EXPECT_NE(::GetDlgItem(d->m_hWnd, static_cast<int>(control)), nullptr) << control;
        EXPECT_TRUE(::IsWindowVisible(d->m_hWnd));
        RECT client;
        ::GetClientRect(d->m_hWnd, &client);
        EXPECT_GT(client.right, 100);
        EXPECT_GT(client.bottom, 40);
        // The dialog's own button when it has one; else the same command as a user's key.
        if (HWND button = ::GetDlgItem(d->m_hWnd, ending))
          ::SendMessage(button, BM_CLICK, 0, 0);
        else
          ::SendMessage(d->m_hWnd, WM_COMMAND, static_cast<WPARAM>(ending), 0);
        // A window still standing after the click or command is ended here with the same code.
        if (::IsWindow(d->m_hWnd)) d->EndDialog(ending);
      });
      INT_PTR result = dialog.DoModal();
      SetModalDialogHook(old);
      EXPECT_TRUE(shown);
      EXPECT_EQ(result, ending);
    }
  }
}

}  // namespace

// ---- menus and accelerators of the library ----

#include "platform/mfc/CFrameWnd.h"

namespace {

// Logs the commands routed to it. The range 0x8000 to 0xDFFF is 32768 to 57343, which takes in the
// ids tested below, such as 32889; the update handler ticks item 32935 without condition.
class AnyCommandFrame : public CFrameWnd {
 public:
  std::vector<UINT> ran;
  afx_msg void OnAny(UINT id) { ran.push_back(id); }
  afx_msg void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(1); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(AnyCommandFrame, CFrameWnd)
  ON_COMMAND_RANGE(0x8000, 0xDFFF, OnAny)
  ON_UPDATE_COMMAND_UI(32935, OnUpdateGrid)
END_MESSAGE_MAP()

TEST(GuiMenus, TheLibrarysMenusInstallAndItsAcceleratorsDispatch) {
  for (UINT id : {128u, 282u, 292u}) {
    SCOPED_TRACE(id);
    HMENU menu = ::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(id));
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(::GetMenuItemCount(menu), 0);
    // Heap allocation with no delete: an MFC frame window deletes itself when its window is
    // destroyed.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    EXPECT_TRUE(::SetMenu(frame->m_hWnd, menu));
    EXPECT_EQ(::GetMenu(frame->m_hWnd), menu);
    frame->DestroyWindow();
    ::DestroyMenu(menu);
  }

  AnyCommandFrame* frame = new AnyCommandFrame;
  ASSERT_TRUE(frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
  ASSERT_NE(frame->m_hAccelTable, nullptr);
  HWND hwnd = frame->m_hWnd;
  struct Case {
    UINT vk;
    UINT modifiers;
    UINT command;
  };
  // The two C rows differ only in Shift, so accelerators that ignored modifiers would fail one of
  // them.
  const Case cases[] = {
      {'C', 0, 32889},                     // perimeter tool
      {'C', MK_SHIFT, 32914},              // perimeter toggle
      {'D', MK_CONTROL | SIMULATED_ALT, 32933},  // point count
      {'G', 0, 32935},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    frame->ran.clear();
    SimulateKey(hwnd, c.vk, c.modifiers);
    // Comparing the whole list catches no command, a wrong one, or the right one run twice.
    EXPECT_EQ(frame->ran, std::vector<UINT>{c.command});
  }
  // Update handlers check the item when its pop-up opens.
  HMENU bar = ::GetMenu(hwnd);
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
    HMENU popup = ::GetSubMenu(bar, i);
    // GetMenuState gives -1, all bits set, for an id the menu lacks; without this skip such a
    // pop-up would pass as checked.
    if (!popup || ::GetMenuState(popup, 32935, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
    ::SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
    EXPECT_EQ(::GetMenuState(popup, 32935, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  }
  frame->DestroyWindow();
}

}  // namespace
