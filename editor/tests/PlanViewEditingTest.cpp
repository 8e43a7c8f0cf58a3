// Editing in the plan view through its window, as a user would: a freehand land shape drawn
// with clicks and closed on its first point, then selected with a click and dragged, each
// step checked in the document's land shapes and its undo stack.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/tests/PlanViewFixture.h"
#include "editor/view/ViewCommandIds.h"
#include "language/Language.h"
#include "model/undo/CUndoStack.h"

namespace {

using viewcmd::ID_TOOLS_HAZARD;
using viewcmd::ID_TOOLS_LAND_SHAPE;

class PlanViewEditing : public PlanViewFixture<StackDocument> {
 protected:
  // The release waits in the queue: a press on empty ground runs the rubber band's own
  // loop, which takes it from there.
  void Click(int x, int y) {
    view_->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpWaitingMessages();
  }
  void Drag(int x1, int y1, int x2, int y2) {
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((x1 + x2) / 2, (y1 + y2) / 2));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x2, y2));
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
  }
  CAreaShape& Shape() { return document_.landShapeArray[0]; }

};

TEST_F(PlanViewEditing, ALandShapeIsDrawnClosedSelectedAndDraggedWithOneUndoEntryPerEdit) {
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  ASSERT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolFreehand);
  ASSERT_EQ(manager_->GetShapeKind(), CEditorCameraManager::kShapeLand);
  // Clockwise on the screen; a click 1 pixel from the first point closes without adding.
  Click(300, 300);
  Click(500, 300);
  Click(500, 500);
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  Click(301, 301);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(Shape().GetSize(), 3);
  EXPECT_FALSE(Shape().IsClockwise());
  EXPECT_TRUE(Shape().AllPointsSelected());
  EXPECT_EQ(document_.stack.GetCount(), 1);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_EQ(manager_->GetShapeKind(), CEditorCameraManager::kShapeNone);
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);

  // A click on empty ground deselects; a click inside selects the whole shape, and a press
  // and release at one point leaves no undo entry behind.
  Click(150, 650);
  EXPECT_FALSE(Shape().HasSelectedPoints());
  Click(433, 367);
  EXPECT_TRUE(Shape().AllPointsSelected());
  EXPECT_EQ(document_.stack.GetCount(), 1);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);

  // A drag moves every point by the same ground offset, and one undo puts them back.
  const float x0 = Shape()[0].x, z0 = Shape()[0].z, x2 = Shape()[2].x;
  Drag(433, 367, 473, 367);
  EXPECT_EQ(document_.stack.GetCount(), 2);
  const float moved = Shape()[0].x - x0;
  EXPECT_GT(std::abs(moved), 1.0f);
  EXPECT_FLOAT_EQ(Shape()[2].x - x2, moved);
  EXPECT_FLOAT_EQ(Shape()[0].z, z0);
  EXPECT_TRUE(document_.stack.Undo());
  EXPECT_FLOAT_EQ(Shape()[0].x, x0);
}

TEST_F(PlanViewEditing, ShortShapesAreDroppedAndEscapeCancelsTheClicks) {
  // A right click adds its point and finishes: two points are too few for a land shape.
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 300));
  view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(400, 300));
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  // With the right click as its third point the shape is kept.
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  Click(400, 300);
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 400));
  view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(400, 400));
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  EXPECT_EQ(Shape().GetSize(), 3);
  // Escape throws the clicks away, returns to select mode and deselects everything.
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(600, 300);
  Click(650, 300);
  plan_->OnChar(VK_ESCAPE, 1, 0);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
  EXPECT_FALSE(Shape().HasSelectedPoints());
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);
}


