/*
 * Checks how CPathShape turns a chain of points into the outline of a band in the x/z plane, and
 * how it stores itself. The outline step is first tested on its own with short chains and exact
 * corners, then the smoothed centre line that feeds longer paths, then the two together. The
 * editing tests show that adding a point throws the built curve away, so it has to be built again.
 * The last test fixes the stored bytes and reads them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/shapes/CPathShape.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"

using namespace shapetest;

namespace {

// Height is left out, so outlines compare with plain vector equality on x and z.
std::vector<XZ> ToXZ(const CPathShape::PointArray& points) {
  std::vector<XZ> out;
  for (int k = 0; k < points.GetSize(); ++k) out.push_back({points[k].x, points[k].z});
  return out;
}

void FromXZ(const std::vector<XZ>& points, CPathShape::PointArray& out) {
  // The tests below fill the same array several times, so leftovers from the case before must go
  // first.
  out.RemoveAll();
  for (const XZ& p : points) out.Add(CShapePoint(p.x, p.z));
}

std::vector<XZ> CurveOf(const CPathShape& path) {
  std::vector<XZ> out;
  for (int k = 0; k < path.GetCurve().GetSize(); ++k) out.push_back({path.GetCurve()[k].x, path.GetCurve()[k].z});
  return out;
}

TEST(PathShape, ABandOfTwoPointsIsARectangleTwoHundredAndEighteenWide) {
  CPathShape path;
  EXPECT_EQ(path.GetWidth(), 216.0f);
  SetPoints(path, {{0, 0}, {100, 0}});
  ASSERT_NE(path.BuildCurve(nullptr, false), nullptr);
  // The outline runs forward along the +z side and back along the -z side. Each side lies 109 from
  // the line, one more than half of the 216 width, which is why z 100 is inside below and z 110 is
  // not.
  EXPECT_EQ(CurveOf(path), (std::vector<XZ>{{0, 109}, {100, 109}, {100, -109}, {0, -109}}));
  EXPECT_TRUE(path.ContainsPoint(D3DVECTOR{50, 0, 100}));
  EXPECT_FALSE(path.ContainsPoint(D3DVECTOR{50, 0, 110}));

  CPathShape one;
  SetPoints(one, {{0, 0}});
  // One point gives no direction to offset from, so no curve is built and even the point itself is
  // not contained.
  EXPECT_EQ(one.BuildCurve(nullptr, true), nullptr);
  EXPECT_FALSE(one.ContainsPoint(D3DVECTOR{0, 0, 0}));
}

TEST(PathShape, BandJoinsAreMitredInsideBevelledOutsideAndPruned) {
  // A right-angle bend to the left, half-width 10: the inner side meets at the mitre
  // (90, 10); the outer side's offset segments miss each other and are joined end to start.
  CPathShape::PointArray line;
  CPathShape::PointArray band;
  FromXZ({{0, 0}, {100, 0}, {100, 100}}, line);
  CPathShape::BuildBandOutline(line, 10.0f, band);
  EXPECT_EQ(ToXZ(band), (std::vector<XZ>{{0, 10}, {90, 10}, {90, 100}, {110, 100}, {110, 0}, {100, -10}, {0, -10}}));

  // Collinear segments are parallel: their shared end is added twice and pruned once, on
  // both sides, so no point leaves the offset lines.
  FromXZ({{0, 0}, {50, 0}, {100, 0}}, line);
  CPathShape::BuildBandOutline(line, 10.0f, band);
  EXPECT_EQ(ToXZ(band), (std::vector<XZ>{{0, 10}, {50, 10}, {100, 10}, {100, -10}, {50, -10}, {0, -10}}));

  // Points within an inch on both axes of the one before go.
  FromXZ({{0, 0}, {0.5f, 0}, {100, 0}}, line);
  CPathShape::BuildBandOutline(line, 10.0f, band);
  // Pruning follows the outline's own order, so each side loses a different point: going out,
  // (0.5, 10) falls to (0, 10), and coming back, (0, -10) falls to (0.5, -10).
  EXPECT_EQ(ToXZ(band), (std::vector<XZ>{{0, 10}, {100, 10}, {100, -10}, {0.5f, -10}}));
}

TEST(PathShape, CentreLineIsAClampedCubicOfAHundredPoints) {
  struct Case {
    const char* what;
    std::vector<XZ> points;
  };
  for (const Case& c : std::vector<Case>{{"three points, refined to four", {{0, 0}, {100, 0}, {100, 100}}},
                                         {"five points", {{0, 0}, {100, 0}, {200, 50}, {300, 0}, {400, 0}}}}) {
    SCOPED_TRACE(c.what);
    CPathShape path;
    SetPoints(path, c.points);
    CPathShape::PointArray line;
    path.BuildCentreLine(line);
    ASSERT_EQ(line.GetSize(), 100);
    EXPECT_NEAR(line[0].x, c.points.front().x, 1e-4f);
    EXPECT_NEAR(line[0].z, c.points.front().z, 1e-4f);
    // The last sample must equal the last point exactly, while the first has a small tolerance.
    EXPECT_EQ(line[99].x, c.points.back().x);
    EXPECT_EQ(line[99].z, c.points.back().z);
  }
  // Three points: the refined chain (0,0) (50,0) (100,50) (100,100) is a single cubic Bezier
  // span over 0..1.
  CPathShape path;
  SetPoints(path, {{0, 0}, {100, 0}, {100, 100}});
  CPathShape::PointArray line;
  path.BuildCentreLine(line);
  // Samples run from 0 to 99, so the step is about 1/99 and sample 33 lies near t = 1/3. That
  // gives x of about 22.2 + 3.7 + 22.2 = 48.1 and z of about 11.1 + 3.7 = 14.8.
  const float t = 33.0f * 0.01010101f;  // sample 33
  const float u = 1.0f - t;
  EXPECT_NEAR(line[33].x, 3 * u * t * t * 100 + t * t * t * 100 + 3 * u * u * t * 50, 1e-3f);
  EXPECT_NEAR(line[33].z, 3 * u * t * t * 50 + t * t * t * 100, 1e-3f);

  // A straight path of several points: every band point on one of the offset lines.
  CPathShape straight;
  SetPoints(straight, {{0, 0}, {300, 0}, {600, 0}, {900, 0}, {1200, 0}});
  ASSERT_NE(straight.BuildCurve(nullptr, true), nullptr);
  for (const XZ& p : CurveOf(straight)) {
    EXPECT_NEAR(std::fabs(p.z), 109.0f, 1e-3f) << p.x;
  }
}

TEST(PathShape, AddedPointsGoHalfwayAlongTheChainAndDropTheBand) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    int insertAt;  // -1: duplicate the selected points
    std::vector<XZ> expected;
  };
  // A new point lies midway to the next one, except that the last point has no next and uses the
  // one before: 0 gives (5, 0), 1 and 2 both give (10, 5).
  const std::vector<Case> cases = {
      {"insert at 0: after it", {}, 0, {{0, 0}, {5, 0}, {10, 0}, {10, 10}}},
      {"insert at the last: before it", {}, 2, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}},
      {"duplicate first and last", {0, 2}, -1, {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}},
      {"duplicate the middle", {1}, -1, {{0, 0}, {10, 0}, {10, 5}, {10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPathShape path;
    SetPoints(path, {{0, 0}, {10, 0}, {10, 10}}, c.selected);
    // The curve is built and the changed mark cleared first, so the checks after the edit can only
    // pass through the edit itself.
    ASSERT_NE(path.BuildCurve(nullptr, true), nullptr);
    path.SetChanged(0);
    EXPECT_TRUE(c.insertAt >= 0 ? path.InsertPointBefore(c.insertAt) : path.DuplicateSelectedPoints());
    EXPECT_EQ(PointsOf(path), c.expected);
    EXPECT_TRUE(path.GetCurve().IsEmpty());
    EXPECT_EQ(path.IsChanged(), 1);
  }
  CPathShape path;
  SetPoints(path, {{0, 0}, {10, 0}});
  // Index 2 is one past the last of two points, and nothing is selected for the duplicate call.
  EXPECT_FALSE(path.InsertPointBefore(2));
  EXPECT_FALSE(path.DuplicateSelectedPoints());
}

TEST(PathShape, StoredFormAddsTextureWidthAndDerivedWidth) {
  CPathShape path;
  SetPoints(path, {{1, 2}});
  GUID library{};
  // Four different bytes make the byte order visible: the value is stored as 01 02 03 04.
  library.Data1 = 0x04030201;
  path.SetTexture(library, 7);
  path.SetWidth(100.0f);
  path.SetDerivedWidth(-1.5f);
  const Bytes golden = {0x01, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0,
                        0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00,
                        0x07, 0x00,                                                             // texture
                        0x01, 0x02, 0x03, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,             // library
                        0x00, 0x00, 0xC8, 0x42,                                                 // width 100
                        0x00, 0x00, 0xC0, 0xBF};                                                // -1.5
  EXPECT_EQ(Store(path), golden);
  CPathShape back;
  // Load answers with the number of bytes left unread, so 0 means the whole record was used.
  EXPECT_EQ(Load(back, golden), 0u);
  EXPECT_EQ(back.GetWidth(), 100.0f);
  EXPECT_EQ(back.GetDerivedWidth(), -1.5f);
  GUID g{};
  WORD index = 0;
  back.GetTexture(g, index);
  EXPECT_EQ(g, library);
  EXPECT_EQ(index, 7);

  const CPathShape copy(back);
  EXPECT_EQ(copy.GetWidth(), 100.0f);
  EXPECT_EQ(copy.GetDerivedWidth(), -1.5f);
}

}  // namespace
