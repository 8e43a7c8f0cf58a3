/*
 * Builds and drives one pane's Direct3D 7 target: surfaces, device, viewer, projection, light and
 * scenes. CreateFromDD makes the surfaces, creates or re-aims the device and notes the surface
 * addresses, which Release drops again; SizeChanged runs the two in turn with the device kept.
 * SetViewer and SetProjection rebuild their matrices in place and then mark the cached transform
 * index unknown, so that SetTransform sends the new contents. Render sets the viewer, clears if
 * asked and calls the derived class's RenderData inside a counted scene. All renderers share one
 * sky-dome library through a static reference count.
 */
#include "render/renderer/Render3D.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "base/dx/D3DTexture.h"
#include "platform/dx/D3D7Raster.h"
#include "platform/dx/D3DXMath.h"
#include "base/dx/Display.h"
#include "turfdex/library/LibraryC.h"
#include "render/raster/MorrickSharedBlock.h"
#include "base/registry/CRegistry.h"
#include "base/utils/MatrixHelpers.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Copies whole rows with their pitch padding, so both sides must have the same pitch and height.
void CopyZ(BYTE* to, const BYTE* from, long pitch, int height) {
  std::memcpy(to, from, size_t(pitch) * size_t(height));
}

}  // namespace

Render3D::Render3D() {
  m_matIdentity = IdentityMatrix();
  m_matView = m_matIdentity;
  m_matProjection = m_matIdentity;
  m_matScreen = m_matIdentity;
  m_matCombined = m_matIdentity;
  m_matWorld = m_matIdentity;
  // The order of these three calls gives the matrices the indices 0, 1 and 2 that kIdentityMatrix,
  // kViewMatrix and kProjectionMatrix stand for.
  m_Matrices.Add(&m_matIdentity);
  m_Matrices.Add(&m_matView);
  m_Matrices.Add(&m_matProjection);
  SetProjection(m_fNear, m_fFar, m_fFov);
  InitSkydomeLibrary();
}

void Render3D::Release() {
  m_bInitialized = false;
  // The rasteriser must not keep addresses into surfaces that are about to go.
  MorrickForgetBuffers(m_pTargetMemory, m_pZMemory);
  m_pZMemory = nullptr;
  m_pTargetMemory = nullptr;
  m_nTargetPixelDepth = 0;
  m_ZBuffer.Release();
  // The early return keeps the transform and render state caches, which still describe the
  // surviving device, and the scene count, so CreateFromDD does not begin a second scene on it.
  if (m_bResizing && m_lpD3DDevice7) {
    // The device survives a resize; only its target is made again.
    CDirectDrawSurface::Release();
    return;
  }
  CDirect3DDevice2::Release();
  // The next device starts without these transforms and states; a cache entry left over would
  // suppress the call that sets it.
  m_nWorldIndex = m_nViewIndex = m_nProjectionIndex = -1;
  m_RenderStateKnown.fill(false);
  m_nSceneCount = 0;
}

