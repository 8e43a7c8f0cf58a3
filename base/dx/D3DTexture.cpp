/*
 * Turns DDS images in memory into Direct3D textures and reads such textures back as bitmaps.
 * Loading first prepares a loader, shared by all textures, with the device's limits and formats,
 * then fills a chain of system-memory surfaces, picks a matching device format and blits the chain
 * level by level into the final texture. The preparation has to come first, because the later
 * steps take the device, the formats and the DirectDraw interface from that shared state. Surfaces
 * are reference counted, so copies of a texture share one surface.
 */
#include "base/dx/D3DTexture.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "base/bitmaps/CDib.h"
#include "base/dx/ComRelease.h"
#include "platform/dx/D3DXTexture.h"
#include "base/dx/Display.h"
#include "base/utils/TextureBlock.h"

namespace {

constexpr int kMaxFormats = 100;
// The capabilities asked for when stepping from one mip level to the next attached one; both chain
// walks use the same set.
constexpr DWORD kMipChainCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;

// What the loader keeps of the device it served last.
struct TextureLoader {
  // Not a counted reference: it serves for comparison and for calls while that device is current.
  IDirect3DDevice7* device = nullptr;
  bool mipFilter = false;
  // A counted reference obtained through the render target, released on reset. It stays null when
  // the preparation stops early, and loading then fails.
  IDirectDraw7* directDraw = nullptr;
  bool mipLevels = true;
  DDPIXELFORMAT formats[kMaxFormats];
  int formatCount = 0;
  DWORD maxTextureWidth = 0;
  DWORD maxTextureHeight = 0;
  int preparations = 0;

  // Runs at program exit, since Loader keeps the object in a function static, and frees the
  // texture containers along with it.
  ~TextureLoader() {
    ReleaseAndClear(directDraw);
    ReleaseTextureContainers();
  }
};

TextureLoader& Loader() {
  static TextureLoader loader;
  return loader;
}

// Counts set bits, so a mask of 0xF800 gives 5 wherever in the pixel those bits lie.
DWORD Bits(DWORD mask) { return static_cast<DWORD>(__builtin_popcount(mask)); }

HRESULT CALLBACK CollectFormat(LPDDPIXELFORMAT format, LPVOID context) {
  auto* loader = static_cast<TextureLoader*>(context);
  if (!format) return D3DENUMRET_OK;
  // Ends the enumeration once the array is full; formats beyond the first 100 are not considered.
  if (loader->formatCount >= kMaxFormats) return D3DENUMRET_CANCEL;
  loader->formats[loader->formatCount++] = *format;
  return D3DENUMRET_OK;
}

void PrepareLoader(IDirect3DDevice7* device) {
  TextureLoader& loader = Loader();
  // Repeated loads on one device reuse the earlier answers, so the formats are not enumerated for
  // each texture.
  if (device == loader.device) return;
  // Empties the format list and drops the old DirectDraw reference. Without it the new formats
  // would be appended to those of the previous device.
  ResetTextureLoader();
  loader.device = device;
  loader.mipFilter = false;
  loader.maxTextureWidth = loader.maxTextureHeight = 0;
  if (!device) return;
  ++loader.preparations;
  D3DDEVICEDESC7 caps;
  std::memset(&caps, 0, sizeof caps);
  // A failed query returns with the device already remembered, so it is not asked again until a
  // reset or a change of device.
  if (FAILED(device->GetCaps(&caps))) return;
  loader.mipFilter = (caps.dpcTriCaps.dwTextureFilterCaps & (D3DPTFILTERCAPS_MIPNEAREST | D3DPTFILTERCAPS_MIPLINEAR)) != 0;
  loader.maxTextureWidth = caps.dwMaxTextureWidth;
  loader.maxTextureHeight = caps.dwMaxTextureHeight;
  if (FAILED(device->EnumTextureFormats(CollectFormat, &loader))) return;
  IDirectDrawSurface7* target = nullptr;
  if (SUCCEEDED(device->GetRenderTarget(&target)) && target) {
    IDirectDraw7* dd = nullptr;
    // GetDDInterface hands over a counted reference, which the loader keeps. The render target was
    // needed only to reach it and is released at once.
    if (SUCCEEDED(target->GetDDInterface(reinterpret_cast<LPVOID*>(&dd)))) loader.directDraw = dd;
    target->Release();
  }
}

// The system-memory copy of a DDS image: the top of the chain and the level the texture
// starts at (the same unless levels too large for the device were skipped).
struct SystemChain {
  IDirectDrawSurface7* top = nullptr;
  IDirectDrawSurface7* start = nullptr;
  DDSURFACEDESC2 desc{};

