// IDirect3D7 and the RGB device: the interfaces keep state and hand draws to the
// software pipeline, which works on the render target's memory directly.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

#include "platform/dx/D3D7.h"
#include "platform/dx/D3D7Raster.h"
#include "platform/dx/D3D7Stats.h"
#include "platform/dx/D3D7Texture.h"
#include "platform/dx/D3DXMath.h"
#include "platform/dx/DDrawSurfaceImpl.h"

namespace {

using namespace d3d7raster;

// The process-wide counters behind D3D7Stats.h. Relaxed: they order nothing.
struct StatCounter {
  std::atomic<uint64_t> calls{0};
  std::atomic<uint64_t> nanoseconds{0};
};
// Shared by all devices of the process. Textures are decoded inside a draw call, so decode time is
// also part of the draw time.
StatCounter g_drawStats, g_decodeStats, g_clearStats, g_endSceneStats;
// Grows only for draws that the pipeline accepted, whereas the draw call counter includes the
// refused ones, because its timer starts before the checks.
std::atomic<uint64_t> g_primitives{0};

// Adds the time from construction to destruction, and one call, to a counter.
class ScopedStatTimer {
 public:
  explicit ScopedStatTimer(StatCounter& counter) : counter_(counter), start_(std::chrono::steady_clock::now()) {}
  ~ScopedStatTimer() {
    auto spent = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_);
    // Two separate additions: a reader in between can see the call without its time.
    counter_.calls.fetch_add(1, std::memory_order_relaxed);
    counter_.nanoseconds.fetch_add(static_cast<uint64_t>(spent.count()), std::memory_order_relaxed);
  }
  ScopedStatTimer(const ScopedStatTimer&) = delete;
  ScopedStatTimer& operator=(const ScopedStatTimer&) = delete;

 private:
  // Held by reference, so the counter must outlive the timer; the globals above do.
  StatCounter& counter_;
  std::chrono::steady_clock::time_point start_;
};

// Whole primitives that 'count' vertices (or indices) make.
uint64_t PrimitiveCount(D3DPRIMITIVETYPE type, DWORD count) {
  // Left-over vertices are ignored: 7 make 2 triangles as a list, but 5 as a strip or a fan.
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count / 2;
    // The count is unsigned, so without the test 0 - 1 would wrap to a huge number.
    case D3DPT_LINESTRIP: return count >= 2 ? count - 1 : 0;
    case D3DPT_TRIANGLELIST: return count / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count >= 3 ? count - 2 : 0;
    default: return 0;
  }
}

// Limit on light indices, so that a stray index cannot make the table huge.
constexpr DWORD kMaxLights = 1024;

DDPIXELFORMAT RgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a) {
  return SurfaceFormat::FromMasks(PixelMasks{bits, r, g, b, a}).ddpf;
}

// Everything but the size, the flag and the code stays zero; a block format has no colour masks.
DDPIXELFORMAT FourCCFormat(DWORD fourCC) {
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(DDPIXELFORMAT);
  pf.dwFlags = DDPF_FOURCC;
  pf.dwFourCC = fourCC;
  return pf;
}

// The texture formats of the device, in this order: the 16-bit ones first (565 leads,
// so a 16-bit choice by "first 16-bit format" takes it), then 32-bit, then the block
// formats.
const DDPIXELFORMAT* TextureFormats(size_t* count) {
  // Built on the first call and kept for the life of the process, so the returned pointer stays
  // valid.
  static const DDPIXELFORMAT formats[] = {
      RgbFormat(16, 0xF800, 0x07E0, 0x001F, 0),
      RgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0),
      RgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000),
      RgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
      RgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),
      RgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0),
      FourCCFormat(kFourCC_DXT1),
      FourCCFormat(kFourCC_DXT2),
      FourCCFormat(kFourCC_DXT3),
      FourCCFormat(kFourCC_DXT4),
      FourCCFormat(kFourCC_DXT5),
  };
  *count = sizeof(formats) / sizeof(formats[0]);
  return formats;
}

D3DPRIMCAPS PrimitiveCaps() {
  D3DPRIMCAPS c{};
  c.dwSize = sizeof(D3DPRIMCAPS);
  c.dwMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
  c.dwRasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_FOGRANGE;
  c.dwZCmpCaps = 0xFF;  // every comparison
  c.dwSrcBlendCaps = 0x1FFF;
  c.dwDestBlendCaps = 0x1FFF;
  c.dwAlphaCmpCaps = 0xFF;
  c.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND |
                  D3DPSHADECAPS_FOGGOURAUD;
  c.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_TRANSPARENCY;
  c.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                          D3DPTFILTERCAPS_LINEARMIPNEAREST | D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                          D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.dwTextureBlendCaps = D3DPTBLENDCAPS_MODULATE;
  c.dwTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP;
  return c;
}

