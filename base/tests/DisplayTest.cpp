// The display: desktop-mode checks, the primary surface on the window, the device probe and
// texture format, surface creation, invalidation, surfaces loaded from bitmaps and palettes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/tests/DxWrapTestSupport.h"
#include "base/dx/Palettes.h"
#include "platform/testsupport/RunLengthBitmap.h"

using dxtest::DisplayTest;

namespace {

// With no box recorded, `back()` would be undefined, so the empty list gives an empty string.
std::string LastBoxText() {
  auto boxes = RecordedMessageBoxes();
  return boxes.empty() ? std::string() : boxes.back().text;
}

}  // namespace

TEST_F(DisplayTest, DesktopModeChecks) {
  struct Case {
    int bits, width, height;
    bool ok;
    const char* message;  // start of the box shown, or null for none
  };
  // The failing rows each break one limit only: depth, then width by one pixel, then height by one
  // pixel. The row at exactly 800x600 passes, so both size limits are inclusive.
  const Case cases[] = {
      {16, 1024, 768, true, nullptr},
      {32, 800, 600, true, nullptr},
      {8, 1024, 768, false, "Quelvor 06 does not support the current color mode."},
      {16, 799, 600, false, "Quelvor 06 must be run at 800x600 resolution or higher."},
      {16, 800, 599, false, "Quelvor 06 must be run at 800x600 resolution or higher."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bpp " << c.width << "x" << c.height);
    // The recorded boxes outlast a case, so a box left by an earlier row would upset the counts
    // below.
    ClearRecordedMessageBoxes();
    // The mode has to be in place before `Create`, which judges the desktop as it finds it.
    SetMode(c.bits, c.width, c.height);
    CDisplay display;
    EXPECT_EQ(display.Create(window_, 64, 48, -1), c.ok);
    auto boxes = RecordedMessageBoxes();
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test;
      // any text may follow the message.
      EXPECT_EQ(boxes[0].text.rfind(c.message, 0), 0u) << boxes[0].text;
      EXPECT_EQ(boxes[0].caption, "QUELVOR 06");
    } else {
      EXPECT_TRUE(boxes.empty()) << LastBoxText();
      EXPECT_EQ(display.Width(), c.width);
      EXPECT_EQ(display.Height(), c.height);
      EXPECT_EQ(display.GetBitsPerPixel(), c.bits);
    }
    // Depth is judged apart from size: 16 bpp at 799x600 fails `Create` but still gives true here,
    // while 8 bpp gives false.
    EXPECT_EQ(CDisplay::IsColorDepthOk(), c.bits >= 15);
  }
}

TEST_F(DisplayTest, RecordedModeIsComparedWithTheDesktop) {
  ASSERT_TRUE(Create());
  EXPECT_TRUE(display_->HasResolutionChanged());  // true while the mode is unchanged
  SetMode(16, 1280, 1024);
  // Only the desktop has changed since the first check, so false is the answer that reports a mode
  // other than the recorded one.
  EXPECT_FALSE(display_->HasResolutionChanged());
}

