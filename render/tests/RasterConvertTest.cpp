/*
 * Checks the conversion from world points to screen position and depth, the way back, and the way
 * back with the depth read from the z-buffer. The tests set up the camera first and write depths
 * straight into z_, whose index is y * width + x.
 */
#include "render/tests/RasterFixture.h"

namespace {

// Depth follows 1 / d: 0 at kNear, 65535 at kFar, and steeper close to the viewer. d must not be
// 0.
float ExpectedDepth(float d) { return 65535.0f * (d - kNear) / ((1.0f - kNear / kFar) * d); }

}  // namespace

TEST_F(RasterTest, PointsAlongTheViewAxisMapToTheCentreWithTheirDepth) {
  SetUpCamera(640, 480);
  struct Case {
    float d;
    float depth;
  } cases[] = {{kNear, 0.0f}, {100.0f, ExpectedDepth(100.0f)}, {5000.0f, ExpectedDepth(5000.0f)}, {kFar, 65535.0f}};
  for (const Case& c : cases) {
    float x, y, z;
    MorrickGlobalToScreen(0.0f, 0.0f, c.d, x, y, z);
    EXPECT_NEAR(x, 320.0f, 1e-3f) << c.d;
    EXPECT_NEAR(y, 240.0f, 1e-3f) << c.d;
    EXPECT_NEAR(z, c.depth, 0.05f) << c.d;
  }
  // The value that depth nears as distance grows without end. Points beyond the far plane stay
  // below it and points behind the viewer land above it, so depth alone tells the two apart.
  const float limit = 65535.0f / (1.0f - kNear / kFar);
  float x, y, z;
  MorrickGlobalToScreen(0.0f, 0.0f, 5.0f, x, y, z);  // between viewer and near plane
  EXPECT_LT(z, 0.0f);
  MorrickGlobalToScreen(0.0f, 0.0f, 40000.0f, x, y, z);  // beyond the far plane
  EXPECT_GT(z, 65535.0f);
  EXPECT_LT(z, limit);
  // Up on the screen is smaller y; behind the viewer the image is mirrored through the centre.
  MorrickGlobalToScreen(10.0f, 10.0f, 100.0f, x, y, z);
  EXPECT_GT(x, 320.0f);
  EXPECT_LT(y, 240.0f);
  float bx, by;
  MorrickGlobalToScreen(10.0f, 10.0f, -100.0f, bx, by, z);
  EXPECT_GT(z, limit);
  EXPECT_NEAR(bx - 320.0f, -(x - 320.0f), 1e-2f);
  EXPECT_NEAR(by - 240.0f, -(y - 240.0f), 1e-2f);
}

TEST_F(RasterTest, ScreenPointAndDepthConvertBackToTheWorldPoint) {
  const D3DMATRIX view = ViewMatrix(D3DVECTOR(1200.0f, 300.0f, -800.0f), D3DVECTOR(-0.3f, -0.25f, 1.0f),
                                    D3DVECTOR(0.0f, 1.0f, 0.0f), 0.0f);
  SetUpCamera(1024, 768, view);
  int checked = 0;
  for (float wx = 300.0f; wx <= 1500.0f; wx += 300.0f) {
    for (float wz = -400.0f; wz <= 6000.0f; wz += 800.0f) {
      const float wy = 20.0f;
      float sx, sy, depth;
      MorrickGlobalToScreen(wx, wy, wz, sx, sy, depth);
      if (sx < 0 || sx >= 1024 || sy < 0 || sy >= 768 || depth < 0 || depth > 65535) {
        continue;
      }
      const int px = static_cast<int>(std::lround(sx));
      const int py = static_cast<int>(std::lround(sy));
      const int pz = static_cast<int>(std::lround(depth));
      float rx, ry, rz;
      MorrickScreenDepthToGlobal(px, py, pz, rx, ry, rz);
      // Half a pixel and half a depth step, measured at the point's distance.
      const float d = MorrickDepthFromZ(depth);
      // One depth step spans about d * d / (65535 * kNear) world units, so at twice the distance
      // it is four times as long.
      const float tolerance = d * 0.002f + d * d / (65535.0f * kNear) + 0.05f;
      const float error = std::sqrt((rx - wx) * (rx - wx) + (ry - wy) * (ry - wy) + (rz - wz) * (rz - wz));
      EXPECT_LT(error, tolerance) << wx << "," << wz;

      // The same through the z-buffer, as a click on that pixel does.
      z_[static_cast<size_t>(py) * 1024 + px] = static_cast<std::uint16_t>(pz);
      float zx, zy, zz;
      MorrickScreenToGlobal(px, py, zx, zy, zz);
      EXPECT_FLOAT_EQ(zx, rx);
      EXPECT_FLOAT_EQ(zy, ry);
      EXPECT_FLOAT_EQ(zz, rz);
      ++checked;
    }
  }
  // Guards against a camera that sees almost none of the grid, when the loop would pass by
  // skipping.
  EXPECT_GT(checked, 10);
}

TEST_F(RasterTest, ScreenToGlobalReadsTheNearestPixelInsideTheClipRectangle) {
  SetUpCamera(64, 48);
  z_[10 * 64 + 0] = 30000;
  z_[47 * 64 + 63] = 20000;
  // Column -5 is read as 0, and (100, 100) as (63, 47), the two pixels set above.
  EXPECT_EQ(MorrickReadZ(-5, 10), 30000);
  EXPECT_EQ(MorrickReadZ(100, 100), 20000);
  float ax, ay, az, bx, by, bz;
  MorrickScreenToGlobal(-5, 10, ax, ay, az);
  // Takes x as -5, not 0: just the depth lookup moves to the nearest pixel, while the point is
  // still computed for the position asked for.
  MorrickScreenDepthToGlobal(-5, 10, 30000, bx, by, bz);
  EXPECT_FLOAT_EQ(ax, bx);
  EXPECT_FLOAT_EQ(ay, by);
  EXPECT_FLOAT_EQ(az, bz);

  // A cleared pixel gives the point on the far plane under it.
  MorrickScreenToGlobal(32, 24, ax, ay, az);
  EXPECT_NEAR(ax, 0.0f, 1.0f);
  EXPECT_NEAR(ay, 0.0f, 1.0f);
  EXPECT_NEAR(az, kFar, kFar * 1e-4f);
}
