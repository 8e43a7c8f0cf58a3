// Surfaces loaded from bitmaps, through the current display.
#include <cstdlib>
#include <cstring>

#include "base/bitmaps/CDib.h"
#include "base/dx/Display.h"
#include "base/dx/DirectDrawWrappers.h"

long CDirectDrawSurface::LoadSurface(BYTE* image, COLORREF colorKey) {
  // Emptied first, so that a failed load leaves no old picture behind.
  Release();
  if (!image) return DDERR_INVALIDPARAMS;
  // The image's own file header gives its size.
  BITMAPFILEHEADER header;
  // Copied out rather than cast, as the bytes need not be aligned for the structure; the image
  // must hold at least this header.
  std::memcpy(&header, image, sizeof header);
  CDib dib;
  if (!dib.Load(image, header.bfSize)) return DDERR_INVALIDPARAMS;
  return LoadGuts(dib, colorKey);
}

long CDirectDrawSurface::LoadSurface(int resourceId, HINSTANCE instance, COLORREF colorKey) {
  Release();
  CDib dib;
  if (!dib.Load(static_cast<UINT>(resourceId), instance)) return DDERR_NOTFOUND;
  return LoadGuts(dib, colorKey);
}

long CDirectDrawSurface::LoadSurface(const CDib& dib, COLORREF colorKey) { return LoadGuts(dib, colorKey); }

long CDirectDrawSurface::LoadGuts(const CDib& dib, COLORREF colorKey) {
  Release();
  CDisplay* display = GetDisplay();
  if (!display) return DDERR_NOTINITIALIZED;
  if (dib.IsEmpty()) return DDERR_INVALIDPARAMS;
  const int width = dib.Width();
  // A top-down bitmap has a negative height: -64 gives a surface 64 rows high.
  const int height = std::abs(dib.Height());
  long hr = display->CreateSurface(this, static_cast<short>(width), static_cast<short>(height));
  if (FAILED(hr)) return hr;
  RECT whole{0, 0, width, height};
  hr = Blt(&whole, &dib, &whole, DDBLT_WAIT, nullptr);
  if (FAILED(hr)) {
    Release();
    return hr;
  }
  // -1 has the same bits as CLR_INVALID, which SetColorKey would pass to ColorMatch and so key on
  // the first pixel; it is caught here to mean no key.
  if (colorKey != static_cast<COLORREF>(-1)) SetColorKey(DDCKEY_SRCBLT, colorKey);
  return 0;
}
