#include "model/reduction/ReduceMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

#include "platform/mfc/Exceptions.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"

namespace {

BOOL g_bUnlink = TRUE;
ReductionMessagePump g_pump;

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return D3DVECTOR(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Length(const D3DVECTOR& v) { return std::sqrt(Dot(v, v)); }

// A reduction makes and deletes a vertex or a triangle record by the hundred thousand. They come
// from large blocks in the order they are made, so that a mesh built in index order lies in that
// order in memory and its neighbours lie close; deleted records wait on a free list, and the
// blocks go back when the last record does. The address sanitizer sees each record on its own.
class RecordPool {
 public:
  explicit RecordPool(size_t size) : m_size((size + 15) & ~size_t{15}) {}

  void* Take(size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    (void)size;
    std::lock_guard<std::mutex> lock(m_mutex);
    void* p = m_free;
    if (p != nullptr) {
      m_free = *static_cast<void**>(p);
    } else {
      if (m_blocks.empty() || m_used == kPerBlock) {
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(static_cast<char*>(::operator new(m_size * kPerBlock)));
        m_used = 0;
      }
      p = m_blocks.back() + m_size * m_used++;
    }
    ++m_live;
    return p;
#endif
  }

  void Give(void* p) {
    if (p == nullptr) {
      return;
    }
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(p);
#else
    std::lock_guard<std::mutex> lock(m_mutex);
    *static_cast<void**>(p) = m_free;
    m_free = p;
    if (--m_live == 0) {
      for (char* b : m_blocks) {
        ::operator delete(b);
      }
      m_blocks.clear();
      m_free = nullptr;
      m_used = 0;
    }
#endif
  }

 private:
  static constexpr size_t kPerBlock = 4096;
  const size_t m_size;
  std::mutex m_mutex;
  std::vector<char*> m_blocks;
  size_t m_used = 0;  // records handed out of the last block
  size_t m_live = 0;
  void* m_free = nullptr;
};

// Never destroyed: a record may go back while the process ends.
RecordPool& VertexPool() {
  static RecordPool* pool = new RecordPool(sizeof(CReduceVertex));
  return *pool;
}

RecordPool& TrianglePool() {
  static RecordPool* pool = new RecordPool(sizeof(CReduceTriangle));
  return *pool;
}

}  // namespace

void* CReduceVertex::operator new(size_t size) { return VertexPool().Take(size); }
void CReduceVertex::operator delete(void* p) { VertexPool().Give(p); }
void* CReduceTriangle::operator new(size_t size) { return TrianglePool().Take(size); }
void CReduceTriangle::operator delete(void* p) { TrianglePool().Give(p); }

void SetUnlinkFlag(BOOL bUnlink) { g_bUnlink = bUnlink ? TRUE : FALSE; }
BOOL GetUnlinkFlag() { return g_bUnlink; }
void SetReductionMessagePump(ReductionMessagePump pump) { g_pump = std::move(pump); }

// ---- vertices and triangles ----

namespace {

// The normal of the triangle a, b, c seen from above, and whether the last two corners must
// swap to make it so.
D3DVECTOR FaceNormal(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& c, bool& bSwap) {
  D3DVECTOR n = Cross(b - a, c - b);
  const float len = Length(n);
  if (len != 0.0f) {
    n /= len;
  } else {
    std::fputs("Cant normalize ZERO vector\n", stdout);
    n /= 0.1f;
  }
  // Turning the triangle over turns its whole normal, not just the height part.
  bSwap = n.y < 0.0f;
  return bSwap ? -n : n;
}

}  // namespace

CReduceVertex::CReduceVertex(const D3DVECTOR& position, BOOL bFixed)
    : m_position(position), m_byFlags(bFixed ? kFixedBit : 0) {
  SetClass(10);
}

BOOL CReduceVertex::HasNeighbour(const CReduceVertex* p) const {
  return std::find(m_neighbours.begin(), m_neighbours.end(), p) != m_neighbours.end() ? TRUE : FALSE;
}

void CReduceVertex::AddNeighbour(CReduceVertex* p) {
  if (p != this && !HasNeighbour(p)) {
    m_neighbours.push_back(p);
  }
}

CReduceTriangle::CReduceTriangle(CReduceVertex* pA, CReduceVertex* pB, CReduceVertex* pC, DWORD nIndex)
    : m_pVertex{pA, pB, pC}, m_normal(0.0f), m_nIndex(nIndex) {
  ComputeNormal();
  for (CReduceVertex* p : m_pVertex) {
    p->m_faces.push_back(this);
  }
  LinkCorners();
}

CReduceTriangle::CReduceTriangle(DWORD nIndex) : m_pVertex{}, m_normal(0.0f), m_nIndex(nIndex) {}

void CReduceTriangle::LinkCorners() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (i != j) {
        m_pVertex[i]->AddNeighbour(m_pVertex[j]);
      }
    }
  }
}

void CReduceTriangle::ComputeNormal() {
  bool bSwap = false;
  m_normal = FaceNormal(m_pVertex[0]->m_position, m_pVertex[1]->m_position, m_pVertex[2]->m_position, bSwap);
  if (bSwap) {
    std::swap(m_pVertex[1], m_pVertex[2]);
  }
}

