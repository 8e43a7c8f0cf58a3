/*
 * Wraps the DirectDraw clipper, surface and main object in holders that forward calls to the
 * platform and pass back its result codes. Clipper and surface holders own counted references: Set
 * adopts one, Release gives it back and copies add their own, while the main object's pointer is
 * only borrowed. Functions that fill another holder empty it first and hand over the new reference
 * only on success. Drawing on a surface goes through CheckLost before it reaches the platform, and
 * colours become pixel values in ColorMatch. Bitmaps are drawn by GDI through the surface's device
 * context.
 */
#include "base/dx/DirectDrawWrappers.h"

#include "base/bitmaps/CDib.h"
#include "base/dx/ComRelease.h"
#include "base/dx/Palettes.h"

namespace {

// DirectDraw declares its blit rectangles as plain RECT pointers although it only reads them, so
// the const is dropped here.
RECT* Mutable(const RECT* r) { return const_cast<RECT*>(r); }

}  // namespace

// ---------------------------------------------------------------------------------------
// CDirectDrawClipper

CDirectDrawClipper::CDirectDrawClipper(const CDirectDrawClipper& other) : CDXObject(other) {
  m_lpDDClipper = other.m_lpDDClipper;
  if (m_lpDDClipper) m_lpDDClipper->AddRef();
}

CDirectDrawClipper& CDirectDrawClipper::operator=(const CDirectDrawClipper& other) {
  if (this != &other) {
    // Counted before Set, which releases the old pointer first: if both holders share one clipper,
    // the count cannot reach zero in between. Set then adopts this reference.
    if (other.m_lpDDClipper) other.m_lpDDClipper->AddRef();
    Set(other.m_lpDDClipper);
  }
  return *this;
}

// The qualified call names this class's own Release; in a destructor virtual dispatch would not
// reach a derived override anyway.
CDirectDrawClipper::~CDirectDrawClipper() { CDirectDrawClipper::Release(); }

void CDirectDrawClipper::Release() { ReleaseAndClear(m_lpDDClipper); }

// The caller must own the reference it passes. Handing back the pointer already held, without an
// extra AddRef, would release it before it is stored.
long CDirectDrawClipper::Set(IDirectDrawClipper* clipper) {
  Release();
  m_lpDDClipper = clipper;
  return 0;
}

long CDirectDrawClipper::GetClipList(RECT* rect, RGNDATA* clipList, DWORD* size) {
  return m_lpDDClipper ? m_lpDDClipper->GetClipList(rect, clipList, size) : DDERR_NOTINITIALIZED;
}
long CDirectDrawClipper::SetClipList(RGNDATA* clipList, DWORD flags) {
  return m_lpDDClipper ? m_lpDDClipper->SetClipList(clipList, flags) : DDERR_NOTINITIALIZED;
}
long CDirectDrawClipper::SetHWnd(HWND window, DWORD flags) {
  // The platform takes the flags first and the window second, the reverse of this method.
  return m_lpDDClipper ? m_lpDDClipper->SetHWnd(flags, window) : DDERR_NOTINITIALIZED;
}
long CDirectDrawClipper::GetHWnd(HWND* window) {
  return m_lpDDClipper ? m_lpDDClipper->GetHWnd(window) : DDERR_NOTINITIALIZED;
}
long CDirectDrawClipper::IsClipListChanged(BOOL* changed) {
  return m_lpDDClipper ? m_lpDDClipper->IsClipListChanged(changed) : DDERR_NOTINITIALIZED;
}

// ---------------------------------------------------------------------------------------
// CDirectDrawSurface

CDirectDrawSurface::CDirectDrawSurface(const CDirectDrawSurface& other) : CDXObject(other) {
  m_lpDDSurface = other.m_lpDDSurface;
  m_lpDDSurface7 = other.m_lpDDSurface7;
  // Both interfaces are counted separately because Release gives each of them back.
  if (m_lpDDSurface) m_lpDDSurface->AddRef();
  if (m_lpDDSurface7) m_lpDDSurface7->AddRef();
}

