// The land tools' dialogs open headless and answer scripted input: the height field with its
// "+" and "-", the slider, the limits and the messages; the flatten method remembered; Apply
// of the Smooth dialog; the Randomize Terrain presets and their store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/registry/CRegistry.h"
#include "language/Language.h"
#include "model/land/CLandEditor.h"
#include "model/land/dialogs/CChangeElevationDlg.h"
#include "model/land/dialogs/CFlattenLandDlg.h"
#include "model/land/dialogs/CLandDialogs.h"
#include "model/land/dialogs/CRandomizeTerrainDlg.h"
#include "model/land/dialogs/CSmoothDlg.h"
#include "model/shapes/CAreaShape.h"
#include "model/tests/LandTestUtil.h"
#include "platform/mfc/CDialog.h"
#include "platform/testsupport/TestHome.h"
#include "platform/win32/MessageBox.h"

namespace {

// Drives the land dialogs as a user would: a callback is installed as the modal hook, the dialog
// runs, and the earlier hook is put back. Inside the callback the helpers type, press buttons and
// read texts by control id. The Change Elevation tests go through the editor, which calls back
// into the host to run the dialog while the preview is on. Remembered choices live in statics and
// the registry, so tests that rely on one set it first.
INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  const INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

// The id must belong to a control of the dialog, since the looked-up item is used unchecked.
CString TextOf(CDialog* d, int id) {
  CString text;
  d->GetDlgItem(id)->GetWindowText(text);
  return text;
}

// Sends one character at a time, so the field can accept or swallow each by itself; SetWindowText
// would replace the whole text at once.
void Type(CDialog* d, int id, const char* text) {
  HWND edit = ::GetDlgItem(d->m_hWnd, id);
  for (const char* p = text; *p; ++p) {
    const char one[2] = {*p, 0};
    SimulateKey(edit, 0, 0, one);
  }
}

// SendMessage returns after the click has been handled, so a check on the next line already sees
// its effect.
void Press(CDialog* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }

class NoTerrainHost : public CLandDialogHost {
 public:
  CTerrain* GetRootTerrain() override { return nullptr; }
};

struct LandDialogs : ::testing::Test {
  void SetUp() override {
    TestHome::Use("land-dialogs");
    GetTxtInstance();
    // The unit setting outlives a test, so it starts as feet here and is put back in TearDown even
    // after a test that switched to metres.
    SetMetric(false);
    ClearRecordedMessageBoxes();
  }
  void TearDown() override { SetMetric(false); }
  NoTerrainHost host;
  CLandEditor editor{&host};
};

// The editor takes preview heights only while its preview is on; a dialog test turns it on
// through an elevation change whose dialog is this test's.
struct PreviewHost : NoTerrainHost {
  // Must be set before the editor is asked to change an elevation: calling an empty std::function
  // throws.
  std::function<INT_PTR(CLandEditor&)> dialog;
  CTerrain* pRoot = nullptr;
  CTerrain* GetRootTerrain() override { return pRoot; }
  INT_PTR RunChangeElevation(CLandEditor& e, CPaneCamera*, UINT) override { return dialog(e); }
};

// A flat course with a ring-shaped land shape chosen; its Change Elevation dialog is the test's.
struct ElevationCourse {
  ElevationCourse() {
    landtest::MakeCourse(root, 20000.0f, 200, 2, [](float, float) { return 0.0f; });
    preview.pRoot = &root;
    landtest::MakeRingShape(shape, 10000, 10000, 2000, 12);
    land.SetShape(&shape, TRUE);
  }
  // Members are built in this order: the terrain takes the document's address and the editor the
  // host's, so each comes after what it points to.
  FakeCourseDocument doc{20000, 20000};
  CTerrain root{&doc};
  PreviewHost preview;
  CLandEditor land{&preview};
  CAreaShape shape;
};

TEST_F(LandDialogs, ChangeElevationTypesSlidesAndKeepsItsLimits) {
  ElevationCourse course;
  PreviewHost& preview = course.preview;
  CLandEditor& land = course.land;
  std::vector<float> seen;
  INT_PTR result = 0;
  // The callback runs inside ChangeElevation below and writes to the locals captured by reference,
  // which are checked once that call returns.
  preview.dialog = [&](CLandEditor& e) {
    CChangeElevationDlg dialog(nullptr, &e, nullptr);
    dialog.SetStatusText(59017);
    result = RunModal(dialog, [&](CDialog* d) {
      auto* dlg = static_cast<CChangeElevationDlg*>(d);
      EXPECT_STREQ(TextOf(d, 1162), "Using one land shape.");
      EXPECT_STREQ(TextOf(d, 1180), "feet");
      EXPECT_STREQ(TextOf(d, 1136), "0.5");
      // Preview heights are in inches: 0.5 feet times 12 is 6.
      EXPECT_FLOAT_EQ(e.GetPreviewHeight(), 6.0f);
      // "-" turns the change down without entering the text; "+" turns it up again.
      Type(d, 1136, "-");
      EXPECT_STREQ(TextOf(d, 1136), "0.5");
      // Direction 1 is down and goes with button 1104; the text keeps its positive number and the
      // preview carries the sign.
      EXPECT_EQ(dlg->GetDirection(), 1);
      EXPECT_EQ(d->IsDlgButtonChecked(1104), BST_CHECKED);
      EXPECT_FLOAT_EQ(e.GetPreviewHeight(), -6.0f);
      Type(d, 1136, "+");
      EXPECT_EQ(d->IsDlgButtonChecked(1103), BST_CHECKED);
      EXPECT_FLOAT_EQ(e.GetPreviewHeight(), 6.0f);
      // Letters are swallowed, a second point too.
      d->GetDlgItem(1136)->SetWindowText("");
      // The x and the second point drop out, leaving 1.25 feet, which previews as 15 inches.
      Type(d, 1136, "1x.2.5");
      EXPECT_STREQ(TextOf(d, 1136), "1.25");
      EXPECT_FLOAT_EQ(e.GetPreviewHeight(), 15.0f);
      // The slider at 200.
      auto* slider = static_cast<CSliderCtrl*>(d->GetDlgItem(1022));
      slider->SetPos(200);
      // Moving the slider from code sends no notification, so the scroll message a drag would
      // cause is sent by hand, with the position in the high word.
      d->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 200), reinterpret_cast<LPARAM>(slider->m_hWnd));
      EXPECT_STREQ(TextOf(d, 1136), "7.75");
      // Nothing, then too much, then the reset value.
      d->GetDlgItem(1136)->SetWindowText("");
      // An empty field is refused with the first message and the dialog stays open, so the script
      // can go on.
      Press(d, IDOK);
      d->GetDlgItem(1136)->SetWindowText("150");
      Press(d, IDOK);
      EXPECT_STREQ(TextOf(d, 1136), "120.00");
      // Taken before the last OK, this shows that the reset to 120 feet has already reached the
      // preview, as 1440 inches.
      seen.push_back(e.GetPreviewHeight());
      Press(d, IDOK);
    });
    return result;
  };
  // The two refusals open their boxes inside the call below, so their answers have to be queued
  // beforehand.
  ScriptMessageBoxAnswers({IDOK, IDOK});
  land.ChangeElevation(nullptr, CLandEditor::kMakeHill);
  EXPECT_EQ(result, IDOK);
  std::vector<std::string> messages;
  for (const MessageBoxRequest& r : RecordedMessageBoxes()) messages.push_back(r.text);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "You must specify a height greater than zero.");
  EXPECT_EQ(messages[1],
            "You have specified a value that exceeds the maximum height limit.  The height has been reset to the "
            "maximum allowable elevation change.");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FLOAT_EQ(seen[0], 1440.0f);
  // After OK the preview height stays in place; the Cancel case further down sets it back to 0.
  EXPECT_FLOAT_EQ(land.GetPreviewHeight(), 1440.0f);

  // In metres, and Cancel: the preview goes back to 0.
  SetMetric(true);
  preview.dialog = [&](CLandEditor& e) {
    CChangeElevationDlg dialog(nullptr, &e, nullptr);
    return RunModal(dialog, [&](CDialog* d) {
      EXPECT_STREQ(TextOf(d, 1180), "Meters");
      EXPECT_STREQ(TextOf(d, 1136), "0.2");
      d->GetDlgItem(1136)->SetWindowText("36.58");  // the shown limit is accepted
      // 36.58 m divided by 0.0254 is 1440.157 inches, slightly over the 1440 of the limit in feet.
      // The limit as shown in metres is rounded up and must still be accepted.
      EXPECT_NEAR(e.GetPreviewHeight(), 1440.157f, 0.01f);
      Press(d, IDCANCEL);
      EXPECT_EQ(e.GetPreviewHeight(), 0.0f);
    });
  };
  land.ChangeElevation(nullptr, CLandEditor::kMakeHill);
}

