// The land tools on the sample course, through the plan view's window and the Tools menu as a
// user would: a land shape drawn with clicks and selected, a hill, smooth and flatten each
// answered in its dialog, the terrain checked and Ctrl+Z putting the ground back; the forest
// tool filling the shape; the grid settings changing the grid drawn; the point-count outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/dialogs/PlanViewDialogs.h"
#include "editor/tests/SampleCourseFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "editor/view/ViewCommands.h"
#include "base/utils/Random.h"
#include "model/land/dialogs/CChangeElevationDlg.h"
#include "model/land/dialogs/CFlattenLandDlg.h"
#include "model/land/dialogs/CSmoothDlg.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/objects/ObjectFill.h"
#include "model/testsupport/TerrainCheck.h"
#include "platform/mfc/CDialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows.h"

namespace {

using sample_course::Bytes;
constexpr int kHeightEdit = 1136;
constexpr int kSmoothApply = 1029;
constexpr int kGridDistanceEdit = 1167;

// The dialog the next modal run opens is answered by the test, then the hook is put back.
class AnswerDialogs {
 public:
  explicit AnswerDialogs(std::function<void(CDialog*)> answer) : old_(SetModalDialogHook(std::move(answer))) {}
  ~AnswerDialogs() { SetModalDialogHook(old_); }

 private:
  ModalDialogHook old_;
};

void Press(CDialog* d, int id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }

// The land tools seed the random detail they add from the clock; a fixed seed makes each
// run add the same detail, so a comparison that passes once passes every time.
unsigned int FixedSeed() { return 1u; }

class LandTools : public sample_course::SampleCourse {
 protected:
  LandTools() : oldSeed_(SetRandomizeSeedSource(FixedSeed)) {}
  ~LandTools() override { SetRandomizeSeedSource(oldSeed_); }
  bool Enabled(UINT id) { return viewcmd::Query(*view_, id).enabled; }
  void Menu(UINT id) {
    harness_->Command(id);
    PumpWaitingMessages();
  }

  // The ground over a grid round the shape, its rim included.
  std::vector<float> Heights(float half) {
    std::vector<float> h;
    for (int i = -6; i <= 6; ++i)
      for (int k = -6; k <= 6; ++k) h.push_back(doc_->GetGroundHeight(x_ + i * half / 5, z_ + k * half / 5));
    return h;
  }
  // Heights back within two inches: an undo puts the recorded heights back, while the detail
  // the tool added to carry the new surface stays in the mesh.
  static void ExpectSameGround(const std::vector<float>& a, const std::vector<float>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], 2.0f) << k;
  }

  // A land shape drawn on open ground and selected by a click inside it.
  void DrawSelectedSquare(float half) {
    ASSERT_TRUE(FindOpenGround(half, &x_, &z_));
    DrawSquare(x_, z_, half);
    ASSERT_EQ(Shapes().GetSize(), 1);
    Click(At(x_, z_));
    ASSERT_TRUE(Shapes()[0].AllPointsSelected());
  }

  float x_ = 0, z_ = 0;
  RandomizeSeedSource oldSeed_;
};