D3DDEVICEDESC7 DeviceDescription() {
  D3DDEVICEDESC7 d{};
  d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY |
                D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP |
                D3DDEVCAPS_DRAWPRIMITIVES2 | D3DDEVCAPS_DRAWPRIMITIVES2EX;
  d.dpcLineCaps = PrimitiveCaps();
  d.dpcTriCaps = PrimitiveCaps();
  // These depths go with the target formats that TargetColorFormat accepts, and the z depth below
  // with the two bytes per pixel that Buffers asks for. They have to change together.
  d.dwDeviceRenderBitDepth = DDBD_16 | DDBD_32;
  d.dwDeviceZBufferBitDepth = DDBD_16;
  d.dwMinTextureWidth = 1;
  d.dwMinTextureHeight = 1;
  d.dwMaxTextureWidth = 2048;
  d.dwMaxTextureHeight = 2048;
  d.dwMaxTextureRepeat = 32768;
  d.dwMaxTextureAspectRatio = 2048;
  d.dwMaxAnisotropy = 1;
  d.dvGuardBandLeft = -2048.0f;
  d.dvGuardBandTop = -2048.0f;
  d.dvGuardBandRight = 4095.0f;
  d.dvGuardBandBottom = 4095.0f;
  d.dwFVFCaps = 8;
  d.dwTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                      D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD;
  d.wMaxTextureBlendStages = 1;
  d.wMaxSimultaneousTextures = 1;
  d.dwMaxActiveLights = 8;
  d.dvMaxVertexW = 1.0e10f;
  d.deviceGUID = IID_IDirect3DRGBDevice;
  d.dwVertexProcessingCaps = D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS;
  return d;
}

// The colour format the device draws in for a render target, or false.
bool TargetColorFormat(const DirectDrawSurfaceImpl* s, ColorFormat* out) {
  const SurfaceFormat& f = s->Format();
  // Formats without plain colour masks, such as the block formats and z-buffers, cannot be drawn
  // into. The masks are then compared as a whole, so a 555 surface is refused as a target although
  // the device takes 555 textures.
  if (f.kind != SurfaceFormat::Kind::Rgb) return false;
  if (f.masks == PixelMasks::Rgb565()) {
    *out = ColorFormat::Rgb565;
  } else if (f.masks == PixelMasks::Xrgb8888()) {
    *out = ColorFormat::Xrgb8888;
  } else if (f.masks == PixelMasks::Argb8888()) {
    *out = ColorFormat::Argb8888;
  } else {
    return false;
  }
  return true;
}

// Null answers false. The format found is thrown away; only whether there is one matters.
bool IsRenderTarget(const DirectDrawSurfaceImpl* s) {
  ColorFormat format;
  return s && (s->Caps() & DDSCAPS_3DDEVICE) && TargetColorFormat(s, &format);
}

class Direct3DImpl;

