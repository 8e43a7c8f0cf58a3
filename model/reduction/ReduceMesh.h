// Edge-collapse reduction of a terrain's triangulation. Every vertex gets a cost class (0 to
// 10) from the flatness of the surface around it and the length of its cheapest edge; the
// vertices of the lowest classes are merged into a neighbour until no vertex below the chosen
// class remains. Class lists stand in for a priority queue: taking the next vertex is free
// and a cost change moves one vertex between two lists.
//
// The mesh does its work on arrays indexed by vertex and face number; the vertex and triangle
// records below mirror them for whoever reads the result, and are brought up to date when the
// lists, the triangles or the listed vertices are asked for.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dx/D3DTypes.h"
#include "base/geometry/TerrainVertex.h"
#include "platform/win32/WinTypes.h"

class CReduceTriangle;
class CStatusProgress;
struct TerrainTriangle;

class CReduceVertex {
 public:
  static constexpr BYTE kFixedBit = 0x01;
  static constexpr int kClassShift = 1;
  static constexpr BYTE kClassMask = 0x3E;

  static constexpr DWORD kNoSlot = 0xFFFFFFFFu;

  CReduceVertex(const D3DVECTOR& position, BOOL bFixed);
  CReduceVertex(const CReduceVertex&) = delete;
  // From a pool of records (see ReduceMesh.cpp).
  static void* operator new(size_t size);
  static void operator delete(void* p);
  CReduceVertex& operator=(const CReduceVertex&) = delete;

  BOOL IsFixed() const { return (m_byFlags & kFixedBit) != 0 ? TRUE : FALSE; }
  int GetClass() const { return (m_byFlags & kClassMask) >> kClassShift; }
  void SetClass(int nClass) {
    m_byFlags = static_cast<BYTE>((m_byFlags & ~kClassMask) | ((nClass << kClassShift) & kClassMask));
  }
  BOOL HasNeighbour(const CReduceVertex* p) const;
  void AddNeighbour(CReduceVertex* p);

  D3DVECTOR m_position;
  DWORD m_nIndex = 0;
  std::vector<CReduceVertex*> m_neighbours;
  std::vector<CReduceTriangle*> m_faces;
  CReduceVertex* m_pCollapse = nullptr;
  BYTE m_byFlags;
  // Class list links: null when unlisted; an end element links to itself on its open side.
  CReduceVertex* m_pPrev = nullptr;
  CReduceVertex* m_pNext = nullptr;
  // Its number in the arrays of the mesh that built it.
  DWORD m_nSlot = kNoSlot;
};

class CReduceTriangle {
 public:
  // Registers the triangle with its vertices: it joins their face lists and they become
  // mutual neighbours.
  CReduceTriangle(CReduceVertex* pA, CReduceVertex* pB, CReduceVertex* pC, DWORD nIndex);
  CReduceTriangle(const CReduceTriangle&) = delete;
  static void* operator new(size_t size);
  static void operator delete(void* p);
  CReduceTriangle& operator=(const CReduceTriangle&) = delete;

  void ComputeNormal();
  BOOL HasVertex(const CReduceVertex* p) const {
    return (m_pVertex[0] == p || m_pVertex[1] == p || m_pVertex[2] == p) ? TRUE : FALSE;
  }
  CReduceVertex* m_pVertex[3];
  D3DVECTOR m_normal;
  DWORD m_nIndex;

 private:
  friend class CReduceMesh;
  // A mirror of one of a mesh's faces, which the mesh fills in.
  explicit CReduceTriangle(DWORD nIndex);
  // Makes the three corners mutual neighbours.
  void LinkCorners();
};

// The lists of vertices per cost class, with both ends of each class and the number of listed
// vertices.
class CCostClassLists {
 public:
  explicit CCostClassLists(int nClasses);
  // Deletes every vertex still listed, from the last class to the first.
  ~CCostClassLists();
  CCostClassLists(const CCostClassLists&) = delete;
  CCostClassLists& operator=(const CCostClassLists&) = delete;

