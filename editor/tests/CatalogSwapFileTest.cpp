// The library thumbnail cache file read and written on its own, and the library window's
// layout, hit test and scrolling as pure rules: a file written reads back record for record;
// a file that is cut short, carries a count its records do not fill, a foreign kind, flag or
// bitmap header, or the stamp of another library file is refused whole, never read past.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/catalog/LibrarySwapFile.h"
#include "editor/catalog/LibraryWnd.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Messages.h"

namespace {

using Bytes = std::vector<BYTE>;

// A 52-byte 16-bit bit-field header of a width x height thumbnail, and its pixels.
Bytes Thumbnail(int width, int height, BYTE fill) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 16;
  h.biCompression = BI_BITFIELDS;
  Bytes out(CLibrarySwapFile::kBitmapHeader);
  std::memcpy(out.data(), &h, sizeof h);
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(out.data() + sizeof h, masks, sizeof masks);
  const size_t row = size_t((width * 2 + 3) & ~3);
  out.insert(out.end(), row * size_t(height), fill);
  return out;
}

struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "swap-file-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string File(const char* name) const { return folder + "/" + name; }
  std::string folder;
};

Bytes ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const CLibrarySwapFile::Stamp kStamp{123456, 987654321};

// Three records: two textures (one unplayable and free drop) and an object of another size.
Bytes GoodFile(const std::string& path) {
  CLibrarySwapFile cache;
  cache.BeginWrite();
  const Bytes a = Thumbnail(4, 4, 0x11), b = Thumbnail(3, 2, 0x22), c = Thumbnail(5, 1, 0x33);
  EXPECT_TRUE(cache.Append(0, 1, 256, 256, 0, 0, a.data(), a.size()));
  EXPECT_TRUE(cache.Append(3, 1, 64, 32, 1, 1, b.data(), b.size()));
  EXPECT_TRUE(cache.Append(7, 2, 128, 16, 0, 0, c.data(), c.size()));
  EXPECT_TRUE(cache.Commit(path, kStamp));
  return ReadAll(path);
}

TEST(CatalogSwapFile, AWrittenFileReadsBackRecordForRecordAndOnlyForItsLibrary) {
  Scratch scratch;
  const std::string path = scratch.File("lib.lsw");
  const Bytes bytes = GoodFile(path);
  // The count at offset 0, records from offset 2, the stamp at the end.
  ASSERT_GE(bytes.size(), 2 + CLibrarySwapFile::kStampSize);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 3);
  EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - CLibrarySwapFile::kStampSize, "LSW1", 4), 0);
  CLibrarySwapFile cache;
  ASSERT_TRUE(cache.Read(path, kStamp));
  ASSERT_EQ(cache.GetRecordCount(), 3u);
  struct Row {
    DWORD index, kind;
    WORD width, height;
    BYTE unplayable, freeDrop;
    BYTE fill;
  };
  const Row rows[] = {{0, 1, 256, 256, 0, 0, 0x11}, {3, 1, 64, 32, 1, 1, 0x22}, {7, 2, 128, 16, 0, 0, 0x33}};
  for (size_t i = 0; i < 3; ++i) {
    const CLibrarySwapFile::Record& r = cache.GetRecord(i);
    EXPECT_EQ(r.index, rows[i].index) << i;
    EXPECT_EQ(r.kind, rows[i].kind) << i;
    EXPECT_EQ(r.width, rows[i].width) << i;
    EXPECT_EQ(r.height, rows[i].height) << i;
    EXPECT_EQ(r.unplayable, rows[i].unplayable) << i;
    EXPECT_EQ(r.freeDrop, rows[i].freeDrop) << i;
    EXPECT_EQ(cache.Data()[r.header + CLibrarySwapFile::kBitmapHeader], rows[i].fill) << i;
    EXPECT_LE(r.header + r.size, bytes.size() - CLibrarySwapFile::kStampSize) << i;
  }
  // The same GUID over a changed library file: another size, another time.
  EXPECT_FALSE(cache.Read(path, CLibrarySwapFile::Stamp{kStamp.size + 1, kStamp.time}));
  EXPECT_FALSE(cache.Read(path, CLibrarySwapFile::Stamp{kStamp.size, kStamp.time + 1}));
  EXPECT_EQ(cache.GetRecordCount(), 0u);
  EXPECT_FALSE(cache.Read(scratch.File("missing.lsw"), kStamp));
}

