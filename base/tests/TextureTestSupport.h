// DDS images built in memory for the texture tests, and a display with a default device.
#pragma once

#include <cstring>
#include <vector>

#include "base/tests/DxWrapTestSupport.h"
#include "base/dx/D3DTexture.h"
#include "platform/dx/D3DXTexture.h"

namespace dxtest {

// 0xAARRGGBB of texel (x, y) of a test image.
using Texels = DWORD (*)(DWORD x, DWORD y);

// The index adds 1 for x of 4 or more and 2 for y of 4 or more, so an 8 x 8 image splits into four
// equal squares. Texel (5, 2) has index 1 and is green; (2, 6) has index 2 and is blue.
inline DWORD Quadrants(DWORD x, DWORD y) {
  static const DWORD colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  return colours[(x >= 4 ? 1 : 0) + (y >= 4 ? 2 : 0)];
}

// Everything but the code stays zero, masks and bit count included. MakeDds looks at the
// DDPF_FOURCC flag alone to choose its block-compressed path.
inline DDPIXELFORMAT FourCC(DWORD code) {
  DDPIXELFORMAT pf;
  std::memset(&pf, 0, sizeof pf);
  pf.dwSize = sizeof pf;
  pf.dwFlags = DDPF_FOURCC;
  pf.dwFourCC = code;
  return pf;
}

// Maps 0..255 onto the mask's own range, rounding to nearest, then moves the result under the
// mask. With v8 = 128 and mask 0xF800 the shift is 11 and the maximum 31; (128 * 31 + 127) / 255
// is 16, giving 0x8000. A zero mask must return first, because __builtin_ctz(0) is undefined.
inline DWORD Scale(DWORD v8, DWORD mask) {
  if (!mask) return 0;
  int shift = __builtin_ctz(mask);
  DWORD max = mask >> shift;
  return (((v8 * max + 127) / 255) << shift) & mask;
}

// A DDS image: the optional size word, "DDS ", the header and every level.
inline std::vector<BYTE> MakeDds(const DDPIXELFORMAT& pf, DWORD width, DWORD height, DWORD levels, Texels texels,
                                 bool sizeWord = false) {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddpfPixelFormat = pf;
  d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
  const bool compressed = (pf.dwFlags & DDPF_FOURCC) != 0;
  if (compressed) {
    d.dwFlags |= DDSD_LINEARSIZE;
    // The linear size covers the top level only; smaller levels are not counted in it.
    d.dwLinearSize = static_cast<DWORD>(DdsLevelBytes(pf, width, height));
  } else {
    d.dwFlags |= DDSD_PITCH;
    d.lPitch = static_cast<LONG>(width * (pf.dwRGBBitCount / 8));
  }
  if (levels > 1) {
    d.dwFlags |= DDSD_MIPMAPCOUNT;
    d.dwMipMapCount = levels;
    d.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
  }
  std::vector<BYTE> out;
  // Only the space is reserved here, since the size is not known until every level has been
  // appended.
  if (sizeWord) out.resize(4);
  const BYTE magic[4] = {'D', 'D', 'S', ' '};
  out.insert(out.end(), magic, magic + 4);
  const BYTE* h = reinterpret_cast<const BYTE*>(&d);
  out.insert(out.end(), h, h + sizeof d);
  // The current level's size. The lambda below scales by it: on the 4-wide level of an 8-wide
  // image, x = 2 asks for texel 4, so the right half keeps its colour.
  DWORD w = width, hh = height;
  for (DWORD level = 0; level < levels; ++level) {
    // Smaller levels repeat the pattern at their own scale.
    auto at = [&](DWORD x, DWORD y) { return texels(x * width / w, y * height / hh); };
    if (compressed) {
      // Block counts round up, so a 2 x 2 or 1 x 1 level still takes one whole block.
      for (DWORD by = 0; by < (hh + 3) / 4; ++by)
        for (DWORD bx = 0; bx < (w + 3) / 4; ++bx) {
          DWORD block[16] = {};
          int mask = 0;
          for (int i = 0; i < 16; ++i) {
            DWORD x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
            // Texels beyond the level's edge stay zero and leave their mask bit clear. A 2 x 2
            // level sets bits 0, 1, 4 and 5, which makes the mask 0x33.
            if (x < w && y < hh) {
              block[i] = at(x, y);
              mask |= 1 << i;
            }
          }
          BYTE bytes[16];
          EncodeDxtBlock(pf.dwFourCC, block, mask, bytes);
          // A DXT1 block takes 8 bytes and the other formats 16, so only the filled part of the
          // buffer is appended.
          out.insert(out.end(), bytes, bytes + (pf.dwFourCC == MAKEFOURCC('D', 'X', 'T', '1') ? 8 : 16));
        }
    } else {
      DWORD bytes = pf.dwRGBBitCount / 8;
      for (DWORD y = 0; y < hh; ++y)
        for (DWORD x = 0; x < w; ++x) {
          DWORD c = at(x, y);
          DWORD alpha = (pf.dwFlags & DDPF_ALPHAPIXELS) ? Scale(c >> 24, pf.dwRGBAlphaBitMask) : 0;
          DWORD v = Scale((c >> 16) & 0xFF, pf.dwRBitMask) | Scale((c >> 8) & 0xFF, pf.dwGBitMask) |
                    Scale(c & 0xFF, pf.dwBBitMask) | alpha;
          // Low byte first and no padding after a row, which agrees with the pitch written in the
          // header.
          for (DWORD i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
        }
    }
    // Neither side drops below 1, so an 8 x 2 image goes 4 x 1, 2 x 1, 1 x 1.
    w = w > 1 ? w / 2 : 1;
    hh = hh > 1 ? hh / 2 : 1;
  }
  // The size word counts everything after itself, hence the 4 taken off.
  if (sizeWord) {
    DWORD size = static_cast<DWORD>(out.size() - 4);
    std::memcpy(out.data(), &size, 4);
  }
  return out;
}

// A created display with a default device rendering into its own 16 x 16 target.
class TextureTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(Create());
    ASSERT_TRUE(display_->CreateRenderSurfaces(device_, z_, 16, 16));
    ASSERT_TRUE(display_->Create3D3Device(device_));
    // Nothing here sets the default device directly, so this checks that creating the device did.
    ASSERT_NE(GetDefaultD3DDevice(), nullptr);
  }
  // The loader and the default device pointer are cleared before device_ is released, so the
  // global never names a released device. The base class goes last, as it was set up first.
  void TearDown() override {
    ResetTextureLoader();
    SetDefaultD3DDevice(nullptr);
    device_.Release();
    z_.Release();
    DisplayTest::TearDown();
  }

