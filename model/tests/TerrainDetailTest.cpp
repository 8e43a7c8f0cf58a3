/*
 * Tests the thinning of terrain points: the savings estimate, the reduction itself, the check that
 * simplified outlines do not meet, and the dialog-driven command. The ground is flat, so free
 * points are redundant and a reduced terrain ends with its breakline points alone. Dialog and
 * message pump are replaced through global hooks; a pump that returns FALSE acts as Escape. A
 * cancelled ReduceDetail may leave the parent thinned, whereas OptimizeDetail restores the tree,
 * which is checked against TreeState snapshots. The last two tests cover detaching a child and
 * lighting within a rectangle.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/tests/TerrainTestUtil.h"
#include "model/reduction/TerrainReduction.h"
#include "model/terrain/CTerrainCollector.h"
#include "platform/win32/MessageBox.h"

namespace {

// A flat square terrain from 0 to size with free points on a grid of the given spacing.
void MakeFlatRoot(CTerrain& root, float size, float spacing) {
  TerrainVertexList v = {MakeVertex(0, 0, 0), MakeVertex(size, 0, 0), MakeVertex(size, 0, size),
                         MakeVertex(0, 0, size)};
  // For size 4000 and spacing 500, x takes 7 values from 500 to 3500 and z takes 8 from 250 to
  // 3750: 56 free points, none of them on the outline.
  for (float x = spacing; x < size; x += spacing)
    for (float z = spacing * 0.5f; z < size; z += spacing) v.push_back(MakeVertex(x, 0, z));
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  // A failed ASSERT returns from this helper alone; the calling test runs on.
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
}

// Corners in ring order, without a closing repeat.
TerrainVertexList Rect(float x0, float z0, float x1, float z1) {
  return {MakeVertex(x0, 0, z0), MakeVertex(x1, 0, z0), MakeVertex(x1, 0, z1), MakeVertex(x0, 0, z1)};
}

// Breakline k's points, without the closing repeat.
TerrainVertexList BreaklinePoints(const CTerrain& t, size_t k) {
  TerrainVertexList out;
  const std::vector<WORD>& idx = t.GetBreaklines()[k].indices;
  // Comparing i + 1 with the size stops before the closing index and also holds for an empty list,
  // where size() - 1 would wrap.
  for (size_t i = 0; i + 1 < idx.size(); ++i) out.push_back(t.GetVertices()[idx[i]]);
  return out;
}

// Exact and in order: the same ring begun at another corner counts as different. Heights are
// compared, other vertex fields such as diffuse are not.
bool SamePoints(const TerrainVertexList& a, const TerrainVertexList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

// Thinning shortens the vertex list, and triangles left from before would point past its end;
// hence the test of each index against the count. A bad index ends the check of this terrain
// before its children are reached.
void ExpectTrianglesFit(const CTerrain& t) {
  EXPECT_FALSE(t.GetTriangles().empty());
  for (const TerrainTriangle& tri : t.GetTriangles())
    for (WORD v : tri.v) ASSERT_LT(v, t.GetVertexCount());
  for (int k = 0; k < t.GetChildCount(); ++k) ExpectTrianglesFit(*t.GetChild(k));
}

// Positions and triangles of every terrain of a tree, to compare before and after.
struct TreeState {
  // In the depth-first order of CollectTerrains: entry 0 is the root, entry 1 its first child. The
  // triangles list runs parallel.
  std::vector<TerrainVertexList> vertices;
  // Triangle counts, not the triangles themselves.
  std::vector<size_t> triangles;
  explicit TreeState(CTerrain& root) {
    CObArray all;
    root.CollectTerrains(all);
    for (int k = 0; k < all.GetSize(); ++k) {
      const CTerrain* t = static_cast<CTerrain*>(all.GetAt(k));
      // A copy, so later edits of the terrain do not reach the snapshot.
      vertices.push_back(t->GetVertices());
      triangles.push_back(t->GetTriangles().size());
    }
  }
  bool operator==(const TreeState& o) const {
    if (vertices.size() != o.vertices.size() || triangles != o.triangles) return false;
    for (size_t k = 0; k < vertices.size(); ++k)
      if (!SamePoints(vertices[k], o.vertices[k])) return false;
    return true;
  }
};

class TerrainDetail : public ::testing::Test {
 protected:
  void SetUp() override {
    // These hooks and records are global, so what one test leaves in them would show up in the
    // next.
    ClearRecordedMessageBoxes();
    ClearScriptedMessageBoxAnswers();
    SetReductionMessagePump(nullptr);
    SetOptimizeDetailPrompt(nullptr);
    g_optimizeDetailSettings = OptimizeDetailSettings{};
  }
  void TearDown() override {
    // The hooks that tests install capture the fixture or locals of the test body, which are gone
    // by the next test.
    SetReductionMessagePump(nullptr);
    SetOptimizeDetailPrompt(nullptr);
  }
  // Answers OK with these settings, remembering what the dialog was shown.
  void AcceptWith(int level, float amount, BOOL children) {
    // The prompt runs after AcceptWith has returned, so the arguments are captured by value; this
    // is captured to reach the fixture's fields.
    SetOptimizeDetailPrompt([=, this](CReduceMesh& model, CCourseDocumentServices* pDoc) {
      shownPoints = model.GetLists().GetCount();
      shownDocument = pDoc;
      // The chosen settings travel through this global; the return value tells just OK from
      // cancel.
      g_optimizeDetailSettings = OptimizeDetailSettings{level, amount, children};
      return IDOK;
    });
  }
  FakeCourseDocument doc{20000, 20000};
  // Stays -1 until a dialog has been shown.
  int shownPoints = -1;
  CCourseDocumentServices* shownDocument = nullptr;
};

}  // namespace

TEST_F(TerrainDetail, EstimateReportsPointsAndTheShareOfLevelOne) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  const DWORD n = root.GetVertexCount();
  DWORD points = 0;
  int percent = -1;
  root.EstimateOptimizeSavings(&points, &percent);
  EXPECT_EQ(points, n);
  // Flat ground: every free point goes at level one.
  EXPECT_EQ(percent, int((n - 4) * 100 / n));

  CTerrain empty;
  // Both variables still hold the first results, so the call itself has to write the zeros, and it
  // must do so without dividing by a point count of 0.
  empty.EstimateOptimizeSavings(&points, &percent);
  EXPECT_EQ(points, 0u);
  EXPECT_EQ(percent, 0);
}

TEST_F(TerrainDetail, ReductionKeepsTheFixedPointsAndTriangulatesAgain) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Rect(1000, 1000, 2000, 2000), FALSE);
  ASSERT_NE(pChild, nullptr);
  // The fixed points are the root's 4 corners and the 4 of the child's border.
  const WORD nFixed = root.GetBreaklinePointCount();
  ASSERT_GT(root.GetVertexCount(), nFixed);
  const TerrainVertexList outline = BreaklinePoints(root, 0), border = BreaklinePoints(root, 1);

  doc.modified = FALSE;
  // The FALSE after the triangles leaves the children out. With an amount of 0 the free points are
  // thinned but the breaklines keep their points.
  ASSERT_TRUE(root.ReduceDetail(root.GetVertices(), root.GetBreaklines(), root.GetTriangles(), FALSE, 1, 0.0f,
                                nullptr, TRUE));
  EXPECT_EQ(root.GetVertexCount(), nFixed);
  EXPECT_TRUE(SamePoints(BreaklinePoints(root, 0), outline));
  EXPECT_TRUE(SamePoints(BreaklinePoints(root, 1), border));
  ExpectTrianglesFit(root);
  EXPECT_TRUE(doc.modified);
  // A height here shows that the new triangles span ground whose grid points are gone.
  EXPECT_EQ(root.GetElevation(3000, 0, 3000, FALSE, nullptr), 0.0f);
  // The child was left alone.
  EXPECT_GT(pChild->GetVertexCount(), pChild->GetBreaklinePointCount());

  // Nothing left to remove: the points stay and the terrain is triangulated again.
  root.GetTriangles().clear();
  ASSERT_TRUE(root.ReduceDetail(root.GetVertices(), root.GetBreaklines(), root.GetTriangles(), TRUE, 1, 0.0f,
                                nullptr, TRUE));
  EXPECT_EQ(root.GetVertexCount(), nFixed);
  ExpectTrianglesFit(root);
  EXPECT_EQ(pChild->GetVertexCount(), pChild->GetBreaklinePointCount());
}

TEST_F(TerrainDetail, SimplifiedChildOutlineIsTheParentsBreaklineToo) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  // A square with three points on each side, all in line.
  TerrainVertexList ring;
  // Each loop stops 100 short of the corner that the next one starts with, so no point occurs
  // twice: 4 times 4 is 16.
  for (int k = 0; k < 4; ++k) ring.push_back(MakeVertex(1000 + 100 * k, 0, 1000));
  for (int k = 0; k < 4; ++k) ring.push_back(MakeVertex(1400, 0, 1000 + 100 * k));
  for (int k = 0; k < 4; ++k) ring.push_back(MakeVertex(1400 - 100 * k, 0, 1400));
  for (int k = 0; k < 4; ++k) ring.push_back(MakeVertex(1000, 0, 1400 - 100 * k));
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, ring, FALSE);
  ASSERT_NE(pChild, nullptr);
  const size_t nBefore = BreaklinePoints(*pChild, 0).size();
  ASSERT_EQ(nBefore, 16u);

  // An amount of 1 simplifies the border as well. The 12 points in line between corners may go;
  // the 4 corners have to stay, hence the lower bound below.
  ASSERT_TRUE(pChild->ReduceDetail(pChild->GetVertices(), pChild->GetBreaklines(), pChild->GetTriangles(), FALSE, 1,
                                   1.0f, nullptr, TRUE));
  // Reducing the child changes the parent's points too, so the parent is triangulated before its
  // indices are checked.
  ASSERT_TRUE(root.Triangulate(nullptr, nullptr));
  const TerrainVertexList childOutline = BreaklinePoints(*pChild, 0);
  EXPECT_LT(childOutline.size(), nBefore);
  EXPECT_GE(childOutline.size(), 4u);
  EXPECT_TRUE(SamePoints(childOutline, BreaklinePoints(root, 1)));
  EXPECT_EQ(pChild->GetOutline().GetPointCount(), static_cast<int>(childOutline.size()));
  ExpectTrianglesFit(root);

  // A value below 0.001 leaves the border as it is.
  const size_t nNow = childOutline.size();
  ASSERT_TRUE(pChild->ReduceDetail(pChild->GetVertices(), pChild->GetBreaklines(), pChild->GetTriangles(), FALSE, 1,
                                   0.0005f, nullptr, TRUE));
  EXPECT_EQ(BreaklinePoints(*pChild, 0).size(), nNow);
}

TEST_F(TerrainDetail, CancelledReductionLeavesTerrainsWhole) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Rect(1000, 1000, 2000, 2000), FALSE);
  ASSERT_NE(pChild, nullptr);
  const TreeState before(root);

  // Cancels at the first poll, before any terrain has changed.
  SetReductionMessagePump([]() -> BOOL { return FALSE; });
  EXPECT_FALSE(root.ReduceDetail(root.GetVertices(), root.GetBreaklines(), root.GetTriangles(), TRUE, 1, 0.0f,
                                 nullptr, TRUE));
  EXPECT_TRUE(TreeState(root) == before);

  // Escape while the child is reduced: the parent is already thinned, and its triangles
  // must fit its new vertices.
  const WORD nRoot = root.GetVertexCount();
  // Stays TRUE until the root's shorter vertex list is in place, which moves the cancel into the
  // child's turn.
  SetReductionMessagePump([&]() -> BOOL { return root.GetVertexCount() == nRoot ? TRUE : FALSE; });
  EXPECT_FALSE(root.ReduceDetail(root.GetVertices(), root.GetBreaklines(), root.GetTriangles(), TRUE, 1, 0.0f,
                                 nullptr, TRUE));
  // There is no rollback at this level: the finished parent stays thinned even though the call
  // returns FALSE.
  EXPECT_LT(root.GetVertexCount(), nRoot);
  ExpectTrianglesFit(root);
}

TEST_F(TerrainDetail, BreaklineCheckRefusesAmountsThatMakeOutlinesMeet) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  EXPECT_TRUE(root.OptimizeBreaklines(1.0f, TRUE));  // no children

  // A's top side dips two inches in its middle; B sits just above the dip, below the straight
  // line that simplification would make of it.
  const TerrainVertexList a = {MakeVertex(2000, 0, 2000), MakeVertex(2200, 0, 2000), MakeVertex(2200, 0, 2100),
                               MakeVertex(2100, 0, 2098), MakeVertex(2000, 0, 2100)};
  ASSERT_NE(root.InsertOutline(GUID{}, 1, a, FALSE), nullptr);
  // At x 2080, where B starts, A's dipped side is at z 2098.4, 1.1 below B's edge at 2099.5.
  // Straightened, that side runs at 2100 and cuts 0.5 into B.
  ASSERT_NE(root.InsertOutline(GUID{}, 2, Rect(2080, 2099.5f, 2120, 2300), FALSE), nullptr);
  ASSERT_EQ(root.GetChildCount(), 2);
  const TreeState before(root);

  // An amount of 0 moves no outline, so nothing can meet and no message appears.
  EXPECT_TRUE(root.OptimizeBreaklines(0.0f, TRUE));
  EXPECT_TRUE(RecordedMessageBoxes().empty());

  doc.highlights.clear();
  EXPECT_FALSE(root.OptimizeBreaklines(1.0f, FALSE));
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("unable to optimize breaklines"), std::string::npos);
  // Two calls, the root's outline and then null, so the sequence ends with nothing highlighted.
  ASSERT_EQ(doc.highlights.size(), 2u);
  EXPECT_EQ(doc.highlights[0], &root.GetOutline());
  EXPECT_EQ(doc.highlights[1], nullptr);
  // A refused amount must leave no trial simplification behind in any terrain.
  EXPECT_TRUE(TreeState(root) == before);
}

TEST_F(TerrainDetail, OptimizeDetailCommand) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Rect(1000, 1000, 2500, 2500), FALSE);
  ASSERT_NE(pChild, nullptr);
  ASSERT_GT(pChild->GetVertexCount(), pChild->GetBreaklinePointCount());
  const TreeState before(root);

  // No dialog answered OK: nothing happens.
  EXPECT_FALSE(pChild->OptimizeDetail());
  SetOptimizeDetailPrompt([](CReduceMesh&, CCourseDocumentServices*) { return IDCANCEL; });
  EXPECT_FALSE(pChild->OptimizeDetail());
  EXPECT_TRUE(TreeState(root) == before);

  // Cancelled with Escape after the parent's check: everything is put back.
  AcceptWith(1, 0.0f, TRUE);
  SetReductionMessagePump([]() -> BOOL { return FALSE; });
  EXPECT_FALSE(pChild->OptimizeDetail());
  EXPECT_TRUE(TreeState(root) == before);
  // With the cancelling pump still in place the next command would stop as well.
  SetReductionMessagePump(nullptr);

  ASSERT_TRUE(pChild->OptimizeDetail());
  // Entry 1 is the child: the dialog is given the points of the terrain the command was called on,
  // not the root's.
  EXPECT_EQ(shownPoints, static_cast<int>(before.vertices[1].size()));
  EXPECT_EQ(shownDocument, &doc);
  EXPECT_EQ(pChild->GetVertexCount(), pChild->GetBreaklinePointCount());
  ExpectTrianglesFit(root);
  // The amount of 0 leaves the shared border alone, so the parent keeps its points.
  EXPECT_EQ(root.GetVertexCount(), before.vertices[0].size());
}

TEST_F(TerrainDetail, OptimizeDetailPutsEverythingBackWhenAChildIsCancelled) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  ASSERT_NE(root.InsertOutline(GUID{}, 1, Rect(500, 500, 1500, 1500), FALSE), nullptr);
  ASSERT_NE(root.InsertOutline(GUID{}, 2, Rect(2500, 2500, 3500, 3500), FALSE), nullptr);
  const TreeState before(root);
  const WORD nRoot = root.GetVertexCount();

  AcceptWith(1, 0.0f, TRUE);
  // The root and then the first child are reduced; Escape comes during the second child.
  SetReductionMessagePump([&]() -> BOOL {
    // Entry 1 of the snapshot is child 0. Once its count changes the pump reports Escape, with the
    // root and child 0 already thinned and child 1 still to do.
    return root.GetChild(0)->GetVertexCount() == before.vertices[1].size() ? TRUE : FALSE;
  });
  EXPECT_FALSE(root.OptimizeDetail());
  EXPECT_TRUE(TreeState(root) == before);
  EXPECT_EQ(root.GetVertexCount(), nRoot);
  ExpectTrianglesFit(root);
}

TEST_F(TerrainDetail, CollectorDetachesAChildWithTheirPointsGoingBack) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Rect(1000, 1000, 2600, 2600), FALSE);
  ASSERT_NE(pChild, nullptr);
  const DWORD nReturning = pChild->CountReturnPoints(FALSE);
  ASSERT_GT(nReturning, 0u);

  TerrainVertexList points;
  CTerrain stranger;
  // A terrain that is not a child gives -1 and adds no points, as the size check below confirms; a
  // real child gives the index it had.
  EXPECT_EQ(root.GetCollector()->DetachChild(&stranger, points, TRUE), -1);
  EXPECT_EQ(root.GetCollector()->DetachChild(pChild, points, TRUE), 0);
  EXPECT_EQ(points.size(), nReturning);
  EXPECT_EQ(root.GetChildCount(), 0);
  EXPECT_TRUE(pChild->IsModified());
  delete pChild;  // detached children are not deleted by the collector
}

TEST_F(TerrainDetail, LightingInARectangleShadesOnlyTheTerrainsThatMeetIt) {
  CTerrain root(&doc);
  MakeFlatRoot(root, 4000, 500);
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Rect(1000, 1000, 2000, 2000), FALSE);
  ASSERT_NE(pChild, nullptr);
  auto darken = [](CTerrain& t) {
    for (TerrainVertex& v : t.GetVertices()) v.diffuse = 0;
  };
  darken(root);
  darken(*pChild);
  // Meets the root's bounds only.
  root.ComputeLightingInRect(CFloatRect(3000.0f, 3500.0f, 3500.0f, 3000.0f));
  // Vertex 0 is an outline corner, well outside the rectangle: a terrain that meets the rectangle
  // is shaded beyond it too.
  EXPECT_EQ(root.GetVertices()[0].diffuse, 0xFFFFFFFFu);
  EXPECT_EQ(pChild->GetVertices()[0].diffuse, 0u);
  // This lies within the child's square from 1000 to 2000 and touches none of its corners.
  root.ComputeLightingInRect(CFloatRect(1500.0f, 1600.0f, 1600.0f, 1500.0f));
  EXPECT_EQ(pChild->GetVertices()[0].diffuse, 0xFFFFFFFFu);
}
