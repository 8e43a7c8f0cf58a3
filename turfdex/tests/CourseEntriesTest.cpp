// Registry entries of courses and libraries, course defaults files, swap and statistics
// paths, and gallery files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/galleries/Gallery.h"
#include "turfdex/registry/CourseInfoC.h"

namespace {

// Fills a scratch registry or folder with entries and small ini files, then checks what
// CourseInfoC, LibraryInfoC and Turfdex::GalleryInfo make of them. The registry tests share one
// GUID and the key built from it. Each of them creates its ScratchRegistry first, writes values
// next and calls Init last, since the getters answer for the entry that Init found. Many expected
// values are fallbacks, and a setting that is missing can have a different fallback from one that
// is present but empty.
const GUID kCourse = {0xA1B2C3D4, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0x00}};
const std::string kCourseKey = std::string(kCoursesKeyPath) + "\\" + ScratchRegistry::GuidText(kCourse);

// Truncation makes each call replace the whole file, so a test can reuse one name. The stream
// closes on return, which puts the text on disk before the reader under test opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
}

TEST(CourseEntries, FoundInEachPlaceInOrder) {
  // The label is also stored as the entry's Name, so the GetName check shows which entry was read.
  const struct {
    const char* where;
    HKEY root;
    std::string path;
  } places[] = {
      {"machine-wide", HKEY_LOCAL_MACHINE, kCourseKey},
      {"per user only", HKEY_CURRENT_USER, kCourseKey},
      {"older edition's courses", HKEY_LOCAL_MACHINE,
       "Software\\Vornix\\Quelvor 2004\\Courses\\" + ScratchRegistry::GuidText(kCourse)},
      {"older edition's libraries", HKEY_LOCAL_MACHINE,
       "Software\\Vornix\\Quelvor 2004\\Libraries\\" + ScratchRegistry::GuidText(kCourse)},
  };
  for (const auto& place : places) {
    // A new registry for each pass keeps the previous place's entry from satisfying Init.
    ScratchRegistry registry;
    ScratchRegistry::SetString(place.root, place.path, "Name", place.where);
    ScratchRegistry::SetString(place.root, place.path, "Filename", "/data/Pines.qcr");
    CourseInfoC info;
    // Fatal, because the getters below mean nothing unless Init has found an entry.
    ASSERT_TRUE(info.Init(kCourse)) << place.where;
    EXPECT_STREQ(info.GetName(), place.where);
    EXPECT_EQ(info.GetGuid(), kCourse);
  }
  // With none of the four entries present, Init has to report failure.
  ScratchRegistry empty;
  CourseInfoC info;
  EXPECT_FALSE(info.Init(kCourse));
}

TEST(CourseEntries, RequiredAndOptionalValues) {
  ScratchRegistry registry;
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Name", "Pines");
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Filename", "/Data/Courses/Pines.QCR");
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Music", "theme.mp3");
  // The value 2 is nonzero but not 1, so a plain truth test in InHouseCourse would be caught
  // below.
  ScratchRegistry::SetDword(HKEY_LOCAL_MACHINE, kCourseKey, "InHouse", 2);
  ScratchRegistry::SetDword(HKEY_LOCAL_MACHINE, kCourseKey, "SwapFileSize", 4096);
  CourseInfoC info;
  ASSERT_TRUE(info.Init(kCourse));
  EXPECT_STREQ(info.GetPictureFile(), "");  // optional: empty when absent
  EXPECT_STREQ(info.GetMusicFile(), "theme.mp3");
  EXPECT_FALSE(info.InHouseCourse());  // only 1 means in-house
  EXPECT_EQ(info.SwapSize(), 4096u);
  EXPECT_EQ(info.IsFullSwap(), 0u);
  // The path keeps its case; the extension is matched in any case.
  EXPECT_STREQ(info.GetFileName(), "/Data/Courses/Pines.QCR");
  // Only the extension changes: "/Data/Courses/Pines" stays as written and ".QCR" becomes ".ini".
  EXPECT_EQ(info.GetDefaultsFile(), "/Data/Courses/Pines.ini");

  // Written back to the entry it came from.
  EXPECT_TRUE(info.IsFullSwap(1));
  // A second object has no remembered value, so reading 1 from it proves that the setter reached
  // the registry.
  CourseInfoC again;
  ASSERT_TRUE(again.Init(kCourse));
  EXPECT_EQ(again.IsFullSwap(), 1u);

  // Calling Init again on the same object must pick up the changed value instead of keeping the
  // earlier 2.
  ScratchRegistry::SetDword(HKEY_LOCAL_MACHINE, kCourseKey, "InHouse", 1);
  ASSERT_TRUE(again.Init(kCourse));
  EXPECT_TRUE(again.InHouseCourse());

  // Name is still there, so this failure shows that Filename is required by itself. It also shows
  // that an earlier successful Init does not carry over.
  RegEntry(HKEY_LOCAL_MACHINE, kCourseKey.c_str()).DeleteValue("Filename");
  EXPECT_FALSE(again.Init(kCourse));

  // A library entry needs its name and file only.
  const std::string libraryKey = std::string(kLibrariesKeyPath) + "\\" + ScratchRegistry::GuidText(kCourse);
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, libraryKey, "Name", "Trees");
  LibraryInfoC library;
  EXPECT_FALSE(library.Init(kCourse));
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, libraryKey, "Filename", "/Data/Trees.QCL");
  ASSERT_TRUE(library.Init(kCourse));
  EXPECT_EQ(library.GetDefaultsFile(), "/Data/Trees.ini");
}

