/*
 * Checks how polygons, single edges and lines are cut to the screen rectangle and to the depth
 * range 0 to 65535, and which windings are culled. Corners come either from world points,
 * projected with the current camera, or straight from screen values. Cuts are judged by converting
 * them back to the world and measuring how far they lie from the edge they came from. SetUpCamera
 * has to run before any of this, as it sets the size and view that the conversions and the clipper
 * work with.
 */
#include "render/tests/RasterFixture.h"

namespace {

// Rounds to whole pixels and depth steps, so a corner is already slightly off its world point
// before any clipping; the tolerances in the tests allow for that. Positions outside the screen or
// the depth range are kept as they are.
MorrickScreenVertex Corner(float wx, float wy, float wz, std::int32_t u = 0) {
  float x, y, z;
  MorrickGlobalToScreen(wx, wy, wz, x, y, z);
  MorrickScreenVertex v{};
  v.X = static_cast<std::int32_t>(std::lround(x));
  v.Y = static_cast<std::int32_t>(std::lround(y));
  v.Z = static_cast<std::int32_t>(std::lround(z));
  v.U = u;
  v.shade = 150;
  for (auto& layer : v.layers) layer = {kMorrickNoLayer, 0, 0};
  return v;
}

// Skips the projection, so a test can choose exact pixels. The default depth lies inside the
// range, which leaves the rectangle as the one thing that can cut.
MorrickScreenVertex ScreenCorner(std::int32_t x, std::int32_t y, std::int32_t z = 1000) {
  MorrickScreenVertex v{};
  v.X = x;
  v.Y = y;
  v.Z = z;
  return v;
}

MorrickPolygon Triangle(const MorrickScreenVertex& a, const MorrickScreenVertex& b, const MorrickScreenVertex& c) {
  MorrickPolygon p{};
  p.count = 3;
  p.corners[0] = a;
  p.corners[1] = b;
  p.corners[2] = c;
  return p;
}

// The world point drawn at a corner.
D3DVECTOR WorldOf(const MorrickScreenVertex& v) {
  float x, y, z;
  MorrickScreenDepthToGlobal(v.X, v.Y, v.Z, x, y, z);
  return D3DVECTOR(x, y, z);
}

// Distance of p from the line through a and b.
float DistanceFromLine(const D3DVECTOR& p, const D3DVECTOR& a, const D3DVECTOR& b) {
  const D3DVECTOR ab(b.x - a.x, b.y - a.y, b.z - a.z);
  const D3DVECTOR ap(p.x - a.x, p.y - a.y, p.z - a.z);
  const D3DVECTOR c(ab.y * ap.z - ab.z * ap.y, ab.z * ap.x - ab.x * ap.z, ab.x * ap.y - ab.y * ap.x);
  return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) / std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z);
}

}  // namespace

TEST_F(RasterTest, ClippingPassesInsideTrianglesAndRejectsOutsideOnes) {
  SetUpCamera(64, 48);
  MorrickPolygon inside = Triangle(Corner(-10, 10, 200), Corner(10, 10, 200), Corner(0, -10, 220));
  // The later comparison covers the whole struct, with the corners beyond count, so an inside
  // triangle must come back without a single byte changed.
  const MorrickPolygon before = inside;
  ASSERT_TRUE(MorrickClipPolygon(inside));
  ASSERT_EQ(inside.count, 3);
  EXPECT_EQ(std::memcmp(&inside, &before, sizeof inside), 0);

  // Each triangle lies wholly on the outer side of one limit, so nothing is left to draw.
  struct Case {
    const char* name;
    MorrickPolygon polygon;
  } rejected[] = {
      {"left of the rectangle", Triangle(Corner(-500, 0, 200), Corner(-400, 10, 200), Corner(-450, -10, 200))},
      {"behind the viewer", Triangle(Corner(-10, 10, -200), Corner(10, 10, -200), Corner(0, -10, -220))},
      {"nearer than the near plane", Triangle(Corner(-1, 1, 5), Corner(1, 1, 5), Corner(0, -1, 6))},
      {"above the rectangle", Triangle(Corner(-10, 500, 200), Corner(10, 500, 200), Corner(0, 400, 200))},
  };
  for (Case& c : rejected) {
    EXPECT_FALSE(MorrickClipPolygon(c.polygon)) << c.name;
  }
}

