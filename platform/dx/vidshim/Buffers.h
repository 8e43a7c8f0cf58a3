// Vertex and index buffers of the Direct3D 9 wrapper stand-in: memory that the skinning
// writes and the software device draws from (it takes vertices from memory, not from
// buffers of its own).
#pragma once

#include <vector>

#include "platform/win32/WinTypes.h"

namespace vidshim {

class CVertexBuffer {
 public:
  // count vertices of stride bytes in the given vertex format; false for a zero stride.
  bool Create(DWORD count, DWORD stride, DWORD fvf);
  void Release();

  BYTE* Lock() { return m_data.empty() ? nullptr : m_data.data(); }
  const BYTE* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
  DWORD GetCount() const { return m_count; }
  DWORD GetStride() const { return m_stride; }
  DWORD GetFVF() const { return m_fvf; }

 private:
  std::vector<BYTE> m_data;
  DWORD m_count = 0;
  DWORD m_stride = 0;
  DWORD m_fvf = 0;
};

// 16-bit indices, three per triangle.
class CIndexBuffer {
 public:
  void Create(const std::vector<WORD>& indices) { m_indices = indices; }
  void Release() { m_indices.clear(); }

  const WORD* Data() const { return m_indices.empty() ? nullptr : m_indices.data(); }
  DWORD GetCount() const { return DWORD(m_indices.size()); }

 private:
  std::vector<WORD> m_indices;
};

}  // namespace vidshim