// ---- class lists ----

CCostClassLists::CCostClassLists(int nClasses)
    : m_first(static_cast<size_t>(nClasses), nullptr), m_last(static_cast<size_t>(nClasses), nullptr) {}

CCostClassLists::~CCostClassLists() {
  for (int c = GetClassCount() - 1; c >= 0; --c) {
    while (CReduceVertex* p = m_first[static_cast<size_t>(c)]) {
      Unlink(p);
      // The vertex's neighbours may be gone already; it must not walk them.
      p->m_neighbours.clear();
      p->m_faces.clear();
      delete p;
    }
  }
}

void CCostClassLists::Append(CReduceVertex* p) {
  const size_t c = static_cast<size_t>(p->GetClass());
  CReduceVertex* pLast = m_last[c];
  if (pLast != nullptr) {
    pLast->m_pNext = p;
    p->m_pPrev = pLast;
  } else {
    m_first[c] = p;
    p->m_pPrev = p;
  }
  p->m_pNext = p;
  m_last[c] = p;
  ++m_nCount;
}

void CCostClassLists::Unlink(CReduceVertex* p) {
  if (p->m_pPrev == nullptr) {
    return;
  }
  const size_t c = static_cast<size_t>(p->GetClass());
  const bool bFirst = m_first[c] == p;
  const bool bLast = m_last[c] == p;
  if (bFirst && bLast) {
    m_first[c] = nullptr;
    m_last[c] = nullptr;
  } else if (bFirst) {
    CReduceVertex* pNext = p->m_pNext;
    m_first[c] = pNext;
    pNext->m_pPrev = pNext;
  } else if (bLast) {
    CReduceVertex* pPrev = p->m_pPrev;
    m_last[c] = pPrev;
    pPrev->m_pNext = pPrev;
  } else {
    p->m_pPrev->m_pNext = p->m_pNext;
    p->m_pNext->m_pPrev = p->m_pPrev;
  }
  p->m_pPrev = nullptr;
  p->m_pNext = nullptr;
  --m_nCount;
}

// ---- the mesh's arrays ----

namespace {

// reachedAt[s]: the least cost whose class is at least s, the largest of the first s
// thresholds (they are not in order).
struct ClassBounds {
  float reachedAt[CReduceMesh::kThresholdCount + 1];
  ClassBounds() {
    reachedAt[0] = 0.0f;
    for (int s = 1; s <= CReduceMesh::kThresholdCount; ++s) {
      reachedAt[s] = std::max(reachedAt[s - 1], CReduceMesh::kThresholds[s - 1]);
    }
  }
};
const ClassBounds kBounds;

// What the edge classes of a vertex read of one of its faces, copied next to each other: a vertex
// tries every neighbour against every face. Id names a corner: a record or a vertex number.
template <typename Id>
struct FaceView {
  Id corner[3];
  D3DVECTOR normal;
  bool Has(Id p) const { return corner[0] == p || corner[1] == p || corner[2] == p; }
};

constexpr size_t kFewFaces = 24;

// Class of the edge from u (at pu) to v (at pv) over u's faces (see ComputeEdgeCollapseCost).
template <typename Id>
int EdgeClass(bool bFixed, const D3DVECTOR& pu, const D3DVECTOR& pv, Id v, const FaceView<Id>* faces, size_t nFaces,
              int nStopAt) {
  if (bFixed) {
    return 10;
  }
  const float fLength = Length(pv - pu);
  if (fLength > CReduceMesh::kLengthLimit) {
    return 10;
  }
  if (fLength < CReduceMesh::kShortEdge) {
    return 2;
  }
  // The side faces, found once: an edge has one or two, so the loop below is linear in u's
  // faces. A folded mesh may give more; they do not fit the small list and are read in place.
  constexpr size_t kFewSides = 4;
  D3DVECTOR sideNormals[kFewSides];
  size_t nSides = 0;
  bool bManySides = false;
  for (size_t i = 0; i < nFaces; ++i) {
    if (faces[i].Has(v)) {
      if (nSides < kFewSides) {
        sideNormals[nSides] = faces[i].normal;
      }
      bManySides = ++nSides > kFewSides;
    }
  }
  std::vector<D3DVECTOR> manySides;
  if (bManySides) {
    for (size_t i = 0; i < nFaces; ++i) {
      if (faces[i].Has(v)) {
        manySides.push_back(faces[i].normal);
      }
    }
  }
  const D3DVECTOR* pSides = bManySides ? manySides.data() : sideNormals;
  // The curvature only grows over the faces: once the cost reaches class nStopAt, stop.
  const bool bCanStop = nStopAt >= 1 && nStopAt <= CReduceMesh::kThresholdCount;
  const float fStopCost = bCanStop ? kBounds.reachedAt[nStopAt] : 0.0f;
  float fCurvature = 0.0f;
  for (size_t i = 0; i < nFaces; ++i) {
    float m = 1.0f;
    for (size_t k = 0; k < nSides; ++k) {
      const float d = Dot(faces[i].normal, pSides[k]);
      if (d == 0.0f) {
        m = 0.0f;
        break;
      }
      m = std::min(m, 1.0f - d);
      if (m == 0.0f) {
        break;
      }
    }
    fCurvature = std::max(fCurvature, m);
    if (bCanStop && CReduceMesh::kCostFactor * fCurvature * fLength >= fStopCost) {
      return nStopAt;
    }
  }
  const float fCost = CReduceMesh::kCostFactor * fCurvature * fLength;
  int nClass = 0;
  while (nClass < CReduceMesh::kThresholdCount && fCost >= CReduceMesh::kThresholds[nClass]) {
    ++nClass;
  }
  return nClass;
}

}  // namespace

