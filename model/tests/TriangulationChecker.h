/*
 * Verifies a triangulation network from the outside by walking its lists and links, and reports
 * what it finds wrong as text. Check goes through the triangle lists first and returns early if
 * they are damaged, because the geometry pass after it follows the same links. That pass tests
 * orientation, neighbour symmetry, constraint bits and the Delaunay rule triangle by triangle, and
 * then compares totals such as area and triangle count. EdgeSet reduces a network to a set of
 * coordinate pairs, so that two states can be compared for equality.
 */
#pragma once
// Independent validity checker for triangulation networks. It uses exact 128-bit integer
// arithmetic, so every coordinate it sees must be a multiple of 1/64 (the test inputs are).

#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/triangulation/Tin.h"

namespace tincheck {

using i128 = __int128;
constexpr double kScale = 64.0;

inline bool Fixed(float v, int64_t* out) {
  const double s = static_cast<double>(v) * kScale;
  // The negated comparison also turns away NaN. 9.0e15 lies below 2^53, so doubles hold integers
  // of this size exactly and the cast cannot overflow. 0.5 becomes 32 and passes; 0.01 becomes
  // about 0.64 and is refused.
  if (!(std::fabs(s) < 9.0e15) || s != std::floor(s)) return false;
  *out = static_cast<int64_t>(s);
  return true;
}

struct P {
  int64_t x, y;
};

// Twice the signed area of a, b, c: positive when they turn counterclockwise, zero when they are
// collinear. (0,0), (1,0), (0,1) gives 0 * -1 - (-1 * 1) = 1.
inline i128 Orient(P a, P b, P c) {
  return static_cast<i128>(a.x - c.x) * (b.y - c.y) - static_cast<i128>(a.y - c.y) * (b.x - c.x);
}

// Positive when d lies inside the circle through a, b, c, provided these run counterclockwise;
// clockwise corners flip the sign. The terms are of fourth degree, so differences must stay below
// about 2^30: the sum is then at most 12 * 2^120, which fits.
inline i128 InCircle(P a, P b, P c, P d) {
  const i128 adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
  const i128 cdx = c.x - d.x, cdy = c.y - d.y;
  return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
         (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

using Edge = std::pair<const TinNode*, const TinNode*>;

struct Options {
  std::vector<Edge> constraints;  // must be constraint edges
  bool delaunay = true;
};

// Answers an empty string for a valid network, else what is wrong.
inline std::string Check(const TinNetwork* net, const Options& options = {}) {
  std::ostringstream err;
  const TinTrianglePool* pool = net->triangles;
  std::unordered_set<const TinTriangle*> all;
  std::unordered_map<const TinNode*, P> coords;
  auto point = [&](const TinNode* n, P* p) {
    auto it = coords.find(n);
    if (it != coords.end()) {
      *p = it->second;
      return true;
    }
    if (!Fixed(TinNodeX(n), &p->x) || !Fixed(TinNodeY(n), &p->y)) return false;
    coords.emplace(n, *p);
    return true;
  };
  auto walkList = [&](const TinList<TinTriangle>& list, bool frame) {
    int count = 0;
    const TinTriangle* prev = nullptr;
    for (const TinTriangle* t = list.head; t; t = t->next) {
      if (t->prev != prev) err << "broken list links; ";
      prev = t;
      // A list whose links form a loop would never end, so the walk gives up here and the count
      // comparison below reports it.
      if (++count > 10000000) break;
      const bool hasFrame =
          ((t->node[0]->flags | t->node[1]->flags | t->node[2]->flags) & TIN_NODE_FRAME) != 0;
      if (hasFrame != frame) err << "triangle in the wrong list; ";
      if (t->type != TIN_TRIANGLE_TAG) err << "bad triangle tag; ";
      if (frame && !(t->flags & TIN_TRI_FRAME_LIST)) err << "frame list flag missing; ";
      if (!frame && !(t->flags & TIN_TRI_MAIN)) err << "main list flag missing; ";
      if (t->flags & TIN_TRI_WORKING) err << "working flag left set; ";
      all.insert(t);
    }
    if (list.tail != prev) err << "bad list tail; ";
    if (count != list.count) err << "list count " << list.count << " but " << count << " linked; ";
  };
  walkList(pool->main, false);
  walkList(pool->frame, true);
  if (pool->working.count != 0) err << "working list not empty; ";
  if (!err.str().empty()) return err.str();

  std::unordered_set<const TinNode*> nodes;
  int nodeCount = 0;
  for (const TinNode* n = net->nodes->main.head; n; n = n->next) {
    nodes.insert(n);
    if (++nodeCount > 10000000) break;
  }
  if (nodeCount != net->nodes->main.count) err << "node list count mismatch; ";
  const TinNode* frame = net->frame;
  // The four frame corners sit in an array of their own and not in the node list, so they are told
  // apart by address.
  auto isFrame = [&](const TinNode* n) { return n >= frame && n < frame + 4; };
  P fp[4];
  for (int i = 0; i < 4; ++i)
    if (!point(&frame[i], &fp[i])) return "frame corner not on the checker's grid";

  i128 area = 0;
  std::unordered_map<const TinNode*, int> seen, constraintEnds;
  for (const TinTriangle* t : all) {
    P p[3];
    for (int i = 0; i < 3; ++i) {
      const TinNode* n = t->node[i];
      if (!isFrame(n) && !nodes.count(n)) {
        err << "triangle corner not in the node list; ";
        return err.str();
      }
      if (!point(n, &p[i])) return "coordinate not on the checker's grid";
      ++seen[n];
    }
    const i128 o = Orient(p[0], p[1], p[2]);
    if (o <= 0) err << "triangle not counterclockwise; ";
    // Orient gives twice the area, and frameArea below is doubled in the same way, so neither
    // needs halving.
    area += o;
    for (int i = 0; i < 3; ++i) {
      const TinNode* u = t->node[i];
      const TinNode* v = t->node[(i + 1) % 3];
      const TinTriangle* nb = t->neighbour[i];
      const bool constrained = (t->constraints >> i) & 1;
      if (constrained) {
        ++constraintEnds[u];
        ++constraintEnds[v];
      }
      if (!nb) {
        // A side without a neighbour is legal only on the outer border, where it must run from one
        // frame corner to the next, such as 3 to 0.
        const int iu = static_cast<int>(u - frame), iv = static_cast<int>(v - frame);
        if (!isFrame(u) || !isFrame(v) || (iu + 1) % 4 != iv) err << "missing neighbour; ";
        continue;
      }
      if (!all.count(nb)) {
        err << "neighbour not in use; ";
        continue;
      }
      // The neighbour is counterclockwise too, so it holds the shared edge in the opposite
      // direction, from v to u.
      int j = -1;
      for (int k = 0; k < 3; ++k)
        if (nb->node[k] == v && nb->node[(k + 1) % 3] == u) j = k;
      if (j < 0 || nb->neighbour[j] != t) {
        err << "neighbour links not symmetric; ";
        continue;
      }
      if (((nb->constraints >> j) & 1) != constrained) err << "constraint bit on one side only; ";
      if (!constrained && options.delaunay) {
        P q;
        point(nb->node[(j + 2) % 3], &q);
        // Zero is accepted: with four points on one circle, either diagonal is a valid choice.
        if (InCircle(p[0], p[1], p[2], q) > 0) err << "edge not locally Delaunay; ";
      }
    }
  }
  const i128 frameArea = Orient(fp[0], fp[1], fp[2]) + Orient(fp[2], fp[3], fp[0]);
  if (area != frameArea) err << "areas do not sum to the frame's; ";
  // The bare frame has 2 triangles, and each node inside it adds 2 more, so 3 nodes need 8.
  if (static_cast<int64_t>(all.size()) != 2 * static_cast<int64_t>(nodeCount) + 2)
    err << "triangle count " << all.size() << " for " << nodeCount << " nodes; ";
  for (const TinNode* n : nodes) {
    if (!seen.count(n)) err << "node in no triangle; ";
    if (!n->triangle || !all.count(n->triangle) ||
        (n->triangle->node[0] != n && n->triangle->node[1] != n && n->triangle->node[2] != n))
      err << "bad incident triangle; ";
    // Each constraint edge is seen from both of its triangles.
    if (constraintEnds[n] != 2 * n->constraintCount) err << "constraint count mismatch; ";
  }
  for (const Edge& e : options.constraints) {
    bool found = false;
    for (const TinTriangle* t : all) {
      for (int i = 0; i < 3 && !found; ++i) {
        const TinNode* u = t->node[i];
        const TinNode* v = t->node[(i + 1) % 3];
        if (((u == e.first && v == e.second) || (u == e.second && v == e.first)) &&
            ((t->constraints >> i) & 1))
          found = true;
      }
      if (found) break;
    }
    if (!found) {
      err << "constraint missing; ";
      break;
    }
  }
  return err.str();
}

inline std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> EdgeSet(
    const TinNetwork* net, bool withFrame) {
  std::set<std::pair<std::pair<float, float>, std::pair<float, float>>> edges;
  auto add = [&](const TinList<TinTriangle>& list) {
    for (const TinTriangle* t = list.head; t; t = t->next)
      for (int i = 0; i < 3; ++i) {
        const TinNode* u = t->node[i];
        const TinNode* v = t->node[(i + 1) % 3];
        if (!withFrame && ((u->flags | v->flags) & TIN_NODE_FRAME)) continue;
        std::pair<float, float> a{TinNodeX(u), TinNodeY(u)}, b{TinNodeX(v), TinNodeY(v)};
        // Ordering the ends makes the two triangles that share an edge yield the same entry, which
        // the set then keeps once.
        if (b < a) std::swap(a, b);
        edges.insert({a, b});
      }
  };
  add(net->triangles->main);
  add(net->triangles->frame);
  return edges;
}

}  // namespace tincheck
