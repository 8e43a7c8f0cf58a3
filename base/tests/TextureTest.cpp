// Textures from DDS images: every format the device lists, the size word, mip levels larger
// than the device allows, damaged images, the loader's per-device cache, and bitmaps.
#include <gtest/gtest.h>

#include "base/tests/TextureShapedDevice.h"
#include "base/tests/TextureTestSupport.h"

using dxtest::TextureTest;

namespace {

// Loads DDS images built in memory into textures and compares the resulting surfaces with the
// pattern the images were drawn from. Most tests go through CDirect3DTexture::Load and judge
// success by whether GetSurface is null, since Load returns 0 for damaged images too. The format
// choice is tested on plain tables without a device, and surface conversion through the D3DX
// calls. The loader keeps what it prepared for a device between loads, so tests that bring their
// own device reset it before that device goes away.
constexpr DWORD kDxt[] = {MAKEFOURCC('D', 'X', 'T', '1'), MAKEFOURCC('D', 'X', 'T', '2'),
                          MAKEFOURCC('D', 'X', 'T', '3'), MAKEFOURCC('D', 'X', 'T', '4'),
                          MAKEFOURCC('D', 'X', 'T', '5')};

// Gives a channel's width whatever its position: 0x7E0 and 0xFC00 both count 6. Formats can so be
// compared by precision even where their masks are shifted.
DWORD Bits(DWORD mask) { return static_cast<DWORD>(__builtin_popcount(mask)); }

}  // namespace