  // Top and start each hold a reference of their own, even when they are the same surface, so both
  // are released. This also cleans up on every early return of the loader.
  ~SystemChain() {
    if (start) start->Release();
    if (top) top->Release();
  }
};

HRESULT CopyLevel(IDirectDrawSurface7* surface, const BYTE* image, const DdsLevel& level) {
  DDSURFACEDESC2 locked;
  std::memset(&locked, 0, sizeof locked);
  locked.dwSize = sizeof locked;
  // From here on the surface has to be unlocked on each path, so errors found below are kept in hr
  // instead of being returned directly.
  HRESULT hr = surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
  if (FAILED(hr)) return hr;
  BYTE* out = static_cast<BYTE*>(locked.lpSurface);
  hr = DD_OK;
  if (locked.dwFlags & DDSD_LINEARSIZE) {
    // The level must be what the image holds for it, or the bytes would be misread.
    if (locked.dwLinearSize != level.bytes)
      hr = D3DXERR_INVALIDDATA;
    else
      std::memcpy(out, image + level.offset, level.bytes);
  } else {
    // The image stores its rows without padding, while the surface may pad them. A 64 by 64 level
    // at 16 bits has rows of 128 bytes and must hold exactly 8192.
    size_t row = static_cast<size_t>(locked.dwWidth) * (locked.ddpfPixelFormat.dwRGBBitCount / 8);
    if (row * locked.dwHeight != level.bytes || static_cast<size_t>(locked.lPitch) < row) {
      hr = D3DXERR_INVALIDDATA;
    } else {
      // Copied row by row because the destination advances by the pitch and the source by the row
      // length.
      for (DWORD y = 0; y < locked.dwHeight; ++y)
        std::memcpy(out + static_cast<size_t>(y) * locked.lPitch, image + level.offset + y * row, row);
    }
  }
  surface->Unlock(nullptr);
  return hr;
}

HRESULT ReadSystemChain(const TextureBlock& block, SystemChain* chain) {
  TextureLoader& loader = Loader();
  if (!block.IsValid() || !loader.device) return E_FAIL;
  D3DDEVICEDESC7 caps;
  std::memset(&caps, 0, sizeof caps);
  // Only the success of this call matters, as a sign that the device still answers; the limits
  // used below are those kept by PrepareLoader.
  if (FAILED(loader.device->GetCaps(&caps))) return E_FAIL;
  if (!loader.directDraw) return E_FAIL;

  const DdsImage& dds = block.dds;
  const BYTE* image = block.image;
  DDSURFACEDESC2 desc = dds.desc;
  // A device that cannot filter between levels gets a single surface, so each trace of a mip chain
  // is taken out of the description.
  if (!loader.mipFilter) {
    desc.dwFlags &= ~DDSD_MIPMAPCOUNT;
    desc.ddsCaps.dwCaps &= ~(DDSCAPS_MIPMAP | DDSCAPS_COMPLEX);
    desc.dwMipMapCount = 0;
  }
  desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
  // The stored pitch describes the image's own layout. The new surface chooses one for itself, and
  // CopyLevel reads it back from the lock.
  desc.dwFlags &= ~(DDSD_PITCH | DDSD_LINEARSIZE);
  desc.lPitch = 0;
  loader.mipLevels = desc.dwMipMapCount != 0;

  HRESULT hr = loader.directDraw->CreateSurface(&desc, &chain->top, nullptr);
  if (FAILED(hr)) return hr;

  // If the device takes at most 256 and the image starts at 1024, the levels 1024 and 512 are
  // passed over and the texture starts at 256.
  bool skipping = loader.mipLevels && loader.mipFilter &&
                  (desc.dwWidth > loader.maxTextureWidth || desc.dwHeight > loader.maxTextureHeight);
  IDirectDrawSurface7* level = chain->top;
  // The walk owns one reference to the current level, so that stepping down and leaving the loop
  // can release it without touching the one held by top.
  level->AddRef();
  for (size_t i = 0;; ++i) {
    DDSURFACEDESC2 levelDesc;
    std::memset(&levelDesc, 0, sizeof levelDesc);
    levelDesc.dwSize = sizeof levelDesc;
    level->GetSurfaceDesc(&levelDesc);
    // The first level keeps the description that was asked for, with the flags and level count set
    // above, instead of the surface's own report.
    if (i == 0) levelDesc = desc;
    // Takes the first level that fits and no later one. Levels too large for the device are still
    // copied, since they are part of the chain being walked.
    if (!chain->start && (!skipping || (levelDesc.dwWidth <= loader.maxTextureWidth &&
                                        levelDesc.dwHeight <= loader.maxTextureHeight))) {
      level->AddRef();
      chain->start = level;
      chain->desc = levelDesc;
    }
    // The surface chain is longer than the list of levels in the image, so there are no bytes to
    // fill this one from.
    if (i >= dds.levels.size()) {
      hr = D3DXERR_INVALIDDATA;
      break;
    }
    hr = CopyLevel(level, image, dds.levels[i]);
    if (FAILED(hr) || !loader.mipFilter) break;
    DDSCAPS2 next;
    std::memset(&next, 0, sizeof next);
    next.dwCaps = kMipChainCaps;
    IDirectDrawSurface7* below = nullptr;
    // Finding no further level is the normal end of the chain, so the failed lookup is turned into
    // success.
    if (FAILED(level->GetAttachedSurface(&next, &below)) || !below) {
      hr = DD_OK;
      break;
    }
    level->Release();
    // GetAttachedSurface returned this surface with a reference, which takes the place of the one
    // just released.
    level = below;
  }
  level->Release();
  if (SUCCEEDED(hr) && !chain->start) hr = D3DXERR_INVALIDDATA;  // no level fits the device
  return hr;
}

}  // namespace

