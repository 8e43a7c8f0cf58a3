/*
 * Checks plane geometry helpers: the uncovered remainder of a rectangle, the crossing of two
 * segments, and positions with headings and pitch. CRectInverse starts from an area, cuts each
 * cover out of the pieces it has so far and can then merge neighbours; its results are compared as
 * ordered lists and also cell by cell. IntersectLine returns a flag for how the segments meet and
 * writes the crossing point to its last two arguments. APosition works mainly in the x-z plane,
 * with y as height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/utils/APosition.h"
#include "base/utils/CRectInverse.h"
#include "base/utils/IntersectLine.h"

namespace {

constexpr float kPi = 3.14159265f;

// Copies the rectangles out, so they can be compared by value and kept after the list changes.
std::vector<CRect> Rects(CRectInverse& inverse) {
  std::vector<CRect> out;
  for (POSITION pos = inverse.GetHeadPosition(); pos != nullptr;) {
    out.push_back(*static_cast<CRect*>(inverse.GetNext(pos)));
  }
  return out;
}

// Owns the covers handed to the array and list forms.
struct Covers {
  // The array and list hold pointers into storage, so it must not grow or be reassigned
  // afterwards, and a copied Covers would still point into the original.
  explicit Covers(std::vector<CRect> rects) : storage(std::move(rects)) {
    for (CRect& r : storage) {
      array.Add(&r);
      list.AddTail(&r);
    }
  }
  std::vector<CRect> storage;
  CRectPtrArray array;
  CRectPtrList list;
};

TEST(CRectInverse, StripsAroundCovers) {
  const CRect area(0, 0, 100, 100);
  // The expected pieces are compared in order: left and right strips over the full height, then
  // top and bottom strips between them. A cover at 40 to 60 thus gives two pieces 100 high and two
  // only 20 wide.
  struct Case {
    const char* name;
    std::vector<CRect> covers;
    std::vector<CRect> expected;
  } cases[] = {
      {"no covers", {}, {area}},
      {"cover holds the area", {CRect(-10, -10, 200, 200)}, {}},
      {"cover in the middle",
       {CRect(40, 40, 60, 60)},
       {CRect(0, 0, 40, 100), CRect(60, 0, 100, 100), CRect(40, 0, 60, 40), CRect(40, 60, 60, 100)}},
      {"cover over the right half", {CRect(50, -5, 120, 105)}, {CRect(0, 0, 50, 100)}},
      {"cover beside the area", {CRect(100, 0, 150, 100)}, {area}},
      {"covers applied last to first",
       {CRect(0, 50, 100, 100), CRect(50, 0, 100, 100)},
       {CRect(0, 0, 50, 50)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Covers covers(c.covers);
    CRectInverse fromArray(area, covers.array);
    EXPECT_EQ(c.expected, Rects(fromArray));
    // The constructor for a single cover can only be compared when the case has exactly one.
    if (c.covers.size() == 1) {
      CRectInverse fromOne(area, c.covers[0]);
      EXPECT_EQ(c.expected, Rects(fromOne));
    }
  }
}

TEST(CRectInverse, ArrayAndListOrders) {
  const CRect area(0, 0, 10, 10);
  Covers covers({CRect(2, 2, 4, 4), CRect(6, 6, 8, 8)});
  CRectInverse fromArray(area, covers.array);
  // The list goes head to tail, the array last to first: reversing one gives the other.
  Covers reversed({CRect(6, 6, 8, 8), CRect(2, 2, 4, 4)});
  CRectInverse fromList(area, reversed.list);
  EXPECT_EQ(Rects(fromArray), Rects(fromList));
  // The first cover cuts the area into 4 pieces; the second lies inside one of them and turns it
  // into 4, so 3 + 4 = 7.
  EXPECT_EQ(7u, Rects(fromArray).size());
  // Re-creating replaces the old contents.
  fromList.ReCreateInverse(area, CRect(0, 0, 10, 5));
  EXPECT_EQ(std::vector<CRect>{CRect(0, 5, 10, 10)}, Rects(fromList));
  // Cuts one more cover out of the pieces already present, without starting again from the area.
  fromList.CheckRect(CRect(0, 0, 5, 10));
  EXPECT_EQ(std::vector<CRect>{CRect(5, 5, 10, 10)}, Rects(fromList));
  fromList.RemoveAll();
  EXPECT_TRUE(fromList.IsEmpty());
}

TEST(CRectInverse, PiecesTileExactlyTheUncoveredCells) {
  // The fixed seed makes each run use the same rectangles. Coordinates reach beyond the 40 by 40
  // area on all sides, so covers that overhang it are tried too.
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> coord(-5, 45);
  const CRect area(0, 0, 40, 40);
  for (int round = 0; round < 40; ++round) {
    std::vector<CRect> rects;
    const int n = round % 6 + 1;
    for (int i = 0; i < n; ++i) {
      int l = coord(gen), t = coord(gen), r = coord(gen), b = coord(gen);
      // The corners are sorted, so no rectangle is inside out; equal values give an empty one that
      // covers nothing.
      rects.emplace_back(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
    }
    Covers covers(rects);
    CRectInverse inverse(area, covers.array);
    // The first pass looks at the pieces as cut, the second at the same pieces after merging.
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<int> hits(40 * 40, 0);
      for (const CRect& piece : Rects(inverse)) {
        ASSERT_FALSE(piece.IsRectEmpty());
        for (int y = piece.top; y < piece.bottom; ++y) {
          for (int x = piece.left; x < piece.right; ++x) {
            ASSERT_TRUE(area.PtInRect(CPoint(x, y)));
            ++hits[y * 40 + x];
          }
        }
      }
      for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
          bool covered = false;
          for (const CRect& c : rects) {
            covered = covered || c.PtInRect(CPoint(x, y));
          }
          // Counting hits finds both kinds of error: 0 on a free cell is a gap, 2 an overlap.
          ASSERT_EQ(covered ? 0 : 1, hits[y * 40 + x]) << "round " << round << " pass " << pass;
        }
      }
      // Merging at factor 1 keeps the same cells.
      inverse.ReduceInverse();
    }
  }
}

TEST(CRectInverse, ReduceMergesOnlyExactTilings) {
  CRectInverse list;
  list.AddTail(new CRect(0, 0, 10, 10));
  list.AddTail(new CRect(0, 20, 10, 30));
  list.AddTail(new CRect(10, 0, 20, 10));
  list.ReduceInverse();
  // Side by side: merged; the one apart stays.
  EXPECT_EQ((std::vector<CRect>{CRect(0, 0, 20, 10), CRect(0, 20, 10, 30)}), Rects(list));

  CRectInverse l;
  l.AddTail(new CRect(0, 0, 10, 10));
  l.AddTail(new CRect(0, 10, 20, 20));
  l.ReduceInverse();
  EXPECT_EQ(2u, Rects(l).size());  // an L shape does not tile its union
  // The pieces have areas 100 and 200 and their union 400. At factor 1, 400 exceeds 300 and they
  // stay apart; at 1.34 the limit is 402, so they merge and take in 100 cells that neither had.
  CRectInverse::ReduceInverse(l, 1.34);
  EXPECT_EQ(std::vector<CRect>{CRect(0, 0, 20, 20)}, Rects(l));

  // After a merge the grown rectangle is tried again against one it missed before.
  CRectInverse chain;
  chain.AddTail(new CRect(0, 0, 10, 10));
  chain.AddTail(new CRect(0, 10, 20, 20));
  chain.AddTail(new CRect(10, 0, 20, 10));
  // The first and second fail as in the L shape. The first and third merge into the upper half,
  // which then tiles the square with the second: 200 + 200 = 400.
  chain.ReduceInverse();
  EXPECT_EQ(std::vector<CRect>{CRect(0, 0, 20, 20)}, Rects(chain));
}

TEST(IntersectLine, FlagsAndCrossings) {
  struct Case {
    const char* name;
    double s[8];
    // 0 means that the segments do not meet, 1 that they cross between their ends, and 2 to 5 name
    // the end point that is hit. The point is that of the full lines, so it is also set for flag 0
    // when they are not parallel.
    int flag;
    double x;
    double y;
  } cases[] = {
      {"crossing diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, 1, 1, 1},
      {"at the first point of segment 1", {0, 0, 2, 2, 0, 0, 2, 0}, 2, 0, 0},
      {"apart, the lines still cross", {0, 0, 1, 1, 2, 0, 3, -1}, 0, 1, 1},
      {"at the second point of segment 1", {0, 0, 2, 2, 2, 2, 4, 0}, 3, 2, 2},
      {"at the first point of segment 2", {0, 0, 4, 4, 1, 1, 4, 0}, 4, 1, 1},
      {"at the second point of segment 2", {0, 0, 4, 4, 4, 0, 2, 2}, 5, 2, 2},
      {"segment 1 vertical", {1, -1, 1, 3, 0, 0, 2, 2}, 1, 1, 1},
      {"segment 2 vertical", {0, 0, 2, 2, 1, -1, 1, 3}, 1, 1, 1},
      {"segment 1 horizontal", {0, 1, 4, 1, 0, 0, 2, 2}, 1, 1, 1},
      {"vertical, beyond its end", {1, 2, 1, 3, 0, 0, 2, 2}, 0, 1, 1},
      {"within the tolerance of an end", {0, 0, 1.0005, 1.0005, 0, 2, 2, 0}, 3, 1, 1},
  };
  for (const Case& c : cases) {
    // A value that no case produces, so an output left unwritten shows up.
    double x = -99;
    double y = -99;
    const int flag = IntersectLine(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], x, y);
    EXPECT_EQ(c.flag, flag) << c.name;
    EXPECT_NEAR(c.x, x, 1e-3) << c.name;
    EXPECT_NEAR(c.y, y, 1e-3) << c.name;
  }
  // Parallel segments, both vertical included, leave the outputs alone.
  const double parallel[][8] = {{0, 0, 2, 2, 0, 1, 2, 3}, {1, 0, 1, 2, 3, 0, 3, 2}};
  for (const auto& s : parallel) {
    double x = -99;
    double y = -99;
    EXPECT_EQ(0, IntersectLine(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], x, y));
    EXPECT_EQ(-99, x);
    EXPECT_EQ(-99, y);
  }
}

TEST(APosition, TolerantEquality) {
  // The tolerance grows with the values: 0.0005 is accepted at 100, while 0.00001 is refused at 0.
  EXPECT_TRUE(APosition(100, 0, 0) == APosition(100.0005f, 0, 0));
  EXPECT_FALSE(APosition(0, 0, 0) == APosition(0.00001f, 0, 0));
  EXPECT_FALSE(APosition(100, 0, 0) == APosition(100.002f, 0, 0));
  EXPECT_TRUE(APosition(100, 0, 0) != APosition(100, 1, 0));
  const APosition p(1, 2, 3);
  // The differences in x and z are exactly 0.5, and a difference equal to the tolerance still
  // counts as equal. With 0.4 for x the match fails.
  EXPECT_TRUE(p.Equal(1.5f, 2, 2.5f, -0.5f, 0, 0.5f));
  EXPECT_FALSE(p.Equal(1.5f, 2, 2.5f, 0.4f, 0, 0.5f));
  // Two arguments are x and z, and y becomes 0; the short UpdatePosition below likewise clears the
  // 9 set before it.
  EXPECT_EQ(0.0f, APosition(5, 7).y);
  APosition q;
  q.UpdatePosition(4, 9, 6);
  q.UpdatePosition(4, 6);
  EXPECT_EQ(0.0f, q.y);
}

TEST(APosition, ArithmeticDistancesAndAngles) {
  // Step by step: (2, 3, 4), (4, 6, 8), (3, 5, 7), and after the division (3, 1, 1).
  APosition p(1, 2, 3);
  p += APosition(1, 1, 1);
  p *= 2;
  p -= 1;
  p /= APosition(1, 5, 7);
  EXPECT_TRUE(p.Equal(3, 1, 1, 0, 0, 0));
  // DistanceFrom ignores height: with x 3 and z 4 the result is 5, whatever y is. DistanceAbove is
  // the opposite and uses y alone, 100 - (-3) = 103.
  EXPECT_FLOAT_EQ(5.0f, APosition(3, 100, 4).DistanceFrom(0, 0));
  EXPECT_FLOAT_EQ(5.0f, APosition(3, 100, 4).DistanceFrom(APosition(0, -3, 0)));
  EXPECT_FLOAT_EQ(103.0f, APosition(0, 100, 0).DistanceAbove(APosition(5, -3, 5)));
  APosition v(3, 0, 4);
  EXPECT_FLOAT_EQ(5.0f, v.Magnitude());
  v.Normalize();
  EXPECT_FLOAT_EQ(1.0f, v.Magnitude());
  APosition tiny(1e-6f, 0, 0);
  // A vector this short is left as it is, since dividing by a length near zero would blow up
  // rounding errors.
  tiny.Normalize();
  EXPECT_EQ(1e-6f, tiny.x);

  // Heading: 0 along +z; Rotate(a) adds a to it.
  EXPECT_NEAR(0.0f, APosition(0, 0, 1).Rotate(), 1e-6f);
  EXPECT_NEAR(-kPi / 2, APosition(1, 0, 0).Rotate(), 1e-6f);
  APosition h(1, 5, 0);
  // The heading of +x is -pi/2, so adding pi/2 turns it onto +z, heading 0; the height of 5 is not
  // touched.
  h.Rotate(kPi / 2);
  EXPECT_NEAR(0.0f, h.x, 1e-6f);
  EXPECT_NEAR(1.0f, h.z, 1e-6f);
  EXPECT_EQ(5.0f, h.y);
  EXPECT_NEAR(0.0f, h.Rotate(), 1e-6f);
  // The angle is the heading from this point to the other, so swapping the two points turns it
  // from -pi/2 to pi/2.
  EXPECT_NEAR(-kPi / 2, APosition(0, 0, 0).Angle180(APosition(1, 0, 0)), 1e-6f);
  EXPECT_NEAR(kPi / 2, APosition(1, 0, 0).Angle180(0, 0), 1e-6f);

  // Pitch tilts in the vertical plane of the heading and keeps the heading.
  APosition t(3, 0, 4);
  // The length stays 5, so the height becomes 5 * sin(30 degrees) = 2.5 and the horizontal part
  // shrinks to about 4.33. Pitch adds to the present angle, so the opposite call below leads back
  // to the start.
  t.Pitch(kPi / 6);
  EXPECT_NEAR(kPi / 6, t.Pitch(), 1e-6f);
  EXPECT_NEAR(5.0f, t.Magnitude(), 1e-5f);
  EXPECT_NEAR(APosition(3, 0, 4).Rotate(), t.Rotate(), 1e-6f);
  t.Pitch(-kPi / 6);
  EXPECT_TRUE(t.Equal(3, 0, 4, 1e-5f, 1e-5f, 1e-5f));
}

}  // namespace
