// Small helpers for the DirectDraw tests: a DirectDraw object and surfaces of given formats.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "platform/dx/DDraw.h"
#include "platform/dx/DDrawSurfaceImpl.h"
#include "platform/win32/Gdi.h"

namespace ddtest {

// Sets DDPF_ALPHAPIXELS only for a nonzero alpha mask. Argb8888 passes 0xFF000000 and so declares
// alpha; Xrgb8888 leaves a at 0, so its top byte is in no mask.
inline DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(pf);
  pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
  pf.dwRGBBitCount = bits;
  pf.dwRBitMask = r;
  pf.dwGBitMask = g;
  pf.dwBBitMask = b;
  pf.dwRGBAlphaBitMask = a;
  return pf;
}
inline DDPIXELFORMAT Rgb565() { return RgbFormat(16, 0xF800, 0x07E0, 0x001F); }
inline DDPIXELFORMAT Xrgb8888() { return RgbFormat(32, 0xFF0000, 0xFF00, 0xFF); }
inline DDPIXELFORMAT Argb8888() { return RgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); }
inline DDPIXELFORMAT FourCC(DWORD code) {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(pf);
  pf.dwFlags = DDPF_FOURCC;
  pf.dwFourCC = code;
  return pf;
}
inline DDPIXELFORMAT Z16() {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(pf);
  pf.dwFlags = DDPF_ZBUFFER;
  pf.dwZBufferBitDepth = 16;
  pf.dwZBitMask = 0xFFFF;
  return pf;
}

// Flags only caps, width and height as filled in. A caller that sets another field must also add
// its DDSD_ flag, as the overload below does for the pixel format.
inline DDSURFACEDESC2 Desc(DWORD caps, DWORD width, DWORD height) {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof(d));
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = caps;
  d.dwWidth = width;
  d.dwHeight = height;
  return d;
}
inline DDSURFACEDESC2 Desc(DWORD caps, DWORD width, DWORD height, const DDPIXELFORMAT& pf) {
  DDSURFACEDESC2 d = Desc(caps, width, height);
  d.dwFlags |= DDSD_PIXELFORMAT;
  d.ddpfPixelFormat = pf;
  return d;
}

// A DirectDraw object for one test, with the desktop mode the test asks for.
class DirectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(32); }
  // The desktop mode outlives the DirectDraw object, so it is put back to the default here;
  // otherwise the next test would start with this one's mode.
  void TearDown() override {
    if (dd_) dd_->Release();
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }
  // A test may call this again for another desktop depth: the object from SetUp is released first,
  // and the new mode is set before the new object is created.
  void Open(int desktopBits, int width = 1024, int height = 768) {
    if (dd_) dd_->Release();
    SetDesktopDisplayMode(DesktopDisplayMode{desktopBits, width, height});
    void* p = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &p, IID_IDirectDraw7, nullptr), DD_OK);
    dd_ = static_cast<IDirectDraw7*>(p);
    ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL | DDSCL_FPUPRESERVE), DD_OK);
  }
  // Takes the description by value because CreateSurface wants a pointer it may write through. The
  // caller holds the returned reference and has to release it.
  IDirectDrawSurface7* Make(DDSURFACEDESC2 desc) {
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&desc, &s, nullptr), DD_OK);
    return s;
  }
  IDirectDrawSurface7* Plain(DWORD w, DWORD h, const DDPIXELFORMAT& pf) {
    return Make(Desc(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, w, h, pf));
  }
  static DirectDrawSurfaceImpl* Impl(IDirectDrawSurface7* s) { return DirectDrawSurfaceImpl::From(s); }
  // One raw pixel of an uncompressed surface.
  static DWORD Pixel(IDirectDrawSurface7* s, int x, int y) {
    // Rows are Pitch() bytes apart, which can be more than width times pixel size. With a pitch of
    // 16 and 2 bytes per pixel, pixel (3, 2) starts at byte 2 * 16 + 3 * 2 = 38.
    DirectDrawSurfaceImpl* i = Impl(s);
    return ReadPixelBytes(i->Pixels() + y * i->Pitch() + x * i->Format().bytesPerPixel, i->Format().bytesPerPixel);
  }
  // Stores v as it is, with no colour conversion, so it must already be in the surface's format:
  // full red is 0xF800 on an Rgb565 surface.
  static void SetRaw(IDirectDrawSurface7* s, int x, int y, DWORD v) {
    DirectDrawSurfaceImpl* i = Impl(s);
    WritePixelBytes(i->Pixels() + y * i->Pitch() + x * i->Format().bytesPerPixel, i->Format().bytesPerPixel, v);
  }

  IDirectDraw7* dd_ = nullptr;
};

}  // namespace ddtest