bool ChooseTextureFormatForImage(const DDPIXELFORMAT& image, const DDPIXELFORMAT* formats, int formatCount,
                                 DDPIXELFORMAT* chosen) {
  struct Table {
    const DDPIXELFORMAT* formats;
    int formatCount;
  } loader{formats, formatCount};
  const DWORD fourCC = (image.dwFlags & DDPF_FOURCC) ? image.dwFourCC : 0;
  struct Dxt {
    DWORD fourCC;
    DWORD alphaBits;
    bool premultiplied;
  };
  // For each compressed format, the alpha depth an uncompressed replacement should have and
  // whether its colours are premultiplied by alpha.
  static const Dxt kDxt[] = {{MAKEFOURCC('D', 'X', 'T', '1'), 1, false},
                             {MAKEFOURCC('D', 'X', 'T', '2'), 4, true},
                             {MAKEFOURCC('D', 'X', 'T', '3'), 4, false},
                             {MAKEFOURCC('D', 'X', 'T', '4'), 8, true},
                             {MAKEFOURCC('D', 'X', 'T', '5'), 8, false}};
  if (fourCC) {
    // The same compressed format on the device is the first choice, as the data then need no other
    // layout.
    for (int i = 0; i < loader.formatCount; ++i) {
      const DDPIXELFORMAT& f = loader.formats[i];
      if ((f.dwFlags & DDPF_FOURCC) && f.dwFourCC == fourCC) {
        *chosen = f;
        return true;
      }
    }
    const Dxt* dxt = nullptr;
    for (const Dxt& d : kDxt)
      if (d.fourCC == fourCC) dxt = &d;
    // A code outside the table has no known alpha depth to match, so nothing is chosen.
    if (!dxt) return false;
    int best = -1;
    for (int i = 0; i < loader.formatCount; ++i) {
      const DDPIXELFORMAT& f = loader.formats[i];
      if (f.dwFlags & DDPF_FOURCC) continue;
      // Premultiplied and plain alpha are not exchanged for one another, because the colours would
      // blend wrongly.
      if (((f.dwFlags & DDPF_ALPHAPREMULT) != 0) != dxt->premultiplied) continue;
      if (Bits(f.dwRBitMask) < 4 || Bits(f.dwGBitMask) < 4 || Bits(f.dwBBitMask) < 4) continue;
      DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? Bits(f.dwRGBAlphaBitMask) : 0;
      // An exact alpha depth ends the search. For DXT3, which wants 4 bits, a 4-4-4-4 format wins
      // over a 1-5-5-5 one listed before it.
      if (alpha == dxt->alphaBits) {
        *chosen = f;
        return true;
      }
      // Otherwise the most alpha bits win, and the strict comparison keeps the earlier format on a
      // tie. If DXT3 finds only 5-6-5 and 1-5-5-5, the latter is taken for its one bit.
      if (best < 0 || alpha > ((loader.formats[best].dwFlags & DDPF_ALPHAPIXELS)
                                   ? Bits(loader.formats[best].dwRGBAlphaBitMask)
                                   : 0))
        best = i;
    }
    if (best < 0) return false;
    *chosen = loader.formats[best];
    return true;
  }
  // Uncompressed images need the same number of bits in each channel and get no near match. Counts
  // are compared instead of masks, so the order of the channels may differ.
  const DWORD imageAlpha = (image.dwFlags & DDPF_ALPHAPIXELS) ? Bits(image.dwRGBAlphaBitMask) : 0;
  for (int i = 0; i < loader.formatCount; ++i) {
    const DDPIXELFORMAT& f = loader.formats[i];
    if (f.dwFlags & DDPF_FOURCC) continue;
    DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? Bits(f.dwRGBAlphaBitMask) : 0;
    if (alpha == imageAlpha && Bits(f.dwRBitMask) == Bits(image.dwRBitMask) &&
        Bits(f.dwGBitMask) == Bits(image.dwGBitMask) && Bits(f.dwBBitMask) == Bits(image.dwBBitMask)) {
      *chosen = f;
      return true;
    }
  }
  return false;
}