TEST_F(LandDialogs, TheHeightFieldKeepsTheClipboardAndUndoKeys) {
  ElevationCourse course;
  PreviewHost& preview = course.preview;
  CLandEditor& land = course.land;
  preview.dialog = [&](CLandEditor& e) {
    CChangeElevationDlg dialog(nullptr, &e, nullptr);
    return RunModal(dialog, [&](CDialog* d) {
      HWND field = ::GetDlgItem(d->m_hWnd, 1136);
      // The Control modifier marks these as commands, which the field has to let through although
      // it swallows letters typed as text.
      auto keys = [&](UINT key) { SimulateKey(field, key, MK_CONTROL); };
      d->GetDlgItem(1136)->SetWindowText("12.5");
      ::SendMessage(field, EM_SETSEL, 0, -1);
      keys('C');
      keys('X');
      EXPECT_STREQ(TextOf(d, 1136), "");
      keys('V');
      keys('V');
      // Pasting twice gives a text with two points, so pasted text is not held to the single point
      // that typing is.
      EXPECT_STREQ(TextOf(d, 1136), "12.512.5");
      keys('Z');
      // Checks that undo changed the text, without fixing how much one undo takes back.
      EXPECT_STRNE(TextOf(d, 1136), "12.512.5");
      Press(d, IDCANCEL);
    });
  };
  land.ChangeElevation(nullptr, CLandEditor::kMakeHill);
}

