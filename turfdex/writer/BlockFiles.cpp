/*
 * Builds small DDS, BMP and WAV files in memory, each as a header appended field by field and then
 * content drawn from the caller's function. Fields are copied as they lie in memory, which gives
 * the little-endian order these formats use on a little-endian host.
 */
#include "turfdex/writer/BlockFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/dx/D3DXTexture.h"

namespace {

// Copies the raw bytes of the value, so the type passed decides the field's width; the casts at
// the calls are part of the layout.
template <typename T>
void Append(Bytes& out, const T& v) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

void AppendText(Bytes& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

Bytes DdsHeader(int width, int height, bool dxt1) {
  Bytes out;
  AppendText(out, "DDS ");
  const DWORD flags = 0x1 | 0x2 | 0x4 | 0x1000 | (dxt1 ? 0x80000 : 0x8);
  // For DXT1 this is the size of the whole image, otherwise of one row. A 5 by 5 image gives 2 * 2
  // * 8 = 32 bytes as DXT1 and a pitch of 20 as ARGB.
  const DWORD pitch = dxt1 ? DWORD(std::max(1, (width + 3) / 4) * std::max(1, (height + 3) / 4) * 8) : DWORD(width * 4);
  // The fields from here on add up to 124 bytes, this one included, so the pixels start at byte
  // 128 after the tag.
  Append(out, DWORD(124));
  Append(out, flags);
  Append(out, DWORD(height));
  Append(out, DWORD(width));
  Append(out, pitch);
  Append(out, DWORD(0));  // depth
  Append(out, DWORD(0));  // mip maps
  for (int i = 0; i < 11; ++i) {
    Append(out, DWORD(0));
  }
  // Pixel format.
  Append(out, DWORD(32));
  // Both branches append 28 bytes, which with the size field before them fill the 32 of the pixel
  // format.
  if (dxt1) {
    Append(out, DWORD(0x4));
    AppendText(out, "DXT1");
    for (int i = 0; i < 5; ++i) {
      Append(out, DWORD(0));
    }
  } else {
    Append(out, DWORD(0x40 | 0x1));
    Append(out, DWORD(0));
    Append(out, DWORD(32));
    Append(out, DWORD(0x00FF0000));
    Append(out, DWORD(0x0000FF00));
    Append(out, DWORD(0x000000FF));
    Append(out, DWORD(0xFF000000));
  }
  Append(out, DWORD(0x1000));  // a texture
  for (int i = 0; i < 4; ++i) {
    Append(out, DWORD(0));
  }
  return out;
}

// One 4x4 block through the platform's encoder; the builder's DXT1 images are opaque.
void EncodeDxt1Block(const Rgba pixels[16], Bytes& out) {
  DWORD texels[16];
  for (int i = 0; i < 16; ++i) {
    // The alpha the caller gives is ignored and every texel made opaque.
    texels[i] = 0xFF000000u | (DWORD(pixels[i].r) << 16) | (DWORD(pixels[i].g) << 8) | DWORD(pixels[i].b);
  }
  BYTE block[8];
  EncodeDxtBlock(MAKEFOURCC('D', 'X', 'T', '1'), texels, 0xFFFF, block);
  out.insert(out.end(), block, block + sizeof block);
}

}  // namespace

Bytes MakeDdsArgb(int width, int height, const PixelFn& pixel) {
  Bytes out = DdsHeader(width, height, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba c = pixel(x, y);
      Append(out, DWORD((DWORD(c.a) << 24) | (DWORD(c.r) << 16) | (DWORD(c.g) << 8) | c.b));
    }
  }
  return out;
}

Bytes MakeDdsDxt1(int width, int height, const PixelFn& pixel) {
  Bytes out = DdsHeader(width, height, true);
  for (int by = 0; by < (height + 3) / 4; ++by) {
    for (int bx = 0; bx < (width + 3) / 4; ++bx) {
      Rgba block[16];
      for (int i = 0; i < 16; ++i) {
        // Blocks at the right and bottom edges repeat the last column or row. At width 5 the
        // second block would ask for x 4 to 7 and gets 4 each time, so the function is never
        // called outside the image.
        block[i] = pixel(std::min(bx * 4 + i % 4, width - 1), std::min(by * 4 + i / 4, height - 1));
      }
      EncodeDxt1Block(block, out);
    }
  }
  return out;
}

Bytes MakeBmp24(int width, int height, const PixelFn& pixel) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored as 16.
  const DWORD rowBytes = DWORD((width * 3 + 3) & ~3);
  const DWORD imageBytes = rowBytes * DWORD(height);
  Bytes out;
  AppendText(out, "BM");
  // 54 is the length of both headers together, and so also the offset of the pixels written below.
  Append(out, DWORD(54 + imageBytes));
  Append(out, DWORD(0));
  Append(out, DWORD(54));
  Append(out, DWORD(40));
  Append(out, LONG(width));
  Append(out, LONG(height));
  Append(out, WORD(1));
  Append(out, WORD(24));
  Append(out, DWORD(0));
  Append(out, imageBytes);
  Append(out, LONG(2835));
  Append(out, LONG(2835));
  Append(out, DWORD(0));
  Append(out, DWORD(0));
  for (int y = height - 1; y >= 0; --y) {  // bottom-up rows
    DWORD written = 0;
    for (int x = 0; x < width; ++x) {
      // Takes every eighth pixel in both directions, so a 64-wide bitmap samples x from 0 to 504
      // of the larger picture.
      const Rgba c = pixel(x * 8, y * 8);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
      written += 3;
    }
    for (; written < rowBytes; ++written) {
      out.push_back(0);
    }
  }
  return out;
}

Bytes MakeWav(int samples, const std::function<float(int)>& sample) {
  const DWORD dataBytes = DWORD(samples) * 2;
  Bytes out;
  AppendText(out, "RIFF");
  // The size leaves out the first 8 bytes of the 44-byte header. One second, 22050 samples, makes
  // 44100 data bytes and 44136 here.
  Append(out, DWORD(36 + dataBytes));
  AppendText(out, "WAVEfmt ");
  Append(out, DWORD(16));
  Append(out, WORD(1));       // PCM
  Append(out, WORD(1));       // mono
  Append(out, DWORD(22050));  // samples per second
  Append(out, DWORD(44100));  // bytes per second
  Append(out, WORD(2));
  Append(out, WORD(16));
  AppendText(out, "data");
  Append(out, dataBytes);
  for (int i = 0; i < samples; ++i) {
    // Clamping comes first because a larger value would not fit a SHORT: 2.0 is stored as 32767
    // and -2.0 as -32767.
    Append(out, SHORT(std::clamp(sample(i), -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}
