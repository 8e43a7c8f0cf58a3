/*
 * Checks a float rectangle on the x/z ground plane, the free helpers for distances, segments,
 * planes, angles and the cosine table, and the packing of colour and normal in a terrain vertex.
 * The rectangle and the XZ helpers ignore height, so many points carry odd y values that must not
 * change the answer. Several tests run a table of named cases through one loop and print the case
 * on failure. The cosine table and the recorded message boxes are shared by the whole process, so
 * the tests that use them reset them at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/geometry/CFloatRect.h"
#include "base/geometry/GeometryHelpers.h"
#include "base/geometry/TerrainVertex.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Resources.h"

namespace {

// A shape control point as the course model has it: x and z only.
struct ControlPoint {
  float x;
  float z;
};

// Calls SetEmpty explicitly, so that no test relies on what the default constructor leaves in the
// fields.
CFloatRect EmptyRect() {
  CFloatRect r;
  r.SetEmpty();
  return r;
}

TEST(CFloatRect, EmptyRectangle) {
  const CFloatRect r = EmptyRect();
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(0.0f, r.GetWidth());
  EXPECT_EQ(0.0f, r.GetDepth());
  EXPECT_EQ(0.0f, r.GetMaxExtent());
  EXPECT_EQ(0.0f, r.GetMinExtent());
  EXPECT_TRUE(r.IsDegenerate());
  EXPECT_FALSE(r.Contains(D3DVECTOR(0, 0, 0)));
  // The rectangle accepts its fields in either order, so without a check for emptiness the widely
  // spaced sentinels could pass for real bounds and take in points between them.
  EXPECT_FALSE(r.Contains(D3DVECTOR(1e10f, 0, 1e10f)));

  // One point makes a rectangle of that point.
  CFloatRect p = EmptyRect();
  // The height 99 is dropped: the Contains check below passes with y = -5.
  p.Extend(D3DVECTOR(3, 99, 4));
  EXPECT_FALSE(p.IsEmpty());
  EXPECT_EQ(0.0f, p.GetWidth());
  EXPECT_EQ(0.0f, p.GetDepth());
  // Empty and degenerate are separate states: one point ends the first but not the second.
  EXPECT_TRUE(p.IsDegenerate());
  EXPECT_TRUE(p.Contains(D3DVECTOR(3, -5, 4)));

  // Any point record with x and z extends it.
  p.Extend(ControlPoint{10, -2});
  TerrainVertex v{};
  v.x = -1;
  v.z = 8;
  p.Extend(v);
  p.Extend(5.0f, 5.0f);
  // The x values seen are 3, 10, -1 and 5, the z values 4, -2, 8 and 5. The last point (5, 5)
  // already lies inside and moves no bound.
  EXPECT_EQ(-1.0f, p.GetMinX());
  EXPECT_EQ(10.0f, p.GetMaxX());
  EXPECT_EQ(-2.0f, p.GetZMin());
  EXPECT_EQ(8.0f, p.GetZMax());
}

TEST(CFloatRect, MeasuresInEitherFieldOrder) {
  // x min, z max, x max, z min, stored as passed, even when reversed.
  const CFloatRect reversed(20.0f, 0.0f, 10.0f, 5.0f);
  // Extents are absolute differences: |10 - 20| = 10 on x and |0 - 5| = 5 on z.
  EXPECT_EQ(10.0f, reversed.GetWidth());
  EXPECT_EQ(5.0f, reversed.GetDepth());
  EXPECT_EQ(10.0f, reversed.GetMinX());
  EXPECT_EQ(20.0f, reversed.GetMaxX());
  // Unlike GetMinX and GetMaxX, which sort the two x fields, this returns the stored field, here
  // the smaller z.
  EXPECT_EQ(0.0f, reversed.GetZMax());
  EXPECT_TRUE(reversed.Contains(D3DVECTOR(15, 0, 2)));
  float x = 0, z = 0;
  reversed.GetCenter(&x, &z);
  EXPECT_EQ(15.0f, x);
  EXPECT_EQ(2.5f, z);
  EXPECT_EQ(10.0f, reversed.GetMaxExtent());
  EXPECT_EQ(5.0f, reversed.GetMinExtent());

  // From integers: z max is the larger of top and bottom.
  const CFloatRect fromInts(1, 2, 5, 9);
  EXPECT_EQ(9.0f, fromInts.GetZMax());
  EXPECT_EQ(2.0f, fromInts.GetZMin());
  // One thin side is enough: the depth is 5, yet a width of 0.005 makes it degenerate. The limit
  // lies between 0.005 and 0.02.
  EXPECT_TRUE(CFloatRect(0.0f, 5.0f, 0.005f, 0.0f).IsDegenerate());
  EXPECT_FALSE(CFloatRect(0.0f, 5.0f, 0.02f, 0.0f).IsDegenerate());
}

TEST(CFloatRect, ContainsIncludesEdges) {
  const CFloatRect r(0.0f, 10.0f, 10.0f, 0.0f);
  const D3DVECTOR inside[] = {{0, 0, 0}, {10, 0, 10}, {0, 0, 10}, {5, 0, 0}, {5, 7, 5}};
  for (const auto& p : inside) {
    EXPECT_TRUE(r.Contains(p)) << p.x << "," << p.z;
  }
  // A miss of 0.001 is already outside. Contains has no tolerance, whereas Intersects accepts a
  // gap of 0.005.
  const D3DVECTOR outside[] = {{-0.001f, 0, 5}, {10.001f, 0, 5}, {5, 0, 10.001f}, {5, 0, -0.001f}};
  for (const auto& p : outside) {
    EXPECT_FALSE(r.Contains(p)) << p.x << "," << p.z;
  }
}

TEST(CFloatRect, IntersectsWithAGapTolerance) {
  // Spans 0 to 10 on both axes. The cases place the accepted gap between 0.005 and 0.02, on x and
  // on z alike.
  const CFloatRect a(0.0f, 10.0f, 10.0f, 0.0f);
  struct Case {
    const char* name;
    CFloatRect other;
    bool expected;
  } cases[] = {
      {"overlapping", CFloatRect(5.0f, 15.0f, 15.0f, 5.0f), true},
      {"sharing an edge", CFloatRect(10.0f, 10.0f, 20.0f, 0.0f), true},
      {"apart by 0.005 on x", CFloatRect(10.005f, 10.0f, 20.0f, 0.0f), true},
      {"apart by 0.02 on x", CFloatRect(10.02f, 10.0f, 20.0f, 0.0f), false},
      {"apart by 0.02 below on x", CFloatRect(-20.0f, 10.0f, -0.02f, 0.0f), false},
      {"apart by 0.02 on z", CFloatRect(0.0f, 30.0f, 10.0f, 10.02f), false},
      {"apart by 0.005 below on z", CFloatRect(0.0f, -0.005f, 10.0f, -5.0f), true},
      {"inside", CFloatRect(2.0f, 8.0f, 8.0f, 2.0f), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, a.Intersects(c.other)) << c.name;
    // The relation must be symmetric, so the tolerance has to apply whichever rectangle lies on
    // the lower side.
    EXPECT_EQ(c.expected, c.other.Intersects(a)) << c.name << " (reversed)";
  }
}

TEST(CFloatRect, IntersectsSegment) {
  const CFloatRect r(0.0f, 10.0f, 10.0f, 0.0f);
  struct Case {
    const char* name;
    // Holds x and z of the first end, then x and z of the second. In the case passing a corner,
    // the line is at z of about -1.28 when x reaches 0, so it misses, although the box around the
    // segment overlaps the rectangle; comparing boxes alone would wrongly accept it.
    float s[4];
    bool expected;
  } cases[] = {
      {"crosses the left edge", {-5, 5, 5, 5}, true},
      {"crosses through", {-5, -5, 15, 15}, true},
      {"inside", {2, 2, 8, 3}, true},
      {"along an edge", {0, -5, 0, 15}, true},
      {"outside", {11, 0, 11, 10}, false},
      {"outside, passing a corner", {-5, 4, 4, -5.5f}, false},
      {"just touching a corner", {-5, 5, 5, -5}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, r.IntersectsSegment(c.s[0], c.s[1], c.s[2], c.s[3])) << c.name;
  }
}

TEST(CFloatRect, IntegerRectangle) {
  CFloatRect r(10.7f, 8.9f, 20.2f, 5.5f);
  const CRect i = r.GetCRect();
  // The lower sides are truncated, the upper sides truncated and then raised by one: 20.2 gives 21
  // and 8.9 gives 9. In the negative case below, -1.2 truncates to -1 and becomes 0.
  EXPECT_EQ(CRect(10, 5, 21, 9), i);
  // The call also leaves its result in m_rcInt.
  EXPECT_EQ(10, r.m_rcInt.left);
  EXPECT_EQ(9, r.m_rcInt.bottom);
  // Truncation toward zero on the negative side too.
  CFloatRect n(-3.7f, -1.5f, -1.2f, -4.5f);
  EXPECT_EQ(CRect(-3, -4, 0, 0), n.GetCRect());
  // The empty sentinels stay inside the integer range.
  CFloatRect e = EmptyRect();
  const CRect ei = e.GetCRect();
  EXPECT_EQ(std::numeric_limits<LONG>::min(), ei.left);
  // The step of one on the upper side must not overflow here, so right stops at the largest LONG.
  EXPECT_EQ(std::numeric_limits<LONG>::max(), ei.right);
}

TEST(CFloatRect, ExtendByRectangles) {
  CFloatRect r(0.0f, 10.0f, 10.0f, 0.0f);
  // This rectangle covers x -5 to 2 and z -1 to 3, so only the two minima of r move.
  r.Extend(CFloatRect(-5.0f, 3.0f, 2.0f, -1.0f));
  EXPECT_EQ(-5.0f, r.m_fXMin);
  EXPECT_EQ(10.0f, r.m_fXMax);
  EXPECT_EQ(-1.0f, r.m_fZMin);
  EXPECT_EQ(10.0f, r.m_fZMax);
  // An empty rectangle adds nothing (its sentinels are not corners).
  r.Extend(EmptyRect());
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(15.0f, r.GetWidth());
  CFloatRect e = EmptyRect();
  // An empty target simply takes over the bounds of r: 10 - (-5) = 15 wide and 10 - (-1) = 11
  // deep.
  e.Extend(r);
  EXPECT_EQ(15.0f, e.GetWidth());
  EXPECT_EQ(11.0f, e.GetDepth());
}

TEST(GeometryHelpers, DistancesAndEquality) {
  // The heights 100 and -4 do not count; x differs by 0.005 and z by 0.004, both under the
  // tolerance.
  EXPECT_TRUE(EqualXZ(D3DVECTOR(1, 100, 1), D3DVECTOR(1.005f, -4, 0.996f), 0.01f));
  EXPECT_FALSE(EqualXZ(D3DVECTOR(1, 0, 1), D3DVECTOR(1.5f, 0, 1), 0.5f));  // strict
  EXPECT_DOUBLE_EQ(5.0, DistanceXZ(D3DVECTOR(0, 7, 0), D3DVECTOR(3, -7, 4)));
  EXPECT_DOUBLE_EQ(5.0, DistanceXZ(1, 1, 4, 5));
  // Double precision: large coordinates keep small differences.
  EXPECT_NEAR(3e-3, DistanceXZ(1e6, 0, 1e6 + 3e-3, 0), 1e-9);
}

TEST(GeometryHelpers, PointOnSegment) {
  // The segment runs from (0, 0) to (10, 5), so z = x / 2 on its line. (12, 6) fulfils that but
  // lies past the end, while (10.009, 5) is still close enough to it.
  struct Case {
    const char* name;
    float p[2];
    bool expected;
  } cases[] = {
      {"midpoint of a shallow segment", {5, 2.5f}, true},
      {"near the first end", {0.005f, -0.005f}, true},
      {"near the second end", {10.009f, 5.0f}, true},
      {"on the line beyond an end", {12, 6}, false},
      {"off the line", {5, 3}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, IsOnSegmentXZ(c.p[0], c.p[1], 0, 0, 10, 5)) << c.name;
  }
  // Steep and vertical segments compare along z.
  EXPECT_TRUE(IsOnSegmentXZ(D3DVECTOR(0, 0, 5), D3DVECTOR(0, 0, 0), D3DVECTOR(0, 0, 10)));
  EXPECT_FALSE(IsOnSegmentXZ(D3DVECTOR(0, 0, 11), D3DVECTOR(0, 0, 0), D3DVECTOR(0, 0, 10)));
  // Here z changes five times as fast as x, and (1, 5) is the midpoint.
  EXPECT_TRUE(IsOnSegmentXZ(1, 5, 0, 0, 2, 10));
}

TEST(GeometryHelpers, SegmentsIntersect) {
  // In the T cases an end of b stops 0.005 or 0.02 short of a, on either side of the 0.01
  // tolerance. The parallel pair is also just 0.005 apart yet does not count: the tolerance does
  // not turn two parallel lines into one.
  struct Case {
    const char* name;
    float a[4];
    float b[4];
    bool expected;
  } cases[] = {
      {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true},
      {"touching at an end", {0, 0, 1, 1}, {1, 1, 2, 0}, true},
      {"T within the tolerance", {0, 0, 10, 0}, {5, 0.005f, 5, 5}, true},
      {"T short of the tolerance", {0, 0, 10, 0}, {5, 0.02f, 5, 5}, false},
      {"apart boxes", {0, 0, 1, 1}, {3, 3, 4, 5}, false},
      {"collinear overlapping", {0, 0, 4, 0}, {2, 0, 6, 0}, true},
      {"parallel, different lines", {0, 0, 4, 0}, {0, 0.005f, 4, 0.005f}, false},
      {"lines cross beyond a segment", {0, 0, 1, 0}, {2, -1, 2, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, SegmentsIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], 0.01f))
        << c.name;
    // Swapping matters for the T cases, where the end that nearly touches then belongs to the
    // first segment instead of the second.
    EXPECT_EQ(c.expected, SegmentsIntersect(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3], 0.01f))
        << c.name << " (swapped)";
  }
}

TEST(GeometryHelpers, PlaneFromPointsIsNotNormalised) {
  float a, b, c, d;
  // The normal is (p2 - p1) × (p3 - p1) = (0, 0, 3) × (3, 0, 0) = (0, 9, 0), and d = -9 · 2 = -18.
  // The order of the points therefore sets the sign, and a caller that needs a distance must
  // divide by the normal's length.
  PlaneFromPoints(D3DVECTOR(0, 2, 0), D3DVECTOR(0, 2, 3), D3DVECTOR(3, 2, 0), &a, &b, &c, &d);
  EXPECT_EQ(0.0f, a);
  EXPECT_EQ(9.0f, b);
  EXPECT_EQ(0.0f, c);
  EXPECT_EQ(-18.0f, d);
  const D3DVECTOR p1(1, 2, 3), p2(-4, 0, 2), p3(3, 5, -1);
  PlaneFromPoints(p1, p2, p3, &a, &b, &c, &d);
  for (const D3DVECTOR& p : {p1, p2, p3}) {
    EXPECT_NEAR(0.0f, a * p.x + b * p.y + c * p.z + d, 1e-4f);
  }
}

TEST(GeometryHelpers, PointAngleDegrees) {
  // The angle starts at 0 along +y and grows towards +x, so (1, 3) gives atan(1/3), about 18.43
  // degrees, and results run up to 360 rather than turning negative.
  struct Case {
    POINT to;
    float degrees;
  } cases[] = {{{1, 0}, 90},   {{0, -1}, 180}, {{-1, 0}, 270}, {{0, 1}, 0},    {{1, 1}, 45},
               {{1, -1}, 135}, {{-1, -1}, 225}, {{-1, 1}, 315}, {{1, 3}, 18.434949f}};
  for (const Case& c : cases) {
    // The start is away from the origin, so the result must come from the difference of the
    // points.
    EXPECT_NEAR(c.degrees, PointAngleDegrees(POINT{10, 20}, POINT{10 + c.to.x, 20 + c.to.y}), 1e-4f)
        << c.to.x << "," << c.to.y;
  }
  // Equal points have no direction; the answer is a fixed 90, the same as for a step along +x.
  EXPECT_EQ(90.0f, PointAngleDegrees(POINT{5, 5}, POINT{5, 5}));
}

TEST(GeometryHelpers, MovesAndTurns) {
  const TerrainVertex v = OffsetPoint(D3DVECTOR(1, 2, 3), 10, -10);
  EXPECT_EQ(11.0f, v.x);
  EXPECT_EQ(2.0f, v.y);
  EXPECT_EQ(-7.0f, v.z);
  D3DVECTOR p(1, 2, 3);
  OffsetPoint(&p, 1, 1);
  EXPECT_EQ(D3DVECTOR(2, 2, 4), p);
  // Scaling includes the height, which goes from 2 to 1, while OffsetPoint leaves y alone.
  ScalePoint(&p, 0.5f);
  EXPECT_EQ(D3DVECTOR(1, 1, 2), p);

  const float quarter = 1.5707964f;
  // A positive quarter turn takes +x to +z, and +z to -x as the next call shows.
  const D3DVECTOR r = RotatePointY(D3DVECTOR(1, 5, 0), quarter);
  EXPECT_NEAR(0.0f, r.x, 1e-6f);
  EXPECT_EQ(5.0f, r.y);
  EXPECT_NEAR(1.0f, r.z, 1e-6f);
  TerrainVertex out{};
  // A colour set beforehand shows that the output form writes the position and leaves the colour
  // alone.
  out.diffuse = 0x12345678;
  RotatePointY(D3DVECTOR(0, 5, 1), quarter, &out);
  EXPECT_NEAR(-1.0f, out.x, 1e-6f);
  EXPECT_EQ(0x12345678u, out.diffuse);
  TerrainVertex in{};
  in.x = 2;
  in.y = 7;
  in.z = 0;
  in.tu = 0.25f;
  RotatePointY(&in, -quarter);
  EXPECT_NEAR(0.0f, in.x, 1e-6f);
  EXPECT_NEAR(-2.0f, in.z, 1e-6f);
  EXPECT_EQ(7.0f, in.y);
  EXPECT_EQ(0.25f, in.tu);
}

TEST(GeometryHelpers, CosineTable) {
  // Another test may have built the table already; if none did, freeing nothing must be harmless.
  FreeCosineTable();
  EXPECT_EQ(nullptr, GetCosineTable());
  BuildCosineTable();
  const float* table = GetCosineTable();
  ASSERT_NE(nullptr, table);
  BuildCosineTable();
  EXPECT_EQ(table, GetCosineTable()) << "a second build keeps the table";
  for (int i = 0; i < kCosineTableSize; ++i) {
    ASSERT_NEAR(std::cos(0.0001 + i * 0.001), table[i], 1e-6) << i;
  }
  // Entry (angle·1000) approximates cos(angle) up to just over a full turn.
  for (double angle : {0.0, 0.5, 1.0, 3.14159, 6.2831}) {
    // Cutting the index to an integer shifts the angle by less than 0.001, and a cosine never
    // changes by more than its angle, so 1.2e-3 is enough. The angle 6.2831 reads entry 6283,
    // which the table must therefore hold.
    EXPECT_NEAR(std::cos(angle), table[int(angle * 1000)], 1.2e-3) << angle;
  }
  FreeCosineTable();
  EXPECT_EQ(nullptr, GetCosineTable());
}

TEST(GeometryHelpers, CheckPointLimitShowsTheCallersMessage) {
  // An id of its own, so that no library string of the program answers instead.
  static const char kText[] = "Too many points";
  // The length leaves out the terminating zero. Both arrays are static, so they outlive the test
  // even if the registration keeps pointers to them.
  static const ResourceEntry kStrings[] = {{"RT_STRING", 65001, kText, sizeof(kText) - 1}};
  RegisterResourceModule("geometry-test-strings", kStrings, 1);
  // Boxes recorded by earlier tests would make the check for an empty record fail.
  ClearRecordedMessageBoxes();
  EXPECT_TRUE(CheckPointLimit(0, 65001));
  // 65535 is the last count accepted and 65536 the first refused, so the limit is the largest
  // unsigned 16-bit value.
  EXPECT_TRUE(CheckPointLimit(65535, 65001));
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // The answer has to be queued before the call that shows the box.
  ScriptMessageBoxAnswers({IDOK});
  EXPECT_FALSE(CheckPointLimit(65536, 65001));
  const auto boxes = RecordedMessageBoxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(kText, boxes[0].text);
  // The low four bits of the type select the buttons; the mask removes icon and other flags.
  EXPECT_EQ(UINT(MB_OK), boxes[0].type & 0xF);
  ClearRecordedMessageBoxes();
}

TEST(TerrainVertex, ColourAndNormalPacking) {
  TerrainVertex v{};
  v.SetDiffuse(1.0f, 0.5f, 0.0f, 1.0f);
  // Bytes run alpha, red, green, blue from the top. 0.5 · 255 = 127.5 is cut to 0x7F, not rounded
  // up.
  EXPECT_EQ(0xFFFF7F00u, v.diffuse);
  v.SetDiffuse(0.5f);
  EXPECT_EQ(0xFF7F7F7Fu, v.diffuse);
  // The normal goes into the three bytes below alpha, so it replaces the colour. 0.5 and -0.25 are
  // whole multiples of 1/128 and come back exactly.
  v.SetNormal(0.5f, -0.25f, 0.0f);
  EXPECT_EQ(0xFFu, v.diffuse >> 24) << "alpha is kept";
  D3DVECTOR n = v.GetNormal();
  EXPECT_EQ(0.5f, n.x);
  EXPECT_EQ(-0.25f, n.y);
  EXPECT_EQ(0.0f, n.z);
  // A unit component saturates instead of wrapping to the opposite direction.
  v.SetNormal(0, 1, -1);
  n = v.GetNormal();
  EXPECT_NEAR(1.0f, n.y, 1.0f / 128);
  EXPECT_EQ(-1.0f, n.z);
}

}  // namespace
