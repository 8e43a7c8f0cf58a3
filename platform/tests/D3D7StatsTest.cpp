// The device's own time and call counters: what a frame's calls add, primitives counted
// per primitive type, texture decodes counted only when a texture has to be decoded.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "platform/tests/DDrawTestSupport.h"
#include "platform/dx/D3D7.h"
#include "platform/dx/D3D7Stats.h"

namespace {

// Each test gets a 16 by 16 system-memory colour target, a matching depth buffer and a device
// drawing into them, on top of the base fixture's dd_. The pointers start null because SetUp can
// stop at a failed ASSERT; TearDown still runs then and releases only what was made.
class D3D7StatsTest : public ddtest::DirectDrawTest {
 protected:
  void SetUp() override {
    DirectDrawTest::SetUp();
    void* p = nullptr;
    ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D7, &p), DD_OK);
    d3d_ = static_cast<IDirect3D7*>(p);
    target_ = Make(
        ddtest::Desc(DDSCAPS_3DDEVICE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, 16, 16, ddtest::Xrgb8888()));
    zbuffer_ = Make(ddtest::Desc(DDSCAPS_ZBUFFER | DDSCAPS_SYSTEMMEMORY, 16, 16, ddtest::Z16()));
    ASSERT_NE(target_, nullptr);
    ASSERT_NE(zbuffer_, nullptr);
    // The depth buffer is attached before the device is created, so the device starts with it and
    // a clear that names D3DCLEAR_ZBUFFER can succeed.
    ASSERT_EQ(target_->AddAttachedSurface(zbuffer_), DD_OK);
    ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DRGBDevice, target_, &device_), D3D_OK);
  }
  void TearDown() override {
    // Release runs in reverse order of creation, the device before the surfaces it draws to.
    if (device_) device_->Release();
    if (zbuffer_) zbuffer_->Release();
    if (target_) target_->Release();
    if (d3d_) d3d_->Release();
    DirectDrawTest::TearDown();
  }

  IDirect3D7* d3d_ = nullptr;
  IDirectDrawSurface7* target_ = nullptr;
  IDirectDrawSurface7* zbuffer_ = nullptr;
  IDirect3DDevice7* device_ = nullptr;
};

// Six screen-space vertices covering the target.
std::vector<D3DTLVERTEX> Vertices() {
  std::vector<D3DTLVERTEX> v;
  for (int i = 0; i < 6; ++i) {
    // Vertices come in left and right pairs at y 0, 8 and 16: index 3 gives x = 16, y = 8.
    v.push_back({static_cast<float>((i % 2) * 16), static_cast<float>((i / 2) * 8), 0.5f, 1, 0xFFFFFFFFu, 0, 0, 0});
  }
  return v;
}

}  // namespace

TEST_F(D3D7StatsTest, AFrameAddsItsCallsTimeAndPrimitivesByType) {
  std::vector<D3DTLVERTEX> v = Vertices();
  WORD indices[6] = {0, 1, 2, 3, 4, 5};
  // The counters are read without naming a device, so they may already hold earlier work; the test
  // compares differences, not absolute values.
  const D3D7DeviceStats before = GetD3D7DeviceStats();
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  struct Case {
    D3DPRIMITIVETYPE type;
    DWORD count;
    uint64_t primitives;
  };
  // Leftover vertices are dropped without an error: a list of 5 gives 5 / 3 = 1 triangle, a strip
  // of 6 gives 6 - 2 = 4, and a strip of 2 succeeds with none. The rows add up to 21.
  const Case cases[] = {
      {D3DPT_TRIANGLELIST, 6, 2},  {D3DPT_TRIANGLELIST, 5, 1}, {D3DPT_TRIANGLESTRIP, 6, 4}, {D3DPT_TRIANGLEFAN, 5, 3},
      {D3DPT_TRIANGLESTRIP, 2, 0}, {D3DPT_LINELIST, 5, 2},     {D3DPT_LINESTRIP, 6, 5},     {D3DPT_POINTLIST, 4, 4},
  };
  uint64_t expected = 0;
  for (const Case& c : cases) {
    const uint64_t start = GetD3D7DeviceStats().primitives;
    ASSERT_EQ(device_->DrawPrimitive(c.type, D3DFVF_TLVERTEX, v.data(), c.count, 0), D3D_OK);
    EXPECT_EQ(GetD3D7DeviceStats().primitives - start, c.primitives) << "type " << c.type << ", count " << c.count;
    expected += c.primitives;
  }
  // Indexed draws count by their indices, not their vertices.
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), 6, indices, 3, 0), D3D_OK);
  // Three indices make one triangle although six vertices are passed, which brings the total to
  // 22.
  expected += 1;
  // A refused draw is timed as a call but draws nothing.
  EXPECT_NE(device_->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(99), D3DFVF_TLVERTEX, v.data(), 6, 0), D3D_OK);
  ASSERT_EQ(device_->EndScene(), D3D_OK);

  const D3D7DeviceStats d = GetD3D7DeviceStats() - before;
  // The two extra calls are the indexed draw and the refused one: 8 + 2 = 10.
  EXPECT_EQ(d.drawCalls, std::size(cases) + 2);
  EXPECT_EQ(d.primitives, expected);
  EXPECT_EQ(d.clearCalls, 1u);
  EXPECT_EQ(d.endScenes, 1u);
  EXPECT_GT(d.drawNanoseconds, 0u);
  EXPECT_GT(d.clearNanoseconds, 0u);
  EXPECT_EQ(d.DeviceNanoseconds(), d.drawNanoseconds + d.clearNanoseconds + d.endSceneNanoseconds);

  // The reset makes the earlier snapshot useless as a baseline, so it comes after the difference
  // has been checked.
  ResetD3D7DeviceStats();
  const D3D7DeviceStats zero = GetD3D7DeviceStats();
  EXPECT_EQ(zero.drawCalls, 0u);
  EXPECT_EQ(zero.primitives, 0u);
  EXPECT_EQ(zero.DeviceNanoseconds(), 0u);
}

TEST_F(D3D7StatsTest, ATextureIsCountedAsDecodedOnlyWhenItMustBeDecodedAgain) {
  IDirectDrawSurface7* texture = Make(ddtest::Desc(DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY, 4, 4, ddtest::Xrgb8888()));
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
  std::vector<D3DTLVERTEX> v = Vertices();
  // A failed ASSERT here leaves only the lambda, not the test, so the counter checks after it
  // still run.
  auto draw = [&] { ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), 6, 0), D3D_OK); };
  const uint64_t start = GetD3D7DeviceStats().textureDecodes;
  // The first draw has to decode the texture and the second reuses the result, so two draws add
  // one.
  draw();
  draw();
  EXPECT_EQ(GetD3D7DeviceStats().textureDecodes - start, 1u);
  // Writing the surface makes the next draw decode it again.
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  // Lock needs dwSize filled in to accept the descriptor.
  desc.dwSize = sizeof desc;
  ASSERT_EQ(texture->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // Four bytes are a single pixel of the 4 by 4 surface; even so small a write has to cause a new
  // decode.
  std::memset(desc.lpSurface, 0x7F, 4);
  texture->Unlock(nullptr);
  draw();
  EXPECT_EQ(GetD3D7DeviceStats().textureDecodes - start, 2u);
  // Unbinding makes the device let go of the texture before the test gives up its own reference.
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
  texture->Release();
}