namespace {

// Blits every level of the system chain onto the texture chain.
HRESULT CopyLevels(IDirectDrawSurface7* texture, IDirectDrawSurface7* source) {
  IDirectDrawSurface7* src = source;
  IDirectDrawSurface7* dst = texture;
  // The walk holds a reference to the current surface on both sides; the callers' own references
  // are not used up.
  src->AddRef();
  dst->AddRef();
  HRESULT hr;
  for (;;) {
    hr = dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr);
    if (FAILED(hr)) break;
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof caps);
    caps.dwCaps = kMipChainCaps;
    IDirectDrawSurface7* nextSrc = nullptr;
    // The source decides how many levels are copied, so its end is a success.
    if (FAILED(src->GetAttachedSurface(&caps, &nextSrc)) || !nextSrc) {
      hr = DD_OK;
      break;
    }
    src->Release();
    src = nextSrc;
    IDirectDrawSurface7* nextDst = nullptr;
    hr = dst->GetAttachedSurface(&caps, &nextDst);
    // The source has another level but the texture does not. A lookup that succeeds without giving
    // a surface is also made into an error, so that hr cannot report a finished copy.
    if (FAILED(hr) || !nextDst) {
      if (SUCCEEDED(hr)) hr = DDERR_NOTFOUND;
      break;
    }
    dst->Release();
    dst = nextDst;
  }
  src->Release();
  dst->Release();
  return hr;
}

HRESULT LoadImageInto(const TextureBlock& block, IDirectDrawSurface7** surface, int* height, int* width) {
  TextureLoader& loader = Loader();
  // Its destructor releases the system-memory surfaces on every way out, after the blit has
  // finished with them.
  SystemChain chain;
  HRESULT hr = ReadSystemChain(block, &chain);
  if (FAILED(hr)) return hr;
  DDPIXELFORMAT chosen;
  if (!ChooseTextureFormatForImage(chain.desc.ddpfPixelFormat, loader.formats, loader.formatCount, &chosen))
    return D3DXERR_INVALIDDATA;
  // Premultiplied colours already contain their alpha and are added as they are; others are scaled
  // by it. This is a setting of the device itself and stays in force after the load.
  loader.device->SetRenderState(D3DRENDERSTATE_SRCBLEND,
                                (chosen.dwFlags & DDPF_ALPHAPREMULT) ? D3DBLEND_ONE : D3DBLEND_SRCALPHA);
  DDSURFACEDESC2 desc = chain.desc;
  desc.ddpfPixelFormat = chosen;
  // Keeps only the fields that make sense for a new surface, and drops those that merely described
  // the system copy.
  desc.dwFlags &= DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT | DDSD_CKSRCBLT;
  desc.dwFlags |= DDSD_PIXELFORMAT;
  // When large levels were skipped, the description comes from a lower level and is marked as one.
  // The new texture is the top of its own chain, so the mark has to go.
  desc.ddsCaps.dwCaps2 &= ~DDSCAPS2_MIPMAPSUBLEVEL;
  desc.lpSurface = nullptr;
  // A single level is made as a plain texture, since the mip flags would call for a chain.
  if (!(desc.dwFlags & DDSD_MIPMAPCOUNT) || desc.dwMipMapCount <= 1) {
    desc.dwFlags &= ~DDSD_MIPMAPCOUNT;
    desc.dwMipMapCount = 0;
    desc.ddsCaps.dwCaps &= ~(DDSCAPS_MIPMAP | DDSCAPS_COMPLEX);
  }
  IDirectDrawSurface7* texture = nullptr;
  // The interface cannot be null here, because ReadSystemChain fails without it.
  hr = loader.directDraw->CreateSurface(&desc, &texture, nullptr);
  if (FAILED(hr)) return hr;
  hr = CopyLevels(texture, chain.start);
  if (FAILED(hr)) {
    texture->Release();
    return hr;
  }
  *surface = texture;
  *height = static_cast<int>(desc.dwHeight);
  *width = static_cast<int>(desc.dwWidth);
  return DD_OK;
}

}  // namespace

