// A texture of the Direct3D 9 wrapper stand-in, loaded from a DDS image in memory. It keeps
// the image and its description; the software device does not sample it (bump and shadow
// maps serve shaders, which it does not run).
#pragma once

#include <string>
#include <vector>

#include "platform/dx/D3DXTexture.h"
#include "platform/win32/WinTypes.h"

namespace vidshim {

class CachableTextureC {
 public:
  CachableTextureC() = default;
  virtual ~CachableTextureC() = default;
  CachableTextureC(const CachableTextureC&) = delete;
  CachableTextureC& operator=(const CachableTextureC&) = delete;

  // Loads the DDS image of `size` bytes at data. The size is the extent the caller knows
  // the data to have: a negative size, which would let the image's own header decide how far
  // to read, is refused, as is any image whose header disagrees with its bytes.
  HRESULT LoadFromMemory(const void* data, long size);
  void Release();

  bool IsLoaded() const { return !m_image.empty(); }
  DWORD GetWidth() const { return IsLoaded() ? m_dds.desc.dwWidth : 0; }
  DWORD GetHeight() const { return IsLoaded() ? m_dds.desc.dwHeight : 0; }
  int GetLevelCount() const { return int(m_dds.levels.size()); }
  const DDPIXELFORMAT& GetFormat() const { return m_dds.desc.ddpfPixelFormat; }
  // Why the last load failed.
  const std::string& LastError() const { return m_error; }

 private:
  std::vector<BYTE> m_image;
  DdsImage m_dds;
  std::string m_error;
};

}  // namespace vidshim
