#include "render/renderer/DecompressDXT.h"

#include <cstring>
#include <utility>

namespace {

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

bool DecompressDXT(const TextureBlock& block, BYTE* out, size_t outSize) {
  if (!block.IsValid() || !out || outSize < block.size) return false;
  const DDPIXELFORMAT& format = block.dds.desc.ddpfPixelFormat;
  if (!(format.dwFlags & DDPF_FOURCC)) return false;
  const bool dxt1 = format.dwFourCC == MAKEFOURCC('D', 'X', 'T', '1');
  if (!dxt1 && format.dwFourCC != MAKEFOURCC('D', 'X', 'T', '2') && format.dwFourCC != MAKEFOURCC('D', 'X', 'T', '3')) {
    return false;
  }
  const size_t blockSize = dxt1 ? 8 : 16;

  std::memcpy(out, block.data, block.size);
  BYTE* image = out + (block.image - block.data);
  for (const DdsLevel& level : block.dds.levels) {
    const BYTE* in = block.image + level.offset;
    BYTE* o = image + level.offset;
    for (size_t i = 0; i < level.bytes / blockSize; ++i, in += blockSize, o += blockSize) {
      if (dxt1) {
        RecodeColorBlock(in, o, true);
      } else {
        std::memcpy(o, in, 8);  // explicit alpha half
        RecodeColorBlock(in + 8, o + 8, false);
      }
    }
  }
  return true;
}
