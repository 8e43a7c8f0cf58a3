// The program's icons are XPM pictures; the platform reads them itself, so that an icon can
// be drawn into a device context without a windowing system.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win32/WinTypes.h"

struct XpmImage {
  int width = 0;
  int height = 0;
  // Row by row from the top, one COLORREF a pixel; transparent pixels are kXpmTransparent.
  std::vector<DWORD> pixels;
};

// Marks a pixel of colour None.
constexpr DWORD kXpmTransparent = 0xFF000000u;

// The largest side an XPM picture may have here: icons and cursors are small.
constexpr int kXpmMaxSide = 1024;

// Reads an XPM picture whose colours are "#RRGGBB" or None; false for anything else, a
// damaged or a truncated picture.
bool ReadXpmImage(const BYTE* data, size_t size, XpmImage* image);