CDirectDrawSurface& CDirectDrawSurface::operator=(const CDirectDrawSurface& other) {
  if (this == &other) return *this;
  // Assigning from an empty holder empties this one.
  if (!other.m_lpDDSurface7) {
    Release();
    return *this;
  }
  IDirectDrawSurface7* s = other.m_lpDDSurface7;
  // Set adopts this reference and queries the older interface anew, so only the newer pointer is
  // taken from the other holder.
  s->AddRef();
  Set(s);
  return *this;
}

CDirectDrawSurface::~CDirectDrawSurface() { CDirectDrawSurface::Release(); }

void CDirectDrawSurface::Release() {
  ReleaseAndClear(m_lpDDSurface7);
  ReleaseAndClear(m_lpDDSurface);
}

long CDirectDrawSurface::Set(IDirectDrawSurface7* surface) {
  Release();
  if (!surface) return 0;
  m_lpDDSurface7 = surface;
  // QueryInterface adds a reference of its own, so the holder now owns two, one for each pointer.
  // If the query fails, the newer interface stays held and the error goes to the caller.
  return surface->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<LPVOID*>(&m_lpDDSurface));
}

// An empty holder counts as not lost, so CheckLost does nothing on it.
bool CDirectDrawSurface::IsLost() { return m_lpDDSurface7 && m_lpDDSurface7->IsLost() == DDERR_SURFACELOST; }

long CDirectDrawSurface::Restore() {
  if (!m_lpDDSurface7) return DDERR_NOTINITIALIZED;
  HRESULT hr = m_lpDDSurface7->Restore();
  // Restoring gives a surface its memory back but not its picture; an override of OnRestore can
  // redraw it. The hook runs only after success.
  if (SUCCEEDED(hr)) OnRestore();
  return hr;
}

void CDirectDrawSurface::CheckLost() {
  // A failed restore is not reported here; the platform call that follows returns its own error.
  if (IsLost()) Restore();
}

// Contains a return, so it fits only functions with a long result. It comes after CheckLost,
// because OnRestore can run code that changes the holder.
#define SURFACE_OR_FAIL \
  if (!m_lpDDSurface7) return DDERR_NOTINITIALIZED

long CDirectDrawSurface::BltBatch(LPVOID batch, DWORD count, DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->BltBatch(batch, count, flags);
}
long CDirectDrawSurface::GetBltStatus(DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetBltStatus(flags);
}
long CDirectDrawSurface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetColorKey(flags, key);
}
long CDirectDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->SetColorKey(flags, key);
}
long CDirectDrawSurface::SetColorKey(DWORD flags, COLORREF color) {
  CheckLost();
  DDCOLORKEY key;
  // Equal low and high values make a key of exactly one pixel value. CLR_INVALID as the colour
  // keys on whatever the first pixel holds.
  key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = ColorMatch(color);
  // Checked again because ColorMatch draws on and locks the surface, which can be lost meanwhile.
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->SetColorKey(flags, &key);
}
long CDirectDrawSurface::GetFlipStatus(DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetFlipStatus(flags);
}
long CDirectDrawSurface::Lock(RECT* rect, CDDSurfaceDesc* desc, DWORD flags, HANDLE event) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->Lock(rect, desc, flags, event);
}
long CDirectDrawSurface::Unlock(RECT* rect) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->Unlock(rect);
}
long CDirectDrawSurface::PageLock(DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->PageLock(flags);
}
long CDirectDrawSurface::PageUnlock(DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->PageUnlock(flags);
}
long CDirectDrawSurface::SetSurfaceDesc(CDDSurfaceDesc* desc, DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->SetSurfaceDesc(desc, flags);
}
long CDirectDrawSurface::SetPalette(CDirectDrawPalette* palette) {
  CheckLost();
  SURFACE_OR_FAIL;
  // A null palette detaches the current one.
  return m_lpDDSurface7->SetPalette(palette ? palette->GetInterface() : nullptr);
}
long CDirectDrawSurface::ReleaseDC(HDC dc) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->ReleaseDC(dc);
}

