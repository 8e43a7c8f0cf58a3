// Pixel formats that surfaces can have, and the decoding of block-compressed images.
#include "platform/dx/DDrawSurfaceImpl.h"

namespace {

// Checks that the masks lie within the pixel, do not overlap and are unbroken. Zero masks pass, so
// callers test for required channels themselves.
bool MasksFit(DWORD bits, std::initializer_list<DWORD> masks) {
  DWORD seen = 0;
  // Shifting a 32-bit value by 32 is undefined, hence the separate case.
  DWORD limit = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
  for (DWORD m : masks) {
    if ((m & ~limit) || (m & seen)) return false;
    // Each channel is one run of bits.
    if (m) {
      // The guard above matters, as counting the trailing zeros of 0 is undefined. A run moved
      // down to bit 0 shares no bit with its successor: 0x07E0 gives 0x3F & 0x40 = 0, while a
      // broken 5 & 6 leaves 4.
      DWORD shifted = m >> __builtin_ctz(m);
      if ((shifted & (shifted + 1)) != 0) return false;
    }
    seen |= m;
  }
  return true;
}

// 5-6-5 to 0xFFRRGGBB, widening by repeating the top bits.
DWORD Expand565(WORD c) {
  DWORD r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Repeating the top bits maps 31 to 255 and 0 to 0; a bare shift would stop at 248.
  r = (r << 3) | (r >> 2);
  g = (g << 2) | (g >> 4);
  b = (b << 3) | (b >> 2);
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Weights must add up to div to keep each channel within 8 bits. Division truncates: 255 and 0 at
// 2:1 give 170. The result is opaque whatever the inputs' alpha.
DWORD Mix(DWORD a, DWORD b, int wa, int wb, int div) {
  DWORD out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    DWORD ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * wa + cb * wb) / div) << shift;
  }
  return out;
}

void DecodeColors(const BYTE* block, bool allowTransparent, DWORD out[16]) {
  WORD c0 = static_cast<WORD>(block[0] | (block[1] << 8));
  WORD c1 = static_cast<WORD>(block[2] | (block[3] << 8));
  DWORD palette[4];
  palette[0] = Expand565(c0);
  palette[1] = Expand565(c1);
  // The raw 5-6-5 words choose the mode, so swapping the endpoints changes the picture. Equal
  // endpoints select the three-color mode when transparency is allowed.
  if (c0 > c1 || !allowTransparent) {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    palette[3] = 0;  // transparent black
  }
  // Texel 0 uses the lowest two bits. Widening before the shift keeps the top byte out of the sign
  // bit of an int.
  DWORD indices = static_cast<DWORD>(block[4]) | (static_cast<DWORD>(block[5]) << 8) |
                  (static_cast<DWORD>(block[6]) << 16) | (static_cast<DWORD>(block[7]) << 24);
  for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

}  // namespace

// Zero means an unsupported code, which FromPixelFormat uses to reject the format.
int CompressedBlockBytes(DWORD fourCC) {
  switch (fourCC) {
    case kFourCC_DXT1:
      return 8;
    case kFourCC_DXT2:
    case kFourCC_DXT3:
    case kFourCC_DXT4:
    case kFourCC_DXT5:
      return 16;
    default:
      return 0;
  }
}

// Writes 16 texels row by row. Pass only codes that CompressedBlockBytes accepts: anything else
// reaches the last branch and reads 16 bytes. Premultiplied colors stay premultiplied.
void DecodeCompressedBlock(DWORD fourCC, const BYTE* block, DWORD out[16]) {
  if (fourCC == kFourCC_DXT1) {
    DecodeColors(block, true, out);
    return;
  }
  DecodeColors(block + 8, false, out);
  if (fourCC == kFourCC_DXT2 || fourCC == kFourCC_DXT3) {
    for (int i = 0; i < 16; ++i) {
      // Even texels take the low nibble; multiplying by 17 spreads 0..15 over 0..255, so 8 becomes
      // 136.
      DWORD a = (block[i / 2] >> ((i & 1) * 4)) & 15;
      out[i] = (out[i] & 0x00FFFFFFu) | ((a * 17) << 24);
    }
    return;
  }
  DWORD a[8];
  a[0] = block[0];
  a[1] = block[1];
  // Endpoint order picks six blended steps, or four plus fixed 0 and 255. With 255 and 0 the first
  // step is 6 * 255 / 7 = 218.
  if (a[0] > a[1]) {
    for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
  } else {
    for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  // The 48 index bits need a 64-bit value because entries cross bytes: texel 5 uses bits 15 to 17.
  unsigned long long bits = 0;
  for (int i = 0; i < 6; ++i) bits |= static_cast<unsigned long long>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFFu) | (a[(bits >> (3 * i)) & 7] << 24);
}

