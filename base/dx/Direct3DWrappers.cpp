/*
 * Holds the Direct3D 7 interfaces: CDirect3D keeps one beside its DirectDraw part, and
 * CDirect3DDevice2 keeps a rendering device beside its surface part. CDirect3D::CreateDevice makes
 * the device and puts it into the device holder, which then forwards calls to it and returns the
 * platform's result codes; without a device they mostly return DDERR_NOTINITIALIZED. A single
 * default device holder is shared by the whole program through a plain pointer.
 */
#include "base/dx/Direct3DWrappers.h"

#include "base/dx/ComRelease.h"
#include "base/dx/D3DTexture.h"

namespace {
CDirect3DDevice2* g_defaultDevice = nullptr;
}

IDirect3DDevice7* GetDefaultD3DDevice() { return g_defaultDevice ? g_defaultDevice->GetDevice7() : nullptr; }
CDirect3DDevice2* GetDefaultD3DDeviceHolder() { return g_defaultDevice; }
// Takes no ownership: the holder stays the caller's, and its destructor clears the default. Null
// leaves the program without one.
void SetDefaultD3DDevice(CDirect3DDevice2* device) { g_defaultDevice = device; }

// ---------------------------------------------------------------------------------------
// CDirect3D

CDirect3D::~CDirect3D() { CDirect3D::Release(); }

void CDirect3D::Release() {
  // This reference is what keeps the DirectDraw object alive, so that object may already be gone
  // after this line.
  ReleaseAndClear(m_lpD3D7);
  CDirectDraw::Release();
}

// Null just empties the holder and counts as success. The caller needs a reference of its own on
// dd during the call, because Release may drop the last one held here. The query adds the
// reference that the holder then owns.
long CDirect3D::Set(IDirectDraw7* dd) {
  Release();
  if (!dd) return 0;
  long hr = CDirectDraw::Set(dd);
  if (hr) return hr;
  return dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<LPVOID*>(&m_lpD3D7));
}

long CDirect3D::Set(IDirectDraw* dd) {
  Release();
  if (!dd) return 0;
  long hr = CDirectDraw::Set(dd);
  if (hr) return hr;
  return dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<LPVOID*>(&m_lpD3D7));
}

long CDirect3D::Set(IDirect3D7* d3d) {
  Release();
  if (!d3d) return 0;
  // Takes over the caller's reference, where the DirectDraw overloads gain a new one by query. The
  // holder keeps d3d even when the query below fails, so the caller must not release it.
  m_lpD3D7 = d3d;
  IDirectDraw* dd = nullptr;
  HRESULT hr = d3d->QueryInterface(IID_IDirectDraw, reinterpret_cast<LPVOID*>(&dd));
  if (FAILED(hr)) return hr;
  hr = CDirectDraw::Set(dd);
  // The DirectDraw part keeps no reference of its own.
  dd->Release();
  return hr;
}

long CDirect3D::CreateDevice(const GUID& kind, CDirectDrawSurface* target, CDirect3DDevice2* device) {
  if (!device || !target) return DDERR_INVALIDPARAMS;
  if (!m_lpD3D7) return DDERR_NOTINITIALIZED;
  IDirect3DDevice7* created = nullptr;
  // Both sides are compared as surface pointers, because a device holder is itself a surface and
  // can be its own render target.
  if (static_cast<CDirectDrawSurface*>(device) == target) {
    // The device's surface part is the render target and must stay.
    HRESULT hr = m_lpD3D7->CreateDevice(kind, target->GetSurface7(), &created);
    if (SUCCEEDED(hr)) {
      // The old device goes only once the new one exists, so a failure here leaves the holder as
      // it was.
      if (device->m_lpD3DDevice7) device->m_lpD3DDevice7->Release();
      device->m_lpD3DDevice7 = created;
    }
    return hr;
  }
  // With a separate target the holder is emptied first, surface part included, so a failed
  // creation leaves it without a device.
  device->Release();
  HRESULT hr = m_lpD3D7->CreateDevice(kind, target->GetSurface7(), &created);
  if (SUCCEEDED(hr)) device->Set(created);
  return hr;
}

// ---------------------------------------------------------------------------------------
// CDirect3DDevice2

CDirect3DDevice2::~CDirect3DDevice2() {
  // Otherwise the default getters would follow a dangling pointer. A default that is another
  // holder stays.
  if (g_defaultDevice == this) g_defaultDevice = nullptr;
  ReleaseAndClear(m_lpD3DDevice7);
}

void CDirect3DDevice2::Release() {
  ReleaseAndClear(m_lpD3DDevice7);
  CDirectDrawSurface::Release();
}

// Adopts the caller's reference without adding one, and drops the surface part along with the old
// device. Null only empties the holder.
long CDirect3DDevice2::Set(IDirect3DDevice7* device) {
  Release();
  m_lpD3DDevice7 = device;
  return 0;
}

long CDirect3DDevice2::Init(CDirect3D& d3d, const GUID& kind, CDirectDrawSurface* target) {
  // Releasing when the target is this holder would destroy the surface to be drawn on. A null
  // target differs from this, so the holder is emptied before CreateDevice refuses it.
  if (target != this) Release();
  return d3d.CreateDevice(kind, target, this);
}

// Returns from the enclosing method, so it fits only methods with a long result code.
#define DEVICE_OR_FAIL \
  if (!m_lpD3DDevice7) return DDERR_NOTINITIALIZED

long CDirect3DDevice2::GetDirect3D(CDirect3D* out) {
  if (!out) return DDERR_INVALIDPARAMS;
  // Emptied before the device check, so out holds nothing old when the call fails.
  out->Release();
  DEVICE_OR_FAIL;
  IDirect3D7* d3d = nullptr;
  HRESULT hr = m_lpD3DDevice7->GetDirect3D(&d3d);
  // The platform counted a reference for the caller; it goes to the holder.
  if (SUCCEEDED(hr)) out->Set(d3d);
  return hr;
}

long CDirect3DDevice2::GetCaps(CD3DDeviceDesc* first, CD3DDeviceDesc* second) {
  DEVICE_OR_FAIL;
  if (!first) return DDERR_INVALIDPARAMS;
  HRESULT hr = m_lpD3DDevice7->GetCaps(first);
  // Copied whatever hr says, so the result must be checked before either description is read.
  if (second) *static_cast<D3DDEVICEDESC7*>(second) = *first;
  return hr;
}

