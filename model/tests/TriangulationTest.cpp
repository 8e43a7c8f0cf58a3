/*
 * Tests the Tin functions from the exact sign predicates up to insertion, constraints, region
 * selection and whole-array insertion. Most tests build a network through Net, change it, and hand
 * it to tincheck::Check, whose empty answer means that the structure is valid. Where an operation
 * is refused or undone, EdgeSet is taken before and after and must not differ. Input is rounded to
 * multiples of 1/64 by Grid because the checker works in exact integers, and generators use fixed
 * seeds. The diagnostic sink and the allocator are global to the library, so a test that replaces
 * one sets it back before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/tests/TriangulationChecker.h"
#include "model/triangulation/Tin.h"
#include "model/triangulation/TinPredicates.h"

namespace {

// Text only accumulates here, so a test that searches it has to clear it first.
std::string g_diagnostics;
void CaptureDiagnostic(const char* text) { g_diagnostics += text; }

struct Pt {
  float x, y, z;
};

// Rounds to the checker's grid: 10.3 * 64 = 659.2 becomes 659, which gives 10.296875. A float
// holds such multiples exactly up to 2^18, far beyond the sizes used here.
float Grid(double v) { return static_cast<float>(std::round(v * 64.0) / 64.0); }

// Rounding can make two points coincide, so callers must expect TIN_NODE_EXISTS for some of them.
// Braced initialisation runs left to right, which fixes that x is drawn before y and keeps the
// points the same for a given seed.
std::vector<Pt> RandomPoints(int n, double w, double h, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(0.0, w), uy(0.0, h);
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i)
    pts.push_back({Grid(ux(rng)), Grid(uy(rng)), static_cast<float>(i % 7)});
  return pts;
}

// Points run row by row with x changing fastest. The four corners of each cell lie on one circle,
// so the Delaunay triangulation of a lattice is not unique and ties have to be broken
// consistently.
std::vector<Pt> Lattice(int nx, int ny, double spacing, double x0 = 0, double y0 = 0) {
  std::vector<Pt> pts;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i)
      pts.push_back({Grid(x0 + i * spacing), Grid(y0 + j * spacing), static_cast<float>(i + j)});
  return pts;
}

std::vector<Pt> Jittered(int nx, int ny, double spacing, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> jitter(-2, 2);
  // The lattice starts one spacing in from the origin, so that the jitter of at most 2/64 cannot
  // push a point below zero. With spacing 10 the first x lies between 9.96875 and 10.03125.
  std::vector<Pt> pts = Lattice(nx, ny, spacing, spacing, spacing);
  for (Pt& p : pts) {
    p.x = Grid(p.x + jitter(rng) / 64.0);
    p.y = Grid(p.y + jitter(rng) / 64.0);
  }
  return pts;
}

// A closed, wavy outline sampled like a B-spline curve, consecutive points distinct.
std::vector<Pt> Outline(int n, double cx, double cy, double r, double phase) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    // The two waves add at most 0.33 of r, so an outline of radius 300 round 500 stays below 899
    // and inside a domain of 1000.
    const double rr = r * (1.0 + 0.25 * std::sin(3 * a + phase) + 0.08 * std::cos(7 * a));
    Pt p{Grid(cx + rr * std::cos(a)), Grid(cy + rr * std::sin(a)), static_cast<float>(i % 5)};
    if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) pts.push_back(p);
  }
  // The outline closes from its last point back to its first, so these two must differ as well, or
  // the closing constraint would have identical ends.
  if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
    pts.pop_back();
  return pts;
}

// Owns one network for the length of a scope and converts to the raw pointer, so that it can be
// passed straight to the Tin functions. Hand it on by reference: a copy would hold the same
// pointer and free it a second time.
struct Net {
  TinNetwork* net = nullptr;
  Net(int capacity, float w, float h, float tolerance = 0.01f, int grid = 10) {
    EXPECT_EQ(TinAllocate(&net, capacity, grid), TIN_OK);
    EXPECT_EQ(TinInit(net, 0, 0, w, h, tolerance), TIN_OK);
  }
  ~Net() { TinFree(&net); }
  operator TinNetwork*() const { return net; }
};

// Uses ASSERT_EQ, which returns from the enclosing function, so it fits only in functions
// returning void. The variadic part lets braced options containing commas pass through the macro,
// and ## drops the comma when no options are given.
#define EXPECT_VALID(net, ...)                                       \
  do {                                                               \
    const std::string problem = tincheck::Check(net, ##__VA_ARGS__); \
    ASSERT_EQ(problem, "");                                          \
  } while (0)

// The answer runs parallel to pts, and a duplicate point holds the node that was already there.
// Only EXPECT is possible, as the function returns a value. When checkEach finds a fault the loop
// stops, so the vector may be shorter than pts; callers test for failure before going on.
std::vector<TinNode*> InsertAll(TinNetwork* net, const std::vector<Pt>& pts, bool checkEach) {
  std::vector<TinNode*> nodes;
  for (const Pt& p : pts) {
    TinNode* n = nullptr;
    const int rc = TinInsertNode(net, &n, p.x, p.y, p.z);
    EXPECT_TRUE(rc == TIN_OK || rc == TIN_NODE_EXISTS) << rc;
    nodes.push_back(n);
    if (checkEach) {
      const std::string problem = tincheck::Check(net);
      EXPECT_EQ(problem, "") << "after node " << nodes.size();
      if (!problem.empty()) break;
    }
  }
  return nodes;
}

TEST(TinPredicates, SignsAreExactOnDegenerateAndNearDegenerateInput) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> small(-4, 4);
  std::uniform_int_distribution<int64_t> big(-(int64_t(1) << 20), int64_t(1) << 20);
  for (int iter = 0; iter < 200000; ++iter) {
    tincheck::P p[4];
    // Small lattices (at a random or a large offset, where the floating-point filter fails) are
    // full of collinear and cocircular quadruples; every third case is scattered points.
    const int64_t base = iter % 3 == 0 ? big(rng) : int64_t(1) << 24;
    for (auto& q : p) {
      // Scattered points reach 2^20 units either way. The lattice cases pick from 9 x 9 positions
      // 64 * 96 units apart, so repeated points, collinear triples and cocircular quadruples come
      // up often.
      if (iter % 3 == 2)
        q = {big(rng), big(rng)};
      else
        q = {base + small(rng) * 64 * 96, base + small(rng) * 64 * 96};
    }
    auto d = [](int64_t v) { return static_cast<double>(v) / 64.0; };
    const tincheck::i128 o = tincheck::Orient(p[0], p[1], p[2]);
    const double fo = TinOrient(d(p[0].x), d(p[0].y), d(p[1].x), d(p[1].y), d(p[2].x), d(p[2].y));
    // Only signs are compared, reduced to -1, 0 or 1, because the checker works in units of 1/64
    // and its values differ in scale from those of the predicates.
    ASSERT_EQ((o > 0) - (o < 0), (fo > 0) - (fo < 0)) << iter;
    const tincheck::i128 c = tincheck::InCircle(p[0], p[1], p[2], p[3]);
    const double fc = TinInCircle(d(p[0].x), d(p[0].y), d(p[1].x), d(p[1].y), d(p[2].x), d(p[2].y),
                                  d(p[3].x), d(p[3].y));
    ASSERT_EQ((c > 0) - (c < 0), (fc > 0) - (fc < 0)) << iter;
  }
  // Differences that do not fit in a double: only the exact path gets these right.
  EXPECT_GT(TinOrient(0, 0, 1e30, 1e-30, 2e30, 2e-30 + 4e-46), 0);
  EXPECT_EQ(TinOrient(1e-30, 1e-30, 1e30, 1e30, -1e30, -1e30), 0);
  EXPECT_EQ(TinInCircle(0, 0, 1, 0, 1, 1, 0, 1), 0);
  // The literals land on the doubles next to 1: 1 - 1e-16 rounds to 1 - 2^-53, and 1 + 2.3e-16
  // rounds to 1 + 2^-52. The fourth point is thus moved off the circle by the smallest step
  // possible on each side.
  EXPECT_GT(TinInCircle(0, 0, 1, 0, 1, 1, 0, 1 - 1e-16), 0);
  EXPECT_LT(TinInCircle(0, 0, 1, 0, 1, 1, 0, 1 + 2.3e-16), 0);
  // Differences spanning more than 30 bits, then differences that are not even exact: a point
  // a hair inside, outside or along the tangent of a huge circle.
  const double huge = std::ldexp(1.0, 25), hair = std::ldexp(1.0, -10);
  EXPECT_GT(TinInCircle(0, 0, huge, 0, 0, huge, hair, hair), 0);
  EXPECT_LT(TinInCircle(0, 0, huge, 0, 0, huge, -hair, -hair), 0);
  // A point lies outside this circle when x^2 + y^2 - huge * (x + y) is positive. Here the second
  // part cancels and only 2 * 2^-20 is left, whereas for (hair, hair) the second part is 2^16 and
  // decides.
  EXPECT_LT(TinInCircle(0, 0, huge, 0, 0, huge, hair, -hair), 0);
  EXPECT_LT(TinInCircle(1e30, 0, 0, 1e30, -1e30, 0, 1e-100, -1e30), 0);
  EXPECT_EQ(TinInCircle(1e30, 0, 0, 1e30, -1e30, 0, 0, -1e30), 0);
}

// Result codes ------------------------------------------------------------------------------

struct CodeCase {
  const char* what;
  // Each case builds and releases its own network, so the cases do not depend on their order. The
  // code is computed before a local Net is destroyed.
  std::function<int()> run;
  int expected;
};

TEST(TinResultCodes, EachRefusalAnswersItsCode) {
  TinSetDiagnosticSink(CaptureDiagnostic);
  const std::vector<CodeCase> cases = {
      {"init with x max equal to x min",
       [] {
         TinNetwork* n = nullptr;
         TinAllocate(&n, 10, 4);
         const int rc = TinInit(n, 5, 0, 5, 10, 0.1f);
         // No Net is used here, because its constructor expects TinInit to succeed; the network
         // therefore has to be freed by hand before the code is returned.
         TinFree(&n);
         return rc;
       },
       TIN_BAD_LIMITS},
      {"allocate over an existing network",
       [] {
         Net n(10, 100, 100);
         // A second handle to the same network: the call sees a live network, while n keeps the
         // pointer that its destructor frees.
         TinNetwork* h = n.net;
         return TinAllocate(&h, 10, 4);
       },
       TIN_ALREADY_EXISTS},
      {"allocate over something that is no network",
       [] {
         // The handle is not null but points to zeroed memory, which must be told apart from a
         // live network and gets a code of its own.
         TinNetwork junk{};
         TinNetwork* h = &junk;
         return TinAllocate(&h, 10, 4);
       },
       TIN_BAD_STRUCTURE},
      {"free a null handle",
       [] {
         TinNetwork* h = nullptr;
         return TinFree(&h);
       },
       TIN_ALREADY_FREE},
      {"init a null network", [] { return TinInit(nullptr, 0, 0, 1, 1, 0.1f); }, TIN_NOT_ALLOCATED},
      {"grid size zero",
       [] {
         TinNetwork* n = nullptr;
         return TinAllocate(&n, 10, 0);
       },
       TIN_BAD_GRID_SIZE},
      {"node at x max is inside",
       [] {
         Net n(10, 100, 100);
         return TinInsertNode(n, nullptr, 100, 50, 0);
       },
       TIN_OK},
      {"node just beyond x max",
       [] {
         Net n(10, 100, 100);
         // nextafter gives the first float above 100, which shows that the limit is inclusive with
         // no slack beyond it, not even the tolerance.
         return TinInsertNode(n, nullptr, std::nextafter(100.0f, 200.0f), 50, 0);
       },
       TIN_OUT_OF_LIMITS},
      {"node in a forbidden area",
       [] {
         Net n(10, 100, 100);
         TinTriangle* t;
         // Marks the triangle that contains the point. The insertion that follows must locate that
         // same triangle and refuse because of its mark.
         TinLocate(n, &t, 50, 50, 0);
         t->mark = TIN_MARK_FORBIDDEN;
         return TinInsertNode(n, nullptr, 50, 50, 0);
       },
       TIN_FORBIDDEN_AREA},
      {"node beyond the capacity",
       [] {
         Net n(3, 100, 100);
         TinInsertNode(n, nullptr, 10, 10, 0);
         TinInsertNode(n, nullptr, 20, 10, 0);
         TinInsertNode(n, nullptr, 30, 40, 0);
         return TinInsertNode(n, nullptr, 40, 40, 0);
       },
       TIN_NO_MORE_NODES},
      {"node on a constraint",
       [] {
         Net n(10, 100, 100, 0.5f);
         TinNode *a, *b;
         TinInsertConstraintXYZ(n, &a, &b, 10, 10, 0, 90, 10, 0, 0);
         // The point is 0.25 from the constraint, within the tolerance of 0.5, but 40 from either
         // end, so it cannot be answered as a duplicate of an end node.
         return TinInsertNode(n, nullptr, 50, 10.25f, 0);
       },
       TIN_NODE_ON_CONSTRAINT},
      {"change while triangles are selected",
       [] {
         Net n(10, 100, 100);
         TinSelectMarked(n, TIN_MARK_FRAME);  // frame triangles are never selected
         TinInsertNode(n, nullptr, 50, 50, 0);
         TinInsertNode(n, nullptr, 70, 50, 0);
         TinInsertNode(n, nullptr, 60, 70, 0);
         // The three nodes form a triangle without a frame corner, so this call has something to
         // select, unlike the first one. The selection stays open, and the insertion after it must
         // be refused.
         TinSelectMarked(n, 0xff);
         return TinInsertNode(n, nullptr, 60, 50, 0);
       },
       TIN_TRIANGLES_SELECTED},
      {"same constraint twice",
       [] {
         Net n(10, 100, 100);
         TinNode *a, *b;
         TinInsertConstraintXYZ(n, &a, &b, 10, 10, 0, 90, 80, 0, 0);
         // The ends are given in reverse order: a constraint has no direction, so this is the same
         // one.
         return TinInsertConstraint(n, b, a, 0);
       },
       TIN_CONSTRAINT_EXISTS},
      {"constraint between one node and itself",
       [] {
         Net n(10, 100, 100);
         TinNode* a;
         TinInsertNode(n, &a, 5, 5, 0);
         return TinInsertConstraint(n, a, a, 0);
       },
       TIN_CONSTRAINT_ENDS_IDENTICAL},
      {"constraint with a null node",
       [] {
         Net n(10, 100, 100);
         TinNode* a;
         TinInsertNode(n, &a, 5, 5, 0);
         return TinInsertConstraint(n, a, nullptr, 0);
       },
       TIN_NODE_DOES_NOT_EXIST},
      {"constraint leaving the domain",
       [] {
         Net n(10, 100, 100);
         return TinInsertConstraintXYZ(n, nullptr, nullptr, 10, 10, 0, 101, 10, 0, 0);
       },
       TIN_CONSTRAINT_OUT_OF_LIMITS},
      {"constraint ends within the tolerance",
       [] {
         Net n(10, 100, 100, 0.1f);
         // The ends are 0.05 apart with a tolerance of 0.1, so both stand for a single node.
         return TinInsertConstraintXYZ(n, nullptr, nullptr, 10, 10, 0, 10.05f, 10, 0, 0);
       },
       TIN_CONSTRAINT_ENDS_IDENTICAL},
      {"constraint end refused",
       [] {
         Net n(10, 100, 100, 0.5f);
         TinNode *a, *b;
         TinInsertConstraintXYZ(n, &a, &b, 10, 50, 0, 90, 50, 0, 0);
         // The first end lies 0.25 from the existing constraint with a tolerance of 0.5. Inserted
         // alone it would answer TIN_NODE_ON_CONSTRAINT; here the caller learns that an end
         // failed.
         return TinInsertConstraintXYZ(n, nullptr, nullptr, 50, 50.25f, 0, 50, 90, 0, 0);
       },
       TIN_CONSTRAINT_END_FAILED},
      {"constraint crossing another",
       [] {
         Net n(10, 100, 100);
         TinInsertConstraintXYZ(n, nullptr, nullptr, 10, 50, 0, 90, 50, 0, 0);
         // The two lines meet at (50, 50), where there is no node. Constraints are not split at a
         // crossing, so the second one is refused.
         return TinInsertConstraintXYZ(n, nullptr, nullptr, 50, 10, 0, 50, 90, 0, 0);
       },
       TIN_CONSTRAINT_CROSSES},
      {"constraint through a node without splitting",
       [] {
         Net n(10, 100, 100);
         TinInsertNode(n, nullptr, 50, 50, 0);
         // Without TIN_SPLIT_AT_NODES a node on the way is a refusal. The same situation succeeds
         // in NodesOnTheWaySplitTheConstraint, which passes that flag.
         return TinInsertConstraintXYZ(n, nullptr, nullptr, 10, 50, 0, 90, 50, 0, 0);
       },
       TIN_NODE_ON_CONSTRAINT},
      {"delete a constraint end",
       [] {
         Net n(10, 100, 100);
         TinNode *a, *b;
         TinInsertConstraintXYZ(n, &a, &b, 10, 50, 0, 90, 50, 0, 0);
         return TinDeleteNode(n, a);
       },
       TIN_NODE_IN_CONSTRAINT},
      {"delete a frame corner",
       [] {
         Net n(10, 100, 100);
         return TinDeleteNode(n, &n.net->frame[2]);
       },
       TIN_NODE_NOT_DELETABLE},
      {"delete a node that is no node",
       [] {
         Net n(10, 100, 100);
         return TinDeleteNode(n, nullptr);
       },
       TIN_NODE_DOES_NOT_EXIST},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
  EXPECT_STREQ(TinResultText(0), "Everything is in order.");
  EXPECT_STREQ(TinResultText(38), "No node found near that coordinate.");
  EXPECT_STREQ(TinResultText(39), "");
  TinSetDiagnosticSink(nullptr);
}

TEST(TinResultCodes, RefusalsLeaveTheNetworkAsItWas) {
  Net n(200, 100, 100, 0.25f);
  const std::vector<Pt> pts = RandomPoints(60, 100, 100, 3);
  InsertAll(n, pts, false);
  TinNode *a, *b;
  ASSERT_EQ(TinInsertConstraintXYZ(n, &a, &b, 5, 50, 0, 95, 50, 0, 0), TIN_OK);
  // Taken after the constraint is in and with the frame edges included, so that a change anywhere
  // in the network shows.
  const auto before = tincheck::EdgeSet(n, true);
  const int nodes = n.net->nodes->main.count;

  // Duplicate within the tolerance: the existing node comes back.
  TinNode* existing = nullptr;
  // The offset of 0.125 is within the tolerance of 0.25. The node handed back must keep its own
  // coordinates and not take over the new ones.
  EXPECT_EQ(TinInsertNode(n, &existing, pts[4].x + 0.125f, pts[4].y, 0), TIN_NODE_EXISTS);
  EXPECT_EQ(TinNodeX(existing), pts[4].x);
  EXPECT_EQ(TinNodeY(existing), pts[4].y);
  // A crossing constraint whose ends were new: both ends are deleted again.
  EXPECT_EQ(TinInsertConstraintXYZ(n, nullptr, nullptr, 50.5f, 3, 0, 50.5f, 97, 0, 0),
            TIN_CONSTRAINT_CROSSES);
  EXPECT_EQ(TinInsertConstraint(n, a, b, 0), TIN_CONSTRAINT_EXISTS);
  // The ends are 1/128 apart, within the tolerance. 70.5078125 is off the checker's grid, so if
  // that end were left behind, the final validity check would fail as well as the node count.
  EXPECT_EQ(
      TinInsertConstraintXYZ(n, nullptr, nullptr, 30.25f, 70.5f, 0, 30.25f, 70.5078125f, 0, 0),
      TIN_CONSTRAINT_ENDS_IDENTICAL);
  EXPECT_EQ(n.net->nodes->main.count, nodes);
  EXPECT_EQ(tincheck::EdgeSet(n, true), before);
  EXPECT_VALID(n, {{{a, b}}});
}

// Properties on the kinds of input the editor makes --------------------------------------------

struct InputCase {
  const char* name;
  std::vector<Pt> points;
  std::vector<std::vector<Pt>> outlines;  // closed, inserted as constraints
  float size;
  float tolerance;
};

std::vector<InputCase> InputCases() {
  std::vector<InputCase> cases;
  cases.push_back({"random", RandomPoints(400, 1000, 1000, 11), {}, 1000, 0.01f});
  // The domain is exactly as wide as the lattice, 17 * 96 = 1632, so the outer rows and columns
  // lie on its limits.
  cases.push_back({"lattice", Lattice(18, 18, 96), {}, 17 * 96, 0.1f});
  cases.push_back({"jittered lattice", Jittered(18, 18, 10, 5), {}, 200, 0.001f});
  cases.push_back({"spline outlines",
                   RandomPoints(150, 1000, 1000, 12),
                   {Outline(400, 500, 500, 300, 0.0), Outline(120, 500, 500, 80, 1.0)},
                   1000,
                   0.01f});
  // Two outlines whose closest points are 1/32 apart, one tolerance wider than their gap would be.
  std::vector<Pt> left, right;
  // bulge rises from 0 at both ends to 20 at i = 20. There y is 200, the left outline reaches 300
  // + 80 = 380 and the right one 380 + 2/64; at i = 0 they are about 160 apart.
  for (int i = 0; i <= 40; ++i) {
    const double y = 100 + i * 5;
    const double bulge = 20 - std::fabs(i - 20.0);
    left.push_back({Grid(300 + bulge * 4), Grid(y), 0});
    right.push_back({Grid(380 + 2.0 / 64 + (20 - bulge) * 4), Grid(y), 0});
  }
  std::vector<Pt> leftClosed = left, rightClosed = right;
  // One far point on each side turns the open chain into a closed outline whose other edges stay
  // away from the gap.
  leftClosed.push_back({100, 300, 0});
  rightClosed.push_back({700, 300, 0});
  cases.push_back(
      {"near touching", RandomPoints(100, 800, 400, 13), {leftClosed, rightClosed}, 800, 0.01f});
  // Long, nearly collinear rows: slivers everywhere.
  std::vector<Pt> rows;
  for (int i = 0; i < 200; ++i) {
    rows.push_back({Grid(i * 5.0), Grid(200 + (i % 2) / 64.0), 0});
    rows.push_back({Grid(i * 5.0 + 2.5), Grid(201 + (i % 3) / 64.0), 0});
  }
  std::vector<Pt> sliverOutline;
  for (int i = 0; i < 50; ++i)
    sliverOutline.push_back({Grid(10 + i * 19.0), Grid(150 + (i % 2) / 64.0), 0});
  // The upper row runs back from right to left, so the outline closes without crossing itself.
  for (int i = 49; i >= 0; --i)
    sliverOutline.push_back({Grid(10 + i * 19.0 + 1.0 / 64), Grid(260), 0});
  cases.push_back({"slivers", rows, {sliverOutline}, 1000, 0.001f});
  return cases;
}

// The parameter is an index into InputCases, which is rebuilt on each call; this works because its
// generators use fixed seeds and give the same points again.
class TinInputs : public ::testing::TestWithParam<int> {};

TEST_P(TinInputs, ValidAfterEveryInsertionConstraintAndDeletion) {
  {
    const InputCase c = InputCases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    size_t total = c.points.size();
    for (const auto& o : c.outlines) total += o.size();
    // Room for each input point and each outline point, even if none of them coincide, so a full
    // pool cannot be the reason for a refusal.
    Net n(static_cast<int>(total) + 10, c.size, c.size, c.tolerance);
    std::vector<TinNode*> nodes = InsertAll(n, c.points, true);
    // InsertAll reports through EXPECT and may stop early, so the test must stop by itself before
    // using a short node list or a broken network.
    if (HasFatalFailure() || HasFailure()) return;

    std::vector<tincheck::Edge> constraints;
    for (const auto& outline : c.outlines) {
      for (size_t i = 0; i < outline.size(); ++i) {
        const Pt& p = outline[i];
        // The index wraps round, so the last edge returns to the first point. Each edge starts at
        // the node where the one before it ended, which the library has to find again instead of
        // adding it twice.
        const Pt& q = outline[(i + 1) % outline.size()];
        TinNode *a = nullptr, *b = nullptr;
        const int rc =
            TinInsertConstraintXYZ(n, &a, &b, p.x, p.y, p.z, q.x, q.y, q.z, TIN_SPLIT_AT_NODES);
        ASSERT_EQ(rc, TIN_OK) << "outline edge " << i;
        tincheck::Options o;
        o.constraints = constraints;
        const std::string problem = tincheck::Check(n, o);
        ASSERT_EQ(problem, "") << "after outline edge " << i;
      }
    }
    // Delete every third free node, checking each time.
    int deleted = 0;
    for (size_t i = 0; i < nodes.size(); i += 3) {
      TinNode* node = nodes[i];
      // A node that ends a constraint would be refused, and one without the main flag is no longer
      // in the list of nodes in use; neither can be deleted here.
      if (!node || node->constraintCount || !(node->flags & TIN_NODE_MAIN)) continue;
      if (std::find(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(i), node) !=
          nodes.begin() + static_cast<std::ptrdiff_t>(i))
        continue;  // a duplicate that answered with an earlier node
      ASSERT_EQ(TinDeleteNode(n, node), TIN_OK);
      ++deleted;
      const std::string problem = tincheck::Check(n);
      ASSERT_EQ(problem, "") << "after deleting node " << i;
    }
    // Guards against a run in which each node was skipped and deletion was never tried.
    EXPECT_GT(deleted, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TinInputs,
                         ::testing::Range(0, static_cast<int>(InputCases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = InputCases()[static_cast<size_t>(info.param)].name;
                           // Test names may hold only letters, digits and underscores, so the
                           // spaces of the case names are replaced.
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(TinProperties, DeletingAnInsertedNodeRestoresTheTriangulation) {
  Net n(400, 1000, 1000, 0.01f);
  InsertAll(n, RandomPoints(300, 1000, 1000, 21), false);
  const auto before = tincheck::EdgeSet(n, true);
  const std::vector<Pt> extra = RandomPoints(40, 1000, 1000, 22);
  for (const Pt& p : extra) {
    TinNode* node = nullptr;
    // Must be TIN_OK and not TIN_NODE_EXISTS: a duplicate would answer with an original node, and
    // the deletion after it would then remove a point that belongs to the network.
    ASSERT_EQ(TinInsertNode(n, &node, p.x, p.y, 0), TIN_OK);
    ASSERT_EQ(TinDeleteNode(n, node), TIN_OK);
    // In general position the Delaunay triangulation is unique.
    ASSERT_EQ(tincheck::EdgeSet(n, true), before);
  }
}

TEST(TinProperties, LargeInputsStayValid) {
  {
    Net n(20000, 10000, 10000, 0.01f, 30);
    // Checked once at the end, not after each node, since a check walks the whole network and
    // would make the cost grow with the square of the input.
    InsertAll(n, RandomPoints(20000, 10000, 10000, 31), false);
    EXPECT_VALID(n);
  }
  {
    Net n(100 * 100, 99 * 96, 99 * 96, 0.1f, 30);
    InsertAll(n, Lattice(100, 100, 96), false);
    // Not one lattice point may be taken for a duplicate of another, so the count must be exactly
    // 100 * 100.
    EXPECT_EQ(n.net->nodes->main.count, 10000);
    EXPECT_VALID(n);
  }
}

TEST(TinProperties, FullPoolFallsBackToSplittingAndFlipping) {
  g_diagnostics.clear();
  TinSetDiagnosticSink(CaptureDiagnostic);
  // Nearly cocircular points, then their centre: its cavity is nearly the whole disk, larger
  // than what is left in the pool.
  std::vector<Pt> pts;
  for (int i = 0; i < 40; ++i)
    pts.push_back(
        {Grid(50 + 40 * std::cos(i * M_PI / 20)), Grid(50 + 40 * std::sin(i * M_PI / 20)), 0});
  pts.push_back({50, 50, 0});
  // The capacity equals the number of points, so the pool is nearly used up when the centre
  // arrives as the last one.
  Net n(static_cast<int>(pts.size()), 100, 100, 0.1f);
  for (size_t i = 0; i < pts.size(); ++i) {
    ASSERT_EQ(TinInsertNode(n, nullptr, pts[i].x, pts[i].y, 0), TIN_OK) << i;
    ASSERT_EQ(tincheck::Check(n), "") << i;
  }
  // Shows that the fallback was really taken. Without this the test would also pass if the centre
  // had gone in by the usual way. It relies on the text being cleared at the start.
  EXPECT_NE(g_diagnostics.find("ECONOMIC !!!...\n"), std::string::npos);
  EXPECT_EQ(TinInsertNode(n, nullptr, 1, 1, 0), TIN_NO_MORE_NODES);
  TinSetDiagnosticSink(nullptr);
}

// Constraints ------------------------------------------------------------------------------------

TEST(TinConstraints, NodesOnTheWaySplitTheConstraint) {
  for (uint32_t flags : {TIN_SPLIT_AT_NODES, TIN_SPLIT_AT_NODES | TIN_SET_ALTITUDES}) {
    Net n(20, 100, 100, 0.25f);
    TinNode *m, *near;
    ASSERT_EQ(TinInsertNode(n, &m, 50, 50, 7), TIN_OK);
    ASSERT_EQ(TinInsertNode(n, &near, 70, 50.125f, 9), TIN_OK);  // within the tolerance
    ASSERT_EQ(TinInsertNode(n, nullptr, 40, 60, 0), TIN_OK);
    ASSERT_EQ(TinInsertNode(n, nullptr, 60, 40, 0), TIN_OK);
    TinNode *a, *b;
    ASSERT_EQ(TinInsertConstraintXYZ(n, &a, &b, 10, 50, 2, 90, 50, 4, flags), TIN_OK);
    // The line passes exactly through m and 0.125 beside near, so it must consist of three parts,
    // bending slightly at near.
    EXPECT_VALID(n, {{{a, m}, {m, near}, {near, b}}});
    // m ends two of the parts and therefore counts twice, while the outer end a counts once.
    EXPECT_EQ(m->constraintCount, 2);
    EXPECT_EQ(a->constraintCount, 1);
    EXPECT_TRUE(a->flags & TIN_NODE_CONSTRAINT_END);
    if (flags & TIN_SET_ALTITUDES) {
      // The altitude runs from 2 at x = 10 to 4 at x = 90, and m is half way at x = 50, so its own
      // 7 is replaced by 3. Without the flag the 7 stays.
      EXPECT_EQ(TinNodeAltitude(m), 3.0f);
      EXPECT_EQ(TinNodeAltitude(a), 2.0f);
    } else {
      EXPECT_EQ(TinNodeAltitude(m), 7.0f);
    }
    // Inserting it again meets only existing constraint edges.
    EXPECT_EQ(TinInsertConstraint(n, a, b, flags), TIN_OK);
    EXPECT_EQ(m->constraintCount, 2);
  }
}

TEST(TinConstraints, FailedSplitConstraintRemovesItsPartsAndAltitudes) {
  Net n(20, 100, 100, 0.25f);
  TinNode* m;
  ASSERT_EQ(TinInsertNode(n, &m, 50, 50, 7), TIN_OK);
  // The obstacle slopes slightly and passes y = 50 at x = 71 - 2 * 29 / 62, about 70.06. That is
  // beyond the node at 50, so the first part of the new constraint is clear and the second is
  // blocked.
  TinInsertConstraintXYZ(n, nullptr, nullptr, 71, 21, 0, 69, 83, 0, 0);
  const auto before = tincheck::EdgeSet(n, true);
  const int nodes = n.net->nodes->main.count;
  // The first part (up to the node) goes in, the second crosses: everything is undone.
  EXPECT_EQ(TinInsertConstraintXYZ(n, nullptr, nullptr, 10, 50, 1, 90, 50, 1,
                                   TIN_SPLIT_AT_NODES | TIN_SET_ALTITUDES),
            TIN_CONSTRAINT_CROSSES);
  EXPECT_EQ(m->constraintCount, 0);
  // The line would have given the node altitude 1, so reading 7 shows that the old value was put
  // back along with the edges.
  EXPECT_EQ(TinNodeAltitude(m), 7.0f);
  EXPECT_EQ(n.net->nodes->main.count, nodes);
  EXPECT_EQ(tincheck::EdgeSet(n, true), before);
  EXPECT_VALID(n);
}

TEST(TinConstraints, RegionFillSelectsExactlyTheEnclosedTriangles) {
  const float sq[4][2] = {{20.5f, 20.5f}, {70.5f, 20.5f}, {70.5f, 70.5f}, {20.5f, 70.5f}};
  auto square = [&](Net& n) {
    InsertAll(n, RandomPoints(200, 100, 100, 41), false);
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(TinInsertConstraintXYZ(n, nullptr, nullptr, sq[i][0], sq[i][1], 0, sq[(i + 1) % 4][0],
                                       sq[(i + 1) % 4][1], 0, TIN_SPLIT_AT_NODES),
                TIN_OK);
  };
  Net n(400, 100, 100, 0.01f);
  square(n);
  EXPECT_VALID(n);
  // Collecting in one pass lists what marking and selecting list, in the same order.
  Net once(400, 100, 100, 0.01f);
  // The same seed and the same order of calls build equal networks, which is what allows their
  // triangles to be compared one by one.
  square(once);
  std::vector<TinTriangle*> collected;
  ASSERT_EQ(TinCollectRegion(once, 45, 45, 128, &collected), TIN_OK);
  // Collecting leaves the triangles in their own lists, so no restore is needed before the network
  // is checked, unlike after TinSelectMarked.
  EXPECT_EQ(once.net->triangles->working.count, 0);
  EXPECT_VALID(once);
  // An independent count by centroid. The sides of the square are constraint edges, so no triangle
  // straddles them and the centroid alone decides.
  int inside = 0;
  for (TinTriangle* t = n.net->triangles->main.head; t; t = t->next) {
    const double cx = (TinNodeX(t->node[0]) + TinNodeX(t->node[1]) + TinNodeX(t->node[2])) / 3;
    const double cy = (TinNodeY(t->node[0]) + TinNodeY(t->node[1]) + TinNodeY(t->node[2])) / 3;
    inside += cx > 20.5 && cx < 70.5 && cy > 20.5 && cy < 70.5;
  }
  ASSERT_EQ(TinMarkRegion(n, 45, 45, 0, 128), TIN_OK);
  ASSERT_EQ(TinSelectMarked(n, 128), TIN_OK);
  EXPECT_EQ(n.net->triangles->working.count, inside);
  ASSERT_EQ(collected.size(), static_cast<size_t>(inside));
  size_t k = 0;
  for (TinTriangle* t = n.net->triangles->working.head; t && k < collected.size(); t = t->next, ++k) {
    for (int c = 0; c < 3; ++c) {
      // The two networks have separate nodes, so the corners are compared by coordinates and not
      // by address.
      EXPECT_EQ(TinNodeX(t->node[c]), TinNodeX(collected[k]->node[c])) << k;
      EXPECT_EQ(TinNodeY(t->node[c]), TinNodeY(collected[k]->node[c])) << k;
    }
  }
  // Collecting the nodes' user values gives the same triangles' nodes, in the same order.
  Net byUser(400, 100, 100, 0.01f);
  square(byUser);
  // Numbers the nodes by their place in the list, which is the same in both networks, so a user
  // value read from one can be compared with a node of the other.
  for (Net* each : {&once, &byUser}) {
    int32_t user = 0;
    for (TinNode* p = each->net->nodes->main.head; p; p = p->next) p->user = user++;
  }
  std::vector<int32_t> users;
  ASSERT_EQ(TinCollectRegionUsers(byUser, 45, 45, 128, &users), TIN_OK);
  // There is one entry for each corner, three in a row for each triangle, so corner c of triangle
  // i is at 3 * i + c.
  ASSERT_EQ(users.size(), 3 * collected.size());
  for (size_t i = 0; i < collected.size(); ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(users[3 * i + size_t(c)], collected[i]->node[c]->user) << i;
  // Asked again, the marked region is listed in list order, as TinCollectRegion lists it.
  ASSERT_EQ(TinCollectRegion(once, 45, 45, 128, &collected), TIN_OK);
  ASSERT_EQ(TinCollectRegionUsers(byUser, 45, 45, 128, &users), TIN_OK);
  ASSERT_EQ(users.size(), 3 * collected.size());
  for (size_t i = 0; i < collected.size(); ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(users[3 * i + size_t(c)], collected[i]->node[c]->user) << i;
  for (TinTriangle* t = n.net->triangles->working.head; t; t = t->next) {
    for (TinNode* c : t->node) {
      EXPECT_GE(TinNodeX(c), 20.5f);
      EXPECT_LE(TinNodeX(c), 70.5f);
    }
  }
  // The selected triangles are out of the main list, so changes are refused until
  // TinRestoreSelected puts them back.
  EXPECT_EQ(TinInsertNode(n, nullptr, 1, 1, 0), TIN_TRIANGLES_SELECTED);
  ASSERT_EQ(TinRestoreSelected(n), TIN_OK);
  EXPECT_VALID(n);
  // From outside the square the fill reaches the frame triangles, which are never selected.
  const int mainCount = n.net->triangles->main.count;
  ASSERT_EQ(TinMarkRegion(n, 5, 5, 0, 64), TIN_OK);
  for (TinTriangle* t = n.net->triangles->frame.head; t; t = t->next) EXPECT_EQ(t->mark, 64);
  ASSERT_EQ(TinSelectMarked(n, 64), TIN_OK);
  // Triangles inside the square still carry mark 128 from the first fill and do not answer to 64,
  // so what remains is the main list without them.
  EXPECT_EQ(n.net->triangles->working.count, mainCount - inside);
  for (TinTriangle* t = n.net->triangles->working.head; t; t = t->next)
    EXPECT_FALSE(t->flags & TIN_TRI_FRAME_CORNER);
  TinRestoreSelected(n);
}

TEST(TinAllocation, FailureAnswersNoMemoryAndFreesWhatWasMade) {
  // Static, because the allocator functions are lambdas converted to plain function pointers and
  // so cannot capture anything.
  static int calls = 0, live = 0;
  static int failAt = 0;
  TinSetAllocator(
      [](size_t size) -> void* {
        // A refused request is not counted as live, so live ends at zero only if each block that
        // was handed out comes back.
        if (++calls == failAt) return nullptr;
        ++live;
        return std::malloc(size);
      },
      [](void* p) {
        --live;
        std::free(p);
      });
  // Fails the first request, then the second, and so on. Once failAt exceeds the number of
  // requests, the allocation succeeds, and the same balance is checked after a normal free.
  for (failAt = 1; failAt <= 8; ++failAt) {
    calls = live = 0;
    TinNetwork* net = nullptr;
    const int rc = TinAllocate(&net, 100, 10);
    if (rc == TIN_OK) {
      TinFree(&net);
    } else {
      EXPECT_EQ(rc, TIN_NO_MEMORY) << failAt;
      EXPECT_EQ(net, nullptr);
    }
    EXPECT_EQ(live, 0) << failAt;
  }
  // Comes after the last TinFree of the loop, so no block is made under one pair of functions and
  // released under another.
  TinSetAllocator(nullptr, nullptr);
  const uint64_t before = TinAllocatedBytes();
  Net n(100, 10, 10);
  EXPECT_GT(TinAllocatedBytes(), before + 100 * sizeof(TinNode));
}

TEST(TinNodes, ReferencedCoordinatesAreReadThrough) {
  Net n(10, 100, 100);
  float v[3][3] = {{10, 10, 1}, {90, 10, 2}, {50, 80, 3}};
  TinNode* nodes[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(TinInsertNodeRef(n, &nodes[i], &v[i][0], &v[i][1], &v[i][2]), TIN_OK);
  EXPECT_TRUE(nodes[2]->flags & TIN_NODE_BY_REFERENCE);
  // The node keeps pointers into v and not copies, so a write to the array shows at once without a
  // call into the library.
  v[2][2] = 9;
  EXPECT_EQ(TinNodeAltitude(nodes[2]), 9.0f);
  EXPECT_VALID(n);
  // The range is recorded at insertion, when the highest altitude was 3. The later change to 9
  // does not reach it.
  EXPECT_FLOAT_EQ(n.net->altitudeMax, 3.0f);
  EXPECT_FLOAT_EQ(n.net->altitudeMin, -1e-5f);
}

}  // namespace

namespace {

TEST(TinLifecycle, InitEmptiesTheNetworkAndFreeClearsTheHandle) {
  TinNetwork* net = nullptr;
  ASSERT_EQ(TinInsertNode(net, nullptr, 1, 1, 0), TIN_NOT_ALLOCATED);
  ASSERT_EQ(TinAllocate(&net, 50, 5), TIN_OK);
  EXPECT_EQ(net->state, TIN_STATE_ALLOCATED);
  // Allocated is not enough: until TinInit has set the limits, insertion gives the same refusal as
  // for a null network.
  EXPECT_EQ(TinInsertNode(net, nullptr, 1, 1, 0), TIN_NOT_ALLOCATED);
  ASSERT_EQ(TinInit(net, 0, 0, 100, 100, 0.5f), TIN_OK);
  InsertAll(net, RandomPoints(40, 100, 100, 51), false);
  // Initialising again needs no free in between. It drops the 40 nodes, sets new limits and leaves
  // just the two triangles that fill the frame.
  ASSERT_EQ(TinInit(net, -10, -10, 10, 10, 0), TIN_OK);
  EXPECT_EQ(net->state, TIN_STATE_INITIALISED);
  EXPECT_EQ(net->nodes->main.count, 0);
  EXPECT_EQ(net->triangles->frame.count, 2);
  EXPECT_EQ(net->tolerance, 0.5f);  // a zero tolerance keeps the previous one
  EXPECT_EQ(net->frame[0].coord.value[0], -70.0f);
  EXPECT_VALID(net);
  InsertAll(net, RandomPoints(40, 10, 10, 52), false);
  EXPECT_VALID(net);
  ASSERT_EQ(TinFree(&net), TIN_OK);
  EXPECT_EQ(net, nullptr);
  // The first free set the handle to null, so a second call is answered with a code and does not
  // release the memory again.
  EXPECT_EQ(TinFree(&net), TIN_ALREADY_FREE);
}

}  // namespace

namespace {

// The checker itself must see the faults it is there for.
TEST(TinChecker, SeesBrokenNetworks) {
  const std::vector<std::function<void(TinNetwork*)>> faults = {
      [](TinNetwork* n) {
        // Exchanging two corners makes the triangle clockwise, so its signed area turns negative,
        // and its edges no longer match those of its neighbours.
        std::swap(n->triangles->main.head->node[0], n->triangles->main.head->node[1]);
      },
      [](TinNetwork* n) { n->triangles->main.head->neighbour[0] = n->triangles->main.tail; },
      [](TinNetwork* n) { n->triangles->main.head->constraints |= TIN_EDGE_BC; },
      [](TinNetwork* n) { ++n->nodes->main.head->constraintCount; },
      [](TinNetwork* n) {
        // Move one node towards the middle of its cell: no longer Delaunay, maybe not even valid.
        TinNode* node = n->nodes->main.tail;
        // Rounded to the grid, so that the checker judges the geometry and does not stop at an
        // unreadable coordinate. The triangles stay as they were; only the position under them
        // changes.
        node->coord.value[0] = Grid(node->coord.value[0] - 4.5);
        node->coord.value[1] = Grid(node->coord.value[1] - 4.5);
      },
  };
  for (size_t index = 0; index < faults.size(); ++index) {
    Net n(100, 100, 100);
    InsertAll(n, Jittered(8, 8, 10, 61), false);
    // The network must be valid beforehand, so that the complaint afterwards can only come from
    // the fault. Each fault gets a fresh network.
    ASSERT_EQ(tincheck::Check(n), "");
    faults[index](n);
    EXPECT_NE(tincheck::Check(n), "") << "fault " << index;
  }
}

}  // namespace

namespace {

// Random operations on a coarse integer grid, where collinear and cocircular points, constraints
// through nodes and crossing constraints are the rule: every answer leaves a valid network, and
// every refusal leaves it exactly as it was.
TEST(TinProperties, RandomOperationsOnACoarseGridKeepTheNetworkValid) {
  for (unsigned seed = 0; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    // Sizes run from 4 to 23. On the small ones 200 operations keep meeting the same few
    // positions, so duplicates, crossings and collinear points are frequent.
    const int size = 4 + static_cast<int>(seed % 20);
    std::uniform_int_distribution<int> coord(0, size);
    auto c = [&] { return static_cast<float>(coord(rng)); };
    // x moves in steps of 0.25, so with tolerance 0.3 neighbouring positions merge into one node,
    // and with 0.01 they stay apart.
    Net n(300, static_cast<float>(size), static_cast<float>(size), seed % 3 == 0 ? 0.3f : 0.01f, 5);
    std::vector<TinNode*> live;
    for (int op = 0; op < 200; ++op) {
      // Of ten kinds, 0 to 4 insert a node, 5 to 7 a constraint by coordinates, 8 deletes a node
      // and 9 joins two known nodes. While live is empty, 8 and 9 do nothing.
      const unsigned kind = rng() % 10;
      const auto before = tincheck::EdgeSet(n, true);
      const int nodes = n.net->nodes->main.count;
      int rc = TIN_OK;
      if (kind < 5) {
        TinNode* node = nullptr;
        // The added fraction can carry x beyond the limit, so some insertions are refused as out
        // of limits, which is wanted here.
        rc = TinInsertNode(n, &node, c() + (rng() % 4) / 4.0f, c(), 0);
        if (rc == TIN_OK) live.push_back(node);
      } else if (kind < 8) {
        const float x1 = c(), y1 = c(), x2 = c(), y2 = c();
        // The end nodes are not asked for, so nodes made by this call never enter live and are not
        // picked for deletion.
        rc = TinInsertConstraintXYZ(n, nullptr, nullptr, x1, y1, 1, x2, y2, 3, rng() % 4);
      } else if (kind < 9 && !live.empty()) {
        const size_t i = rng() % live.size();
        if (live[i]->flags & TIN_NODE_MAIN) {
          rc = TinDeleteNode(n, live[i]);
          ASSERT_TRUE(rc == TIN_OK || rc == TIN_NODE_IN_CONSTRAINT) << rc;
          // Dropped from the list at once, so that no later operation is handed a node that has
          // been deleted.
          if (rc == TIN_OK) live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
      } else if (!live.empty()) {
        TinNode* a = live[rng() % live.size()];
        TinNode* b = live[rng() % live.size()];
        if ((a->flags & TIN_NODE_MAIN) && (b->flags & TIN_NODE_MAIN))
          rc = TinInsertConstraint(n, a, b, rng() % 4);
      }
      const std::string problem = tincheck::Check(n);
      ASSERT_EQ(problem, "") << "operation " << op << " kind " << kind;
      // Includes TIN_NODE_EXISTS and each refused constraint: any answer other than TIN_OK must
      // leave the edges and the node count untouched.
      if (rc != TIN_OK) {
        ASSERT_EQ(tincheck::EdgeSet(n, true), before)
            << "operation " << op << " refused with " << rc;
        ASSERT_EQ(n.net->nodes->main.count, nodes);
      }
    }
  }
}

}  // namespace

namespace {

TEST(TinNodes, ArrayInsertionAnswersPerNode) {
  // The coordinates sit inside a larger record and the height is in the middle, so the array call
  // gets three start addresses and the record size as its stride. The network's y is the record's
  // z.
  struct Vertex {
    float x, height, z, extra;
  };
  std::vector<Vertex> v;
  for (const Pt& p : Jittered(30, 30, 10, 71)) v.push_back({p.x, p.z, p.y, 0});
  v.push_back({v[5].x, 1, v[5].z, 0});  // a duplicate of vertex 5
  v.push_back({1000, 0, 1000, 0});      // outside
  for (bool byReference : {false, true}) {
    Net n(static_cast<int>(v.size()), 400, 400, 0.01f, 10);
    std::vector<TinNode*> nodes(v.size());
    std::vector<int> codes(v.size(), -1);
    ASSERT_EQ(TinInsertNodeArray(n, static_cast<int32_t>(v.size()), &v[0].x, &v[0].z, &v[0].height,
                                 sizeof(Vertex), byReference, nodes.data(), codes.data()),
              TIN_OK);
    for (size_t i = 0; i + 2 < v.size(); ++i) {
      // The array may be worked through in another order, so the copy of vertex 5 can go in first;
      // then it is vertex 5 that answers as existing. The coordinates agree either way.
      ASSERT_TRUE(codes[i] == TIN_OK || (codes[i] == TIN_NODE_EXISTS && (i == 5)));
      ASSERT_EQ(TinNodeX(nodes[i]), v[i].x);
      ASSERT_EQ(TinNodeY(nodes[i]), v[i].z);
    }
    // Of two coinciding vertices one is inserted and the other answers with its node.
    const size_t dup = v.size() - 2;
    // One of the pair is inserted and the other finds it, so the sum of the two codes is the same
    // whichever came first.
    EXPECT_EQ(codes[5] + codes[dup], TIN_NODE_EXISTS);
    EXPECT_EQ(nodes[5], nodes[dup]);
    EXPECT_EQ(codes.back(), TIN_OUT_OF_LIMITS);
    EXPECT_EQ(nodes.back(), nullptr);
    // 30 * 30 lattice points: neither the duplicate nor the outside vertex adds a node.
    EXPECT_EQ(n.net->nodes->main.count, 900);
    EXPECT_EQ((nodes[0]->flags & TIN_NODE_BY_REFERENCE) != 0, byReference);
    EXPECT_VALID(n);
  }
}

}  // namespace

namespace {

// Edges of the main triangles as pairs of input indices (each node's user value is its index).
std::vector<std::pair<int, int>> IndexEdges(TinNetwork* net, const std::vector<TinNode*>& nodes) {
  std::vector<std::pair<int, int>> edges;
  auto index = [&](const TinNode* n) {
    // Takes the first position that holds the node. When two points share a node, both networks
    // thus use the lower index, whichever of the two was really inserted.
    const auto it = std::find(nodes.begin(), nodes.end(), n);
    return it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
  };
  for (TinTriangle* t = net->triangles->main.head; t; t = t->next) {
    for (int k = 0; k < 3; ++k) {
      const int a = index(t->node[k]), b = index(t->node[(k + 1) % 3]);
      // The smaller index goes first, so the two triangles beside an edge give equal pairs, which
      // unique removes once sorting has put them next to each other.
      edges.emplace_back(std::min(a, b), std::max(a, b));
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

// The batch takes its points in another order, yet must give what inserting them one at a time
// in index order gives, cocircular lattice points included.
TEST(TinNodes, ArrayInsertionGivesTheOneAtATimeTriangulation) {
  struct Case {
    const char* name;
    std::vector<Pt> points;
  } cases[] = {
      {"random", RandomPoints(3000, 400, 400, 5)},
      {"lattice", Lattice(40, 40, 8, 20, 20)},
      {"jittered", Jittered(40, 40, 8, 3)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.points.size());
    Net one(count, 400, 400);
    const std::vector<TinNode*> oneNodes = InsertAll(one, c.points, false);
    Net batch(count, 400, 400);
    std::vector<TinNode*> batchNodes(c.points.size());
    // The last argument is null because the codes for single points are not needed; the edge
    // comparison below covers the outcome.
    ASSERT_EQ(TinInsertNodeArray(batch, count, &c.points[0].x, &c.points[0].y, &c.points[0].z, sizeof(Pt), false,
                                 batchNodes.data(), nullptr),
              TIN_OK);
    EXPECT_VALID(batch);
    // Nodes have different addresses in the two networks, hence the comparison by input index. For
    // the lattice it also requires that ties between the two diagonals of a cell are decided
    // alike.
    EXPECT_EQ(IndexEdges(batch, batchNodes), IndexEdges(one, oneNodes));
  }
}

}  // namespace
