/*
 * Runs the actions that turn land and path shapes into terrain objects and back again, both
 * directly and through the undo stack. A drop takes shapes out of the document's arrays, has the
 * builder make terrains from them and hangs these in the terrain tree; a removal finds the object
 * at its anchor and appends the shape it was made from to its array again. The progress indicator
 * and the count of pending removals are globals, so the fixture resets them around each test.
 * Results are compared as stored bytes and by texture index, which serves as a name for a shape.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/services/StatusProgress.h"
#include "model/shapes/ShapeArrays.h"
#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "model/tests/TerrainTestUtil.h"
#include "model/undo/CUndoStack.h"
#include "model/undo/TerrainActions.h"
#include "model/undo/TerrainUndo.h"

namespace {

using shapetest::SetPoints;

constexpr GUID kLib{7, 0, 0, {0}};

// The document the actions work on: a root terrain 0..9000 square, land and path shapes,
// and an undo stack.
class ActionDocument : public FakeCourseDocument {
 public:
  ActionDocument() : FakeCourseDocument(20000, 20000), root(this) {
    // The outline runs from 10 to 9000 on both axes, so an anchor at -500 or a shape at 30000
    // meets no terrain. The breakline repeats index 0 to close the ring.
    TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(9000, 0, 10), MakeVertex(9000, 0, 9000),
                           MakeVertex(10, 0, 9000)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr);
    stack.SetLimit(10);
  }
  CTerrain* GetRootTerrain() override { return &root; }
  CLandShapeArray* GetLandShapes() override { return &land; }
  CPathShapeArray* GetPathShapes() override { return &paths; }
  CUndoStack* GetUndoStack() override { return &stack; }
  void RedrawCameras(const CRect*, UINT, bool) override { ++redraws; }
  void PushUndo(CUndoAction* pAction) override { stack.Push(pAction); }
  void ClearTerrainSelection() override { ++selectionCleared; }

  // Members are destroyed in reverse order, so the stack goes before the shape arrays and the root
  // terrain. Root is also constructed first, when it gets a pointer to a document whose other
  // members do not exist yet.
  CTerrain root;
  CLandShapeArray land;
  CPathShapeArray paths;
  CUndoStack stack;
  int redraws = 0;
  int selectionCleared = 0;
};

// Builds a terrain object on the shape's control points; the anchor is their centre. A
// path makes a square of its width round its first point.
class TestBuilder : public CTerrainShapeBuilder {
 public:
  BOOL BuildTerrainFromShape(CAreaShape& shape, CTerrain& terrain) override {
    // Failed attempts count too, and land and path shapes share the counter. It reaches 1 at the
    // first attempt, so failBuild = 0 fails none, while builds + 1 fails the next one.
    if (++builds == failBuild) return FALSE;
    TerrainVertexList v;
    for (int k = 0; k < shape.GetSize(); ++k) v.push_back(MakeVertex(shape[k].x, 0, shape[k].z));
    if (!Build(terrain, shape, v)) return FALSE;
    // The terrain keeps the shape it was made from, set only once the build has succeeded; a later
    // removal gives this shape back to the document.
    terrain.GetLandShape() = shape;
    return TRUE;
  }
  BOOL BuildTerrainFromPath(CPathShape& shape, CTerrain& terrain) override {
    if (++builds == failBuild || shape.GetSize() == 0) return FALSE;
    const float x = shape[0].x;
    const float z = shape[0].z;
    TerrainVertexList v = {MakeVertex(x - 50, 0, z - 50), MakeVertex(x + 50, 0, z - 50), MakeVertex(x + 50, 0, z + 50),
                           MakeVertex(x - 50, 0, z + 50)};
    if (!Build(terrain, shape, v)) return FALSE;
    terrain.GetPathShape() = shape;
    return TRUE;
  }
  BOOL FindPointInsideShape(CAreaShape& shape, TerrainVertex& point) override { return Centre(shape, point); }
  BOOL GetPathDropPoint(CPathShape& shape, TerrainVertex& point) override {
    if (shape.GetSize() == 0) return FALSE;
    point = MakeVertex(shape[0].x, 0, shape[0].z);
    return TRUE;
  }

  int builds = 0;
  int failBuild = 0;  // the build of that number fails

 private:
  template <class Shape>
  static BOOL Build(CTerrain& terrain, Shape& shape, TerrainVertexList& v) {
    TerrainBreakline b;
    // Four points give the indices 0 1 2 3, and the 0 added after the loop closes the ring.
    for (WORD k = 0; k < v.size(); ++k) b.indices.push_back(k);
    b.indices.push_back(0);
    GUID library{};
    WORD index = 0;
    shape.GetTexture(library, index);
    return terrain.CreateFromOutline(library, index, v, b, nullptr, nullptr);
  }
  static BOOL Centre(const CShapeBase& shape, TerrainVertex& point) {
    if (shape.GetSize() == 0) return FALSE;
    float x = 0, z = 0;
    // For Square(2000, 2000, 300) the x values 1700, 2300, 2300 and 1700 average to 2000, so a
    // test finds the object at the centre it passed to Square.
    for (int k = 0; k < shape.GetSize(); ++k) {
      x += shape[k].x;
      z += shape[k].z;
    }
    point = MakeVertex(x / shape.GetSize(), 0, z / shape.GetSize());
    return TRUE;
  }
};

// Records what the status bar shows.
struct ProgressRecorder : CStatusProgressDisplay {
  // Declaring a recorder in a scope records just what happens from there to the end of the scope.
  // The destructor clears the display instead of restoring an earlier one, so only one recorder
  // may live at a time.
  ProgressRecorder() { CStatusProgress::SetDisplay(this); }
  ~ProgressRecorder() override { CStatusProgress::SetDisplay(nullptr); }
  void Show(UINT nLabelId, int, int) override { labels.push_back(nLabelId); }
  void SetPos(int nPos) override { last = nPos; }
  void Repaint() override {}
  void Hide() override { ++hidden; }
  std::vector<UINT> labels;
  int last = 0;
  int hidden = 0;
};

CAreaShape Square(float x, float z, float half, WORD texture) {
  CAreaShape shape;
  SetPoints(shape, {{x - half, z - half}, {x + half, z - half}, {x + half, z + half}, {x - half, z + half}});
  shape.SetTexture(kLib, texture);
  return shape;
}

CPathShape PathAt(float x, float z, WORD texture) {
  CPathShape path;
  SetPoints(path, {{x, z}, {x + 30, z}});
  path.SetTexture(kLib, texture);
  return path;
}

TerrainVertex Anchor(float x, float z) { return MakeVertex(x, 0, z); }

Bytes ShapeBytes(CLandShapeArray& land) { return Store(land); }

class TerrainActions : public ::testing::Test {
 protected:
  void SetUp() override {
    g_nPendingRemovals = 0;
    // The squares get land indices 0, 1 and 2 and textures 1, 2 and 3; tests pick a shape by its
    // index and recognise it by its texture.
    doc.land.Add(Square(2000, 2000, 300, 1));
    doc.land.Add(Square(5000, 5000, 400, 2));
    doc.land.Add(Square(7000, 2000, 200, 3));
  }
  void TearDown() override {
    // The check has to come before the cleanup, which would hide an indicator left open. The
    // cleanup then keeps a failed test from passing it on to the next.
    EXPECT_EQ(g_pTerrainEditProgress, nullptr);
    EndTerrainEditProgress();
    g_nPendingRemovals = 0;
  }
  // Pushes the removal that undoes dropping each named land shape, as the plan view does.
  void PushRemovals(const std::vector<TerrainVertex>& anchors) {
    // The array and its actions are handed to the stack and must not be deleted here. The caller
    // still has to set g_nPendingRemovals to the number of anchors before the undo, since the
    // removals count it down.
    auto* pRecord = new COwningObArray;
    for (const TerrainVertex& a : anchors) pRecord->Add(new CTerrainRemoveAction(&doc, &builder, a, 0));
    doc.stack.PushCompound(pRecord);
  }

  ActionDocument doc;
  TestBuilder builder;
};

TEST_F(TerrainActions, InsertThenUndoGivesTheShapesBack) {
  CTerrainInsertAction insert(&doc, &builder);
  // The arguments are the shape's index, the flag that asks for an insert, and 0 for a land shape
  // or 1 for a path shape.
  insert.AddItem(0, 1, 0);
  insert.AddItem(2, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  ASSERT_EQ(doc.root.GetChildCount(), 2);
  EXPECT_EQ(doc.root.FindTerrainAt(7000, 0, 2000)->GetTextureIndex(), 3);
  ASSERT_EQ(doc.land.GetSize(), 1);
  // Only the middle square is left and has moved up to index 0; its first corner is at 5000 - 400
  // = 4600.
  EXPECT_EQ(doc.land[0][0].x, 4600.0f);
  EXPECT_EQ(doc.redraws, 1);

  PushRemovals({Anchor(2000, 2000), Anchor(7000, 2000)});
  g_nPendingRemovals = 2;
  ASSERT_TRUE(doc.stack.Undo());
  EXPECT_EQ(doc.root.GetChildCount(), 0);
  EXPECT_EQ(g_nPendingRemovals, 0);
  ASSERT_EQ(doc.land.GetSize(), 3);
  // The shapes come back after the one that stayed, with every point selected for the user.
  EXPECT_EQ(doc.land[1][0].x, 1700.0f);
  EXPECT_TRUE(doc.land[1].AllPointsSelected());
  CLandShapeArray expected;
  expected.Add(Square(5000, 5000, 400, 2));
  expected.Add(Square(2000, 2000, 300, 1));
  expected.Add(Square(7000, 2000, 200, 3));
  EXPECT_EQ(ShapeBytes(doc.land), ShapeBytes(expected));
  EXPECT_EQ(doc.selectionCleared, 2);
}

TEST_F(TerrainActions, RemoveThenUndoDropsTheObjectBack) {
  CTerrainInsertAction insert(&doc, &builder);
  insert.AddItem(1, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  CTerrain* pChild = doc.root.FindTerrainAt(5000, 0, 5000);
  // FindTerrainAt answers with the root where no object covers the point, so a result other than
  // the root shows that the drop took place.
  ASSERT_NE(pChild, &doc.root);
  const Bytes childBefore = Store(*pChild);
  const Bytes shapesBefore = ShapeBytes(doc.land);

  CTerrainRemoveAction remove(&doc, &builder, Anchor(5000, 5000), 0);
  ASSERT_TRUE(remove.Apply(FALSE));
  ASSERT_EQ(doc.land.GetSize(), 3);
  // Undoing the removal drops the shape it gave back.
  CTerrainInsertAction undo(&doc, &builder);
  // The removal appended the shape, so it is now at index 2 and no longer at 1.
  undo.AddItem(2, 1, 0);
  ASSERT_TRUE(undo.Apply(TRUE));
  pChild = doc.root.FindTerrainAt(5000, 0, 5000);
  ASSERT_NE(pChild, &doc.root);
  EXPECT_EQ(Store(*pChild), childBefore);
  EXPECT_EQ(ShapeBytes(doc.land), shapesBefore);
}

TEST_F(TerrainActions, PathShapesGoBackToThePaths) {
  doc.paths.Add(PathAt(3000, 6000, 9));
  CTerrainInsertAction insert(&doc, &builder);
  insert.AddItem(0, 1, 1);
  ASSERT_TRUE(insert.Apply(FALSE));
  EXPECT_EQ(doc.paths.GetSize(), 0);
  CTerrainRemoveAction remove(&doc, &builder, Anchor(3000, 6000), 1);
  ASSERT_TRUE(remove.Apply(TRUE));
  ASSERT_EQ(doc.paths.GetSize(), 1);
  EXPECT_EQ(Store(doc.paths[0]), [] {
    CPathShape p = PathAt(3000, 6000, 9);
    return Store(p);
  }());
}

// Records name shapes by index: 2, 5 and 3 go in the order 5, 3, 2, so each takes its own;
// a record without the insert flag only takes its shape out; records that name no shape
// or one named before are passed over.
TEST_F(TerrainActions, RecordsTakeOutTheShapesTheyName) {
  doc.land.Add(Square(1000, 8000, 100, 4));
  doc.land.Add(Square(3000, 8000, 100, 5));
  doc.land.Add(Square(5000, 8000, 100, 6));
  CTerrainInsertAction insert(&doc, &builder);
  // Indices 0 to 5 have textures 1 to 6. Taking out the highest index first keeps the lower ones
  // valid: were 2 taken first, 3 would name the shape with texture 5. Indices 5, 3 and 2 go, which
  // leaves textures 1, 2 and 5, but only two objects appear because 3 came without the insert
  // flag.
  insert.AddItem(2, 1, 0);
  insert.AddItem(5, 1, 0);
  insert.AddItem(3, 0, 0);
  insert.AddItem(5, 1, 0);
  insert.AddItem(40, 1, 0);
  insert.AddItem(0, 1, 1);
  ASSERT_TRUE(insert.Apply(FALSE));
  ASSERT_EQ(doc.land.GetSize(), 3);
  GUID lib{};
  WORD texture = 0;
  std::vector<WORD> left;
  for (int k = 0; k < 3; ++k) {
    doc.land[k].GetTexture(lib, texture);
    left.push_back(texture);
  }
  EXPECT_EQ(left, (std::vector<WORD>{1, 2, 5}));
  EXPECT_EQ(doc.root.GetChildCount(), 2);
  EXPECT_EQ(doc.root.FindTerrainAt(7000, 0, 2000)->GetTextureIndex(), 3);
  EXPECT_EQ(doc.root.FindTerrainAt(5000, 0, 8000)->GetTextureIndex(), 6);
}

// A shape whose object cannot be built or finds no terrain goes back to the document; the
// others are dropped and the indicator is closed.
TEST_F(TerrainActions, ADropThatFailsHalfWayLosesNoShape) {
  doc.land.Add(Square(30000, 30000, 100, 8));  // off the course
  builder.failBuild = 2;
  ProgressRecorder progress;
  CTerrainInsertAction insert(&doc, &builder);
  // The second build is that of the shape with texture 2, and the shape with texture 8 has no
  // terrain under it. Both return in their former order, and the indicator still runs to 100.
  for (DWORD k = 0; k < 4; ++k) insert.AddItem(k, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  EXPECT_EQ(doc.root.GetChildCount(), 2);
  ASSERT_EQ(doc.land.GetSize(), 2);
  GUID lib{};
  WORD first = 0, second = 0;
  doc.land[0].GetTexture(lib, first);
  doc.land[1].GetTexture(lib, second);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 8);
  EXPECT_EQ(progress.labels, (std::vector<UINT>{59102}));
  EXPECT_EQ(progress.hidden, 1);
  EXPECT_EQ(progress.last, 100);

  // Nothing dropped at all: no redraw, the shapes are all there.
  builder.failBuild = builder.builds + 1;
  const int redraws = doc.redraws;
  CTerrainInsertAction again(&doc, &builder);
  again.AddItem(0, 1, 0);
  EXPECT_FALSE(again.Apply(FALSE));
  EXPECT_EQ(doc.land.GetSize(), 2);
  EXPECT_EQ(doc.redraws, redraws);
}

TEST_F(TerrainActions, SharedProgressLabelsAndSteps) {
  struct Case {
    short pending;
    UINT label;
    int step;
  };
  // The step is 100 divided by the pending removals in whole numbers, so 3 give 33 and 7 give 14.
  // The label differs only between one removal and several.
  for (const Case& c : {Case{1, 59083, 100}, Case{2, 59103, 50}, Case{3, 59103, 33}, Case{7, 59103, 14}}) {
    SCOPED_TRACE(c.pending);
    ProgressRecorder progress;
    g_nPendingRemovals = c.pending;
    // Only the root lies at (100, 100), so each Apply is refused, yet it still counts
    // g_nPendingRemovals down. This lets the loop below end, and a batch of one has closed the
    // indicator already after the first call.
    CTerrainRemoveAction remove(&doc, &builder, Anchor(100, 100), 0);
    remove.Apply(FALSE);
    ASSERT_NE(g_pTerrainEditProgress != nullptr, c.pending == 1);
    EXPECT_EQ(progress.labels, (std::vector<UINT>{c.label}));
    EXPECT_EQ(g_nRemovalStep, c.step);
    if (g_pTerrainEditProgress != nullptr) {
      EXPECT_EQ(g_pTerrainEditProgress->m_nStep, c.step);
    }
    // The rest of the batch, refused as well, closes the indicator.
    while (g_nPendingRemovals > 0) remove.Apply(FALSE);
    EXPECT_EQ(g_pTerrainEditProgress, nullptr);
    EXPECT_EQ(progress.hidden, 1);
  }
  // The first round takes shape 0 away, so in the second just two are left and index 2 names none;
  // the label for several shapes appears all the same.
  for (auto [shapes, label] : {std::pair{1, 59082u}, {3, 59102u}}) {
    ProgressRecorder progress;
    CTerrainInsertAction insert(&doc, &builder);
    for (int k = 0; k < shapes; ++k) insert.AddItem(static_cast<DWORD>(k), 1, 0);
    insert.Apply(FALSE);
    EXPECT_EQ(progress.labels, (std::vector<UINT>{label}));
    EXPECT_EQ(progress.hidden, 1);
  }
}

// A removal anchored on the root alone, or outside every terrain, answers FALSE and changes
// nothing.
TEST_F(TerrainActions, RefusedRemovalsChangeNothing) {
  CTerrainInsertAction insert(&doc, &builder);
  insert.AddItem(0, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  const Bytes rootBefore = Store(doc.root);
  const Bytes shapesBefore = ShapeBytes(doc.land);
  for (TerrainVertex anchor : {Anchor(8000, 8000), Anchor(-500, 100)}) {
    CTerrainRemoveAction remove(&doc, &builder, anchor, 0);
    EXPECT_FALSE(remove.Apply(FALSE));
  }
  // The object was made from a land shape; asked for its path shape it has none.
  CTerrainRemoveAction asPath(&doc, &builder, Anchor(2000, 2000), 1);
  EXPECT_FALSE(asPath.Apply(FALSE));
  EXPECT_EQ(Store(doc.root), rootBefore);
  EXPECT_EQ(ShapeBytes(doc.land), shapesBefore);
}

// Deleting a terrain object and its descendant pushes one pick-up record each; undoing them
// rebuilds both, with one indicator for the step, closed after the last.
TEST_F(TerrainActions, PickUpThenUndoRebuildsTheObjects) {
  CTerrainInsertAction insert(&doc, &builder);
  insert.AddItem(1, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  CTerrain* pOuter = doc.root.FindTerrainAt(5000, 0, 5000);
  doc.land.Add(Square(5000, 5000, 100, 4));
  CTerrainInsertAction inner(&doc, &builder);
  inner.AddItem(2, 1, 0);
  ASSERT_TRUE(inner.Apply(FALSE));
  ASSERT_EQ(pOuter->GetChildCount(), 1);
  const Bytes outerBefore = Store(*pOuter);

  auto* pRecord = new COwningObArray;
  // The shapes are copied out because pOuter is deleted before the undo. The texture comes from
  // the terrain itself, since that is what the rebuilt object must show.
  CAreaShape outerShape = pOuter->GetLandShape();
  outerShape.SetTexture(kLib, pOuter->GetTextureIndex());
  outerShape.SelectAllPoints();
  CAreaShape innerShape = pOuter->GetChild(0)->GetLandShape();
  // The outer record goes in first because both shapes share the centre (5000, 5000): the inner
  // one has to find the rebuilt outer object there to become its child again.
  pRecord->Add(new CTerrainPickUpUndo(&doc, &builder, outerShape));
  pRecord->Add(new CTerrainPickUpUndo(&doc, &builder, innerShape));
  doc.stack.PushCompound(pRecord);
  ASSERT_TRUE(doc.root.RemoveTerrain(pOuter, FALSE, TRUE, nullptr));
  delete pOuter;
  EXPECT_EQ(doc.root.GetChildCount(), 0);

  ProgressRecorder progress;
  const int redraws = doc.redraws;
  ASSERT_TRUE(doc.stack.Undo());
  EXPECT_EQ(progress.labels, (std::vector<UINT>{59102}));
  EXPECT_EQ(progress.hidden, 1);
  // Two records share the indicator at 100 / 2 = 50 each, and they share a single redraw as well.
  EXPECT_EQ(g_nUndoProgressStep, 50);
  EXPECT_EQ(doc.redraws, redraws + 1);
  ASSERT_EQ(doc.root.GetChildCount(), 1);
  // The point (4700, 4700) is inside the outer square, 4600 to 5400, but outside the inner one,
  // 4900 to 5100; at the centre the search would give the inner object.
  pOuter = doc.root.FindTerrainAt(4700, 0, 4700);
  ASSERT_NE(pOuter, &doc.root);
  ASSERT_EQ(pOuter->GetChildCount(), 1);
  EXPECT_EQ(pOuter->GetTextureIndex(), 2);
  EXPECT_EQ(pOuter->GetChild(0)->GetTextureIndex(), 4);
  EXPECT_EQ(Store(*pOuter), outerBefore);
}

// A record whose object cannot be rebuilt says so, keeps its entry and closes the indicator.
TEST_F(TerrainActions, AFailedRebuildIsReported) {
  ProgressRecorder progress;
  auto* pRecord = new COwningObArray;
  pRecord->Add(new CTerrainPickUpUndo(&doc, &builder, Square(2000, 6000, 100, 1)));
  // No terrain lies under this middle record, while the other two stand on the root. One failure
  // is enough for Undo to answer FALSE and leave the entry on the stack.
  pRecord->Add(new CTerrainPickUpUndo(&doc, &builder, Square(30000, 30000, 100, 2)));
  pRecord->Add(new CTerrainPickUpUndo(&doc, &builder, Square(6000, 6000, 100, 3)));
  doc.stack.PushCompound(pRecord);
  EXPECT_FALSE(doc.stack.Undo());
  EXPECT_EQ(doc.stack.GetCount(), 1);
  EXPECT_EQ(progress.hidden, 1);
  EXPECT_EQ(g_pTerrainEditProgress, nullptr);

  builder.failBuild = builder.builds + 1;
  // Here the root does lie under the shape and the builder refuses instead, the other way in which
  // a rebuild can fail.
  CTerrainPickUpUndo unbuildable(&doc, &builder, Square(6000, 6000, 100, 3));
  EXPECT_FALSE(unbuildable.Apply(TRUE));
}

// The texture undo finds its terrain objects again by identity: one taken out meanwhile is
// passed over.
TEST_F(TerrainActions, TextureChangeThenUndo) {
  CTerrainInsertAction insert(&doc, &builder);
  for (DWORD k = 0; k < 3; ++k) insert.AddItem(k, 1, 0);
  ASSERT_TRUE(insert.Apply(FALSE));
  CObArray changed;
  CTerrain* a = doc.root.FindTerrainAt(2000, 0, 2000);
  CTerrain* b = doc.root.FindTerrainAt(5000, 0, 5000);
  CTerrain* c = doc.root.FindTerrainAt(7000, 0, 2000);
  const Bytes before = Store(*a);
  changed.Add(a);
  changed.Add(b);
  changed.Add(c);
  // The record holds one library and index for the whole list. Index 1 is the old texture of a, so
  // its bytes match again after the undo, while c, which had 3 before, ends with 1 too.
  doc.PushUndo(new CTerrainTextureUndo(&doc, changed, kLib, 1));
  for (CTerrain* t : {a, b, c}) t->SetTexture(GUID{9, 0, 0, {0}}, 12);
  ASSERT_TRUE(doc.root.RemoveTerrain(b, TRUE, TRUE, nullptr));
  // RemoveTerrain leaves the object to its caller, hence the delete. The record must then notice
  // that b is missing without reading through the old pointer.
  delete b;
  const int redraws = doc.redraws;
  ASSERT_TRUE(doc.stack.Undo());
  EXPECT_EQ(Store(*a), before);
  EXPECT_EQ(c->GetTextureIndex(), 1);
  EXPECT_TRUE(IsEqualGUID(c->GetTextureLibrary(), kLib));
  EXPECT_EQ(doc.redraws, redraws + 1);
}

}  // namespace