// Vertices and faces by number, each vertex's faces and neighbours in runs of one shared array,
// and the class lists as links by number: a collapse touches a few hundred bytes that lie
// together instead of records spread over the heap. Every list keeps the order the records had,
// since the first cheapest neighbour and the order within a class decide what collapses next.
struct CReduceMesh::Core {
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // A run of numbers in `runs`; it moves to the end, twice as large, when it fills.
  struct Run {
    uint32_t off = 0;
    uint32_t size = 0;
    uint32_t cap = 0;
  };
  struct Vertex {
    uint32_t collapse = kNone;
    uint32_t prev = kNone;
    uint32_t next = kNone;
    uint8_t cls = 10;
    bool fixed = false;
    bool alive = true;
    bool listed = false;
    Run faces;
    Run neighbours;
  };
  struct Face {
    uint32_t v[3];
    D3DVECTOR normal;
    bool alive;
    bool Has(uint32_t p) const { return v[0] == p || v[1] == p || v[2] == p; }
  };

  explicit Core(int nClasses)
      : first(static_cast<size_t>(nClasses), kNone), last(static_cast<size_t>(nClasses), kNone) {}

  std::vector<D3DVECTOR> position;
  std::vector<Vertex> vertex;
  std::vector<Face> face;
  std::vector<uint32_t> runs;
  std::vector<uint32_t> first;
  std::vector<uint32_t> last;
  int nListed = 0;
  std::vector<uint32_t> saved;             // a collapsed vertex's neighbours
  std::vector<uint32_t> handed;            // its faces that go over to its target
  // The faces of the vertex whose cost is being worked out, and their normals by coordinate.
  std::vector<FaceView<uint32_t>> viewed;
  std::vector<float> nx, ny, nz;
  // The first two side faces of each of its edges and how many there are.
  struct Sides {
    uint32_t face[3];
    uint32_t count;
  };
  std::vector<uint32_t> other;  // the two other corners of each face of that vertex
  std::vector<Sides> sides;
  // Its edges eight at a time, in seven rows of eight lanes: length, first side's normal,
  // second side's; and the class of each.
  std::vector<float> edge;
  std::vector<int32_t> edgeClass;
  std::vector<uint32_t> place;  // by vertex: its place among the neighbours of that vertex
  // The vertex records, made side by side and dropped with the mesh: a record that goes is
  // only forgotten.
  std::deque<CReduceVertex> records;

  int ClassCount() const { return static_cast<int>(first.size()); }

  // ---- runs ----
  uint32_t* At(const Run& r) { return runs.data() + r.off; }
  bool Has(const Run& r, uint32_t x) {
    const uint32_t* p = At(r);
    for (uint32_t k = 0; k < r.size; ++k) {
      if (p[k] == x) {
        return true;
      }
    }
    return false;
  }
  void Reserve(Run& r, uint32_t cap) {
    const uint32_t off = static_cast<uint32_t>(runs.size());
    runs.resize(runs.size() + cap);
    std::copy_n(runs.data() + r.off, r.size, runs.data() + off);
    r.off = off;
    r.cap = cap;
  }
  // Moves the run to room already made in `runs` at off, with cap places; answers the end.
  uint32_t Place(Run& r, uint32_t off, uint32_t cap) {
    std::copy_n(runs.data() + r.off, r.size, runs.data() + off);
    r.off = off;
    r.cap = cap;
    return off + cap;
  }
  void Push(Run& r, uint32_t x) {
    if (r.size == r.cap) {
      Reserve(r, std::max<uint32_t>(8, r.cap * 2));
    }
    runs[r.off + r.size++] = x;
  }
  void EraseFirst(Run& r, uint32_t x) {
    uint32_t* p = At(r);
    uint32_t k = 0;
    while (k < r.size && p[k] != x) {
      ++k;
    }
    if (k == r.size) {
      return;
    }
    // A run is a few numbers long: the tail moves down one by one from the end, a form the
    // compiler does not turn into a library call.
    uint32_t carry = p[r.size - 1];
    for (uint32_t j = r.size - 1; j > k; --j) {
      const uint32_t next = p[j - 1];
      p[j - 1] = carry;
      carry = next;
    }
    --r.size;
  }

  // ---- class lists ----
  void Append(uint32_t i) {
    Vertex& x = vertex[i];
    x.prev = last[x.cls];
    x.next = kNone;
    if (x.prev != kNone) {
      vertex[x.prev].next = i;
    } else {
      first[x.cls] = i;
    }
    last[x.cls] = i;
    x.listed = true;
    ++nListed;
  }
  void Unlink(uint32_t i) {
    Vertex& x = vertex[i];
    if (!x.listed) {
      return;
    }
    (x.prev != kNone ? vertex[x.prev].next : first[x.cls]) = x.next;
    (x.next != kNone ? vertex[x.next].prev : last[x.cls]) = x.prev;
    x.prev = x.next = kNone;
    x.listed = false;
    --nListed;
  }

