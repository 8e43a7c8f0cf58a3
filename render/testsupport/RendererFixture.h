// A desktop, a window with its image and a display, on which the renderer tests make their
// panes' renderers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/dx/Display.h"
#include "platform/dx/WindowImage.h"
#include "platform/win32/Gdi.h"

namespace rendertest {

// A library texture: the size word, then a DDS image of one level. With a FourCC the pixel
// bytes are its blocks; without one they are 32-bit ARGB pixels.
inline std::vector<BYTE> LibraryTexture(DWORD fourCC, DWORD width, DWORD height, const std::vector<BYTE>& pixels) {
  std::vector<BYTE> v(132 + pixels.size(), 0);
  auto put = [&](size_t at, DWORD x) { std::memcpy(v.data() + at, &x, 4); };
  put(0, DWORD(v.size() - 4));
  put(4, 0x20534444u);  // "DDS "
  put(8, 124);
  put(12, 0x1007u | (fourCC ? 0x80000u : 0x8u));
  put(16, height);
  put(20, width);
  put(24, fourCC ? DWORD(pixels.size()) : width * 4);
  put(8 + 72, 32);
  if (fourCC) {
    put(8 + 76, 0x4);
    put(8 + 80, fourCC);
  } else {
    put(8 + 76, 0x41);
    put(8 + 84, 32);
    put(8 + 88, 0xFF0000u);
    put(8 + 92, 0xFF00u);
    put(8 + 96, 0xFFu);
    put(8 + 100, 0xFF000000u);
  }
  put(8 + 104, 0x1000u);
  std::copy(pixels.begin(), pixels.end(), v.begin() + 132);
  return v;
}

inline std::vector<BYTE> SolidArgb(DWORD width, DWORD height, DWORD argb) {
  std::vector<BYTE> p(size_t(width) * height * 4);
  for (size_t i = 0; i < p.size(); i += 4) std::memcpy(p.data() + i, &argb, 4);
  return p;
}

class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDesktopDisplayMode(DesktopDisplayMode{16, 1024, 768});
    window_ = reinterpret_cast<HWND>(&windowTag_);
    image_ = CreateWindowImage(window_, RECT{0, 0, 640, 480});
    display_ = std::make_unique<CDisplay>();
    ASSERT_TRUE(display_->Create(window_, 640, 480, -1));
  }
  void TearDown() override {
    display_.reset();
    image_.reset();
    DestroyWindowImage(window_);
    SetDesktopDisplayMode(DesktopDisplayMode{});
  }

  // One raw pixel of a surface (16 or 32 bits), read through a lock.
  static DWORD Pixel(IDirectDrawSurface7* s, int x, int y) {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    if (FAILED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return 0xDEADBEEF;
    const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + size_t(y) * d.lPitch + size_t(x) * bytes;
    DWORD v = 0;
    std::memcpy(&v, p, bytes);
    s->Unlock(nullptr);
    return v;
  }

  int windowTag_ = 0;
  HWND window_ = nullptr;
  std::shared_ptr<WindowImage> image_;
  std::unique_ptr<CDisplay> display_;
};

}  // namespace rendertest
