#include "model/reduction/ReduceMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

template <typename T>
void EraseFirst(std::vector<T*>& list, const T* p) {
  auto it = std::find(list.begin(), list.end(), p);
  if (it != list.end()) {
    list.erase(it);
  }
}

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

CReduceVertex::CReduceVertex(const D3DVECTOR& position, BOOL bFixed)
    : m_position(position), m_byFlags(bFixed ? kFixedBit : 0) {
  SetClass(10);
  // Room for a typical vertex, taken at once so that its lists lie next to it in memory.
  m_neighbours.reserve(8);
  m_faces.reserve(8);
}

BOOL CReduceVertex::HasNeighbour(const CReduceVertex* p) const {
  return std::find(m_neighbours.begin(), m_neighbours.end(), p) != m_neighbours.end() ? TRUE : FALSE;
}

void CReduceVertex::AddNeighbour(CReduceVertex* p) {
  if (p != this && !HasNeighbour(p)) {
    m_neighbours.push_back(p);
  }
}

void CReduceVertex::RemoveNeighbour(CReduceVertex* p) { EraseFirst(m_neighbours, p); }

void CReduceVertex::RemoveIfNonNeighbour(CReduceVertex* p) {
  if (!HasNeighbour(p)) {
    return;
  }
  for (const CReduceTriangle* f : m_faces) {
    if (f->HasVertex(p)) {
      return;
    }
  }
  RemoveNeighbour(p);
}

void CReduceVertex::RemoveFace(CReduceTriangle* pFace) { EraseFirst(m_faces, pFace); }

CReduceTriangle::CReduceTriangle(CReduceVertex* pA, CReduceVertex* pB, CReduceVertex* pC, DWORD nIndex)
    : m_pVertex{pA, pB, pC}, m_normal(0.0f), m_nIndex(nIndex) {
  ComputeNormal();
  for (CReduceVertex* p : m_pVertex) {
    p->m_faces.push_back(this);
  }
  LinkCorners();
}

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
  const D3DVECTOR& a = m_pVertex[0]->m_position;
  const D3DVECTOR& b = m_pVertex[1]->m_position;
  const D3DVECTOR& c = m_pVertex[2]->m_position;
  D3DVECTOR n = Cross(b - a, c - b);
  const float len = Length(n);
  if (len != 0.0f) {
    n /= len;
  } else {
    std::fputs("Cant normalize ZERO vector\n", stdout);
    n /= 0.1f;
  }
  if (n.y < 0.0f) {
    // Turning the triangle over turns its whole normal, not just the height part.
    std::swap(m_pVertex[1], m_pVertex[2]);
    n = -n;
  }
  m_normal = n;
}

