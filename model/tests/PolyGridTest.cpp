#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/tests/PolyTestUtil.h"

namespace {

TEST(PolyGrid, SizingRule) {
  const struct {
    Outline points;
    float cellSize;
    int rows;
    int columns;
  } cases[] = {
      {Rect(0, 0, 100, 100), 2.0f, 53, 53},
      {Rect(0, 0, 1000, 1000), 20.0f, 53, 53},
      {Rect(0, 0, 1000, 250), 20.0f, 53, 15},
      {Rect(0, 0, 10, 40), 2.0f, 8, 23},  // small outlines keep 2-inch cells
  };
  for (const auto& c : cases) {
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    FillClosed(poly, c.points);
    EXPECT_EQ(poly.GetCellSize(), c.cellSize);
    EXPECT_EQ(poly.GetRowCount(), c.rows);
    EXPECT_EQ(poly.GetColumnCount(), c.columns);
  }
  CPoly disabled(TRUE, FALSE, TRUE, FALSE, FALSE);
  FillClosed(disabled, Rect(0, 0, 100, 100));
  EXPECT_FALSE(disabled.HasGrid());
  EXPECT_EQ(disabled.GetRowCount(), 0);
}

TEST(PolyGrid, ConvexClassification) {
  // A square: cells wholly inside by more than the margin are inside, cells wholly outside
  // are outside, and every boundary cell's list holds only edges that come near it.
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(poly, Rect(0, 0, 1000, 600));
  const float cs = poly.GetCellSize();
  const float ox = poly.GetGridOriginX();
  const float oz = poly.GetGridOriginZ();
  const Outline outline = PolyOutline(poly);
  for (int i = 0; i < poly.GetRowCount(); ++i) {
    for (int j = 0; j < poly.GetColumnCount(); ++j) {
      const double x0 = ox + i * cs;
      const double z0 = oz + j * cs;
      const double x1 = x0 + cs;
      const double z1 = z0 + cs;
      const WORD cell = poly.GetCell(i, j);
      const WORD state = cell & CPoly::kCellStateMask;
      ASSERT_NE(state, CPoly::kCellUndecided);
      if (x0 > 2 && z0 > 2 && x1 < 998 && z1 < 598) {
        EXPECT_EQ(state, CPoly::kCellInside) << i << "," << j;
      } else if (x1 < -2 || z1 < -2 || x0 > 1002 || z0 > 602) {
        EXPECT_EQ(state, CPoly::kCellOutside) << i << "," << j;
      } else if (state == CPoly::kCellBoundary) {
        ASSERT_LT(int(cell & CPoly::kCellListMask), poly.GetEdgeListCount());
        const auto& list = poly.GetEdgeList(cell & CPoly::kCellListMask);
        EXPECT_FALSE(list.empty());
        for (const WORD e : list) {
          const XZ a = outline[e];
          const XZ b = outline[(e + 1) % outline.size()];
          const double cx = (x0 + x1) / 2;
          const double cz = (z0 + z1) / 2;
          EXPECT_LT(DistanceToSegment(cx, cz, a, b), cs * 1.5 + 2.0);
        }
        for (size_t k = 1; k < list.size(); ++k) {
          for (size_t m = 0; m < k; ++m) EXPECT_NE(list[k], list[m]);  // no duplicates
        }
      }
    }
  }
  // Every cell the outline passes through is a boundary cell.
  for (double x = 0; x <= 1000; x += 0.5) {
    for (const double z : {0.0, 600.0}) {
      const int i = int((x - ox) / cs);
      const int j = int((z - oz) / cs);
      EXPECT_EQ(poly.GetCell(i, j) & CPoly::kCellStateMask, CPoly::kCellBoundary);
    }
  }
}

struct InsideCase {
  std::string name;
  float x;
  float z;
  bool onOutline;
  bool insideWhenNotOnOutline;
};

void CheckInsideTable(const Outline& outline, const std::vector<InsideCase>& cases) {
  for (const BOOL grid : {TRUE, FALSE}) {
    for (const BOOL boundary : {TRUE, FALSE}) {
      CPoly poly(TRUE, TRUE, boundary, FALSE, grid);
      FillClosed(poly, outline);
      ASSERT_TRUE(poly.IsClosed());
      for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (grid ? " grid" : " no grid") + (boundary ? " boundary in" : " boundary out"));
        BOOL on = FALSE;
        const BOOL inside = poly.IsInside(D3DVECTOR(c.x, 0, c.z), &on);
        EXPECT_EQ(bool(on), c.onOutline);
        EXPECT_EQ(bool(inside), c.onOutline ? bool(boundary) : c.insideWhenNotOnOutline);
        EXPECT_EQ(poly.IsInside(c.x, 5.0f, c.z), inside);  // y plays no part
      }
    }
  }
}

