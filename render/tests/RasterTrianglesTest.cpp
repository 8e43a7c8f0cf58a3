/*
 * Draws flat triangles through the rasteriser's two entry points and checks coverage, depth,
 * colour, shadow layers and drawing modes. SetUpScene clears the shared block and then fills in a
 * surface, a texture and the blend values, so tests set their layer table, haze or mode after it.
 * Draw runs the triangles with a scratch array, after which the tests read pixels, the z-buffer or
 * the record of the last triangle. In 8-bit channels the expected colours follow one sum: texel,
 * faded by distance, plus shade x 0.48 - 88, minus 0.08 per unit of mask intensity.
 */
#include <array>
#include <string>

#include "render/tests/RasterFixture.h"

namespace {

// Screen space equals world space in these tests, so a vertex is (column, row, depth value).
struct FlatScene : RasterTest {
  // SetUpFlat has to come first: it replaces the whole shared block, which would wipe the texture
  // and blend values, and it sets the projection that DepthValueAt needs.
  void SetUpScene(int width, int height, int pixelDepth, int bytesPerPixel) {
    SetUpFlat(width, height, bytesPerPixel);
    // The average colour is black, so a distance fade darkens the texel towards 0.
    texture_ = SolidTexture(4, 4, 200, 100, 50, 0, 0, 0);
    MorrickApplyState(MORRICK_STATE_TEXTURE, reinterpret_cast<std::uintptr_t>(texture_.data()));
    MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, static_cast<std::uintptr_t>(pixelDepth));
    // A scale of 0 turns the distance fade off unless a test sets its own.
    MorrickSharedBlock.blendScale = 0.0f;
    MorrickSharedBlock.blendZShift = 250.0f;
    MorrickResetFilledTriangleCount();
    // About 59003 for a depth of 100. Rounding to a whole number lets a test compare it exactly
    // with a 16-bit z-buffer entry.
    nearDepth_ = std::round(DepthValueAt(100.0f));
  }

  // Three indices make one triangle. The scratch array needs one element per source vertex, and
  // the vertex count is passed along so that indices can be checked against it. Without a layer
  // list the shade comes from the vertices.
  void Draw(const std::vector<MorrickSourceVertex>& vertices, const std::vector<std::uint32_t>& indices,
            const std::uint8_t* layers = nullptr) {
    std::vector<MorrickTransformedVertex> scratch(vertices.size());
    MorrickRenderTriangles(static_cast<unsigned>(indices.size() / 3), indices.data(), vertices.data(), scratch.data(),
                           layers, static_cast<unsigned>(vertices.size()));
  }

  MorrickSourceVertex V(float x, float y, std::uint8_t shade = 205) const { return {x, y, nearDepth_, shade}; }

  // Red, green and blue of an 8-bit pixel.
  std::array<int, 3> Rgb(int x, int y) const {
    const std::uint32_t p = PixelAt(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }

  // The shared block holds just the address of this image, so it must outlive the drawing, and the
  // state must be set again whenever the vector is replaced.
  std::vector<std::uint8_t> texture_;
  float nearDepth_ = 0.0f;
};

// Builds the layer data of one triangle: an id and 12 coordinate bytes per layer, at most three
// layers. An entry with fewer than three needs the end mark, while a full one has none: {4} takes
// 13 + 1 = 14 bytes, {3, 4, 5} takes 39.
std::vector<std::uint8_t> LayerEntry(std::initializer_list<std::uint8_t> ids, bool terminate) {
  std::vector<std::uint8_t> entry;
  for (std::uint8_t id : ids) {
    entry.push_back(id);
    entry.insert(entry.end(), 12, 0);  // every corner at mask texel (0, 0)
  }
  if (terminate) entry.push_back(kMorrickNoLayer);
  return entry;
}

}  // namespace

TEST_F(FlatScene, TrianglesFillTheirRowsExactly) {
  SetUpScene(8, 6, 32, 4);
  Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 2});
  // Both ends of a row are drawn: the top row runs from column 0 to 4, five pixels, and row 4
  // still has one.
  EXPECT_EQ(DrawnMask(), "XXXXX...|XXXX....|XXX.....|XX......|X.......|........");
  EXPECT_EQ(MorrickSharedBlock.dirtyLeft, 0);
  EXPECT_EQ(MorrickSharedBlock.dirtyTop, 0);
  // Right and bottom are the last column and row touched, not one past them.
  EXPECT_EQ(MorrickSharedBlock.dirtyRight, 4);
  EXPECT_EQ(MorrickSharedBlock.dirtyBottom, 4);

  SetUpScene(8, 6, 32, 4);
  Draw({V(4, 0), V(7, 3), V(1, 3)}, {0, 1, 2});
  EXPECT_EQ(DrawnMask(), "....X...|...XXX..|..XXXXX.|.XXXXXXX|........|........");

  // Two triangles sharing a diagonal leave no gap.
  SetUpScene(8, 6, 32, 4);
  Draw({V(0, 0), V(5, 0), V(5, 5), V(0, 5)}, {0, 1, 2, 0, 2, 3});
  EXPECT_EQ(DrawnMask(), "XXXXXX..|XXXXXX..|XXXXXX..|XXXXXX..|XXXXXX..|XXXXXX..");

  // The other winding faces away.
  SetUpScene(8, 6, 32, 4);
  // The same corners as the first triangle with the last two swapped.
  Draw({V(0, 0), V(0, 4), V(4, 0)}, {0, 1, 2});
  EXPECT_EQ(DrawnMask(), "........|........|........|........|........|........");
}

TEST_F(FlatScene, TrianglesBeyondTheSurfaceStayInsideIt) {
  SetUpScene(8, 6, 32, 4);
  // The long edge passes well outside the surface, at x = 16.25 on row 5, so all 48 pixels are
  // covered while no corner is inside.
  Draw({V(-40, -30), V(60, -30), V(-40, 50)}, {0, 1, 2});
  EXPECT_EQ(DrawnMask(), "XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX|XXXXXXXX");
}

TEST_F(FlatScene, DepthTestDrawsOnlyNearerPixels) {
  SetUpScene(8, 6, 32, 4);
  const auto depth = static_cast<std::uint16_t>(nearDepth_);
  // Unlike sprites, triangles lose against an equal depth. Pixel (1, 0) alone is set one step
  // deeper and is the one that gets drawn.
  std::fill(z_.begin(), z_.end(), depth);  // equal depth: not drawn
  z_[1] = static_cast<std::uint16_t>(depth + 1);
  Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 2});
  EXPECT_EQ(z_[1], depth);
  EXPECT_NE(PixelAt(1, 0), 0u);
  EXPECT_EQ(PixelAt(0, 0), 0u);
  EXPECT_EQ(PixelAt(2, 0), 0u);
}

TEST_F(FlatScene, EachPixelFormatPacksTheShadedTexel) {
  struct Case {
    int pixelDepth;
    int bytes;
    std::uint8_t shade;
    std::uint32_t pixel;
  } cases[] = {
      // Shade 205 adds 1.3 to 5- and 6-bit channels and 10.4 to 8-bit ones.
      {16, 2, 205, (26u << 11) | (26u << 5) | 7u},
      {15, 2, 205, (26u << 10) | (13u << 5) | 7u},
      {24, 3, 205, (210u << 16) | (110u << 8) | 60u},
      {32, 4, 205, (210u << 16) | (110u << 8) | 60u},
      // Shades below 110 count as 110: -4.4 and -35.2.
      {16, 2, 0, (20u << 11) | (20u << 5) | 1u},
      {32, 4, 0, (164u << 16) | (64u << 8) | 14u},
      // Other depths draw nothing.
      {8, 4, 205, 0u},
      {0, 4, 205, 0u},
  };
  for (const Case& c : cases) {
    SetUpScene(8, 6, c.pixelDepth, c.bytes);
    Draw({V(0, 0, c.shade), V(4, 0, c.shade), V(0, 4, c.shade)}, {0, 1, 2});
    EXPECT_EQ(PixelAt(1, 1), c.pixel) << c.pixelDepth << " shade " << int(c.shade);
    // The far corner lies outside the triangle and must stay clear in each format.
    EXPECT_EQ(PixelAt(7, 5), 0u) << c.pixelDepth;
  }
}

