// The DirectDraw object, its creation and enumeration, clippers and palettes.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/dx/DDrawImpl.h"
#include "platform/dx/WindowImage.h"
#include "platform/win32/Gdi.h"

namespace {

// Guards both the live surface table and g_nextToken. As a function-local static it is built on
// first use, so it works even when a surface is registered during static initialisation elsewhere.
std::mutex& LiveMutex() {
  static std::mutex m;
  return m;
}
// Maps each token to its surface without owning it. A surface has to be unregistered before it is
// destroyed, or lookups and walks would reach a dead object.
std::map<DWORD, DirectDrawSurfaceImpl*>& Live() {
  static std::map<DWORD, DirectDrawSurfaceImpl*> live;
  return live;
}
// The last token handed out. Zero is never issued, because SurfaceMemoryRef uses it for "no
// surface".
DWORD g_nextToken = 0;

// Null until RegisterDirect3DInterfaceMaker is called; until then QueryInterface offers only the
// interfaces of DirectDraw itself. No lock covers this pointer, so registration belongs before any
// concurrent query.
Direct3DInterfaceMaker& Maker() {
  static Direct3DInterfaceMaker maker = nullptr;
  return maker;
}

// A null pointer and GUID_NULL both select the default display driver; any other GUID makes the
// create functions fail.
bool IsKnownNonNullDriver(const GUID* guid) {
  return guid && *guid != GUID_NULL;
}

}  // namespace

// The loop matters once the counter wraps: after 0xFFFFFFFF it skips 0, then any token still held
// by a long-lived surface, so a new surface never takes over another's entry.
void RegisterLiveSurface(DirectDrawSurfaceImpl* surface, DWORD* token) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  do {
    ++g_nextToken;
  } while (g_nextToken == 0 || Live().count(g_nextToken));
  *token = g_nextToken;
  Live()[*token] = surface;
}

// Only the token is needed. From here on a SurfaceMemoryRef holding it yields null, until the
// counter wraps and the number is issued again.
void UnregisterLiveSurface(DirectDrawSurfaceImpl*, DWORD token) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  Live().erase(token);
}

// A null owner visits all surfaces. The callback runs with the live mutex held, and std::mutex is
// not recursive, so f must not create or destroy a surface, or call SurfaceMemoryRef::Get, on the
// same thread.
void ForEachLiveSurface(DirectDrawImpl* owner, const std::function<void(DirectDrawSurfaceImpl*)>& f) {
  std::lock_guard<std::mutex> lock(LiveMutex());
  for (auto& [token, surface] : Live())
    if (!owner || surface->Owner() == owner) f(surface);
}

// Goes through the token instead of a stored pointer, so a reference that outlives its surface
// gives null rather than a dangling address. The mutex covers the lookup and the LockedPointer
// call, not the caller's later use of the memory.
void* SurfaceMemoryRef::Get() const {
  if (token_ == 0) return nullptr;
  std::lock_guard<std::mutex> lock(LiveMutex());
  auto it = Live().find(token_);
  return it == Live().end() ? nullptr : it->second->LockedPointer();
}

void RegisterDirect3DInterfaceMaker(Direct3DInterfaceMaker maker) {
  Maker() = maker;
}

void LoseAllDirectDrawSurfaces() {
  ForEachLiveSurface(nullptr, [](DirectDrawSurfaceImpl* s) { s->SetLost(true); });
}

void LoseDirectDrawSurface(IDirectDrawSurface7* surface) {
  if (DirectDrawSurfaceImpl* s = DirectDrawSurfaceImpl::From(surface)) s->SetLost(true);
}

// ---- DirectDraw object ----------------------------------------------------------------

DirectDrawImpl* DirectDrawImpl::Create() {
  // The create functions hand the object out without calling AddRef, so the count it starts with
  // is the caller's own reference.
  return new DirectDrawImpl();
}