// Between the clicks of a shape the plan view holds the mouse; Escape must give it back, or
// every later press, in any pane or outside the view, still lands in the plan view.
TEST_F(PlanViewEditing, EscapeWhileDrawingGivesTheMouseBack) {
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  Click(400, 300);
  ASSERT_EQ(manager_->GetCapture(), plan_);
  view_->SendMessage(WM_CHAR, VK_ESCAPE, 1);
  EXPECT_EQ(manager_->GetCapture(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
}

// Another tool, chosen while a shape is half drawn, takes its clicks, its rubber line and the
// mouse with it: the next shape starts from nothing.
TEST_F(PlanViewEditing, AnotherToolDropsTheHalfDrawnShape) {
  const UINT tools[] = {ID_TOOLS_HAZARD,         viewcmd::ID_TOOLS_PATH,   viewcmd::ID_TOOLS_LASSO,
                        viewcmd::ID_TOOLS_MEASURE, viewcmd::ID_ZOOM_SELECT, viewcmd::ID_SCROLL_HAND,
                        viewcmd::ID_ZOOM_IN_OUT,   viewcmd::ID_TOOLS_ROTATE};
  for (UINT tool : tools) {
    SCOPED_TRACE(tool);
    harness_->Command(ID_TOOLS_LAND_SHAPE);
    Click(300, 300);
    Click(400, 300);
    harness_->Command(tool);
    EXPECT_EQ(plan_->m_Polyline.GetSize(), 0);
    EXPECT_EQ(manager_->GetCapture(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    plan_->OnChar(VK_ESCAPE, 1, 0);
  }

  // A hazard begun over a half-drawn land shape is made of its own three clicks alone.
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  Click(400, 300);
  harness_->Command(ID_TOOLS_HAZARD);
  Click(300, 400);
  Click(500, 400);
  Click(500, 500);
  Click(301, 401);
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  ASSERT_EQ(document_.hazardShapeArray.GetSize(), 1);
  EXPECT_EQ(document_.hazardShapeArray[0].GetSize(), 3);
}

// A press-and-drag that another tool (or Escape) interrupts ends where the mouse is, as its
// release would end it: nothing is left half done when the button comes up in the new tool.
TEST_F(PlanViewEditing, AToolChangeInTheMiddleOfADragEndsTheDrag) {
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  Click(500, 300);
  Click(500, 500);
  Click(301, 301);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  const float x0 = Shape()[0].x;
  struct Case {
    const char* what;
    UINT tool;     // the tool the gesture runs in; 0 for select
    UINT next;     // the command that interrupts it; 0 for Escape
  } cases[] = {{"drag, Escape", 0, 0},
               {"drag, Zoom tool", 0, viewcmd::ID_ZOOM_IN_OUT},
               {"rotate, Escape", viewcmd::ID_TOOLS_ROTATE, 0},
               {"measure, land shape tool", viewcmd::ID_TOOLS_MEASURE, ID_TOOLS_LAND_SHAPE},
               {"hand scroll, Escape", viewcmd::ID_SCROLL_HAND, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int entries = document_.stack.GetCount();
    const D3DVECTOR camera = plan_->CameraPosition();
    if (c.tool) harness_->Command(c.tool);
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(433, 367));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(453, 387));
    view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(473, 407));
    if (c.next)
      harness_->Command(c.next);
    else
      view_->SendMessage(WM_CHAR, VK_ESCAPE, 1);
    EXPECT_EQ(plan_->m_bDragging, 0);
    EXPECT_EQ(plan_->m_bRotating, 0);
    EXPECT_EQ(plan_->m_bMeasuring, 0);
    EXPECT_EQ(plan_->m_bHandScrolling, 0);
    EXPECT_EQ(plan_->GetScrollOffset(), CPoint(0, 0));
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(473, 407));
    EXPECT_EQ(manager_->GetCapture(), nullptr);
    plan_->OnChar(VK_ESCAPE, 1, 0);
    if (c.tool == 0 || c.tool == viewcmd::ID_TOOLS_ROTATE) {
      // The move is kept as one undo entry, which puts the shape back.
      EXPECT_EQ(document_.stack.GetCount(), entries + 1);
      EXPECT_NE(Shape()[0].x, x0);
      EXPECT_TRUE(document_.stack.Undo());
      EXPECT_FLOAT_EQ(Shape()[0].x, x0);
    } else if (c.tool == viewcmd::ID_SCROLL_HAND) {
      // The scroll so far is kept: the view moved with the hand.
      EXPECT_NE(plan_->CameraPosition().x, camera.x);
    }
  }
}

// The clicks of a shape stay on the ground they were made on when the view scrolls or zooms
// between them: the finished shape has its first corners where the user put them.
TEST_F(PlanViewEditing, AShapeDrawnAcrossAScrollAndAZoomKeepsItsEarlierClicksOnTheirGround) {
  const CPoint origin = plan_->Rect().TopLeft();
  auto ground = [&](int x, int y) { return plan_->ScreenToWorld(CPoint(x - origin.x, y - origin.y), true); };
  // Two pixels of the first view, on the ground.
  const float tolerance = 2.0f * std::abs(ground(301, 300).x - ground(300, 300).x) + 1.0f;
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  const TerrainVertex a = ground(300, 300);
  harness_->Command(viewcmd::ID_SCROLL_LEFT);
  Click(500, 300);
  const TerrainVertex b = ground(500, 300);
  plan_->ZoomAtPoint(9, 400 - origin.x, 400 - origin.y);
  Click(500, 500);
  const TerrainVertex c = ground(500, 500);
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 500));
  view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(300, 500));
  const TerrainVertex d = ground(300, 500);
  ASSERT_EQ(document_.landShapeArray.GetSize(), 1);
  ASSERT_EQ(Shape().GetSize(), 4);
  for (const TerrainVertex& v : {a, b, c, d}) {
    bool found = false;
    for (int k = 0; k < Shape().GetSize(); ++k)
      found |= std::abs(Shape()[k].x - v.x) < tolerance && std::abs(Shape()[k].z - v.z) < tolerance;
    EXPECT_TRUE(found) << v.x << ", " << v.z;
  }
}

// A command that comes while a drag is under way (a key pressed with the button down) ends
// the drag first: Delete's undo entry then stays when the button comes up where it went down.
TEST_F(PlanViewEditing, ACommandInTheMiddleOfADragEndsTheDragFirst) {
  harness_->Command(ID_TOOLS_LAND_SHAPE);
  Click(300, 300);
  Click(500, 300);
  Click(500, 500);
  Click(301, 301);
  ASSERT_EQ(document_.stack.GetCount(), 1);
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(433, 367));
  view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(453, 367));
  harness_->Command(viewcmd::ID_EDIT_DELETE);
  EXPECT_EQ(plan_->m_bDragging, 0);
  EXPECT_EQ(document_.landShapeArray.GetSize(), 0);
  view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(433, 367));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(433, 367));
  EXPECT_EQ(document_.stack.GetCount(), 3);
  EXPECT_TRUE(document_.stack.Undo());
  EXPECT_EQ(document_.landShapeArray.GetSize(), 1);

  // The tool mode is every edit pane's: a drag in the Camera Window ends with it too.
  harness_->Command(viewcmd::ID_WINDOW_CAMERA);
  CEditCamera* perspective = manager_->GetPerspectiveCamera();
  ASSERT_TRUE(perspective);
  perspective->BeginDrag(CPoint(20, 20));
  ASSERT_EQ(perspective->m_bDragging, 1);
  plan_->SetSelectMode();
  EXPECT_EQ(perspective->m_bDragging, 0);
}

}  // namespace