TEST_F(LandDialogs, FlattenLandRemembersTheMethodChosenWithOk) {
  // The static is shared by all dialogs of the process, so it is reset to keep earlier runs from
  // deciding the outcome.
  CFlattenLandDlg::s_nLastMethod = 0;
  // Indexed by method number: method 2 is button 1138 and method 3 is button 1139.
  const int radios[] = {1137, 1104, 1138, 1139};
  for (int method : {2, 3}) {
    CFlattenLandDlg dialog;
    EXPECT_EQ(RunModal(dialog, [&](CDialog* d) {
                SimulateClick(::GetDlgItem(d->m_hWnd, radios[method]), 3, 3);
                Press(d, IDOK);
              }),
              IDOK);
    EXPECT_EQ(dialog.m_nMethod, method);
    EXPECT_EQ(CFlattenLandDlg::s_nLastMethod, method);
  }
  CFlattenLandDlg cancelled;
  RunModal(cancelled, [&](CDialog* d) {
    // The dialog opens on method 3, left by the last OK above. Choosing 1137 and cancelling must
    // not replace it.
    EXPECT_EQ(d->IsDlgButtonChecked(1139), BST_CHECKED);
    SimulateClick(::GetDlgItem(d->m_hWnd, 1137), 3, 3);
    Press(d, IDCANCEL);
  });
  EXPECT_EQ(CFlattenLandDlg::s_nLastMethod, 3);
}

