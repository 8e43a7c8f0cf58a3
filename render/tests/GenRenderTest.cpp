#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

#include "render/testsupport/RendererFixture.h"
#include "base/dx/D3DTexture.h"
#include "turfdex/format/ContainerRecords.h"
#include "render/renderer/GenRender.h"

namespace {

constexpr GUID kLibraryA{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kLibraryB{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};

class GenRenderTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    ASSERT_TRUE(renderer_.CreateFromDD(display_.get(), 32, 32));
  }
  IDirectDrawSurface7* BoundTexture() {
    IDirectDrawSurface7* s = nullptr;
    renderer_.GetDevice7()->GetTexture(0, &s);
    if (s) s->Release();
    return s;
  }
  // The first bytes of a texture surface (one DXT block).
  static std::vector<BYTE> SurfaceBytes(IDirectDrawSurface7* s) {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    std::vector<BYTE> out(8, 0);
    if (SUCCEEDED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) {
      std::memcpy(out.data(), d.lpSurface, 8);
      s->Unlock(nullptr);
    }
    return out;
  }
  GenRender renderer_;
};

TEST_F(GenRenderTest, ConstructionDefaults) {
  EXPECT_FLOAT_EQ(renderer_.GetFarPlane(), 200000.0f);
  EXPECT_FLOAT_EQ(renderer_.GetNearPlane(), 10.0f);
  EXPECT_FALSE(renderer_.SetClearState(true)) << "the scene renderer does not clear";
}

// One cache entry per library item: the same item loads once, the same index of another
// library is another entry, and the entry's surface becomes current.
TEST_F(GenRenderTest, TexturesAreCachedPerLibraryItem) {
  auto red = rendertest::LibraryTexture(0, 4, 4, rendertest::SolidArgb(4, 4, 0xFFFF0000u));
  auto blue = rendertest::LibraryTexture(0, 4, 4, rendertest::SolidArgb(4, 4, 0xFF0000FFu));
  GUID a = kLibraryA, b = kLibraryB;
  renderer_.SetTexture(red.data(), a, 3);
  CachableTextureC* first = renderer_.CachedTexture(a, 3);
  ASSERT_NE(first, nullptr);
  ASSERT_NE((*first)->GetSurface(), nullptr);
  EXPECT_EQ(BoundTexture(), (*first)->GetSurface());

  renderer_.SetTexture(blue.data(), b, 3);
  renderer_.SetTexture(blue.data(), a, 4);
  EXPECT_EQ(renderer_.CachedTextureCount(), 3u);
  renderer_.SetTexture(blue.data(), a, 3);  // cached: the data are not read again
  EXPECT_EQ(renderer_.CachedTextureCount(), 3u);
  EXPECT_EQ(renderer_.CachedTexture(a, 3), first);
  EXPECT_EQ(BoundTexture(), (*first)->GetSurface());

  // Data that are no image cache a texture without a surface, which unbinds the stage.
  std::vector<BYTE> junk(64, 0x5A);
  renderer_.SetTexture(junk.data(), a, 9);
  EXPECT_EQ(BoundTexture(), nullptr);

  renderer_.Release();
  EXPECT_EQ(renderer_.CachedTextureCount(), 0u);
}

