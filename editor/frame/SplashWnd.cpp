#include "editor/frame/SplashWnd.h"

#include "language/Language.h"
#include "base/bitmaps/CDib.h"
#include "editor/frame/EditorArt.h"
#include "platform/mfc/CDC.h"

CSplashWnd* g_pSplashWnd = nullptr;

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// The text library may carry a picture of its own; otherwise the program's is used.
void LoadSplash(CDib& dib) {
  if (HINSTANCE text = GetTxtInstance(); text && dib.Load(CSplashWnd::IDB_SPLASH, text)) return;
  RegisterEditorResources();
  dib.Load(CSplashWnd::IDB_SPLASH, nullptr);
}

// A top-down picture gives its height as a negative number.
CSize SizeOf(const CDib& dib) {
  int height = dib.Height();
  return CSize(dib.Width(), height < 0 ? -height : height);
}
}  // namespace

CSize CSplashWnd::PictureSize() {
  CDib dib;
  LoadSplash(dib);
  return SizeOf(dib);
}

void CSplashWnd::OnPaint() {
  CPaintDC dc(this);
  CDib dib;
  LoadSplash(dib);
  if (!dib.IsEmpty()) {
    CSize size = SizeOf(dib);
    dc.StretchDIBits(0, 0, size.cx, size.cy, 0, 0, size.cx, size.cy, dib.Bits(),
                     reinterpret_cast<BITMAPINFO*>(dib.Info()), DIB_RGB_COLORS, SRCCOPY);
  }
  dc.SetBrushOrg(0, 0);
}
