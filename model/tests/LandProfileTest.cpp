// The land elevation profile: weights of the three falloff curves in both frames against
// their formulas, moving, the flatten modes and the height range.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/land/CLand.h"
#include "model/tests/LandTestUtil.h"

namespace {

using landtest::MakeCircle;

constexpr float kPi = std::numbers::pi_v<float>;

// Here s is 0 at the centre, or at the inner outline, and 1 at the outer one. At s = 0.25 the
// slope gives 0.75, the hill (1 + cos 45°) / 2 = 0.854 and the bunker cos 22.5° = 0.924. The final
// -1 lies outside the range of weights, so an unknown curve fails every comparison.
float Expected(CLand::Falloff falloff, float s) {
  switch (falloff) {
    case CLand::kSlope: return 1.0f - s;
    case CLand::kHill: return (1.0f + std::cos(kPi * s)) / 2.0f;
    case CLand::kBunker: return std::cos(kPi * s / 2.0f);
  }
  return -1.0f;
}

// The angle runs in opposite directions: for the slope it falls from pi at the centre to 0 at the
// outline, for the other two it rises from 0 to pi. At s = 0.25 that is 0.75 pi against 0.25 pi.
// The bunker reports the full angle although its weight uses half of it.
float ExpectedAngle(CLand::Falloff falloff, float s) { return falloff == CLand::kSlope ? kPi * (1.0f - s) : kPi * s; }

// Two concentric circles of radius 3000 and 1000 leave a band 2000 wide. The land is given the
// addresses of the polygons, so they are declared before it and outlive it. Each test decides
// whether the inner one takes part.
struct ProfileFixture : ::testing::Test {
  ProfileFixture() {
    // Large circles: the polygon's crossings are placed to within half an inch.
    MakeCircle(outer, 10000, 10000, 3000, 72);
    MakeCircle(inner, 10000, 10000, 1000, 72);
  }
  CPoly outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  CPoly inner{TRUE, FALSE, TRUE, FALSE, TRUE};
  CLand land;
};

TEST_F(ProfileFixture, OneShapeWeightsFollowTheCurvesFromCentreToOutline) {
  land.SetOuterPolygon(&outer);
  ASSERT_TRUE(land.Prepare());
  EXPECT_NEAR(land.GetCentrePoint().x, 10000.0f, 0.5f);
  EXPECT_NEAR(land.GetCentrePoint().z, 10000.0f, 0.5f);
  const D3DVECTOR c = land.GetCentrePoint();
  // Along the four axes and a diagonal; the ring has a point on each of these directions,
  // so the edge lies at the full radius.
  const float directions[][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.70710678f, 0.70710678f}};
  for (CLand::Falloff falloff : {CLand::kSlope, CLand::kHill, CLand::kBunker}) {
    land.SetFalloff(falloff);
    for (const auto& d : directions) {
      for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 0.98f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "curve " << falloff << " direction " << d[0] << "," << d[1] << " s " << s);
        // The radius measured from the polygon's own centre point.
        const float r = 3000.0f * s;
        const D3DVECTOR p(c.x + d[0] * r, 0.0f, c.z + d[1] * r);
        float angle = -1.0f;
        const float w = land.ComputeFalloff(p, 1, &angle);
        // The clamp matters for the bunker at s = 1, where the cosine of the rounded half pi comes
        // out a hair below zero.
        EXPECT_NEAR(w, std::clamp(Expected(falloff, s), 0.0f, 1.0f), 1.5e-3f);
        // At s = 0 the point is the centre itself, and only the weight is checked there.
        if (s > 0.0f) {
          EXPECT_NEAR(angle, ExpectedAngle(falloff, s), 2e-2f);
        }
      }
    }
  }
}