TEST_F(RasterTest, ClippingByAllFourEdgesKeepsCornersInsideTheRectangle) {
  SetUpCamera(64, 48);
  // Each rectangle edge can add at most one corner, so 3 grows to 7 at most. Here the sides are
  // cut near (0, 10), (10, 0), (58, 0), (63, 8), (45, 47) and (0, 35), and the rectangle's own
  // corner (63, 47) lies inside the triangle.
  MorrickPolygon p = Triangle(ScreenCorner(-20, 30), ScreenCorner(40, -30), ScreenCorner(95, 60));
  // With U at 0, 100 and 200, a cut that interpolates between two corners cannot leave 0 to 200.
  for (int i = 0; i < 3; ++i) {
    p.corners[i].U = i * 100;
  }
  ASSERT_TRUE(MorrickClipPolygon(p));
  EXPECT_GE(p.count, 5);
  EXPECT_LE(p.count, 7);
  for (int i = 0; i < p.count; ++i) {
    EXPECT_GE(p.corners[i].X, 0);
    EXPECT_LE(p.corners[i].X, 63);
    EXPECT_GE(p.corners[i].Y, 0);
    EXPECT_LE(p.corners[i].Y, 47);
    EXPECT_NEAR(p.corners[i].Z, 1000, 1);  // a plane at one depth stays there
    EXPECT_GE(p.corners[i].U, 0);
    EXPECT_LE(p.corners[i].U, 200);
  }
}

TEST_F(RasterTest, DepthCutsLieOnTheNearAndFarPlanesAndOnTheEdges) {
  SetUpCamera(640, 480);
  // A point behind the viewer projects to a depth above 65535, as one beyond the far plane does,
  // and its x and y are mirrored. Its cut still belongs on the near plane, hence the expected
  // depth 0.
  struct Case {
    const char* name;
    D3DVECTOR a, b, c;  // a lies outside the depth range
    std::int32_t planeDepth;
    float lineTolerance;  // share of the depth: depth values are coarse near the far plane
    float uTolerance;
  } cases[] = {
      {"before the near plane", D3DVECTOR(0, 0, 4), D3DVECTOR(-20, -5, 400), D3DVECTOR(20, -5, 400), 0, 0.02f, 15},
      {"behind the viewer", D3DVECTOR(0, 0, -30), D3DVECTOR(-20, -5, 400), D3DVECTOR(20, -5, 400), 0, 0.02f, 15},
      {"beyond the far plane", D3DVECTOR(0, 0, 40000), D3DVECTOR(-200, -50, 20000), D3DVECTOR(200, -50, 20000), 65535,
       0.05f, 300},
  };
  for (const Case& c : cases) {
    const MorrickScreenVertex a = Corner(c.a.x, c.a.y, c.a.z, 0);
    const MorrickScreenVertex b = Corner(c.b.x, c.b.y, c.b.z, 1000);
    const MorrickScreenVertex d = Corner(c.c.x, c.c.y, c.c.z, 1000);
    // One corner outside means two crossing edges: b and d stay and two cuts replace a, which
    // makes four corners.
    MorrickPolygon p = Triangle(b, d, a);
    ASSERT_TRUE(MorrickClipPolygon(p)) << c.name;
    ASSERT_EQ(p.count, 4) << c.name;
    int cuts = 0;
    for (int i = 0; i < p.count; ++i) {
      const MorrickScreenVertex& v = p.corners[i];
      EXPECT_GE(v.Z, 0) << c.name;
      EXPECT_LE(v.Z, 65535) << c.name;
      // Corners on the pixel of b or d count as the kept ones; what remains must be the cuts.
      if (v.X == b.X && v.Y == b.Y) continue;
      if (v.X == d.X && v.Y == d.Y) continue;
      ++cuts;
      EXPECT_NEAR(v.Z, c.planeDepth, 8) << c.name;
      // The cut lies on the world edge it came from, wherever the outside corner was.
      const D3DVECTOR w = WorldOf(v);
      // Finds the inside end of the cut edge. This works because a has x 0 and the other two lie
      // on opposite sides of it, so the cut leans towards its own end.
      const D3DVECTOR& other = std::abs(w.x - c.b.x) < std::abs(w.x - c.c.x) ? c.b : c.c;
      EXPECT_LT(DistanceFromLine(w, c.a, other), c.lineTolerance * std::abs(w.z) + 0.05f) << c.name;
      // Texture coordinates follow the cut along the edge in camera space.
      const float t = (w.z - other.z) / (c.a.z - other.z);
      EXPECT_NEAR(v.U, 1000.0f * (1.0f - t), c.uTolerance) << c.name;
    }
    EXPECT_EQ(cuts, 2) << c.name;
  }
}

