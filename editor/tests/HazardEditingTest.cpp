// Hazards edited in the plan view through its window: drawn by clicks, selected, dragged,
// turned, given and robbed of points, duplicated and deleted by keys, commands and pop-up
// menus; each edit is one undo step that stores the hazards back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/tests/ShapeEditingFixture.h"
#include "editor/view/ViewCommandIds.h"

namespace {

using namespace viewcmd;

class HazardEditing : public ShapeEditingFixture {
 protected:
  // A square hazard drawn clockwise on the screen, with its corners' screen points.
  void DrawSquare() {
    DrawShape(ID_TOOLS_HAZARD, {a_, b_, c_, d_});
    ASSERT_EQ(Hazards().GetSize(), 1);
    ASSERT_EQ(Hazard().GetSize(), 4);
  }
  CHazardShapeArray& Hazards() { return document_.hazardShapeArray; }
  CAreaShape& Hazard(int k = 0) { return Hazards()[k]; }
  int SelectedCount(const CAreaShape& shape) {
    int n = 0;
    for (int k = 0; k < shape.GetSize(); ++k) n += shape[k].IsSelected() ? 1 : 0;
    return n;
  }
  // Selects the hazard's points alone, by clicks with Ctrl held after the first.
  void SelectPoints(int hazard, std::initializer_list<int> points) {
    Click(empty_);
    bool first = true;
    for (int k : points) {
      Click(OnScreen(Hazard(hazard)[k]), first ? 0 : MK_CONTROL);
      first = false;
    }
    ASSERT_EQ(SelectedCount(Hazard(hazard)), int(points.size()));
  }

  const CPoint a_{300, 300}, b_{500, 300}, c_{500, 500}, d_{300, 500};
  const CPoint inside_{400, 400}, empty_{150, 650};
};

TEST_F(HazardEditing, ClicksMakeARedCounterClockwiseHazardAsOneUndoStep) {
  const std::string before = document_.StoredShapes();
  DrawSquare();
  EXPECT_FALSE(Hazard().IsClockwise());
  EXPECT_EQ(Hazard().GetColor(), RGB(255, 0, 0));
  EXPECT_FALSE(Hazard().HasSelectedPoints());
  EXPECT_TRUE(plan_->m_bShowHazards);
  EXPECT_EQ(document_.stack.GetCount(), 1);
  EXPECT_TRUE(document_.IsModified());
  ExpectUndoRestores(before, "create");
  EXPECT_EQ(Hazards().GetSize(), 0);

  // Two clicks make no hazard, and leave no undo step.
  harness_->Command(ID_TOOLS_HAZARD);
  Click(a_);
  view_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(b_.x, b_.y));
  view_->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(b_.x, b_.y));
  EXPECT_EQ(Hazards().GetSize(), 0);
}

TEST_F(HazardEditing, SelectingHoveringDraggingAndTurningAreUndoneExactly) {
  DrawSquare();
  // A click inside takes the whole hazard, one on a corner that point alone.
  Click(inside_);
  EXPECT_TRUE(Hazard().AllPointsSelected());
  SelectPoints(0, {2});
  EXPECT_TRUE(Hazard()[2].IsSelected());
  plan_->UpdateHover(InPane(OnScreen(Hazard()[2])));
  EXPECT_TRUE(plan_->m_bOverHandle);
  plan_->UpdateHover(InPane(inside_));
  EXPECT_TRUE(plan_->m_bOverItem);

  // The dragged point moves alone.
  std::string before = document_.StoredShapes();
  const CShapePoint p0 = Hazard()[0], p2 = Hazard()[2];
  const int steps = document_.stack.GetCount();
  Drag(OnScreen(p2), OnScreen(p2) + CPoint(40, 0));
  EXPECT_EQ(document_.stack.GetCount(), steps + 1);
  EXPECT_GT(std::abs(Hazard()[2].x - p2.x), 1.0f);
  EXPECT_FLOAT_EQ(Hazard()[2].z, p2.z);
  EXPECT_FLOAT_EQ(Hazard()[0].x, p0.x);
  ExpectUndoRestores(before, "drag a point");

  // A quarter turn about the hazard's centre, which the Rotate command finds itself.
  Click(inside_);
  before = document_.StoredShapes();
  harness_->Command(ID_TOOLS_ROTATE);
  ASSERT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolRotate);
  float minX = 1e10f, maxX = -1e10f, minZ = 1e10f, maxZ = -1e10f;
  for (int k = 0; k < Hazard().GetSize(); ++k) {
    minX = std::min(minX, Hazard()[k].x), maxX = std::max(maxX, Hazard()[k].x);
    minZ = std::min(minZ, Hazard()[k].z), maxZ = std::max(maxZ, Hazard()[k].z);
  }
  EXPECT_FLOAT_EQ(plan_->m_vRotationCentre.x, (minX + maxX) / 2);
  EXPECT_FLOAT_EQ(plan_->m_vRotationCentre.z, (minZ + maxZ) / 2);
  // The pictures here hold no ground, so the pane's way back from the screen misses the
  // ground; the turn is measured about the point clicked inside instead.
  SetRotationCentre(inside_);
  const D3DVECTOR centre = plan_->RotationCentreOnGround();
  const CShapePoint q = Hazard()[0];
  Drag(inside_ + CPoint(150, 0), inside_ + CPoint(0, -150));
  const float r0 = std::hypot(q.x - centre.x, q.z - centre.z);
  const float r1 = std::hypot(Hazard()[0].x - centre.x, Hazard()[0].z - centre.z);
  EXPECT_NEAR(r1, r0, r0 * 1e-3f);
  const float turned = std::atan2(Hazard()[0].z - centre.z, Hazard()[0].x - centre.x) -
                       std::atan2(q.z - centre.z, q.x - centre.x);
  EXPECT_NEAR(std::abs(std::remainder(turned, 6.2831853f)), 1.5707963f, 0.02f);
  ExpectUndoRestores(before, "rotate");
  harness_->Command(ID_TOOLS_ROTATE);
  EXPECT_EQ(manager_->GetToolMode(), CEditorCameraManager::kToolSelect);
  // With nothing selected the centre is the pane's own.
  Click(empty_);
  harness_->Command(ID_TOOLS_ROTATE);
  EXPECT_FLOAT_EQ(plan_->m_vRotationCentre.x, plan_->CameraPosition().x);
  EXPECT_FLOAT_EQ(plan_->m_vRotationCentre.z, plan_->CameraPosition().z);
  harness_->Command(ID_TOOLS_ROTATE);
}

