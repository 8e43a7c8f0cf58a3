/*
 * Sets up the default pipeline state, converts colours to and from pixel formats, clears colour
 * and depth memory, and works out where each component sits in a flexible vertex. Both clears
 * flush the queued draws, clip the rectangle to the buffer, convert the value once and fill row by
 * row. The vertex size comes from the same parser that finds the component offsets, so the two
 * cannot disagree. Nothing here keeps state of its own between calls.
 */
#include "platform/dx/D3D7Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/dx/internal/D3D7RasterInternal.h"

namespace d3d7raster {

namespace {

// Copies the bits rather than converting the value, since render states are DWORDs even when they
// hold a float: 1.0f becomes 0x3F800000, not 1. Whoever reads such a state must copy the bits back
// the same way.
inline DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

D3DMATRIX Identity() {
  return D3DMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

}  // namespace

PipelineState::PipelineState() : world(Identity()), view(Identity()), projection(Identity()) {
  // Zeroing comes first, so a state not listed below starts at 0.
  std::fill(std::begin(renderStates), std::end(renderStates), 0u);
  DWORD* rs = renderStates;
  rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
  rs[D3DRENDERSTATE_ZENABLE] = D3DZB_FALSE;
  rs[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
  rs[D3DRENDERSTATE_LASTPIXEL] = TRUE;
  rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
  rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRENDERSTATE_FOGEND] = FloatBits(1.0f);
  rs[D3DRENDERSTATE_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRENDERSTATE_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRENDERSTATE_STENCILMASK] = 0xFFFFFFFFu;
  rs[D3DRENDERSTATE_STENCILWRITEMASK] = 0xFFFFFFFFu;
  rs[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFFu;
  rs[D3DRENDERSTATE_CLIPPING] = TRUE;
  rs[D3DRENDERSTATE_LIGHTING] = TRUE;
  rs[D3DRENDERSTATE_COLORVERTEX] = TRUE;
  rs[D3DRENDERSTATE_LOCALVIEWER] = TRUE;
  rs[D3DRENDERSTATE_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs[D3DRENDERSTATE_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs[D3DRENDERSTATE_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs[D3DRENDERSTATE_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;

  for (DWORD stage = 0; stage < kD3DTextureStageCount; ++stage) {
    DWORD* ts = stageStates[stage];
    std::fill(ts, ts + kD3DTextureStageStateCount, 0u);
    // Only stage 0 starts active; a later stage stays disabled until its operations are set,
    // though its arguments are already filled in.
    ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    ts[D3DTSS_TEXCOORDINDEX] = stage;
    ts[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
    ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    ts[D3DTSS_MINFILTER] = D3DTFN_POINT;
    ts[D3DTSS_MIPFILTER] = D3DTFP_NONE;
    ts[D3DTSS_MAXANISOTROPY] = 1;
  }
  // The viewport has no area until one is set; only its depth range, 0 to 1, is usable from the
  // start.
  viewport = D3DVIEWPORT7{0, 0, 0, 0, 0.0f, 1.0f};
  material.dcvDiffuse = {1, 1, 1, 1};
}

uint32_t PackColor(ColorFormat format, D3DCOLOR c) {
  DWORD r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  switch (format) {
    case ColorFormat::Rgb565:
      // The low bits are dropped, not rounded: red 132 becomes 132 >> 3 = 16.
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case ColorFormat::Xrgb8888:
      return 0xFF000000u | (c & 0x00FFFFFFu);
    case ColorFormat::Argb8888:
      return c;
  }
  return 0;
}

D3DCOLOR UnpackColor(ColorFormat format, uint32_t p) {
  if (format == ColorFormat::Rgb565) {
    DWORD r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    // The top bits of each channel are repeated in its low bits so that full intensity stays full:
    // red 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132, which packs to 16 again.
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
  return format == ColorFormat::Argb8888 ? p : (p | 0xFF000000u);
}

namespace {

// Right and bottom are exclusive. Returns false when nothing is left, but out is written either
// way. Left -10 and right 50 on a width of 40 become 0 and 40.
bool ClipRect(const RECT& rect, int width, int height, RECT* out) {
  out->left = std::max<LONG>(rect.left, 0);
  out->top = std::max<LONG>(rect.top, 0);
  out->right = std::min<LONG>(rect.right, width);
  out->bottom = std::min<LONG>(rect.bottom, height);
  return out->left < out->right && out->top < out->bottom;
}

}  // namespace

void ClearColor(const ColorBuffer& target, const RECT& rect, D3DCOLOR color) {
  // Must precede the fill, or draws queued earlier would land on top of the clear.
  FlushQueuedDraws();
  RECT r;
  if (!target.bits || !ClipRect(rect, target.width, target.height, &r)) return;
  uint32_t pixel = PackColor(target.format, color);
  for (LONG y = r.top; y < r.bottom; ++y) {
    // Pitch counts bytes, so the row is found on the byte pointer before the cast to pixels.
    uint8_t* row = target.bits + static_cast<ptrdiff_t>(y) * target.pitch;
    if (target.format == ColorFormat::Rgb565) {
      std::fill(reinterpret_cast<uint16_t*>(row) + r.left, reinterpret_cast<uint16_t*>(row) + r.right,
                static_cast<uint16_t>(pixel));
    } else {
      std::fill(reinterpret_cast<uint32_t*>(row) + r.left, reinterpret_cast<uint32_t*>(row) + r.right, pixel);
    }
  }
}

void ClearDepth(const DepthBuffer& depth, const RECT& rect, float z) {
  FlushQueuedDraws();
  RECT r;
  if (!depth.bits || !ClipRect(rect, depth.width, depth.height, &r)) return;
  if (!(z >= 0.0f)) z = 0.0f;  // also catches NaN
  if (z > 1.0f) z = 1.0f;
  // Rounds to nearest: 0.5 gives 32767.5, stored as 32768. The clamp above keeps the result within
  // 16 bits.
  auto value = static_cast<uint16_t>(std::lround(z * 65535.0f));
  for (LONG y = r.top; y < r.bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(depth.bits + static_cast<ptrdiff_t>(y) * depth.pitch);
    std::fill(row + r.left, row + r.right, value);
  }
}

size_t VertexSize(DWORD fvf) {
  VertexLayout layout;
  // The coordinate index affects only which set's offset is recorded, never the size, so 0 will
  // do.
  return ParseVertexLayout(fvf, 0, &layout) ? layout.size : 0;
}

// Walks the components in their fixed memory order, adding up bytes. Position, normal and one
// two-float coordinate set give 12 + 12 + 8 = 32. On failure out is left untouched.
bool ParseVertexLayout(DWORD fvf, DWORD texCoordIndex, VertexLayout* out) {
  VertexLayout l;
  if (fvf & (D3DFVF_RESERVED0 | D3DFVF_RESERVED2)) return false;
  size_t offset = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: offset = 12; break;
    case D3DFVF_XYZRHW: offset = 16; l.transformed = true; break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    case D3DFVF_XYZB5: offset = 32; break;
    default: return false;
  }
  if (fvf & D3DFVF_NORMAL) {
    // Already transformed vertices skip lighting, so a normal alongside them is refused.
    if (l.transformed) return false;
    l.normal = static_cast<int>(offset);
    offset += 12;
  }
  // Takes up space, but no offset is recorded for it.
  if (fvf & D3DFVF_RESERVED1) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = static_cast<int>(offset);
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    l.specular = static_cast<int>(offset);
    offset += 4;
  }
  DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  if (texCount > 8) return false;
  // The high word gives each coordinate set's size: 0 two floats, 1 three, 2 four, 3 one.
  static constexpr int kFloats[4] = {2, 3, 4, 1};
  for (DWORD set = 0; set < texCount; ++set) {
    int floats = kFloats[(fvf >> (16 + set * 2)) & 3];
    if (set == texCoordIndex) {
      l.texCoord = static_cast<int>(offset);
      l.texCoordFloats = floats;
    }
    // Every set is counted, not just the requested one, because the size needs them all. An index
    // past the last set still succeeds and leaves the layout's coordinate fields at their
    // defaults.
    offset += static_cast<size_t>(floats) * 4;
  }
  // Shifted in two steps because eight sets would need a single shift by 32, which is undefined
  // for a 32-bit value.
  if ((fvf >> 16) >> (texCount * 2)) return false;  // sizes given for sets that do not exist
  l.size = offset;
  *out = l;
  return true;
}

}  // namespace d3d7raster