  // ---- adjacency ----
  void AddNeighbour(uint32_t p, uint32_t q) {
    if (p != q && !Has(vertex[p].neighbours, q)) {
      Push(vertex[p].neighbours, q);
    }
  }
  // Drops the link from p to q when no face of p still holds q.
  void RemoveIfNonNeighbour(uint32_t p, uint32_t q) {
    Vertex& x = vertex[p];
    if (!Has(x.neighbours, q)) {
      return;
    }
    const uint32_t* f = At(x.faces);
    for (uint32_t k = 0; k < x.faces.size; ++k) {
      if (face[f[k]].Has(q)) {
        return;
      }
    }
    EraseFirst(x.neighbours, q);
  }
  void LinkCorners(uint32_t t) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (i != j) {
          AddNeighbour(face[t].v[i], face[t].v[j]);
        }
      }
    }
  }
  void ComputeNormal(uint32_t t) {
    Face& f = face[t];
    bool bSwap = false;
    f.normal = FaceNormal(position[f.v[0]], position[f.v[1]], position[f.v[2]], bSwap);
    if (bSwap) {
      std::swap(f.v[1], f.v[2]);
    }
  }

  // ---- building ----
  uint32_t AddVertex(const D3DVECTOR& p, bool bFixed) {
    const uint32_t i = static_cast<uint32_t>(vertex.size());
    position.push_back(p);
    place.push_back(kNone);
    vertex.emplace_back();
    vertex.back().fixed = bFixed;
    // Listed at once (class 10), as every vertex is from its birth.
    Append(i);
    return i;
  }
  // Joins the face to its corners' face lists; their neighbours are listed apart.
  void AddFace(uint32_t t, uint32_t a, uint32_t b, uint32_t c) {
    face[t] = {{a, b, c}, D3DVECTOR(0.0f), true};
    ComputeNormal(t);
    for (uint32_t p : face[t].v) {
      Push(vertex[p].faces, t);
    }
  }

  // ---- reduction ----
  // The faces of a vertex as EdgeClass reads them, in `viewed`.
  const FaceView<uint32_t>* ViewFaces(const Vertex& x) {
    viewed.resize(x.faces.size);
    for (uint32_t i = 0; i < x.faces.size; ++i) {
      const Face& g = face[At(x.faces)[i]];
      viewed[i] = {{g.v[0], g.v[1], g.v[2]}, g.normal};
    }
    return viewed.data();
  }
  // Defined inline below: the library is built to be shared, and only inline functions may be
  // merged into their callers there.
  void ComputeCost(uint32_t p);
  // Deletes face t, one of whose corners is about to go.
  void DeleteFace(uint32_t t, uint32_t gone);
  void DeleteVertex(uint32_t p);
  void ReplaceVertex(uint32_t t, uint32_t pOld, uint32_t pNew);
  void Collapse(uint32_t u, uint32_t v);
};

namespace {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

// Classes of eight edges, each lane as EdgeClass answers for an edge with one or two side faces,
// in kParts vectors of 8 / kParts lanes. `group` holds rows of eight lanes: the edges' lengths,
// the first side's normals (x, y, z), the second side's (the first again for one side); nx, ny,
// nz are the normals of the vertex's faces. The same float operations in the same order per
// lane, and no fused multiply-add, so that every lane rounds as the edge alone does.
template <class Float, class Int, int kParts>
__attribute__((always_inline)) inline void EdgeClassLanes(const float* group, const float* nx, const float* ny,
                                                          const float* nz, size_t nFaces, int32_t* classes) {
  constexpr int kLanes = 8 / kParts;
  Float row[7][kParts];
  for (int j = 0; j < 7; ++j) {
    for (int q = 0; q < kParts; ++q) {
      std::memcpy(&row[j][q], group + 8 * j + kLanes * q, sizeof(Float));
    }
  }
  const Float one = Float{} + 1.0f, zero = Float{};
  // Per face: 0 where a dot product is 0 or the first 1 - d is, else the least of 1 and each
  // 1 - d; the curvature is the greatest of them.
  Float curvature[kParts] = {};
  for (size_t i = 0; i < nFaces; ++i) {
    const Float fx = Float{} + nx[i], fy = Float{} + ny[i], fz = Float{} + nz[i];
    for (int q = 0; q < kParts; ++q) {
      const Float d0 = fx * row[1][q] + fy * row[2][q] + fz * row[3][q];
      const Float d1 = fx * row[4][q] + fy * row[5][q] + fz * row[6][q];
      const Float e0 = one - d0, e1 = one - d1;
      Float m = e0 < one ? e0 : one;
      m = e1 < m ? e1 : m;
      m = (d0 == zero) | (e0 == zero) | (d1 == zero) ? zero : m;
      curvature[q] = curvature[q] < m ? m : curvature[q];
    }
  }
  for (int q = 0; q < kParts; ++q) {
    const Float fLength = row[0][q];
    const Float fCost = CReduceMesh::kCostFactor * curvature[q] * fLength;
    // The class is how many of the growing bounds the cost reaches (a true lane is -1).
    Int nClass = Int{};
    for (int s = 1; s <= CReduceMesh::kThresholdCount; ++s) {
      nClass -= fCost >= kBounds.reachedAt[s];
    }
    nClass = fLength < CReduceMesh::kShortEdge ? Int{} + 2 : nClass;
    nClass = fLength > CReduceMesh::kLengthLimit ? Int{} + 10 : nClass;
    std::memcpy(classes + kLanes * q, &nClass, sizeof nClass);
  }
}

// In one vector where the processor has eight lanes (chosen when the library loads), else in
// two of four.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) void EdgeClasses8(const float* group, const float* nx, const float* ny,
                                                  const float* nz, size_t nFaces, int32_t* classes) {
  EdgeClassLanes<Float8, Int8, 1>(group, nx, ny, nz, nFaces, classes);
}
__attribute__((target("default")))
#endif
void EdgeClasses8(const float* group, const float* nx, const float* ny, const float* nz, size_t nFaces,
                  int32_t* classes) {
  EdgeClassLanes<Float4, Int4, 2>(group, nx, ny, nz, nFaces, classes);
}

}  // namespace

