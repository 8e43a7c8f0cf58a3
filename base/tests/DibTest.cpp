#include "base/bitmaps/CDib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "base/tests/TempFolder.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Resources.h"

namespace {

using Bytes = std::vector<BYTE>;

void Put16(Bytes& b, size_t at, unsigned v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}
void Put32(Bytes& b, size_t at, unsigned long v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
}

// A BMP file built byte by byte, independently of the loader: 40-byte header, optional
// masks, palette, then rows filled with a pattern.
struct BmpShape {
  int width = 3;
  int height = 2;
  int bpp = 24;
  DWORD compression = 0;
  int paletteEntries = -1;  // -1: what the depth needs
  DWORD sizeImage = 0;
};

Bytes MakeBmp(const BmpShape& s) {
  const size_t row = (static_cast<size_t>(s.width) * s.bpp + 31) / 32 * 4;
  const size_t rows = static_cast<size_t>(s.height < 0 ? -s.height : s.height);
  const int entries = s.paletteEntries >= 0 ? s.paletteEntries : (s.bpp <= 8 ? 1 << s.bpp : 0);
  const size_t masks = s.compression == 3 ? 12 : 0;
  const size_t offBits = 14 + 40 + masks + 4 * static_cast<size_t>(entries);
  Bytes b(offBits + row * rows);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, b.size());
  Put32(b, 10, offBits);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<unsigned long>(s.width));
  Put32(b, 22, static_cast<unsigned long>(s.height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<unsigned>(s.bpp));
  Put32(b, 30, s.compression);
  Put32(b, 34, s.sizeImage);
  Put32(b, 46, s.paletteEntries >= 0 ? static_cast<unsigned long>(s.paletteEntries) : 0);
  if (masks) {
    Put32(b, 54, s.bpp == 16 ? 0xF800 : 0xFF0000);
    Put32(b, 58, s.bpp == 16 ? 0x07E0 : 0x00FF00);
    Put32(b, 62, s.bpp == 16 ? 0x001F : 0x0000FF);
  }
  for (int i = 0; i < entries; ++i) Put32(b, 54 + masks + 4 * static_cast<size_t>(i), 0x00010203u * static_cast<unsigned>(i));
  for (size_t i = offBits; i < b.size(); ++i) b[i] = static_cast<BYTE>(i * 7 + 1);
  return b;
}

