/*
 * Draws a run-length coded palette image into the locked colour surface, scaled and depth-tested.
 * Both public functions go through Dispatch, which picks the DrawSprite instance for the current
 * pixelDepth; they differ only in the mirrored flag. DrawSprite reads the header, widens the
 * block's dirty rectangle and then walks the rows, each a count byte followed by runs of start,
 * length and palette indices. The whole sprite has one depth, which also decides its haze through
 * the last projection set.
 */
#include <algorithm>
#include <cstring>

#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"

namespace {

constexpr std::size_t kSpritePaletteOffset = 12;
constexpr std::int64_t kShrinkStep = 130000;  // about two texels per pixel and more

std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Rgb {
  int r, g, b;
};

template <int kBytes, int kShiftR, int kShiftG, int kShiftB, int kMaxR, int kMaxG, int kMaxB>
struct SpriteFormat {
  static constexpr int kPixelBytes = kBytes;
  static Rgb Convert(const std::uint8_t* entry) {
    return {entry[2] >> kShiftR, entry[1] >> kShiftG, entry[0] >> kShiftB};
  }
  static Rgb White() { return {kMaxR, kMaxG, kMaxB}; }
};

using Sprite16 = SpriteFormat<2, 3, 2, 3, 31, 63, 31>;
using Sprite15 = SpriteFormat<2, 3, 3, 3, 31, 31, 31>;
using Sprite24 = SpriteFormat<3, 0, 0, 0, 255, 255, 255>;
using Sprite32 = SpriteFormat<4, 0, 0, 0, 255, 255, 255>;

template <class F>
void Store(std::uint8_t* p, const Rgb& c) {
  if constexpr (F::kPixelBytes == 2) {
    // The maximum of green tells 5-6-5 from 5-5-5, as both have the same pixel size.
    const bool sixBitGreen = F::White().g == 63;
    const int v = sixBitGreen ? (c.r << 11) | (c.g << 5) | c.b : (c.r << 10) | (c.g << 5) | c.b;
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  } else {
    p[0] = static_cast<std::uint8_t>(c.b);
    p[1] = static_cast<std::uint8_t>(c.g);
    p[2] = static_cast<std::uint8_t>(c.r);
    if constexpr (F::kPixelBytes == 4) p[3] = 0;
  }
}

template <class F>
void DrawSprite(const std::uint8_t* image, std::size_t size, int left, int right, int top, int bottom, int depth,
                bool mirrored) {
  MorrickSharedBlockT& block = MorrickSharedBlock;
  // The size test covers the header bytes read just below.
  if (image == nullptr || size < kSpritePaletteOffset || block.colourBuffer == nullptr || block.zBuffer == nullptr) {
    return;
  }
  const int width = Word(image);
  const int height = Word(image + 2);
  const std::size_t rowsOffset = Word(image + 6);
  if (right < block.clipLeft || left >= block.clipRight || bottom <= top || width == 0 || height == 0) {
    return;
  }
  // The whole requested rectangle is added, not just its clipped part.
  block.dirtyLeft = std::min(block.dirtyLeft, left);
  block.dirtyRight = std::max(block.dirtyRight, right);
  block.dirtyTop = std::min(block.dirtyTop, top);
  block.dirtyBottom = std::max(block.dirtyBottom, bottom);

  // vstep is screen pixels per image row and hstep its reciprocal, image pixels per screen pixel,
  // both in 16.16 fixed point. An image 64 rows high drawn over 32 gives 32768 (0.5) and 131072
  // (2.0), which is past kShrinkStep and turns averaging on. Columns are scaled by the same vstep,
  // so right affects the rejection test and the dirty rectangle but not the drawn width.
  const std::int64_t vstep = (static_cast<std::int64_t>(bottom - top) << 16) / height;
  if (vstep <= 0) {
    return;
  }
  const std::int64_t hstep = (static_cast<std::int64_t>(1) << 32) / vstep;
  const bool averaged = hstep >= kShrinkStep;
  const int clipTop = std::max(block.clipTop, 0);
  const int clipBottom = std::min(bottom, block.clipBottom);
  const int clipLeft = std::max(block.clipLeft, 0);
  const int clipRight = block.clipRight;
  const auto z = static_cast<std::uint16_t>(std::clamp(depth, 0, 65535));

  // Haze sets in beyond a view depth of 11750, where (11750 + 4500) * 0.000004 reaches 0.065, and
  // stops growing at 95500.
  float h = (MorrickDepthFromZ(static_cast<float>(depth)) + 4500.0f) * 0.000004f;
  h = h >= 0.0f ? std::min(h, 0.4f) : 0.0f;  // also when the projection was never set up
  const bool haze = MorrickStates().hazeFlag != 0 && h > 0.065f;
  const Rgb white = F::White();
  // Palette entries reachable inside the image.
  const std::size_t paletteEntries = std::min<std::size_t>(256, (size - kSpritePaletteOffset) / 3);
  auto colourOf = [&](std::uint8_t index) {
    if (index >= paletteEntries) index = 0;
    Rgb c = F::Convert(image + kSpritePaletteOffset + index * 3u);
    if (haze) {
      c.r += static_cast<int>((white.r - c.r) * h);
      c.g += static_cast<int>((white.g - c.g) * h);
      c.b += static_cast<int>((white.b - c.b) * h);
    }
    return c;
  };

  std::size_t pos = rowsOffset;
  for (int row = 0; row < height; ++row) {
    if (pos >= size) {
      return;
    }
    const int runs = image[pos++];
    // Both edges come from multiples of vstep, so neighbouring rows meet without gaps. At a vstep
    // of 0.5, row 0 covers nothing and row 1 covers one line; the runs of such an empty row are
    // still read, as pos has to reach the next row.
    const int rowTop = top + static_cast<int>((row * vstep) >> 16);
    const int rowBottom = std::min(top + static_cast<int>(((row + 1) * vstep) >> 16), clipBottom);
    // Later rows start no higher than this one, so nothing more can show.
    if (rowTop >= clipBottom) {
      return;
    }
    for (int r = 0; r < runs; ++r) {
      // pos never passes size, so the unsigned subtraction cannot wrap; the checks before each
      // advance of pos keep it that way.
      if (size - pos < 4) {
        return;
      }
      const int start = Word(image + pos);
      const int length = Word(image + pos + 2);
      pos += 4;
      if (size - pos < static_cast<std::size_t>(length)) {
        return;
      }
      const std::uint8_t* indices = image + pos;
      pos += length;
      const int x0 = left + static_cast<int>((start * vstep) >> 16);
      const int x1 = left + static_cast<int>(((start + length) * vstep) >> 16);
      for (int y = std::max(rowTop, clipTop); y < rowBottom; ++y) {
        auto* colourRow =
            static_cast<std::uint8_t*>(block.colourBuffer) + static_cast<std::ptrdiff_t>(y) * block.colourPitch;
        auto* zRow = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(block.zBuffer) +
                                                      static_cast<std::ptrdiff_t>(y) * block.zPitch);
        for (int x = std::max(x0, clipLeft); x < std::min(x1, clipRight); ++x) {
          if (z > zRow[x]) {
            continue;
          }
          zRow[x] = z;
          int i = static_cast<int>(((x - x0) * hstep) >> 16);
          i = std::min(i, length - 1);
          // Mirroring reverses the indices inside a run while x0 and x1 stay as they are, so the
          // runs themselves keep their places.
          if (mirrored) i = length - 1 - i;
          Rgb c = colourOf(indices[i]);
          if (averaged) {
            int n = 1;
            // Neighbours come from the same run only, so pixels near its ends average two colours,
            // or just their own in a very short run. Counting them in n keeps the brightness right
            // in each case.
            for (int k : {i - 2, i + 2}) {
              if (k >= 0 && k < length) {
                const Rgb o = colourOf(indices[k]);
                c.r += o.r;
                c.g += o.g;
                c.b += o.b;
                ++n;
              }
            }
            c = {c.r / n, c.g / n, c.b / n};
          }
          Store<F>(colourRow + static_cast<std::ptrdiff_t>(x) * F::kPixelBytes, c);
        }
      }
    }
  }
}

