// A 3D device that passes every call on to a real one and keeps a copy of each call that
// changes the device (states, transforms, textures, lights, clears, draws), so that one
// frame of the scene code can be played back straight to the device later: the same
// device work with no scene code around it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dx/D3D7.h"

class FrameRecorder final : public IDirect3DDevice7 {
 public:
  // What a draw belongs to, told from the device state at the draw: the sky draws with
  // z-writes off, the terrain with the identity world transform, objects with their own.
  enum class Part { Sky, Terrain, Objects };
  static constexpr int kPartCount = 3;
  static const char* PartName(Part part);

  struct PartTimes {
    uint64_t nanoseconds[kPartCount] = {};
    uint64_t draws[kPartCount] = {};
    uint64_t primitives[kPartCount] = {};
  };

  // Adds a reference to the device; the recorder is made and released as a COM object.
  static FrameRecorder* Create(IDirect3DDevice7* device);

  // Plays the recorded calls back on a device, in their order; each draw's wall time is
  // added to its part. Answers the number of calls that the device refused.
  int Replay(IDirect3DDevice7* device, PartTimes* times) const;

  STDMETHOD(QueryInterface)(REFIID riid, LPVOID* ppvObj) override;
  STDMETHOD_(ULONG, AddRef)() override { return refs_.AddRefCount(); }
  STDMETHOD_(ULONG, Release)() override;

  STDMETHOD(GetCaps)(LPD3DDEVICEDESC7 desc) override { return device_->GetCaps(desc); }
  STDMETHOD(EnumTextureFormats)(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override {
    return device_->EnumTextureFormats(callback, context);
  }
  STDMETHOD(BeginScene)() override;
  STDMETHOD(EndScene)() override;
  STDMETHOD(GetDirect3D)(LPDIRECT3D7* d3d) override { return device_->GetDirect3D(d3d); }
  STDMETHOD(SetRenderTarget)(LPDIRECTDRAWSURFACE7 surface, DWORD flags) override;
  STDMETHOD(GetRenderTarget)(LPDIRECTDRAWSURFACE7* surface) override { return device_->GetRenderTarget(surface); }
  STDMETHOD(Clear)(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override;
  STDMETHOD(SetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
  STDMETHOD(GetTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override {
    return device_->GetTransform(state, matrix);
  }
  STDMETHOD(SetViewport)(LPD3DVIEWPORT7 viewport) override;
  STDMETHOD(MultiplyTransform)(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
  STDMETHOD(GetViewport)(LPD3DVIEWPORT7 viewport) override { return device_->GetViewport(viewport); }
  STDMETHOD(SetMaterial)(LPD3DMATERIAL7 material) override;
  STDMETHOD(GetMaterial)(LPD3DMATERIAL7 material) override { return device_->GetMaterial(material); }
  STDMETHOD(SetLight)(DWORD index, LPD3DLIGHT7 light) override;
  STDMETHOD(GetLight)(DWORD index, LPD3DLIGHT7 light) override { return device_->GetLight(index, light); }
  STDMETHOD(SetRenderState)(D3DRENDERSTATETYPE state, DWORD value) override;
  STDMETHOD(GetRenderState)(D3DRENDERSTATETYPE state, LPDWORD value) override {
    return device_->GetRenderState(state, value);
  }
  STDMETHOD(PreLoad)(LPDIRECTDRAWSURFACE7 texture) override { return device_->PreLoad(texture); }
  STDMETHOD(DrawPrimitive)(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, DWORD flags) override;
  STDMETHOD(DrawIndexedPrimitive)
  (D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount, LPWORD indices, DWORD indexCount,
   DWORD flags) override;
  STDMETHOD(SetClipStatus)(LPD3DCLIPSTATUS status) override { return device_->SetClipStatus(status); }
  STDMETHOD(GetClipStatus)(LPD3DCLIPSTATUS status) override { return device_->GetClipStatus(status); }
  STDMETHOD(GetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7* texture) override {
    return device_->GetTexture(stage, texture);
  }
  STDMETHOD(SetTexture)(DWORD stage, LPDIRECTDRAWSURFACE7 texture) override;
  STDMETHOD(GetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value) override {
    return device_->GetTextureStageState(stage, state, value);
  }
  STDMETHOD(SetTextureStageState)(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
  STDMETHOD(ValidateDevice)(LPDWORD passes) override { return device_->ValidateDevice(passes); }
  STDMETHOD(LightEnable)(DWORD index, BOOL enable) override;
  STDMETHOD(GetLightEnable)(DWORD index, BOOL* enable) override { return device_->GetLightEnable(index, enable); }

 private:
  struct Call {
    std::function<HRESULT(IDirect3DDevice7*)> run;
    bool isDraw = false;
    Part part = Part::Terrain;
    uint64_t primitives = 0;
    bool drawsQueued = false;  // the device draws what it has queued first
  };

  explicit FrameRecorder(IDirect3DDevice7* device) : device_(ComPtr<IDirect3DDevice7>::Share(device)) {}
  ~FrameRecorder() override = default;

  // Records a call and runs it on the real device.
  HRESULT Forward(std::function<HRESULT(IDirect3DDevice7*)> run, bool drawsQueued = false);
  HRESULT ForwardDraw(std::function<HRESULT(IDirect3DDevice7*)> run);
  Part CurrentPart() const;

  ComRefCount refs_;
  ComPtr<IDirect3DDevice7> device_;
  std::vector<Call> calls_;
};
