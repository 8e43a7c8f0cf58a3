// The platform's XPM reader, which the program's icons go through: a picture it accepts has
// the size it states, inside the side limit, with one pixel for each place.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/win32/XpmImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XpmImage image;
  if (!ReadXpmImage(data, size, &image)) return 0;
  FUZZ_CHECK(image.width > 0 && image.height > 0);
  FUZZ_CHECK(image.width <= kXpmMaxSide && image.height <= kXpmMaxSide);
  FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height));
  return 0;
}
