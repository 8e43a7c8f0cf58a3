// Reference images of the 3D device tests: binary PPM files under data/d3d7/. With
// LAYVANE_UPDATE_REFERENCE=1 a test writes what it drew in place of the stored image
// (to be looked at before it is committed).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace d3d7test {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel, rows top-down

  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

// The data folder beside this file, unless the environment names one.
inline std::string ReferencePath(const std::string& name) {
  std::string root;
  if (const char* env = std::getenv("LAYVANE_TEST_DATA")) {
    root = env;
  } else {
    root = __FILE__;
    root = root.substr(0, root.find_last_of('/') + 1) + "data";
  }
  return root + "/d3d7/" + name + ".ppm";
}

inline bool ReadPpm(const std::string& path, RgbImage* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string magic;
  int maxValue = 0;
  in >> magic >> out->width >> out->height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || out->width <= 0 || out->height <= 0 || out->width > 4096 ||
      out->height > 4096) {
    return false;
  }
  out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
  in.read(reinterpret_cast<char*>(out->rgb.data()), static_cast<std::streamsize>(out->rgb.size()));
  return static_cast<size_t>(in.gcount()) == out->rgb.size();
}

inline bool WritePpm(const std::string& path, const RgbImage& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << image.width << " " << image.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(out);
}

// Compares with the stored image: every channel within 'tolerance', except for at most
// 'outliers' pixels (edges may fall one pixel either way).
inline void ExpectMatchesReference(const std::string& name, const RgbImage& actual, int tolerance = 8,
                                   int outliers = 0) {
  const std::string path = ReferencePath(name);
  const char* update = std::getenv("LAYVANE_UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(WritePpm(path, actual)) << path;
    return;
  }
  RgbImage expected;
  ASSERT_TRUE(ReadPpm(path, &expected)) << "missing or unreadable reference " << path;
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  int bad = 0;
  std::ostringstream first;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      uint32_t a = actual.At(x, y), e = expected.At(x, y);
      for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) {
          if (bad == 0) first << "first at (" << x << "," << y << "): " << std::hex << a << " vs " << e;
          ++bad;
          break;
        }
      }
    }
  }
  EXPECT_LE(bad, outliers) << name << ": " << bad << " pixels differ; " << first.str();
}

}  // namespace d3d7test