bool Render3D::CreateFromDD(CDisplay* display, int width, int height) {
  m_pDisplay = display;
  m_nWidth = width == 0 ? 1 : width;
  m_nHeight = height;
  if (!display || !display->CreateRenderSurfaces(*this, m_ZBuffer, m_nWidth, m_nHeight)) return false;
  // During a resize the kept device is pointed at the new target. A first SizeChanged without a
  // device takes the creating branch.
  if (m_bResizing && m_lpD3DDevice7) {
    if (FAILED(SetRenderTarget(this, 0))) return false;
  } else if (!display->Create3D3Device(*this)) {
    return false;
  }
  // Repeated here because the aspect ratio depends on the new size and the device can now take the
  // matrix.
  SetProjection(m_fNear, m_fFar, m_fFov);
  SetRenderState(D3DRENDERSTATE_AMBIENT, PackedAmbient(m_fAmbient));

  CD3DViewport2 viewport;
  viewport.dwX = 0;
  viewport.dwY = 0;
  viewport.dwWidth = DWORD(m_nWidth);
  viewport.dwHeight = DWORD(m_nHeight);
  viewport.dvMinZ = 0.0f;
  viewport.dvMaxZ = 1.0f;
  CDirect3DDevice2::SetViewport(&viewport);

  SetDirectionalLight(D3DCOLORVALUE{1, 1, 1, 0}, D3DCOLORVALUE{0.25f, 0.25f, 0.25f, 1});
  SetRenderState(D3DRENDERSTATE_LIGHTING, 1);

  // Shift x by 1, scale y by -height/2, shift y by height/2, scale x by width/2: applied in that
  // order, the corner (1, 1) of an 800 by 600 pane lands on pixel (800, 0).
  D3DMATRIX step;
  m_matScreen = TranslateMatrix(1, 0, 0);
  ScaleMatrix(1, -float(m_nHeight) / 2, 1, step);
  m_matScreen = MatrixMult(step, m_matScreen);
  TranslateMatrix(0, float(m_nHeight) / 2, 0, step);
  m_matScreen = MatrixMult(step, m_matScreen);
  ScaleMatrix(float(m_nWidth) / 2, 1, 1, step);
  m_matScreen = MatrixMult(step, m_matScreen);

  m_bInitialized = true;
  // A failed lock does not fail the creation: the address stays null, and GetZValue then answers
  // 0.
  CDDSurfaceDesc desc;
  if (SUCCEEDED(m_ZBuffer.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
    m_pZMemory = static_cast<BYTE*>(desc.lpSurface);
    m_nZPitch = desc.lPitch;
    // Depth values take two bytes, so a pitch of 1600 is 800 values a row.
    m_nZRowPixels = desc.lPitch / 2;
    m_ZBuffer.Unlock(nullptr);
  }
  CDDSurfaceDesc target;
  if (SUCCEEDED(Lock(nullptr, &target, DDLOCK_WAIT, nullptr))) {
    // The address is kept past the Unlock, which is why Release has to clear it before the surface
    // goes.
    m_pTargetMemory = static_cast<BYTE*>(target.lpSurface);
    m_nTargetPitch = target.lPitch;
    m_nTargetPixelDepth = PixelDepthMorrick(target.ddpfPixelFormat);
    Unlock(nullptr);
  }
  // The device stays inside this one scene, so later scene pairs never reach it.
  if (m_nSceneCount == 0) CDirect3DDevice2::BeginScene();
  // With this base count a Render goes from 1 to 2 and back to 1, so its EndScene branch stays
  // untaken. A Release outside a resize sets the count to 0.
  m_nSceneCount = 1;
  return true;
}

bool Render3D::SizeChanged(CDisplay* display, int width, int height) {
  // Release and CreateFromDD both read this flag, so it must stay set across the pair.
  m_bResizing = true;
  Release();
  const bool ok = CreateFromDD(display, width, height);
  m_bResizing = false;
  return ok;
}

// Takes the direction from m_vSun, so that has to be set first. The light always goes into slot 0,
// replacing the one before.
void Render3D::SetDirectionalLight(const D3DCOLORVALUE& diffuse, const D3DCOLORVALUE& ambient) {
  D3DLIGHT7 light;
  std::memset(&light, 0, sizeof light);
  light.dltType = D3DLIGHT_DIRECTIONAL;
  light.dcvDiffuse = diffuse;
  light.dcvAmbient = ambient;
  light.dvDirection = m_vSun;
  light.dvRange = std::sqrt(FLT_MAX);
  light.dvFalloff = 1;
  light.dvAttenuation0 = 1;
  SetLight(0, &light);
  LightEnable(0, TRUE);
}

// Skips the device when it already holds the value and returns 0, the success code. Ids outside
// the table go straight through uncached. A state set by calling the base class directly would
// leave this cache stale.
long Render3D::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  const int i = int(state);
  if (i < 0 || i >= kRenderStateCount) return CDirect3DDevice2::SetRenderState(state, value);
  if (m_RenderStateKnown[i] && m_RenderStates[i] == value) return 0;
  const long hr = CDirect3DDevice2::SetRenderState(state, value);
  // A value the device refused (or never saw) is not known to it.
  m_RenderStateKnown[i] = SUCCEEDED(hr);
  m_RenderStates[i] = value;
  return hr;
}

int& Render3D::TransformCache(D3DTRANSFORMSTATETYPE state) {
  static int other = -1;
  switch (state) {
    case D3DTRANSFORMSTATE_WORLD: return m_nWorldIndex;
    case D3DTRANSFORMSTATE_VIEW: return m_nViewIndex;
    case D3DTRANSFORMSTATE_PROJECTION: return m_nProjectionIndex;
    // Other transform states have no cache: resetting the shared slot on each call means a
    // registered index never matches, and what the caller stores there is forgotten.
    default: other = -1; return other;
  }
}

D3DMATRIX* Render3D::RegisteredMatrix(int index) const {
  if (index < 0 || index >= int(m_Matrices.GetSize())) return nullptr;
  return static_cast<D3DMATRIX*>(m_Matrices.GetAt(index));
}

