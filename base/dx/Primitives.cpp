/*
 * Holds the vertices and indices of one primitive in two heap arrays and hands both to the device
 * together. The type and kind given at construction steer the rest: CreateItemList turns a
 * primitive count into an index count by the type, GetItemCount inverts that, and Draw turns the
 * kind into a vertex format code. Both lists have to be created and filled before Draw, and
 * creating a list again discards its old contents.
 */
#include "base/dx/Primitives.h"

#include <cstring>
#include <new>

namespace {
constexpr DWORD kVertexBytes = 32;
// Vertex storage is sized and copied with this one stride whatever the kind, so a vertex type of
// another size would be cut short or overrun.
static_assert(sizeof(D3DVERTEX) == kVertexBytes && sizeof(D3DLVERTEX) == kVertexBytes &&
              sizeof(D3DTLVERTEX) == kVertexBytes);

// Indices for n primitives of the type, 0 for an unknown type.
DWORD IndicesFor(D3DPRIMITIVETYPE type, DWORD n) {
  // For 4 primitives a line list takes 8 indices, a line strip 5, a triangle list 12, and a strip
  // or fan 6: three for the first triangle and one for each later one.
  switch (type) {
    case D3DPT_POINTLIST:
      return n;
    case D3DPT_LINELIST:
      return 2 * n;
    case D3DPT_LINESTRIP:
      return n + 1;
    case D3DPT_TRIANGLELIST:
      return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return n + 2;
    default:
      return 0;
  }
}

DWORD FvfOf(DWORD kind) {
  switch (kind) {
    case CAnyPrimitive::kVertex:
      return D3DFVF_VERTEX;
    case CAnyPrimitive::kLVertex:
      return D3DFVF_LVERTEX;
    case CAnyPrimitive::kTLVertex:
      return D3DFVF_TLVERTEX;
    default:
      return 0;
  }
}
}  // namespace

CAnyPrimitive::CAnyPrimitive(const CAnyPrimitive& other)
    : CDXObject(other), m_Type(other.m_Type), m_dwKind(other.m_dwKind) {
  *this = other;
}

CAnyPrimitive& CAnyPrimitive::operator=(const CAnyPrimitive& other) {
  // Without this test Release would free the very arrays that are about to be copied.
  if (this == &other) return *this;
  Release();
  // The kind has to be in place before CreateVertexList, which refuses an unknown one.
  m_Type = other.m_Type;
  m_dwKind = other.m_dwKind;
  if (other.m_pVertices && CreateVertexList(other.m_dwVertexCount))
    std::memcpy(m_pVertices, other.m_pVertices, static_cast<size_t>(m_dwVertexCount) * kVertexBytes);
  if (other.m_pIndices) {
    // Allocated by index count, because CreateItemList expects a count of primitives and would
    // multiply it again.
    m_pIndices = new (std::nothrow) WORD[other.m_dwIndexCount ? other.m_dwIndexCount : 1];
    if (m_pIndices) {
      m_dwIndexCount = other.m_dwIndexCount;
      std::memcpy(m_pIndices, other.m_pIndices, static_cast<size_t>(m_dwIndexCount) * sizeof(WORD));
    }
  }
  return *this;
}

CAnyPrimitive::~CAnyPrimitive() { Release(); }

BOOL CAnyPrimitive::CreateVertexList(DWORD count) {
  delete[] m_pVertices;
  m_pVertices = nullptr;
  m_dwVertexCount = 0;
  if (m_dwKind < kVertex || m_dwKind > kTLVertex) return FALSE;
  m_pVertices = new (std::nothrow) BYTE[static_cast<size_t>(count) * kVertexBytes + (count ? 0 : 1)];
  if (!m_pVertices) return FALSE;
  m_dwVertexCount = count;
  return TRUE;
}

BOOL CAnyPrimitive::CreateItemList(DWORD count) {
  delete[] m_pIndices;
  m_pIndices = nullptr;
  m_dwIndexCount = 0;
  if (m_Type < D3DPT_POINTLIST || m_Type > D3DPT_TRIANGLEFAN) return FALSE;
  DWORD indices = IndicesFor(m_Type, count);
  m_pIndices = new (std::nothrow) WORD[indices ? indices : 1];
  if (!m_pIndices) return FALSE;
  m_dwIndexCount = indices;
  return TRUE;
}

DWORD CAnyPrimitive::GetItemCount() const {
  DWORD c = m_dwIndexCount;
  // The guards on the strip and fan cases matter because the count is unsigned: with no index
  // list, 0 - 2 would wrap to 4294967294.
  switch (m_Type) {
    case D3DPT_POINTLIST:
      return c;
    case D3DPT_LINELIST:
      return c / 2;
    case D3DPT_LINESTRIP:
      return c >= 1 ? c - 1 : 0;
    case D3DPT_TRIANGLELIST:
      return c / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return c >= 2 ? c - 2 : 0;
    default:
      return 0;
  }
}

long CAnyPrimitive::Draw(CDirect3DDevice2* device, DWORD flags) {
  if (!device) return DDERR_INVALIDPARAMS;
  return device->DrawIndexedPrimitive(m_Type, FvfOf(m_dwKind), m_pVertices, m_dwVertexCount, m_pIndices,
                                      m_dwIndexCount, flags);
}

// Type and kind survive, so new lists can be created in the same object afterwards.
void CAnyPrimitive::Release() {
  delete[] m_pVertices;
  delete[] m_pIndices;
  m_pVertices = nullptr;
  m_pIndices = nullptr;
  m_dwVertexCount = 0;
  m_dwIndexCount = 0;
}
