// Shared set-up of the rasteriser tests: a camera looking down +z from the origin and a
// small colour surface with its z-buffer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/raster/MorrickConvert.h"
#include "render/raster/MorrickRaster.h"
#include "render/raster/MorrickSharedBlock.h"
#include "base/utils/MatrixHelpers.h"

constexpr float kNear = 10.0f;
constexpr float kFar = 27000.0f;
constexpr float kFov = 0.785f;

// Maps projected x and y to pixels: x from 0 at the left edge, y from 0 at the top edge.
inline D3DMATRIX ScreenMatrix(int width, int height) {
  D3DMATRIX m = IdentityMatrix();
  m._11 = width * 0.5f;
  m._41 = width * 0.5f;
  m._22 = -height * 0.5f;
  m._42 = height * 0.5f;
  return m;
}

class RasterTest : public ::testing::Test {
 protected:
  void SetUpSurface(int width, int height, int bytesPerPixel) {
    width_ = width;
    height_ = height;
    bytesPerPixel_ = bytesPerPixel;
    colour_.assign(static_cast<size_t>(width) * height * bytesPerPixel, 0);
    z_.assign(static_cast<size_t>(width) * height, 0xFFFF);
    MorrickSharedBlockT& b = MorrickSharedBlock;
    b.colourBuffer = colour_.data();
    b.zBuffer = z_.data();
    b.colourPitch = static_cast<std::uint32_t>(width * bytesPerPixel);
    b.zPitch = static_cast<std::uint32_t>(width * 2);
    b.clipLeft = 0;
    b.clipTop = 0;
    b.clipRight = width;
    b.clipBottom = height;
  }

  // A perspective camera at `eye` with the given view matrix (identity: looking down +z).
  void SetUpCamera(int width, int height, const D3DMATRIX& view = IdentityMatrix()) {
    MorrickSharedBlock = MorrickSharedBlockT{};
    SetUpSurface(width, height, 4);
    MorrickSharedBlockT& b = MorrickSharedBlock;
    b.nearPlane = kNear;
    b.farPlane = kFar;
    b.fieldOfView = kFov;
    b.nearPlaneRounded = static_cast<int>(kNear + 0.5f);
    MorrickSetMatrices(IdentityMatrix(), view, ProjectionMatrix(kNear, kFar, kFov), ScreenMatrix(width, height),
                       combined_);
    MorrickResetDirtyRect();
  }

  // Screen space equals world space: x is the column, y the row, z the depth value.
  void SetUpFlat(int width, int height, int bytesPerPixel) {
    MorrickSharedBlock = MorrickSharedBlockT{};
    SetUpSurface(width, height, bytesPerPixel);
    MorrickSharedBlockT& b = MorrickSharedBlock;
    b.nearPlane = kNear;
    b.farPlane = kFar;
    b.fieldOfView = kFov;
    b.nearPlaneRounded = 10;
    b.objectToScreen = b.objectToScreenInverse = b.cameraToScreen = b.cameraToScreenInverse = IdentityMatrix();
    MorrickSetProjection(&b.objectToScreen, &b.objectToScreenInverse, &b.cameraToScreen, &b.cameraToScreenInverse);
    MorrickResetDirtyRect();
  }

  void TearDown() override {
    MorrickApplyState(MORRICK_STATE_DRAWING_MODE, 0);
    MorrickApplyState(MORRICK_STATE_PIXEL_DEPTH, 0);
    MorrickApplyState(MORRICK_STATE_LAYER_FLAG, 0);
    MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 0);
    MorrickSharedBlock = MorrickSharedBlockT{};
  }

  // The depth value whose view depth is d.
  static float DepthValueAt(float d) {
    return (MorrickDepthScaleValue() - MorrickDepthScaleNear() / d) / MorrickSinHalfFov();
  }

  // One 'X' per pixel whose z-buffer entry was written, one '.' otherwise; rows joined by '|'.
  std::string DrawnMask() const {
    std::string s;
    for (int y = 0; y < height_; ++y) {
      if (y > 0) s += '|';
      for (int x = 0; x < width_; ++x) {
        s += z_[static_cast<size_t>(y) * width_ + x] != 0xFFFF ? 'X' : '.';
      }
    }
    return s;
  }

  std::uint32_t PixelAt(int x, int y) const {
    std::uint32_t v = 0;
    std::memcpy(&v, colour_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel_, bytesPerPixel_);
    return v;
  }

  int width_ = 0;
  int height_ = 0;
  int bytesPerPixel_ = 4;
  std::vector<std::uint8_t> colour_;
  std::vector<std::uint16_t> z_;
  D3DMATRIX combined_{};
};

// A texture image of one colour (palette entry 0) with the given average colour.
inline std::vector<std::uint8_t> SolidTexture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                              std::uint16_t avgR, std::uint16_t avgG, std::uint16_t avgB) {
  const size_t dataOffset = kMorrickPaletteOffset + 256 * 3;
  std::vector<std::uint8_t> image(dataOffset + static_cast<size_t>(width) * height, 0);
  MorrickTextureHeader h{};
  h.width = static_cast<std::uint16_t>(width);
  h.height = static_cast<std::uint16_t>(height);
  h.dataOffset = static_cast<std::uint16_t>(dataOffset);
  h.averageRed = avgR;
  h.averageGreen = avgG;
  h.averageBlue = avgB;
  std::memcpy(image.data(), &h, sizeof h);
  image[kMorrickPaletteOffset + 0] = b;
  image[kMorrickPaletteOffset + 1] = g;
  image[kMorrickPaletteOffset + 2] = r;
  return image;
}

// A shadow mask of one intensity.
inline std::vector<std::uint8_t> SolidMask(int width, int height, std::uint8_t value) {
  std::vector<std::uint8_t> mask(kMorrickMaskDataOffset + static_cast<size_t>(width) * height, value);
  mask[0] = static_cast<std::uint8_t>(width);
  mask[1] = static_cast<std::uint8_t>(width >> 8);
  mask[2] = static_cast<std::uint8_t>(height);
  mask[3] = static_cast<std::uint8_t>(height >> 8);
  return mask;
}