TEST(CourseEntries, DefaultsFileValuesAndFallbacks) {
  ScratchRegistry registry;
  // The course file itself is never created. Its path matters only because the defaults file,
  // pines.ini, is derived from it.
  const std::string course = registry.Folder().File("pines.qcr");
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Name", "Pines");
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Filename", course);
  CourseInfoC info;
  ASSERT_TRUE(info.Init(kCourse));
  // No file: every default.
  EXPECT_FALSE(info.IsPanLocked());
  EXPECT_EQ(info.GetHolePanId(3), 0);
  EXPECT_FLOAT_EQ(info.GetSkyDomeScaleX(), 1);
  EXPECT_FLOAT_EQ(info.GetSkyDomeYOffset(), 0);
  EXPECT_EQ(info.GetDefaultSkydome(), 1);
  EXPECT_EQ(info.GetDefaultGreenCond(), 3);
  EXPECT_EQ(info.GetDefaultRoughLength(), 2);
  EXPECT_EQ(info.GetDefaultWindSpeed(), 1);
  // A missing TreeAnimScale gives 36, while the empty one written below gives 1.
  EXPECT_FLOAT_EQ(info.GetTreeBoneScale(), 36);

  // The file appears after Init and Init is not repeated, so the getters must look at the file
  // when called and not keep what they found earlier.
  WriteText(registry.Folder().File("pines.ini"),
            "[PanEditing]\nLockedPan=1\n[HOLE 3]\nHolePanId=4\nPanRotate=90\n[SkyDome]\nScaleX=1.5\n"
            "ScaleZ=2.25\nYOffset=-120\n[Conditions]\nSkydome=3\nGreenCond=1\nWindSpeed=0\nTreeAnimScale=\n");
  EXPECT_TRUE(info.IsPanLocked());
  EXPECT_EQ(info.GetHolePanId(3), 4);
  EXPECT_EQ(info.GetPanRotation(3), 90);
  EXPECT_EQ(info.GetPanRotation(4), 0);
  EXPECT_FLOAT_EQ(info.GetSkyDomeScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(info.GetSkyDomeScaleZ(), 2.25f);
  EXPECT_FLOAT_EQ(info.GetSkyDomeYOffset(), -120);
  EXPECT_EQ(info.GetDefaultSkydome(), 3);
  // RoughLength is absent from the [Conditions] section just written, so its default still applies
  // although the file exists.
  EXPECT_EQ(info.GetDefaultRoughLength(), 2);
  // A stored 0 is a real value and must not turn into the default of 1.
  EXPECT_EQ(info.GetDefaultWindSpeed(), 0);
  EXPECT_FLOAT_EQ(info.GetTreeBoneScale(), 1.0f);  // present but empty
}

TEST(CourseEntries, SwapAndStatisticsPaths) {
  ScratchRegistry registry;
  // The buffer starts as "x" so that an empty result cannot simply be its initial content.
  char buffer[MAX_PATH] = "x";
  EXPECT_STREQ(CourseInfoC::GetSwapPath(buffer, sizeof(buffer)), "");  // neither setting

  // Only the target folder is made here. Creating SwapFiles beneath it is left to GetSwapPath,
  // which the stat call below confirms.
  const std::string target = registry.Folder().File("target");
  ::mkdir(target.c_str(), 0755);
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kProductKeyPath, "LAYV_TARGET", target);
  EXPECT_EQ(std::string(CourseInfoC::GetSwapPath(buffer, sizeof(buffer))), target + "\\SwapFiles");
  struct stat st {};
  EXPECT_EQ(::stat((target + "/SwapFiles").c_str(), &st), 0);  // the folder was made
  RegEntry product(HKEY_LOCAL_MACHINE, kProductKeyPath);
  char stored[MAX_PATH] = {};
  const DWORD size = product.GetValue("SwapFiles", stored, sizeof(stored));
  // "\SwapFiles" is 10 characters, and the terminator makes 11.
  EXPECT_EQ(size, target.size() + 11);  // stored with its terminator
  EXPECT_EQ(std::string(stored), target + "\\SwapFiles");

  CourseInfoC info;
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Name", "Pines");
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, kCourseKey, "Filename", "pines.qcr");
  ASSERT_TRUE(info.Init(kCourse));
  // The swap file is named after the GUID, not after pines.qcr.
  EXPECT_EQ(std::string(info.GetSwapFile(buffer, sizeof(buffer))),
            target + "\\SwapFiles\\" + ScratchRegistry::GuidText(kCourse) + ".swp");
  const std::string stats = CourseInfoC::GetStatsFile(buffer, kCourse);
  EXPECT_NE(stats.find("\\Courses\\" + ScratchRegistry::GuidText(kCourse) + ".sta"), std::string::npos);
  // Eight bytes hold seven characters and the terminator, hence the length of 7.
  char tiny[8];
  EXPECT_EQ(std::strlen(CourseInfoC::GetStatsFile(tiny, kCourse, sizeof(tiny))), 7u);  // cut, terminated
}

