#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "render/testsupport/RendererFixture.h"
#include "turfdex/format/ContainerRecords.h"
#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"
#include "render/raster/MorrickTerrainVertex.h"
#include "render/renderer/GenRender.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFFFFu;

struct Rgb {
  int r, g, b;
};

// A texture image of the rasteriser's own form: palette entry 1 where u < split, 2 from
// there on, every row alike. The average colour is set apart so that the fade stays visible.
std::vector<std::uint8_t> StripeTexture(int width, int split, Rgb first, Rgb second, Rgb average) {
  const int height = 4;
  const size_t dataOffset = kMorrickPaletteOffset + 256 * 3;
  std::vector<std::uint8_t> image(dataOffset + size_t(width) * height, 0);
  MorrickTextureHeader h{};
  h.width = std::uint16_t(width);
  h.height = std::uint16_t(height);
  h.dataOffset = std::uint16_t(dataOffset);
  h.averageRed = std::uint16_t(average.r);
  h.averageGreen = std::uint16_t(average.g);
  h.averageBlue = std::uint16_t(average.b);
  std::memcpy(image.data(), &h, sizeof h);
  auto palette = [&](int i, Rgb c) {
    image[kMorrickPaletteOffset + 3 * i + 0] = std::uint8_t(c.b);
    image[kMorrickPaletteOffset + 3 * i + 1] = std::uint8_t(c.g);
    image[kMorrickPaletteOffset + 3 * i + 2] = std::uint8_t(c.r);
  };
  palette(1, first);
  palette(2, second);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image[dataOffset + size_t(y) * width + x] = x < split ? 1 : 2;
  return image;
}

std::vector<std::uint8_t> SolidTexture(Rgb c) { return StripeTexture(8, 8, c, c, c); }

// Upright quad facing a viewer that looks down +z, wound as the visible terrain is.
struct Quad {
  std::vector<TerrainVertex> points;
  std::vector<unsigned short> indices{0, 2, 1, 0, 3, 2};
};
Quad Wall(float left, float right, float bottom, float top, float z) {
  return Quad{{{left, bottom, z, kWhite, 0, 0, 0, 0},
               {right, bottom, z, kWhite, 0, 0, 0, 0},
               {right, top, z, kWhite, 0, 0, 0, 0},
               {left, top, z, kWhite, 0, 0, 0, 0}}};
}

// Flat ground of 100-inch cells from x -3000 to 3000 and z -1500 to kFarEdge.
constexpr float kFarEdge = 4000;
Quad GroundGrid() {
  constexpr int kColumns = 60, kRows = 55;
  constexpr float kCell = 100, kLeft = -3000, kNearEdge = kFarEdge - kRows * kCell;
  Quad ground{{}, {}};
  for (int r = 0; r <= kRows; ++r)
    for (int c = 0; c <= kColumns; ++c)
      ground.points.push_back(TerrainVertex{kLeft + c * kCell, 0, kNearEdge + r * kCell, kWhite, 0, 0, 0, 0});
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const auto a = static_cast<unsigned short>(r * (kColumns + 1) + c), b = static_cast<unsigned short>(a + 1);
      const auto d = static_cast<unsigned short>(a + kColumns + 1), e = static_cast<unsigned short>(d + 1);
      ground.indices.insert(ground.indices.end(), {a, e, b, a, d, e});
    }
  }
  return ground;
}

Rgb Decode565(DWORD v) { return Rgb{int((v >> 11) & 31), int((v >> 5) & 63), int(v & 31)}; }

class SoftwareRenderTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), kWidth, kHeight));
    ASSERT_EQ(renderer_.GetTargetPixelDepth(), 16) << "the desktop of the fixture is 5-6-5";
    ClearTarget();
  }
  void TearDown() override {
    MorrickApplyState(MORRICK_STATE_TEXTURE, 0);
    MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, 0);
    DisplayFixture::TearDown();
  }
  void ClearTarget() {
    ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    background_ = Pixel(renderer_.GetSurface7(), 0, 0);
  }
  bool Draw(Quad& q, const std::vector<std::uint8_t>& texture) {
    MorrickApplyState(MORRICK_STATE_TEXTURE, reinterpret_cast<std::uintptr_t>(texture.data()));
    renderer_.SetPoints(q.points.data(), int(q.points.size()));
    renderer_.SetPolys(q.indices.data(), int(q.indices.size() / 3));
    return renderer_.RenderData(false);
  }
  // Where a world point lands on the pane, after the set-up of the last pass.
  CPoint Screen(float x, float y, float z) {
    float sx, sy;
    renderer_.GlobalToScreen(x, y, z, sx, sy, true);
    return CPoint(int(std::lround(sx)), int(std::lround(sy)));
  }
  Rgb At(CPoint p) { return Decode565(Pixel(renderer_.GetSurface7(), p.x, p.y)); }

  static constexpr int kWidth = 128;
  static constexpr int kHeight = 96;
  GenRender renderer_;
  DWORD background_ = 0;
};

