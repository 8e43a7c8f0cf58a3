/*
 * Hands out textures by id from one table, creating each on first request and keeping it until the
 * cache is deleted. Both GetTexture overloads check the id and share NewTexture for an empty slot.
 * The cache owns what it returns, so DeleteTextureCache invalidates those pointers.
 */
#include "base/dx/TextureCache.h"

#include <new>

namespace {
TextureCacheC* g_cache = nullptr;
}

TextureCacheC::TextureCacheC() : m_pTextures{}, m_nSlots(kSlotCount) {}

TextureCacheC::~TextureCacheC() {
  for (auto*& texture : m_pTextures) {
    delete texture;
    texture = nullptr;
  }
}

// Indexes the table unchecked, so callers validate the id first. On failure the slot stays null
// and the next request tries again.
CachableTextureC* TextureCacheC::NewTexture(int id) {
  auto* texture = new (std::nothrow) CachableTextureC;
  if (texture && !texture->Texture()) {
    delete texture;
    texture = nullptr;
  }
  m_pTextures[id] = texture;
  return texture;
}

CachableTextureC* TextureCacheC::GetTexture(int id, const CString& name) {
  // The table has 65535 slots: ids run from 0 to 65534.
  if (id < 0 || id >= m_nSlots) return nullptr;
  if (m_pTextures[id]) return m_pTextures[id];
  CachableTextureC* texture = NewTexture(id);
  if (texture) (*texture)->Load(name);
  return texture;
}

CachableTextureC* TextureCacheC::GetTexture(int id, int& existed) {
  existed = 0;
  if (id < 0 || id >= m_nSlots) return nullptr;
  if (m_pTextures[id]) {
    existed = 1;
    return m_pTextures[id];
  }
  return NewTexture(id);
}

TextureCacheC* GetTextureCache() {
  if (!g_cache) g_cache = new TextureCacheC;
  return g_cache;
}

void DeleteTextureCache() {
  delete g_cache;
  g_cache = nullptr;
}