class Dib : public TempHomeTest {
 protected:
  void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // ImageMagick, where it is installed, reads what we write, at its size and without a warning.
  void ExpectOutsideReaderTakes(const std::string& path, int width, int height) {
    if (std::system("command -v convert > /dev/null 2>&1") != 0) {
      std::fprintf(stderr, "ImageMagick is not installed: %s is not read by it\n", path.c_str());
      return;
    }
    const std::string command = "convert '" + path + "' -format '%w %h' info: 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char text[256] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0) << text;
    EXPECT_EQ(std::string(text, n), std::to_string(width) + " " + std::to_string(height)) << path;
  }
  Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(Dib, FilesRoundTripAtEveryDepthWithPaddedRows) {
  struct Case {
    const char* name;
    BmpShape shape;
    int colours;
    int byteWidth;
    // Its pattern of pixels stays inside its colour table (outside readers refuse others).
    bool indicesFit = true;
  } cases[] = {
      {"1-bit, 9 wide", {9, 3, 1}, 2, 4},
      {"4-bit, 5 wide", {5, 2, 4}, 16, 4},
      {"8-bit, 3 wide", {3, 4, 8}, 256, 4},
      {"8-bit, short palette", {5, 2, 8, 0, 7}, 7, 8, false},
      {"16-bit masks, 3 wide", {3, 2, 16, 3}, 0, 8},
      {"24-bit, 3 wide", {3, 2, 24}, 0, 12},
      {"24-bit, 5 wide, top-down", {5, -3, 24}, 0, 16},
      // Deeper pictures may carry a colour table too; readers skip it before the pixels.
      {"24-bit with a colour count", {3, 2, 24, 0, 4}, 4, 12},
      {"32-bit, 3 wide", {3, 2, 32}, 0, 12},
      {"32-bit masks", {2, 2, 32, 3}, 0, 8},
  };
  for (const Case& c : cases) {
    const Bytes file = MakeBmp(c.shape);
    const std::string path = Path("in.bmp");
    WriteFile(path, file);
    CDib dib;
    ASSERT_TRUE(dib.Load(path.c_str())) << c.name;
    EXPECT_EQ(dib.Width(), c.shape.width) << c.name;
    EXPECT_EQ(dib.Height(), c.shape.height) << c.name;
    EXPECT_EQ(dib.Bpp(), c.shape.bpp) << c.name;
    EXPECT_EQ(dib.ColorsUsed(), c.colours) << c.name;
    EXPECT_EQ(dib.ByteWidth(), c.byteWidth) << c.name;
    EXPECT_EQ(dib.TopDown(), c.shape.height < 0) << c.name;
    const size_t offBits = file.size() - dib.ImageSize();
    EXPECT_EQ(0, memcmp(dib.Bits(), file.data() + offBits, dib.ImageSize())) << c.name;

    // Written back, the file is the same bytes apart from the header's own sizes.
    const std::string out = Path("out.bmp");
    ASSERT_TRUE(dib.Write(out.c_str())) << c.name;
    Bytes written = ReadFile(out);
    ASSERT_EQ(written.size(), file.size()) << c.name;
    Bytes expected = file;
    Put32(expected, 34, dib.ImageSize());  // the loader states the image size it holds
    EXPECT_EQ(written, expected) << c.name;
    if (c.indicesFit) {
      ExpectOutsideReaderTakes(out, c.shape.width, c.shape.height < 0 ? -c.shape.height : c.shape.height);
    }

    // A copy owns its own header and pixels.
    CDib copy;
    copy = dib;
    dib.Free();
    ASSERT_FALSE(copy.IsEmpty()) << c.name;
    EXPECT_EQ(copy.Width(), c.shape.width) << c.name;
    EXPECT_EQ(0, memcmp(copy.Bits(), file.data() + offBits, copy.ImageSize())) << c.name;
    if (c.colours > 1) {
      RGBQUAD entries[2];
      copy.GetPaletteEntries(0, 2, entries);
      EXPECT_EQ(entries[1].rgbBlue, 3) << c.name;
      EXPECT_EQ(entries[1].rgbRed, 1) << c.name;
    }
  }
}

TEST_F(Dib, CoreHeaderLoadsLikeItsWindowsForm) {
  // 2x2 at 8 bits with a 256-entry palette of 3-byte triples.
  const BmpShape shape{2, 2, 8};
  const Bytes windows = MakeBmp(shape);
  Bytes core(14 + 12 + 256 * 3 + 8);
  core[0] = 'B';
  core[1] = 'M';
  Put32(core, 10, 14 + 12 + 256 * 3);
  Put32(core, 14, 12);
  Put16(core, 18, 2);
  Put16(core, 20, 2);
  Put16(core, 22, 1);
  Put16(core, 24, 8);
  for (int i = 0; i < 256; ++i) {
    const size_t at = 26 + 3 * static_cast<size_t>(i);
    std::memcpy(&core[at], &windows[54 + 4 * static_cast<size_t>(i)], 3);
  }
  std::memcpy(&core[core.size() - 8], &windows[windows.size() - 8], 8);

  CDib a(windows.data(), windows.size());
  CDib b(core.data(), core.size());
  ASSERT_FALSE(a.IsEmpty());
  ASSERT_FALSE(b.IsEmpty());
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(b.Height(), 2);
  EXPECT_EQ(b.ColorsUsed(), 256);
  RGBQUAD pa[256], pb[256];
  a.GetPaletteEntries(0, 256, pa);
  b.GetPaletteEntries(0, 256, pb);
  for (int i = 0; i < 256; ++i) {
    // The core form has no reserved byte; the colours are the same.
    EXPECT_EQ(pa[i].rgbBlue, pb[i].rgbBlue) << i;
    EXPECT_EQ(pa[i].rgbGreen, pb[i].rgbGreen) << i;
    EXPECT_EQ(pa[i].rgbRed, pb[i].rgbRed) << i;
    EXPECT_EQ(pb[i].rgbReserved, 0) << i;
  }
  EXPECT_EQ(0, memcmp(a.Bits(), b.Bits(), 8));
}

TEST_F(Dib, DamagedOrLyingFilesAreRefused) {
  const Bytes good = MakeBmp({4, 4, 8});
  struct Case {
    const char* name;
    Bytes bytes;
  };
  std::vector<Case> cases;
  auto with = [&](const char* name, auto change) {
    Bytes b = good;
    change(b);
    cases.push_back({name, b});
  };
  with("no signature", [](Bytes& b) { b[0] = 'X'; });
  with("empty", [](Bytes& b) { b.clear(); });
  with("file header only", [](Bytes& b) { b.resize(14); });
  with("header cut short", [](Bytes& b) { b.resize(30); });
  with("palette cut short", [](Bytes& b) { b.resize(54 + 100); });
  with("pixels cut short", [](Bytes& b) { b.pop_back(); });
  with("pixel offset past the end", [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); });
  with("more colours than the depth has", [](Bytes& b) { Put32(b, 46, 257); });
  with("unknown header size", [](Bytes& b) { Put32(b, 14, 20); });
  with("zero width", [](Bytes& b) { Put32(b, 18, 0); });
  with("negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFFFu); });
  with("zero height", [](Bytes& b) { Put32(b, 22, 0); });
  with("most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000u); });
  with("huge dimensions", [](Bytes& b) {
    Put32(b, 18, 0x7FFFFFFF);
    Put32(b, 22, 0x7FFFFFFF);
  });
  with("odd depth", [](Bytes& b) { Put16(b, 28, 7); });
  with("image size below the rows", [](Bytes& b) { Put32(b, 34, 3); });
  with("unknown compression", [](Bytes& b) { Put32(b, 30, 9); });
  with("masks on an 8-bit picture", [](Bytes& b) { Put32(b, 30, 3); });
  with("run-length without a size", [](Bytes& b) { Put32(b, 30, 1); });
  for (const Case& c : cases) {
    // Each from a buffer of exactly its size, so a read past it shows in the sanitizer build.
    Bytes exact(c.bytes);
    CDib dib;
    EXPECT_FALSE(dib.Load(exact.empty() ? nullptr : exact.data(), exact.size())) << c.name;
    EXPECT_TRUE(dib.IsEmpty()) << c.name;
    EXPECT_EQ(dib.Width(), 0) << c.name;
    const std::string path = Path("bad.bmp");
    WriteFile(path, c.bytes);
    EXPECT_FALSE(dib.Load(path.c_str())) << c.name;
  }
  CDib dib;
  EXPECT_FALSE(dib.Load(Path("missing.bmp").c_str()));

  // Random damage to a good file never reads outside it.
  std::mt19937 rng(9);
  for (int trial = 0; trial < 500; ++trial) {
    Bytes b = good;
    for (int k = 0; k < 3; ++k) b[rng() % 60] = static_cast<BYTE>(rng());
    CDib d;
    d.Load(b.data(), b.size());
    if (!d.IsEmpty()) {
      EXPECT_LE(d.ImageSize(), b.size()) << trial;
    }
  }
}

TEST_F(Dib, HandleLoadsFollowTheCloseFlagAndWritesLeaveTheHandleOpen) {
  const Bytes file = MakeBmp({3, 3, 24});
  const std::string path = Path("h.bmp");
  WriteFile(path, file);

  HANDLE h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CDib dib;
  dib.SetCloseHandle(FALSE);
  ASSERT_TRUE(dib.Load(h));
  EXPECT_TRUE(CloseHandle(h));  // still ours

  // A BMP inside a larger file, read from the handle's position.
  Bytes inside(100 + file.size(), 0xEE);
  std::copy(file.begin(), file.end(), inside.begin() + 100);
  WriteFile(path, inside);
  h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(SetFilePointer(h, 100, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  CDib closing;
  ASSERT_TRUE(closing.Load(h));  // closes it: the flag is set by default
  EXPECT_FALSE(CloseHandle(h));

  // Writing at a position of a caller's file; the handle stays open.
  const std::string out = Path("w.bin");
  h = CreateFile(out.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(h, "abcd", 4, &written, nullptr));
  ASSERT_TRUE(dib.Write(h));
  EXPECT_TRUE(CloseHandle(h));
  const Bytes back = ReadFile(out);
  ASSERT_EQ(back.size(), 4 + file.size());
  CDib again(back.data() + 4, back.size() - 4);
  ASSERT_FALSE(again.IsEmpty());
  const DWORD offBits = again.FileHeader().bfOffBits;  // a packed field: copied, not bound
  EXPECT_EQ(offBits, 54u);  // relative to the bitmap's own start
}

TEST_F(Dib, AFailedWriteKeepsTheOldFile) {
  const Bytes file = MakeBmp({3, 3, 24});
  CDib dib(file.data(), file.size());
  const std::string target = Path("keep.bmp");
  WriteFile(target, {'o', 'l', 'd'});
  CDib empty;
  EXPECT_FALSE(empty.Write(target.c_str()));
  EXPECT_EQ(ReadFile(target), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(dib.Write(Path("no/such/folder/x.bmp").c_str()));
  ASSERT_TRUE(dib.Write(target.c_str()));
  EXPECT_EQ(ReadFile(target).size(), file.size());
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(Dib, SwapRecordsAndThumbnails) {
  // A 52-byte header (40 + three masks) and the pixels, as the thumbnail caches store them.
  Bytes record(52 + 32 * 4 * 2, 0);
  Put32(record, 0, 40);
  Put32(record, 4, 32);
  Put32(record, 8, 2);
  Put16(record, 12, 1);
  Put16(record, 14, 32);
  Put32(record, 16, 3);
  Put32(record, 40, 0xFF0000);
  for (size_t i = 52; i < record.size(); ++i) record[i] = static_cast<BYTE>(i);
  CDib dib;
  ASSERT_TRUE(dib.LoadSwapData(record.data(), record.size()));
  EXPECT_EQ(dib.Width(), 32);
  EXPECT_EQ(0, memcmp(dib.Bits(), record.data() + 52, 256));
  EXPECT_EQ(0, memcmp(reinterpret_cast<BYTE*>(dib.Info()) + 40, record.data() + 40, 12));

  // Without all its pixels, or without any, the record is no bitmap.
  EXPECT_FALSE(dib.LoadSwapData(record.data(), record.size() - 1));
  EXPECT_TRUE(dib.IsEmpty());
  Bytes none = record;
  Put32(none, 4, 0);
  EXPECT_FALSE(dib.LoadSwapData(none.data(), none.size()));
  EXPECT_FALSE(dib.LoadSwapData(record.data(), 51));
  EXPECT_FALSE(dib.LoadSwapData(nullptr, 100));

  // A record that claims more image bytes than its rows: the bitmap holds its rows only,
  // and copies and writes stay inside them.
  Bytes claiming = record;
  Put32(claiming, 20, 100000);
  ASSERT_TRUE(dib.LoadSwapData(claiming.data(), claiming.size()));
  EXPECT_EQ(dib.ImageSize(), 256u);
  CDib copied(dib);
  EXPECT_EQ(0, memcmp(copied.Bits(), record.data() + 52, 256));
  const std::string written = Path("swap.bmp");
  ASSERT_TRUE(dib.Write(written.c_str()));
  CDib back(written.c_str());
  ASSERT_FALSE(back.IsEmpty());
  EXPECT_EQ(0, memcmp(back.Bits(), record.data() + 52, 256));

  const Bytes bmp = MakeBmp({2, 2, 24});
  ASSERT_TRUE(dib.LoadThumbnail(bmp.data(), bmp.size()));
  EXPECT_EQ(dib.Width(), 2);
  Bytes notBmp = bmp;
  notBmp[0] = 'P';
  EXPECT_FALSE(dib.LoadThumbnail(notBmp.data(), notBmp.size()));
  EXPECT_FALSE(dib.LoadThumbnail(nullptr, 0));
  EXPECT_EQ(dib.Width(), 2);  // the previous contents stay
  Bytes cut(bmp.begin(), bmp.end() - 1);
  EXPECT_FALSE(dib.LoadThumbnail(cut.data(), cut.size()));
  EXPECT_EQ(dib.Width(), 2);
}

TEST_F(Dib, ResourceBitmapsAreUsedInPlace) {
  // The resource form: the file without its 14-byte file header.
  static const Bytes file = MakeBmp({4, 2, 8});
  static const Bytes packed(file.begin() + 14, file.end());
  static const Bytes cut(file.begin() + 14, file.end() - 1);
  static const ResourceEntry entries[] = {{"RT_BITMAP", 171, packed.data(), packed.size()},
                                          {"RT_BITMAP", 172, cut.data(), cut.size()}};
  HMODULE module = RegisterResourceModule("dibtest", entries, 2);
  {
    CDib dib(171, module);
    ASSERT_FALSE(dib.IsEmpty());
    EXPECT_TRUE(dib.IsInResource());
    EXPECT_EQ(reinterpret_cast<const BYTE*>(dib.Info()), packed.data());
    EXPECT_EQ(dib.Bits(), packed.data() + 40 + 1024);
    CDib copy(dib);
    EXPECT_FALSE(copy.IsInResource());
    EXPECT_NE(copy.Bits(), dib.Bits());
    EXPECT_EQ(0, memcmp(copy.Bits(), dib.Bits(), dib.ImageSize()));
  }
  // Destroying the bitmap left the resource alone.
  EXPECT_EQ(packed[0], 40);
  CDib dib;
  EXPECT_FALSE(dib.Load(172, module));
  EXPECT_FALSE(dib.Load(999, module));
}

// Rebuilds a bitmap through a device bitmap of the screen, as the picture buttons do.
class RebuiltDib : public CDDbmp {
 public:
  using CDDbmp::LoadFromDib;
};

TEST_F(Dib, DeviceBitmapsComeBackThroughGetDIBits) {
  const Bytes file = MakeBmp({3, 2, 24});
  CDib source(file.data(), file.size());
  ASSERT_FALSE(source.IsEmpty());
  RebuiltDib rebuilt;
  ASSERT_TRUE(rebuilt.LoadFromDib(source));
  EXPECT_EQ(rebuilt.Width(), 3);
  EXPECT_EQ(rebuilt.Height(), 2);
  ASSERT_GE(rebuilt.Bpp(), 16);
  if (rebuilt.Bpp() >= 24) {
    // Same colours, whatever the screen's depth: blue, green, red of the first pixel.
    const BYTE* a = source.Bits();
    const BYTE* b = rebuilt.Bits();
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[2], b[2]);
  }
  CDib empty;
  EXPECT_FALSE(rebuilt.LoadFromDib(empty));
  EXPECT_FALSE(empty.Load(static_cast<HBITMAP>(nullptr), static_cast<HDC>(nullptr)));
}

}  // namespace
