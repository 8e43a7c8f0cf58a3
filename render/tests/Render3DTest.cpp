#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RendererFixture.h"
#include "renderer/Render3D.h"

namespace {

class TestRenderer : public Render3D {
 public:
  bool RenderData(bool useDirect3D) override {
    ++calls;
    lastUseDirect3D = useDirect3D;
    sceneCountInside = GetSceneCount();
    return result;
  }
  int calls = 0;
  bool lastUseDirect3D = false;
  int sceneCountInside = 0;
  bool result = true;
};

class Render3DTest : public rendertest::DisplayFixture {
 protected:
  DWORD DeviceState(D3DRENDERSTATETYPE s) {
    DWORD v = 0xDEAD;
    renderer_.GetDevice7()->GetRenderState(s, &v);
    return v;
  }
  D3DMATRIX DeviceTransform(D3DTRANSFORMSTATETYPE t) {
    D3DMATRIX m{};
    renderer_.GetDevice7()->GetTransform(t, &m);
    return m;
  }
  TestRenderer renderer_;
};

TEST_F(Render3DTest, CreationMakesTheTargetDeviceAndOneOpenScene) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 64, 48));
  EXPECT_TRUE(renderer_.IsInitialized());
  EXPECT_NE(renderer_.GetDevice7(), nullptr);
  EXPECT_NE(renderer_.GetZSurface()->GetSurface7(), nullptr);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_AMBIENT), 0xFFFFFF9Cu);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_LIGHTING), 1u);
  // The screen matrix maps the projection's -1..1 onto the pixels, y downwards.
  D3DVECTOR corner{-1, 1, 0};
  renderer_.TransformVector(corner, const_cast<D3DMATRIX*>(&renderer_.GetScreenMatrix()));
  EXPECT_NEAR(corner.x, 0, 1e-4);
  EXPECT_NEAR(corner.y, 0, 1e-4);
  D3DVECTOR far{1, -1, 0};
  renderer_.TransformVector(far, const_cast<D3DMATRIX*>(&renderer_.GetScreenMatrix()));
  EXPECT_NEAR(far.x, 64, 1e-4);
  EXPECT_NEAR(far.y, 48, 1e-4);
}

// Unchanged states never reach the device: a value set behind the cache's back survives.
TEST_F(Render3DTest, RenderStateCacheForwardsOnlyChanges) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  EXPECT_EQ(renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1), 0);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 1u);
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  EXPECT_EQ(renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1), 0);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 0u) << "an unchanged value reached the device";
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 1u);

  // The first value of a state always reaches the device, also all ones.
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 5);
  renderer_.SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFFu);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_TEXTUREFACTOR), 0xFFFFFFFFu);
}

// A state set before the device exists is not taken as known to the device made later.
TEST_F(Render3DTest, StatesSetWithoutADeviceReachTheDeviceLater) {
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 1u);
}

TEST_F(Render3DTest, TransformCacheByRegistryIndex) {
  EXPECT_EQ(renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, 0), 0);  // no device yet: nothing
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  D3DMATRIX moved = renderer_.GetIdentityMatrix();
  moved._41 = 7;
  const int index = renderer_.RegisterMatrix(&moved);
  EXPECT_EQ(index, 3);

  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 7);
  D3DMATRIX other = renderer_.GetIdentityMatrix();
  other._41 = 99;
  renderer_.GetDevice7()->SetTransform(D3DTRANSFORMSTATE_WORLD, &other);
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 99) << "a cached index reached the device";

  // A matrix set directly makes the cache unknown, so the index is set again.
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, &other);
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 7);
  EXPECT_NE(renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, 42), 0);  // not registered
}