TEST_F(HazardEditing, InsertCopiesWholeHazardsAndAddsPointsToPartlySelectedOnes) {
  DrawSquare();
  DrawShape(ID_TOOLS_HAZARD, {CPoint(600, 300), CPoint(700, 300), CPoint(700, 400), CPoint(600, 400)});
  ASSERT_EQ(Hazards().GetSize(), 2);
  SelectPoints(1, {1, 2});
  Click(inside_, MK_CONTROL);
  ASSERT_TRUE(Hazard(0).AllPointsSelected());
  const std::string before = document_.StoredShapes();
  const int steps = document_.stack.GetCount();
  Key(VK_INSERT);
  EXPECT_EQ(document_.stack.GetCount(), steps + 1);
  ASSERT_EQ(Hazards().GetSize(), 3);
  EXPECT_EQ(Hazard(1).GetSize(), 6);
  // The copy lies 10 pixels left and up of its source, unselected; the source keeps its
  // selection.
  const CPoint source = OnScreen(Hazard(0)[0]), copy = OnScreen(Hazard(2)[0]);
  EXPECT_NEAR(copy.x, source.x - 10, 1);
  EXPECT_NEAR(copy.y, source.y - 10, 1);
  EXPECT_FALSE(Hazard(2).HasSelectedPoints());
  EXPECT_TRUE(Hazard(0).AllPointsSelected());
  ExpectUndoRestores(before, "insert");
  // Nothing selected: nothing to duplicate, and no undo step.
  Click(empty_);
  Key(VK_INSERT);
  EXPECT_EQ(document_.stack.GetCount(), steps);
}

TEST_F(HazardEditing, DeleteKeepsThreePointsOrTheWholeHazardGoesWhenTheUserAgrees) {
  DrawSquare();
  // Four to three: no question.
  SelectPoints(0, {1});
  std::string before = document_.StoredShapes();
  harness_->Command(ID_EDIT_DELETE);
  EXPECT_EQ(Hazard().GetSize(), 3);
  EXPECT_TRUE(Asked().empty());
  ExpectUndoRestores(before, "delete one point");

  // Four to two asks; Cancel changes nothing and leaves no undo step.
  SelectPoints(0, {1, 2});
  const int steps = document_.stack.GetCount();
  ScriptMessageBoxAnswers({IDCANCEL});
  harness_->Command(ID_EDIT_DELETE);
  ExpectAskedTooFewPoints("cancel");
  EXPECT_EQ(Hazard().GetSize(), 4);
  EXPECT_EQ(document_.stack.GetCount(), steps);
  // OK takes the whole hazard.
  before = document_.StoredShapes();
  ScriptMessageBoxAnswers({IDOK});
  harness_->Command(ID_EDIT_DELETE);
  ExpectAskedTooFewPoints("ok");
  EXPECT_EQ(Hazards().GetSize(), 0);
  ExpectUndoRestores(before, "delete the whole hazard");

  // Every point selected: the hazard goes without a question.
  Click(inside_);
  harness_->Command(ID_EDIT_DELETE);
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(Hazards().GetSize(), 0);
}

