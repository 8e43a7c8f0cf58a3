// The plan view's navigation against camera values worked out by hand: zoom to fit, zoom in
// and out at a click with their limits, zoom to a dragged rectangle, scrolling by steps and
// the hand-scroll pan. The pane maps pixels to the ground linearly here, 10 inches a pixel
// about the camera, so that each value can be worked out on paper; there is no terrain, so
// the ground stands at 12000 everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/tests/PlanViewFixture.h"

namespace {

constexpr float kInchesPerPixel = 10.0f;

class LinearPlan : public CCourseViewCamera {
 public:
  LinearPlan(CDisplay& display, CEditorCameraManager* manager, CViewDocument* document)
      : CCourseViewCamera(display, 1, 0, manager, document, 1.5707963f) {
    m_bStorePlacement = false;
  }
  TerrainVertex ScreenToWorld(const CPoint& p, bool) override {
    TerrainVertex v{};
    v.x = m_vPosition.x + (float(p.x) - float(m_Rect.Width()) / 2) * kInchesPerPixel;
    v.y = 12000.0f;
    v.z = m_vPosition.z - (float(p.y) - float(m_Rect.Height()) / 2) * kInchesPerPixel;
    return v;
  }
  void SetPane(int width, int height) { m_Rect = CRect(0, 0, width, height); }
  void Place(float x, float y, float z) { m_vPosition = D3DVECTOR(x, y, z); }
  const D3DVECTOR& Position() const { return m_vPosition; }
};

class PlanViewNavigation : public PlanViewFixture<> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    if (!view_) return;
    plan_ = std::make_unique<LinearPlan>(*manager_->GetDisplay(), manager_, &document_);
    plan_->SetPane(400, 400);
  }
  void TearDown() override {
    plan_.reset();
    PlanViewFixture::TearDown();
  }
  std::unique_ptr<LinearPlan> plan_;
};

TEST_F(PlanViewNavigation, ZoomToFitTakesTheLargerOfTheTwoFittingDistances) {
  struct Case {
    int width, length, paneWidth, paneHeight;
    float above;  // over the ground at the course centre
  } cases[] = {
      // A square course in a square pane: 27000 / tan(pi/8 - 0.015).
      {54000, 54000, 400, 400, 68053.41f},
      // Wide course, square pane: the width decides.
      {54000, 27000, 400, 400, 68053.41f},
      // Wide course, pane twice as wide: 13500 / tan(a) beats 27000 / tan(2a) = 28670.6.
      {54000, 27000, 800, 400, 34026.71f},
      // A pane three times as wide fits the length alone.
      {9000, 54000, 1200, 400, 68053.41f},
  };
  for (const Case& c : cases) {
    document_.width = c.width;
    document_.length = c.length;
    plan_->SetPane(c.paneWidth, c.paneHeight);
    plan_->Place(1.0f, 50000.0f, 1.0f);
    plan_->Navigate(11);
    EXPECT_FLOAT_EQ(plan_->Position().x, float(c.width / 2)) << c.width << "x" << c.length;
    EXPECT_FLOAT_EQ(plan_->Position().z, float(c.length / 2));
    EXPECT_NEAR(plan_->Position().y, 12000.0f + c.above, 0.05f) << c.paneWidth << "x" << c.paneHeight;
  }
}

TEST_F(PlanViewNavigation, ZoomInCentresOnTheClickAndStopsAboveTheGroundWithoutMovingAgain) {
  plan_->Place(27000.0f, 12300.0f, 27000.0f);
  // 300 above the ground: half of it is 150, below the lowest 250, so the camera stops at 250
  // and the clicked point (50 pixels right, 20 up) becomes the centre.
  plan_->ZoomAtPoint(9, 250, 180);
  EXPECT_FLOAT_EQ(plan_->Position().y, 12250.0f);
  EXPECT_FLOAT_EQ(plan_->Position().x, 27500.0f);
  EXPECT_FLOAT_EQ(plan_->Position().z, 27200.0f);
  EXPECT_NEAR(plan_->GetZoomStep(), 125.0f, 0.001f);
  // At the limit the camera neither descends nor re-centres.
  plan_->ZoomAtPoint(9, 0, 0);
  EXPECT_FLOAT_EQ(plan_->Position().x, 27500.0f);
  EXPECT_FLOAT_EQ(plan_->Position().y, 12250.0f);
}