TEST(Galleries, ReadFromTheHoleFile) {
  ScratchFolder folder;
  EXPECT_EQ(Turfdex::GalleryInfo::FromFile(7, folder.Path().c_str(), 0, 0), nullptr);  // no file

  WriteText(folder.File("g07.ini"),
            "[GalleryInfo]\nNumSections=2\n"
            "[Section000]\nStartPtX=10\nStartPtZ=-2.5\nEndPtX=20\nLookDirection=1.25\nStartPtWeight=\n"
            "NumRows=12\nRow00Density=0.75\nRow00Spacing=\nRow01Density=\nNumBenches=3\nBenchWidth=\n"
            "[Section001]\nNumRows=1\n");
  // Hole 7 is read from g07.ini, its number padded to two digits. The last two arguments are the X
  // and Z offsets added to the points.
  Turfdex::GalleryInfo* info = Turfdex::GalleryInfo::FromFile(7, folder.Path().c_str(), 100, 50);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->GetNumSections(), 2);
  // Four bytes come first, then 116 for each section: 236 here.
  EXPECT_EQ(info->Size(), 4 + 2 * 116u);
  const Turfdex::GallerySection& s = info->GetSection(0);
  // 10 * 12 + 100 = 220. For Z, -2.5 * 12 + 50 = 20.
  EXPECT_FLOAT_EQ(Val(s.StartPtX), 220);  // feet to inches, then the offset
  EXPECT_FLOAT_EQ(Val(s.StartPtZ), 20);
  EXPECT_FLOAT_EQ(Val(s.EndPtX), 340);
  EXPECT_FLOAT_EQ(Val(s.EndPtZ), 50);     // missing: 0 feet
  EXPECT_FLOAT_EQ(Val(s.LookDirection), 1.25f);
  EXPECT_FLOAT_EQ(Val(s.StartPtWeight), 1.0f);  // present and empty: its own default
  EXPECT_FLOAT_EQ(Val(s.EndPtWeight), 0.0f);    // missing: 0
  EXPECT_EQ(Val(s.NumRows), 8);                 // at most 8 rows
  EXPECT_FLOAT_EQ(Val(s.Rows[0].Density), 0.75f);
  // Row00Spacing is present but empty and gives 23, while Row01Spacing is missing and gives 0.
  EXPECT_FLOAT_EQ(Val(s.Rows[0].Spacing), 23.0f);
  EXPECT_FLOAT_EQ(Val(s.Rows[1].Density), 0.5f);
  EXPECT_FLOAT_EQ(Val(s.Rows[1].Spacing), 0.0f);
  EXPECT_EQ(Val(s.NumBenches), 3);
  EXPECT_FLOAT_EQ(Val(s.BenchWidth), 16.0f);
  EXPECT_FLOAT_EQ(Val(s.BenchSpacing), 0.0f);
  EXPECT_EQ(Val(info->GetSection(1).NumRows), 1);
  Turfdex::GalleryInfo::Free(info);

  // Zero sections is a valid file and yields a block of four bytes. A negative or huge count
  // yields null.
  const struct {
    const char* count;
    bool read;
  } counts[] = {{"0", true}, {"-3", false}, {"99999999", false}};
  for (const auto& c : counts) {
    WriteText(folder.File("g01.ini"), std::string("[GalleryInfo]\nNumSections=") + c.count + "\n");
    Turfdex::GalleryInfo* g = Turfdex::GalleryInfo::FromFile(1, folder.Path().c_str(), 0, 0);
    EXPECT_EQ(g != nullptr, c.read) << c.count;
    if (g != nullptr) {
      EXPECT_EQ(g->GetNumSections(), 0);
      EXPECT_EQ(g->Size(), 4u);
    }
    // Also reached with null for the refused counts, so Free has to accept null.
    Turfdex::GalleryInfo::Free(g);
  }
}

}  // namespace
