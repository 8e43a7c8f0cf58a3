#pragma once
// Constrained Delaunay triangulation of nodes in a rectangular domain: plain records,
// fixed-capacity pools, one handle per network and integer result codes (see TinResultText).

#include <cstddef>
#include <cstdint>
#include <vector>

struct TinTriangle;

enum TinResult : int {
  TIN_OK = 0,
  TIN_NO_MEMORY = 1,
  TIN_NO_MORE_NODES = 2,
  TIN_NO_MORE_TRIANGLES = 3,
  TIN_ALREADY_EXISTS = 4,
  TIN_ALREADY_FREE = 5,
  TIN_NOT_ALLOCATED = 6,
  TIN_INIT_IMPOSSIBLE = 7,
  TIN_BAD_LIMITS = 8,
  TIN_OUT_OF_LIMITS = 9,
  TIN_NODE_EXISTS = 10,
  TIN_LOCATION_IMPOSSIBLE = 11,
  TIN_NODE_DOES_NOT_EXIST = 12,
  TIN_NODE_IN_CONSTRAINT = 13,
  TIN_CONSTRAINT_OUT_OF_LIMITS = 14,
  TIN_CONSTRAINT_END_FAILED = 15,
  TIN_NODE_ON_CONSTRAINT = 16,
  TIN_CONSTRAINT_FAILED = 17,
  TIN_CONSTRAINT_CROSSES = 18,
  TIN_FLIP_CONCAVITY = 19,
  TIN_BAD_ALTITUDE = 20,
  TIN_BAD_PLANE = 21,
  TIN_FILE_OPEN = 22,
  TIN_BAD_TRIANGLE = 23,
  TIN_BAD_GRID_SIZE = 24,
  TIN_NOT_IN_CONSTRAINT = 25,
  TIN_BAD_NODE = 26,
  TIN_NODE_NOT_DELETABLE = 27,
  TIN_BAD_STRUCTURE = 28,
  TIN_CONSTRAINT_EXISTS = 29,
  TIN_CONSTRAINT_ENDS_IDENTICAL = 30,
  TIN_CONSTRAINT_OVER_ANOTHER = 31,
  TIN_NODES_SELECTED = 32,
  TIN_TRIANGLES_SELECTED = 33,
  TIN_FORBIDDEN_AREA = 34,
  TIN_NOTHING_TO_SAVE = 35,
  TIN_NOT_ENOUGH_TRIANGLES = 36,
  TIN_CANNOT_SELECT_AROUND_NODE = 37,
  TIN_NO_NODE_NEAR = 38,
};
constexpr int TIN_RESULT_COUNT = 39;

// Network state tags.
constexpr uint32_t TIN_STATE_BITS = 0x12680000u;
constexpr uint32_t TIN_STATE_ALLOCATED = 0x12680001u;
constexpr uint32_t TIN_STATE_INITIALISED = 0x12680002u;
constexpr uint32_t TIN_STATE_RELEASED = 0x12680003u;

// Network flags.
constexpr uint32_t TIN_SKIP_COINCIDENCE = 1;
constexpr uint32_t TIN_POOL_MAY_GROW = 4;

// Node flags.
constexpr uint8_t TIN_NODE_TAG = 18;
constexpr uint8_t TIN_NODE_MAIN = 1;
constexpr uint8_t TIN_NODE_WORKING = 2;
constexpr uint8_t TIN_NODE_CONSTRAINT_END = 16;
constexpr uint8_t TIN_NODE_FRAME = 32;
constexpr uint8_t TIN_NODE_BY_REFERENCE = 128;

// Triangle constraint bits, marks and flags.
constexpr uint8_t TIN_EDGE_AB = 1;
constexpr uint8_t TIN_EDGE_BC = 2;
constexpr uint8_t TIN_EDGE_CA = 4;
constexpr uint8_t TIN_MARK_FRAME = 2;
constexpr uint8_t TIN_MARK_FORBIDDEN = 4;
constexpr uint8_t TIN_TRIANGLE_TAG = 'h';
constexpr uint8_t TIN_TRI_MAIN = 1;
constexpr uint8_t TIN_TRI_WORKING = 2;
constexpr uint8_t TIN_TRI_FRAME_LIST = 4;
constexpr uint8_t TIN_TRI_COARSE_REP = 16;
constexpr uint8_t TIN_TRI_FINE_REP = 32;
constexpr uint8_t TIN_TRI_TO_HEAD = 64;
constexpr uint8_t TIN_TRI_FRAME_CORNER = 128;

// Constraint insertion flags.
constexpr uint32_t TIN_SPLIT_AT_NODES = 1;
constexpr uint32_t TIN_SET_ALTITUDES = 2;

// The fields the geometric tests read come first, so that one cache line holds them for most
// records; the list links, which only list operations read, come last.
struct TinNode {
  uint16_t constraintCount;
  uint8_t type;
  uint8_t flags;
  int32_t user;
  union {
    float value[3];
    float* ref[3];
  } coord;
  TinTriangle* triangle;
  TinNode* next;
  TinNode* prev;
};

struct TinTriangle {
  uint8_t constraints;
  uint8_t mark;
  uint8_t type;
  uint8_t flags;
  int32_t stamp;
  TinNode* node[3];
  TinTriangle* neighbour[3];  // across node[i]-node[(i+1)%3]
  TinTriangle* next;
  TinTriangle* prev;
  int32_t user;
};

template <typename T>
struct TinList {
  T* head;
  T* tail;
  int32_t count;
};

struct TinBlock {
  TinBlock* next;
  int32_t count;
  void* records;
};