TEST_F(LandTools, HillSmoothAndFlattenChangeTheTerrainAndCtrlZPutsTheGroundBack) {
  constexpr float kHalf = 1800.0f;
  EXPECT_FALSE(Enabled(viewcmd::ID_TOOLS_HILL));
  EXPECT_FALSE(Enabled(viewcmd::ID_TOOLS_SMOOTH));
  DrawSelectedSquare(kHalf);
  for (UINT id : {viewcmd::ID_TOOLS_HILL, viewcmd::ID_TOOLS_BUNKER, viewcmd::ID_TOOLS_SLOPE, viewcmd::ID_TOOLS_SMOOTH,
                  viewcmd::ID_TOOLS_FLATTEN})
    EXPECT_TRUE(Enabled(id)) << id;
  const CAreaShape drawnShape(Shapes()[0]);
  const std::vector<float> flat = Heights(kHalf);
  const float ground = doc_->GetGroundHeight(x_, z_);
  const auto makeHill = [&] {
    AnswerDialogs answer([](CDialog* d) {
      ASSERT_NE(dynamic_cast<CChangeElevationDlg*>(d), nullptr);
      d->GetDlgItem(kHeightEdit)->SetWindowText("10");
      Press(d, IDOK);
    });
    Menu(viewcmd::ID_TOOLS_HILL);
  };

  // Make a Hill, ten feet typed into its dialog: the middle rises, the rim stays.
  makeHill();
  EXPECT_GT(doc_->GetGroundHeight(x_, z_) - ground, 60.0f);
  EXPECT_NEAR(doc_->GetGroundHeight(x_ + 1.2f * kHalf, z_), flat[size_t(12 * 13 + 6)], 1.0f);
  landtest::ExpectValidTerrain(Root());
  ASSERT_TRUE(doc_->CanUndo());
  Undo();
  landtest::ExpectValidTerrain(Root());
  ExpectSameGround(Heights(kHalf), flat);
  ASSERT_EQ(Shapes().GetSize(), 1);
  for (int k = 0; k < drawnShape.GetSize(); ++k) EXPECT_EQ(Shapes()[0][k].x, drawnShape[k].x);

  makeHill();
  const std::vector<float> hill = Heights(kHalf);
  const float top = doc_->GetGroundHeight(x_, z_);
  EXPECT_GT(top - ground, 60.0f);

  // Smooth: one Apply, Done; the ground moves, and Ctrl+Z puts the hill back.
  Shapes()[0].SelectAllPoints();
  ASSERT_TRUE(Enabled(viewcmd::ID_TOOLS_SMOOTH));
  {
    AnswerDialogs answer([](CDialog* d) {
      ASSERT_NE(dynamic_cast<CSmoothDlg*>(d), nullptr);
      Press(d, kSmoothApply);
      Press(d, IDOK);
    });
    Menu(viewcmd::ID_TOOLS_SMOOTH);
  }
  landtest::ExpectValidTerrain(Root());
  const std::vector<float> smoothed = Heights(kHalf);
  float moved = 0;
  for (size_t k = 0; k < hill.size(); ++k) moved = std::max(moved, std::abs(smoothed[k] - hill[k]));
  EXPECT_GT(moved, 1.0f);
  Undo();
  landtest::ExpectValidTerrain(Root());
  ExpectSameGround(Heights(kHalf), hill);

  // Flatten at the minimum height: the top comes down; Ctrl+Z puts it back.
  Shapes()[0].SelectAllPoints();
  {
    AnswerDialogs answer([](CDialog* d) {
      auto* flatten = dynamic_cast<CFlattenLandDlg*>(d);
      ASSERT_NE(flatten, nullptr);
      flatten->m_nMethod = CFlattenLandDlg::kMinimum;
      d->EndDialog(IDOK);
    });
    Menu(viewcmd::ID_TOOLS_FLATTEN);
  }
  landtest::ExpectValidTerrain(Root());
  EXPECT_LT(doc_->GetGroundHeight(x_, z_), top - 60.0f);
  Undo();
  landtest::ExpectValidTerrain(Root());
  ExpectSameGround(Heights(kHalf), hill);
}

TEST_F(LandTools, RoughenChangesTheGroundInsideTheShapeAndCtrlZPutsItBack) {
  constexpr float kHalf = 1800.0f;
  DrawSelectedSquare(kHalf);
  const std::vector<float> before = Heights(kHalf);
  plan_->RoughenLand();
  landtest::ExpectValidTerrain(Root());
  const std::vector<float> rough = Heights(kHalf);
  float moved = 0;
  for (size_t k = 0; k < rough.size(); ++k) moved = std::max(moved, std::abs(rough[k] - before[k]));
  EXPECT_GT(moved, 0.1f);
  Undo();
  landtest::ExpectValidTerrain(Root());
  ExpectSameGround(Heights(kHalf), before);
}

TEST_F(LandTools, TwoSelectedShapesGiveTheHillAnInnerShape) {
  ASSERT_TRUE(FindOpenGround(1800.0f, &x_, &z_));
  DrawSquare(x_, z_, 600.0f);
  DrawSquare(x_, z_, 1800.0f);
  ASSERT_EQ(Shapes().GetSize(), 2);
  for (int k = 0; k < 2; ++k) Shapes()[k].SelectAllPoints();
  EXPECT_TRUE(Enabled(viewcmd::ID_TOOLS_HILL));
  EXPECT_FALSE(Enabled(viewcmd::ID_TOOLS_SMOOTH));
  const float ground = doc_->GetGroundHeight(x_, z_);
  CString status;
  {
    AnswerDialogs answer([&](CDialog* d) {
      d->GetDlgItem(1162)->GetWindowText(status);
      d->GetDlgItem(kHeightEdit)->SetWindowText("10");
      Press(d, IDOK);
    });
    Menu(viewcmd::ID_TOOLS_HILL);
  }
  EXPECT_STREQ(status, "Using two land shapes.");
  // Inside the inner shape the whole change, a plateau.
  EXPECT_NEAR(doc_->GetGroundHeight(x_, z_) - ground, 120.0f, 2.0f);
  landtest::ExpectValidTerrain(Root());
}

