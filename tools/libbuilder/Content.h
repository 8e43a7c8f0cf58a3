// Procedural content of the shipped libraries: images (DDS, DXT1 or 32-bit, and BMP
// thumbnails), sounds (16-bit PCM WAV) and models (poly objects), and the two libraries
// made from them.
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

// The default object library and the sky-dome library.
void BuildDefaultLibrary(LibraryWriter& writer);
void BuildSkydomeLibrary(LibraryWriter& writer);

extern const GUID kDefaultLibraryGuid;
extern const GUID kSkydomeLibraryGuid;
