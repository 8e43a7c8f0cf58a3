// The course perimeter edited in the plan view through its window: drawn by clicks, replaced,
// dragged, turned, given and robbed of points, deleted, and made the course's edge; each
// undoable edit stores the perimeter back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/tests/ShapeEditingFixture.h"
#include "editor/view/ViewCommandIds.h"

namespace {

using namespace viewcmd;

class PerimeterEditing : public ShapeEditingFixture {
 protected:
  CAreaShape& Perimeter() { return document_.perimeterShape; }
  void DrawSquare() {
    DrawShape(ID_TOOLS_PERIMETER, {a_, b_, c_, d_});
    ASSERT_EQ(Perimeter().GetSize(), 4);
  }
  // Selects the perimeter's points alone, by clicks with Ctrl held after the first.
  void SelectPoints(std::initializer_list<int> points) {
    Click(empty_);
    bool first = true;
    for (int k : points) {
      Click(OnScreen(Perimeter()[k]), first ? 0 : MK_CONTROL);
      first = false;
    }
  }
  const CPoint a_{300, 250}, b_{600, 250}, c_{600, 550}, d_{300, 550};
  const CPoint inside_{450, 400}, empty_{150, 700};
};

TEST_F(PerimeterEditing, ClicksMakeAMagentaCounterClockwisePerimeterThatReplacesTheLastInOneStep) {
  std::string before = document_.StoredShapes();
  DrawSquare();
  EXPECT_FALSE(Perimeter().IsClockwise());
  EXPECT_EQ(Perimeter().GetColor(), RGB(255, 0, 255));
  EXPECT_TRUE(plan_->m_bShowPerimeter);
  EXPECT_TRUE(plan_->m_bShowCourseBounds);
  EXPECT_EQ(document_.stack.GetCount(), 1);
  ExpectUndoRestores(before, "create");
  EXPECT_EQ(Perimeter().GetSize(), 0);

  // Drawn the other way round it is stored counter-clockwise as well, and a new perimeter
  // replaces the old one as one step.
  DrawSquare();
  before = document_.StoredShapes();
  DrawShape(ID_TOOLS_PERIMETER, {CPoint(350, 300), CPoint(350, 500), CPoint(550, 500)});
  ASSERT_EQ(Perimeter().GetSize(), 3);
  EXPECT_FALSE(Perimeter().IsClockwise());
  ExpectUndoRestores(before, "replace");
  EXPECT_EQ(Perimeter().GetSize(), 4);
}

TEST_F(PerimeterEditing, SelectingOnItsOutlineDraggingAndTurningAreUndoneExactly) {
  DrawSquare();
  // The hover finds the outline itself, not the ground inside it.
  Click(empty_);
  CCurvePointArray curve;
  ASSERT_GT(Perimeter().GetCurvePoints(curve, plan_), 10);
  plan_->UpdateHover(CPoint(int(std::lround(curve[10].x)), int(std::lround(curve[10].y))));
  EXPECT_TRUE(plan_->m_bOverItem);
  plan_->UpdateHover(InPane(inside_));
  EXPECT_FALSE(plan_->m_bOverItem);

  SelectPoints({3});
  ASSERT_TRUE(Perimeter()[3].IsSelected());
  ASSERT_FALSE(Perimeter()[0].IsSelected());
  std::string before = document_.StoredShapes();
  const CShapePoint p3 = Perimeter()[3], p0 = Perimeter()[0];
  Drag(OnScreen(p3), OnScreen(p3) + CPoint(0, 30));
  EXPECT_GT(std::abs(Perimeter()[3].z - p3.z), 1.0f);
  EXPECT_FLOAT_EQ(Perimeter()[0].z, p0.z);
  ExpectUndoRestores(before, "drag a point");

  // Half a turn about the centre takes each corner to the opposite one.
  Click(inside_);
  ASSERT_TRUE(Perimeter().AllPointsSelected());
  before = document_.StoredShapes();
  harness_->Command(ID_TOOLS_ROTATE);
  SetRotationCentre(inside_);
  const CShapePoint q0 = Perimeter()[0], q2 = Perimeter()[2];
  view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside_.x + 100, inside_.y));
  view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside_.x, inside_.y - 100));
  view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside_.x - 100, inside_.y));
  view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside_.x - 100, inside_.y));
  const float tolerance = std::abs(q2.x - q0.x) * 0.01f;
  EXPECT_NEAR(Perimeter()[0].x, q2.x, tolerance);
  EXPECT_NEAR(Perimeter()[0].z, q2.z, tolerance);
  ExpectUndoRestores(before, "rotate");
  harness_->Command(ID_TOOLS_ROTATE);
}