long CDirectDrawSurface::Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect, DWORD flags,
                             DDBLTFX* fx) {
  CheckLost();
  // Both sides are checked, since a blit fails if either surface is lost. A null source is passed
  // on as null, as colour fills need.
  if (source) source->CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->Blt(Mutable(dest), source ? source->m_lpDDSurface7 : nullptr, Mutable(sourceRect), flags, fx);
}

long CDirectDrawSurface::Blt(const RECT* dest, const CDib* dib, const RECT* sourceRect, DWORD, DDBLTFX*) {
  CheckLost();
  // Nothing to draw counts as success. Unlike the surface blit, null rectangles do not mean the
  // whole area here.
  if (!dib || dib->IsEmpty() || !dest || !sourceRect) return 0;
  HDC dc = GetDC();
  long result = 0;
  if (dc) {
    int srcW = sourceRect->right - sourceRect->left;
    int srcH = sourceRect->bottom - sourceRect->top;
    // The source origin counts from the bottom row of a bottom-up bitmap, from the top row of
    // a top-down one (negative height), as the platform's StretchDIBits reads it.
    int srcY = dib->TopDown() ? sourceRect->top : dib->Height() - srcH - sourceRect->top;
    // Stretches when the two rectangles differ in size. For a bottom-up bitmap of 100 rows and a
    // source rectangle from row 10 to 30, srcH is 20 and srcY is 100 - 20 - 10 = 70.
    const int drawn = StretchDIBits(dc, dest->left, dest->top, dest->right - dest->left, dest->bottom - dest->top,
                                    sourceRect->left, srcY, srcW, srcH, dib->Bits(),
                                    reinterpret_cast<const BITMAPINFO*>(dib->Info()), DIB_RGB_COLORS, SRCCOPY);
    // A bitmap the platform cannot draw is a failed copy, not a black one.
    if (drawn == 0 && srcW > 0 && srcH > 0) result = DDERR_INVALIDPIXELFORMAT;
  }
  CheckLost();
  if (dc) ReleaseDC(dc);
  return result;
}

long CDirectDrawSurface::BltFast(DWORD x, DWORD y, CDirectDrawSurface* source, const RECT* sourceRect, DWORD flags) {
  CheckLost();
  if (source) source->CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->BltFast(x, y, source ? source->m_lpDDSurface7 : nullptr, Mutable(sourceRect), flags);
}

long CDirectDrawSurface::Flip(CDirectDrawSurface* target, DWORD flags) {
  CheckLost();
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->Flip(target ? target->m_lpDDSurface7 : nullptr, flags);
}

long CDirectDrawSurface::AddAttachedSurface(CDirectDrawSurface* surface) {
  CheckLost();
  // Attaching and detaching use the older interface, so they depend on the query made in Set
  // having succeeded.
  if (!m_lpDDSurface || !surface) return DDERR_INVALIDPARAMS;
  return m_lpDDSurface->AddAttachedSurface(surface->m_lpDDSurface);
}

long CDirectDrawSurface::DeleteAttachedSurface(CDirectDrawSurface* surface, DWORD flags) {
  CheckLost();
  if (!m_lpDDSurface) return DDERR_INVALIDPARAMS;
  // A null surface detaches all attached surfaces.
  return m_lpDDSurface->DeleteAttachedSurface(flags, surface ? surface->m_lpDDSurface : nullptr);
}

