// DDS images written by an independent encoder (ImageMagick, when installed) are read by
// the checked reader and decoded within the format's tolerance, directly and as textures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/tests/TempFolder.h"
#include "base/tests/TextureTestSupport.h"

namespace {

// Sixteen gives four by four DXT blocks and a full mip chain of 16, 8, 4, 2 and 1, the five levels
// expected below.
constexpr DWORD kSide = 16;

// The source picture: colours along one line in colour space (as block formats keep them),
// alpha falling from top to bottom but staying opaque for 1-bit alpha.
DWORD Source(DWORD x, DWORD y) {
  // Runs from 255 in the top row to 255 - 15 * 4 = 195 in the bottom one.
  DWORD a = 255 - y * 4;
  return (a << 24) | ((x * 16) << 16) | ((x * 8) << 8) | (255 - x * 16);
}

// The shell's exit status is 0 only when convert is found; otherwise the tests skip themselves.
bool HaveEncoder() { return std::system("command -v convert > /dev/null 2>&1") == 0; }

// A file that cannot be opened gives an empty vector, which the callers assert against.
std::vector<BYTE> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DdsEncoderTest : public TempFolderTest {
 protected:
  // Writes the source as raw RGBA and has the encoder make a DDS of it.
  std::vector<BYTE> Encode(const std::string& compression, bool mipmaps) {
    std::string raw = Path("source.rgba"), dds = Path(compression + ".dds");
    std::ofstream out(raw, std::ios::binary);
    for (DWORD y = 0; y < kSide; ++y)
      for (DWORD x = 0; x < kSide; ++x) {
        DWORD c = Source(x, y);
        // Source packs ARGB into a DWORD, while the encoder is told to expect the bytes in the
        // order R, G, B, A.
        char px[4] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                      static_cast<char>(c >> 24)};
        out.write(px, 4);
      }
    // The encoder is another process, so the data must be flushed to disk before it starts.
    out.close();
    // The size and depth are spelled out because raw RGBA has no header. Setting mipmaps to 0
    // leaves a single level; without it the encoder adds the chain.
    std::string command = "convert -size 16x16 -depth 8 rgba:'" + raw + "' -define dds:compression=" + compression +
                          (mipmaps ? "" : " -define dds:mipmaps=0") + " '" + dds + "'";
    if (std::system(command.c_str()) != 0) return {};
    return ReadFile(dds);
  }
};

}  // namespace

TEST_F(DdsEncoderTest, DecodesWhatTheEncoderWrote) {
  if (!HaveEncoder()) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    const char* compression;
    DWORD fourCC;  // 0: uncompressed
    int colourTolerance;
    int alphaTolerance;  // negative: 1-bit alpha, not compared
  };
  // Uncompressed pixels must match exactly, while DXT keeps two 5:6:5 colours per block and
  // interpolates between them, so it needs some slack.
  const Case cases[] = {{"dxt1", MAKEFOURCC('D', 'X', 'T', '1'), 12, -1},
                        {"dxt5", MAKEFOURCC('D', 'X', 'T', '5'), 12, 6},
                        {"none", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compression);
    std::vector<BYTE> file = Encode(c.compression, false);
    ASSERT_FALSE(file.empty());
    DdsImage image;
    std::string why;
    ASSERT_TRUE(ParseDdsImage(file.data(), file.size(), &image, &why)) << why;
    ASSERT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.desc.dwWidth, kSide);
    EXPECT_EQ(image.desc.ddpfPixelFormat.dwFourCC, c.fourCC);
    // The only level must end exactly where the file does, which catches a wrong offset as well as
    // a wrong size.
    EXPECT_EQ(image.levels[0].offset + image.levels[0].bytes, file.size());
    for (DWORD y = 0; y < kSide; ++y)
      for (DWORD x = 0; x < kSide; ++x) {
        DWORD got;
        if (c.fourCC) {
          DWORD block[16];
          // Blocks run row by row, 8 bytes each for DXT1 and 16 for DXT5. Pixel x 5, y 9 lies in
          // block 2 * 4 + 1 = 9, at byte 72 or 144, and is entry 1 * 4 + 1 = 5 inside it.
          const BYTE* at = file.data() + image.levels[0].offset +
                           ((y / 4) * (kSide / 4) + x / 4) * (c.fourCC == MAKEFOURCC('D', 'X', 'T', '1') ? 8 : 16);
          ASSERT_TRUE(DecodeDxtBlock(c.fourCC, at, block));
          got = block[(y % 4) * 4 + x % 4];
        } else {
          const BYTE* p = file.data() + image.levels[0].offset + (y * kSide + x) * 4;
          // The bytes lie as B, G, R, A, so the first one lands in the low byte of the ARGB value.
          got = static_cast<DWORD>(p[0]) | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
        }
        DWORD want = Source(x, y);
        ASSERT_TRUE(dxtest::Near(got, want, c.colourTolerance, false)) << x << "," << y << std::hex << " " << got;
        if (c.alphaTolerance >= 0) {
          int da = static_cast<int>(got >> 24) - static_cast<int>(want >> 24);
          ASSERT_LE(std::abs(da), c.alphaTolerance) << x << "," << y;
        }
      }
  }
}

// Needs both the texture fixture and the folder with its encoder. Each is a gtest fixture of its
// own, so the second is held as a member and its set-up and tear-down are called by hand, the
// latter in reverse order.
class DdsTextureTest : public dxtest::TextureTest {
 protected:
  void SetUp() override {
    dxtest::TextureTest::SetUp();
    folder_.SetUp();
  }
  void TearDown() override {
    folder_.TearDown();
    dxtest::TextureTest::TearDown();
  }
  // TestBody is pure virtual in gtest, so an empty one is needed to create the object; the using
  // lines make the protected members callable from outside.
  struct Folder : DdsEncoderTest {
    void TestBody() override {}
    using DdsEncoderTest::Encode;
    using DdsEncoderTest::SetUp;
    using DdsEncoderTest::TearDown;
  } folder_;
};

TEST_F(DdsTextureTest, EncodedImagesWithMipLevelsLoadAsTextures) {
  if (!HaveEncoder()) GTEST_SKIP() << "ImageMagick is not installed";
  for (const char* compression : {"dxt1", "dxt5", "none"}) {
    SCOPED_TRACE(compression);
    std::vector<BYTE> file = folder_.Encode(compression, true);
    ASSERT_FALSE(file.empty());
    CDirect3DTexture texture;
    texture.Load(file.data(), static_cast<int>(file.size()), nullptr);
    // The result of Load is judged by whether a surface exists afterwards.
    ASSERT_NE(texture.GetSurface(), nullptr);
    CDDSurfaceDesc d;
    ASSERT_EQ(texture.GetSurface()->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwMipMapCount, 5u);
    std::vector<DWORD> argb = Argb(texture.GetSurface());
    // The count of 256 pixels shows that just the top level is compared.
    ASSERT_EQ(argb.size(), kSide * kSide);
    for (DWORD y = 0; y < kSide; ++y)
      for (DWORD x = 0; x < kSide; ++x)
        ASSERT_TRUE(dxtest::Near(argb[y * kSide + x], Source(x, y), 12, false)) << x << "," << y;
  }
}