// Public methods that touch the device's state take mutex_; the private helpers expect it to be
// held and must not lock it again, since std::mutex is not recursive. A draw goes from DrawCommon
// through Buffers, which finds the pixel memory, and RefreshTextures, which updates the decoded
// textures, to QueueDraw with the whole state. EndScene and SetRenderTarget flush what is queued.
class Direct3DDeviceImpl final : public IDirect3DDevice7 {
 public:
  Direct3DDeviceImpl(Direct3DImpl* d3d, DirectDrawSurfaceImpl* target);

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override {
    // The out pointer is nulled before the interface is looked at, so a refused query leaves null
    // behind. A granted one adds the reference that the caller must release.
    if (!ppvObj) return DDERR_INVALIDPARAMS;
    *ppvObj = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DDevice7) return E_NOINTERFACE;
    AddRef();
    *ppvObj = static_cast<IDirect3DDevice7*>(this);
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return refs_.AddRefCount(); }
  // The lambda sits inside the class because the destructor is private: the device can be
  // destroyed through its count alone.
  STDMETHOD_(ULONG, Release)() override { return refs_.Release([this] { delete this; }); }

  STDMETHOD(GetCaps)(LPD3DDEVICEDESC7 desc) override {
    if (!desc) return DDERR_INVALIDPARAMS;
    *desc = DeviceDescription();
    return D3D_OK;
  }
  STDMETHOD(EnumTextureFormats)(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    size_t count;
    const DDPIXELFORMAT* formats = TextureFormats(&count);
    for (size_t i = 0; i < count; ++i) {
      // The callback gets a copy, since it may write through the pointer and the table is shared
      // by all callers.
      DDPIXELFORMAT copy = formats[i];
      if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
  }
  STDMETHOD(BeginScene)() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
  }
  STDMETHOD(EndScene)() override {
    // Started before the lock, so time spent waiting for another thread counts too.
    ScopedStatTimer timer(g_endSceneStats);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    // The flag and the flush fall under one lock, so no other thread can slip a draw in between.
    inScene_ = false;
    FlushQueuedDraws();
    return D3D_OK;
  }
  STDMETHOD(GetDirect3D)(LPDIRECT3D7* d3d) override;
  STDMETHOD(SetRenderTarget)(LPDIRECTDRAWSURFACE7 surface, DWORD) override {
    DirectDrawSurfaceImpl* s = DirectDrawSurfaceImpl::From(surface);
    if (!s) return DDERR_INVALIDPARAMS;
    if (!IsRenderTarget(s)) return DDERR_INVALIDCAPS;
    std::lock_guard<std::mutex> lock(mutex_);
    // Queued draws were given the old target's pixel memory, and the assignment below may drop the
    // last reference to that surface.
    FlushQueuedDraws();
    target_ = ComPtr<IDirectDrawSurface7>::Share(surface);
    // The old viewport may not fit: one of 640x480 would reach beyond a target of 320x240.
    state_.viewport = D3DVIEWPORT7{0, 0, s->Width(), s->Height(), 0.0f, 1.0f};
    return D3D_OK;
  }
  STDMETHOD(GetRenderTarget)(LPDIRECTDRAWSURFACE7* surface) override {
    if (!surface) return DDERR_INVALIDPARAMS;
    // Copying the pointer adds a reference and Detach passes it to the caller. The lock keeps
    // SetRenderTarget from swapping the surface meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    *surface = ComPtr<IDirectDrawSurface7>(target_).Detach();
    return D3D_OK;
  }
  STDMETHOD(Clear)(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD) override {
    ScopedStatTimer timer(g_clearStats);
    std::lock_guard<std::mutex> lock(mutex_);
    ColorBuffer target;
    DepthBuffer depth;
    // False can mean just a missing z-buffer, with the colour part filled in all the same. So the
    // target is judged by its bits and the answer is used for depth alone.
    bool hasDepth = Buffers(&target, &depth);
    if (!target.bits) return DDERR_SURFACELOST;
    if ((flags & D3DCLEAR_ZBUFFER) && !hasDepth) return D3DERR_ZBUFFER_NOTPRESENT;
    const D3DVIEWPORT7& vp = state_.viewport;
    // Right and bottom are exclusive: x 10 with width 100 covers columns 10 to 109.
    RECT viewport{static_cast<LONG>(vp.dwX), static_cast<LONG>(vp.dwY), static_cast<LONG>(vp.dwX + vp.dwWidth),
                  static_cast<LONG>(vp.dwY + vp.dwHeight)};
    auto clear = [&](const RECT& r) {
      // A rectangle outside the viewport comes out inverted: 700 to 800 against 0 to 640 gives
      // left 700, right 640. ClearColor and ClearDepth have to take that as empty.
      RECT c{std::max(r.left, viewport.left), std::max(r.top, viewport.top), std::min(r.right, viewport.right),
             std::min(r.bottom, viewport.bottom)};
      if (flags & D3DCLEAR_TARGET) ClearColor(target, c, color);
      if (flags & D3DCLEAR_ZBUFFER) ClearDepth(depth, c, z);
    };
    if (count == 0 || !rects) {
      clear(viewport);
    } else {
      for (DWORD i = 0; i < count; ++i) clear(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    }
    MarkDrawn(hasDepth);
    return D3D_OK;
  }
  STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override {
    if (!matrix) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    D3DMATRIX* slot = Transform(state);
    if (!slot) return DDERR_INVALIDPARAMS;
    *slot = *matrix;
    return D3D_OK;
  }
  STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override {
    if (!matrix) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    D3DMATRIX* slot = Transform(state);
    if (!slot) return DDERR_INVALIDPARAMS;
    *matrix = *slot;
    return D3D_OK;
  }
  STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override {
    if (!matrix) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    D3DMATRIX* slot = Transform(state);
    if (!slot) return DDERR_INVALIDPARAMS;
    // The given matrix applies first (row vectors): given times current.
    const D3DXMATRIX given(*matrix), current(*slot);
    // The product is formed apart from the slot, from copies of both factors, so no factor is
    // overwritten while it is still being read.
    D3DXMATRIX product;
    *slot = *D3DXMatrixMultiply(&product, &given, &current);
    return D3D_OK;
  }
  STDMETHOD(SetViewport)(LPD3DVIEWPORT7 viewport) override {
    if (!viewport) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    DirectDrawSurfaceImpl* t = DirectDrawSurfaceImpl::From(target_.Get());
    const D3DVIEWPORT7& v = *viewport;
    // The sums are 64-bit because 32-bit ones could wrap: x 0xFFFFFFFF with width 2 would come to
    // 1 and pass. The depth test is written as a negated AND so that a NaN, which fails every
    // comparison, is refused.
    if (!t || uint64_t{v.dwX} + v.dwWidth > t->Width() || uint64_t{v.dwY} + v.dwHeight > t->Height() ||
        !(v.dvMinZ >= 0.0f && v.dvMaxZ <= 1.0f && v.dvMinZ <= v.dvMaxZ)) {
      return DDERR_INVALIDPARAMS;
    }
    state_.viewport = v;
    return D3D_OK;
  }
  STDMETHOD(GetViewport)(LPD3DVIEWPORT7 viewport) override {
    if (!viewport) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *viewport = state_.viewport;
    return D3D_OK;
  }
  STDMETHOD(SetMaterial)(LPD3DMATERIAL7 material) override {
    if (!material) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    state_.material = *material;
    return D3D_OK;
  }
  STDMETHOD(GetMaterial)(LPD3DMATERIAL7 material) override {
    if (!material) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *material = state_.material;
    return D3D_OK;
  }
  STDMETHOD(SetLight)(DWORD index, LPD3DLIGHT7 light) override {
    if (!light || index >= kMaxLights) return DDERR_INVALIDPARAMS;
    // Relies on the light types being numbered in a row, from point over spot to directional.
    if (light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_DIRECTIONAL) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the description is replaced; whether the light is on stays as LightEnable left it.
    LightAt(index).light = *light;
    return D3D_OK;
  }
  STDMETHOD(GetLight)(DWORD index, LPD3DLIGHT7 light) override {
    if (!light) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    // Setting light 5 first grows the table to six slots, but 0 to 4 were never defined and are
    // refused here like an index past the end.
    if (index >= state_.lights.size() || !defined_[index]) return DDERR_INVALIDPARAMS;
    *light = state_.lights[index].light;
    return D3D_OK;
  }
  STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override {
    // The bound protects the array. The value itself is stored unchecked and read at the next
    // draw.
    if (state >= kD3DRenderStateCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    state_.renderStates[state] = value;
    return D3D_OK;
  }
  STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, LPDWORD value) override {
    if (!value || state >= kD3DRenderStateCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *value = state_.renderStates[state];
    return D3D_OK;
  }
  STDMETHOD(PreLoad)(LPDIRECTDRAWSURFACE7) override { return D3D_OK; }
  STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
                           DWORD flags) override {
    // Null indices mean that the vertices are taken in the order given.
    return DrawCommon(type, fvf, vertices, vertexCount, nullptr, 0, flags);
  }
  STDMETHOD(DrawIndexedPrimitive)(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
                                  LPWORD indices, DWORD indexCount, DWORD flags) override {
    if (!indices && indexCount) return DDERR_INVALIDPARAMS;
    return DrawCommon(type, fvf, vertices, vertexCount, indices, indexCount, flags);
  }
  STDMETHOD(SetClipStatus)(LPD3DCLIPSTATUS status) override {
    if (!status) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept for GetClipStatus alone; drawing does not update it.
    clipStatus_ = *status;
    return D3D_OK;
  }
  STDMETHOD(GetClipStatus)(LPD3DCLIPSTATUS status) override {
    if (!status) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *status = clipStatus_;
    return D3D_OK;
  }
  STDMETHOD(GetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7* texture) override {
    if (!texture || stage >= kD3DTextureStageCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *texture = ComPtr<IDirectDrawSurface7>(bound_[stage]).Detach();
    return D3D_OK;
  }
  STDMETHOD(SetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override {
    if (stage >= kD3DTextureStageCount) return DDERR_INVALIDPARAMS;
    // Null is let through to unbind the stage. Other surfaces must be of this library's own class,
    // because RefreshTextures needs their implementation.
    if (texture && !DirectDrawSurfaceImpl::From(texture)) return DDERR_INVALIDOBJECT;
    std::lock_guard<std::mutex> lock(mutex_);
    bound_[stage] = ComPtr<IDirectDrawSurface7>::Share(texture);
    // Sweeping once in 64 binds spares the walk through the cache on each bind, at the price that
    // a surface the application has released may live on until then.
    if (++bindsSinceSweep_ >= kBindsPerSweep) SweepTextureCache();
    return D3D_OK;
  }
  STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override {
    if (!value || stage >= kD3DTextureStageCount || state >= kD3DTextureStageStateCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    *value = state_.stageStates[stage][state];
    return D3D_OK;
  }
  STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override {
    if (stage >= kD3DTextureStageCount || state >= kD3DTextureStageStateCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    state_.stageStates[stage][state] = value;
    // One state stands for both directions, so it is copied to U and V. The reverse does not hold:
    // setting U or V leaves the value stored under D3DTSS_ADDRESS as it was.
    if (state == D3DTSS_ADDRESS) {
      state_.stageStates[stage][D3DTSS_ADDRESSU] = value;
      state_.stageStates[stage][D3DTSS_ADDRESSV] = value;
    }
    return D3D_OK;
  }
  STDMETHOD(ValidateDevice)(LPDWORD passes) override {
    // Answers one pass whatever the state is; the pointer may be null.
    if (passes) *passes = 1;
    return D3D_OK;
  }
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) override {
    if (index >= kMaxLights) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    // LightAt fills in the default light for an index not yet defined, so a light can be switched
    // on before it is described.
    LightAt(index).enabled = enable != FALSE;
    return D3D_OK;
  }
  STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) override {
    if (!enable) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= state_.lights.size() || !defined_[index]) return DDERR_INVALIDPARAMS;
    *enable = state_.lights[index].enabled ? TRUE : FALSE;
    return D3D_OK;
  }

 private:
  ~Direct3DDeviceImpl() override;

  // Decoded textures stay cached while their surfaces live, so that a renderer that
  // binds many textures in turn decodes each once. The cache's own reference keeps a
  // surface alive only until the next sweep finds nobody else holding it.
  struct CachedTexture {
    // Holding the surface also protects the map key: while the entry exists, no new surface can
    // turn up at the same address and be taken for this one.
    ComPtr<IDirectDrawSurface7> surface;
    // Shared with state_.textures, so decoded pixels still in use there outlast the erasing of the
    // entry.
    std::shared_ptr<const Texture> decoded;
    // What TextureChainVersion gave at the last decode; a different value now means the copy is
    // out of date.
    DWORD version = 0;
  };
  static constexpr int kBindsPerSweep = 64;

  void SweepTextureCache() {
    bindsSinceSweep_ = 0;
    for (auto it = textureCache_.begin(); it != textureCache_.end();) {
      IDirectDrawSurface7* s = it->first;
      bool isBound = std::any_of(std::begin(bound_), std::end(bound_),
                                 [&](const ComPtr<IDirectDrawSurface7>& b) { return b.Get() == s; });
      // COM offers no way to ask for the count, but Release returns it. Adding one first keeps
      // this Release from being the last; a result of 1 leaves the cache as the only holder.
      s->AddRef();
      bool onlyOurs = s->Release() == 1;
      // Erasing makes the iterator invalid, so the loop goes on from the one erase returns. It
      // also drops the last reference and with it the surface.
      it = !isBound && onlyOurs ? textureCache_.erase(it) : std::next(it);
    }
  }

  // Points into the device's state, so the result may be used only while the caller holds the
  // lock. Null stands for a state the device does not keep.
  D3DMATRIX* Transform(D3DTRANSFORMSTATETYPE state) {
    switch (state) {
      case D3DTRANSFORMSTATE_WORLD: return &state_.world;
      case D3DTRANSFORMSTATE_VIEW: return &state_.view;
      case D3DTRANSFORMSTATE_PROJECTION: return &state_.projection;
      default:
        // Kept for read-back; the pipeline blends no matrices and transforms no texture
        // coordinates.
        if (state >= D3DTRANSFORMSTATE_WORLD1 && state <= D3DTRANSFORMSTATE_TEXTURE7) {
          return &otherTransforms_[state];
        }
        return nullptr;
    }
  }

  // A light slot; one never set is a white directional light shining along +z.
  PipelineState::Light& LightAt(DWORD index) {
    // Both tables grow together, so that one index fits both. Growing moves the slots, so a
    // reference returned earlier must not be kept across another call.
    if (index >= state_.lights.size()) {
      state_.lights.resize(index + 1);
      defined_.resize(index + 1, false);
    }
    if (!defined_[index]) {
      D3DLIGHT7& l = state_.lights[index].light;
      l = D3DLIGHT7{};
      l.dltType = D3DLIGHT_DIRECTIONAL;
      l.dcvDiffuse = {1, 1, 1, 0};
      l.dvDirection = D3DVECTOR(0, 0, 1);
      // Marked as defined by enabling as well as by setting, after which GetLight returns the
      // default.
      defined_[index] = true;
    }
    return state_.lights[index];
  }

  // The render target's and its z-buffer's memory; false when there is no usable
  // z-buffer.
  bool Buffers(ColorBuffer* color, DepthBuffer* depth) {
    DirectDrawSurfaceImpl* t = DirectDrawSurfaceImpl::From(target_.Get());
    ColorFormat format;
    if (!t || !TargetColorFormat(t, &format)) return false;
    // The colour part is filled before the z-buffer is looked at, because drawing without depth is
    // allowed. Null bits are how the callers recognise a lost surface.
    color->bits = t->DrawingPixels();
    color->pitch = static_cast<int>(t->Pitch());
    color->width = static_cast<int>(t->Width());
    color->height = static_cast<int>(t->Height());
    color->format = format;
    DirectDrawSurfaceImpl* z = t->AttachedZBuffer();
    // The z-buffer must cover the target, so that each target pixel has its depth value. With a
    // 640x480 target and a 320x240 z-buffer, draws run without depth and a depth clear is refused.
    if (!z || z->Format().kind != SurfaceFormat::Kind::ZBuffer || z->Format().bytesPerPixel != 2 ||
        z->Width() < t->Width() || z->Height() < t->Height()) {
      return false;
    }
    depth->bits = z->DrawingPixels();
    depth->pitch = static_cast<int>(z->Pitch());
    depth->width = static_cast<int>(z->Width());
    depth->height = static_cast<int>(z->Height());
    return true;
  }

  void MarkDrawn(bool depth) {
    DirectDrawSurfaceImpl* t = DirectDrawSurfaceImpl::From(target_.Get());
    if (!t) return;
    // The pipeline writes to the pixel memory directly, so the surface has to be told that its
    // contents changed.
    t->MarkChanged();
    if (depth) {
      if (DirectDrawSurfaceImpl* z = t->AttachedZBuffer()) z->MarkChanged();
    }
  }

  // Brings the decoded copy of each bound texture up to date with its surface.
  void RefreshTextures() {
    for (DWORD stage = 0; stage < kD3DTextureStageCount; ++stage) {
      IDirectDrawSurface7* surface = bound_[stage].Get();
      DirectDrawSurfaceImpl* s = DirectDrawSurfaceImpl::From(surface);
      if (!s) {
        // Without this the pipeline would go on drawing with the texture that was bound before.
        state_.textures[stage].reset();
        continue;
      }
      CachedTexture& cached = textureCache_[surface];
      // Read before decoding: if the surface changes meanwhile, the stored version is the older
      // one and the next draw decodes again.
      DWORD version = TextureChainVersion(s);
      // A new entry has neither surface nor decoded copy, so the first use of a texture always
      // decodes.
      if (!cached.surface || !cached.decoded || version != cached.version) {
        ScopedStatTimer timer(g_decodeStats);
        cached.surface = bound_[stage];
        cached.decoded = DecodeTexture(s);
        cached.version = version;
      }
      state_.textures[stage] = cached.decoded;
    }
  }

  // Arguments are checked before the lock is taken, so a malformed call does not wait for it.
  // Textures are brought up to date before QueueDraw, because the state handed over contains the
  // decoded copies.
  HRESULT DrawCommon(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, const WORD* indices,
                     DWORD indexCount, DWORD flags) {
    ScopedStatTimer timer(g_drawStats);
    if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDPRIMITIVETYPE;
    if (VertexSize(fvf) == 0) return D3DERR_INVALIDVERTEXTYPE;
    // A null pointer is accepted along with a count of zero.
    if (!vertices && vertexCount) return DDERR_INVALIDPARAMS;
    std::lock_guard<std::mutex> lock(mutex_);
    ColorBuffer target;
    DepthBuffer depth;
    bool hasDepth = Buffers(&target, &depth);
    if (!target.bits) return DDERR_SURFACELOST;
    RefreshTextures();
    DrawCall call;
    call.type = type;
    call.fvf = fvf;
    call.vertices = vertices;
    call.vertexCount = vertexCount;
    call.indices = indices;
    call.indexCount = indices ? indexCount : 0;
    call.flags = flags;
    // Without a usable z-buffer the pipeline gets null instead of a half-filled description.
    if (!QueueDraw(state_, target, hasDepth ? &depth : nullptr, call)) return DDERR_INVALIDPARAMS;
    g_primitives.fetch_add(PrimitiveCount(type, indices ? indexCount : vertexCount), std::memory_order_relaxed);
    // With depth writes switched off the z-buffer's contents stay the same, so it is not marked.
    MarkDrawn(hasDepth && state_.renderStates[D3DRENDERSTATE_ZWRITEENABLE]);
    return D3D_OK;
  }

  ComRefCount refs_;
  // A plain pointer with a counted reference behind it, taken in the constructor and given back in
  // the destructor.
  Direct3DImpl* d3d_;
  std::mutex mutex_;
  ComPtr<IDirectDrawSurface7> target_;
  PipelineState state_;
  // Runs parallel to state_.lights and tells slots in use from those that exist just because a
  // higher index was used.
  std::vector<bool> defined_;
  std::map<DWORD, D3DMATRIX> otherTransforms_;
  // The surfaces as the application bound them; the pipeline sees their decoded copies in
  // state_.textures instead.
  ComPtr<IDirectDrawSurface7> bound_[kD3DTextureStageCount];
  std::map<IDirectDrawSurface7*, CachedTexture> textureCache_;
  int bindsSinceSweep_ = 0;
  D3DCLIPSTATUS clipStatus_{};
  bool inScene_ = false;
};

// Has no changing state besides its reference count, so it needs no lock. It holds the DirectDraw
// object it came from, which therefore lives at least as long.
class Direct3DImpl final : public IDirect3D7 {
 public:
  explicit Direct3DImpl(IDirectDraw7* dd) : dd_(ComPtr<IDirectDraw7>::Share(dd)) {}

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override {
    if (!ppvObj) return DDERR_INVALIDPARAMS;
    *ppvObj = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDirect3D7) {
      AddRef();
      *ppvObj = static_cast<IDirect3D7*>(this);
      return S_OK;
    }
    // The DirectDraw interfaces are those of the object this came from.
    if (riid == IID_IDirectDraw || riid == IID_IDirectDraw7) return dd_->QueryInterface(riid, ppvObj);
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return refs_.AddRefCount(); }
  STDMETHOD_(ULONG, Release)() override { return refs_.Release([this] { delete this; }); }

  STDMETHOD(EnumDevices)(LPD3DENUMDEVICESCALLBACK7 callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    // Arrays rather than literals, because the callback takes writable strings. They end with this
    // call, so a callback must copy what it wants to keep.
    char description[] = "Software RGB device";
    char name[] = "RGB Emulation";
    D3DDEVICEDESC7 desc = DeviceDescription();
    callback(description, name, &desc, context);
    return D3D_OK;
  }
  STDMETHOD(CreateDevice)(REFCLSID kind, LPDIRECTDRAWSURFACE7 target, LPDIRECT3DDEVICE7* device) override {
    if (!device) return DDERR_INVALIDPARAMS;
    *device = nullptr;
    if (kind != IID_IDirect3DRGBDevice) return DDERR_INVALIDPARAMS;
    DirectDrawSurfaceImpl* s = DirectDrawSurfaceImpl::From(target);
    if (!s) return DDERR_INVALIDPARAMS;
    if (!(s->Caps() & DDSCAPS_3DDEVICE)) return DDERR_INVALIDCAPS;
    // The surface and its capability have been checked already, so only the pixel format can fail
    // here; that gives the caller a more exact error.
    if (!IsRenderTarget(s)) return DDERR_INVALIDPIXELFORMAT;
    // A failed allocation has to come back as a result code, as callers of a COM method expect no
    // exception. The device goes out without a further AddRef: the reference it starts with is the
    // caller's.
    auto* created = new (std::nothrow) Direct3DDeviceImpl(this, s);
    if (!created) return DDERR_OUTOFMEMORY;
    *device = created;
    return D3D_OK;
  }
  STDMETHOD(CreateVertexBuffer)(LPVOID, LPVOID* buffer, DWORD) override {
    if (buffer) *buffer = nullptr;
    return DDERR_UNSUPPORTED;
  }
  STDMETHOD(EnumZBufferFormats)(REFCLSID kind, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    if (!callback) return DDERR_INVALIDPARAMS;
    if (kind != IID_IDirect3DRGBDevice) return DDERR_INVALIDPARAMS;
    DDPIXELFORMAT pf{};
    pf.dwSize = sizeof(DDPIXELFORMAT);
    pf.dwFlags = DDPF_ZBUFFER;
    pf.dwZBufferBitDepth = 16;
    // The whole 16 bits hold depth; there is no stencil part.
    pf.dwZBitMask = 0xFFFF;
    callback(&pf, context);
    return D3D_OK;
  }
  STDMETHOD(EvictManagedTextures)() override { return D3D_OK; }

 private:
  ~Direct3DImpl() override = default;

  ComRefCount refs_;
  ComPtr<IDirectDraw7> dd_;
};

