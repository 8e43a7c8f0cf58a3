// The New Course Wizard's window over a new course: its place, its tabs and hole list, the
// buttons each step allows, and Apply, Finish and the keys that must not close it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "editor/tests/WizardFixture.h"
#include "editor/view/LayvaneView.h"
#include "editor/wizard/NewCourseWizardDlg.h"
#include "platform/mfc/Controls.h"

namespace {

bool Enabled(CDialog* d, UINT id) { return ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, int(id))) != FALSE; }
bool Visible(CDialog* d, UINT id) { return ::IsWindowVisible(::GetDlgItem(d->m_hWnd, int(id))) != FALSE; }

class WizardWindow : public WizardCourse {
 protected:
  void SetUp() override {
    WizardCourse::SetUp();
    if (HasFatalFailure()) return;
    view_->ShowWizardWindow();
    window_ = view_->GetWizardWindow();
    ASSERT_TRUE(window_ && window_->m_hWnd);
    PumpWaitingMessages();
  }
  void Click(UINT id) { ::SendMessage(::GetDlgItem(window_->m_hWnd, int(id)), BM_CLICK, 0, 0); }
  void PickTab(int tab) {
    ::SendMessage(::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_TABS), TCM_SETCURSEL, WPARAM(tab), 0);
    window_->UpdateButtons();
  }
  CNewCourseWizardDlg* window_ = nullptr;
};

}  // namespace

