/*
 * Drives the renderer base class on a display made by the fixture and compares what it reports
 * with what the Direct3D device really holds. A small subclass stands in for the drawing step, so
 * the frame logic around it can be watched without geometry. Many tests change the device
 * directly, behind the renderer, to tell a call that was forwarded from one its caches dropped.
 * The software window and layer table tests read the rasteriser's shared block instead. That block
 * is global, so values written to it by hand are put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/testsupport/RendererFixture.h"
#include "render/raster/MorrickSharedBlock.h"
#include "render/renderer/GenRender.h"
#include "render/renderer/Render3D.h"

namespace {

// Replaces the drawing step with a recorder. A test presets result to choose what Render gets
// back, then reads the recorded fields to learn how the step was called.
class TestRenderer : public Render3D {
 public:
  bool RenderData(bool useDirect3D) override {
    ++calls;
    lastUseDirect3D = useDirect3D;
    // Read during the call, because the count is already back at its resting value when Render
    // returns.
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
  // Asks the device itself, not the renderer's cache. The odd start value keeps a failed read from
  // passing for a state of 0 or 1.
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
  // Destroyed with the fixture object, which is after TearDown has already dropped the display.
  TestRenderer renderer_;
};

TEST_F(Render3DTest, CreationMakesTheTargetDeviceAndOneOpenScene) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 64, 48));
  EXPECT_TRUE(renderer_.IsInitialized());
  EXPECT_NE(renderer_.GetDevice7(), nullptr);
  EXPECT_NE(renderer_.GetZSurface()->GetSurface7(), nullptr);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
  // The same value that PackedAmbient gives for 1.0, so a new device starts at full ambient.
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_AMBIENT), 0xFFFFFF9Cu);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_LIGHTING), 1u);
  // The screen matrix maps the projection's -1..1 onto the pixels, y downwards.
  D3DVECTOR corner{-1, 1, 0};
  // The vector is transformed in place. On this 64 by 48 pane (-1, 1) must become (0, 0), and
  // below (1, -1) must become (64, 48). The cast is there only because the parameter is a pointer
  // to non-const.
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
  // Now the device holds 0 while the cache still remembers 1. The repeated request for 1 is
  // dropped yet still returns 0, the success value, and the device stays at 0.
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  EXPECT_EQ(renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1), 0);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 0u) << "an unchanged value reached the device";
  // Differs from the remembered 1, so it goes through and the cache now holds 0. The same trick
  // then runs with the values swapped: the device is set to 1 and a repeated 0 must not reach it.
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 0);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_FOGENABLE), 1u);

  // The first value of a state always reaches the device, also all ones.
  renderer_.GetDevice7()->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 5);
  // A cache that used all ones as its mark for "not known yet" would drop this call, and the
  // device would still show the 5 set just before.
  renderer_.SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFFu);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_TEXTUREFACTOR), 0xFFFFFFFFu);
}

// A state set before the device exists is not taken as known to the device made later.
TEST_F(Render3DTest, StatesSetWithoutADeviceReachTheDeviceLater) {
  // There is no device to receive this. If the cache kept the 1 as delivered, the same call after
  // creation would be dropped and the device would keep the 0 written directly.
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
  // The first matrix registered here gets index 3, so 0 to 2 are already taken on a created
  // renderer.
  const int index = renderer_.RegisterMatrix(&moved);
  EXPECT_EQ(index, 3);

  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 7);
  D3DMATRIX other = renderer_.GetIdentityMatrix();
  other._41 = 99;
  // Puts 99 on the device without the renderer knowing. Setting the same index again must leave it
  // there, since the cache compares indices and not the device's contents.
  renderer_.GetDevice7()->SetTransform(D3DTRANSFORMSTATE_WORLD, &other);
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 99) << "a cached index reached the device";

  // A matrix set directly makes the cache unknown, so the index is set again.
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, &other);
  renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, index);
  EXPECT_EQ(DeviceTransform(D3DTRANSFORMSTATE_WORLD)._41, 7);
  EXPECT_NE(renderer_.SetTransform(D3DTRANSFORMSTATE_WORLD, 42), 0);  // not registered
}

// The angle grows in proportion to the pane: pi/4 at the ideal width of 800, so 400 gives pi/8 and
// 1200 gives 3pi/8. A width of 3200 would give pi and is held at 3pi/4.
TEST_F(Render3DTest, FieldOfViewFollowsTheIdealWidthWithinItsLimits) {
  struct Case { int width; float fov; };
  const Case cases[] = {{400, 0.392699f}, {800, 0.785398f}, {1200, 1.178097f}, {3200, 2.356194f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TestRenderer r;
    // Set before creation, so the angle is already right when CreateFromDD returns.
    r.DynamicFOVWidth(800);
    ASSERT_TRUE(r.CreateFromDD(display_.get(), c.width, 100));
    EXPECT_NEAR(r.GetFieldOfView(), c.fov, 1e-5);
    // With an ideal width in force the angle passed here is overridden by the one derived from the
    // pane. The plain renderer below has no ideal width and keeps 0.3.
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
  // Render must hand the drawing step's failure back to its caller and still close the scene it
  // opened: the count is 2 inside the step and 1 again afterwards.
  renderer_.result = false;
  EXPECT_FALSE(renderer_.Render(D3DVECTOR{0, 0, 2}, D3DVECTOR{5, 6, 7}, 0));
  EXPECT_EQ(renderer_.calls, 1);
  EXPECT_TRUE(renderer_.lastUseDirect3D);
  EXPECT_EQ(renderer_.sceneCountInside, 2);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
  // The direction was passed with length 2, so a z of 1 shows that the viewer's direction is
  // normalised.
  EXPECT_FLOAT_EQ(renderer_.GetDirection().z, 1);
  EXPECT_FLOAT_EQ(renderer_.GetPosition().x, 5);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_ZENABLE), 1u);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_AMBIENT), 0xFFFFFF06u);
  // Kept as the reference for the second frame. Comparing raw pixels avoids depending on the
  // surface's colour format.
  const DWORD red = Pixel(renderer_.GetSurface7(), 3, 3);
  EXPECT_NE(red, 0u);
  EXPECT_EQ(renderer_.GetZValue(3, 3), 0xFFFF);

  // With the clear flag off the picture stays.
  EXPECT_TRUE(renderer_.SetClearState(false));
  // A different colour, so that an unwanted clear would show as a changed pixel.
  renderer_.SetBackgroundColor(0, 0, 1);
  renderer_.result = true;
  EXPECT_TRUE(renderer_.Render(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0));
  EXPECT_EQ(Pixel(renderer_.GetSurface7(), 3, 3), red);
}

TEST_F(Render3DTest, DepthReadsStayInsideTheBufferAndRoundTrip) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  // Fills the buffer with the far depth 0xFFFF, so a 0 below can only mean that the read was
  // refused.
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER));
  // On a 16 by 8 pane the readable pixels are x 1 to 15 and y 1 to 7. Row 0 and column 0 are
  // refused just like positions outside.
  for (auto [x, y] : {std::pair{0, 3}, {3, 0}, {16, 3}, {3, 8}, {-1, -1}, {100000, 3}})
    EXPECT_EQ(renderer_.GetZValue(x, y), 0) << x << "," << y;
  EXPECT_EQ(renderer_.GetZValue(15, 7), 0xFFFF);

  // Must start as null, because GetZBuffer frees the block the pointer already holds before
  // storing a new one.
  void* saved = nullptr;
  renderer_.GetZBuffer(saved);
  ASSERT_NE(saved, nullptr);
  // Covers only rows 0 to 3, and the pixel checked lies in row 2. Its depth goes to 0 and must
  // return to 0xFFFF from the saved copy.
  D3DRECT r{0, 0, 16, 4};
  renderer_.GetDevice7()->Clear(1, &r, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
  EXPECT_EQ(renderer_.GetZValue(3, 2), 0);
  renderer_.SetZBuffer(saved);
  EXPECT_EQ(renderer_.GetZValue(3, 2), 0xFFFF);
  renderer_.GetZBuffer(saved);  // frees the previous block
  // SetZBuffer does not take the block over; it stays the caller's to release with free.
  std::free(saved);
}

TEST_F(Render3DTest, BltWithEqualRectanglesCopiesTheWholeImage) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  renderer_.SetBackgroundColor(0, 1, 0);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET));
  CDirectDrawSurface target;
  ASSERT_EQ(display_->CreateSurface(&target, short(16), short(8)), 0);
  // Taken literally this would copy only 2 by 2 pixels. Checking the target's opposite corners
  // shows that equal rectangles mean the whole image.
  const RECT same{2, 2, 4, 4};
  EXPECT_EQ(renderer_.Blt(same, same, &target), 0);
  const DWORD green = Pixel(renderer_.GetSurface7(), 0, 0);
  EXPECT_EQ(Pixel(target.GetSurface7(), 0, 0), green);
  EXPECT_EQ(Pixel(target.GetSurface7(), 15, 7), green);
}

TEST_F(Render3DTest, SizeChangedKeepsTheDeviceAtTheNewSize) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 16, 8));
  // Remembered to prove that resizing keeps the same device object, so pointers held elsewhere
  // stay valid.
  IDirect3DDevice7* device = renderer_.GetDevice7();
  renderer_.SetRenderState(D3DRENDERSTATE_FOGENABLE, 1);
  ASSERT_TRUE(renderer_.SizeChanged(display_.get(), 40, 30));
  EXPECT_EQ(renderer_.GetDevice7(), device);
  EXPECT_EQ(renderer_.Width(), 40);
  EXPECT_EQ(renderer_.Height(), 30);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER));
  // The last pixel of the new size, which lies outside the old 16 by 8 buffer; the depth buffer
  // must have grown too.
  EXPECT_EQ(renderer_.GetZValue(39, 29), 0xFFFF);
  EXPECT_EQ(renderer_.GetSceneCount(), 1);
}

// The sun: the rasteriser's fixed light vector, taken from the viewer's frame into the world.
TEST_F(Render3DTest, SunFollowsTheViewerAndZeroTurnsTheLightOff) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  const float lx = 0.525843f, ly = -0.519145f, lz = 0.658580f;
  // The squares add up to about 0.98, so the vector is slightly shorter than 1. The renderer
  // reports it normalised, hence the division in the expected values.
  const float n = std::sqrt(lx * lx + ly * ly + lz * lz);
  struct Case {
    D3DVECTOR direction, position, sun;
  };
  const Case cases[] = {
      // Looking down +z the frames agree; the viewer's position does not matter.
      {{0, 0, 1}, {100, 50, -30}, {lx / n, ly / n, lz / n}},
      // Looking down +x: the view's right is world -z and its front world +x.
      {{1, 0, 0}, {-7, 2, 9}, {lz / n, ly / n, -lx / n}},
  };
  for (const Case& c : cases) {
    renderer_.SetViewer(c.direction, c.position, 0);
    // The expected sun comes from the light vector and the view alone; 1, 2, 3 do not enter into
    // it. Only an all-zero position has a meaning of its own, tested further down.
    EXPECT_TRUE(renderer_.SetSunPosition(1, 2, 3, 0, 0));
    const D3DVECTOR& sun = renderer_.GetSunPosition();
    EXPECT_NEAR(sun.x, c.sun.x, 1e-4);
    EXPECT_NEAR(sun.y, c.sun.y, 1e-4);
    EXPECT_NEAR(sun.z, c.sun.z, 1e-4);
    D3DLIGHT7 light{};
    ASSERT_EQ(renderer_.GetDevice7()->GetLight(0, &light), 0);
    EXPECT_EQ(light.dltType, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light.dcvDiffuse.r, 0.55f);
    EXPECT_NEAR(light.dvDirection.x, c.sun.x, 1e-4);
    EXPECT_NEAR(light.dvDirection.z, c.sun.z, 1e-4);
    BOOL on = FALSE;
    renderer_.GetDevice7()->GetLightEnable(0, &on);
    EXPECT_TRUE(on);
    EXPECT_EQ(DeviceState(D3DRENDERSTATE_LIGHTING), 1u);
  }

  // Moves the ambient away from full first, so that the 0xFFFFFF9C read after switching the light
  // off shows a real change.
  renderer_.SetAmbient(0.5f);
  // A copy, so that a change inside the renderer could not alter the expected value as well.
  // Turning the light off keeps the last sun vector.
  const D3DVECTOR before = renderer_.GetSunPosition();
  EXPECT_TRUE(renderer_.SetSunPosition(0, 0, 0, 1, 1));
  // Starts as the opposite of the expected answer, so a read that fails cannot pass.
  BOOL on = TRUE;
  renderer_.GetDevice7()->GetLightEnable(0, &on);
  EXPECT_FALSE(on);
  EXPECT_EQ(DeviceState(D3DRENDERSTATE_AMBIENT), 0xFFFFFF9Cu);
  EXPECT_FLOAT_EQ(renderer_.GetSunPosition().x, before.x);
}

// Angles about the vertical axis, measured from +z towards +x, relative to the heading.
TEST_F(Render3DTest, HeadingAndAnglesAreRelativeToTheViewer) {
  constexpr float kPi = 3.14159265f;
  struct Case {
    D3DVECTOR direction;
    float heading;
    float toPoint;     // AngleToVector(10, 20) with the viewer at (10, 0, 10): the point lies along +z
    float localized;   // LocalizeDirection(1, 0): along +x
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, 0, kPi / 2},
      {{1, 0, 0}, kPi / 2, -kPi / 2, 0},
      {{0, 0, -5}, kPi, -kPi, -kPi / 2},
      {{-1, 3, 1}, -kPi / 4, kPi / 4, 3 * kPi / 4},
  };
  // No device is needed for these angles. The heading is atan2(x, z), so length and height drop
  // out, and the other two are the world angle minus the heading. For (-1, 3, 1) the heading is
  // -pi/4, giving 0 + pi/4 to the point and pi/2 + pi/4 = 3pi/4 for +x.
  for (const Case& c : cases) {
    renderer_.SetViewer(c.direction, D3DVECTOR{10, 0, 10}, 0);
    EXPECT_NEAR(renderer_.GetHeading(), c.heading, 1e-5) << c.direction.x << "," << c.direction.z;
    EXPECT_NEAR(renderer_.AngleToVector(10, 20), c.toPoint, 1e-5) << c.direction.x << "," << c.direction.z;
    EXPECT_NEAR(renderer_.LocalizeDirection(1, 0), c.localized, 1e-5) << c.direction.x << "," << c.direction.z;
  }
}

// The software window: the ideal width is the wider of the pane and 4:3 of its height, not
// truncated, and the horizon lies half of it above the bottom.
TEST_F(Render3DTest, SoftwareWindowSetUp) {
  ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 256, 192));
  struct Case {
    int width, height;
    float idealWidth;
    int horizon;
  };
  const Case cases[] = {
      {256, 192, 256, 64},
      {100, 100, 400.0f / 3, 33},  // truncated to 133 it would be 34
      {97, 131, 524.0f / 3, 44},
      {400, 100, 400, -100},
  };
  // The horizon is the height minus half the ideal width, rounded to the nearest row. For 97 by
  // 131 that is 131 - 87.33 = 43.67, so 44. A wide pane pushes it above the top edge: 100 - 200 =
  // -100.
  for (const Case& c : cases) {
    ASSERT_TRUE(renderer_.SizeChanged(display_.get(), c.width, c.height));
    // Needed after each resize, as this step writes the pane's size into the shared block that the
    // checks read.
    renderer_.SetupWindow();
    EXPECT_FLOAT_EQ(renderer_.GetWindowIdealWidth(), c.idealWidth) << c.width << "x" << c.height;
    EXPECT_EQ(renderer_.GetWindowIdealHorizon(), c.horizon) << c.width << "x" << c.height;
    EXPECT_EQ(MorrickSharedBlock.clipRight, c.width);
    EXPECT_EQ(MorrickSharedBlock.clipBottom, c.height);
  }

  // The object front: the renderer's own (450 unless set), 50 for the scene renderer.
  EXPECT_EQ(MorrickSharedBlock.objectFront, 450);
  renderer_.SetObjectFront(120);
  renderer_.SetupWindow();
  EXPECT_EQ(MorrickSharedBlock.objectFront, 120);
  // A value of -1 brings the default back. Like any other setting it reaches the shared block only
  // with the next SetupWindow.
  renderer_.SetObjectFront(-1);
  renderer_.SetupWindow();
  EXPECT_EQ(MorrickSharedBlock.objectFront, 450);
  // Both renderers write to the same shared block, so starting this one's pass replaces the 450
  // left by the other.
  GenRender scene;
  ASSERT_TRUE(scene.CreateFromDD(display_.get(), 32, 32));
  scene.BeginRenderMorrick();
  EXPECT_EQ(MorrickSharedBlock.objectFront, 50);
}

// The rasteriser's small interfaces on the renderer: the layer table, the horizon, and the
// two that do nothing.
TEST_F(Render3DTest, ShadowMasksGoIntoTheLayerTable) {
  // The table stores this address and not a copy, so a mask has to outlive its entry.
  const BYTE mask[20] = {2, 0, 2, 0};
  {
    // The inner scope ends the renderer's life before the last two checks, which expect its table
    // to be gone from the shared block.
    TestRenderer r;
    EXPECT_TRUE(r.AddShadowMaskToTable(0xFE, mask));
    EXPECT_TRUE(r.AddShadowMaskToTable(3, mask));
    // 0xFE is the last valid index, which makes 0xFF entries in total. A refused index leaves the
    // table as it is, and entries not filled stay null.
    EXPECT_FALSE(r.AddShadowMaskToTable(0xFF, mask));
    ASSERT_NE(MorrickSharedBlock.layerImages, nullptr);
    EXPECT_EQ(MorrickSharedBlock.layerImageCount, 0xFFu);
    EXPECT_EQ(MorrickSharedBlock.layerImages[3], mask);
    EXPECT_EQ(MorrickSharedBlock.layerImages[0xFE], mask);
    EXPECT_EQ(MorrickSharedBlock.layerImages[4], nullptr);

    MorrickSharedBlock.horizonRow = 17;
    EXPECT_EQ(r.GetWindowHorizon(), 17);
    MorrickSharedBlock.horizonRow = 0;
    EXPECT_FALSE(r.TransformVertices(DWORD(3), nullptr));

    // Raised first, so that the request for 0 through the renderer would be noticed if it had any
    // effect.
    MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 1);
    const MorrickStatesT states = MorrickStates();
    r.SetRenderStateMorrick(MORRICK_STATE_HAZE_FLAG, 0);
    r.SetRenderStateMorrick(MORRICK_STATE_DRAWING_MODE, 5);
    EXPECT_EQ(MorrickStates().hazeFlag, states.hazeFlag);
    EXPECT_EQ(MorrickStates().drawingMode, states.drawingMode);
    // The rasteriser's state is global and would otherwise carry over into later tests.
    MorrickApplyState(MORRICK_STATE_HAZE_FLAG, 0);
  }
  EXPECT_EQ(MorrickSharedBlock.layerImages, nullptr) << "the table went with its renderer";
  EXPECT_EQ(MorrickSharedBlock.layerImageCount, 0u);
}

TEST(Render3DAmbient, PackedValue) {
  EXPECT_EQ(Render3D::PackedAmbient(1.0f), 0xFFFFFF9Cu);
  EXPECT_EQ(Render3D::PackedAmbient(0.0f), 0u);
}

TEST(Render3DSkydome, RenderersShareOneReferenceCount) {
  // Counts are compared with this starting value, because the counter is shared by the whole
  // process and need not be zero here.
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