TEST_F(DisplayTest, CreateMakesThePrimaryOnTheWindowAndProbesTheDevice) {
  ASSERT_TRUE(Create());
  EXPECT_EQ(GetDisplay(), display_.get());
  CPrimaryDirectDrawSurface* primary = display_->PrimarySurface();
  ASSERT_NE(primary->GetSurface7(), nullptr);
  CDDPixelFormat pf;
  ASSERT_EQ(primary->GetPixelFormat(&pf), DD_OK);
  EXPECT_EQ(pf.dwRGBBitCount, 16u);
  // Both common 16-bit layouts report 16 bits, so the green mask tells them apart: 0x7E0 is the
  // six green bits of 5-6-5, where 5-5-5 has 0x3E0.
  EXPECT_EQ(GetPrimaryGreenMask(), 0x7E0u);

  // The probe read the device and chose the 5-6-5 texture format for the 5-6-5 screen.
  EXPECT_GT(display_->TextureFormats().GetCount(), 0);
  DDPIXELFORMAT chosen = GetChosenTextureFormat();
  EXPECT_EQ(chosen.dwRGBBitCount, 16u);
  EXPECT_EQ(chosen.dwGBitMask, 0x7E0u);
  EXPECT_NE(display_->TextureSurfaceDesc().dwFlags & DDSD_PIXELFORMAT, 0u);
  EXPECT_EQ(display_->TextureCaps(), DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
  EXPECT_EQ(display_->ZBufferCaps(), 0x20800u);
  EXPECT_EQ(display_->RenderTargetCaps(), 0x2840u);
  // The rectangle is in screen coordinates: origin (100, 50) plus 64x48 gives (164, 98).
  EXPECT_EQ(display_->Rect(), CRect(100, 50, 164, 98));

  // A blit in screen coordinates lands in the window's image.
  CDirectDrawSurface red;
  ASSERT_EQ(display_->CreateSurface(&red, 4, 4), DD_OK);
  ASSERT_TRUE(red.FillSurface(RGB(255, 0, 0)));
  // Less the window's origin of (100, 50), this is (10, 10) to (14, 14) in the image, right and
  // bottom excluded. Pixel (10, 10) is therefore the first one painted and (9, 10) lies just
  // outside.
  RECT dest{110, 60, 114, 64};
  EXPECT_EQ(display_->Blt(&dest, &red, nullptr), DD_OK);
  EXPECT_EQ(image_->ColorAt(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(image_->ColorAt(9, 10), RGB(0, 0, 0));

  // Switched off, the primary accepts blits and changes nothing.
  CDirectDrawSurface green;
  // A second colour is needed: another red blit would look the same whether it was drawn or
  // skipped.
  ASSERT_EQ(display_->CreateSurface(&green, 4, 4), DD_OK);
  ASSERT_TRUE(green.FillSurface(RGB(0, 255, 0)));
  primary->Enable(false);
  // The disabled blit still returns success, so a caller can't tell from the result that nothing
  // was drawn; only the image shows it.
  EXPECT_EQ(primary->Blt(&dest, &green, nullptr, DDBLT_WAIT, nullptr), 0);
  EXPECT_EQ(image_->ColorAt(10, 10), RGB(255, 0, 0));
  primary->Enable(true);
  EXPECT_EQ(primary->Blt(&dest, &green, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(image_->ColorAt(10, 10), RGB(0, 255, 0));

  // A lost primary is restored before it is handed out.
  LoseDirectDrawSurface(primary->GetSurface7());
  // The restore happens inside `PrimarySurface()`, so the surface is fetched again here instead of
  // being asked through the pointer kept from before the loss.
  EXPECT_FALSE(display_->PrimarySurface()->IsLost());

  display_->Release();
  // After `Release` the accessor still returns a surface object that can be called; only the
  // interface inside it is gone.
  EXPECT_EQ(display_->PrimarySurface()->GetSurface7(), nullptr);
  EXPECT_EQ(display_->GetDirect3D7(), nullptr);
}

TEST_F(DisplayTest, TextureFormatPrefersThePrimarysGreenMask) {
  ASSERT_TRUE(Create());
  auto& list = display_->TextureFormats();
  // The probed formats are cleared out so that the choice depends on the four entries below and
  // not on the device.
  list.DestroyAll();
  auto add = [&](const DDPIXELFORMAT& pf) {
    auto* item = new CTextureFormatsEnumItem;
    item->m_PixelFormat = pf;
    list.AddTail(item);
  };
  add(dxtest::Rgb(32, 0xFF0000, 0xFF00, 0xFF));
  // This 5-5-5 entry stands before the 5-6-5 one on purpose: taking the first 16-bit format would
  // give green mask 0x3E0, and the check for 0x7E0 would fail.
  add(dxtest::Rgb(16, 0x7C00, 0x3E0, 0x1F));
  add(dxtest::Rgb(16, 0x0F00, 0xF0, 0xF, 0xF000));  // alpha: never taken
  add(dxtest::Rgb(16, 0xF800, 0x7E0, 0x1F));
  DDPIXELFORMAT f = display_->ChooseTextureFormat(16);
  EXPECT_EQ(f.dwRGBBitCount, 16u);
  EXPECT_EQ(f.dwGBitMask, 0x7E0u);
  // 24 bits asked: the 32-bit format is the nearest at or above.
  EXPECT_EQ(display_->ChooseTextureFormat(24).dwRGBBitCount, 32u);
  list.DestroyAll();
  // With nothing to choose from, the result is a format with a bit count of 0, which is how a
  // caller can recognise that no format was found.
  EXPECT_EQ(display_->ChooseTextureFormat(16).dwRGBBitCount, 0u);
}

TEST_F(DisplayTest, InvalidateSkipsEmptyRectanglesAndNullMeansTheWholeDisplay) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(display_->ReCreate(64, 48));
  std::vector<RECT> painted;
  image_->SetRepaintHandler([&](const RECT& r) { painted.push_back(r); });
  // Zero width is enough to make it empty, although it is 4 rows high.
  CRect empty(5, 5, 5, 9);
  display_->Invalidate(&empty);
  EXPECT_TRUE(painted.empty());
  display_->Invalidate(nullptr);
  ASSERT_EQ(painted.size(), 1u);
  // The repaint arrives in window coordinates, starting at (0, 0) and not at the window's place on
  // the screen.
  EXPECT_EQ(CRect(painted[0]), CRect(0, 0, 64, 48));
  // The handler holds a reference to the local `painted`, so it must be removed before that vector
  // goes out of scope.
  image_->SetRepaintHandler(nullptr);
}

TEST_F(DisplayTest, SurfacesAreMadeInSystemMemory) {
  ASSERT_TRUE(Create());
  CDirectDrawSurface s;
  ASSERT_EQ(display_->CreateSurface(&s, 33, 17), DD_OK);
  CSize size;
  s.GetSize(size);
  EXPECT_EQ(size, CSize(33, 17));
  DDSCAPS2 caps{};
  ASSERT_EQ(s.GetCaps(&caps), DD_OK);
  // Video memory is included in the mask but not in the expected value, so this also proves that
  // flag is clear.
  EXPECT_EQ(caps.dwCaps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY),
            DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);

  // A description asking for video memory is made in system memory.
  CDDSurfaceDesc desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 8;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
  ASSERT_EQ(display_->CreateSurface(&s, &desc), DD_OK);
  // The check reads the caller's own description: `CreateSurface` rewrites its caps in place, so
  // afterwards it no longer holds the original request.
  EXPECT_EQ(desc.ddsCaps.dwCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY), DDSCAPS_SYSTEMMEMORY);

  // Render surfaces: a back buffer with a 16-bit z-buffer attached.
  CDirectDrawSurface back, z;
  ASSERT_TRUE(display_->CreateRenderSurfaces(back, z, 32, 16));
  DDSCAPS2 zcaps{};
  zcaps.dwCaps = DDSCAPS_ZBUFFER;
  CDirectDrawSurface attached;
  ASSERT_EQ(back.GetAttachedSurface(&zcaps, &attached), DD_OK);
  // Equal interface pointers show that the attached surface is `z` itself and not another z-buffer
  // of the same kind.
  EXPECT_EQ(attached.GetSurface7(), z.GetSurface7());
}

TEST_F(DisplayTest, DeviceOnTheDisplayBecomesTheDefault) {
  ASSERT_TRUE(Create());
  EXPECT_EQ(GetDefaultD3DDevice(), nullptr);
  CDirect3DDevice2 device;
  CDirectDrawSurface z;
  ASSERT_TRUE(display_->CreateRenderSurfaces(device, z, 16, 16));
  ASSERT_TRUE(display_->Create3D3Device(device));
  EXPECT_NE(device.GetSurface7(), nullptr);  // its own target stays
  EXPECT_EQ(GetDefaultD3DDevice(), device.GetDevice7());
  device.Release();
  // Releasing the device must also withdraw it as the default, or later users would be handed a
  // device that is gone.
  EXPECT_EQ(GetDefaultD3DDevice(), nullptr);
  // The default is global, and a failed EXPECT does not end the test, so it is cleared here in
  // either case before the next test runs.
  SetDefaultD3DDevice(nullptr);
}

TEST_F(DisplayTest, SurfacesLoadFromBitmapsTheRightWayUpWithAnOptionalKey) {
  ASSERT_TRUE(Create());
  // Top row red, bottom row blue.
  std::vector<DWORD> pixels = {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF};
  std::vector<BYTE> bmp = dxtest::BmpImage(3, 2, pixels);
  CDirectDrawSurface s;
  // A key of -1 means no colour key, which the DDERR_NOCOLORKEY result below confirms.
  ASSERT_EQ(s.LoadSurface(bmp.data(), static_cast<COLORREF>(-1)), 0);
  CSize size;
  s.GetSize(size);
  EXPECT_EQ(size, CSize(3, 2));
  // Opposite corners are read: in 5-6-5, red is 0xF800 and blue 0x001F, so an upside-down load
  // would swap the two values.
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 0, 0), 0xF800u);
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 2, 1), 0x001Fu);
  DDCOLORKEY key;
  EXPECT_EQ(s.GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);

  CDib dib(bmp.data(), bmp.size());
  ASSERT_EQ(display_->CreateSurface(&s, dib), 0);
  ASSERT_EQ(s.LoadSurface(dib, RGB(0, 0, 255)), 0);
  ASSERT_EQ(s.GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // The key is stored as a pixel value of the surface, not as the COLORREF passed in: RGB(0, 0,
  // 255) becomes 0x001F. Low and high are equal, so exactly one colour is keyed.
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x001Fu);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x001Fu);
  EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 0, 0), 0xF800u);  // the key probe put the pixel back

  // Part of a bitmap: the source rectangle counts rows from the top.
  CDirectDrawSurface part;
  ASSERT_EQ(display_->CreateSurface(&part, 3, 2), DD_OK);
  // The green fill marks pixels the copy did not touch. Source row 1 lands on row 1 of the target,
  // and row 0 stays green.
  ASSERT_TRUE(part.FillSurface(RGB(0, 255, 0)));
  RECT bottom{0, 1, 3, 2};
  EXPECT_EQ(part.CopySurface(dib, &bottom), 0);
  EXPECT_EQ(dxtest::RawPixel(part.GetSurface7(), 0, 0), 0x07E0u);
  EXPECT_EQ(dxtest::RawPixel(part.GetSurface7(), 0, 1), 0x001Fu);
}