// Defined down here because it calls into Direct3DImpl, which is merely declared where the device
// class stands.
Direct3DDeviceImpl::Direct3DDeviceImpl(Direct3DImpl* d3d, DirectDrawSurfaceImpl* target) : d3d_(d3d) {
  d3d_->AddRef();
  target_ = ComPtr<IDirectDrawSurface7>::Share(target->AsSurface7());
  state_.viewport = D3DVIEWPORT7{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
  // Depth testing starts on when the target has a z-buffer at creation.
  state_.renderStates[D3DRENDERSTATE_ZENABLE] = target->AttachedZBuffer() ? D3DZB_TRUE : D3DZB_FALSE;
}

Direct3DDeviceImpl::~Direct3DDeviceImpl() {
  // May delete the Direct3DImpl, if the application has already let go of it and this was the last
  // device.
  d3d_->Release();
}

HRESULT Direct3DDeviceImpl::GetDirect3D(LPDIRECT3D7* d3d) {
  if (!d3d) return DDERR_INVALIDPARAMS;
  d3d_->AddRef();
  *d3d = d3d_;
  return D3D_OK;
}

// Refuses other interfaces before anything is allocated. The new object carries one reference,
// which passes to the caller.
HRESULT MakeDirect3D(IDirectDraw7* dd, REFIID iid, void** out) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (iid != IID_IDirect3D7) return E_NOINTERFACE;
  auto* d3d = new (std::nothrow) Direct3DImpl(dd);
  if (!d3d) return DDERR_OUTOFMEMORY;
  *out = static_cast<IDirect3D7*>(d3d);
  return S_OK;
}

