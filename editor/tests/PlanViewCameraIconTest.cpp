// The perspective view's camera icon in the plan view, through the view's window: its body
// dragged moves the camera over the ground at its height above it, its lens dragged turns it,
// a right click on the body opens its menu; and where its hit area ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "model/undo/CUndoStack.h"
#include "platform/win32/Menus.h"

namespace {

class PlanViewCameraIcon : public PlanViewFixture<StackDocument> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    if (!plan_) return;
    harness_->Command(viewcmd::ID_WINDOW_CAMERA);
    eye_ = manager_->GetPerspectiveCamera();
    ASSERT_TRUE(eye_);
    ASSERT_EQ(plan_->m_bShowCameraIcon, 1);
    // The icon at (600, 400), looking up the plan view (+z); the camera pane sits top left.
    Place(CPoint(600, 400), 0.0f, 0.0f, 1.0f);
  }
  void Place(CPoint at, float dx, float dy, float dz) {
    const TerrainVertex g = plan_->ScreenToWorld(at, true);
    eye_->SetCameraPosition(g.x, plan_->GroundAt(g.x, g.z) + eye_->GetElevation(), g.z);
    eye_->SetCameraDirection(dx, dy, dz);
    // Without terrain under it the camera's ground is the no-ground height, which the
    // screen point was not taken at: the icon stands where that height projects.
    o_ = plan_->WorldToScreen(g.x, plan_->GroundAt(g.x, g.z), g.z, true);
  }
  CPoint At(int dx, int dy) const { return CPoint(o_.x + dx, o_.y + dy); }
  void Drag(CPoint from, CPoint to) {
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }
  D3DVECTOR Position() {
    D3DVECTOR p;
    eye_->GetCameraPosition(p);
    return p;
  }
  D3DVECTOR Direction() {
    D3DVECTOR d;
    eye_->GetCameraDirection(d);
    return d;
  }

  CPerspectiveViewCamera* eye_ = nullptr;
  CPoint o_;
};

TEST_F(PlanViewCameraIcon, TheBodyAndTheLensAnswerUpToTheirEdges) {
  // Icon pixels from its origin, looking up: the body below, the lens above; the half pixel
  // and the truncation toward zero decide the last pixel on each side.
  const struct {
    int dx, dy;
    bool body, lens;
  } cases[] = {
      {0, 6, true, false},   {6, 12, true, false},  {-6, 12, true, false}, {7, 6, false, false},
      {0, 13, false, false}, {0, -3, false, true},  {-7, -6, false, true}, {7, -6, false, true},
      {0, -7, false, true},  {0, -8, false, false}, {8, -3, false, false}, {0, 0, true, true},
  };
  for (const auto& c : cases) {
    const CPoint p = At(c.dx, c.dy);
    EXPECT_EQ(plan_->HitTestCameraBody(p), c.body) << c.dx << "," << c.dy;
    EXPECT_EQ(plan_->HitTestCameraLens(p), c.lens) << c.dx << "," << c.dy;
    EXPECT_EQ(plan_->IsOverCameraIcon(p), c.body || c.lens) << c.dx << "," << c.dy;
  }
  // Turned to look along +x the lens points right on the screen.
  Place(CPoint(600, 400), 1.0f, 0.0f, 0.0f);
  EXPECT_TRUE(plan_->HitTestCameraLens(At(3, 0)));
  EXPECT_FALSE(plan_->HitTestCameraLens(At(-3, 0)));
  EXPECT_TRUE(plan_->HitTestCameraBody(At(-6, 0)));
}

TEST_F(PlanViewCameraIcon, DraggingTheBodyMovesTheCameraAtItsHeightAboveTheGroundWithoutUndo) {
  const int undo = document_.stack.GetCount();
  Drag(At(0, 6), CPoint(700, 450));
  const TerrainVertex g = plan_->ScreenToWorld(CPoint(700, 450), true);
  EXPECT_NEAR(Position().x, g.x, 0.5f);
  EXPECT_NEAR(Position().z, g.z, 0.5f);
  EXPECT_FLOAT_EQ(Position().y, plan_->GroundAt(g.x, g.z) + eye_->GetElevation());
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_EQ(plan_->m_nCameraIconPart, 0);
  EXPECT_EQ(document_.stack.GetCount(), undo);
  EXPECT_GT(document_.modifiedCalls, 0);
  // A click without moving leaves the camera where it is.
  Place(CPoint(700, 450), 0.0f, 0.0f, 1.0f);
  const D3DVECTOR before = Position();
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At(0, 6).x, At(0, 6).y));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(At(0, 6).x, At(0, 6).y));
  EXPECT_FLOAT_EQ(Position().x, before.x);
  EXPECT_EQ(document_.stack.GetCount(), undo);
}

