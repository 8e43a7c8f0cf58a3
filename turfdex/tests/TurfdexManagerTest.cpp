// The course data manager over a course written with library references: opening and
// approval, textures and aliases, objects by size, trees and digests.
#include <gtest/gtest.h>

#include <string>

#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/course/TurfdexManager.h"

namespace {

// Each container has its own GUID, since libraries and the course are registered under it and the
// course refers to its libraries by it.
const GUID kCourseGuid = {0xC0FFEE00, 0x1, 0x2, {1, 1, 1, 1, 1, 1, 1, 1}};
const GUID kTreesGuid = {0x7EE5, 0x3, 0x4, {2, 2, 2, 2, 2, 2, 2, 2}};
const GUID kGroundGuid = {0x6A0D, 0x5, 0x6, {3, 3, 3, 3, 3, 3, 3, 3}};

// Answers each approval request from its flag and counts the requests, so a test can tell how far
// Init got as well as what it returned. By default it approves everything.
class RecordingChecker : public CourseChecker {
 public:
  bool allowCourse = true;
  bool allowLibraries = true;
  int courses = 0;
  int libraries = 0;
  bool ApproveLibrary(const LibraryInfoC&) override {
    ++libraries;
    return allowLibraries;
  }
  bool ApproveCourse(const CourseInfoC&) override {
    ++courses;
    return allowCourse;
  }
};

class TurfdexManagerTest : public ::testing::Test {
 protected:
  // Registers both libraries but only fills in the course. RegisterCourse writes it later, so a
  // test can replace the course or register it under another GUID first.
  void SetUp() override {
    // Library 0: ground textures with two variants of the fairway.
    LibraryWriter ground;
    ground.SetName("Ground");
    ground.SetGuid(kGroundGuid);
    ground.AddTexture(TerrainTexture("fairway.dds", 1, 0, 0xF0));
    ground.AddTexture(TerrainTexture("water.dds", 64, tagTerrainInfoSection::kWaterBit, 0xF1));
    // The course doesn't list the two numbered variants, so the manager appends them as aliases
    // after its three textures: fairway(1) becomes id 3 and fairway(2) id 4.
    ground.AddTexture(TerrainTexture("fairway(1).dds", 1, 0, 0xF2));
    ground.AddTexture(TerrainTexture("fairway(2).dds", 1, 0, 0xF3));
    Register(ground, "ground.qcl");

    // Library 1: a tree with small and large models.
    LibraryWriter trees;
    trees.SetName("Trees");
    trees.SetGuid(kTreesGuid);
    trees.AddTexture(TerrainTexture("bark.dds", 0, 0x80, 0xB0));
    for (int i = 0; i < 2; ++i) {
      ObjectItem o;
      o.small = SquareObject(i == 0 ? "oak small" : "pine small", 1, 0);
      o.large = SquareObject(i == 0 ? "oak large" : "pine large", 2, 0);
      trees.AddObject(o);
    }
    Register(trees, "trees.qcl");

    // The course: textures and objects from the libraries, one placed hole.
    course.SetName("Pines");
    course.SetGuid(kCourseGuid);
    course.SetVersion(6);
    course.SetLayvaneFlag(true);
    course.AddLibraryReference(kGroundGuid, "Ground");
    course.AddLibraryReference(kTreesGuid, "Trees");
    // The order here sets the course's texture ids: fairway 0, water 1, bark 2. The tests below
    // rely on these numbers.
    const struct {
      int library;
      DWORD item;
    } textures[] = {{0, 0}, {0, 1}, {1, 0}};
    for (const auto& t : textures) {
      TextureItem item;
      item.ref = LibraryRef{t.library, t.item};
      course.AddTexture(item);
    }
    // Mixes sources on purpose: the large model and the tree come from item 1 of library 1, the
    // pine, while the medium model is stored in the course itself.
    ObjectItem placed;
    placed.largeRef = LibraryRef{1, 1};
    placed.treeRef = LibraryRef{1, 1};
    placed.medium = SquareObject("own medium", 1, 0);
    course.AddObject(placed);
    // This hole has a zero value and doesn't count as placed. The next one, with 3 and 4, is what
    // lets Init succeed.
    course.AddHole(0, 5);
    course.AddHole(3, 4);
  }

  void Register(const LibraryWriter& w, const char* file) { RegisterContainer(registry, w, file, kLibrariesKeyPath); }

  // Writes the course to the same path every time, replacing the earlier file, and registers it
  // under the given GUID, which may differ from the one in the file. It uses EXPECT because
  // gtest's ASSERT macros can't be used in a function that returns a value.
  CourseInfoC RegisterCourse(const GUID& registered) {
    const std::string path = registry.Folder().File("pines.qcr");
    std::string error;
    EXPECT_TRUE(course.Write(path, &error)) << error;
    const std::string key = std::string(kCoursesKeyPath) + "\\" + ScratchRegistry::GuidText(registered);
    ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Name", "Pines");
    ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "Filename", path);
    CourseInfoC info;
    EXPECT_TRUE(info.Init(registered));
    return info;
  }

