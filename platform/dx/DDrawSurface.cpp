// DirectDraw surfaces in memory: creation, locks, blits, colour keys, attachments,
// device contexts, and the primary surface that shows through a window's image.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/dx/DDrawImpl.h"
#include "platform/dx/WindowImage.h"
#include "platform/win32/GdiObjects.h"

namespace {

// Keeps each surface as a block of system memory with its own mutex, and builds chains of smaller
// levels below a top surface. Locks, blits and device contexts keep out of each other's way
// through lockCount_ and dc_, which are checked under that mutex. The Blt and BltFast variants end
// in BltImpl, which writes to the surface's memory or, for a primary with a window clipper, to
// that window's image, and then invalidates it. Finished writes raise uniqueness_. Attached
// surfaces are counted references, given back by detaching or by the parent's destructor.
constexpr DWORD kMaxSurfaceSide = 16384;
// Sizes come from files too (texture headers); one surface never takes more than this.
constexpr size_t kMaxSurfaceBytes = size_t{256} << 20;

// Computes in size_t so that the largest sides cannot overflow 32 bits before the limit is
// applied. Compressed sizes round up to whole 4x4 blocks: 10x5 pixels are 3x2 blocks. Uncompressed
// rows are counted without their padding, which the constructor adds.
size_t SurfaceBytes(const SurfaceFormat& format, DWORD width, DWORD height) {
  if (format.kind == SurfaceFormat::Kind::Compressed)
    return static_cast<size_t>(std::max<DWORD>(1, (width + 3) / 4)) * std::max<DWORD>(1, (height + 3) / 4) *
           format.blockBytes;
  return static_cast<size_t>(width) * format.bytesPerPixel * height;
}

// Rounds a row up to a multiple of 4 bytes: 5 pixels of 2 bytes take 10 bytes and get a pitch of
// 12. Code that walks rows has to step by the pitch, not by width times pixel size.
LONG AlignedPitch(DWORD width, int bytesPerPixel) {
  return static_cast<LONG>(((static_cast<size_t>(width) * bytesPerPixel + 3) / 4) * 4);
}

// Counts the levels down to 1x1 by halving the longer side: 256x64 gives 9, and a side of 5 goes
// 5, 2, 1 and gives 3. The shorter side stays at 1 once it gets there.
DWORD MipLevelsFor(DWORD width, DWORD height) {
  DWORD levels = 1;
  DWORD side = std::max(width, height);
  while (side > 1) {
    side >>= 1;
    ++levels;
  }
  return levels;
}

// A rectangle of zero width or height is not inverted, just empty. Blits refuse the first and
// treat the second as nothing to do.
bool Inverted(const RECT& r) {
  return r.left > r.right || r.top > r.bottom;
}

bool Empty(const RECT& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

// Right and bottom are exclusive, so a rectangle that ends exactly at width and height still fits.
bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Rectangles that do not meet give an inverted result: columns 0 to 10 and 20 to 30 give left 20
// and right 10. Callers must therefore test the result with Empty before looping over it.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Compares whole pixel values, not channel by channel, and both ends of the range belong to it.
// Bits outside 'defined' are dropped on both sides, so stray bits in the unused part of a pixel
// cannot spoil a match.
bool KeyMatches(DWORD pixel, const DDCOLORKEY& key, DWORD defined) {
  DWORD p = pixel & defined;
  return p >= (key.dwColorSpaceLowValue & defined) && p <= (key.dwColorSpaceHighValue & defined);
}

// Copies field by field because the two structures differ in layout and size. Flags for fields
// that the older structure does not have are cleared, and of the caps just the first word
// survives. lPitch shares its storage with dwLinearSize, so the size of a compressed surface is
// carried over as well.
void ToOldDescription(const DDSURFACEDESC2& in, DDSURFACEDESC* out) {
  std::memset(out, 0, sizeof(*out));
  out->dwSize = sizeof(DDSURFACEDESC);
  out->dwFlags = in.dwFlags & ~(DDSD_TEXTURESTAGE | DDSD_FVF | DDSD_SRCVBHANDLE | DDSD_DEPTH);
  out->dwHeight = in.dwHeight;
  out->dwWidth = in.dwWidth;
  out->lPitch = in.lPitch;
  out->dwBackBufferCount = in.dwBackBufferCount;
  out->dwMipMapCount = in.dwMipMapCount;
  out->dwAlphaBitDepth = in.dwAlphaBitDepth;
  out->lpSurface = in.lpSurface;
  out->ddckCKDestOverlay = in.ddckCKDestOverlay;
  out->ddckCKDestBlt = in.ddckCKDestBlt;
  out->ddckCKSrcOverlay = in.ddckCKSrcOverlay;
  out->ddckCKSrcBlt = in.ddckCKSrcBlt;
  out->ddpfPixelFormat = in.ddpfPixelFormat;
  out->ddsCaps.dwCaps = in.ddsCaps.dwCaps;
}

}  // namespace

// ---- Creation -------------------------------------------------------------------------

DirectDrawSurfaceImpl* DirectDrawSurfaceImpl::From(IDirectDrawSurface7* s) {
  // Null comes back both for no surface and for an object of another implementation. Callers that
  // treat the two differently test the raw pointer first, as Blt does.
  return s ? dynamic_cast<DirectDrawSurfaceImpl*>(s) : nullptr;
}

DirectDrawSurfaceImpl* DirectDrawSurfaceImpl::From(IDirectDrawSurface* s) {
  return s ? dynamic_cast<DirectDrawSurfaceImpl*>(s) : nullptr;
}

// Allocates zeroed memory for one level and starts with the single reference that belongs to the
// creator. Width and height must already be checked, since nothing is validated here.
DirectDrawSurfaceImpl::DirectDrawSurfaceImpl(DirectDrawImpl* owner, const SurfaceFormat& format, DWORD width,
                                             DWORD height, const DDSCAPS2& caps)
    : owner_(owner), format_(format), width_(width), height_(height), caps_(caps) {
  // Keeps the owner alive for as long as the surface exists; the destructor gives this back as its
  // last step.
  owner_->AddRef();
  size_t size;
  if (format_.kind == SurfaceFormat::Kind::Compressed) {
    DWORD blocksWide = std::max<DWORD>(1, (width + 3) / 4);
    DWORD blocksHigh = std::max<DWORD>(1, (height + 3) / 4);
    // For compressed formats the pitch is the length of one row of blocks, not of pixels: 10
    // pixels make 3 blocks, and with 8 bytes per block the pitch is 24.
    pitch_ = static_cast<LONG>(blocksWide * format_.blockBytes);
    size = static_cast<size_t>(pitch_) * blocksHigh;
  } else {
    pitch_ = AlignedPitch(width, format_.bytesPerPixel);
    size = static_cast<size_t>(pitch_) * height;
  }
  memory_.assign(size, 0);
  // Comes after the allocation, because from here on ForEachLiveSurface can reach this surface and
  // should find its memory in place. The token written here is also what Lock hands out.
  RegisterLiveSurface(this, &memoryToken_);
}

DirectDrawSurfaceImpl::~DirectDrawSurfaceImpl() {
  // Queued draws may still write into this memory.
  d3d7raster::FlushQueuedDraws();
  // Leaves the live list before anything is torn down, so that a walk over the live surfaces
  // cannot meet a half-destroyed one.
  UnregisterLiveSurface(this, memoryToken_);
  HDC dc;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The handle is copied under the lock but deleted outside it: the callback set up in GetDC
    // locks mutex_ itself, and std::mutex is not recursive. It also writes to members, so it has
    // to run while they still exist.
    dc = dc_;
  }
  if (dc) DeleteDC(dc);
  if (IsPrimary()) owner_->DropPrimary(this);
  // Each level holds the reference to the next one, so releasing the direct children takes a whole
  // mip chain down step by step, apart from levels that a caller still holds.
  for (DirectDrawSurfaceImpl* a : attached_) a->Release();
  attached_.clear();
  clipper_.Reset();
  palette_.Reset();
  // Must stay last, because it may destroy the owner, which DropPrimary above still needs.
  owner_->Release();
}

