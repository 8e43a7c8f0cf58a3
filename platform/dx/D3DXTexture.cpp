/*
 * Converts pixels between DirectDraw surfaces through an intermediate array of 0xAARRGGBB values,
 * and checks DDS images held in memory. A load reads the whole source surface into an Image, then
 * writes a point-sampled rectangle of it to one mip level, decoding or encoding 4 x 4 blocks when
 * either side is compressed. Channel and PixelCodec handle the uncompressed formats, and squish
 * does the block encoding. Loading works only while the shared initialisation count is above zero;
 * the block, size and DDS functions don't look at that count.
 */
#include "platform/dx/D3DXTexture.h"

#include <squish.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/dx/DDrawSurfaceImpl.h"

namespace {

std::atomic<int> g_initialized{0};

// With both sides capped here, a 32-bit level is at most 16384 * 16384 * 4 = 2^30 bytes, so the
// size arithmetic on a header's values cannot overflow.
constexpr DWORD kMaxSide = 16384;

int SquishFlags(DWORD fourCC) {
  switch (fourCC) {
    case kFourCC_DXT1:
      return squish::kDxt1;
    // DXT2 and DXT3 share one block layout, as do DXT4 and DXT5; within each pair only the
    // premultiplied-alpha convention differs, and nothing here converts between the two. Zero is
    // not a format flag of squish, so it can stand for "not supported".
    case kFourCC_DXT2:
    case kFourCC_DXT3:
      return squish::kDxt3;
    case kFourCC_DXT4:
    case kFourCC_DXT5:
      return squish::kDxt5;
    default:
      return 0;
  }
}

// An uncompressed format that surfaces can have.
bool RgbFormatOk(const DDPIXELFORMAT& pf) {
  SurfaceFormat format;
  // A format that parses but is not of the Rgb kind is refused as well, because PixelCodec works
  // purely from channel masks.
  return SurfaceFormat::FromPixelFormat(pf, &format) && format.kind == SurfaceFormat::Kind::Rgb;
}

// Channel extraction to 8 bits and back.
struct Channel {
  DWORD mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Channel(DWORD m) : mask(m) {
    if (m) {
      // The mask must be one contiguous run of bits. For 0xF800 the shift is 11 and the width 5.
      // The zero test matters because __builtin_ctz(0) is undefined.
      shift = __builtin_ctz(m);
      bits = __builtin_popcount(m);
    }
  }
  DWORD Get(DWORD pixel, DWORD missing) const {
    if (!bits) return missing;
    DWORD v = (pixel & mask) >> shift;
    DWORD max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    // Scales with rounding, so full intensity maps to 255 exactly. In a 5-bit channel, 16 becomes
    // (16 * 255 + 15) / 31 = 132, and Put turns 132 back into (132 * 31 + 127) / 255 = 16.
    return (v * 255 + max / 2) / max;
  }
  DWORD Put(DWORD value8) const {
    if (!bits) return 0;
    DWORD max = (bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1);
    return (((value8 * max + 127) / 255) << shift) & mask;
  }
};

struct PixelCodec {
  Channel r, g, b, a;
  int bytes;
  // The alpha mask counts only when DDPF_ALPHAPIXELS is set. Without it, Read reports alpha 255
  // and Write leaves the unused bits zero.
  explicit PixelCodec(const DDPIXELFORMAT& pf)
      : r(pf.dwRBitMask),
        g(pf.dwGBitMask),
        b(pf.dwBBitMask),
        a((pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0),
        bytes(static_cast<int>(pf.dwRGBBitCount / 8)) {}
  DWORD Read(const BYTE* p) const {
    DWORD v = 0;
    // Assembling the pixel byte by byte, lowest first, covers 24-bit pixels as well and needs no
    // alignment of p.
    for (int i = 0; i < bytes; ++i) v |= static_cast<DWORD>(p[i]) << (8 * i);
    return (a.Get(v, 255) << 24) | (r.Get(v, 0) << 16) | (g.Get(v, 0) << 8) | b.Get(v, 0);
  }
  void Write(BYTE* p, DWORD argb) const {
    DWORD v = a.Put(argb >> 24) | r.Put((argb >> 16) & 0xFF) | g.Put((argb >> 8) & 0xFF) | b.Put(argb & 0xFF);
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
  }
};

// A surface's pixels as 0xAARRGGBB, or written back from them.
struct Image {
  DWORD width = 0;
  DWORD height = 0;
  std::vector<DWORD> pixels;
};

// Converts the full surface, whatever rectangle the caller wants later. Once the lock has
// succeeded, errors are kept in hr rather than returned, so that every path reaches Unlock.
HRESULT ReadSurface(LPDIRECTDRAWSURFACE7 surface, Image* image) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
  if (FAILED(hr)) return hr;
  const BYTE* base = static_cast<const BYTE*>(desc.lpSurface);
  image->width = desc.dwWidth;
  image->height = desc.dwHeight;
  image->pixels.assign(static_cast<size_t>(desc.dwWidth) * desc.dwHeight, 0);
  const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  hr = DD_OK;
  if (pf.dwFlags & DDPF_FOURCC) {
    size_t bb = CompressedBlockBytes(pf.dwFourCC);
    if (!bb) {
      hr = DDERR_INVALIDPIXELFORMAT;
    } else {
      // Partial blocks at the edges count as whole ones: a width of 10 takes (10 + 3) / 4 = 3
      // blocks. Block rows are addressed as tightly packed, without lPitch, which shares its
      // storage with dwLinearSize in this structure.
      DWORD bw = (desc.dwWidth + 3) / 4, bh = (desc.dwHeight + 3) / 4;
      for (DWORD by = 0; by < bh; ++by)
        for (DWORD bx = 0; bx < bw; ++bx) {
          DWORD texels[16];
          DecodeCompressedBlock(pf.dwFourCC, base + (static_cast<size_t>(by) * bw + bx) * bb, texels);
          for (int i = 0; i < 16; ++i) {
            DWORD x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
            // The last blocks can reach past the surface; for width 10, columns 10 and 11 of the
            // third block are dropped here.
            if (x < desc.dwWidth && y < desc.dwHeight) image->pixels[static_cast<size_t>(y) * desc.dwWidth + x] = texels[i];
          }
        }
    }
  } else if (RgbFormatOk(pf)) {
    PixelCodec codec(pf);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      const BYTE* row = base + static_cast<size_t>(y) * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x)
        image->pixels[static_cast<size_t>(y) * desc.dwWidth + x] = codec.Read(row + static_cast<size_t>(x) * codec.bytes);
    }
  } else {
    hr = DDERR_INVALIDPIXELFORMAT;
  }
  surface->Unlock(nullptr);
  return hr;
}