HRESULT DirectDrawImpl::QueryInterface(REFIID riid, LPVOID* ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = nullptr;
  // The casts are needed because the result is stored as void*: the pointer must address the base
  // of the requested interface, which may lie at a different address from the object itself.
  if (riid == IID_IUnknown || riid == IID_IDirectDraw7) {
    *ppvObj = static_cast<IDirectDraw7*>(this);
  } else if (riid == IID_IDirectDraw) {
    *ppvObj = static_cast<IDirectDraw*>(this);
  } else if (Maker()) {
    // Returns directly, past the AddRef below, so the maker is responsible for the reference on
    // whatever it puts in ppvObj.
    return Maker()(static_cast<IDirectDraw7*>(this), riid, ppvObj);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG DirectDrawImpl::AddRef() {
  return refs_.AddRefCount();
}

ULONG DirectDrawImpl::Release() { return refs_.Release([this] { delete this; }); }

HRESULT DirectDrawImpl::Compact() {
  return DD_OK;
}

HRESULT DirectDrawImpl::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) {
  return DirectDrawCreateClipper(flags, clipper, outer);
}

HRESULT DirectDrawImpl::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                      IUnknown* outer) {
  if (!palette || !entries) return DDERR_INVALIDPARAMS;
  *palette = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // At least one size flag is required, since PaletteSize would otherwise fall back to 2 entries.
  // The caller's array must hold as many entries as PaletteSize gives for the flags.
  if (!(flags & (DDPCAPS_1BIT | DDPCAPS_2BIT | DDPCAPS_4BIT | DDPCAPS_8BIT))) return DDERR_INVALIDPARAMS;
  *palette = new DirectDrawPaletteImpl(flags, entries);
  return DD_OK;
}

HRESULT DirectDrawImpl::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface, IUnknown* outer) {
  if (!surface) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  if (outer) return CLASS_E_NOAGGREGATION;
  DirectDrawSurfaceImpl* created = nullptr;
  HRESULT hr = DirectDrawSurfaceImpl::Create(this, *desc, &created);
  // The output was cleared at the start and is set only on success, so a failed creation leaves
  // the caller with null.
  if (SUCCEEDED(hr)) *surface = created->AsSurface7();
  return hr;
}

namespace {

void DescribeDesktopMode(DDSURFACEDESC2* desc) {
  DesktopDisplayMode mode = GetDesktopDisplayMode();
  SurfaceFormat format = SurfaceFormat::FromMasks(DesktopPixelMasks());
  std::memset(desc, 0, sizeof(*desc));
  desc->dwSize = sizeof(DDSURFACEDESC2);
  desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
  desc->dwWidth = static_cast<DWORD>(mode.width);
  desc->dwHeight = static_cast<DWORD>(mode.height);
  // Bytes per row without padding: a desktop 1920 pixels wide at 32 bits gives 1920 * 4 = 7680.
  // The refresh rate below is a fixed figure, not a measured one.
  desc->lPitch = mode.width * (mode.bitsPerPixel / 8);
  desc->dwRefreshRate = 60;
  desc->ddpfPixelFormat = format.ddpf;
}

}  // namespace

HRESULT DirectDrawImpl::EnumDisplayModes(DWORD, LPDDSURFACEDESC2 filter, LPVOID context,
                                         LPDDENUMMODESCALLBACK2 callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  // The desktop's mode is the one mode there is.
  DDSURFACEDESC2 mode;
  DescribeDesktopMode(&mode);
  // A filter that doesn't match is no error: the call succeeds without invoking the callback. Only
  // fields whose flags are set are compared, and for the pixel format only the bit count, not the
  // masks.
  if (filter) {
    if (filter->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.dwWidth) return DD_OK;
    if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.dwHeight) return DD_OK;
    if ((filter->dwFlags & DDSD_PIXELFORMAT) &&
        filter->ddpfPixelFormat.dwRGBBitCount != mode.ddpfPixelFormat.dwRGBBitCount)
      return DD_OK;
  }
  // The callback's wish to continue or stop is ignored, as no second mode follows.
  callback(&mode, context);
  return DD_OK;
}

HRESULT DirectDrawImpl::GetCaps(LPDDCAPS driverCaps, LPDDCAPS helCaps) {
  if (!driverCaps && !helCaps) return DDERR_INVALIDPARAMS;
  // Both sizes are checked before either structure is written, so a wrong dwSize in one leaves the
  // other untouched as well.
  for (LPDDCAPS caps : {driverCaps, helCaps}) {
    if (!caps) continue;
    if (caps->dwSize != sizeof(DDCAPS)) return DDERR_INVALIDPARAMS;
  }
  // The driver and emulation capabilities are filled identically, so a caller finds the same
  // features whichever one it consults.
  for (LPDDCAPS caps : {driverCaps, helCaps}) {
    if (!caps) continue;
    std::memset(caps, 0, sizeof(DDCAPS));
    caps->dwSize = sizeof(DDCAPS);
    caps->dwCaps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH | DDCAPS_COLORKEY | DDCAPS_CANBLTSYSMEM;
    caps->dwCaps2 = DDCAPS2_WIDESURFACES;
    caps->dwCKeyCaps = DDCKEYCAPS_SRCBLT;
    caps->dwZBufferBitDepths = 0x400;  // 16-bit depth
    caps->ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY |
                           DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER | DDSCAPS_MIPMAP |
                           DDSCAPS_COMPLEX;
    caps->ddsOldCaps.dwCaps = caps->ddsCaps.dwCaps;
  }
  return DD_OK;
}