// Validates the description, fills in what it leaves open, then builds the top surface and its
// levels. On success the caller owns one reference to the top. On failure 'out' stays null and
// whatever was built is released.
HRESULT DirectDrawSurfaceImpl::Create(DirectDrawImpl* owner, const DDSURFACEDESC2& desc,
                                      DirectDrawSurfaceImpl** out) {
  *out = nullptr;
  DDSCAPS2 caps{};
  if (desc.dwFlags & DDSD_CAPS) caps = desc.ddsCaps;
  DWORD c = caps.dwCaps;
  // Everything lives in system memory; asking for video memory fails so that callers
  // fall back, as they do on a machine without enough of it.
  if (c & (DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM | DDSCAPS_NONLOCALVIDMEM)) return DDERR_OUTOFVIDEOMEMORY;
  // Flipping chains need exclusive full-screen mode, which is not offered.
  if ((c & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_OVERLAY)) || (desc.dwFlags & DDSD_BACKBUFFERCOUNT))
    return DDERR_NOEXCLUSIVEMODE;

  SurfaceFormat format;
  DWORD width, height;
  // A primary takes its size and format from the desktop, so a description that names them itself
  // is refused.
  if (c & DDSCAPS_PRIMARYSURFACE) {
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
    if (c & (DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_MIPMAP | DDSCAPS_OFFSCREENPLAIN)) return DDERR_INVALIDCAPS;
    DesktopDisplayMode mode = GetDesktopDisplayMode();
    width = static_cast<DWORD>(mode.width);
    height = static_cast<DWORD>(mode.height);
    format = SurfaceFormat::FromMasks(DesktopPixelMasks());
    caps.dwCaps |= DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER;
  } else {
    if (!(desc.dwFlags & DDSD_WIDTH) || !(desc.dwFlags & DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    width = desc.dwWidth;
    height = desc.dwHeight;
    if (width == 0 || height == 0) return DDERR_INVALIDPARAMS;
    if (width > kMaxSurfaceSide) return DDERR_TOOBIGWIDTH;
    if (height > kMaxSurfaceSide) return DDERR_TOOBIGHEIGHT;
    if (desc.dwFlags & DDSD_PIXELFORMAT) {
      // The order of these branches matters: a given format is used, a z-buffer without one is an
      // error, and anything else falls back to the desktop's pixel format.
      if (!SurfaceFormat::FromPixelFormat(desc.ddpfPixelFormat, &format)) return DDERR_INVALIDPIXELFORMAT;
    } else if (c & DDSCAPS_ZBUFFER) {
      return DDERR_INVALIDPIXELFORMAT;
    } else {
      format = SurfaceFormat::FromMasks(DesktopPixelMasks());
    }
    bool isZ = format.kind == SurfaceFormat::Kind::ZBuffer;
    // Caps and format must agree on being a z-buffer. A depth format without the cap blames the
    // caps; the cap with a colour format blames the pixel format.
    if (isZ != ((c & DDSCAPS_ZBUFFER) != 0)) return isZ ? DDERR_INVALIDCAPS : DDERR_INVALIDPIXELFORMAT;
    if (format.kind == SurfaceFormat::Kind::Compressed && (c & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPIXELFORMAT;
    if ((c & DDSCAPS_MIPMAP) && !(c & DDSCAPS_TEXTURE)) return DDERR_INVALIDCAPS;
  }
  caps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
  // A surface with none of these roles is marked as a plain offscreen one, which also covers a
  // description that gave no caps at all.
  if (!(caps.dwCaps & (DDSCAPS_PRIMARYSURFACE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_3DDEVICE)))
    caps.dwCaps |= DDSCAPS_OFFSCREENPLAIN;

  DWORD levels = 1;
  // Both caps are needed for a chain; MIPMAP alone makes a single level. Without a count, or with
  // a count of 0, the chain runs down to 1x1. For 256x64 the most is 9, so 9 is accepted and 10 is
  // refused.
  if ((c & DDSCAPS_MIPMAP) && (c & DDSCAPS_COMPLEX)) {
    DWORD most = MipLevelsFor(width, height);
    levels = most;
    if ((desc.dwFlags & DDSD_MIPMAPCOUNT) && desc.dwMipMapCount != 0) {
      if (desc.dwMipMapCount > most) return DDERR_INVALIDPARAMS;
      levels = desc.dwMipMapCount;
    }
  }

  // Tested before allocating. 8192x8192 at 4 bytes per pixel comes to exactly the limit and
  // passes, while 16384x8192 fails. Just the top level is measured here.
  if (SurfaceBytes(format, width, height) > kMaxSurfaceBytes) return DDERR_OUTOFMEMORY;
  DirectDrawSurfaceImpl* top = nullptr;
  try {
    top = new DirectDrawSurfaceImpl(owner, format, width, height, caps);
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
  // The claim needs a surface to register, so it follows construction. A second primary is thus
  // built first and then thrown away.
  if (top->IsPrimary() && !owner->ClaimPrimary(top)) {
    // The destructor must not give up the other surface's claim.
    top->caps_.dwCaps &= ~DDSCAPS_PRIMARYSURFACE;
    top->Release();
    return DDERR_PRIMARYSURFACEALREADYEXISTS;
  }
  if (desc.dwFlags & DDSD_CKSRCBLT) {
    top->colorKeyFlags_ |= DDCKEY_SRCBLT;
    top->srcKey_ = desc.ddckCKSrcBlt;
  }
  if (desc.dwFlags & DDSD_CKDESTBLT) {
    top->colorKeyFlags_ |= DDCKEY_DESTBLT;
    top->destKey_ = desc.ddckCKDestBlt;
  }
  DirectDrawSurfaceImpl* parent = top;
  // Halves each side per level and stops at 1: 16x4 is followed by 8x2, 4x1, 2x1 and 1x1. Each
  // level hangs below the one before it rather than below the top, which is what NextMipLevel
  // relies on.
  for (DWORD level = 1; level < levels; ++level) {
    DDSCAPS2 levelCaps = caps;
    levelCaps.dwCaps2 |= DDSCAPS2_MIPMAPSUBLEVEL;
    DirectDrawSurfaceImpl* child = nullptr;
    try {
      child = new DirectDrawSurfaceImpl(owner, format, std::max<DWORD>(1, width >> level),
                                        std::max<DWORD>(1, height >> level), levelCaps);
    } catch (const std::bad_alloc&) {
      // Frees the finished levels too, since each is owned by its parent.
      top->Release();
      return DDERR_OUTOFMEMORY;
    }
    parent->attached_.push_back(child);  // the parent keeps the creation reference
    parent = child;
  }
  *out = top;
  return DD_OK;
}

// ---- IUnknown -------------------------------------------------------------------------

HRESULT DirectDrawSurfaceImpl::QueryInterface(REFIID riid, LPVOID* ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = nullptr;
  // IUnknown is answered with the IDirectDrawSurface7 base. COM compares IUnknown pointers to tell
  // objects apart, so the answer must be the same pointer each time, and a bare cast would be
  // ambiguous between the two bases.
  if (riid == IID_IUnknown || riid == IID_IDirectDrawSurface7) {
    *ppvObj = static_cast<IDirectDrawSurface7*>(this);
  } else if (riid == IID_IDirectDrawSurface) {
    *ppvObj = static_cast<IDirectDrawSurface*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG DirectDrawSurfaceImpl::AddRef() {
  return refs_.AddRefCount();
}

// Deletes with 'delete this', so a surface must come from new, as it does in Create.
ULONG DirectDrawSurfaceImpl::Release() { return refs_.Release([this] { delete this; }); }

// ---- Facts ----------------------------------------------------------------------------

DirectDrawSurfaceImpl* DirectDrawSurfaceImpl::AttachedZBuffer() const {
  // The pointer returned is borrowed, without a reference of its own. AttachImpl refuses a second
  // z-buffer, so the first match is the right one.
  std::lock_guard<std::mutex> lock(mutex_);
  for (DirectDrawSurfaceImpl* a : attached_)
    if (a->Caps() & DDSCAPS_ZBUFFER) return a;
  return nullptr;
}

// Returns a borrowed pointer to the next smaller level, or null at the end of the chain. It locks
// this surface's mutex, so it must not be called on a surface whose mutex the caller already
// holds.
DirectDrawSurfaceImpl* DirectDrawSurfaceImpl::NextMipLevel() const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (DirectDrawSurfaceImpl* a : attached_)
    if (a->caps_.dwCaps2 & DDSCAPS2_MIPMAPSUBLEVEL) return a;
  return nullptr;
}

// The key may be null when the caller just wants to know whether one is set. The result comes in
// the surface's own pixel format, as SetColorKey stored it.
bool DirectDrawSurfaceImpl::SourceColorKey(DDCOLORKEY* key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!(colorKeyFlags_ & DDCKEY_SRCBLT)) return false;
  if (key) *key = srcKey_;
  return true;
}

// Takes no lock, because GetDC calls it with mutex_ held and a second lock on the same thread
// would hang.
HWND DirectDrawSurfaceImpl::ClipperWindow() const {
  if (!clipper_) return nullptr;
  DirectDrawClipperImpl* c = DirectDrawClipperImpl::From(clipper_.Get());
  return c ? c->Window() : nullptr;
}

// The caller must hold mutex_. The whole structure is overwritten, dwSize included, and lpSurface
// is left null; the Lock methods add it afterwards.
void DirectDrawSurfaceImpl::FillDescription(DDSURFACEDESC2* desc) const {
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(DDSURFACEDESC2);
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc->dwWidth = width_;
  desc->dwHeight = height_;
  if (format_.kind == SurfaceFormat::Kind::Compressed) {
    desc->dwFlags |= DDSD_LINEARSIZE;
    // Compressed surfaces report their total size in place of a pitch, in storage that the two
    // fields share.
    desc->dwLinearSize = static_cast<DWORD>(memory_.size());
  } else {
    desc->dwFlags |= DDSD_PITCH;
    desc->lPitch = pitch_;
  }
  if (caps_.dwCaps & DDSCAPS_MIPMAP) {
    // The caller holds this surface's mutex, so its own list is read directly.
    DWORD count = 1;
    const DirectDrawSurfaceImpl* next = nullptr;
    for (const DirectDrawSurfaceImpl* a : attached_)
      if (a->caps_.dwCaps2 & DDSCAPS2_MIPMAPSUBLEVEL) next = a;
    // Counts from this surface downwards, so the second level of a chain of 9 reports 8.
    // NextMipLevel locks each lower level while this one stays locked. That is parent before
    // child, and code that locks the other way round could deadlock.
    for (const DirectDrawSurfaceImpl* s = next; s; s = s->NextMipLevel()) ++count;
    desc->dwFlags |= DDSD_MIPMAPCOUNT;
    desc->dwMipMapCount = count;
  }
  if (colorKeyFlags_ & DDCKEY_SRCBLT) {
    desc->dwFlags |= DDSD_CKSRCBLT;
    desc->ddckCKSrcBlt = srcKey_;
  }
  if (colorKeyFlags_ & DDCKEY_DESTBLT) {
    desc->dwFlags |= DDSD_CKDESTBLT;
    desc->ddckCKDestBlt = destKey_;
  }
  desc->ddpfPixelFormat = format_.ddpf;
  desc->ddsCaps = caps_;
}

// ---- Description, caps, colour keys, clipper, palette ---------------------------------

HRESULT DirectDrawSurfaceImpl::GetSurfaceDesc(LPDDSURFACEDESC2 desc) {
  // dwSize tells which version of the structure the caller passed; a mismatch is refused before
  // anything is written to it.
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  FillDescription(desc);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetSurfaceDesc(LPDDSURFACEDESC desc) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  // Fills the newer structure under the lock and converts it afterwards, so both versions share
  // FillDescription.
  DDSURFACEDESC2 full;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    FillDescription(&full);
  }
  ToOldDescription(full, desc);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetCaps(LPDDSCAPS2 caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = caps_;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetCaps(LPDDSCAPS caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  caps->dwCaps = caps_.dwCaps;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetPixelFormat(LPDDPIXELFORMAT format) {
  if (!format) return DDERR_INVALIDPARAMS;
  *format = format_.ddpf;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
  DWORD which = flags & (DDCKEY_SRCBLT | DDCKEY_DESTBLT | DDCKEY_SRCOVERLAY | DDCKEY_DESTOVERLAY);
  if (which & (DDCKEY_SRCOVERLAY | DDCKEY_DESTOVERLAY)) return DDERR_UNSUPPORTED;
  // Exactly one of the two blit keys may be named per call. With both bits set 'which' equals
  // neither, and the call fails.
  if (which != DDCKEY_SRCBLT && which != DDCKEY_DESTBLT) return DDERR_INVALIDPARAMS;
  if (lost_) return DDERR_SURFACELOST;
  std::lock_guard<std::mutex> lock(mutex_);
  DDCOLORKEY& slot = which == DDCKEY_SRCBLT ? srcKey_ : destKey_;
  // A null key removes the stored one by clearing its flag. The old value stays in the slot but is
  // no longer consulted.
  if (!key) {
    colorKeyFlags_ &= ~which;
    return DD_OK;
  }
  slot = *key;
  // Without DDCKEY_COLORSPACE the key is one colour, so the caller's high value is ignored: low 5
  // and high 9 become the range 5 to 5.
  if (!(flags & DDCKEY_COLORSPACE)) slot.dwColorSpaceHighValue = slot.dwColorSpaceLowValue;
  colorKeyFlags_ |= which;
  return DD_OK;
}

// When both blit flags are given the source key is answered and the destination flag is not looked
// at.
HRESULT DirectDrawSurfaceImpl::GetColorKey(DWORD flags, LPDDCOLORKEY key) {
  if (!key) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  if (flags & DDCKEY_SRCBLT) {
    if (!(colorKeyFlags_ & DDCKEY_SRCBLT)) return DDERR_NOCOLORKEY;
    *key = srcKey_;
    return DD_OK;
  }
  if (flags & DDCKEY_DESTBLT) {
    if (!(colorKeyFlags_ & DDCKEY_DESTBLT)) return DDERR_NOCOLORKEY;
    *key = destKey_;
    return DD_OK;
  }
  return DDERR_INVALIDPARAMS;
}

HRESULT DirectDrawSurfaceImpl::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
  // Blits need the clipper's window and rectangles, which just this implementation's class offers,
  // so a foreign clipper is refused here. Null passes the test.
  if (clipper && !DirectDrawClipperImpl::From(clipper)) return DDERR_INVALIDOBJECT;
  std::lock_guard<std::mutex> lock(mutex_);
  clipper_ = ComPtr<IDirectDrawClipper>::Share(clipper);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetClipper(LPDIRECTDRAWCLIPPER* clipper) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  *clipper = nullptr;
  if (!clipper_) return DDERR_NOCLIPPERATTACHED;
  // The caller gets a reference of its own, on top of the one clipper_ holds.
  clipper_->AddRef();
  *clipper = clipper_.Get();
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::SetPalette(LPDIRECTDRAWPALETTE palette) {
  if (lost_) return DDERR_SURFACELOST;
  std::lock_guard<std::mutex> lock(mutex_);
  palette_ = ComPtr<IDirectDrawPalette>::Share(palette);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetPalette(LPDIRECTDRAWPALETTE* palette) {
  if (!palette) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  *palette = nullptr;
  if (!palette_) return DDERR_NOPALETTEATTACHED;
  palette_->AddRef();
  *palette = palette_.Get();
  return DD_OK;
}

// ---- Lost and restored ----------------------------------------------------------------

HRESULT DirectDrawSurfaceImpl::IsLost() {
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

// Harmless on a surface that is not lost: memory and uniqueness_ stay as they are, and the levels
// below are still visited.
HRESULT DirectDrawSurfaceImpl::Restore() {
  d3d7raster::FlushQueuedDraws();
  std::vector<DirectDrawSurfaceImpl*> chain;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lost_) {
      // What was in a lost surface is gone; its owner draws it again.
      if (!IsPrimary()) std::fill(memory_.begin(), memory_.end(), BYTE{0});
      lost_ = false;
      ++uniqueness_;
    }
    // The levels are gathered under the lock and restored after it is dropped. Each call then
    // handles its own next level, so the whole chain is reached by recursion.
    for (DirectDrawSurfaceImpl* a : attached_)
      if (a->caps_.dwCaps2 & DDSCAPS2_MIPMAPSUBLEVEL) chain.push_back(a);
  }
  for (DirectDrawSurfaceImpl* level : chain) level->Restore();
  return DD_OK;
}

// ---- Locks ----------------------------------------------------------------------------

HRESULT DirectDrawSurfaceImpl::LockRect(const RECT* rect, BYTE** memory) {
  // Queued draws may target this memory, so they are finished before a caller sees it. The caller
  // must hold mutex_, because lockCount_ and lockedPointer_ change below.
  d3d7raster::FlushQueuedDraws();
  if (lost_) return DDERR_SURFACELOST;
  if (dc_) return DDERR_SURFACEBUSY;
  BYTE* p = memory_.data();
  if (rect) {
    RECT bounds{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    if (Empty(*rect) || !Contains(bounds, *rect)) return DDERR_INVALIDRECT;
    if (format_.kind == SurfaceFormat::Kind::Compressed) {
      // A compressed rectangle is addressed by block: left 8 and top 4, with a pitch of 64 and 16
      // bytes per block, give 1 * 64 + 2 * 16 = 96. Edges inside a block round down to its start.
      p += static_cast<size_t>(rect->top / 4) * pitch_ + static_cast<size_t>(rect->left / 4) * format_.blockBytes;
    } else {
      p += static_cast<size_t>(rect->top) * pitch_ + static_cast<size_t>(rect->left) * format_.bytesPerPixel;
    }
  }
  // Locks add up. A second one succeeds, and blits and device contexts stay refused until each has
  // been matched by an Unlock.
  ++lockCount_;
  lockedPointer_ = p;
  *memory = p;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD, HANDLE) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  BYTE* memory = nullptr;
  HRESULT hr = LockRect(rect, &memory);
  // The description is written after the lock succeeded, so a failed call leaves the caller's
  // structure untouched.
  if (FAILED(hr)) return hr;
  FillDescription(desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  // What goes into lpSurface is built from the registration token, not from the address LockRect
  // returned; that address is kept in lockedPointer_.
  desc->lpSurface = SurfaceMemoryRef::FromToken(memoryToken_);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD, HANDLE) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  DDSURFACEDESC2 full;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    BYTE* memory = nullptr;
    HRESULT hr = LockRect(rect, &memory);
    if (FAILED(hr)) return hr;
    FillDescription(&full);
    full.dwFlags |= DDSD_LPSURFACE;
    full.lpSurface = SurfaceMemoryRef::FromToken(memoryToken_);
  }
  ToOldDescription(full, desc);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::Unlock(LPRECT) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (lockCount_ == 0) return DDERR_NOTLOCKED;
  --lockCount_;
  // Nothing records whether the holder wrote any pixels, so each unlock counts as a change.
  ++uniqueness_;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::Unlock(LPVOID) {
  // The cast picks the LPRECT overload; a plain nullptr would fit both overloads and not compile.
  return Unlock(static_cast<LPRECT>(nullptr));
}

// Succeeds without doing anything, since the pixels sit in ordinary process memory.
HRESULT DirectDrawSurfaceImpl::PageLock(DWORD) {
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::PageUnlock(DWORD) {
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::SetSurfaceDesc(LPDDSURFACEDESC2 desc, DWORD) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  // Surfaces keep the memory they were made with.
  return DDERR_UNSUPPORTED;
}

HRESULT DirectDrawSurfaceImpl::GetUniquenessValue(LPDWORD value) {
  // The value moves on after an unlock, a finished blit, the end of a device context and the
  // restoring of a lost surface. A caller that remembers it can tell whether a copy of the pixels
  // is out of date.
  if (!value) return DDERR_INVALIDPARAMS;
  *value = uniqueness_;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::ChangeUniquenessValue() {
  ++uniqueness_;
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetDDInterface(LPVOID* dd) {
  if (!dd) return DDERR_INVALIDPARAMS;
  owner_->AddRef();
  *dd = owner_->AsDirectDraw7();
  return DD_OK;
}

// ---- Blits ----------------------------------------------------------------------------

namespace {

// Where a blit writes: a view of pixels, the clip rectangles in the destination's own
// coordinates, and the shift from those coordinates to the view's.
struct BlitTarget {
  PixelView view;
  std::vector<RECT> clips;
  // Added to a destination coordinate to get the position in the view. With a window's client area
  // at (100, 50) the shift is (-100, -50), so screen x 130 lands in image column 30. It stays zero
  // when the surface's own memory is the target.
  POINT shift{0, 0};
};

// Reads source pixels, decoding compressed blocks as needed.
class SourceReader {
 public:
  // Memory is passed separately from the surface because a blit within one surface reads from a
  // snapshot. Both must outlive the reader. For compressed sources the converter and bytes_ stay
  // at their defaults, so Raw is meant for uncompressed ones.
  SourceReader(const DirectDrawSurfaceImpl& s, const BYTE* memory) : s_(s), memory_(memory) {
    if (s.Format().kind != SurfaceFormat::Kind::Compressed) {
      conv_ = s.Format().Converter();
      bytes_ = s.Format().bytesPerPixel;
    }
  }
  bool compressed() const { return s_.Format().kind == SurfaceFormat::Kind::Compressed; }
  DWORD Raw(int x, int y) const {
    return ReadPixelBytes(memory_ + static_cast<size_t>(y) * s_.Pitch() + static_cast<size_t>(x) * bytes_, bytes_);
  }
  DWORD Argb(int x, int y) {
    if (!compressed()) return conv_.ToArgb(Raw(x, y));
    int bx = x / 4, by = y / 4;
    // Neighbouring pixels mostly share a block, so the last decoded one is kept and a row costs
    // about one decode per four pixels.
    if (bx != cachedX_ || by != cachedY_) {
      const BYTE* block = memory_ + static_cast<size_t>(by) * s_.Pitch() + static_cast<size_t>(bx) * s_.Format().blockBytes;
      DecodeCompressedBlock(s_.Format().ddpf.dwFourCC, block, cache_);
      cachedX_ = bx;
      cachedY_ = by;
    }
    // The low two bits of each coordinate select the pixel in its block: (6, 5) lies in block (1,
    // 1) at index 1 * 4 + 2 = 6.
    return cache_[(y & 3) * 4 + (x & 3)];
  }
  const PixelConverter& converter() const { return conv_; }

 private:
  const DirectDrawSurfaceImpl& s_;
  const BYTE* memory_;
  PixelConverter conv_;
  int bytes_ = 0;
  DWORD cache_[16] = {};
  // No block has index -1, so the first read is sure to decode.
  int cachedX_ = -1;
  int cachedY_ = -1;
};

}  // namespace

// Does the work for the Blt and BltFast variants. It checks the flags, finds the target and its
// clips, takes the locks in a fixed order, then fills or copies clip by clip. A null rectangle
// stands for the whole surface.
HRESULT DirectDrawSurfaceImpl::BltImpl(const RECT* destRect, DirectDrawSurfaceImpl* source, const RECT* sourceRect,
                                       DWORD flags, const DDBLTFX* fx) {
  // Pending draws may still write to either surface, so they are finished first, before this
  // method takes a lock.
  d3d7raster::FlushQueuedDraws();
  constexpr DWORD kUnsupported = 0x1FFu /* alpha blending */ | DDBLT_DDFX | DDBLT_DDROPS | DDBLT_ROTATIONANGLE |
                                 DDBLT_ZBUFFER;
  if (flags & kUnsupported) return DDERR_UNSUPPORTED;
  if (fx && fx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
  bool fill = (flags & (DDBLT_COLORFILL | DDBLT_DEPTHFILL)) != 0;
  // These flags read their values from fx, so it must be there; the lines below rely on this check
  // when they use it.
  if ((fill || (flags & (DDBLT_ROP | DDBLT_KEYSRCOVERRIDE | DDBLT_KEYDESTOVERRIDE))) && !fx) return DDERR_INVALIDPARAMS;
  if ((flags & DDBLT_ROP) && fx->dwROP != SRCCOPY) return DDERR_UNSUPPORTED;
  if (!fill && !source) return DDERR_INVALIDPARAMS;
  // A fill ignores its source entirely, so a lost source does not stop it.
  if (lost_ || (source && !fill && source->lost_)) return DDERR_SURFACELOST;

  // The destination rectangle in the surface's own coordinates (screen ones for the primary).
  RECT whole{0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
  RECT dest = destRect ? *destRect : whole;
  if (Inverted(dest)) return DDERR_INVALIDRECT;
  // An empty destination succeeds and changes nothing, and this is decided before any source
  // rectangle is looked at.
  if (Empty(dest)) return DD_OK;

  // Where the pixels go.
  BlitTarget target;
  std::shared_ptr<WindowImage> window;
  std::vector<RECT> clipperRects;
  bool clipped = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (clipper_) {
      DirectDrawClipperImpl* c = DirectDrawClipperImpl::From(clipper_.Get());
      if (c && c->Window() && IsPrimary()) {
        window = FindWindowImage(c->Window());
        // Set even when the window has no image. clipperRects then stays empty, there is nothing
        // to draw to, and the blit succeeds without writing. A window clipper on a surface other
        // than the primary has no effect here.
        clipped = true;
        if (window) clipperRects.push_back(window->ClientRectOnScreen());
      } else if (c && !c->Window()) {
        clipped = c->ClipRects(&clipperRects);
      }
    }
  }

  // Locking is deferred because the branch below decides which of the two surfaces comes first.
  // The clipper was read in a shorter lock above, since mutex_ cannot be taken twice.
  std::unique_lock<std::mutex> destLock(mutex_, std::defer_lock);
  std::unique_lock<std::mutex> sourceLock;
  if (source && source != this && !fill) {
    // One order for every pair, so that two blits in opposite directions cannot deadlock.
    if (source < this) {
      sourceLock = std::unique_lock<std::mutex>(source->mutex_);
      destLock.lock();
    } else {
      destLock.lock();
      sourceLock = std::unique_lock<std::mutex>(source->mutex_);
    }
  } else {
    destLock.lock();
  }
  // Checked once the locks are held, so no lock or device context can start between this test and
  // the writing.
  if (dc_ || lockCount_) return DDERR_SURFACEBUSY;
  if (source && source != this && !fill && (source->dc_ || source->lockCount_)) return DDERR_SURFACEBUSY;

  // A window's image is taken after the surfaces, the order every other path uses too.
  std::unique_lock<std::mutex> windowLock;
  if (window) {
    windowLock = std::unique_lock<std::mutex>(window->Mutex());
    target.view = window->View();
    const RECT& client = clipperRects.front();
    target.shift = POINT{-client.left, -client.top};
    // The image may not have caught up with a new size yet.
    RECT imageArea{client.left, client.top, client.left + target.view.width, client.top + target.view.height};
    target.clips.push_back(Intersect(client, imageArea));
  } else {
    target.view = View();
    if (clipped) {
      // Clips are cut to the surface, so a destination that sticks out is trimmed when there is a
      // clipper. Without one it is refused instead.
      for (const RECT& r : clipperRects) target.clips.push_back(Intersect(r, whole));
    } else {
      // Without a clipper the rectangle must lie on the surface.
      if (!Contains(whole, dest)) return DDERR_INVALIDRECT;
      target.clips.push_back(whole);
    }
  }

  // Collects the parts really touched, in destination coordinates, for the invalidation at the
  // end.
  std::vector<RECT> written;
  const PixelConverter destConv = PixelConverter(target.view.masks);
  const int destBytes = destConv.BytesPerPixel();
  const DWORD destDefined = destConv.DefinedBits();

  if (fill) {
    if (flags & DDBLT_COLORFILL) {
      if (format_.kind != SurfaceFormat::Kind::Rgb) return DDERR_UNSUPPORTED;
    } else if (format_.kind != SurfaceFormat::Kind::ZBuffer) {
      return DDERR_UNSUPPORTED;
    }
    // The value is a raw pixel and is written without conversion. dwFillColor shares its storage
    // with dwFillDepth, so one read serves both kinds of fill.
    DWORD value = fx->dwFillColor;
    for (const RECT& clip : target.clips) {
      RECT r = Intersect(dest, clip);
      if (Empty(r)) continue;
      for (LONG y = r.top; y < r.bottom; ++y) {
        BYTE* row = target.view.Row(y + target.shift.y);
        for (LONG x = r.left; x < r.right; ++x)
          WritePixelBytes(row + static_cast<size_t>(x + target.shift.x) * destBytes, destBytes, value);
      }
      written.push_back(r);
    }
  } else {
    RECT sourceWhole{0, 0, static_cast<LONG>(source->width_), static_cast<LONG>(source->height_)};
    RECT src = sourceRect ? *sourceRect : sourceWhole;
    // The source rectangle is not clipped: it has to lie wholly on the source, or the reads below
    // would run past its memory.
    if (Inverted(src) || !Contains(sourceWhole, src)) return DDERR_INVALIDRECT;
    if (Empty(src)) return DD_OK;

    bool useSrcKey = (flags & (DDBLT_KEYSRC | DDBLT_KEYSRCOVERRIDE)) != 0;
    DDCOLORKEY srcKey{};
    // An override key from fx wins over the key stored in the source. DDBLT_KEYSRC alone needs a
    // stored key and fails without one.
    if (flags & DDBLT_KEYSRCOVERRIDE) {
      srcKey = fx->ddckSrcColorkey;
    } else if (flags & DDBLT_KEYSRC) {
      if (!(source->colorKeyFlags_ & DDCKEY_SRCBLT)) return DDERR_NOCOLORKEY;
      srcKey = source->srcKey_;
    }
    bool useDestKey = (flags & (DDBLT_KEYDEST | DDBLT_KEYDESTOVERRIDE)) != 0;
    DDCOLORKEY destKey{};
    if (flags & DDBLT_KEYDESTOVERRIDE) {
      destKey = fx->ddckDestColorkey;
    } else if (flags & DDBLT_KEYDEST) {
      // The stored destination key belongs to this surface, while the source key above comes from
      // the other one.
      if (!(colorKeyFlags_ & DDCKEY_DESTBLT)) return DDERR_NOCOLORKEY;
      destKey = destKey_;
    }

    using Kind = SurfaceFormat::Kind;
    Kind sk = source->format_.kind, dk = format_.kind;
    if (window) dk = Kind::Rgb;
    LONG dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    LONG sw = src.right - src.left, sh = src.bottom - src.top;
    bool stretch = dw != sw || dh != sh;

    // A blit within one surface reads from a copy, so overlapping rectangles come out right.
    std::vector<BYTE> snapshot;
    const BYTE* sourceMemory = source->memory_.data();
    if (source == this && !window) {
      // Copies the whole memory, not just the rectangle, so offsets and pitch stay valid for both.
      snapshot = memory_;
      sourceMemory = snapshot.data();
    }

    if (dk == Kind::Compressed || sk == Kind::Compressed) {
      if (dk == Kind::Compressed) {
        // Blocks are copied as they are: one format, no scaling, keys or clipping, whole blocks.
        if (sk != Kind::Compressed || source->format_.ddpf.dwFourCC != format_.ddpf.dwFourCC || stretch ||
            useSrcKey || useDestKey || clipped)
          return DDERR_UNSUPPORTEDFORMAT;
        // An edge must fall on a multiple of 4 or on the surface's own edge. On a surface 10 wide,
        // right edges 8 and 10 pass and 9 does not, because it would split a block.
        auto aligned = [](const RECT& r, DWORD w, DWORD h) {
          return r.left % 4 == 0 && r.top % 4 == 0 && (r.right % 4 == 0 || static_cast<DWORD>(r.right) == w) &&
                 (r.bottom % 4 == 0 || static_cast<DWORD>(r.bottom) == h);
        };
        if (!aligned(src, source->width_, source->height_) || !aligned(dest, width_, height_))
          return DDERR_INVALIDRECT;
        // Rounds up so that a partial block at the surface edge is copied too: 10 pixels take 3
        // blocks.
        LONG blocksWide = (sw + 3) / 4, blocksHigh = (sh + 3) / 4;
        int bb = format_.blockBytes;
        for (LONG by = 0; by < blocksHigh; ++by) {
          const BYTE* in = sourceMemory + static_cast<size_t>(src.top / 4 + by) * source->pitch_ +
                           static_cast<size_t>(src.left / 4) * bb;
          BYTE* out = memory_.data() + static_cast<size_t>(dest.top / 4 + by) * pitch_ +
                      static_cast<size_t>(dest.left / 4) * bb;
          std::memmove(out, in, static_cast<size_t>(blocksWide) * bb);
        }
        written.push_back(dest);
        // This path returns by itself, so it raises the counter here. It cannot involve a window,
        // since the kind was set to Rgb for that case.
        ++uniqueness_;
        return DD_OK;
      }
      if (dk != Kind::Rgb) return DDERR_UNSUPPORTEDFORMAT;
    } else if ((sk == Kind::ZBuffer) != (dk == Kind::ZBuffer)) {
      return DDERR_UNSUPPORTEDFORMAT;
    }

    SourceReader reader(*source, sourceMemory);
    // With equal masks the pixel values can be moved as they are, with no detour through ARGB.
    const bool sameFormat = !reader.compressed() && source->format_.masks == target.view.masks;
    const DWORD srcDefined = reader.compressed() ? 0xFFFFFFFFu : reader.converter().DefinedBits();
    for (const RECT& clip : target.clips) {
      // Cuts the destination down to this clip, while positions and scale below are still measured
      // from 'dest'. A clip thus hides part of the picture without shifting or rescaling the rest.
      RECT r = Intersect(dest, clip);
      if (Empty(r)) continue;
      written.push_back(r);
      for (LONG y = r.top; y < r.bottom; ++y) {
        // Samples at the centre of each destination row. Shrinking 4 rows to 2 reads rows 1 and 3;
        // growing 2 to 4 reads 0, 0, 1, 1; equal heights give each row itself. The result stays
        // below sh, and the 64-bit arithmetic keeps the product from overflowing.
        LONG sy = src.top + static_cast<LONG>((2LL * (y - dest.top) + 1) * sh / (2LL * dh));
        BYTE* row = target.view.Row(y + target.shift.y);
        if (sameFormat && !stretch && !useSrcKey && !useDestKey) {
          // Whole rows can be moved at once when nothing has to be decided per pixel. The source
          // start moves along with the clip: if 10 columns are cut off on the left, 10 source
          // pixels are skipped.
          const BYTE* in = sourceMemory + static_cast<size_t>(sy) * source->pitch_ +
                           static_cast<size_t>(src.left + (r.left - dest.left)) * destBytes;
          std::memmove(row + static_cast<size_t>(r.left + target.shift.x) * destBytes, in,
                       static_cast<size_t>(r.right - r.left) * destBytes);
          continue;
        }
        for (LONG x = r.left; x < r.right; ++x) {
          LONG sx = src.left + static_cast<LONG>((2LL * (x - dest.left) + 1) * sw / (2LL * dw));
          DWORD pixel;
          if (reader.compressed()) {
            DWORD argb = reader.Argb(sx, sy);
            // For compressed sources the key is compared with the decoded ARGB value, alpha
            // included, because blocks have no raw pixel value to compare.
            if (useSrcKey && KeyMatches(argb, srcKey, srcDefined)) continue;
            pixel = destConv.FromArgb(argb);
          } else {
            DWORD raw = reader.Raw(sx, sy);
            // The key is tested on the raw value, before conversion, since it is given in the
            // source's format.
            if (useSrcKey && KeyMatches(raw, srcKey, srcDefined)) continue;
            pixel = sameFormat ? raw : destConv.FromArgb(reader.converter().ToArgb(raw));
          }
          BYTE* at = row + static_cast<size_t>(x + target.shift.x) * destBytes;
          // The two keys work in opposite ways: a source match skips the pixel, while a
          // destination key lets it be written just where the existing pixel matches.
          if (useDestKey && !KeyMatches(ReadPixelBytes(at, destBytes), destKey, destDefined)) continue;
          WritePixelBytes(at, destBytes, pixel);
        }
      }
    }
  }
  // Raised even when clipping left nothing to write.
  ++uniqueness_;
  if (window) {
    // The locks are dropped before Invalidate, so the window's code runs with none of them held.
    // The rectangles are shifted into image coordinates on the way.
    windowLock.unlock();
    destLock.unlock();
    if (sourceLock.owns_lock()) sourceLock.unlock();
    for (RECT r : written)
      window->Invalidate(RECT{r.left + target.shift.x, r.top + target.shift.y, r.right + target.shift.x,
                              r.bottom + target.shift.y});
  }
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags,
                                   LPDDBLTFX fx) {
  // Without this test a foreign source would turn into null and look like no source at all, which
  // a fill accepts.
  if (source && !From(source)) return DDERR_INVALIDOBJECT;
  return BltImpl(destRect, From(source), sourceRect, flags, fx);
}

HRESULT DirectDrawSurfaceImpl::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                                   LPDDBLTFX fx) {
  if (source && !From(source)) return DDERR_INVALIDOBJECT;
  return BltImpl(destRect, From(source), sourceRect, flags, fx);
}

HRESULT DirectDrawSurfaceImpl::BltBatch(LPVOID, DWORD, DWORD) {
  return DDERR_UNSUPPORTED;
}

HRESULT DirectDrawSurfaceImpl::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect,
                                       DWORD flags) {
  DirectDrawSurfaceImpl* s = From(source);
  if (!s) return DDERR_INVALIDPARAMS;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // BltFast takes no part in clipping, so a surface with a clipper is refused outright.
    if (clipper_) return DDERR_BLTFASTCANTCLIP;
  }
  RECT src = sourceRect ? *sourceRect : RECT{0, 0, static_cast<LONG>(s->width_), static_cast<LONG>(s->height_)};
  if (Inverted(src)) return DDERR_INVALIDRECT;
  // Bounds the unsigned coordinates before they are cast to LONG; a negative value passed as DWORD
  // is huge and is stopped here.
  if (x > kMaxSurfaceSide || y > kMaxSurfaceSide) return DDERR_INVALIDRECT;
  // The destination takes the source's size, so this call does not stretch. A 32x16 source at (10,
  // 20) covers (10, 20) to (42, 36), and BltImpl refuses it if it leaves the surface.
  RECT dest{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + (src.right - src.left),
            static_cast<LONG>(y) + (src.bottom - src.top)};
  DWORD bltFlags = 0;
  if (flags & DDBLTFAST_SRCCOLORKEY) bltFlags |= DDBLT_KEYSRC;
  if (flags & DDBLTFAST_DESTCOLORKEY) bltFlags |= DDBLT_KEYDEST;
  return BltImpl(&dest, s, &src, bltFlags, nullptr);
}

HRESULT DirectDrawSurfaceImpl::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source, LPRECT sourceRect,
                                       DWORD flags) {
  DirectDrawSurfaceImpl* s = From(source);
  // A null and a foreign source both arrive as null in the other overload, which answers
  // DDERR_INVALIDPARAMS.
  return BltFast(x, y, s ? s->AsSurface7() : nullptr, sourceRect, flags);
}

// Create refuses flipping chains, so there is no back buffer to flip to.
HRESULT DirectDrawSurfaceImpl::Flip(LPDIRECTDRAWSURFACE7, DWORD) {
  return DDERR_NOTFLIPPABLE;
}

HRESULT DirectDrawSurfaceImpl::GetBltStatus(DWORD flags) {
  // Blits finish before they return.
  if (flags != DDGBS_CANBLT && flags != DDGBS_ISBLTDONE) return DDERR_INVALIDPARAMS;
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT DirectDrawSurfaceImpl::GetFlipStatus(DWORD flags) {
  if (flags != DDGFS_CANFLIP && flags != DDGFS_ISFLIPDONE) return DDERR_INVALIDPARAMS;
  return DDERR_NOTFLIPPABLE;
}

// ---- Attached surfaces ----------------------------------------------------------------

HRESULT DirectDrawSurfaceImpl::AttachImpl(DirectDrawSurfaceImpl* surface) {
  if (!surface) return DDERR_INVALIDPARAMS;
  if (surface == this) return DDERR_CANNOTATTACHSURFACE;
  if (lost_) return DDERR_SURFACELOST;
  // Only a z-buffer of the same size attaches, to a surface that is not one itself.
  if (!(surface->Caps() & DDSCAPS_ZBUFFER) || (Caps() & DDSCAPS_ZBUFFER) || surface->width_ != width_ ||
      surface->height_ != height_)
    return DDERR_CANNOTATTACHSURFACE;
  std::lock_guard<std::mutex> lock(mutex_);
  for (DirectDrawSurfaceImpl* a : attached_) {
    if (a == surface) return DDERR_SURFACEALREADYATTACHED;
    // One z-buffer per surface; a different one has to be detached first. Mip levels in the same
    // list do not get in the way.
    if (a->Caps() & DDSCAPS_ZBUFFER) return DDERR_CANNOTATTACHSURFACE;
  }
  // This reference belongs to attached_ and is given back by DetachImpl or by the destructor.
  surface->AddRef();
  attached_.push_back(surface);
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::DetachImpl(DirectDrawSurfaceImpl* surface) {
  // Surfaces are taken off the list under the lock and released after it. A Release may destroy
  // the surface, and its destructor flushes draws and takes other locks.
  std::vector<DirectDrawSurfaceImpl*> released;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (surface) {
      auto it = std::find(attached_.begin(), attached_.end(), surface);
      if (it == attached_.end()) return DDERR_SURFACENOTATTACHED;
      // Levels made by Create stay with their parent for life.
      if (surface->caps_.dwCaps2 & DDSCAPS2_MIPMAPSUBLEVEL) return DDERR_CANNOTDETACHSURFACE;
      released.push_back(surface);
      attached_.erase(it);
    } else {
      // Null detaches everything that was attached explicitly.
      for (auto it = attached_.begin(); it != attached_.end();) {
        if ((*it)->caps_.dwCaps2 & DDSCAPS2_MIPMAPSUBLEVEL) {
          ++it;
        } else {
          released.push_back(*it);
          it = attached_.erase(it);
        }
      }
    }
  }
  for (DirectDrawSurfaceImpl* s : released) s->Release();
  return DD_OK;
}

HRESULT DirectDrawSurfaceImpl::FindAttached(DWORD caps, DirectDrawSurfaceImpl** out) {
  *out = nullptr;
  if (lost_) return DDERR_SURFACELOST;
  std::lock_guard<std::mutex> lock(mutex_);
  for (DirectDrawSurfaceImpl* a : attached_) {
    // Every requested bit must be present, extra ones do not matter, and the first match in list
    // order wins. A request of 0 therefore matches the first attached surface.
    if ((a->caps_.dwCaps & caps) == caps) {
      a->AddRef();
      *out = a;
      return DD_OK;
    }
  }
  return DDERR_NOTFOUND;
}

HRESULT DirectDrawSurfaceImpl::AddAttachedSurface(LPDIRECTDRAWSURFACE7 surface) {
  // A null and a foreign surface both become null, and AttachImpl refuses that.
  return AttachImpl(From(surface));
}

HRESULT DirectDrawSurfaceImpl::AddAttachedSurface(LPDIRECTDRAWSURFACE surface) {
  return AttachImpl(From(surface));
}

HRESULT DirectDrawSurfaceImpl::DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE7 surface) {
  // Null has a meaning of its own in DetachImpl, namely to detach everything. A foreign surface
  // must be caught here, or it would turn into that request.
  if (surface && !From(surface)) return DDERR_INVALIDOBJECT;
  return DetachImpl(From(surface));
}

HRESULT DirectDrawSurfaceImpl::DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE surface) {
  if (surface && !From(surface)) return DDERR_INVALIDOBJECT;
  return DetachImpl(From(surface));
}

HRESULT DirectDrawSurfaceImpl::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) {
  if (!caps || !surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  DirectDrawSurfaceImpl* found = nullptr;
  HRESULT hr = FindAttached(caps->dwCaps, &found);
  // FindAttached has already added the reference, and it passes to the caller along with the
  // pointer.
  if (SUCCEEDED(hr)) *surface = found->AsSurface7();
  return hr;
}

HRESULT DirectDrawSurfaceImpl::GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* surface) {
  if (!caps || !surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  DirectDrawSurfaceImpl* found = nullptr;
  HRESULT hr = FindAttached(caps->dwCaps, &found);
  if (SUCCEEDED(hr)) *surface = found->AsSurface();
  return hr;
}

HRESULT DirectDrawSurfaceImpl::EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK7 callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  std::vector<DirectDrawSurfaceImpl*> list;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (DirectDrawSurfaceImpl* a : attached_) {
      // The list is copied with a reference for each entry, so the callback can run without the
      // lock and may attach or detach surfaces while the walk goes on.
      a->AddRef();
      list.push_back(a);
    }
  }
  bool go = true;
  for (DirectDrawSurfaceImpl* a : list) {
    // After a cancel the loop still runs to the end, to give back the references of the surfaces
    // that were not handed over.
    if (!go) {
      a->Release();
      continue;
    }
    DDSURFACEDESC2 desc;
    // GetSurfaceDesc checks this field and would refuse the call without it.
    desc.dwSize = sizeof(desc);
    a->GetSurfaceDesc(&desc);
    // The callback owns the reference it is given.
    go = callback(a->AsSurface7(), &desc, context) != DDENUMRET_CANCEL;
  }
  return DD_OK;
}

// ---- Device contexts ------------------------------------------------------------------

HRESULT DirectDrawSurfaceImpl::GetDC(HDC* dc) {
  if (!dc) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  if (lost_) return DDERR_SURFACELOST;
  if (format_.kind != SurfaceFormat::Kind::Rgb) return DDERR_CANTCREATEDC;
  std::shared_ptr<WindowImage> window;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // One context at a time, and none during a lock; LockRect and BltImpl check dc_ in return.
    if (dc_) return DDERR_DCALREADYCREATED;
    if (lockCount_) return DDERR_SURFACEBUSY;
    // A primary without a clipper window, or whose window has no image, gets a context on its own
    // memory instead.
    HWND hwnd = IsPrimary() ? ClipperWindow() : nullptr;
    if (hwnd) window = FindWindowImage(hwnd);
    PixelView view = View();
    POINT origin{0, 0};
    std::shared_ptr<const void> pixels;
    if (window) {
      // The primary's context draws in screen coordinates into the window's image.
      RECT client = window->ClientRectOnScreen();
      view = window->PinnedView(&pixels);
      origin = POINT{-client.left, -client.top};
    }
    // The callback captures 'window' and 'pixels' so that the image's memory lives as long as the
    // context drawing into it. It locks mutex_, which is held here, so it must not run before this
    // call is over.
    dc_ = CreatePixelDeviceContext(view, origin, [this, window, pixels]() {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        dc_ = nullptr;
        ++uniqueness_;
      }
      // The whole image is invalidated, since nothing records what was drawn through the context.
      // It happens after the inner block, with mutex_ free again.
      if (window) window->Invalidate(RECT{0, 0, window->Width(), window->Height()});
    });
    *dc = dc_;
  }
  return *dc ? DD_OK : DDERR_CANTCREATEDC;
}

HRESULT DirectDrawSurfaceImpl::ReleaseDC(HDC dc) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Accepts just the context this surface gave out.
    if (!dc || dc != dc_) return DDERR_NODC;
  }
  // Runs outside the lock because the callback from GetDC takes mutex_ itself. That callback is
  // also what clears dc_ and makes the surface usable for locks and blits again.
  DeleteDC(dc);
  return DD_OK;
}
