/*
 * Runs each state change, clear and draw on the wrapped device at once and stores it as a closure
 * that owns what its pointer arguments referred to, so it can run again after the caller's memory
 * is gone. Forward records the state calls and ForwardDraw the draws, with their part and
 * primitive count, both into one list in call order. Replay walks that list on a given device and
 * can split the drawing time by part.
 */
#include "bench/render/FrameRecorder.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "platform/dx/D3D7Raster.h"
#include "platform/dx/D3D7Stats.h"

namespace {

bool IsIdentity(const D3DMATRIX& m) {
  // The comparison is exact, so a matrix that is off by rounding alone counts as not identity.
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (m.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
    }
  }
  return true;
}

// A null source stays null rather than becoming an empty array. The copy is shared, so copying a
// closure does not copy the vertices again.
template <class T>
std::shared_ptr<const std::vector<T>> CopyOf(const T* data, size_t count) {
  if (!data) return nullptr;
  return std::make_shared<const std::vector<T>>(data, data + count);
}

// The device interface takes non-const pointers, hence the cast; every replay reads the same copy,
// so nothing may write through it.
template <class T>
T* Data(const std::shared_ptr<const std::vector<T>>& v) {
  return v ? const_cast<T*>(v->data()) : nullptr;
}

}  // namespace

const char* FrameRecorder::PartName(Part part) {
  switch (part) {
    case Part::Sky:
      return "sky";
    case Part::Terrain:
      return "terrain";
    case Part::Objects:
      return "objects";
  }
  return "?";
}

FrameRecorder* FrameRecorder::Create(IDirect3DDevice7* device) {
  return device ? new (std::nothrow) FrameRecorder(device) : nullptr;
}

HRESULT FrameRecorder::QueryInterface(REFIID riid, LPVOID* ppvObj) {
  if (!ppvObj) return DDERR_INVALIDPARAMS;
  *ppvObj = nullptr;
  if (riid != IID_IUnknown && riid != IID_IDirect3DDevice7) return E_NOINTERFACE;
  AddRef();
  *ppvObj = static_cast<IDirect3DDevice7*>(this);
  return S_OK;
}

// The destructor is private; the lambda may delete the object because it has this member's access.
ULONG FrameRecorder::Release() {
  return refs_.Release([this] { delete this; });
}

HRESULT FrameRecorder::Forward(std::function<HRESULT(IDirect3DDevice7*)> run, bool drawsQueued) {
  // Must come before the move below, which takes the closure away. The call is recorded even when
  // the device refuses it.
  HRESULT hr = run(device_.Get());
  Call call{std::move(run)};
  call.drawsQueued = drawsQueued;
  calls_.push_back(std::move(call));
  return hr;
}

// The part is read before the draw runs, and the primitives are the growth of the device counters
// across it: 1200 before and 1212 after records 12.
HRESULT FrameRecorder::ForwardDraw(std::function<HRESULT(IDirect3DDevice7*)> run) {
  Call call{std::move(run), true, CurrentPart()};
  const uint64_t before = GetD3D7DeviceStats().primitives;
  HRESULT hr = call.run(device_.Get());
  call.primitives = GetD3D7DeviceStats().primitives - before;
  calls_.push_back(std::move(call));
  return hr;
}

// The z-write test comes first, so a draw with z-writes off is sky even under an identity world
// transform. A failed transform query falls through to objects.
FrameRecorder::Part FrameRecorder::CurrentPart() const {
  DWORD zwrite = TRUE;
  device_->GetRenderState(D3DRENDERSTATE_ZWRITEENABLE, &zwrite);
  if (!zwrite) return Part::Sky;
  D3DMATRIX world{};
  if (device_->GetTransform(D3DTRANSFORMSTATE_WORLD, &world) == D3D_OK && IsIdentity(world)) return Part::Terrain;
  return Part::Objects;
}

// The figures are added to the caller's totals and never cleared here, so one PartTimes can gather
// many replays. A refused call is counted and the replay goes on.
int FrameRecorder::Replay(IDirect3DDevice7* device, PartTimes* times) const {
  int refused = 0;
  // The device may keep small draws queued past their call; when timing by part, a part
  // ends by drawing what it queued, so that its time is its own.
  int queuedPart = -1;
  // Charges the flush to the part that queued the draws; -1 means no part is waiting. It writes
  // through times, so call it only when times is set.
  auto endPart = [&] {
    if (queuedPart < 0) return;
    const auto start = std::chrono::steady_clock::now();
    d3d7raster::FlushQueuedDraws();
    const auto spent = std::chrono::steady_clock::now() - start;
    times->nanoseconds[queuedPart] += static_cast<uint64_t>(std::chrono::nanoseconds(spent).count());
    queuedPart = -1;
  };
  for (const Call& call : calls_) {
    if (!call.isDraw) {
      // Without this, the waiting draws would run inside a call that is not timed, and their part
      // would look too cheap.
      if (times && call.drawsQueued) endPart();
      if (FAILED(call.run(device))) ++refused;
      continue;
    }
    const int p = static_cast<int>(call.part);
    // For terrain, terrain, objects, the flush comes once, before the objects draw, so draws of
    // one part may still be batched together.
    if (times && p != queuedPart) endPart();
    const auto start = std::chrono::steady_clock::now();
    if (FAILED(call.run(device))) ++refused;
    const auto spent = std::chrono::steady_clock::now() - start;
    if (times) {
      times->nanoseconds[p] += static_cast<uint64_t>(std::chrono::nanoseconds(spent).count());
      times->draws[p] += 1;
      // This is the count taken while recording, not one measured during the replay.
      times->primitives[p] += call.primitives;
      queuedPart = p;
    }
  }
  // No later draw follows to end the last part.
  if (times) endPart();
  return refused;
}