TEST_F(PerimeterEditing, InsertAddsPointsBeforeTheSelectedOnesButNotWhenAllAreSelected) {
  DrawSquare();
  SelectPoints({1});
  const std::string before = document_.StoredShapes();
  const int steps = document_.stack.GetCount();
  Key(VK_INSERT);
  EXPECT_EQ(Perimeter().GetSize(), 5);
  EXPECT_EQ(document_.stack.GetCount(), steps + 1);
  ExpectUndoRestores(before, "insert");

  Click(inside_);
  ASSERT_TRUE(Perimeter().AllPointsSelected());
  Key(VK_INSERT);
  EXPECT_EQ(Perimeter().GetSize(), 4);
  EXPECT_EQ(document_.stack.GetCount(), steps);
}

TEST_F(PerimeterEditing, DeleteKeepsThreePointsOrTakesThemAllWhenTheUserAgrees) {
  DrawSquare();
  SelectPoints({0});
  std::string before = document_.StoredShapes();
  harness_->Command(ID_EDIT_DELETE);
  EXPECT_EQ(Perimeter().GetSize(), 3);
  EXPECT_TRUE(Asked().empty());
  ExpectUndoRestores(before, "delete a point");

  // All but two selected: the question; Cancel changes nothing.
  SelectPoints({0, 1});
  const int steps = document_.stack.GetCount();
  ScriptMessageBoxAnswers({IDCANCEL});
  harness_->Command(ID_EDIT_DELETE);
  ExpectAskedTooFewPoints("cancel");
  EXPECT_EQ(Perimeter().GetSize(), 4);
  EXPECT_EQ(document_.stack.GetCount(), steps);
  EXPECT_TRUE(plan_->m_bShowPerimeter);

  // OK takes every point and the perimeter layer and course bounds go off; the undo brings
  // the perimeter and its layer back.
  before = document_.StoredShapes();
  ScriptMessageBoxAnswers({IDOK});
  harness_->Command(ID_EDIT_DELETE);
  ExpectAskedTooFewPoints("ok");
  EXPECT_EQ(Perimeter().GetSize(), 0);
  EXPECT_FALSE(plan_->m_bShowPerimeter);
  EXPECT_FALSE(plan_->m_bShowCourseBounds);
  ExpectUndoRestores(before, "delete the whole perimeter");
  EXPECT_TRUE(plan_->m_bShowPerimeter);

  // Every point selected: no question, and the perimeter starts again as a new shape.
  Click(inside_);
  harness_->Command(ID_EDIT_DELETE);
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(Perimeter().GetSize(), 0);
  EXPECT_EQ(Perimeter().GetColor(), CShapeBase::kDefaultCurveColor);
}

