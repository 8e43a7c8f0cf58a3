// PNG pictures of the render tool: written from the renderer's 0xXXRRGGBB pixels, and read
// back by its tests. Eight-bit truecolour only, which is all the tool writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// Writes the picture atomically: a temporary file beside `path` is renamed over it.
bool Write(const std::string& path, int width, int height, const std::vector<uint32_t>& xrgb, std::string* error);

class Image {
 public:
  // Reads an 8-bit, non-interlaced RGB or RGBA PNG; anything else, or a damaged file, leaves
  // the image null and says why.
  bool Read(const std::string& path, std::string* error);

  bool isNull() const { return m_width == 0; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  // 0xFFRRGGBB (alpha is dropped).
  uint32_t pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint32_t> m_pixels;
};

inline int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int Blue(uint32_t p) { return int(p & 0xFF); }

}  // namespace png
