/*
 * Draws a textured, shaded polygon in two stages that meet in one static table of screen rows.
 * MorrickMarkRowsEmpty clears the rows, MorrickScanEdge records an edge's position and
 * interpolated values for the rows it crosses, and a MorrickFill function then walks each row from
 * its left entry to its right one. The table is shared, so all three steps have to finish for one
 * polygon before the next begins. The four fill functions run one template and differ in the
 * format struct that sets channel widths and byte layout.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"

namespace {

MorrickScanRow g_scanTable[kMorrickMaxRows];

// The empty test matters for the left side: the marker is the lowest 16-bit value, so no x
// compares below it and the slot would stay empty.
void Merge(MorrickEdgeEntry& slot, const MorrickEdgeEntry& value, int which) {
  // Up edges bound the span on the left, down edges on the right: where two edges meet a row
  // the outer one wins.
  if (slot.x == kMorrickEmptyX || (which == 0 ? value.x < slot.x : value.x > slot.x)) {
    slot = value;
  }
}

MorrickEdgeEntry EntryAt(const MorrickScreenVertex& a, const MorrickScreenVertex& b, double t) {
  auto lerp = [t](double p, double q) { return p + (q - p) * t; };
  MorrickEdgeEntry e;
  // The lower bound stops one short of INT16_MIN, which is the empty marker, so a far-left X of
  // -40000 is stored as -32767 and still counts as an entry.
  e.x = static_cast<std::int16_t>(std::clamp<long>(std::lround(lerp(a.X, b.X)), INT16_MIN + 1, INT16_MAX));
  e.depth = static_cast<std::int32_t>(std::lround(lerp(a.Z, b.Z)));
  e.shade = static_cast<std::uint8_t>(std::clamp<long>(std::lround(lerp(a.shade, b.shade)), 0, 255));
  e.u = static_cast<std::int32_t>(std::lround(lerp(a.U, b.U)));
  e.v = static_cast<std::int32_t>(std::lround(lerp(a.V, b.V)));
  for (int i = 0; i < 3; ++i) {
    e.layerU[i] = static_cast<std::int16_t>(std::lround(lerp(a.layers[i].u, b.layers[i].u)));
    e.layerV[i] = static_cast<std::int16_t>(std::lround(lerp(a.layers[i].v, b.layers[i].v)));
  }
  return e;
}

// Store expects channels already limited to kMax; a larger value would spill into the neighbouring
// channel's bits. The low byte goes first: full red, 31, makes 0xF800 and is stored as 00 F8.
struct Format16 {
  static constexpr int kBytes = 2;
  static constexpr int kShift[3] = {3, 2, 3};  // red, green, blue
  static constexpr int kMax[3] = {31, 63, 31};
  static void Store(std::uint8_t* p, int r, int g, int b) {
    const auto v = static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  }
};

struct Format15 {
  static constexpr int kBytes = 2;
  static constexpr int kShift[3] = {3, 3, 3};
  static constexpr int kMax[3] = {31, 31, 31};
  static void Store(std::uint8_t* p, int r, int g, int b) {
    const auto v = static_cast<std::uint16_t>((r << 10) | (g << 5) | b);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
  }
};

struct Format24 {
  static constexpr int kBytes = 3;
  static constexpr int kShift[3] = {0, 0, 0};
  static constexpr int kMax[3] = {255, 255, 255};
  static void Store(std::uint8_t* p, int r, int g, int b) {
    p[0] = static_cast<std::uint8_t>(b);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(r);
  }
};

struct Format32 {
  static constexpr int kBytes = 4;
  static constexpr int kShift[3] = {0, 0, 0};
  static constexpr int kMax[3] = {255, 255, 255};
  static void Store(std::uint8_t* p, int r, int g, int b) {
    p[0] = static_cast<std::uint8_t>(b);
    p[1] = static_cast<std::uint8_t>(g);
    p[2] = static_cast<std::uint8_t>(r);
    p[3] = 0;
  }
};

// Into 0 .. size - 1, the texture repeating.
inline int Wrap(std::int64_t value, int size) {
  if (value >= 0 && value < size) {
    return static_cast<int>(value);
  }
  // The remainder takes the sign of value, so negatives need size added: with size 64, 70 gives 6
  // and -1 gives 63.
  const std::int64_t m = value % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

// Like std::clamp, but a value that is not a number (a projection never set up) gives lo.
inline float ClampOrLow(float value, float lo, float hi) { return value >= lo ? std::min(value, hi) : lo; }

struct Mask {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
};

template <class F>
void Fill(const MorrickTriangleInfo& tri) {
  const MorrickSharedBlockT& block = MorrickSharedBlock;
  const MorrickStatesT& states = MorrickStates();
  const auto* texture = static_cast<const MorrickTextureHeader*>(block.currentTexture);
  if (texture == nullptr || texture->width == 0 || texture->height == 0 || block.colourBuffer == nullptr ||
      block.zBuffer == nullptr) {
    return;
  }
  constexpr bool kEightBit = F::kMax[0] == 255;
  const auto* image = reinterpret_cast<const std::uint8_t*>(texture);
  const std::uint8_t* texels = image + texture->dataOffset;
  const std::uint8_t* palette = image + kMorrickPaletteOffset;
  const int width = texture->width;
  const int height = texture->height;
  const bool horizonMode = states.drawingMode == 5;

  // Rows are cut to the triangle, the clip rectangle and the table, which keeps the indexing of
  // g_scanTable below in range.
  const int top = std::max({tri.minY, block.clipTop, 0});
  const int bottom = std::min({tri.maxY, block.clipBottom - 1, kMorrickMaxRows - 1});
  const int left = std::max(block.clipLeft, 0);
  const int right = block.clipRight;
  if (top > bottom) {
    return;
  }

  float average[3];
  const std::uint16_t averages[3] = {texture->averageRed, texture->averageGreen, texture->averageBlue};
  for (int c = 0; c < 3; ++c) {
    average[c] = static_cast<float>(std::min<int>(averages[c], 255) >> F::kShift[c]);
  }
  // Haze lightens the colour that distant pixels fade to, by one amount for the whole triangle,
  // taken from its top row. A view depth of 5000 gives (5000 + 15000) * 0.00001 = 0.2, moving the
  // average a fifth of the way to the channel maximum.
  if (states.hazeFlag != 0) {
    const MorrickScanRow& first = g_scanTable[std::max(tri.minY, 0)];
    const MorrickEdgeEntry& e = first.entry[0].x != kMorrickEmptyX ? first.entry[0] : first.entry[1];
    const float d = MorrickDepthFromZ(static_cast<float>(e.depth));
    const float h = ClampOrLow((d + 15000.0f) * 0.00001f, 0.0f, 0.4f);
    for (int c = 0; c < 3; ++c) {
      average[c] += (F::kMax[c] - average[c]) * h;
    }
  }

  Mask masks[3];
  int maskCount = 0;
  if (block.layerImages != nullptr && (!horizonMode || states.layerFlag != 0)) {
    for (int j = 0; j < 3; ++j) {
      const std::uint8_t id = tri.layerIds[j];
      // Ids come from the course's layer lists; the table may be shorter than they run.
      const std::uint8_t* image = id != kMorrickNoLayer && id < block.layerImageCount ? block.layerImages[id] : nullptr;
      if (image != nullptr) {
        masks[j].width = image[0] | (image[1] << 8);
        masks[j].height = image[2] | (image[3] << 8);
        masks[j].data = image + kMorrickMaskDataOffset;
        // One past the last slot with an image; a slot without one before it keeps null data and
        // is passed over in the pixel loop.
        maskCount = j + 1;
      }
    }
  }
  // A full shadow of 255 darkens by about 20 on the 8-bit scale and about 2.5 on the 5-bit one.
  const float shadowStep = kEightBit ? -0.08f : -0.01f;

  for (int y = top; y <= bottom; ++y) {
    const MorrickEdgeEntry& e1 = g_scanTable[y].entry[0];
    const MorrickEdgeEntry& e2 = g_scanTable[y].entry[1];
    if (e1.x == kMorrickEmptyX || e2.x == kMorrickEmptyX) {
      continue;
    }
    // Rows above the horizon are sky in horizon mode.
    if (horizonMode && y < block.horizonRow) {
      continue;
    }
    // Both ends are drawn, hence the + 1, and a right end left of the left one still gives one
    // pixel. The steps divide by this count, so the last pixel stops one step short of the right
    // entry: u from 0 to 8 over x 10..13 samples 0, 2, 4, 6.
    const int count = std::max(e2.x - e1.x, 0) + 1;
    std::int64_t u = static_cast<std::int64_t>(Wrap(e1.u, width)) << 16;
    std::int64_t v = static_cast<std::int64_t>(Wrap(e1.v, height)) << 16;
    // The step uses the unwrapped difference, so a span crossing several repeats of the texture
    // keeps its full slope; wrapping happens again at each pixel.
    const std::int64_t du = (static_cast<std::int64_t>(e2.u - static_cast<std::int64_t>(e1.u)) << 16) / count;
    const std::int64_t dv = (static_cast<std::int64_t>(e2.v - static_cast<std::int64_t>(e1.v)) << 16) / count;
    std::int64_t z = static_cast<std::int64_t>(e1.depth) << 16;
    const std::int64_t dz = ((static_cast<std::int64_t>(e2.depth) - e1.depth) * 65536) / count;
    const float o1 = kEightBit ? MorrickShadeOffset8(e1.shade) : MorrickShadeOffset5(e1.shade);
    const float o2 = kEightBit ? MorrickShadeOffset8(e2.shade) : MorrickShadeOffset5(e2.shade);
    float offset = o1;
    const float dOffset = (o2 - o1) / static_cast<float>(count);
    std::int64_t lu[3], lv[3], dlu[3], dlv[3];
    for (int j = 0; j < maskCount; ++j) {
      lu[j] = static_cast<std::int64_t>(e1.layerU[j]) << 16;
      lv[j] = static_cast<std::int64_t>(e1.layerV[j]) << 16;
      dlu[j] = ((static_cast<std::int64_t>(e2.layerU[j]) - e1.layerU[j]) * 65536) / count;
      dlv[j] = ((static_cast<std::int64_t>(e2.layerV[j]) - e1.layerV[j]) * 65536) / count;
    }
    // Taken at the row's left end and kept for the whole row. The cap of 0.75 leaves at least a
    // quarter of the texel's own colour.
    const float fade = ClampOrLow(
        (MorrickDepthFromZ(static_cast<float>(e1.depth)) - block.blendZShift) * block.blendScale, 0.0f, 0.75f);

    auto* colourRow =
        static_cast<std::uint8_t*>(block.colourBuffer) + static_cast<std::ptrdiff_t>(y) * block.colourPitch;
    auto* zRow = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(block.zBuffer) +
                                                  static_cast<std::ptrdiff_t>(y) * block.zPitch);
    // x starts at the unclipped left end, and the steps at the bottom of the loop run for clipped
    // and hidden pixels too; skipping them would shift the texture.
    for (int i = 0, x = e1.x; i < count; ++i, ++x) {
      if (x >= left && x < right) {
        const auto depth = static_cast<std::uint16_t>(std::clamp<std::int64_t>(z >> 16, 0, 65535));
        // Only a strictly nearer pixel is written, so of two equal depths the first one drawn
        // stays. Sprites, in contrast, draw over an equal depth.
        if (depth < zRow[x]) {
          zRow[x] = depth;
          int shadow = 0;
          for (int j = 0; j < maskCount; ++j) {
            const Mask& m = masks[j];
            const std::int64_t mu = lu[j] >> 16;
            const std::int64_t mv = lv[j] >> 16;
            if (m.data != nullptr && mu >= 0 && mu < m.width && mv >= 0 && mv < m.height) {
              shadow += m.data[mv * m.width + mu];
            }
          }
          shadow = std::min(shadow, 255);
          const float o = offset + static_cast<float>(shadow) * shadowStep;
          const int tu = Wrap(u >> 16, width);
          const int tv = Wrap(v >> 16, height);
          const std::uint8_t* entry = palette + texels[static_cast<std::ptrdiff_t>(tv) * width + tu] * 3;
          const int texel[3] = {entry[2], entry[1], entry[0]};
          int out[3];
          for (int c = 0; c < 3; ++c) {
            float value = static_cast<float>(texel[c] >> F::kShift[c]);
            // The offset is added after the fade, so shade and shadow are not weakened by
            // distance. In 5-6-5 a red of 25 with average 15, fade 0.5 and offset -2 gives 18.
            value = value + (average[c] - value) * fade + o;
            out[c] = static_cast<int>(ClampOrLow(value, 0.0f, static_cast<float>(F::kMax[c])));
          }
          F::Store(colourRow + static_cast<std::ptrdiff_t>(x) * F::kBytes, out[0], out[1], out[2]);
        }
      }
      u += du;
      v += dv;
      z += dz;
      offset += dOffset;
      for (int j = 0; j < maskCount; ++j) {
        lu[j] += dlu[j];
        lv[j] += dlv[j];
      }
    }
  }
}

}  // namespace

// Has to cover the rows of the next polygon before its edges are scanned; entries left by an
// earlier one would otherwise merge into it. Resetting x is enough, since a slot's other fields
// are replaced along with it.
void MorrickMarkRowsEmpty(int top, int bottom) {
  for (int y = std::max(top, 0); y <= std::min(bottom, kMorrickMaxRows - 1); ++y) {
    g_scanTable[y].entry[0].x = kMorrickEmptyX;
    g_scanTable[y].entry[1].x = kMorrickEmptyX;
  }
}

void MorrickScanEdge(const MorrickScreenVertex& a, const MorrickScreenVertex& b) {
  if (a.X == b.X && a.Y == b.Y) {
    return;
  }
  // Level edges count as running down, so both their ends are offered to the right-hand entry,
  // which keeps the larger x.
  const int which = b.Y >= a.Y ? 1 : 0;
  const MorrickScreenVertex& upper = a.Y <= b.Y ? a : b;
  const MorrickScreenVertex& lower = a.Y <= b.Y ? b : a;
  if (upper.Y == lower.Y) {
    if (upper.Y >= 0 && upper.Y < kMorrickMaxRows) {
      Merge(g_scanTable[upper.Y].entry[which], EntryAt(a, b, 0.0), which);
      Merge(g_scanTable[upper.Y].entry[which], EntryAt(a, b, 1.0), which);
    }
    return;
  }
  // Cutting the rows to the table leaves t measured from the true upper end, so the slope is kept:
  // an edge from Y = -10 to 30 enters at row 0 with t = 0.25.
  const int first = std::max(upper.Y, 0);
  const int last = std::min(lower.Y, kMorrickMaxRows - 1);
  const double rows = static_cast<double>(lower.Y) - upper.Y;
  for (int y = first; y <= last; ++y) {
    Merge(g_scanTable[y].entry[which], EntryAt(upper, lower, (y - upper.Y) / rows), which);
  }
}

// The caller has to pick the function that matches the colour buffer's pixel size; pixelDepth is
// not consulted here.
void MorrickFill16(const MorrickTriangleInfo& triangle) { Fill<Format16>(triangle); }
void MorrickFill15(const MorrickTriangleInfo& triangle) { Fill<Format15>(triangle); }
void MorrickFill24(const MorrickTriangleInfo& triangle) { Fill<Format24>(triangle); }
void MorrickFill32(const MorrickTriangleInfo& triangle) { Fill<Format32>(triangle); }
