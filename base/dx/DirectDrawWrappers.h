// Holders of the DirectDraw object, surfaces and clippers. Every surface operation first
// brings back a lost surface; surfaces load themselves from bitmaps and match colours to
// their own pixel format.
#pragma once

#include <cstring>

#include "base/dx/DXObject.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/Gdi.h"

class CDib;
class CDirectDrawPalette;
class CDisplay;

// The platform's description records with their size fields set.
struct CDDPixelFormat : DDPIXELFORMAT {
  CDDPixelFormat() {
    std::memset(static_cast<DDPIXELFORMAT*>(this), 0, sizeof(DDPIXELFORMAT));
    dwSize = sizeof(DDPIXELFORMAT);
  }
};

struct CDDSurfaceDesc : DDSURFACEDESC2 {
  CDDSurfaceDesc() {
    std::memset(static_cast<DDSURFACEDESC2*>(this), 0, sizeof(DDSURFACEDESC2));
    dwSize = sizeof(DDSURFACEDESC2);
    ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  }
};

struct CDDCaps : DDCAPS {
  CDDCaps() {
    std::memset(static_cast<DDCAPS*>(this), 0, sizeof(DDCAPS));
    dwSize = sizeof(DDCAPS);
  }
};

class CDirectDrawClipper : public CDXObject {
 public:
  CDirectDrawClipper() = default;
  // Copies share the clipper, each with a reference of its own.
  CDirectDrawClipper(const CDirectDrawClipper& other);
  CDirectDrawClipper& operator=(const CDirectDrawClipper& other);
  ~CDirectDrawClipper() override;

  virtual void Release();
  // Adopts the caller's reference.
  virtual long Set(IDirectDrawClipper* clipper);

  long GetClipList(RECT* rect, RGNDATA* clipList, DWORD* size);
  long SetClipList(RGNDATA* clipList, DWORD flags);
  long SetHWnd(HWND window, DWORD flags);
  long GetHWnd(HWND* window);
  long IsClipListChanged(BOOL* changed);

  IDirectDrawClipper* GetInterface() const { return m_lpDDClipper; }

 protected:
  IDirectDrawClipper* m_lpDDClipper = nullptr;
};

class CDirectDrawSurface : public CDXObject {
 public:
  CDirectDrawSurface() = default;
  // Copies share the surface, each with references of its own.
  CDirectDrawSurface(const CDirectDrawSurface& other);
  CDirectDrawSurface& operator=(const CDirectDrawSurface& other);
  ~CDirectDrawSurface() override;

  virtual void Release();
  // Adopts the caller's reference and queries the older interface of the same surface.
  virtual long Set(IDirectDrawSurface7* surface);
  // Called after a lost surface was restored.
  virtual void OnRestore() {}

  IDirectDrawSurface* GetSurface() const { return m_lpDDSurface; }
  IDirectDrawSurface7* GetSurface7() const { return m_lpDDSurface7; }
  bool IsEmpty() const { return m_lpDDSurface7 == nullptr; }

  bool IsLost();
  long Restore();
  // Restores the surface when the platform reports it lost.
  void CheckLost();

  long BltBatch(LPVOID batch, DWORD count, DWORD flags);
  long GetBltStatus(DWORD flags);
  long GetColorKey(DWORD flags, DDCOLORKEY* key);
  long SetColorKey(DWORD flags, DDCOLORKEY* key);
  long SetColorKey(DWORD flags, COLORREF color);
  long GetFlipStatus(DWORD flags);
  long Lock(RECT* rect, CDDSurfaceDesc* desc, DWORD flags, HANDLE event);
  long Unlock(RECT* rect);
  long PageLock(DWORD flags);
  long PageUnlock(DWORD flags);
  long SetSurfaceDesc(CDDSurfaceDesc* desc, DWORD flags);
  long SetPalette(CDirectDrawPalette* palette);
  long ReleaseDC(HDC dc);

  virtual long Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect, DWORD flags, DDBLTFX* fx);
  virtual long Blt(const RECT* dest, const CDib* dib, const RECT* sourceRect, DWORD flags, DDBLTFX* fx);
  long BltFast(DWORD x, DWORD y, CDirectDrawSurface* source, const RECT* sourceRect, DWORD flags);
  long Flip(CDirectDrawSurface* target, DWORD flags);
  long AddAttachedSurface(CDirectDrawSurface* surface);
  long DeleteAttachedSurface(CDirectDrawSurface* surface, DWORD flags);
  long GetAttachedSurface(DDSCAPS2* caps, CDirectDrawSurface* out);
  long GetClipper(CDirectDrawClipper* out);
  long GetPalette(CDirectDrawPalette* out);

  long GetCaps(DDSCAPS2* caps);
  long SetClipper(CDirectDrawClipper* clipper);
  long GetPixelFormat(CDDPixelFormat* format);
  long GetSurfaceDesc(CDDSurfaceDesc* desc);
  void GetSize(CSize& size);
  HDC GetDC();

  // This surface's pixel value for a colour; CLR_INVALID reads the first pixel as it is.
  DWORD ColorMatch(COLORREF color);
  // A colour-fill blit of the rectangle, or of the whole surface for null.
  bool FillSurface(COLORREF color, const CRect* rect = nullptr);

  long CopySurface(CDirectDrawSurface* source, const RECT* rect, DWORD flags, DDBLTFX* fx);
  long CopySurface(const CDib& dib, const RECT* rect = nullptr);

  // Replace the surface by an off-screen one holding the bitmap; a colour key of -1 sets
  // no key.
  long LoadSurface(BYTE* image, COLORREF colorKey);
  long LoadSurface(int resourceId, HINSTANCE instance, COLORREF colorKey);
  long LoadSurface(const CDib& dib, COLORREF colorKey);
  long LoadGuts(const CDib& dib, COLORREF colorKey);

 protected:
  IDirectDrawSurface* m_lpDDSurface = nullptr;
  IDirectDrawSurface7* m_lpDDSurface7 = nullptr;
};

// The display's primary surface; blits can be switched off.
class CPrimaryDirectDrawSurface : public CDirectDrawSurface {
 public:
  void Enable(bool enabled) { m_bEnabled = enabled; }
  bool IsEnabled() const { return m_bEnabled; }

  long Blt(const RECT* dest, CDirectDrawSurface* source, const RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;
  long Blt(const RECT* dest, const CDib* dib, const RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;

 protected:
  bool m_bEnabled = true;
};

// The DirectDraw object. Its pointer is not counted: the Direct3D reference of CDirect3D
// keeps the object alive.
class CDirectDraw : public CDXObject {
 public:
  CDirectDraw() = default;
  ~CDirectDraw() override;

  virtual void Release();
  virtual long Set(IDirectDraw7* dd);
  virtual long Set(IDirectDraw* dd);

  IDirectDraw7* GetDirectDraw7() const { return m_lpDD7; }

  long Compact();
  long GetCaps(CDDCaps* driver, CDDCaps* emulation);
  // Always keeps the floating-point state.
  long SetCooperativeLevel(HWND window, DWORD flags);
  long CreateClipper(CDirectDrawClipper* target, DWORD flags);
  long CreatePalette(CDirectDrawPalette* target, DWORD flags, PALETTEENTRY* entries);
  long CreateSurface(CDirectDrawSurface* target, CDDSurfaceDesc* desc);

 protected:
  IDirectDraw7* m_lpDD7 = nullptr;
};

// The shared full-screen back buffer and z-buffer of the display.
CDirectDrawSurface& FullScreenBackBuffer();
CDirectDrawSurface& FullScreenZBuffer();