TEST_F(PlanViewCameraIcon, DraggingTheLensTurnsTheCameraTowardsTheMouse) {
  struct Case {
    CPoint to;
    float x, z;
  } cases[] = {{At(100, 0), 1.0f, 0.0f}, {At(0, -150), 0.0f, 1.0f}, {At(-100, 0), -1.0f, 0.0f},
               {At(0, 200), 0.0f, -1.0f}};
  eye_->SetCameraDirection(0.0f, -0.5f, 1.0f);
  for (const Case& c : cases) {
    // The lens sits where the camera looks: press it, then drag towards the new heading.
    const D3DVECTOR d = Direction();
    const float len = std::sqrt(d.x * d.x + d.z * d.z);
    const CPoint lens = At(int(std::lround(3.0f * d.x / len)), -int(std::lround(3.0f * d.z / len)));
    ASSERT_TRUE(plan_->HitTestCameraLens(lens)) << c.to.x << "," << c.to.y;
    Drag(lens, c.to);
    const D3DVECTOR after = Direction();
    EXPECT_NEAR(after.x, c.x, 1e-3f) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(after.z, c.z, 1e-3f) << c.to.x << "," << c.to.y;
    // The camera keeps its tilt, and stays where it stands.
    EXPECT_FLOAT_EQ(after.y, -0.5f);
  }
}

TEST_F(PlanViewCameraIcon, TheBodyOpensTheCameraMenuTheLensDoesNotAndTheIconGoesWithTheView) {
  // Close Camera View from the body's menu.
  ClearRecordedPopupMenus();
  ScriptPopupMenuAnswers({0});
  const CPoint lens = At(0, -3), body = At(0, 6);
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(lens.x, lens.y));
  EXPECT_TRUE(RecordedPopupMenus().empty());
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(body.x, body.y));
  PumpWaitingMessages();
  EXPECT_EQ(RecordedPopupMenus().size(), 1u);
  ScriptPopupMenuAnswers({viewcmd::ID_CAMERA_CLOSE});
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(body.x, body.y));
  PumpWaitingMessages();
  EXPECT_EQ(manager_->GetPerspectiveCamera(), nullptr);
  EXPECT_EQ(plan_->m_bShowCameraIcon, 0);
  // Without the perspective view nothing answers where the icon was.
  EXPECT_FALSE(plan_->HitTestCameraIcon(body));
  EXPECT_FALSE(plan_->IsOverCameraIcon(body));
}

TEST_F(PlanViewCameraIcon, TheIconIsDrawnBlackWithAWhiteOutlineWhereTheCameraStands) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 800, 600);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  RECT all{0, 0, 800, 600};
  HBRUSH grey = ::CreateSolidBrush(RGB(128, 128, 128));
  ::FillRect(dc, &all, grey);
  CDC cdc;
  cdc.Attach(dc);
  plan_->DrawCameraIcon(&cdc);
  cdc.Detach();
  const auto pixel = [&](int dx, int dy) { return ::GetPixel(dc, o_.x + dx, o_.y + dy); };
  EXPECT_EQ(pixel(0, 6), RGB(0, 0, 0));            // inside the body
  EXPECT_EQ(pixel(0, 12), RGB(255, 255, 255));     // its bottom edge
  EXPECT_EQ(pixel(0, 20), RGB(128, 128, 128));     // below it
  EXPECT_EQ(pixel(0, -4), RGB(0, 0, 0));           // inside the lens
  EXPECT_EQ(pixel(-7, -6), RGB(255, 255, 255));    // the lens's corner
  ::SelectObject(dc, old);
  ::DeleteObject(grey);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace
