#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/holes/CCoursePositionInfo.h"
#include "model/services/FileVersion.h"
#include "model/services/StatusProgress.h"
#include "model/tests/ArchiveTestUtil.h"
#include "platform/mfc/Exceptions.h"

namespace {

using archivetest::Writer;
using Info = CCoursePositionInfo;

D3DVECTOR P(float x, float y, float z) { return D3DVECTOR(x, y, z); }

class HolePositions : public ::testing::Test {
 protected:
  void TearDown() override { g_fCourseFileVersion = kCurrentCourseFileVersion; }
};

// Hole 1 with a tee, a shot path, a pin, an out-of-bounds line and a gallery; a practice pin.
void FillSmallCourse(Info& info) {
  info.m_tees[Info::kBack][0] = P(10, 1, 20);
  info.m_shotPaths[0].Add(P(10, 2, 400));
  info.m_pins[0].Add(P(12, 3, 420));
  info.m_outOfBounds[0].Add(CPositionList())->Add(P(-5, 0, 0));
  CPositionList* gallery = info.m_galleries[0].Add(CPositionList());
  gallery->Add(P(1, 0, 1));
  gallery->Add(P(2, 0, 2));
  info.m_galleryDensities[0].push_back(75.0f);
  info.m_rangePosition1 = P(100, 0, 0);
  info.m_practicePins.Add(P(7, 8, 9));
}

Writer& Position(Writer& w, const D3DVECTOR& p) { return w.f32(p.x).f32(p.y).f32(p.z); }

// The stored form of FillSmallCourse's record as a file of the given layout writes it.
Bytes SmallCourseBytes(float version, float density) {
  Writer w;
  for (int s = 0; s < 5; ++s)
    for (int h = 0; h < 18; ++h) Position(w, s == Info::kBack && h == 0 ? P(10, 1, 20) : P(0, 0, 0));
  Position(w, P(100, 0, 0));
  for (int i = 0; i < 3; ++i) Position(w, P(0, 0, 0));
  for (int h = 0; h < 18; ++h) {
    if (h == 0) {
      Position(w.u16(1), P(10, 2, 400));
      Position(w.u16(1), P(12, 3, 420));
      Position(w.u16(1).u16(1), P(-5, 0, 0));
      if (version >= 1.13f) Position(Position(w.u16(1).u16(2), P(1, 0, 1)), P(2, 0, 2));
      if (version >= 1.14f) w.u16(1).f32(density);
    } else {
      w.u16(0).u16(0).u16(0);
      if (version >= 1.13f) w.u16(0);
      if (version >= 1.14f) w.u16(0);
    }
  }
  Position(w.u16(1), P(7, 8, 9));
  return w.b;
}

TEST_F(HolePositions, StoresTheCurrentLayoutByteForByte) {
  Info info;
  FillSmallCourse(info);
  Bytes stored = Store(info);
  // Tees, practice positions, hole 1, the other holes' empty lists, the practice pin.
  EXPECT_EQ(stored.size(), 1080u + 48 + 78 + 17 * 10 + 14);
  EXPECT_EQ(stored, SmallCourseBytes(1.14f, 75.0f));
}

// Each older layout reads, and storing it again writes the current layout: galleries come
// with 1.13, densities with 1.14; a section without a density gets the default.
TEST_F(HolePositions, ReadsEveryLayoutAndStoresTheCurrentOne) {
  struct Case {
    float version;
    int galleries;
    float density;
  };
  for (const Case& c : {Case{1.06f, 0, 0}, Case{1.12f, 0, 0}, Case{1.13f, 1, 50.0f}, Case{1.14f, 1, 75.0f}}) {
    SCOPED_TRACE(c.version);
    g_fCourseFileVersion = c.version;
    Info info;
    info.m_pins[5].Add(P(1, 1, 1));  // what the record held before is replaced
    EXPECT_EQ(Load(info, SmallCourseBytes(c.version, 75.0f)), 0u);
    EXPECT_EQ(info.m_pins[5].GetCount(), 0);
    EXPECT_EQ(info.m_galleries[0].GetCount(), c.galleries);
    ASSERT_EQ(info.m_galleryDensities[0].size(), static_cast<size_t>(c.galleries));
    if (c.galleries != 0) {
      EXPECT_EQ(info.m_galleryDensities[0][0], c.density);
    }
    EXPECT_EQ(info.m_tees[Info::kBack][0].z, 20.0f);
    EXPECT_EQ(info.m_practicePins.GetAt(0)->y, 8.0f);

    g_fCourseFileVersion = kCurrentCourseFileVersion;
    Bytes again = Store(info);
    if (c.galleries != 0) {
      EXPECT_EQ(again, SmallCourseBytes(1.14f, c.density));
    } else {
      Info reread;
      EXPECT_EQ(Load(reread, again), 0u);
      EXPECT_EQ(Store(reread), again);
      EXPECT_EQ(reread.m_galleries[0].GetCount(), 0);
      EXPECT_EQ(reread.m_outOfBounds[0].GetAt(0)->GetAt(0)->x, -5.0f);
    }
  }
}

TEST_F(HolePositions, ReadingSetsTheLoadProgressToTheFilePosition) {
  CStatusProgress progress(0, 0, 100000);
  g_pLoadProgress = &progress;
  Info info;
  Bytes bytes = SmallCourseBytes(1.14f, 75.0f);
  Load(info, bytes);
  g_pLoadProgress = nullptr;
  EXPECT_EQ(progress.GetPos(), static_cast<int>(bytes.size()));
}

// A damaged record is refused with the archive's exception and leaves the record empty.
TEST_F(HolePositions, DamagedRecordsAreRefused) {
  Bytes whole = SmallCourseBytes(1.14f, 75.0f);
  std::vector<Bytes> damaged;
  for (size_t cut : {size_t{0}, size_t{5}, size_t{1080}, size_t{1130}, whole.size() - 1})
    damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
  Bytes hugeShotPath = whole;
  hugeShotPath[1128] = 0xFF;  // hole 1's shot-path count
  hugeShotPath[1129] = 0xFF;
  damaged.push_back(hugeShotPath);
  Bytes tooManyLines = whole;
  size_t lineCount = 1128 + 2 + 12 + 2 + 12;
  tooManyLines[lineCount] = 0x00;
  tooManyLines[lineCount + 1] = 0x80;  // 32768 lines: more than a hole may hold
  tooManyLines.resize(tooManyLines.size() + 70000, 0);
  damaged.push_back(tooManyLines);
  Bytes hugeDensities = whole;
  size_t densityCount = lineCount + 2 + 2 + 12 + 2 + 2 + 24;
  ASSERT_EQ(hugeDensities[densityCount], 1);
  hugeDensities[densityCount] = 0xFF;
  hugeDensities[densityCount + 1] = 0xFF;  // then a 32-bit count the rest cannot hold
  damaged.push_back(hugeDensities);

  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    Info info;
    info.m_pins[3].Add(P(1, 1, 1));
    bool refused = false;
    try {
      Load(info, damaged[i]);
    } catch (CArchiveException* e) {
      refused = true;
      e->Delete();
    }
    EXPECT_TRUE(refused);
    Info empty;
    EXPECT_EQ(Store(info), Store(empty));
  }
}

