// The Begin Session dialog shows the remembered choice and stores what the user confirms.
#include <gtest/gtest.h>

#include <functional>

#include "editor/tests/EditorTestHome.h"
#include "language/Language.h"
#include "editor/dialogs/BeginSessionDlg.h"
#include "editor/frame/SplashWnd.h"
#include "platform/mfc/CDialog.h"
#include "base/registry/CRegistry.h"

namespace {

constexpr int kRadios[] = {1256, 1257, 1258};

// Deletes the Settings key so that a case starts with nothing stored. A failed ASSERT_TRUE leaves
// only this helper; the calling test goes on.
void ForgetChoice() {
  EditorTestHome::Use();
  CRegistry registry(HKEY_CURRENT_USER, "Layvane");
  ASSERT_TRUE(registry.Valid());
  registry.DeleteKey("Settings");
}

// DoModal returns only once the dialog has ended, so the user's actions are handed over beforehand
// as a hook. The earlier hook is put back afterwards.
INT_PTR RunDialog(CBeginSessionDlg& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

// Gives 0 when no radio is checked. With two checked the test fails and the later id is returned.
int CheckedRadio(CDialog* d) {
  int checked = 0;
  for (int id : kRadios)
    if (d->IsDlgButtonChecked(id) == BST_CHECKED) {
      EXPECT_EQ(checked, 0) << "two choices checked";
      checked = id;
    }
  return checked;
}

TEST(BeginSessionDlg, ShowsTheStoredChoiceAndBeginKeepsIt) {
  ForgetChoice();
  GetTxtInstance();
  struct Case {
    int stored;  // 0: nothing stored
    int checked;
    // A value outside 1 to 3 shows the first radio yet survives Begin: stored 5 checks 1256 and 5
    // is kept. With nothing stored, Begin keeps 1.
    int kept;
  } cases[] = {{0, 1256, 1}, {1, 1256, 1}, {2, 1257, 2}, {3, 1258, 3}, {5, 1256, 5}, {-1, 1256, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ForgetChoice();
    if (c.stored) CBeginSessionDlg::StoreChoice(c.stored);
    CBeginSessionDlg dialog;
    INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
      EXPECT_EQ(CheckedRadio(d), c.checked);
      ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nChoice, c.kept);
    EXPECT_EQ(CBeginSessionDlg::ReadStoredChoice(), c.kept);
  }
}

TEST(BeginSessionDlg, ClickedChoiceIsStoredOnlyWhenConfirmed) {
  ForgetChoice();
  GetTxtInstance();
  // Starting from 2, the passes choose 1, 2 and 3, so each click moves away from the choice stored
  // before it.
  CBeginSessionDlg::StoreChoice(2);
  const int expected[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    CBeginSessionDlg dialog;
    RunDialog(dialog, [&](CDialog* d) {
      SimulateClick(::GetDlgItem(d->m_hWnd, kRadios[i]), 3, 3);
      EXPECT_EQ(CheckedRadio(d), kRadios[i]);
      ::SendMessage(::GetDlgItem(d->m_hWnd, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(dialog.m_nChoice, expected[i]);
    EXPECT_EQ(CBeginSessionDlg::ReadStoredChoice(), expected[i]);
  }
  // Closed without Begin: the click changes nothing stored.
  CBeginSessionDlg dialog;
  INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
    SimulateClick(::GetDlgItem(d->m_hWnd, kRadios[1]), 3, 3);
    ::SendMessage(d->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    // Ends the dialog if the cancel command left its window open; otherwise DoModal would not
    // return.
    if (::IsWindow(d->m_hWnd)) d->EndDialog(IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // The loop's last pass stored 3; the cancelled click was on 1257, which stands for 2.
  EXPECT_EQ(CBeginSessionDlg::ReadStoredChoice(), 3);
}

// The text library carries no splash picture, so the program's own is shown.
TEST(SplashWnd, WithoutAPictureInTheTextLibraryTheProgramsOwnIsUsed) {
  GetTxtInstance();
  CSize size = CSplashWnd::PictureSize();
  // PictureSize gives 0 x 0 when no picture loads, so these numbers also show that one was found.
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 250);
}

}  // namespace