// Compares only the index, not the matrix contents. Code that changes a registered matrix in place
// must set the cached index to -1 first, as SetViewer does, or the device keeps the old values.
long Render3D::SetTransform(D3DTRANSFORMSTATETYPE state, int index) {
  int& cached = TransformCache(state);
  if (!m_lpD3DDevice7 || cached == index) return 0;
  D3DMATRIX* matrix = RegisteredMatrix(index);
  if (!matrix) return DDERR_INVALIDPARAMS;
  const long hr = CDirect3DDevice2::SetTransform(state, matrix);
  cached = SUCCEEDED(hr) ? index : -1;
  return hr;
}

long Render3D::SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  // A matrix passed by address has no index to remember, so the next call by index must reach the
  // device.
  TransformCache(state) = -1;
  return CDirect3DDevice2::SetTransform(state, matrix);
}

// Stores the address, not a copy: the matrix must live as long as its index is used.
int Render3D::RegisterMatrix(D3DMATRIX* matrix) { return int(m_Matrices.Add(matrix)); }

void Render3D::SetViewer(const D3DVECTOR& direction, const D3DVECTOR& position, float roll) {
  m_vPosition = position;
  m_vDirection = SafeNormalize(direction);
  m_matView = ViewMatrix(m_vPosition, m_vDirection, D3DVECTOR{0, 1, 0}, roll);
  m_nViewIndex = -1;
  if (m_lpD3DDevice7) SetTransform(D3DTRANSFORMSTATE_VIEW, int(kViewMatrix));
  m_fHeading = 2 * kPi - Angle360(m_vDirection.x, m_vDirection.z);
  m_fPitch = VectorToAngleY(m_vDirection);
}

void Render3D::SetProjection(float nearPlane, float farPlane, float fov) {
  m_fNear = nearPlane;
  m_fFar = farPlane;
  m_fFov = fov;
  // With an ideal width set, the fov argument is replaced by 45 degrees scaled by actual over
  // ideal width, held between 22.5 and 135 degrees. For an ideal of 800, a width of 1200 gives
  // 67.5 degrees, and 3200 would give 180 but is cut to 135.
  if (m_nIdealWidth > 0) {
    fov = float(m_nWidth) * (kPi / 4) / float(m_nIdealWidth);
    if (fov > 2.356194f) fov = 2.356194f;
    if (fov < 0.392699f) fov = 0.392699f;
    m_fFov = fov;
  }
  // The constructor gets here before there is a height; the ratio 1 avoids a division by zero.
  const float aspect = m_nHeight > 0 ? float(m_nWidth) / float(m_nHeight) : 1.0f;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, m_fFov, aspect, m_fNear, m_fFar);
  m_matProjection = projection;
  m_nProjectionIndex = -1;
  if (m_lpD3DDevice7) SetTransform(D3DTRANSFORMSTATE_PROJECTION, int(kProjectionMatrix));
}

bool Render3D::Render(const D3DVECTOR& direction, const D3DVECTOR& position, float roll) {
  SetViewer(direction, position, roll);
  SetRenderState(D3DRENDERSTATE_AMBIENT, 0xFFFFFF06u);
  if (m_bClear) Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
  // A failure returns before the count is raised, so it stays balanced.
  if (m_nSceneCount == 0 && FAILED(CDirect3DDevice2::BeginScene())) return false;
  ++m_nSceneCount;
  SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  PreRender();
  const bool result = RenderData(true);
  if (--m_nSceneCount == 0 && FAILED(CDirect3DDevice2::EndScene())) return false;
  return result;
}

long Render3D::BeginScene() {
  if (m_nSceneCount++ == 0) return CDirect3DDevice2::BeginScene();
  return 0;
}

long Render3D::EndScene() {
  // A surplus EndScene is ignored, which keeps the count from going negative.
  if (m_nSceneCount <= 0) return 0;
  if (--m_nSceneCount == 0) return CDirect3DDevice2::EndScene();
  return 0;
}

bool Render3D::Clear(CRect* rect, DWORD flags) {
  const D3DCOLOR color = RGBA_MAKE(DWORD(m_fRed * 255), DWORD(m_fGreen * 255), DWORD(m_fBlue * 255), 255);
  // No rectangle means the whole target.
  D3DRECT r = rect ? D3DRECT{rect->left, rect->top, rect->right, rect->bottom} : D3DRECT{0, 0, m_nWidth, m_nHeight};
  return SUCCEEDED(CDirect3DDevice2::Clear(1, &r, flags, color, 1.0f, 0));
}