// A pixelDepth still at its initial 0 matches no case, so nothing is drawn and the dirty rectangle
// stays untouched.
void Dispatch(const std::uint8_t* image, std::size_t size, int left, int right, int top, int bottom, int depth,
              bool mirrored) {
  switch (MorrickStates().pixelDepth) {
    case 16:
      DrawSprite<Sprite16>(image, size, left, right, top, bottom, depth, mirrored);
      break;
    case 15:
      DrawSprite<Sprite15>(image, size, left, right, top, bottom, depth, mirrored);
      break;
    case 24:
      DrawSprite<Sprite24>(image, size, left, right, top, bottom, depth, mirrored);
      break;
    case 32:
      DrawSprite<Sprite32>(image, size, left, right, top, bottom, depth, mirrored);
      break;
    default:
      break;
  }
}

}  // namespace

void MorrickDrawSprite(const std::uint8_t* image, std::size_t imageSize, int left, int right, int top, int bottom,
                       int depth) {
  Dispatch(image, imageSize, left, right, top, bottom, depth, false);
}

void MorrickDrawSpriteMirrored(const std::uint8_t* image, std::size_t imageSize, int left, int right, int top,
                               int bottom, int depth) {
  Dispatch(image, imageSize, left, right, top, bottom, depth, true);
}