// With an inner polygon set, the falloff starts at the inner outline instead of the centre, so the
// same formulas apply to the fraction of the band crossed.
TEST_F(ProfileFixture, TwoShapeWeightsRunAcrossTheBand) {
  land.SetInnerPolygon(&inner);
  land.SetOuterPolygon(&outer);
  ASSERT_TRUE(land.Prepare());
  struct Case {
    CLand::Falloff falloff;
    float fraction;  // of the band from the inner to the outer outline
    float weight;
  } cases[] = {
      {CLand::kSlope, 0.5f, 0.5f},      {CLand::kHill, 0.5f, 0.5f},      {CLand::kBunker, 0.5f, 0.70710678f},
      {CLand::kSlope, 0.25f, 0.75f},    {CLand::kHill, 0.25f, 0.853553f}, {CLand::kBunker, 0.25f, 0.923880f},
      {CLand::kSlope, 0.75f, 0.25f},    {CLand::kHill, 0.75f, 0.146447f}, {CLand::kBunker, 0.75f, 0.382683f},
      {CLand::kSlope, 1.0f, 0.0f},      {CLand::kHill, 1.0f, 0.0f},      {CLand::kBunker, 1.0f, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "curve " << k.falloff << " fraction " << k.fraction);
    land.SetFalloff(k.falloff);
    EXPECT_NEAR(k.weight, Expected(k.falloff, k.fraction), 1e-5f);  // the table itself
    for (float sign : {1.0f, -1.0f}) {
      // A fraction of 0.25 lies 1000 + 500 from the centre, so the points are x = 11500 and x =
      // 8500; q repeats this along z. All four must agree, since the band is equally wide on every
      // side.
      const D3DVECTOR p(10000.0f + sign * (1000.0f + 2000.0f * k.fraction), 0.0f, 10000.0f);
      EXPECT_NEAR(land.ComputeFalloff(p, 1, nullptr), k.weight, 1.5e-3f);
      const D3DVECTOR q(10000.0f, 0.0f, 10000.0f + sign * (1000.0f + 2000.0f * k.fraction));
      EXPECT_NEAR(land.ComputeFalloff(q, 1, nullptr), k.weight, 1.5e-3f);
    }
  }
}

TEST_F(ProfileFixture, FlagsAndDegenerateFramesGiveBoundedWeights) {
  land.SetOuterPolygon(&outer);
  ASSERT_TRUE(land.Prepare());
  for (CLand::Falloff falloff : {CLand::kSlope, CLand::kHill, CLand::kBunker}) {
    land.SetFalloff(falloff);
    // The flag decides before the position does: 0 gives exactly 0 and 2 gives exactly 1. The
    // point is a third of the way out, where the slope would give about 0.67, so neither result
    // can come from the curve.
    EXPECT_EQ(land.ComputeFalloff(D3DVECTOR(11000, 0, 10000), 0, nullptr), 0.0f);
    EXPECT_EQ(land.ComputeFalloff(D3DVECTOR(11000, 0, 10000), 2, nullptr), 1.0f);
    EXPECT_EQ(land.ComputeFalloff(land.GetCentrePoint(), 1, nullptr), 1.0f);
    EXPECT_NEAR(land.ComputeFalloff(D3DVECTOR(13000, 0, 10000), 1, nullptr), 0.0f, 1e-3f);
  }
  // Touching outlines: the inner circle meets the outer one at (13000, 10000). The nearest
  // inner and outer points coincide there; the weight stays a number within 0..1.
  CPoly touching{TRUE, FALSE, TRUE, FALSE, TRUE};
  MakeCircle(touching, 12000, 10000, 1000, 72);
  land.SetInnerPolygon(&touching);
  for (CLand::Falloff falloff : {CLand::kSlope, CLand::kHill, CLand::kBunker}) {
    land.SetFalloff(falloff);
    for (float x : {12999.0f, 13000.0f, 13001.0f}) {
      const float w = land.ComputeFalloff(D3DVECTOR(x, 0, 1000), 1, nullptr);
      EXPECT_TRUE(std::isfinite(w));
      EXPECT_GE(w, 0.0f);
      EXPECT_LE(w, 1.0f);
    }
  }
  // The cosine lookup is clamped at both ends of its table.
  EXPECT_NEAR(TableCosine(-1.0f), 1.0f, 1e-6f);
  // An argument of 100 must read the last entry, close to 1, while the true cosine of 100 is about
  // 0.86. In the same way -1 reads the first entry, not cos(-1) = 0.54.
  EXPECT_NEAR(TableCosine(100.0f), std::cos(0.0001f + 6284 * 0.001f), 1e-6f);
}