TEST_F(LandDialogs, SmoothAppliesEachPressAndRemembersTheAmount) {
  CSmoothDlg::s_nRememberedAmount = 1;
  CSmoothDlg dialog;
  int applied = 0;
  EXPECT_EQ(RunModal(dialog, [&](CDialog* d) {
              auto* slider = static_cast<CSliderCtrl*>(d->GetDlgItem(1021));
              EXPECT_EQ(slider->GetPos(), 1);
              slider->SetPos(5);
              // Button 1029 applies without closing the dialog, so it can be pressed repeatedly.
              for (int k = 0; k < 3; ++k) Press(d, 1029);
              // Read before OK, so the 5 comes from applying and not from closing the dialog.
              applied = static_cast<CSmoothDlg*>(d)->m_nAmount;
              Press(d, IDOK);
            }),
            IDOK);
  EXPECT_EQ(applied, 5);
  EXPECT_EQ(CSmoothDlg::s_nRememberedAmount, 5);
  CSmoothDlg next;
  RunModal(next, [&](CDialog* d) {
    EXPECT_EQ(static_cast<CSliderCtrl*>(d->GetDlgItem(1021))->GetPos(), 5);
    Press(d, IDCANCEL);
  });
}

TEST_F(LandDialogs, RandomizeTerrainPresetsCustomAndTheStoredChoice) {
  {
    // The inner scope closes the key before the dialog reads the stored preset; 2 opens it with
    // button 1225 checked and slider 1222 at 50.
    CRegistry registry(HKEY_CURRENT_USER, "Layvane");
    ASSERT_TRUE(registry.Valid());
    registry.SetLong("RandomTerrain", 2u);
  }
  {
    CRandomizeTerrainDlg dialog;
    EXPECT_EQ(RunModal(dialog, [&](CDialog* d) {
                EXPECT_EQ(d->IsDlgButtonChecked(1225), BST_CHECKED);
                EXPECT_EQ(static_cast<CSliderCtrl*>(d->GetDlgItem(1222))->GetPos(), 50);
                EXPECT_STREQ(TextOf(d, IDOK), "Next");
                // A slider moved after a preset selects Custom and keeps the values.
                auto* slider = static_cast<CSliderCtrl*>(d->GetDlgItem(1220));
                slider->SetPos(70);
                d->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70), reinterpret_cast<LPARAM>(slider->m_hWnd));
                EXPECT_EQ(d->IsDlgButtonChecked(1260), BST_CHECKED);
                Press(d, IDOK);
              }),
              IDOK);
    EXPECT_FLOAT_EQ(dialog.GetSeverity(), 0.5f);
    // The moved slider's 70 becomes 0.7, while the severity keeps the 0.5 it had from the preset.
    EXPECT_FLOAT_EQ(dialog.GetChangeArea(), 0.7f);
  }
  EXPECT_EQ(CRandomizeTerrainDlg::ReadStoredPreset(), CRandomizeTerrainDlg::kCustom);
  {
    // Flat disables the sliders and ends as if cancelled, and is remembered.
    CRandomizeTerrainDlg dialog;
    EXPECT_EQ(RunModal(dialog, [&](CDialog* d) {
                SimulateClick(::GetDlgItem(d->m_hWnd, 1223), 3, 3);
                EXPECT_FALSE(d->GetDlgItem(1222)->IsWindowEnabled());
                // Going to another preset and back shows that Flat's disabling is undone, and that
                // this preset puts the slider at 100.
                SimulateClick(::GetDlgItem(d->m_hWnd, 1226), 3, 3);
                EXPECT_TRUE(d->GetDlgItem(1222)->IsWindowEnabled());
                EXPECT_EQ(static_cast<CSliderCtrl*>(d->GetDlgItem(1222))->GetPos(), 100);
                SimulateClick(::GetDlgItem(d->m_hWnd, 1223), 3, 3);
                // OK on Flat ends the dialog with IDCANCEL, yet the choice is stored, as the check
                // after this block shows.
                Press(d, IDOK);
              }),
              IDCANCEL);
  }
  EXPECT_EQ(CRandomizeTerrainDlg::ReadStoredPreset(), CRandomizeTerrainDlg::kFlat);
}

}  // namespace