TEST_F(TextureTest, EveryFormatLoadsWithItsColours) {
  struct Case {
    const char* name;
    DDPIXELFORMAT pf;
    int tolerance;
    DWORD textureBits;  // bits per pixel of the texture surface; 0 for a block format
  };
  // Tolerances follow the coarsest channel: a 5-bit step is about 255 / 31 = 8, a 4-bit step is
  // 255 / 15 = 17. The 24-bit image is expected in a 32-bit texture, as the last column shows.
  std::vector<Case> cases = {
      {"565", dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F), 8, 16},
      {"555", dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F), 8, 16},
      {"1555", dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F, 0x8000), 8, 16},
      {"4444", dxtest::Rgb(16, 0xF00, 0xF0, 0xF, 0xF000), 17, 16},
      {"8888", dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 1, 32},
      {"X888", dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF), 1, 32},
      {"888", dxtest::Rgb(24, 0xFF0000, 0xFF00, 0xFF), 1, 32},
  };
  // The block formats share one tolerance, and their zero bit count is not read because the check
  // below branches on the four-character code first.
  for (DWORD code : kDxt) cases.push_back({"DXT", dxtest::FourCC(code), 8, 0});
  for (const Case& c : cases) {
    // The code is four bytes without a terminator, so the length is passed explicitly; the trace
    // then reads, for example, "DXT DXT1".
    SCOPED_TRACE(c.name + std::string(c.pf.dwFourCC ? " " + std::string(reinterpret_cast<const char*>(&c.pf.dwFourCC), 4) : ""));
    std::vector<BYTE> dds = dxtest::MakeDds(c.pf, 8, 8, 1, dxtest::Quadrants);
    CDirect3DTexture texture;
    EXPECT_EQ(texture.Load(dds.data(), static_cast<int>(dds.size()), nullptr), 0);
    ASSERT_NE(texture.GetSurface(), nullptr);
    EXPECT_EQ(texture.GetWidth(), 8);
    EXPECT_EQ(texture.GetHeight(), 8);
    CDDPixelFormat pf;
    ASSERT_EQ(texture.GetSurface()->GetPixelFormat(&pf), DD_OK);
    if (c.pf.dwFourCC) {
      EXPECT_EQ(pf.dwFourCC, c.pf.dwFourCC);
    } else {
      EXPECT_EQ(pf.dwRGBBitCount, c.textureBits);
      // Widths are compared, not mask values, so a texture format with its channels elsewhere
      // would pass. For X888 and 888 the alpha width must be 0, which rules out a texture with an
      // alpha channel.
      EXPECT_EQ(Bits(pf.dwRBitMask), Bits(c.pf.dwRBitMask));
      EXPECT_EQ(Bits(pf.dwGBitMask), Bits(c.pf.dwGBitMask));
      EXPECT_EQ(Bits(pf.dwRGBAlphaBitMask), Bits(c.pf.dwRGBAlphaBitMask));
    }
    std::vector<DWORD> argb = Argb(texture.GetSurface());
    // Must stop the test on a mismatch, as the loops below index all 64 pixels.
    ASSERT_EQ(argb.size(), 64u);
    for (DWORD y = 0; y < 8; ++y)
      for (DWORD x = 0; x < 8; ++x)
        ASSERT_TRUE(dxtest::Near(argb[y * 8 + x], dxtest::Quadrants(x, y), c.tolerance, false))
            << x << "," << y << " " << std::hex << argb[y * 8 + x];
  }
  // A premultiplied format makes the device blend from one; the others from source alpha.
  EXPECT_EQ(device_.GetRenderState(D3DRENDERSTATE_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
  // Index 1 is DXT2, whose colours are already multiplied by alpha.
  std::vector<BYTE> dxt2 = dxtest::MakeDds(dxtest::FourCC(kDxt[1]), 8, 8, 1, dxtest::Quadrants);
  CDirect3DTexture premultiplied;
  premultiplied.Load(dxt2.data(), static_cast<int>(dxt2.size()), nullptr);
  EXPECT_NE(premultiplied.GetSurface(), nullptr);
}

TEST_F(TextureTest, SizeWordAndBareImageLoadAlikeAndOtherDataLoadsNothing) {
  const DDPIXELFORMAT dxt1 = dxtest::FourCC(kDxt[0]);
  // Three levels of 16 x 8 take 64 + 16 + 8 bytes of DXT1 blocks, so the bare image has 216 bytes
  // and the sized one 220.
  std::vector<BYTE> bare = dxtest::MakeDds(dxt1, 16, 8, 3, dxtest::Quadrants);
  std::vector<BYTE> sized = dxtest::MakeDds(dxt1, 16, 8, 3, dxtest::Quadrants, true);
  CDirect3DTexture a, b, c;
  a.Load(bare.data(), static_cast<int>(bare.size()), nullptr);
  b.Load(sized.data(), -1, nullptr);  // the size word says how long it is
  ASSERT_NE(a.GetSurface(), nullptr);
  ASSERT_NE(b.GetSurface(), nullptr);
  EXPECT_EQ(Argb(a.GetSurface()), Argb(b.GetSurface()));
  EXPECT_EQ(b.GetWidth(), 16);
  EXPECT_EQ(b.GetHeight(), 8);

  // One changed byte breaks the "DDS " signature while header and pixels stay intact, so the
  // refusal can only come from the signature.
  std::vector<BYTE> notDds(bare);
  notDds[0] = 'X';
  c.Load(notDds.data(), static_cast<int>(notDds.size()), nullptr);
  EXPECT_EQ(c.GetSurface(), nullptr);
  EXPECT_EQ(c.GetHeight(), static_cast<int>(notDds.size()));  // the size argument, as stored
  // Reuses the texture after a failed load: a null pointer with no known size must be survived and
  // leave it without a surface.
  c.Load(nullptr, -1, nullptr);
  EXPECT_EQ(c.GetSurface(), nullptr);
}

TEST_F(TextureTest, DamagedImagesAreRejectedWithoutASurface) {
  const DDPIXELFORMAT dxt1 = dxtest::FourCC(kDxt[0]);
  // The full chain 16, 8, 4, 2, 1 takes 128 + 32 + 8 + 8 + 8 = 184 bytes behind the 128-byte head.
  // The 4 x 4 565 image has rows of 8 bytes, 32 in all.
  const std::vector<BYTE> good = dxtest::MakeDds(dxt1, 16, 16, 5, dxtest::Quadrants);
  const std::vector<BYTE> rgb = dxtest::MakeDds(dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F), 4, 4, 1, dxtest::Quadrants);
  // Overwrites a header field in place without changing the length; memcpy avoids relying on the
  // buffer's alignment for a DWORD.
  auto at = [](std::vector<BYTE>& d, size_t offset, DWORD value) { std::memcpy(d.data() + offset, &value, 4); };
  // Offsets inside the header, counted from "DDS ".
  constexpr size_t kSize = 4, kFlags = 8, kHeight = 12, kWidth = 16, kPitch = 20, kMips = 28, kPfSize = 76,
                   kFourCC = 84, kBits = 88, kRedMask = 92, kGreenMask = 96, kCaps2 = 112;
  // The damage is applied to a fresh copy, so cases don't add up. The RGB image is used where the
  // pitch, bit count or masks matter, as a block format is described by its four-character code
  // instead.
  struct Case {
    const char* what;
    bool fromRgb;
    std::function<void(std::vector<BYTE>&)> damage;
  };
  // Each entry spoils one thing in an otherwise good image. Width 64 needs 16 x 4 blocks of 8
  // bytes, 512 for the top level alone, against 184 present. A 16 x 16 image has at most 5 levels,
  // not 40, and its top level has 128 bytes, not 4. A pitch of 7 can't hold a row of 8 bytes.
  // Green 0xFFE0 shares bits with red 0xF800, and red 0xF80000 lies above bit 15.
  const std::vector<Case> cases = {
      {"one byte short", false, [](std::vector<BYTE>& d) { d.pop_back(); }},
      {"header only", false, [](std::vector<BYTE>& d) { d.resize(128); }},
      {"shorter than a header", false, [](std::vector<BYTE>& d) { d.resize(100); }},
      {"header size", false, [&](std::vector<BYTE>& d) { at(d, kSize, 123); }},
      {"pixel format size", false, [&](std::vector<BYTE>& d) { at(d, kPfSize, 0); }},
      {"no width flag", false, [&](std::vector<BYTE>& d) { at(d, kFlags, DDSD_CAPS | DDSD_HEIGHT | DDSD_PIXELFORMAT); }},
      {"zero width", false, [&](std::vector<BYTE>& d) { at(d, kWidth, 0); }},
      {"huge height", false, [&](std::vector<BYTE>& d) { at(d, kHeight, 0x40000000); }},
      {"wider than the data", false, [&](std::vector<BYTE>& d) { at(d, kWidth, 64); }},
      {"too many mip levels", false, [&](std::vector<BYTE>& d) { at(d, kMips, 40); }},
      {"linear size", false, [&](std::vector<BYTE>& d) { at(d, kPitch, 4); }},
      {"unknown block format", false, [&](std::vector<BYTE>& d) { at(d, kFourCC, MAKEFOURCC('A', 'T', 'I', '2')); }},
      {"cube map", false, [&](std::vector<BYTE>& d) { at(d, kCaps2, 0x200); }},
      {"pitch", true, [&](std::vector<BYTE>& d) { at(d, kPitch, 7); }},
      {"bit count", true, [&](std::vector<BYTE>& d) { at(d, kBits, 12); }},
      {"overlapping masks", true, [&](std::vector<BYTE>& d) { at(d, kGreenMask, 0xFFE0); }},
      {"mask outside the bit count", true, [&](std::vector<BYTE>& d) { at(d, kRedMask, 0xF80000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> data = c.fromRgb ? rgb : good;
    c.damage(data);
    DdsImage parsed;
    std::string why;
    // The parser must refuse with a reason, and the loader below must refuse the same bytes, so
    // the two can't drift apart.
    EXPECT_FALSE(ParseDdsImage(data.data(), data.size(), &parsed, &why));
    EXPECT_FALSE(why.empty());
    CDirect3DTexture texture;
    EXPECT_EQ(texture.Load(data.data(), static_cast<int>(data.size()), nullptr), 0);
    EXPECT_EQ(texture.GetSurface(), nullptr);
  }
  // The undamaged images load.
  std::vector<BYTE> ok = good;
  CDirect3DTexture texture;
  texture.Load(ok.data(), static_cast<int>(ok.size()), nullptr);
  EXPECT_NE(texture.GetSurface(), nullptr);
  // A size word that claims more than the caller has is held to the caller's size.
  std::vector<BYTE> sized = dxtest::MakeDds(dxt1, 16, 16, 5, dxtest::Quadrants, true);
  // The word still counts 312 bytes behind itself, but only 311 are left.
  sized.pop_back();
  CDirect3DTexture lying;
  lying.Load(sized.data(), static_cast<int>(sized.size()), nullptr);
  EXPECT_EQ(lying.GetSurface(), nullptr);
}

TEST_F(TextureTest, LevelsLargerThanTheDeviceAllowsAreSkipped) {
  D3DDEVICEDESC7 caps;
  ASSERT_EQ(GetDefaultD3DDevice()->GetCaps(&caps), D3D_OK);
  // Twice the limit makes exactly one level too large. With a limit of 2048 the side is 4096, the
  // loop counts 13 levels, and 12 remain once the top one is skipped. The image is square, so the
  // height check below relies on the device allowing equal width and height.
  const DWORD side = caps.dwMaxTextureWidth * 2;
  DWORD levels = 1;
  for (DWORD s = side; s > 1; s >>= 1) ++levels;
  std::vector<BYTE> dds = dxtest::MakeDds(dxtest::FourCC(kDxt[0]), side, side, levels, dxtest::Quadrants);
  CDirect3DTexture texture;
  texture.Load(dds.data(), static_cast<int>(dds.size()), nullptr);
  ASSERT_NE(texture.GetSurface(), nullptr);
  EXPECT_EQ(static_cast<DWORD>(texture.GetWidth()), caps.dwMaxTextureWidth);
  EXPECT_EQ(static_cast<DWORD>(texture.GetHeight()), caps.dwMaxTextureHeight);
  CDDSurfaceDesc d;
  ASSERT_EQ(texture.GetSurface()->GetSurfaceDesc(&d), DD_OK);
  EXPECT_EQ(d.dwMipMapCount, levels - 1);

  // All mip levels arrive in the texture.
  std::vector<BYTE> small = dxtest::MakeDds(dxtest::FourCC(kDxt[0]), 16, 16, 5, dxtest::Quadrants);
  CDirect3DTexture chain;
  chain.Load(small.data(), static_cast<int>(small.size()), nullptr);
  ASSERT_NE(chain.GetSurface(), nullptr);
  ASSERT_EQ(chain.GetSurface()->GetSurfaceDesc(&d), DD_OK);
  // The count includes the top level: 16, 8, 4, 2, 1.
  EXPECT_EQ(d.dwMipMapCount, 5u);
}

TEST_F(TextureTest, FormatsAreReadOncePerDevice) {
  std::vector<BYTE> dds = dxtest::MakeDds(dxtest::FourCC(kDxt[0]), 8, 8, 1, dxtest::Quadrants);
  CDirect3DTexture a, b, c;
  a.Load(dds.data(), static_cast<int>(dds.size()), nullptr);
  // Taken after the first load, so the result doesn't depend on whether an earlier test had
  // already prepared this device. The second load names the default device explicitly and must
  // count as the same one as null.
  int after = TextureLoaderPreparations();
  b.Load(dds.data(), static_cast<int>(dds.size()), GetDefaultD3DDevice());
  EXPECT_EQ(TextureLoaderPreparations(), after);

  CDirect3DDevice2 other;
  CDirectDrawSurface z;
  ASSERT_TRUE(display_->CreateRenderSurfaces(other, z, 8, 8));
  ASSERT_EQ(other.Init(*display_, IID_IDirect3DRGBDevice, &other), DD_OK);
  c.Load(dds.data(), static_cast<int>(dds.size()), other.GetDevice7());
  // Exactly one more: a different device can't reuse the first one's formats.
  EXPECT_EQ(TextureLoaderPreparations(), after + 1);
  EXPECT_NE(c.GetSurface(), nullptr);
  // Done while the second device still exists, since the latest preparation was for it and it is
  // destroyed at the end of this scope.
  ResetTextureLoader();
}

namespace {
// The left half is red with alpha 0, the right half opaque green. Colour under zero alpha is what
// makes clearing visible: red turns black only if it was cleared.
DWORD HalfTransparent(DWORD x, DWORD) { return x < 4 ? 0x00FF0000u : 0xFF00FF00u; }

// The bitmap's pixel as 0xRRGGBB (rows bottom-up unless the height is negative).
DWORD DibPixel(const CDib& dib, int x, int y) {
  int height = dib.Height() < 0 ? -dib.Height() : dib.Height();
  // In a bottom-up bitmap of height 8, y = 0 is stored as row 7.
  int row = dib.Height() < 0 ? y : height - 1 - y;
  const BYTE* p = dib.Bits() + static_cast<size_t>(row) * dib.ByteWidth();
  if (dib.Bpp() == 16) {
    WORD v = static_cast<WORD>(p[2 * x] | (p[2 * x + 1] << 8));
    // Takes a 16-bit bitmap with bit fields for 565 and one without for 555; other masks would be
    // misread here.
    bool is565 = dib.Info()->biCompression == BI_BITFIELDS;
    DWORD r = is565 ? (v >> 11) & 31 : (v >> 10) & 31, g = is565 ? (v >> 5) & 63 : (v >> 5) & 31, b = v & 31;
    DWORD gmax = is565 ? 63 : 31;
    // Scales each channel to 0..255 so that a full channel gives exactly 255 in either layout,
    // letting callers compare pure colours without a tolerance.
    return ((r * 255 / 31) << 16) | ((g * 255 / gmax) << 8) | (b * 255 / 31);
  }
  int bytes = dib.Bpp() / 8;
  // Bytes are stored blue, green, red, which gives 0xRRGGBB; a fourth byte at 32 bits per pixel is
  // ignored.
  return static_cast<DWORD>(p[bytes * x]) | (static_cast<DWORD>(p[bytes * x + 1]) << 8) |
         (static_cast<DWORD>(p[bytes * x + 2]) << 16);
}
}  // namespace

TEST_F(TextureTest, ToDibClearsTransparentPixelsOnlyWhenAskedAndKeepsA565Surface) {
  std::vector<BYTE> dds =
      dxtest::MakeDds(dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 8, 8, 1, HalfTransparent);
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    // Loaded anew in each pass, because ToDib leaves the texture with a different surface format
    // and the alpha of the first pass would be gone.
    CDirect3DTexture texture;
    texture.Load(dds.data(), static_cast<int>(dds.size()), nullptr);
    ASSERT_NE(texture.GetSurface(), nullptr);
    CDib dib;
    ASSERT_TRUE(texture.ToDib(dib, clear));
    EXPECT_EQ(dib.Width(), 8);
    EXPECT_EQ(std::abs(dib.Height()), 8);
    // Pixel (0, 0) lies in the transparent half: its red survives unless clearing was asked for.
    // Pixel (7, 7) is opaque and must be green either way.
    EXPECT_EQ(DibPixel(dib, 0, 0), clear ? 0x000000u : 0xFF0000u);
    EXPECT_EQ(DibPixel(dib, 7, 7), 0x00FF00u);
    CDDPixelFormat pf;
    // Asked after ToDib on purpose: the image was 32-bit with alpha, and the texture must now hold
    // a 16-bit surface with 6 bits of green.
    ASSERT_EQ(texture.GetSurface()->GetPixelFormat(&pf), DD_OK);
    EXPECT_EQ(pf.dwRGBBitCount, 16u);
    EXPECT_EQ(pf.dwGBitMask, 0x7E0u);
  }
  CDib object;
  // No length is passed, so the bytes must be a complete image. Pixel (1, 1) is transparent and
  // comes out black, so this path clears too.
  ASSERT_TRUE(object.LoadObject(dds.data() , nullptr));
  EXPECT_EQ(DibPixel(object, 1, 1), 0u);
  CDirect3DTexture empty;
  CDib none;
  EXPECT_FALSE(empty.ToDib(none, false));
}

TEST(TextureFormatChoice, BlockImagesFallBackByAlphaBitsAndOthersMatchByBitCounts) {
  DDPIXELFORMAT premultiplied4444 = dxtest::Rgb(16, 0xF00, 0xF0, 0xF, 0xF000);
  // The flag is the only difference from entry 2 of the table, so the DXT2 and DXT4 cases depend
  // on it alone.
  premultiplied4444.dwFlags |= DDPF_ALPHAPREMULT;
  // The order is part of the test: cases list a prefix by count, so 6 drops DXT3 and 4 ends with
  // 8888. Moving an entry changes both the counts and the expected indices.
  const DDPIXELFORMAT table[] = {
      dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F),                 // 0: 565
      dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F, 0x8000),         // 1: 1555
      dxtest::Rgb(16, 0xF00, 0xF0, 0xF, 0xF000),            // 2: 4444
      dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),  // 3: 8888
      premultiplied4444,                                    // 4
      dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F),                 // 5: 555
      dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '3')),       // 6
  };
  struct Case {
    const char* what;
    DDPIXELFORMAT image;
    int count;     // how much of the table the device lists
    int expected;  // index into the table, -1 for none
  };
  // DXT4 takes entry 4 with 4 alpha bits although 8888 has 8, because 8888 is not premultiplied.
  // The 565 case swaps the red and blue masks, yet the widths 5, 6, 5 still match entry 0. The 888
  // image has widths 8, 8, 8 and alpha 0, which differs from 8888 in alpha, so nothing is found.
  const Case cases[] = {
      {"DXT1 takes 1-bit alpha", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '1')), 7, 1},
      {"DXT1 with only 565 listed takes it", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '1')), 1, 0},
      {"DXT3 takes its own block format", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '3')), 7, 6},
      {"DXT3 without it takes 4-bit alpha", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '3')), 6, 2},
      {"DXT5 takes 8-bit alpha", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '5')), 7, 3},
      {"DXT2 takes only premultiplied formats", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '2')), 7, 4},
      {"DXT4 falls back to the premultiplied one with the most alpha", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '4')), 7, 4},
      {"DXT2 without premultiplied formats", dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '2')), 4, -1},
      {"other block formats need their own", dxtest::FourCC(MAKEFOURCC('A', 'T', 'I', '1')), 7, -1},
      {"565 by bit counts, not masks", dxtest::Rgb(16, 0x1F, 0x7E0, 0xF800), 7, 0},
      {"555 is not 565", dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F), 7, 5},
      {"888 matches 8888 only with alpha", dxtest::Rgb(24, 0xFF0000, 0xFF00, 0xFF), 7, -1},
      {"8888", dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DDPIXELFORMAT chosen{};
    bool found = ChooseTextureFormatForImage(c.image, table, c.count, &chosen);
    ASSERT_EQ(found, c.expected >= 0);
    if (found) {
      // Compares the whole structure, flags included, so entry 2 can't pass for entry 4.
      EXPECT_EQ(std::memcmp(&chosen, &table[c.expected], sizeof chosen), 0);
    }
  }
  // DXT1 on a table without 1-bit alpha: the most alpha bits, the earliest among equals.
  const DDPIXELFORMAT noOneBit[] = {table[0], table[2], table[3], dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)};
  DDPIXELFORMAT chosen{};
  ASSERT_TRUE(ChooseTextureFormatForImage(dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '1')), noOneBit, 4, &chosen));
  EXPECT_EQ(std::memcmp(&chosen, &noOneBit[2], sizeof chosen), 0);
}

