// New courses: the starting grid of points, and the New Course and Course Properties dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/dialogs/CoursePropertiesDlg.h"
#include "editor/dialogs/PlanViewDialogs.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/EditorTestHome.h"
#include "language/Language.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/MessageBox.h"

namespace {

INT_PTR RunDialog(CDialog& dialog, const std::function<void(CDialog*)>& user) {
  ModalDialogHook old = SetModalDialogHook(user);
  const INT_PTR result = dialog.DoModal();
  SetModalDialogHook(old);
  return result;
}

// SendMessage returns only after the click is handled, so a caller can read m_nModalResult on the
// next line.
void Click(CDialog* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }

// Records the size it is asked for, in inches, and reports success without touching m_nWidth or
// m_nLength.
class CountingDoc : public CLayvaneDoc {
 public:
  int resizes = 0;
  int width = 0, length = 0;
  bool ResizeCourse(int w, int l) override {
    ++resizes;
    width = w;
    length = l;
    return true;
  }
};

}  // namespace

TEST(NewCourse, StartingPointsLieOnATwentyYardGridInsideTheCourse) {
  struct Case {
    int width, length;
    int edge, interior;
  } cases[] = {{54000, 54000, 300, 74 * 74}, {18000, 18000, 100, 24 * 24}, {18036, 18000, 102, 24 * 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
    TerrainVertexList vertices;
    // The return value counts the edge points alone; the list holds the interior ones as well.
    EXPECT_EQ(MakeNewCourseVertices(c.width, c.length, vertices), c.edge);
    EXPECT_EQ(static_cast<int>(vertices.size()) - c.edge, c.interior);
    for (const TerrainVertex& v : vertices) {
      EXPECT_GE(v.x, 0.1f);
      EXPECT_LE(v.x, c.width - 0.1f);
      EXPECT_GE(v.z, 0.1f);
      EXPECT_LE(v.z, c.length - 0.1f);
      EXPECT_EQ(v.y, 12000.0f);
    }
  }
}

TEST(CourseProperties, SizeLimitsAreCheckedHeightFirstAndOnlyAChangedSizeResizes) {
  EditorTestHome::Use();
  SetMetric(false);
  struct Case {
    int width, length;
    bool accepted;
    const char* message;  // of the refusal
    int resizes;
    int resizedLength;  // inches handed to the resize
  } cases[] = {
      {600, 700, true, nullptr, 0, 0},             // as shown: only the name changed
      {4000, 700, true, nullptr, 1, 25201},        // the largest width; the untouched length keeps its inches
      {4000, 701, true, nullptr, 1, 701 * 36},     // both changed
      {4001, 700, false, "width must be", 0, 0},   // one yard too wide
      {4001, 499, false, "height must be", 0, 0},  // both wrong: the height is told
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
    CountingDoc doc;
    // 700 yards and one inch: the dialog shows 700.
    doc.m_nWidth = 600 * 36;
    doc.m_nLength = 700 * 36 + 1;
    CCoursePropertiesDlg dialog(CCoursePropertiesDlg::IDD_PROPERTIES);
    dialog.m_pDocument = &doc;
    // The dialog's fields are in yards, the document's in inches.
    dialog.m_nWidth = 600;
    dialog.m_nLength = 700;
    ClearRecordedMessageBoxes();
    const INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
      ::SetDlgItemText(d->m_hWnd, 1158, "Renamed");
      ::SetDlgItemText(d->m_hWnd, 1157, std::to_string(c.width).c_str());
      ::SetDlgItemText(d->m_hWnd, 1156, std::to_string(c.length).c_str());
      Click(d, IDOK);
      // A refused OK leaves the dialog open, so Cancel ends it and gives the IDCANCEL expected
      // below.
      if (d->m_nModalResult != IDOK) Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(doc.resizes, c.resizes);
    if (c.resizes) {
      EXPECT_EQ(doc.width, c.width * 36);
      EXPECT_EQ(doc.length, c.resizedLength);
    }
    if (c.message) {
      // Exactly one message, even when both sizes are wrong; the assertion also guards the [0]
      // below.
      ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
      EXPECT_NE(RecordedMessageBoxes()[0].text.find(c.message), std::string::npos);
      EXPECT_NE(RecordedMessageBoxes()[0].text.find("4000"), std::string::npos);
    }
  }
}

TEST(CourseProperties, NewCourseDialogIgnoresEscapeAndRemembersTheWizardChoice) {
  EditorTestHome::Use();
  // Whatever choice was stored before, at least one of the two passes has to change it.
  for (int useWizard : {0, 1}) {
    {
      CCoursePropertiesDlg dialog(CCoursePropertiesDlg::IDD_NEW_COURSE);
      dialog.m_bNewCourse = true;
      dialog.m_nWidth = 1500;
      dialog.m_nLength = 1500;
      const INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
        // Escape reaches a Windows dialog as IDCANCEL; a result still at -1 means it stayed open.
        d->SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(d->m_nModalResult, -1);
        ::CheckDlgButton(d->m_hWnd, 1259, useWizard ? BST_CHECKED : BST_UNCHECKED);
        Click(d, IDOK);
      });
      EXPECT_EQ(result, IDOK);
    }
    // This dialog is not run, so the remembered choice must already be there after construction.
    CCoursePropertiesDlg next(CCoursePropertiesDlg::IDD_NEW_COURSE);
    EXPECT_EQ(next.m_bUseWizard, useWizard);
  }
}

