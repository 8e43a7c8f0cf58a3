/*
 * Draws tiny hand-built sprites into an 8 by 6 surface and compares the pixels as text.
 * SpriteBuilder writes header and palette first and then appends one row per Row call, so rows go
 * in from top to bottom. SpriteScene supplies the cleared surface and turns pixels back into
 * letters. The draw calls take left, right, top and bottom, then one depth value for the whole
 * sprite.
 */
#include <string>

#include "render/tests/RasterFixture.h"

namespace {

// A sprite image: header, palette from byte 12, then per row a run count and runs of
// (start, length, indices).
struct SpriteBuilder {
  // Sizes go into the low bytes alone, so width and height must stay below 256. Palette entries
  // are given as red, green, blue but stored as blue, green, red.
  SpriteBuilder(int width, int height, std::initializer_list<std::array<std::uint8_t, 3>> rgbPalette) {
    bytes.assign(12, 0);
    bytes[0] = static_cast<std::uint8_t>(width);
    bytes[2] = static_cast<std::uint8_t>(height);
    for (const auto& rgb : rgbPalette) {
      bytes.insert(bytes.end(), {rgb[2], rgb[1], rgb[0]});
    }
    // The row data starts right after the palette; with four colours that is 12 + 4 x 3 = 24.
    bytes[6] = static_cast<std::uint8_t>(bytes.size());
    bytes[7] = static_cast<std::uint8_t>(bytes.size() >> 8);
  }
  // Start and length are 16-bit, low byte first, while the run count is a single byte. Returning
  // the builder lets calls be chained, and a sprite initialised from the chain is a copy of the
  // temporary.
  SpriteBuilder& Row(std::initializer_list<std::pair<int, std::vector<std::uint8_t>>> runs) {
    bytes.push_back(static_cast<std::uint8_t>(runs.size()));
    for (const auto& [start, indices] : runs) {
      const auto length = indices.size();
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(start >> 8),
                                 static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)});
      bytes.insert(bytes.end(), indices.begin(), indices.end());
    }
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

struct SpriteScene : RasterTest {
  void SetUp() override {
    SetUpFlat(8, 6, 4);
    // Set once per test: the tests call SetUpFlat again, which clears the shared block, and rely
    // on this state surviving it.
    MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, 32);
  }
  // One letter per pixel: R, G, B for pure colours, '.' for untouched, '?' otherwise.
  std::string Colours() const {
    std::string s;
    for (int y = 0; y < height_; ++y) {
      if (y > 0) s += '|';
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t p = PixelAt(x, y);
        // A pixel drawn in black also reads as '.', so the sprites here avoid palette index 0
        // where coverage matters.
        s += p == 0 ? '.' : p == 0xFF0000u ? 'R' : p == 0x00FF00u ? 'G' : p == 0x0000FFu ? 'B' : '?';
      }
    }
    return s;
  }
};

const std::initializer_list<std::array<std::uint8_t, 3>> kRgb = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

}  // namespace

TEST_F(SpriteScene, RunsAreScaledIntoTheRectangle) {
  const SpriteBuilder sprite = SpriteBuilder(2, 2, kRgb).Row({{0, {1, 2}}}).Row({{1, {3}}});
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 1, 5, 1, 5, 1000);
  // Each texel covers 2 x 2 pixels. The second row's run starts at texel 1, so its left half,
  // columns 1 and 2, stays untouched.
  EXPECT_EQ(Colours(), "........|.RRGG...|.RRGG...|...BB...|...BB...|........");
  EXPECT_EQ(MorrickSharedBlock.dirtyLeft, 1);
  EXPECT_EQ(MorrickSharedBlock.dirtyBottom, 5);

  SetUpFlat(8, 6, 4);
  MorrickDrawSpriteMirrored(sprite.bytes.data(), sprite.bytes.size(), 1, 5, 1, 5, 1000);
  EXPECT_EQ(Colours(), "........|.GGRR...|.GGRR...|...BB...|...BB...|........");

  // Partly outside the surface: only the part inside is drawn.
  SetUpFlat(8, 6, 4);
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), -2, 6, 2, 10, 1000);
  // The image spans columns -2 to 5, four per texel: red keeps columns 0 and 1, green has 2 to 5.
  // Its second row would begin at row 6, below the surface.
  EXPECT_EQ(Colours(), "........|........|RRGGGG..|RRGGGG..|RRGGGG..|RRGGGG..");
  SetUpFlat(8, 6, 4);
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 4, 12, -6, 2, 1000);
  EXPECT_EQ(Colours(), "........|........|........|........|........|........");
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 0, 4, -3, 5, 1000);
  EXPECT_EQ(Colours(), "RRRRGGGG|....BBBB|....BBBB|....BBBB|....BBBB|........");
}