HRESULT DirectDrawImpl::GetDisplayMode(LPDDSURFACEDESC2 desc) {
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
  DescribeDesktopMode(desc);
  return DD_OK;
}

// The requested caps are only checked for null and don't affect the answer.
HRESULT DirectDrawImpl::GetAvailableVidMem(LPDDSCAPS2 caps, LPDWORD total, LPDWORD free) {
  if (!caps) return DDERR_INVALIDPARAMS;
  // There is no video memory: every surface lives in system memory.
  if (total) *total = 0;
  if (free) *free = 0;
  return DD_OK;
}

HRESULT DirectDrawImpl::RestoreAllSurfaces() {
  // Touches only surfaces belonging to this object. Restore runs inside the walk, under the live
  // mutex, so it must keep to the limits that ForEachLiveSurface puts on its callback.
  ForEachLiveSurface(this, [](DirectDrawSurfaceImpl* s) {
    if (s->Lost()) s->Restore();
  });
  return DD_OK;
}

HRESULT DirectDrawImpl::RestoreDisplayMode() {
  return DD_OK;
}

HRESULT DirectDrawImpl::SetCooperativeLevel(HWND window, DWORD flags) {
  // Windowed use only: a full-screen exclusive mode is not offered.
  if (flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWMODEX)) return DDERR_UNSUPPORTED;
  // The refused flags are tested first, so DDSCL_NORMAL combined with DDSCL_FULLSCREEN gives
  // DDERR_UNSUPPORTED rather than being accepted as windowed. A refused call leaves the earlier
  // window and flags in place.
  if (!(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  window_ = window;
  cooperativeFlags_ = flags;
  return DD_OK;
}

// Nothing is switched: asking for the size and depth the desktop already has succeeds, and
// anything else is an invalid mode. The refresh rate and flags are not examined.
HRESULT DirectDrawImpl::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD, DWORD) {
  DesktopDisplayMode mode = GetDesktopDisplayMode();
  if (width == static_cast<DWORD>(mode.width) && height == static_cast<DWORD>(mode.height) &&
      bpp == static_cast<DWORD>(mode.bitsPerPixel))
    return DD_OK;
  return DDERR_INVALIDMODE;
}

HRESULT DirectDrawImpl::TestCooperativeLevel() {
  return DD_OK;
}

HRESULT DirectDrawImpl::WaitForVerticalBlank(DWORD, HANDLE) {
  return DD_OK;
}

// Allows one primary surface per DirectDraw object. Test and assignment share one lock, so two
// threads cannot both succeed.
bool DirectDrawImpl::ClaimPrimary(DirectDrawSurfaceImpl* surface) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (primary_) return false;
  primary_ = surface;
  return true;
}

void DirectDrawImpl::DropPrimary(DirectDrawSurfaceImpl* surface) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The comparison lets a surface that never won the claim call this without evicting the one that
  // did.
  if (primary_ == surface) primary_ = nullptr;
}

// ---- Creation and enumeration ---------------------------------------------------------

HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* dd, IUnknown* outer) {
  if (!dd) return DDERR_INVALIDPARAMS;
  *dd = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (IsKnownNonNullDriver(guid)) return DDERR_INVALIDDIRECTDRAWGUID;
  *dd = static_cast<IDirectDraw*>(DirectDrawImpl::Create());
  return DD_OK;
}

HRESULT WINAPI DirectDrawCreateEx(GUID* guid, LPVOID* dd, REFIID iid, IUnknown* outer) {
  if (!dd) return DDERR_INVALIDPARAMS;
  *dd = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  // Unlike DirectDrawCreate, which returns the older IDirectDraw, this entry point creates nothing
  // but IDirectDraw7 and refuses every other interface id.
  if (iid != IID_IDirectDraw7) return DDERR_INVALIDPARAMS;
  if (IsKnownNonNullDriver(guid)) return DDERR_INVALIDDIRECTDRAWGUID;
  *dd = static_cast<IDirectDraw7*>(DirectDrawImpl::Create());
  return DD_OK;
}

HRESULT WINAPI DirectDrawCreateClipper(DWORD, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) {
  if (!clipper) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  *clipper = new DirectDrawClipperImpl();
  return DD_OK;
}