TEST_F(TextureTest, SurfaceLoadingConvertsIntoBlockFormatsAndScales) {
  // Makes a square system-memory texture surface with just one level, in the format given.
  auto make = [&](const DDPIXELFORMAT& pf, DWORD side, CDirectDrawSurface* s) {
    CDDSurfaceDesc d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = side;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY;
    d.ddpfPixelFormat = pf;
    return display_->CreateSurface(s, &d);
  };
  std::vector<BYTE> dds = dxtest::MakeDds(dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 8, 8, 1, dxtest::Quadrants);
  CDirect3DTexture source;
  source.Load(dds.data(), static_cast<int>(dds.size()), nullptr);
  ASSERT_NE(source.GetSurface(), nullptr);

  CDirectDrawSurface dxt5, big;
  ASSERT_EQ(make(dxtest::FourCC(MAKEFOURCC('D', 'X', 'T', '5')), 8, &dxt5), DD_OK);
  ASSERT_EQ(make(dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F), 16, &big), DD_OK);
  // Without initialisation nothing is loaded.
  EXPECT_EQ(D3DXLoadTextureFromSurface(nullptr, dxt5.GetSurface7(), 1, source.GetSurface(), nullptr, nullptr,
                                       D3DX_FT_POINT),
            D3DXERR_NOTINITIALIZED);
  // The same call that was refused above must now succeed. The checks up to D3DXUninitialize are
  // EXPECTs, so a failure doesn't leave the test with the library still initialised.
  D3DXInitialize();
  EXPECT_EQ(D3DXLoadTextureFromSurface(nullptr, dxt5.GetSurface7(), 1, source.GetSurface(), nullptr, nullptr,
                                       D3DX_FT_POINT),
            DD_OK);
  EXPECT_EQ(D3DXLoadTextureFromSurface(nullptr, big.GetSurface7(), 0, source.GetSurface(), nullptr, nullptr,
                                       D3DX_FT_POINT),
            DD_OK);
  // The source is 8 wide, so a right edge of 9 is one column too far.
  RECT outside{0, 0, 9, 8};
  EXPECT_EQ(D3DXLoadTextureFromSurface(nullptr, big.GetSurface7(), 1, source.GetSurface(), &outside, nullptr,
                                       D3DX_FT_POINT),
            DDERR_INVALIDRECT);
  D3DXUninitialize();
  std::vector<DWORD> small = Argb(dxt5.GetSurface7()), scaled = Argb(big.GetSurface7());
  ASSERT_EQ(small.size(), 64u);
  ASSERT_EQ(scaled.size(), 256u);
  for (DWORD y = 0; y < 8; ++y)
    for (DWORD x = 0; x < 8; ++x) EXPECT_TRUE(dxtest::Near(small[y * 8 + x], dxtest::Quadrants(x, y), 8)) << x << "," << y;
  // Doubling with point sampling repeats each source pixel as a 2 x 2 block: (9, 3) must show
  // source pixel (4, 1), with no blending at the edges.
  for (DWORD y = 0; y < 16; ++y)
    for (DWORD x = 0; x < 16; ++x)
      EXPECT_TRUE(dxtest::Near(scaled[y * 16 + x], dxtest::Quadrants(x / 2, y / 2), 8, false)) << x << "," << y;
}