long CDirectDrawSurface::GetAttachedSurface(DDSCAPS2* caps, CDirectDrawSurface* out) {
  CheckLost();
  if (!out) return DDERR_INVALIDPARAMS;
  // Emptied before anything can fail, so on error the caller finds an empty holder. It must not be
  // this holder itself, which would lose its surface before the query.
  out->Release();
  SURFACE_OR_FAIL;
  IDirectDrawSurface7* attached = nullptr;
  HRESULT hr = m_lpDDSurface7->GetAttachedSurface(caps, &attached);
  if (SUCCEEDED(hr)) out->Set(attached);
  return hr;
}

long CDirectDrawSurface::GetClipper(CDirectDrawClipper* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  out->Release();
  SURFACE_OR_FAIL;
  IDirectDrawClipper* clipper = nullptr;
  HRESULT hr = m_lpDDSurface7->GetClipper(&clipper);
  // The platform's Get already counted a reference; it goes to the holder.
  if (SUCCEEDED(hr)) out->Set(clipper);
  return hr;
}

long CDirectDrawSurface::GetPalette(CDirectDrawPalette* out) {
  CheckLost();
  if (!out) return DDERR_INVALIDPARAMS;
  out->Release();
  SURFACE_OR_FAIL;
  IDirectDrawPalette* palette = nullptr;
  HRESULT hr = m_lpDDSurface7->GetPalette(&palette);
  if (SUCCEEDED(hr)) out->Set(palette);
  return hr;
}

long CDirectDrawSurface::GetCaps(DDSCAPS2* caps) {
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetCaps(caps);
}
long CDirectDrawSurface::SetClipper(CDirectDrawClipper* clipper) {
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->SetClipper(clipper ? clipper->GetInterface() : nullptr);
}
long CDirectDrawSurface::GetPixelFormat(CDDPixelFormat* format) {
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetPixelFormat(format);
}
long CDirectDrawSurface::GetSurfaceDesc(CDDSurfaceDesc* desc) {
  SURFACE_OR_FAIL;
  return m_lpDDSurface7->GetSurfaceDesc(desc);
}

void CDirectDrawSurface::GetSize(CSize& size) {
  // Set to zero first, so an empty holder or a failed query yields 0 by 0.
  size.cx = size.cy = 0;
  CDDSurfaceDesc desc;
  if (m_lpDDSurface7 && SUCCEEDED(m_lpDDSurface7->GetSurfaceDesc(&desc))) {
    size.cx = static_cast<LONG>(desc.dwWidth);
    size.cy = static_cast<LONG>(desc.dwHeight);
  }
}

// A context obtained here must go back through ReleaseDC before the surface is locked or blitted,
// as DirectDraw keeps the surface locked while it is out.
HDC CDirectDrawSurface::GetDC() {
  CheckLost();
  if (!m_lpDDSurface7) return nullptr;
  HDC dc = nullptr;
  if (FAILED(m_lpDDSurface7->GetDC(&dc))) return nullptr;
  return dc;
}

