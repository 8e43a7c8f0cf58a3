/*
 * Keeps a constrained Delaunay triangulation of a rectangle, its nodes and triangles taken from
 * pools and linked through neighbour pointers. TinAllocate makes the pools and TinInit lays two
 * triangles over a far larger frame; both must come before other work on the network. An inserted
 * point is located by a walk, the triangles whose circles hold it are collected, and a fan around
 * the point replaces them, or a split with edge flips does. Regions bounded by constraints can
 * then be marked, listed or set aside. Stamps, flags and scratch vectors are shared by these
 * steps, so calls on one network must not overlap.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/mfc/Exceptions.h"
#include "model/triangulation/internal/TinInternal.h"

using namespace tin;

namespace {

// The result code is the index, so the texts have to stay in the order of the codes.
const char* const kTexts[TIN_RESULT_COUNT] = {
    "Everything is in order.",
    "No more memory available.",
    "No more nodes available.",
    "No more triangles available.",
    "The tin already exists.",
    "The tin is already free.",
    "The tin has to be allocated.",
    "The initialisation is impossible.",
    "The tin limits are not correct.",
    "Coordinates out of tin limits.",
    "The node already exists",
    "Point localisation impossible",
    "The node does not exist.",
    "The node is part of a constraint.",
    "The constraint goes out of the tin limits.",
    "Problem to insert on node of the constraint.",
    "The node is on a constraint.",
    "Problem when creating the constraint.",
    "The constraint crosses another one.",
    "CASE UNRESOLVED : concavity pb when flipping.",
    "One of the nodes' altitudes is not the one expected.",
    "Wrong plane equation.",
    "Problem when opening the file.",
    "Undefined status for the triangle.",
    "Undefined gridsizetable.",
    "This node is not part of a constraint.",
    "Undefined status for the node.",
    "This node can't be deleted.",
    "Wrong data structure.",
    "The constraint to be created already exists.",
    "The constraint's ends are identical.",
    "The constraint to be inserted is over another one.",
    "Some nodes are selected.",
    "Some triangles are selected.",
    "You try to insert the node in a forbidden area.",
    "There is nothing to save.",
    "Not enough triangles available.",
    "Cannot select triangles around the node!...",
    "No node found near that coordinate.",
};

// Large pools are asked to be backed by huge pages where the system offers them: their
// records are read in no order of memory, and small pages would cost a fault each on first touch
// and a translation miss on most reads.
void* DefaultAllocate(size_t size) {
  void* p = std::malloc(size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr size_t kLarge = size_t{2} << 20, kPage = 4096;
  if (p && size >= kLarge) {
    // The start is rounded up and the end down to whole pages, as madvise wants an aligned
    // address. A block of 0x200000 bytes at 0x10010 gives 0x11000 to 0x210000. The result is
    // ignored: the memory works without the advice too.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + size) & ~(kPage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#endif
  return p;
}
void DefaultRelease(void* p) { std::free(p); }

void* (*g_allocate)(size_t) = DefaultAllocate;
void (*g_release)(void*) = DefaultRelease;
std::atomic<uint64_t> g_bytes{0};
void (*g_sink)(const char*) = nullptr;

// Counts the bytes asked for, even when the allocation then fails; Release does not lower the sum.
void* Allocate(size_t size) {
  g_bytes += size;
  return g_allocate(size);
}
void Release(void* p) {
  if (p) g_release(p);
}

// The record must not be in a list at this point, since both of its links are overwritten.
template <typename T>
void ListAppend(TinList<T>& list, T* r) {
  r->next = nullptr;
  r->prev = list.tail;
  if (list.tail)
    list.tail->next = r;
  else
    list.head = r;
  list.tail = r;
  ++list.count;
}

template <typename T>
void ListPrepend(TinList<T>& list, T* r) {
  r->prev = nullptr;
  r->next = list.head;
  if (list.head)
    list.head->prev = r;
  else
    list.tail = r;
  list.head = r;
  ++list.count;
}

// The list must be the one that holds the record: nothing checks it, and a wrong list would get a
// wrong count and possibly a wrong head or tail.
template <typename T>
void ListRemove(TinList<T>& list, T* r) {
  if (r->prev)
    r->prev->next = r->next;
  else
    list.head = r->next;
  if (r->next)
    r->next->prev = r->prev;
  else
    list.tail = r->prev;
  r->next = r->prev = nullptr;
  --list.count;
}

// The flags decide, so they may change only after the record has left its list. During an
// insertion a triangle carries the working flag while it is still linked in main or frame, which
// is why those two are tested first.
TinList<TinTriangle>& OwnList(TinTrianglePool* pool, TinTriangle* t) {
  if (t->flags & TIN_TRI_MAIN) return pool->main;
  if (t->flags & TIN_TRI_FRAME_LIST) return pool->frame;
  return pool->working;
}

bool HasFrameCorner(const TinTriangle* t) {
  return ((t->node[0]->flags | t->node[1]->flags | t->node[2]->flags) & TIN_NODE_FRAME) != 0;
}

// Which of the two lists a triangle in use belongs to follows its corners; flips can change it.
void UpdateListMembership(TinTrianglePool* pool, TinTriangle* t) {
  if (!(t->flags & (TIN_TRI_MAIN | TIN_TRI_FRAME_LIST))) return;  // set aside by a selection
  const bool frame = HasFrameCorner(t);
  if (frame == ((t->flags & TIN_TRI_FRAME_LIST) != 0)) return;
  // Taken out before the flags change, because OwnList reads them to find the list.
  ListRemove(OwnList(pool, t), t);
  t->flags &= static_cast<uint8_t>(~(TIN_TRI_MAIN | TIN_TRI_FRAME_LIST | TIN_TRI_FRAME_CORNER));
  if (frame) {
    t->flags |= TIN_TRI_FRAME_LIST | TIN_TRI_FRAME_CORNER;
    ListAppend(pool->frame, t);
  } else {
    t->flags |= TIN_TRI_MAIN;
    ListAppend(pool->main, t);
  }
}

// Grid cells ---------------------------------------------------------------------------------

// Coarse and fine cell of a point; false outside the grid.
inline void Cells(const TinGrid* g, double x, double y, int* coarse, int* fine) {
  const double fx = (x - g->x0) * g->invW, fy = (y - g->y0) * g->invH;
  const int n = g->n;
  // Written as a negated test so that NaN coordinates count as outside too.
  if (!(fx >= 0.0 && fy >= 0.0 && fx < n && fy < n)) {
    *coarse = *fine = -1;
    return;
  }
  *coarse = static_cast<int>(fy) * n + static_cast<int>(fx);
  // The fine grid halves both cell sides and has rows of 2n. With n = 30, fx = 3.7 and fy = 1.2
  // the coarse cell is 1 * 30 + 3 = 33 and the fine one 2 * 60 + 7 = 127. The minimum keeps the
  // index within the row.
  const int ix = std::min(static_cast<int>(fx * 2.0), 2 * n - 1);
  const int iy = std::min(static_cast<int>(fy * 2.0), 2 * n - 1);
  *fine = iy * 2 * n + ix;
}

inline void Centroid(const TinTriangle* t, double* x, double* y) {
  *x = (X(t->node[0]) + X(t->node[1]) + X(t->node[2])) * (1.0 / 3.0);
  *y = (Y(t->node[0]) + Y(t->node[1]) + Y(t->node[2])) * (1.0 / 3.0);
}

// A cell holds one triangle whose centroid lies in it, the one entered last, as a starting point
// for walks. The triangle it pushes out loses its flag, so the flags tell which cells still point
// to a triangle. Nothing is kept up while the grid is stale.
void GridEnter(TinGrid* g, TinTriangle* t) {
  if (!g || g->stale || g->cellW <= 0.0f) return;
  double cx, cy;
  Centroid(t, &cx, &cy);
  int coarse, fine;
  Cells(g, cx, cy, &coarse, &fine);
  if (coarse < 0) return;
  if (TinTriangle* old = g->coarse[coarse]) old->flags &= static_cast<uint8_t>(~TIN_TRI_COARSE_REP);
  g->coarse[coarse] = t;
  if (TinTriangle* old = g->fine[fine]) old->flags &= static_cast<uint8_t>(~TIN_TRI_FINE_REP);
  g->fine[fine] = t;
  t->flags |= TIN_TRI_COARSE_REP | TIN_TRI_FINE_REP;
}

// Finds the cell by computing the centroid again, so it must run before a corner changes. Flip and
// FreeTriangle therefore call it first. Triangles that represent no cell return without that work.
void GridLeave(TinGrid* g, TinTriangle* t) {
  if (!g || g->stale || !(t->flags & (TIN_TRI_COARSE_REP | TIN_TRI_FINE_REP))) return;
  double cx, cy;
  Centroid(t, &cx, &cy);
  int coarse, fine;
  Cells(g, cx, cy, &coarse, &fine);
  if (coarse >= 0) {
    if ((t->flags & TIN_TRI_COARSE_REP) && g->coarse[coarse] == t) g->coarse[coarse] = nullptr;
    if ((t->flags & TIN_TRI_FINE_REP) && g->fine[fine] == t) g->fine[fine] = nullptr;
  }
  t->flags &= static_cast<uint8_t>(~(TIN_TRI_COARSE_REP | TIN_TRI_FINE_REP));
}

// Enters every triangle in use, in the order of the pool's memory, which reads it in one pass.
void GridRebuild(TinNetwork* net) {
  TinGrid* g = net->grid;
  if (!g || !g->stale) return;
  // Cleared first, because GridEnter does nothing on a stale grid.
  g->stale = false;
  const size_t cells = static_cast<size_t>(g->n) * g->n;
  std::fill_n(g->coarse, cells, nullptr);
  // Twice the cells in both directions makes four times as many.
  std::fill_n(g->fine, 4 * cells, nullptr);
  for (TinBlock* b = net->triangles->blocks; b; b = b->next) {
    TinTriangle* r = static_cast<TinTriangle*>(b->records);
    for (int32_t i = 0; i < b->count; ++i) {
      TinTriangle* t = &r[i];
      // Flags from before the grid went stale no longer match a cell and are dropped. Free records
      // have no list flag and are passed over.
      t->flags &= static_cast<uint8_t>(~(TIN_TRI_COARSE_REP | TIN_TRI_FINE_REP));
      if (t->flags & (TIN_TRI_MAIN | TIN_TRI_FRAME_LIST | TIN_TRI_WORKING)) GridEnter(g, t);
    }
  }
}

// Pools ----------------------------------------------------------------------------------------

template <typename T>
TinBlock* NewBlock(int32_t count) {
  // Either both allocations succeed or nothing is kept. The records are raw memory until
  // FreeAllOfBlock has filled them.
  TinBlock* block = static_cast<TinBlock*>(Allocate(sizeof(TinBlock)));
  if (!block) return nullptr;
  block->records = Allocate(sizeof(T) * static_cast<size_t>(count));
  if (!block->records) {
    Release(block);
    return nullptr;
  }
  block->count = count;
  block->next = nullptr;
  return block;
}

void FreeBlocks(TinBlock* block) {
  while (block) {
    // Read before the block that holds it is released.
    TinBlock* next = block->next;
    Release(block->records);
    Release(block);
    block = next;
  }
}

// Puts every record of a block on the free list, lowest address taken first.
template <typename T, typename Pool>
void FreeAllOfBlock(Pool* pool, TinBlock* block, uint8_t tag) {
  T* records = static_cast<T*>(block->records);
  // Runs backwards because each record goes on top of the free list: record 0 is put there last
  // and taken first.
  for (int32_t i = block->count - 1; i >= 0; --i) {
    T* r = &records[i];
    *r = T{};
    r->type = tag;
    r->next = pool->free;
    pool->free = r;
    ++pool->freeCount;
  }
}

// Keeps the memory and returns every record to the free list, so node pointers handed out earlier
// lose their meaning.
void ResetNodePool(TinNodePool* pool) {
  pool->free = nullptr;
  pool->freeCount = 0;
  pool->main = {};
  pool->working = {};
  for (TinBlock* b = pool->blocks; b; b = b->next) FreeAllOfBlock<TinNode>(pool, b, TIN_NODE_TAG);
}

void ResetTrianglePool(TinTrianglePool* pool) {
  pool->free = nullptr;
  pool->freeCount = 0;
  pool->main = {};
  pool->frame = {};
  pool->working = {};
  pool->last = nullptr;
  // Counting can begin again at zero because MakeTriangle gives a new triangle the stamp -1.
  pool->stamp = 0;
  pool->operationStamp = 0;
  for (TinBlock* b = pool->blocks; b; b = b->next)
    FreeAllOfBlock<TinTriangle>(pool, b, TIN_TRIANGLE_TAG);
}

bool GrowTrianglePool(TinTrianglePool* pool) {
  // A negative size is a fixed growth step. Otherwise the pool grows by a quarter of its first
  // size, at least 64 records: 2010 gives 502, and 100 gives 64. The size itself is not updated,
  // so later steps are equally large.
  const int32_t count = pool->size < 0 ? -pool->size : std::max<int32_t>(pool->size / 4, 64);
  TinBlock* block = NewBlock<TinTriangle>(count);
  if (!block) return false;
  block->next = pool->blocks;
  pool->blocks = block;
  FreeAllOfBlock<TinTriangle>(pool, block, TIN_TRIANGLE_TAG);
  return true;
}

// Also takes a half-built network, which TinAllocate passes in when memory runs out, so members
// may be null. The scratch object comes from new and needs delete; the rest goes through Release.
void ReleaseNetwork(TinNetwork* net) {
  if (!net) return;
  if (net->nodes) {
    FreeBlocks(net->nodes->blocks);
    Release(net->nodes);
  }
  if (net->triangles) {
    FreeBlocks(net->triangles->blocks);
    Release(net->triangles);
  }
  if (net->grid) {
    Release(net->grid->coarse);
    Release(net->grid->fine);
    Release(net->grid);
  }
  delete net->scratch;
  net->state = TIN_STATE_RELEASED;
  Release(net);
}

TinNode* TakeNode(TinNetwork* net) {
  TinNodePool* pool = net->nodes;
  // Only a negative size lets the node pool grow. TinAllocate sets a positive one, so its networks
  // hold no more nodes than their capacity, and null is returned after that.
  if (!pool->free && pool->size < 0) {
    TinBlock* block = NewBlock<TinNode>(-pool->size);
    if (block) {
      block->next = pool->blocks;
      pool->blocks = block;
      FreeAllOfBlock<TinNode>(pool, block, TIN_NODE_TAG);
    }
  }
  TinNode* n = pool->free;
  if (!n) return nullptr;
  pool->free = n->next;
  --pool->freeCount;
  *n = TinNode{};
  n->type = TIN_NODE_TAG;
  n->flags = TIN_NODE_MAIN;
  ListAppend(pool->main, n);
  return n;
}

// Walk ---------------------------------------------------------------------------------------

bool Contains(const TinTriangle* t, double x, double y) {
  return OrientPoint(t->node[0], t->node[1], x, y) >= 0 &&
         OrientPoint(t->node[1], t->node[2], x, y) >= 0 &&
         OrientPoint(t->node[2], t->node[0], x, y) >= 0;
}

// Hints from the grid or the pool may point to a triangle since freed or set aside. Either one
// lacks the main and frame flags and cannot start a walk.
bool Usable(const TinTriangle* t) {
  return t && t->type == TIN_TRIANGLE_TAG && (t->flags & (TIN_TRI_MAIN | TIN_TRI_FRAME_LIST));
}

TinTriangle* Scan(TinList<TinTriangle>& list, double x, double y) {
  for (TinTriangle* t = list.head; t; t = t->next)
    if (Contains(t, x, y)) return t;
  return nullptr;
}

}  // namespace

// Library-wide helpers ---------------------------------------------------------------------------

namespace tin {

void RaiseOutOfMemory() { AfxThrowMemoryException(); }

void Diagnostic(const char* text) {
  if (g_sink)
    g_sink(text);
  else
    std::fputs(text, stderr);
}

// s is the place of the foot along the segment. For (0,0)-(10,0) and the point (4,3) s is 0.4 and
// the result 9; for (13,4) s is 1.3, so the nearer end counts and gives 25. A segment of no length
// gives the distance to its first end.
double SquaredDistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double s = len2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
  if (s < -0.001 || s > 1.001) {
    const double da = (px - ax) * (px - ax) + (py - ay) * (py - ay);
    const double db = (px - bx) * (px - bx) + (py - by) * (py - by);
    return std::min(da, db);
  }
  s = std::clamp(s, 0.0, 1.0);
  const double fx = ax + s * dx - px, fy = ay + s * dy - py;
  return fx * fx + fy * fy;
}

// Collinearity is tested first, and then the box of the two ends is enough to tell whether the
// point lies between them.
bool OnSegment(const TinNode* a, const TinNode* b, double px, double py) {
  if (OrientPoint(a, b, px, py) != 0) return false;
  return std::min(X(a), X(b)) <= px && px <= std::max(X(a), X(b)) && std::min(Y(a), Y(b)) <= py &&
         py <= std::max(Y(a), Y(b));
}

// A fresh number makes earlier stamps void without a pass to clear them: a triangle counts as
// visited when its stamp equals the current one.
int32_t NewStamp(TinNetwork* net) {
  TinTrianglePool* pool = net->triangles;
  if (pool->stamp >= 0x7ffffff0) {
    // Restart the stamps before they wrap; the rare full pass is cheaper than a flag per test.
    for (TinBlock* b = pool->blocks; b; b = b->next) {
      TinTriangle* r = static_cast<TinTriangle*>(b->records);
      // Stamps handed out start at 1, so -1 matches none of them.
      for (int32_t i = 0; i < b->count; ++i) r[i].stamp = -1;
    }
    pool->stamp = 0;
    pool->operationStamp = 0;
  }
  return ++pool->stamp;
}

int FreeTriangleCount(const TinNetwork* net) { return net->triangles->freeCount; }

// Called before the network is altered, so that MakeTriangle cannot run dry halfway. It loops
// because one growth step may be smaller than the need. The two codes tell a pool that may not
// grow from one that failed to.
int EnsureFreeTriangles(TinNetwork* net, int needed) {
  while (net->triangles->freeCount < needed) {
    if (!(net->flags & TIN_POOL_MAY_GROW)) return TIN_NOT_ENOUGH_TRIANGLES;
    if (!GrowTrianglePool(net->triangles)) return TIN_NO_MORE_TRIANGLES;
  }
  return TIN_OK;
}

// The corners must be given counterclockwise. Neighbours and constraints start out empty and are
// the caller's to set, while the corners already point to the new triangle.
TinTriangle* MakeTriangle(TinNetwork* net, TinNode* a, TinNode* b, TinNode* c) {
  TinTrianglePool* pool = net->triangles;
  TinTriangle* t = pool->free;
  if (!t) return nullptr;
  pool->free = t->next;
  --pool->freeCount;
  *t = TinTriangle{};
  t->type = TIN_TRIANGLE_TAG;
  t->node[0] = a;
  t->node[1] = b;
  t->node[2] = c;
  t->stamp = -1;
  if (HasFrameCorner(t)) {
    t->flags = TIN_TRI_FRAME_LIST | TIN_TRI_FRAME_CORNER;
    ListAppend(pool->frame, t);
  } else {
    t->flags = TIN_TRI_MAIN;
    ListAppend(pool->main, t);
  }
  // The next walk can start here, which is near the next point when points come in a local order.
  pool->last = t;
  GridEnter(net->grid, t);
  a->triangle = b->triangle = c->triangle = t;
  return t;
}

// The grid and the list both read the flags, so these are cleared after them. Neighbours and
// corners are not told: the caller has to point them elsewhere.
void FreeTriangle(TinNetwork* net, TinTriangle* t) {
  TinTrianglePool* pool = net->triangles;
  GridLeave(net->grid, t);
  ListRemove(OwnList(pool, t), t);
  if (pool->last == t) pool->last = nullptr;
  t->flags = 0;
  t->stamp = -1;
  t->next = pool->free;
  pool->free = t;
  ++pool->freeCount;
}

// Ends a triangle's time as working and moves it to the front if a marked region had asked for
// that.
void PutBack(TinNetwork* net, TinTriangle* t) {
  t->flags &= static_cast<uint8_t>(~TIN_TRI_WORKING);
  if (t->flags & TIN_TRI_TO_HEAD) {
    TinList<TinTriangle>& list = OwnList(net->triangles, t);
    if (list.head != t) {
      ListRemove(list, t);
      ListPrepend(list, t);
    }
  }
}

void ReplaceNeighbour(TinTriangle* t, TinTriangle* from, TinTriangle* to) {
  // Null stands for the outside of the frame, where there is nothing to link.
  if (!t) return;
  const int i = NeighbourIndex(t, from);
  // The link was not mutual. The network is left as it is and the fault is reported, since there
  // is no slot to write to.
  if (i < 0) {
    Diagnostic("ERREUR MODIFICATION VOISINAGE\n");
    return;
  }
  t->neighbour[i] = to;
}

// Tells whether the shared edge u-v may be replaced by p-q, the corners opposite to it. With u
// (0,0), v (2,0), p (1,1) and q (1,-1) both tests give 2 and the flip is allowed. With q at (3,-1)
// the new edge runs through v, the first test gives 0, and the flip would make a flat triangle.
bool ConvexQuad(const TinTriangle* t, int i) {
  const TinTriangle* o = t->neighbour[i];
  if (!o) return false;
  const int j = NeighbourIndex(o, t);
  if (j < 0) return false;
  const TinNode* u = t->node[i];
  const TinNode* v = t->node[Next(i)];
  const TinNode* p = t->node[Prev(i)];
  const TinNode* q = o->node[Prev(j)];
  return Orient(p, q, v) > 0 && Orient(q, p, u) > 0;
}

// Turns the diagonal u-v into p-q and uses both records again, so pointers to them stay valid but
// name other corners. The caller must have checked that a neighbour exists, that the quadrilateral
// is convex and that the edge carries no constraint, as its bit is dropped.
void Flip(TinNetwork* net, TinTriangle* t, int i) {
  TinTriangle* o = t->neighbour[i];
  const int j = NeighbourIndex(o, t);
  TinNode* u = t->node[i];
  TinNode* v = t->node[Next(i)];
  TinNode* p = t->node[Prev(i)];
  TinNode* q = o->node[Prev(j)];
  TinTriangle* tn1 = t->neighbour[Next(i)];  // across v-p
  TinTriangle* tn2 = t->neighbour[Prev(i)];  // across p-u
  TinTriangle* on1 = o->neighbour[Next(j)];  // across u-q
  TinTriangle* on2 = o->neighbour[Prev(j)];  // across q-v
  // The four outer bits are read before the records are overwritten. They come back at new places:
  // t has p-u and u-q as edges 0 and 1, o has q-v and v-p.
  const uint8_t bvp = (t->constraints & EdgeBit(Next(i))) ? 1 : 0;
  const uint8_t bpu = (t->constraints & EdgeBit(Prev(i))) ? 1 : 0;
  const uint8_t buq = (o->constraints & EdgeBit(Next(j))) ? 1 : 0;
  const uint8_t bqv = (o->constraints & EdgeBit(Prev(j))) ? 1 : 0;
  // Both must leave the grid while their old corners still give the old cell.
  GridLeave(net->grid, t);
  GridLeave(net->grid, o);
  t->node[0] = p, t->node[1] = u, t->node[2] = q;
  t->neighbour[0] = tn2, t->neighbour[1] = on1, t->neighbour[2] = o;
  t->constraints = static_cast<uint8_t>(bpu | (buq << 1));
  o->node[0] = q, o->node[1] = v, o->node[2] = p;
  o->neighbour[0] = on2, o->neighbour[1] = tn1, o->neighbour[2] = t;
  o->constraints = static_cast<uint8_t>(bqv | (bvp << 1));
  // Two outer edges change hands: u-q passes from o to t and v-p from t to o. The other two keep
  // their triangle.
  ReplaceNeighbour(on1, o, t);
  ReplaceNeighbour(tn1, t, o);
  // u is no longer a corner of o, nor v of t, so their pointers have to be set again.
  u->triangle = t;
  p->triangle = t;
  v->triangle = o;
  q->triangle = o;
  UpdateListMembership(net->triangles, t);
  UpdateListMembership(net->triangles, o);
  GridEnter(net->grid, t);
  GridEnter(net->grid, o);
}

// Finds the triangle that has u followed by v, the one to the left of the edge; an outer border
// edge is therefore found in one direction only. It turns around u counterclockwise, and if that
// ends at the border it starts again and turns the other way.
bool FindEdge(TinNetwork* net, TinNode* u, TinNode* v, TinTriangle** out, int* index) {
  TinTriangle* start = u->triangle;
  if (!start || IndexOf(start, u) < 0) return false;
  // No ring can have more triangles than the network, so the bound stops the turn if damaged links
  // never lead back.
  const int bound = net->triangles->main.count + net->triangles->frame.count + 8;
  TinTriangle* t = start;
  for (int step = 0; t && step < bound; ++step) {
    const int i = IndexOf(t, u);
    if (i < 0) return false;
    if (t->node[Next(i)] == v) {
      *out = t;
      *index = i;
      return true;
    }
    t = t->neighbour[Prev(i)];
    // The full ring has been seen without v, so the other direction would show nothing new.
    if (t == start) return false;
  }
  t = start;
  for (int step = 0; t && step < bound; ++step) {
    const int i = IndexOf(t, u);
    if (i < 0) return false;
    if (t->node[Next(i)] == v) {
      *out = t;
      *index = i;
      return true;
    }
    t = t->neighbour[i];
  }
  return false;
}

// Lists the triangles around n counterclockwise. The result is false if the ring is open, as at a
// frame corner, and the vector then holds just the part that was reached.
bool Star(TinNetwork* net, TinNode* n, std::vector<TinTriangle*>& out) {
  out.clear();
  TinTriangle* start = n->triangle;
  if (!start || IndexOf(start, n) < 0) return false;
  const int bound = net->triangles->main.count + net->triangles->frame.count + 8;
  TinTriangle* t = start;
  for (int step = 0; step < bound; ++step) {
    out.push_back(t);
    const int i = IndexOf(t, n);
    t = t->neighbour[Prev(i)];
    if (!t || IndexOf(t, n) < 0) return false;
    if (t == start) return true;
  }
  return false;
}

// Flips edges until those reached fulfil the circle condition. The queue names edges by their
// nodes, not by triangles, because flips move edges between records; an edge that was flipped away
// meanwhile is not found and is skipped. Constraints stay as they are, and workingOnly keeps the
// flips within the flagged triangles.
bool Lawson(TinNetwork* net, std::vector<TinEdge>& queue, bool workingOnly) {
  // Each flip lowers the lifted surface, so the loop ends; the bound only guards against a
  // network damaged from outside.
  const int64_t triangles = net->triangles->main.count + net->triangles->frame.count;
  // For 100 triangles and 3 queued edges this allows 6400 + 48 + 1024 = 7472 rounds.
  int64_t budget = 64 * triangles + 16 * static_cast<int64_t>(queue.size()) + 1024;
  while (!queue.empty()) {
    if (--budget < 0) return false;
    const TinEdge e = queue.back();
    queue.pop_back();
    TinTriangle* t;
    int i;
    if (!FindEdge(net, e.first, e.second, &t, &i)) continue;
    if (t->constraints & EdgeBit(i)) continue;
    TinTriangle* o = t->neighbour[i];
    if (!o) continue;
    if (workingOnly && !((t->flags & TIN_TRI_WORKING) && (o->flags & TIN_TRI_WORKING))) continue;
    const int j = NeighbourIndex(o, t);
    if (j < 0) continue;
    TinNode* q = o->node[Prev(j)];
    // Four points on one circle give zero and are left alone; flipping them could go back and
    // forth without end.
    if (InCircle(t, X(q), Y(q)) <= 0) continue;
    if (!ConvexQuad(t, i)) continue;
    TinNode* u = t->node[i];
    TinNode* v = t->node[Next(i)];
    TinNode* p = t->node[Prev(i)];
    Flip(net, t, i);
    // The four outer sides of the quadrilateral now have a new triangle on one side, so they must
    // be tested again.
    queue.emplace_back(p, u);
    queue.emplace_back(u, q);
    queue.emplace_back(q, v);
    queue.emplace_back(v, p);
  }
  return true;
}

// Starts from the best hint there is: the fine cell, the coarse cell, the last triangle made, then
// the head of a list. From there it steps across an edge that has the point on its outer side
// until there is none.
TinTriangle* Locate(TinNetwork* net, double x, double y) {
  TinTrianglePool* pool = net->triangles;
  TinGrid* g = net->grid;
  TinTriangle* t = nullptr;
  if (g && !g->stale && g->cellW > 0.0f) {
    int coarse, fine;
    Cells(g, x, y, &coarse, &fine);
    if (coarse >= 0 && Usable(g->fine[fine]))
      t = g->fine[fine];
    else if (coarse >= 0 && Usable(g->coarse[coarse]))
      t = g->coarse[coarse];
  }
  if (!t && Usable(pool->last)) t = pool->last;
  if (!t) t = pool->main.head ? pool->main.head : pool->frame.head;
  if (!t) return nullptr;
  NewStamp(net);
  const int bound = pool->main.count + pool->frame.count + 8;
  TinTriangle* previous = nullptr;
  // The walk ends inside when it stops with every edge tested but the one it came in by, which
  // has the point on its inner side.
  bool inside = false;
  for (int step = 0; step < bound; ++step) {
    TinTriangle* next = nullptr;
    bool open = false;
    for (int e = 0; e < 3; ++e) {
      TinTriangle* nb = t->neighbour[e];
      // The edge just crossed has the point on its inner side, so testing it again is wasted work.
      if (nb && nb == previous) continue;
      if (OrientPoint(t->node[e], t->node[Next(e)], x, y) < 0) {
        if (nb) {
          next = nb;
          break;
        }
        // The point lies beyond the outer border at this edge, but another edge may still lead on,
        // so the loop continues.
        open = true;
      }
    }
    if (!next) {
      inside = !open;
      break;
    }
    previous = t;
    t = next;
  }
  if (inside || Contains(t, x, y)) return t;
  // A walk that cycles or ends outside: fall back to looking at every triangle.
  if (TinTriangle* found = Scan(pool->main, x, y)) return found;
  return Scan(pool->frame, x, y);
}

// The upper half of the state is a signature that tells a network from other memory; the lower
// half tells how far it is set up. An allocated network without TinInit is refused like a missing
// one.
int CheckNetwork(const TinNetwork* net) {
  if (!net || net->state == TIN_STATE_RELEASED) return TIN_NOT_ALLOCATED;
  if ((net->state & 0xffff0000u) != TIN_STATE_BITS) return TIN_BAD_STRUCTURE;
  if (net->state != TIN_STATE_INITIALISED) return TIN_NOT_ALLOCATED;
  return TIN_OK;
}

// Triangles set aside by a selection are not usable for a walk, so changes wait until the
// selection is restored.
int CheckChange(const TinNetwork* net) {
  if (net->nodes->working.count > 0) return TIN_NODES_SELECTED;
  if (net->triangles->working.count > 0) return TIN_TRIANGLES_SELECTED;
  return TIN_OK;
}

// For a node that no triangle uses, or will use after this call. Its flags are read for the right
// list before they are cleared.
void ReleaseNode(TinNetwork* net, TinNode* n) {
  TinNodePool* pool = net->nodes;
  ListRemove(n->flags & TIN_NODE_WORKING ? pool->working : pool->main, n);
  n->flags = 0;
  n->triangle = nullptr;
  n->next = pool->free;
  pool->free = n;
  ++pool->freeCount;
}

// Only the flag goes: triangles collected for a cavity have not left their list.
void ClearWorking(std::vector<TinTriangle*>& list) {
  for (TinTriangle* t : list) t->flags &= static_cast<uint8_t>(~TIN_TRI_WORKING);
  list.clear();
}

namespace {

// Splits the triangle (or, on an edge, the two triangles) holding p and restores the Delaunay
// property by flips: needs no more than four free triangles, whatever the neighbourhood.
int SplitInsert(TinNetwork* net, TinTriangle* t, TinNode* p) {
  const double px = X(p), py = Y(p);
  int onEdge = -1;
  // The point is known to lie in t, so a zero means that it lies on that edge and not merely on
  // its line. Points on a corner were refused before.
  for (int e = 0; e < 3; ++e)
    if (OrientPoint(t->node[e], t->node[Next(e)], px, py) == 0) onEdge = e;
  std::vector<TinEdge>& queue = net->scratch->lawson;
  queue.clear();
  if (onEdge < 0) {
    TinNode* a = t->node[0];
    TinNode* b = t->node[1];
    TinNode* c = t->node[2];
    TinTriangle* n0 = t->neighbour[0];
    TinTriangle* n1 = t->neighbour[1];
    TinTriangle* n2 = t->neighbour[2];
    const uint8_t bits = t->constraints, mark = t->mark;
    TinTriangle* t1 = MakeTriangle(net, a, b, p);
    TinTriangle* t2 = MakeTriangle(net, b, c, p);
    TinTriangle* t3 = MakeTriangle(net, c, a, p);
    t1->mark = t2->mark = t3->mark = mark;
    // The old outer edge becomes edge 0 in all three new triangles, so whichever bit it had turns
    // into the first one.
    t1->constraints = bits & TIN_EDGE_AB ? TIN_EDGE_AB : 0;
    t2->constraints = bits & TIN_EDGE_BC ? TIN_EDGE_AB : 0;
    t3->constraints = bits & TIN_EDGE_CA ? TIN_EDGE_AB : 0;
    t1->neighbour[0] = n0, t1->neighbour[1] = t2, t1->neighbour[2] = t3;
    t2->neighbour[0] = n1, t2->neighbour[1] = t3, t2->neighbour[2] = t1;
    t3->neighbour[0] = n2, t3->neighbour[1] = t1, t3->neighbour[2] = t2;
    ReplaceNeighbour(n0, t, t1);
    ReplaceNeighbour(n1, t, t2);
    ReplaceNeighbour(n2, t, t3);
    FreeTriangle(net, t);
    a->triangle = t1, b->triangle = t2, c->triangle = t3;
    queue.emplace_back(a, b);
    queue.emplace_back(b, c);
    queue.emplace_back(c, a);
  } else {
    TinTriangle* o = t->neighbour[onEdge];
    // A point on the outer border has no second triangle to split.
    if (!o) return TIN_LOCATION_IMPOSSIBLE;
    // InsertNode made sure of three free triangles, but here four are made before the old two are
    // freed. Nothing has changed yet, so returning is still possible.
    if (int rc = EnsureFreeTriangles(net, 4)) return rc;
    const int i = onEdge;
    const int j = NeighbourIndex(o, t);
    TinNode* a = t->node[i];
    TinNode* b = t->node[Next(i)];
    TinNode* c = t->node[Prev(i)];
    TinNode* d = o->node[Prev(j)];
    TinTriangle* tbc = t->neighbour[Next(i)];
    TinTriangle* tca = t->neighbour[Prev(i)];
    TinTriangle* oad = o->neighbour[Next(j)];
    TinTriangle* odb = o->neighbour[Prev(j)];
    const uint8_t cbc = t->constraints & EdgeBit(Next(i)) ? 1 : 0;
    const uint8_t cca = t->constraints & EdgeBit(Prev(i)) ? 1 : 0;
    const uint8_t cad = o->constraints & EdgeBit(Next(j)) ? 1 : 0;
    const uint8_t cdb = o->constraints & EdgeBit(Prev(j)) ? 1 : 0;
    const uint8_t tm = t->mark, om = o->mark;
    // The split edge is a-b, with c opposite to it in t and d in o. The two halves get no
    // constraint bit, since a point on a constraint has been refused by now.
    TinTriangle* t1 = MakeTriangle(net, a, p, c);
    TinTriangle* t2 = MakeTriangle(net, p, b, c);
    TinTriangle* t3 = MakeTriangle(net, b, p, d);
    TinTriangle* t4 = MakeTriangle(net, p, a, d);
    // The two sides may belong to different regions and keep their own marks.
    t1->mark = t2->mark = tm;
    t3->mark = t4->mark = om;
    t1->neighbour[0] = t4, t1->neighbour[1] = t2, t1->neighbour[2] = tca;
    t1->constraints = static_cast<uint8_t>(cca << 2);
    t2->neighbour[0] = t3, t2->neighbour[1] = tbc, t2->neighbour[2] = t1;
    t2->constraints = static_cast<uint8_t>(cbc << 1);
    t3->neighbour[0] = t2, t3->neighbour[1] = t4, t3->neighbour[2] = odb;
    t3->constraints = static_cast<uint8_t>(cdb << 2);
    t4->neighbour[0] = t1, t4->neighbour[1] = oad, t4->neighbour[2] = t3;
    t4->constraints = static_cast<uint8_t>(cad << 1);
    ReplaceNeighbour(tca, t, t1);
    ReplaceNeighbour(tbc, t, t2);
    ReplaceNeighbour(odb, o, t3);
    ReplaceNeighbour(oad, o, t4);
    FreeTriangle(net, t);
    FreeTriangle(net, o);
    a->triangle = t1, b->triangle = t2, c->triangle = t1, d->triangle = t3, p->triangle = t1;
    // Only the outer edges can break the circle condition at first; Lawson queues further ones as
    // it flips.
    queue.emplace_back(c, a);
    queue.emplace_back(b, c);
    queue.emplace_back(a, d);
    queue.emplace_back(d, b);
  }
  Lawson(net, queue, false);
  return TIN_OK;
}

}  // namespace

namespace {

// Nodes from outside the batch rank below all of its points.
int32_t Rank(const TinNode* n) { return (n->flags & kNodeInBatch) ? n->user : -1; }

// Whether p, exactly on the circumcircle of t, counts as inside, for a batch: as if each point
// were lifted a little below its circle, the higher its rank the more (a symbolic perturbation).
// The point of highest rank decides, so the result does not depend on the order the batch takes
// the points in: each set of cocircular points is fanned from the one of highest rank.
bool RankedTieInside(const TinTriangle* t, const TinNode* p, double px, double py) {
  // Corners by falling rank; -1 stands for p.
  int order[4] = {-1, 0, 1, 2};
  auto rank = [&](int k) { return k < 0 ? Rank(p) : Rank(t->node[k]); };
  std::sort(order, order + 4, [&](int a, int b) { return rank(a) > rank(b); });
  for (int k : order) {
    if (k < 0) return true;
    const double o = OrientPoint(t->node[Next(k)], t->node[Prev(k)], px, py);
    if (o != 0) return o < 0;
  }
  return true;
}

}  // namespace

// Takes the coordinates either as values or, if value is null, by reference. Refusals come before
// the triangles are altered, and the node taken from the pool is given back, so a failed call
// leaves the triangulation as it was. A journal records what UndoInsertion needs; a rank of 0 or
// more marks a batch point.
int InsertNode(TinNetwork* net, TinNode** out, const float* value, float* const* ref,
               TinInsertionJournal* journal, int32_t rank) {
  if (journal) journal->valid = false;
  const float x = value ? value[0] : *ref[0];
  const float y = value ? value[1] : *ref[1];
  // The negated form also refuses NaN.
  if (!(net->xMin <= x && x <= net->xMax && net->yMin <= y && y <= net->yMax))
    return TIN_OUT_OF_LIMITS;
  if (int rc = CheckChange(net)) return rc;
  // A batch leaves the grid stale on purpose; the first single insertion after it fills the grid
  // again.
  if (!net->scratch->batch) GridRebuild(net);
  TinNode* p = TakeNode(net);
  if (!p) return TIN_NO_MORE_NODES;
  if (value) {
    p->coord.value[0] = value[0], p->coord.value[1] = value[1], p->coord.value[2] = value[2];
  } else {
    p->flags |= TIN_NODE_BY_REFERENCE;
    p->coord.ref[0] = ref[0], p->coord.ref[1] = ref[1], p->coord.ref[2] = ref[2];
  }
  if (rank >= 0) {
    // The rank stays in the node's user field after the batch, where TinCollectRegionUsers can
    // read it.
    p->user = rank;
    p->flags |= kNodeInBatch;
  }
  const double px = x, py = y;
  TinTriangle* t = Locate(net, px, py);
  if (!t) {
    ReleaseNode(net, p);
    return TIN_LOCATION_IMPOSSIBLE;
  }
  if (t->mark == TIN_MARK_FORBIDDEN) {
    ReleaseNode(net, p);
    return TIN_FORBIDDEN_AREA;
  }
  // Three are enough for the plainest split, the way out when the fan cannot be built.
  if (int rc = EnsureFreeTriangles(net, 3)) {
    ReleaseNode(net, p);
    return rc;
  }

  TinScratch* s = net->scratch;
  std::vector<TinTriangle*>& cavity = s->triangles;
  std::vector<TinBoundaryEdge>& boundary = s->boundary;
  cavity.clear();
  boundary.clear();
  // Two marks work together: the stamp says that a triangle has been tested, the working flag that
  // it belongs to the cavity.
  const int32_t stamp = NewStamp(net);
  const double tol2 = static_cast<double>(net->tolerance) * net->tolerance;
  const bool coincidence = !(net->flags & TIN_SKIP_COINCIDENCE);
  int refusal = TIN_OK;
  TinNode* existing = nullptr;
  try {
    t->stamp = stamp;
    t->flags |= TIN_TRI_WORKING;
    cavity.push_back(t);
    // The cavity grows while it is read, hence the index: an iterator would not survive a
    // push_back.
    for (size_t k = 0; k < cavity.size() && refusal == TIN_OK; ++k) {
      TinTriangle* c = cavity[k];
      for (int e = 0; e < 3; ++e) {
        TinNode* corner = c->node[e];
        const double dx = X(corner) - px, dy = Y(corner) - py;
        const double d2 = dx * dx + dy * dy;
        // An exact coincidence is refused even without the test: it would make a flat triangle.
        if (d2 == 0.0 || (coincidence && d2 < tol2)) {
          refusal = TIN_NODE_EXISTS;
          // Handed back through out, so the caller can go on with the node that is already there.
          existing = corner;
          break;
        }
      }
      if (refusal) break;
      for (int e = 0; e < 3; ++e) {
        TinNode* u = c->node[e];
        TinNode* v = c->node[Next(e)];
        TinTriangle* nb = c->neighbour[e];
        // The cavity does not spread across a constraint, whatever the circle beyond it says. This
        // keeps the constrained edge in the network.
        if (c->constraints & EdgeBit(e)) {
          if (SquaredDistanceToSegment(px, py, X(u), Y(u), X(v), Y(v)) < tol2 ||
              OnSegment(u, v, px, py)) {
            refusal = TIN_NODE_ON_CONSTRAINT;
            break;
          }
          boundary.push_back({u, v, nb, c, 1, c->mark});
        } else if (nb && nb->stamp != stamp) {
          // Stamped before the test, so its circle is computed once however many cavity triangles
          // touch it.
          nb->stamp = stamp;
          const double inCircle = InCircle(nb, px, py);
          // Without a rank a point exactly on the circle opens the triangle; within a batch the
          // ranks decide.
          if (inCircle > 0 || (inCircle == 0 && (rank < 0 || RankedTieInside(nb, p, px, py)))) {
            nb->flags |= TIN_TRI_WORKING;
            cavity.push_back(nb);
          } else {
            boundary.push_back({u, v, nb, c, 0, c->mark});
          }
        } else if (!nb || !(nb->flags & TIN_TRI_WORKING)) {
          // Either there is nothing beyond the edge, or the neighbour was tested from another side
          // and left out. Such a triangle can border the cavity on two edges and must be listed
          // for both.
          boundary.push_back({u, v, nb, c, 0, c->mark});
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // The flags and the node are put back before the exception leaves, so the network stays
    // usable.
    ClearWorking(cavity);
    ReleaseNode(net, p);
    RaiseOutOfMemory();
  }
  if (refusal) {
    ClearWorking(cavity);
    ReleaseNode(net, p);
    if (refusal == TIN_NODE_EXISTS && out) *out = existing;
    return refusal;
  }

  const size_t k = cavity.size();
  bool split = false;
  // The fan takes k + 2 triangles while the k old ones are still held. With k = 4 and 6 free ones
  // the split is chosen, with 7 the fan.
  if (static_cast<int>(k) + 2 >= FreeTriangleCount(net)) {
    Diagnostic("ECONOMIC !!!...\n");
    split = true;
  }
  // A cavity that is not a disk seen whole from the new node would give flat or overlapping
  // fans; exact predicates should never produce one, but splitting is always safe.
  if (!split && boundary.size() != k + 2) split = true;
  // Checked for every edge, because a point on or behind one of them would give a flat or reversed
  // triangle.
  if (!split)
    for (const TinBoundaryEdge& b : boundary)
      if (OrientPoint(b.u, b.v, px, py) <= 0) {
        split = true;
        break;
      }
  if (split) {
    ClearWorking(cavity);
    // The journal stays invalid on this path, so such an insertion cannot be taken back with it.
    const int rc = SplitInsert(net, t, p);
    if (rc) {
      ReleaseNode(net, p);
      return rc;
    }
  } else {
    if (journal) {
      try {
        // Memory is taken now, while the network is still unchanged and a failure can be undone.
        journal->saved.resize(k);
      } catch (const std::bad_alloc&) {
        ClearWorking(cavity);
        ReleaseNode(net, p);
        RaiseOutOfMemory();
      }
      for (size_t j = 0; j < k; ++j) {
        TinTriangle* c = cavity[j];
        TinInsertionJournal::Saved& saved = journal->saved[j];
        saved.user = c->user;
        saved.constraints = c->constraints;
        saved.mark = c->mark;
        // MakeTriangle will set the list flags again from the corners, so the wish to stand at the
        // head is the one flag worth keeping.
        saved.flags = c->flags & TIN_TRI_TO_HEAD;
        for (int e = 0; e < 3; ++e) {
          saved.node[e] = c->node[e];
          saved.inner[e] = -1;
        }
        // For the moment user holds the triangle's place in the cavity, so that links inside it
        // can be saved as indices. The real value is in the journal already.
        c->user = static_cast<int32_t>(j);  // the record is freed below
      }
      for (size_t j = 0; j < k; ++j)
        for (int e = 0; e < 3; ++e) {
          // A link that stays -1 marks an edge on the border of the cavity, whose outer triangle
          // UndoInsertion has to look up.
          const TinTriangle* nb = cavity[j]->neighbour[e];
          if (nb && (nb->flags & TIN_TRI_WORKING) && !(cavity[j]->constraints & EdgeBit(e)))
            journal->saved[j].inner[e] = nb->user;
        }
      journal->node = p;
      journal->altitudeMin = net->altitudeMin;
      journal->altitudeMax = net->altitudeMax;
    }
    for (TinBoundaryEdge& b : boundary) {
      // Edge 0 is the border edge, edge 1 runs from v to the new node and edge 2 from there back
      // to u. The old triangles are still in place because ReplaceNeighbour searches for them in
      // the outer ones.
      TinTriangle* f = MakeTriangle(net, b.u, b.v, p);
      f->mark = b.mark;
      f->constraints = b.constraint ? TIN_EDGE_AB : 0;
      f->neighbour[0] = b.outer;
      ReplaceNeighbour(b.outer, b.old, f);
      b.old = f;
    }
    if (journal) {
      journal->fanCount = boundary.size();
      journal->valid = true;
    }
    // First each fan triangle is noted at the node where its border edge starts. The one that
    // follows it around p is then simply the one noted at v, without a search. The two loops
    // cannot be merged, as the second reads notes from the whole border.
    for (const TinBoundaryEdge& b : boundary) b.u->triangle = b.old;
    for (const TinBoundaryEdge& b : boundary) {
      TinTriangle* next = b.v->triangle;
      b.old->neighbour[1] = next;
      next->neighbour[2] = b.old;
    }
    for (TinTriangle* c : cavity) FreeTriangle(net, c);
    cavity.clear();
    p->triangle = boundary.front().old;
  }
  const float altitude = TinNodeAltitude(p);
  // The range only widens here; the journal holds the earlier one.
  net->altitudeMin = std::min(net->altitudeMin, altitude);
  net->altitudeMax = std::max(net->altitudeMax, altitude);
  if (out) *out = p;
  return TIN_OK;
}

// Takes back an insertion recorded in the journal, newest first if there are several. The checks
// come before the first change, so false leaves the triangulation untouched. The journal is spent
// either way.
bool UndoInsertion(TinNetwork* net, TinInsertionJournal& journal) {
  if (!journal.valid) return false;
  journal.valid = false;
  // Records may have been reused by later insertions that were taken back already, so the
  // triangles are found again by their corners.
  std::vector<TinTriangle*>& fans = net->scratch->stack;
  // A different number of triangles around the node means that the fan has been altered since.
  if (!Star(net, journal.node, fans) || fans.size() != journal.fanCount) return false;
  // The slot in the outer triangle is noted now: the fan records are reused below.
  struct Link {
    TinTriangle* outer;
    int slot;
  };
  std::vector<std::array<Link, 3>> links(journal.saved.size());
  for (size_t j = 0; j < journal.saved.size(); ++j) {
    const TinInsertionJournal::Saved& saved = journal.saved[j];
    for (int e = 0; e < 3; ++e) {
      links[j][e] = {nullptr, -1};
      if (saved.inner[e] >= 0) continue;
      TinNode* u = saved.node[e];
      TinNode* v = saved.node[Next(e)];
      TinTriangle* fan;
      int i;
      // The triangle on the inner side of a border edge must still be one of the fan.
      if (!FindEdge(net, u, v, &fan, &i) || IndexOf(fan, journal.node) < 0) return false;
      TinTriangle* outer = fan->neighbour[i];
      const int slot = outer ? NeighbourIndex(outer, fan) : -1;
      if (outer && slot < 0) return false;
      links[j][e] = {outer, slot};
    }
  }
  // The fan has two triangles more than the cavity had, so freeing it first gives MakeTriangle all
  // the records it needs.
  for (TinTriangle* f : fans) FreeTriangle(net, f);
  fans.clear();
  std::vector<TinTriangle*>& made = net->scratch->triangles;
  made.clear();
  for (const TinInsertionJournal::Saved& saved : journal.saved) {
    TinTriangle* t = MakeTriangle(net, saved.node[0], saved.node[1], saved.node[2]);
    t->constraints = saved.constraints;
    t->mark = saved.mark;
    t->user = saved.user;
    t->flags |= saved.flags;
    made.push_back(t);
  }
  for (size_t j = 0; j < made.size(); ++j) {
    const TinInsertionJournal::Saved& saved = journal.saved[j];
    for (int e = 0; e < 3; ++e) {
      if (saved.inner[e] >= 0) {
        // The triangles are made in the order of the journal, so a saved index leads straight to
        // the right one.
        made[j]->neighbour[e] = made[static_cast<size_t>(saved.inner[e])];
      } else {
        made[j]->neighbour[e] = links[j][e].outer;
        if (links[j][e].outer) links[j][e].outer->neighbour[links[j][e].slot] = made[j];
      }
    }
  }
  for (TinTriangle* t : made)
    for (TinNode* c : t->node) c->triangle = t;
  made.clear();
  journal.node->triangle = nullptr;
  // The node's record is free from here on, and a pointer the caller kept must not be used.
  ReleaseNode(net, journal.node);
  net->altitudeMin = journal.altitudeMin;
  net->altitudeMax = journal.altitudeMax;
  return true;
}

}  // namespace tin

// Interface -----------------------------------------------------------------------------------

const char* TinResultText(int code) {
  // An unknown code gives an empty text, not null, so the result can be printed directly.
  if (code < 0 || code >= TIN_RESULT_COUNT) return "";
  return kTexts[code];
}

// Null brings back the default for that function. Memory is released with whatever function is set
// at that time, so a change belongs where no network exists.
void TinSetAllocator(void* (*allocate)(size_t), void (*release)(void*)) {
  g_allocate = allocate ? allocate : DefaultAllocate;
  g_release = release ? release : DefaultRelease;
}

// The sum of what has been requested since the start, not what is in use now.
uint64_t TinAllocatedBytes() { return g_bytes.load(); }

void TinSetDiagnosticSink(void (*sink)(const char* text)) { g_sink = sink; }

// The handle must point to a null pointer. The network it receives is still without limits, and
// TinInit has to follow before nodes can be inserted.
int TinAllocate(TinNetwork** handle, int32_t capacity, int32_t gridSize) {
  if (!handle) return TIN_BAD_STRUCTURE;
  if (*handle) {
    if (((*handle)->state & 0xffff0000u) != TIN_STATE_BITS) return TIN_BAD_STRUCTURE;
    return TIN_ALREADY_EXISTS;
  }
  if (gridSize <= 0 || gridSize > 4096) return TIN_BAD_GRID_SIZE;
  // At the largest capacity, 67,108,864, the triangle count 2 * capacity + 10 still fits in 32
  // bits.
  if (capacity <= 0 || capacity > (1 << 26)) return TIN_NO_MORE_NODES;
  TinNetwork* net = static_cast<TinNetwork*>(Allocate(sizeof(TinNetwork)));
  if (!net) return TIN_NO_MEMORY;
  *net = TinNetwork{};
  net->state = TIN_STATE_ALLOCATED;
  bool ok = true;
  net->scratch = new (std::nothrow) TinScratch;
  ok = net->scratch != nullptr;
  if (ok) {
    try {
      net->scratch->triangles.reserve(256);
      net->scratch->stack.reserve(256);
      net->scratch->boundary.reserve(256);
      net->scratch->edges.reserve(256);
      net->scratch->newEdges.reserve(256);
      net->scratch->lawson.reserve(256);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // From here each allocation is tried only if the ones before it succeeded, and a single exit
  // cleans up whatever exists.
  net->nodes = ok ? static_cast<TinNodePool*>(Allocate(sizeof(TinNodePool))) : nullptr;
  if (net->nodes) {
    *net->nodes = TinNodePool{};
    net->nodes->size = capacity;
    net->nodes->blocks = NewBlock<TinNode>(capacity);
  }
  ok = net->nodes && net->nodes->blocks;
  net->triangles = ok ? static_cast<TinTrianglePool*>(Allocate(sizeof(TinTrianglePool))) : nullptr;
  if (net->triangles) {
    *net->triangles = TinTrianglePool{};
    // The frame starts with 2 triangles and each node adds 2. A capacity of 1000 thus ends with
    // 2002 triangles in 2010 records, the rest being room to work in.
    net->triangles->size = 2 * capacity + 10;
    net->triangles->blocks = NewBlock<TinTriangle>(2 * capacity + 10);
  }
  ok = ok && net->triangles && net->triangles->blocks;
  net->grid = ok ? static_cast<TinGrid*>(Allocate(sizeof(TinGrid))) : nullptr;
  if (net->grid) {
    *net->grid = TinGrid{};
    net->grid->n = gridSize;
    const size_t cells = static_cast<size_t>(gridSize) * gridSize;
    net->grid->coarse = static_cast<TinTriangle**>(Allocate(cells * sizeof(TinTriangle*)));
    net->grid->fine = static_cast<TinTriangle**>(Allocate(4 * cells * sizeof(TinTriangle*)));
    net->triangles->grid = net->grid;
  }
  ok = ok && net->grid && net->grid->coarse && net->grid->fine;
  if (!ok) {
    ReleaseNetwork(net);
    return TIN_NO_MEMORY;
  }
  std::fill_n(net->grid->coarse, static_cast<size_t>(gridSize) * gridSize, nullptr);
  std::fill_n(net->grid->fine, 4 * static_cast<size_t>(gridSize) * gridSize, nullptr);
  ResetNodePool(net->nodes);
  ResetTrianglePool(net->triangles);
  net->scratch->pristine = true;
  *handle = net;
  return TIN_OK;
}

// Clears the caller's pointer, so a second call reports that the network is free already. Node and
// triangle pointers become invalid with it.
int TinFree(TinNetwork** handle) {
  if (!handle || !*handle || (*handle)->state == TIN_STATE_RELEASED) return TIN_ALREADY_FREE;
  if (((*handle)->state & 0xffff0000u) != TIN_STATE_BITS) return TIN_BAD_STRUCTURE;
  ReleaseNetwork(*handle);
  *handle = nullptr;
  return TIN_OK;
}

int TinInit(TinNetwork* net, float xMin, float yMin, float xMax, float yMax, float tolerance) {
  if (!(xMax > xMin && yMax > yMin)) return TIN_BAD_LIMITS;
  if (!net || net->state == TIN_STATE_RELEASED) return TIN_NOT_ALLOCATED;
  if ((net->state & 0xffff0000u) != TIN_STATE_BITS) return TIN_BAD_STRUCTURE;
  const float w = xMax - xMin, h = yMax - yMin;
  // The frame corners lie three widths outside the limits, so that distance has to be
  // representable as well.
  if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(3.0f * w) ||
      !std::isfinite(3.0f * h))
    return TIN_BAD_LIMITS;
  // Pools fresh from TinAllocate are empty already: a pass over them would only cost time.
  if (!net->scratch->pristine) {
    ResetNodePool(net->nodes);
    ResetTrianglePool(net->triangles);
  }
  net->scratch->pristine = false;
  TinGrid* g = net->grid;
  const size_t cells = static_cast<size_t>(g->n) * g->n;
  std::fill_n(g->coarse, cells, nullptr);
  std::fill_n(g->fine, 4 * cells, nullptr);
  g->stale = false;
  // A margin of a thousandth of a cell keeps points on the upper limits inside the grid. For a
  // width of 1000 and n = 30 it is 0.033, and xMax falls at about 29.999 cells, still below 30.
  const double mx = static_cast<double>(w) / (g->n * 1000.0);
  const double my = static_cast<double>(h) / (g->n * 1000.0);
  g->x0 = static_cast<float>(xMin - mx);
  g->y0 = static_cast<float>(yMin - my);
  g->cellW = static_cast<float>((w + 2.0 * mx) / g->n);
  g->cellH = static_cast<float>((h + 2.0 * my) / g->n);
  g->invW = 1.0 / g->cellW;
  g->invH = 1.0 / g->cellH;

  // Limits of 0 to 1000 put the corners at -3000 and 4000, in counterclockwise order.
  const float fx[4] = {xMin - 3 * w, xMax + 3 * w, xMax + 3 * w, xMin - 3 * w};
  const float fy[4] = {yMin - 3 * h, yMin - 3 * h, yMax + 3 * h, yMax + 3 * h};
  for (int i = 0; i < 4; ++i) {
    // The corners live in the network itself, so they use up none of the node capacity.
    TinNode& n = net->frame[i];
    n = TinNode{};
    n.type = TIN_NODE_TAG;
    n.flags = TIN_NODE_FRAME;
    n.coord.value[0] = fx[i];
    n.coord.value[1] = fy[i];
    n.coord.value[2] = 0.0f;
  }
  // Both triangles have the diagonal between corners 1 and 3 as their last edge, so slot 2 links
  // them to each other.
  TinTriangle* t1 = MakeTriangle(net, &net->frame[0], &net->frame[1], &net->frame[2]);
  TinTriangle* t2 = MakeTriangle(net, &net->frame[2], &net->frame[3], &net->frame[0]);
  if (!t1 || !t2) {
    net->state = TIN_STATE_ALLOCATED;
    return TIN_INIT_IMPOSSIBLE;
  }
  t1->mark = t2->mark = TIN_MARK_FRAME;
  t1->neighbour[2] = t2;  // across corner 3 - corner 1
  t2->neighbour[2] = t1;  // across corner 1 - corner 3
  net->frame[0].triangle = t1;
  net->frame[1].triangle = t1;
  net->frame[2].triangle = t2;
  net->frame[3].triangle = t2;
  net->xMin = xMin, net->yMin = yMin, net->xMax = xMax, net->yMax = yMax;
  // The range starts as a sliver around zero, so its width is positive even before the first node.
  // Altitudes that all lie at 50 leave a range from just below 0 to 50.
  net->altitudeMin = -1e-5f;
  net->altitudeMax = 1e-5f;
  // Zero keeps the tolerance set before.
  if (tolerance != 0.0f) net->tolerance = tolerance;
  // Set last, since CheckNetwork lets other calls in from this moment.
  net->state = TIN_STATE_INITIALISED;
  return TIN_OK;
}

int TinInsertNode(TinNetwork* net, TinNode** node, float x, float y, float altitude) {
  if (int rc = CheckNetwork(net)) return rc;
  if (!std::isfinite(x) || !std::isfinite(y)) return TIN_OUT_OF_LIMITS;
  const float value[3] = {x, y, altitude};
  return GuardMemory([&] { return InsertNode(net, node, value, nullptr); });
}

// The node keeps the three addresses, not copies, so the floats must live as long as the node
// does. Moving x or y later would leave the triangles around it wrong.
int TinInsertNodeRef(TinNetwork* net, TinNode** node, float* x, float* y, float* altitude) {
  if (int rc = CheckNetwork(net)) return rc;
  if (!x || !y || !altitude) return TIN_NODE_DOES_NOT_EXIST;
  if (!std::isfinite(*x) || !std::isfinite(*y)) return TIN_OUT_OF_LIMITS;
  float* const ref[3] = {x, y, altitude};
  return GuardMemory([&] { return InsertNode(net, node, nullptr, ref); });
}

namespace {

// Steps of the Hilbert curve, two levels at a time: from the curve's orientation so far (bit 0:
// x and y swapped, bit 1: both inverted) and two bits each of x and y, the four bits of the
// position and the next orientation.
struct HilbertSteps {
  uint8_t position[4][16];
  uint8_t next[4][16];
  HilbertSteps() {
    // One level of the curve: quadrants are numbered 0 for (0,0), 1 for (0,1), 2 for (1,1) and 3
    // for (1,0). The two lower ones turn the curve, so they change the orientation for the level
    // below.
    auto level = [](int state, int bx, int by, int* quadrant) {
      int rx = bx, ry = by;
      if (state & 1) std::swap(rx, ry);
      if (state & 2) rx ^= 1, ry ^= 1;
      *quadrant = (3 * rx) ^ ry;
      if (ry == 0) {
        if (rx == 1) state ^= 2;
        state ^= 1;
      }
      return state;
    };
    for (int state = 0; state < 4; ++state)
      for (int bits = 0; bits < 16; ++bits) {
        // For state 0 with x = 2 and y = 3 the upper bits give quadrant 2 and the lower ones
        // quadrant 1, so the position is (2 << 2) | 1 = 9 and the state stays 0.
        const int x = bits & 3, y = bits >> 2;
        int high, low;
        const int middle = level(state, x >> 1, y >> 1, &high);
        this->next[state][bits] = static_cast<uint8_t>(level(middle, x & 1, y & 1, &low));
        position[state][bits] = static_cast<uint8_t>((high << 2) | low);
      }
  }
};

// Position of (x, y) along a Hilbert curve over a 65536 x 65536 grid.
uint32_t HilbertKey(uint32_t x, uint32_t y) {
  static const HilbertSteps steps;
  uint32_t d = 0;
  int state = 0;
  // Eight steps take two bits of x and y each and add four bits to the key, which fills its 32
  // bits.
  for (int shift = 14; shift >= 0; shift -= 2) {
    const int bits = static_cast<int>(((x >> shift) & 3) | (((y >> shift) & 3) << 2));
    d = (d << 4) | steps.position[state][bits];
    state = steps.next[state][bits];
  }
  return d;
}

uint32_t GridCoordinate(float v, float lo, float hi) {
  const double f = (static_cast<double>(v) - lo) / (static_cast<double>(hi) - lo);
  // NaN ends here as well. Such points still get a key, and the insertion loop refuses them later.
  if (!(f > 0.0)) return 0;
  if (f >= 1.0) return 0xffff;
  return static_cast<uint32_t>(f * 65535.0);
}

// Which round of a batch a point joins: about half of the points the last round, a quarter the
// one before, and so on, the first round holding at least some 64. A hash of the index stands
// in for a shuffle, so the order is repeatable and costs no pass over the points.
uint32_t BatchRound(uint32_t index, uint32_t rounds) {
  uint32_t h = index * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x85EBCA77u;
  h ^= h >> 13;
  // The number of trailing zeros is 0 for half of all hashes, 1 for a quarter, and so on. With 5
  // rounds, 0 zeros means round 5, 1 means round 4, and 5 or more mean round 0. A hash of 0 is
  // treated apart because the builtin is undefined for it.
  const uint32_t zeros = h == 0 ? 32 : static_cast<uint32_t>(__builtin_ctz(h));
  return zeros >= rounds ? 0 : rounds - zeros;
}

// Sorts records by the bits of their 64-bit key from `lowBit` up, keeping the given order among
// equal keys: three to five passes of a counting sort, linear where a comparison sort is not.
template <typename Record>
void SortByKeyAbove(std::vector<Record>& records, int lowBit) {
  constexpr int kDigitBits = 13;
  std::vector<Record> other;
  try {
    other.resize(records.size());
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory();
  }
  std::vector<uint32_t> counts(size_t{1} << kDigitBits);
  // From bit 27 the digits start at 27, 40 and 53, three passes. The lowest digit goes first, and
  // each pass keeps the order of equal digits, so the highest digit decides in the end.
  for (int shift = lowBit; shift < 64; shift += kDigitBits) {
    std::fill(counts.begin(), counts.end(), 0u);
    const uint64_t mask = (uint64_t{1} << kDigitBits) - 1;
    for (const Record& r : records) ++counts[(r.key >> shift) & mask];
    // If the first record's digit is shared by all, the pass would change nothing and is skipped.
    if (counts[(records.empty() ? 0 : records[0].key >> shift) & mask] == records.size()) continue;
    uint32_t start = 0;
    // Turns counts into start positions: 2, 0, 3 becomes 0, 2, 2.
    for (uint32_t& c : counts) {
      const uint32_t n = c;
      c = start;
      start += n;
    }
    for (const Record& r : records) other[counts[(r.key >> shift) & mask]++] = r;
    records.swap(other);
  }
}

}  // namespace

// Inserts the points in an order of its own but reports in the caller's: codes[i] and nodes[i]
// belong to point i, and either array may be null. A refused point does not stop the others and
// shows in its code alone, not in the return value.
int TinInsertNodeArray(TinNetwork* net, int32_t count, float* x, float* y, float* altitude,
                       size_t strideBytes, bool byReference, TinNode** nodes, int* codes) {
  if (int rc = CheckNetwork(net)) return rc;
  if (int rc = CheckChange(net)) return rc;
  if (count < 0 || (count > 0 && (!x || !y || !altitude))) return TIN_NODE_DOES_NOT_EXIST;
  // The stride is in bytes, so the coordinates may be members of larger records.
  auto at = [strideBytes](float* base, int32_t i) {
    return reinterpret_cast<float*>(reinterpret_cast<char*>(base) +
                                    strideBytes * static_cast<size_t>(i));
  };
  // Rounds of growing size, each along the curve: the first points spread over the whole domain,
  // so later ones land inside the network instead of next to the far frame, whose huge
  // circumcircles would make every cavity large. The coordinates travel with the keys, so the
  // insertion loop reads memory in order.
  struct Entry {
    uint64_t key;
    float x, y;
  };
  std::vector<Entry> order;
  try {
    order.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory();
  }
  // Doubles from 128 while the count allows it: 3000 points give 5 rounds, the first with about
  // 3000 / 32, some 94 points.
  uint32_t rounds = 0;
  while ((static_cast<int64_t>(64) << (rounds + 1)) <= count) ++rounds;
  for (int32_t i = 0; i < count; ++i) {
    const float px = *at(x, i), py = *at(y, i);
    const uint64_t curve = HilbertKey(GridCoordinate(px, net->xMin, net->xMax),
                                      GridCoordinate(py, net->yMin, net->yMax));
    const uint64_t round = BatchRound(static_cast<uint32_t>(i), rounds);
    // Round, then place on the curve, then index (the order the sort keeps among equals).
    order[static_cast<size_t>(i)] = {(round << 59) | (curve << 27) | static_cast<uint64_t>(i),
                                     px, py};
  }
  // The index in the low 27 bits need not be sorted: the entries were filled in that order and the
  // sort keeps it.
  SortByKeyAbove(order, 27);
  // Walks need no grid while the batch runs: the curve puts each point next to the last triangle
  // made. The grid is entered afresh when an insertion next needs it.
  if (net->grid) net->grid->stale = true;
  std::vector<TinNode*>& batchNodes = net->scratch->batchNodes;
  batchNodes.clear();
  try {
    batchNodes.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    RaiseOutOfMemory();
  }
  net->scratch->batch = true;
  // Runs on every way out, exceptions included. A batch flag left standing would keep later
  // insertions from rebuilding the grid, and node flags left standing would give old nodes a rank
  // in the next batch.
  struct BatchEnd {
    TinNetwork* net;
    ~BatchEnd() {
      net->scratch->batch = false;
      for (TinNode* n : net->scratch->batchNodes) n->flags &= static_cast<uint8_t>(~kNodeInBatch);
      net->scratch->batchNodes.clear();
    }
  } batchEnd{net};
  return GuardMemory([&] {
    constexpr uint64_t kIndexMask = (uint64_t(1) << 27) - 1;
    // The altitudes are read in the caller's order, far apart: ask for them a few points ahead.
    constexpr size_t kAhead = 16;
    for (size_t k = 0; k < order.size(); ++k) {
      const Entry& entry = order[k];
      if (k + kAhead < order.size())
        __builtin_prefetch(at(altitude, static_cast<int32_t>(order[k + kAhead].key & kIndexMask)));
      // The low bits of the key lead back to the caller's point.
      const int32_t i = static_cast<int32_t>(entry.key & kIndexMask);
      TinNode* node = nullptr;
      int rc;
      if (!std::isfinite(entry.x) || !std::isfinite(entry.y)) {
        rc = TIN_OUT_OF_LIMITS;
      } else if (byReference) {
        float* const ref[3] = {at(x, i), at(y, i), at(altitude, i)};
        // The caller's index is the rank, so ties on a circle are settled the same way whatever
        // order the curve gives.
        rc = InsertNode(net, &node, nullptr, ref, nullptr, i);
      } else {
        const float value[3] = {entry.x, entry.y, *at(altitude, i)};
        rc = InsertNode(net, &node, value, nullptr, nullptr, i);
      }
      if (rc == TIN_OK) batchNodes.push_back(node);
      if (codes) codes[i] = rc;
      // A point that coincides with an earlier one gets that node, so several entries can hold the
      // same pointer. Other refusals give null.
      if (nodes) nodes[i] = (rc == TIN_OK || rc == TIN_NODE_EXISTS) ? node : nullptr;
    }
    return TIN_OK;
  });
}

// Does not rebuild a stale grid, so after a batch the walk starts from the last triangle made
// until a single insertion has refreshed it. The triangle argument may be null if only the code
// matters.
int TinLocate(TinNetwork* net, TinTriangle** triangle, float x, float y, float) {
  if (int rc = CheckNetwork(net)) return rc;
  if (!(net->xMin <= x && x <= net->xMax && net->yMin <= y && y <= net->yMax))
    return TIN_OUT_OF_LIMITS;
  TinTriangle* t = Locate(net, x, y);
  if (!t) return TIN_LOCATION_IMPOSSIBLE;
  if (triangle) *triangle = t;
  return TIN_OK;
}

namespace {

// Gives `visit` every triangle reachable from t without crossing a constraint or a triangle that
// carries `mark` already (visit must set it), t first. An explicit stack: a region can hold far
// more triangles than the call stack has frames.
template <typename Visit>
int FloodRegion(TinNetwork* net, TinTriangle* t, uint8_t mark, Visit visit) {
  // This vector is also used by UndoInsertion, so visit must not call it.
  std::vector<TinTriangle*>& stack = net->scratch->stack;
  stack.clear();
  return GuardMemory([&] {
    visit(t);
    stack.push_back(t);
    while (!stack.empty()) {
      TinTriangle* r = stack.back();
      stack.pop_back();
      for (int e = 0; e < 3; ++e) {
        TinTriangle* nb = r->neighbour[e];
        if (!nb || (r->constraints & EdgeBit(e)) || nb->mark == mark) continue;
        // Marked before it goes on the stack, so no other neighbour can push it a second time.
        visit(nb);
        // Its neighbours are read when it leaves the stack, soon: they are asked for now.
        for (const TinTriangle* next : nb->neighbour) __builtin_prefetch(next);
        stack.push_back(nb);
      }
    }
    return TIN_OK;
  });
}

// The region's first triangle, after the checks that marking a region makes.
int RegionSeed(TinNetwork* net, float x, float y, TinTriangle** seed) {
  if (int rc = CheckNetwork(net)) return rc;
  if (!(net->xMin <= x && x <= net->xMax && net->yMin <= y && y <= net->yMax))
    return TIN_OUT_OF_LIMITS;
  if (int rc = CheckChange(net)) return rc;
  *seed = Locate(net, x, y);
  return *seed ? TIN_OK : TIN_LOCATION_IMPOSSIBLE;
}

}  // namespace

int TinMarkRegion(TinNetwork* net, float x, float y, float, uint8_t mark) {
  TinTriangle* t = nullptr;
  if (int rc = RegionSeed(net, x, y, &t)) return rc;
  // The flood stops at triangles that carry the mark, so a marked seed means that there is nothing
  // to do.
  if (t->mark == mark) return TIN_OK;
  return FloodRegion(net, t, mark, [net, mark](TinTriangle* r) {
    r->mark = mark;
    // Marked triangles go to the front of their list, the last one first. The flag lets them
    // return there after a selection.
    r->flags |= TIN_TRI_TO_HEAD;
    TinList<TinTriangle>& list = OwnList(net->triangles, r);
    if (list.head != r) {
      ListRemove(list, r);
      ListPrepend(list, r);
    }
  });
}

namespace {

// The region's main triangles into *out, `width` entries each that `write` fills: when the seed
// is marked already, every main triangle carrying the mark in list order; else the region is
// marked as TinMarkRegion marks it and listed last marked first, the order its list would have
// (marking moves each triangle to the head), without moving any. Each main triangle is marked
// once, so the main list's length bounds the count, and the list fills from its back.
template <typename T, typename Write>
int CollectRegion(TinNetwork* net, float x, float y, uint8_t mark, size_t width, std::vector<T>* out, Write write) {
  out->clear();
  TinTriangle* t = nullptr;
  if (int rc = RegionSeed(net, x, y, &t)) return rc;
  if (t->mark == mark) {
    return GuardMemory([&] {
      for (TinTriangle* r = net->triangles->main.head; r; r = r->next) {
        // Bits are compared here, not whole marks: a triangle marked 6 is listed for mark 4 as
        // well.
        if (!(r->mark & mark)) continue;
        out->resize(out->size() + width);
        write(r, out->data() + out->size() - width);
      }
      return TIN_OK;
    });
  }
  const size_t bound = width * static_cast<size_t>(net->triangles->main.count);
  GuardMemory([&] {
    out->resize(bound);
    return TIN_OK;
  });
  // With 1000 main triangles and a width of 3 the buffer has 3000 entries. A region of 10 fills it
  // from the back down to 2970, and the erase below leaves its 30 entries.
  size_t at = bound;
  // Stays valid during the flood because the vector keeps its size until the end.
  T* data = out->data();
  const int rc = FloodRegion(net, t, mark, [&](TinTriangle* r) {
    r->mark = mark;
    // Frame triangles are marked and crossed like others, but not listed.
    if (r->flags & TIN_TRI_MAIN) {
      at -= width;
      write(r, data + at);
    }
  });
  out->erase(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(at));
  return rc;
}

}  // namespace

int TinCollectRegion(TinNetwork* net, float x, float y, uint8_t mark, std::vector<TinTriangle*>* triangles) {
  return CollectRegion(net, x, y, mark, 1, triangles, [](TinTriangle* r, TinTriangle** to) { *to = r; });
}

// Gives three numbers per triangle, the user values of its corners. For nodes from
// TinInsertNodeArray these are the indices of the caller's points, so the list can serve as an
// index buffer.
int TinCollectRegionUsers(TinNetwork* net, float x, float y, uint8_t mark, std::vector<int32_t>* users) {
  return CollectRegion(net, x, y, mark, 3, users, [](const TinTriangle* r, int32_t* to) {
    to[0] = r->node[0]->user;
    to[1] = r->node[1]->user;
    to[2] = r->node[2]->user;
  });
}

// Moves the matching main triangles to the working list; those at the frame stay. Until
// TinRestoreSelected has run, CheckChange refuses insertions, marking and a further selection.
int TinSelectMarked(TinNetwork* net, uint8_t markBits) {
  if (int rc = CheckNetwork(net)) return rc;
  if (int rc = CheckChange(net)) return rc;
  TinTrianglePool* pool = net->triangles;
  for (TinTriangle* t = pool->main.head; t;) {
    // Read first, because removing the triangle clears its links.
    TinTriangle* next = t->next;
    if (t->mark & markBits) {
      ListRemove(pool->main, t);
      t->flags = static_cast<uint8_t>((t->flags & ~TIN_TRI_MAIN) | TIN_TRI_WORKING);
      ListAppend(pool->working, t);
    }
    t = next;
  }
  return TIN_OK;
}

// Leaves out CheckChange, which would refuse just when there is something to restore.
int TinRestoreSelected(TinNetwork* net) {
  if (int rc = CheckNetwork(net)) return rc;
  TinTrianglePool* pool = net->triangles;
  while (TinTriangle* t = pool->working.head) {
    ListRemove(pool->working, t);
    t->flags &= static_cast<uint8_t>(~TIN_TRI_WORKING);
    // The selection left this flag alone, so it still tells which list a triangle belongs to.
    const bool frame = (t->flags & TIN_TRI_FRAME_CORNER) != 0;
    t->flags |= frame ? TIN_TRI_FRAME_LIST : TIN_TRI_MAIN;
    TinList<TinTriangle>& list = frame ? pool->frame : pool->main;
    // Those to go to the head are put there one by one, so among themselves they end up in reverse
    // order.
    if (t->flags & TIN_TRI_TO_HEAD)
      ListPrepend(list, t);
    else
      ListAppend(list, t);
  }
  return TIN_OK;
}
