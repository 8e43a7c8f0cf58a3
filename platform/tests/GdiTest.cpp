/*
 * Draws into small images held in memory and compares the resulting pixels with exact values or
 * with a picture written as text. A canvas owns the bytes, wraps them in a device context and
 * reads them back without GDI, so a fault shared by drawing and reading a pixel cannot hide.
 * Around the drawing calls, the tests cover conversion between 16, 24 and 32-bit layouts, bitmaps
 * passed in and out as header and bits, run-length pictures, text, and icons read from XPM text.
 * Selected objects and the desktop mode are state that outlasts a call, so several tests put them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Gdi.h"
#include "platform/win32/Cursors.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/XpmImage.h"

namespace {

// A context over a small image of its own, in a given format.
class GdiCanvas {
 public:
  // Rows are padded to 4 bytes: 3 pixels of 16 bits take 6 bytes and get a pitch of 8. The view
  // points into bits_ and the release callback holds this, so a canvas must stay where it was
  // built and not be copied.
  GdiCanvas(int width, int height, const PixelMasks& masks) : masks_(masks) {
    pitch_ = ((width * static_cast<int>(masks.bitsPerPixel) / 8) + 3) / 4 * 4;
    bits_.assign(static_cast<size_t>(pitch_) * height, 0);
    view_ = PixelView{bits_.data(), width, height, pitch_, masks};
    dc_ = CreatePixelDeviceContext(view_, POINT{0, 0}, [this]() { ++released_; });
  }
  ~GdiCanvas() {
    // Release may already have deleted the context, which it marks by clearing dc_.
    if (dc_) DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Reads the stored bytes themselves, in the image's own format and not as a COLORREF. It does no
  // range check of its own.
  DWORD Raw(int x, int y) const { return ReadPixelBytes(view_.At(x, y), static_cast<int>(masks_.bitsPerPixel / 8)); }
  // The image as text: '.' for untouched pixels, '#' for others.
  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < view_.height; ++y) {
      std::string row;
      // The image starts as zeros, so black that was drawn looks the same as a pixel never
      // touched.
      for (int x = 0; x < view_.width; ++x) row += Raw(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  int released() const { return released_; }
  void Release() {
    DeleteDC(dc_);
    dc_ = nullptr;
  }

 private:
  PixelMasks masks_;
  int pitch_;
  std::vector<BYTE> bits_;
  PixelView view_;
  HDC dc_;
  int released_ = 0;
};

using Picture = std::vector<std::string>;

TEST(Gdi, ColorRefToPixelIsExactOnBothDepths) {
  // One colour with the pixel stored at each depth and the colour read back from 16 bits. At 32
  // bits the colour must come back unchanged.
  struct Case {
    COLORREF color;
    DWORD pixel565;
    COLORREF back565;
    DWORD pixel32;
  };
  // RGB(255, 128, 8) keeps the top 5, 6 and 5 bits, that is 31, 32 and 1, packed as 0xF800 +
  // 0x0400 + 1 = 0xFC01. Reading widens these to 255, 130 and 8. Low bits are cut off and not
  // rounded: RGB(7, 3, 7) becomes 0.
  const std::vector<Case> cases = {
      {RGB(0, 0, 0), 0x0000, RGB(0, 0, 0), 0x000000},
      {RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255), 0xFFFFFF},
      {RGB(255, 128, 8), 0xFC01, RGB(255, 130, 8), 0xFF8008},
      {RGB(7, 3, 7), 0x0000, RGB(0, 0, 0), 0x070307},
      {RGB(0, 64, 0), 0x0200, RGB(0, 65, 0), 0x004000},
      {RGB(0, 0, 255), 0x001F, RGB(0, 0, 255), 0x0000FF},
  };
  GdiCanvas c16(1, 1, PixelMasks::Rgb565());
  GdiCanvas c32(1, 1, PixelMasks::Xrgb8888());
  for (const Case& c : cases) {
    SetPixel(c16.dc(), 0, 0, c.color);
    SetPixel(c32.dc(), 0, 0, c.color);
    EXPECT_EQ(c16.Raw(0, 0), c.pixel565) << std::hex << c.color;
    EXPECT_EQ(c32.Raw(0, 0), c.pixel32) << std::hex << c.color;
    EXPECT_EQ(GetPixel(c16.dc(), 0, 0), c.back565) << std::hex << c.color;
    EXPECT_EQ(GetPixel(c32.dc(), 0, 0), c.color) << std::hex << c.color;
    // Writing back what was read leaves the pixel as it was.
    SetPixel(c16.dc(), 0, 0, GetPixel(c16.dc(), 0, 0));
    EXPECT_EQ(c16.Raw(0, 0), c.pixel565);
  }
  // The image is one pixel, so x = 1 and x = -1 both lie outside and must not touch memory.
  EXPECT_EQ(GetPixel(c16.dc(), 1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c16.dc(), -1, 0, 0), CLR_INVALID);
}

// Masks come from bitmap headers: one channel may claim every bit of the pixel.
TEST(Gdi, AChannelMaskOfAllBitsReadsItsTopByte) {
  // Red claims all 32 bits, and only its top byte counts: 0x12345678 gives 0x12. The channels with
  // empty masks read as 0, yet ToArgb still answers an opaque alpha of 0xFF.
  const PixelConverter wide(PixelMasks{32, 0xFFFFFFFF, 0, 0, 0});
  EXPECT_EQ(wide.ToColorRef(0xFFFFFFFF), RGB(255, 0, 0));
  EXPECT_EQ(wide.ToColorRef(0x80FFFFFF), RGB(128, 0, 0));
  EXPECT_EQ(wide.ToArgb(0x12345678), 0xFF120000u);
}

TEST(Gdi, RectanglesFramesAndLinesFollowGdiEdges) {
  GdiCanvas c(7, 6, PixelMasks::Xrgb8888());
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ oldPen = SelectObject(c.dc(), white);
  HGDIOBJ oldBrush = SelectObject(c.dc(), blue);
  // Covers columns 1 to 5 and rows 1 to 4. The pen takes the outermost pixels and the brush the
  // rest.
  ASSERT_TRUE(Rectangle(c.dc(), 1, 1, 6, 5));
  // The frame lies inside the rectangle; the right and bottom edges are excluded.
  EXPECT_EQ(c.Picture(), (Picture{".......", ".#####.", ".#####.", ".#####.", ".#####.", "......."}));
  EXPECT_EQ(c.Raw(1, 1), 0xFFFFFFu);
  EXPECT_EQ(c.Raw(2, 2), 0x0000FFu);

  GdiCanvas d(5, 4, PixelMasks::Rgb565());
  SelectObject(d.dc(), GetStockObject(NULL_PEN));
  SelectObject(d.dc(), GetStockObject(BLACK_BRUSH));
  // R2_NOT inverts what is there and ignores the colour, so a black brush leaves marks on the
  // black image.
  SetROP2(d.dc(), R2_NOT);
  // Without a pen the filled area is one pixel smaller.
  Rectangle(d.dc(), 0, 0, 5, 4);
  EXPECT_EQ(d.Picture(), (Picture{"####.", "####.", "####.", "....."}));

  GdiCanvas e(6, 3, PixelMasks::Rgb565());
  SelectObject(e.dc(), GetStockObject(WHITE_PEN));
  POINT before{};
  MoveToEx(e.dc(), 0, 0, &before);
  // The line falls 2 rows over 5 columns, 0.4 a step. Columns 0 to 4 give 0, 0.4, 0.8, 1.2 and
  // 1.6, which round to rows 0, 0, 1, 1 and 2.
  LineTo(e.dc(), 5, 2);
  // The end point is not drawn.
  EXPECT_EQ(e.Picture(), (Picture{"##....", "..##..", "....#."}));

  // Puts the first objects back, so the pen and brush are no longer selected when they are
  // deleted.
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  EXPECT_TRUE(DeleteObject(white));
  EXPECT_TRUE(DeleteObject(blue));
  // The handle died with the first call, so deleting it again fails. A stock object instead
  // reports success and lives on.
  EXPECT_FALSE(DeleteObject(blue));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects are never deleted";
}

TEST(Gdi, PolygonFillsItsInside) {
  GdiCanvas c(6, 5, PixelMasks::Rgb565());
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  // The slanted edge meets the centre line of row 0 at x = 6 * (1 - 0.5 / 5) = 5.4, so the centres
  // 0.5 to 4.5 are inside and five pixels fill. In row 4 it is at 0.6, which leaves one.
  POINT tri[3] = {{0, 0}, {6, 0}, {0, 5}};
  ASSERT_TRUE(Polygon(c.dc(), tri, 3));
  // Pixels whose centres lie inside are filled.
  EXPECT_EQ(c.Picture(), (Picture{"#####.", "####..", "###...", "##....", "#....."}));
}

TEST(Gdi, DrawingASelectedPenAfterItsDeletionIsSafe) {
  GdiCanvas c(4, 1, PixelMasks::Rgb565());
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(c.dc(), pen);
  // The pen is still selected here. The line below must come out red all the same, so the context
  // has to keep what it needs of a selected pen.
  DeleteObject(pen);
  MoveToEx(c.dc(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(c.dc(), 3, 0));
  EXPECT_EQ(c.Raw(0, 0), 0xF800u);
}

TEST(Gdi, FocusRectangleIsUndoneByDrawingItAgain) {
  GdiCanvas c(8, 6, PixelMasks::Xrgb8888());
  RECT r{1, 1, 7, 5};
  // The border is dotted: only pixels whose x + y is even are inverted, such as (1,1), (6,2) and
  // (2,4). Right and bottom edges are excluded, as for Rectangle.
  ASSERT_TRUE(DrawFocusRect(c.dc(), &r));
  EXPECT_EQ(c.Picture(), (Picture{"........", ".#.#.#..", "......#.", ".#......", "..#.#.#.", "........"}));
  // Inverting the same pixels again restores them, which lets a caller move the focus without
  // repainting.
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Picture(), (Picture{"........", "........", "........", "........", "........", "........"}));
}

TEST(Gdi, StretchDIBitsReadsBottomUpRowsAsTheCallerCounts) {
  // A 2x3 24-bit bottom-up image: rows in memory are bottom first.
  struct {
    BITMAPINFOHEADER h;
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = 2;
  info.h.biHeight = 3;
  info.h.biPlanes = 1;
  info.h.biBitCount = 24;
  info.h.biCompression = BI_RGB;
  // Padded to 8 bytes a row; blue, green, red.
  const BYTE bits[24] = {
      0, 0, 30, 0, 0, 31, 0, 0,  // bottom row: red 30, 31
      0, 0, 20, 0, 0, 21, 0, 0,  // middle row
      0, 0, 10, 0, 0, 11, 0, 0,  // top row
  };
  GdiCanvas c(2, 1, PixelMasks::Xrgb8888());
  const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
  // The top row of the picture: its source y counts from the bottom (height - rows - top).
  int top = 0, rows = 1;
  // The source y is 3 - 1 - 0 = 2, the third row in memory. The answer counts source rows, so it
  // is 1 here and 3 for the whole picture below, though both fill one row.
  ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 1, 0, 3 - rows - top, 2, rows, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(c.Raw(0, 0), 0x0A0000u);
  EXPECT_EQ(c.Raw(1, 0), 0x0B0000u);
  // The whole picture, shrunk to one row: the middle row lies at the centre.
  ASSERT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 1, 0, 0, 2, 3, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 3);
  // The centre of the single target row falls at 0.5 * 3 = 1.5, inside source row 1, whose red is
  // 20 or 0x14.
  EXPECT_EQ(c.Raw(0, 0), 0x140000u);
  // Pictures this layer cannot read draw nothing and say so.
  info.h.biCompression = BI_RLE8;
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 2, 1, 0, 0, 2, 3, bits, bmi, DIB_RGB_COLORS, SRCCOPY), 0);
}

// Run-length pictures draw as Windows draws them: runs, literal indices padded to a word,
// line ends, moves and the picture's end; what the codes skip is colour 0.
TEST(Gdi, StretchDIBitsExpandsRunLengthPictures) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD palette[16];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = 4;
  info.h.biHeight = 3;
  info.h.biPlanes = 1;
  info.palette[1] = RGBQUAD{0, 0, 10, 0};  // red 10, 20, 30
  info.palette[2] = RGBQUAD{0, 0, 20, 0};
  info.palette[3] = RGBQUAD{0, 0, 30, 0};
  struct Case {
    const char* what;
    WORD bits;
    DWORD compression;
    // The code is pairs of bytes: a count and what to repeat, or a 0 and an escape. Escape 0 ends
    // the line, 1 ends the picture, 2 moves by the next two bytes, and 3 or more gives that many
    // literal indices. With 4 bits a byte holds two indices, so 0x12, 0x30 is 1, 2, 3 and already
    // fills a word, while three 8-bit indices need a padding byte.
    std::vector<BYTE> code;
  };
  // Each picture, top row first: "1 2 3 0 / 0 0 0 0 / 3 3 3 1" with the middle row skipped.
  const Case cases[] = {
      {"8-bit", 8, BI_RLE8, {3, 3, 1, 1, 0, 0,  // bottom row: a run of three, one more
                             0, 2, 0, 1,        // move up one row
                             0, 3, 1, 2, 3, 0,  // three literal indices, padded
                             0, 1}},
      {"4-bit", 4, BI_RLE4, {3, 0x33, 1, 0x10, 0, 0, 0, 2, 0, 1, 0, 3, 0x12, 0x30, 0, 1}},
      {"8-bit, codes running past the data", 8, BI_RLE8, {3, 3, 1, 1, 0, 0, 0, 2, 0, 1, 0, 3, 1, 2, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info.h.biBitCount = c.bits;
    info.h.biCompression = c.compression;
    // The size tells the decoder where the code stops. The last case has 17 bytes and ends on a
    // lone 0 without its escape; what was decoded before that must still be drawn.
    info.h.biSizeImage = static_cast<DWORD>(c.code.size());
    GdiCanvas canvas(4, 3, PixelMasks::Xrgb8888());
    const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    ASSERT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 3, 0, 0, 4, 3, c.code.data(), bmi, DIB_RGB_COLORS, SRCCOPY), 3);
    // Rows run from the top here, the reverse of the code. The values are the palette's reds, and
    // the shift by 16 puts them in the red byte of the pixel.
    const DWORD expected[3][4] = {{10, 20, 30, 0}, {0, 0, 0, 0}, {30, 30, 30, 10}};
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Raw(x, y), expected[y][x] << 16) << x << "," << y;
    }
  }
  // Stored top-down, or without a size, a run-length picture cannot be read.
  GdiCanvas canvas(4, 3, PixelMasks::Xrgb8888());
  // A negative height means top-down. The header keeps the depth and compression of the last case,
  // which drew well with a positive height.
  info.h.biHeight = -3;
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 4, 3, 0, 0, 4, 3, cases[0].code.data(),
                          reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY),
            0);
}

TEST(Gdi, SurfaceCopiedThroughAMemoryBitmapReadsBackAsDibBits) {
  GdiCanvas surface(3, 2, PixelMasks::Rgb565());
  SetPixel(surface.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(surface.dc(), 2, 1, RGB(0, 0, 255));
  // The pixels go from surface to bitmap to plain bits. Red at the top left and blue at the bottom
  // right show up any flip or swapped channel.
  HDC memory = CreateCompatibleDC(surface.dc());
  HBITMAP bitmap = CreateCompatibleBitmap(surface.dc(), 3, 2);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  ASSERT_TRUE(BitBlt(memory, 0, 0, 3, 2, surface.dc(), 0, 0, SRCCOPY));

  struct {
    BITMAPINFOHEADER h;
    // Room for the three channel masks, which GetDIBits writes straight after the header for
    // BI_BITFIELDS.
    DWORD masks[3];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  // Without a buffer the call only describes the bitmap. The bit count is still 0, which asks for
  // the bitmap's own format.
  ASSERT_NE(GetDIBits(memory, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.h.biWidth, 3);
  EXPECT_EQ(info.h.biHeight, 2);
  EXPECT_EQ(info.h.biBitCount, 16);
  EXPECT_EQ(info.h.biCompression, static_cast<DWORD>(BI_BITFIELDS));
  EXPECT_EQ(info.masks[1], 0x07E0u);
  // Three pixels of 2 bytes are 6, padded to 8, times two rows.
  EXPECT_EQ(info.h.biSizeImage, 16u);
  // The filler shows which words are written: the fourth and eighth are row padding and must keep
  // 0xAAAA.
  std::vector<WORD> words(8, 0xAAAA);
  // GetDIBits wants the bitmap out of any context while its bits are read.
  SelectObject(memory, old);
  ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, words.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  // Bottom-up: the first row in memory is the picture's lower row.
  EXPECT_EQ(words, (std::vector<WORD>{0, 0, 0x001F, 0xAAAA, 0xF800, 0, 0, 0xAAAA}));

  // The same bits at 32 bits per pixel.
  info.h.biBitCount = 32;
  info.h.biCompression = BI_RGB;
  // At 32 bits a row of three pixels is 12 bytes and needs no padding, so six values hold the
  // picture.
  std::vector<DWORD> dwords(6);
  ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, dwords.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
  EXPECT_EQ(dwords, (std::vector<DWORD>{0, 0, 0xFF, 0xFF0000, 0, 0}));
  DeleteObject(bitmap);
  DeleteDC(memory);
}

TEST(Gdi, CreateDIBitmapTakesPaletteImages) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[2];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = 2;
  info.h.biHeight = -1;  // top-down
  info.h.biPlanes = 1;
  info.h.biBitCount = 8;
  // Says that just two palette entries follow the header; at 8 bits a count of 0 would mean 256.
  info.h.biClrUsed = 2;
  info.colors[0] = RGBQUAD{255, 0, 0, 0};  // blue
  info.colors[1] = RGBQUAD{0, 255, 0, 0};  // green
  // One row of two indices, green then blue, padded to 4 bytes.
  const BYTE bits[4] = {1, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &info.h, CBM_INIT, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 255));
  BITMAP bm{};
  ASSERT_EQ(GetObject(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 2);
  // The bitmap's height is positive although the header gave -1: the sign only tells the order of
  // rows.
  EXPECT_EQ(bm.bmHeight, 1);
  // The context goes first, so the bitmap is no longer selected when it is deleted.
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
}

TEST(Gdi, DibSectionBitsStayBottomUpForTheirOwner) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  // The bits belong to the section and end with it, so they may be read only until DeleteObject.
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, section);
  SetPixel(memory, 0, 0, RGB(1, 2, 3));
  // The picture's top row is the last row in memory; rows are padded to 8 bytes.
  const BYTE* b = static_cast<const BYTE*>(bits);
  // Two pixels of 3 bytes are padded to 8, so the second row in memory, the picture's top, starts
  // at byte 8. Bytes run blue, green, red, so RGB(1, 2, 3) is stored as 3, 2, 1.
  EXPECT_EQ(b[8], 3);
  EXPECT_EQ(b[9], 2);
  EXPECT_EQ(b[10], 1);
  EXPECT_EQ(b[0], 0);
  DeleteDC(memory);
  DeleteObject(section);
}

TEST(Gdi, ScreenContextReportsTheDesktopMode) {
  SetDesktopDisplayMode(DesktopDisplayMode{16, 1024, 768});
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
  HBITMAP b = CreateCompatibleBitmap(screen, 2, 2);
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  // A compatible bitmap takes its depth from the context, here the 16 bits set above.
  EXPECT_EQ(bm.bmBitsPixel, 16);
  DeleteObject(b);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 0) << "a released context answers nothing";
  // Other tests draw through the screen too, so the default mode is put back.
  SetDesktopDisplayMode(DesktopDisplayMode{});
}

TEST(Gdi, TextUsesExactlyTheTextColour) {
  GdiCanvas c(80, 20, PixelMasks::Rgb565());
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint32(c.dc(), "Hello", 5, &size));
  // Without a font there is nothing to measure or draw, which says nothing about the colour.
  if (size.cx == 0) GTEST_SKIP() << "no font installed";
  EXPECT_GT(size.cy, 0);
  // An opaque background would fill the text's box with a second colour.
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(255, 255, 0));
  ASSERT_TRUE(TextOut(c.dc(), 2, 2, "Hello", 5));
  int inked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      DWORD p = c.Raw(x, y);
      if (p == 0) continue;
      ++inked;
      // Full red and green with no blue is 0xF800 + 0x07E0 = 0xFFE0. A smoothed edge would store
      // something in between.
      EXPECT_EQ(p, 0xFFE0u) << "text is not smoothed into other colours";
      EXPECT_GE(x, 2);
      // Leaves one column to spare beyond the measured width.
      EXPECT_LT(x, 2 + size.cx + 1);
    }
  // Makes sure there was ink to check, as the loop would also pass on an empty image.
  EXPECT_GT(inked, 10);

  // Word breaks make more lines; measuring draws nothing.
  RECT r{0, 0, size.cx + 2, 0};
  GdiCanvas blank(4, 4, PixelMasks::Rgb565());
  int oneLine = DrawText(blank.dc(), "Hello", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  // DT_CALCRECT writes the measured size into the rectangle, so it is set again. Its width holds
  // one "Hello" but not two, which puts three words on three lines.
  r = RECT{0, 0, size.cx + 2, 0};
  int threeLines = DrawText(blank.dc(), "Hello Hello Hello", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(threeLines, 3 * oneLine);
  EXPECT_EQ(blank.Picture(), (Picture{"....", "....", "....", "...."}));
}

TEST(Gdi, ReleasingAPixelContextTellsItsOwner) {
  GdiCanvas c(1, 1, PixelMasks::Rgb565());
  c.Release();
  // Counts the callback: once for one release, neither missed nor repeated.
  EXPECT_EQ(c.released(), 1);
}


// Builds XPM text as C source, with the header and each line as a quoted string. Nothing is
// checked, so damaged pictures can be made the same way.
std::string Xpm(const std::string& header, const std::vector<std::string>& lines) {
  std::string text = "/* XPM */\nstatic const char* icon[] = {\n\"" + header + "\",\n";
  for (const std::string& line : lines) text += "\"" + line + "\",\n";
  return text + "};\n";
}

