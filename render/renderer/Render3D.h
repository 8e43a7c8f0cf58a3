// The Direct3D renderer of one pane: its render target (the object itself), z-buffer and
// device, the viewer and projection, and caches of the render states and of the transforms
// last set on the device, so that unchanged state never reaches the device.
#pragma once

#include <array>
#include <memory>

#include "platform/dx/D3DTypes.h"
#include "base/dx/Direct3DWrappers.h"
#include "base/dx/DirectDrawWrappers.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/Geometry.h"
#include "platform/mfc/Sync.h"
#include "render/raster/MorrickSharedBlock.h"

class CDisplay;
class CachableTextureC;
class LibraryC;
struct CD3DTransformData;
struct tagPolyObject;

// The sky of the perspective view, 1-based: sky n is panorama block n - 1 of the sky-dome library.
using SKYTYPE = int;
enum PanFlagsE : int { PAN_DEFAULT = 0 };
// The software rasteriser's states, by the ids it reads them with.
using RenderStatesMorrickE = MorrickStateId;

class Render3D : public CDirect3DDevice2 {
 public:
  static constexpr int kRenderStateCount = 152;
  enum { kIdentityMatrix = 0, kViewMatrix = 1, kProjectionMatrix = 2 };
  // The 32-byte vertices of terrain meshes and poly objects: position, diffuse, two texture pairs.
  static constexpr DWORD kVertexFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

  Render3D();
  ~Render3D() override;
  Render3D(const Render3D&) = delete;
  Render3D& operator=(const Render3D&) = delete;

  void Release() override;
  virtual bool CreateFromDD(CDisplay* display, int width, int height);
  virtual bool Render(const D3DVECTOR& direction, const D3DVECTOR& position, float roll);
  virtual void PreRender() {}
  virtual void AntiAlias() {}
  virtual bool PointInHorizonDist(float, float) { return true; }
  virtual void SetViewer(const D3DVECTOR& direction, const D3DVECTOR& position, float roll);
  virtual void SetupWindow();
  virtual bool RenderData(bool useDirect3D) = 0;

  long SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  long SetTransform(D3DTRANSFORMSTATETYPE state, int index);
  long SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  int RegisterMatrix(D3DMATRIX* matrix);

  void SetProjection(float nearPlane, float farPlane, float fov);
  bool Clear(CRect* rect, DWORD flags);
  bool SetClearState(bool clear);
  long BeginScene();
  long EndScene();
  long Blt(const RECT& dest, const RECT& src, CDirectDrawSurface* target);
  long Blt(CDirectDrawSurface* source, const RECT& src, CDirectDrawSurface* target, const RECT& dest);
  // The caller's block is replaced by a copy of the z-buffer (null when it cannot be read).
  void GetZBuffer(void*& block);
  void SetZBuffer(void* block);
  unsigned short GetZValue(int x, int y) const;
  void SetCurrentTexture(CachableTextureC* texture);
  void SetAmbient(float level);
  bool SetSunPosition(float x, float y, float z, float, float);
  bool SizeChanged(CDisplay* display, int width, int height);
  void SetObjectFront(int distance) { m_nObjectFront = distance < 0 ? 450 : distance; }
  void DynamicFOVWidth(int idealWidth) { m_nIdealWidth = idealWidth; }
  static DWORD PackedAmbient(float level);

  float GetHeading() const;
  float AngleToVector(float x, float z) const;
  float LocalizeDirection(float x, float z) const;
  float DistanceToPoint(float x, float y, float z) const;
  void GetViewScale(float& halfWidth, float& halfHeight) const;

  void TransformVector(D3DVECTOR& v, D3DMATRIX* matrix) const;
  void TransformVector(D3DVECTOR& v, int index) const;
  void TransformVertices(D3DVERTEX* in, D3DTLVERTEX* out, int count, const D3DMATRIX& matrix) const;
  // Transform data are not supported by this device.
  bool TransformVertices(DWORD, CD3DTransformData*) { return false; }