void ResetTextureLoader() {
  TextureLoader& loader = Loader();
  // Forgetting the address matters as much as the release: a new device created at the same place
  // would otherwise pass for the old one and inherit its formats.
  loader.device = nullptr;
  loader.formatCount = 0;
  ReleaseAndClear(loader.directDraw);
}

// Rises once for each preparation begun on a device, so it stays the same while loads go to one
// device.
int TextureLoaderPreparations() { return Loader().preparations; }

// Returns the head by reference, so a caller can link an entry or empty the list through it.
CTextureContainer*& TextureContainerList() {
  static CTextureContainer* head = nullptr;
  return head;
}

void ReleaseTextureContainers() {
  CTextureContainer*& head = TextureContainerList();
  while (head) {
    CTextureContainer* c = head;
    // The head moves on before the entry is deleted, so the link is read while it still exists and
    // the list never starts at a freed entry.
    head = c->m_pNext;
    if (c->m_pddsSurface) c->m_pddsSurface->Release();
    delete[] c->m_pRGBAData;
    if (c->m_hbmBitmap) DeleteObject(c->m_hbmBitmap);
    delete c;
  }
}

// ---------------------------------------------------------------------------------------
// CDirect3DTexture

CDirect3DTexture::CDirect3DTexture() {
  m_Material.dcvDiffuse = D3DCOLORVALUE{1, 1, 1, 0};
  m_Material.dcvAmbient = D3DCOLORVALUE{1, 1, 1, 0};
  m_Material.dcvSpecular = D3DCOLORVALUE{0, 0, 0, 0};
  m_Material.dcvEmissive = D3DCOLORVALUE{1, 1, 1, 0};
  m_Material.dvPower = 0;
}

CDirect3DTexture::CDirect3DTexture(const CDirect3DTexture& other)
    : m_lpSurface(other.m_lpSurface),
      m_lpDevice(other.m_lpDevice),
      m_Material(other.m_Material),
      m_nHeight(other.m_nHeight),
      m_nWidth(other.m_nWidth) {
  // The copy shares the surface instead of duplicating its pixels, so each object needs its own
  // reference.
  if (m_lpSurface) m_lpSurface->AddRef();
}

CDirect3DTexture& CDirect3DTexture::operator=(const CDirect3DTexture& other) {
  if (this == &other) return *this;
  // The new reference is taken before the old one is given up. Both objects may hold the same
  // surface, and the other order could destroy it in between.
  if (other.m_lpSurface) other.m_lpSurface->AddRef();
  if (m_lpSurface) m_lpSurface->Release();
  m_lpSurface = other.m_lpSurface;
  m_lpDevice = other.m_lpDevice;
  m_Material = other.m_Material;
  m_nHeight = other.m_nHeight;
  m_nWidth = other.m_nWidth;
  return *this;
}

CDirect3DTexture::~CDirect3DTexture() { ReleaseAndClear(m_lpSurface); }

// The stored device may be null, which means that the default one is looked up at each call.
IDirect3DDevice7* CDirect3DTexture::GetDevice() const { return m_lpDevice ? m_lpDevice : GetDefaultD3DDevice(); }

