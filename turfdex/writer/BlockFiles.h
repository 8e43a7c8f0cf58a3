// The files that a container's blocks hold, made in memory from a pixel or sample
// function: texture images (DDS of one level, DXT1 or 32-bit ARGB), thumbnails (24-bit
// BMP) and sounds (16-bit PCM WAV).
#pragma once

#include <functional>

#include "turfdex/writer/LibraryWriter.h"

struct Rgba {
  BYTE r, g, b, a;
};
using PixelFn = std::function<Rgba(int x, int y)>;

Bytes MakeDdsArgb(int width, int height, const PixelFn& pixel);
Bytes MakeDdsDxt1(int width, int height, const PixelFn& pixel);
Bytes MakeBmp24(int width, int height, const PixelFn& pixel);
// 22050 Hz mono; sample(i) in -1..1.
Bytes MakeWav(int samples, const std::function<float(int)>& sample);
