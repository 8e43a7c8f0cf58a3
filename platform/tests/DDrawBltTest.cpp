/*
 * Checks blits between surfaces by their exact pixels: fills, stretching, colour keys, format
 * conversion, compressed blocks, overlap, clipping and refusal while a surface is in use. A
 * typical test writes raw values with Paint, runs Blt or BltFast, and compares what Read returns
 * with a literal table of rows. The values are in the surface's own pixel format, so small numbers
 * can serve as labels that show where a pixel came from. Tests make their own surfaces and release
 * them at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/DDrawTestSupport.h"

namespace {

using ddtest::Desc;

class DDrawBlt : public ddtest::DirectDrawTest {
 protected:
  // Fills a surface with a pattern of raw values.
  void Paint(IDirectDrawSurface7* s, const std::vector<std::vector<DWORD>>& rows) {
    // The outer index is the row, here as in Read and in the expected tables. Pixels the table
    // does not name keep their value.
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) SetRaw(s, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
  }
  // Takes the size from the surface itself, so a comparison covers its full area and also catches
  // pixels written outside the intended rectangle.
  std::vector<std::vector<DWORD>> Read(IDirectDrawSurface7* s) {
    std::vector<std::vector<DWORD>> rows(Impl(s)->Height(), std::vector<DWORD>(Impl(s)->Width()));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = Pixel(s, static_cast<int>(x), static_cast<int>(y));
    return rows;
  }
  // DirectDraw records carry their own size, and the rest starts at zero so that a test sets just
  // the member its flag uses.
  static DDBLTFX Fx() {
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    return fx;
  }
};

using Rows = std::vector<std::vector<DWORD>>;

TEST_F(DDrawBlt, ColorFillCoversTheRectangleOnly) {
  IDirectDrawSurface7* s = Plain(4, 3, ddtest::Rgb565());
  DDBLTFX fx = Fx();
  fx.dwFillColor = 0xF81F;
  // Right and bottom are exclusive: {1, 1, 3, 3} covers columns 1 and 2 of rows 1 and 2, four of
  // the twelve pixels.
  RECT r{1, 1, 3, 3};
  ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(Read(s), (Rows{{0, 0, 0, 0}, {0, 0xF81F, 0xF81F, 0}, {0, 0xF81F, 0xF81F, 0}}));
  // Null means the whole surface; a fill needs its effects record.
  fx.dwFillColor = 0x07E0;
  ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  EXPECT_EQ(Read(s), (Rows{{0x7E0, 0x7E0, 0x7E0, 0x7E0}, {0x7E0, 0x7E0, 0x7E0, 0x7E0}, {0x7E0, 0x7E0, 0x7E0, 0x7E0}}));
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  // The right edge, 5, passes the width of 4. Without a clipper such a rectangle is refused and
  // not trimmed; ClipListClipsInsteadOfRefusing covers the other case.
  RECT outside{2, 2, 5, 3};
  EXPECT_EQ(s->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
  s->Release();
}

TEST_F(DDrawBlt, StretchingPicksTheNearestSourcePixel) {
  IDirectDrawSurface7* src = Plain(2, 2, ddtest::Rgb565());
  Paint(src, {{1, 2}, {3, 4}});
  IDirectDrawSurface7* big = Plain(4, 4, ddtest::Rgb565());
  // Null rectangles map the whole source onto the whole destination. Column x samples the source
  // at (x + 0.5) * 2 / 4, so columns 0 to 3 fall at 0.25, 0.75, 1.25 and 1.75, which are source
  // columns 0, 0, 1 and 1. Rows work the same way.
  ASSERT_EQ(big->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Read(big), (Rows{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}));

  Paint(big, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
  // Shrinking samples at (x + 0.5) * 4 / 2, which is 1 and 3. Rows and columns 1 and 3 of big hold
  // 6, 8, 14 and 16; neighbouring pixels are not averaged.
  ASSERT_EQ(src->Blt(nullptr, big, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Pixel centres of the smaller image fall on the second and fourth source pixels.
  EXPECT_EQ(Read(src), (Rows{{6, 8}, {14, 16}}));

  // A part of the source to a part of the destination.
  IDirectDrawSurface7* dest = Plain(3, 2, ddtest::Rgb565());
  RECT from{1, 2, 3, 3};
  RECT to{1, 0, 3, 1};
  // BltFast takes a destination corner and copies at the source's size, here the values 10 and 11
  // to columns 0 and 1 of row 1. The Blt after it puts the same 2x1 piece at columns 1 and 2 of
  // row 0, again without scaling.
  ASSERT_EQ(dest->BltFast(0, 1, big, &from, DDBLTFAST_WAIT), DD_OK);
  ASSERT_EQ(dest->Blt(&to, big, &from, DDBLT_WAIT, nullptr), DD_OK);
  // The two zeros are pixels that neither blit touched; they rely on a new surface starting out as
  // zero.
  EXPECT_EQ(Read(dest), (Rows{{0, 10, 11}, {10, 11, 0}}));
  RECT badSource{3, 0, 5, 1};
  EXPECT_EQ(dest->Blt(&to, big, &badSource, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
  // Two columns starting at column 2 would end at 4, past the width of 3, so the corner form is
  // checked against the destination too.
  EXPECT_EQ(dest->BltFast(2, 0, big, &from, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
  for (auto* s : {src, big, dest}) s->Release();
}

TEST_F(DDrawBlt, SourceColorKeyLeavesKeyedPixelsAlone) {
  IDirectDrawSurface7* src = Plain(3, 1, ddtest::Rgb565());
  Paint(src, {{0xF800, 0x001F, 0xF800}});
  // Low and high are equal, so the key matches the single raw value 0xF800.
  DDCOLORKEY key{0xF800, 0xF800};
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  IDirectDrawSurface7* dest = Plain(3, 1, ddtest::Rgb565());

  // No source pixel is 7, so a 7 in the result means that the destination was left alone there.
  Paint(dest, {{7, 7, 7}});
  ASSERT_EQ(dest->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Read(dest), (Rows{{7, 0x1F, 7}}));

  Paint(dest, {{7, 7, 7}});
  ASSERT_EQ(dest->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(Read(dest), (Rows{{7, 0x1F, 7}}));

  // Without the flag the key is not used.
  ASSERT_EQ(dest->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(Read(dest), (Rows{{0xF800, 0x1F, 0xF800}}));

  // A key given with the blit replaces the surface's.
  DDBLTFX fx = Fx();
  fx.ddckSrcColorkey = DDCOLORKEY{0x1F, 0x1F};
  Paint(dest, {{7, 7, 7}});
  // The source still has its own key, 0xF800. Those pixels are copied now and 0x1F is skipped, so
  // the key in the record is used alone and the two are not combined.
  ASSERT_EQ(dest->Blt(nullptr, src, nullptr, DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
  EXPECT_EQ(Read(dest), (Rows{{0xF800, 7, 0xF800}}));

  // A null key removes the stored one. A keyed blit then fails instead of turning into a plain
  // copy.
  ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(dest->Blt(nullptr, src, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
  src->Release();
  dest->Release();
}

TEST_F(DDrawBlt, ConvertsBetweenRgbFormats) {
  IDirectDrawSurface7* s565 = Plain(3, 1, ddtest::Rgb565());
  // Full red, full green, and a 1 in each channel: 0x0821 is 1 << 11 | 1 << 5 | 1. The last one
  // shows how low bits are widened.
  Paint(s565, {{0xF800, 0x07E0, 0x0821}});
  IDirectDrawSurface7* s32 = Plain(3, 1, ddtest::Xrgb8888());
  ASSERT_EQ(s32->Blt(nullptr, s565, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Channels widen by repeating their top bits: 1 in 5 bits is 8, 1 in 6 bits is 4.
  EXPECT_EQ(Read(s32), (Rows{{0xFF0000, 0x00FF00, 0x080408}}));
  IDirectDrawSurface7* back = Plain(3, 1, ddtest::Rgb565());
  // Narrowing keeps the top bits, 0x08 >> 3 = 1 and 0x04 >> 2 = 1, so the way through 32 bits and
  // back must return the same raw values.
  ASSERT_EQ(back->Blt(nullptr, s32, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Read(back), Read(s565));
  IDirectDrawSurface7* argb = Plain(1, 1, ddtest::Argb8888());
  RECT first{0, 0, 1, 1};
  ASSERT_EQ(argb->Blt(nullptr, s565, &first, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Pixel(argb, 0, 0), 0xFFFF0000u) << "opaque when the source has no alpha";
  for (auto* s : {s565, s32, back, argb}) s->Release();
}

// One 4x4 block, written by hand.
std::vector<BYTE> Dxt1Block(WORD c0, WORD c1, DWORD indices) {
  // Both colours and the indices are stored low byte first, and pixel 0 uses the lowest two index
  // bits. The order of c0 and c1 matters: DXT1 reads c0 > c1 as four colours, and otherwise as
  // three colours and transparent.
  return {static_cast<BYTE>(c0), static_cast<BYTE>(c0 >> 8), static_cast<BYTE>(c1), static_cast<BYTE>(c1 >> 8),
          static_cast<BYTE>(indices), static_cast<BYTE>(indices >> 8), static_cast<BYTE>(indices >> 16),
          static_cast<BYTE>(indices >> 24)};
}

// Decodes each block twice, once with the decoder alone and once through a blit, so a failure
// shows whether the decoding or the path around it is at fault.
TEST_F(DDrawBlt, DecodesCompressedBlocks) {
  struct Case {
    const char* what;
    DWORD fourCC;
    std::vector<BYTE> block;
    std::vector<DWORD> firstRow;  // 0xAARRGGBB of pixels 0..3
  };
  // Indices 0,1,2,3 along the first row.
  const DWORD ramp = 0 | (1 << 2) | (2 << 4) | (3 << 6);
  // Four bits a pixel, low nibble first: 15, 0, 0, 8.
  std::vector<BYTE> explicitAlpha = {0x0F, 0x80, 0, 0, 0, 0, 0, 0};
  // DXT3 puts eight bytes of alpha before the colour block. Four bits widen by repeating, so 15
  // becomes 0xFF and 8 becomes 0x88.
  std::vector<BYTE> dxt3 = explicitAlpha;
  for (BYTE b : Dxt1Block(0xF800, 0x001F, ramp)) dxt3.push_back(b);
  // DXT5 alpha: 255 and 0 (eight steps), with indices 0, 1, 2, 7 along the first row.
  unsigned long long alphaIndices = 0 | (1ull << 3) | (2ull << 6) | (7ull << 9);
  // A first alpha above the second selects the table of eight values. Index 2 is 6 * 255 / 7 = 218
  // (0xDA) and index 7 is 255 / 7 = 36 (0x24), both rounded down.
  std::vector<BYTE> dxt5 = {255, 0};
  // Sixteen 3-bit indices make 48 bits, stored as six bytes with the lowest first. The value here
  // is 0xE88, so the bytes are 0x88, 0x0E and four zeros.
  for (int i = 0; i < 6; ++i) dxt5.push_back(static_cast<BYTE>(alphaIndices >> (8 * i)));
  for (BYTE b : Dxt1Block(0xF800, 0x001F, ramp)) dxt5.push_back(b);
  // With red above blue, index 2 is two thirds red and one third blue, 170 and 85, or 0xAA and
  // 0x55. With the colours swapped in DXT1, index 2 is the even mix, 127 or 0x7F, and index 3 is
  // transparent black. The DXT3 and DXT5 rows keep their colour even where alpha is 0.
  const std::vector<Case> cases = {
      {"four colours", kFourCC_DXT1, Dxt1Block(0xF800, 0x001F, ramp), {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
      {"three colours and transparent", kFourCC_DXT1, Dxt1Block(0x001F, 0xF800, ramp),
       {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
      {"explicit alpha", kFourCC_DXT3, dxt3, {0xFFFF0000, 0x000000FF, 0x00AA0055, 0x885500AA}},
      {"interpolated alpha", kFourCC_DXT5, dxt5, {0xFFFF0000, 0x000000FF, 0xDAAA0055, 0x245500AA}},
  };
  for (const Case& c : cases) {
    DWORD decoded[16];
    DecodeCompressedBlock(c.fourCC, c.block.data(), decoded);
    EXPECT_EQ(std::vector<DWORD>(decoded, decoded + 4), c.firstRow) << c.what;

    // The same through a blit from a compressed surface into an alpha surface.
    IDirectDrawSurface7* dxt = Make(Desc(0x1800, 4, 4, ddtest::FourCC(c.fourCC)));
    // A 4x4 compressed surface is exactly one block, so the bytes can go straight into its memory.
    std::copy(c.block.begin(), c.block.end(), Impl(dxt)->Pixels());
    IDirectDrawSurface7* out = Make(Desc(0x1800, 4, 4, ddtest::Argb8888()));
    ASSERT_EQ(out->Blt(nullptr, dxt, nullptr, DDBLT_WAIT, nullptr), DD_OK) << c.what;
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(out, x, 0), c.firstRow[x]) << c.what << " pixel " << x;
    dxt->Release();
    out->Release();
  }
}

// Blits between compressed surfaces pass the blocks on as they are. DXT5 to DXT1 would need the
// pixels encoded again, and 8x4 to 4x4 would need scaling; both are refused.
TEST_F(DDrawBlt, CompressedLevelsCopyBlockForBlock) {
  IDirectDrawSurface7* a = Make(Desc(0x1800, 8, 4, ddtest::FourCC(kFourCC_DXT5)));
  IDirectDrawSurface7* b = Make(Desc(0x1800, 8, 4, ddtest::FourCC(kFourCC_DXT5)));
  IDirectDrawSurface7* other = Make(Desc(0x1800, 8, 4, ddtest::FourCC(kFourCC_DXT1)));
  IDirectDrawSurface7* half = Make(Desc(0x1800, 4, 4, ddtest::FourCC(kFourCC_DXT5)));
  // Two DXT5 blocks are 32 bytes, and i * 7 reaches 217 at most, so each byte differs and a
  // swapped or missing block shows up.
  for (size_t i = 0; i < Impl(a)->SizeInBytes(); ++i) Impl(a)->Pixels()[i] = static_cast<BYTE>(i * 7);
  ASSERT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_TRUE(std::equal(Impl(a)->Pixels(), Impl(a)->Pixels() + Impl(a)->SizeInBytes(), Impl(b)->Pixels()));
  EXPECT_EQ(other->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTEDFORMAT);
  EXPECT_EQ(half->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTEDFORMAT);
  for (auto* s : {a, b, other, half}) s->Release();
}

TEST_F(DDrawBlt, OverlappingBlitWithinOneSurface) {
  IDirectDrawSurface7* s = Plain(4, 1, ddtest::Rgb565());
  Paint(s, {{1, 2, 3, 4}});
  RECT from{0, 0, 3, 1};
  RECT to{1, 0, 4, 1};
  // The ranges share columns 1 and 2. Copying left to right in place would read pixels just
  // written and give 1, 1, 1, 1, so the source has to be read as it was before the blit.
  ASSERT_EQ(s->Blt(&to, s, &from, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Read(s), (Rows{{1, 1, 2, 3}}));
  s->Release();
}

TEST_F(DDrawBlt, ClipListClipsInsteadOfRefusing) {
  IDirectDrawSurface7* src = Plain(4, 4, ddtest::Rgb565());
  Paint(src, {{5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}});
  IDirectDrawSurface7* dest = Plain(4, 4, ddtest::Rgb565());
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &clipper, nullptr), DD_OK);
  // RGNDATA ends in a byte array of open length. This struct places the header and two rectangles
  // next to each other so that it can be passed as one; nRgnSize counts the rectangles without the
  // header.
  struct {
    RGNDATAHEADER rdh;
    RECT rects[2];
  } region{};
  region.rdh.dwSize = sizeof(RGNDATAHEADER);
  region.rdh.iType = 1;
  region.rdh.nCount = 2;
  region.rdh.nRgnSize = sizeof(region.rects);
  region.rects[0] = RECT{0, 0, 1, 1};
  region.rects[1] = RECT{2, 2, 9, 9};
  ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(&region), 0), DD_OK);
  ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
  RECT beyond{0, 0, 8, 8};
  // The destination rectangle is twice the surface's size and would be refused without a clipper.
  // Here the write is cut to the clip rectangles and to the surface: pixel (0, 0) from the first,
  // and the 2x2 corner from the second, which itself runs past the edge.
  ASSERT_EQ(dest->Blt(&beyond, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(Read(dest), (Rows{{5, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 5, 5}, {0, 0, 5, 5}}));
  // Fast blits cannot clip.
  EXPECT_EQ(dest->BltFast(0, 0, src, nullptr, 0), DDERR_BLTFASTCANTCLIP);
  // The surface holds a reference to its clipper. It is detached first so that the release below
  // is the last one and returns 0.
  dest->SetClipper(nullptr);
  EXPECT_EQ(clipper->Release(), 0u);
  src->Release();
  dest->Release();
}

TEST_F(DDrawBlt, BusySurfacesRefuseBlits) {
  IDirectDrawSurface7* a = Plain(2, 2, ddtest::Rgb565());
  IDirectDrawSurface7* b = Plain(2, 2, ddtest::Rgb565());
  DDSURFACEDESC2 d;
  d.dwSize = sizeof(d);
  ASSERT_EQ(a->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  // DDBLT_WAIT does not wait for the Unlock. A locked surface is refused both as source and as
  // destination.
  EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(a->Blt(nullptr, b, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
  a->Unlock(nullptr);
  HDC dc = nullptr;
  ASSERT_EQ(a->GetDC(&dc), DD_OK);
  EXPECT_EQ(a->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  HDC second = nullptr;
  EXPECT_EQ(a->GetDC(&second), DDERR_DCALREADYCREATED);
  // A handle that GetDC did not give out is refused, and the real context stays open, so the next
  // ReleaseDC still succeeds.
  EXPECT_EQ(a->ReleaseDC(reinterpret_cast<HDC>(0x1234)), DDERR_NODC);
  ASSERT_EQ(a->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  a->Release();
  b->Release();
}

}  // namespace