namespace {
// Kept as writable arrays because the enumeration callbacks take non-const char pointers, which a
// string literal cannot be passed to.
char g_description[] = "Memory display driver";
char g_driverName[] = "display";
}  // namespace

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DDERR_INVALIDPARAMS;
  // The null GUID denotes the default display; passed on to DirectDrawCreate, it is accepted
  // there.
  callback(nullptr, g_description, g_driverName, context);
  return DD_OK;
}

HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD) {
  if (!callback) return DDERR_INVALIDPARAMS;
  callback(nullptr, g_description, g_driverName, context, nullptr);
  return DD_OK;
}

// ---- Clipper --------------------------------------------------------------------------

HRESULT DirectDrawClipperImpl::QueryInterface(REFIID riid, LPVOID* ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = nullptr;
  if (riid != IID_IUnknown && riid != IID_IDirectDrawClipper) return E_NOINTERFACE;
  *ppvObj = static_cast<IDirectDrawClipper*>(this);
  AddRef();
  return S_OK;
}

ULONG DirectDrawClipperImpl::AddRef() {
  return refs_.AddRefCount();
}

ULONG DirectDrawClipperImpl::Release() { return refs_.Release([this] { delete this; }); }

HWND DirectDrawClipperImpl::Window() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_;
}

// The result tells two cases apart: false means no clipping is set up, while true with an empty
// vector means nothing is visible. The second happens when a window is set but has no image, or
// when a list of zero rectangles was given. A window takes precedence over a list.
bool DirectDrawClipperImpl::ClipRects(std::vector<RECT>* rects) const {
  std::lock_guard<std::mutex> lock(mutex_);
  rects->clear();
  if (window_) {
    std::shared_ptr<WindowImage> image = FindWindowImage(window_);
    if (image) rects->push_back(image->ClientRectOnScreen());
    return true;
  }
  if (!hasList_) return false;
  *rects = list_;
  return true;
}

HRESULT DirectDrawClipperImpl::GetClipList(LPRECT rect, LPRGNDATA clipList, LPDWORD size) {
  if (!size) return DDERR_INVALIDPARAMS;
  std::vector<RECT> rects;
  if (!ClipRects(&rects)) return DDERR_NOCLIPLIST;
  std::vector<RECT> kept;
  // Each rectangle is cut to rect and dropped if nothing remains. With rect (0, 0, 100, 100), a
  // clip of (50, 50, 200, 80) becomes (50, 50, 100, 80), while (120, 0, 150, 50) ends with left
  // 120 past right 100 and goes.
  for (RECT r : rects) {
    if (rect) {
      r.left = std::max(r.left, rect->left);
      r.top = std::max(r.top, rect->top);
      r.right = std::min(r.right, rect->right);
      r.bottom = std::min(r.bottom, rect->bottom);
    }
    if (r.right > r.left && r.bottom > r.top) kept.push_back(r);
  }
  // Supports the usual two calls: one with a null clipList to learn the size, then one with a
  // buffer. Two rectangles need 32 + 2 * 16 = 64 bytes. A buffer that is too small is left
  // unwritten and the needed size is reported.
  DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + kept.size() * sizeof(RECT));
  if (!clipList) {
    *size = needed;
    return DD_OK;
  }
  if (*size < needed) {
    *size = needed;
    return DDERR_REGIONTOOSMALL;
  }
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(kept.size());
  header.nRgnSize = static_cast<DWORD>(kept.size() * sizeof(RECT));
  // Grows to the smallest rectangle around all that were kept: (0, 0, 10, 10) and (20, 5, 30, 40)
  // give (0, 0, 30, 40). It stays all zero when none were.
  RECT bound{0, 0, 0, 0};
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i == 0) {
      bound = kept[i];
    } else {
      bound.left = std::min(bound.left, kept[i].left);
      bound.top = std::min(bound.top, kept[i].top);
      bound.right = std::max(bound.right, kept[i].right);
      bound.bottom = std::max(bound.bottom, kept[i].bottom);
    }
  }
  header.rcBound = bound;
  std::memcpy(clipList, &header, sizeof(header));
  if (!kept.empty()) std::memcpy(clipList->Buffer, kept.data(), kept.size() * sizeof(RECT));
  *size = needed;
  return DD_OK;
}

HRESULT DirectDrawClipperImpl::GetHWnd(HWND* window) {
  if (!window) return DDERR_INVALIDPARAMS;
  *window = Window();
  return DD_OK;
}

HRESULT DirectDrawClipperImpl::Initialize(LPDIRECTDRAW, DWORD) {
  return DDERR_ALREADYINITIALIZED;
}

HRESULT DirectDrawClipperImpl::IsClipListChanged(BOOL* changed) {
  if (!changed) return DDERR_INVALIDPARAMS;
  *changed = FALSE;
  return DD_OK;
}

