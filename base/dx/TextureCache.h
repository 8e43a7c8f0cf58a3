// The process-wide table of cached textures, indexed by texture id.
#pragma once

#include "base/dx/D3DTexture.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Sync.h"

class TextureCacheC : public CCriticalSection {
 public:
  static constexpr int kSlotCount = 65535;

  TextureCacheC();
  TextureCacheC(const TextureCacheC&) = delete;
  TextureCacheC& operator=(const TextureCacheC&) = delete;
  ~TextureCacheC() override;

  // The texture of the slot, made (and asked to load the named file) when the slot is
  // empty. Null for an id outside the table or when memory runs out.
  CachableTextureC* GetTexture(int id, const CString& name);
  // existed := 1 when the slot already held a texture, else 0 and a new one for the caller
  // to load.
  CachableTextureC* GetTexture(int id, int& existed);

  int GetSlotCount() const { return m_nSlots; }

 private:
  CachableTextureC* NewTexture(int id);

  CachableTextureC* m_pTextures[kSlotCount];
  int m_nSlots;
};

TextureCacheC* GetTextureCache();
void DeleteTextureCache();