TEST_F(PlanViewNavigation, ZoomOutStopsAtTwiceTheHighestView) {
  // 2 x (12000 + (27000 + 3600) / tan(pi/8)) on the 54000-inch course.
  const float limit = 2.0f * (12000.0f + 30600.0f / std::tan(0.39269908f));
  EXPECT_NEAR(limit, 171749.9f, 0.5f);
  plan_->Place(27000.0f, 20000.0f, 27000.0f);
  plan_->ZoomAtPoint(8, 200, 200);
  EXPECT_FLOAT_EQ(plan_->Position().y, 24000.0f);  // 8000 above, half of it added
  plan_->Place(27000.0f, 170000.0f, 27000.0f);
  plan_->ZoomAtPoint(8, 200, 200);
  EXPECT_NEAR(plan_->Position().y, limit, 0.5f);
  // Any other code leaves the camera alone.
  plan_->ZoomAtPoint(5, 0, 0);
  EXPECT_NEAR(plan_->Position().y, limit, 0.5f);
}

TEST_F(PlanViewNavigation, ScrollStepsTestTheEdgeBeforeTheStep) {
  // 20000 above the ground: a quarter of the ground width 2 x 20000 x tan(pi/8).
  const float step = 0.25f * 2.0f * 20000.0f * std::tan(0.39269908f);
  struct Case {
    int code;
    float x, z, expectX, expectZ;
  } cases[] = {
      {0, 1000.0f, 54000.0f, 1000.0f, 54000.0f},         // at the top edge: nothing
      {0, 1000.0f, 53999.0f, 1000.0f, 53999.0f + step},  // one inch inside: a whole step past it
      {1, 1000.0f, 0.0f, 1000.0f, 0.0f},
      {1, 1000.0f, 5000.0f, 1000.0f, 5000.0f - step},
      {2, 54000.0f, 100.0f, 54000.0f, 100.0f},
      {2, 100.0f, 100.0f, 100.0f + step, 100.0f},
      {3, 0.0f, 100.0f, 0.0f, 100.0f},
      {3, 9000.0f, 100.0f, 9000.0f - step, 100.0f},
      {7, 9000.0f, 100.0f, 9000.0f, 100.0f},
  };
  for (const Case& c : cases) {
    plan_->Place(c.x, 32000.0f, c.z);
    plan_->Navigate(c.code);
    EXPECT_NEAR(plan_->Position().x, c.expectX, 0.01f) << c.code;
    EXPECT_NEAR(plan_->Position().z, c.expectZ, 0.01f) << c.code;
    EXPECT_FLOAT_EQ(plan_->Position().y, 32000.0f);
  }
}

TEST_F(PlanViewNavigation, ZoomToRectFitsTheLongerSideOfTheRectangle) {
  plan_->SetPane(400, 200);
  plan_->Place(20000.0f, 40000.0f, 20000.0f);
  // 100 by 50 pixels = 1000 by 500 inches: the width fits, 500 / tan(pi/8) above the ground,
  // the camera over the rectangle's centre.
  plan_->ZoomToRect(CRect(200, 100, 300, 150));
  EXPECT_NEAR(plan_->Position().y, 12000.0f + 1207.107f, 0.01f);
  EXPECT_FLOAT_EQ(plan_->Position().x, 20500.0f);
  EXPECT_FLOAT_EQ(plan_->Position().z, 19750.0f);
  // A rectangle taller than wide fits its height; a tiny one stops 250 above the ground.
  plan_->Place(20000.0f, 40000.0f, 20000.0f);
  plan_->ZoomToRect(CRect(0, 0, 20, 100));
  EXPECT_NEAR(plan_->Position().y, 12000.0f + 500.0f / std::tan(0.39269908f), 0.01f);
  plan_->ZoomToRect(CRect(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(plan_->Position().y, 12250.0f);
}

TEST_F(PlanViewNavigation, TheHandScrollPanMakesTheCourseFollowTheMouse) {
  plan_->Place(20000.0f, 40000.0f, 20000.0f);
  plan_->PanByScreenDelta(100, 100, 150, 120);
  EXPECT_FLOAT_EQ(plan_->Position().x, 19500.0f);
  EXPECT_FLOAT_EQ(plan_->Position().z, 20200.0f);
  EXPECT_FLOAT_EQ(plan_->Position().y, 40000.0f);
  // Through the tool: press, drag, release.
  CEditorCameraManager* manager = manager_;
  manager->SetToolMode(CEditorCameraManager::kToolHandScroll);
  plan_->OnLButtonDown(0, CPoint(100, 100));
  plan_->OnMouseMove(MK_LBUTTON, CPoint(110, 90));
  EXPECT_EQ(plan_->GetScrollOffset(), CPoint(10, -10));
  plan_->OnLButtonUp(0, CPoint(110, 90));
  EXPECT_EQ(plan_->GetScrollOffset(), CPoint(0, 0));
  EXPECT_FLOAT_EQ(plan_->Position().x, 19400.0f);
  EXPECT_FLOAT_EQ(plan_->Position().z, 20100.0f);
  manager->SetToolMode(CEditorCameraManager::kToolSelect);
}

}  // namespace
