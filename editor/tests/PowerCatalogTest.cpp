// The Power Catalog's folder scan and the course location files, on folders of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/registry/CRegistry.h"
#include "base/utils/RegEntry.h"
#include "editor/catalog/PowerCatalog.h"
#include "editor/tests/EditorTestHome.h"
#include "editor/wizard/CourseLocation.h"
#include "editor/wizard/CourseLocationDlg.h"
#include "language/Language.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A 2 by 1 picture in 24 bits.
std::string TinyBitmap() {
  std::string b = "BM";
  auto put32 = [&](unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i) & 0xFF));
  };
  auto put16 = [&](unsigned v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8 & 0xFF));
  };
  put32(14 + 40 + 8), put32(0), put32(54);
  put32(40), put32(2), put32(1), put16(1), put16(24), put32(0), put32(8), put32(0), put32(0), put32(0), put32(0);
  b.append(8, '\x40');
  return b;
}

struct Scanned {
  std::string name, layout;
  int kind;
};

std::vector<Scanned> Scan(const fs::path& folder, int family) {
  std::vector<Scanned> out;
  for (const PowerCatalogEntry& e : ScanPowerCatalogFamily(folder.c_str(), family))
    out.push_back({static_cast<LPCSTR>(e.name), fs::path(static_cast<LPCSTR>(e.layoutPath)).filename().string(), e.kind});
  return out;
}

}  // namespace

TEST(PowerCatalog, FamilyFoldersListTheirPartsByNameFileOrTitle) {
  EditorTestFolder folder("power-catalog");
  const fs::path root = folder.Path();
  struct Case {
    const char* family;
    int index;
    std::vector<std::pair<std::string, std::string>> files;  // name, contents ("" = empty file)
    std::vector<Scanned> expected;
  };
  const std::string longName(5000, 'x');
  const std::vector<Case> cases = {
      // Underscores of a title become blanks; a name file wins over the title.
      {"Par3", 0,
       {{"Two_Word_Hole.bmp", "bmp"}, {"Two_Word_Hole.lsf", "l"}, {"Named.bmp", "bmp"}, {"Named.lsf", "l"},
        {"Named.txt", "Over the water"}},
       {{"Over the water", "Named.lsf", CLibraryItem::kPowerHole}, {"Two Word Hole", "Two_Word_Hole.lsf", CLibraryItem::kPowerHole}}},
      // Pictures and their siblings found whatever the case; a picture without its layout is
      // left out.
      {"Par4", 1, {{"UPPER.BMP", "bmp"}, {"UPPER.LSF", "l"}, {"Orphan.bmp", "bmp"}, {"mixed.Bmp", "bmp"}, {"mixed.lsf", "l"}},
       {{"mixed", "mixed.lsf", CLibraryItem::kPowerHole}, {"UPPER", "UPPER.LSF", CLibraryItem::kPowerHole}}},
      // An empty name file is an empty name (the tooltip gives the kind's text); a huge one
      // gives its first characters only.
      {"Par5", 2, {{"Empty.bmp", "bmp"}, {"Empty.lsf", "l"}, {"Empty.txt", ""}, {"Huge.bmp", "bmp"}, {"Huge.lsf", "l"},
                   {"Huge.txt", longName}},
       {{"", "Empty.lsf", CLibraryItem::kPowerHole}, {std::string(kMaxPowerCatalogName, 'x'), "Huge.lsf", CLibraryItem::kPowerHole}}},
      // Water areas and forests go by their first word.
      {"Water", 3, {{"Big_Lake.bmp", "bmp"}, {"Big_Lake.lsf", "l"}, {"Creek.bmp", "bmp"}, {"Creek.lsf", "l"},
                    {"Creek.txt", "Creek with reeds"}},
       {{"Big", "Big_Lake.lsf", CLibraryItem::kPowerWater}, {"Creek", "Creek.lsf", CLibraryItem::kPowerWater}}},
      {"Forest", 4, {{"Pines.bmp", "bmp"}, {"Pines.lsf", "l"}}, {{"Pines", "Pines.lsf", CLibraryItem::kPowerForest}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_STREQ(kPowerCatalogFamilies[c.index], c.family);
    for (const auto& [name, contents] : c.files)
      Write(root / c.family / name, contents == "bmp" ? TinyBitmap() : contents);
    const std::vector<Scanned> found = Scan(root, c.index);
    ASSERT_EQ(found.size(), c.expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].name, c.expected[i].name);
      EXPECT_EQ(found[i].layout, c.expected[i].layout);
      EXPECT_EQ(found[i].kind, c.expected[i].kind);
    }
  }
  // A family folder that is missing gives an empty page; the pages come in family order and
  // hold the items whose pictures load, sized by the picture.
  fs::remove_all(root / "Forest");
  Write(root / "Par3" / "Broken.bmp", "not a bitmap");
  Write(root / "Par3" / "Broken.lsf", "l");
  const auto pages = BuildPowerCatalogPages(root.c_str());
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_STREQ(pages[4]->m_strName, "Forest");
  EXPECT_EQ(pages[4]->GetItemCount(), 0);
  ASSERT_EQ(pages[0]->GetItemCount(), 2);
  EXPECT_EQ(pages[0]->GetItem(0)->GetWidth(), 2);
  EXPECT_EQ(pages[0]->GetItem(0)->GetHeight(), 1);
  EXPECT_EQ(pages[0]->GetItem(0)->GetImageWidth(), 2);
  // The tooltip of a hole without a name is the kind's text; of a forest or water area
  // "Unknown".
  GetTxtInstance();
  CString custom, unknown;
  GetString(59077, custom);
  GetString(24103, unknown);
  ASSERT_EQ(pages[2]->GetItemCount(), 2);
  EXPECT_EQ(CLibraryWnd::TipTextOf(*pages[2]->GetItem(0)), custom);
  PowerCatalogEntry water;
  water.kind = CLibraryItem::kPowerWater;
  EXPECT_EQ(CLibraryWnd::TipTextOf(CPowerCatalogItem(water)), unknown);
  EXPECT_TRUE(BuildPowerCatalogPages("").empty());
}

