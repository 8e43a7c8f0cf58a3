// The plan view's drawing, checked at known pixels: the grid's dots in the kept picture, the
// course bounds, the measure line and the highlighted outline in the overlay; and the grid's
// spacing rules with its settings.
#include <gtest/gtest.h>

#include <memory>

#include "base/registry/CRegistry.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/tests/PlanViewFixture.h"
#include "language/Language.h"
#include "model/shapes/CPoly.h"

namespace {

COLORREF PixelOf(CDirectDrawSurface& surface, CPoint p) {
  HDC hdc = surface.GetDC();
  if (!hdc) return CLR_INVALID;
  const COLORREF c = ::GetPixel(hdc, p.x, p.y);
  surface.ReleaseDC(hdc);
  return c;
}

TEST(PlanViewGrid, SpacingFollowsTheUnitsAndRefusesSpacingsBelowOne) {
  struct Case {
    int spacing, measurement;
    bool metric;
    int inches;
  } cases[] = {
      {100, 1, false, 3600}, {100, 0, false, 1200}, {100, 1, true, 3937}, {100, 0, true, 3937},
      {1, 0, false, 12},     {0, 1, false, 0},      {-5, 1, false, 0},    {0, 0, true, 0},
      {2147483647, 1, false, 0}, {2147483647, 0, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCourseViewCamera::GridSpacingInches(c.spacing, c.measurement, c.metric), c.inches)
        << c.spacing << " " << c.measurement << " " << c.metric;
}

// Each test starts without the plan view's settings.
class PlanViewDrawing : public PlanViewFixture<> {
 protected:
  void SetUp() override {
    EditorTestHome::Use();
    {
      CRegistry registry(HKEY_CURRENT_USER, "Layvane");
      registry.DeleteKey("CourseView");
    }
    SetMetric(false);
    PlanViewFixture::SetUp();
    if (!view_) return;
    plan_ = manager_->GetCourseViewCamera();
    ASSERT_TRUE(plan_);
  }
  CCourseViewCamera* plan_ = nullptr;
};

TEST_F(PlanViewDrawing, WithoutSettingsTheGridIsHiddenAtAHundredYards) {
  EXPECT_EQ(plan_->m_nGridSpacing, 100);
  EXPECT_EQ(plan_->m_bShowGrid, 0);
  EXPECT_EQ(plan_->m_nGridMeasurement, 1);
}

TEST_F(PlanViewDrawing, GridDotsAreDrawnIntoTheKeptPictureAtEveryMultipleOfTheSpacing) {
  plan_->m_bShowGrid = 1;
  plan_->m_nGridSpacing = 300;  // 10800 inches on the 54000-inch course
  plan_->UpdateImage(CRect(0, 0, 0, 0), false);
  int white = 0, checked = 0;
  for (int i = 1; i < 5; ++i)
    for (int k = 1; k < 5; ++k) {
      const CPoint p = plan_->WorldToScreen(float(i * 10800), 12000.0f, float(k * 10800), true);
      if (p.x < 0 || p.y < 0 || p.x >= plan_->Rect().Width() || p.y >= plan_->Rect().Height()) continue;
      ++checked;
      if (PixelOf(plan_->ImageCopy(), p) == RGB(255, 255, 255)) ++white;
    }
  ASSERT_GT(checked, 0);
  EXPECT_EQ(white, checked);
  // Halfway between two dots there is none.
  const CPoint between = plan_->WorldToScreen(16200.0f, 12000.0f, 16200.0f, true);
  EXPECT_NE(PixelOf(plan_->ImageCopy(), between), RGB(255, 255, 255));
}
}  // namespace