TEST_F(WizardWindow, StandsAlongTheRightEdgeWithTheCatalogsTabsAndTheHoleList) {
  EXPECT_TRUE(window_->IsWindowVisible());
  ASSERT_EQ(window_->GetWizardView(), wizard_);
  CRect client, placed;
  view_->GetClientRect(&client);
  view_->ClientToScreen(&client);
  window_->GetWindowRect(&placed);
  // 275 pixels wide, or as wide as its controls were laid out; within the few pixels of the
  // window's frame.
  EXPECT_NEAR(placed.Width(), std::max(CEditorCameraManager::kWizardPanelWidth, window_->GetLayoutWidth()), 8);
  EXPECT_NEAR(placed.right, client.right, 8);
  EXPECT_NEAR(placed.top, client.top, 8);
  EXPECT_NEAR(placed.Height(), client.Height(), 8);
  HWND tabs = ::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_TABS);
  ASSERT_EQ(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 5);
  HWND holes = ::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_HOLES);
  EXPECT_EQ(::SendMessage(holes, CB_GETCOUNT, 0, 0), 18);
  EXPECT_EQ(::SendMessage(holes, CB_GETCURSEL, 0, 0), 0);
  ASSERT_TRUE(window_->GetPowerCatalog());
  ASSERT_EQ(window_->GetPowerCatalog()->GetPageCount(), 5);
  EXPECT_EQ(window_->GetPowerCatalog()->GetPage(1)->GetItemCount(), 2);
  // The menu command hides it and shows it again, on the hole being placed.
  wizard_->SetHole(4);
  view_->ToggleWizardWindow();
  EXPECT_FALSE(window_->IsWindowVisible());
  view_->ToggleWizardWindow();
  EXPECT_TRUE(window_->IsWindowVisible());
  EXPECT_EQ(wizard_->GetHole(), 4);
  EXPECT_EQ(::SendMessage(holes, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(WizardWindow, ButtonsFollowTheTabAndTheActiveStep) {
  window_->UpdateButtons();
  EXPECT_FALSE(Enabled(window_, CNewCourseWizardDlg::IDC_APPLY));
  EXPECT_FALSE(Enabled(window_, CNewCourseWizardDlg::IDC_DELETE));
  Drop(window_->GetItem(0, 0), 15000, 20000);
  window_->UpdateButtons();
  EXPECT_TRUE(Enabled(window_, CNewCourseWizardDlg::IDC_APPLY));
  EXPECT_TRUE(Enabled(window_, CNewCourseWizardDlg::IDC_DELETE));
  EXPECT_TRUE(Visible(window_, CNewCourseWizardDlg::IDC_HOLES));
  // The water tab hides the hole list; the hole step is not its step.
  PickTab(CWizardViewCamera::kTabWater);
  EXPECT_FALSE(Visible(window_, CNewCourseWizardDlg::IDC_HOLES));
  EXPECT_FALSE(Visible(window_, CNewCourseWizardDlg::IDC_HOLE_LABEL));
  EXPECT_FALSE(Enabled(window_, CNewCourseWizardDlg::IDC_APPLY));
  // The tree step without a shape to plant: Delete only.
  PickTab(CWizardViewCamera::kTabForest);
  wizard_->Activate(&wizard_->TreeStep());
  window_->UpdateButtons();
  EXPECT_FALSE(Enabled(window_, CNewCourseWizardDlg::IDC_APPLY));
  EXPECT_TRUE(Enabled(window_, CNewCourseWizardDlg::IDC_DELETE));
  Drop(window_->GetItem(4, 0), 35000, 35000);
  window_->UpdateButtons();
  EXPECT_TRUE(Enabled(window_, CNewCourseWizardDlg::IDC_APPLY));
}

TEST_F(WizardWindow, ApplyAndTheHoleListDriveTheWizardAndTheWizardMovesTheTabs) {
  HWND holes = ::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_HOLES);
  ::SendMessage(holes, CB_SETCURSEL, 6, 0);
  window_->SendMessage(WM_COMMAND, MAKEWPARAM(CNewCourseWizardDlg::IDC_HOLES, CBN_SELCHANGE), LPARAM(holes));
  EXPECT_EQ(wizard_->GetHole(), 6);
  Drop(window_->GetItem(0, 0), 15000, 20000);
  window_->UpdateButtons();
  Click(CNewCourseWizardDlg::IDC_APPLY);
  EXPECT_TRUE(Course().IsHoleComplete(6));
  // The wizard moves on to the next hole, and the list with it.
  EXPECT_EQ(::SendMessage(holes, CB_GETCURSEL, 0, 0), 7);
  // Water taken up switches to the water tab; a hole back to a hole tab.
  Drop(window_->GetItem(3, 1), 35000, 35000);
  wizard_->ApplyStep();
  EXPECT_TRUE(wizard_->SelectAt(PaneAt(35000, 35000)));
  EXPECT_EQ(window_->GetSelectedTab(), CWizardViewCamera::kTabWater);
  const D3DVECTOR pin = *Course().m_pins[6].GetAt(3);
  EXPECT_TRUE(wizard_->SelectAt(PaneAt(pin.x, pin.z)));
  EXPECT_EQ(window_->GetSelectedTab(), 0);
}

TEST_F(WizardWindow, EscapeAndClosingLeaveItOpenAndFinishAsksThenEndsTheWizard) {
  MSG escape{};
  escape.hwnd = window_->m_hWnd;
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  EXPECT_TRUE(window_->PreTranslateMessage(&escape));
  window_->SendMessage(WM_CLOSE);
  PumpWaitingMessages();
  EXPECT_TRUE(window_->IsWindowVisible());
  // Finish, answered No: nothing changes. Opening a course asks the same first, and opens
  // nothing while the wizard stays.
  ScriptMessageBoxAnswers({IDNO});
  Click(CNewCourseWizardDlg::IDC_FINISH);
  EXPECT_TRUE(manager_->IsWizardViewShown());
  EXPECT_TRUE(window_->IsWindowVisible());
  const std::filesystem::path other = folder_.Path() / "Other.lyc";
  std::ofstream(other) << "not read";
  ScriptMessageBoxAnswers({IDNO});
  EXPECT_FALSE(doc_->OnOpenDocument(other.c_str()));
  EXPECT_TRUE(manager_->IsWizardViewShown());
  ClearRecordedMessageBoxes();
  ScriptMessageBoxAnswers({IDYES});
  Click(CNewCourseWizardDlg::IDC_FINISH);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("close the New Course Wizard"), std::string::npos);
  EXPECT_FALSE(manager_->IsWizardViewShown());
  EXPECT_FALSE(window_->IsWindowVisible());
  EXPECT_EQ(window_->GetWizardView(), nullptr);
  // Without the wizard, Escape is the window's again.
  EXPECT_FALSE(window_->PreTranslateMessage(&escape));
}

TEST_F(WizardWindow, SizingKeepsTheButtonsAtTheBottom) {
  CRect before, button;
  window_->GetClientRect(&before);
  ::GetWindowRect(::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_FINISH), &button);
  window_->ScreenToClient(&button);
  const int gap = before.bottom - button.bottom;
  CRect outer;
  window_->GetWindowRect(&outer);
  window_->SetWindowPos(nullptr, outer.left, outer.top, outer.Width(), outer.Height() - 120, SWP_NOZORDER);
  PumpWaitingMessages();
  CRect after;
  window_->GetClientRect(&after);
  ::GetWindowRect(::GetDlgItem(window_->m_hWnd, CNewCourseWizardDlg::IDC_FINISH), &button);
  window_->ScreenToClient(&button);
  EXPECT_LT(after.Height(), before.Height());
  EXPECT_EQ(after.bottom - button.bottom, gap);
}
