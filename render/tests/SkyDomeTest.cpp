/*
 * Checks how the scene renderer places and draws a sky dome, using a one-triangle object in place
 * of a library's block. The placement test works on the computed offset alone, while the others
 * draw and then ask the device which states were left behind. The fixture provides a created
 * renderer, and each test that builds a dome frees it itself.
 */
#include <gtest/gtest.h>

#include "render/testsupport/RendererFixture.h"
#include "turfdex/format/ContainerRecords.h"
#include "render/renderer/GenRender.h"

namespace {

// A dome of one big triangle in front of the viewer, with the given bounds.
tagPolyObject* Dome(float minY) {
  // One group with one triangle and three points. The caller owns the object and must release it
  // with DestroyPolyObject.
  tagPolyObject* o = CreateEmptyPolyObject(1);
  o->CreateGroup(0, 1, 3, 0, nullptr, 0);
  FileVertex* p = o->GetPoints(0);
  p[0] = FileVertex{-5000, minY, 400, 0xFF0000FFu, 0, 0, 0, 0};
  p[1] = FileVertex{5000, minY, 400, 0xFF0000FFu, 0, 0, 0, 0};
  p[2] = FileVertex{0, 5000, 400, 0xFF0000FFu, 0, 0, 0, 0};
  const WORD tri[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) o->GetPolys(0)[i] = tri[i];
  // Set by hand and not taken from the points. The box is centred on x 100 and z 200, so an offset
  // that ignored the centre would be noticed.
  o->minXYZ[0] = -600; o->minXYZ[1] = minY; o->minXYZ[2] = -200;
  o->maxXYZ[0] = 800; o->maxXYZ[1] = 5000; o->maxXYZ[2] = 600;
  return o;
}

class SkyDomeTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  }
  // Reads from the device, so the renderer's own record of a state cannot hide a wrong one.
  DWORD State(D3DRENDERSTATETYPE s) {
    DWORD v = 0xDEAD;
    renderer_.GetDevice7()->GetRenderState(s, &v);
    return v;
  }
  GenRender renderer_;
};

TEST_F(SkyDomeTest, DomeSitsOnTheGroundCentredUnderTheViewer) {
  tagPolyObject* dome = Dome(-120);
  const D3DVECTOR viewers[] = {{0, 0, 0}, {1000, 50, -3000}, {-25000.5f, 900, 12345}};
  for (const D3DVECTOR& v : viewers) {
    // The viewer's height has no influence. For the viewer at (1000, 50, -3000) the offset is
    // (900, 120, -3200): 1000 - 100, the 120 that lifts the base to the ground, and -3000 - 200.
    renderer_.SetViewer(D3DVECTOR{0, 0, 1}, v, 0);
    const D3DVECTOR offset = renderer_.SkyDomeOffset(*dome);
    EXPECT_FLOAT_EQ(dome->minXYZ[1] + offset.y, 0);
    EXPECT_FLOAT_EQ((dome->minXYZ[0] + dome->maxXYZ[0]) / 2 + offset.x, v.x);
    EXPECT_FLOAT_EQ((dome->minXYZ[2] + dome->maxXYZ[2]) / 2 + offset.z, v.z);
  }
  DestroyPolyObject(dome);
}

// The dome is drawn behind everything without writing depth; afterwards the scene's states
// are back: culling, depth writes, the identity world.
TEST_F(SkyDomeTest, DrawingTheDomeRestoresTheSceneStates) {
  tagPolyObject* dome = Dome(0);
  renderer_.SetBackgroundColor(0, 0, 0);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
  // Turned on to show that drawing ends in the scene's fixed states and does not bring back what
  // was set before: the test expects 0 afterwards.
  renderer_.SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
  // Stands exactly at the box's centre, so the dome's offset is zero and the triangle lies 200 in
  // front of the viewer.
  renderer_.SetViewer(D3DVECTOR{0, 0, 1}, D3DVECTOR{100, 10, 200}, 0);
  renderer_.RenderPanoramaBlock(dome, nullptr, nullptr, true);
  // Can go before the checks, which read only the surfaces and the device.
  DestroyPolyObject(dome);

  EXPECT_NE(Pixel(renderer_.GetSurface7(), 16, 10), 0u) << "the dome was drawn";
  EXPECT_EQ(renderer_.GetZValue(16, 10), 0xFFFF) << "the dome writes no depth";
  EXPECT_EQ(State(D3DRENDERSTATE_ZWRITEENABLE), 1u);
  EXPECT_EQ(State(D3DRENDERSTATE_CULLMODE), DWORD(D3DCULL_CCW));
  EXPECT_EQ(State(D3DRENDERSTATE_ALPHATESTENABLE), 0u);
  EXPECT_EQ(State(D3DRENDERSTATE_ALPHABLENDENABLE), 1u);
  D3DMATRIX world{};
  renderer_.GetDevice7()->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  EXPECT_FLOAT_EQ(world._41, 0);
  EXPECT_FLOAT_EQ(world._42, 0);
}

// A sky without a block (or without the library) draws nothing but the states still return.
TEST_F(SkyDomeTest, MissingBlockOrLibraryDrawsNothing) {
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_TARGET));
  // The reference is whatever the clear left, as no background colour is chosen here.
  const DWORD before = Pixel(renderer_.GetSurface7(), 16, 16);
  // Even with no block the closing step that sets the states has to run, or later drawing would
  // inherit the dome's.
  renderer_.RenderPanoramaBlock(nullptr, nullptr, nullptr, true);
  EXPECT_EQ(State(D3DRENDERSTATE_ZWRITEENABLE), 1u);
  EXPECT_EQ(State(D3DRENDERSTATE_CULLMODE), DWORD(D3DCULL_CCW));
  renderer_.RenderSkyDome(1);
  renderer_.RenderPan(nullptr, 0, PAN_DEFAULT);
  EXPECT_EQ(Pixel(renderer_.GetSurface7(), 16, 16), before);
}

}  // namespace
