// The course document's hole positions: in the course file (an empty record keeps the file's
// bytes, a filled one comes back byte for byte, a damaged one is refused), seated on the
// ground after a load, carried as one hole by layout shape files, and the document's other
// hole and terrain-selection answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/CourseFileBytes.h"
#include "editor/tests/EditorTestHome.h"
#include "model/objects/CObjectManager.h"
#include "model/services/FileVersion.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"

namespace fs = std::filesystem;

namespace {

using namespace coursefile;

// Hole 3 (index 2) complete with an out-of-bounds line and a gallery, hole 5 with a pin only,
// and a driving range with one practice pin; every placed position at height y.
void FillHoles(CCoursePositionInfo& info, float y) {
  info.m_tees[CCoursePositionInfo::kTournament][2] = D3DVECTOR(1000.0f, y, 1000.0f);
  info.m_tees[CCoursePositionInfo::kMiddle][2] = D3DVECTOR(1100.0f, y, 1050.0f);
  info.m_shotPaths[2].Add(D3DVECTOR(1200.0f, y, 3000.0f));
  info.m_shotPaths[2].Add(D3DVECTOR(1500.0f, y, 5000.0f));
  info.m_pins[2].Add(D3DVECTOR(1600.0f, y, 5400.0f));
  CPositionList line;
  line.Add(D3DVECTOR(500.0f, y, 500.0f));
  line.Add(D3DVECTOR(500.0f, y, 6000.0f));
  info.m_outOfBounds[2].Add(line);
  info.m_galleries[2].Add(line);
  info.m_galleryDensities[2].push_back(75.0f);
  info.m_pins[4].Add(D3DVECTOR(4000.0f, y, 4000.0f));
  info.m_rangePosition1 = D3DVECTOR(2000.0f, y, 2000.0f);
  info.m_rangePosition2 = D3DVECTOR(2000.0f, y, 6000.0f);
  info.m_practicePins.Add(D3DVECTOR(3000.0f, y, 3000.0f));
}

// One land shape and the filled holes, for the layout shape files.
void GiveShapeAndHoles(CLayvaneDoc& doc) {
  CAreaShape shape;
  for (auto [x, z] : {std::pair{1000.0f, 1000.0f}, {4000.0f, 1000.0f}, {2000.0f, 3000.0f}}) shape.Add(CShapePoint(x, z));
  doc.m_landShapes.Add(shape);
  FillHoles(*doc.GetPositionInfo(), 12000.0f);
}

// A course with the sample header and the filled holes, every position at the height where no
// terrain is.
Bytes CourseWithHoles() {
  return Stored([](CArchive& ar) {
    WriteCourseFileStart(ar, SampleHeader());
    CourseFileObjects objects;
    FillHoles(*objects.positions, 12000.0f);
    CourseFileBody body = objects.Body();
    SerializeCourseBody(ar, body);
  });
}

// Where the hole item starts in a course file of the sample header and an empty terrain.
size_t HoleItemOffset() {
  return Stored([](CArchive& ar) {
           WriteCourseFileStart(ar, SampleHeader());
           CourseFileObjects objects;
           objects.terrain->Serialize(ar);
           objects.objects->Serialize(ar);
         })
      .size();
}

TEST(CourseHoles, AnEmptyRecordIsStoredAsZerosAndKeepsTheFilesBytes) {
  // Five tee sets of 18 and four practice positions, then per hole five zero counts (shot
  // path, pins, out-of-bounds lines, galleries, densities), then the practice pins' count.
  const Bytes zeros((5 * 18 + 4) * 12 + 18 * 5 * 2 + 2, 0);
  const Bytes expected = Stored([&](CArchive& ar) {
    WriteCourseFileStart(ar, SampleHeader());
    CourseFileObjects objects;
    objects.terrain->Serialize(ar);
    objects.objects->Serialize(ar);
    ar.Write(zeros.data(), static_cast<UINT>(zeros.size()));
    objects.landShapes->Serialize(ar);
    objects.paths->Serialize(ar);
    objects.hazards->Serialize(ar);
    objects.sounds->Serialize(ar);
    objects.perimeter->Serialize(ar);
  });
  EXPECT_EQ(EmptyCourse(), expected);
}

TEST(CourseHoles, FilledRecordComesBackThroughTheDocumentByteForByte) {
  EditorTestFolder folder;
  const fs::path first = folder.Path() / "holes.lyc";
  const fs::path second = folder.Path() / "again.lyc";
  const Bytes bytes = CourseWithHoles();
  WriteBytes(first, bytes);
  CLayvaneDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(first.c_str()));
  const CCoursePositionInfo& info = *doc.GetPositionInfo();
  EXPECT_TRUE(info.IsHoleComplete(2));
  EXPECT_EQ(info.m_shotPaths[2].GetCount(), 2);
  EXPECT_EQ(info.m_outOfBounds[2].GetCount(), 1);
  ASSERT_EQ(info.m_galleryDensities[2].size(), 1u);
  EXPECT_EQ(info.m_galleryDensities[2][0], 75.0f);
  EXPECT_TRUE(info.HasPins(4));
  EXPECT_TRUE(info.HasDrivingRange());
  EXPECT_TRUE(doc.HasHoleLayout());
  ASSERT_TRUE(doc.OnSaveDocument(second.c_str()));
  EXPECT_EQ(ReadBytes(second), bytes);