// Both rectangles must already have passed InsideSurface: sample divides by the width and height
// of area and indexes the source pixels without a check of its own.
HRESULT WriteSurface(LPDIRECTDRAWSURFACE7 surface, const RECT& area, const Image& source, const RECT& from) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  if (FAILED(hr)) return hr;
  BYTE* base = static_cast<BYTE*>(desc.lpSurface);
  const LONG dw = area.right - area.left, dh = area.bottom - area.top;
  const LONG sw = from.right - from.left, sh = from.bottom - from.top;
  // Point sampling of the source rectangle.
  auto sample = [&](LONG x, LONG y) -> DWORD {
    // The offset within area is scaled by source size over target size and rounded down.
    // Stretching 2 pixels to 4 picks 0, 0, 1, 1. Since x - area.left is below dw, the result stays
    // below sw. The product is 64-bit so that it cannot overflow.
    LONG sx = from.left + static_cast<LONG>((static_cast<long long>(x - area.left) * sw) / dw);
    LONG sy = from.top + static_cast<LONG>((static_cast<long long>(y - area.top) * sh) / dh);
    return source.pixels[static_cast<size_t>(sy) * source.width + static_cast<size_t>(sx)];
  };
  const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  hr = DD_OK;
  if (pf.dwFlags & DDPF_FOURCC) {
    size_t bb = CompressedBlockBytes(pf.dwFourCC);
    // Blocks are written whole, so the area must cover whole blocks.
    bool aligned = area.left % 4 == 0 && area.top % 4 == 0 &&
                   (area.right % 4 == 0 || static_cast<DWORD>(area.right) == desc.dwWidth) &&
                   (area.bottom % 4 == 0 || static_cast<DWORD>(area.bottom) == desc.dwHeight);
    if (!bb) {
      hr = DDERR_INVALIDPIXELFORMAT;
    } else if (!aligned) {
      hr = DDERR_INVALIDRECT;
    } else {
      DWORD bw = (desc.dwWidth + 3) / 4;
      for (LONG by = area.top / 4; by * 4 < area.bottom; ++by)
        for (LONG bx = area.left / 4; bx * 4 < area.right; ++bx) {
          DWORD texels[16] = {};
          int mask = 0;
          for (int i = 0; i < 16; ++i) {
            LONG x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
            // Texels beyond the area stay zero and out of the mask, so the encoder does not fit
            // colours to them. With a right edge at 10, the block at column 8 keeps only its two
            // left columns, giving mask 0x3333 when all four rows are inside.
            if (x < area.right && y < area.bottom) {
              texels[i] = sample(x, y);
              mask |= 1 << i;
            }
          }
          EncodeDxtBlock(pf.dwFourCC, texels, mask, base + (static_cast<size_t>(by) * bw + bx) * bb);
        }
    }
  } else if (RgbFormatOk(pf)) {
    PixelCodec codec(pf);
    for (LONG y = area.top; y < area.bottom; ++y) {
      BYTE* row = base + static_cast<size_t>(y) * desc.lPitch;
      for (LONG x = area.left; x < area.right; ++x) codec.Write(row + static_cast<size_t>(x) * codec.bytes, sample(x, y));
    }
  } else {
    hr = DDERR_INVALIDPIXELFORMAT;
  }
  surface->Unlock(nullptr);
  return hr;
}

