// The plan view's rubber bands through its window, as a user drags them: a rectangle that
// selects, the Select Zoom rectangle, Esc cancelling either, and the lasso; and the course
// position under the mouse in the status bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/CWnd.h"

namespace {

using Mgr = CEditorCameraManager;

// Plays the user's part while a rubber band runs its own loop: the steps arrive as posted
// work, which only that loop can take.
class UserWnd : public CWnd {
 public:
  std::function<void()> steps;
  void Later(std::function<void()> f) {
    steps = std::move(f);
    PostMessage(WM_APP + 7);
  }

 protected:
  afx_msg LRESULT OnSteps(WPARAM, LPARAM) {
    if (steps) {
      auto f = std::move(steps);
      steps = nullptr;
      f();
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UserWnd, CWnd)
  ON_MESSAGE(WM_APP + 7, OnSteps)
END_MESSAGE_MAP()

class PlanViewTracking : public PlanViewFixture<StackDocument> {
 protected:
  void SetUp() override {
    PlanViewFixture::SetUp();
    if (!plan_) return;
    ASSERT_TRUE(user_.CreateEx(0, AfxRegisterWndClass(0), "user", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    user_.DestroyWindow();
    PlanViewFixture::TearDown();
  }
  // The release waits in the queue: a press on empty ground runs the rubber band's own
  // loop, which takes it from there.
  void Click(int x, int y, UINT keys = 0) {
    view_->PostMessage(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    PumpWaitingMessages();
  }
  // A press at the first point, moves to the second, then the release (or Esc).
  void Band(int x1, int y1, int x2, int y2, bool escape = false, UINT keys = 0) {
    HWND target = view_->m_hWnd;
    user_.Later([=, this] {
      SimulateMouse(target, kMouseMove, MK_LBUTTON, (x1 + x2) / 2, (y1 + y2) / 2, keys);
      SimulateMouse(target, kMouseMove, MK_LBUTTON, x2, y2, keys);
      shownDuring_ = plan_->m_bRubberBandShown;
      if (escape)
        SimulateKey(target, VK_ESCAPE);
      else
        SimulateMouse(target, kMouseRelease, MK_LBUTTON, x2, y2, keys);
    });
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x1, y1));
    // Whatever the band left unused.
    PumpWaitingMessages();
    user_.steps = nullptr;
  }
  // A land shape of three points with nothing selected; drawn clockwise, it is stored the
  // other way round: (500, 500), (500, 300), (300, 300) on the screen.
  CAreaShape& DrawTriangle() {
    harness_->Command(viewcmd::ID_TOOLS_LAND_SHAPE);
    Click(300, 300);
    Click(500, 300);
    Click(500, 500);
    Click(300, 300);
    EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
    Click(150, 650);
    EXPECT_FALSE(document_.landShapeArray[0].HasSelectedPoints());
    return document_.landShapeArray[0];
  }
  static std::string Selected(CAreaShape& shape) {
    std::string out;
    for (int k = 0; k < shape.GetSize(); ++k) out += shape[k].selected ? '1' : '0';
    return out;
  }

  UserWnd user_;
  BYTE shownDuring_ = 0;
};

TEST_F(PlanViewTracking, ARectangleDraggedOnEmptyGroundSelectsThePointsInsideIt) {
  CAreaShape& shape = DrawTriangle();
  const int undo = document_.stack.GetCount();
  struct Case {
    int x1, y1, x2, y2;
    bool escape;
    UINT keys;
    const char* selected;
  } cases[] = {
      // The two top points, dragged either way round.
      {280, 280, 520, 320, false, 0, "011"},
      {520, 320, 280, 280, false, 0, "011"},
      // Esc takes the band away and selects nothing.
      {280, 280, 520, 520, true, 0, "000"},
      // One point only.
      {480, 480, 520, 520, false, 0, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " esc " + std::to_string(c.escape));
    Click(150, 650);
    Band(c.x1, c.y1, c.x2, c.y2, c.escape, c.keys);
    EXPECT_EQ(Selected(shape), c.selected);
    // The overlay shows the band while it runs, and not after; the pane is left in select
    // mode without the mouse.
    EXPECT_EQ(shownDuring_, 1);
    EXPECT_EQ(plan_->m_bRubberBandShown, 0);
    EXPECT_EQ(manager_->GetToolMode(), Mgr::kToolSelect);
    EXPECT_EQ(manager_->GetCapture(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
  }
  // With Shift the band adds to what is selected.
  Click(150, 650);
  Band(480, 480, 520, 520);
  Band(280, 280, 320, 320, false, MK_SHIFT);
  EXPECT_EQ(Selected(shape), "101");
  // Selecting changes nothing that undo would keep.
  EXPECT_EQ(document_.stack.GetCount(), undo);
}

TEST_F(PlanViewTracking, SelectZoomGoesToTheDraggedRectangleUnlessItIsSmallOrCancelled) {
  harness_->Command(viewcmd::ID_ZOOM_SELECT);
  ASSERT_EQ(manager_->GetToolMode(), Mgr::kToolSelectZoom);
  D3DVECTOR before, now;
  plan_->GetCameraPosition(before);
  // Ten pixels across is too small; Esc cancels: the camera stays and so does the tool.
  Band(400, 400, 410, 480);
  Band(200, 200, 600, 500, true);
  plan_->GetCameraPosition(now);
  EXPECT_FLOAT_EQ(now.x, before.x);
  EXPECT_FLOAT_EQ(now.y, before.y);
  EXPECT_EQ(manager_->GetToolMode(), Mgr::kToolSelectZoom);

  // The centre of the band comes under the camera, which goes down to see it.
  const TerrainVertex centre = plan_->ScreenToWorld(CPoint(400, 350), true);
  Band(200, 200, 600, 500);
  EXPECT_EQ(manager_->GetToolMode(), Mgr::kToolSelect);
  plan_->GetCameraPosition(now);
  EXPECT_NEAR(now.x, centre.x, 2.0f);
  EXPECT_NEAR(now.z, centre.z, 2.0f);
  EXPECT_LT(now.y, before.y);
  EXPECT_EQ(plan_->m_rcRubberBand.Width(), 400);
}

TEST_F(PlanViewTracking, ALassoSelectsThePointsItEncloses) {
  CAreaShape& shape = DrawTriangle();
  harness_->Command(viewcmd::ID_TOOLS_LASSO);
  ASSERT_EQ(manager_->GetShapeKind(), Mgr::kShapeLasso);
  // Around the right-hand points (500, 300) and (500, 500), closed on its first click.
  Click(450, 250);
  Click(550, 250);
  Click(550, 550);
  Click(450, 550);
  Click(451, 251);
  EXPECT_EQ(Selected(shape), "110");
  EXPECT_EQ(manager_->GetToolMode(), Mgr::kToolSelect);
  EXPECT_EQ(manager_->GetShapeKind(), Mgr::kShapeNone);
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
}

TEST_F(PlanViewTracking, TheStatusBarShowsTheGroundUnderTheMouse) {
  CMainFrame* frame = harness_->frame;
  for (CPoint at : {CPoint(100, 120), CPoint(640, 400)}) {
    view_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    const TerrainVertex ground = plan_->ScreenToWorld(at, true);
    const float height = plan_->GroundAt(ground.x, ground.z);
    EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(2)),
              FormatCursorReadout(ground.x, height, ground.z, InMetric(), "Pos:", "Elev:", "m", "cm"));
    EXPECT_EQ(std::string(frame->GetStatusBar().GetPaneText(3)), "Point Count:  0");
  }
}

}  // namespace