// The pixels of a pane's kept picture that its overlay drawing changes.
int OverlayPixels(CEditCamera& pane) {
  HDC hdc = pane.ImageCopy().GetDC();
  if (!hdc) return -1;
  const CRect r = pane.Rect();
  std::vector<COLORREF> before;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) before.push_back(::GetPixel(hdc, x, y));
  CDC dc;
  dc.Attach(hdc);
  pane.DrawOverlays(&dc);
  dc.Detach();
  int changed = 0;
  size_t k = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) changed += ::GetPixel(hdc, x, y) != before[k++];
  pane.ImageCopy().ReleaseDC(hdc);
  return changed;
}

TEST_F(LandTools, TheCameraWindowShowsTheElevationPreviewWhileTheDialogIsOpen) {
  constexpr float kHalf = 1800.0f;
  DrawSelectedSquare(kHalf);
  Menu(viewcmd::ID_WINDOW_CAMERA);
  CPerspectiveViewCamera* eye = view_->GetCameraManager()->GetPerspectiveCamera();
  ASSERT_NE(eye, nullptr);
  // High above the ground south of the shape, looking down across it.
  eye->SetElevation(1200.0f);
  eye->SetCameraPosition(x_, 0.0f, z_ - 4000.0f);
  eye->SetCameraDirection(0.0f, -0.3f, 1.0f);
  eye->SeatOnTerrain();
  eye->UpdateImage(CRect(0, 0, 0, 0), false);
  const float ground = doc_->GetGroundHeight(x_, z_);
  int whileOpen = -1;
  {
    AnswerDialogs answer([&](CDialog* d) {
      d->GetDlgItem(kHeightEdit)->SetWindowText("10");
      whileOpen = OverlayPixels(*eye);
      // For looking at the preview: LAYVANE_SAVE_SCREENSHOTS names a folder for the image.
      if (const char* folder = std::getenv("LAYVANE_SAVE_SCREENSHOTS"); folder && folder[0]) {
        PumpMessagesFor(100);
        EXPECT_TRUE(SaveWindowImage(harness_->frame->m_hWnd, std::string(folder) + "/elevation-preview.png"));
      }
      Press(d, IDCANCEL);
    });
    Menu(viewcmd::ID_TOOLS_HILL);
  }
  // The wireframe of the raised surface, drawn over the course.
  EXPECT_GT(whileOpen, 200);
  // Closed: the preview is gone and the ground as it was.
  eye->UpdateImage(CRect(0, 0, 0, 0), false);
  EXPECT_EQ(OverlayPixels(*eye), 0);
  EXPECT_NEAR(doc_->GetGroundHeight(x_, z_), ground, 1.0f);
}

TEST_F(LandTools, NothingSelectedOrACancelledDialogLeavesTheCourseAsItWas) {
  ASSERT_TRUE(FindOpenGround(1800.0f, &x_, &z_));
  DrawSquare(x_, z_, 1800.0f);
  Click(At(x_ + 6000.0f, z_));
  ASSERT_FALSE(Shapes()[0].HasSelectedPoints());
  const Bytes drawn = Stored();
  const float ground = doc_->GetGroundHeight(x_, z_);
  int opened = 0;
  AnswerDialogs answer([&](CDialog* d) {
    ++opened;
    d->EndDialog(IDCANCEL);
  });
  // Not selected: the commands do nothing, no dialog opens.
  for (UINT id : {viewcmd::ID_TOOLS_HILL, viewcmd::ID_TOOLS_SMOOTH, viewcmd::ID_TOOLS_FLATTEN}) Menu(id);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Stored(), drawn);
  // Selected, each dialog cancelled: the ground as it was.
  for (UINT id : {viewcmd::ID_TOOLS_HILL, viewcmd::ID_TOOLS_SMOOTH, viewcmd::ID_TOOLS_FLATTEN}) {
    Shapes()[0].SelectAllPoints();
    Menu(id);
    EXPECT_NEAR(doc_->GetGroundHeight(x_, z_), ground, 1.0f) << id;
  }
  EXPECT_EQ(opened, 3);
  landtest::ExpectValidTerrain(Root());
}

