// The holes as the compile hands them over: which holes go, the tee walk, pins, galleries,
// the warnings, and the out-of-bounds crossing check that refuses a course.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/compile/CourseCompilerDlg.h"
#include "editor/doc/LayvaneDoc.h"
#include "editor/tests/CompileRecorder.h"
#include "editor/tests/EditorTestHome.h"
#include "language/Language.h"
#include "platform/win32/MessageBox.h"

namespace {

// The height comes last and defaults to 0, so the first two arguments are x and z, not x and y.
D3DVECTOR V(float x, float z, float y = 0.0f) { return D3DVECTOR(x, y, z); }

CPositionList Line(std::initializer_list<D3DVECTOR> points) {
  CPositionList line;
  for (const D3DVECTOR& p : points) line.Add(p);
  return line;
}

// Calls the dialog's hole step directly, without showing the dialog. The calls land in record_,
// the warnings in dialog_.m_warnings, and refusals among the recorded message boxes.
class CompileHoles : public ::testing::Test {
 protected:
  void SetUp() override {
    GetTxtInstance();
    dialog_.m_pDocument = &doc_;
    // Message boxes are recorded outside the fixture, so those of an earlier test must go before a
    // test can expect exactly one.
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
  }
  CCoursePositionInfo& Holes() { return *doc_.GetPositionInfo(); }
  // A hole with its tournament tee, a two-point shot path and one pin, well apart from the
  // others.
  void MakeComplete(int hole) {
    // Hole 0 runs along x = 10000, hole 1 along x = 20000 and so on. The out-of-bounds tests place
    // their lines by these numbers. Calling this twice for one hole appends to its shot path and
    // pins.
    const float x = 10000.0f * static_cast<float>(hole + 1);
    Holes().m_tees[CCoursePositionInfo::kTournament][hole] = V(x, 100);
    Holes().m_shotPaths[hole].Add(V(x, 5000));
    Holes().m_shotPaths[hole].Add(V(x, 9000));
    Holes().m_pins[hole].Add(V(x, 9100));
  }
  // Gives the number of the last playable hole, which may be 0, or one of the dialog's kHoles
  // codes when the step fails.
  int Run() { return dialog_.AddHoles(recorder_); }
  std::vector<std::string> Warnings() {
    std::vector<std::string> lines;
    for (const CString& w : dialog_.m_warnings) lines.emplace_back(w);
    return lines;
  }
  // With n below 0 the text is returned unformatted; otherwise n is put into it, for messages that
  // name a hole.
  std::string Text(UINT id, int n = -1) {
    CString format, text;
    GetString(id, format);
    if (n < 0) return std::string(format);
    text.Format(format, n);
    return std::string(text);
  }

