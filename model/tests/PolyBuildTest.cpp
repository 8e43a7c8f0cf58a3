/*
 * Exercises how an outline is built up in a CPoly: adding points, refusing crossings, closing,
 * reopening, clearing and copying. Most tests feed a list of x and z pairs through AddAll or
 * FillClosed, then read the result back through the getters. Edge factors, bounds, area, grid and
 * inside queries are checked on closed outlines, so Close has to succeed before them. The tests
 * share no state, and the random ones compare the polygon's answer with a plain loop over its
 * edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/tests/PolyTestUtil.h"
#include "base/geometry/GeometryHelpers.h"

namespace {

// One attempt to add a candidate after some accepted points. The flag is the answer expected when
// crossing is forbidden; with crossing allowed each candidate must be accepted.
struct AddCase {
  std::string name;
  Outline before;
  XZ candidate;
  bool refusedWithoutCrossing;
};

TEST(PolyBuild, SelfCrossingRule) {
  // In the first case the new segment from (100, 100) to (50, -50) meets z = 0 at about x = 66.7,
  // inside the first edge. Merely touching an earlier edge also counts, as the start point case
  // shows.
  const AddCase cases[] = {
      {"crosses the first edge", {{0, 0}, {100, 0}, {100, 100}}, {50, -50}, true},
      {"turns away", {{0, 0}, {100, 0}, {100, 100}}, {0, 100}, false},
      {"collinear overlap of an earlier edge", {{0, 0}, {100, 0}, {100, 50}}, {50, 0}, true},
      {"touches the start point", {{0, 0}, {100, 0}, {100, 100}}, {0, 0}, true},
      {"second point never crosses", {{0, 0}}, {100, 0}, false},
      {"third point only meets the edge it continues", {{0, 0}, {100, 0}}, {200, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The five flags are, in order: owns its records, crossing allowed, boundary counts as inside,
    // collinear points removed, grid enabled.
    CPoly strict(TRUE, FALSE, TRUE, FALSE, TRUE);
    ASSERT_TRUE(AddAll(strict, c.before));
    EXPECT_EQ(!strict.AddPoint(D3DVECTOR(float(c.candidate.first), 0, float(c.candidate.second))),
              c.refusedWithoutCrossing);
    // A refused point must leave the outline as it was, so the count grows only on success.
    EXPECT_EQ(strict.GetPointCount(), int(c.before.size()) + (c.refusedWithoutCrossing ? 0 : 1));
    CPoly lax(TRUE, TRUE, TRUE, FALSE, TRUE);
    ASSERT_TRUE(AddAll(lax, c.before));
    EXPECT_TRUE(lax.AddPoint(D3DVECTOR(float(c.candidate.first), 0, float(c.candidate.second))));
  }
}

TEST(PolyBuild, SelfCrossingOnLongOutlines) {
  // A 400-point wavy open outline and random candidates: the answer must be that of the rule
  // applied to every earlier edge.
  std::mt19937 rng(5);
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  Outline points;
  for (int k = 0; k < 400; ++k) {
    // The angle stops short of 1.9 pi, which leaves a gap between the last point and the first and
    // keeps the curve from meeting itself.
    const double t = 1.9 * M_PI * k / 400;
    const double r = 1000 * (1 + 0.3 * std::sin(5 * t));
    points.emplace_back(r * std::cos(t), r * std::sin(t));
  }
  ASSERT_TRUE(AddAll(poly, points));
  std::uniform_real_distribution<double> u(-1400, 1400);
  int refused = 0;
  for (int k = 0; k < 3000; ++k) {
    TerrainVertex candidate{};
    candidate.x = float(u(rng));
    candidate.z = float(u(rng));
    // Points are read back from the polygon so that the expected answer uses the stored
    // coordinates and not the doubles they came from.
    const TerrainVertex* last = poly.GetPoint(399);
    bool expected = false;
    // The last edge, from point 398 to point 399, is left out: the new segment starts at its end
    // and would always touch it.
    for (int i = 1; i <= 398 && !expected; ++i) {
      const TerrainVertex* a = poly.GetPoint(i - 1);
      const TerrainVertex* b = poly.GetPoint(i);
      expected = SegmentsIntersect(last->x, last->z, candidate.x, candidate.z, a->x, a->z, b->x, b->z, 0.01f);
    }
    ASSERT_EQ(bool(poly.WouldSelfCross(&candidate)), expected) << candidate.x << "," << candidate.z;
    refused += expected ? 1 : 0;
  }
  // Between a tenth and nine tenths of the 3000 candidates must be refused, so a rule that always
  // gives the same answer cannot pass.
  EXPECT_GT(refused, 300);
  EXPECT_LT(refused, 2700);
  // Closing with thinning drops points; adding one more reopens the outline, and the answers
  // still follow the rule over the points that remain.
  CPoly reopened(TRUE, FALSE, TRUE, FALSE, TRUE);
  Outline dense;
  for (int k = 0; k < 400; ++k) {
    const double t = 2 * M_PI * k / 400;
    const double x = 1000 * std::cos(t);
    const double z = 1000 * std::sin(t);
    dense.emplace_back(x, z);
    if (k % 7 == 0) dense.emplace_back(x - 1, z);  // too close: thinned away
  }
  ASSERT_TRUE(AddAll(reopened, dense));
  ASSERT_TRUE(reopened.Close(TRUE));
  const int kept = reopened.GetPointCount();
  // The circle supplies 400 points about 15.7 apart, and the 58 extras lie 1 from their neighbour,
  // so thinning should remove exactly the extras.
  ASSERT_EQ(kept, 400);
  // The centre is reached along a radius, which crosses no other edge, so even this strict polygon
  // accepts it.
  ASSERT_TRUE(reopened.AddPoint(D3DVECTOR(0, 0, 0)));
  ASSERT_EQ(reopened.GetPointCount(), kept + 1);
  for (int k = 0; k < 1000; ++k) {
    TerrainVertex candidate{};
    candidate.x = float(u(rng));
    candidate.z = float(u(rng));
    const int n = reopened.GetPointCount();
    const TerrainVertex* last = reopened.GetPoint(n - 1);
    bool expected = false;
    // With 401 points the loop ends at i = 399, again skipping only the edge that the candidate
    // would continue.
    for (int i = 1; i <= n - 2 && !expected; ++i) {
      const TerrainVertex* a = reopened.GetPoint(i - 1);
      const TerrainVertex* b = reopened.GetPoint(i);
      expected = SegmentsIntersect(last->x, last->z, candidate.x, candidate.z, a->x, a->z, b->x, b->z, 0.01f);
    }
    ASSERT_EQ(bool(reopened.WouldSelfCross(&candidate)), expected);
  }
}

TEST(PolyBuild, AddRefusals) {
  CPoly referring(FALSE, FALSE, TRUE, FALSE, TRUE);
  EXPECT_FALSE(referring.AddPoint(D3DVECTOR(1, 2, 3)));  // copies need an owning polygon
  EXPECT_FALSE(referring.AddPointRef(nullptr));
  TerrainVertex v{};
  v.x = 5;
  EXPECT_TRUE(referring.AddPointRef(&v));
  // The polygon keeps the caller's pointer itself, so the record must stay alive for as long as
  // the polygon uses it.
  EXPECT_EQ(referring.GetPoint(0), &v);

  CPoly owning(TRUE, FALSE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(owning.AddPoint(1.0f, 2.0f, 3.0f, 0xFF112233u, 0.25f, 0.5f, 0.75f, 1.0f));
  const TerrainVertex* p = owning.GetPoint(0);
  EXPECT_EQ(p->x, 1.0f);
  EXPECT_EQ(p->y, 2.0f);
  EXPECT_EQ(p->z, 3.0f);
  EXPECT_EQ(p->diffuse, 0xFF112233u);
  EXPECT_EQ(p->tu, 0.25f);
  EXPECT_EQ(p->tv2, 1.0f);
}

// One attempt to close. Thinning is an argument of Close, while collinear removal is a constructor
// flag. The final count is checked after failures too, because points dropped by a failed close
// are not put back.
struct CloseCase {
  std::string name;
  Outline points;
  BOOL thin;
  BOOL collinear;
  bool closes;
  int pointsAfter;
};

TEST(PolyBuild, CloseThinAndCollinearTable) {
  const CloseCase cases[] = {
      {"triangle", {{0, 0}, {100, 0}, {0, 100}}, FALSE, FALSE, true, 3},
      {"two points", {{0, 0}, {100, 0}}, FALSE, FALSE, false, 2},
      {"thinning drops a point 3 inches on", {{0, 0}, {100, 0}, {103, 0}, {100, 100}, {0, 100}}, TRUE, FALSE, true, 4},
      {"thinning drops a last point 3 inches from the first", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 3}}, TRUE, FALSE, true, 4},
      {"square of side 2 fails to thin", Rect(0, 0, 2, 2), TRUE, FALSE, false, 2},
      {"without thinning close points stay", {{0, 0}, {100, 0}, {103, 0}, {100, 100}, {0, 100}}, FALSE, FALSE, true, 5},
      {"collinear middle of a side goes", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, FALSE, TRUE, true, 4},
      {"collinear last point kept with 5 points", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, FALSE, TRUE, true, 5},
      {"collinear last point removed with 6 points", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, FALSE, TRUE, true, 4},
      {"collinear removal that leaves 2 points fails", {{0, 0}, {50, 0}, {100, 0}}, FALSE, TRUE, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Crossing is allowed here so that only the point count left after thinning or collinear
    // removal decides the outcome.
    CPoly poly(TRUE, TRUE, TRUE, c.collinear, TRUE);
    AddAll(poly, c.points);
    EXPECT_EQ(bool(poly.Close(c.thin)), c.closes);
    EXPECT_EQ(bool(poly.IsClosed()), c.closes);
    EXPECT_EQ(poly.GetPointCount(), c.pointsAfter);
    // The thinned flag follows the request even when closing fails, as with the square of side 2.
    EXPECT_EQ(bool(poly.IsThinned()), bool(c.thin));
  }
}

TEST(PolyBuild, ClosingRefusesACrossingClosingSegment) {
  // Every point goes in, but the way back to the first point crosses the second edge.
  const Outline hook = {{50, 50}, {60, 50}, {60, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 20}};
  CPoly strict(TRUE, FALSE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(AddAll(strict, hook));
  // A null candidate asks about the closing segment back to the first point.
  EXPECT_TRUE(strict.WouldSelfCross(nullptr));
  EXPECT_FALSE(strict.Close(FALSE));
  EXPECT_FALSE(strict.IsClosed());
  EXPECT_EQ(strict.GetPointCount(), 7);
  CPoly lax(TRUE, TRUE, TRUE, FALSE, TRUE);
  ASSERT_TRUE(AddAll(lax, hook));
  EXPECT_TRUE(lax.Close(FALSE));
}

TEST(PolyBuild, ClosedStateEdgeFactorsAndBounds) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(poly, {{10, 5}, {40, 5}, {40, 25}, {10, 25}});
  ASSERT_TRUE(poly.IsClosed());
  EXPECT_EQ(poly.GetTolerance(), 1.0f);
  // An edge factor is one over the length of the edge that starts at that index.
  EXPECT_FLOAT_EQ(poly.GetEdgeFactor(0), 1.0f / 30.0f);
  EXPECT_FLOAT_EQ(poly.GetEdgeFactor(1), 1.0f / 20.0f);
  EXPECT_FLOAT_EQ(poly.GetEdgeFactor(3), 1.0f / 20.0f);  // the closing edge
  EXPECT_EQ(poly.GetBoundingRect().GetMinX(), 10.0f);
  EXPECT_EQ(poly.GetBoundingRect().GetMaxX(), 40.0f);
  EXPECT_EQ(poly.GetBoundingRect().GetZMin(), 5.0f);
  EXPECT_EQ(poly.GetBoundingRect().GetZMax(), 25.0f);

  // Diagonal edges use the octagonal length: 30 + 0.342 * 20.
  CPoly tri(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(tri, {{0, 0}, {30, 20}, {0, 20}});
  // This gives a length of 36.84, where the exact one is about 36.06, so an exact square root
  // would fail here.
  EXPECT_FLOAT_EQ(tri.GetEdgeFactor(0), 1.0f / (30.0f + 0.342f * 20.0f));

  // Coincident neighbours (no thinning) give a zero factor rather than an infinite one.
  CPoly twice(TRUE, TRUE, TRUE, FALSE, TRUE);
  FillClosed(twice, {{0, 0}, {100, 0}, {100, 0}, {0, 100}});
  ASSERT_TRUE(twice.IsClosed());
  EXPECT_EQ(twice.GetEdgeFactor(1), 0.0f);
  EXPECT_TRUE(std::isfinite(twice.GetEdgeFactor(2)));
}

TEST(PolyBuild, AreaTable) {
  const struct {
    std::string name;
    Outline points;
    float area;
  } cases[] = {
      {"10 x 20 counter-clockwise", Rect(0, 0, 10, 20), 200.0f},
      {"10 x 20 clockwise", {{0, 0}, {0, 20}, {10, 20}, {10, 0}}, 200.0f},
      {"right triangle", {{0, 0}, {30, 0}, {0, 40}}, 600.0f},
      {"L shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 300.0f},
  };
  // Area comes out positive for either winding. The L shape is 20 x 10 plus 10 x 10, which makes
  // 300.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    AddAll(poly, c.points);
    EXPECT_EQ(poly.GetArea(), 0.0f);  // not closed yet
    ASSERT_TRUE(poly.Close(FALSE));
    EXPECT_FLOAT_EQ(poly.GetArea(), c.area);
    EXPECT_FLOAT_EQ(poly.GetArea(), c.area);  // cached
  }
}

TEST(PolyBuild, AddingToAClosedPolygonReopensIt) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(poly, {{0, 0}, {100, 0}, {100, 100}});
  ASSERT_TRUE(poly.HasGrid());
  EXPECT_FLOAT_EQ(poly.GetArea(), 5000.0f);
  // The fourth point turns the triangle into a 100 x 100 square. The area already cached as 5000
  // must be discarded, or the later check for 10000 fails.
  ASSERT_TRUE(poly.AddPoint(D3DVECTOR(0, 0, 100)));
  EXPECT_FALSE(poly.IsClosed());
  EXPECT_FALSE(poly.HasGrid());
  EXPECT_EQ(poly.GetPointCount(), 4);
  EXPECT_EQ(poly.GetPoint(3)->z, 100.0f);
  EXPECT_FALSE(poly.IsInside(D3DVECTOR(10, 0, 90)));  // open: no queries
  ASSERT_TRUE(poly.Close(FALSE));
  EXPECT_FLOAT_EQ(poly.GetArea(), 10000.0f);
  // This point lies outside the former triangle, so the answer depends on the new corner.
  EXPECT_TRUE(poly.IsInside(D3DVECTOR(10, 0, 90)));
  // Closing again finds no open points and changes nothing.
  EXPECT_FALSE(poly.Close(TRUE));
  EXPECT_TRUE(poly.IsClosed());
  EXPECT_FALSE(poly.IsThinned());
  EXPECT_EQ(poly.GetPointCount(), 4);
}

TEST(PolyBuild, RemoveAllKeepsSettings) {
  CPoly poly(TRUE, TRUE, FALSE, TRUE, FALSE);
  FillClosed(poly, Rect(0, 0, 50, 50), TRUE);
  // Computes the area first, so that RemoveAll has a cached value to clear.
  poly.GetArea();
  poly.RemoveAll();
  EXPECT_EQ(poly.GetPointCount(), 0);
  EXPECT_FALSE(poly.IsClosed());
  EXPECT_FALSE(poly.IsThinned());
  EXPECT_EQ(poly.GetArea(), 0.0f);
  EXPECT_EQ(poly.GetBoundingRect().GetWidth(), 0.0f);
  EXPECT_TRUE(poly.OwnsRecords());
  EXPECT_TRUE(poly.IsCrossingAllowed());
  EXPECT_FALSE(poly.IsBoundaryInside());
  EXPECT_TRUE(poly.RemovesCollinear());
  EXPECT_FALSE(poly.IsGridEnabled());
  EXPECT_EQ(poly.GetTolerance(), 1.0f);
}

TEST(PolyBuild, CopyMakesFreshRecordsAndKeepsEveryField) {
  TerrainVertex mine[4] = {};
  const float xs[4] = {0, 100, 100, 0};
  const float zs[4] = {0, 0, 100, 100};
  CPoly referring(FALSE, FALSE, TRUE, FALSE, TRUE);
  for (int k = 0; k < 4; ++k) {
    mine[k].x = xs[k];
    mine[k].y = float(k);
    mine[k].z = zs[k];
    ASSERT_TRUE(referring.AddPointRef(&mine[k]));
  }
  ASSERT_TRUE(referring.Close(FALSE));
  referring.GetArea();

  // Copying makes new records even though the source only refers to its own, yet the copy still
  // reports the source's ownership flag.
  CPoly copy(referring);
  ASSERT_EQ(copy.GetPointCount(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NE(copy.GetPoint(k), &mine[k]);
    EXPECT_EQ(copy.GetPoint(k)->y, float(k));
    EXPECT_EQ(copy.GetEdgeFactor(k), referring.GetEdgeFactor(k));
  }
  EXPECT_TRUE(copy.IsClosed());
  EXPECT_FALSE(copy.OwnsRecords());
  EXPECT_EQ(copy.GetArea(), referring.GetArea());
  EXPECT_EQ(copy.GetRowCount(), referring.GetRowCount());
  EXPECT_EQ(copy.GetEdgeListCount(), referring.GetEdgeListCount());
  for (int i = 0; i < copy.GetRowCount(); ++i) {
    // Whole cell words are compared, state and list number together, so the copy must also number
    // its edge lists the same way.
    for (int j = 0; j < copy.GetColumnCount(); ++j) ASSERT_EQ(copy.GetCell(i, j), referring.GetCell(i, j));
  }
  // The copy's records are its own: changing the caller's records leaves it alone.
  mine[0].x = -500;
  EXPECT_EQ(copy.GetPoint(0)->x, 0.0f);
  EXPECT_TRUE(copy.IsInside(D3DVECTOR(50, 0, 50)));

  // Each flag starts as the opposite of the source's, so a setting that assignment failed to carry
  // over would show.
  CPoly assigned(TRUE, TRUE, FALSE, TRUE, FALSE);
  assigned = copy;
  EXPECT_FALSE(assigned.OwnsRecords());
  EXPECT_TRUE(assigned.IsBoundaryInside());
  EXPECT_TRUE(assigned.IsGridEnabled());
}

TEST(PolyBuild, MemorySize) {
  CPoly owning(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(owning, Rect(0, 0, 100, 100));
  int listEntries = 0;
  for (int n = 0; n < owning.GetEdgeListCount(); ++n) listEntries += int(owning.GetEdgeList(n).size());
  // Four records take 160 bytes and the 53 x 53 two-byte cells 5618. Each edge list entry adds two
  // bytes, so shared lists count once however many cells use them.
  EXPECT_EQ(owning.GetMemorySize(), 4 * 40 + 2 * 53 * 53 + 4 * 53 + 2 * listEntries);

  CPoly noGrid(TRUE, FALSE, TRUE, FALSE, FALSE);
  FillClosed(noGrid, Rect(0, 0, 100, 100));
  EXPECT_EQ(noGrid.GetMemorySize(), 4 * 40);
  CPoly copy(noGrid);
  copy.RemoveAll();
  EXPECT_EQ(copy.GetMemorySize(), 0);
}

}  // namespace