struct TinGrid {
  int32_t n;
  float x0, y0;          // lower corner of the extended domain
  float cellW, cellH;    // coarse cell size; fine cells are half of it
  double invW, invH;     // 1 / coarse cell size
  TinTriangle** coarse;  // n x n
  TinTriangle** fine;    // 2n x 2n
  // Set while the representatives are not kept (a batch insertion ran); the grid is entered
  // afresh before an insertion next needs it.
  bool stale;
};

struct TinNodePool {
  int32_t size;  // > 0 fixed capacity, < 0 grow by that many per block
  TinBlock* blocks;
  TinNode* free;
  TinList<TinNode> main;
  TinList<TinNode> working;
  int32_t freeCount;
};

struct TinTrianglePool {
  int32_t size;
  TinBlock* blocks;
  TinTriangle* free;
  TinList<TinTriangle> main;
  TinList<TinTriangle> frame;
  TinList<TinTriangle> working;
  int32_t freeCount;
  TinTriangle* last;
  int32_t stamp;
  int32_t operationStamp;
  TinGrid* grid;
};

struct TinScratch;

struct TinNetwork {
  uint32_t flags;
  uint32_t state;
  float xMin, yMin;
  float altitudeMin;
  float xMax, yMax;
  float altitudeMax;
  TinNodePool* nodes;
  TinTrianglePool* triangles;
  TinGrid* grid;
  float tolerance;
  TinNode frame[4];
  TinScratch* scratch;  // reusable work arrays of the operations
};

// Coordinates of a node, read through the caller's floats for nodes held by reference.
inline float TinNodeX(const TinNode* n) {
  return (n->flags & TIN_NODE_BY_REFERENCE) ? *n->coord.ref[0] : n->coord.value[0];
}
inline float TinNodeY(const TinNode* n) {
  return (n->flags & TIN_NODE_BY_REFERENCE) ? *n->coord.ref[1] : n->coord.value[1];
}
inline float TinNodeAltitude(const TinNode* n) {
  return (n->flags & TIN_NODE_BY_REFERENCE) ? *n->coord.ref[2] : n->coord.value[2];
}

const char* TinResultText(int code);

// Process-wide allocator used for pools, grid and header; every request is added to a byte count.
void TinSetAllocator(void* (*allocate)(size_t), void (*release)(void*));
uint64_t TinAllocatedBytes();

// Diagnostic stream: standard error unless a sink is set (null restores standard error).
void TinSetDiagnosticSink(void (*sink)(const char* text));

int TinAllocate(TinNetwork** handle, int32_t capacity, int32_t gridSize);
int TinFree(TinNetwork** handle);
int TinInit(TinNetwork* network, float xMin, float yMin, float xMax, float yMax, float tolerance);
int TinInsertNode(TinNetwork* network, TinNode** node, float x, float y, float altitude);
int TinInsertNodeRef(TinNetwork* network, TinNode** node, float* x, float* y, float* altitude);
// Inserts count nodes at once, in the order of a space-filling curve through the domain so that
// walks stay short and memory stays local. Point i is (x[i], y[i], altitude[i]) with the arrays
// read every strideBytes bytes; with byReference the nodes keep pointers to them. Node i's result
// code goes to codes[i] (when given) and its node, or the existing one for code 10, to nodes[i]
// (when given); node i keeps i as its user value. Points exactly on a circumcircle are settled
// by index, as though the point of highest index lay just inside (a symbolic perturbation), so
// the triangulation does not depend on the order taken: cocircular points are fanned from the
// one of highest index, which is what inserting them one at a time in index order gives.
// Answers 0 when the batch ran, else the code that refused it as a whole.
int TinInsertNodeArray(TinNetwork* network, int32_t count, float* x, float* y, float* altitude,
                       size_t strideBytes, bool byReference, TinNode** nodes, int* codes);
int TinMarkRegion(TinNetwork* network, float x, float y, float unused, uint8_t mark);
int TinSelectMarked(TinNetwork* network, uint8_t markBits);
// TinMarkRegion and TinSelectMarked in one pass, for a network that no triangle carries the mark
// in yet: the region's triangles get the mark, and its main triangles go to *triangles in the
// order TinSelectMarked would list them, while the lists stay as they are (no triangle moves and
// none is set aside). Answers as TinMarkRegion does.
int TinCollectRegion(TinNetwork* network, float x, float y, uint8_t mark, std::vector<TinTriangle*>* triangles);
// TinCollectRegion that answers each main triangle by its nodes' user values, node 0, 1 and 2,
// three to a triangle and the triangles in the same order, read as the region is marked.
int TinCollectRegionUsers(TinNetwork* network, float x, float y, uint8_t mark, std::vector<int32_t>* users);
// Puts the triangles that TinSelectMarked set aside back into the main list.
int TinRestoreSelected(TinNetwork* network);
int TinLocate(TinNetwork* network, TinTriangle** triangle, float x, float y, float altitude);

int TinInsertConstraint(TinNetwork* network, TinNode* a, TinNode* b, uint32_t flags);
// TinInsertConstraint that, on code 16, names the node lying on the way in *onConstraint.
int TinInsertConstraintReport(TinNetwork* network, TinNode* a, TinNode* b, uint32_t flags,
                              TinNode** onConstraint);
int TinInsertConstraintXYZ(TinNetwork* network, TinNode** a, TinNode** b, float x1, float y1,
                           float altitude1, float x2, float y2, float altitude2, uint32_t flags);
int TinDeleteNode(TinNetwork* network, TinNode* node);