TEST_F(RasterTest, RowCutsInterpolateDepthInPerspective) {
  SetUpCamera(64, 48);
  // A floor edge running from near the viewer far into the distance, cut at the top row.
  const D3DVECTOR nearEnd(0, -20, 30);
  const D3DVECTOR farEnd(0, 6000, 9000);
  const MorrickScreenVertex a = Corner(nearEnd.x, nearEnd.y, nearEnd.z);
  const MorrickScreenVertex b = Corner(farEnd.x, farEnd.y, farEnd.z);
  // The edge must really cross row 0, or the cut would say nothing.
  ASSERT_GT(a.Y, 0);
  ASSERT_LT(b.Y, 0);
  MorrickScreenVertex cut;
  MorrickClipEdgeY(a, b, 0, cut);
  EXPECT_EQ(cut.Y, 0);
  // Both ends have world x 0, so the cut stays in the centre column of the 64.
  EXPECT_EQ(cut.X, 32);
  const D3DVECTOR w = WorldOf(cut);
  EXPECT_LT(DistanceFromLine(w, nearEnd, farEnd), 0.01f * w.z);
  EXPECT_GT(w.z, nearEnd.z);
  EXPECT_LT(w.z, farEnd.z);
}

// Winding follows the sign of the cross product of two sides, with y pointing down: the front case
// gives 10 * 10 = 100. The last case gives 1 * 0 - 1 * 1 = -1, the smallest reversed value, and
// must still be dropped, while 0 is kept.
TEST_F(RasterTest, CullingKeepsFrontFacesAndZeroAreaAndDropsBackFaces) {
  SetUpCamera(64, 48);
  struct Case {
    MorrickPolygon polygon;
    bool accepted;
    const char* name;
  } cases[] = {
      {Triangle(ScreenCorner(0, 0), ScreenCorner(10, 0), ScreenCorner(0, 10)), true, "front"},
      {Triangle(ScreenCorner(0, 0), ScreenCorner(0, 10), ScreenCorner(10, 0)), false, "back"},
      {Triangle(ScreenCorner(0, 0), ScreenCorner(5, 5), ScreenCorner(10, 10)), true, "zero area"},
      {Triangle(ScreenCorner(0, 0), ScreenCorner(1, 1), ScreenCorner(1, 0)), false, "back, area -1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MorrickCullPolygon(c.polygon), c.accepted) << c.name;
  }
  // With more than three corners a corner within 2 pixels of the previous one is passed over:
  // here the second corner alone would make the winding look reversed.
  MorrickPolygon quad{};
  // Corners 0, 1 and 2 give -1 * 0 - 2 * 20 = -40, a back face. Without corner 1 the product is 20
  // * 20 = 400, a front face.
  quad.count = 4;
  quad.corners[0] = ScreenCorner(10, 10);
  quad.corners[1] = ScreenCorner(9, 12);
  quad.corners[2] = ScreenCorner(30, 10);
  quad.corners[3] = ScreenCorner(10, 30);
  EXPECT_TRUE(MorrickCullPolygon(quad));
}

TEST_F(RasterTest, LinesAreClippedToTheRectangle) {
  SetUpCamera(64, 48);
  // The ends are passed by reference and overwritten with the clipped ones, so all four are set
  // anew for each line. The limits are the last pixels, 63 and 47, not the sizes.
  int x0 = -10, y0 = 10, x1 = 73, y1 = 10;
  ASSERT_TRUE(MorrickClipLine(x0, y0, x1, y1));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 63);
  EXPECT_EQ(y0, 10);
  x0 = 32, y0 = -20, x1 = 32, y1 = 100;
  ASSERT_TRUE(MorrickClipLine(x0, y0, x1, y1));
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 47);
  x0 = -10, y0 = 0, x1 = -1, y1 = 40;
  EXPECT_FALSE(MorrickClipLine(x0, y0, x1, y1));
}