inline void CReduceMesh::Core::ComputeCost(uint32_t p) {
  Vertex& x = vertex[p];
  int nBest = 10;
  uint32_t target = kNone;
  if (x.neighbours.size == 0) {
    // A fixed vertex is never removed, with or without a target.
    nBest = x.fixed ? 10 : 0;
  } else if (x.fixed) {
    // Every edge of a fixed vertex has class 10: the first neighbour is the first cheapest.
    target = At(x.neighbours)[0];
  } else {
    // The faces are read once for all the neighbours: the two other corners, and the normals
    // by coordinate.
    const size_t nFaces = x.faces.size;
    if (nx.size() < nFaces) {
      nx.resize(nFaces);
      ny.resize(nFaces);
      nz.resize(nFaces);
      other.resize(2 * nFaces);
    }
    const uint32_t* f = At(x.faces);
    for (size_t i = 0; i < nFaces; ++i) {
      const Face& g = face[f[i]];
      // The two corners other than p, in the face's order.
      const bool bFirst = g.v[0] == p, bSecond = g.v[1] == p;
      other[2 * i] = bFirst ? g.v[1] : g.v[0];
      other[2 * i + 1] = bFirst || bSecond ? g.v[2] : g.v[1];
      nx[i] = g.normal.x;
      ny[i] = g.normal.y;
      nz[i] = g.normal.z;
    }
    // The side faces of every edge in one pass over the faces: each other corner of a face
    // finds its place among the neighbours through `place` (valid where it points back).
    const uint32_t* n = At(x.neighbours);
    const uint32_t nNeighbours = x.neighbours.size;
    if (sides.size() < nNeighbours) {
      sides.resize(nNeighbours);
    }
    for (uint32_t k = 0; k < nNeighbours; ++k) {
      place[n[k]] = k;
      sides[k].count = 0;
    }
    for (size_t j = 0; j < 2 * nFaces; ++j) {
      const uint32_t c = other[j];
      const uint32_t k = place[c];
      if (k < nNeighbours && n[k] == c) {
        // Past the second side the count alone matters: the third slot takes the rest.
        Sides& e = sides[k];
        e.face[std::min<uint32_t>(e.count, 2)] = static_cast<uint32_t>(j / 2);
        ++e.count;
      }
    }
    // Every edge's class, eight edges at a time; then the first of the cheapest, as trying the
    // neighbours in order with the best so far answers. An edge with other than one or two side
    // faces (a folded mesh) takes the general form.
    const D3DVECTOR pu = position[p];
    const size_t nEdgeLanes = (nNeighbours + 7) & ~size_t{7};
    if (edge.size() < 7 * nEdgeLanes) {
      edge.resize(7 * nEdgeLanes);
      edgeClass.resize(nEdgeLanes);
    }
    float* ed = edge.data();
    for (uint32_t k = 0; k < nEdgeLanes; ++k) {
      float* lane = ed + (k / 8) * 56 + k % 8;
      if (k >= nNeighbours) {
        for (int j = 0; j < 7; ++j) {
          lane[8 * j] = 0.0f;
        }
        continue;
      }
      const Sides& e = sides[k];
      // A general edge's lanes are worked out and not read: any side will do.
      const uint32_t s0 = e.count != 0 ? e.face[0] : 0, s1 = e.count == 2 ? e.face[1] : s0;
      lane[0] = Length(position[n[k]] - pu);
      lane[8] = nx[s0];
      lane[16] = ny[s0];
      lane[24] = nz[s0];
      lane[32] = nx[s1];
      lane[40] = ny[s1];
      lane[48] = nz[s1];
    }
    for (size_t k = 0; k < nEdgeLanes; k += 8) {
      EdgeClasses8(ed + 7 * k, nx.data(), ny.data(), nz.data(), nFaces, &edgeClass[k]);
    }
    nBest = kClassCount;
    for (uint32_t k = 0; k < nNeighbours; ++k) {
      const Sides& e = sides[k];
      const int c = e.count == 1 || e.count == 2
                        ? edgeClass[k]
                        : EdgeClass<uint32_t>(false, pu, position[n[k]], n[k], ViewFaces(x), nFaces, nBest);
      if (c < nBest) {
        nBest = c;
        target = n[k];
        if (c == 0) {
          break;
        }
      }
    }
  }
  nBest = std::min(nBest, ClassCount() - 1);
  x.collapse = target;
  if (x.listed && x.cls == nBest) {
    return;
  }
  Unlink(p);
  x.cls = static_cast<uint8_t>(nBest);
  Append(p);
}