TEST(PolyInside, SquareTable) {
  CheckInsideTable(Rect(0, 0, 100, 100), {
                                             {"centre", 50, 50, false, true},
                                             {"vertex", 0, 0, true, false},
                                             {"far vertex", 100, 100, true, false},
                                             {"within tolerance of a vertex", 99.5f, 99.5f, true, false},
                                             {"bottom edge", 50, 0, true, false},
                                             {"top edge", 30, 100, true, false},
                                             {"left edge", 0, 50, true, false},
                                             {"right edge", 100, 37, true, false},
                                             {"just inside the left edge", 1.5f, 50, false, true},
                                             {"just outside the right edge", 101.5f, 50, false, false},
                                             {"outside the bounds", 150, 50, false, false},
                                             {"level with the top, outside", -20, 100, false, false},
                                             {"on a cell border, inside", 1.0f + 2.0f * 20, 1.0f + 2.0f * 7, false, true},
                                         });
}

TEST(PolyInside, RayThroughVerticesTable) {
  // A diamond: points level with its left and right vertices. A V-shaped notch opens to the
  // right at z = 50: its tip sits at x = 60, so a point left of the tip sees both notch
  // edges above or below the ray.
  CheckInsideTable({{50, 0}, {100, 50}, {50, 100}, {0, 50}}, {
                                                                 {"level with the left vertex", 20, 50, false, true},
                                                                 {"level with the right vertex", 80, 50, false, true},
                                                                 {"left of the left vertex", -10, 50, false, false},
                                                             });
  const Outline notch = {{0, 0}, {100, 0}, {100, 40}, {60, 50}, {100, 60}, {100, 100}, {0, 100}};
  CheckInsideTable(notch, {
                              {"level with the notch tip", 30, 50, false, true},
                              {"level with the notch tip, just above", 30, 50.5f, false, true},
                              {"inside the notch", 90, 50, false, false},
                              {"below the notch", 80, 20, false, true},
                              {"the notch tip", 60, 50, true, false},
                          });
  // A horizontal edge level with the point, to its right.
  const Outline step = {{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 50}, {30, 50}, {30, 100}, {0, 100}};
  CheckInsideTable(step, {
                             {"level with a horizontal edge, left of it", 15, 50, false, true},
                             {"on the horizontal edge", 45, 50, true, false},
                             {"above the horizontal edge", 45, 70, false, false},
                             {"right of the notch, level with its floor", 80, 50, false, true},
                         });
}

TEST(PolyInside, OnOutline) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
  FillClosed(poly, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_TRUE(poly.IsOnOutline(D3DVECTOR(50, 0, 0)));
  EXPECT_TRUE(poly.IsOnOutline(D3DVECTOR(50, 0, 50)));  // the closing edge
  EXPECT_TRUE(poly.IsOnOutline(D3DVECTOR(100, 0, 100.005f)));  // an end within 0.01
  EXPECT_FALSE(poly.IsOnOutline(D3DVECTOR(50, 0, 1)));
  EXPECT_FALSE(poly.IsOnOutline(D3DVECTOR(150, 0, 0)));  // on the line, beyond the end
  CPoly open(TRUE, FALSE, TRUE, FALSE, TRUE);
  AddAll(open, {{0, 0}, {100, 0}, {100, 100}});
  EXPECT_FALSE(open.IsOnOutline(D3DVECTOR(50, 0, 0)));
}

TEST(PolyInside, ClosestPointOnSegment) {
  const struct {
      float px, pz, bx, ox, oz;
  } cases[] = {
      {50, 10, 100, 50, 0},        // projects inside
      {-10, 5, 100, 0, 0},         // behind the start
      {150, 5, 100, 100, 0},       // beyond the end
      {0.05f, 5, 0.01f, 0, 0},     // dot product within 0.001 gives the start, not the end
      {0.2f, 5, 0.01f, 0.01f, 0},  // past that, the end
  };
  for (const auto& c : cases) {
    float x = 0;
    float z = 0;
    ClosestPointOnSegment(c.px, c.pz, 0, 0, c.bx, 0, &x, &z);
    EXPECT_FLOAT_EQ(x, c.ox);
    EXPECT_FLOAT_EQ(z, c.oz);
  }
}

// Random outlines of several kinds, compared with an exact even-odd test.
Outline Star(std::mt19937& rng, int n, double cx, double cz, double rMin, double rMax) {
  std::uniform_real_distribution<double> radius(rMin, rMax);
  Outline out;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    const double r = radius(rng);
    out.emplace_back(cx + r * std::cos(a), cz + r * std::sin(a));
  }
  return out;
}

Outline SplineLike(std::mt19937& rng, int n) {
  // A smooth closed curve: a circle with a few low harmonics, finely sampled.
  std::uniform_real_distribution<double> amp(0.05, 0.2);
  std::uniform_real_distribution<double> phase(0, 2 * M_PI);
  const double a2 = amp(rng), a3 = amp(rng), a5 = amp(rng) / 2;
  const double p2 = phase(rng), p3 = phase(rng), p5 = phase(rng);
  Outline out;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * M_PI * k / n;
    const double r = 3000 * (1 + a2 * std::sin(2 * t + p2) + a3 * std::sin(3 * t + p3) + a5 * std::sin(5 * t + p5));
    out.emplace_back(5000 + r * std::cos(t), 4000 + r * std::sin(t));
  }
  return out;
}