TEST(CatalogSwapFile, DamagedOrForeignFilesAreRefusedWhole) {
  Scratch scratch;
  const Bytes good = GoodFile(scratch.File("good.lsw"));
  const size_t firstHeader = 2 + CLibrarySwapFile::kRecordHead;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"a count above its records", [](Bytes& b) { b[0] = 4; }},
      {"a count below its records (an interrupted write's leftovers)", [](Bytes& b) { b[0] = 2; }},
      {"a zero count over records", [](Bytes& b) { b[0] = 0; }},
      {"a kind that is no cached kind", [](Bytes& b) { b[2 + 4] = 3; }},
      {"a flag byte that is not 0 or 1", [](Bytes& b) { b[2 + 12] = 2; }},
      {"a bitmap header of another size", [&](Bytes& b) { b[firstHeader] = 12; }},
      {"a side beyond any thumbnail", [&](Bytes& b) { b[firstHeader + 5] = 0x7F; }},
      {"a depth no thumbnail has", [&](Bytes& b) { b[firstHeader + 14] = 4; }},
      {"an image size short of its rows", [&](Bytes& b) { b[firstHeader + 20] = 1; }},
      {"no stamp", [](Bytes& b) { b[b.size() - CLibrarySwapFile::kStampSize] = 'X'; }},
      {"bytes after the stamp", [](Bytes& b) { b.push_back(0); }},
      {"empty", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    std::vector<CLibrarySwapFile::Record> records;
    CLibrarySwapFile::Stamp stamp;
    std::string why;
    EXPECT_FALSE(CLibrarySwapFile::Parse(bytes, &records, &stamp, &why)) << c.what;
    EXPECT_TRUE(records.empty()) << c.what;
  }
  // Cut anywhere short of its end, the file is refused, never read past.
  for (size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + std::ptrdiff_t(n));
    std::vector<CLibrarySwapFile::Record> records;
    CLibrarySwapFile::Stamp stamp;
    EXPECT_FALSE(CLibrarySwapFile::Parse(cut, &records, &stamp)) << n;
  }
  // Read from the disk, a damaged file gives nothing, so the page makes it again.
  Bytes damaged = good;
  damaged[0] = 9;
  WriteAll(scratch.File("bad.lsw"), damaged);
  CLibrarySwapFile cache;
  EXPECT_FALSE(cache.Read(scratch.File("bad.lsw"), kStamp));
}

TEST(CatalogSwapFile, AppendRefusesPicturesWhoseHeaderDoesNotCoverTheirBytes) {
  CLibrarySwapFile cache;
  const Bytes a = Thumbnail(4, 4, 1);
  EXPECT_FALSE(cache.Append(0, 1, 4, 4, 0, 0, a.data(), a.size()));  // not writing
  cache.BeginWrite();
  EXPECT_FALSE(cache.Append(0, 1, 4, 4, 0, 0, a.data(), a.size() - 1));
  EXPECT_FALSE(cache.Append(0, 1, 4, 4, 0, 0, nullptr, 0));
  EXPECT_TRUE(cache.Append(0, 1, 4, 4, 0, 0, a.data(), a.size()));
  EXPECT_EQ(cache.GetRecordCount(), 1u);
}

// ---- the window's layout, hit test and scrolling ----

std::unique_ptr<CLibraryItem> Box(int kind, int width, int height) {
  auto item = std::make_unique<CLibraryItem>(kind);
  item->m_nWidth = short(width);
  item->m_nHeight = short(height);
  return item;
}

CSize Extent(const CString& text) { return CSize(6 * text.GetLength(), 10); }

TEST(CatalogLayout, RowsWrapAtTheWidthAndEachCategoryStartsBelowTheWholeRowBefore) {
  CLibraryPage page("p");
  page.AddCategory("Textures", CLibraryItem::kTexture);
  page.AddCategory("Structures", CLibraryItem::kStructure);
  page.AddCategory("Sounds", CLibraryItem::kSound);
  for (int i = 0; i < 3; ++i) page.AddItem(Box(CLibraryItem::kTexture, 64, 64));
  for (int i = 0; i < 2; ++i) page.AddItem(Box(CLibraryItem::kStructure, 96, 96));
  page.AddItem(Box(CLibraryItem::kSound, 48, 48));
  // Room for two textures a row (64 + 7 + 64 = 135), and for one structure.
  CLibraryWnd::LayoutPage(page, 150, 0, Extent);
  struct Place {
    int x, y;
  };
  const int header = 10 + 10;
  const Place places[] = {
      {0, header}, {71, header}, {0, header + 71},                  // textures, wrapped after two
      {0, header + 71 + 71 + header}, {0, header + 71 + 71 + header + 103},  // structures, one a row
      {0, header + 71 + 71 + header + 103 + 103 + header},         // the sound under its header
  };
  for (int i = 0; i < page.GetItemCount(); ++i) {
    EXPECT_EQ(page.GetItem(i)->m_x, places[i].x) << i;
    EXPECT_EQ(page.GetItem(i)->m_y, places[i].y) << i;
  }
  EXPECT_EQ(page.GetCategory(0).y, 0);
  EXPECT_EQ(page.GetCategory(1).y, header + 71 + 71);
  EXPECT_EQ(page.GetCategory(2).y, header + 71 + 71 + header + 103 + 103);
  EXPECT_EQ(page.GetCategory(1).width, 6 * 10 + 10);
  EXPECT_EQ(page.m_nScrollRange, places[5].y);
  EXPECT_EQ(page.m_nScrollPos, 0);
}

