/*
 * Builds small DXT textures in memory, sends them through ReadTextureBlock and DecompressDXT, and
 * checks the bytes or the texels that come out. MakeTexture puts a 132-byte head before the
 * blocks, and Recode joins the two calls, so a refusal by either one shows as false. DXT1 results
 * are judged by a small decoder written here, which compares what a block shows and not how it is
 * stored, since the recoder may swap end points and indices. The refusal cases also check that the
 * output buffer keeps its fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "render/renderer/DecompressDXT.h"

namespace {

// The first character goes to the lowest byte, so Put32 on a little-endian machine stores the text
// in reading order. The BYTE casts keep a negative char from spreading its sign into the higher
// bytes.
constexpr DWORD FourCC(const char* s) {
  return DWORD(BYTE(s[0])) | (DWORD(BYTE(s[1])) << 8) | (DWORD(BYTE(s[2])) << 16) | (DWORD(BYTE(s[3])) << 24);
}

void Put32(std::vector<BYTE>& v, size_t at, DWORD x) { std::memcpy(v.data() + at, &x, 4); }
DWORD Get32(const BYTE* p) { DWORD x; std::memcpy(&x, p, 4); return x; }

// Arguments are field values, not 8-bit colours: r and b run to 31, g to 63, and a larger one
// would spill into its neighbour. Rgb565(20, 10, 3) is 0xA000 + 0x140 + 3 = 0xA143.
WORD Rgb565(unsigned r, unsigned g, unsigned b) { return WORD((r << 11) | (g << 5) | b); }

// A library texture: the size word, "DDS ", the surface description and the given blocks.
std::vector<BYTE> MakeTexture(const char* fourCC, DWORD width, DWORD height, DWORD mips,
                              const std::vector<BYTE>& blocks) {
  std::vector<BYTE> v(132 + blocks.size(), 0);
  // The size word does not count itself: with one 8-byte block the vector has 140 bytes and the
  // word says 136.
  Put32(v, 0, DWORD(v.size() - 4));
  Put32(v, 4, FourCC("DDS "));
  Put32(v, 8, 124);
  Put32(v, 12, 0x1007u | (mips > 1 ? 0x20000u : 0u));
  Put32(v, 16, height);
  Put32(v, 20, width);
  Put32(v, 32, mips);
  // Offsets written as 8 + n count from the start of the surface description, which follows the
  // size word and the magic.
  Put32(v, 8 + 72, 32);
  Put32(v, 8 + 76, 0x4);
  Put32(v, 8 + 80, FourCC(fourCC));
  Put32(v, 8 + 104, 0x1000u | (mips > 1 ? 0x400008u : 0u));  // a texture, mip-mapped with levels
  std::copy(blocks.begin(), blocks.end(), v.begin() + 132);
  return v;
}

// The recoder on the texture read with its size, as the renderer reads it.
bool Recode(const std::vector<BYTE>& tex, std::vector<BYTE>& out) {
  TextureBlock block;
  return ReadTextureBlock(tex.data(), tex.size(), &block, nullptr) && DecompressDXT(block, out.data(), out.size());
}

std::array<BYTE, 8> ColorBlock(WORD c0, WORD c1, DWORD indices) {
  std::array<BYTE, 8> b{};
  std::memcpy(b.data(), &c0, 2);
  std::memcpy(b.data() + 2, &c1, 2);
  std::memcpy(b.data() + 4, &indices, 4);
  return b;
}

// Channels stay in field units with their fractions. Exact comparison works because the weighted
// sums are exact in a double and both sides divide the same sum by 3, whichever end point comes
// first.
struct Texel {
  bool transparent;
  double r, g, b;
  bool operator==(const Texel& o) const {
    return transparent == o.transparent && (transparent || (r == o.r && g == o.g && b == o.b));
  }
};

// The weights are thirds and must add up to 3: greens 10 and 50 with weights 2 and 1 give (20 +
// 50) / 3 = 23.33.
Texel Blend(WORD p, WORD q, double wp, double wq) {
  auto ch = [&](int shift, unsigned mask) {
    return (wp * ((p >> shift) & mask) + wq * ((q >> shift) & mask)) / 3.0;
  };
  return {false, ch(11, 0x1F), ch(5, 0x3F), ch(0, 0x1F)};
}

// Decodes the 16 texels of a colour block, in the mode given by its end points or forced.
std::array<Texel, 16> Decode(WORD c0, WORD c1, DWORD indices, bool fourColors) {
  std::array<Texel, 16> t{};
  for (int i = 0; i < 16; ++i) {
    // Texel i has its index in bits 2i and 2i + 1, so a low byte of 0x1B gives texels 0 to 3 the
    // indices 3, 2, 1, 0.
    switch ((indices >> (2 * i)) & 3) {
      case 0: t[i] = Blend(c0, c1, 3, 0); break;
      case 1: t[i] = Blend(c0, c1, 0, 3); break;
      case 2: t[i] = fourColors ? Blend(c0, c1, 2, 1) : Blend(c0, c1, 1.5, 1.5); break;
      case 3: t[i] = fourColors ? Blend(c0, c1, 1, 2) : Texel{true, 0, 0, 0}; break;
    }
  }
  return t;
}

// Equal end points count as three-colour mode, where index 3 is transparent.
std::array<Texel, 16> DecodeBlock(const BYTE* b) {
  WORD c0, c1;
  std::memcpy(&c0, b, 2);
  std::memcpy(&c1, b + 2, 2);
  return Decode(c0, c1, Get32(b + 4), c0 > c1);
}

}  // namespace

// Every texel of a recoded DXT1 block shows the recoloured end points in the block's original
// mode: transparent texels stay transparent, also where recolouring reverses the end points.
TEST(DecompressDXT, Dxt1BlocksKeepTheirTexelsUnderTheNewColours) {
  const DWORD kIndices = 0xE4E4B11Bu;  // every index value in several places
  struct Case { const char* what; WORD c0, c1; };
  // Greens 60 and 59 are one step apart. If recolouring makes them alike, blue decides the order
  // (2 against 9), or the end points become equal; the indices must then change for the block to
  // keep its look.
  const Case cases[] = {
      {"four colours, order kept", Rgb565(20, 10, 3), Rgb565(4, 50, 30)},
      {"four colours, order reversed", Rgb565(5, 60, 2), Rgb565(5, 59, 9)},
      {"four colours, end points become equal", Rgb565(5, 60, 3), Rgb565(5, 59, 3)},
      {"three colours, order kept", Rgb565(4, 50, 30), Rgb565(20, 10, 3)},
      {"three colours, order reversed", Rgb565(5, 59, 9), Rgb565(5, 60, 2)},
      {"three colours, equal end points", Rgb565(7, 7, 7), Rgb565(7, 7, 7)},
  };
  std::vector<BYTE> blocks;
  for (const Case& c : cases) {
    auto b = ColorBlock(c.c0, c.c1, kIndices);
    blocks.insert(blocks.end(), b.begin(), b.end());
  }
  // 24 x 4 pixels: six blocks in one level.
  auto tex = MakeTexture("DXT1", 24, 4, 1, blocks);
  std::vector<BYTE> out(tex.size(), 0xCD);
  ASSERT_TRUE(Recode(tex, out));
  EXPECT_TRUE(std::equal(tex.begin(), tex.begin() + 132, out.begin()));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The mode comes from the end points before recolouring, while DecodeBlock takes it from the
    // stored ones. A block whose order flipped without new indices fails here.
    const auto expected = Decode(RecolorDXTEndpoint(cases[i].c0), RecolorDXTEndpoint(cases[i].c1),
                                 kIndices, cases[i].c0 > cases[i].c1);
    EXPECT_EQ(DecodeBlock(out.data() + 132 + 8 * i), expected);
  }
}

// The rise shrinks as green grows, 15 at 0, 8 at 31 and none at 63, so the brightest green stays
// within its six bits.
TEST(DecompressDXT, ColourRuleRaisesGreenOnly) {
  EXPECT_EQ(RecolorDXTEndpoint(Rgb565(31, 0, 31)), Rgb565(31, 15, 31));
  EXPECT_EQ(RecolorDXTEndpoint(Rgb565(0, 63, 0)), Rgb565(0, 63, 0));
  EXPECT_EQ(RecolorDXTEndpoint(Rgb565(9, 31, 4)), Rgb565(9, 39, 4));
}

// DXT2/DXT3 blocks keep their alpha half as it was; every mip level is recoded.
TEST(DecompressDXT, ExplicitAlphaBlocksAcrossMipLevels) {
  for (const char* format : {"DXT2", "DXT3"}) {
    SCOPED_TRACE(format);
    // 8 x 8 with 4 levels: 4 + 1 + 1 + 1 blocks.
    std::vector<BYTE> blocks;
    for (int i = 0; i < 7; ++i) {
      for (int a = 0; a < 8; ++a) blocks.push_back(BYTE(0x10 * i + a));
      // The first end point is the smaller one in all seven blocks. That order would mean three
      // colours in DXT1 but has no such meaning beside explicit alpha, so the indices are expected
      // back unchanged.
      auto c = ColorBlock(Rgb565(1, BYTE(i), 2), Rgb565(3, 40, 4), 0x12345678u);
      blocks.insert(blocks.end(), c.begin(), c.end());
    }
    auto tex = MakeTexture(format, 8, 8, 4, blocks);
    std::vector<BYTE> out(tex.size());
    ASSERT_TRUE(Recode(tex, out));
    for (int i = 0; i < 7; ++i) {
      const BYTE* in = tex.data() + 132 + 16 * i;
      const BYTE* o = out.data() + 132 + 16 * i;
      EXPECT_EQ(std::memcmp(in, o, 8), 0) << "alpha of block " << i;
      WORD c0;
      std::memcpy(&c0, o + 8, 2);
      EXPECT_EQ(c0, RecolorDXTEndpoint(Rgb565(1, BYTE(i), 2))) << "block " << i;
      EXPECT_EQ(Get32(o + 12), 0x12345678u);
    }
  }
}

// Other formats and damaged descriptions are refused and the output is left alone.
TEST(DecompressDXT, RefusesOtherFormatsAndDamagedImages) {
  const std::vector<BYTE> one(8, 0);
  struct Case { const char* what; std::vector<BYTE> tex; size_t outExtra; };
  std::vector<Case> cases;
  cases.push_back({"DXT5", MakeTexture("DXT5", 4, 4, 1, std::vector<BYTE>(16, 0)), 0});
  cases.push_back({"no FourCC", MakeTexture("\0\0\0\0", 4, 4, 1, std::vector<BYTE>(64, 0)), 0});
  // Four levels need 4 + 1 + 1 + 1 blocks, 56 bytes; the 32 given cover the first level alone.
  cases.push_back({"mip levels past the data", MakeTexture("DXT1", 8, 8, 4, std::vector<BYTE>(32, 0)), 0});
  // In 32 bits 0xFFFFFFFF + 3 wraps to 2, so a block count rounded up that way would be 0 and seem
  // to fit the data.
  cases.push_back({"huge width", MakeTexture("DXT1", 0xFFFFFFFFu, 0xFFFFFFFFu, 1, one), 0});
  cases.push_back({"zero width", MakeTexture("DXT1", 0, 4, 1, one), 0});
  // Added to the texture size below, size_t(-1) wraps round and leaves the output one byte short.
  cases.push_back({"output too small", MakeTexture("DXT1", 4, 4, 1, one), size_t(-1)});
  {
    auto t = MakeTexture("DXT1", 4, 4, 1, one);
    Put32(t, 0, 100);  // size word shorter than the head
    cases.push_back({"size word inside the head", t, 0});
  }
  {
    auto t = MakeTexture("DXT1", 4, 4, 1, one);
    Put32(t, 4, FourCC("DDT "));
    cases.push_back({"no DDS magic", t, 0});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> out(c.tex.size() + c.outExtra, 0xAB);
    EXPECT_FALSE(Recode(c.tex, out));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](BYTE b) { return b == 0xAB; }));
  }
}
