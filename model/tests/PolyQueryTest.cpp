/*
 * Checks CPoly's geometric queries against hand-worked tables and, for crossings, against a
 * double-precision reference on random input. Each test builds polygons from coordinate lists
 * through the shared helpers, closes them, runs a query and compares the answer, including the
 * half-inch shifts the queries add to a crossing. Closing comes before querying, because an
 * outline left open gets -1 instead of a distance. The last test also puts a stub terrain under
 * terrain patches, to see which patch receives each outline point and with what height and colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>

#include "model/tests/PolyTestUtil.h"
#include "model/services/CTerrainPatch.h"

namespace {

// Height comes last so that flat cases can leave it out. All three arguments are floats, so a
// swapped y and z still compiles. The value initialisation zeroes every other vertex field.
TerrainVertex At(float x, float z, float y = 0.0f) {
  TerrainVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// With segment TRUE the walk runs from a to b. With FALSE it is a ray that starts at b, heading
// from a towards b unless direction is given. A case that finds nothing expects -1 in both x and
// z.
struct CrossCase {
  std::string name;
  TerrainVertex a;
  TerrainVertex b;
  BOOL segment;
  std::optional<D3DVECTOR> direction;
  bool found;
  float x;
  float z;
};

// Crossings are expected half an inch off the exact point on each axis: forward where the walk
// moves in the positive direction, down where it moves in the negative direction or not at all.
// From (50,40) to (150,60) the edge is met at (100,50), giving (100.5, 50.5); from (50,60) to
// (-50,40) it is met at (0,50), giving (-0.5, 49.5). The walk that runs along an edge is the
// exception and gets the corner unshifted.
TEST(PolyCrossing, WalkTable) {
  const CrossCase cases[] = {
      {"segment wholly inside", At(20, 20), At(80, 70), TRUE, {}, false, -1, -1},
      {"segment wholly outside", At(-50, -50), At(-10, 150), TRUE, {}, false, -1, -1},
      {"leaves along x: half an inch on, half an inch down", At(50, 50), At(150, 50), TRUE, {}, true, 100.5f, 49.5f},
      {"leaves along z", At(50, 50), At(50, 150), TRUE, {}, true, 49.5f, 100.5f},
      {"leaves on a slant", At(50, 40), At(150, 60), TRUE, {}, true, 100.5f, 50.5f},
      {"leaves toward negative x", At(50, 60), At(-50, 40), TRUE, {}, true, -0.5f, 49.5f},
      {"leaves toward negative z", At(30, 50), At(30, -50), TRUE, {}, true, 29.5f, -0.5f},
      {"through: the nearer crossing", At(-50, 50), At(150, 50), TRUE, {}, true, 0.5f, 49.5f},
      {"through from the far side", At(150, 50), At(-50, 50), TRUE, {}, true, 99.5f, 49.5f},
      {"ray from a start outside", At(-200, 50), At(-100, 50), FALSE, {}, true, 0.5f, 49.5f},
      {"ray starts at its second point", At(-200, 50), At(50, 50), FALSE, {}, true, 100.5f, 49.5f},
      {"ray with its own direction", At(50, 0), At(50, 50), FALSE, D3DVECTOR(0, 0, 1), true, 49.5f, 100.5f},
      {"along the bottom edge: the edge's end nearer the start", At(-50, 0), At(50, 0), TRUE, {}, true, 0, 0},
      {"ray that misses", At(-200, 150), At(-100, 150), FALSE, {}, false, -1, -1},
  };
  // The second pass creates the polygon with its grid switched off. The answers must be the same,
  // and the query must leave the grid both built and enabled.
  for (const BOOL grid : {TRUE, FALSE}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name + (grid ? "" : " (grid built on first use)"));
      CPoly poly(TRUE, FALSE, TRUE, FALSE, grid);
      FillClosed(poly, Rect(0, 0, 100, 100));
      TerrainVertex hit{};
      // An empty direction becomes a null pointer, which makes the query take the direction from
      // the two points.
      const BOOL found = poly.FindCrossing(&hit, c.a, c.b, c.segment, c.direction ? &*c.direction : nullptr);
      EXPECT_EQ(bool(found), c.found);
      EXPECT_FLOAT_EQ(hit.x, c.x);
      EXPECT_FLOAT_EQ(hit.z, c.z);
      // A miss overwrites the whole output position with -1, height included, so the zeros set
      // above must not survive.
      if (!c.found) {
        EXPECT_EQ(hit.y, -1.0f);
      }
      EXPECT_TRUE(poly.HasGrid());
      EXPECT_TRUE(poly.IsGridEnabled());
    }
  }
}

// Height is interpolated at the shifted point, not at the exact crossing. The edge x = 100 rises
// from 10 to 30, and z = 49.5 gives 19.9 where the exact z = 50 would give 20. The second walk
// gives 5.95 at x = 59.5.
TEST(PolyCrossing, HeightAlongTheEdge) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(0, 0, 0)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(100, 10, 0)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(100, 30, 100)));
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(0, 0, 100)));
  ASSERT_TRUE(poly.Close(FALSE));
  TerrainVertex hit{};
  ASSERT_TRUE(poly.FindCrossing(&hit, At(50, 50), At(150, 50), TRUE));
  EXPECT_FLOAT_EQ(hit.y, 10 + 20 * 49.5f / 100);  // by z along a steep edge
  ASSERT_TRUE(poly.FindCrossing(&hit, At(60, 50), At(60, -50), TRUE));
  EXPECT_FLOAT_EQ(hit.y, 10 * 59.5f / 100);  // by x along a flat edge
}

TEST(PolyCrossing, NearerCrossingBeyondTheFirstCellThatGivesOne) {
  // The long edge from (800, 499) to (100, 502) runs just above the line z = 500 and is listed
  // in the first boundary cell that the walk meets, but it crosses the line only near x = 567;
  // the notch whose tip reaches z = 500.3 at x = 400 crosses it first.
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(poly, {{0, 0}, {390, 0}, {400, 500.3}, {410, 0}, {1000, 0}, {1000, 499}, {800, 499}, {100, 502},
                    {100, 1000}, {0, 1000}});
  ASSERT_TRUE(poly.IsClosed());
  TerrainVertex hit{};
  ASSERT_TRUE(poly.FindCrossing(&hit, At(50, 500), At(950, 500), TRUE));
  // The near side of the notch meets z = 500 at x = 390 + 10 * 500 / 500.3, about 399.99, and the
  // half-inch shift makes that about 400.49. Stopping at the long edge would give about 567
  // instead.
  EXPECT_NEAR(hit.x, 400.5f, 0.1f);
  EXPECT_FLOAT_EQ(hit.z, 499.5f);
}

// The exact first crossing of segment s-e with the outline, in double precision.
std::optional<XZ> ExactFirstCrossing(const Outline& poly, XZ s, XZ e) {
  std::optional<XZ> best;
  // Accepted values of t end at 1, so any first crossing beats this start value.
  double bestT = 2;
  for (size_t k = 0; k < poly.size(); ++k) {
    const XZ a = poly[k];
    const XZ b = poly[(k + 1) % poly.size()];
    // Solves s + t * r = a + u * q with cross products: t is the position along the segment, u the
    // position along the edge, and both must lie in 0 to 1.
    const double rx = e.first - s.first, rz = e.second - s.second;
    const double qx = b.first - a.first, qz = b.second - a.second;
    const double den = rx * qz - rz * qx;
    // Parallel edges have no single crossing and would divide by zero. Where the segment lies
    // along an edge, the neighbouring edges still supply its corners.
    if (std::fabs(den) < 1e-12) continue;
    const double t = ((a.first - s.first) * qz - (a.second - s.second) * qx) / den;
    const double u = ((a.first - s.first) * rz - (a.second - s.second) * rx) / den;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1 && t < bestT) {
      bestT = t;
      best = XZ{s.first + t * rx, s.second + t * rz};
    }
  }
  return best;
}

TEST(PolyCrossing, AgreesWithExactCrossingsOnRandomSegments) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> amp(0.05, 0.25);
  for (int round = 0; round < 3; ++round) {
    Outline outline;
    // The two amplitudes add up to at most 0.5, so the radius stays between 1000 and 3000. Being
    // always positive, it gives a curve around (3000, 2500) that cannot cross itself.
    const double a2 = amp(rng), a3 = amp(rng);
    // Twelve points give long edges, 500 give short ones.
    const int n = round == 0 ? 12 : 500;
    for (int k = 0; k < n; ++k) {
      const double t = 2 * M_PI * k / n;
      const double r = 2000 * (1 + a2 * std::sin(2 * t) + a3 * std::cos(3 * t));
      outline.emplace_back(3000 + r * std::cos(t), 2500 + r * std::sin(t));
    }
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    FillClosed(poly, outline);
    ASSERT_TRUE(poly.IsClosed());
    // The reference uses the points as the polygon holds them, already rounded to float, so that
    // both sides measure the same outline.
    const Outline pts = PolyOutline(poly);
    std::uniform_real_distribution<double> ux(0, 6000);
    std::uniform_real_distribution<double> uz(0, 5000);
    int found = 0;
    for (int k = 0; k < 1500; ++k) {
      const XZ s{ux(rng), uz(rng)};
      const XZ e{ux(rng), uz(rng)};
      const auto exact = ExactFirstCrossing(pts, s, e);
      TerrainVertex hit{};
      const BOOL got = poly.FindCrossing(&hit, At(float(s.first), float(s.second)), At(float(e.first), float(e.second)), TRUE);
      // Crossings within an inch of the segment's ends may fall either way.
      const bool nearEnd = exact && (std::hypot(exact->first - s.first, exact->second - s.second) < 1.0 ||
                                     std::hypot(exact->first - e.first, exact->second - e.second) < 1.0);
      if (nearEnd) continue;
      ASSERT_EQ(bool(got), exact.has_value()) << s.first << "," << s.second << " -> " << e.first << "," << e.second;
      if (got) {
        ++found;
        // Half an inch along each axis, plus float rounding.
        EXPECT_NEAR(hit.x, exact->first, 0.52);
        EXPECT_NEAR(hit.z, exact->second, 0.52);
      }
    }
    // Guards against a run that passes only because hardly any segment crossed the outline.
    EXPECT_GT(found, 300);
  }
}

// Containment and disjointness are not opposites: touching at a vertex or along an edge makes both
// false, as does surrounding the other polygon. In the case with overlapping bounds, the slanted
// side is the line x + z = 220, which the square's corner (100,100) does not reach, so a test of
// bounds alone would not settle it.
TEST(PolyQueries, ContainmentAndDisjointness) {
  const Outline outer = Rect(0, 0, 100, 100);
  const struct {
    std::string name;
    Outline other;
    bool contained;
    bool disjoint;
  } cases[] = {
      {"inside with a 10-inch gap", Rect(10, 10, 90, 90), true, false},
      {"inside sharing a vertex", {{0, 0}, {50, 10}, {10, 50}}, false, false},
      {"sharing an edge, outside", Rect(100, 0, 200, 100), false, false},
      {"apart", Rect(150, 0, 250, 100), false, true},
      {"apart, bounds overlapping", {{160, 60}, {160, 160}, {60, 160}}, false, true},
      {"overlapping", Rect(50, 50, 150, 150), false, false},
      {"crossing bar, no vertex inside", Rect(-20, 40, 120, 60), false, false},
      {"around it", Rect(-10, -10, 110, 110), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPoly a(TRUE, FALSE, TRUE, FALSE, TRUE);
    FillClosed(a, outer);
    CPoly b(TRUE, FALSE, TRUE, FALSE, TRUE);
    FillClosed(b, c.other);
    ASSERT_TRUE(b.IsClosed());
    EXPECT_EQ(bool(a.IsPolyContained(b)), c.contained);
    EXPECT_EQ(bool(a.IsDisjoint(b)), c.disjoint);
    // Disjointness has to be symmetric, so it is asked both ways; containment is asked only of the
    // outer square.
    EXPECT_EQ(bool(b.IsDisjoint(a)), c.disjoint);
  }
}

TEST(PolyQueries, BoundsTests) {
  CPoly a(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(a, Rect(0, 0, 100, 100));
  CPoly b(TRUE, FALSE, TRUE, FALSE, TRUE);
  // A gap of 0.005 still counts as touching bounds, while the gap of 200 to the third polygon does
  // not.
  FillClosed(b, Rect(100.005, 0, 200, 100));
  CPoly c(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(c, Rect(300, 0, 400, 100));
  EXPECT_TRUE(a.BoundsIntersect(b));
  EXPECT_FALSE(a.BoundsIntersect(c));

  D3DMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_FALSE(a.IsApartTransformed(b, identity, 0));
  EXPECT_TRUE(a.IsApartTransformed(c, identity, 0));
  D3DMATRIX shift = identity;
  shift._41 = 300;  // moves a onto c
  EXPECT_FALSE(a.IsApartTransformed(c, shift, 0));
  D3DMATRIX lift = identity;
  lift._23 = 1;  // z' picks up the height
  // The x ranges still touch, so only z can separate the two. With _23 = 1 and a height of 500, z
  // runs from 500 to 600, clear of the other's 0 to 100.
  EXPECT_TRUE(a.IsApartTransformed(b, lift, 500));
}

TEST(PolyQueries, Distances) {
  CPoly square(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(square, Rect(0, 0, 100, 100));
  D3DVECTOR nearest(9, 9, 9);
  // The point's height of 5 adds nothing; distance is measured in the xz plane only.
  EXPECT_FLOAT_EQ(square.DistanceToOutline(D3DVECTOR(50, 5, 30), &nearest), 30.0f);
  EXPECT_EQ(nearest, D3DVECTOR(50, 0, 0));
  // Distance is approximated as the larger axis difference plus 0.342 times the smaller: 50 and 50
  // give 67.1, where the exact value is about 70.7. Expected values must use the same formula.
  EXPECT_FLOAT_EQ(square.DistanceToOutline(D3DVECTOR(150, 0, 150), &nearest), 50 + 0.342f * 50);
  EXPECT_EQ(nearest, D3DVECTOR(100, 0, 100));

  CPoly other(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(other, Rect(130, 20, 200, 80));
  EXPECT_FLOAT_EQ(other.MinDistanceTo(square), 30.0f);
  // The measure is not symmetric. It goes from the caller's corners to the other outline: corner
  // (130,20) is 30 from the side x = 100, but corner (100,0) has (130,20) as its nearest point, 30
  // and 20 away, giving 36.84.
  EXPECT_FLOAT_EQ(square.MinDistanceTo(other), 30 + 0.342f * 20);  // from its corners

  CPoly empty(TRUE, FALSE, TRUE, FALSE, TRUE);
  // With no corners to measure from, the large start value comes back. It differs from the -1 that
  // DistanceToOutline gives for an outline that is not closed.
  EXPECT_FLOAT_EQ(empty.MinDistanceTo(square), 999999.9f);
  EXPECT_EQ(empty.DistanceToOutline(D3DVECTOR(0, 0, 0)), -1.0f);  // not closed
  CPoly open(TRUE, FALSE, TRUE, FALSE, TRUE);
  AddAll(open, {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(open.DistanceToOutline(D3DVECTOR(0, 0, 0)), -1.0f);
}

// The centre is the mean of entry and exit on a line through the middle of the longer side. For
// the tall rectangle the shifted crossings 0.5 and 100.5 average to 50.5, while z stays exactly
// 150. Equal sides are treated like the tall case.
TEST(PolyQueries, CentreAndInnerPoints) {
  const struct {
    std::string name;
    Outline outline;
    float x;
    float z;
  } centres[] = {
      {"tall rectangle: the line z = 150", Rect(0, 0, 100, 300), 50.5f, 150},
      {"wide rectangle: the line x = 150", Rect(0, 0, 300, 100), 150, 50.5f},
      {"square far from the origin", Rect(1000, 2000, 1400, 2400), 1200.5f, 2200},
  };
  for (const auto& c : centres) {
    SCOPED_TRACE(c.name);
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    FillClosed(poly, c.outline);
    D3DVECTOR centre(0, 0, 0);
    ASSERT_TRUE(poly.FindCentrePoint(&centre));
    EXPECT_NEAR(centre.x, c.x, 0.01);
    EXPECT_NEAR(centre.z, c.z, 0.01);
    EXPECT_TRUE(poly.IsInside(centre));
  }
  // A ring-like C shape whose middle line runs through the gap: the point 6 inches past the
  // entry is inside, and the mean of entry and exit lies within the left arm.
  CPoly c(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(c, {{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 280}, {100, 280}, {100, 300}, {0, 300}});
  D3DVECTOR centre(0, 0, 0);
  ASSERT_TRUE(c.FindCentrePoint(&centre));
  EXPECT_NEAR(centre.x, 10.5f, 0.01);

  // Built with the boundary counted as outside, so that the check after the search can show that
  // this setting is back in place.
  CPoly square(TRUE, FALSE, FALSE, FALSE, TRUE);
  FillClosed(square, Rect(0, 0, 100, 100));
  TerrainVertex inner{};
  TerrainVertex onOutline{};
  ASSERT_TRUE(square.FindInnerPoint(&inner, &onOutline));
  EXPECT_FLOAT_EQ(onOutline.x, 0.5f);
  EXPECT_FLOAT_EQ(onOutline.z, 19.5f);
  // The inner point lies two inches further in than the reported outline point, which itself
  // already carries the half-inch shift.
  EXPECT_FLOAT_EQ(inner.x, 2.5f);
  EXPECT_FLOAT_EQ(inner.z, 19.5f);
  EXPECT_FALSE(square.IsBoundaryInside());  // restored

  CPoly wide(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(wide, Rect(0, 0, 500, 100));
  ASSERT_TRUE(wide.FindInnerPoint(&inner, &onOutline));
  EXPECT_FLOAT_EQ(inner.x, 99.5f);  // the first vertical line, x = 100
  EXPECT_FLOAT_EQ(inner.z, 2.5f);
  EXPECT_TRUE(wide.IsBoundaryInside());
}

// A flat terrain at height `height` that has triangles where x < limit.
class FlatTerrain : public CTerrainSurface {
 public:
  FlatTerrain(float limit, float height) : m_limit(limit), m_height(height) {}
  DWORD FindTriangle(float x, float) override { return x < m_limit ? 7u : kNoTriangle; }
  BOOL GetTriangleCorners(const D3DVECTOR& p, TerrainVertex* a, TerrainVertex* b, TerrainVertex* c) override {
    if (p.x >= m_limit) return FALSE;
    *a = At(0, 0, m_height);
    *b = At(0, 10, m_height);
    *c = At(10, 0, m_height);
    return TRUE;
  }
  float GetElevation(float x, float, float, BOOL, CTerrain**) override { return x < m_limit ? m_height : -1.0f; }

 private:
  float m_limit;
  float m_height;
};

// Each point goes to the first patch in the list whose terrain has a triangle under it. The first
// patch covers nothing, the second takes the points at x = 0, and the third gets those at x = 100,
// although its terrain lies under all four.
TEST(PolyQueries, AddPointsToPatches) {
  FlatTerrain west(50, 12);
  FlatTerrain everywhere(1000, 30);
  FlatTerrain none(-1000, 0);
  CTerrainPatch first(&none, 0);
  CTerrainPatch second(&west, 100);
  CTerrainPatch third(&everywhere, 5);
  // The array holds bare pointers and does not delete them; the patches live on the stack and
  // outlast it.
  CTypedPtrArray<CPtrArray, CTerrainPatch*> patches;
  patches.Add(&first);
  patches.Add(&second);
  patches.Add(&third);

  CPoly square(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(square, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  square.AddPointsToPatches(patches, 0.005f, D3DVECTOR(0, 0.5f, 0), 3);

  EXPECT_TRUE(first.GetNewVertices().empty());
  ASSERT_EQ(second.GetNewVertices().size(), 2u);  // the two western points
  ASSERT_EQ(third.GetNewVertices().size(), 2u);
  EXPECT_EQ(second.GetNewVertices()[0].x, 0.0f);
  EXPECT_EQ(second.GetNewVertices()[0].y, 12.0f);
  EXPECT_EQ(second.GetNewVertices()[1].z, 100.0f);
  EXPECT_EQ(third.GetNewVertices()[0].y, 30.0f);
  // The flat ground's normal points straight up, so a light of 0.5 along y gives 0.5 * 255 =
  // 127.5, cut to 127 or 7F in each colour channel.
  EXPECT_EQ(second.GetNewVertices()[0].diffuse, 0xFF7F7F7Fu);  // half-lit grey, opaque
  EXPECT_EQ(square.GetPoint(0)->y, 12.0f);  // the outline point itself takes the height
  EXPECT_EQ(second.m_flags, (std::vector<BYTE>{3, 3}));
  EXPECT_EQ(second.m_weights, (std::vector<float>{0.005f, 0.005f}));
  EXPECT_EQ(second.m_angles, (std::vector<float>{std::numbers::pi_v<float>, std::numbers::pi_v<float>}));
  EXPECT_EQ(second.AddVertex(At(1, 1)), 102);  // after the terrain's 100 and the two added

  // A light from below leaves the points dark; a heavy weight gets no angle.
  CTerrainPatch only(&everywhere, 0);
  CTypedPtrArray<CPtrArray, CTerrainPatch*> one;
  one.Add(&only);
  square.AddPointsToPatches(one, 2.0f, D3DVECTOR(0, -1, 0), 1);
  ASSERT_EQ(only.GetNewVertices().size(), 4u);
  // The negative light product is held at zero instead of wrapping round, and alpha stays full.
  EXPECT_EQ(only.GetNewVertices()[0].diffuse, 0xFF000000u);
  EXPECT_EQ(only.m_angles[0], 0.0f);
}

}  // namespace
