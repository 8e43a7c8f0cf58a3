// The hole information dialog's rules without a window: which point the next click places,
// the instruction it shows, the lengths and par, and the handles the tool grabs points by.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/cameras/HoleInfoTool.h"
#include "editor/dialogs/HoleInfoDlg.h"
#include "language/Language.h"
#include "model/holes/CCoursePositionInfo.h"

namespace {

// All three coordinates are nonzero, so a test on x alone, on z alone or on both takes this point
// as placed.
const D3DVECTOR kPlaced(1200.0f, 30.0f, 3400.0f);
const D3DVECTOR kUnused(-1.0f, -1.0f, -1.0f);
const bool kAllTees[5] = {true, true, true, true, true};
const bool kNoTees[5] = {false, false, false, false, false};

// The index h counts from 0 while HolePlacementStep counts holes from 1, so the cases for hole 2
// pass 1 here and those for hole 3 pass 2.
void PlaceAllTees(CCoursePositionInfo& info, int h) {
  for (int s = 0; s < 5; ++s) info.m_tees[s][h] = kPlaced;
}

TEST(HoleInfoSteps, EachRuleOfTheStepTableInItsOrder) {
  struct Case {
    const char* what;
    // Holes 1 to 18 are played holes, 19 the driving range, 20 the putting green and 21 the
    // chipping area. Mode 0 covers tees and shot points, 1 pins, 2 out of bounds and 3 galleries.
    int hole, mode;
    const bool* tees;
    std::function<void(CCoursePositionInfo&)> setUp;
    int step;
  } cases[] = {
      // The driving range: hitting position first, then the target; x alone or z alone decide.
      {"range empty", 19, 0, kAllTees, [](CCoursePositionInfo&) {}, 13},
      {"range hitting on x = 0", 19, 0, kAllTees, [](auto& i) { i.m_rangePosition1 = D3DVECTOR(0.0f, 5.0f, 10.0f); }, 14},
      {"range target x set", 19, 0, kAllTees,
       [](auto& i) {
         i.m_rangePosition1 = kPlaced;
         // Here z is 0 and in the next case x is; either coordinate being nonzero makes the target
         // count as placed.
         i.m_rangePosition2 = D3DVECTOR(10.0f, 0.0f, 0.0f);
       },
       15},
      {"range target z only", 19, 0, kAllTees,
       [](auto& i) {
         i.m_rangePosition1 = kPlaced;
         i.m_rangePosition2 = D3DVECTOR(0.0f, 0.0f, 10.0f);
       },
       15},
      {"range target missing", 19, 0, kAllTees, [](auto& i) { i.m_rangePosition1 = kPlaced; }, 14},
      // The putting green: its start, then pins; a start on x = 0 alone still counts as missing.
      {"putting empty", 20, 0, kAllTees, [](CCoursePositionInfo&) {}, 18},
      {"putting start", 20, 0, kAllTees, [](auto& i) { i.m_puttingGreen = kPlaced; }, 19},
      {"putting start z only", 20, 0, kAllTees, [](auto& i) { i.m_puttingGreen = D3DVECTOR(0.0f, 0.0f, 9.0f); }, 19},
      {"chipping empty", 21, 3, kAllTees, [](CCoursePositionInfo&) {}, 16},
      {"chipping start x only", 21, 3, kAllTees, [](auto& i) { i.m_chippingArea = D3DVECTOR(9.0f, 0.0f, 0.0f); }, 17},
      // A hole: the first checked tee not placed, then shot points.
      {"all tees to place", 1, 0, kAllTees, [](CCoursePositionInfo&) {}, 1},
      {"no tee in use", 1, 0, kNoTees, [](CCoursePositionInfo&) {}, 6},
      {"tournament placed", 1, 0, kAllTees, [](auto& i) { i.m_tees[0][0] = kPlaced; }, 2},
      {"tee on x = 0 is placed", 1, 0, kAllTees, [](auto& i) { i.m_tees[0][0] = D3DVECTOR(0.0f, 1.0f, 5.0f); }, 2},
      {"only forward left", 2, 0, kAllTees,
       [](auto& i) {
         PlaceAllTees(i, 1);
         // The first index is the tee set, the second the hole. A missing tee's step is its set
         // index plus 1, so set 4 gives step 5.
         i.m_tees[4][1] = D3DVECTOR(0.0f, 0.0f, 0.0f);
       },
       5},
      {"tees placed, no shot", 3, 0, kAllTees, [](auto& i) { PlaceAllTees(i, 2); }, 6},
      {"tees placed, a shot", 3, 0, kAllTees,
       [](auto& i) {
         PlaceAllTees(i, 2);
         i.m_shotPaths[2].Add(kPlaced);
       },
       7},
      {"pins", 18, 1, kAllTees, [](CCoursePositionInfo&) {}, 8},
      {"out of bounds without a line", 4, 2, kAllTees, [](CCoursePositionInfo&) {}, 9},
      {"out of bounds line with a point", 4, 2, kAllTees,
       [](auto& i) { i.m_outOfBounds[3].Add(CPositionList())->Add(kPlaced); }, 10},
      {"gallery empty line", 4, 3, kAllTees, [](auto& i) { i.m_galleries[3].Add(CPositionList()); }, 11},
      {"gallery line with a point", 4, 3, kAllTees,
       [](auto& i) { i.m_galleries[3].Add(CPositionList())->Add(kPlaced); }, 12},
  };
  for (const Case& c : cases) {
    // A fresh info for each case keeps points placed by one row from changing the step of the
    // next.
    CCoursePositionInfo info;
    c.setUp(info);
    EXPECT_EQ(HolePlacementStep(info, c.hole, c.mode, c.tees, 0, 0), c.step) << c.what;
  }
  // A current line past the hole's lines is an empty one, not a read beyond them.
  CCoursePositionInfo info;
  info.m_outOfBounds[0].Add(CPositionList())->Add(kPlaced);
  EXPECT_EQ(HolePlacementStep(info, 1, 2, kAllTees, 7, 0), 9);
}

TEST(HoleInfoSteps, InstructionsNameTheirValues) {
  GetTxtInstance();
  struct Case {
    int step;
    UINT id;
  } cases[] = {{1, 59063}, {5, 59067}, {6, 59068}, {7, 59069}, {8, 59070}, {9, 59071}, {10, 59072},
               {11, 59160}, {12, 59161}, {13, 59056}, {14, 59057}, {15, 59058}, {16, 59061}, {17, 59062},
               {18, 59059}, {19, 59060}, {0, 0}, {20, 0}};
  // The last two rows, 0 and 20, lie just outside the steps 1 to 19 and must give id 0.
  for (const Case& c : cases) EXPECT_EQ(HoleInstructionId(c.step), c.id) << c.step;
  CString text;
  GetString(HoleInstructionId(9), text);
  // The stored text keeps its %d placeholder, which has to be filled with the line's number before
  // the instruction is displayed.
  EXPECT_NE(std::string(text.GetString()).find("segment %d"), std::string::npos);
}

TEST(HoleInfoSteps, LengthsOfTheCheckedTeesAndTheParOfTheFirst) {
  GetTxtInstance();
  SetMetric(false);
  // A yard is 36 world units, so 500 yards becomes z = 18000.
  auto yards = [](float y) { return D3DVECTOR(0.0f, 0.0f, y * 36.0f); };
  struct Case {
    const char* what;
    bool checked[5];
    float teeYards[5];  // 0: not placed, -1: not in use
    float shotYards;
    // Par comes from the first tee that is both checked and placed. In the last row the tournament
    // tee is checked but unplaced, so the next one decides: 500 - 100 = 400 yards, par 4. With no
    // tee checked the text is "0", not empty.
    const char* par;
    bool shown[5];
  } cases[] = {
      {"all five", {true, true, true, true, true}, {10, 20, 30, 40, 50}, 500, "5", {true, true, true, true, true}},
      {"par 5 from the tournament tee", {true, false, true, false, false}, {10, 20, 30, 40, 50}, 500, "5",
       {true, false, true, false, false}},
      {"par 3", {false, false, false, false, true}, {0, 0, 0, 0, 300}, 500, "3", {false, false, false, false, true}},
      {"none checked", {false, false, false, false, false}, {10, 20, 30, 40, 50}, 500, "0",
       {false, false, false, false, false}},
      {"an unplaced tee shows nothing", {true, true, false, false, false}, {0, 100, 0, 0, 0}, 500, "4",
       {false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    CCoursePositionInfo info;
    // A placed tee gets x = 1 so that it differs from the unplaced origin; over hundreds of yards
    // this hardly alters the length.
    for (int s = 0; s < 5; ++s)
      info.m_tees[s][0] = c.teeYards[s] < 0 ? kUnused : c.teeYards[s] == 0 ? D3DVECTOR(0.0f, 0.0f, 0.0f)
                                                                           : D3DVECTOR(1.0f, 0.0f, c.teeYards[s] * 36.0f);
    // One shot point makes the whole path, so each length is the distance from the tee to it: 500
    // - 300 = 200 yards in the par 3 row.
    info.m_shotPaths[0].Add(yards(c.shotYards));
    CString lengths[5], par;
    FormatHoleLengths(info, 1, c.checked, lengths, par);
    EXPECT_EQ(std::string(par.GetString()), c.par) << c.what;
    for (int s = 0; s < 5; ++s) {
      EXPECT_EQ(!lengths[s].IsEmpty(), c.shown[s]) << c.what << " set " << s;
      if (!c.shown[s]) continue;
      CString expected;
      // The length is a whole number of yards, turned back into world units for printing. The
      // expected text must go through the same rounding, or fractions of a yard could make it
      // differ.
      const short length = CCoursePositionInfo::GetHoleLength(info.m_tees[s][0], info.m_shotPaths[0]);
      PrintDistance(expected, float(length) * 36.0f, false);
      EXPECT_EQ(lengths[s], expected) << c.what << " set " << s;
    }
  }
  // The practice areas have neither.
  CCoursePositionInfo info;
  // Par starts as "x" so that an empty result proves the call cleared it.
  CString lengths[5], par = "x";
  FormatHoleLengths(info, 19, kAllTees, lengths, par);
  EXPECT_TRUE(par.IsEmpty());
}

TEST(HoleInfoHandles, CandidatesFollowTheHoleAndModeAndHandlesGoStaleSafely) {
  CCoursePositionInfo info;
  info.m_shotPaths[0].Add(kPlaced);
  info.m_shotPaths[0].Add(kPlaced);
  info.m_pins[0].Add(kPlaced);
  info.m_outOfBounds[0].Add(CPositionList())->Add(kPlaced);
  info.m_outOfBounds[0].Add(CPositionList());
  info.m_practicePins.Add(kPlaced);
  // No tee has been placed in this info, yet all five are candidates; the list does not filter out
  // unplaced tees.
  EXPECT_EQ(HoleGrabCandidates(info, 1, 0, 0, 0).size(), 7u);  // five tees, two shot points
  EXPECT_EQ(HoleGrabCandidates(info, 1, 1, 0, 0).size(), 1u);
  EXPECT_EQ(HoleGrabCandidates(info, 1, 2, 0, 0).size(), 1u);
  EXPECT_EQ(HoleGrabCandidates(info, 1, 2, 1, 0).size(), 0u);
  EXPECT_EQ(HoleGrabCandidates(info, 1, 3, 5, 5).size(), 0u);
  // Mode 2 has no effect on the range: its hitting position and target are returned regardless.
  EXPECT_EQ(HoleGrabCandidates(info, 19, 2, 0, 0).size(), 2u);
  // The start plus the one practice pin. The chipping area below returns a single candidate,
  // although that pin is still in the info.
  EXPECT_EQ(HoleGrabCandidates(info, 20, 0, 0, 0).size(), 2u);
  EXPECT_EQ(HoleGrabCandidates(info, 21, 0, 0, 0).size(), 1u);
  EXPECT_EQ(HoleGrabCandidates(info, 22, 0, 0, 0).size(), 0u);

  // A handle holds the kind, the zero-based hole, the tee set or line, and the point's index.
  // Being indexes and not a pointer, it can be checked again at each use.
  const HolePointRef second{HolePointRef::kShotPath, 0, 0, 1};
  EXPECT_EQ(ResolveHolePoint(info, second), info.m_shotPaths[0].GetAt(1));
  // One point remains, so index 1 is now past the end and the handle resolves to null instead of
  // to freed memory.
  info.m_shotPaths[0].RemoveAt(1);
  EXPECT_EQ(ResolveHolePoint(info, second), nullptr);
  EXPECT_EQ(ResolveHolePoint(info, {HolePointRef::kOutOfBounds, 0, 3, 0}), nullptr);
  // Valid hole indexes are 0 to 17 and tee sets 0 to 4, so 18 here and 5 below are each the first
  // value out of range.
  EXPECT_EQ(ResolveHolePoint(info, {HolePointRef::kTee, 18, 0, 0}), nullptr);
  EXPECT_EQ(ResolveHolePoint(info, {HolePointRef::kTee, 0, 5, 0}), nullptr);
  // The handle names the hole before the set, the reverse of m_tees, hence 4, 2 against [2][4].
  EXPECT_EQ(ResolveHolePoint(info, {HolePointRef::kTee, 4, 2, 0}), &info.m_tees[2][4]);
  EXPECT_EQ(ResolveHolePoint(info, {HolePointRef::kRangeTarget}), &info.m_rangePosition2);
}

}  // namespace