// A course on a tilted plane with the circle's vertices selected.
struct PatchFixture : ::testing::Test {
  // A plane makes the expected heights exact wherever they are interpolated. Over the circle it
  // runs from about 216 to 284 with 250 at the centre, so the maximum, minimum and average are
  // clearly apart.
  static float Plane(float x, float z) { return 100.0f + 0.1f * x + 0.05f * z; }
  void SetUp() override {
    landtest::MakeCourse(root, 2000.0f, 400, 5, Plane);
    MakeCircle(outer, 1000, 1000, 300, 72, Plane);
    land.SetOuterPolygon(&outer);
    ASSERT_TRUE(land.Prepare());
    root.CollectPatches(nullptr, outer, patches, nullptr);
    // The course has no child terrain, so a single patch must hold everything selected.
    ASSERT_EQ(patches.GetSize(), 1);
    patch = patches.GetAt(0);
    // About 29 of the 400 random points can be expected inside the circle; more than 20 makes sure
    // the tests below have something to work on.
    ASSERT_GT(patch->m_nSelected, 20);
  }
  // The collected patches belong to the fixture and are deleted here, while the terrain they were
  // collected from still exists.
  void TearDown() override { landtest::DeletePatches(patches); }
  // Returns the flagged vertices' heights packed together in vertex order. To write them back, a
  // caller has to walk the vertices in the same order and advance its own index at flagged ones
  // only.
  std::vector<float> SelectedHeights() {
    std::vector<float> h;
    for (int k = 0; k < patch->GetVertexCount(); ++k)
      if (patch->GetFlag(k)) h.push_back(patch->GetVertex(k)->y);
    return h;
  }
  FakeCourseDocument doc{2000, 2000};
  CTerrain root{&doc};
  CPoly outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  CLand land;
  CTerrainPatchArray patches;
  CTerrainPatch* patch = nullptr;
};

TEST_F(PatchFixture, CollectionFlagsExactlyTheVerticesInside) {
  int n = 0;
  for (int k = 0; k < patch->GetVertexCount(); ++k) {
    // Vertex k of the patch is vertex k of the root, which lets the flags be checked against the
    // root's positions.
    const TerrainVertex& v = root.GetVertices()[static_cast<size_t>(k)];
    EXPECT_EQ(patch->GetFlag(k) != 0, outer.IsInside(v.Position()) != FALSE) << k;
    n += patch->GetFlag(k) != 0;
  }
  EXPECT_EQ(n, patch->m_nSelected);
  EXPECT_EQ(patch->GetVertexCount(), root.GetVertexCount());
}