// Top-down and run-length bitmaps (ImageMagick writes 8-bit palette pictures run-length
// coded) load as Windows draws them; one the platform cannot draw fails the load.
TEST_F(DisplayTest, TopDownAndRunLengthBitmapsLoadAsTheyLook) {
  ASSERT_TRUE(Create());
  const std::vector<DWORD> pixels = {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF};
  // 8-bit, two colours: the bottom row (stored first) a run of blue, the top a run of red.
  const std::vector<BYTE> rle = TwoRunRle8Bitmap();
  struct Case {
    const char* what;
    std::vector<BYTE> bmp;
  };
  std::vector<Case> cases = {{"top-down", dxtest::BmpImage(3, 2, pixels, true)}, {"run-length", rle}};
  // ImageMagick's own: a red to blue gradient of 40 rows, in 8-bit palette form.
  const std::string made =
      (std::filesystem::temp_directory_path() / ("layvane-rle-" + std::to_string(getpid()) + ".bmp")).string();
  // A missing program gives a non-zero exit status, which skips this case instead of failing the
  // test. The process id in the file name keeps runs at the same time apart.
  const std::string command = "convert -size 3x40 gradient:red-blue -type palette BMP3:'" + made + "' 2> /dev/null";
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(made, std::ios::binary);
    cases.push_back({"ImageMagick's", std::vector<BYTE>(std::istreambuf_iterator<char>(in), {})});
    // The bytes are already in the vector, and removing the file before the ASSERT leaves nothing
    // behind if that fails.
    std::filesystem::remove(made);
    // Byte 30 is the low byte of the compression field, 16 bytes into the info header after the
    // 14-byte file header. Without this check an uncompressed file would pass and leave the
    // run-length path untested.
    ASSERT_EQ(cases.back().bmp.at(30), BI_RLE8) << "ImageMagick codes its palette pictures run-length";
  } else {
    std::fprintf(stderr, "ImageMagick is not installed: no picture of its own is loaded\n");
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDirectDrawSurface s;
    ASSERT_EQ(s.LoadSurface(const_cast<BYTE*>(c.bmp.data()), static_cast<COLORREF>(-1)), 0);
    CSize size;
    s.GetSize(size);
    EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 0, 0), 0xF800u);
    // The last row is taken from the size because the heights differ: 2 rows in the built
    // pictures, 40 in the gradient.
    EXPECT_EQ(dxtest::RawPixel(s.GetSurface7(), 2, size.cy - 1), 0x001Fu);
    // Part of it: the source rectangle counts rows from the top either way.
    CDib dib(c.bmp.data(), c.bmp.size());
    CDirectDrawSurface part;
    ASSERT_EQ(display_->CreateSurface(&part, 3, 2), DD_OK);
    ASSERT_TRUE(part.FillSurface(RGB(0, 255, 0)));
    RECT second{0, 1, 3, 2};
    EXPECT_EQ(part.CopySurface(dib, &second), 0);
    EXPECT_EQ(dxtest::RawPixel(part.GetSurface7(), 0, 0), 0x07E0u);
    // The expected value comes from the full load, since row 1 of the gradient is not pure blue as
    // it is in the two-row pictures.
    EXPECT_EQ(dxtest::RawPixel(part.GetSurface7(), 0, 1), dxtest::RawPixel(s.GetSurface7(), 0, 1));
    EXPECT_EQ(part.CopySurface(dib, nullptr), 0);
    EXPECT_EQ(dxtest::RawPixel(part.GetSurface7(), 0, 0), 0xF800u);
  }
  // A run-length picture stored top-down is no picture the platform draws.
  const LONG negative = -2;
  CDib refused;
  // The bitmap loads with its valid height and is made top-down only afterwards, so the refusal
  // tested is that of `LoadSurface` and not of the loader.
  ASSERT_TRUE(refused.Load(rle.data(), rle.size()));
  std::memcpy(&refused.Info()->biHeight, &negative, 4);
  CDirectDrawSurface s;
  EXPECT_NE(s.LoadSurface(refused, static_cast<COLORREF>(-1)), 0);
}