// DirectDraw asks this for the 3D interface; registered when the library loads.
const bool g_registered = (RegisterDirect3DInterfaceMaker(&MakeDirect3D), true);

}  // namespace

D3D7DeviceStats GetD3D7DeviceStats() {
  // The counters are read one after another, so while other threads draw the figures need not
  // belong to the same moment.
  auto load = [](const std::atomic<uint64_t>& v) { return v.load(std::memory_order_relaxed); };
  D3D7DeviceStats s;
  s.drawCalls = load(g_drawStats.calls);
  s.drawNanoseconds = load(g_drawStats.nanoseconds);
  s.primitives = load(g_primitives);
  s.textureDecodes = load(g_decodeStats.calls);
  s.textureDecodeNanoseconds = load(g_decodeStats.nanoseconds);
  s.clearCalls = load(g_clearStats.calls);
  s.clearNanoseconds = load(g_clearStats.nanoseconds);
  s.endScenes = load(g_endSceneStats.calls);
  s.endSceneNanoseconds = load(g_endSceneStats.nanoseconds);
  return s;
}

// Work still being timed is added after the reset. Taking the difference of two readings measures
// a stretch without disturbing other readers.
void ResetD3D7DeviceStats() {
  for (StatCounter* c : {&g_drawStats, &g_decodeStats, &g_clearStats, &g_endSceneStats}) {
    c->calls.store(0, std::memory_order_relaxed);
    c->nanoseconds.store(0, std::memory_order_relaxed);
  }
  g_primitives.store(0, std::memory_order_relaxed);
}

// Both readings must come from the same run of the counters: with a reset in between, later can be
// smaller than earlier and the difference means nothing.
D3D7DeviceStats operator-(const D3D7DeviceStats& later, const D3D7DeviceStats& earlier) {
  D3D7DeviceStats d;
  d.drawCalls = later.drawCalls - earlier.drawCalls;
  d.drawNanoseconds = later.drawNanoseconds - earlier.drawNanoseconds;
  d.primitives = later.primitives - earlier.primitives;
  d.textureDecodes = later.textureDecodes - earlier.textureDecodes;
  d.textureDecodeNanoseconds = later.textureDecodeNanoseconds - earlier.textureDecodeNanoseconds;
  d.clearCalls = later.clearCalls - earlier.clearCalls;
  d.clearNanoseconds = later.clearNanoseconds - earlier.clearNanoseconds;
  d.endScenes = later.endScenes - earlier.endScenes;
  d.endSceneNanoseconds = later.endSceneNanoseconds - earlier.endSceneNanoseconds;
  return d;
}
