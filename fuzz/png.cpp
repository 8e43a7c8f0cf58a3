// The render tool's PNG reader; a picture it reads is written and read back to the same
// pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tools/render/png/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(data, size, ".png");
  png::Image image;
  std::string error;
  if (!image.Read(path, &error)) return 0;
  FUZZ_CHECK(image.width() > 0 && image.height() > 0);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
  FUZZ_CHECK(png::Write(path, image.width(), image.height(), pixels, &error));
  png::Image back;
  FUZZ_CHECK(back.Read(path, &error));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) FUZZ_CHECK(back.pixel(x, y) == image.pixel(x, y));
  return 0;
}