TEST(PlanViewDialogs, PointCountSliderStaysInRangeAndDrivesTheHighlight) {
  EditorTestHome::Use();
  CPointCountDlg dialog;
  std::vector<int> shown;
  dialog.m_showPointCountObjects = [&](int threshold) { shown.push_back(threshold); };
  RunDialog(dialog, [&](CDialog* d) {
    HWND slider = ::GetDlgItem(d->m_hWnd, 1163);
    for (int position : {100, 70000, 40000}) {
      ::SendMessage(slider, TBM_SETPOS, TRUE, position);
      // TBM_SETPOS sends the parent no notification, so the scroll message is sent by hand. Its
      // high word is zero, so the position has to come from the slider itself.
      d->SendMessage(WM_HSCROLL, SB_THUMBPOSITION, reinterpret_cast<LPARAM>(slider));
    }
    char text[16] = "";
    ::GetDlgItemText(d->m_hWnd, 1164, text, sizeof text);
    EXPECT_STREQ(text, "40000");
    Click(d, IDOK);
  });
  // The first value, 32000, is reported before any move; then 100 is raised to 2000 and 70000 cut
  // to 65535.
  EXPECT_EQ(shown, (std::vector<int>{32000, 2000, 65535, 40000}));
}

TEST(PlanViewDialogs, GridSpacingBelowOneIsRefused) {
  EditorTestHome::Use();
  SetMetric(false);
  for (const char* spacing : {"0", "-5", "25"}) {
    SCOPED_TRACE(spacing);
    CGridSettingsDlg dialog;
    dialog.m_nDistance = 10;
    dialog.m_nUnit = CGridSettingsDlg::kYards;
    const INT_PTR result = RunDialog(dialog, [&](CDialog* d) {
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, 1169)));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, 1191)));
      ::SetDlgItemText(d->m_hWnd, 1167, spacing);
      Click(d, IDOK);
      // EndDialog closes the dialog directly when OK was refused.
      if (d->m_nModalResult != IDOK) d->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result == IDOK, std::string(spacing) == "25");
  }
  EXPECT_EQ(ClampGridSpacing(0), 1);
  EXPECT_EQ(ClampGridSpacing(-3), 1);
  EXPECT_EQ(ClampGridSpacing(5000000), CGridSettingsDlg::kLargestSpacing);
}
