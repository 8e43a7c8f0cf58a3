/*
 * Checks a closed spline shape from its knots and basis values up to the sampled curve, its
 * heights and its screen form, then what storing and copying an area shape keep, and last who
 * draws a rubber band. The expected curve points follow from the basis table in the first test,
 * whose rows weight the points of the ring. BuildCurve caches its result, so a test that changes
 * the resolution has to force a rebuild before it looks at the points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/shapes/CAreaShape.h"
#include "model/shapes/CRubberBandTracker.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "platform/win32/Guid.h"

using namespace shapetest;

namespace {

TEST(SplineShape, KnotsAndBasisOfTheClampedCubic) {
  const CSplineShape shape;
  struct Case {
    int n;
    std::vector<int> knots;
  };
  for (const Case& c : std::vector<Case>{{3, {0, 0, 0, 0, 1, 1, 1, 1}},
                                         {4, {0, 0, 0, 0, 1, 2, 2, 2, 2}},
                                         {5, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}}}) {
    // Control points 0 to n at order 4 need n + 5 knots, for example 9 for n = 4. No expected knot
    // is -7, so an entry that ComputeKnots leaves unwritten fails the comparison.
    std::vector<int> knots(static_cast<size_t>(c.n + 5), -7);
    shape.ComputeKnots(knots.data(), c.n, 4);
    EXPECT_EQ(knots, c.knots) << "n = " << c.n;
  }
  // Worked by hand over the knots 0 0 0 0 1 2 2 2 2.
  const int knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  struct Basis {
    float t;
    std::vector<float> values;
  };
  // Each row sums to 1, as 0.125 + 0.59375 + 0.25 + 0.03125 does at t = 0.5, so a curve point is a
  // weighted mean of the control points. The rows for 0.5 and 1.5 mirror each other because the
  // knots are symmetric about 1.
  for (const Basis& b : std::vector<Basis>{{0.0f, {1, 0, 0, 0, 0}},
                                           {0.5f, {0.125f, 0.59375f, 0.25f, 0.03125f, 0}},
                                           {1.0f, {0, 0.25f, 0.5f, 0.25f, 0}},
                                           {1.5f, {0, 0.03125f, 0.25f, 0.59375f, 0.125f}}}) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_FLOAT_EQ(shape.BasisFunction(i, 4, knots, b.t), b.values[static_cast<size_t>(i)])
          << "N(" << i << ") at " << b.t;
    }
  }
  // Coincident knots give no term instead of a division by zero.
  EXPECT_EQ(shape.BasisFunction(0, 2, knots, 0.0f), 0.0f);
}

TEST(SplineShape, SamplesTheClosedRingAtItsResolution) {
  // Ring M, (0,0), (100,0), (0,100), M with M = (0,50): parameter 0..2.
  CAreaShape shape;
  SetPoints(shape, {{0, 0}, {100, 0}, {0, 100}});
  const CCurvePointArray* pCurve = shape.BuildCurve(nullptr, false);
  ASSERT_NE(pCurve, nullptr);
  // A resolution of 41 gives 40 points: the one at t = 2 would repeat sample 0 and is left out.
  ASSERT_EQ(pCurve->GetSize(), 40);
  struct Sample {
    int index;  // t = index / 20
    float x, z;
  };
  // The basis row for t = 0.5 gives sample 10: x = 0.25 * 100 = 25 and z = 0.125 * 50 + 0.03125 *
  // 100 = 9.375. M stands at both ends of the ring, so sample 0 is M itself.
  for (const Sample& s : std::vector<Sample>{{0, 0.0f, 50.0f}, {1, 0.3625f, 42.871875f}, {10, 25.0f, 9.375f},
                                             {20, 50.0f, 25.0f}, {30, 25.0f, 65.625f}}) {
    EXPECT_NEAR((*pCurve)[s.index].x, s.x, 1e-4f) << s.index;
    EXPECT_NEAR((*pCurve)[s.index].z, s.z, 1e-4f) << s.index;
    EXPECT_EQ((*pCurve)[s.index].y, 0.0f);
  }
  EXPECT_EQ(shape.GetOutlinePolygon().GetPointCount(), 40);
  EXPECT_TRUE(shape.GetOutlinePolygon().IsClosed());

  // At 401 the same curve in 400 points: sample 200 is t = 1 again. The previous value comes
  // back so that a caller can restore it.
  EXPECT_EQ(shape.SetResolution(401), 41);
  pCurve = shape.BuildCurve(nullptr, true);
  ASSERT_EQ(pCurve->GetSize(), 400);
  EXPECT_NEAR((*pCurve)[200].x, 50.0f, 1e-4f);
  EXPECT_NEAR((*pCurve)[200].z, 25.0f, 1e-4f);
  EXPECT_NEAR((*pCurve)[100].x, 25.0f, 1e-4f);
  // Putting the resolution back does not drop the curve: the unforced call that follows still
  // returns 400 points.
  EXPECT_EQ(shape.SetResolution(41), 401);

  // Without a rebuild the cache answers.
  EXPECT_EQ(shape.BuildCurve(nullptr, false)->GetSize(), 400);

  CAreaShape two;
  SetPoints(two, {{0, 0}, {100, 0}});
  // Two points give no curve even when the rebuild is forced, so callers have to check for null.
  EXPECT_EQ(two.BuildCurve(nullptr, true), nullptr);
  EXPECT_FALSE(two.ContainsPoint(D3DVECTOR{10, 0, 0}));
  EXPECT_FALSE(shape.SortsBefore(two));
}

TEST(SplineShape, HeightsComeFromThePanesTerrainOr12000WhereThereIsNone) {
  PlanPane pane;
  FlatTerrain ground(30.0f, 40.0f);  // ground only near the origin
  pane.pTerrain = &ground;
  CAreaShape shape;
  SetPoints(shape, {{0, 0}, {100, 0}, {0, 100}});
  const CCurvePointArray* pCurve = shape.BuildCurve(&pane, true);
  ASSERT_NE(pCurve, nullptr);
  EXPECT_EQ((*pCurve)[10].y, 30.0f);     // (25, 9.4)
  EXPECT_EQ((*pCurve)[20].y, 12000.0f);  // (50, 25)
  // The screen curve: one entry a curve point, the conversion set up once.
  pane.setUps = 0;
  CCurvePointArray screen;
  EXPECT_EQ(shape.GetCurvePoints(screen, &pane), 40);
  EXPECT_EQ(pane.setUps, 1);
  EXPECT_FLOAT_EQ(screen[20].x, 50.0f);
  // World z = 25 becomes screen y = -25, and the height of 12000 plays no part in it.
  EXPECT_FLOAT_EQ(screen[20].y, -25.0f);
}

TEST(AreaShape, StoredFormAddsTextureColourAndSpareButNotResolutionOrHole) {
  CAreaShape shape;
  SetPoints(shape, {{1, 2}});
  GUID library{};
  ASSERT_TRUE(GuidFromString("{00112233-4455-6677-8899-AABBCCDDEEFF}", &library));
  EXPECT_EQ(shape.SetTexture(library, 0x0102), 0x0102);
  shape.SetSpare(0xCAFEF00D);
  // The hole and the resolution get values other than the -1 and 41 of a new shape, so that the
  // checks after loading can tell a restored value from an untouched one.
  shape.SetWizardHole(3);
  shape.SetResolution(401);
  const Bytes golden = {0x01, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0,
                        0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,  // colours
                        0x02, 0x01,                                                              // texture
                        0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE,
                        0xFF,                     // library
                        0xFF, 0xFF, 0xFF, 0x00,   // stored colour
                        0x0D, 0xF0, 0xFE, 0xCA};  // spare
  EXPECT_EQ(Store(shape), golden);

  CAreaShape back;
  EXPECT_EQ(Load(back, golden), 0u);
  EXPECT_EQ(PointsOf(back), PointsOf(shape));
  GUID backLibrary{};
  WORD backIndex = 0;
  back.GetTexture(backLibrary, backIndex);
  EXPECT_EQ(backLibrary, library);
  EXPECT_EQ(backIndex, 0x0102);
  EXPECT_EQ(back.GetStoredColor(), 0xFFFFFFu);
  EXPECT_EQ(back.GetSpare(), 0xCAFEF00Du);
  EXPECT_EQ(back.GetResolution(), 41);
  EXPECT_EQ(back.GetWizardHole(), -1);
}

TEST(AreaShape, CopiesCarryTheHoleAndTextureButNotTheSpare) {
  CAreaShape shape;
  SetPoints(shape, {{0, 0}, {10, 0}, {0, 10}});
  shape.SetColor(0x00AA00);
  shape.SetWizardHole(3);
  shape.SetSpare(9);
  shape.SetResolution(101);
  GUID library{};
  library.Data1 = 5;
  shape.SetTexture(library, 4);

  CAreaShape copy(shape);
  CAreaShape assigned;
  // A spare of 1 differs both from the source's 9 and from a new shape's 0, which tells an
  // untouched spare from a copied or a cleared one.
  assigned.SetSpare(1);
  assigned = shape;
  for (const CAreaShape* p : {static_cast<const CAreaShape*>(&copy), static_cast<const CAreaShape*>(&assigned)}) {
    EXPECT_EQ(p->GetWizardHole(), 3);
    EXPECT_EQ(p->GetResolution(), 101);
    EXPECT_EQ(p->GetStoredColor(), 0x00AA00u);
    GUID g{};
    WORD index = 0;
    p->GetTexture(g, index);
    EXPECT_EQ(g, library);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(PointsOf(*p), PointsOf(shape));
  }
  EXPECT_EQ(copy.GetSpare(), 0u);
  EXPECT_EQ(assigned.GetSpare(), 1u);

  // Copying and storing differ here: the copy has hole 3, but a trip through the archive brings
  // back -1.
  CAreaShape reloaded;
  Load(reloaded, Store(copy));
  EXPECT_EQ(reloaded.GetWizardHole(), -1);
}

TEST(RubberBandTracker, TheCallbackMayTakeOverTheDrawing) {
  struct Seen {
    int calls = 0;
    BOOL answer = FALSE;
  };
  // The lambda captures nothing and so can serve as a plain function pointer; the counter and the
  // answer reach it through the context pointer.
  auto callback = [](void* pContext, LPCRECT) -> BOOL {
    auto* pSeen = static_cast<Seen*>(pContext);
    ++pSeen->calls;
    return pSeen->answer;
  };
  const CRect rect(2, 2, 12, 12);
  for (BOOL answer : {FALSE, TRUE}) {
    Seen seen;
    seen.answer = answer;
    CRubberBandTracker tracker(&rect, CRectTracker::dottedLine, callback, &seen);
    Canvas canvas(16, 16);
    tracker.DrawTrackerRect(&rect, nullptr, canvas.dc(), nullptr);
    EXPECT_EQ(seen.calls, 1);
    // TRUE means that the callback has taken care of the drawing, so the canvas stays blank; FALSE
    // leaves the dotted line to the tracker.
    EXPECT_EQ(canvas.CountDrawn() > 0, answer == FALSE) << "callback answered " << answer;
  }
  CRubberBandTracker plain(&rect, CRectTracker::dottedLine, nullptr, nullptr);
  Canvas canvas(16, 16);
  plain.DrawTrackerRect(&rect, nullptr, canvas.dc(), nullptr);
  EXPECT_GT(canvas.CountDrawn(), 0);
}

}  // namespace