DWORD CDirectDrawSurface::ColorMatch(COLORREF color) {
  // Black is taken to be pixel value 0 without touching the surface, so it needs no surface at
  // all.
  if (color == 0) return 0;
  COLORREF saved = CLR_INVALID;
  const bool probe = color != CLR_INVALID;
  if (probe) {
    CheckLost();
    // GDI does the conversion; the lock reads back what it wrote.
    HDC dc = GetDC();
    if (dc) {
      // If the pixel cannot be read, saved stays CLR_INVALID and nothing is written back at the
      // end.
      saved = GetPixel(dc, 0, 0);
      SetPixel(dc, 0, 0, color);
      // Given back before the Lock below, which cannot succeed while the context is out.
      ReleaseDC(dc);
    }
  }
  DWORD result = 0xFFFFFFFFu;
  CDDSurfaceDesc desc;
  HRESULT hr;
  // Tries again as long as the surface is busy drawing. Any other result ends the loop; a failure,
  // also that of an empty holder, leaves the result at 0xFFFFFFFF.
  do {
    CheckLost();
    hr = m_lpDDSurface7 ? m_lpDDSurface7->Lock(nullptr, &desc, 0, nullptr) : DDERR_NOTINITIALIZED;
  } while (hr == DDERR_WASSTILLDRAWING);
  if (SUCCEEDED(hr)) {
    DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // Shifting a 32-bit value by 32 is undefined, so full-width pixels get their mask directly; 16
    // bits give 0xFFFF.
    DWORD mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    DWORD first = 0;
    const BYTE* p = static_cast<const BYTE*>(desc.lpSurface);
    int bytes = static_cast<int>((bits + 7) / 8);
    // Builds the value from the lowest byte up and reads no further than the first pixel. In a
    // 16-bit format the bytes 00 F8 give 0xF800.
    for (int i = 0; i < bytes && i < 4; ++i) first |= static_cast<DWORD>(p[i]) << (8 * i);
    result = first & mask;
    m_lpDDSurface7->Unlock(nullptr);
  }
  // Puts the borrowed pixel back. This needs a new context, so it comes after Unlock.
  if (probe && saved != CLR_INVALID) {
    HDC dc = GetDC();
    if (dc) {
      SetPixel(dc, 0, 0, saved);
      ReleaseDC(dc);
    }
  }
  return result;
}

bool CDirectDrawSurface::FillSurface(COLORREF color, const CRect* rect) {
  // The fill takes the surface's own pixel value, not a COLORREF: pure red is 0x0000FF as a
  // COLORREF but 0xF800 on a 5-6-5 surface.
  DWORD key = ColorMatch(color);
  RECT area;
  if (rect) {
    area = *rect;
  } else {
    CDDSurfaceDesc desc;
    if (!m_lpDDSurface7 || FAILED(m_lpDDSurface7->GetSurfaceDesc(&desc))) return false;
    area = RECT{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
  }
  CheckLost();
  if (!m_lpDDSurface7) return false;
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof fx);
  fx.dwSize = sizeof fx;
  fx.dwFillColor = key;
  // Goes straight to the platform's blit, not through the virtual Blt.
  return SUCCEEDED(m_lpDDSurface7->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
}

long CDirectDrawSurface::CopySurface(CDirectDrawSurface* source, const RECT* rect, DWORD flags, DDBLTFX* fx) {
  if (!source) return 0;
  CheckLost();
  source->CheckLost();
  // The same rectangle serves both sides, so pixels keep their position and scale. Blt is virtual,
  // so a disabled primary surface skips the copy.
  return Blt(rect, source, rect, flags, fx);
}

long CDirectDrawSurface::CopySurface(const CDib& dib, const RECT* rect) {
  CRect area(0, 0, dib.Width(), std::abs(dib.Height()));
  if (rect) {
    CRect whole = area;
    // Clips the request to the bitmap: a rectangle (10, 10, 50, 50) on a 40 by 30 bitmap becomes
    // (10, 10, 40, 30). Without overlap the area is empty and nothing is drawn.
    area.IntersectRect(&whole, rect);
  }
  return Blt(&area, &dib, &area, DDBLT_WAIT, nullptr);
}

// ---------------------------------------------------------------------------------------
// CPrimaryDirectDrawSurface

long CPrimaryDirectDrawSurface::Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect,
                                    DWORD flags, DDBLTFX* fx) {
  // A skipped blit reports success. The switch covers the two Blt overloads and the CopySurface
  // calls that use them; BltFast, Flip and FillSurface do not consult it.
  if (!m_bEnabled) return 0;
  return CDirectDrawSurface::Blt(dest, source, sourceRect, flags, fx);
}

long CPrimaryDirectDrawSurface::Blt(const RECT* dest, const CDib* dib, const RECT* sourceRect, DWORD flags,
                                    DDBLTFX* fx) {
  if (!m_bEnabled) return 0;
  return CDirectDrawSurface::Blt(dest, dib, sourceRect, flags, fx);
}

// ---------------------------------------------------------------------------------------
// CDirectDraw

