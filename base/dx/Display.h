// The DirectDraw / Direct3D display of the 3D window: checks the desktop mode, makes the
// primary surface with a clipper on the window, probes the 3D device once for its
// capabilities and texture format, and makes every off-screen surface the panes use. All
// of it runs under the display's own (re-entrant) lock.
#pragma once

#include "base/dx/DXEnumerators.h"
#include "base/dx/Direct3DWrappers.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/Sync.h"

class CWnd;

// A processor class; -1 means none (the resolution table does not apply).
using CPUType = int;

class CDisplay : public CDirect3D {
 public:
  CDisplay();
  ~CDisplay() override;

  bool Create(HWND window, short width, short height, CPUType cpu);
  bool SetScreenResolution(CPUType cpu);
  static bool IsColorDepthOk();
  // True while the desktop still has the recorded mode.
  bool HasResolutionChanged();
  bool ReCreate(short width, short height);
  void RePositionWindow();

  void Release() override;
  void Destroy() { Release(); }

  CPrimaryDirectDrawSurface* PrimarySurface();
  void CheckLost();
  long Blt(const RECT* dest, CDirectDrawSurface* source, RECT* sourceRect);
  void Invalidate(CRect* rect);
  void RedrawWindow(CRect* rect);

  bool CreateRenderSurfaces(CDirectDrawSurface& back, CDirectDrawSurface& z, int width, int height);
  bool Create3D3Device(CDirect3DDevice2& device);

  using CDirectDraw::CreateSurface;
  long CreateSurface(CDirectDrawSurface* surface, short width, short height);
  long CreateSurface(CDirectDrawSurface* surface, CDDSurfaceDesc* desc);
  long CreateSurface(CDirectDrawSurface* surface, BYTE* image);
  long CreateSurface(CDirectDrawSurface* surface, const CDib& dib);
  long CreateSurface(CDirectDrawSurface* surface, int resourceId, HINSTANCE instance);

  DDPIXELFORMAT ChooseTextureFormat(int bitsPerPixel);

  void UseVideoMemory(bool use) { m_bUseVideoMemory = use; }
  bool IsFullScreenMode() const;
  CRect FullScreenRect() const;
  void SetFullScreenMode();
  bool SetHardware() { return false; }

  int GetBitsPerPixel() const { return m_nBitsPerPixel; }
  bool UseD3D() const { return true; }
  HWND GetWindow() const { return m_hWnd; }
  CWnd* MainWindow() const;
  short Width() const { return m_nWidth; }
  short Height() const { return m_nHeight; }
  CRect Rect() const { return m_rcWindow; }
  CCriticalSection* GetLock() { return &m_Lock; }

  const D3DDEVICEDESC7& DeviceDesc() const { return m_D3DDeviceDesc; }
  const DDSURFACEDESC2& TextureSurfaceDesc() const { return m_TextureSurfaceDesc; }
  CTextureFormatsEnumItemList& TextureFormats() { return m_TextureFormats; }
  DWORD TextureCaps() const { return m_dwTextureCaps; }
  DWORD ZBufferCaps() const { return m_dwZBufferCaps; }
  DWORD RenderTargetCaps() const { return m_dwRenderTargetCaps; }

 protected:
  void ValidatePrimarySurface();
  void SetTextureFlags(const GUID& kind);
  void ReadClientRect();
  // Tries video memory first when allowed, then system memory.
  long CreateSurfaceInMemory(CDirectDrawSurface* surface, CDDSurfaceDesc& desc);

  GUID m_guidWindowedDevice;
  GUID m_guidFullScreenDevice;
  int m_nRecordedBitsPerPixel = 0;
  int m_nRecordedWidth = 0;
  int m_nRecordedHeight = 0;
  CDirectDrawClipper m_Clipper;
  CDisplayModesEnumItemList m_DisplayModes;
  CDisplayModesEnumItemList m_DisplayModes2;
  CDirectDrawEnumItemList m_DirectDrawDrivers;
  CTextureFormatsEnumerator m_TextureFormats;
  D3DDEVICEDESC7 m_D3DDeviceDesc;
  CDDSurfaceDesc m_TextureSurfaceDesc;
  CDDSurfaceDesc m_SurfaceDesc2;
  DWORD m_dwTextureCaps = 0;
  DWORD m_dwZBufferCaps = 0;
  DWORD m_dwRenderTargetCaps = 0;
  short m_nWidth = 0;
  short m_nHeight = 0;
  CRect m_rcWindow;
  HWND m_hWnd = nullptr;
  CPrimaryDirectDrawSurface m_PrimarySurface;
  bool m_bFullScreen = false;
  bool m_bUseVideoMemory = false;
  CCriticalSection m_Lock;
  int m_nBitsPerPixel = 0;
};

CDisplay* GetDisplay();
void SetDisplay(CDisplay* display);

// The green mask of the primary surface's format (0 when unknown) and the texture format
// chosen by the last device probe.
DWORD GetPrimaryGreenMask();
DDPIXELFORMAT GetChosenTextureFormat();
bool IsFullScreenModeSet();

// Holds the display's lock while it lives.
class CDirectDrawLock {
 public:
  explicit CDirectDrawLock(CDisplay* display) : m_Lock(display->GetLock(), TRUE), m_pDisplay(display) {}
  CDirectDrawLock(const CDirectDrawLock&) = delete;
  CDirectDrawLock& operator=(const CDirectDrawLock&) = delete;
  CDisplay* operator->() const { return m_pDisplay; }

 private:
  CSingleLock m_Lock;
  CDisplay* m_pDisplay;
};