// Entering and leaving a scene is recorded too: a replay on a device outside a scene
// then brackets its draws the same way.
HRESULT FrameRecorder::BeginScene() {
  return Forward([](IDirect3DDevice7* d) { return d->BeginScene(); });
}

HRESULT FrameRecorder::EndScene() {
  return Forward([](IDirect3DDevice7* d) { return d->EndScene(); }, true);
}

HRESULT FrameRecorder::SetRenderTarget(LPDIRECTDRAWSURFACE7 surface, DWORD flags) {
  // The closure holds a reference, so the surface lives as long as the recording.
  auto s = ComPtr<IDirectDrawSurface7>::Share(surface);
  return Forward([s, flags](IDirect3DDevice7* d) { return d->SetRenderTarget(s.Get(), flags); }, true);
}

HRESULT FrameRecorder::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) {
  auto copy = CopyOf(rects, rects ? count : 0);
  return Forward([=](IDirect3DDevice7* d) { return d->Clear(count, Data(copy), flags, color, z, stencil); }, true);
}

HRESULT FrameRecorder::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
  // With no matrix there is nothing to copy, so the call goes to the device unrecorded.
  if (!matrix) return device_->SetTransform(state, matrix);
  D3DMATRIX m = *matrix;
  // The lambda is mutable because the device wants a non-const pointer to the captured copy.
  return Forward([state, m](IDirect3DDevice7* d) mutable { return d->SetTransform(state, &m); });
}

// This call is relative: a replay multiplies onto whatever transform the device then holds, so the
// result matches only if that starts out the same.
HRESULT FrameRecorder::MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
  if (!matrix) return device_->MultiplyTransform(state, matrix);
  D3DMATRIX m = *matrix;
  return Forward([state, m](IDirect3DDevice7* d) mutable { return d->MultiplyTransform(state, &m); });
}

HRESULT FrameRecorder::SetViewport(LPD3DVIEWPORT7 viewport) {
  if (!viewport) return device_->SetViewport(viewport);
  D3DVIEWPORT7 v = *viewport;
  return Forward([v](IDirect3DDevice7* d) mutable { return d->SetViewport(&v); });
}

HRESULT FrameRecorder::SetMaterial(LPD3DMATERIAL7 material) {
  if (!material) return device_->SetMaterial(material);
  D3DMATERIAL7 m = *material;
  return Forward([m](IDirect3DDevice7* d) mutable { return d->SetMaterial(&m); });
}

HRESULT FrameRecorder::SetLight(DWORD index, LPD3DLIGHT7 light) {
  if (!light) return device_->SetLight(index, light);
  D3DLIGHT7 l = *light;
  return Forward([index, l](IDirect3DDevice7* d) mutable { return d->SetLight(index, &l); });
}

HRESULT FrameRecorder::LightEnable(DWORD index, BOOL enable) {
  return Forward([index, enable](IDirect3DDevice7* d) { return d->LightEnable(index, enable); });
}

HRESULT FrameRecorder::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  return Forward([state, value](IDirect3DDevice7* d) { return d->SetRenderState(state, value); });
}

HRESULT FrameRecorder::SetTexture(DWORD stage, LPDIRECTDRAWSURFACE7 texture) {
  auto t = ComPtr<IDirectDrawSurface7>::Share(texture);
  return Forward([stage, t](IDirect3DDevice7* d) { return d->SetTexture(stage, t.Get()); });
}

HRESULT FrameRecorder::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  return Forward([stage, state, value](IDirect3DDevice7* d) { return d->SetTextureStageState(stage, state, value); });
}

HRESULT FrameRecorder::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
                                     DWORD flags) {
  // The vertex format gives the size: position, normal and one 2D texture coordinate take 32
  // bytes, so 4 vertices copy 128.
  const size_t bytes = d3d7raster::VertexSize(fvf) * vertexCount;
  auto v = CopyOf(static_cast<const uint8_t*>(vertices), bytes);
  return ForwardDraw([=](IDirect3DDevice7* d) { return d->DrawPrimitive(type, fvf, Data(v), vertexCount, flags); });
}

HRESULT FrameRecorder::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
                                            LPWORD indices, DWORD indexCount, DWORD flags) {
  const size_t bytes = d3d7raster::VertexSize(fvf) * vertexCount;
  auto v = CopyOf(static_cast<const uint8_t*>(vertices), bytes);
  // Counted in indices, not bytes, unlike the vertex copy above.
  auto i = CopyOf(indices, indices ? indexCount : 0);
  return ForwardDraw([=](IDirect3DDevice7* d) {
    return d->DrawIndexedPrimitive(type, fvf, Data(v), vertexCount, Data(i), indexCount, flags);
  });
}