  ScratchRegistry registry;
  LibraryWriter course;
};

TEST_F(TurfdexManagerTest, OpensTheCourseWithItsLibraries) {
  const CourseInfoC info = RegisterCourse(kCourseGuid);
  RecordingChecker checker;
  TurfdexManager manager(&checker);
  ASSERT_TRUE(manager.Init(info, true)) << manager.LastError();
  EXPECT_EQ(checker.courses, 1);
  EXPECT_EQ(checker.libraries, 2);
  EXPECT_TRUE(manager.IsCompressed());
  EXPECT_FALSE(manager.HasSkirtProps());
  EXPECT_TRUE(manager.IsLayvaneCourse());
  EXPECT_EQ(manager.GetNumTextures(), 3);
  EXPECT_EQ(manager.GetLibraryCount(), 2);
  EXPECT_EQ(manager.GetLibrary(32), nullptr);
  EXPECT_EQ(manager.GetLibrary(-1), nullptr);
  EXPECT_STREQ(manager.GetLibrary(1)->GetName(), "Trees");
  int count = 0;
  EXPECT_EQ(manager.GetLibGUIDS(&count)[1], kTreesGuid);
  EXPECT_EQ(count, 2);
  // The string comparison ends at the first terminator, so this checks the name of library 0 only.
  EXPECT_STREQ(manager.GetLibNames(&count), "Ground");

  // Textures through the libraries, then the aliases after the course's own ids.
  EXPECT_EQ(manager.GetTexture(0)[4], 0xF0);
  // Byte 4 carries the last value given to TerrainTexture, which differs for every texture, so it
  // shows which one was returned.
  EXPECT_EQ(manager.GetTexture(2)[4], 0xB0);
  EXPECT_EQ(manager.GetAliasCount(), 2);
  EXPECT_EQ(manager.GetTexture(3)[4], 0xF2);
  EXPECT_EQ(manager.GetTexture(4)[4], 0xF3);  // the course's count plus 1: the second alias
  EXPECT_EQ(manager.GetTexture(9)[4], 0xF0);  // neither: course texture 0
  EXPECT_STREQ(manager.GetTextureNameFromId(1), "water.dds");
  EXPECT_EQ(manager.GetTextureIdFromName("WATER.DDS"), 1);
  EXPECT_EQ(manager.GetTextureIdFromName("lava.dds"), -1);
  // The folder, the extension and the case are ignored, so Bark.bmp finds bark.dds at id 2. An
  // unknown path gives texture 0, whereas an unknown name above gives -1.
  EXPECT_EQ(manager.TextureIdFromFilePath("c:\\art\\Bark.bmp"), 2);
  EXPECT_EQ(manager.TextureIdFromFilePath("/art/none.png"), 0);
  EXPECT_TRUE(manager.IsWaterTexture(1));
  EXPECT_FALSE(manager.IsWaterTexture(0));
  EXPECT_EQ(manager.GetRenderProps(2), 0x80u);

  int index = 0;
  // The first argument is matched with the second value given to TerrainTexture, not with a
  // texture id: 1 finds fairway (id 0, stored in index), while water carries 64. Variant 2 of
  // fairway is then alias id 4. No texture carries 0x4000, so both results are -1.
  EXPECT_EQ(manager.RemapTexture(1, 2, &index), 4);  // fairway(2).dds
  EXPECT_EQ(index, 0);
  EXPECT_EQ(manager.RemapTexture(1, 7, &index), 0);  // no such variant: the texture itself
  EXPECT_EQ(manager.RemapTexture(0x4000, 1, &index), -1);
  EXPECT_EQ(index, -1);

  // Objects: large and small from the library, medium from the course itself.
  EXPECT_STREQ(manager.GetLargeObject(0)->Name(), "pine large");
  EXPECT_STREQ(manager.GetSmallObject(5)->Name(), "pine small");  // past the count: the last
  EXPECT_STREQ(manager.GetMediumObject(0)->Name(), "own medium");
  EXPECT_EQ(manager.Get3DObjectBySize(0, 9), nullptr);
  GUID guid{};
  int item = -1;
  // The answer follows the object's treeRef, {1, 1}: the GUID of library 1 and item 1 in it.
  // Object 1 doesn't exist, so the later call fails.
  ASSERT_TRUE(manager.GetTreeLibraryInfo(0, &guid, &item));
  EXPECT_EQ(guid, kTreesGuid);
  EXPECT_EQ(item, 1);
  EXPECT_FALSE(manager.GetTreeLibraryInfo(1, &guid, &item));

  // Trees: a missing level falls back to the nearest lower one.
  auto mesh = std::make_unique<TreeSkinnedMeshC>(&manager, true);
  // Keeps a plain pointer for the comparisons, because SetTreeMesh takes over the ownership and
  // leaves the unique_ptr empty.
  TreeSkinnedMeshC* mesh1 = mesh.get();
  EXPECT_EQ(manager.GetTreeMesh(0, 1), nullptr);
  manager.SetTreeMesh(0, 1, std::move(mesh), 0.5f);
  // Only level 1 is set. Level 2 falls back to it, level 0 has nothing below it, and level 4 gives
  // null instead of falling back.
  EXPECT_EQ(manager.GetTreeMesh(0, 2), mesh1);
  EXPECT_EQ(manager.GetTreeMesh(0, 0), nullptr);
  EXPECT_EQ(manager.GetTreeMesh(0, 4), nullptr);
  EXPECT_FLOAT_EQ(manager.GetTreeScale(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(manager.GetTreeScale(0, 7), 1.0f);
}

TEST_F(TurfdexManagerTest, RefusalsAndMismatches) {
  const CourseInfoC info = RegisterCourse(kCourseGuid);
  {
    RecordingChecker checker;
    checker.allowCourse = false;
    TurfdexManager manager(&checker);
    EXPECT_FALSE(manager.Init(info, true));
    EXPECT_EQ(checker.libraries, 0);  // refused before anything was opened
    EXPECT_EQ(manager.Header(), nullptr);
  }
  {
    RecordingChecker checker;
    checker.allowLibraries = false;
    TurfdexManager manager(&checker);
    EXPECT_FALSE(manager.Init(info, false));
    EXPECT_EQ(manager.GetLibraryCount(), 0);
    // By path nothing is approved, and the earlier course's entry is gone.
    EXPECT_TRUE(manager.Init(registry.Folder().File("pines.qcr").c_str(), true)) << manager.LastError();
    EXPECT_EQ(manager.GetLibraryCount(), 2);
    EXPECT_EQ(manager.GetCourseInfo(), nullptr);
  }
  {
    // Registered under another GUID than the file carries.
    const GUID other = {0xBAD, 0, 0, {0, 0, 0, 0, 0, 0, 0, 9}};
    // Rewrites the same file with the same contents, so info from the start of the test still
    // describes it.
    const CourseInfoC wrong = RegisterCourse(other);
    TurfdexManager manager;
    EXPECT_FALSE(manager.Init(wrong, true));
  }
  {
    // A library that is not registered fails the course.
    RegEntry(HKEY_LOCAL_MACHINE, kLibrariesKeyPath).DeleteKey(ScratchRegistry::GuidText(kTreesGuid).c_str());
    // The key stays deleted for the rest of this test, so this block has to come last. SetUp
    // registers the library again for the next test.
    TurfdexManager manager;
    EXPECT_FALSE(manager.Init(info, true));
    EXPECT_FALSE(manager.Init(registry.Folder().File("pines.qcr").c_str(), true));
  }
}

TEST_F(TurfdexManagerTest, PlacedHolesAndDigests) {
  CourseInfoC info = RegisterCourse(kCourseGuid);
  DWORD courseDigest = 0, librariesDigest = 0;
  ASSERT_TRUE(TurfdexManager::GetCRC(kCourseGuid, &courseDigest, &librariesDigest));
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(info, true));
  EXPECT_EQ(courseDigest, manager.ComputeCRC());
  // The libraries' digest is a CRC over the digests of the single libraries in the course's order,
  // so swapping two references would change it.
  const DWORD digests[2] = {manager.GetLibrary(0)->ComputeCRC(), manager.GetLibrary(1)->ComputeCRC()};
  EXPECT_EQ(librariesDigest, CrcC::MakeCRC(digests, sizeof(digests)));
  EXPECT_FALSE(TurfdexManager::GetCRC(GUID{0x99, 0, 0, {}}, &courseDigest, &librariesDigest));

  // Without a hole placed on both values the course opens but Init answers false.
  course = LibraryWriter();
  // The new writer has no library references or textures, but keeps the GUID so that the file
  // still matches its registration.
  course.SetGuid(kCourseGuid);
  course.AddHole(0, 5);
  info = RegisterCourse(kCourseGuid);
  TurfdexManager unplaced;
  EXPECT_FALSE(unplaced.Init(info, true));
  EXPECT_NE(unplaced.Header(), nullptr);
  // Opening by path doesn't require a placed hole, so the same file succeeds here.
  TurfdexManager byPath;
  EXPECT_TRUE(byPath.Init(registry.Folder().File("pines.qcr").c_str(), false));
}

}  // namespace