// Writes out only on success, so a caller's earlier format survives a refusal. Compressed is
// tested first, then depth, then RGB.
bool SurfaceFormat::FromPixelFormat(const DDPIXELFORMAT& pf, SurfaceFormat* out) {
  if (pf.dwSize != sizeof(DDPIXELFORMAT)) return false;
  SurfaceFormat f;
  f.ddpf = pf;
  if (pf.dwFlags & DDPF_FOURCC) {
    f.kind = Kind::Compressed;
    f.blockBytes = CompressedBlockBytes(pf.dwFourCC);
    if (!f.blockBytes) return false;
    f.ddpf.dwRGBBitCount = 0;
    *out = f;
    return true;
  }
  if (pf.dwFlags & DDPF_ZBUFFER) {
    DWORD depth = pf.dwZBufferBitDepth;
    if (depth != 16 && depth != 24 && depth != 32) return false;
    f.kind = Kind::ZBuffer;
    f.bytesPerPixel = depth == 16 ? 2 : 4;
    // A missing mask becomes the low bits of the depth: 24 gives 0x00FFFFFF inside a 4-byte pixel.
    DWORD mask = pf.dwZBitMask ? pf.dwZBitMask : (depth == 32 ? 0xFFFFFFFFu : ((1u << depth) - 1));
    if (!MasksFit(static_cast<DWORD>(f.bytesPerPixel * 8), {mask})) return false;
    f.ddpf.dwZBitMask = mask;
    // The depth mask sits in the slot that holds red for RGB formats.
    f.masks = PixelMasks{static_cast<DWORD>(f.bytesPerPixel * 8), mask, 0, 0, 0};
    *out = f;
    return true;
  }
  if (!(pf.dwFlags & DDPF_RGB)) return false;
  if (pf.dwFlags & (DDPF_PALETTEINDEXED1 | DDPF_PALETTEINDEXED2 | DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8))
    return false;
  DWORD bits = pf.dwRGBBitCount;
  if (bits != 16 && bits != 24 && bits != 32) return false;
  // Without the flag the mask may hold leftovers; it is ignored here and cleared in the stored
  // description below.
  DWORD alpha = (pf.dwFlags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0;
  if (!pf.dwRBitMask || !pf.dwGBitMask || !pf.dwBBitMask) return false;
  if (!MasksFit(bits, {pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, alpha})) return false;
  f.kind = Kind::Rgb;
  f.bytesPerPixel = static_cast<int>(bits / 8);
  f.masks = PixelMasks{bits, pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask, alpha};
  if (!alpha) f.ddpf.dwRGBAlphaBitMask = 0;
  *out = f;
  return true;
}

// Performs no checks, unlike FromPixelFormat; the masks must already be valid and the bit count a
// multiple of 8.
SurfaceFormat SurfaceFormat::FromMasks(const PixelMasks& masks) {
  SurfaceFormat f;
  f.kind = Kind::Rgb;
  f.bytesPerPixel = static_cast<int>(masks.bitsPerPixel / 8);
  f.masks = masks;
  f.ddpf.dwSize = sizeof(DDPIXELFORMAT);
  f.ddpf.dwFlags = DDPF_RGB | (masks.alpha ? DDPF_ALPHAPIXELS : 0);
  f.ddpf.dwRGBBitCount = masks.bitsPerPixel;
  f.ddpf.dwRBitMask = masks.red;
  f.ddpf.dwGBitMask = masks.green;
  f.ddpf.dwBBitMask = masks.blue;
  f.ddpf.dwRGBAlphaBitMask = masks.alpha;
  return f;
}