  const D3DVECTOR& GetPosition() const { return m_vPosition; }
  const D3DVECTOR& GetDirection() const { return m_vDirection; }
  float GetNearPlane() const { return m_fNear; }
  float GetFarPlane() const { return m_fFar; }
  float GetFieldOfView() const { return m_fFov; }
  D3DMATRIX& GetViewMatrix() { return m_matView; }
  D3DMATRIX& GetProjectionMatrix() { return m_matProjection; }
  D3DMATRIX& GetIdentityMatrix() { return m_matIdentity; }
  D3DMATRIX& GetViewProjScreenMatrix() { return m_matCombined; }
  CDirectDrawSurface* GetZSurface() { return &m_ZBuffer; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  CSize GetSize() const { return CSize(m_nWidth, m_nHeight); }
  CCriticalSection* GetLock() { return &m_Lock; }
  float GetAmbient() const { return m_fAmbient; }
  const D3DVECTOR& GetSunPosition() const { return m_vSun; }
  bool IsInitialized() const { return m_bInitialized; }
  DWORD GetBlackMaterialHandle() const { return m_hBlackMaterial; }
  int GetWindowIdealHorizon() const { return m_nIdealHorizon; }
  float GetWindowIdealWidth() const { return m_fWindowIdealWidth; }
  // The rasteriser's horizon row.
  int GetWindowHorizon() const { return MorrickSharedBlock.horizonRow; }
  int GetSceneCount() const { return m_nSceneCount; }
  // The software rasteriser's pixel depth for the render target's format (0: not one it draws).
  int GetTargetPixelDepth() const { return m_nTargetPixelDepth; }
  static int PixelDepthMorrick(const DDPIXELFORMAT& format);
  const D3DMATRIX& GetScreenMatrix() const { return m_matScreen; }
  void SetBackgroundColor(float r, float g, float b) { m_fRed = r; m_fGreen = g; m_fBlue = b; }

  void RenderSkyDome(SKYTYPE type);
  void RenderPan(LibraryC* library, float height, PanFlagsE flags);
  void RenderBackground(LibraryC*, int, D3DTLVERTEX*, unsigned short*) {}
  // Draws a panorama block (or the sky dome) moved to lie around the viewer: the block's
  // x/z centre under the viewer, its lowest point at 0, or with y moved to `height` when given.
  void RenderPanoramaBlock(tagPolyObject* block, LibraryC* library, const float* height, bool alphaTestOff);
  // The translation that puts a dome's centre under the viewer and its lowest point at 0.
  D3DVECTOR SkyDomeOffset(const tagPolyObject& block) const;

  // The software rasteriser's set-up from this renderer, and the conversions through it.
  void BeginRenderMorrick();
  void EndRenderMorrick() {}
  // The rasteriser's states are applied where they are known (the software path sets them).
  void SetRenderStateMorrick(RenderStatesMorrickE, DWORD) {}
  // Puts a shadow mask (the caller keeps it alive) under its layer id in this renderer's layer
  // table and makes that the rasteriser's table; false for an id past the last one.
  bool AddShadowMaskToTable(unsigned id, const BYTE* mask);
  static void SetShadowDistance(int distance);
  static void SetBlendZShift(float shift);
  static void SetBlendScaleScale(float scale);
  void SetWorldMatrixMorrick(const D3DMATRIX& world);
  void GlobalToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth, bool setUp);
  void GlobalToScreen(float x, float y, float z, float& screenX, float& screenY, bool setUp);
  void GlobalToScreen(float& x, float& y, float& z, bool setUp);
  void ScreenToGlobal(int x, int y, float& worldX, float& worldY, float& worldZ, bool setUp);
  void ScreenToGlobal(int x, int y, int depth, float& worldX, float& worldY, float& worldZ, bool setUp);
  float ViewHeight(float x, float y, float z);

  // The sky-dome library shared by every renderer, and its reference count.
  static void InitSkydomeLibrary();
  static LibraryC* SkydomeLibrary();
  static int SkydomeReferences();

 protected:
  void SetDirectionalLight(const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient);
  D3DMATRIX* RegisteredMatrix(int index) const;
  void SetMatricesMorrick();
  // Makes a library texture current; the scene renderer keeps them in its cache.
  virtual void SetLibraryTexture(BYTE* data, GUID& library, int index);
  // Every sub-mesh of a poly object (or panorama block) with its library texture.
  void DrawPolyGroups(tagPolyObject* object, LibraryC* library);
  int& TransformCache(D3DTRANSFORMSTATETYPE state);

  CPtrArray m_Matrices;
  int m_nWorldIndex = -1;
  int m_nViewIndex = -1;
  int m_nProjectionIndex = -1;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nIdealWidth = 0;
  float m_fHeading = 0;
  float m_fPitch = 0;
  D3DVECTOR m_vSun{0.366069f, -0.855563f, -0.366069f};
  float m_fAmbient = 1.0f;
  CDirectDrawSurface m_ZBuffer;
  bool m_bClear = true;
  bool m_bInitialized = false;
  CCriticalSection m_Lock;
  CDisplay* m_pDisplay = nullptr;
  BYTE* m_pZMemory = nullptr;
  long m_nZPitch = 0;
  long m_nZRowPixels = 0;
  BYTE* m_pTargetMemory = nullptr;
  long m_nTargetPitch = 0;
  int m_nTargetPixelDepth = 0;
  int m_nObjectFront = 450;
  std::unique_ptr<std::array<const std::uint8_t*, kMorrickLayerIdCount>> m_pShadowMasks;
  float m_fRed = 0, m_fGreen = 0, m_fBlue = 0;
  bool m_bResizing = false;
  DWORD m_hBlackMaterial = 0;
  D3DVECTOR m_vPosition{0, 0, 0};
  D3DVECTOR m_vDirection{0, 0, 1};
  float m_fNear = 10.0f;
  float m_fFar = 27000.0f;
  float m_fFov = 0.785398f;
  int m_nSceneCount = 0;
  int m_nIdealHorizon = 0;
  float m_fWindowIdealWidth = 0;
  // A value is known only once the device took it; nothing is known at construction.
  std::array<DWORD, kRenderStateCount> m_RenderStates{};
  std::array<bool, kRenderStateCount> m_RenderStateKnown{};
  D3DMATRIX m_matView;
  D3DMATRIX m_matProjection;
  D3DMATRIX m_matScreen;
  D3DMATRIX m_matCombined;
  D3DMATRIX m_matWorld;
  D3DMATRIX m_matIdentity;
};