TEST_F(LandTools, TheForestToolFillsTheSelectedLandShape) {
  DrawSelectedSquare(1800.0f);
  CPoly outline(TRUE, FALSE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(plan_->GetSelectedLandShapeOutline(outline));
  EXPECT_TRUE(outline.IsInside(x_, 0.0f, z_));
  EXPECT_FALSE(outline.IsInside(x_ + 4000.0f, 0.0f, z_));

  ASSERT_TRUE(Enabled(viewcmd::ID_TOOLS_FOREST));
  Menu(viewcmd::ID_TOOLS_FOREST);
  CForestTool* tool = GetObjectManager()->GetForestTool();
  ASSERT_NE(tool, nullptr);
  // An object of the course's own table chosen, as from the library window.
  ASSERT_GT(GetObjectManager()->GetInfoCount(), 0);
  const CLibObjectInfo* item = GetObjectManager()->GetInfo(0);
  GetObjectManager()->SetCurrentItem(item->m_library, item->m_nIndex, FALSE);
  tool->UseCatalogItem();
  ClearScriptedMessageBoxAnswers();
  const int before = Root().CountObjects(2);
  const int planted = tool->FillSelectedLandShape();
  EXPECT_GT(planted, 0);
  EXPECT_EQ(Root().CountObjects(2), before + planted);
  // Planted as one undo step.
  Undo();
  EXPECT_EQ(Root().CountObjects(2), before);
  Menu(viewcmd::ID_TOOLS_FOREST);
}

TEST_F(LandTools, ACrossingShapeHasNoOutlineToFill) {
  ASSERT_TRUE(FindOpenGround(1800.0f, &x_, &z_));
  Key('L');
  const CPoint first = At(x_ - 1800, z_ - 1800);
  Click(first);
  Click(At(x_ + 1800, z_ + 1800));
  Click(At(x_ + 1800, z_ - 1800));
  Click(At(x_ - 1800, z_ + 1800));
  Click(CPoint(first.x + 1, first.y));
  ASSERT_EQ(Shapes().GetSize(), 1);
  Shapes()[0].SelectAllPoints();
  CPoly outline(TRUE, FALSE, TRUE, FALSE, TRUE);
  EXPECT_FALSE(plan_->GetSelectedLandShapeOutline(outline));
}

TEST_F(LandTools, GridSettingsChangeTheGridDrawn) {
  plan_->m_bShowGrid = 1;
  plan_->m_nGridMeasurement = CGridSettingsDlg::kYards;
  plan_->m_nGridSpacing = 100;
  // A dot of a 50-yard grid that the 100-yard grid does not have.
  const float at = 1800.0f * 5;
  const CPoint p = plan_->WorldToScreen(at, doc_->GetGroundHeight(at, at), at, true);
  ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < plan_->Rect().Width() && p.y < plan_->Rect().Height());
  const auto white = [&] {
    plan_->UpdateImage(CRect(0, 0, 0, 0), false);
    HDC hdc = plan_->ImageCopy().GetDC();
    const COLORREF c = ::GetPixel(hdc, p.x, p.y);
    plan_->ImageCopy().ReleaseDC(hdc);
    return c == RGB(255, 255, 255);
  };
  EXPECT_FALSE(white());
  {
    AnswerDialogs answer([](CDialog* d) {
      d->GetDlgItem(kGridDistanceEdit)->SetWindowText("50");
      Press(d, IDOK);
    });
    Menu(viewcmd::ID_TOOLS_GRID_SETTINGS);
  }
  EXPECT_EQ(plan_->m_nGridSpacing, 50);
  EXPECT_TRUE(white());
  // Cancel keeps the spacing.
  {
    AnswerDialogs answer([](CDialog* d) {
      d->GetDlgItem(kGridDistanceEdit)->SetWindowText("500");
      d->EndDialog(IDCANCEL);
    });
    Menu(viewcmd::ID_TOOLS_GRID_SETTINGS);
  }
  EXPECT_EQ(plan_->m_nGridSpacing, 50);
}

TEST_F(LandTools, ThePointCountIndicatorOutlinesTheObjectsWithThatManyPointsInRed) {
  CObArray expected;
  Root().CollectByPointCount(20, expected);
  ASSERT_GT(expected.GetSize(), 0);
  plan_->ShowPointCountObjects(20);
  ASSERT_EQ(plan_->GetPointCountObjects().GetSize(), expected.GetSize());
  // The first outline point of the first object on screen is red once the overlay draws it.
  const CPoly& outline = static_cast<CTerrain*>(expected[0])->GetOutline();
  const TerrainVertex* v = outline.GetPoint(0);
  ASSERT_NE(v, nullptr);
  const CPoint p = plan_->WorldToScreen(v->x, v->y, v->z, true);
  const auto red = [&](bool draw) {
    plan_->UpdateImage(CRect(0, 0, 0, 0), false);
    HDC hdc = plan_->ImageCopy().GetDC();
    if (draw) plan_->DrawPointCountObjects(CDC::FromHandle(hdc));
    const COLORREF c = ::GetPixel(hdc, p.x, p.y);
    plan_->ImageCopy().ReleaseDC(hdc);
    return c == RGB(255, 0, 0);
  };
  EXPECT_TRUE(red(true));
  plan_->ShowPointCountObjects(0);
  EXPECT_EQ(plan_->GetPointCountObjects().GetSize(), 0);
  EXPECT_FALSE(red(true));
}

}  // namespace
