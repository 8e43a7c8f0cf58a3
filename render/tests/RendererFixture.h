// A desktop, a window with its image and a display, on which the renderer tests make their
// panes' renderers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "dx/Display.h"
#include "dx/WindowImage.h"
#include "win32/Gdi.h"

namespace rendertest {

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
