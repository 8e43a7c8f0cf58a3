/*
 * Checks the rectangle and point types against expected values worked out in advance. A table of
 * rectangle pairs drives intersection, union and subtraction, the first two also through their
 * operators. Separate tests fix the edge rules for hit testing and emptiness, then edit one
 * rectangle step by step. In that last test each expected value builds on the edits before it, so
 * its steps cannot be reordered.
 */
#include <gtest/gtest.h>

#include "platform/mfc/Geometry.h"

namespace {
std::string Text(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
}  // namespace

TEST(Geometry, IntersectUnionAndSubtractFollowTheWindowsRules) {
  struct Case {
    const char* what;
    CRect a, b;
    CRect intersect;
    BOOL intersects;
    CRect unite;
    // The difference has to be a rectangle itself, so b takes something away when it spans the
    // full height or width of a at one side: covering x from -5 to 4 moves the left edge to 4.
    CRect subtract;
    BOOL subtractNotEmpty;
  };
  const Case cases[] = {
      {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}, TRUE},
      {"touching edges do not intersect", {0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10},
       {0, 0, 10, 10}, TRUE},
      {"apart", {0, 0, 5, 5}, {8, 8, 9, 9}, {0, 0, 0, 0}, FALSE, {0, 0, 9, 9}, {0, 0, 5, 5}, TRUE},
      {"cover the left strip", {0, 0, 10, 10}, {-5, -1, 4, 11}, {0, 0, 4, 10}, TRUE, {-5, -1, 10, 11},
       {4, 0, 10, 10}, TRUE},
      {"cover the bottom strip", {0, 0, 10, 10}, {0, 6, 10, 10}, {0, 6, 10, 10}, TRUE, {0, 0, 10, 10},
       {0, 0, 10, 6}, TRUE},
      {"cover all", {2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
      {"hole in the middle leaves the source", {0, 0, 10, 10}, {3, 3, 6, 6}, {3, 3, 6, 6}, TRUE, {0, 0, 10, 10},
       {0, 0, 10, 10}, TRUE},
      {"empty source is ignored by union", {0, 0, 0, 0}, {1, 2, 3, 4}, {0, 0, 0, 0}, FALSE, {1, 2, 3, 4},
       {0, 0, 0, 0}, FALSE},
  };
  for (const Case& c : cases) {
    // Starts from values that no case expects, so a call that returns FALSE without clearing its
    // output is caught.
    CRect r(99, 99, 99, 99);
    EXPECT_EQ(r.IntersectRect(&c.a, &c.b), c.intersects) << c.what;
    EXPECT_EQ(r, c.intersect) << c.what << " intersect " << Text(r);
    EXPECT_EQ(c.a & c.b, c.intersect) << c.what;
    r.UnionRect(&c.a, &c.b);
    EXPECT_EQ(r, c.unite) << c.what << " union " << Text(r);
    EXPECT_EQ(c.a | c.b, c.unite) << c.what;
    EXPECT_EQ(r.SubtractRect(&c.a, &c.b), c.subtractNotEmpty) << c.what;
    EXPECT_EQ(r, c.subtract) << c.what << " subtract " << Text(r);
  }
}

TEST(Geometry, PointInRectExcludesRightAndBottom) {
  const CRect r(0, 0, 10, 5);
  EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
  EXPECT_TRUE(r.PtInRect(CPoint(9, 4)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 4)));
  EXPECT_FALSE(r.PtInRect(CPoint(9, 5)));
  EXPECT_FALSE(r.PtInRect(CPoint(-1, 2)));
  EXPECT_TRUE(CRect(3, 3, 3, 8).IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 1, 1).IsRectEmpty());
  // A right edge left of the left edge makes it empty, but null needs four zeros.
  EXPECT_FALSE(CRect(5, 5, 1, 1).IsRectNull());
  EXPECT_TRUE(CRect().IsRectNull());
}

TEST(Geometry, RectangleEditingAndCorners) {
  CRect r(10, 20, 0, 5);
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(0, 5, 10, 20));
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 15);
  EXPECT_EQ(r.Size(), CSize(10, 15));
  // The vertical centre is (5 + 20) / 2 = 12.5, cut to 12.
  EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));

  r.TopLeft() = CPoint(1, 2);  // the corner is the rectangle's own storage
  r.BottomRight() += CSize(1, 1);
  EXPECT_EQ(r, CRect(1, 2, 11, 21));

  r.OffsetRect(-1, -2);
  EXPECT_EQ(r, CRect(0, 0, 10, 19));
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(-2, -3, 12, 22));
  r.DeflateRect(2, 3);
  // The call above leaves (0,0,10,19); these amounts then come off left, top, right and bottom in
  // turn.
  r.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(r, CRect(1, 2, 7, 15));
  r += CPoint(1, 1);
  EXPECT_EQ(r, CRect(2, 3, 8, 16));
  r -= CSize(2, 3);
  EXPECT_EQ(r, CRect(0, 0, 6, 13));
  r.MoveToXY(10, 10);
  EXPECT_EQ(r, CRect(10, 10, 16, 23));
  EXPECT_EQ(CRect(CPoint(1, 1), CSize(2, 3)), CRect(1, 1, 3, 4));

  CPoint p(3, 4);
  EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));
  EXPECT_EQ(p + CSize(1, 1), CPoint(4, 5));
  EXPECT_EQ(-p, CPoint(-3, -4));
  // The low word 0x0002 gives x, and the high word 0xFFFF is read as signed, so y is -1.
  EXPECT_EQ(CPoint(0xFFFF0002u), CPoint(2, -1));
  RECT raw;
  ::SetRect(&raw, 1, 2, 3, 4);
  EXPECT_TRUE(::EqualRect(&raw, CRect(1, 2, 3, 4)));
  EXPECT_FALSE(::EqualRect(&raw, nullptr));
}
