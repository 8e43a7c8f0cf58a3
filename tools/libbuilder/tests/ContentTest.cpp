// The shipped sample libraries, made by the builder's content and read back through the
// course data library.
#include <gtest/gtest.h>

#include <string>

#include "tools/libbuilder/Content.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/library/LibraryC.h"

namespace {

class LibraryTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE can't be used here because it needs a void function, so a failed write is only
  // recorded and the path is still returned; the caller's ASSERT on Init has to stop the test.
  std::string Write(const LibraryWriter& w, const char* name) {
    const std::string path = m_folder.File(name);
    std::string error;
    EXPECT_TRUE(w.Write(path, &error)) << error;
    return path;
  }
  // One folder serves the whole test, so each library written needs its own file name.
  ScratchFolder m_folder;
};

// Takes an explicit length because the signatures sit inside binary data with no terminator.
std::string Text(const BYTE* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST_F(LibraryTest, ShippedDefaultLibraryHasEveryTerrainKind) {
  LibraryWriter w;
  BuildDefaultLibrary(w);
  LibraryC lib;
  ASSERT_TRUE(lib.Init(Write(w, "default.qcl").c_str(), nullptr));
  for (int type = 0; type < kNumTextureTypes; ++type) {
    const int id = lib.GetTextureIdByType(type);
    EXPECT_TRUE(lib.IsTerrainTexture(id)) << GetTextureTypeName(type);
    const BYTE* dds = lib.GetTexture(WORD(id));
    ASSERT_NE(dds, nullptr);
    // The magic starts 4 bytes into the block, so the header's four-character code, at 84 in a DDS
    // file, is at 4 + 84 = 88.
    EXPECT_EQ(Text(dds + 4, 4), "DDS ");
    EXPECT_EQ(Text(dds + 88, 4), "DXT1");
  }
  EXPECT_NE(lib.GetTerrainInfo(lib.GetTextureIdByType(kTextureWater), 0)->typeBits & 64, 0u);
  EXPECT_GE(lib.GetObjectCount(), 3);
  EXPECT_EQ(lib.GetStructInfoCount(), 1);
  EXPECT_EQ(Text(lib.GetSound(0), 4), "RIFF");
  EXPECT_NE(lib.GetPanBlock(0, false), nullptr);
  DWORD size = 0;
  EXPECT_EQ(Text(lib.GetThumbnail(lib.GetObjectInfo(0), &size), 2), "BM");
  // Index 0 is a valid match.
  EXPECT_GT(lib.GetObjectIDFromLowLODTextureName("leaves.dds"), -1);

  LibraryWriter sky;
  BuildSkydomeLibrary(sky);
  LibraryC skies;
  ASSERT_TRUE(skies.Init(Write(sky, "sky.qcl").c_str(), nullptr));
  EXPECT_GE(skies.GetPanBlockCount(), 1);
  const tagPolyObject* dome = reinterpret_cast<const tagPolyObject*>(skies.GetPanBlock(0, false));
  // Must pass before Group(0) is read from the raw block below.
  ASSERT_TRUE(ValidatePolyObject(dome, skies.View().Descriptor(kTablePanBlocks, 0)->size));
  EXPECT_LT(Val(dome->Group(0).texture), skies.GetTextureCount());
}

}  // namespace