TEST(CatalogLayout, AHeaderWhoseItemsAreAllHiddenStandsEmptyBeforeTheNext) {
  CLibraryPage page("p");
  page.AddCategory("Textures", CLibraryItem::kTexture);
  page.AddCategory("Objects", CLibraryItem::kCourseObject);
  page.AddItem(Box(CLibraryItem::kCourseObject, 48, 48));
  CLibraryWnd::LayoutPage(page, 300, 0, Extent);
  EXPECT_EQ(page.GetCategory(0).y, 0);
  EXPECT_EQ(page.GetCategory(1).y, 20);
  EXPECT_EQ(page.GetItem(0)->m_y, 40);
}

TEST(CatalogLayout, HitTestFindsTheCellUnderThePointOnTheScrolledPage) {
  CLibraryWnd window;
  auto page = std::make_unique<CLibraryPage>("p");
  page->AddItem(Box(CLibraryItem::kTexture, 64, 64));
  page->AddItem(Box(CLibraryItem::kTexture, 64, 64));
  CLibraryPage* raw = page.get();
  window.AppendPage(std::move(page));
  CLibraryWnd::LayoutPage(*raw, 100, 0, Extent);
  window.ShowPage(0);
  struct Case {
    CPoint point;
    int scroll;
    int item;
  };
  const Case cases[] = {
      {{0, 0}, 0, 0},    {{70, 70}, 0, 0},  // the cell takes the gap to the right and below
      {{10, 75}, 0, 1},  {{71, 0}, 0, -1},  // the second item wrapped; beside the first
      {{10, 10}, 71, 1}, {{10, -1}, 0, -1},  // above the page
      {{10, 200}, 0, -1},
  };
  for (const Case& c : cases) {
    raw->m_nScrollPos = c.scroll;
    EXPECT_EQ(window.HitTest(c.point), c.item) << c.point.x << "," << c.point.y << " scrolled " << c.scroll;
  }
}

TEST(CatalogLayout, ScrollingMovesByLinesPagesAndTheThumbWithinTheRange) {
  struct Case {
    UINT code;
    int pos, current, expected;
  };
  const int range = 500, pageHeight = 120;
  const Case cases[] = {
      {SB_LINEDOWN, 0, 0, 20},     {SB_LINEUP, 0, 10, 0},        {SB_LINEDOWN, 0, 490, 500},
      {SB_PAGEDOWN, 0, 100, 220},  {SB_PAGEUP, 0, 100, 0},       {SB_PAGEDOWN, 0, 450, 500},
      {SB_THUMBTRACK, 321, 0, 321}, {SB_THUMBPOSITION, 900, 0, 500}, {SB_THUMBPOSITION, -5, 50, 0},
      {SB_TOP, 0, 300, 0},          {SB_BOTTOM, 0, 0, 500},        {SB_ENDSCROLL, 0, 77, 77},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLibraryWnd::ScrollTarget(c.code, c.pos, c.current, range, pageHeight), c.expected) << c.code;
  // A page shorter than the window does not scroll.
  EXPECT_EQ(CLibraryWnd::ScrollTarget(SB_BOTTOM, 0, 0, 0, pageHeight), 0);
}

TEST(CatalogLayout, TipsNameTheItemOrItsKind) {
  CLibraryItem named(CLibraryItem::kTexture);
  named.m_strName = "Fairway";
  EXPECT_EQ(CLibraryWnd::TipTextOf(named), CString("Fairway"));
  CLibraryItem sound(CLibraryItem::kSound);
  EXPECT_EQ(CLibraryWnd::TipTextOf(sound), CString("Sounds"));
  CLibraryItem hole(CLibraryItem::kPowerHole);
  EXPECT_EQ(CLibraryWnd::TipTextOf(hole), CString("Custom Hole Design"));
  CLibraryItem other(CLibraryItem::kBinary);
  EXPECT_EQ(CLibraryWnd::TipTextOf(other), CString("Unknown"));
}

}  // namespace
