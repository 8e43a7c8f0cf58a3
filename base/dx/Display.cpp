#include "base/dx/Display.h"

#include <cstring>

#include "language/Language.h"
#include "platform/dx/WindowImage.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/MessageBox.h"

namespace {

CDisplay* g_display = nullptr;
bool g_fullScreenMode = false;
DWORD g_primaryGreenMask = 0;
DDPIXELFORMAT g_textureFormat = [] {
  DDPIXELFORMAT f;
  std::memset(&f, 0, sizeof f);
  f.dwSize = sizeof f;
  return f;
}();

constexpr UINT kMsgDirectXError = 23101;
constexpr UINT kMsgColorMode = 23100;
constexpr UINT kMsgResolution = 23108;
constexpr UINT kCaptionGame = 24000;

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
constexpr short kFullScreenWidth = 1024;
constexpr short kFullScreenHeight = 768;
constexpr int kMaxWidths[4] = {800, 800, 1024, 1280};
constexpr int kMaxHeights[4] = {600, 600, 768, 1024};

struct DesktopMode {
  int bitsPerPixel = 0;
  int width = 0;
  int height = 0;
};

DesktopMode ReadDesktopMode() {
  DesktopMode mode;
  HDC dc = ::GetDC(nullptr);
  if (!dc) return mode;
  mode.bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
  mode.width = GetDeviceCaps(dc, HORZRES);
  mode.height = GetDeviceCaps(dc, VERTRES);
  ::ReleaseDC(nullptr, dc);
  return mode;
}

int CpuRow(CPUType cpu) {
  if (cpu >= 7) return 0;
  if (cpu >= 5) return 1;
  if (cpu >= 3) return 2;
  return 3;
}

HRESULT CALLBACK FirstSixteenBitZ(LPDDPIXELFORMAT format, LPVOID context) {
  if (format && format->dwZBufferBitDepth == 16) {
    *static_cast<DDPIXELFORMAT*>(context) = *format;
    return D3DENUMRET_CANCEL;
  }
  return D3DENUMRET_OK;
}

}  // namespace

CDisplay* GetDisplay() { return g_display; }
void SetDisplay(CDisplay* display) { g_display = display; }
DWORD GetPrimaryGreenMask() { return g_primaryGreenMask; }
DDPIXELFORMAT GetChosenTextureFormat() { return g_textureFormat; }
bool IsFullScreenModeSet() { return g_fullScreenMode; }

CDisplay::CDisplay()
    : m_guidWindowedDevice(IID_IDirect3DRGBDevice), m_guidFullScreenDevice(IID_IDirect3DHALDevice), m_rcWindow(0, 0, 0, 0) {
  std::memset(&m_D3DDeviceDesc, 0, sizeof m_D3DDeviceDesc);
  SetDisplay(this);
}

CDisplay::~CDisplay() {
  Release();
  // A display that goes away must not stay the current one.
  if (g_display == this) g_display = nullptr;
}

void CDisplay::ReadClientRect() {
  auto image = FindWindowImage(m_hWnd);
  m_rcWindow = image ? CRect(image->ClientRectOnScreen()) : CRect(0, 0, 0, 0);
}

bool CDisplay::SetScreenResolution(CPUType cpu) {
  CSingleLock lock(&m_Lock, TRUE);
  DesktopMode mode = ReadDesktopMode();
  m_nRecordedBitsPerPixel = mode.bitsPerPixel;
  m_nRecordedWidth = mode.width;
  m_nRecordedHeight = mode.height;
  m_nBitsPerPixel = mode.bitsPerPixel;
  m_nWidth = static_cast<short>(mode.width);
  m_nHeight = static_cast<short>(mode.height);

  if (mode.bitsPerPixel == 0) {
    MB(kMsgDirectXError, kCaptionGame, MB_OK);
  } else if (mode.bitsPerPixel < 15) {
    MB(kMsgColorMode, kCaptionGame, MB_OK);
    return false;
  }
  if (mode.width < kMinWidth || mode.height < kMinHeight) {
    MB(kMsgResolution, kCaptionGame, MB_OK);
    return false;
  }
  if (cpu != -1) {
    // A mode above the class's maximum only costs speed; it does not fail the check.
    int row = CpuRow(cpu);
    (void)(mode.width > kMaxWidths[row] || mode.height > kMaxHeights[row]);
  }
  if (!m_bFullScreen && !g_fullScreenMode) {
    CDirectX factory;
    factory.DirectDrawCreate(nullptr, this);
    SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
  }
  return true;
}