HRESULT DirectDrawClipperImpl::SetClipList(LPRGNDATA clipList, DWORD flags) {
  if (flags) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  // A clipper follows either a window or an explicit list, never both. The window has to be
  // detached with a null SetHWnd before a list is accepted.
  if (window_) return DDERR_CLIPPERISUSINGHWND;
  // Null removes the list, so ClipRects then reports no clipping. A list with a count of zero is
  // different: it is stored as present and clips everything away.
  if (!clipList) {
    hasList_ = false;
    list_.clear();
    return DD_OK;
  }
  const RGNDATAHEADER& h = clipList->rdh;
  // The count is limited before it sizes the copy, so at most 65536 * 16 bytes, 1 MiB, are taken.
  // An nRgnSize of zero passes as unspecified; otherwise it must cover all the rectangles. The
  // checks precede the resize, so a refused list leaves the old one in force.
  if (h.dwSize != sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES || h.nCount > 65536 ||
      (h.nRgnSize && h.nRgnSize < h.nCount * sizeof(RECT)))
    return DDERR_INVALIDCLIPLIST;
  list_.resize(h.nCount);
  if (h.nCount) std::memcpy(list_.data(), clipList->Buffer, h.nCount * sizeof(RECT));
  hasList_ = true;
  return DD_OK;
}

HRESULT DirectDrawClipperImpl::SetHWnd(DWORD flags, HWND window) {
  if (flags) return DDERR_INVALIDPARAMS;
  std::lock_guard<std::mutex> lock(mutex_);
  // Any explicit list is discarded along with the change. Passing a null window therefore leaves
  // the clipper with neither source, which means no clipping.
  window_ = window;
  hasList_ = false;
  list_.clear();
  return DD_OK;
}

// ---- Palette --------------------------------------------------------------------------

namespace {
// Tested from the largest down, so the deepest flag wins: 8BIT together with 4BIT gives 256
// entries. The final 2 is the 1-bit case.
DWORD PaletteSize(DWORD caps) {
  if (caps & DDPCAPS_8BIT) return 256;
  if (caps & DDPCAPS_4BIT) return 16;
  if (caps & DDPCAPS_2BIT) return 4;
  return 2;
}
}  // namespace

// Copies the entries, so the caller's array need not outlive the call. Their number is fixed here
// and never changes afterwards.
DirectDrawPaletteImpl::DirectDrawPaletteImpl(DWORD caps, const PALETTEENTRY* entries)
    : caps_(caps), entries_(entries, entries + PaletteSize(caps)) {}

HRESULT DirectDrawPaletteImpl::QueryInterface(REFIID riid, LPVOID* ppvObj) {
  if (!ppvObj) return E_POINTER;
  *ppvObj = nullptr;
  if (riid != IID_IUnknown && riid != IID_IDirectDrawPalette) return E_NOINTERFACE;
  *ppvObj = static_cast<IDirectDrawPalette*>(this);
  AddRef();
  return S_OK;
}

ULONG DirectDrawPaletteImpl::AddRef() {
  return refs_.AddRefCount();
}

ULONG DirectDrawPaletteImpl::Release() { return refs_.Release([this] { delete this; }); }

HRESULT DirectDrawPaletteImpl::GetCaps(LPDWORD caps) {
  if (!caps) return DDERR_INVALIDPARAMS;
  *caps = caps_;
  return DD_OK;
}

HRESULT DirectDrawPaletteImpl::GetEntries(DWORD, DWORD base, DWORD count, LPPALETTEENTRY entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The start is checked first so that the subtraction cannot wrap, as base + count could. With
  // 256 entries, base 250 and count 10 fail because 10 exceeds the 6 left; base 256 with count 0
  // passes and copies nothing.
  if (!entries || base > entries_.size() || count > entries_.size() - base) return DDERR_INVALIDPARAMS;
  std::copy_n(entries_.begin() + base, count, entries);
  return DD_OK;
}

HRESULT DirectDrawPaletteImpl::Initialize(LPDIRECTDRAW, DWORD, LPPALETTEENTRY) {
  return DDERR_ALREADYINITIALIZED;
}

HRESULT DirectDrawPaletteImpl::SetEntries(DWORD, DWORD start, DWORD count, LPPALETTEENTRY entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The whole range is validated before anything is copied, so a refused call changes no entry.
  // The mutex keeps GetEntries from seeing a half-written range.
  if (!entries || start > entries_.size() || count > entries_.size() - start) return DDERR_INVALIDPARAMS;
  std::copy_n(entries, count, entries_.begin() + start);
  return DD_OK;
}