TEST_F(SpriteScene, PixelsAtEqualDepthAreDrawnAndDeeperOnesAreNot) {
  const SpriteBuilder sprite = SpriteBuilder(1, 1, kRgb).Row({{0, {1}}});
  std::fill(z_.begin(), z_.end(), 1000);
  // Pixel (1, 0) is one step nearer than the sprite and must keep its old content.
  z_[1] = 999;
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 0, 2, 0, 2, 1000);
  EXPECT_EQ(Colours(), "R.......|RR......|........|........|........|........");
}

TEST_F(SpriteScene, ShrunkImagesAverageNeighbouringTexels) {
  // Four rows into one: a source step of four texels per pixel.
  SpriteBuilder sprite(8, 4, {{0, 0, 0}, {90, 0, 0}, {30, 0, 0}});
  // The odd texels are black; if they were counted, the averages would drop below 60 and 50.
  for (int r = 0; r < 4; ++r) sprite.Row({{0, {1, 0, 2, 0, 1, 0, 2, 0}}});
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 0, 2, 0, 1, 1000);
  EXPECT_EQ(PixelAt(0, 0), 60u << 16);  // texels 0 and 2
  EXPECT_EQ(PixelAt(1, 0), 50u << 16);  // texels 2, 4 and 6
}

TEST_F(SpriteScene, HazeAppliesOnlyFarEnough) {
  const SpriteBuilder sprite = SpriteBuilder(1, 1, kRgb).Row({{0, {1}}});
  MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 1);
  // (5000 + 4500) x 0.000004 stays below 0.065; at 25000 the colour moves by 0.118.
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 0, 1, 0, 1, static_cast<int>(DepthValueAt(5000)));
  EXPECT_EQ(PixelAt(0, 0), 0xFF0000u);
  MorrickDrawSprite(sprite.bytes.data(), sprite.bytes.size(), 1, 2, 0, 1, static_cast<int>(DepthValueAt(25000)));
  // Red is already 255 and cannot rise; green and blue move from 0 by 255 x 0.118 = 30.
  EXPECT_EQ(PixelAt(1, 0), 0xFF0000u | (30u << 8) | 30u);
}

TEST_F(SpriteScene, DamagedImagesStopWithoutReadingPastTheirEnd) {
  SpriteBuilder sprite = SpriteBuilder(2, 2, kRgb).Row({{0, {1, 2}}}).Row({{0, {3, 3}}});
  const std::vector<std::uint8_t> whole = sprite.bytes;
  // Every truncation, and a run whose length runs past the end.
  for (size_t size = 0; size < whole.size(); ++size) {
    // A vector of exactly this size ends where the image is cut, so a read beyond it leaves the
    // buffer. At size 0 data() may be null.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    MorrickDrawSprite(cut.data(), cut.size(), 0, 4, 0, 4, 1000);
  }
  std::vector<std::uint8_t> longRun = whole;
  longRun[longRun.size() - 4] = 0xFF;  // second row's length
  MorrickDrawSprite(longRun.data(), longRun.size(), 0, 4, 0, 4, 1000);
  // The surface is not cleared between the draws, so this covers the truncations too: the second
  // row's run is dropped whole, even when one of its two indices is still there.
  EXPECT_EQ(Colours(), "RRGG....|RRGG....|........|........|........|........");
}