  // The texture's pixels as 0xAARRGGBB, read through a 32-bit copy.
  std::vector<DWORD> Argb(IDirectDrawSurface7* texture) {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    texture->GetSurfaceDesc(&d);
    CDDSurfaceDesc desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = d.dwWidth;
    desc.dwHeight = d.dwHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat = Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    CDirectDrawSurface copy;
    std::vector<DWORD> out;
    // An empty result stands for failure, here and after the load below.
    if (FAILED(display_->CreateSurface(&copy, &desc))) return out;
    D3DXInitialize();
    // D3DX converts the pixel format. The copy has the texture's own size and the filter is point
    // sampling, so texels are not blended.
    HRESULT hr = D3DXLoadTextureFromSurface(nullptr, copy.GetSurface7(), 1, texture, nullptr, nullptr, D3DX_FT_POINT);
    D3DXUninitialize();
    if (FAILED(hr)) return out;
    // Row by row: texel (x, y) ends up at index y * width + x.
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x) out.push_back(RawPixel(copy.GetSurface7(), static_cast<int>(x), static_cast<int>(y)));
    return out;
  }

  CDirect3DDevice2 device_;
  CDirectDrawSurface z_;
};

// Compares channel by channel, from alpha, or from red when alpha is false, down to blue. The
// tolerance is inclusive: 0x10 and 0x12 match at 2 but not at 1.
inline bool Near(DWORD a, DWORD b, int tolerance, bool alpha = true) {
  for (int shift = alpha ? 24 : 16; shift >= 0; shift -= 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

}  // namespace dxtest