CDirectDraw::~CDirectDraw() { m_lpDD7 = nullptr; }

// Only forgets the pointer, as this class holds no reference to give back.
void CDirectDraw::Release() { m_lpDD7 = nullptr; }

// The DirectDraw part only forgets its pointer here: a derived holder's Release would give up
// the Direct3D reference that keeps the object alive.
long CDirectDraw::Set(IDirectDraw7* dd) {
  CDirectDraw::Release();
  m_lpDD7 = dd;
  return 0;
}

long CDirectDraw::Set(IDirectDraw* dd) {
  CDirectDraw::Release();
  if (!dd) return 0;
  IDirectDraw7* dd7 = nullptr;
  // The query adds a reference, which is dropped again below, so the object's count ends where it
  // began.
  HRESULT hr = dd->QueryInterface(IID_IDirectDraw7, reinterpret_cast<LPVOID*>(&dd7));
  if (SUCCEEDED(hr)) {
    // Not counted here: the holder's Direct3D reference keeps the object.
    m_lpDD7 = dd7;
    dd7->Release();
  }
  return hr;
}

long CDirectDraw::Compact() { return m_lpDD7 ? m_lpDD7->Compact() : DDERR_NOTINITIALIZED; }

long CDirectDraw::GetCaps(CDDCaps* driver, CDDCaps* emulation) {
  return m_lpDD7 ? m_lpDD7->GetCaps(driver, emulation) : DDERR_NOTINITIALIZED;
}

long CDirectDraw::SetCooperativeLevel(HWND window, DWORD flags) {
  // Without this flag Direct3D may switch the floating-point unit to single precision, which would
  // change double arithmetic elsewhere in the thread.
  return m_lpDD7 ? m_lpDD7->SetCooperativeLevel(window, flags | DDSCL_FPUPRESERVE) : DDERR_NOTINITIALIZED;
}

long CDirectDraw::CreateClipper(CDirectDrawClipper* target, DWORD flags) {
  if (!target) return DDERR_INVALIDPARAMS;
  // The target is emptied even when there is no DirectDraw object, so it never keeps an old
  // clipper after a failed call.
  target->Release();
  if (!m_lpDD7) return DDERR_NOTINITIALIZED;
  IDirectDrawClipper* clipper = nullptr;
  HRESULT hr = m_lpDD7->CreateClipper(flags, &clipper, nullptr);
  if (SUCCEEDED(hr)) target->Set(clipper);
  return hr;
}

long CDirectDraw::CreatePalette(CDirectDrawPalette* target, DWORD flags, PALETTEENTRY* entries) {
  if (!target) return DDERR_INVALIDPARAMS;
  target->Release();
  if (!m_lpDD7) return DDERR_NOTINITIALIZED;
  IDirectDrawPalette* palette = nullptr;
  HRESULT hr = m_lpDD7->CreatePalette(flags, entries, &palette, nullptr);
  if (SUCCEEDED(hr)) target->Set(palette);
  return hr;
}

long CDirectDraw::CreateSurface(CDirectDrawSurface* target, CDDSurfaceDesc* desc) {
  if (!target) return DDERR_INVALIDPARAMS;
  target->Release();
  if (!m_lpDD7) return DDERR_NOTINITIALIZED;
  IDirectDrawSurface7* surface = nullptr;
  HRESULT hr = m_lpDD7->CreateSurface(desc, &surface, nullptr);
  if (SUCCEEDED(hr)) {
    long set = target->Set(surface);
    // The surface was created, but a failed query for its older interface is still reported as an
    // error.
    if (set) return set;
  }
  return hr;
}

CDirectDrawSurface& FullScreenBackBuffer() {
  // Built on the first call and shared by all callers until the program ends.
  static CDirectDrawSurface surface;
  return surface;
}

CDirectDrawSurface& FullScreenZBuffer() {
  static CDirectDrawSurface surface;
  return surface;
}
