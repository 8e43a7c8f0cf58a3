/*
 * Checks the rasteriser's set-up: the depth constants, the combined and inverted matrices, the
 * states set by id and the dropping of buffers. SetUpCamera clears the shared block, points it at
 * the fixture's vectors and then sets the matrices, and the expectations read that same global
 * block back. The state test needs no surface, because it draws nothing.
 */
#include "render/tests/RasterFixture.h"

TEST_F(RasterTest, DepthConstantsMatchTheProjectionMatrix) {
  SetUpCamera(64, 48);
  // 0.3925 is half of kFov, and 10 and 27000 are kNear and kFar, so this expected value does not
  // come from ProjectionMatrix.
  const float expectedScale = 65535.0f * std::sin(0.3925f) / (1.0f - 10.0f / 27000.0f);
  EXPECT_FLOAT_EQ(MorrickDepthScaleValue(), expectedScale);
  const D3DMATRIX p = ProjectionMatrix(kNear, kFar, kFov);
  EXPECT_FLOAT_EQ(MorrickDepthScaleValue(), 65535.0f * p._33);
  EXPECT_FLOAT_EQ(MorrickDepthScaleNear(), -65535.0f * p._43);
  EXPECT_FLOAT_EQ(MorrickSinHalfFov(), p._34);
  // Solving DepthValueAt for d gives near / (scale - z x sine); at z = 0 that is near / scale, the
  // near plane's 10.
  EXPECT_NEAR(MorrickDepthFromZ(0.0f), 10.0f, 1e-4f);
  // The far end loses digits to the difference of two nearly equal floats.
  EXPECT_NEAR(MorrickDepthFromZ(65535.0f), 27000.0f, 27000.0f * 1e-4f);
  // Between the ends the depth value maps back to the camera depth it came from.
  for (float d : {11.0f, 100.0f, 1440.0f, 5000.0f, 20000.0f}) {
    EXPECT_NEAR(MorrickDepthFromZ(DepthValueAt(d)), d, d * 1e-4f) << d;
  }
}

TEST_F(RasterTest, MatricesAreCombinedInOrderAndInverted) {
  const D3DMATRIX view = TranslateMatrix(-5.0f, -7.0f, 30.0f);
  SetUpCamera(64, 48, view);
  const MorrickSharedBlockT& b = MorrickSharedBlock;
  EXPECT_EQ(MorrickObjectToScreen(), &b.objectToScreen);
  EXPECT_EQ(MorrickObjectToScreenInverse(), &b.objectToScreenInverse);
  EXPECT_EQ(MorrickCameraToScreen(), &b.cameraToScreen);
  EXPECT_EQ(MorrickCameraToScreenInverse(), &b.cameraToScreenInverse);
  // The combined matrix has no depth scale; the object-to-screen one scales z alone by 65535.
  for (int r = 0; r < 4; ++r) {
    EXPECT_FLOAT_EQ(b.objectToScreen.m[r][0], combined_.m[r][0]);
    EXPECT_FLOAT_EQ(b.objectToScreen.m[r][2], combined_.m[r][2] * 65535.0f);
    EXPECT_FLOAT_EQ(b.objectToScreen.m[r][3], combined_.m[r][3]);
  }
  // World point (5, 7, 70) sits 100 ahead of the moved viewer, on the view axis.
  float x, y, z;
  MorrickGlobalToScreen(5.0f, 7.0f, 70.0f, x, y, z);
  // On the view axis the projected x and y are 0, so ScreenMatrix leaves just its offsets: 64 x
  // 0.5 = 32 and 48 x 0.5 = 24.
  EXPECT_NEAR(x, 32.0f, 1e-3f);
  EXPECT_NEAR(y, 24.0f, 1e-3f);
  float cx, cy, cz;
  MorrickTransformPoint(0.0f, 0.0f, 100.0f, b.cameraToScreen, cx, cy, cz);
  // The view matrix has already turned (5, 7, 70) into (0, 0, 100), so the camera matrix must give
  // that point the same depth value.
  EXPECT_NEAR(cz, z, 1e-2f);
  // Each inverse undoes its matrix.
  const D3DMATRIX id1 = MatrixMult(b.objectToScreenInverse, b.objectToScreen);
  const D3DMATRIX id2 = MatrixMult(b.cameraToScreenInverse, b.cameraToScreen);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(id1.m[r][c], r == c ? 1.0f : 0.0f, 1e-3f);
      EXPECT_NEAR(id2.m[r][c], r == c ? 1.0f : 0.0f, 1e-3f);
    }
  }
}

TEST_F(RasterTest, StatesAreSetByIdAndUnknownIdsChangeNothing) {
  static const std::uint8_t texture[32] = {};
  MorrickApplyState(MORRICK_STATE_DRAWING_MODE, 5);
  MorrickApplyState(MORRICK_STATE_TEXTURE, reinterpret_cast<std::uintptr_t>(texture));
  MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, 16);
  MorrickApplyState(MORRICK_STATE_LAYER_FLAG, 1);
  MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 1);
  EXPECT_EQ(MorrickStates().drawingMode, 5);
  EXPECT_EQ(MorrickSharedBlock.currentTexture, texture);
  EXPECT_EQ(MorrickStates().pixelDepth, 16);
  EXPECT_EQ(MorrickStates().layerFlag, 1);
  EXPECT_EQ(MorrickStates().hazeFlag, 1);

  for (std::uint32_t id : {0u, 6u, 0xFFFFFFFFu}) {
    // 32 differs from each value set above, so a stray write to one of these states would show.
    MorrickApplyState(id, 32);
    EXPECT_EQ(MorrickStates().drawingMode, 5) << id;
    EXPECT_EQ(MorrickSharedBlock.currentTexture, texture) << id;
    EXPECT_EQ(MorrickStates().pixelDepth, 16) << id;
    EXPECT_EQ(MorrickStates().layerFlag, 1) << id;
    EXPECT_EQ(MorrickStates().hazeFlag, 1) << id;
  }
}

TEST_F(RasterTest, ForgottenBuffersReadAsTheFarPlane) {
  SetUpCamera(8, 8);
  z_[3 * 8 + 3] = 1234;
  EXPECT_EQ(MorrickReadZ(3, 3), 1234);
  MorrickForgetBuffers(nullptr, reinterpret_cast<void*>(0x1000));  // another pane's buffer
  EXPECT_EQ(MorrickReadZ(3, 3), 1234);
  MorrickForgetBuffers(colour_.data(), z_.data());
  EXPECT_EQ(MorrickSharedBlock.colourBuffer, nullptr);
  EXPECT_EQ(MorrickReadZ(3, 3), 0xFFFF);
  float x, y, z;
  // Pixel (4, 4) is the middle of the 8 by 8 pane.
  MorrickScreenToGlobal(4, 4, x, y, z);
  EXPECT_NEAR(z, kFar, kFar * 1e-4f);
}