bool InsideSurface(const RECT& r, DWORD width, DWORD height) {
  // The sign and order tests come first, so right and bottom are known to be positive when they
  // are cast to unsigned. Empty rectangles are refused too.
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && static_cast<DWORD>(r.right) <= width &&
         static_cast<DWORD>(r.bottom) <= height;
}

}  // namespace

HRESULT D3DXInitialize() {
  ++g_initialized;
  return DD_OK;
}

HRESULT D3DXUninitialize() {
  int current = g_initialized.load();
  // A failed exchange reloads current, so the loop retests the fresh value. Surplus calls leave
  // the count at zero rather than driving it negative.
  while (current > 0 && !g_initialized.compare_exchange_weak(current, current - 1)) {
  }
  return DD_OK;
}

bool DecodeDxtBlock(DWORD fourCC, const BYTE* block, DWORD out[16]) {
  if (!CompressedBlockBytes(fourCC)) return false;
  DecodeCompressedBlock(fourCC, block, out);
  return true;
}

bool EncodeDxtBlock(DWORD fourCC, const DWORD in[16], int mask, BYTE* block) {
  int flags = SquishFlags(fourCC);
  if (!flags) return false;
  squish::u8 rgba[64];
  for (int i = 0; i < 16; ++i) {
    // squish takes bytes in R, G, B, A order, so each 0xAARRGGBB value is taken apart by shifts,
    // independent of the machine's byte order.
    rgba[4 * i] = static_cast<squish::u8>(in[i] >> 16);
    rgba[4 * i + 1] = static_cast<squish::u8>(in[i] >> 8);
    rgba[4 * i + 2] = static_cast<squish::u8>(in[i]);
    rgba[4 * i + 3] = static_cast<squish::u8>(in[i] >> 24);
  }
  // DXT1 keeps 1-bit alpha: transparent texels use its transparent index.
  if (fourCC == kFourCC_DXT1) flags |= squish::kWeightColourByAlpha;
  squish::CompressMasked(rgba, mask, block, flags | squish::kColourClusterFit);
  return true;
}

HRESULT D3DXLoadTextureFromSurface(IDirect3DDevice7*, LPDIRECTDRAWSURFACE7 texture, DWORD mipMap,
                                   LPDIRECTDRAWSURFACE7 source, RECT* sourceRect, RECT* destRect, D3DX_FILTERTYPE) {
  if (!g_initialized.load()) return D3DXERR_NOTINITIALIZED;
  if (!texture || !source) return DDERR_INVALIDPARAMS;

  // Walk down the destination chain to the level asked for.
  LPDIRECTDRAWSURFACE7 level = texture;
  // The extra reference lets the loop and the exit treat every level alike: whichever surface
  // level points to is released exactly once. A mipMap of 0 or 1 takes no step, and 3 takes two.
  level->AddRef();
  for (DWORD i = 1; i < mipMap; ++i) {
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof caps);
    caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
    LPDIRECTDRAWSURFACE7 next = nullptr;
    HRESULT hr = level->GetAttachedSurface(&caps, &next);
    // The attached surface comes with its own reference, so the parent can be let go before the
    // result is checked; on failure nothing is left to release.
    level->Release();
    if (FAILED(hr)) return hr;
    level = next;
  }

  Image image;
  // The source is copied and unlocked before the target is locked, so the two locks never overlap,
  // even when both are the same surface.
  HRESULT hr = ReadSurface(source, &image);
  if (SUCCEEDED(hr)) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    hr = level->GetSurfaceDesc(&desc);
    if (SUCCEEDED(hr)) {
      RECT from = sourceRect ? *sourceRect : RECT{0, 0, static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
      RECT to = destRect ? *destRect : RECT{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
      if (!InsideSurface(from, image.width, image.height) || !InsideSurface(to, desc.dwWidth, desc.dwHeight))
        hr = DDERR_INVALIDRECT;
      else
        hr = WriteSurface(level, to, image, from);
    }
  }
  level->Release();
  return hr;
}

size_t DdsLevelBytes(const DDPIXELFORMAT& format, DWORD width, DWORD height) {
  if (format.dwFlags & DDPF_FOURCC) {
    size_t bb = CompressedBlockBytes(format.dwFourCC);
    // Blocks are counted per axis, rounding up: 10 x 10 with 8-byte blocks is 8 * 3 * 3 = 72
    // bytes, and a 1 x 1 level still takes one block. An unknown code gives 0 through bb.
    return bb * ((width + 3) / 4) * ((height + 3) / 4);
  }
  if (!RgbFormatOk(format)) return 0;
  return static_cast<size_t>(width) * height * (format.dwRGBBitCount / 8);
}