TEST_F(PatchFixture, FlattenModes) {
  std::vector<float> before = SelectedHeights();
  const float highest = *std::max_element(before.begin(), before.end());
  const float lowest = *std::min_element(before.begin(), before.end());
  double sum = 0;
  for (float h : before) sum += h;
  // The sum is kept in double so that adding many floats does not eat into the tolerance of the
  // comparison.
  const float average = static_cast<float>(sum / before.size());
  float hi = 0, lo = 0;
  land.GetHeightRange(&hi, &lo, patches);
  EXPECT_EQ(hi, highest);
  EXPECT_EQ(lo, lowest);

  struct Case {
    int mode;
    float height;
  } cases[] = {{CLand::kFlattenMaximum, highest}, {CLand::kFlattenMinimum, lowest}, {CLand::kFlattenAverage, average}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each mode levels the vertices, so the tilted heights are put back before the next one;
    // otherwise the later modes would see a flat patch and all give the same height. The index i
    // moves on only at flagged vertices, matching SelectedHeights.
    for (int k = 0, i = 0; k < patch->GetVertexCount(); ++k)
      if (patch->GetFlag(k)) patch->GetVertex(k)->y = before[static_cast<size_t>(i++)];
    // The height is asked for before Flatten runs, while the patch is still tilted.
    EXPECT_NEAR(land.FlattenHeight(patches, c.mode), c.height, 1e-2f);
    land.Flatten(patches, c.mode);
    for (float h : SelectedHeights()) EXPECT_NEAR(h, c.height, 1e-2f);
  }
  // A mode that is none of the known ones yields 0.
  EXPECT_EQ(land.FlattenHeight(patches, 7), 0.0f);

  // Along the contour of a tilted plane the surface spanned between the outline's heights is
  // the plane itself.
  for (int k = 0, i = 0; k < patch->GetVertexCount(); ++k)
    if (patch->GetFlag(k)) patch->GetVertex(k)->y = before[static_cast<size_t>(i++)];
  land.Flatten(patches, CLand::kFlattenContour);
  for (int k = 0; k < patch->GetVertexCount(); ++k) {
    if (!patch->GetFlag(k)) continue;
    const TerrainVertex* v = patch->GetVertex(k);
    EXPECT_NEAR(v->y, Plane(v->x, v->z), 0.5f) << k;
  }
}

TEST_F(PatchFixture, FlattenAverageWithNothingSelectedChangesNothing) {
  // Only the flags are cleared; m_nSelected keeps its old count.
  for (int k = 0; k < patch->GetVertexCount(); ++k) patch->m_flags[static_cast<size_t>(k)] = 0;
  // Copies the whole vertex range through pointers, which relies on the patch keeping its vertices
  // in one contiguous block.
  const TerrainVertexList before(patch->GetVertex(0), patch->GetVertex(0) + patch->GetVertexCount());
  EXPECT_EQ(land.FlattenHeight(patches, CLand::kFlattenAverage), 0.0f);
  // FlattenHeight answers 0 for an empty selection, and that 0 must not be taken as a height to
  // flatten to: every vertex keeps its y.
  land.Flatten(patches, CLand::kFlattenAverage);
  for (int k = 0; k < patch->GetVertexCount(); ++k) EXPECT_EQ(patch->GetVertex(k)->y, before[static_cast<size_t>(k)].y);
}

TEST_F(PatchFixture, MoveToMovesByTheDifferenceOnly) {
  land.SetFalloff(CLand::kHill);
  // MoveTo scales by the weights stored in the patch, so they have to be set up first.
  land.SetupWeights(patches, nullptr);
  const std::vector<float> before = SelectedHeights();
  std::vector<float> weights;
  for (int k = 0; k < patch->GetVertexCount(); ++k)
    if (patch->GetFlag(k)) {
      weights.push_back(patch->GetWeight(k));
      EXPECT_EQ(patch->GetWeight(k),
                land.ComputeFalloff(patch->GetVertex(k)->Position(), patch->GetFlag(k), nullptr));
    }
  land.MoveTo(10.0f, patches);
  // The argument is the total offset from the start, not a step. A vertex of weight 0.5 rises by 5
  // at the first call and stands at 12.5 after the second; adding the steps up would give 17.5.
  land.MoveTo(25.0f, patches);
  const std::vector<float> after = SelectedHeights();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i] + 25.0f * weights[i], 1e-3f);
  // Vertices outside stay where they were.
  for (int k = 0; k < patch->GetVertexCount(); ++k)
    if (!patch->GetFlag(k)) {
      EXPECT_EQ(patch->GetVertex(k)->y, root.GetVertices()[static_cast<size_t>(k)].y);
    }
}

