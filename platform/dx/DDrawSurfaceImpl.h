// The memory behind DirectDraw surfaces, for the platform's own code that draws into them
// directly (the 3D device) instead of going through Lock.
//
// Memory stays at one address for the surface's whole life. Rows are top-down at Pitch()
// bytes. For block-compressed formats (DXT1..DXT5) a "row" is one row of 4x4 blocks.
// Code that writes pixels directly calls MarkChanged() afterwards, so that readers which
// cache decoded contents (textures) see the change through Uniqueness().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dx/DDraw.h"
#include "platform/win32/GdiPixelFormat.h"

namespace d3d7raster {
void FlushQueuedDraws();
}

class DirectDrawImpl;
class DirectDrawClipperImpl;
class DirectDrawPaletteImpl;

// What a pixel format means to the code that reads and writes pixels.
struct SurfaceFormat {
  enum class Kind { Rgb, ZBuffer, Compressed, Palette8 };
  Kind kind = Kind::Rgb;
  DDPIXELFORMAT ddpf{};
  int bytesPerPixel = 0;  // 0 for compressed formats
  int blockBytes = 0;     // bytes of one 4x4 block of a compressed format (8 or 16)
  PixelMasks masks;       // colour channels (Rgb) or depth bits in 'red' (ZBuffer)

  // The format described by a pixel-format record, or false when surfaces cannot have it.
  static bool FromPixelFormat(const DDPIXELFORMAT& pf, SurfaceFormat* out);
  static SurfaceFormat FromMasks(const PixelMasks& masks);
  PixelConverter Converter() const { return PixelConverter(masks); }
};

// FourCC codes of the block-compressed formats.
inline constexpr DWORD kFourCC_DXT1 = MAKEFOURCC('D', 'X', 'T', '1');
inline constexpr DWORD kFourCC_DXT2 = MAKEFOURCC('D', 'X', 'T', '2');
inline constexpr DWORD kFourCC_DXT3 = MAKEFOURCC('D', 'X', 'T', '3');
inline constexpr DWORD kFourCC_DXT4 = MAKEFOURCC('D', 'X', 'T', '4');
inline constexpr DWORD kFourCC_DXT5 = MAKEFOURCC('D', 'X', 'T', '5');
// 8 for DXT1, 16 for DXT2..DXT5, 0 for anything else.
int CompressedBlockBytes(DWORD fourCC);
// Decodes one 4x4 block of a DXT1..DXT5 surface into 16 colours (0xAARRGGBB), row by row.
// Premultiplied formats (DXT2, DXT4) come out as stored, still premultiplied.
void DecodeCompressedBlock(DWORD fourCC, const BYTE* block, DWORD out[16]);

class DirectDrawSurfaceImpl final : public IDirectDrawSurface7, public IDirectDrawSurface {
 public:
  // The surface behind an interface pointer of ours; null for null.
  static DirectDrawSurfaceImpl* From(IDirectDrawSurface7* s);
  static DirectDrawSurfaceImpl* From(IDirectDrawSurface* s);

  IDirectDrawSurface7* AsSurface7() { return this; }
  IDirectDrawSurface* AsSurface() { return this; }

  // --- Facts for direct access -------------------------------------------------------
  DWORD Width() const { return width_; }
  DWORD Height() const { return height_; }
  LONG Pitch() const { return pitch_; }
  const SurfaceFormat& Format() const { return format_; }
  const DDPIXELFORMAT& PixelFormat() const { return format_.ddpf; }
  DWORD Caps() const { return caps_.dwCaps; }
  // The memory, once the 3D device's queued draws are in it.
  BYTE* Pixels() {
    d3d7raster::FlushQueuedDraws();
    return memory_.data();
  }
  const BYTE* Pixels() const {
    d3d7raster::FlushQueuedDraws();
    return memory_.data();
  }
  // The memory as it is, for the 3D device, which queues draws into it.
  BYTE* DrawingPixels() { return memory_.data(); }
  size_t SizeInBytes() const { return memory_.size(); }
  // A view of the pixels of an uncompressed surface.
  PixelView View() { return PixelView{Pixels(), static_cast<int>(width_), static_cast<int>(height_), pitch_, format_.masks}; }
  // The first attached z-buffer, or null; no reference is added.
  DirectDrawSurfaceImpl* AttachedZBuffer() const;
  // The next smaller level of a mip chain, or null; no reference is added.
  DirectDrawSurfaceImpl* NextMipLevel() const;
  bool Lost() const { return lost_.load(); }
  // The source colour key, when one is set.
  bool SourceColorKey(DDCOLORKEY* key) const;
  DWORD Uniqueness() const { return uniqueness_.load(); }
  void MarkChanged() { ++uniqueness_; }
  DirectDrawImpl* Owner() const { return owner_; }
  bool IsPrimary() const { return (caps_.dwCaps & DDSCAPS_PRIMARYSURFACE) != 0; }

  // --- IUnknown ----------------------------------------------------------------------
  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  // --- Shared by both interfaces -----------------------------------------------------
  STDMETHOD(GetClipper)(LPDIRECTDRAWCLIPPER* clipper) override;
  STDMETHOD(GetColorKey)(DWORD flags, LPDDCOLORKEY key) override;
  STDMETHOD(GetDC)(HDC* dc) override;
  STDMETHOD(GetPixelFormat)(LPDDPIXELFORMAT format) override;
  STDMETHOD(IsLost)() override;
  STDMETHOD(ReleaseDC)(HDC dc) override;
  STDMETHOD(Restore)() override;
  STDMETHOD(SetClipper)(LPDIRECTDRAWCLIPPER clipper) override;
  STDMETHOD(SetColorKey)(DWORD flags, LPDDCOLORKEY key) override;
  STDMETHOD(SetPalette)(LPDIRECTDRAWPALETTE palette) override;

