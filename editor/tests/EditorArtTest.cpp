// The program's own pictures are found by id through the resource chain and decode.
#include <gtest/gtest.h>

#include "editor/tests/EditorTestHome.h"
#include "base/bitmaps/CDib.h"
#include "editor/frame/EditorArt.h"
#include "editor/frame/SplashWnd.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/win32/Cursors.h"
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