TEST_F(FlatScene, DistanceFadesTowardTheAverageAndHazeTowardWhite) {
  struct Case {
    const char* name;
    float distance;
    float blendScale;
    int haze;
    std::array<int, 3> rgb;
  } cases[] = {
      {"nearer than the shift", 100.0f, 0.001f, 0, {210, 110, 60}},
      // (5000 - 250) x 0.001 is capped at 0.75: 200 + (0 - 200) x 0.75 + 10.4.
      {"far away", 5000.0f, 0.001f, 0, {60, 35, 22}},
      // The average moves toward white by (5000 + 15000) x 0.00001 = 0.2 first.
      {"far away in haze", 5000.0f, 0.001f, 1, {98, 73, 61}},
  };
  for (const Case& c : cases) {
    SetUpScene(8, 6, 32, 4);
    MorrickSharedBlock.blendScale = c.blendScale;
    MorrickApplyState(MORRICK_STATE_HAZE_FLAG, static_cast<std::uintptr_t>(c.haze));
    const float z = std::round(DepthValueAt(c.distance));
    Draw({{0, 0, z, 205}, {4, 0, z, 205}, {0, 4, z, 205}}, {0, 1, 2});
    EXPECT_EQ(Rgb(1, 1), c.rgb) << c.name;
  }
}

TEST_F(FlatScene, ShadowMasksDarkenAndTheShadowDistanceDropsTheFirstLayer) {
  const std::vector<std::uint8_t> masks[3] = {SolidMask(8, 8, 200), SolidMask(8, 8, 100), SolidMask(8, 8, 40)};
  // Ids 3 to 255 have a null entry, meaning no mask.
  const std::uint8_t* table[256] = {};
  for (int i = 0; i < 3; ++i) table[i] = masks[i].data();
  const std::vector<std::uint8_t> layers = LayerEntry({0, 1, 2}, false);

  struct Case {
    const char* name;
    float distance;
    std::int32_t shadowDistance;
    std::uint8_t firstLayer;
    int red;
  } cases[] = {
      // Shade 150 gives -16; 200 + 100 + 40 is capped at 255, x -0.08.
      {"all layers", 3500.0f, 0, 0, 163},
      {"inside the shadow distance", 2500.0f, 3000, 0, 163},
      // Without the first layer: 140 x -0.08 = -11.2.
      {"beyond the shadow distance", 3500.0f, 3000, kMorrickNoLayer, 172},
  };
  for (const Case& c : cases) {
    SetUpScene(8, 6, 32, 4);
    // Set after SetUpScene, which clears the block. The table holds bare pointers, so the masks
    // and the table must stay alive during Draw.
    MorrickSharedBlock.layerImages = table;
    MorrickSharedBlock.layerImageCount = std::size(table);
    MorrickSharedBlock.shadowDistance = c.shadowDistance;
    const float z = std::round(DepthValueAt(c.distance));
    Draw({{0, 0, z, 150}, {4, 0, z, 150}, {0, 4, z, 150}}, {0, 1, 2}, layers.data());
    EXPECT_EQ(MorrickLastTriangle().layerIds[0], c.firstLayer) << c.name;
    // One depth step is some 19 units at this distance.
    EXPECT_NEAR(MorrickLastTriangle().distance, c.distance, 10) << c.name;
    EXPECT_EQ(Rgb(1, 1)[0], c.red) << c.name;
  }
}

// Layer ids come from the course and run to 0xFE; ids past the end of the table have no mask.
TEST_F(FlatScene, LayerIdsPastTheTableHaveNoMask) {
  const std::vector<std::uint8_t> masks[2] = {SolidMask(8, 8, 200), SolidMask(8, 8, 100)};
  const std::uint8_t* table[2] = {masks[0].data(), masks[1].data()};
  auto redWith = [&](const std::vector<std::uint8_t>& layers) {
    SetUpScene(8, 6, 32, 4);
    MorrickSharedBlock.layerImages = table;
    MorrickSharedBlock.layerImageCount = std::size(table);
    const float z = std::round(DepthValueAt(3500.0f));
    Draw({{0, 0, z, 150}, {4, 0, z, 150}, {0, 4, z, 150}}, {0, 1, 2}, layers.data());
    return Rgb(1, 1)[0];
  };
  // Mask 1 takes 100 x 0.08 = 8 off, giving 176 against 184 with no layer at all.
  const int secondOnly = redWith(LayerEntry({1}, true));
  EXPECT_LT(secondOnly, redWith(LayerEntry({}, true)));
  EXPECT_EQ(redWith(LayerEntry({1, 0xFE}, true)), secondOnly);
  // The id is still recorded as it came from the list; it just adds no darkness.
  EXPECT_EQ(MorrickLastTriangle().layerIds[1], 0xFE);
  // Two unknown ids come before the valid one, so an id without a mask must be skipped rather than
  // end the list. Id 2 is the first one past this two-entry table.
  EXPECT_EQ(redWith(LayerEntry({0xFE, 2, 1}, false)), secondOnly);
}

