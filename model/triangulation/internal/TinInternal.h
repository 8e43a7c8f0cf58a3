#pragma once
// Shared internals of the triangulation library: list and pool handling, the grid, flips and
// the predicates on nodes. Not part of the library's interface.

#include <new>
#include <utility>
#include <vector>

#include "model/triangulation/Tin.h"
#include "model/triangulation/TinPredicates.h"

struct TinBoundaryEdge {
  TinNode* u;
  TinNode* v;
  TinTriangle* outer;
  TinTriangle* old;
  uint8_t constraint;
  uint8_t mark;
};

// What a node insertion replaced, so that it can be taken back exactly (in reverse order of the
// insertions, before anything else changes).
struct TinInsertionJournal {
  struct Saved {
    TinNode* node[3];
    int inner[3];  // index of the neighbour inside the cavity, or -1 on its boundary
    int32_t user;
    uint8_t constraints;
    uint8_t mark;
    uint8_t flags;
  };
  bool valid = false;
  TinNode* node = nullptr;
  float altitudeMin = 0, altitudeMax = 0;
  std::vector<Saved> saved;
  size_t fanCount = 0;
};

using TinEdge = std::pair<TinNode*, TinNode*>;

struct TinScratch {
  std::vector<TinTriangle*> triangles;
  std::vector<TinTriangle*> stack;
  std::vector<TinBoundaryEdge> boundary;
  std::vector<TinEdge> edges;
  std::vector<TinEdge> newEdges;
  std::vector<TinEdge> lawson;
  std::vector<TinEdge> done;  // constraint edges made by the current insertion
  bool batch = false;         // a batch insertion is running
  std::vector<TinNode*> batchNodes;  // the nodes it made so far
  bool pristine = false;             // the pools are as TinAllocate left them
};

// Hidden: calls inside the library bind directly and may be inlined, which a shared library's
// exported functions may not.
namespace tin __attribute__((visibility("hidden"))) {

inline double X(const TinNode* n) { return TinNodeX(n); }
inline double Y(const TinNode* n) { return TinNodeY(n); }
inline int Next(int i) { return i == 2 ? 0 : i + 1; }
inline int Prev(int i) { return i == 0 ? 2 : i - 1; }
inline uint8_t EdgeBit(int i) { return static_cast<uint8_t>(1u << i); }

inline double Orient(const TinNode* a, const TinNode* b, const TinNode* c) {
  return TinOrient(X(a), Y(a), X(b), Y(b), X(c), Y(c));
}
inline double OrientPoint(const TinNode* a, const TinNode* b, double px, double py) {
  return TinOrient(X(a), Y(a), X(b), Y(b), px, py);
}
// > 0 when d is strictly inside the circumcircle of triangle t.
[[gnu::always_inline]] inline double InCircle(const TinTriangle* t, double dx, double dy) {
  return TinInCircle(X(t->node[0]), Y(t->node[0]), X(t->node[1]), Y(t->node[1]), X(t->node[2]),
                     Y(t->node[2]), dx, dy);
}

inline int IndexOf(const TinTriangle* t, const TinNode* n) {
  return t->node[0] == n ? 0 : t->node[1] == n ? 1 : t->node[2] == n ? 2 : -1;
}
inline int NeighbourIndex(const TinTriangle* t, const TinTriangle* o) {
  return t->neighbour[0] == o ? 0 : t->neighbour[1] == o ? 1 : t->neighbour[2] == o ? 2 : -1;
}

// Squared distance from (px, py) to segment a-b; a foot of the perpendicular outside the
// segment (beyond a small slack) measures to the nearer end instead.
double SquaredDistanceToSegment(double px, double py, double ax, double ay, double bx, double by);

// True when (px, py) lies exactly on the closed segment a-b.
bool OnSegment(const TinNode* a, const TinNode* b, double px, double py);

void Diagnostic(const char* text);

// Working-set handling: triangles of an operation stay linked in their list and carry the
// working flag until they are put back or freed.
void PutBack(TinNetwork* net, TinTriangle* t);
// Takes the working flag off every listed triangle (nothing else of them changes) and empties
// the list.
void ClearWorking(std::vector<TinTriangle*>& list);

int32_t NewStamp(TinNetwork* net);
int FreeTriangleCount(const TinNetwork* net);
// 0, or 36 when the pool may not grow, 3 when growing it fails.
int EnsureFreeTriangles(TinNetwork* net, int needed);
TinTriangle* MakeTriangle(TinNetwork* net, TinNode* a, TinNode* b, TinNode* c);
void FreeTriangle(TinNetwork* net, TinTriangle* t);
void ReplaceNeighbour(TinTriangle* t, TinTriangle* from, TinTriangle* to);
// Flips the edge i of t with its neighbour; the quadrilateral must be strictly convex.
void Flip(TinNetwork* net, TinTriangle* t, int i);
bool ConvexQuad(const TinTriangle* t, int i);
// Finds the triangle holding the directed edge u->v; false when there is none.
bool FindEdge(TinNetwork* net, TinNode* u, TinNode* v, TinTriangle** t, int* i);
// Collects the triangles around n in counterclockwise order; false when the star is broken.
bool Star(TinNetwork* net, TinNode* n, std::vector<TinTriangle*>& out);
// Flips the queued edges (and the edges each flip exposes) until all are locally Delaunay.
// With workingOnly, only edges between two working triangles are touched.
bool Lawson(TinNetwork* net, std::vector<TinEdge>& queue, bool workingOnly);

TinTriangle* Locate(TinNetwork* net, double x, double y);
int CheckNetwork(const TinNetwork* net);
int CheckChange(const TinNetwork* net);
void ReleaseNode(TinNetwork* net, TinNode* n);
// With a rank of 0 or more the node joins a running batch (see TinInsertNodeArray): it keeps
// the rank as its user value, and exact in-circle ties are settled by rank.
int InsertNode(TinNetwork* net, TinNode** out, const float* value, float* const* ref,
               TinInsertionJournal* journal = nullptr, int32_t rank = -1);
// A node of the running batch; cleared when the batch ends.
constexpr uint8_t kNodeInBatch = 64;
// Takes back a journaled insertion; false when it cannot be (the caller deletes the node).
bool UndoInsertion(TinNetwork* net, TinInsertionJournal& journal);
// Work arrays that cannot grow raise the framework's memory exception.
[[noreturn]] void RaiseOutOfMemory();
template <typename F>
int GuardMemory(F&& operation) {
  try {
    return operation();
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory();
  }
}

}  // namespace tin
