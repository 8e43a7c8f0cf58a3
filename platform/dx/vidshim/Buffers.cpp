/*
 * Sizes a zero-filled vertex store and resets it, so a refused Create leaves it empty, with no
 * stale counts.
 */
#include "platform/dx/vidshim/Buffers.h"

namespace vidshim {

bool CVertexBuffer::Create(DWORD count, DWORD stride, DWORD fvf) {
  Release();
  if (stride == 0) {
    return false;
  }
  m_data.assign(size_t(count) * stride, 0);
  m_count = count;
  m_stride = stride;
  m_fvf = fvf;
  return true;
}

void CVertexBuffer::Release() {
  m_data.clear();
  m_count = 0;
  m_stride = 0;
  m_fvf = 0;
}

}  // namespace vidshim