bool CDisplay::IsColorDepthOk() { return ReadDesktopMode().bitsPerPixel >= 15; }

bool CDisplay::HasResolutionChanged() {
  DesktopMode mode = ReadDesktopMode();
  return mode.width == m_nRecordedWidth && mode.height == m_nRecordedHeight &&
         mode.bitsPerPixel == m_nRecordedBitsPerPixel;
}

long CDisplay::CreateSurfaceInMemory(CDirectDrawSurface* surface, CDDSurfaceDesc& desc) {
  long hr = DDERR_GENERIC;
  if (m_bUseVideoMemory) {
    CDDSurfaceDesc video = desc;
    video.ddsCaps.dwCaps = (video.ddsCaps.dwCaps & ~DDSCAPS_SYSTEMMEMORY) | DDSCAPS_VIDEOMEMORY;
    hr = CDirectDraw::CreateSurface(surface, &video);
    if (SUCCEEDED(hr)) {
      desc = video;
      return hr;
    }
  }
  desc.ddsCaps.dwCaps = (desc.ddsCaps.dwCaps & ~DDSCAPS_VIDEOMEMORY) | DDSCAPS_SYSTEMMEMORY;
  return CDirectDraw::CreateSurface(surface, &desc);
}

bool CDisplay::Create(HWND window, short width, short height, CPUType cpu) {
  CSingleLock lock(&m_Lock, TRUE);
  m_nWidth = width;
  m_nHeight = height;
  m_hWnd = window;
  if (!SetScreenResolution(cpu)) return false;
  ReadClientRect();

  const bool fullScreen = IsFullScreenMode();
  if (!fullScreen) {
    CDDSurfaceDesc desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(CreateSurfaceInMemory(&m_PrimarySurface, desc))) {
      MB(kMsgDirectXError, kCaptionGame, MB_OK);
      return false;
    }
    CreateClipper(&m_Clipper, 0);
    m_Clipper.SetHWnd(window, 0);
    m_PrimarySurface.SetClipper(&m_Clipper);
  } else {
    CDDSurfaceDesc desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    if (FAILED(CreateSurfaceInMemory(&m_PrimarySurface, desc))) return false;
  }

  m_dwZBufferCaps = DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY;
  m_dwRenderTargetCaps = DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN;
  SetTextureFlags(fullScreen ? m_guidFullScreenDevice : m_guidWindowedDevice);
  return true;
}

