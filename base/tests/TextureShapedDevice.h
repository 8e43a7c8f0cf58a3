// A device that answers as the given real one, except for its capabilities and texture
// formats, which the test chooses.
#pragma once

#include <vector>

#include "platform/dx/D3D7.h"

namespace dxtest {

// Stands in for a Direct3D device whose limits the test sets, while the drawing and state calls go
// on to a working device. A test sets real first, fills caps and formats, then passes the object
// wherever an IDirect3DDevice7 pointer is taken. GetCaps and EnumTextureFormats answer from these
// fields and don't touch real; the other calls, apart from AddRef and Release, dereference it, so
// it must not be null by then. The object doesn't own real, which has to outlive it.
struct ShapedDevice : IDirect3DDevice7 {
  IDirect3DDevice7* real = nullptr;
  D3DDEVICEDESC7 caps{};
  // Listed in this order by EnumTextureFormats; an empty list means the callback is not called at
  // all, yet the enumeration still succeeds.
  std::vector<DDPIXELFORMAT> formats;
  // Goes up once per enumeration, not once per format, so a test can tell whether a caller kept
  // the list from an earlier call.
  int formatReads = 0;

  // An interface obtained here comes from the real device, so calls made through it see the real
  // capabilities and formats, not the chosen ones.
  HRESULT QueryInterface(REFIID riid, LPVOID* out) override { return real->QueryInterface(riid, out); }
  // The counts are fixed and nothing is deleted at Release, so the object can live on the stack;
  // its lifetime is the test's scope, whatever references are taken.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetCaps(LPD3DDEVICEDESC7 desc) override {
    *desc = caps;
    return D3D_OK;
  }
  HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    ++formatReads;
    // Each entry is copied first because the callback gets a non-const pointer; a change it makes
    // there doesn't reach the list. Cancelling ends the loop early but is still a success.
    for (DDPIXELFORMAT f : formats)
      if (callback(&f, context) == D3DENUMRET_CANCEL) break;
    return D3D_OK;
  }
  HRESULT BeginScene() override { return real->BeginScene(); }
  HRESULT EndScene() override { return real->EndScene(); }
  HRESULT GetDirect3D(LPDIRECT3D7* d3d) override { return real->GetDirect3D(d3d); }
  HRESULT SetRenderTarget(LPDIRECTDRAWSURFACE7 surface, DWORD flags) override { return real->SetRenderTarget(surface, flags); }
  HRESULT GetRenderTarget(LPDIRECTDRAWSURFACE7* surface) override { return real->GetRenderTarget(surface); }
  HRESULT Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override { return real->Clear(count, rects, flags, color, z, stencil); }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return real->SetTransform(state, matrix); }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return real->GetTransform(state, matrix); }
  HRESULT SetViewport(LPD3DVIEWPORT7 viewport) override { return real->SetViewport(viewport); }
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override { return real->MultiplyTransform(state, matrix); }
  HRESULT GetViewport(LPD3DVIEWPORT7 viewport) override { return real->GetViewport(viewport); }
  HRESULT SetMaterial(LPD3DMATERIAL7 material) override { return real->SetMaterial(material); }
  HRESULT GetMaterial(LPD3DMATERIAL7 material) override { return real->GetMaterial(material); }
  HRESULT SetLight(DWORD index, LPD3DLIGHT7 light) override { return real->SetLight(index, light); }
  HRESULT GetLight(DWORD index, LPD3DLIGHT7 light) override { return real->GetLight(index, light); }
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override { return real->SetRenderState(state, value); }
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override { return real->GetRenderState(state, value); }
  HRESULT PreLoad(LPDIRECTDRAWSURFACE7 texture) override { return real->PreLoad(texture); }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, DWORD flags) override { return real->DrawPrimitive(type, fvf, vertices, vertexCount, flags); }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags) override { return real->DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount, flags); }
  HRESULT SetClipStatus(LPD3DCLIPSTATUS status) override { return real->SetClipStatus(status); }
  HRESULT GetClipStatus(LPD3DCLIPSTATUS status) override { return real->GetClipStatus(status); }
  HRESULT GetTexture(DWORD stage, LPDIRECTDRAWSURFACE7* texture) override { return real->GetTexture(stage, texture); }
  HRESULT SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override { return real->SetTexture(stage, texture); }
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override { return real->GetTextureStageState(stage, state, value); }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override { return real->SetTextureStageState(stage, state, value); }
  HRESULT ValidateDevice(LPDWORD passes) override { return real->ValidateDevice(passes); }
  HRESULT LightEnable(DWORD index, BOOL enable) override { return real->LightEnable(index, enable); }
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override { return real->GetLightEnable(index, enable); }
};

}  // namespace dxtest