TEST_F(PerimeterEditing, HandleMenuNeverLeavesTwoPointsAndTheCropMenuDeletesThePerimeter) {
  DrawSquare();
  Click(empty_);
  std::string before = document_.StoredShapes();
  MenuCommand(OnScreen(Perimeter()[2]), ID_CROP_HANDLE_DUPLICATE);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_EQ(Perimeter().GetSize(), 5);
  ExpectUndoRestores(before, "handle duplicate");

  MenuCommand(OnScreen(Perimeter()[2]), ID_CROP_HANDLE_DELETE);
  EXPECT_EQ(Perimeter().GetSize(), 3);
  EXPECT_TRUE(Asked().empty());
  // At three points: Cancel keeps them, OK takes the perimeter whole.
  const int steps = document_.stack.GetCount();
  ScriptMessageBoxAnswers({IDCANCEL});
  MenuCommand(OnScreen(Perimeter()[2]), ID_CROP_HANDLE_DELETE);
  ExpectAskedTooFewPoints("handle cancel");
  EXPECT_EQ(Perimeter().GetSize(), 3);
  EXPECT_EQ(document_.stack.GetCount(), steps);
  before = document_.StoredShapes();
  ScriptMessageBoxAnswers({IDOK});
  MenuCommand(OnScreen(Perimeter()[2]), ID_CROP_HANDLE_DELETE);
  ExpectAskedTooFewPoints("handle ok");
  EXPECT_EQ(Perimeter().GetSize(), 0);
  EXPECT_FALSE(plan_->m_bShowPerimeter);
  ExpectUndoRestores(before, "handle delete of the whole perimeter");

  // The crop menu opens inside the perimeter; its Delete takes every point.
  before = document_.StoredShapes();
  CPoint centre(0, 0);
  for (int k = 0; k < 3; ++k) centre += OnScreen(Perimeter()[k]);
  MenuCommand(CPoint(centre.x / 3, centre.y / 3), ID_CROP_DELETE);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  EXPECT_EQ(Perimeter().GetSize(), 0);
  EXPECT_FALSE(plan_->m_bShowPerimeter);
  EXPECT_FALSE(plan_->m_bShowCourseBounds);
  ExpectUndoRestores(before, "crop delete");
}

TEST_F(PerimeterEditing, CreateNewCoursePerimeterMakesThePerimeterTheCourseEdge) {
  DrawSquare();
  const CFloatRect oldEdge = terrain_.GetOutline().GetBoundingRect();
  // The terrain asks before a change that cannot be undone; No goes on without saving.
  ScriptMessageBoxAnswers({IDNO});
  MenuCommand(inside_, ID_CROP_NEW_PERIMETER);
  ASSERT_EQ(RecordedPopupMenus().size(), 1u);
  const std::vector<std::string> texts = Asked();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("not undoable"), std::string::npos);
  const CFloatRect edge = terrain_.GetOutline().GetBoundingRect();
  const CFloatRect drawn = Perimeter().GetBounds();
  EXPECT_LT(edge.GetMaxX() - edge.GetMinX(), oldEdge.GetMaxX() - oldEdge.GetMinX());
  // The spline runs inside its control points; where it reaches past the course's edge the
  // course holds it.
  ASSERT_LT(drawn.GetMinX(), 0.0f);
  EXPECT_GT(edge.GetMinX(), 0.0f);
  EXPECT_LT(edge.GetMaxX(), drawn.GetMaxX());
  EXPECT_GT(edge.GetMaxX(), drawn.GetMaxX() - 0.25f * (drawn.GetMaxX() - drawn.GetMinX()));
  EXPECT_TRUE(terrain_.GetOutline().IsInside(plan_->ScreenToWorld(InPane(inside_), true).Position()));
  // It cannot be undone: the steps before it are gone, and it leaves none of its own.
  EXPECT_EQ(document_.stack.GetCount(), 0);
}

TEST_F(PerimeterEditing, CreateNewCoursePerimeterRefusesACrossingPerimeterAndACancel) {
  const size_t vertices = terrain_.GetVertices().size();
  const CFloatRect oldEdge = terrain_.GetOutline().GetBoundingRect();
  // A bow tie crosses itself: the message, and the course keeps its edge.
  DrawShape(ID_TOOLS_PERIMETER, {a_, c_, b_, d_});
  ASSERT_EQ(Perimeter().GetSize(), 4);
  harness_->Command(ID_CROP_NEW_PERIMETER);
  const std::vector<std::string> texts = Asked();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("crosses on itself"), std::string::npos);
  EXPECT_EQ(terrain_.GetVertices().size(), vertices);
  EXPECT_EQ(terrain_.GetOutline().GetBoundingRect().GetMaxX(), oldEdge.GetMaxX());

  // Cancelled at the terrain's question: the course keeps its edge too.
  DrawSquare();
  ScriptMessageBoxAnswers({IDCANCEL});
  harness_->Command(ID_CROP_NEW_PERIMETER);
  EXPECT_EQ(terrain_.GetVertices().size(), vertices);
  EXPECT_EQ(terrain_.GetOutline().GetBoundingRect().GetMaxX(), oldEdge.GetMaxX());
}

}  // namespace