TEST_F(Render3DTest, FieldOfViewFollowsTheIdealWidthWithinItsLimits) {
  struct Case { int width; float fov; };
  const Case cases[] = {{400, 0.392699f}, {800, 0.785398f}, {1200, 1.178097f}, {3200, 2.356194f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TestRenderer r;
    r.DynamicFOVWidth(800);
    ASSERT_TRUE(r.CreateFromDD(display_.get(), c.width, 100));
    EXPECT_NEAR(r.GetFieldOfView(), c.fov, 1e-5);
    r.SetProjection(10, 1000, 0.3f);
    EXPECT_NEAR(r.GetFieldOfView(), c.fov, 1e-5);
  }
  TestRenderer plain;
  ASSERT_TRUE(plain.CreateFromDD(display_.get(), 400, 100));
  plain.SetProjection(10, 1000, 0.3f);
  EXPECT_FLOAT_EQ(plain.GetFieldOfView(), 0.3f);
}

// Render clears with the background colour, sets the viewer and draws inside the one scene.
TEST_F(Render3DTest, RenderClearsSetsTheViewerAndDraws) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 16));
  renderer_.SetBackgroundColor(1, 0, 0);
  renderer_.result = false;
  EXPECT_FALSE(renderer_.Render(D3DVECTOR{0, 0, 2}, D3DVECTOR{5, 6, 7}, 0));
  EXPECT_EQ(renderer_.calls, 1);
  EXPECT_TRUE(renderer_.lastUseDirect3D);
  EXPECT_EQ(renderer_.sceneCountInside, 2);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
  EXPECT_FLOAT_EQ(renderer_.GetDirection().z, 1);
  EXPECT_FLOAT_EQ(renderer_.GetPosition().x, 5);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_ZENABLE), 1u);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_AMBIENT), 0xFFFFFF06u);
  const DWORD red = Pixel(renderer_.GetSurface7(), 3, 3);
  EXPECT_NE(red, 0u);
  EXPECT_EQ(renderer_.GetZValue(3, 3), 0xFFFF);

  // With the clear flag off the picture stays.
  EXPECT_TRUE(renderer_.SetClearState(false));
  renderer_.SetBackgroundColor(0, 0, 1);
  renderer_.result = true;
  EXPECT_TRUE(renderer_.Render(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0));
  EXPECT_EQ(Pixel(renderer_.GetSurface7(), 3, 3), red);
}

TEST_F(Render3DTest, DepthReadsStayInsideTheBufferAndRoundTrip) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER));
  for (auto [x, y] : {std::pair{0, 3}, {3, 0}, {16, 3}, {3, 8}, {-1, -1}, {100000, 3}})
    EXPECT_EQ(renderer_.GetZValue(x, y), 0) << x << "," << y;
  EXPECT_EQ(renderer_.GetZValue(15, 7), 0xFFFF);

  void* saved = nullptr;
  renderer_.GetZBuffer(saved);
  ASSERT_NE(saved, nullptr);
  D3DRECT r{0, 0, 16, 4};
  renderer_.GetDevice7()->Clear(1, &r, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
  EXPECT_EQ(renderer_.GetZValue(3, 2), 0);
  renderer_.SetZBuffer(saved);
  EXPECT_EQ(renderer_.GetZValue(3, 2), 0xFFFF);
  renderer_.GetZBuffer(saved);  // frees the previous block
  std::free(saved);
}

TEST_F(Render3DTest, BltWithEqualRectanglesCopiesTheWholeImage) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  renderer_.SetBackgroundColor(0, 1, 0);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET));
  CDirectDrawSurface target;
  ASSERT_EQ(display_->CreateSurface(&target, short(16), short(8)), 0);
  const RECT same{2, 2, 4, 4};
  EXPECT_EQ(renderer_.Blt(same, same, &target), 0);
  const DWORD green = Pixel(renderer_.GetSurface7(), 0, 0);
  EXPECT_EQ(Pixel(target.GetSurface7(), 0, 0), green);
  EXPECT_EQ(Pixel(target.GetSurface7(), 15, 7), green);
}

TEST_F(Render3DTest, SizeChangedKeepsTheDeviceAtTheNewSize) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  IDirect3DDevice7* device = renderer_.GetDevice7();
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  ASSERT_TRUE(renderer_.SizeChanged(display_.get(), 40, 30));
  EXPECT_EQ(renderer_.GetDevice7(), device);
  EXPECT_EQ(renderer_.Width(), 40);
  EXPECT_EQ(renderer_.Height(), 30);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER));
  EXPECT_EQ(renderer_.GetZValue(39, 29), 0xFFFF);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
}

TEST(Render3DAmbient, PackedValue) {
  EXPECT_EQ(Render3D::PackedAmbient(1.0f), 0xFFFFFF9Cu);
  EXPECT_EQ(Render3D::PackedAmbient(0.0f), 0u);
}

TEST(Render3DSkydome, RenderersShareOneReferenceCount) {
  const int before = Render3D::SkydomeReferences();
  {
    TestRenderer a;
    {
      TestRenderer b;
      EXPECT_EQ(Render3D::SkydomeReferences(), before + 2);
    }
    EXPECT_EQ(Render3D::SkydomeReferences(), before + 1);
  }
  EXPECT_EQ(Render3D::SkydomeReferences(), before);
  // No product key in a fresh home: no library, and the renderers work on.
  EXPECT_EQ(Render3D::SkydomeLibrary(), nullptr);
}

}  // namespace