// Entries differ in length, so the rasteriser can find a triangle's entry just by stepping over
// those before it. In mode 0 the four entries start at bytes 0, 14, 53 and 54; mode 1 puts a shade
// byte before each, moving them to 0, 15, 55 and 57.
TEST_F(FlatScene, LayerListEntriesAreWalkedPerTriangle) {
  const std::vector<std::uint8_t> mask = SolidMask(8, 8, 10);
  const std::uint8_t* table[256] = {};
  table[3] = table[4] = table[5] = mask.data();
  for (int mode : {0, 1}) {
    std::vector<std::uint8_t> list;
    auto add = [&](const std::vector<std::uint8_t>& entry) {
      if (mode == 1) list.push_back(128);  // shade byte of the entry
      list.insert(list.end(), entry.begin(), entry.end());
    };
    add(LayerEntry({4}, true));
    add(LayerEntry({3, 4, 5}, false));
    add(LayerEntry({}, true));
    add(LayerEntry({5, 3}, true));
    const std::array<std::uint8_t, 3> expected[] = {
        {4, kMorrickNoLayer, kMorrickNoLayer},
        {3, 4, 5},
        {kMorrickNoLayer, kMorrickNoLayer, kMorrickNoLayer},
        {5, 3, kMorrickNoLayer},
    };
    // The record describes the last triangle, so drawing one to four of them exposes each entry in
    // turn.
    for (unsigned count = 1; count <= 4; ++count) {
      SetUpScene(8, 6, 32, 4);
      MorrickApplyState(MORRICK_STATE_DRAWING_MODE, static_cast<std::uintptr_t>(mode));
      MorrickSharedBlock.layerImages = table;
      MorrickSharedBlock.layerImageCount = std::size(table);
      std::vector<MorrickSourceVertex> vertices;
      std::vector<std::uint32_t> indices;
      for (unsigned t = 0; t < count; ++t) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // The triangles coincide. From the second on, equal depth keeps their pixels from being
        // drawn, but the ids are recorded all the same.
        vertices.insert(vertices.end(), {V(0, 0), V(4, 0), V(0, 4)});
        indices.insert(indices.end(), {base, base + 1, base + 2});
      }
      Draw(vertices, indices, list.data());
      const MorrickTriangleInfo& info = MorrickLastTriangle();
      const std::array<std::uint8_t, 3> ids = {info.layerIds[0], info.layerIds[1], info.layerIds[2]};
      EXPECT_EQ(ids, expected[count - 1]) << "mode " << mode << " triangle " << count;
    }
  }
}

TEST_F(FlatScene, BandFlagsFollowTheDrawingMode) {
  struct Case {
    int mode;
    std::int32_t distance;
    unsigned flags;
  } cases[] = {
      {0, 1439, 16 + 2}, {0, 1440, 16 + 1}, {0, 10007, 16 + 1}, {0, 10008, 8 + 1},
      {1, 7199, 16 + 2}, {1, 7200, 16 + 1}, {1, 12599, 16 + 1}, {1, 12600, 8 + 1},
  };
  for (const Case& c : cases) {
    MorrickApplyState(MORRICK_STATE_DRAWING_MODE, static_cast<std::uintptr_t>(c.mode));
    EXPECT_EQ(MorrickBandFlags(c.distance), c.flags) << c.mode << " " << c.distance;
  }
}