void CompareWithEvenOdd(const Outline& outline, BOOL crossingAllowed, std::mt19937& rng, int probes) {
  CPoly poly(TRUE, crossingAllowed, TRUE, FALSE, TRUE);
  AddAll(poly, outline);
  ASSERT_TRUE(poly.Close(FALSE));
  CPoly noGrid(TRUE, crossingAllowed, TRUE, FALSE, FALSE);
  AddAll(noGrid, outline);
  ASSERT_TRUE(noGrid.Close(FALSE));
  const Outline pts = PolyOutline(poly);
  const CFloatRect& r = poly.GetBoundingRect();
  std::uniform_real_distribution<double> ux(r.GetMinX() - 20, r.GetMaxX() + 20);
  std::uniform_real_distribution<double> uz(r.GetZMin() - 20, r.GetZMax() + 20);
  std::uniform_int_distribution<int> cellIndex(0, std::max(poly.GetRowCount(), poly.GetColumnCount()));
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<size_t> edgeIndex(0, pts.size() - 1);
  int compared = 0;
  for (int k = 0; k < probes; ++k) {
    double x = ux(rng);
    double z = uz(rng);
    const int kind = k % 4;
    if (kind == 1) {
      x = poly.GetGridOriginX() + cellIndex(rng) * poly.GetCellSize();  // on a row border
    } else if (kind == 2) {
      z = poly.GetGridOriginZ() + cellIndex(rng) * poly.GetCellSize();  // on a column border
    } else if (kind == 3) {
      // Exactly on an edge: reported on the outline. Level with an end (within the tolerance
      // on z) the test lifts that end instead, so there either answer may come.
      const size_t e = edgeIndex(rng);
      const XZ a = pts[e];
      const XZ b = pts[(e + 1) % pts.size()];
      const double t = unit(rng);
      const float ex = float(a.first + t * (b.first - a.first));
      const float ez = float(a.second + t * (b.second - a.second));
      BOOL on = FALSE;
      const BOOL inside = poly.IsInside(D3DVECTOR(ex, 0, ez), &on);
      BOOL onByEdges = FALSE;
      EXPECT_EQ(noGrid.IsInside(D3DVECTOR(ex, 0, ez), &onByEdges), inside);
      EXPECT_EQ(onByEdges, on);
      const double tol = poly.GetTolerance();
      const bool levelWithAnEnd = std::fabs(ez - a.second) < tol || std::fabs(ez - b.second) < tol;
      const bool nearAnEnd = DistanceXZExact(ex, ez, a) < tol || DistanceXZExact(ex, ez, b) < tol;
      if (nearAnEnd || !levelWithAnEnd) {
        EXPECT_TRUE(on) << ex << "," << ez;
        EXPECT_TRUE(inside);
      }
      continue;
    }
    const float fx = float(x);
    const float fz = float(z);
    const BOOL withGrid = poly.IsInside(D3DVECTOR(fx, 0, fz));
    EXPECT_EQ(withGrid, noGrid.IsInside(D3DVECTOR(fx, 0, fz))) << fx << "," << fz;
    // Within twice the tolerance of the outline the polygon's rules decide on purpose: points
    // there count as on the outline, and level vertices are lifted by four tolerances.
    if (DistanceToOutlineExact(pts, fx, fz) < 2.0 * poly.GetTolerance()) continue;
    ++compared;
    ASSERT_EQ(bool(withGrid), EvenOddInside(pts, fx, fz)) << fx << "," << fz;
  }
  EXPECT_GT(compared, probes / 3);
}

TEST(PolyInside, AgreesWithEvenOddOnRandomOutlines) {
  std::mt19937 rng(20261231);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    {
      SCOPED_TRACE("convex");
      CompareWithEvenOdd(Star(rng, 40, 500, 300, 400, 400), FALSE, rng, 2000);
    }
    {
      SCOPED_TRACE("concave star");
      CompareWithEvenOdd(Star(rng, 60, 0, 0, 100, 900), FALSE, rng, 2000);
    }
    {
      SCOPED_TRACE("spline-like, 500 points");
      CompareWithEvenOdd(SplineLike(rng, 500), FALSE, rng, 4000);
    }
  }
  {
    // Two squares meeting in one vertex, drawn as one outline, and a comb whose teeth touch
    // the spine's far side at a vertex.
    SCOPED_TRACE("self-touching");
    CompareWithEvenOdd({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}}, TRUE,
                       rng, 3000);
    CompareWithEvenOdd({{0, 0}, {300, 0}, {300, 50}, {200, 50}, {150, 0}, {100, 50}, {0, 50}}, TRUE, rng, 3000);
  }
}

}  // namespace
