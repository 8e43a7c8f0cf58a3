#include "render/renderer/DecompressDXT.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kHeadSize = 132;  // size word, "DDS " and the 124-byte surface description
constexpr size_t kFlagsAt = 8 + 4;
constexpr size_t kHeightAt = 8 + 8;
constexpr size_t kWidthAt = 8 + 12;
constexpr size_t kMipCountAt = 8 + 24;
constexpr size_t kFourCCAt = 8 + 80;
constexpr DWORD kMipCountFlag = 0x00020000u;

constexpr DWORD FourCC(char a, char b, char c, char d) {
  return DWORD(BYTE(a)) | (DWORD(BYTE(b)) << 8) | (DWORD(BYTE(c)) << 16) | (DWORD(BYTE(d)) << 24);
}

DWORD ReadDword(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}

WORD ReadWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }

void WriteWord(BYTE* p, WORD v) {
  p[0] = BYTE(v & 0xFF);
  p[1] = BYTE(v >> 8);
}

// Each of the block's sixteen 2-bit indices i becomes to[i].
DWORD RemapIndices(DWORD indices, const DWORD (&to)[4]) {
  DWORD remapped = 0;
  for (int i = 0; i < 16; ++i) remapped |= to[(indices >> (2 * i)) & 3] << (2 * i);
  return remapped;
}

// Rewrites one 8-byte colour block. In DXT1 the order of the end points selects the block's
// mode (first greater: four colours; otherwise three colours and transparent), so where the
// recolouring changes that order the end points are swapped and the indices remapped.
void RecodeColorBlock(const BYTE* in, BYTE* out, bool dxt1) {
  const WORD c0 = ReadWord(in);
  const WORD c1 = ReadWord(in + 2);
  WORD n0 = RecolorDXTEndpoint(c0);
  WORD n1 = RecolorDXTEndpoint(c1);
  DWORD indices = ReadDword(in + 4);
  if (dxt1) {
    const bool fourColors = c0 > c1;
    if (fourColors && n0 < n1) {
      std::swap(n0, n1);
      static constexpr DWORD kSwap4[4] = {1, 0, 3, 2};
      indices = RemapIndices(indices, kSwap4);
    } else if (fourColors && n0 == n1) {
      // Equal end points would read as the three-colour mode; every index of the old block
      // gave that one colour, so all take index 0.
      indices = 0;
    } else if (!fourColors && n0 > n1) {
      std::swap(n0, n1);
      static constexpr DWORD kSwap3[4] = {1, 0, 2, 3};
      indices = RemapIndices(indices, kSwap3);
    }
  }
  WriteWord(out, n0);
  WriteWord(out + 2, n1);
  std::memcpy(out + 4, &indices, 4);
}

}  // namespace

WORD RecolorDXTEndpoint(WORD color565) {
  const unsigned r = (color565 >> 11) & 0x1F;
  const unsigned g = (color565 >> 5) & 0x3F;
  const unsigned b = color565 & 0x1F;
  // A quarter of the way from the green it has to full green; red and blue stay.
  const unsigned g2 = g + (63 - g) / 4;
  return WORD((r << 11) | (g2 << 5) | b);
}

bool DecompressDXT(const BYTE* data, BYTE* out, size_t outSize) {
  if (!data || !out || ReadDword(data + 4) != FourCC('D', 'D', 'S', ' ')) return false;
  const size_t total = size_t(ReadDword(data)) + 4;
  if (total < kHeadSize || outSize < total) return false;

  const DWORD fourCC = ReadDword(data + kFourCCAt);
  const bool dxt1 = fourCC == FourCC('D', 'X', 'T', '1');
  if (!dxt1 && fourCC != FourCC('D', 'X', 'T', '2') && fourCC != FourCC('D', 'X', 'T', '3')) return false;
  const size_t blockSize = dxt1 ? 8 : 16;

  uint64_t width = ReadDword(data + kWidthAt);
  uint64_t height = ReadDword(data + kHeightAt);
  uint64_t levels = (ReadDword(data + kFlagsAt) & kMipCountFlag) ? ReadDword(data + kMipCountAt) : 1;
  if (levels == 0) levels = 1;
  if (width == 0 || height == 0) return false;

  // Measure first, so that a damaged description leaves the output untouched.
  uint64_t bytes = 0;
  {
    uint64_t w = width, h = height;
    for (uint64_t level = 0; level < levels; ++level) {
      bytes += ((w + 3) / 4) * ((h + 3) / 4) * blockSize;
      if (bytes > total - kHeadSize) return false;
      w = w > 1 ? w / 2 : 1;
      h = h > 1 ? h / 2 : 1;
    }
  }

  std::memcpy(out, data, kHeadSize);
  const BYTE* in = data + kHeadSize;
  BYTE* o = out + kHeadSize;
  for (uint64_t i = 0; i < bytes / blockSize; ++i, in += blockSize, o += blockSize) {
    if (dxt1) {
      RecodeColorBlock(in, o, true);
    } else {
      std::memcpy(o, in, 8);  // explicit alpha half
      RecodeColorBlock(in + 8, o + 8, false);
    }
  }
  // Whatever follows the last level is kept as it was.
  std::memcpy(o, in, total - kHeadSize - size_t(bytes));
  return true;
}