long CDirect3DTexture::Load(BYTE* data, int size, IDirect3DDevice7* device) {
  m_lpDevice = device;
  if (!data) return 0;
  // A negative size stands for a length the caller does not know; the block's own size is then
  // relied on.
  const size_t available = size >= 0 ? static_cast<size_t>(size) : kTextureBlockOwnSize;
  DWORD word = 0;
  // Provisional: the size word from the data, or the size argument if there is none. The real
  // height replaces it once an image has loaded, so after a failure this value remains.
  m_nHeight = ReadTextureSizeWord(data, available, &word) ? static_cast<int>(word) : size;
  // The old surface goes before the new one is tried, so a failed load leaves the texture without
  // any. Null data return earlier and keep it.
  if (m_lpSurface) {
    m_lpSurface->Release();
    m_lpSurface = nullptr;
  }
  IDirect3DDevice7* d = device ? device : GetDefaultD3DDevice();
  PrepareLoader(d);
  // Data that are no whole image load nothing.
  TextureBlock block;
  IDirectDrawSurface7* surface = nullptr;
  int height = 0, width = 0;
  // The members change only when both the parsing and the building succeed. The return value is 0
  // in either case, so success shows in the surface.
  if (ReadTextureBlock(data, available, &block, nullptr) &&
      SUCCEEDED(LoadImageInto(block, &surface, &height, &width))) {
    m_lpSurface = surface;
    m_nHeight = height;
    m_nWidth = width;
  }
  return 0;
}

long CDirect3DTexture::Load(const CString&) { return 0; }
long CDirect3DTexture::Load(int, HINSTANCE) { return 0; }
long CDirect3DTexture::LoadDDS(BYTE*, int) { return 0; }
long CDirect3DTexture::GetSize(CSize&, unsigned) { return 0; }
long CDirect3DTexture::Release() { return 0; }

namespace {
struct FormatSearch {
  DWORD total, red, green, blue, alpha;
  bool found = false;
  DDPIXELFORMAT format{};
};

// Compares bit counts in each channel, passes over compressed formats and stops the enumeration at
// the first match. Alpha counts as 0 unless the format declares it.
HRESULT CALLBACK FindExactFormat(LPDDPIXELFORMAT f, LPVOID context) {
  auto* s = static_cast<FormatSearch*>(context);
  if (!f || (f->dwFlags & DDPF_FOURCC)) return D3DENUMRET_OK;
  DWORD alpha = (f->dwFlags & DDPF_ALPHAPIXELS) ? Bits(f->dwRGBAlphaBitMask) : 0;
  if (f->dwRGBBitCount == s->total && Bits(f->dwRBitMask) == s->red && Bits(f->dwGBitMask) == s->green &&
      Bits(f->dwBBitMask) == s->blue && alpha == s->alpha) {
    s->format = *f;
    s->found = true;
    return D3DENUMRET_CANCEL;
  }
  return D3DENUMRET_OK;
}
}  // namespace

long CDirect3DTexture::Convert(DWORD totalBits, DWORD redBits, DWORD greenBits, DWORD blueBits, DWORD alphaBits) {
  IDirect3DDevice7* device = GetDevice();
  CDisplay* display = GetDisplay();
  // Nothing has been touched yet at this point, and a failure in the later steps also leaves the
  // present surface in place.
  if (!m_lpSurface || !device || !display) return DDERR_NOTINITIALIZED;
  DDSURFACEDESC2 current;
  std::memset(&current, 0, sizeof current);
  current.dwSize = sizeof current;
  HRESULT hr = m_lpSurface->GetSurfaceDesc(&current);
  if (FAILED(hr)) return hr;

  CDDSurfaceDesc desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = current.dwWidth;
  desc.dwHeight = current.dwHeight;
  FormatSearch search{totalBits, redBits, greenBits, blueBits, alphaBits};
  device->EnumTextureFormats(FindExactFormat, &search);
  // There is no fallback to a similar format: the device must list one with exactly these bit
  // counts.
  if (!search.found) return DDERR_INVALIDPIXELFORMAT;
  desc.ddpfPixelFormat = search.format;
  desc.dwFlags |= DDSD_PIXELFORMAT;

  CDirectDrawSurface converted;
  hr = display->CreateSurface(&converted, &desc);
  if (FAILED(hr)) return hr;
  D3DXInitialize();
  // Point filtering takes pixels as they are, which suits source and target of the same size.
  hr = D3DXLoadTextureFromSurface(device, converted.GetSurface7(), 1, m_lpSurface, nullptr, nullptr, D3DX_FT_POINT);
  D3DXUninitialize();
  if (SUCCEEDED(hr)) {
    m_lpSurface->Release();
    m_lpSurface = converted.GetSurface7();
    // The texture takes a reference of its own, as the local wrapper goes out of scope on return.
    m_lpSurface->AddRef();
  }
  return hr;
}