bool ParseDdsImage(const BYTE* data, size_t size, DdsImage* image, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!data || size < 4 + sizeof(DDSURFACEDESC2)) return fail("too short for a DDS header");
  if (std::memcmp(data, "DDS ", 4) != 0) return fail("no DDS signature");
  DDSURFACEDESC2 desc;
  // Copied rather than cast, since data need not be aligned for the structure. The pointer field
  // read from the image has no meaning in this process and is cleared.
  std::memcpy(&desc, data + 4, sizeof desc);
  desc.lpSurface = nullptr;
  if (desc.dwSize != sizeof(DDSURFACEDESC2)) return fail("header size is not 124");
  if (desc.ddpfPixelFormat.dwSize != sizeof(DDPIXELFORMAT)) return fail("pixel format size is not 32");
  const DWORD required = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  if ((desc.dwFlags & required) != required) return fail("header lacks caps, size or pixel format");
  if (desc.dwWidth == 0 || desc.dwHeight == 0 || desc.dwWidth > kMaxSide || desc.dwHeight > kMaxSide)
    return fail("width or height out of range");
  if ((desc.dwFlags & DDSD_DEPTH) && desc.dwDepth > 1) return fail("volume textures are not supported");
  if (desc.ddsCaps.dwCaps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME)) return fail("cube and volume textures are not supported");
  if (!(desc.ddsCaps.dwCaps & DDSCAPS_TEXTURE)) return fail("not a texture");
  const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  const bool compressed = (pf.dwFlags & DDPF_FOURCC) != 0;
  if (compressed ? CompressedBlockBytes(pf.dwFourCC) == 0 : !RgbFormatOk(pf))
    return fail("unsupported pixel format");

  DWORD maxLevels = 1;
  // One level plus one for each halving until the longer side reaches 1: 256 x 64 allows 9 levels,
  // and 10 x 10 allows 4 (10, 5, 2, 1).
  for (DWORD side = std::max(desc.dwWidth, desc.dwHeight); side > 1; side >>= 1) ++maxLevels;
  DWORD levels = 1;
  if ((desc.dwFlags & DDSD_MIPMAPCOUNT) && desc.dwMipMapCount > 1) {
    if (desc.dwMipMapCount > maxLevels) return fail("more mip levels than the size allows");
    levels = desc.dwMipMapCount;
  }
  if (levels > 1 && !(desc.ddsCaps.dwCaps & DDSCAPS_MIPMAP)) {
    // A count without the mip-map caps: only the top level is a texture.
    levels = 1;
    // The copied header is corrected as well, so that image->desc agrees with the single entry in
    // levels.
    desc.dwFlags &= ~DDSD_MIPMAPCOUNT;
    desc.dwMipMapCount = 0;
  }

  const size_t topBytes = DdsLevelBytes(pf, desc.dwWidth, desc.dwHeight);
  if (compressed && (desc.dwFlags & DDSD_LINEARSIZE) && desc.dwLinearSize != topBytes)
    return fail("linear size disagrees with the size and format");
  // Rows must be packed exactly: a 24-bit image 10 pixels wide needs a pitch of 30, and one padded
  // to 32 is refused. The level offsets below depend on this. A header without the flag is not
  // compared.
  if (!compressed && (desc.dwFlags & DDSD_PITCH) &&
      static_cast<size_t>(desc.lPitch) != static_cast<size_t>(desc.dwWidth) * (pf.dwRGBBitCount / 8))
    return fail("pitch disagrees with the width and format");

  image->levels.clear();
  size_t offset = 4 + sizeof(DDSURFACEDESC2);
  DWORD w = desc.dwWidth, h = desc.dwHeight;
  for (DWORD i = 0; i < levels; ++i) {
    DdsLevel level;
    level.width = w;
    level.height = h;
    level.offset = offset;
    level.bytes = DdsLevelBytes(pf, w, h);
    // Written as a subtraction so that it cannot wrap: offset starts within the size checked at
    // the top and grows only by amounts that fitted. On this failure levels is already partly
    // filled, so the image is usable only after a true result.
    if (level.bytes > size - offset) return fail("pixel data shorter than the header says");
    offset += level.bytes;
    image->levels.push_back(level);
    // Each side halves, rounding down, but stops at 1, so 8 x 2 continues as 4 x 1, 2 x 1, 1 x 1.
    w = std::max<DWORD>(1, w / 2);
    h = std::max<DWORD>(1, h / 2);
  }
  image->desc = desc;
  return true;
}