long CDirect3DDevice2::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->EnumTextureFormats(callback, context);
}
// Drawing belongs between BeginScene and a matching EndScene; nothing here tracks the pairing.
long CDirect3DDevice2::BeginScene() {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->BeginScene();
}
long CDirect3DDevice2::EndScene() {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->EndScene();
}
long CDirect3DDevice2::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->Clear(count, rects, flags, color, z, stencil);
}
long CDirect3DDevice2::SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->SetTransform(state, matrix);
}
long CDirect3DDevice2::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->GetTransform(state, matrix);
}
long CDirect3DDevice2::MultiplyTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->MultiplyTransform(state, matrix);
}
long CDirect3DDevice2::SetViewport(CD3DViewport2* viewport) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->SetViewport(viewport);
}
long CDirect3DDevice2::SetClipStatus(D3DCLIPSTATUS* status) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->SetClipStatus(status);
}
long CDirect3DDevice2::GetClipStatus(D3DCLIPSTATUS* status) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->GetClipStatus(status);
}
long CDirect3DDevice2::SetMaterial(const CD3DMaterial* material) {
  DEVICE_OR_FAIL;
  // The platform's parameter is not const, though it only reads the material.
  return m_lpD3DDevice7->SetMaterial(const_cast<CD3DMaterial*>(material));
}
long CDirect3DDevice2::SetLight(DWORD index, D3DLIGHT7* light) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->SetLight(index, light);
}
long CDirect3DDevice2::LightEnable(DWORD index, BOOL enable) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->LightEnable(index, enable);
}
long CDirect3DDevice2::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->SetRenderState(state, value);
}
long CDirect3DDevice2::SetRenderStateFloat(D3DRENDERSTATETYPE state, float value) {
  DWORD bits;
  // The state takes the float's bit pattern, not its converted value: 1.0f is passed as
  // 0x3F800000, not as 1.
  std::memcpy(&bits, &value, sizeof bits);
  return SetRenderState(state, bits);
}
DWORD CDirect3DDevice2::GetRenderState(D3DRENDERSTATETYPE state) {
  DWORD value = 0;
  // A missing device or a failed call gives 0, which looks the same as a state whose value is 0;
  // the float getter then gives 0.0f.
  if (!m_lpD3DDevice7 || FAILED(m_lpD3DDevice7->GetRenderState(state, &value))) return 0;
  return value;
}
float CDirect3DDevice2::GetRenderStateFloat(D3DRENDERSTATETYPE state) {
  DWORD bits = GetRenderState(state);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
long CDirect3DDevice2::SetRenderTarget(CDirectDrawSurface* surface, DWORD flags) {
  DEVICE_OR_FAIL;
  // Only the device's target changes; the holder's own surface part is not touched.
  return m_lpD3DDevice7->SetRenderTarget(surface ? surface->GetSurface7() : nullptr, flags);
}
long CDirect3DDevice2::SetTexture(CachableTextureC* texture, DWORD stage) {
  DEVICE_OR_FAIL;
  IDirectDrawSurface7* surface = nullptr;
  // No holder, no texture, or a texture whose load failed all give a null surface, which unbinds
  // the stage. The platform takes the stage first, the reverse of this method's order.
  if (texture && texture->Texture()) surface = texture->Texture()->GetSurface();
  return m_lpD3DDevice7->SetTexture(stage, surface);
}

// The fvf must describe the real vertex layout, as the pointer has no type. The count is of
// vertices, not primitives: two separate triangles in a triangle list need 6.
long CDirect3DDevice2::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags) {
  DEVICE_OR_FAIL;
  return m_lpD3DDevice7->DrawPrimitive(type, fvf, vertices, count, flags);
}
long CDirect3DDevice2::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count,
                                            WORD* indices, DWORD indexCount, DWORD flags) {
  DEVICE_OR_FAIL;
  // Two triangles sharing an edge need a count of 4 vertices and an indexCount of 6.
  return m_lpD3DDevice7->DrawIndexedPrimitive(type, fvf, vertices, count, indices, indexCount, flags);
}
long CDirect3DDevice2::DrawPrimitive(D3DPRIMITIVETYPE type, D3DVERTEX* vertices, DWORD count, DWORD flags) {
  // The typed overloads derive the fvf from the vertex type, so the two cannot disagree; the
  // device check happens in the general overload.
  return DrawPrimitive(type, D3DFVF_VERTEX, vertices, count, flags);
}
long CDirect3DDevice2::DrawPrimitive(D3DPRIMITIVETYPE type, D3DLVERTEX* vertices, DWORD count, DWORD flags) {
  return DrawPrimitive(type, D3DFVF_LVERTEX, vertices, count, flags);
}
long CDirect3DDevice2::DrawPrimitive(D3DPRIMITIVETYPE type, D3DTLVERTEX* vertices, DWORD count, DWORD flags) {
  // These vertices are already transformed and lit, so the transforms and lights set on the device
  // do not affect them.
  return DrawPrimitive(type, D3DFVF_TLVERTEX, vertices, count, flags);
}
long CDirect3DDevice2::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DVERTEX* vertices, DWORD count,
                                            WORD* indices, DWORD indexCount, DWORD flags) {
  return DrawIndexedPrimitive(type, D3DFVF_VERTEX, vertices, count, indices, indexCount, flags);
}
long CDirect3DDevice2::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DLVERTEX* vertices, DWORD count,
                                            WORD* indices, DWORD indexCount, DWORD flags) {
  return DrawIndexedPrimitive(type, D3DFVF_LVERTEX, vertices, count, indices, indexCount, flags);
}
long CDirect3DDevice2::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, D3DTLVERTEX* vertices, DWORD count,
                                            WORD* indices, DWORD indexCount, DWORD flags) {
  // Five leading arguments before the indices select the general overload, so this does not call
  // itself.
  return DrawIndexedPrimitive(type, D3DFVF_TLVERTEX, vertices, count, indices, indexCount, flags);
}