inline void CReduceMesh::Core::DeleteFace(uint32_t t, uint32_t gone) {
  Face& f = face[t];
  f.alive = false;
  // The face lists of the vertex that goes are dropped with it.
  uint32_t kept[2];
  int nKept = 0;
  for (uint32_t p : f.v) {
    if (p != gone) {
      EraseFirst(vertex[p].faces, t);
      kept[nKept++] = p;
    }
  }
  // Links to the vertex that goes are all dropped when it is deleted. Links and faces go both
  // ways, so one look at the first corner's faces answers for both links of the other two.
  const uint32_t a = kept[0], b = kept[1];
  if (!Has(vertex[a].neighbours, b)) {
    return;
  }
  const uint32_t* g = At(vertex[a].faces);
  for (uint32_t k = 0; k < vertex[a].faces.size; ++k) {
    if (face[g[k]].Has(b)) {
      return;
    }
  }
  EraseFirst(vertex[a].neighbours, b);
  EraseFirst(vertex[b].neighbours, a);
}

inline void CReduceMesh::Core::DeleteVertex(uint32_t p) {
  Unlink(p);
  Vertex& x = vertex[p];
  const uint32_t* n = At(x.neighbours);
  for (uint32_t k = 0; k < x.neighbours.size; ++k) {
    EraseFirst(vertex[n[k]].neighbours, p);
  }
  x.alive = false;
  x.faces.size = 0;
  x.neighbours.size = 0;
}

inline void CReduceMesh::Core::ReplaceVertex(uint32_t t, uint32_t pOld, uint32_t pNew) {
  Face& f = face[t];
  for (uint32_t& slot : f.v) {
    if (slot == pOld) {
      slot = pNew;
      break;
    }
  }
  Push(vertex[pNew].faces, t);
  // No link to pOld is repaired here: pOld goes once its last face is handed over, and deleting
  // it drops every link to it. The other links keep their order either way. Of the corners'
  // links only those with pNew can be new: the other two shared this face already. A link is
  // there both ways or not at all, so one look answers for both.
  for (uint32_t c : f.v) {
    if (c != pNew && !Has(vertex[pNew].neighbours, c)) {
      Push(vertex[pNew].neighbours, c);
      Push(vertex[c].neighbours, pNew);
    }
  }
  ComputeNormal(t);
}

inline void CReduceMesh::Core::Collapse(uint32_t u, uint32_t v) {
  if (v == kNone) {
    DeleteVertex(u);
    return;
  }
  if (vertex[u].fixed) {
    return;
  }
  saved.assign(At(vertex[u].neighbours), At(vertex[u].neighbours) + vertex[u].neighbours.size);
  // From the last face to the first, those that hold v go; then the others, in the same order,
  // are handed over to v. u's own face list is dropped with u.
  handed.clear();
  for (uint32_t i = vertex[u].faces.size; i-- > 0;) {
    const uint32_t t = At(vertex[u].faces)[i];
    if (face[t].Has(v)) {
      DeleteFace(t, u);
    } else {
      handed.push_back(t);
    }
  }
  for (uint32_t t : handed) {
    ReplaceVertex(t, u, v);
  }
  DeleteVertex(u);
  for (uint32_t n : saved) {
    ComputeCost(n);
  }
}

// ---- the mesh ----

const float CReduceMesh::kThresholds[kThresholdCount] = {0.00001f, 0.00005f, 0.0001f, 0.0002f,  0.0004f,
                                                          0.0008f,  0.001f,   0.0015f, 0.00018f, 0.002f};
const float CReduceMesh::kCostFactor = 1.75f / 710.0f;

CReduceMesh::CReduceMesh(int nClasses, DWORD nFixed)
    : m_pCore(std::make_unique<Core>(nClasses)),
      m_lists(nClasses),
      m_nFixed(nFixed),
      m_histogram(static_cast<size_t>(nClasses), 0) {}

CReduceMesh::~CReduceMesh() { DestroyReduceMesh(); }

