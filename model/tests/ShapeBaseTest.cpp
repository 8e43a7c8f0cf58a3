/*
 * Pins down the behaviour of a single shape: its stored bytes, selection, editing, geometry, hit
 * tests and drawing. Shapes are filled from x and z pairs, and results are read back as pairs and
 * lists of selected indices. Editing tests build the curve and clear the changed flag first, so
 * that one operation can be seen to drop the curve and set the flag, or to leave both alone. Tests
 * in pixels use a plan-view pane in which screen y runs against ground z, so positive z lies at
 * negative y unless the origin is shifted. Drawing tests render to a small image and check its
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/shapes/CAreaShape.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "platform/mfc/Exceptions.h"

using namespace shapetest;

namespace {

// A shape whose screen curve is given outright, for the drawing tests.
class ScreenRingShape : public CShapeBase {
 public:
  // Hands back the ring as it stands and ignores the camera, which is why the drawing tests can
  // pass a null pane. The x and y of a ring point are pixels and z is its depth.
  int GetCurvePoints(CCurvePointArray& screen, CPaneCamera*) override {
    screen.Copy(ring);
    return screen.GetSize();
  }
  CCurvePointArray ring;
};

void ExpectNear(const std::vector<XZ>& actual, const std::vector<XZ>& expected, float tolerance = 1e-3f) {
  // A size mismatch returns from this helper before the loop can index past the shorter list; the
  // calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) {
    EXPECT_NEAR(actual[k].x, expected[k].x, tolerance) << "point " << k;
    EXPECT_NEAR(actual[k].z, expected[k].z, tolerance) << "point " << k;
  }
}

TEST(ShapeBase, StoredFormIsCountPointsWithTwoZeroWordsThenThreeColours) {
  CShapeBase shape;
  // Point 1 is selected before storing so that the load below can show that selection is not part
  // of the stored form.
  SetPoints(shape, {{1.0f, 2.0f}, {-3.5f, 0.25f}}, {1});
  shape.SetColor(0x112233);
  shape.SetHandleColor(0x445566);
  shape.SetSelectedHandleColor(0x778899);
  const Bytes golden = {0x02, 0x00,                                      // count
                        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,  // 1.0, 2.0
                        0, 0, 0, 0, 0, 0, 0, 0,                          // unused words
                        0x00, 0x00, 0x60, 0xC0, 0x00, 0x00, 0x80, 0x3E,  // -3.5, 0.25
                        0, 0, 0, 0, 0, 0, 0, 0,
                        0x33, 0x22, 0x11, 0x00, 0x66, 0x55, 0x44, 0x00, 0x99, 0x88, 0x77, 0x00};
  EXPECT_EQ(Store(shape), golden);

  CShapeBase back;
  // Cleared so that the final check proves that loading itself marks the shape as changed.
  back.SetChanged(0);
  Bytes withJunk = golden;
  // Offset 10 is the first unused byte of the first point: 2 bytes of count, then 4 each for x and
  // z.
  withJunk[10] = 0x7F;  // the unused words are skipped
  EXPECT_EQ(Load(back, withJunk), 0u);
  EXPECT_EQ(PointsOf(back), PointsOf(shape));
  EXPECT_TRUE(SelectedOf(back).empty());
  EXPECT_EQ(back.GetColor(), 0x112233u);
  EXPECT_EQ(back.GetHandleColor(), 0x445566u);
  EXPECT_EQ(back.GetSelectedHandleColor(), 0x778899u);
  EXPECT_EQ(back.IsChanged(), 1);
}

TEST(ShapeBase, DamagedStoredFormsFailAsArchiveErrors) {
  CShapeBase shape;
  SetPoints(shape, {{1, 2}, {3, 4}, {5, 6}});
  const Bytes good = Store(shape);
  // Cuts fall at 0, 5, 10 and so on, always short of the full length, so they land inside the
  // count, the points and the colours.
  std::vector<Bytes> damaged = CutsOf(good, 5);
  // A count far beyond what follows, plain and escaped: refused before anything is made.
  damaged.push_back({0xFE, 0xFF, 0, 0});
  // After the 0xFFFF escape comes the 32-bit count 0x7FFFFFFF. The entry before it is the plain
  // count 0xFFFE, or 65534, followed by only two bytes.
  damaged.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  ExpectEachFailsToLoad<CShapeBase>(damaged);
}

TEST(ShapeBase, SelectionByRectanglePointLassoAndScreenRectangle) {
  PlanPane pane(10.0f);  // 10 inches a pixel
  CShapeBase shape;
  SetPoints(shape, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {3});

  // The rectangle selects what it holds and leaves the rest as it was.
  EXPECT_TRUE(shape.SelectPointsInRect(CFloatRect(-1.0f, 1.0f, 101.0f, -1.0f)));
  // Points 0 and 1 lie within x -1 to 101 and z -1 to 1; point 3 is outside and stays selected
  // from the setup.
  EXPECT_EQ(SelectedOf(shape), (std::vector<int>{0, 1, 3}));
  EXPECT_FALSE(shape.SelectPointsInRect(CFloatRect(500.0f, 600.0f, 600.0f, 500.0f)));
  // The result tells whether anything was deselected, so the second call in a row returns false.
  EXPECT_TRUE(shape.DeselectAllPoints());
  EXPECT_FALSE(shape.DeselectAllPoints());

  // Pixel (10, -10) is ground (100, 100); the hit square is 3 pixels (30 inches) to a side.
  EXPECT_EQ(shape.FindPointAt(CPoint(12, -8), &pane), 2);
  // Four pixels from the point at (10, -10), one more than the hit square allows.
  EXPECT_EQ(shape.FindPointAt(CPoint(14, -10), &pane), -1);
  // Point 2 is under this pixel but not yet selected; the same query succeeds once
  // SelectPointsNear has marked it.
  EXPECT_FALSE(shape.IsSelectedPointAt(CPoint(10, -10), &pane));
  EXPECT_TRUE(shape.SelectPointsNear(10, -10, &pane));
  EXPECT_TRUE(shape.IsSelectedPointAt(CPoint(10, -10), &pane));
  EXPECT_TRUE(shape.HasPointAt(CPoint(0, 0), &pane));

  // A screen rectangle from the top-left to the bottom-right corner: z runs downwards.
  shape.DeselectAllPoints();
  // In pixels the four points are (0, 0), (10, 0), (10, -10) and (0, -10). The right edge at 5
  // leaves out points 1 and 2.
  EXPECT_TRUE(shape.SelectPointsInScreenRect(CRect(-1, -11, 5, 1), &pane));
  EXPECT_EQ(SelectedOf(shape), (std::vector<int>{0, 3}));

  // Lassos: a ring round the right-hand points; two points or a crossing select nothing.
  shape.DeselectAllPoints();
  CScreenPointArray lasso;
  for (CPoint p : {CPoint(5, 2), CPoint(15, 2), CPoint(15, -15), CPoint(5, -15)}) lasso.Add(p);
  EXPECT_TRUE(shape.SelectPointsInLasso(lasso, &pane));
  EXPECT_EQ(SelectedOf(shape), (std::vector<int>{1, 2}));
  shape.DeselectAllPoints();
  // Shrinking the lasso keeps its first two corners, which enclose no area.
  lasso.SetSize(2);
  EXPECT_FALSE(shape.SelectPointsInLasso(lasso, &pane));
  lasso.RemoveAll();
  // The sides (-5, 5)-(15, -15) and (15, 5)-(-5, -15) cross at (5, -5), so this outline is refused
  // as a whole.
  for (CPoint p : {CPoint(-5, 5), CPoint(15, -15), CPoint(15, 5), CPoint(-5, -15)}) lasso.Add(p);
  EXPECT_FALSE(shape.SelectPointsInLasso(lasso, &pane));
  EXPECT_TRUE(SelectedOf(shape).empty());
}

// Positive angles turn counterclockwise with z up: (1, 0) by 90 degrees gives (0, 1), and (0, 2)
// gives (-2, 0). When no point is selected the call returns false, the flag stays clear and the
// curve survives.
TEST(ShapeBase, MoveAndRotateTurnOnlySelectedPointsAndDropTheCurve) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    float degrees;  // 0 moves by (5, -2) instead
    bool changed;
    std::vector<XZ> expected;
  };
  const std::vector<Case> cases = {
      {"rotate 90 about the origin", {0, 1}, 90.0f, true, {{0, 1}, {-2, 0}, {0, 3}}},
      {"rotate -90", {0}, -90.0f, true, {{0, -1}, {0, 2}, {0, 3}}},
      {"rotate nothing selected", {}, 45.0f, false, {{1, 0}, {0, 2}, {0, 3}}},
      {"move selected", {2}, 0.0f, true, {{1, 0}, {0, 2}, {5, 1}}},
      {"move nothing selected", {}, 0.0f, false, {{1, 0}, {0, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAreaShape shape;
    SetPoints(shape, {{1, 0}, {0, 2}, {0, 3}}, c.selected);
    // The curve has to exist beforehand, or its absence afterwards would prove nothing. The flag
    // is cleared last so that only the operation below can set it.
    shape.BuildCurve(nullptr, true);
    shape.SetChanged(0);
    // The y component 7 of the move is not checked, since the comparison reads only x and z.
    const BOOL moved = c.degrees != 0.0f ? shape.RotateSelectedPoints(D3DVECTOR{0, 0, 0}, c.degrees)
                                         : shape.MoveSelectedPoints(D3DVECTOR{5, 7, -2});
    EXPECT_EQ(moved != FALSE, c.changed);
    EXPECT_EQ(shape.IsChanged(), c.changed ? 1 : 0);
    EXPECT_EQ(shape.GetCurve().IsEmpty() != FALSE, c.changed);
    ExpectNear(PointsOf(shape), c.expected);
  }
  // A turn by zero degrees cannot be a table row, because 0 there means a move. It reports no
  // change even with a point selected.
  CShapeBase shape;
  SetPoints(shape, {{1, 0}}, {0});
  EXPECT_FALSE(shape.RotateSelectedPoints(D3DVECTOR{0, 0, 0}, 0.0f));
  EXPECT_EQ(PointsOf(shape), (std::vector<XZ>{{1, 0}}));
}

TEST(ShapeBase, InflateMovesCornersOutwardsWithinFiveTimesTheAmount) {
  // A counterclockwise square: every corner moves out along its diagonal by a * sqrt 2.
  CShapeBase square;
  SetPoints(square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  square.SetChanged(0);
  square.Inflate(10.0f);
  // This result needs the neighbours' old positions. Had corner 0 already been replaced by (-10,
  // -10), the edge from it to (100, 0) would be tilted and corner 1 would miss (110, -10).
  ExpectNear(PointsOf(square), {{-10, -10}, {110, -10}, {110, 110}, {-10, 110}});
  EXPECT_EQ(square.IsChanged(), 1);
  // A negative amount moves them in.
  square.Inflate(-10.0f);
  ExpectNear(PointsOf(square), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});

  struct Case {
    const char* what;
    XZ previous, point, next;
    float amount;
    XZ expected;
  };
  // The factor converts degrees to radians. The next point lies 1000 away in the direction of 176
  // degrees, so the outline nearly doubles back on itself.
  const float c176 = std::cos(176.0f * 0.0174532925f) * 1000.0f;
  const float s176 = std::sin(176.0f * 0.0174532925f) * 1000.0f;
  // The limit in numbers, for the sharp corner: the edges enclose about 11.31 degrees, so the
  // offset edges would cross 1 / sin(5.655), or about 10.15, from the point. That exceeds 5 times
  // 1, so the corner goes 5 along the same direction: 100 + 4.976 and -0.493. In the last row the
  // first edge has no length, and the normal of the second alone gives (110, 0).
  const std::vector<Case> cases = {
      {"straight on: along the normal", {0, 0}, {100, 0}, {200, 0}, 10.0f, {100, -10}},
      {"right angle: the offset edges' crossing", {0, 0}, {100, 0}, {100, 100}, 10.0f, {110, -10}},
      {"spike folded back: five times the amount along its axis", {0, 0}, {100, 0}, {0, 1}, 2.0f, {110, -0.05f}},
      {"sharp corner: the crossing is held to five times the amount", {0, 0}, {100, 0}, {0, 20}, 1.0f, {104.976f, -0.493f}},
      // The offset edges only meet beyond their extension: the corner moves along the
      // first edge's normal rather than towards the origin.
      {"offset edges that do not meet", {4000, 3000}, {5000, 3000}, {5000 + c176, 3000 + s176}, 20000.0f, {5000, -17000}},
      {"a point on top of its predecessor", {100, 0}, {100, 0}, {100, 100}, 10.0f, {110, 0}},
  };
  // Left without points: the vertex calculation works from its arguments and writes to the result
  // argument.
  CShapeBase shape;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CShapePoint result;
    shape.InflateVertex(CShapePoint(c.previous.x, c.previous.z), CShapePoint(c.point.x, c.point.z),
                        CShapePoint(c.next.x, c.next.z), c.amount, result);
    EXPECT_NEAR(result.x, c.expected.x, 0.01f);
    EXPECT_NEAR(result.z, c.expected.z, 0.01f);
  }
  // Two points enclose nothing, so inflating them moves neither and does not mark the shape as
  // changed.
  CShapeBase two;
  SetPoints(two, {{0, 0}, {1, 1}});
  two.SetChanged(0);
  two.Inflate(5.0f);
  EXPECT_EQ(PointsOf(two), (std::vector<XZ>{{0, 0}, {1, 1}}));
  EXPECT_EQ(two.IsChanged(), 0);
}

// A new point is placed midway between the point at the index and its predecessor, with the list
// treated as a ring: before point 0 that is the middle of (10, 10) and (0, 0), or (5, 5). It takes
// over the selection of the point it precedes, which is why inserting before a selected point 0
// leaves 0 and 1 selected. An index equal to the size is refused, not taken as an append.
TEST(ShapeBase, PointInsertionAndDeletion) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    // Ops 0 and 3 work from the selection and ignore the index; ops 1 and 2 use the index.
    int op;  // 0 duplicate selected, 1 insert before index, 2 delete at index, 3 delete selected
    int index;
    bool result;
    std::vector<XZ> expected;
    std::vector<int> expectedSelected;
  };
  const std::vector<Case> cases = {
      {"duplicate all of a triangle", {0, 1, 2}, 0, 0, true,
       {{5, 5}, {0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, {0, 1, 2, 3, 4, 5}},
      {"duplicate one", {1}, 0, 0, true, {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, {1, 2}},
      {"duplicate none", {}, 0, 0, false, {{0, 0}, {10, 0}, {10, 10}}, {}},
      {"insert before 0: between the last and the first", {0}, 1, 0, true,
       {{5, 5}, {0, 0}, {10, 0}, {10, 10}}, {0, 1}},
      {"insert before 2", {}, 1, 2, true, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}, {}},
      {"insert past the ring", {}, 1, 3, false, {{0, 0}, {10, 0}, {10, 10}}, {}},
      {"insert before -1", {}, 1, -1, false, {{0, 0}, {10, 0}, {10, 10}}, {}},
      {"delete 1", {}, 2, 1, true, {{0, 0}, {10, 10}}, {}},
      {"delete past the ring", {}, 2, 3, false, {{0, 0}, {10, 0}, {10, 10}}, {}},
      {"delete selected", {0, 2}, 3, 0, true, {{10, 0}}, {}},
      {"delete none selected", {}, 3, 0, false, {{0, 0}, {10, 0}, {10, 10}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAreaShape shape;
    SetPoints(shape, {{0, 0}, {10, 0}, {10, 10}}, c.selected);
    // Each case starts with a built curve and a clear flag, so a refused edit can be shown to
    // leave both untouched.
    shape.BuildCurve(nullptr, true);
    shape.SetChanged(0);
    BOOL result = FALSE;
    switch (c.op) {
      case 0: result = shape.DuplicateSelectedPoints(); break;
      case 1: result = shape.InsertPointBefore(c.index); break;
      case 2: result = shape.DeletePoint(c.index); break;
      default: result = shape.DeleteSelectedPoints(); break;
    }
    EXPECT_EQ(result != FALSE, c.result);
    EXPECT_EQ(PointsOf(shape), c.expected);
    EXPECT_EQ(SelectedOf(shape), c.expectedSelected);
    EXPECT_EQ(shape.IsChanged(), c.result ? 1 : 0);
    // The curve is dropped exactly when the edit succeeds; a refused edit must not cost a rebuild.
    EXPECT_EQ(shape.GetCurve().IsEmpty() != FALSE, c.result);
  }
}

TEST(ShapeBase, OrientationExtremesBoundsAndReversal) {
  CShapeBase shape;
  EXPECT_TRUE(shape.GetBounds().IsEmpty());
  EXPECT_FALSE(shape.IsClockwise());
  EXPECT_FALSE(shape.HasSelectedPoints());
  // Holds for an empty shape because there is no unselected point, so a true result does not mean
  // that anything is selected.
  EXPECT_TRUE(shape.AllPointsSelected());

  SetPoints(shape, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});  // clockwise with z up
  EXPECT_TRUE(shape.IsClockwise());
  int least = -1, top = -1, greatest = -1, bottom = -1;
  shape.GetExtremePoints(least, top, greatest, bottom);
  // Ties go to the lowest index. Points 0 and 1 share x = 0 and the first is reported as least;
  // points 1 and 2 share z = 10 and the first is top.
  EXPECT_EQ((std::vector<int>{least, top, greatest, bottom}), (std::vector<int>{0, 1, 2, 0}));
  const CFloatRect bounds = shape.GetBounds();
  EXPECT_EQ(bounds.m_fXMin, 0.0f);
  EXPECT_EQ(bounds.m_fXMax, 10.0f);
  EXPECT_EQ(bounds.m_fZMin, 0.0f);
  EXPECT_EQ(bounds.m_fZMax, 10.0f);

  shape.SetChanged(0);
  shape.ReversePoints();
  EXPECT_EQ(PointsOf(shape), (std::vector<XZ>{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_FALSE(shape.IsClockwise());
  // Reversal does not set the changed flag, unlike moving, inflating or deleting points.
  EXPECT_EQ(shape.IsChanged(), 0);
}

TEST(ShapeBase, CopiesKeepPointsColoursAndFlagsButNotTheCurve) {
  CAreaShape shape;
  SetPoints(shape, {{0, 0}, {100, 0}, {0, 100}}, {1});
  shape.SetColor(0x123456);
  shape.SetHandlesHidden(1);
  // The flag is cleared after the setters so that the copy can be seen to carry over a clear flag.
  shape.SetChanged(0);
  shape.BuildCurve(nullptr, true);
  // Copying into the base type keeps the points, the selection and the flags, while the curve
  // starts out empty.
  const CShapeBase copy(shape);
  EXPECT_EQ(PointsOf(copy), PointsOf(shape));
  EXPECT_EQ(SelectedOf(copy), (std::vector<int>{1}));
  EXPECT_EQ(copy.GetColor(), 0x123456u);
  EXPECT_EQ(copy.AreHandlesHidden(), 1);
  EXPECT_EQ(copy.IsChanged(), 0);
  EXPECT_EQ(copy.GetOffsetColor(), CShapeBase::kOffsetColor);
  EXPECT_TRUE(copy.GetCurve().IsEmpty());
  // Copying onto itself only drops the curve.
  shape.CopyFrom(shape);
  EXPECT_TRUE(shape.GetCurve().IsEmpty());
  // Self-copying must not empty the point list before reading from it.
  EXPECT_EQ(shape.GetSize(), 3);
}

TEST(ShapeBase, HitTestsInsideAndOnTheDrawnCurve) {
  PlanPane pane(1.0f);
  CAreaShape shape;
  SetPoints(shape, {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
  // The test never calls BuildCurve, so the hit tests have to work without the caller preparing a
  // curve.
  EXPECT_TRUE(shape.HitTest(0.0f, 0.0f, 0.0f));
  // The control square reaches to 100 on both axes, so (90, 90) is inside the square; only the
  // rounded corner of the curve excludes it.
  EXPECT_FALSE(shape.HitTest(D3DVECTOR{90, 0, 90}));  // outside the rounded curve
  EXPECT_TRUE(shape.ContainsScreenPoint(CPoint(10, -10), &pane));
  EXPECT_TRUE(shape.SelectAllIfInside(0, 0, &pane));
  EXPECT_TRUE(shape.AllPointsSelected());
  shape.DeselectAllPoints();
  EXPECT_FALSE(shape.SelectAllIfInside(150, 0, &pane));
  EXPECT_FALSE(shape.HasSelectedPoints());

  // A pixel on the drawn curve, and one two pixels off it.
  CCurvePointArray screen;
  // Asserted, not just expected, because screen[10] is read next. Four control points yield 40
  // curve points.
  ASSERT_EQ(shape.GetCurvePoints(screen, &pane), 40);
  const D3DVECTOR onCurve = screen[10];
  // Curve points are fractional while a hit test takes whole pixels, so the coordinates are
  // rounded to the nearest pixel.
  const CPoint at(static_cast<int>(std::lround(onCurve.x)), static_cast<int>(std::lround(onCurve.y)));
  EXPECT_TRUE(shape.IsOnCurve(at, &pane));
  EXPECT_TRUE(shape.IsOnScreenOutline(CPoint(at.x + 2, at.y), &pane));
  EXPECT_FALSE(shape.IsOnScreenOutline(CPoint(0, 0), &pane));

  CAreaShape two;
  SetPoints(two, {{0, 0}, {100, 0}});
  // The point (50, 0) lies right between the two, yet fewer than three points form no area to be
  // inside of and no outline to be on.
  EXPECT_FALSE(two.HitTest(D3DVECTOR{50, 0, 0}));
  EXPECT_FALSE(two.IsOnScreenOutline(CPoint(50, 0), &pane));
  CPoly outline;
  EXPECT_FALSE(two.GetOutline(outline, &pane));
  EXPECT_TRUE(shape.GetOutline(outline, &pane));
  EXPECT_EQ(outline.GetPointCount(), 40);
}

TEST(ShapeBase, OutlineIsDrawnAsAClosedRingBrokenWherePointsAreOffTheScreen) {
  ScreenRingShape shape;
  shape.SetColor(RGB(255, 0, 0));
  for (D3DVECTOR p : {D3DVECTOR{2, 2, 10}, D3DVECTOR{17, 2, 10}, D3DVECTOR{17, 17, 10}, D3DVECTOR{2, 17, 10}}) {
    shape.ring.Add(p);
  }
  {
    Canvas canvas(20, 20);
    shape.DrawOutline(canvas.dc(), nullptr);
    // Four sides of 15 pixels, the closing side included.
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 60);
    EXPECT_EQ(canvas.At(2, 10), RGB(255, 0, 0));
    EXPECT_EQ(canvas.CountDrawn(), 60);
  }
  {
    Canvas canvas(20, 20);
    shape.DrawOutlineOffset(canvas.dc(), nullptr, 1, 1);
    // Shifted by one pixel, the left side moves from x = 2 to x = 3 and takes the separate offset
    // colour.
    EXPECT_EQ(canvas.At(3, 10), shape.GetOffsetColor());
    EXPECT_EQ(canvas.At(2, 10), 0u);
  }
  {
    // The third point beyond 8000 pixels: the two sides that meet there are left out.
    shape.ring[2].x = 9000.0f;
    Canvas canvas(20, 20);
    shape.DrawOutline(canvas.dc(), nullptr);
    EXPECT_EQ(canvas.At(17, 10), 0u);
    EXPECT_EQ(canvas.At(10, 17), 0u);
    EXPECT_EQ(canvas.At(10, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 10), RGB(255, 0, 0));
    // Behind the camera counts as off the screen too.
    shape.ring[2] = D3DVECTOR{17, 17, -1};
    Canvas behind(20, 20);
    shape.DrawOutline(behind.dc(), nullptr);
    EXPECT_EQ(behind.At(17, 10), 0u);
  }
  {
    // A single point has no side to draw, so the image stays blank.
    shape.ring.SetSize(1);
    Canvas canvas(20, 20);
    shape.DrawOutline(canvas.dc(), nullptr);
    EXPECT_EQ(canvas.CountDrawn(), 0);
  }
}

TEST(ShapeBase, HandlesAreSquaresInTheirSelectionColourUnlessHidden) {
  PlanPane pane(1.0f, -10.0f, 10.0f);  // ground (0, 0) at pixel (10, 10)
  FlatTerrain ground(5.0f, 1000.0f);
  // Handles are drawn with a terrain under the pane; its half size of 1000 covers both points.
  pane.pTerrain = &ground;
  CShapeBase shape;
  SetPoints(shape, {{0, 0}, {6, 0}}, {1});
  shape.SetHandleColor(RGB(0, 255, 0));
  shape.SetSelectedHandleColor(RGB(0, 0, 255));
  {
    Canvas canvas(30, 30);
    shape.DrawHandles(canvas.dc(), &pane);
    // The points fall on pixels (10, 10) and (16, 10), and the left sides lie three pixels before
    // them, at 7 and 13.
    EXPECT_EQ(canvas.At(7, 10), RGB(0, 255, 0));    // left side of the first square
    EXPECT_EQ(canvas.At(13, 10), RGB(0, 0, 255));  // left side of the second
  }
  shape.SetHandlesHidden(1);
  Canvas hidden(30, 30);
  shape.DrawHandles(hidden.dc(), &pane);
  EXPECT_EQ(hidden.CountDrawn(), 0);
}

}  // namespace