TEST(LandProfile, ComputePointWeightsAppendsOnePerPoint) {
  CPoly outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  MakeCircle(outer, 0, 0, 300, 72);
  CLand land;
  land.SetOuterPolygon(&outer);
  ASSERT_TRUE(land.Prepare());
  const D3DVECTOR c = land.GetCentrePoint();
  const std::vector<TerrainVertex> points = {MakeVertex(c.x, 0, c.z), MakeVertex(150, 0, 0), MakeVertex(900, 0, 0)};
  std::vector<float> weights = {7.0f};
  // Results are appended, so the 7 already in the vector stays in front and the point weights
  // begin at index 1. The flags pair up with the points by position.
  land.ComputePointWeights(points, weights, {1, 1, 0});
  ASSERT_EQ(weights.size(), 4u);
  EXPECT_EQ(weights[0], 7.0f);
  EXPECT_EQ(weights[1], 1.0f);
  // The point is halfway to the outline. The tolerance leaves room for the polygon's centre being
  // slightly off the origin: half an inch in 300 shifts a linear weight by about 0.0017.
  EXPECT_NEAR(weights[2], 0.5f, 6e-3f);
  // The last point lies outside the circle and carries flag 0.
  EXPECT_EQ(weights[3], 0.0f);
  CLand none;
  // Without an outer polygon there is nothing to prepare, and the call reports it.
  EXPECT_FALSE(none.Prepare());
}

}  // namespace

namespace {

// Detail points of one triangle: uniform inside it, none where the weight hardly changes,
// and however steep the change, no more than the whole change may have.
TEST(LandDetail, PointsOfATriangleAreInsideAndBounded) {
  CPoly outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  landtest::MakeCircle(outer, 0, 0, 3000, 48);
  CLand land;
  land.SetOuterPolygon(&outer);
  ASSERT_TRUE(land.Prepare());
  // The legs lie along the x and z axes, so a point is inside exactly when x and z are not
  // negative and their sum is at most 1000. The checks at the end use just that.
  const TerrainVertex corners[3] = {MakeVertex(0, 0, 0), MakeVertex(0, 0, 1000), MakeVertex(1000, 0, 0)};
  const CLand::NodeRecord nodes[3] = {{1.0f, 0.0f}, {0.0f, 3.14159f}, {0.5f, 1.5f}};
  const D3DVECTOR sun(0, -1, 0);
  struct Case {
    // The first three values are handed to CreateDetailPoints together, the slope separately as
    // the last argument. The slope is what varies between the cases.
    float spread, middle, angle, slope;
    long atMost;
    long atLeast;
  } cases[] = {
      {1.0f, 0.5f, 3.14159f, 0.05f, 100, 1},
      {1.0f, 0.5f, 3.14159f, 50.0f, CLand::kMaxDetailPoints, CLand::kMaxDetailPoints},
      {1.0f, 0.5f, 3.14159f, 1e30f, CLand::kMaxDetailPoints, CLand::kMaxDetailPoints},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slope);
    long counter = 0;
    const std::vector<TerrainVertex> points =
        land.CreateDetailPoints(corners, nodes, {c.spread, c.middle, c.angle}, sun, 0.01f, &counter, c.slope);
    // The counter is passed in by address and starts at 0 for each case, so it must end at the
    // number of points returned.
    EXPECT_EQ(counter, static_cast<long>(points.size()));
    // For the slopes 50 and 1e30 both bounds are kMaxDetailPoints, so the cap must be met exactly.
    // A count taken from 1e30 would not fit a long, so the limit has to apply before any
    // conversion to an integer.
    EXPECT_LE(counter, c.atMost);
    EXPECT_GE(counter, c.atLeast);
    for (const TerrainVertex& p : points) {
      EXPECT_GE(p.x, 0.0f);
      EXPECT_GE(p.z, 0.0f);
      EXPECT_LE(p.x + p.z, 1000.0f + 1e-2f);
    }
  }
}

}  // namespace