// A ground grid seen from above at a slant: it runs behind the viewer (cut at the near plane)
// and past both sides (cut at the pane's edges). Below its far edge every pixel is ground with
// the stripe of the texture at that ground point; above it the background stays. The cells are
// small, as a terrain's are, because the spans interpolate texture coordinates on the screen.
TEST_F(SoftwareRenderTest, GroundIsDrawnTexturedWhereItProjects) {
  const D3DVECTOR eye{0, 600, -1000};
  renderer_.SetViewer(D3DVECTOR{0, -0.4f, 1}, eye, 0);
  Quad ground = GroundGrid();
  // 128 inches red, then 128 inches blue: four texels per inch.
  const auto stripes = StripeTexture(1024, 512, {255, 0, 0}, {0, 0, 255}, {128, 0, 128});
  ASSERT_TRUE(Draw(ground, stripes));

  const int horizon = Screen(0, 0, kFarEdge).y;
  ASSERT_GT(horizon, 2);
  ASSERT_LT(horizon, kHeight - 10);
  int checked = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const DWORD pixel = Pixel(renderer_.GetSurface7(), x, y);
      const unsigned short depth = renderer_.GetZValue(x, y);
      if (y < horizon - 1) {
        ASSERT_EQ(pixel, background_) << x << "," << y;
        continue;
      }
      if (y <= horizon + 1) continue;
      ASSERT_NE(pixel, background_) << x << "," << y;
      if (x < 1 || y < 1) continue;  // the depth read-back leaves the first row and column out
      ASSERT_LT(depth, 0xFFFF) << x << "," << y;
      // The depth written lies on the ground, and the colour is that ground point's stripe.
      float wx, wy, wz;
      renderer_.ScreenToGlobal(x, y, wx, wy, wz, false);
      if (std::hypot(wx - eye.x, wz - eye.z) > 2500) continue;
      ASSERT_NEAR(wy, 0, 15) << x << "," << y;
      const float inStripe = std::fmod(std::fmod(wx, 256.0f) + 256.0f, 256.0f);
      if (std::fabs(inStripe - 128) < 32 || inStripe < 32 || inStripe > 224) continue;
      const Rgb c = Decode565(pixel);
      if (inStripe < 128) {
        EXPECT_GT(c.r, c.b + 4) << x << "," << y << " red at x " << wx;
      } else {
        EXPECT_GT(c.b, c.r + 4) << x << "," << y << " blue at x " << wx;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 200);
  // The pass reports the area it drew: the pane below the horizon.
  EXPECT_EQ(MorrickSharedBlock.dirtyLeft, 0);
  EXPECT_EQ(MorrickSharedBlock.dirtyRight, kWidth - 1);
  EXPECT_EQ(MorrickSharedBlock.dirtyBottom, kHeight - 1);
  EXPECT_NEAR(MorrickSharedBlock.dirtyTop, horizon, 1);
  EXPECT_EQ(MorrickSharedBlock.scratchVertices, nullptr) << "the work space is gone with the pass";
}

// The software pass leaves the same depths as the device's frame of the same ground, so the
// two can share a z-buffer and the conversions read either alike.
TEST_F(SoftwareRenderTest, DepthsMatchTheDevicesFrame) {
  const D3DVECTOR eye{200, 450, -900}, direction{0.2f, -0.35f, 1};
  renderer_.SetViewer(direction, eye, 0);
  Quad ground = GroundGrid();
  ASSERT_TRUE(Draw(ground, SolidTexture({90, 160, 60})));
  std::vector<unsigned short> software;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) software.push_back(renderer_.GetZValue(x, y));

  ClearTarget();
  ASSERT_TRUE(renderer_.Render(direction, eye, 0));
  int compared = 0, worst = 0, coverage = 0;
  for (int y = 1; y < kHeight; ++y) {
    for (int x = 1; x < kWidth; ++x) {
      const int s = software[size_t(y) * kWidth + x], d = renderer_.GetZValue(x, y);
      // The two fill rules may differ on a pixel that an edge of the ground just touches.
      if ((s == 0xFFFF) != (d == 0xFFFF)) ++coverage;
      if (s == 0xFFFF || d == 0xFFFF) continue;
      worst = std::max(worst, std::abs(s - d));
      ++compared;
    }
  }
  EXPECT_GT(compared, kWidth * kHeight / 3);
  EXPECT_LE(coverage, kWidth / 8);
  EXPECT_LE(worst, 40);
}