  // Before the document, which reads the settings store as it is made.
  struct Home {
    Home() { EditorTestHome::Use(); }
  } home_;
  // Must be declared before target_. It installs the backend that target_ is created from, and it
  // must outlive target_, whose destructor still writes "destroy" into its log.
  CompileRecorder record_;
  CLayvaneDoc doc_;
  CCourseCompilerDlg dialog_;
  std::unique_ptr<CCompileTarget> target_ = GetCompileBackend().create(CompileCourseFrame());
  CCompileTarget& recorder_ = *target_;
};

TEST_F(CompileHoles, AnIncompleteHoleIsWarnedAboutAndTheLaterCompleteHolesStillGo) {
  for (int h = 0; h < 18; ++h)
    if (h != 9) MakeComplete(h);
  // Hole index 9 has a tee and a shot point but no pin, and is thus the one incomplete hole.
  Holes().m_pins[9].RemoveAll();
  Holes().m_tees[CCoursePositionInfo::kTournament][9] = V(500, 500);
  Holes().m_shotPaths[9].Add(V(500, 900));
  // Indexes 0 to 8 are complete, so the last playable hole is number 9, although the later holes
  // are handed over as well.
  EXPECT_EQ(Run(), 9);
  // Every hole gets its par and handicap; only complete ones their tees.
  EXPECT_EQ(record_.Calls("AddHolePar ").size(), 21u);
  EXPECT_EQ(record_.Calls("AddHoleHandicap ").size(), 18u);
  EXPECT_TRUE(record_.Calls("AddHoleTee 9 ").empty());
  EXPECT_EQ(record_.Calls("AddHoleTee 17 ").size(), 5u);
  const std::vector<std::string> w = Warnings();
  ASSERT_GE(w.size(), 3u);
  // Messages count holes from 1, so index 9 is named 10. One line for what is missing follows, and
  // then an empty line that ends the hole's entry.
  EXPECT_EQ(w[0], Text(59039, 10));
  EXPECT_EQ(w[1], Text(59042));
  EXPECT_EQ(w[2], "");
  // The practice areas are not defined: one line each.
  EXPECT_EQ(std::vector<std::string>(w.end() - 3, w.end()),
            (std::vector<std::string>{Text(59043), Text(59044), Text(59045)}));
}

TEST_F(CompileHoles, LastPlayableHoleCountsTheCompleteHolesBeforeTheFirstIncompleteOne) {
  MakeComplete(17);
  // Hole 18 alone is complete, so the compile is not refused, yet no complete hole comes before
  // the first incomplete one and the result is 0.
  EXPECT_EQ(Run(), 0);
  // Leaves out hole 17, which is already complete and would get its points a second time.
  for (int h = 0; h < 17; ++h) MakeComplete(h);
  record_.log.clear();
  dialog_.m_warnings.clear();
  EXPECT_EQ(Run(), 18);
}

TEST_F(CompileHoles, NoCompleteHoleRefusesTheCompile) {
  Holes().m_shotPaths[0].Add(V(1, 1));
  // Differs from the 0 of the test above: here no hole is complete at all, and the result is the
  // refusal code.
  EXPECT_EQ(Run(), CCourseCompilerDlg::kHolesRefused);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, Text(59129));
}