TEST_F(FlatScene, BadInputDrawsNothing) {
  SetUpScene(8, 6, 32, 4);
  Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 99});  // index past the vertex count
  // One bad index drops the whole triangle, though its other two corners are valid.
  EXPECT_EQ(MorrickFilledTriangleCount(), 0u);
  MorrickApplyState(MORRICK_STATE_TEXTURE, 0);
  Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 2});
  EXPECT_EQ(DrawnMask(), "........|........|........|........|........|........");
  // No triangles and no vertices: the pointers may be null and the call just has to return.
  Draw({}, {});

  // Without a projection the depth constants are not numbers: the fade and haze count as none.
  SetUpScene(8, 6, 32, 4);
  // The vertices still carry a usable depth, since SetUpScene worked out nearDepth_ while the
  // projection was valid.
  MorrickSharedBlock.nearPlane = MorrickSharedBlock.farPlane = MorrickSharedBlock.fieldOfView = 0.0f;
  MorrickSetProjection(nullptr, nullptr, nullptr, nullptr);
  MorrickSharedBlock.blendScale = 0.001f;
  MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 1);
  Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 2});
  EXPECT_EQ(Rgb(1, 1), (std::array<int, 3>{210, 110, 60}));
}

TEST_F(FlatScene, SixteenBitIndicesTakeTextureCoordinatesFromTheRecordsInModeOne) {
  SetUpScene(8, 6, 32, 4);
  // Two texels: red on the left, green on the right.
  texture_ = SolidTexture(2, 1, 200, 0, 0, 0, 0, 0);
  // Palette entry 1 starts three bytes in, and green is the middle byte of an entry.
  texture_[kMorrickPaletteOffset + 3 + 1] = 100;
  texture_[reinterpret_cast<MorrickTextureHeader*>(texture_.data())->dataOffset + 1] = 1;
  // SolidTexture returned a new buffer, so the address stored by SetUpScene no longer belongs to
  // texture_ and has to be replaced before drawing.
  MorrickApplyState(MORRICK_STATE_TEXTURE, reinterpret_cast<std::uintptr_t>(texture_.data()));
  MorrickApplyState(MORRICK_STATE_DRAWING_MODE, 1);
  const std::vector<MorrickSourceVertexUV> vertices = {
      {0, 0, nearDepth_, 0.5f, 0}, {4, 0, nearDepth_, 0.5f, 0}, {0, 4, nearDepth_, 0.5f, 0}};
  std::vector<MorrickTransformedVertexUV> scratch(vertices.size());
  const std::uint16_t indices[] = {0, 1, 2};
  MorrickRenderTriangles16(1, indices, vertices.data(), scratch.data(), nullptr, 3);
  // U is scaled by the texture width: 0.5 x 2 = 1, the green texel.
  EXPECT_EQ(scratch[0].U, 1);
  // Green texel, shade 128 without a list: 100 + 128 x 0.48 - 88.
  EXPECT_EQ(Rgb(1, 1), (std::array<int, 3>{0, 73, 0}));
}

TEST_F(FlatScene, HorizonModeLeavesTheSkyAndUsesLayersOnlyWithTheLayerFlag) {
  const std::vector<std::uint8_t> mask = SolidMask(8, 8, 100);
  const std::uint8_t* table[256] = {mask.data()};
  const std::vector<std::uint8_t> layers = LayerEntry({0}, true);
  for (int layerFlag : {0, 1}) {
    SetUpScene(8, 6, 32, 4);
    // The mode is a state of its own, set after SetUpScene and put back to 0 by TearDown.
    MorrickApplyState(MORRICK_STATE_DRAWING_MODE, 5);
    MorrickApplyState(MORRICK_STATE_LAYER_FLAG, static_cast<std::uintptr_t>(layerFlag));
    MorrickSharedBlock.layerImages = table;
    MorrickSharedBlock.layerImageCount = std::size(table);
    MorrickSharedBlock.horizonRow = 2;
    Draw({V(0, 0), V(4, 0), V(0, 4)}, {0, 1, 2}, layers.data());
    // Rows 0 and 1 lie above horizonRow and stay empty; drawing starts at row 2 itself.
    EXPECT_EQ(DrawnMask(), "........|........|XXX.....|XX......|X.......|........");
    // Shade 205 adds 10.4; the mask's 100 takes 8 off.
    EXPECT_EQ(Rgb(0, 2)[0], layerFlag != 0 ? 202 : 210);
  }
}
