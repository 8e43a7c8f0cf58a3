#include "dx/D3D7Texture.h"

#include <vector>

#include "dx/DDrawSurfaceImpl.h"

namespace d3d7raster {

namespace {

inline uint32_t Expand565(uint32_t c) {
  uint32_t r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * wa + cb * wb + total / 2) / total) << shift;
  }
  return out;
}

// The colour part of a block: two 565 end points and sixteen 2-bit indices.
void DecodeColors(const uint8_t* p, bool allowTransparent, uint32_t out[16], bool transparent[16]) {
  uint32_t c0 = p[0] | (p[1] << 8), c1 = p[2] | (p[3] << 8);
  uint32_t palette[4];
  palette[0] = Expand565(c0);
  palette[1] = Expand565(c1);
  bool threeColor = allowTransparent && c0 <= c1;
  if (threeColor) {
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    palette[3] = 0;
  } else {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  }
  uint32_t bits = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<uint32_t>(p[7]) << 24);
  for (int i = 0; i < 16; ++i) {
    uint32_t index = (bits >> (2 * i)) & 3;
    out[i] = palette[index];
    transparent[i] = threeColor && index == 3;
  }
}

}  // namespace

bool DecodeDxtBlock(DWORD fourCC, const uint8_t* block, uint32_t out[16]) {
  bool transparent[16];
  uint8_t alpha[16];
  switch (fourCC) {
    case kFourCC_DXT1:
      DecodeColors(block, true, out, transparent);
      for (int i = 0; i < 16; ++i) out[i] |= transparent[i] ? 0u : 0xFF000000u;
      return true;
    case kFourCC_DXT2:
    case kFourCC_DXT3:
      for (int i = 0; i < 16; ++i) {
        uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
        alpha[i] = static_cast<uint8_t>(nibble * 17);
      }
      break;
    case kFourCC_DXT4:
    case kFourCC_DXT5: {
      uint32_t a0 = block[0], a1 = block[1];
      uint32_t table[8] = {a0, a1};
      if (a0 > a1) {
        for (uint32_t k = 1; k <= 6; ++k) table[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
      } else {
        for (uint32_t k = 1; k <= 4; ++k) table[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
        table[6] = 0;
        table[7] = 255;
      }
      uint64_t bits = 0;
      for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
      for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(table[(bits >> (3 * i)) & 7]);
      break;
    }
    default:
      return false;
  }
  DecodeColors(block + 8, false, out, transparent);
  for (int i = 0; i < 16; ++i) out[i] |= static_cast<uint32_t>(alpha[i]) << 24;
  return true;
}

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
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    if (pitch < static_cast<LONG>(bw) * f.blockBytes ||
        size < static_cast<size_t>(pitch) * static_cast<size_t>(bh - 1) + static_cast<size_t>(bw) * f.blockBytes) {
      return false;
    }
    uint32_t block[16];
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const BYTE* p = bits + static_cast<size_t>(by) * pitch + static_cast<size_t>(bx) * f.blockBytes;
        if (!DecodeDxtBlock(f.ddpf.dwFourCC, p, block)) return false;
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
    if (!DecodeLevel(s, &level, texture->hasColorKey ? &key : nullptr)) break;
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
    version = version * 31u + s->Uniqueness();
  }
  return version;
}

}  // namespace d3d7raster
