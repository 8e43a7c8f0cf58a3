#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "render/testsupport/RendererFixture.h"
#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"
#include "render/renderer/GenRender.h"
#include "platform/win32/Registry.h"

namespace {

namespace fs = std::filesystem;

// The shipped libraries as the build made them, found through the installation folder as an
// installed editor finds them. The registry lives in a folder of the test's own.
class SkyDomeLibraryTest : public rendertest::DisplayFixture {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    std::string pattern = (fs::path(::testing::TempDir()) / "skydome-home-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    if (const char* old = std::getenv("LAYVANE_HOME")) savedHome_ = old;
    ::setenv("LAYVANE_HOME", home_.c_str(), 1);
    ResetRegistryForTests();
    HKEY product = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\VORNIX\\Quelvor 06", 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &product, nullptr),
              ERROR_SUCCESS);
    const std::string data = LAYVANE_SAMPLE_DATA;
    ASSERT_EQ(RegSetValueEx(product, "Install Dir", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            DWORD(data.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(product);

    ASSERT_EQ(Render3D::SkydomeReferences(), 0) << "no renderer of another test is left";
    renderer_ = std::make_unique<GenRender>();
    ASSERT_TRUE(renderer_->CreateFromDD(display_.get(), kWidth, kHeight));
    renderer_->SetBackgroundColor(0, 0, 0);
  }
  void TearDown() override {
    renderer_.reset();
    ResetRegistryForTests();
    if (savedHome_) {
      ::setenv("LAYVANE_HOME", savedHome_->c_str(), 1);
    } else {
      ::unsetenv("LAYVANE_HOME");
    }
    std::error_code ignored;
    fs::remove_all(home_, ignored);
    DisplayFixture::TearDown();
  }

  // Pixels of the rows [top, bottom) that the frame changed from the black background.
  int DrawnPixels(int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) n += Pixel(renderer_->GetSurface7(), x, y) != 0 ? 1 : 0;
    return n;
  }
  // Texture indices of a panorama block's sub-meshes.
  static std::set<int> TexturesOf(LibraryC& library, int block) {
    std::set<int> textures;
    auto* object = reinterpret_cast<tagPolyObject*>(library.GetPanBlock(block, false));
    if (object)
      for (int g = 0; g < object->numGroups; ++g) textures.insert(int(object->Group(g).texture));
    return textures;
  }

  static constexpr int kWidth = 96;
  static constexpr int kHeight = 72;
  fs::path home_;
  std::optional<std::string> savedHome_;
  std::unique_ptr<GenRender> renderer_;
};

// Every sky of the library covers the view above the horizon with the scene renderer's own
// projection, each with its own texture, and a texture is loaded once however often its sky
// is drawn.
TEST_F(SkyDomeLibraryTest, EverySkyOfTheShippedLibraryDraws) {
  LibraryC* skies = Render3D::SkydomeLibrary();
  ASSERT_NE(skies, nullptr) << "the sky-dome library opens from the installation folder";
  const int count = skies->GetPanBlockCount();
  ASSERT_GE(count, 1);
  const GUID id = skies->GetId();
  std::set<int> textures;
  for (int round = 0; round < 2; ++round) {
    for (SKYTYPE type = 1; type <= count; ++type) {
      SCOPED_TRACE(type);
      ASSERT_TRUE(renderer_->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
      renderer_->SetViewer(D3DVECTOR{0.3f, 0.15f, 1}, D3DVECTOR{2500, 600, -4000}, 0);
      renderer_->RenderSkyDome(type);
      EXPECT_EQ(DrawnPixels(0, kHeight / 2), kWidth * kHeight / 2) << "the view looks up: all sky";
      for (int t : TexturesOf(*skies, type - 1)) {
        textures.insert(t);
        EXPECT_NE(renderer_->CachedTexture(id, t), nullptr) << t;
      }
    }
    EXPECT_EQ(renderer_->CachedTextureCount(), textures.size());
  }
  EXPECT_EQ(textures.size(), size_t(count)) << "each sky has a texture of its own";
  // Past the last sky nothing is drawn.
  ASSERT_TRUE(renderer_->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
  renderer_->RenderSkyDome(count + 1);
  EXPECT_EQ(DrawnPixels(0, kHeight), 0);
}

// The default library's panorama rings the horizon below the sky, drawn over the dome with
// the library's own texture, cached beside the sky's.
TEST_F(SkyDomeLibraryTest, PanoramaOfTheShippedLibraryRingsTheHorizon) {
  LibraryC library;
  const std::string path = std::string(LAYVANE_SAMPLE_DATA) + "/Libraries/Default.qcl";
  ASSERT_TRUE(library.Init(path.c_str(), nullptr));
  ASSERT_GE(library.GetPanBlockCount(), 1);
  const std::set<int> textures = TexturesOf(library, 0);
  ASSERT_FALSE(textures.empty());

  // A level view: the horizon lies between the two middle rows.
  renderer_->SetViewer(D3DVECTOR{0, 0, 1}, D3DVECTOR{-800, 300, 1200}, 0);
  ASSERT_TRUE(renderer_->Clear(nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
  renderer_->RenderPan(&library, -20, PAN_DEFAULT);
  for (int x = 0; x < kWidth; ++x) {
    bool ringed = false;
    for (int y = kHeight / 2 - 2; y < kHeight / 2 + 2; ++y) ringed = ringed || Pixel(renderer_->GetSurface7(), x, y) != 0;
    EXPECT_TRUE(ringed) << "the horizon is ringed at column " << x;
  }
  EXPECT_EQ(DrawnPixels(0, kHeight / 4), 0) << "the sky above is left to the dome";

  renderer_->RenderSkyDome(1);
  renderer_->RenderPan(&library, -20, PAN_DEFAULT);
  const GUID id = library.GetId();
  for (int t : textures) EXPECT_NE(renderer_->CachedTexture(id, t), nullptr) << t;
  EXPECT_EQ(renderer_->CachedTextureCount(), textures.size() + 1);
}

}  // namespace