  int GetClassCount() const { return static_cast<int>(m_first.size()); }
  CReduceVertex* GetFirst(int nClass) const { return m_first[static_cast<size_t>(nClass)]; }
  CReduceVertex* GetLast(int nClass) const { return m_last[static_cast<size_t>(nClass)]; }
  int GetCount() const { return m_nCount; }
  // Appends at the last end of the vertex's class.
  void Append(CReduceVertex* p);
  // Nothing when the vertex is in no list.
  void Unlink(CReduceVertex* p);
  static CReduceVertex* NextOf(const CReduceVertex* p) { return p->m_pNext == p ? nullptr : p->m_pNext; }

 private:
  std::vector<CReduceVertex*> m_first;
  std::vector<CReduceVertex*> m_last;
  int m_nCount = 0;
};

// Set while a reduction runs and cleared while a whole mesh is torn down. Records are deleted
// only by their mesh, which keeps no link to them afterwards, so deleting one walks nothing.
void SetUnlinkFlag(BOOL bUnlink);
BOOL GetUnlinkFlag();

// Called after every step of a reduction; answers FALSE when the user asked to cancel. The
// editor installs one that lets paint messages through and watches for Escape; without one a
// reduction runs to its end.
using ReductionMessagePump = std::function<BOOL()>;
void SetReductionMessagePump(ReductionMessagePump pump);

class CReduceMesh {
 public:
  static constexpr int kClassCount = 11;
  static constexpr float kLengthLimit = 710.0f;
  static constexpr float kShortEdge = 3.0f;
  static constexpr int kThresholdCount = 10;
  static const float kThresholds[kThresholdCount];
  static const float kCostFactor;

  // Class lists of nClasses classes; the first nFixed vertices to be built are fixed.
  CReduceMesh(int nClasses, DWORD nFixed);
  ~CReduceMesh();
  CReduceMesh(const CReduceMesh&) = delete;
  CReduceMesh& operator=(const CReduceMesh&) = delete;

  // One vertex per terrain vertex, listed in build order.
  void BuildReduceVertices(const std::vector<TerrainVertex>& vertices, std::vector<CReduceVertex*>& built);
  // One triangle per terrain triangle with three different vertices; corners outside the
  // vertex list are passed over.
  void BuildReduceTriangles(const std::vector<TerrainTriangle>& triangles, const std::vector<CReduceVertex*>& built);
  // The same for triangles whose corners are 32-bit vertex numbers.
  void BuildReduceTriangles(const std::vector<std::array<DWORD, 3>>& triangles,
                            const std::vector<CReduceVertex*>& built);
  void ComputeAllCosts(const std::vector<CReduceVertex*>& built);
  // Vertices counted in classes 0 .. n - 1 at the initial cost computation.
  DWORD CountInClasses(int nLimit) const;
  // FALSE when cancelled.
  BOOL ReduceMesh(int nLimit, CStatusProgress* pProgress);
  void DestroyReduceMesh();

  // Class of the edge from u to v. With nStopAt, any class from nStopAt up may be answered as
  // soon as the edge is known to reach it (a vertex only needs edges cheaper than its best).
  static int ComputeEdgeCollapseCost(const CReduceVertex* u, const CReduceVertex* v, int nStopAt = 11);

  CCostClassLists& GetLists() {
    SyncRecords();
    return m_lists;
  }
  const CCostClassLists& GetLists() const {
    SyncRecords();
    return m_lists;
  }
  DWORD GetFixedCount() const { return m_nFixed; }
  DWORD GetHistogram(int nClass) const { return m_histogram[static_cast<size_t>(nClass)]; }
  const std::vector<CReduceTriangle*>& GetTriangles() const {
    SyncRecords();
    return m_triangles;
  }
  // Vertices still listed, class by class from the first end.
  std::vector<CReduceVertex*> ListedVertices() const;

 private:
  struct Core;
  template <class Triangle>
  void BuildTriangles(const std::vector<Triangle>& triangles, const std::vector<CReduceVertex*>& built);

  // Brings the records up to date with the arrays: deletes those of collapsed vertices and
  // faces, and refills the lists, corners, faces and neighbours of the others.
  void SyncRecords() const;

  std::unique_ptr<Core> m_pCore;
  // The records mirror m_pCore and are refreshed on reading, hence mutable.
  mutable CCostClassLists m_lists;
  mutable std::vector<CReduceTriangle*> m_triangles;
  mutable std::vector<CReduceVertex*> m_records;  // by slot; null once its vertex is gone
  mutable bool m_bStale = false;
  DWORD m_nFixed;
  std::vector<DWORD> m_histogram;
};