  // A new course starts without them.
  doc.DeleteContents();
  EXPECT_FALSE(doc.HasHoleLayout());
  EXPECT_EQ(doc.GetPositionInfo()->m_outOfBounds[2].GetCount(), 0);
}

TEST(CourseHoles, DamagedRecordsAreRefusedWithTheirReason) {
  const Bytes good = CourseWithHoles();
  std::string error;
  ASSERT_TRUE(ReadCourseFileBytes(good.data(), good.size(), &error)) << error;
  const size_t at = HoleItemOffset();
  // Every cut inside the hole item and after it.
  for (size_t size = at; size < good.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(ReadCourseFileBytes(good.data(), size, &error));
  }
  // Counts the file cannot hold: the shot paths of hole 1 (empty) and of hole 3.
  const size_t firstCounts = at + (5 * 18 + 4) * 12;
  for (size_t offset : {firstCounts, firstCounts + 2 * 5 * 2}) {
    SCOPED_TRACE(offset);
    Bytes bad = good;
    bad[offset] = 0xFF;
    bad[offset + 1] = 0x7F;
    error.clear();
    EXPECT_FALSE(ReadCourseFileBytes(bad.data(), bad.size(), &error));
    EXPECT_FALSE(error.empty());
  }

  // The document refuses it and leaves the file as it was.
  EditorTestFolder folder;
  const fs::path path = folder.Path() / "cut.lyc";
  const Bytes cut(good.begin(), good.begin() + static_cast<long>(at + 700));
  WriteBytes(path, cut);
  ClearRecordedMessageBoxes();
  CLayvaneDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
  EXPECT_FALSE(RecordedMessageBoxes().empty());
  EXPECT_EQ(ReadBytes(path), cut);
  EXPECT_FALSE(doc.HasHoleLayout());
}

TEST(CourseHoles, SeatingPutsPlacedPositionsOnTheGroundAndLeavesUnplacedOnesAtZero) {
  CLayvaneDoc doc;
  doc.m_nWidth = doc.m_nLength = 7200;
  TerrainVertexList vertices;
  const int edge = MakeNewCourseVertices(7200, 7200, vertices);
  for (TerrainVertex& v : vertices) v.y = 1000.0f + 0.01f * v.x + 0.02f * v.z;
  TerrainBreakline outline;
  for (int i = 0; i < edge; ++i) outline.indices.push_back(static_cast<WORD>(i));
  outline.indices.push_back(0);
  ASSERT_TRUE(doc.m_pTerrain->CreateFromOutline(GUID{}, 0, vertices, outline, nullptr, nullptr));
  CCoursePositionInfo& info = *doc.GetPositionInfo();
  FillHoles(info, 5.0f);
  doc.SeatOnTerrain();

  auto ground = [](const D3DVECTOR& p) { return 1000.0f + 0.01f * p.x + 0.02f * p.z; };
  std::vector<const D3DVECTOR*> placed = {&info.m_tees[CCoursePositionInfo::kTournament][2],
                                          &info.m_tees[CCoursePositionInfo::kMiddle][2],
                                          info.m_shotPaths[2].GetAt(1),
                                          info.m_pins[2].GetAt(0),
                                          info.m_outOfBounds[2].GetAt(0)->GetAt(1),
                                          info.m_galleries[2].GetAt(0)->GetAt(0),
                                          &info.m_rangePosition2,
                                          info.m_practicePins.GetAt(0)};
  for (const D3DVECTOR* p : placed) {
    SCOPED_TRACE(p->x);
    EXPECT_NEAR(p->y, ground(*p), 0.5f);
  }
  // What was never placed keeps its zeros, so that the course is stored as it was read.
  for (const D3DVECTOR* p : {&info.m_tees[CCoursePositionInfo::kPro][2], &info.m_tees[0][0], &info.m_chippingArea})
    EXPECT_EQ(p->y, 0.0f);
  // Outside the course there is no ground: the height where none is.
  info.m_pins[7].Add(D3DVECTOR(9000.0f, 5.0f, 9000.0f));
  doc.SeatOnTerrain();
  EXPECT_EQ(info.m_pins[7].GetAt(0)->y, 12000.0f);
}