// Two meshes that overlap: the nearer one covers the farther in the overlap, whichever pass
// comes first, and each shows alone where the other is absent.
TEST_F(SoftwareRenderTest, NearerMeshCoversFartherInEitherOrder) {
  renderer_.SetViewer(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0);
  const auto red = SolidTexture({255, 0, 0});
  const auto blue = SolidTexture({0, 0, 255});
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near first" : "far first");
    ClearTarget();
    Quad nearWall = Wall(-300, 100, -200, 200, 800);
    Quad farWall = Wall(-100, 450, -300, 300, 1200);
    if (nearFirst) {
      ASSERT_TRUE(Draw(nearWall, red));
      ASSERT_TRUE(Draw(farWall, blue));
    } else {
      ASSERT_TRUE(Draw(farWall, blue));
      ASSERT_TRUE(Draw(nearWall, red));
    }
    const Rgb overlap = At(Screen(0, 0, 800));
    EXPECT_GE(overlap.r, 28);
    EXPECT_LE(overlap.b, 2);
    const Rgb nearOnly = At(Screen(-250, 0, 800));
    EXPECT_GE(nearOnly.r, 28);
    const Rgb farOnly = At(Screen(400, 0, 1200));
    EXPECT_GE(farOnly.b, 28);
    EXPECT_LE(farOnly.r, 2);
    const CPoint outside = Screen(0, 400, 1200);
    EXPECT_EQ(Pixel(renderer_.GetSurface7(), outside.x, outside.y), background_);
    // The depth at the overlap is the near wall's.
    const CPoint centre = Screen(0, 0, 800);
    float wx, wy, wz;
    renderer_.ScreenToGlobal(centre.x, centre.y, wx, wy, wz, false);
    EXPECT_NEAR(wz, 800, 8);
  }
}

// The pass draws nothing and says so without lists, without a texture image, and once the
// surfaces are gone.
TEST_F(SoftwareRenderTest, PassNeedsListsTextureAndSurfaces) {
  renderer_.SetViewer(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0);
  Quad wall = Wall(-300, 300, -300, 300, 800);
  const auto red = SolidTexture({255, 0, 0});
  const CPoint centre(kWidth / 2, kHeight / 2);

  renderer_.SetPoints(nullptr, 0);
  renderer_.SetPolys(nullptr, 0);
  EXPECT_FALSE(renderer_.RenderData(false)) << "no lists";
  MorrickApplyState(MORRICK_STATE_TEXTURE, 0);
  renderer_.SetPoints(wall.points.data(), 4);
  renderer_.SetPolys(wall.indices.data(), 2);
  EXPECT_FALSE(renderer_.RenderData(false)) << "no texture image";
  EXPECT_EQ(Pixel(renderer_.GetSurface7(), centre.x, centre.y), background_);

  ASSERT_TRUE(Draw(wall, red));
  EXPECT_NE(Pixel(renderer_.GetSurface7(), centre.x, centre.y), background_);
  renderer_.Release();
  EXPECT_FALSE(Draw(wall, red)) << "no surfaces";
}

// Releasing or re-creating the surfaces leaves the rasteriser no address into freed memory,
// so a conversion without set-up reads nothing that is gone.
TEST_F(SoftwareRenderTest, ReleasedSurfacesAreForgotten) {
  renderer_.BeginRenderMorrick();
  const void* colour = MorrickSharedBlock.colourBuffer;
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(MorrickSharedBlock.zBuffer, nullptr);

  ASSERT_TRUE(renderer_.SizeChanged(display_.get(), 64, 48));
  EXPECT_EQ(MorrickSharedBlock.colourBuffer, nullptr);
  EXPECT_EQ(MorrickSharedBlock.zBuffer, nullptr);
  renderer_.BeginRenderMorrick();
  EXPECT_NE(MorrickSharedBlock.zBuffer, nullptr);

  renderer_.Release();
  EXPECT_EQ(MorrickSharedBlock.colourBuffer, nullptr);
  EXPECT_EQ(MorrickSharedBlock.zBuffer, nullptr);
  float x, y, z;
  renderer_.ScreenToGlobal(10, 10, x, y, z, false);
  EXPECT_TRUE(std::isfinite(z));
}