bool Render3D::SetClearState(bool clear) {
  const bool previous = m_bClear;
  m_bClear = clear;
  return previous;
}

long Render3D::Blt(const RECT& dest, const RECT& src, CDirectDrawSurface* target) {
  RECT d = dest;
  // Equal rectangles stand for the whole pane: in an 800 by 600 pane, {0, 0, 400, 300} given twice
  // makes the destination {0, 0, 800, 600}.
  if (std::memcmp(&dest, &src, sizeof(RECT)) == 0) d = RECT{0, 0, m_nWidth, m_nHeight};
  RECT s = src;
  if (target) return target->Blt(&d, this, &s, DDBLT_WAIT, nullptr);
  if (!m_pDisplay) return DDERR_INVALIDPARAMS;
  return m_pDisplay->Blt(&d, this, &s);
}

long Render3D::Blt(CDirectDrawSurface* source, const RECT& src, CDirectDrawSurface* target, const RECT& dest) {
  if (!source || !target) return DDERR_INVALIDPARAMS;
  return target->Blt(&dest, source, &src, DDBLT_WAIT, nullptr);
}

void Render3D::GetZBuffer(void*& block) {
  // The block must be null or come from malloc, since it is freed even if the lock then fails. The
  // caller owns the new one.
  std::free(block);
  block = nullptr;
  CDDSurfaceDesc desc;
  if (FAILED(m_ZBuffer.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
  if ((desc.dwFlags & DDSD_PITCH) && desc.lPitch > 0) {
    block = std::malloc(size_t(desc.lPitch) * desc.dwHeight);
    if (block) CopyZ(static_cast<BYTE*>(block), static_cast<const BYTE*>(desc.lpSurface), desc.lPitch, int(desc.dwHeight));
  }
  m_ZBuffer.Unlock(nullptr);
}

// The block must hold pitch times height bytes of the present z-buffer, so it should come from
// GetZBuffer with no size change in between.
void Render3D::SetZBuffer(void* block) {
  if (!block) return;
  CDDSurfaceDesc desc;
  if (FAILED(m_ZBuffer.Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
  if ((desc.dwFlags & DDSD_PITCH) && desc.lPitch > 0)
    CopyZ(static_cast<BYTE*>(desc.lpSurface), static_cast<const BYTE*>(block), desc.lPitch, int(desc.dwHeight));
  m_ZBuffer.Unlock(nullptr);
}

unsigned short Render3D::GetZValue(int x, int y) const {
  // Row 0 and column 0 count as outside, and 0 is also what an outside point returns.
  if (!m_pZMemory || x < 1 || x > m_nWidth - 1 || y < 1 || y > m_nHeight - 1) return 0;
  // The z-buffer is read straight from its memory: the device's queued draws go first.
  d3d7raster::FlushQueuedDraws();
  unsigned short v;
  // With a pitch of 1600, the point (10, 2) is read at byte 2 * 1600 + 10 * 2 = 3220.
  std::memcpy(&v, m_pZMemory + size_t(y) * size_t(m_nZPitch) + size_t(x) * 2, 2);
  return v;
}

void Render3D::SetCurrentTexture(CachableTextureC* texture) {
  if (!texture || !texture->Texture()) {
    // Without a usable texture stage 0 is emptied, so later draws do not pick up the previous one;
    // the material stays as it was.
    CDirect3DDevice2::SetTexture(nullptr, 0);
    return;
  }
  CDirect3DDevice2::SetTexture(texture, 0);
  SetMaterial((*texture)->GetMaterial());
}

DWORD Render3D::PackedAmbient(float level) {
  const DWORD v = DWORD(int(level * 100));
  return DWORD((0u - v) << 24) | (v * 0xFF00u) | (v * 0xFF0000u) | (v * 0xFFu);
}

void Render3D::SetAmbient(float level) {
  // Remembered so that CreateFromDD can apply the level again.
  m_fAmbient = level;
  SetRenderState(D3DRENDERSTATE_AMBIENT, PackedAmbient(level));
}

bool Render3D::SetSunPosition(float x, float y, float z, float, float) {
  // The coordinates only choose between light off with full ambient, when all are zero, and the
  // light set below.
  if (x == 0 && y == 0 && z == 0) {
    LightEnable(0, FALSE);
    SetRenderState(D3DRENDERSTATE_AMBIENT, PackedAmbient(1.0f));
    return true;
  }
  // The direction is fixed relative to the viewer. The inverse view matrix takes it to world space
  // as a point, and subtracting the viewer's position leaves the direction alone, so the view must
  // be set beforehand.
  D3DVECTOR sun;
  ::TransformVector(D3DVECTOR{0.525843f, -0.519145f, 0.658580f}, MatrixInverse(m_matView), sun);
  sun = SafeNormalize(D3DVECTOR{sun.x - m_vPosition.x, sun.y - m_vPosition.y, sun.z - m_vPosition.z});
  m_vSun = sun;
  SetDirectionalLight(D3DCOLORVALUE{0.55f, 0.55f, 0.55f, 0}, D3DCOLORVALUE{0, 0, 0, 0});
  SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
  SetRenderState(D3DRENDERSTATE_AMBIENT, PackedAmbient(1.0f));
  return true;
}

float Render3D::GetHeading() const { return Angle180(m_vDirection.x, m_vDirection.z); }

float Render3D::AngleToVector(float x, float z) const {
  return Angle180(x - m_vPosition.x, z - m_vPosition.z) - GetHeading();
}

// Takes a direction rather than a point, so unlike AngleToVector it does not subtract the viewer's
// position.
float Render3D::LocalizeDirection(float x, float z) const { return Angle180(x, z) - GetHeading(); }

float Render3D::DistanceToPoint(float x, float y, float z) const {
  const float dx = x - m_vPosition.x, dy = y - m_vPosition.y, dz = z - m_vPosition.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Render3D::GetViewScale(float& halfWidth, float& halfHeight) const {
  halfWidth = float(m_nWidth) / 2;
  halfHeight = float(m_nHeight) / 2;
}

void Render3D::TransformVector(D3DVECTOR& v, D3DMATRIX* matrix) const {
  // An index with no registered matrix arrives here as null and leaves the vector unchanged.
  if (!matrix) return;
  D3DVECTOR out;
  ::TransformVector(v, *matrix, out);
  v = out;
}

void Render3D::TransformVector(D3DVECTOR& v, int index) const { TransformVector(v, RegisteredMatrix(index)); }

void Render3D::TransformVertices(D3DVERTEX* in, D3DTLVERTEX* out, int count, const D3DMATRIX& matrix) const {
  for (int i = 0; i < count; ++i) {
    D3DVECTOR p;
    ::TransformVector(D3DVECTOR{in[i].x, in[i].y, in[i].z}, matrix, p);
    // Maps -1 to 1 onto the pane with y turned downwards: in 800 by 600, (0.5, 0.5) becomes (600,
    // 150). The colours of the output vertices are not written and remain the caller's.
    out[i].sx = (p.x + 1) * float(m_nWidth) / 2;
    out[i].sy = float(m_nHeight) / 2 - p.y * float(m_nHeight) / 2;
    out[i].sz = p.z;
    out[i].rhw = 1;
    out[i].tu = in[i].tu;
    out[i].tv = in[i].tv;
  }
}


namespace {
LibraryC* g_pSkydomeLibrary = nullptr;
int g_nSkydomeReferences = 0;
}  // namespace

void Render3D::InitSkydomeLibrary() {
  if (g_nSkydomeReferences == 0 && !g_pSkydomeLibrary) {
    CString installDir;
    CRegistry product(HKEY_LOCAL_MACHINE, "");
    if (product.Valid() && product.GetString("Install Dir", installDir)) {
      CString path = installDir + "\\Courses\\Skydome.qcl";
      auto* library = new LibraryC;
      if (library->Init(path, nullptr))
        g_pSkydomeLibrary = library;
      else
        delete library;
    }
  }
  // Counted even when loading failed, because each destructor takes one off. The load is not tried
  // again until the count has returned to 0.
  ++g_nSkydomeReferences;
}

LibraryC* Render3D::SkydomeLibrary() { return g_pSkydomeLibrary; }
int Render3D::SkydomeReferences() { return g_nSkydomeReferences; }

Render3D::~Render3D() {
  // In a destructor this runs Render3D's own Release, not an override, so a derived class has to
  // free its resources in its own destructor.
  Release();
  // The rasteriser must not keep reading a layer table that goes with this renderer.
  if (m_pShadowMasks && MorrickSharedBlock.layerImages == m_pShadowMasks->data()) {
    MorrickSharedBlock.layerImages = nullptr;
    MorrickSharedBlock.layerImageCount = 0;
  }
  // The last renderer to go deletes the shared library; a later one starts again from 0 and loads
  // it anew.
  if (--g_nSkydomeReferences < 1) {
    g_nSkydomeReferences = 0;
    delete g_pSkydomeLibrary;
    g_pSkydomeLibrary = nullptr;
  }
}
