// Texture blocks: the size word and the image behind it, or a bare image, read against the
// block's bytes; damaged blocks are refused with a reason, and the texture loader keeps to
// the size it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/TextureTestSupport.h"
#include "base/utils/TextureBlock.h"

using dxtest::TextureTest;

namespace {

using Bytes = std::vector<BYTE>;

const DDPIXELFORMAT kDxt1 = dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '1'));

// 8 x 8 DXT1 with two levels: 32 + 8 bytes of blocks behind the 128-byte head.
Bytes Sized() { return dxtest::MakeDds(kDxt1, 8, 8, 2, dxtest::Quadrants, true); }
Bytes Bare() { return dxtest::MakeDds(kDxt1, 8, 8, 2, dxtest::Quadrants); }

void Put(Bytes& b, size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); }

Bytes With(Bytes b, size_t at, DWORD v) {
  Put(b, at, v);
  return b;
}

}  // namespace

TEST(TextureBlock, SizedAndBareBlocksGiveTheirImageAndSize) {
  const Bytes sized = Sized();
  TextureBlock block;
  std::string error;
  ASSERT_TRUE(ReadTextureBlock(sized.data(), sized.size(), &block, &error)) << error;
  EXPECT_TRUE(block.hasSizeWord);
  EXPECT_EQ(block.data, sized.data());
  EXPECT_EQ(block.size, sized.size());
  EXPECT_EQ(block.image, sized.data() + 4);
  EXPECT_EQ(block.imageSize, sized.size() - 4);
  ASSERT_EQ(block.dds.levels.size(), 2u);
  EXPECT_EQ(block.dds.levels[1].offset + block.dds.levels[1].bytes, 128u + 40);

  // Bytes past a bare image (a block larger than its image) are not part of it.
  Bytes bare = Bare();
  bare.resize(bare.size() + 4, 0xEE);
  ASSERT_TRUE(ReadTextureBlock(bare.data(), bare.size(), &block, &error)) << error;
  EXPECT_FALSE(block.hasSizeWord);
  EXPECT_EQ(block.image, bare.data());
  EXPECT_EQ(block.size, 128u + 40);
  EXPECT_EQ(block.imageSize, block.size);

  // A block read with its size once says the same of itself through a bare pointer.
  for (const Bytes* b : {&sized, static_cast<const Bytes*>(&bare)}) {
    TextureBlock checked, own;
    ASSERT_TRUE(ReadTextureBlock(b->data(), b->size(), &checked, nullptr));
    ASSERT_TRUE(ReadTextureBlock(b->data(), kTextureBlockOwnSize, &own, nullptr));
    EXPECT_EQ(own.size, checked.size);
    EXPECT_EQ(own.image, checked.image);
    EXPECT_EQ(own.dds.levels.size(), checked.dds.levels.size());
  }
}

// Each damage is refused by the full read with a reason; `fits` says whether the library may
// still hand the block out, its frame being sound (what follows a size word is the loader's
// business, but it must lie inside the block).
TEST(TextureBlock, DamagedBlocksAreRefusedWithAReason) {
  constexpr DWORD kSized = 4 + 128 + 40;
  Bytes cut = Sized();
  cut.resize(70);
  Bytes shortBare = Bare();
  shortBare.pop_back();
  struct Case {
    const char* what;
    Bytes block;
    bool fits;
    const char* reason;
  };
  const Case cases[] = {
      {"shorter than a size word and a signature", {4, 0, 0, 0, 'D', 'D', 'S'}, false, "shorter than a size word"},
      {"size word larger than the block", With(Sized(), 0, kSized - 3), false, "size word larger than the block"},
      {"size word cuts the header short", With(Sized(), 0, 100), true, "too short for a DDS header"},
      {"header cut off with the block", With(cut, 0, 66), true, "too short for a DDS header"},
      {"size word cuts the pixels short", With(Sized(), 0, kSized - 5), true, "pixel data shorter"},
      {"zero width", With(Sized(), 4 + 16, 0), true, "width or height"},
      {"huge height", With(Sized(), 4 + 12, 0x40000000), true, "width or height"},
      {"bare image with a zero width", With(Bare(), 16, 0), false, "width or height"},
      {"bare image cut short", shortBare, false, "pixel data shorter"},
      {"other data behind a size word", {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, true, "no DDS image after the size word"},
      {"other data with a size word past the block", {9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, false,
       "size word larger than the block"},
  };
  ASSERT_EQ(Sized().size(), kSized);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextureBlockFits(c.block.data(), c.block.size()), c.fits);
    TextureBlock block;
    block.data = c.block.data();
    std::string error;
    EXPECT_FALSE(ReadTextureBlock(c.block.data(), c.block.size(), &block, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(block.IsValid());
  }
  TextureBlock block;
  EXPECT_FALSE(ReadTextureBlock(nullptr, 200, &block, nullptr));
  EXPECT_FALSE(TextureBlockFits(nullptr, 200));
}

// Given a size, the loader refuses a size word that counts more, even where the image itself
// would fit in what it was given.
TEST_F(TextureTest, LoadRefusesASizeWordPastTheSizeItIsGiven) {
  Bytes sized = Sized();
  sized.resize(sized.size() + 4, 0);
  Put(sized, 0, DWORD(sized.size() - 4));
  CDirect3DTexture whole, cut;
  whole.Load(sized.data(), int(sized.size()), nullptr);
  EXPECT_NE(whole.GetSurface(), nullptr);
  cut.Load(sized.data(), int(sized.size()) - 2, nullptr);
  EXPECT_EQ(cut.GetSurface(), nullptr);
  EXPECT_EQ(cut.GetHeight(), int(sized.size()) - 4) << "the size word, as stored";
}