void CDisplay::SetTextureFlags(const GUID& kind) {
  CSingleLock lock(&m_Lock, TRUE);
  {
    CDirectDrawSurface target;
    CDDSurfaceDesc desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(m_nWidth > 0 ? m_nWidth : 1);
    desc.dwHeight = static_cast<DWORD>(m_nHeight > 0 ? m_nHeight : 1);
    desc.ddsCaps.dwCaps = m_dwRenderTargetCaps;
    CreateSurfaceInMemory(&target, desc);
    CDirect3DDevice2 device;
    if (SUCCEEDED(CreateDevice(kind, &target, &device))) {
      CD3DDeviceDesc caps;
      device.GetCaps(&caps, nullptr);
      m_D3DDeviceDesc = caps;
      m_TextureFormats.Enumerate(&device);
    }
    device.Release();
  }

  CDDSurfaceDesc primary;
  g_primaryGreenMask = 0;
  if (SUCCEEDED(m_PrimarySurface.GetSurfaceDesc(&primary))) g_primaryGreenMask = primary.ddpfPixelFormat.dwGBitMask;

  g_textureFormat = ChooseTextureFormat(16);
  m_TextureSurfaceDesc.ddpfPixelFormat = g_textureFormat;
  m_TextureSurfaceDesc.dwFlags |= DDSD_PIXELFORMAT;

  m_dwTextureCaps = (m_D3DDeviceDesc.dwDevCaps & D3DDEVCAPS_TEXTUREVIDEOMEMORY)
                        ? (DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY | DDSCAPS_ALLOCONLOAD)
                        : (DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
}

DDPIXELFORMAT CDisplay::ChooseTextureFormat(int bitsPerPixel) {
  CSingleLock lock(&m_Lock, TRUE);
  DDPIXELFORMAT best;
  std::memset(&best, 0, sizeof best);
  best.dwSize = sizeof best;
  bool have = false;
  const DWORD wanted = static_cast<DWORD>(bitsPerPixel);
  for (POSITION pos = m_TextureFormats.GetHeadPosition(); pos;) {
    const DDPIXELFORMAT& f = m_TextureFormats.GetNext(pos)->m_PixelFormat;
    if (f.dwFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) continue;
    DWORD bits = f.dwRGBBitCount;
    if (bits <= 8) {
      if (!(f.dwFlags & (DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXED8))) continue;
    } else if (!(f.dwFlags & DDPF_RGB)) {
      continue;
    }
    if (bits < 8) continue;
    const bool primaryGreen = wanted == 16 && bits == 16 && g_primaryGreenMask && f.dwGBitMask == g_primaryGreenMask;
    // A format as near as the best is still taken when it has the primary's green mask,
    // so that the screen's own 16-bit layout wins wherever it is listed.
    bool take = !have || (bits >= wanted && (bits - wanted < best.dwRGBBitCount - wanted ||
                                             (primaryGreen && bits - wanted == best.dwRGBBitCount - wanted)));
    if (!take) continue;
    best = f;
    have = true;
    if (primaryGreen) break;
  }
  return best;
}

bool CDisplay::ReCreate(short width, short height) {
  CSingleLock lock(&m_Lock, TRUE);
  m_nWidth = width;
  m_nHeight = height;
  ReadClientRect();
  return true;
}

void CDisplay::RePositionWindow() { ReadClientRect(); }

void CDisplay::Release() {
  CSingleLock lock(&m_Lock, TRUE);
  if ((m_bFullScreen || g_fullScreenMode) && m_lpDD7) SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
  m_PrimarySurface.Release();
  m_Clipper.Release();
  CDirect3D::Release();
}

void CDisplay::ValidatePrimarySurface() {
  CSingleLock lock(&m_Lock, TRUE);
  m_PrimarySurface.CheckLost();
}

CPrimaryDirectDrawSurface* CDisplay::PrimarySurface() {
  ValidatePrimarySurface();
  return &m_PrimarySurface;
}

void CDisplay::CheckLost() { m_PrimarySurface.CheckLost(); }

long CDisplay::Blt(const RECT* dest, CDirectDrawSurface* source, RECT* sourceRect) {
  CSingleLock lock(&m_Lock, TRUE);
  m_PrimarySurface.CheckLost();
  return m_PrimarySurface.Blt(dest, source, sourceRect, DDBLT_WAIT, nullptr);
}

void CDisplay::Invalidate(CRect* rect) {
  CSingleLock lock(&m_Lock, TRUE);
  CRect area = rect ? *rect : CRect(0, 0, m_nWidth, m_nHeight);
  if (area.IsRectEmpty()) return;
  if (auto image = FindWindowImage(m_hWnd)) image->Invalidate(area);
}

void CDisplay::RedrawWindow(CRect* rect) {
  CSingleLock lock(&m_Lock, TRUE);
  CRect area = rect ? *rect : CRect(0, 0, m_nWidth, m_nHeight);
  if (auto image = FindWindowImage(m_hWnd)) image->Invalidate(area);
}

bool CDisplay::CreateRenderSurfaces(CDirectDrawSurface& back, CDirectDrawSurface& z, int width, int height) {
  CSingleLock lock(&m_Lock, TRUE);
  if (!FullScreenBackBuffer().IsEmpty() && !FullScreenZBuffer().IsEmpty()) {
    back = FullScreenBackBuffer();
    z = FullScreenZBuffer();
    return true;
  }
  const bool fullScreen = IsFullScreenMode();
  long hr;
  if (fullScreen) {
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof caps);
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    hr = m_PrimarySurface.GetAttachedSurface(&caps, &back);
  } else {
    CDDSurfaceDesc desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = m_dwRenderTargetCaps;
    hr = CreateSurfaceInMemory(&back, desc);
  }
  if (FAILED(hr)) return false;

  CDDSurfaceDesc zdesc;
  zdesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  zdesc.dwWidth = static_cast<DWORD>(width);
  zdesc.dwHeight = static_cast<DWORD>(height);
  zdesc.ddsCaps.dwCaps = m_dwZBufferCaps;
  if (m_lpD3D7)
    m_lpD3D7->EnumZBufferFormats(fullScreen ? m_guidFullScreenDevice : m_guidWindowedDevice, FirstSixteenBitZ,
                                 &zdesc.ddpfPixelFormat);
  if (FAILED(CDirectDraw::CreateSurface(&z, &zdesc))) return false;
  return SUCCEEDED(back.AddAttachedSurface(&z));
}

