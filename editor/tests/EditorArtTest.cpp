// The program's own pictures are found by id through the resource chain and decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "editor/tests/EditorTestHome.h"
#include "base/bitmaps/CDib.h"
#include "editor/frame/EditorArt.h"
#include "editor/frame/SplashWnd.h"
#include "model/sound/CSoundSource.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Resources.h"

TEST(EditorArt, SplashIconAndFloatButtonsLoadById) {
  EditorTestHome::Use();
  RegisterEditorResources();
  RegisterEditorResources();  // a second call must not register the module twice or drop it

  CDib splash(CSplashWnd::IDB_SPLASH, nullptr);
  ASSERT_FALSE(splash.IsEmpty());
  EXPECT_EQ(splash.Width(), 400);
  EXPECT_EQ(splash.Height() < 0 ? -splash.Height() : splash.Height(), 250);
  CSize size = CSplashWnd::PictureSize();
  EXPECT_EQ(size.cx, 400);
  EXPECT_EQ(size.cy, 250);

  LPCSTR icon = MAKEINTRESOURCE(128);
  HINSTANCE module = AfxFindResourceHandle(icon, RT_ICON);
  HRSRC found = FindResource(module, icon, RT_ICON);
  ASSERT_NE(found, nullptr);
  EXPECT_GT(SizeofResource(module, found), 0u);
  EXPECT_NE(::LoadIcon(module, icon), nullptr);

  for (UINT id : {259u, 260u}) {
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
    BITMAP info{};
    ASSERT_NE(bitmap.GetObject(sizeof info, &info), 0) << id;
    EXPECT_EQ(info.bmWidth, 16) << id;
    EXPECT_EQ(info.bmHeight, 14) << id;
  }
}

TEST(EditorArt, EveryToolCursorLoadsById) {
  EditorTestHome::Use();
  RegisterEditorResources();
  for (UINT id : {130u, 134u, 135u, 166u, 235u, 241u, 279u, 282u}) {
    LPCSTR name = MAKEINTRESOURCE(id);
    HINSTANCE module = AfxFindResourceHandle(name, RT_CURSOR);
    ASSERT_NE(FindResource(module, name, RT_CURSOR), nullptr) << id;
    EXPECT_NE(::LoadCursor(module, name), nullptr) << id;
  }
}

// The sound sources' icons are the program's: drawn through the resource chain, each a
// 16-pixel picture with a transparent surround.
TEST(EditorArt, SoundSourcesDrawTheProgramsIcons) {
  EditorTestHome::Use();
  RegisterEditorResources();
  // A plan view with ground (0, 0) at pixel (20, 20), one pixel an inch.
  struct Pane : CPaneCamera {
    void WorldToScreen(float x, float, float z, float& sx, float& sy, float& depth, bool) override {
      sx = x + 20.0f;
      sy = 20.0f - z;
      depth = 100.0f;
    }
    void ScreenToWorld(int x, int y, float& wx, float& wy, float& wz, bool) override {
      wx = static_cast<float>(x - 20);
      wy = 0.0f;
      wz = static_cast<float>(20 - y);
    }
  } pane;
  CSoundSource source;
  source.SetRadius(0.5f);  // no circle: the icon alone
  std::vector<std::vector<DWORD>> pictures;
  for (bool selected : {false, true}) {
    if (selected) source.Select();
    std::vector<DWORD> pixels(40 * 40, 0);
    const PixelView view{reinterpret_cast<BYTE*>(pixels.data()), 40, 40, 40 * 4, PixelMasks::Xrgb8888()};
    CDC dc;
    dc.Attach(CreatePixelDeviceContext(view, POINT{0, 0}, [] {}));
    source.Draw(&dc, &pane);
    DeleteDC(dc.Detach());
    EXPECT_EQ(pixels[12 * 40 + 12], 0u) << selected;  // the corner is transparent
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](DWORD p) { return p != 0; }), 100) << selected;
    pictures.push_back(pixels);
  }
  EXPECT_NE(pictures[0], pictures[1]);  // the selected icon differs
}