TEST_F(GenRenderTest, ColorizedTexturesAreCachedButNotMadeCurrent) {
  // A 4 x 4 DXT1 image of one block, colour 0 everywhere.
  std::vector<BYTE> block = {0x00, 0x80, 0x00, 0x00, 0, 0, 0, 0};
  auto dxt = rendertest::LibraryTexture(0x31545844u, 4, 4, block);
  GUID a = kLibraryA;
  renderer_.SetCurrentTexture(nullptr);
  renderer_.ColorizeAndCacheTexture(dxt.data(), a, 1);
  CachableTextureC* t = renderer_.CachedTexture(a, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_NE((*t)->GetSurface(), nullptr);
  EXPECT_EQ(BoundTexture(), nullptr);
  renderer_.ColorizeAndCacheTexture(dxt.data(), a, 1);
  EXPECT_EQ(renderer_.CachedTexture(a, 1), t);

  // The same image loaded as it is shows another (less green) colour.
  GUID b = kLibraryB;
  renderer_.SetTexture(dxt.data(), b, 1);
  CachableTextureC* plain = renderer_.CachedTexture(b, 1);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE((*plain)->GetSurface(), nullptr);
  EXPECT_NE(SurfaceBytes((*t)->GetSurface()), SurfaceBytes((*plain)->GetSurface()));

  // Formats the recoder refuses are cached as they are.
  auto argb = rendertest::LibraryTexture(0, 4, 4, rendertest::SolidArgb(4, 4, 0xFF00FF00u));
  renderer_.ColorizeAndCacheTexture(argb.data(), a, 2);
  ASSERT_NE(renderer_.CachedTexture(a, 2), nullptr);
  EXPECT_NE((*renderer_.CachedTexture(a, 2))->GetSurface(), nullptr);
}

// Only data that begin with a size word and then the image are recoded; a bare image (its
// magic where the size word would be) or other data are loaded as they are.
TEST(GenRenderRecode, BufferOnlyForDataWithASizeWord) {
  auto withSize = rendertest::LibraryTexture(0x31545844u, 4, 4, std::vector<BYTE>(8, 0));
  std::vector<BYTE> bare(withSize.begin() + 4, withSize.end());
  std::vector<BYTE> zeroSize = withSize;
  std::memset(zeroSize.data(), 0, 4);
  std::vector<BYTE> junk(64, 0x5A);
  const std::pair<const std::vector<BYTE>*, size_t> cases[] = {
      {&withSize, withSize.size()}, {&bare, 0}, {&zeroSize, 0}, {&junk, 0}};
  for (auto [data, expected] : cases) EXPECT_EQ(GenRender::RecodeBufferSize(data->data()), expected);
  EXPECT_EQ(GenRender::RecodeBufferSize(nullptr), 0u);
}

TEST_F(GenRenderTest, BareImagesAreCachedAsTheyAre) {
  std::vector<BYTE> block = {0x00, 0x80, 0x00, 0x00, 0, 0, 0, 0};
  auto withSize = rendertest::LibraryTexture(0x31545844u, 4, 4, block);
  std::vector<BYTE> bare(withSize.begin() + 4, withSize.end());
  GUID a = kLibraryA, b = kLibraryB;
  renderer_.ColorizeAndCacheTexture(bare.data(), a, 1);
  renderer_.SetTexture(withSize.data(), b, 1);
  CachableTextureC* colorized = renderer_.CachedTexture(a, 1);
  CachableTextureC* plain = renderer_.CachedTexture(b, 1);
  ASSERT_NE(colorized, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE((*colorized)->GetSurface(), nullptr);
  ASSERT_NE((*plain)->GetSurface(), nullptr);
  EXPECT_EQ(SurfaceBytes((*colorized)->GetSurface()), SurfaceBytes((*plain)->GetSurface()));
}

TEST(GenRenderGround, OneTextureRepeatPer192Inches) {
  const std::pair<float, float> cases[] = {{0, -256}, {192, -255}, {49152, 0}, {98304, -256}, {96, -255.5f}};
  for (auto [inches, tu] : cases) EXPECT_FLOAT_EQ(GenRender::GroundTextureCoordinate(inches), tu) << inches;
}

// A mesh of 30000 triangles: only its last triangle, in the second piece of indices, and the
// last triangle of the first piece have area; both must reach the depth buffer.
TEST_F(GenRenderTest, LargeMeshesDrawInPiecesOfAtMost65535Indices) {
  std::vector<TerrainVertex> points(6);
  auto put = [&](int i, float x, float y) { points[i] = TerrainVertex{x, y, 100, 0xFFFFFFFFu, 0, 0, 0, 0}; };
  // left half of the view, then right half
  put(0, -200, -200); put(1, -200, 200); put(2, -5, 0);
  put(3, 5, 0); put(4, 200, 200); put(5, 200, -200);
  std::vector<unsigned short> indices(30000 * 3, 0);
  const int lastOfFirst = 65535 / 3 - 1;
  for (int k = 0; k < 3; ++k) indices[lastOfFirst * 3 + k] = (unsigned short)k;
  for (int k = 0; k < 3; ++k) indices[29999 * 3 + k] = (unsigned short)(3 + k);

  EXPECT_FALSE(renderer_.Render(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0)) << "no lists: nothing drawn";
  renderer_.SetPolys(indices.data(), 30000);
  renderer_.SetPoints(points.data(), int(points.size()));
  renderer_.SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER | D3DCLEAR_TARGET));
  ASSERT_TRUE(renderer_.Render(D3DVECTOR{0, 0, 1}, D3DVECTOR{0, 0, 0}, 0));
  EXPECT_LT(renderer_.GetZValue(4, 16), 0xFFFF) << "first piece";
  EXPECT_LT(renderer_.GetZValue(28, 16), 0xFFFF) << "second piece";
  EXPECT_FLOAT_EQ(points[0].tu, GenRender::GroundTextureCoordinate(-200));
  EXPECT_FLOAT_EQ(points[0].tv, GenRender::GroundTextureCoordinate(100));
}

// A top view is a square at height 120 below a viewer looking down at its centre; the world transform is
// back to identity afterwards and the object's own states stay set.
TEST_F(GenRenderTest, ObjectTopViewDrawsASquareAndRestoresTheWorld) {
  tagPolyObject* object = CreateEmptyPolyObject(1);
  object->CreateGroup(0, 1, 3, 0, nullptr, 0);
  ASSERT_TRUE(renderer_.Clear(nullptr, D3DCLEAR_ZBUFFER));
  renderer_.SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
  renderer_.SetViewer(D3DVECTOR{0, -1, 0.5f}, D3DVECTOR{0, 1000, -440}, 0);
  renderer_.RenderObjectTopView(object, 0, 0, 0, 400, nullptr);
  DestroyPolyObject(object);
  EXPECT_LT(renderer_.GetZValue(16, 16), 0xFFFF);
  D3DMATRIX world{};
  renderer_.GetDevice7()->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  EXPECT_FLOAT_EQ(world._41, 0);
  EXPECT_FLOAT_EQ(world._11, 1);
  DWORD alphaTest = 0, cull = 0;
  renderer_.GetDevice7()->GetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, &alphaTest);
  renderer_.GetDevice7()->GetRenderState(D3DRENDERSTATE_CULLMODE, &cull);
  EXPECT_EQ(alphaTest, 1u);
  EXPECT_EQ(cull, DWORD(D3DCULL_NONE));
}

// Without a renderer the lock is the static section, the one that the global lock takes.
TEST(Render3DLocks, NullRendererSharesTheGlobalSection) {
  std::atomic<bool> entered{false};
  std::thread other;
  {
    GlobalRender3DLock global;
    other = std::thread([&] {
      Render3DLock lock(nullptr);
      entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
  }
  other.join();
  EXPECT_TRUE(entered.load());
}

}  // namespace
