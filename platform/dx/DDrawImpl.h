// The DirectDraw object, clippers and palettes, for the DirectDraw sources.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/dx/DDrawSurfaceImpl.h"

// Declares the reference-counted COM objects that the surface code leans on: one holds the display
// state and the claim on the single primary surface, one yields clip rectangles from a window or a
// list, and one holds colour entries. A surface registers itself through the free functions at the
// end when it is built and unregisters when it is destroyed, so the live ones can be walked by
// owner. Each object guards its state with its own mutex.
#define DDERR_REGIONTOOSMALL MAKE_DDHRESULT(566)
#define RDH_RECTANGLES 1

// Both interfaces bring the IUnknown methods with them, so the single QueryInterface, AddRef and
// Release here override both sets, and one refs_ counts for both.
class DirectDrawImpl final : public IDirectDraw7, public IDirectDraw {
 public:
  static DirectDrawImpl* Create();
  // Null when dd is null or is an object of another implementation.
  static DirectDrawImpl* From(IDirectDraw7* dd) { return dynamic_cast<DirectDrawImpl*>(dd); }

  IDirectDraw7* AsDirectDraw7() { return this; }

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(Compact)() override;
  STDMETHOD(CreateClipper)(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
  STDMETHOD(CreatePalette)(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                           IUnknown* outer) override;
  STDMETHOD(CreateSurface)(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface, IUnknown* outer) override;
  STDMETHOD(EnumDisplayModes)(DWORD flags, LPDDSURFACEDESC2 desc, LPVOID context,
                              LPDDENUMMODESCALLBACK2 callback) override;
  STDMETHOD(GetCaps)(LPDDCAPS driverCaps, LPDDCAPS helCaps) override;
  STDMETHOD(GetDisplayMode)(LPDDSURFACEDESC2 desc) override;
  STDMETHOD(GetAvailableVidMem)(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) override;
  STDMETHOD(RestoreAllSurfaces)() override;
  STDMETHOD(RestoreDisplayMode)() override;
  STDMETHOD(SetCooperativeLevel)(HWND window, DWORD flags) override;
  STDMETHOD(SetDisplayMode)(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags) override;
  STDMETHOD(TestCooperativeLevel)() override;
  STDMETHOD(WaitForVerticalBlank)(DWORD flags, HANDLE event) override;

  // The single primary surface of this object, kept up to date by the surfaces.
  bool ClaimPrimary(DirectDrawSurfaceImpl* surface);
  // The surface destructor calls this while it still holds its reference on this object, so the
  // owner cannot go first.
  void DropPrimary(DirectDrawSurfaceImpl* surface);

 private:
  DirectDrawImpl() = default;
  ~DirectDrawImpl() override = default;

  ComRefCount refs_;
  std::mutex mutex_;
  HWND window_ = nullptr;
  DWORD cooperativeFlags_ = 0;
  // Not counted: surfaces hold a reference on their owner, and a counted pointer back would keep
  // both alive for good.
  DirectDrawSurfaceImpl* primary_ = nullptr;
};

class DirectDrawClipperImpl final : public IDirectDrawClipper {
 public:
  static DirectDrawClipperImpl* From(IDirectDrawClipper* c) { return dynamic_cast<DirectDrawClipperImpl*>(c); }
  DirectDrawClipperImpl() = default;

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetClipList)(LPRECT rect, LPRGNDATA clipList, LPDWORD size) override;
  STDMETHOD(GetHWnd)(HWND* window) override;
  STDMETHOD(Initialize)(LPDIRECTDRAW dd, DWORD flags) override;
  STDMETHOD(IsClipListChanged)(BOOL* changed) override;
  STDMETHOD(SetClipList)(LPRGNDATA clipList, DWORD flags) override;
  STDMETHOD(SetHWnd)(DWORD flags, HWND window) override;

  // Null means that no window is set; BltImpl then asks ClipRects for a list instead.
  HWND Window() const;
  // The clip rectangles in screen coordinates: the window's client area, or the list.
  // False when the clipper has neither.
  bool ClipRects(std::vector<RECT>* rects) const;

 private:
  ~DirectDrawClipperImpl() override = default;

  ComRefCount refs_;
  // Mutable so that the const methods can lock it.
  mutable std::mutex mutex_;
  HWND window_ = nullptr;
  // An empty list_ alone could not tell a list without rectangles from no list at all.
  bool hasList_ = false;
  std::vector<RECT> list_;
};

class DirectDrawPaletteImpl final : public IDirectDrawPalette {
 public:
  DirectDrawPaletteImpl(DWORD caps, const PALETTEENTRY* entries);

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(GetCaps)(LPDWORD caps) override;
  STDMETHOD(GetEntries)(DWORD flags, DWORD base, DWORD count, LPPALETTEENTRY entries) override;
  STDMETHOD(Initialize)(LPDIRECTDRAW dd, DWORD flags, LPPALETTEENTRY entries) override;
  STDMETHOD(SetEntries)(DWORD flags, DWORD start, DWORD count, LPPALETTEENTRY entries) override;

 private:
  // Private, so that an instance cannot live on the stack and ends through Release.
  ~DirectDrawPaletteImpl() override = default;

  ComRefCount refs_;
  std::mutex mutex_;
  DWORD caps_;
  std::vector<PALETTEENTRY> entries_;
};

// Every live surface, for the lost-surface test hooks and RestoreAllSurfaces.
void RegisterLiveSurface(DirectDrawSurfaceImpl* surface, DWORD* token);
// Takes back the token that RegisterLiveSurface wrote for this surface.
void UnregisterLiveSurface(DirectDrawSurfaceImpl* surface, DWORD token);
// Runs 'f' on each live surface of 'owner' (of every owner for null) while no surface can
// finish dying.
void ForEachLiveSurface(DirectDrawImpl* owner, const std::function<void(DirectDrawSurfaceImpl*)>& f);