TEST_F(DisplayTest, PaletteManagerMatchesColourTablesInAnyOrder) {
  ASSERT_TRUE(Create());
  // A 4-bit bitmap whose table is given in two orders.
  auto make = [](const std::vector<DWORD>& colours) {
    // Room for a full 16-entry table and one 4-byte pixel row comes first, 122 bytes; the end is
    // trimmed once the real table length is known.
    std::vector<BYTE> out(14 + 40 + 16 * 4 + 4, 0);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<DWORD>(out.size());
    fh.bfOffBits = 14 + 40 + 64;
    BITMAPINFOHEADER ih{};
    ih.biSize = 40;
    ih.biWidth = 1;
    ih.biHeight = 1;
    ih.biPlanes = 1;
    ih.biBitCount = 4;
    ih.biClrUsed = static_cast<DWORD>(colours.size());
    std::memcpy(out.data(), &fh, 14);
    std::memcpy(out.data() + 14, &ih, 40);
    for (size_t i = 0; i < colours.size(); ++i) {
      // Table entries are stored blue, green, red, so 0x102030 is written as 30 20 10 and reads
      // back with red 0x10.
      out[54 + 4 * i] = static_cast<BYTE>(colours[i]);
      out[55 + 4 * i] = static_cast<BYTE>(colours[i] >> 8);
      out[56 + 4 * i] = static_cast<BYTE>(colours[i] >> 16);
    }
    // The pixels follow the shortened table directly, so the offset is recomputed and the header
    // copied again: three colours give 54 + 12 = 66, and a file of 70 bytes.
    fh.bfOffBits = static_cast<DWORD>(54 + 4 * colours.size());
    std::memcpy(out.data(), &fh, 14);
    out.resize(fh.bfOffBits + 4);
    return out;
  };
  std::vector<BYTE> a = make({0x102030, 0x405060, 0x708090});
  std::vector<BYTE> b = make({0x708090, 0x102030, 0x405060});
  std::vector<BYTE> c = make({0xFFFFFF, 0x000000, 0x808080});
  CDib dibA(a.data(), a.size()), dibB(b.data(), b.size()), dibC(c.data(), c.size());
  ASSERT_FALSE(dibA.IsEmpty());

  // No palettes installed: slot 0 both ways.
  CDirectDrawPalette* slot0 = CGamePaletteManager::Slot(0);
  EXPECT_EQ(CGamePaletteManager::ExactPaletteMatch(dibA), slot0);
  EXPECT_EQ(CGamePaletteManager::NearestPaletteMatch(dibA), slot0);

  CDirectDrawPalette fromA(dibA);
  ASSERT_NE(fromA.GetInterface(), nullptr);
  PALETTEENTRY entries[256];
  ASSERT_EQ(fromA.GetEntries(0, 0, 256, entries), DD_OK);
  EXPECT_EQ(entries[0].peRed, 0x10);
  EXPECT_EQ(entries[0].peBlue, 0x30);
  // Entry 3 is the first one past the three-colour table; entries the bitmap does not supply read
  // as zero.
  EXPECT_EQ(entries[3].peRed, 0);

  *slot0 = fromA;
  CDirectDrawPalette fromC(dibC);
  *CGamePaletteManager::Slot(1) = fromC;
  EXPECT_EQ(CGamePaletteManager::ExactPaletteMatch(dibB), slot0);
  // Slot 0 is also the answer when no palettes are installed, so this match on slot 1 is what
  // proves that the tables are really compared.
  EXPECT_EQ(CGamePaletteManager::ExactPaletteMatch(dibC), CGamePaletteManager::Slot(1));
  EXPECT_EQ(CGamePaletteManager::NearestPaletteMatch(dibB), slot0);
  // The slots are shared by the whole program, so they are emptied for the tests that follow;
  // slots never filled are released as well.
  for (int i = 0; i < CGamePaletteManager::kSlotCount; ++i) CGamePaletteManager::Slot(i)->Release();
}

TEST_F(DisplayTest, LockGuardHoldsTheDisplayAndAGoneDisplayIsNotCurrent) {
  ASSERT_TRUE(Create());
  // The attempt needs its own thread because the owner could take the lock again. It is made
  // through `display_`, so it can't be called after the reset below.
  auto tryFromAnotherThread = [&] {
    bool got = false;
    std::thread t([&] {
      // A timeout of 0 gives up at once. Waiting here would hang the test, as the main thread
      // holds the lock while it waits in `join`.
      got = display_->GetLock()->Lock(0);
      if (got) display_->GetLock()->Unlock();
    });
    t.join();
    return got;
  };
  {
    // The guard lives only to the end of this block, so the lock is free for the next attempt and
    // is let go before the display is destroyed.
    CDirectDrawLock lock(display_.get());
    EXPECT_EQ(lock->Width(), 1024);
    EXPECT_FALSE(tryFromAnotherThread());
    // The lock is re-entrant for its owner.
    EXPECT_NE(display_->PrimarySurface(), nullptr);
  }
  EXPECT_TRUE(tryFromAnotherThread());
  display_.reset();
  EXPECT_EQ(GetDisplay(), nullptr);
}
