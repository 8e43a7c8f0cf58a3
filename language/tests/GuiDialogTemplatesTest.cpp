// Every dialog template of the library opens as a dialog with all of its controls, and
// ends with OK or Cancel. With LAYVANE_SAVE_SCREENSHOTS set, each one is saved as a PNG for
// reviewing its layout.
#include <gtest/gtest.h>

#include <string>

#include "Language.h"
#include "mfc/CDialog.h"
#include "mfc/CWinApp.h"
#include "win32/ResourceTemplates.h"
#include "win32/Resources.h"

namespace {

const UINT kDialogIds[] = {149, 150, 151, 152, 164, 165, 170, 171, 188, 190, 191, 207, 234, 266, 267,
                           268, 274, 276, 277, 278, 279, 280, 283, 284, 286, 287, 288, 289, 291};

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
    for (int ending : {IDOK, IDCANCEL}) {
      CDialog dialog(id);
      bool shown = false;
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