bool CDisplay::Create3D3Device(CDirect3DDevice2& device) {
  CSingleLock lock(&m_Lock, TRUE);
  SetDefaultD3DDevice(&device);
  return SUCCEEDED(device.Init(*this, IsFullScreenMode() ? m_guidFullScreenDevice : m_guidWindowedDevice, &device));
}

long CDisplay::CreateSurface(CDirectDrawSurface* surface, short width, short height) {
  CSingleLock lock(&m_Lock, TRUE);
  CDDSurfaceDesc desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  return CreateSurfaceInMemory(surface, desc);
}

long CDisplay::CreateSurface(CDirectDrawSurface* surface, CDDSurfaceDesc* desc) {
  CSingleLock lock(&m_Lock, TRUE);
  if (!desc) return DDERR_INVALIDPARAMS;
  return CreateSurfaceInMemory(surface, *desc);
}

long CDisplay::CreateSurface(CDirectDrawSurface* surface, BYTE* image) {
  return surface ? surface->LoadSurface(image, static_cast<COLORREF>(-1)) : DDERR_INVALIDPARAMS;
}

long CDisplay::CreateSurface(CDirectDrawSurface* surface, const CDib& dib) {
  return surface ? surface->LoadSurface(dib, static_cast<COLORREF>(-1)) : DDERR_INVALIDPARAMS;
}

long CDisplay::CreateSurface(CDirectDrawSurface* surface, int resourceId, HINSTANCE instance) {
  return surface ? surface->LoadSurface(resourceId, instance, static_cast<COLORREF>(-1)) : DDERR_INVALIDPARAMS;
}

CWnd* CDisplay::MainWindow() const { return CWnd::FromHandle(m_hWnd); }

bool CDisplay::IsFullScreenMode() const { return m_bFullScreen || g_fullScreenMode; }

CRect CDisplay::FullScreenRect() const {
  return IsFullScreenMode() ? CRect(0, 0, kFullScreenWidth, kFullScreenHeight) : CRect(0, 0, m_nWidth, m_nHeight);
}

void CDisplay::SetFullScreenMode() {
  CSingleLock lock(&m_Lock, TRUE);
  g_fullScreenMode = true;
  Create(m_hWnd, kFullScreenWidth, kFullScreenHeight, -1);
  CreateRenderSurfaces(FullScreenBackBuffer(), FullScreenZBuffer(), kFullScreenWidth, kFullScreenHeight);
}
