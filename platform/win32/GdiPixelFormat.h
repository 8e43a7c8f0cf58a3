// Pixel formats given by channel masks, and the one conversion between COLORREF values
// and pixels that device contexts, colour fills and colour keys share. A COLORREF channel
// keeps its top bits (565: red >> 3, green >> 2, blue >> 3); reading a pixel back repeats
// the channel's bits downwards, so full intensity reads back as 255.
#pragma once

#include <cstring>

#include "platform/win32/WinTypes.h"

struct PixelMasks {
  DWORD bitsPerPixel = 32;
  DWORD red = 0x00FF0000;
  DWORD green = 0x0000FF00;
  DWORD blue = 0x000000FF;
  DWORD alpha = 0;

  bool operator==(const PixelMasks&) const = default;
  static PixelMasks Rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
  static PixelMasks Xrgb8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; }
  static PixelMasks Argb8888() { return {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; }
  static PixelMasks Rgb888() { return {24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}; }
};

// Number of set bits of a mask.
inline int MaskBitCount(DWORD mask) {
  return __builtin_popcount(mask);
}

class PixelConverter {
 public:
  PixelConverter() : PixelConverter(PixelMasks{}) {}
  explicit PixelConverter(const PixelMasks& masks) : masks_(masks) {
    Setup(masks.red, &channels_[0]);
    Setup(masks.green, &channels_[1]);
    Setup(masks.blue, &channels_[2]);
    Setup(masks.alpha, &channels_[3]);
  }

  const PixelMasks& Masks() const { return masks_; }
  int BytesPerPixel() const { return static_cast<int>((masks_.bitsPerPixel + 7) / 8); }
  // The bits that carry colour or alpha; other bits of a pixel are undefined.
  DWORD DefinedBits() const { return masks_.red | masks_.green | masks_.blue | masks_.alpha; }

  // COLORREF (0x00BBGGRR) to a pixel; alpha, when the format has it, is opaque.
  DWORD FromColorRef(COLORREF c) const {
    return Pack(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, 0xFF);
  }
  COLORREF ToColorRef(DWORD pixel) const {
    return Unpack(pixel, 0) | (Unpack(pixel, 1) << 8) | (Unpack(pixel, 2) << 16);
  }
  // 0xAARRGGBB to a pixel and back; a format without alpha reads back as opaque.
  DWORD FromArgb(DWORD argb) const {
    return Pack((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
  }
  DWORD ToArgb(DWORD pixel) const {
    DWORD a = channels_[3].bits ? Unpack(pixel, 3) : 0xFF;
    return (a << 24) | (Unpack(pixel, 0) << 16) | (Unpack(pixel, 1) << 8) | Unpack(pixel, 2);
  }

  DWORD Pack(DWORD r, DWORD g, DWORD b, DWORD a) const {
    return Narrow(r, channels_[0]) | Narrow(g, channels_[1]) | Narrow(b, channels_[2]) | Narrow(a, channels_[3]);
  }
  // One channel (0 red, 1 green, 2 blue, 3 alpha) widened to 8 bits.
  DWORD Unpack(DWORD pixel, int channel) const {
    const Channel& ch = channels_[channel];
    if (ch.bits == 0) return 0;
    // A bitmap's own masks may claim all 32 bits for one channel.
    const DWORD mask = ch.bits >= 32 ? 0xFFFFFFFFu : (1u << ch.bits) - 1;
    DWORD v = (pixel >> ch.shift) & mask;
    if (ch.bits >= 8) return v >> (ch.bits - 8);
    // Repeat the bits downwards: 5 bits abcde give abcdeabc.
    DWORD wide = 0;
    int filled = 0;
    while (filled < 8) {
      wide = (wide << ch.bits) | v;
      filled += ch.bits;
    }
    return wide >> (filled - 8);
  }

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
  };
  static void Setup(DWORD mask, Channel* ch) {
    if (mask == 0) return;
    ch->shift = __builtin_ctz(mask);
    ch->bits = MaskBitCount(mask);
  }
  static DWORD Narrow(DWORD v8, const Channel& ch) {
    if (ch.bits == 0) return 0;
    DWORD v = ch.bits <= 8 ? (v8 >> (8 - ch.bits)) : (v8 << (ch.bits - 8));
    return v << ch.shift;
  }

  PixelMasks masks_;
  Channel channels_[4];
};

inline DWORD ReadPixelBytes(const BYTE* p, int bytes) {
  switch (bytes) {
    case 1:
      return p[0];
    case 2: {
      WORD w;
      std::memcpy(&w, p, 2);
      return w;
    }
    case 3:
      return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
    default: {
      DWORD d;
      std::memcpy(&d, p, 4);
      return d;
    }
  }
}

inline void WritePixelBytes(BYTE* p, int bytes, DWORD v) {
  switch (bytes) {
    case 1:
      p[0] = static_cast<BYTE>(v);
      break;
    case 2: {
      WORD w = static_cast<WORD>(v);
      std::memcpy(p, &w, 2);
      break;
    }
    case 3:
      p[0] = static_cast<BYTE>(v);
      p[1] = static_cast<BYTE>(v >> 8);
      p[2] = static_cast<BYTE>(v >> 16);
      break;
    default:
      std::memcpy(p, &v, 4);
      break;
  }
}

// A rectangle of pixels in memory, rows top-down at the given pitch.
struct PixelView {
  BYTE* bits = nullptr;
  int width = 0;
  int height = 0;
  LONG pitch = 0;
  PixelMasks masks;

  BYTE* Row(int y) const { return bits + static_cast<std::ptrdiff_t>(y) * pitch; }
  BYTE* At(int x, int y) const { return Row(y) + static_cast<std::ptrdiff_t>(x) * ((masks.bitsPerPixel + 7) / 8); }
};
