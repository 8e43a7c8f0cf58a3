// Constraint edges (breaklines) and node deletion.

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "model/triangulation/internal/TinInternal.h"

using namespace tin;

namespace {

// 1 when segments a-b and c-d cross properly, 0 when they touch or are collinear, -1 otherwise.
int Crossing(const TinNode* a, const TinNode* b, const TinNode* c, const TinNode* d) {
  const double abc = Orient(a, b, c), abd = Orient(a, b, d);
  const double cda = Orient(c, d, a), cdb = Orient(c, d, b);
  const double s1 = (abc > 0) - (abc < 0), s2 = (abd > 0) - (abd < 0);
  const double s3 = (cda > 0) - (cda < 0), s4 = (cdb > 0) - (cdb < 0);
  const double p1 = s1 * s2, p2 = s3 * s4;
  if (p1 < 0 && p2 < 0) return 1;
  if (p1 <= 0 && p2 <= 0 && (p1 == 0 || p2 == 0)) return 0;
  return -1;
}

bool ValidNode(const TinNode* n) {
  return n && (n->type & TIN_NODE_TAG) == TIN_NODE_TAG &&
         (n->flags & (TIN_NODE_MAIN | TIN_NODE_WORKING | TIN_NODE_FRAME));
}

void MarkWorking(std::vector<TinTriangle*>& list, TinTriangle* t, int32_t stamp) {
  if (t->flags & TIN_TRI_WORKING) return;
  t->flags |= TIN_TRI_WORKING;
  t->stamp = stamp;
  list.push_back(t);
}

void PutBackAll(TinNetwork* net, std::vector<TinTriangle*>& list) {
  for (TinTriangle* t : list) PutBack(net, t);
  list.clear();
}

// Restores the Delaunay property among the working triangles, then puts them back.
void SettleWorking(TinNetwork* net, std::vector<TinTriangle*>& list) {
  std::vector<TinEdge>& queue = net->scratch->lawson;
  queue.clear();
  for (TinTriangle* t : list)
    for (int e = 0; e < 3; ++e) queue.emplace_back(t->node[e], t->node[Next(e)]);
  Lawson(net, queue, true);
  PutBackAll(net, list);
}

void SetConstraint(TinTriangle* t, int i) {
  t->constraints |= EdgeBit(i);
  t->flags |= TIN_TRI_TO_HEAD;
  if (TinTriangle* o = t->neighbour[i]) {
    const int j = NeighbourIndex(o, t);
    if (j >= 0) o->constraints |= EdgeBit(j);
    o->flags |= TIN_TRI_TO_HEAD;
  }
}

void ClearConstraint(TinTriangle* t, int i) {
  t->constraints &= static_cast<uint8_t>(~EdgeBit(i));
  if (TinTriangle* o = t->neighbour[i]) {
    const int j = NeighbourIndex(o, t);
    if (j >= 0) o->constraints &= static_cast<uint8_t>(~EdgeBit(j));
  }
}

constexpr int kNodeOnSegment = -1;

// Makes a-b an edge of the network and marks it as a constraint. Answers kNodeOnSegment with
// *on set when a node lies on the way. A dry run only walks: it answers what the insertion would
// meet before anything is flipped.
int RecoverEdge(TinNetwork* net, TinNode* a, TinNode* b, TinNode** on, bool dryRun) {
  TinScratch* s = net->scratch;
  std::vector<TinTriangle*>& star = s->stack;
  std::vector<TinTriangle*>& working = s->triangles;
  std::vector<TinEdge>& crossed = s->edges;
  std::vector<TinEdge>& made = s->newEdges;
  working.clear();
  crossed.clear();
  made.clear();
  NewStamp(net);
  const int32_t stamp = NewStamp(net);
  net->triangles->operationStamp = stamp;

  if (!Star(net, a, star)) {
    Diagnostic("BIG PROBLEM : focus est NULL !...\n");
    return TIN_CONSTRAINT_FAILED;
  }
  for (TinTriangle* t : star) {
    const int i = IndexOf(t, a);
    if (t->node[Next(i)] == b) {
      if (t->constraints & EdgeBit(i)) return TIN_CONSTRAINT_EXISTS;
      if (!dryRun) SetConstraint(t, i);
      return TIN_OK;
    }
  }
  const double ax = X(a), ay = Y(a), bx = X(b), by = Y(b);
  const double tol2 = static_cast<double>(net->tolerance) * net->tolerance;
  auto ahead = [&](const TinNode* n) {
    return (X(n) - ax) * (bx - ax) + (Y(n) - ay) * (by - ay) > 0;
  };
  auto near = [&](const TinNode* n) {
    return n != a && n != b && SquaredDistanceToSegment(X(n), Y(n), ax, ay, bx, by) < tol2;
  };

  TinTriangle* cur = nullptr;
  int edge = -1;
  TinNode* u = nullptr;
  TinNode* v = nullptr;
  for (TinTriangle* t : star) {
    const int i = IndexOf(t, a);
    TinNode* tu = t->node[Next(i)];
    TinNode* tv = t->node[Prev(i)];
    const double ou = Orient(a, b, tu), ov = Orient(a, b, tv);
    if (ou == 0 && ahead(tu)) {
      *on = tu;
      return kNodeOnSegment;
    }
    if (ov == 0 && ahead(tv)) {
      *on = tv;
      return kNodeOnSegment;
    }
    if (ou < 0 && ov > 0) {
      cur = t, edge = Next(i), u = tu, v = tv;
      break;
    }
  }
  if (!cur) {
    Diagnostic("BIG PROBLEM : PAS DE CROISEMENT !...\n");
    return TIN_CONSTRAINT_FAILED;
  }
  // The nearer of the crossed edge's ends when both are within the tolerance.
  if (near(u) || near(v)) {
    const double du = SquaredDistanceToSegment(X(u), Y(u), ax, ay, bx, by);
    const double dv = SquaredDistanceToSegment(X(v), Y(v), ax, ay, bx, by);
    *on = (near(u) && (!near(v) || du <= dv)) ? u : v;
    return kNodeOnSegment;
  }
  if (cur->constraints & EdgeBit(edge)) return TIN_CONSTRAINT_CROSSES;

  try {
    MarkWorking(working, cur, stamp);
    const int bound = net->triangles->main.count + net->triangles->frame.count + 8;
    int steps = 0;
    for (;;) {
      if (++steps > bound) {
        Diagnostic("BIG PROBLEM : focus est NULL !...\n");
        ClearWorking(working);
        return TIN_CONSTRAINT_FAILED;
      }
      crossed.emplace_back(u, v);
      TinTriangle* next = cur->neighbour[edge];
      const int j = next ? NeighbourIndex(next, cur) : -1;
      if (j < 0) {
        Diagnostic("BIG PROBLEM : focus est NULL !...\n");
        ClearWorking(working);
        return TIN_CONSTRAINT_FAILED;
      }
      MarkWorking(working, next, stamp);
      TinNode* w = next->node[Prev(j)];
      if (w == b) break;
      const double ow = Orient(a, b, w);
      if (ow == 0 || near(w)) {
        ClearWorking(working);
        *on = w;
        return kNodeOnSegment;
      }
      int exit;
      if (ow < 0) {
        exit = Prev(j);  // w -> v
        u = w;
      } else {
        exit = Next(j);  // u -> w
        v = w;
      }
      if (next->constraints & EdgeBit(exit)) {
        ClearWorking(working);
        return TIN_CONSTRAINT_CROSSES;
      }
      cur = next;
      edge = exit;
    }
    if (dryRun) {
      ClearWorking(working);
      return TIN_OK;
    }

    // Flip the crossed edges away; an edge whose quadrilateral is not convex waits its turn.
    const int64_t k = static_cast<int64_t>(crossed.size());
    int64_t budget = 8 * k * k + 1024;
    size_t head = 0;
    bool failed = false;
    while (head < crossed.size()) {
      if (--budget < 0) {
        failed = true;
        break;
      }
      const TinEdge e = crossed[head++];
      if (head > 4096 && head * 2 > crossed.size()) {
        crossed.erase(crossed.begin(), crossed.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
      }
      TinTriangle* t;
      int i;
      if (!FindEdge(net, e.first, e.second, &t, &i) || !t->neighbour[i] ||
          !(t->flags & TIN_TRI_WORKING) || !(t->neighbour[i]->flags & TIN_TRI_WORKING)) {
        failed = true;
        break;
      }
      if (!ConvexQuad(t, i)) {
        crossed.push_back(e);
        continue;
      }
      TinTriangle* o = t->neighbour[i];
      TinNode* p = t->node[Prev(i)];
      TinNode* q = o->node[Prev(NeighbourIndex(o, t))];
      Flip(net, t, i);
      if (p != a && p != b && q != a && q != b && Crossing(p, q, a, b) == 1)
        crossed.emplace_back(p, q);
      else
        made.emplace_back(p, q);
    }
    TinTriangle* t = nullptr;
    int i = -1;
    if (failed || !FindEdge(net, a, b, &t, &i)) {
      Diagnostic("BIG PROBLEM : contrainte existe pas!...\n");
      SettleWorking(net, working);
      return TIN_CONSTRAINT_FAILED;
    }
    SetConstraint(t, i);
    if (working.size() >= 3) {
      std::vector<TinEdge>& queue = s->lawson;
      queue.assign(made.begin(), made.end());
      Lawson(net, queue, true);
    }
    PutBackAll(net, working);
  } catch (const std::bad_alloc&) {
    SettleWorking(net, working);
    RaiseOutOfMemory();
  }
  return TIN_OK;
}

struct Segment {
  TinNode* a;
  TinNode* b;
};

struct SavedAltitude {
  TinNode* node;
  float altitude;
};

void SetAltitude(TinNetwork* net, TinNode* n, float altitude) {
  if (n->flags & TIN_NODE_BY_REFERENCE)
    *n->coord.ref[2] = altitude;
  else
    n->coord.value[2] = altitude;
  net->altitudeMin = std::min(net->altitudeMin, altitude);
  net->altitudeMax = std::max(net->altitudeMax, altitude);
}

// Removes the constraint edges an unfinished insertion made and lets flips restore the
// Delaunay property around them, so a refusal leaves the constraints as they were.
void UndoConstraints(TinNetwork* net, std::vector<TinEdge>& done) {
  std::vector<TinEdge>& queue = net->scratch->lawson;
  queue.clear();
  for (const TinEdge& e : done) {
    TinTriangle* t;
    int i;
    if (FindEdge(net, e.first, e.second, &t, &i) || FindEdge(net, e.second, e.first, &t, &i)) {
      ClearConstraint(t, i);
      --e.first->constraintCount;
      --e.second->constraintCount;
      queue.push_back(e);
    }
  }
  done.clear();
  Lawson(net, queue, false);
}

// Walks every part of the constraint as the insertion will, without changing anything, so that
// the usual refusals (crossing, node on the way, already there) leave the network untouched.
int PlanConstraint(TinNetwork* net, TinNode* a, TinNode* b, uint32_t flags, TinNode** onOut) {
  std::vector<Segment> pending{{a, b}};
  const int limit = net->nodes->main.count + 8;
  int splits = 0;
  while (!pending.empty()) {
    const Segment seg = pending.back();
    pending.pop_back();
    TinNode* on = nullptr;
    const int r = RecoverEdge(net, seg.a, seg.b, &on, true);
    if (r == TIN_OK) continue;
    if (r == TIN_CONSTRAINT_EXISTS) {
      if (splits == 0) return r;
      continue;
    }
    if (r != kNodeOnSegment) return r;
    if (!(flags & TIN_SPLIT_AT_NODES)) {
      if (onOut) *onOut = on;
      return TIN_NODE_ON_CONSTRAINT;
    }
    if (++splits > limit) return TIN_CONSTRAINT_FAILED;
    pending.push_back({on, seg.b});
    pending.push_back({seg.a, on});
  }
  return TIN_OK;
}

int InsertConstraint(TinNetwork* net, TinNode* a, TinNode* b, uint32_t flags, bool* changed,
                     TinNode** onOut = nullptr) {
  TinTrianglePool* pool = net->triangles;
  // An edge already in place needs no plan and no walk: it only becomes a constraint, as the
  // plan and the insertion below would make it. (A frame corner's star is open, which the walk
  // refuses.)
  TinTriangle* edge = nullptr;
  int side = -1;
  if (!((a->flags | b->flags) & TIN_NODE_FRAME) && FindEdge(net, a, b, &edge, &side)) {
    if (edge->constraints & EdgeBit(side)) return TIN_CONSTRAINT_EXISTS;
    if (changed) *changed = true;
    if (a->constraintCount == 0xffff || b->constraintCount == 0xffff) return TIN_CONSTRAINT_FAILED;
    SetConstraint(edge, side);
    ++a->constraintCount;
    ++b->constraintCount;
    return TIN_OK;
  }
  const int32_t savedStamp = pool->operationStamp;
  if (int rc = PlanConstraint(net, a, b, flags, onOut)) {
    pool->operationStamp = savedStamp;
    return rc;
  }
  if (changed) *changed = true;
  std::vector<TinEdge>& done = net->scratch->done;
  done.clear();
  std::vector<Segment> pending{{a, b}};
  std::vector<SavedAltitude> altitudes;
  const int limit = net->nodes->main.count + 8;
  int splits = 0;
  int rc = TIN_OK;
  while (!pending.empty()) {
    const Segment seg = pending.back();
    pending.pop_back();
    if (seg.a->constraintCount == 0xffff || seg.b->constraintCount == 0xffff) {
      rc = TIN_CONSTRAINT_FAILED;
      break;
    }
    TinNode* on = nullptr;
    const int r = RecoverEdge(net, seg.a, seg.b, &on, false);
    if (r == TIN_OK) {
      done.emplace_back(seg.a, seg.b);
      ++seg.a->constraintCount;
      ++seg.b->constraintCount;
      continue;
    }
    if (r == TIN_CONSTRAINT_EXISTS) {
      if (splits == 0) {
        rc = r;
        break;
      }
      continue;
    }
    if (r != kNodeOnSegment) {
      rc = r;
      break;
    }
    if (!(flags & TIN_SPLIT_AT_NODES)) {
      rc = TIN_NODE_ON_CONSTRAINT;
      break;
    }
    if (++splits > limit) {
      rc = TIN_CONSTRAINT_FAILED;
      break;
    }
    if (flags & TIN_SET_ALTITUDES) {
      altitudes.push_back({on, TinNodeAltitude(on)});
      SetAltitude(net, on, (TinNodeAltitude(seg.a) + TinNodeAltitude(seg.b)) / 2.0f);
    }
    pending.push_back({on, seg.b});
    pending.push_back({seg.a, on});
  }
  if (rc != TIN_OK) {
    UndoConstraints(net, done);
    for (auto it = altitudes.rbegin(); it != altitudes.rend(); ++it) {
      TinNode* n = it->node;
      if (n->flags & TIN_NODE_BY_REFERENCE)
        *n->coord.ref[2] = it->altitude;
      else
        n->coord.value[2] = it->altitude;
    }
    pool->operationStamp = savedStamp;
  }
  return rc;
}

// Ear clipping of the polygon around a node: an ear must be strictly convex and hold no
// other corner of the polygon, not even on its sides, so no triangle is flat even where the
// node sat on a diagonal (lattices). Answers false when no ear is found.
bool PlanEars(const std::vector<TinNode*>& ring, std::vector<std::array<int, 3>>& ears) {
  std::vector<int> left(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) left[i] = static_cast<int>(i);
  ears.clear();
  while (left.size() > 3) {
    const size_t m = left.size();
    bool clipped = false;
    for (size_t k = 0; k < m && !clipped; ++k) {
      const int a = left[(k + m - 1) % m], b = left[k], c = left[(k + 1) % m];
      if (Orient(ring[a], ring[b], ring[c]) <= 0) continue;
      bool empty = true;
      for (int other : left) {
        if (other == a || other == b || other == c) continue;
        const TinNode* q = ring[other];
        if (Orient(ring[a], ring[b], q) >= 0 && Orient(ring[b], ring[c], q) >= 0 &&
            Orient(ring[c], ring[a], q) >= 0) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      ears.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    if (!clipped) return false;
  }
  if (Orient(ring[left[0]], ring[left[1]], ring[left[2]]) <= 0) return false;
  ears.push_back({left[0], left[1], left[2]});
  return true;
}

int DeleteNode(TinNetwork* net, TinNode* n) {
  std::vector<TinTriangle*>& working = net->scratch->triangles;
  std::vector<TinTriangle*>& star = net->scratch->stack;
  working.clear();
  if (!Star(net, n, star)) return TIN_CANNOT_SELECT_AROUND_NODE;
  const size_t d = star.size();
  std::vector<TinNode*> ring(d);
  struct Side {
    TinTriangle* tri;  // the triangle beyond the side, then each new triangle as it is made
    int slot;
    uint8_t constraint;
  };
  // sides[key(i, j)] for the polygon side i -> j, kept in a small map
  std::vector<std::pair<std::pair<int, int>, Side>> sides;
  for (size_t k = 0; k < d; ++k) {
    TinTriangle* t = star[k];
    const int i = IndexOf(t, n);
    ring[k] = t->node[Next(i)];
    TinTriangle* outer = t->neighbour[Next(i)];
    const int slot = outer ? NeighbourIndex(outer, t) : -1;
    if (outer && slot < 0) return TIN_CANNOT_SELECT_AROUND_NODE;
    sides.push_back(
        {{static_cast<int>(k), static_cast<int>((k + 1) % d)},
         {outer, slot, static_cast<uint8_t>((t->constraints & EdgeBit(Next(i))) ? 1 : 0)}});
  }
  std::vector<std::array<int, 3>> ears;
  if (!PlanEars(ring, ears)) return TIN_CANNOT_SELECT_AROUND_NODE;
  const uint8_t mark = star.front()->mark;
  const int32_t stamp = NewStamp(net);
  for (TinTriangle* t : star) FreeTriangle(net, t);
  auto take = [&sides](int a, int b, Side* out) {
    for (size_t i = 0; i < sides.size(); ++i)
      if (sides[i].first.first == a && sides[i].first.second == b) {
        *out = sides[i].second;
        sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  };
  for (const auto& ear : ears) {
    TinTriangle* t = MakeTriangle(net, ring[ear[0]], ring[ear[1]], ring[ear[2]]);
    t->mark = mark;
    t->stamp = stamp;
    t->flags |= TIN_TRI_WORKING;
    working.push_back(t);
    for (int e = 0; e < 3; ++e) {
      const int a = ear[e], b = ear[Next(e)];
      Side side;
      if (take(a, b, &side)) {
        t->neighbour[e] = side.tri;
        if (side.tri) side.tri->neighbour[side.slot] = t;
        if (side.constraint) t->constraints |= EdgeBit(e);
      } else {
        // A diagonal: the next ear on its other side links to this triangle.
        sides.push_back({{b, a}, {t, e, 0}});
      }
    }
  }
  for (TinTriangle* t : working)
    for (TinNode* c : t->node) c->triangle = t;
  n->triangle = nullptr;
  SettleWorking(net, working);
  ReleaseNode(net, n);
  return TIN_OK;
}

}  // namespace

int TinInsertConstraint(TinNetwork* net, TinNode* a, TinNode* b, uint32_t flags) {
  return TinInsertConstraintReport(net, a, b, flags, nullptr);
}

int TinInsertConstraintReport(TinNetwork* net, TinNode* a, TinNode* b, uint32_t flags,
                              TinNode** onConstraint) {
  if (onConstraint) *onConstraint = nullptr;
  if (int rc = CheckNetwork(net)) return rc;
  if (a == b) return TIN_CONSTRAINT_ENDS_IDENTICAL;
  if (!ValidNode(a) || !ValidNode(b)) return TIN_NODE_DOES_NOT_EXIST;
  if (int rc = CheckChange(net)) return rc;
  return GuardMemory([&] { return InsertConstraint(net, a, b, flags, nullptr, onConstraint); });
}

namespace {

int InsertConstraintXYZ(TinNetwork* net, TinNode** outA, TinNode** outB, float x1, float y1,
                        float altitude1, float x2, float y2, float altitude2, uint32_t flags) {
  const float p1[3] = {x1, y1, altitude1};
  const float p2[3] = {x2, y2, altitude2};
  TinNode* a = nullptr;
  TinNode* b = nullptr;
  // New ends are taken back exactly when nothing else changed since; otherwise deleted.
  TinInsertionJournal journalA, journalB;
  auto dropA = [&] {
    if (!UndoInsertion(net, journalA)) DeleteNode(net, a);
  };
  const int ra = InsertNode(net, &a, p1, nullptr, &journalA);
  if (ra != TIN_OK && ra != TIN_NODE_EXISTS) return TIN_CONSTRAINT_END_FAILED;
  const bool newA = ra == TIN_OK;
  if (newA) a->flags |= TIN_NODE_CONSTRAINT_END;
  const int rb = InsertNode(net, &b, p2, nullptr, &journalB);
  if (rb != TIN_OK && rb != TIN_NODE_EXISTS) {
    if (newA) dropA();
    return TIN_CONSTRAINT_END_FAILED;
  }
  const bool newB = rb == TIN_OK;
  if (newB) b->flags |= TIN_NODE_CONSTRAINT_END;
  if (a == b) {
    if (newA) dropA();
    return TIN_CONSTRAINT_ENDS_IDENTICAL;
  }
  bool changed = false;
  const int rc = InsertConstraint(net, a, b, flags, &changed);
  if (rc != TIN_OK) {
    if (changed) journalA.valid = journalB.valid = false;
    if (newB && !UndoInsertion(net, journalB)) {
      journalA.valid = false;
      DeleteNode(net, b);
    }
    if (newA) dropA();
    return rc;
  }
  if (flags & TIN_SET_ALTITUDES) {
    SetAltitude(net, a, altitude1);
    SetAltitude(net, b, altitude2);
  }
  if (outA) *outA = a;
  if (outB) *outB = b;
  return TIN_OK;
}

}  // namespace

int TinInsertConstraintXYZ(TinNetwork* net, TinNode** outA, TinNode** outB, float x1, float y1,
                           float altitude1, float x2, float y2, float altitude2, uint32_t flags) {
  if (int rc = CheckNetwork(net)) return rc;
  auto inside = [net](float x, float y) {
    return net->xMin <= x && x <= net->xMax && net->yMin <= y && y <= net->yMax;
  };
  if (!inside(x1, y1) || !inside(x2, y2)) return TIN_CONSTRAINT_OUT_OF_LIMITS;
  if (int rc = CheckChange(net)) return rc;
  return GuardMemory([&] {
    return InsertConstraintXYZ(net, outA, outB, x1, y1, altitude1, x2, y2, altitude2, flags);
  });
}

int TinDeleteNode(TinNetwork* net, TinNode* node) {
  if (int rc = CheckNetwork(net)) return rc;
  if (!ValidNode(node)) return TIN_NODE_DOES_NOT_EXIST;
  if (node->constraintCount > 0) return TIN_NODE_IN_CONSTRAINT;
  if (int rc = CheckChange(net)) return rc;
  if (node->flags & TIN_NODE_FRAME) return TIN_NODE_NOT_DELETABLE;
  return GuardMemory([&] { return DeleteNode(net, node); });
}