// The header gives width 4, height 3, 3 colours and 1 character a pixel; three colour lines and
// three pixel rows follow. It stays alive for the whole run, which the resource entries below rely
// on, as they point into it.
const std::string kArrowIcon = Xpm("4 3 3 1", {". c None", "k c #000000", "r c #FF0000", "rk..", "r.k.", "rrrr"});

TEST(Gdi, XpmPicturesAreReadAndDamagedOnesRefused) {
  XpmImage image;
  ASSERT_TRUE(ReadXpmImage(reinterpret_cast<const BYTE*>(kArrowIcon.data()), kArrowIcon.size(), &image));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 3);
  // Pixels run row by row from the top. Transparent has a value of its own, because 0 is already
  // black.
  EXPECT_EQ(image.pixels, (std::vector<DWORD>{RGB(255, 0, 0), 0, kXpmTransparent, kXpmTransparent, RGB(255, 0, 0),
                                              kXpmTransparent, 0, kXpmTransparent, RGB(255, 0, 0), RGB(255, 0, 0),
                                              RGB(255, 0, 0), RGB(255, 0, 0)}));
  // Two characters a pixel.
  const std::string wide = Xpm("2 1 2 2", {"aa c #010203", "b. c None", "aab."});
  ASSERT_TRUE(ReadXpmImage(reinterpret_cast<const BYTE*>(wide.data()), wide.size(), &image));
  EXPECT_EQ(image.pixels, (std::vector<DWORD>{RGB(1, 2, 3), kXpmTransparent}));

  // The entries without a remark have a digit that is not hexadecimal, a width of 0, a colour
  // count far above the single colour given, and nine characters a pixel. Such counts come from
  // the text itself and must be checked before they size or index anything.
  const std::vector<std::string> damaged = {
      "",
      "not an XPM",
      Xpm("4 3 3", {". c None"}),                                              // header cut short
      Xpm("4 3 3 1", {". c None", "k c #000000", "r c #FF0000", "rk..", "r.k."}),  // a row missing
      Xpm("4 3 3 1", {". c None", "k c #000000", "r c #FF0000", "rk..", "r.k", "rrrr"}),  // a short row
      Xpm("4 3 3 1", {". c None", "k c #000000", "r c #FF0000", "rk..", "r.q.", "rrrr"}),  // no such colour
      Xpm("1 1 1 1", {"k c black", "k"}),                                      // a named colour
      Xpm("1 1 1 1", {"k c #00000G", "k"}),
      Xpm("0 1 1 1", {"k c #000000", ""}),
      Xpm("5000 1 1 1", {"k c #000000", std::string(5000, 'k')}),              // beyond an icon's size
      Xpm("1 1 99999999 1", {"k c #000000", "k"}),
      Xpm("1 1 1 9", {"k c #000000", "k"}),
      kArrowIcon.substr(0, kArrowIcon.size() / 2),                             // cut in a string
  };
  for (const std::string& text : damaged) {
    EXPECT_FALSE(ReadXpmImage(reinterpret_cast<const BYTE*>(text.data()), text.size(), &image)) << text;
  }
}

