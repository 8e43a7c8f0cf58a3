/*
 * Copies a DirectDraw surface and its mip chain into arrays of 32-bit texels. DecodeTexture walks
 * the chain and passes each surface to DecodeLevel, which checks the memory size against the
 * description before it reads a pixel. The first surface's colour key applies to the whole chain.
 * TextureChainVersion makes the same bounded walk without decoding.
 */
#include "platform/dx/D3D7Texture.h"

#include <vector>

#include "platform/dx/DDrawSurfaceImpl.h"

namespace d3d7raster {

namespace {

// 'key' (the chain's source colour key) may be null.
bool DecodeLevel(DirectDrawSurfaceImpl* s, Texture::Level* level, const DDCOLORKEY* key) {
  const SurfaceFormat& f = s->Format();
  const int w = static_cast<int>(s->Width()), h = static_cast<int>(s->Height());
  if (w <= 0 || h <= 0) return false;
  const BYTE* bits = s->Pixels();
  const size_t size = s->SizeInBytes();
  const LONG pitch = s->Pitch();
  level->width = w;
  level->height = h;
  level->texels.assign(static_cast<size_t>(w) * h, 0);
  if (f.kind == SurfaceFormat::Kind::Compressed) {
    // Rounds up to whole 4x4 blocks: a width of 5 gives (5 + 3) / 4 = 2. The texels of the last
    // block that lie past the edge are dropped below.
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    if (pitch < static_cast<LONG>(bw) * f.blockBytes ||
        size < static_cast<size_t>(pitch) * static_cast<size_t>(bh - 1) + static_cast<size_t>(bw) * f.blockBytes) {
      return false;
    }
    DWORD block[16];
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const BYTE* p = bits + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * f.blockBytes;
        DecodeCompressedBlock(f.ddpf.dwFourCC, p, block);
        for (int i = 0; i < 16; ++i) {
          int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
          if (x < w && y < h) level->texels[static_cast<size_t>(y) * w + x] = block[i];
        }
      }
    }
    return true;
  }
  if (f.kind != SurfaceFormat::Kind::Rgb || f.bytesPerPixel < 2) return false;
  const int bpp = f.bytesPerPixel;
  // The last row needs its pixels but not a full pitch: 10 pixels of 2 bytes, 4 rows and a pitch
  // of 64 need 64 * 3 + 20 = 212 bytes.
  if (pitch < static_cast<LONG>(w) * bpp ||
      size < static_cast<size_t>(pitch) * static_cast<size_t>(h - 1) + static_cast<size_t>(w) * bpp) {
    return false;
  }
  PixelConverter converter = f.Converter();
  const DWORD defined = converter.DefinedBits();
  if (key) level->keyed.assign(level->texels.size(), 0);
  for (int y = 0; y < h; ++y) {
    const BYTE* row = bits + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      DWORD pixel = ReadPixelBytes(row + static_cast<size_t>(x) * bpp, bpp) & defined;
      size_t i = static_cast<size_t>(y) * w + x;
      level->texels[i] = converter.ToArgb(pixel);
      // The key is a range of whole packed values, ends included, not a range per channel. Masking
      // both ends like the pixel keeps undefined bits out of the comparison.
      if (key && pixel >= (key->dwColorSpaceLowValue & defined) && pixel <= (key->dwColorSpaceHighValue & defined)) {
        level->keyed[i] = 1;
      }
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<const Texture> DecodeTexture(DirectDrawSurfaceImpl* surface) {
  if (!surface) return nullptr;
  auto texture = std::make_shared<Texture>();
  DDCOLORKEY key{};
  texture->hasColorKey = surface->SourceColorKey(&key);
  // A chain is at most a few dozen levels; the bound guards against a cycle.
  for (DirectDrawSurfaceImpl* s = surface; s && texture->levels.size() < 32; s = s->NextMipLevel()) {
    Texture::Level level;
    // The first level that fails ends the chain; the levels before it stay usable.
    if (!DecodeLevel(s, &level, texture->hasColorKey ? &key : nullptr)) break;
    // Compressed levels return without key flags; zeros give them one flag per texel too.
    if (texture->hasColorKey && level.keyed.empty()) level.keyed.assign(level.texels.size(), 0);
    texture->levels.push_back(std::move(level));
  }
  if (texture->levels.empty()) return nullptr;
  return texture;
}

DWORD TextureChainVersion(DirectDrawSurfaceImpl* surface) {
  DWORD version = 0;
  int n = 0;
  for (DirectDrawSurfaceImpl* s = surface; s && n < 32; s = s->NextMipLevel(), ++n) {
    // Order counts: values 3 and 5 give 3 * 31 + 5 = 98, but 5 and 3 give 158.
    version = version * 31u + s->Uniqueness();
  }
  return version;
}

}  // namespace d3d7raster
