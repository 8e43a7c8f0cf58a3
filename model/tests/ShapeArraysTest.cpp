/*
 * Checks the arrays of land, path and hazard shapes: the bytes they store, how they refuse damaged
 * input, and what becomes of shapes that are inserted, turned or moved to larger storage. The
 * storage tests write an array to bytes, load them into a second array and compare. Expected bytes
 * are joined from the stores of single shapes, so the layout of one shape is not pinned down here.
 * Insertion copies, so state that a copy drops has to be set on the array's own element
 * afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/services/StatusProgress.h"
#include "model/shapes/ShapeArrays.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "platform/mfc/Exceptions.h"

using namespace shapetest;

namespace {

TEST(ShapeArrays, StoredFormIsTheCountThenEachShape) {
  CLandShapeArray empty;
  EXPECT_EQ(Store(empty), (Bytes{0x00, 0x00}));

  CLandShapeArray land;
  CAreaShape a;
  SetPoints(a, {{1, 2}});
  CAreaShape b;
  SetPoints(b, {{3, 4}, {5, 6}});
  land.InsertOrdered(a);
  land.InsertOrdered(b);
  land[1].SetSpare(8);  // a copy starts with none
  Bytes expected = {0x02, 0x00};
  for (int k = 0; k < 2; ++k) {
    const Bytes one = Store(land[k]);
    expected.insert(expected.end(), one.begin(), one.end());
  }
  const Bytes stored = Store(land);
  EXPECT_EQ(stored, expected);

  CLandShapeArray back;
  back.SetSize(5);  // loading replaces what was there
  EXPECT_EQ(Load(back, stored), 0u);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(PointsOf(back[1]), (std::vector<XZ>{{3, 4}, {5, 6}}));
  EXPECT_EQ(back[1].GetSpare(), 8u);

  CPathShapeArray paths;
  paths.SetSize(1);
  paths[0].SetWidth(10.0f);
  Bytes pathBytes = {0x01, 0x00};
  const Bytes one = Store(paths[0]);
  pathBytes.insert(pathBytes.end(), one.begin(), one.end());
  EXPECT_EQ(Store(paths), pathBytes);
  CPathShapeArray pathsBack;
  EXPECT_EQ(Load(pathsBack, pathBytes), 0u);
  EXPECT_EQ(pathsBack[0].GetWidth(), 10.0f);
}

TEST(ShapeArrays, DamagedCountsAndCutFilesFailAsArchiveErrors) {
  CLandShapeArray land;
  land.SetSize(2);
  const Bytes good = Store(land);
  std::vector<Bytes> damaged = CutsOf(good, 7);
  // The word 0xFFFF announces a 32-bit count, here 0x0FFFFFFF, with no shapes behind it. The entry
  // after it promises three shapes in the plain two-byte form and also ends there.
  damaged.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
  damaged.push_back({0x03, 0x00});
  ExpectEachFailsToLoad<CLandShapeArray>(damaged);
}

TEST(ShapeArrays, LoadingStepsTheLoadProgressOncePerArray) {
  CHazardShapeArray hazards;
  hazards.SetSize(3);
  const Bytes stored = Store(hazards);
  CStatusProgress progress(0, 0, 1000);
  g_pLoadProgress = &progress;
  CHazardShapeArray back;
  Load(back, stored);
  g_pLoadProgress = nullptr;
  // The position starts at 0 and ends at the number of bytes loaded, so the step covers the count
  // word as well as the three shapes.
  EXPECT_EQ(progress.GetPos(), static_cast<int>(stored.size()));
}

TEST(ShapeArrays, OrderedInsertionAppendsAndOrientationReversesClockwiseShapes) {
  CLandShapeArray land;
  CAreaShape clockwise;
  SetPoints(clockwise, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  CAreaShape counter;
  SetPoints(counter, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_EQ(land.InsertOrdered(clockwise), 0);
  EXPECT_EQ(land.InsertOrdered(counter), 1);
  EXPECT_EQ(land.InsertOrdered(clockwise), 2);
  land.OrientShapes();
  // Reversal flips the whole list, so the old last point (10, 0) comes first; the starting point
  // is not kept.
  EXPECT_EQ(PointsOf(land[0]), (std::vector<XZ>{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(PointsOf(land[1]), PointsOf(counter));
  land.OrientShapes();  // nothing more to do
  EXPECT_EQ(PointsOf(land[0]), (std::vector<XZ>{{10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  for (int k = 0; k < land.GetSize(); ++k) EXPECT_FALSE(land[k].IsClockwise());
}

TEST(ShapeArrays, AHazardThatCrossesItselfStopsTheCompile) {
  CHazardShapeArray hazards;
  EXPECT_FALSE(hazards.HasCrossingOutline());
  CAreaShape round;
  SetPoints(round, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  hazards.InsertOrdered(round);
  EXPECT_FALSE(hazards.HasCrossingOutline());
  CAreaShape bowTie;
  // The sides (0, 0)-(100, 100) and (100, 0)-(0, 100) cross at (50, 50).
  SetPoints(bowTie, {{0, 0}, {100, 100}, {100, 0}, {0, 100}});
  hazards.InsertOrdered(bowTie);
  EXPECT_TRUE(hazards.HasCrossingOutline());
}

TEST(ShapeArrays, GrowingAnArrayKeepsEveryFieldOfItsShapes) {
  // Growth moves the shapes to new storage: the fields a copy leaves out must move too.
  CLandShapeArray land;
  for (int k = 0; k < 40; ++k) {
    CAreaShape shape;
    SetPoints(shape, {{float(k), 0}, {float(k), 10}, {float(k) + 10, 0}});
    shape.SetSpare(static_cast<DWORD>(k));
    shape.SetWizardHole(k);
    land.InsertOrdered(shape);
    // The inserted copy has neither the spare value nor a curve, so both are set on the stored
    // element, where later growth must preserve them.
    land[k].SetSpare(static_cast<DWORD>(k));
    land[k].BuildCurve(nullptr, true);
  }
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(land[k].GetSpare(), static_cast<DWORD>(k));
    EXPECT_EQ(land[k].GetWizardHole(), k);
    // This 40 is the number of curve points built for a triangle; it matches the loop bound only
    // by coincidence.
    EXPECT_EQ(land[k].GetCurve().GetSize(), 40);
    EXPECT_EQ(land[k][0].x, float(k));
  }
}

}  // namespace