TEST_F(HazardEditing, OneQuestionServesEveryHazardOfADelete) {
  DrawSquare();
  DrawShape(ID_TOOLS_HAZARD, {CPoint(600, 300), CPoint(700, 300), CPoint(700, 400), CPoint(600, 400)});
  SelectPoints(0, {0, 1, 2});
  for (int k : {0, 1, 2}) Click(OnScreen(Hazard(1)[k]), MK_CONTROL);
  ScriptMessageBoxAnswers({IDOK});
  harness_->Command(ID_EDIT_DELETE);
  ExpectAskedTooFewPoints("two hazards");
  EXPECT_EQ(Hazards().GetSize(), 0);
}

TEST_F(HazardEditing, HandleMenuAddsAndRemovesPointsButNeverLeavesTwo) {
  DrawSquare();
  Click(empty_);
  // The handle menu opens on an unselected point.
  std::string before = document_.StoredShapes();
  MenuCommand(OnScreen(Hazard()[1]), ID_HAZARD_HANDLE_DUPLICATE);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_EQ(Hazard().GetSize(), 5);
  ExpectUndoRestores(before, "handle duplicate");

  MenuCommand(OnScreen(Hazard()[1]), ID_HAZARD_HANDLE_DELETE);
  EXPECT_EQ(Hazard().GetSize(), 3);
  EXPECT_TRUE(Asked().empty());
  // At three points the handle's Delete asks as the Delete key does: Cancel keeps the
  // hazard as it is, OK removes it whole.
  const int steps = document_.stack.GetCount();
  before = document_.StoredShapes();
  ScriptMessageBoxAnswers({IDCANCEL});
  MenuCommand(OnScreen(Hazard()[1]), ID_HAZARD_HANDLE_DELETE);
  ExpectAskedTooFewPoints("handle cancel");
  EXPECT_EQ(Hazard().GetSize(), 3);
  EXPECT_EQ(document_.stack.GetCount(), steps);
  ScriptMessageBoxAnswers({IDOK});
  MenuCommand(OnScreen(Hazard()[1]), ID_HAZARD_HANDLE_DELETE);
  ExpectAskedTooFewPoints("handle ok");
  EXPECT_EQ(Hazards().GetSize(), 0);
  ExpectUndoRestores(before, "handle delete of the whole hazard");
  EXPECT_EQ(Hazard().GetSize(), 3);
}

TEST_F(HazardEditing, HazardMenuDuplicatesAndDeletesTheHazardUnderTheClick) {
  DrawSquare();
  Click(inside_);
  std::string before = document_.StoredShapes();
  MenuCommand(inside_, ID_HAZARD_DUPLICATE);
  ASSERT_EQ(Hazards().GetSize(), 2);
  // Only the copy is selected.
  EXPECT_FALSE(Hazard(0).HasSelectedPoints());
  EXPECT_TRUE(Hazard(1).AllPointsSelected());
  EXPECT_NEAR(OnScreen(Hazard(1)[0]).x, OnScreen(Hazard(0)[0]).x - 10, 1);
  ExpectUndoRestores(before, "menu duplicate");

  before = document_.StoredShapes();
  MenuCommand(inside_, ID_HAZARD_DELETE);
  EXPECT_EQ(Hazards().GetSize(), 0);
  ExpectUndoRestores(before, "menu delete");

  // Outside every hazard no hazard menu opens.
  MenuCommand(empty_, ID_HAZARD_DELETE);
  EXPECT_EQ(Hazards().GetSize(), 1);
}

TEST_F(HazardEditing, ALassoTakesThePointsInsideIt) {
  DrawSquare();
  Click(empty_);
  // Around the two top corners only.
  DrawShape(ID_TOOLS_LASSO, {CPoint(250, 250), CPoint(550, 250), CPoint(550, 350), CPoint(250, 350)});
  EXPECT_EQ(SelectedCount(Hazard()), 2);
  for (int k = 0; k < Hazard().GetSize(); ++k)
    EXPECT_EQ(Hazard()[k].IsSelected() != 0, OnScreen(Hazard()[k]).y < 350) << k;
  EXPECT_EQ(document_.stack.GetCount(), 1);
}

TEST_F(HazardEditing, SelectAllHazardsTakesEveryPoint) {
  DrawSquare();
  DrawShape(ID_TOOLS_HAZARD, {CPoint(600, 300), CPoint(700, 300), CPoint(700, 400)});
  harness_->Command(ID_SELECT_HAZARDS);
  EXPECT_TRUE(Hazard(0).AllPointsSelected());
  EXPECT_TRUE(Hazard(1).AllPointsSelected());
}

}  // namespace
