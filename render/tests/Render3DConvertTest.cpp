/*
 * Checks how the scene renderer prepares the rasteriser's shared block and converts between world
 * and screen positions. Both tests use a 256 by 192 pane created in SetUp on the display fixture.
 * The first sets a viewer and begins a frame without drawing; the second has to clear and render a
 * ground plane first, because the way back from the screen takes its depth from the z-buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/testsupport/RendererFixture.h"
#include "render/raster/MorrickSharedBlock.h"
#include "render/renderer/GenRender.h"

namespace {

class Render3DConvertTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // A fatal failure here keeps the test body from running on a renderer that was not created.
    ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 256, 192));
  }
  GenRender renderer_;
};

TEST_F(Render3DConvertTest, SetUpFillsTheSharedBlockFromThePane) {
  renderer_.SetViewer(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0);
  renderer_.BeginRenderMorrick();
  EXPECT_EQ(MorrickSharedBlock.clipLeft, 0);
  EXPECT_EQ(MorrickSharedBlock.clipTop, 0);
  EXPECT_EQ(MorrickSharedBlock.clipRight, 256);
  EXPECT_EQ(MorrickSharedBlock.clipBottom, 192);
  EXPECT_EQ(MorrickSharedBlock.nearPlaneRounded, 10);
  EXPECT_EQ(MorrickSharedBlock.objectFront, 50) << "the scene renderer's own";
  EXPECT_FLOAT_EQ(MorrickSharedBlock.farPlane, 200000.0f);
  EXPECT_FLOAT_EQ(MorrickSharedBlock.blendZShift, 250.0f);
  EXPECT_FLOAT_EQ(MorrickSharedBlock.blendScale, 0.0005f);
  EXPECT_NE(MorrickSharedBlock.zBuffer, nullptr);
  // At least two bytes per pixel; a surface may pad its rows, so the pitch can be larger.
  EXPECT_GE(MorrickSharedBlock.zPitch, 256u * 2);
  EXPECT_EQ(renderer_.GetWindowIdealWidth(), 256);
  EXPECT_EQ(renderer_.GetWindowIdealHorizon(), 64);

  // The viewer's own axis lands in the middle of the pane.
  float sx, sy;
  renderer_.GlobalToScreen(0, 0, 1000, sx, sy, false);
  EXPECT_NEAR(sx, 128, 1e-3);
  EXPECT_NEAR(sy, 96, 1e-3);
}

// Points on a drawn ground plane go to the screen and come back through the depth that the
// frame left in the z-buffer, close to where they started.
TEST_F(Render3DConvertTest, PointsComeBackThroughTheDepthBuffer) {
  // The plane y = 0 reaches from behind the eye at z = -1000 to far ahead, so all the points below
  // lie on drawn ground.
  std::vector<TerrainVertex> ground = {
      {-20000, 0, -2000, 0xFF808080u, 0, 0, 0, 0}, {20000, 0, -2000, 0xFF808080u, 0, 0, 0, 0},
      {20000, 0, 40000, 0xFF808080u, 0, 0, 0, 0}, {-20000, 0, 40000, 0xFF808080u, 0, 0, 0, 0}};
  std::vector<unsigned short> tris = {0, 1, 2, 0, 2, 3};
  renderer_.SetPoints(ground.data(), 4);
  renderer_.SetPolys(tris.data(), 2);
  // Without culling, the winding of the two triangles does not matter.
  renderer_.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
  const D3DVECTOR eye{0, 600, -1000};
  ASSERT_TRUE(renderer_.Render(D3DVECTOR{0, -0.4f, 1}, eye, 0));

  const D3DVECTOR points[] = {{0, 0, 500}, {300, 0, 800}, {-700, 0, 2500}, {150, 0, 0}};
  bool first = true;
  for (const D3DVECTOR& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
    float sx, sy, depth;
    renderer_.GlobalToScreen(p.x, p.y, p.z, sx, sy, depth, first);
    first = false;
    // The points must fall inside the pane with a pixel to spare, since rounding may move them and
    // a depth is needed at the rounded position.
    ASSERT_GE(sx, 1);
    ASSERT_LT(sx, 255);
    ASSERT_GE(sy, 1);
    ASSERT_LT(sy, 191);
    float wx, wy, wz;
    renderer_.ScreenToGlobal(int(std::lround(sx)), int(std::lround(sy)), wx, wy, wz, false);
    const float distance = renderer_.DistanceToPoint(p.x, p.y, p.z);
    // Rounding to whole pixels and depth steps costs more the farther a point is, so the allowance
    // grows with distance: 1616 units would allow about 32.
    const float tolerance = 0.02f * distance;
    EXPECT_NEAR(wx, p.x, tolerance);
    EXPECT_NEAR(wy, p.y, tolerance);
    EXPECT_NEAR(wz, p.z, tolerance);
  }
}

}  // namespace
