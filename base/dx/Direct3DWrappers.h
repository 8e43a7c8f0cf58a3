// Holders of Direct3D 7: CDirect3D over the DirectDraw holder, and the device holder over
// a surface holder, so that a device can be its own render target.
#pragma once

#include <cstring>

#include "platform/dx/D3D7.h"
#include "base/dx/DirectDrawWrappers.h"

class CachableTextureC;
class CDirect3DDevice2;

// Starts all zero; unlike the DirectDraw description records, this one has no size field to set.
struct CD3DDeviceDesc : D3DDEVICEDESC7 {
  // The cast and the base's sizeof limit the fill to the platform record, so a member added to the
  // derived struct is not covered by it.
  CD3DDeviceDesc() { std::memset(static_cast<D3DDEVICEDESC7*>(this), 0, sizeof(D3DDEVICEDESC7)); }
};

struct CD3DViewport2 : D3DVIEWPORT7 {
  // A new viewport has zero width, height and depth range, so a caller fills these in before
  // SetViewport.
  CD3DViewport2() { std::memset(static_cast<D3DVIEWPORT7*>(this), 0, sizeof(D3DVIEWPORT7)); }
};

struct CD3DMaterial : D3DMATERIAL7 {
  CD3DMaterial() { std::memset(static_cast<D3DMATERIAL7*>(this), 0, sizeof(D3DMATERIAL7)); }
};

class CDirect3D : public CDirectDraw {
 public:
  CDirect3D() = default;
  // Not copyable: a memberwise copy would put one Direct3D reference into two holders.
  CDirect3D(const CDirect3D&) = delete;
  CDirect3D& operator=(const CDirect3D&) = delete;
  ~CDirect3D() override;

  void Release() override;
  // Both base overloads are redeclared next to the new one, since a Set declared here alone would
  // hide them from calls through CDirect3D. The pointer's type picks the overload, so a bare
  // nullptr is ambiguous.
  long Set(IDirectDraw7* dd) override;
  long Set(IDirectDraw* dd) override;
  // Adopts the caller's reference.
  virtual long Set(IDirect3D7* d3d);

  IDirect3D7* GetDirect3D7() const { return m_lpD3D7; }

  long CreateDevice(const GUID& kind, CDirectDrawSurface* target, CDirect3DDevice2* device);

 protected:
  IDirect3D7* m_lpD3D7 = nullptr;
};

// Being a surface holder itself, it can be passed wherever a CDirectDrawSurface is expected. The
// inherited IsEmpty looks only at the surface pointer; whether a device is held shows in
// GetDevice7.
class CDirect3DDevice2 : public CDirectDrawSurface {
  friend class CDirect3D;

 public:
  CDirect3DDevice2() = default;
  CDirect3DDevice2(const CDirect3DDevice2&) = delete;
  CDirect3DDevice2& operator=(const CDirect3DDevice2&) = delete;
  ~CDirect3DDevice2() override;

  // The base's Set calls Release virtually, so putting a new surface into this holder runs this
  // override too.
  void Release() override;
  using CDirectDrawSurface::Set;
  virtual long Init(CDirect3D& d3d, const GUID& kind, CDirectDrawSurface* target);
  virtual long Set(IDirect3DDevice7* device);

  // Lends the pointer without adding a reference.
  IDirect3DDevice7* GetDevice7() const { return m_lpD3DDevice7; }

  long GetDirect3D(CDirect3D* out);
  long GetCaps(CD3DDeviceDesc* first, CD3DDeviceDesc* second);
  long EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context);
  long BeginScene();
  long EndScene();
  long Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil);
  long SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  long GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  long MultiplyTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  long SetViewport(CD3DViewport2* viewport);
  long SetClipStatus(D3DCLIPSTATUS* status);
  long GetClipStatus(D3DCLIPSTATUS* status);
  long SetMaterial(const CD3DMaterial* material);
  long SetLight(DWORD index, D3DLIGHT7* light);
  long LightEnable(DWORD index, BOOL enable);
  long SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  // Direct3D takes render states as DWORDs, and for float-valued states it expects the float's bit
  // pattern: 1.0f is 0x3F800000, not 1.
  long SetRenderStateFloat(D3DRENDERSTATETYPE state, float value);
  // 0 when the device cannot answer.
  DWORD GetRenderState(D3DRENDERSTATETYPE state);
  float GetRenderStateFloat(D3DRENDERSTATETYPE state);
  long SetRenderTarget(CDirectDrawSurface* surface, DWORD flags);
  long SetTexture(CachableTextureC* texture, DWORD stage);

  // The count is of vertices, not primitives: a list of two triangles takes 6.
  long DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags);
  // Indices are 16 bits wide and can share vertices: a quad as a triangle list takes 4 vertices
  // and 6 indices.
  long DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, WORD* indices,
                            DWORD indexCount, DWORD flags);
  // In these overloads the vertex type stands in for the format code.
  long DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEX* vertices, DWORD count, DWORD flags);
  long DrawPrimitive(D3DPRIMITIVETYPE type, D3DLVERTEX* vertices, DWORD count, DWORD flags);
  long DrawPrimitive(D3DPRIMITIVETYPE type, D3DTLVERTEX* vertices, DWORD count, DWORD flags);
  long DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DVERTEX* vertices, DWORD count, WORD* indices,
                            DWORD indexCount, DWORD flags);
  long DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DLVERTEX* vertices, DWORD count, WORD* indices,
                            DWORD indexCount, DWORD flags);
  long DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DTLVERTEX* vertices, DWORD count, WORD* indices,
                            DWORD indexCount, DWORD flags);

 protected:
  IDirect3DDevice7* m_lpD3DDevice7 = nullptr;
};

// The device that textures use when they have none of their own; set by the display.
IDirect3DDevice7* GetDefaultD3DDevice();
CDirect3DDevice2* GetDefaultD3DDeviceHolder();
void SetDefaultD3DDevice(CDirect3DDevice2* device);
