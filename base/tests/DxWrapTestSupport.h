// Shared set-up of the DirectX wrapper tests: a desktop mode, a window with an image, a
// display created on it, and small bitmaps built in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "base/dx/Display.h"
#include "platform/dx/WindowImage.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/MessageBox.h"

namespace dxtest {

// A 24-bit BMP image of the given top-down rows of 0xRRGGBB, stored bottom-up unless asked.
inline std::vector<BYTE> BmpImage(int width, int height, const std::vector<DWORD>& rgb, bool topDown = false) {
  const int row = (width * 3 + 3) & ~3;
  const DWORD bitsSize = static_cast<DWORD>(row * height);
  std::vector<BYTE> out(14 + 40 + bitsSize, 0);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = static_cast<DWORD>(out.size());
  fh.bfOffBits = 14 + 40;
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = width;
  ih.biHeight = topDown ? -height : height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = bitsSize;
  std::memcpy(out.data(), &fh, 14);
  std::memcpy(out.data() + 14, &ih, 40);
  for (int y = 0; y < height; ++y) {
    BYTE* p = out.data() + 54 + static_cast<size_t>(topDown ? y : height - 1 - y) * row;
    for (int x = 0; x < width; ++x) {
      DWORD c = rgb[static_cast<size_t>(y) * width + x];
      p[3 * x] = static_cast<BYTE>(c);
      p[3 * x + 1] = static_cast<BYTE>(c >> 8);
      p[3 * x + 2] = static_cast<BYTE>(c >> 16);
    }
  }
  return out;
}

// One raw pixel of a surface, read through a lock.
inline DWORD RawPixel(IDirectDrawSurface7* s, int x, int y) {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  if (FAILED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return 0xDEADBEEF;
  const BYTE* p = static_cast<const BYTE*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch +
                  static_cast<size_t>(x) * (d.ddpfPixelFormat.dwRGBBitCount / 8);
  DWORD v = 0;
  for (DWORD i = 0; i < d.ddpfPixelFormat.dwRGBBitCount / 8; ++i) v |= static_cast<DWORD>(p[i]) << (8 * i);
  s->Unlock(nullptr);
  return v;
}

inline DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
  DDPIXELFORMAT pf;
  std::memset(&pf, 0, sizeof pf);
  pf.dwSize = sizeof pf;
  pf.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
  pf.dwRGBBitCount = bits;
  pf.dwRBitMask = r;
  pf.dwGBitMask = g;
  pf.dwBBitMask = b;
  pf.dwRGBAlphaBitMask = a;
  return pf;
}

// A desktop of the given mode, a window with its image, and a display not yet created.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedMessageBoxes();
    SetMode(16, 1024, 768);
    window_ = reinterpret_cast<HWND>(&windowTag_);
    image_ = CreateWindowImage(window_, RECT{100, 50, 164, 98});
    display_ = std::make_unique<CDisplay>();
  }
  void TearDown() override {
    display_.reset();
    image_.reset();
    DestroyWindowImage(window_);
    SetDesktopDisplayMode(DesktopDisplayMode{});
    ClearRecordedMessageBoxes();
  }
  static void SetMode(int bits, int width, int height) { SetDesktopDisplayMode(DesktopDisplayMode{bits, width, height}); }
  bool Create() { return display_->Create(window_, 64, 48, -1); }

  int windowTag_ = 0;
  HWND window_ = nullptr;
  std::shared_ptr<WindowImage> image_;
  std::unique_ptr<CDisplay> display_;
};

}  // namespace dxtest
