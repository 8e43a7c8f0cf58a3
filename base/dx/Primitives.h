// Small owning containers for one indexed Direct3D primitive: 32-byte vertices and 16-bit
// indices drawn in one call.
#pragma once

#include "base/dx/Direct3DWrappers.h"

using CVertex = D3DVERTEX;
using CLVertex = D3DLVERTEX;
using CTLVertex = D3DTLVERTEX;

// Three 16-bit vertex numbers without padding, the exact layout of one triangle in the index
// array. CTriangleListT::Face relies on this when it lays the struct over that array.
struct CFace {
  WORD a, b, c;
};

class CAnyPrimitive : public CDXObject {
 public:
  // Vertex kinds.
  enum { kVertex = 1, kLVertex = 2, kTLVertex = 3 };

  // Type and kind stay 0, which both create calls reject, so such an object becomes usable only
  // once another is assigned to it.
  CAnyPrimitive() = default;
  CAnyPrimitive(D3DPRIMITIVETYPE type, DWORD kind) : m_Type(type), m_dwKind(kind) {}
  // Copies own lists of their own.
  CAnyPrimitive(const CAnyPrimitive& other);
  CAnyPrimitive& operator=(const CAnyPrimitive& other);
  ~CAnyPrimitive() override;

  BOOL CreateVertexList(DWORD count);
  BOOL CreateItemList(DWORD count);
  DWORD GetItemCount() const;
  DWORD GetVertexCount() const { return m_dwVertexCount; }
  DWORD GetIndexCount() const { return m_dwIndexCount; }

  BYTE* VertexData() { return m_pVertices; }
  WORD* Indices() { return m_pIndices; }

  // Draws with the vertex format code of the vertex kind.
  long Draw(CDirect3DDevice2* device, DWORD flags);
  void Release();

  D3DPRIMITIVETYPE GetType() const { return m_Type; }
  DWORD GetKind() const { return m_dwKind; }

 protected:
  D3DPRIMITIVETYPE m_Type = static_cast<D3DPRIMITIVETYPE>(0);
  DWORD m_dwKind = 0;
  BYTE* m_pVertices = nullptr;
  WORD* m_pIndices = nullptr;
  // Counts indices, not primitives: a triangle list of 10 faces has 30 here.
  DWORD m_dwIndexCount = 0;
  DWORD m_dwVertexCount = 0;
};

// A typed view of the raw arrays that adds no data of its own. V has to be the vertex struct that
// belongs to Kind, since the cast in Vertex is unchecked.
template <class V, DWORD Kind>
class CTriangleListT : public CAnyPrimitive {
 public:
  CTriangleListT() : CAnyPrimitive(D3DPT_TRIANGLELIST, Kind) {}
  BOOL CreateFaceList(DWORD faces) { return CreateItemList(faces); }
  DWORD GetFaceCount() const { return GetItemCount(); }
  // There is no range check: the list must exist and i must be below GetVertexCount().
  V& Vertex(int i) { return reinterpret_cast<V*>(m_pVertices)[i]; }
  // Face 2 covers indices 6, 7 and 8.
  CFace& Face(int i) { return *reinterpret_cast<CFace*>(m_pIndices + 3 * i); }
};

class CTriangleList : public CTriangleListT<CVertex, CAnyPrimitive::kVertex> {};
class CLTriangleList : public CTriangleListT<CLVertex, CAnyPrimitive::kLVertex> {};
class CTLTriangleList : public CTriangleListT<CTLVertex, CAnyPrimitive::kTLVertex> {};
