#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "model/tests/TerrainTextureLookupFixture.h"
#include "turfdex/format/ContainerRecords.h"

namespace {

constexpr GUID kLibrary{0x5A5A0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kMissing{0x5A5A0002, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

// Texture kinds of the library most tests use: the first of each kind is not at index 0, so
// that a search that stops early or skips shows.
const std::vector<DWORD> kKinds = {
    0,            // 0: no terrain info record
    8,            // 1: bunker sand
    2 | 8,        // 2: rough and sand
    4096 | 4,     // 3: tee box and green
    64,           // 4: water
    1,            // 5: fairway
    8192,         // 6: cement or asphalt
    4,            // 7: green
    1,            // 8: a second fairway
};

class TextureLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { library_ = doc_.AddLibrary(kLibrary, kKinds); ASSERT_NE(library_, nullptr); }
  LibraryDocument doc_;
  LibraryC* library_ = nullptr;
};

TEST_F(TextureLookupTest, FindTextureOfTypeFollowsTheTypeTable) {
  const struct {
    int type;
    int expected;
  } cases[] = {
      {kTextureGreen, 3},       {kTextureFringe, 2},  {kTextureFairway, 5},  {kTextureRough, 2},
      {kTextureWeedRough, 2},   {kTextureBunkerSand, 1}, {kTextureWater, 4}, {kTextureCement, 6},
      {kTextureAsphalt, 6},     {kTextureTeeBox, 3},  {kTextureFlowerbed, 2}, {kTextureWoodChips, 2},
      {12, 2},                  {-1, 2},              {1000, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc_.Lookup().FindTextureOfType(kLibrary, c.type), c.expected) << "type " << c.type;
  }
  // Every look-up asks for a placeholder when the library is missing.
  ASSERT_EQ(doc_.registerFlags.size(), std::size(cases));
  for (BOOL flag : doc_.registerFlags) EXPECT_TRUE(flag);
}

TEST_F(TextureLookupTest, FindTextureOfTypeAnswersZeroWithoutAMatch) {
  const GUID noWater{0x5A5A0003, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  doc_.AddLibrary(noWater, {8, 1, 4});
  EXPECT_EQ(doc_.Lookup().FindTextureOfType(noWater, kTextureWater), 0);
  EXPECT_EQ(doc_.Lookup().FindTextureOfType(noWater, kTextureFairway), 1);
  // A missing library answers as an empty placeholder would.
  EXPECT_EQ(doc_.Lookup().FindTextureOfType(kMissing, kTextureFairway), 0);
  CTerrainTextureLookup withoutDocument(nullptr);
  EXPECT_EQ(withoutDocument.FindTextureOfType(kLibrary, kTextureFairway), 0);
}

TEST_F(TextureLookupTest, FindTextureWithFlagsMatchesAnySharedBit) {
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(library_, 64 | 1), 4);
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(library_, 1), 5);
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(library_, 0x10000), -1);
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(library_, 0), -1);
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(nullptr, 0xFFFFFFFF), -1);
  const GUID empty{0x5A5A0004, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(CTerrainTextureLookup::FindTextureWithFlags(doc_.AddLibrary(empty, {}), 0xFFFFFFFF), -1);
}

TEST_F(TextureLookupTest, FlagTestsReadTheFirstTerrainInfoRecord) {
  const CTerrainTextureLookup& l = doc_.Lookup();
  const struct {
    int index;
    bool tee, water, green;
  } cases[] = {
      {0, false, false, false},  // no record: the second record's all-ones word is never read
      {3, true, false, true},    // both tee box and green
      {4, false, true, false},
      {7, false, false, true},
      {5, false, false, false},
      {999, false, false, false},  // out of range reads texture 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(l.IsTeeBox(kLibrary, c.index), c.tee) << c.index;
    EXPECT_EQ(l.IsWater(kLibrary, c.index), c.water) << c.index;
    EXPECT_EQ(l.IsGreen(kLibrary, c.index), c.green) << c.index;
  }
  EXPECT_FALSE(l.IsGreen(kMissing, 3));
  EXPECT_FALSE(l.IsTeeBox(kMissing, 3));
  EXPECT_FALSE(l.IsWater(kMissing, 4));
}

TEST_F(TextureLookupTest, GetTextureUsesTheLow16BitsOfTheIndex) {
  for (int k : {1, 4, 8}) {
    const BYTE* t = doc_.Lookup().GetTexture(kLibrary, k);
    ASSERT_NE(t, nullptr) << k;
    const std::vector<BYTE> image = LibraryDocument::TextureImage(size_t(k));
    EXPECT_EQ(0, std::memcmp(t + 4, image.data(), image.size())) << k;
  }
  EXPECT_EQ(doc_.Lookup().GetTexture(kLibrary, 0x10004), doc_.Lookup().GetTexture(kLibrary, 4));
  EXPECT_EQ(doc_.Lookup().GetTexture(kMissing, 0), nullptr);
  EXPECT_EQ(CTerrainTextureLookup(nullptr).GetTexture(kLibrary, 1), nullptr);
}

}  // namespace
