/*
 * Tests undo records for shape collections and the perimeter. A record copies the shapes when it
 * is constructed, so it must be made before the edit; applying it writes that copy back and, for
 * an undo, refreshes the view. The pane counts those calls, which lets the tests see when a record
 * touched it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/tests/ShapeTestUtil.h"
#include "model/undo/CUndoStack.h"
#include "model/undo/ShapeUndo.h"

using namespace shapetest;

namespace {

// Gives the texture, colour and hole distinct non-default values, so a field lost in a snapshot
// shows up in the comparison. Calling it again yields an equal shape to compare with.
CAreaShape MakeLandShape() {
  CAreaShape shape;
  SetPoints(shape, {{0, 0}, {100, 0}, {0, 100}});
  GUID library{};
  library.Data1 = 77;
  shape.SetTexture(library, 3);
  shape.SetColor(0x102030);
  shape.SetWizardHole(5);
  return shape;
}

void ExpectSameShape(const CAreaShape& a, const CAreaShape& b) {
  EXPECT_EQ(PointsOf(a), PointsOf(b));
  EXPECT_EQ(a.GetColor(), b.GetColor());
  EXPECT_EQ(a.GetWizardHole(), b.GetWizardHole());
  GUID ga{}, gb{};
  WORD ia = 0, ib = 0;
  a.GetTexture(ga, ia);
  b.GetTexture(gb, ib);
  EXPECT_EQ(ga, gb);
  EXPECT_EQ(ia, ib);
}

TEST(ShapeUndo, ALandShapeSnapshotBringsBackADeletedShape) {
  PlanPane view;
  CLandShapeArray shapes;
  shapes.InsertOrdered(MakeLandShape());
  CUndoStack stack;
  // The test never deletes the record; it is left to the stack.
  stack.Push(new CLandShapesUndo(&shapes, &view));
  shapes.RemoveAt(0);

  ASSERT_TRUE(stack.Undo());
  ASSERT_EQ(shapes.GetSize(), 1);
  ExpectSameShape(shapes[0], MakeLandShape());
  EXPECT_EQ(view.refreshes, 1);
}

TEST(ShapeUndo, SnapshotsReplaceTheWholeCollectionAndMayBeAppliedAgain) {
  PlanPane view;
  CPathShapeArray paths;
  CPathShapesUndo empty(&paths, &view);  // taken while there were none
  paths.SetSize(2);
  SetPoints(paths[0], {{0, 0}, {10, 0}});
  paths[1].SetWidth(50.0f);
  CPathShapesUndo two(&paths, &view);
  paths[1].SetWidth(1.0f);
  paths.SetSize(3);

  EXPECT_TRUE(two.Apply(FALSE));
  // Applying must leave the snapshot intact, since the same record is used again here and copied
  // below.
  EXPECT_TRUE(two.Apply(FALSE));  // twice is the same as once
  ASSERT_EQ(paths.GetSize(), 2);
  EXPECT_EQ(PointsOf(paths[0]), (std::vector<XZ>{{0, 0}, {10, 0}}));
  EXPECT_EQ(paths[1].GetWidth(), 50.0f);
  EXPECT_EQ(view.refreshes, 0);  // only an undo refreshes

  // An empty snapshot is a valid state: it clears the collection instead of being skipped.
  EXPECT_TRUE(empty.Apply(TRUE));
  EXPECT_EQ(paths.GetSize(), 0);
  EXPECT_EQ(view.refreshes, 1);

  // Assignment takes the document and the snapshot.
  empty = two;
  EXPECT_EQ(empty.GetSnapshot().GetSize(), 2);
}

TEST(ShapeUndo, UndoingThePerimeterShowsItsLayer) {
  PlanPane view;
  CAreaShape perimeter = MakeLandShape();
  CPerimeterUndo undo(&perimeter, &view);
  perimeter.RemoveAll();
  EXPECT_TRUE(undo.Apply(TRUE));
  ExpectSameShape(perimeter, MakeLandShape());
  EXPECT_EQ(view.perimeterShown, 1);
  EXPECT_EQ(view.refreshes, 1);
}

TEST(ShapeUndo, ARecordOutlivingItsViewRestoresWithoutTouchingIt) {
  CHazardShapeArray hazards;
  hazards.InsertOrdered(MakeLandShape());
  CAreaShape perimeter = MakeLandShape();
  auto pView = std::make_unique<PlanPane>();
  auto* pRecord = new COwningObArray;
  pRecord->Add(new CHazardsUndo(&hazards, pView.get()));
  pRecord->Add(new CPerimeterUndo(&perimeter, pView.get()));
  CUndoStack stack;
  stack.PushCompound(pRecord);
  hazards.RemoveAll();
  perimeter.RemoveAll();
  // The pane goes before the undo, so the records must notice its end and still restore both
  // collections.
  pView.reset();  // the pane closed

  EXPECT_TRUE(stack.Undo());
  EXPECT_EQ(hazards.GetSize(), 1);
  EXPECT_EQ(perimeter.GetSize(), 3);

  // A copy of a pane is a pane of its own.
  PlanPane original;
  CLandShapeArray shapes;
  CLandShapesUndo record(&shapes, &original);
  {
    // The inner record and the copied pane are destroyed at the end of this block. That must not
    // cut the outer record off from the original pane, whose refresh is counted below.
    PlanPane copy(original);
    CLandShapesUndo other(&shapes, &copy);
  }
  EXPECT_TRUE(record.Apply(TRUE));
  EXPECT_EQ(original.refreshes, 1);
}

}  // namespace