// Compiler tee k belongs to tee set 4 - k, so the walk starts at set 4. With sets 1 and 4 placed,
// tees 0 to 2 get set 4, tee 3 gets set 1, and tee 4 repeats it. If nothing is set yet at the
// start, the first set tee found is used: set 2 alone serves all five.
TEST_F(CompileHoles, UnsetTeesTakeTheNearestSetTeeBeforeThemInCompilerOrder) {
  struct Case {
    const char* what;
    std::vector<int> placed;  // tee sets with a tee
    std::vector<int> expected;  // the tee set each compiler tee 0..4 gets
  } cases[] = {
      {"tournament alone", {0}, {0, 0, 0, 0, 0}},
      {"forward and middle", {4, 3}, {4, 3, 3, 3, 3}},
      {"back alone", {2}, {2, 2, 2, 2, 2}},
      {"pro and forward", {1, 4}, {4, 4, 4, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // MakeComplete appends, so without this the hole would grow from case to case.
    Holes().Clear();
    record_.log.clear();
    MakeComplete(0);
    // A position of -1 in all three coordinates marks a tee as not set. This also takes away the
    // tournament tee that MakeComplete has just placed.
    for (int set = 0; set < 5; ++set) Holes().m_tees[set][0] = V(-1, -1, -1);
    // The x value tells which set a tee came from: 104 is set 4.
    for (int set : c.placed) Holes().m_tees[set][0] = V(100.0f + static_cast<float>(set), 50);
    ASSERT_EQ(Run(), 1);
    std::vector<std::string> expected;
    for (int k = 0; k < 5; ++k)
      expected.push_back("AddHoleTee 0 " + std::to_string(k) + " " +
                         CompileRecorder::Point(V(100.0f + static_cast<float>(c.expected[k]), 50)));
    EXPECT_EQ(record_.Calls("AddHoleTee 0 "), expected);
  }
}

TEST_F(CompileHoles, AHoleOfOnePinGetsItTwice) {
  MakeComplete(0);
  Run();
  const std::string pin = CompileRecorder::Point(V(10000, 9100));
  EXPECT_EQ(record_.Calls("AddHolePin 0 "),
            (std::vector<std::string>{"AddHolePin 0 0 " + pin, "AddHolePin 0 1 " + pin}));
}

TEST_F(CompileHoles, ShotPathCrossingOutOfBoundsRefusesTheCompileNamingTheHole) {
  MakeComplete(0);
  MakeComplete(1);
  // Hole 1's line runs beside its shot path; hole 2's crosses its own.
  Holes().m_outOfBounds[0].Add(Line({V(10500, 0), V(10500, 9000)}));
  // Hole 2's shot path runs along x = 20000 from z = 5000 to 9000, so this line cuts it at (20000,
  // 7000).
  Holes().m_outOfBounds[1].Add(Line({V(19000, 7000), V(21000, 7000)}));
  EXPECT_EQ(Run(), CCourseCompilerDlg::kHolesRefused);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, Text(59125, 2));
  // Hole 1's out-of-bounds line was handed over point by point before the refusal.
  EXPECT_EQ(record_.Calls("AddHoleOB 0 0 ").size(), 2u);
}

TEST_F(CompileHoles, ATeeOnItsFirstShotPointIsNoCrossing) {
  MakeComplete(0);
  Holes().m_tees[CCoursePositionInfo::kTournament][0] = *Holes().m_shotPaths[0].GetAt(0);
  Holes().m_outOfBounds[0].Add(Line({V(9000, 0), V(9000, 9500)}));
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// Segment p-q is tested against a line of the two points a and b. Touching counts as crossing, and
// so does a small gap: 0.005 past the end is still a crossing, 0.02 is not. Segments without
// length are tested as points.
TEST(CompileCrossing, SegmentsAgainstOutOfBoundsLines) {
  struct Case {
    const char* what;
    D3DVECTOR p, q, a, b;
    bool crosses;
  } cases[] = {
      {"crossing", V(0, 0), V(10, 10), V(0, 10), V(10, 0), true},
      {"apart", V(0, 0), V(10, 0), V(0, 5), V(10, 5), false},
      {"ends touch", V(0, 0), V(10, 0), V(10, 0), V(10, 10), true},
      {"end within the tolerance", V(0, 0), V(10, 0), V(10.005f, -5), V(10.005f, 5), true},
      {"end just past the tolerance", V(0, 0), V(10, 0), V(10.02f, -5), V(10.02f, 5), false},
      {"parallel, another line", V(0, 0), V(10, 10), V(0, 1), V(10, 11), false},
      {"collinear, overlapping", V(0, 0), V(10, 0), V(5, 0), V(20, 0), true},
      {"collinear, apart", V(0, 0), V(10, 0), V(11, 0), V(20, 0), false},
      {"point on the line", V(5, 0), V(5, 0), V(0, 0), V(10, 0), true},
      {"point beside the line", V(5, 1), V(5, 1), V(0, 0), V(10, 0), false},
      {"line of one point on the segment", V(0, 0), V(10, 0), V(3, 0), V(3, 0), true},
      {"both points, apart", V(0, 0), V(0, 0), V(1, 1), V(1, 1), false},
  };
  for (const Case& c : cases) {
    CPolylineList lines;
    lines.Add(Line({c.a, c.b}));
    EXPECT_EQ(CCourseCompilerDlg::SegmentCrossesOutOfBounds(lines, c.p, c.q), c.crosses) << c.what;
    // The test is the same from either end.
    EXPECT_EQ(CCourseCompilerDlg::SegmentCrossesOutOfBounds(lines, c.q, c.p), c.crosses) << c.what;
  }
}

// The density is a percentage held between 0.01 and 1, and each further row has half the density
// of the one before. Spacing is 20 + 60 times the row's density, and the weight 0.9 + 0.1 times
// the first row's: for 50 the rows are 0.5 and 0.25, the spacings 50 and 35, the weight 0.95.
TEST(CompileGalleries, RowsFollowTheLinesDensity) {
  struct Case {
    float density;
    float weight;
    std::vector<std::pair<float, float>> rows;  // density, spacing
  } cases[] = {
      {100.0f, 1.0f, {{1.0f, 80.0f}, {0.5f, 50.0f}, {0.25f, 35.0f}, {0.125f, 27.5f}}},
      {0.0f, 0.901f, {{0.01f, 20.6f}}},
      {50.0f, 0.95f, {{0.5f, 50.0f}, {0.25f, 35.0f}}},
      {250.0f, 1.0f, {{1.0f, 80.0f}, {0.5f, 50.0f}, {0.25f, 35.0f}, {0.125f, 27.5f}}},
  };
  const CPositionList line = Line({V(0, 0), V(100, 0), V(100, 50)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.density);
    const std::vector<Turfdex::GallerySection> sections = CCourseCompilerDlg::GallerySections(line, c.density);
    ASSERT_EQ(sections.size(), 2u);
    // Three points make two sections; the second runs from (100, 0) to (100, 50).
    const Turfdex::GallerySection& s = sections[1];
    EXPECT_FLOAT_EQ(s.StartPtX, 100.0f);
    EXPECT_FLOAT_EQ(s.EndPtZ, 50.0f);
    EXPECT_FLOAT_EQ(s.LookDirection, 10.0f);
    EXPECT_NEAR(s.StartPtWeight, c.weight, 1e-5);
    EXPECT_FLOAT_EQ(s.EndPtWeight, s.StartPtWeight);
    ASSERT_EQ(s.NumRows, static_cast<LONG>(c.rows.size()));
    // Goes through every row a section can hold, because the unused ones must be zero and not left
    // with old values.
    for (int r = 0; r < Turfdex::GallerySection::kMaxRows; ++r) {
      const bool used = r < s.NumRows;
      EXPECT_NEAR(s.Rows[r].Density, used ? c.rows[size_t(r)].first : 0.0f, 1e-5) << r;
      EXPECT_NEAR(s.Rows[r].Spacing, used ? c.rows[size_t(r)].second : 0.0f, 1e-4) << r;
    }
  }
  // A single point has no length to fill and gives no section.
  EXPECT_TRUE(CCourseCompilerDlg::GallerySections(Line({V(1, 1)}), 50.0f).empty());
}

TEST_F(CompileHoles, GalleryLinesNumberTheirSectionsOnAcrossTheHoleSkippingSinglePoints) {
  MakeComplete(0);
  Holes().m_galleries[0].Add(Line({V(0, 0), V(100, 0), V(200, 0)}));
  Holes().m_galleries[0].Add(Line({V(500, 500)}));
  Holes().m_galleries[0].Add(Line({V(0, 100), V(100, 100)}));
  // One density for each line, in the same order. The single point keeps its entry, so the last
  // line gets 10 and not 100.
  Holes().m_galleryDensities[0] = {100.0f, 100.0f, 10.0f};
  Run();
  // Two sections come from the first line, none from the single point and one from the last, which
  // makes 3, numbered 0 to 2 without a gap.
  EXPECT_EQ(record_.Calls("AddGallery 0 "), std::vector<std::string>{"AddGallery 0 3"});
  EXPECT_EQ(record_.Calls("AddGallerySection 0 "),
            (std::vector<std::string>{"AddGallerySection 0 0", "AddGallerySection 0 1", "AddGallerySection 0 2"}));
  // The thin line's section holds its one row alone, nothing of the dense line before it.
  ASSERT_EQ(record_.sections.size(), 3u);
  EXPECT_EQ(record_.sections[2].NumRows, 1);
  EXPECT_FLOAT_EQ(record_.sections[2].Rows[1].Density, 0.0f);
  EXPECT_FLOAT_EQ(record_.sections[2].Rows[3].Spacing, 0.0f);
}

TEST_F(CompileHoles, ACompilerRefusalStopsTheStepAndSaysWhy) {
  MakeComplete(0);
  record_.answers["AddHolePivot"] = kCompileNotFinite;
  // This code means that the compiler turned a call down; kHolesRefused is for a course that the
  // dialog's own checks turn down.
  EXPECT_EQ(Run(), CCourseCompilerDlg::kHolesNotAccepted);
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find(DescribeCompileResult(kCompileNotFinite)), std::string::npos);
  // Pins come after pivots, so none may be logged. The prefix does not match "AddHolePivot", which
  // differs at its tenth letter.
  EXPECT_TRUE(record_.Calls("AddHolePin").empty());
}

}  // namespace