// A structure or a panorama moves only itself: conversions set up afterwards use the world
// as it was.
TEST_F(SoftwareRenderTest, DrawnStructuresDoNotMoveLaterConversions) {
  renderer_.SetViewer(D3DVECTOR{0, -0.3f, 1}, D3DVECTOR{0, 500, -800}, 0);
  float bx, by, bz;
  renderer_.GlobalToScreen(100, 0, 900, bx, by, bz, true);

  tagPolyObject* object = CreateEmptyPolyObject(1);
  object->CreateGroup(0, 1, 3, 0, nullptr, 0);
  FileVertex* p = object->GetPoints(0);
  p[0] = FileVertex{0, 0, 0, kWhite, 0, 0, 0, 0};
  p[1] = FileVertex{50, 0, 0, kWhite, 0, 0, 0, 0};
  p[2] = FileVertex{0, 50, 0, kWhite, 0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) object->GetPolys(0)[i] = PolyIndex(i);
  renderer_.RenderSurfaceStructure(object, 3000, 40, 2000, 2.0f, 1.0f, nullptr);
  float x, y, z;
  renderer_.GlobalToScreen(100, 0, 900, x, y, z, true);
  EXPECT_FLOAT_EQ(x, bx);
  EXPECT_FLOAT_EQ(y, by);
  EXPECT_FLOAT_EQ(z, bz);

  renderer_.RenderPanoramaBlock(object, nullptr, nullptr, true);
  renderer_.GlobalToScreen(100, 0, 900, x, y, z, true);
  EXPECT_FLOAT_EQ(x, bx);
  EXPECT_FLOAT_EQ(y, by);
  DestroyPolyObject(object);
}

TEST(SoftwareRenderFormats, PixelDepthNamesTheTargetFormat) {
  struct Case {
    DWORD bits, r, g, b;
    int depth;
  };
  const Case cases[] = {{16, 0xF800, 0x07E0, 0x001F, 16}, {16, 0x7C00, 0x03E0, 0x001F, 15},
                        {24, 0xFF0000, 0xFF00, 0xFF, 24},  {32, 0xFF0000, 0xFF00, 0xFF, 32},
                        {32, 0xFF, 0xFF00, 0xFF0000, 0},   {16, 0x001F, 0x07E0, 0xF800, 0},
                        {8, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof f);
    f.dwSize = sizeof f;
    f.dwRGBBitCount = c.bits;
    f.dwRBitMask = c.r;
    f.dwGBitMask = c.g;
    f.dwBBitMask = c.b;
    EXPECT_EQ(Render3D::PixelDepthMorrick(f), c.depth) << c.bits << " " << std::hex << c.r;
  }
}

// Full light leaves the texture as it is; less light darkens it, down to the darkest shade.
TEST(SoftwareRenderFormats, VertexColourBecomesTheShade) {
  EXPECT_EQ(MorrickShadeFromDiffuse(0xFFFFFFFFu), 183);
  EXPECT_NEAR(MorrickShadeOffset5(MorrickShadeFromDiffuse(0xFFFFFFFFu)), 0.0f, 0.05f);
  EXPECT_EQ(MorrickShadeFromDiffuse(0x00FFFFFFu), 183) << "alpha is not light";
  EXPECT_EQ(MorrickShadeFromDiffuse(0xFF000000u), 110);
  EXPECT_LT(MorrickShadeFromDiffuse(0xFF404040u), MorrickShadeFromDiffuse(0xFF808080u));
  const TerrainVertex v{1.5f, -2.0f, 30.25f, 0xFF000000u, 7, 8, 9, 10};
  const MorrickSourceVertex s = MorrickSourceFromTerrain(v);
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, -2.0f);
  EXPECT_EQ(s.z, 30.25f);
  EXPECT_EQ(s.shade, 110);
}

}  // namespace
