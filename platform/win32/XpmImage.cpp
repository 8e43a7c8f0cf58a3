/*
 * Decodes an XPM picture held in memory into one DWORD a pixel. The C source around the data is
 * not parsed: only its quoted strings count, and ReadXpmImage takes them in order as header,
 * colour lines and pixel rows. The strings are views into the caller's bytes, and the palette is
 * keyed by such views too. The output image is written after the last check, so a failure leaves
 * it untouched.
 */
#include "platform/win32/XpmImage.h"

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

// The quoted strings of the picture, in order; false when a quote is left open.
bool QuotedStrings(std::string_view text, std::vector<std::string_view>* out) {
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string_view::npos) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string_view::npos) return false;
    out->push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return true;
}

bool ReadNumbers(std::string_view line, int* values, int count) {
  // strtol needs a terminated string, which a view into the picture does not give.
  std::string copy(line);
  const char* p = copy.c_str();
  for (int k = 0; k < count; ++k) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // No digits left shows as end == p. The upper bound also catches overflow, where strtol
    // returns LONG_MAX. Text after the last wanted number is ignored.
    if (end == p || v < 0 || v > 1 << 20) return false;
    values[k] = static_cast<int>(v);
    p = end;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "c #RRGGBB" or "c None" after the key; other visuals (m, g, s) are not read.
bool ReadColour(std::string_view spec, DWORD* colour) {
  // The caller must have cut the key off, since its characters could themselves form " c ".
  const size_t c = spec.find(" c ");
  if (c == std::string_view::npos) return false;
  std::string_view value = spec.substr(c + 3);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  const size_t space = value.find(' ');
  if (space != std::string_view::npos) value = value.substr(0, space);
  if (value == "None" || value == "none") {
    *colour = kXpmTransparent;
    return true;
  }
  if (value.size() != 7 || value[0] != '#') return false;
  int rgb[6];
  for (int k = 0; k < 6; ++k) {
    rgb[k] = HexDigit(value[static_cast<size_t>(k) + 1]);
    if (rgb[k] < 0) return false;
  }
  const DWORD r = static_cast<DWORD>(rgb[0] * 16 + rgb[1]);
  const DWORD g = static_cast<DWORD>(rgb[2] * 16 + rgb[3]);
  // Red goes into the low byte, as in a COLORREF: "#FF8000" gives 255, 128 and 0, hence
  // 0x000080FF. The top byte stays 0, so no real colour equals kXpmTransparent.
  const DWORD b = static_cast<DWORD>(rgb[4] * 16 + rgb[5]);
  *colour = r | (g << 8) | (b << 16);
  return true;
}

}  // namespace

bool ReadXpmImage(const BYTE* data, size_t size, XpmImage* image) {
  if (data == nullptr || image == nullptr) return false;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find("/* XPM */") != 0) return false;
  std::vector<std::string_view> lines;
  if (!QuotedStrings(text, &lines) || lines.empty()) return false;
  int header[4] = {};
  if (!ReadNumbers(lines[0], header, 4)) return false;
  const int width = header[0];
  const int height = header[1];
  const int colours = header[2];
  const int perPixel = header[3];
  // The string count is checked before colour lines and rows are indexed: "16 16 2 1" needs 1 + 2
  // + 16 = 19 strings.
  if (width <= 0 || height <= 0 || width > kXpmMaxSide || height > kXpmMaxSide || perPixel < 1 || perPixel > 4 ||
      colours < 1 || static_cast<size_t>(colours) + static_cast<size_t>(height) + 1 > lines.size()) {
    return false;
  }
  std::map<std::string_view, DWORD> palette;
  for (int k = 0; k < colours; ++k) {
    const std::string_view line = lines[static_cast<size_t>(k) + 1];
    if (line.size() < static_cast<size_t>(perPixel)) return false;
    DWORD colour = 0;
    if (!ReadColour(line.substr(static_cast<size_t>(perPixel)), &colour)) return false;
    // A key given twice keeps its last colour.
    palette[line.substr(0, static_cast<size_t>(perPixel))] = colour;
  }
  std::vector<DWORD> pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::string_view row = lines[static_cast<size_t>(colours) + 1 + static_cast<size_t>(y)];
    // The exact length keeps each substr below in range: 16 pixels of 2 characters need 32.
    if (row.size() != static_cast<size_t>(width) * static_cast<size_t>(perPixel)) return false;
    for (int x = 0; x < width; ++x) {
      const auto found = palette.find(row.substr(static_cast<size_t>(x) * perPixel, static_cast<size_t>(perPixel)));
      if (found == palette.end()) return false;
      pixels.push_back(found->second);
    }
  }
  image->width = width;
  image->height = height;
  image->pixels = std::move(pixels);
  return true;
}