void CReduceTriangle::ReplaceVertex(CReduceVertex* pOld, CReduceVertex* pNew) {
  for (CReduceVertex*& slot : m_pVertex) {
    if (slot == pOld) {
      slot = pNew;
      break;
    }
  }
  pOld->RemoveFace(this);
  pNew->m_faces.push_back(this);
  for (CReduceVertex* p : m_pVertex) {
    pOld->RemoveIfNonNeighbour(p);
    p->RemoveIfNonNeighbour(pOld);
  }
  LinkCorners();
  ComputeNormal();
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

// ---- the mesh ----

const float CReduceMesh::kThresholds[kThresholdCount] = {0.00001f, 0.00005f, 0.0001f, 0.0002f,  0.0004f,
                                                          0.0008f,  0.001f,   0.0015f, 0.00018f, 0.002f};
const float CReduceMesh::kCostFactor = 1.75f / 710.0f;

CReduceMesh::CReduceMesh(int nClasses, DWORD nFixed)
    : m_lists(nClasses), m_nFixed(nFixed), m_histogram(static_cast<size_t>(nClasses), 0) {}

CReduceMesh::~CReduceMesh() { DestroyReduceMesh(); }

void CReduceMesh::BuildReduceVertices(const std::vector<TerrainVertex>& vertices, std::vector<CReduceVertex*>& built) {
  try {
    built.reserve(built.size() + vertices.size());
    for (size_t k = 0; k < vertices.size(); ++k) {
      const TerrainVertex& v = vertices[k];
      auto* p = new CReduceVertex(D3DVECTOR(v.x, v.y, v.z), k < m_nFixed ? TRUE : FALSE);
      p->m_nIndex = static_cast<DWORD>(k);
      // Listed at once (class 10), so the lists own every vertex from its birth.
      m_lists.Append(p);
      built.push_back(p);
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

void CReduceMesh::BuildReduceTriangles(const std::vector<TerrainTriangle>& triangles,
                                       const std::vector<CReduceVertex*>& built) {
  try {
    m_triangles.assign(triangles.size(), nullptr);
    for (size_t k = 0; k < triangles.size(); ++k) {
      const TerrainTriangle& t = triangles[k];
      if (t.v[0] >= built.size() || t.v[1] >= built.size() || t.v[2] >= built.size()) {
        continue;
      }
      if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2]) {
        continue;
      }
      m_triangles[k] = new CReduceTriangle(built[t.v[0]], built[t.v[1]], built[t.v[2]], static_cast<DWORD>(k));
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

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

}  // namespace

namespace {

// What the edge classes of a vertex read of one of its faces, copied next to each other: a vertex
// tries every neighbour against every face, and reading them in place would walk the faces'
// memory once per neighbour.
struct FaceView {
  const CReduceVertex* corner[3];
  D3DVECTOR normal;
  bool Has(const CReduceVertex* p) const { return corner[0] == p || corner[1] == p || corner[2] == p; }
};

// The faces of u, in u's order, in `room` when they fit and in `more` otherwise.
constexpr size_t kFewFaces = 24;
const FaceView* ViewFaces(const CReduceVertex* u, FaceView* room, std::vector<FaceView>& more) {
  FaceView* out = room;
  if (u->m_faces.size() > kFewFaces) {
    more.resize(u->m_faces.size());
    out = more.data();
  }
  for (const CReduceTriangle* f : u->m_faces) {
    __builtin_prefetch(f);
  }
  for (size_t i = 0; i < u->m_faces.size(); ++i) {
    const CReduceTriangle* f = u->m_faces[i];
    out[i] = {{f->m_pVertex[0], f->m_pVertex[1], f->m_pVertex[2]}, f->m_normal};
  }
  return out;
}

// Class of the edge from u to v over u's faces (see ComputeEdgeCollapseCost).
int EdgeClass(const CReduceVertex* u, const CReduceVertex* v, const FaceView* faces, size_t nFaces, int nStopAt) {
  static const ClassBounds bounds;
  if (u->IsFixed()) {
    return 10;
  }
  const float fLength = Length(v->m_position - u->m_position);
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
  const float fStopCost = bCanStop ? bounds.reachedAt[nStopAt] : 0.0f;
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

int CReduceMesh::ComputeEdgeCollapseCost(const CReduceVertex* u, const CReduceVertex* v, int nStopAt) {
  FaceView room[kFewFaces];
  std::vector<FaceView> more;
  const FaceView* faces = u->IsFixed() ? room : ViewFaces(u, room, more);
  return EdgeClass(u, v, faces, u->IsFixed() ? 0 : u->m_faces.size(), nStopAt);
}

void CReduceMesh::ComputeCostAtVertex(CReduceVertex* p) {
  int nBest = 10;
  CReduceVertex* pTarget = nullptr;
  if (p->m_neighbours.empty()) {
    // A fixed vertex is never removed, with or without a target.
    nBest = p->IsFixed() ? 10 : 0;
  } else if (p->IsFixed()) {
    // Every edge of a fixed vertex has class 10: the first neighbour is the first cheapest.
    pTarget = p->m_neighbours.front();
  } else {
    // The neighbours lie apart in memory: ask for all their positions before the first is read.
    for (const CReduceVertex* n : p->m_neighbours) {
      __builtin_prefetch(&n->m_position);
    }
    // The faces are read once for all the neighbours.
    FaceView room[kFewFaces];
    std::vector<FaceView> more;
    const FaceView* faces = ViewFaces(p, room, more);
    const size_t nFaces = p->m_faces.size();
    nBest = kClassCount;
    for (CReduceVertex* n : p->m_neighbours) {
      const int k = EdgeClass(p, n, faces, nFaces, nBest);
      if (k < nBest) {
        nBest = k;
        pTarget = n;
        if (k == 0) {
          break;
        }
      }
    }
  }
  nBest = std::min(nBest, m_lists.GetClassCount() - 1);
  p->m_pCollapse = pTarget;
  if (p->m_pPrev != nullptr && p->GetClass() == nBest) {
    return;
  }
  m_lists.Unlink(p);
  p->SetClass(nBest);
  m_lists.Append(p);
}

void CReduceMesh::ComputeAllCosts(const std::vector<CReduceVertex*>& built) {
  for (CReduceVertex* p : built) {
    ComputeCostAtVertex(p);
    ++m_histogram[static_cast<size_t>(p->GetClass())];
  }
}

DWORD CReduceMesh::CountInClasses(int nLimit) const {
  DWORD nCount = 0;
  for (int c = 0; c < nLimit && c < static_cast<int>(m_histogram.size()); ++c) {
    nCount += m_histogram[static_cast<size_t>(c)];
  }
  return nCount;
}

void CReduceMesh::DeleteTriangle(CReduceTriangle* t) {
  if (t->m_nIndex < m_triangles.size() && m_triangles[t->m_nIndex] == t) {
    m_triangles[t->m_nIndex] = nullptr;
  }
  if (g_bUnlink) {
    for (CReduceVertex* p : t->m_pVertex) {
      p->RemoveFace(t);
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (i != j) {
          t->m_pVertex[i]->RemoveIfNonNeighbour(t->m_pVertex[j]);
        }
      }
    }
  }
  delete t;
}

void CReduceMesh::DeleteVertex(CReduceVertex* p) {
  m_lists.Unlink(p);
  if (g_bUnlink) {
    for (CReduceVertex* n : p->m_neighbours) {
      n->RemoveNeighbour(p);
    }
  }
  delete p;
}

void CReduceMesh::CollapseVertex(CReduceVertex* u, CReduceVertex* v) {
  if (v == nullptr) {
    DeleteVertex(u);
    return;
  }
  if (u->IsFixed()) {
    return;
  }
  try {
    const std::vector<CReduceVertex*> neighbours = u->m_neighbours;
    for (size_t i = u->m_faces.size(); i-- > 0;) {
      if (i < u->m_faces.size() && u->m_faces[i]->HasVertex(v)) {
        DeleteTriangle(u->m_faces[i]);
      }
    }
    while (!u->m_faces.empty()) {
      u->m_faces.back()->ReplaceVertex(u, v);
    }
    DeleteVertex(u);
    for (CReduceVertex* n : neighbours) {
      ComputeCostAtVertex(n);
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

BOOL CReduceMesh::ReduceMesh(int nLimit, CStatusProgress* pProgress) {
  // Deleting a vertex must leave no pointer to it behind, whatever the last teardown left.
  SetUnlinkFlag(TRUE);
  // The last class holds the fixed vertices, which never collapse.
  nLimit = std::clamp(nLimit, 0, m_lists.GetClassCount() - 1);
  DWORD nPlanned = 0;
  for (int c = 0; c < nLimit; ++c) {
    for (CReduceVertex* p = m_lists.GetFirst(c); p != nullptr; p = CCostClassLists::NextOf(p)) {
      ++nPlanned;
    }
  }
  const int nStartPos = pProgress != nullptr ? pProgress->GetPos() : 0;
  const int nSpan = pProgress != nullptr ? pProgress->m_nStep : 0;
  DWORD nCollapsed = 0;

  int c = 0;
  while (c < nLimit) {
    if (m_lists.GetFirst(c) != nullptr) {
      // Always take the first vertex: a collapse re-classes its neighbours, so a vertex read
      // ahead may by then belong to another class.
      while (CReduceVertex* u = m_lists.GetFirst(c)) {
        CollapseVertex(u, u->m_pCollapse);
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
  return TRUE;
}

std::vector<CReduceVertex*> CReduceMesh::ListedVertices() const {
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
  for (int c = 0; c < m_lists.GetClassCount(); ++c) {
    while (CReduceVertex* p = m_lists.GetFirst(c)) {
      m_lists.Unlink(p);
      delete p;
    }
  }
}
