// The layouts of a compiled course that the container leaves open (patches, positions,
// lights): written by the course writer, read back through the course data manager, and
// damaged records refused with a reason.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "turfdex/course/TurfdexManager.h"
#include "turfdex/testsupport/LayoutCourse.h"
#include "turfdex/writer/CourseWriter.h"

using namespace course_layout;

namespace {

// Builds a course with known patches, positions and lights, and checks that TurfdexManager reads
// back what the writer stored. The second test takes the same course as bytes, overwrites one
// field per case and expects the matching getter to refuse it and leave a reason in LastError.
// Locate supplies the file offsets those overwrites are based on, so both tests depend on the
// contents that LayoutCourse gives the course.
void ExpectSamePoints(const std::vector<D3DVECTOR>& a, const std::vector<D3DVECTOR>& b) {
  // Fatal, because the loop indexes b by the size of a. The assertion leaves only this helper, and
  // the calling test carries on.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].y, b[i].y);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

TEST(CourseLayoutTest, WhatIsWrittenComesBackThroughTheManager) {
  ScratchFolder folder;
  const std::string path = folder.File("layout.qcr");
  std::string error;
  ASSERT_TRUE(LayoutCourse().Write(path, &error)) << error;
  TurfdexManager manager;
  ASSERT_TRUE(manager.Init(path.c_str(), false));
  // The qualified name selects the GetCRC of MappedCourseC itself. Its value must match a CRC
  // computed afresh from the opened course.
  EXPECT_EQ(manager.MappedCourseC::GetCRC(), manager.ComputeCRC());
  ASSERT_EQ(manager.PatchCount(), 1);

  PatchView view;
  ASSERT_TRUE(manager.GetPatchView(0, &view)) << manager.LastError();
  EXPECT_EQ(view.record->U16(kPatchColumn), 3);
  EXPECT_EQ(view.record->U16(kPatchRow), 4);
  // U32 returns the field unsigned, and the cast to LONG restores the sign. The Y origin below
  // needs this: -2 is read as 0xFFFFFFFE.
  EXPECT_EQ(LONG(view.record->U32(kPatchOriginX)), 12000);
  EXPECT_EQ(view.record->U32(kPatchFlags), kPatchHoldsWater);
  EXPECT_EQ(view.record->U16(kPatchPoints), 6);
  EXPECT_EQ(view.record->U32(kPatchTriangles), 2u);
  EXPECT_EQ(PatchFloat(*view.record, kPatchLowestY), -2.0f);
  EXPECT_EQ(PatchFloat(*view.record, kPatchHighestY), -1.0f);
  EXPECT_EQ(LONG(view.record->U32(kPatchOriginY)), -2);
  ASSERT_NE(view.terrain, nullptr);
  EXPECT_EQ(Val(view.terrain->numGroups), 2);
  EXPECT_EQ(Val(view.terrain->Group(1).texture), 1);
  EXPECT_EQ(Val(view.terrain->GetPoints(1)[2].x), 20.0f);
  ASSERT_EQ(view.numTrees, 2);
  // Copying the record into a local with memcpy avoids relying on how it is aligned inside the
  // block.
  TreeRecord tree;
  std::memcpy(&tree, &view.trees[1], sizeof(tree));
  EXPECT_EQ(Val(tree.height), 300.0f);
  EXPECT_EQ(Val(tree.angle), -1.0f);
  ASSERT_EQ(view.numStructures, 1);
  StructureRecord structure;
  std::memcpy(&structure, &view.structures[0], sizeof(structure));
  EXPECT_EQ(Val(structure.flags), kRecordPlacedFlag);
  EXPECT_EQ(Val(structure.scale), 1.5f);

  Positions read;
  ASSERT_TRUE(manager.GetPositions(&read)) << manager.LastError();
  // Calling LayoutPositions again supplies the expected lists, so it must return the same values
  // that LayoutCourse wrote.
  const Positions written = LayoutPositions();
  EXPECT_EQ(read.values.par, 72.0f);
  EXPECT_EQ(read.values.velocity, 1.5f);
  // Fatal, since holes[0] and holes[5] are indexed below.
  ASSERT_EQ(read.holes.size(), size_t(kNumHoles));
  const HoleData& hole = read.holes[0];
  EXPECT_EQ(hole.par, 4);
  EXPECT_EQ(hole.handicap, 7);
  // 0x1F has five bits set, matching the five tees, the last of which is tees[4].
  EXPECT_EQ(hole.teeMask, 0x1F);
  EXPECT_EQ(hole.tees[4].x, 4.0f);
  ExpectSamePoints(hole.pivots, written.holes[0].pivots);
  ExpectSamePoints(hole.pins, written.holes[0].pins);
  ASSERT_EQ(hole.outOfBounds.size(), 1u);
  EXPECT_EQ(hole.outOfBounds[0].line, 3);
  ExpectSamePoints(hole.outOfBounds[0].points, written.holes[0].outOfBounds[0].points);
  ASSERT_EQ(hole.galleries.size(), 2u);
  // Compares the whole section byte for byte, so a change in a field not named here is noticed
  // too.
  EXPECT_EQ(std::memcmp(&hole.galleries[1], &written.holes[0].galleries[1], sizeof(Turfdex::GallerySection)), 0);
  // A hole without pins still has its place in the list, with an empty vector.
  EXPECT_TRUE(read.holes[5].pins.empty());
  ASSERT_EQ(read.hazards.size(), 1u);
  EXPECT_EQ(read.hazards[0].index, 2);
  ExpectSamePoints(read.hazards[0].points, written.hazards[0].points);
  ASSERT_EQ(read.sounds.size(), 1u);
  EXPECT_TRUE(read.sounds[0].loops);
  EXPECT_EQ(read.sounds[0].radius, 300.0f);
  EXPECT_EQ(read.sounds[0].frequency, 55.0f);

  std::vector<StoredLight> lights;
  ASSERT_TRUE(manager.GetLights(&lights));
  ASSERT_EQ(lights.size(), 2u);
  EXPECT_EQ(Val(lights[0].y), -1.0f);
  EXPECT_EQ(Val(lights[1].kind), DWORD(kLightAmbient));
}

// Where the parts of the built file lie.
struct Places {
  size_t positions = 0;  // the position information
  size_t patch = 0;      // the patch record
  size_t block = 0;      // the patch's data block
  size_t lights = 0;     // the light record
};

// Follows the offsets in the course head and returns positions counted from the start of the file.
// It checks no bounds, so it is meant for an undamaged file with at least one patch and one
// generic data descriptor.
Places Locate(const Bytes& file) {
  Places at;
  tagCourse head;
  std::memcpy(&head, file.data(), sizeof(head));
  at.positions = head.courseInfoOffset;
  // The patch table's start is also the first patch record, the only one this course has.
  at.patch = head.patchTableOffset;
  tagPatch patch;
  std::memcpy(&patch, file.data() + at.patch, sizeof(patch));
  at.block = patch.data.location;
  // The light record is found through the first descriptor of the generic data table, so it has to
  // be the first item there.
  tagDescriptor d;
  std::memcpy(&d, file.data() + head.descTables[kTableGenericData], sizeof(d));
  at.lights = d.location;
  return at;
}

TEST(CourseLayoutTest, DamagedRecordsAreRefusedWithAReason) {
  // Stays unchanged throughout: offsets are measured in it and each case damages a copy.
  const Bytes good = LayoutCourse().Build();
  const Places at = Locate(good);
  DWORD firstHole = 0;
  std::memcpy(&firstHole, good.data() + at.positions + offsetof(CourseInfoHeader2, holeOffsets), 4);
  // The stored hole offset counts from the start of the position information, so that start is
  // added to get a file position.
  const size_t hole = at.positions + firstHole;
  tagPatch record;
  std::memcpy(&record, good.data() + at.patch, sizeof(record));
  // Offsets in a patch record count from the patch's data block, not from the start of the file.
  const size_t trees = at.block + record.U32(kPatchTreeRecords);
  const size_t terrain = at.block + record.U32(kPatchTerrain);

  // Tells the loop which getter must refuse the damage, and whether Init may already do so.
  enum Part { kPatch, kPositions, kLights };
  const struct {
    const char* what;
    Part part;
    // Each function overwrites a field in place, so the file keeps its length. For the tree
    // height, 0x7FC00000 is the bit pattern of a float NaN.
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"patch marker", kPatch, [&](Bytes& b) { PutAt<DWORD>(b, at.patch + kPatchMarker, 7); }},
      {"patch block magic", kPatch, [&](Bytes& b) { PutAt<DWORD>(b, at.block, 0); }},
      {"tree names no object", kPatch, [&](Bytes& b) { PutAt<WORD>(b, trees, 5); }},
      {"tree count past the block", kPatch, [&](Bytes& b) { PutAt<WORD>(b, at.patch + kPatchTrees, 0xFFFF); }},
      {"tree height not a number", kPatch,
       [&](Bytes& b) { PutAt<DWORD>(b, trees + offsetof(TreeRecord, height), 0x7FC00000u); }},
      {"terrain offset past the block", kPatch, [&](Bytes& b) { PutAt<DWORD>(b, at.patch + kPatchTerrain, 0xFFFFFF); }},
      {"group count differs", kPatch, [&](Bytes& b) { PutAt<WORD>(b, at.patch + kPatchGroups, 1); }},
      {"group wears no course texture", kPatch,
       [&](Bytes& b) { PutAt<LONG>(b, terrain + 61 + 20, 9); }},
      {"tee mask and tee count differ", kPositions, [&](Bytes& b) { PutAt<SHORT>(b, hole + 6, 3); }},
      {"pins past the header block", kPositions, [&](Bytes& b) { PutAt<SHORT>(b, hole + 10, 0x7FFF); }},
      {"negative pivot count", kPositions, [&](Bytes& b) { PutAt<SHORT>(b, hole + 8, -1); }},
      {"gallery count past the block", kPositions, [&](Bytes& b) { PutAt<SHORT>(b, hole + 14, -30000); }},
      {"hole offset past the block", kPositions,
       [&](Bytes& b) { PutAt<DWORD>(b, at.positions + offsetof(CourseInfoHeader2, holeOffsets), 0x7FFFFFF0u); }},
      {"hazard entries past the block", kPositions,
       [&](Bytes& b) { PutAt<SHORT>(b, at.positions + offsetof(CourseInfoHeader2, numList1), 2000); }},
      {"light count past the record", kLights, [&](Bytes& b) { PutAt<DWORD>(b, at.lights + 4, 15); }},
      {"light magic", kLights, [&](Bytes& b) { PutAt<DWORD>(b, at.lights, 1); }},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy means each case carries a single kind of damage, so a refusal can be traced to
    // it.
    Bytes bad = good;
    c.damage(bad);
    const std::string path = folder.File("bad.qcr");
    WriteBytes(path, bad);
    // Declared inside the loop, so the manager is destroyed before the next pass rewrites bad.qcr.
    TurfdexManager manager;
    // Damage inside the position information may already fail the open's checks; either
    // way it must not be taken for a course.
    if (!manager.Init(path.c_str(), false)) {
      // Damage to a patch must not stop the course from opening; it has to be caught later, when
      // GetPatchView asks for that patch.
      EXPECT_NE(c.part, kPatch);
      continue;
    }
    // These are declared ahead of the switch because C++ does not allow a jump to a case label
    // past an initialised variable in the same scope.
    PatchView view;
    Positions positions;
    std::vector<StoredLight> lights;
    // Only the getter for the damaged part is called, so the reason checked afterwards belongs to
    // that refusal.
    switch (c.part) {
      case kPatch: EXPECT_FALSE(manager.GetPatchView(0, &view)); break;
      case kPositions: EXPECT_FALSE(manager.GetPositions(&positions)); break;
      case kLights: EXPECT_FALSE(manager.GetLights(&lights)); break;
    }
    EXPECT_FALSE(manager.LastError().empty());
  }
}

}  // namespace
