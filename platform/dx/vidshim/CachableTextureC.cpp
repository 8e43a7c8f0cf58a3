/*
 * Takes in a DDS image from memory by parsing it first and keeping a copy only on success, so a
 * failed load leaves the texture empty with the reason in m_error.
 */
#include "platform/dx/vidshim/CachableTextureC.h"

namespace vidshim {

HRESULT CachableTextureC::LoadFromMemory(const void* data, long size) {
  Release();
  if (data == nullptr || size <= 0) {
    m_error = "no image data of a known size";
    return D3DXERR_INVALIDDATA;
  }
  const BYTE* bytes = static_cast<const BYTE*>(data);
  DdsImage dds;
  if (!ParseDdsImage(bytes, size_t(size), &dds, &m_error)) {
    return D3DXERR_INVALIDDATA;
  }
  m_image.assign(bytes, bytes + size);
  m_dds = dds;
  return S_OK;
}

void CachableTextureC::Release() {
  m_image.clear();
  m_dds = DdsImage{};
  m_error.clear();
}

}  // namespace vidshim