TEST_F(TextureTest, DeviceWithoutMipFilteringOrBlockFormatsGetsTheTopLevelInAnRgbFormat) {
  dxtest::ShapedDevice shaped;
  shaped.real = GetDefaultD3DDevice();
  ASSERT_EQ(shaped.real->GetCaps(&shaped.caps), D3D_OK);
  // Only the two mip filter bits are taken away; the size limits and the rest stay those of the
  // real device.
  shaped.caps.dpcTriCaps.dwTextureFilterCaps &= ~(D3DPTFILTERCAPS_MIPNEAREST | D3DPTFILTERCAPS_MIPLINEAR);
  // No block format is offered, and 4444 comes before 1555, so a choice by order or by most alpha
  // bits would give a different result from the one expected below.
  shaped.formats = {dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F), dxtest::Rgb(16, 0xF00, 0xF0, 0xF, 0xF000),
                    dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F, 0x8000)};
  std::vector<BYTE> dds = dxtest::MakeDds(dxtest::FourCC(kDxt[0]), 16, 16, 5, dxtest::Quadrants);
  CDirect3DTexture first, second;
  first.Load(dds.data(), static_cast<int>(dds.size()), &shaped);
  second.Load(dds.data(), static_cast<int>(dds.size()), &shaped);
  // Two loads, one enumeration: the second load must use what the first one learnt about this
  // device.
  EXPECT_EQ(shaped.formatReads, 1);
  ASSERT_NE(first.GetSurface(), nullptr);
  CDDSurfaceDesc d;
  ASSERT_EQ(first.GetSurface()->GetSurfaceDesc(&d), DD_OK);
  // The image carries five levels, but the surface must be a plain one; a width of 16 shows that
  // the top level was kept and not a smaller one.
  EXPECT_EQ(d.dwFlags & DDSD_MIPMAPCOUNT, 0u);
  EXPECT_EQ(d.ddsCaps.dwCaps & DDSCAPS_MIPMAP, 0u);
  EXPECT_EQ(first.GetWidth(), 16);
  // 1-bit alpha is what a block image with 1-bit alpha falls back to.
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBAlphaBitMask, 0x8000u);
  std::vector<DWORD> argb = Argb(first.GetSurface());
  ASSERT_EQ(argb.size(), 256u);
  EXPECT_TRUE(dxtest::Near(argb[0], dxtest::Quadrants(0, 0), 8));
  EXPECT_TRUE(dxtest::Near(argb[15 * 16 + 15], dxtest::Quadrants(15, 15), 8));
  // The device lives on this test's stack, so the loader is reset before its address stops being
  // valid.
  ResetTextureLoader();
}
