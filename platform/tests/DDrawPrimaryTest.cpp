/*
 * Tests the primary surface, which represents the screen, and how drawing on it reaches a window's
 * image. A clipper bound to a window handle links the primary to the WindowImage registered for
 * that handle. Blits and device contexts on the primary take screen coordinates, which are moved
 * by the origin of the client rectangle and clipped to it, and the image's repaint handler is then
 * called. A context taken from the window itself uses client coordinates instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/DDrawTestSupport.h"
#include "platform/dx/WindowImage.h"

namespace {

using ddtest::Desc;

class DDrawPrimary : public ddtest::DirectDrawTest {
 protected:
  void SetUp() override {
    DirectDrawTest::SetUp();
    // The handle is just the address of a fixture member, a value that differs from other handles
    // in the test; no real window is created.
    window_ = reinterpret_cast<HWND>(&windowTag_);
  }
  void TearDown() override {
    // The image is registered under the handle, so dropping a test's shared_ptr is not enough to
    // remove it. This also runs after tests that made no image.
    DestroyWindowImage(window_);
    DirectDrawTest::TearDown();
  }
  IDirectDrawSurface7* MakePrimary() {
    DDSURFACEDESC2 d = Desc(DDSCAPS_PRIMARYSURFACE, 0, 0);
    // Leaves out the width and height flags, because a primary takes its size from the desktop and
    // creation fails if one is given.
    d.dwFlags = DDSD_CAPS;
    return Make(d);
  }
  // A primary whose clipper is bound to the test window.
  IDirectDrawSurface7* MakeWindowedPrimary(IDirectDrawClipper** clipperOut = nullptr) {
    IDirectDrawSurface7* primary = MakePrimary();
    IDirectDrawClipper* clipper = nullptr;
    EXPECT_EQ(DirectDrawCreateClipper(0, &clipper, nullptr), DD_OK);
    EXPECT_EQ(clipper->SetHWnd(0, window_), DD_OK);
    EXPECT_EQ(primary->SetClipper(clipper), DD_OK);
    // The primary keeps its own reference to the clipper, so the local one can go. A caller that
    // passes clipperOut receives that reference and must release it.
    if (clipperOut) {
      *clipperOut = clipper;
    } else {
      clipper->Release();
    }
    return primary;
  }

  int windowTag_ = 0;
  HWND window_ = nullptr;
};

TEST_F(DDrawPrimary, FollowsTheDesktopMode) {
  struct Case {
    int bits;
    DWORD greenMask;
    DWORD bitCount;
  };
  for (const Case& c : {Case{16, 0x07E0, 16}, Case{32, 0xFF00, 32}}) {
    // The mode has to be set before the primary is made, since size and masks are taken from it.
    // The green mask tells the two formats apart.
    Open(c.bits, 800, 600);
    IDirectDrawSurface7* primary = MakePrimary();
    DDSURFACEDESC2 d;
    d.dwSize = sizeof(d);
    ASSERT_EQ(primary->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, 800u);
    EXPECT_EQ(d.dwHeight, 600u);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, c.bitCount);
    EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, c.greenMask);
    // Plain surfaces without a format take the primary's.
    IDirectDrawSurface7* plain = Make(Desc(0x840, 4, 4));
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(pf);
    ASSERT_EQ(plain->GetPixelFormat(&pf), DD_OK);
    EXPECT_EQ(pf.dwGBitMask, c.greenMask);
    plain->Release();
    primary->Release();
  }
}

TEST_F(DDrawPrimary, BlitsInScreenCoordinatesLandInTheWindowClipped) {
  // The client area is 40 by 30 pixels with its corner at (100, 50) on the screen.
  std::shared_ptr<WindowImage> image = CreateWindowImage(window_, RECT{100, 50, 140, 80});
  std::vector<RECT> repainted;
  image->SetRepaintHandler([&](const RECT& r) { repainted.push_back(r); });
  IDirectDrawClipper* clipper = nullptr;
  IDirectDrawSurface7* primary = MakeWindowedPrimary(&clipper);

  IDirectDrawSurface7* src = Plain(10, 10, ddtest::Xrgb8888());
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = 0x00FF8000;
  ASSERT_EQ(src->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);

  // Half of the rectangle lies left of and above the client area.
  RECT screen{95, 45, 105, 55};
  // Less the origin (100, 50), the rectangle runs from (-5, -5) to (5, 5), and clipping leaves {0,
  // 0, 5, 5}. Pixel (4, 4) is therefore the last one painted, and the one repaint reports the
  // clipped part in client coordinates.
  ASSERT_EQ(primary->Blt(&screen, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(image->PixelAt(0, 0), 0x00FF8000u);
  EXPECT_EQ(image->PixelAt(4, 4), 0x00FF8000u);
  EXPECT_EQ(image->PixelAt(5, 4), 0u);
  EXPECT_EQ(image->PixelAt(4, 5), 0u);
  ASSERT_EQ(repainted.size(), 1u);
  EXPECT_EQ(repainted[0].left, 0);
  EXPECT_EQ(repainted[0].top, 0);
  EXPECT_EQ(repainted[0].right, 5);
  EXPECT_EQ(repainted[0].bottom, 5);

  // Entirely outside: nothing is drawn and nothing fails.
  repainted.clear();
  RECT away{0, 0, 10, 10};
  ASSERT_EQ(primary->Blt(&away, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_TRUE(repainted.empty());

  // The clip list is the window's client area on the screen.
  DWORD size = 0;
  // The first call passes no buffer and returns the size needed; the second fills a buffer of that
  // size.
  ASSERT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DD_OK);
  std::vector<BYTE> buffer(size);
  ASSERT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(buffer.data()), &size), DD_OK);
  const RGNDATA* region = reinterpret_cast<const RGNDATA*>(buffer.data());
  ASSERT_EQ(region->rdh.nCount, 1u);
  const RECT* r = reinterpret_cast<const RECT*>(region->Buffer);
  EXPECT_EQ(r->left, 100);
  EXPECT_EQ(r->bottom, 80);

  // The window moves: the same screen rectangle now lands elsewhere in its image.
  image->SetClientRect(RECT{90, 40, 130, 70});
  // With the origin now at (90, 40), the rectangle becomes (5, 5) to (15, 15) in the image.
  ASSERT_EQ(primary->Blt(&screen, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(image->PixelAt(5, 5), 0x00FF8000u);
  EXPECT_EQ(image->PixelAt(14, 14), 0x00FF8000u);
  EXPECT_EQ(image->PixelAt(15, 14), 0u);

  clipper->Release();
  src->Release();
  primary->Release();
}

TEST_F(DDrawPrimary, AWindowWithoutAnImageTakesBlitsAndShowsNothing) {
  IDirectDrawSurface7* primary = MakeWindowedPrimary();
  IDirectDrawSurface7* src = Plain(4, 4, ddtest::Xrgb8888());
  // A single white pixel marks the source. If the blit fell back to the primary's own memory, it
  // would show at (1, 1) there.
  SetRaw(src, 1, 1, 0xFFFFFF);
  RECT screen{0, 0, 4, 4};
  EXPECT_EQ(primary->Blt(&screen, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Nothing lands anywhere: no image is made for the window, and the primary's own
  // memory stays as it was.
  EXPECT_EQ(FindWindowImage(window_), nullptr);
  EXPECT_EQ(Pixel(primary, 1, 1), 0u);
  src->Release();
  primary->Release();
}

TEST_F(DDrawPrimary, DeviceContextDrawsInScreenCoordinatesOnTheWindow) {
  Open(16);
  std::shared_ptr<WindowImage> image = CreateWindowImage(window_, RECT{100, 50, 120, 60});
  int repaints = 0;
  image->SetRepaintHandler([&](const RECT&) { ++repaints; });
  IDirectDrawSurface7* primary = MakeWindowedPrimary();
  HDC dc = nullptr;
  ASSERT_EQ(primary->GetDC(&dc), DD_OK);
  // This is (1, 1) in the image, just outside the focus rectangle, which covers (2, 2) to (8, 6).
  // The pixel therefore survives when the rectangle is drawn again below.
  SetPixel(dc, 101, 51, RGB(255, 255, 255));
  RECT focus{102, 52, 108, 56};
  DrawFocusRect(dc, &focus);
  ASSERT_EQ(primary->ReleaseDC(dc), DD_OK);
  // Two drawing calls through one context give a single repaint by the time the context is
  // released.
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(image->PixelAt(1, 1), 0xFFFFu);
  EXPECT_EQ(image->ColorAt(1, 1), RGB(255, 255, 255));
  int changed = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) changed += image->PixelAt(x, y) != 0;
  EXPECT_GT(changed, 1);

  // A second focus rectangle in the same place takes the first away.
  ASSERT_EQ(primary->GetDC(&dc), DD_OK);
  // DrawFocusRect inverts pixels by XOR, so drawing it again restores what was there. That needs
  // the second context to start from the image as the first one left it.
  DrawFocusRect(dc, &focus);
  primary->ReleaseDC(dc);
  changed = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) changed += image->PixelAt(x, y) != 0;
  EXPECT_EQ(changed, 1);
  primary->Release();
}

TEST_F(DDrawPrimary, WindowContextDrawsInClientCoordinatesAndSurvivesAResize) {
  std::shared_ptr<WindowImage> image = CreateWindowImage(window_, RECT{300, 200, 310, 205});
  int repaints = 0;
  image->SetRepaintHandler([&](const RECT&) { ++repaints; });
  HDC dc = GetDC(window_);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 2, 3, RGB(0, 0, 255));
  EXPECT_EQ(image->ColorAt(2, 3), RGB(0, 0, 255));
  // The window grows while the context is out: the context keeps drawing safely.
  image->SetClientRect(RECT{300, 200, 340, 230});
  SetPixel(dc, 9, 4, RGB(0, 0, 255));
  // The pixel lies inside both the old 10x5 area and the new 40x30 one, yet it stays 0: drawing
  // through a context taken before the resize does not reach the resized image.
  EXPECT_EQ(image->ColorAt(9, 4), 0u);
  EXPECT_EQ(ReleaseDC(window_, dc), 1);
  EXPECT_EQ(repaints, 1);
  // The address of repaints is simply a handle under which no image was registered.
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&repaints)), nullptr) << "a window without an image has no context";
}

}  // namespace