void CReduceMesh::BuildReduceVertices(const std::vector<TerrainVertex>& vertices, std::vector<CReduceVertex*>& built) {
  try {
    built.reserve(built.size() + vertices.size());
    m_records.reserve(m_records.size() + vertices.size());
    m_pCore->position.reserve(m_pCore->position.size() + vertices.size());
    m_pCore->vertex.reserve(m_pCore->vertex.size() + vertices.size());
    m_pCore->place.reserve(m_pCore->place.size() + vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) {
      const TerrainVertex& v = vertices[k];
      const D3DVECTOR position(v.x, v.y, v.z);
      const bool bFixed = k < m_nFixed;
      CReduceVertex* p = &m_pCore->records.emplace_back(position, bFixed ? TRUE : FALSE);
      m_records.push_back(p);
      p->m_nIndex = static_cast<DWORD>(k);
      p->m_nSlot = m_pCore->AddVertex(position, bFixed);
      built.push_back(p);
    }
    m_bStale = true;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

namespace {

// A triangle's corners, whether its indices are 16-bit or the older product's 32-bit ones.
std::array<size_t, 3> CornersOf(const TerrainTriangle& t) { return {t.v[0], t.v[1], t.v[2]}; }
std::array<size_t, 3> CornersOf(const std::array<DWORD, 3>& t) { return {t[0], t[1], t[2]}; }

}  // namespace

void CReduceMesh::BuildReduceTriangles(const std::vector<TerrainTriangle>& triangles,
                                       const std::vector<CReduceVertex*>& built) {
  BuildTriangles(triangles, built);
}

void CReduceMesh::BuildReduceTriangles(const std::vector<std::array<DWORD, 3>>& triangles,
                                       const std::vector<CReduceVertex*>& built) {
  BuildTriangles(triangles, built);
}

template <class Triangle>
void CReduceMesh::BuildTriangles(const std::vector<Triangle>& triangles, const std::vector<CReduceVertex*>& built) {
  Core& c = *m_pCore;
  try {
    std::vector<uint32_t> slot(built.size());
    for (size_t k = 0; k < built.size(); ++k) {
      slot[k] = built[k]->m_nSlot;
    }
    auto usable = [&](const Triangle& t) {
      const std::array<size_t, 3> v = CornersOf(t);
      return v[0] < slot.size() && v[1] < slot.size() && v[2] < slot.size() && v[0] != v[1] && v[1] != v[2] &&
             v[0] != v[2];
    };
    // Each vertex's runs are sized to its faces at once, its faces and its neighbours side by side.
    std::vector<uint32_t> nFaces(c.vertex.size(), 0);
    for (const Triangle& t : triangles) {
      if (usable(t)) {
        for (size_t k : CornersOf(t)) {
          ++nFaces[slot[k]];
        }
      }
    }
    const size_t nUsed = c.runs.size();
    size_t nRoom = nUsed;
    for (size_t i = 0; i < c.vertex.size(); ++i) {
      if (nFaces[i] > 0) {
        nRoom += (c.vertex[i].faces.size + nFaces[i] + 2) + (c.vertex[i].neighbours.size + nFaces[i] + 3);
      }
    }
    c.runs.resize(nRoom);
    uint32_t off = static_cast<uint32_t>(nUsed);
    for (size_t i = 0; i < c.vertex.size(); ++i) {
      if (nFaces[i] > 0) {
        Core::Vertex& x = c.vertex[i];
        off = c.Place(x.faces, off, x.faces.size + nFaces[i] + 2);
        off = c.Place(x.neighbours, off, x.neighbours.size + nFaces[i] + 3);
      }
    }
    // After any built before, so that every face a vertex lists stays what it was.
    const size_t nBase = c.face.size();
    c.face.resize(nBase + triangles.size(), Core::Face{{0, 0, 0}, D3DVECTOR(0.0f), false});
    for (size_t k = 0; k < triangles.size(); ++k) {
      if (usable(triangles[k])) {
        const std::array<size_t, 3> v = CornersOf(triangles[k]);
        c.AddFace(static_cast<uint32_t>(nBase + k), slot[v[0]], slot[v[1]], slot[v[2]]);
      }
    }
    // Each vertex's neighbours as linking the corners of its faces in the triangles' order would
    // list them: every other corner in corner order, once, after those listed before.
    std::vector<uint32_t> seen(c.vertex.size(), Core::kNone);
    for (uint32_t p = 0; p < c.vertex.size(); ++p) {
      if (nFaces[p] == 0) {
        continue;
      }
      Core::Vertex& x = c.vertex[p];
      seen[p] = p;
      for (uint32_t k = 0; k < x.neighbours.size; ++k) {
        seen[c.At(x.neighbours)[k]] = p;
      }
      for (uint32_t k = 0; k < x.faces.size; ++k) {
        for (uint32_t q : c.face[c.At(x.faces)[k]].v) {
          if (seen[q] != p) {
            seen[q] = p;
            c.Push(x.neighbours, q);
          }
        }
      }
    }
    m_bStale = true;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

int CReduceMesh::ComputeEdgeCollapseCost(const CReduceVertex* u, const CReduceVertex* v, int nStopAt) {
  std::vector<FaceView<const CReduceVertex*>> faces;
  if (!u->IsFixed()) {
    for (const CReduceTriangle* f : u->m_faces) {
      faces.push_back({{f->m_pVertex[0], f->m_pVertex[1], f->m_pVertex[2]}, f->m_normal});
    }
  }
  return EdgeClass<const CReduceVertex*>(u->IsFixed(), u->m_position, v->m_position, v, faces.data(), faces.size(),
                                         nStopAt);
}

void CReduceMesh::ComputeAllCosts(const std::vector<CReduceVertex*>& built) {
  for (CReduceVertex* p : built) {
    m_pCore->ComputeCost(p->m_nSlot);
    ++m_histogram[m_pCore->vertex[p->m_nSlot].cls];
  }
  m_bStale = true;
}

DWORD CReduceMesh::CountInClasses(int nLimit) const {
  DWORD nCount = 0;
  for (int c = 0; c < nLimit && c < static_cast<int>(m_histogram.size()); ++c) {
    nCount += m_histogram[static_cast<size_t>(c)];
  }
  return nCount;
}

BOOL CReduceMesh::ReduceMesh(int nLimit, CStatusProgress* pProgress) {
  // Deleting a vertex must leave no pointer to it behind, whatever the last teardown left.
  SetUnlinkFlag(TRUE);
  Core& core = *m_pCore;
  m_bStale = true;
  // The last class holds the fixed vertices, which never collapse.
  nLimit = std::clamp(nLimit, 0, core.ClassCount() - 1);
  DWORD nPlanned = 0;
  for (int c = 0; c < nLimit; ++c) {
    for (uint32_t p = core.first[static_cast<size_t>(c)]; p != Core::kNone; p = core.vertex[p].next) {
      ++nPlanned;
    }
  }
  const int nStartPos = pProgress != nullptr ? pProgress->GetPos() : 0;
  const int nSpan = pProgress != nullptr ? pProgress->m_nStep : 0;
  DWORD nCollapsed = 0;

  try {
    int c = 0;
    while (c < nLimit) {
      uint32_t& first = core.first[static_cast<size_t>(c)];
      if (first != Core::kNone) {
        // Always take the first vertex: a collapse re-classes its neighbours, so a vertex read
        // ahead may by then belong to another class.
        while (first != Core::kNone) {

          core.Collapse(first, core.vertex[first].collapse);
          ++nCollapsed;
        }
        c = 0;
      } else {
        ++c;
      }
      if (pProgress != nullptr && nPlanned > 0) {
        const DWORD nDone = std::min(nCollapsed, nPlanned);
        pProgress->SetPos(nStartPos + static_cast<int>(static_cast<long long>(nSpan) * nDone / nPlanned));
      }
      if (g_pump && !g_pump()) {
        return FALSE;
      }
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  return TRUE;
}

void CReduceMesh::SyncRecords() const {
  if (!m_bStale) {
    return;
  }
  Core& core = *m_pCore;
  try {
    for (int c = 0; c < m_lists.GetClassCount(); ++c) {
      while (CReduceVertex* p = m_lists.GetFirst(c)) {
        m_lists.Unlink(p);
      }
    }
    m_triangles.resize(std::max(m_triangles.size(), core.face.size()), nullptr);
    for (size_t k = 0; k < core.face.size(); ++k) {
      const Core::Face& f = core.face[k];
      CReduceTriangle*& t = m_triangles[k];
      if (!f.alive) {
        delete t;
        t = nullptr;
        continue;
      }
      if (t == nullptr) {
        t = new CReduceTriangle(static_cast<DWORD>(k));
      }
      for (int i = 0; i < 3; ++i) {
        t->m_pVertex[i] = m_records[f.v[i]];
      }
      t->m_normal = f.normal;
    }
    for (size_t i = 0; i < core.vertex.size(); ++i) {
      CReduceVertex*& p = m_records[i];
      if (p == nullptr) {
        continue;
      }
      const Core::Vertex& x = core.vertex[i];
      if (!x.alive) {
        p = nullptr;
        continue;
      }
      p->SetClass(x.cls);
      p->m_pCollapse = x.collapse != Core::kNone ? m_records[x.collapse] : nullptr;
      const uint32_t* f = core.At(x.faces);
      p->m_faces.resize(x.faces.size);
      for (uint32_t k = 0; k < x.faces.size; ++k) {
        p->m_faces[k] = m_triangles[f[k]];
      }
      const uint32_t* n = core.At(x.neighbours);
      p->m_neighbours.resize(x.neighbours.size);
      for (uint32_t k = 0; k < x.neighbours.size; ++k) {
        p->m_neighbours[k] = m_records[n[k]];
      }
    }
    for (int c = 0; c < core.ClassCount(); ++c) {
      for (uint32_t i = core.first[static_cast<size_t>(c)]; i != Core::kNone; i = core.vertex[i].next) {
        m_lists.Append(m_records[i]);
      }
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  m_bStale = false;
}

std::vector<CReduceVertex*> CReduceMesh::ListedVertices() const {
  SyncRecords();
  std::vector<CReduceVertex*> listed;
  listed.reserve(static_cast<size_t>(m_lists.GetCount()));
  for (int c = 0; c < m_lists.GetClassCount(); ++c) {
    for (CReduceVertex* p = m_lists.GetFirst(c); p != nullptr; p = CCostClassLists::NextOf(p)) {
      listed.push_back(p);
    }
  }
  return listed;
}

void CReduceMesh::DestroyReduceMesh() {
  SetUnlinkFlag(FALSE);
  for (size_t k = m_triangles.size(); k-- > 0;) {
    delete m_triangles[k];
  }
  m_triangles.clear();
  for (CReduceVertex* p : m_records) {
    if (p != nullptr) {
      m_lists.Unlink(p);
    }
  }
  m_records.clear();
  *m_pCore = Core(m_pCore->ClassCount());
  m_bStale = false;
}