TEST_F(HolePositions, AListTooLongForItsCountIsNotStored) {
  Info info;
  for (int i = 0; i < 32768; ++i) info.m_outOfBounds[2].Add(CPositionList());
  bool refused = false;
  try {
    Store(info);
  } catch (CArchiveException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

TEST_F(HolePositions, TeesPracticeAreasAndCompleteness) {
  struct TeeCase {
    D3DVECTOR tee;
    bool set;
  };
  for (const TeeCase& c : {TeeCase{P(0, 9, 0), false}, TeeCase{P(-1, 9, -1), false}, TeeCase{P(0, 9, 5), true},
                           TeeCase{P(-1, 9, 0), true}, TeeCase{P(-1, -1, 3), true}}) {
    EXPECT_EQ(Info::IsTeeSet(c.tee), c.set) << c.tee.x << "," << c.tee.z;
  }

  Info info;
  DWORD flags = 0;
  EXPECT_FALSE(info.IsHoleComplete(0, &flags));
  EXPECT_EQ(flags, 7u);
  EXPECT_EQ(info.GetFirstTee(0), nullptr);
  info.m_shotPaths[0].Add(P(5, 0, 500));
  info.m_pins[0].Add(P(5, 0, 510));
  EXPECT_FALSE(info.IsHoleComplete(0, &flags));
  EXPECT_EQ(flags, static_cast<DWORD>(Info::kNoTee));
  // Only a Forward tee: complete, but the first tee is the first shot-path point.
  info.m_tees[Info::kForward][0] = P(5, 0, 10);
  EXPECT_TRUE(info.IsHoleComplete(0));
  EXPECT_EQ(info.GetFirstTee(0), info.m_shotPaths[0].GetAt(0));
  info.m_tees[Info::kMiddle][0] = P(5, 0, 20);
  info.m_tees[Info::kPro][0] = P(-1, 0, -1);
  EXPECT_EQ(info.GetFirstTee(0), &info.m_tees[Info::kMiddle][0]);
  // Out-of-range holes answer as empty ones.
  EXPECT_FALSE(info.IsHoleComplete(18, &flags));
  EXPECT_EQ(flags, 7u);
  EXPECT_EQ(info.GetFirstTee(-1), nullptr);

  info.m_chippingArea = P(0, 0, 3);
  info.m_puttingGreen = P(3, 0, 0);
  EXPECT_FALSE(info.HasChippingGreen());
  EXPECT_FALSE(info.HasPuttingGreen());
  info.m_practicePins.Add(P(1, 0, 1));
  EXPECT_TRUE(info.HasChippingGreen());
  EXPECT_TRUE(info.HasPuttingGreen());
  info.m_rangePosition1 = P(4, 0, 0);
  EXPECT_FALSE(info.HasDrivingRange());
  info.m_rangePosition2 = P(0, 0, 4);
  EXPECT_TRUE(info.HasDrivingRange());
}

TEST_F(HolePositions, LengthAndPar) {
  for (auto [yards, par] : {std::pair{239, 3}, {240, 4}, {479, 4}, {480, 5}, {-20, 3}, {0, 3}})
    EXPECT_EQ(Info::GetParForLength(static_cast<short>(yards)), par) << yards;

  CPositionList path;
  EXPECT_EQ(Info::GetHoleLength(P(0, 0, 0), path), 0);
  path.Add(P(0, 50, 3600));  // heights do not count
  EXPECT_EQ(Info::GetHoleLength(P(0, 0, 0), path), 100);
  // Each segment is truncated before it is added: 35.9 + 36.9 inches make 71, one yard.
  CPositionList steps;
  steps.Add(P(35.9f, 0, 0));
  steps.Add(P(72.8f, 0, 0));
  EXPECT_EQ(Info::GetHoleLength(P(0, 0, 0), steps), 1);
  CPositionList far;
  far.Add(P(3.0e9f, 0, 0));
  EXPECT_EQ(Info::GetHoleLength(P(0, 0, 0), far), 32767);
}

// Moving a hole moves its placed tees, shot path and pins; unplaced tees stay unplaced and
// the out-of-bounds lines stay put.
TEST_F(HolePositions, TranslateAndRotateKeepUnsetTees) {
  Info info;
  info.m_tees[Info::kPro][4] = P(10, 0, 0);
  info.m_tees[Info::kMiddle][4] = P(-1, -1, -1);
  info.m_shotPaths[4].Add(P(10, 0, 100));
  info.m_pins[4].Add(P(20, 0, 100));
  info.m_outOfBounds[4].Add(CPositionList())->Add(P(1, 0, 1));
  info.m_tees[Info::kPro][5] = P(30, 0, 0);

  info.TranslateHole(4, 5, 1, -5);
  EXPECT_EQ(info.m_tees[Info::kPro][4].x, 15.0f);
  EXPECT_EQ(info.m_tees[Info::kPro][4].y, 1.0f);
  EXPECT_FALSE(Info::IsTeeSet(info.m_tees[Info::kTournament][4]));
  EXPECT_FALSE(Info::IsTeeSet(info.m_tees[Info::kMiddle][4]));
  EXPECT_EQ(info.m_shotPaths[4].GetAt(0)->z, 95.0f);
  EXPECT_EQ(info.m_pins[4].GetAt(0)->x, 25.0f);
  EXPECT_EQ(info.m_outOfBounds[4].GetAt(0)->GetAt(0)->x, 1.0f);
  EXPECT_EQ(info.m_tees[Info::kPro][5].x, 30.0f);

  // A quarter turn about (15, 0, 0): x' = c·x − s·z, z' = s·x + c·z about the centre.
  info.RotateHole(4, 15, 0, 0, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(info.m_shotPaths[4].GetAt(0)->x, 15 - 95.0f, 1e-3);
  EXPECT_NEAR(info.m_shotPaths[4].GetAt(0)->z, 0.0f, 1e-3);
  EXPECT_EQ(info.m_shotPaths[4].GetAt(0)->y, 1.0f);
  EXPECT_FALSE(Info::IsTeeSet(info.m_tees[Info::kTournament][4]));

  info.TranslateHole(-1, 1, 0, 0);  // every hole
  EXPECT_EQ(info.m_tees[Info::kPro][5].x, 31.0f);
  EXPECT_NEAR(info.m_shotPaths[4].GetAt(0)->x, 15 - 94.0f, 1e-3);
  info.TranslateHole(18, 1, 0, 0);  // nothing
  EXPECT_EQ(info.m_tees[Info::kPro][5].x, 31.0f);
}

TEST_F(HolePositions, CopyAndClearHole) {
  Info source;
  FillSmallCourse(source);
  source.m_shotPaths[0].Add(P(11, 0, 800));
  Info course;
  course.m_shotPaths[2].Add(P(1, 1, 1));
  course.CopyHole(2, source, 0);
  EXPECT_EQ(course.m_tees[Info::kBack][2].z, 20.0f);
  ASSERT_EQ(course.m_shotPaths[2].GetCount(), 2);
  EXPECT_EQ(course.m_shotPaths[2].GetAt(1)->z, 800.0f);
  EXPECT_NE(course.m_shotPaths[2].GetAt(0), source.m_shotPaths[0].GetAt(0));
  EXPECT_EQ(course.m_pins[2].GetCount(), 1);
  EXPECT_EQ(course.m_outOfBounds[2].GetCount(), 0);
  // Within one record, and onto itself.
  course.CopyHole(3, course, 2);
  course.CopyHole(3, course, 3);
  EXPECT_EQ(course.m_shotPaths[3].GetCount(), 2);

  source.ClearHole(0);
  EXPECT_FALSE(source.HasTee(0));
  EXPECT_FALSE(source.HasShotPath(0));
  EXPECT_FALSE(source.HasPins(0));
  EXPECT_EQ(source.m_outOfBounds[0].GetCount(), 1);
  EXPECT_EQ(source.m_galleries[0].GetCount(), 1);
}

// The scorecard of small courses. A hole's shot path is one point; its tees sit at given
// distances (in yards) short of it along z.
struct HoleSpec {
  int hole;
  int teeYards[5];  // 0: the set's tee is unplaced (0, 0, 0)
  bool pin = true;
};

void MakeCourse(Info& info, const std::vector<HoleSpec>& holes) {
  for (const HoleSpec& spec : holes) {
    const float green = 1.0e5f + 1000.0f * static_cast<float>(spec.hole);
    const float x = 100.0f + static_cast<float>(spec.hole);
    info.m_shotPaths[spec.hole].Add(P(x, 0, green));
    if (spec.pin) info.m_pins[spec.hole].Add(P(x, 0, green));
    for (int s = 0; s < 5; ++s)
      if (spec.teeYards[s] != 0) info.m_tees[s][spec.hole] = P(x, 0, green - 36.0f * spec.teeYards[s]);
  }
}

TEST_F(HolePositions, ScorecardOfSmallCourses) {
  struct Case {
    const char* name;
    std::vector<HoleSpec> holes;
    std::vector<int> lengths;  // all 18, or one value for every hole
    std::vector<int> pars;
    std::vector<int> handicaps;
    float parValue;
    float velocityValue;
  };
  const std::vector<int> byIndex = {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  const Case cases[] = {
      // One complete hole stands in for all; equal difficulties rank the later hole harder.
      {"one hole", {{0, {400, 0, 0, 0, 300}}}, {400}, {4}, byIndex, 10.401431f, 2.0f},
      // Incomplete holes take turns with the complete holes after the one used before.
      {"two holes",
       {{0, {100, 0, 0, 0, 0}}, {5, {300, 0, 0, 0, 0}}},
       {100, 100, 300, 100, 300, 300, 100, 300, 100, 300, 100, 300, 100, 300, 100, 300, 100, 300},
       {3, 3, 4, 3, 4, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4},
       {9, 8, 18, 7, 17, 16, 6, 15, 5, 14, 4, 13, 3, 12, 2, 11, 1, 10},
       -31.549284f,
       -0.5f},
      // An unplaced Tournament tee is not measured from the origin: the Back tee is the first.
      {"unset tee", {{0, {0, 0, 200, 0, 0}}}, {200}, {3}, byIndex, 72.0f * (0.5f * (3600.0f / 6200 + 3600.0f / 1250) - 1) + 0.5f, -0.5f},
      // A tee on the green: length 0, no par; nothing else to rank by.
      {"zero length", {{0, {0, 0, 0, 0, 0}}}, {0}, {0}, byIndex, -72.5f, -0.5f},
      // Forward tees alone: no spread between the sets to divide by.
      {"forward only", {{0, {0, 0, 0, 0, 480}}}, {480}, {5}, byIndex, 72.0f * (0.5f * (8640.0f / 5600 + 90.0f / 650) - 1) - 0.5f, -0.5f},
      // No complete hole: hole 1 stands in, measured from its first shot-path point.
      {"no tee", {{0, {0, 0, 0, 0, 0}, false}}, {0}, {0}, byIndex, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Info info;
    MakeCourse(info, c.holes);
    if (std::string(c.name) == "zero length") info.m_tees[Info::kTournament][0] = *info.m_shotPaths[0].GetAt(0);
    CourseScorecard card;
    info.ComputeScorecard(&card);
    for (int h = 0; h < 18; ++h) {
      EXPECT_EQ(card.length[h], c.lengths.size() == 1 ? c.lengths[0] : c.lengths[h]) << h;
      EXPECT_EQ(card.par[h], c.pars.size() == 1 ? c.pars[0] : c.pars[h]) << h;
      EXPECT_EQ(card.handicap[h], c.handicaps[h]) << h;
    }
    EXPECT_NEAR(card.parValue, c.parValue, 1e-3);
    EXPECT_NEAR(card.velocityValue, c.velocityValue, 1e-4);
  }
}

}  // namespace