TEST(Gdi, IconsLoadOnceAndDrawTheirOpaquePixelsInsideTheClip) {
  const ResourceEntry entries[] = {{"RT_ICON", 901, kArrowIcon.data(), kArrowIcon.size()},
                                   {"RT_ICON", 902, "no picture", 10}};
  HMODULE module = RegisterResourceModule("gdi-test-icons", entries, 2);
  HICON icon = LoadIcon(module, MAKEINTRESOURCE(901));
  ASSERT_NE(icon, nullptr);
  // A second load gives the same handle, so no caller owns the icon and the test does not destroy
  // it.
  EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(901)), icon);  // shared
  EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(903)), nullptr);

  GdiCanvas c(6, 4, PixelMasks::Xrgb8888());
  // (3,1) on the canvas is (2,0) in the icon once it is drawn at (1,1), and that pixel is '.'.
  SetPixel(c.dc(), 3, 1, RGB(0, 0, 255));  // under a transparent pixel: it stays
  EXPECT_TRUE(DrawIcon(c.dc(), 1, 1, icon));
  EXPECT_EQ(c.Raw(1, 1), 0xFF0000u);
  EXPECT_EQ(c.Raw(3, 1), 0x0000FFu);
  // The icon's black pixels are drawn too but look untouched here, as at (2,1). The '#' at (3,1)
  // is the blue pixel that showed through.
  EXPECT_EQ(c.Picture(), (Picture{"......", ".#.#..", ".#....", ".####."}));

  // Off the edges and through the viewport origin: only what falls inside is drawn.
  GdiCanvas edge(3, 2, PixelMasks::Xrgb8888());
  // The origin moves logical x = 3 to device x = 1. Only the icon's first two columns and first
  // two rows then fit on the 3 by 2 canvas.
  SetViewportOrgEx(edge.dc(), -2, 0, nullptr);
  EXPECT_TRUE(DrawIcon(edge.dc(), 3, 0, icon));
  EXPECT_EQ(edge.Picture(), (Picture{".#.", ".#."}));

  // An icon that is no XPM picture, or no icon at all, draws nothing.
  HICON other = LoadIcon(module, MAKEINTRESOURCE(902));
  GdiCanvas none(4, 4, PixelMasks::Xrgb8888());
  EXPECT_FALSE(DrawIcon(none.dc(), 0, 0, other));
  EXPECT_FALSE(DrawIcon(none.dc(), 0, 0, nullptr));
  EXPECT_EQ(none.Picture(), (Picture{"....", "....", "....", "...."}));
}

}  // namespace
