// Pieces of the software pipeline shared between its vertex stage and its rasteriser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dx/D3D7Raster.h"

namespace d3d7raster {

// Where the parts of one vertex of a flexible vertex format lie (-1: absent).
struct VertexLayout {
  size_t size = 0;
  bool transformed = false;
  int normal = -1;
  int diffuse = -1;
  int specular = -1;
  int texCoord = -1;  // the set the first texture stage reads
  int texCoordFloats = 0;
};
bool ParseVertexLayout(DWORD fvf, DWORD texCoordIndex, VertexLayout* out);

// Interpolated attributes of a screen vertex. Texture coordinates are divided by w so
// that they interpolate linearly on the screen; colours are 0..255; fog is 0 (fogged)
// to 1 (clear); z is already scaled to 0..65535. Fog and specular come last, so that a
// draw without them interpolates only the first kBaseAttrCount.
enum Attr { kZ, kRhw, kU, kV, kR, kG, kB, kA, kFog, kSR, kSG, kSB, kAttrCount };
constexpr int kBaseAttrCount = kFog;

struct ScreenVertex {
  float x;
  float y;
  float a[kAttrCount];
};

// Everything the per-pixel stage needs, resolved once per draw.
struct PixelSetup {
  uint8_t* colorBits = nullptr;
  int colorPitch = 0;
  ColorFormat format = ColorFormat::Xrgb8888;
  uint8_t* depthBits = nullptr;
  int depthPitch = 0;
  // The rectangle pixels may be drawn in (viewport within the buffers).
  int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;

  bool zTest = false;
  bool zWrite = false;
  DWORD zFunc = D3DCMP_LESSEQUAL;
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  int alphaRef = 0;
  bool blend = false;
  DWORD srcBlend = D3DBLEND_ONE;
  DWORD destBlend = D3DBLEND_ZERO;
  // Source-alpha blending, under which an opaque source comes out as itself exactly, so
  // its pixels need not read the target.
  bool blendKeepsOpaque = false;
  bool fog = false;
  int fogR = 0, fogG = 0, fogB = 0;
  bool specular = false;
  bool flat = false;
  // How many attributes the pixels read (see Attr).
  int attrCount = kAttrCount;

  // First texture stage.
  const Texture* texture = nullptr;
  bool colorKey = false;
  bool bilinear = false;
  bool useMips = false;
  int maxMipLevel = 0;
  DWORD addressU = D3DTADDRESS_WRAP;
  DWORD addressV = D3DTADDRESS_WRAP;
  DWORD colorOp = D3DTOP_MODULATE;
  DWORD colorArg1 = D3DTA_TEXTURE;
  DWORD colorArg2 = D3DTA_CURRENT;
  DWORD alphaOp = D3DTOP_SELECTARG1;
  DWORD alphaArg1 = D3DTA_TEXTURE;
  DWORD alphaArg2 = D3DTA_CURRENT;
  D3DCOLOR textureFactor = 0xFFFFFFFFu;
  // Texture times diffuse colour, texture alpha: the terrain's stage, done without the
  // general combiner.
  bool modulateTextureAlpha = false;
};

PixelSetup MakePixelSetup(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth);

// Rasterises one screen triangle, restricted to rows [rowBegin, rowEnd).
void RasterTriangle(const PixelSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1,
                    const ScreenVertex& v2, int mipLevel, int rowBegin, int rowEnd);
void RasterLine(const PixelSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1, bool lastPixel);
void RasterPoint(const PixelSetup& setup, const ScreenVertex& v);
// The mip level a triangle samples.
int ChooseMipLevel(const PixelSetup& setup, const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2);

}  // namespace d3d7raster