TEST(PowerCatalog, TheFolderComesFromTheEditorsMachineWideSetting) {
  EditorTestHome::Use();
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (std::string(kProductKeyPath) + "\\Layvane").c_str(), 0, KEY_ALL_ACCESS, &key) ==
      ERROR_SUCCESS) {
    RegDeleteValue(key, "Power Catalog");
    RegCloseKey(key);
  }
  EXPECT_TRUE(GetPowerCatalogFolder().IsEmpty());
  CRegistry settings(HKEY_LOCAL_MACHINE, "Layvane");
  ASSERT_TRUE(settings.SetString("Power Catalog", "/data/PowerCatalog"));
  EXPECT_STREQ(GetPowerCatalogFolder(), "/data/PowerCatalog");
}

TEST(CourseLocation, TreeSectionsAreReadWithTheirDefaultsAndSpacingCodes) {
  EditorTestFolder folder("locations");
  const fs::path file = folder.Path() / "Locations" / "Hills.ini";
  Write(file,
        "[General]\nNumTrees=4\n"
        "[Tree0]\nObject=leaves.dds\nLibrary={6A1C52E4-3B7D-4F0E-9A21-5C0D73B814E2}\nHeight=30\nRange=6\nBetween=9\n"
        "[Tree1]\nObject=needles.dds\nLibrary={6A1C52E4-3B7D-4F0E-9A21-5C0D73B814E2}\n"
        "[Tree2]\nObject=x.dds\nLibrary=not a guid\nBetween=10\n"
        "[Tree3]\nBetween=25\n");
  const std::vector<LocationTree> trees = ReadLocationTrees(file.c_str());
  ASSERT_EQ(trees.size(), 4u);
  EXPECT_STREQ(trees[0].object, "leaves.dds");
  EXPECT_TRUE(trees[0].hasLibrary);
  EXPECT_EQ(trees[0].library.Data1, 0x6A1C52E4u);
  EXPECT_FLOAT_EQ(trees[0].height, 360.0f);
  EXPECT_FLOAT_EQ(trees[0].range, 72.0f);
  EXPECT_FLOAT_EQ(trees[0].spacing, 2160.0f);
  // Defaults: 25 and 5 feet, spacing code 40.
  EXPECT_FLOAT_EQ(trees[1].height, 300.0f);
  EXPECT_FLOAT_EQ(trees[1].range, 60.0f);
  EXPECT_FLOAT_EQ(trees[1].spacing, 2400.0f);
  EXPECT_FALSE(trees[2].hasLibrary);
  EXPECT_FLOAT_EQ(trees[2].spacing, 1200.0f);
  EXPECT_FALSE(trees[3].hasLibrary);
  EXPECT_TRUE(trees[3].object.IsEmpty());
  EXPECT_FLOAT_EQ(trees[3].spacing, 1500.0f);

  const std::pair<int, float> spacings[] = {{0, 0.0f}, {1, 240.0f}, {9, 2160.0f}, {10, 1200.0f},
                                            {19, 2280.0f}, {20, 1200.0f}, {40, 2400.0f}};
  for (const auto& [code, inches] : spacings) EXPECT_FLOAT_EQ(LocationTreeSpacing(code), inches) << code;

  // No file, no sections, and a count from a hostile file that is cut to the most sections
  // a location may have.
  EXPECT_TRUE(ReadLocationTrees((folder.Path() / "missing.ini").c_str()).empty());
  Write(folder.Path() / "none.ini", "[General]\nNumTrees=0\n");
  EXPECT_TRUE(ReadLocationTrees((folder.Path() / "none.ini").c_str()).empty());
  Write(folder.Path() / "many.ini", "[General]\nNumTrees=2000000000\n");
  EXPECT_EQ(ReadLocationTrees((folder.Path() / "many.ini").c_str()).size(), size_t(kMaxLocationTrees));
}

TEST(CourseLocation, LocationsAreTheIniFilesOfTheFolderAndTheirRadiosSpreadEvenly) {
  EditorTestFolder folder("locations");
  Write(folder.Path() / "Locations" / "Seaside.ini", "");
  Write(folder.Path() / "Locations" / "Alpine.INI", "");
  Write(folder.Path() / "Locations" / "notes.txt", "");
  fs::create_directories(folder.Path() / "Locations" / "folder.ini");
  const std::vector<CString> titles = ListCourseLocations(folder.Path().c_str());
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_STREQ(titles[0], "Alpine");
  EXPECT_STREQ(titles[1], "Seaside");
  EXPECT_TRUE(ListCourseLocations((folder.Path() / "none").c_str()).empty());
  EXPECT_STREQ(LocationFilePath("/pc", "Alpine.ini"), "/pc/Locations/Alpine.ini");

  struct Case {
    int top, bottom, count;
    std::vector<int> tops;
  };
  // One location takes the top place (no spread to divide); the step is at most 25 pixels.
  const Case cases[] = {{10, 100, 0, {}}, {10, 100, 1, {10}}, {10, 30, 3, {10, 20, 30}}, {10, 200, 3, {10, 35, 60}}};
  for (const Case& c : cases) EXPECT_EQ(CCourseLocationDlg::RadioTops(c.top, c.bottom, c.count), c.tops) << c.count;
}