TEST(CourseHoles, LayoutShapeFilesCarryTheChosenHoleAsHoleOne) {
  EditorTestFolder folder;
  CLayvaneDoc doc;
  GiveShapeAndHoles(doc);
  const fs::path withHole = folder.Path() / "hole.lsf";
  const fs::path without = folder.Path() / "plain.lsf";
  ASSERT_TRUE(doc.WriteLayoutShapes(withHole.c_str(), 2));
  ASSERT_TRUE(doc.WriteLayoutShapes(without.c_str()));
  EXPECT_FALSE(doc.WriteLayoutShapes((folder.Path() / "bad.lsf").c_str(), 18));

  // An earlier course's version read last does not change how the file is read.
  g_fCourseFileVersion = 1.12f;
  CLayvaneDoc other;
  CCoursePositionInfo record;
  record.m_pins[9].Add(D3DVECTOR(1.0f, 2.0f, 3.0f));
  other.LoadLayoutShapes(withHole.c_str(), &record);
  EXPECT_EQ(g_fCourseFileVersion, 1.12f);
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  EXPECT_EQ(other.GetLandShapeCount(), 1);
  const CCoursePositionInfo& source = *doc.GetPositionInfo();
  EXPECT_TRUE(record.IsHoleComplete(0));
  for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s) {
    EXPECT_EQ(record.m_tees[s][0].x, source.m_tees[s][2].x);
    EXPECT_EQ(record.m_tees[s][0].z, source.m_tees[s][2].z);
  }
  EXPECT_EQ(record.m_shotPaths[0].GetCount(), 2);
  EXPECT_EQ(record.m_pins[0].GetCount(), 1);
  // Only the tees, the shot path and the pins travel; the record is replaced whole.
  EXPECT_TRUE(record.m_outOfBounds[0].IsEmpty());
  EXPECT_FALSE(record.HasPins(9));
  EXPECT_FALSE(record.HasDrivingRange());

  // A file without a hole, read as one with a hole, is refused and changes nothing.
  bool thrown = false;
  try {
    other.LoadLayoutShapes(without.c_str(), &record);
  } catch (CException* e) {
    e->Delete();
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(record.IsHoleComplete(0));
  EXPECT_EQ(other.GetLandShapeCount(), 1);
}

TEST(CourseHoles, ExportOfACompleteHoleAsksNothingAndWritesIt) {
  EditorTestFolder folder;
  CLayvaneDoc doc;
  GiveShapeAndHoles(doc);
  const fs::path target = folder.Path() / "export.lsf";
  int shown = 0;
  ModalDialogHook old = SetModalDialogHook([&](CDialog* d) {
    ++shown;
    ::SendMessage(::GetDlgItem(d->m_hWnd, 1239), CB_SETCURSEL, 2, 0);
    d->SendMessage(WM_COMMAND, IDOK, 0);
  });
  ClearRecordedMessageBoxes();
  ScriptFileDialogAnswers({target.string()});
  doc.OnExportLayoutShapes();
  SetModalDialogHook(old);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  CLayvaneDoc other;
  CCoursePositionInfo record;
  other.LoadLayoutShapes(target.c_str(), &record);
  EXPECT_TRUE(record.IsHoleComplete(0));
}

TEST(CourseHoles, HoleLayoutIsAnyHolePositionOrPracticeArea) {
  struct Case {
    const char* what;
    void (*fill)(CCoursePositionInfo&);
    bool layout;
  } cases[] = {
      {"nothing", [](CCoursePositionInfo&) {}, false},
      {"a pin", [](CCoursePositionInfo& i) { i.m_pins[17].Add(D3DVECTOR(1.0f, 0.0f, 1.0f)); }, true},
      {"a shot-path point", [](CCoursePositionInfo& i) { i.m_shotPaths[0].Add(D3DVECTOR(1.0f, 0.0f, 1.0f)); }, true},
      {"a tee", [](CCoursePositionInfo& i) { i.m_tees[4][3] = D3DVECTOR(0.0f, 0.0f, 5.0f); }, true},
      {"an unplaced tee", [](CCoursePositionInfo& i) { i.m_tees[4][3] = D3DVECTOR(-1.0f, 7.0f, -1.0f); }, false},
      {"a putting green", [](CCoursePositionInfo& i) {
         i.m_puttingGreen = D3DVECTOR(5.0f, 0.0f, 5.0f);
         i.m_practicePins.Add(D3DVECTOR(6.0f, 0.0f, 6.0f));
       }, true},
      {"a putting green without a pin", [](CCoursePositionInfo& i) { i.m_puttingGreen = D3DVECTOR(5.0f, 0.0f, 5.0f); },
       false},
      {"only out-of-bounds lines", [](CCoursePositionInfo& i) { i.m_outOfBounds[1].Add(CPositionList()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLayvaneDoc doc;
    c.fill(*doc.GetPositionInfo());
    EXPECT_EQ(doc.HasHoleLayout(), c.layout);
  }
}

TEST(CourseHoles, ATerrainObjectLeavingSelectsTheTerrain) {
  CLayvaneDoc doc;
  doc.m_pSelectedTerrain = doc.m_pTerrain;
  doc.ClearTerrainSelection();
  EXPECT_TRUE(doc.m_bTerrainSelected);
  EXPECT_EQ(doc.m_pSelectedTerrain, nullptr);
}

}  // namespace
