// Our constrained Delaunay triangulation against an independent one: in general position the
// triangulation is unique, so both must have exactly the same edges.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "model/tests/TriangulationChecker.h"
#include "model/triangulation/Tin.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K>;
using EdgeKey = std::pair<std::pair<float, float>, std::pair<float, float>>;

// Coordinates are floats because the network takes floats. CGAL's kernel holds doubles, which
// represent them exactly, so both sides work on identical points.
struct Pt {
  float x, y;
};

std::vector<Pt> RandomPoints(int n, float size, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, size);
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) pts.push_back({u(rng), u(rng)});
  return pts;
}

// A wavy closed curve without its first point repeated. The two waves change the radius by at most
// 0.33 r, so r = 110 gives radii from 73.7 to 146.3.
std::vector<Pt> Outline(int n, float cx, float cy, float r, float phase) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double rr = r * (1.0 + 0.25 * std::sin(3 * a + phase) + 0.08 * std::cos(7 * a));
    pts.push_back(
        {static_cast<float>(cx + rr * std::cos(a)), static_cast<float>(cy + rr * std::sin(a))});
  }
  return pts;
}

std::set<EdgeKey> CgalEdges(const CDT& cdt, std::set<EdgeKey>* constrained) {
  std::set<EdgeKey> edges;
  for (auto e = cdt.finite_edges_begin(); e != cdt.finite_edges_end(); ++e) {
    // A CGAL edge is a face and the index of the corner opposite to it, so its ends are the other
    // two corners.
    const auto& p = e->first->vertex(CDT::cw(e->second))->point();
    const auto& q = e->first->vertex(CDT::ccw(e->second))->point();
    std::pair<float, float> a{static_cast<float>(p.x()), static_cast<float>(p.y())};
    std::pair<float, float> b{static_cast<float>(q.x()), static_cast<float>(q.y())};
    // The smaller end goes first, so an edge gets the same key whichever way it is read.
    if (b < a) std::swap(a, b);
    edges.insert({a, b});
    if (cdt.is_constrained(*e)) constrained->insert({a, b});
  }
  return edges;
}

std::set<EdgeKey> OurConstrainedEdges(const TinNetwork* net) {
  std::set<EdgeKey> edges;
  for (const auto* list : {&net->triangles->main, &net->triangles->frame})
    for (const TinTriangle* t = list->head; t; t = t->next)
      for (int i = 0; i < 3; ++i) {
        // Bit i belongs to the edge from corner i to the next corner. An edge flagged in both of
        // its triangles enters the set once.
        if (!((t->constraints >> i) & 1)) continue;
        const TinNode* u = t->node[i];
        const TinNode* v = t->node[(i + 1) % 3];
        std::pair<float, float> a{TinNodeX(u), TinNodeY(u)}, b{TinNodeX(v), TinNodeY(v)};
        if (b < a) std::swap(a, b);
        edges.insert({a, b});
      }
  return edges;
}

void Compare(const std::vector<Pt>& points, const std::vector<std::vector<Pt>>& outlines,
             float size) {
  size_t total = points.size();
  for (const auto& o : outlines) total += o.size();
  // Must start as null: TinAllocate refuses a handle that already holds something.
  TinNetwork* net = nullptr;
  ASSERT_EQ(TinAllocate(&net, static_cast<int>(total) + 10, 30), TIN_OK);
  // The tolerance is tiny against the size of 1000, so a point is refused only if it practically
  // coincides with another; CGAL would keep such a point and the edges would differ.
  ASSERT_EQ(TinInit(net, 0, 0, size, size, 1e-6f), TIN_OK);
  CDT cdt;
  // The network's far frame corners are ordinary points to CGAL. Without them the outer edges of
  // the two triangulations could not agree.
  for (int i = 0; i < 4; ++i)
    cdt.insert(CDT::Point(TinNodeX(&net->frame[i]), TinNodeY(&net->frame[i])));
  for (const Pt& p : points) {
    ASSERT_EQ(TinInsertNode(net, nullptr, p.x, p.y, 0), TIN_OK);
    cdt.insert(CDT::Point(p.x, p.y));
  }
  for (const auto& outline : outlines) {
    std::vector<TinNode*> nodes;
    for (const Pt& p : outline) {
      TinNode* n = nullptr;
      ASSERT_EQ(TinInsertNode(net, &n, p.x, p.y, 0), TIN_OK);
      nodes.push_back(n);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      // The modulo closes the outline: with 150 points, the last constraint runs from point 149 to
      // point 0.
      ASSERT_EQ(TinInsertConstraint(net, nodes[i], nodes[(i + 1) % nodes.size()], 0), TIN_OK);
      const Pt& p = outline[i];
      const Pt& q = outline[(i + 1) % outline.size()];
      cdt.insert_constraint(CDT::Point(p.x, p.y), CDT::Point(q.x, q.y));
    }
  }
  std::set<EdgeKey> cgalConstrained;
  const std::set<EdgeKey> cgal = CgalEdges(cdt, &cgalConstrained);
  const std::set<EdgeKey> ours = tincheck::EdgeSet(net, true);
  // The sizes are compared apart from the sets, so a mismatch shows two numbers; the set
  // comparison itself reports just true or false.
  EXPECT_EQ(ours.size(), cgal.size());
  EXPECT_TRUE(ours == cgal);
  EXPECT_TRUE(OurConstrainedEdges(net) == cgalConstrained);
  TinFree(&net);
}

TEST(TinAgainstReference, SameEdgesOnRandomPoints) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Compare(RandomPoints(3000, 1000.0f, seed), {}, 1000.0f);
  }
}

// Nine outlines stand 330 apart and reach at most 146.3 from their centres, so they neither meet
// nor leave the square: the outermost coordinates are 23.7 and 976.3. Crossing constraints would
// be refused by the network.
TEST(TinAgainstReference, SameEdgesWithOutlineConstraints) {
  std::vector<std::vector<Pt>> outlines;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      outlines.push_back(
          Outline(150, 170.0f + 330.0f * i, 170.0f + 330.0f * j, 110.0f, 0.7f * (i + 3 * j)));
  Compare(RandomPoints(1500, 1000.0f, 9), outlines, 1000.0f);
  // Constraints inserted into a network that already holds all the points as well as a sparse one.
  Compare(RandomPoints(100, 1000.0f, 10), outlines, 1000.0f);
}

}  // namespace
