// Test support: a small run-length coded 8-bit bitmap file of two colours, 3 by 2: the bottom
// row (stored first) a run of blue, the top a run of red.
#pragma once

#include <cstring>
#include <vector>

#include "platform/win32/Gdi.h"

inline std::vector<BYTE> TwoRunRle8Bitmap() {
  std::vector<BYTE> rle(14 + 40 + 8 + 8, 0);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = static_cast<DWORD>(rle.size());
  fh.bfOffBits = 14 + 40 + 8;
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = 3;
  ih.biHeight = 2;
  ih.biPlanes = 1;
  ih.biBitCount = 8;
  ih.biCompression = BI_RLE8;
  ih.biSizeImage = 8;
  ih.biClrUsed = 2;
  const BYTE palette[8] = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
  const BYTE code[8] = {3, 1, 0, 0, 3, 0, 0, 1};
  std::memcpy(rle.data(), &fh, 14);
  std::memcpy(rle.data() + 14, &ih, 40);
  std::memcpy(rle.data() + 54, palette, 8);
  std::memcpy(rle.data() + 62, code, 8);
  return rle;
}