  // --- IDirectDrawSurface7 -----------------------------------------------------------
  STDMETHOD(AddAttachedSurface)(LPDIRECTDRAWSURFACE7 surface) override;
  STDMETHOD(Blt)(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags,
                 LPDDBLTFX fx) override;
  STDMETHOD(BltBatch)(LPVOID batch, DWORD count, DWORD flags) override;
  STDMETHOD(BltFast)(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags) override;
  STDMETHOD(DeleteAttachedSurface)(DWORD flags, LPDIRECTDRAWSURFACE7 surface) override;
  STDMETHOD(EnumAttachedSurfaces)(LPVOID context, LPDDENUMSURFACESCALLBACK7 callback) override;
  STDMETHOD(Flip)(LPDIRECTDRAWSURFACE7 target, DWORD flags) override;
  STDMETHOD(GetAttachedSurface)(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) override;
  STDMETHOD(GetBltStatus)(DWORD flags) override;
  STDMETHOD(GetCaps)(LPDDSCAPS2 caps) override;
  STDMETHOD(GetFlipStatus)(DWORD flags) override;
  STDMETHOD(GetPalette)(LPDIRECTDRAWPALETTE* palette) override;
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC2 desc) override;
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
  STDMETHOD(Unlock)(LPRECT rect) override;
  STDMETHOD(GetDDInterface)(LPVOID* dd) override;
  STDMETHOD(PageLock)(DWORD flags) override;
  STDMETHOD(PageUnlock)(DWORD flags) override;
  STDMETHOD(SetSurfaceDesc)(LPDDSURFACEDESC2 desc, DWORD flags) override;
  STDMETHOD(GetUniquenessValue)(LPDWORD value) override;
  STDMETHOD(ChangeUniquenessValue)() override;

  // --- IDirectDrawSurface ------------------------------------------------------------
  STDMETHOD(AddAttachedSurface)(LPDIRECTDRAWSURFACE surface) override;
  STDMETHOD(Blt)(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                 LPDDBLTFX fx) override;
  STDMETHOD(BltFast)(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags) override;
  STDMETHOD(DeleteAttachedSurface)(DWORD flags, LPDIRECTDRAWSURFACE surface) override;
  STDMETHOD(GetAttachedSurface)(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) override;
  STDMETHOD(GetCaps)(LPDDSCAPS caps) override;
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC desc) override;
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
  STDMETHOD(Unlock)(LPVOID memory) override;

  // --- For the DirectDraw object -----------------------------------------------------
  // Creates a surface (and, for a mip chain, its levels) from a checked description.
  static HRESULT Create(DirectDrawImpl* owner, const DDSURFACEDESC2& desc, DirectDrawSurfaceImpl** out);
  void SetLost(bool lost) { lost_ = lost; }
  void* LockedPointer() const { return lockedPointer_.load(); }

 private:
  DirectDrawSurfaceImpl(DirectDrawImpl* owner, const SurfaceFormat& format, DWORD width, DWORD height,
                        const DDSCAPS2& caps);
  ~DirectDrawSurfaceImpl() override;

  void FillDescription(DDSURFACEDESC2* desc) const;
  HRESULT LockRect(const RECT* rect, BYTE** memory);
  HRESULT BltImpl(const RECT* destRect, DirectDrawSurfaceImpl* source, const RECT* sourceRect, DWORD flags,
                  const DDBLTFX* fx);
  HRESULT AttachImpl(DirectDrawSurfaceImpl* surface);
  HRESULT DetachImpl(DirectDrawSurfaceImpl* surface);
  HRESULT FindAttached(DWORD caps, DirectDrawSurfaceImpl** out);
  // The window a primary surface shows through (its clipper's), or null.
  HWND ClipperWindow() const;

  ComRefCount refs_;
  DirectDrawImpl* owner_;
  SurfaceFormat format_;
  DWORD width_;
  DWORD height_;
  LONG pitch_;
  DDSCAPS2 caps_;
  std::vector<BYTE> memory_;
  DWORD memoryToken_;

  mutable std::mutex mutex_;
  std::atomic<bool> lost_{false};
  std::atomic<DWORD> uniqueness_{1};
  std::atomic<void*> lockedPointer_{nullptr};
  int lockCount_ = 0;
  HDC dc_ = nullptr;
  DWORD colorKeyFlags_ = 0;  // DDCKEY_SRCBLT / DDCKEY_DESTBLT present
  DDCOLORKEY srcKey_{};
  DDCOLORKEY destKey_{};
  ComPtr<IDirectDrawClipper> clipper_;
  ComPtr<IDirectDrawPalette> palette_;
  // Attached surfaces, each with a reference of ours: z-buffers and the next mip level.
  std::vector<DirectDrawSurfaceImpl*> attached_;
};

// The 3D interface of a DirectDraw object is made by the 3D device's code, which registers
// its maker here so that DirectDraw does not depend on it. The maker is asked for every
// interface DirectDraw does not answer itself.
using Direct3DInterfaceMaker = HRESULT (*)(IDirectDraw7* dd, REFIID iid, void** out);
void RegisterDirect3DInterfaceMaker(Direct3DInterfaceMaker maker);