BOOL CDirect3DTexture::ToDib(CDib& dib, bool clearTransparent) {
  if (!m_lpSurface) return FALSE;
  // The result is not needed: if the conversion fails the surface keeps its format, and the test
  // below decides whether it can be cleared.
  Convert(32, 8, 8, 8, 8);
  if (clearTransparent) {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    // Only a 32-bit surface with alpha on top can be cleared by value.
    if (SUCCEEDED(m_lpSurface->GetSurfaceDesc(&desc)) && desc.ddpfPixelFormat.dwRGBBitCount == 32 &&
        desc.ddpfPixelFormat.dwRGBAlphaBitMask == 0xFF000000u &&
        SUCCEEDED(m_lpSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
      BYTE* base = static_cast<BYTE*>(desc.lpSurface);
      for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // Rows are found through the pitch, which can be larger than four times the width.
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * desc.lPitch);
        // With alpha in the top byte, any value below 0x01000000 has alpha 0: 0x00FF00FF becomes
        // 0, while 0x01000000 stays.
        for (DWORD x = 0; x < desc.dwWidth; ++x)
          if (row[x] < 0x1000000u) row[x] = 0;
      }
      m_lpSurface->Unlock(nullptr);
    }
  }
  // Has to follow the clearing, since 5-6-5 has no alpha left to test. The texture keeps this
  // surface afterwards, so converting to a bitmap changes the texture as well.
  Convert(16, 5, 6, 5, 0);

  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (FAILED(m_lpSurface->GetSurfaceDesc(&desc))) return FALSE;
  HDC surfaceDC = nullptr;
  // A device context obtained from a surface has to be given back, which happens below whatever
  // the result of the load.
  if (FAILED(m_lpSurface->GetDC(&surfaceDC))) return FALSE;
  HDC memoryDC = CreateCompatibleDC(surfaceDC);
  HBITMAP bitmap = CreateCompatibleBitmap(surfaceDC, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight));
  HGDIOBJ old = SelectObject(memoryDC, bitmap);
  BitBlt(memoryDC, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), surfaceDC, 0, 0, SRCCOPY);
  // The pixels are copied into the bitmap object, so the device objects can be taken down right
  // after.
  BOOL result = dib.Load(bitmap, memoryDC);
  // The old bitmap goes back first, because GDI does not delete one that is still selected into a
  // context.
  SelectObject(memoryDC, old);
  DeleteObject(bitmap);
  m_lpSurface->ReleaseDC(surfaceDC);
  DeleteDC(memoryDC);
  return result;
}

// ---------------------------------------------------------------------------------------
// CachableTextureC

CachableTextureC::CachableTextureC() : m_pTexture(new (std::nothrow) CDirect3DTexture) {}

// Makes a separate texture object with its own material and size, though both share the surface
// through its reference count.
CachableTextureC::CachableTextureC(const CachableTextureC& other)
    : m_pTexture(other.m_pTexture ? new (std::nothrow) CDirect3DTexture(*other.m_pTexture) : nullptr) {}

CachableTextureC& CachableTextureC::operator=(const CachableTextureC& other) {
  if (this == &other) return *this;
  // When both sides have a texture it is assigned in place, so a pointer to this object's texture
  // stays valid. Otherwise the old one is deleted and a copy made, or null kept if the source has
  // none.
  if (m_pTexture && other.m_pTexture) {
    *m_pTexture = *other.m_pTexture;
  } else {
    delete m_pTexture;
    m_pTexture = other.m_pTexture ? new (std::nothrow) CDirect3DTexture(*other.m_pTexture) : nullptr;
  }
  return *this;
}

CachableTextureC::~CachableTextureC() { delete m_pTexture; }
