/*
 * Pins the size and member offsets of the surface records and a few code values, since file
 * headers are copied straight into them and a shifted member would be misread.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/dx/DDraw.h"
#include "platform/dx/DDrawSurfaceImpl.h"

namespace {

// The texture files carry a surface description byte for byte, so the layout is fixed.
TEST(DDrawRecords, SurfaceDescriptionKeepsTheFileLayout) {
  EXPECT_EQ(sizeof(DDSURFACEDESC2), 124u);
  EXPECT_EQ(sizeof(DDPIXELFORMAT), 32u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, lPitch), 16u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, dwMipMapCount), 24u);
  // The layout allows this member four bytes, so it cannot be a plain pointer in a 64-bit build.
  EXPECT_EQ(offsetof(DDSURFACEDESC2, lpSurface), 36u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, ddckCKSrcBlt), 64u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, ddpfPixelFormat), 72u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, ddsCaps), 104u);
  EXPECT_EQ(offsetof(DDSURFACEDESC2, dwTextureStage), 120u);
  EXPECT_EQ(offsetof(DDPIXELFORMAT, dwFourCC), 8u);
  EXPECT_EQ(offsetof(DDPIXELFORMAT, dwRGBAlphaBitMask), 28u);
}

TEST(DDrawRecords, CodesHaveTheirWindowsValues) {
  // The letters D, X, T, 1 are packed from the lowest byte up: 0x44, 0x58, 0x54, 0x31.
  EXPECT_EQ(kFourCC_DXT1, 0x31545844u);
  EXPECT_EQ(DDERR_SURFACELOST, static_cast<HRESULT>(0x887601C2));
  EXPECT_EQ(DDERR_WASSTILLDRAWING, static_cast<HRESULT>(0x8876021C));
}

}  // namespace
