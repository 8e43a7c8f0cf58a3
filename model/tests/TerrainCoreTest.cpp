/*
 * Exercises the terrain tree: walking and counting it, inserting and removing terrains, editing
 * shared borders and handing points around. Most tests use one fixture tree, in which a child's
 * outline is held twice, as a breakline of the parent and as breakline 0 of the child. The
 * expected numbers follow from that sharing and from the ring sizes in the fixture. Two tests do
 * without this tree: one counts a lone root, one thins a plain point list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/tests/ShapeTestUtil.h"
#include "model/tests/TerrainTestUtil.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

using shapetest::SetPoints;

// Root with two children, the first holding a grandchild.
class TerrainTree : public ::testing::Test {
 protected:
  void SetUp() override {
    TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(9000, 0, 10), MakeVertex(9000, 0, 9000),
                           MakeVertex(10, 0, 9000), MakeVertex(5000, 7, 8000)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    a = root.InsertOutline(kLibA, 1, Ring(3000, 3000, 1000, 20), FALSE);
    // Inserted through the root, but it lands under a, whose radius of 1000 encloses its 300; so a
    // has to go in first.
    aa = root.InsertOutline(kLibA, 2, Ring(3000, 3000, 300, 10), FALSE);
    bb = root.InsertOutline(kLibB, 1, Ring(7000, 7000, 500, 16), FALSE);
    ASSERT_TRUE(a && aa && bb);
  }
  static constexpr GUID kLibA{1, 0, 0, {0}};
  static constexpr GUID kLibB{2, 0, 0, {0}};
  FakeCourseDocument doc{20000, 20000};
  CTerrain root{&doc};
  CTerrain *a = nullptr, *aa = nullptr, *bb = nullptr;
};

TEST(TerrainPointCount, ALoneRootCountsEveryVertexOnce) {
  FakeCourseDocument doc{20000, 20000};
  CTerrain root{&doc};
  TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(9000, 0, 10), MakeVertex(9000, 0, 9000),
                         MakeVertex(10, 0, 9000), MakeVertex(5000, 7, 8000)};
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
  // Five points and no children, so nothing is held twice and nothing is subtracted.
  EXPECT_EQ(root.GetTotalPointCount(), DWORD(root.GetVertexCount()));
}

TEST_F(TerrainTree, WalksVisitTheTreeDepthFirst) {
  CObArray all;
  root.CollectTerrains(all);
  ASSERT_EQ(all.GetSize(), 4);
  EXPECT_EQ(all.GetAt(0), &root);
  EXPECT_EQ(all.GetAt(1), a);
  EXPECT_EQ(all.GetAt(2), aa);
  EXPECT_EQ(all.GetAt(3), bb);
  EXPECT_EQ(root.CountTerrains(), 4);

  // Vertices 41 + 30 + 10 + 16, less each child outline held twice (20, 10, 16): the
  // root's own four corners are not shared.
  EXPECT_EQ(root.GetTotalPointCount(), 97u - 46u);

  CObArray big;
  root.CollectByPointCount(20, big);
  ASSERT_EQ(big.GetSize(), 2);  // root 41 and a 30; aa 10 and bb 16 fall short
  EXPECT_EQ(big.GetAt(1), a);

  aa->GetLandShape().SetWizardHole(7);
  EXPECT_EQ(root.FindByHole(7), aa);
  EXPECT_EQ(root.FindByHole(8), nullptr);

  CObArray changed;
  // Library and index must both match: aa shares the library but has index 2, and bb has index 1
  // in the other library, so a alone changes.
  root.ReplaceTexture(kLibA, 1, kLibB, 9, changed);
  ASSERT_EQ(changed.GetSize(), 1);
  EXPECT_EQ(changed.GetAt(0), a);
  EXPECT_EQ(a->GetTextureIndex(), 9);

  // a now uses kLibB and is met before aa, so kLibB comes first; bb's kLibB is a repeat and adds
  // no entry.
  std::vector<GUID> libraries;
  root.CollectTextureLibraries(libraries);
  ASSERT_EQ(libraries.size(), 2u);  // the empty GUID of the root is left out
  EXPECT_TRUE(IsEqualGUID(libraries[0], kLibB));
  EXPECT_TRUE(IsEqualGUID(libraries[1], kLibA));
}

TEST_F(TerrainTree, ClockwiseLandShapesAreTurnedRound) {
  SetPoints(a->GetLandShape(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}});  // clockwise with z up
  SetPoints(bb->GetLandShape(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  root.NormalizeShapeWinding();
  EXPECT_FALSE(a->GetLandShape().IsClockwise());
  // Reversing the list brings its last point, (10, 0), to the front.
  EXPECT_EQ(a->GetLandShape()[0].x, 10.0f);
  EXPECT_EQ(bb->GetLandShape()[1].x, 10.0f);
}

TEST_F(TerrainTree, DroppingATerrainCopiesItsShapesAndDeletingTheRootFreesAll) {
  CTerrain source;
  TerrainVertexList v = Ring(6000, 2000, 400, 12, 2.0f);
  TerrainBreakline b;
  for (WORD k = 0; k < 12; ++k) b.indices.push_back(k);
  // The closing repeat: 13 indices for 12 points.
  b.indices.push_back(0);
  ASSERT_TRUE(source.CreateFromOutline(kLibB, 4, v, b, nullptr, nullptr));
  SetPoints(source.GetLandShape(), {{1, 2}, {3, 4}, {5, 6}});
  source.GetLandShape().SetWizardHole(2);
  source.GetPathShape().SetWidth(50.0f);
  // The ring around (6000, 2000) lies clear of both children, so the copy hangs directly from the
  // root.
  CTerrain* pNew = root.InsertTerrain(&source, FALSE);
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->GetParent(), &root);
  EXPECT_EQ(pNew->GetTextureIndex(), 4);
  EXPECT_EQ(pNew->GetLandShape().GetSize(), 3);
  EXPECT_EQ(pNew->GetLandShape().GetWizardHole(), 2);
  EXPECT_EQ(pNew->GetPathShape().GetWidth(), 50.0f);
  EXPECT_EQ(root.GetChildCount(), 3);
  // The source keeps its own mesh: the drop copied it.
  EXPECT_EQ(source.GetVertexCount(), 12);
}

// Removing child a: with its children, or alone so that its child aa stays behind.
class TerrainRemoval : public TerrainTree, public ::testing::WithParamInterface<bool> {};

TEST_P(TerrainRemoval, MergesTheAreaBackAndLeavesTheChildDetached) {
  const BOOL alone = GetParam() ? TRUE : FALSE;
  // a's 20 outline points are already in this count, so the removal adds just aa's 10, whether or
  // not aa stays in the tree.
  const size_t nBefore = root.GetVertices().size();
  ASSERT_TRUE(root.RemoveTerrain(a, alone, TRUE, nullptr));
  // RemoveTerrain detaches without deleting, so the test takes ownership here, once the call has
  // succeeded; until then a belongs to the root's tree.
  std::unique_ptr<CTerrain> removed(a);
  EXPECT_EQ(a->GetParent(), nullptr);
  const int childrenAfter = alone ? 2 : 1;
  ASSERT_EQ(root.GetChildCount(), childrenAfter);
  EXPECT_EQ(root.GetChild(0), bb);
  EXPECT_EQ(root.GetBreaklineCount(), childrenAfter + 1);
  // The child's outline and the grandchild's outline are the root's points now.
  EXPECT_EQ(root.GetVertices().size(), nBefore + 10);
  // 800 from a's centre is inside a's old area but beyond aa's radius of 300, so the point is the
  // root's in both cases.
  EXPECT_EQ(root.FindTerrainAt(3000, 0, 3800), &root);
  if (alone) {
    EXPECT_EQ(root.GetChild(1), aa);
    EXPECT_EQ(aa->GetParent(), &root);
    EXPECT_EQ(a->GetChildCount(), 0);
    EXPECT_EQ(root.FindTerrainAt(3000, 0, 3000), aa);
  } else {
    EXPECT_EQ(root.FindTerrainAt(3000, 0, 3000), &root);
  }
  // a is no longer a child, so a second removal is refused; the unique_ptr keeps the object alive
  // for this call.
  EXPECT_FALSE(root.RemoveTerrain(a, FALSE, TRUE, nullptr));
}

INSTANTIATE_TEST_SUITE_P(AloneOrNot, TerrainRemoval, ::testing::Bool());

TEST_F(TerrainTree, BreaklineEditsKeepParentAndChildOnTheSameBorder) {
  // bb's outline is root breakline 2 and bb's breakline 0; both start at the same point.
  const TerrainVertex first = bb->GetVertices()[0];
  EXPECT_EQ(root.FindBreakline(first.Position()), 2);
  EXPECT_EQ(bb->FindBreakline(first.Position()), 0);
  EXPECT_EQ(root.FindBreakline(D3DVECTOR(1, 2, 3)), -1);

  const TerrainVertexList fewer = Ring(7000, 7000, 520, 8, 2.0f);
  // Parent and child each store the border, so the same points go to both; setting one side alone
  // would leave the two outlines apart.
  ASSERT_TRUE(bb->SetBreaklinePoints(0, fewer.data(), 8, TRUE));
  ASSERT_TRUE(root.SetBreaklinePoints(2, fewer.data(), 8, TRUE));
  EXPECT_EQ(bb->GetVertexCount(), 8);
  EXPECT_EQ(bb->GetOutline().GetPointCount(), 8);
  EXPECT_EQ(root.GetBreaklines()[2].indices.size(), 9u);
  EXPECT_EQ(root.GetBreaklines()[2].indices.front(), root.GetBreaklines()[2].indices.back());
  EXPECT_FALSE(bb->GetTriangles().empty());
  EXPECT_EQ(root.FindTerrainAt(7000, 0, 7000), bb);
  // The child leaves a hole in the root's triangles, so its centre finds none.
  EXPECT_EQ(root.FindTriangle(7000, 7000), CTerrainSurface::kNoTriangle);

  // Limits: one point short of the most a terrain holds passes, the most refuses.
  const int nOthers = root.GetVertexCount() - 8;
  // nOthers leaves out breakline 2's own 8 points, as the new count replaces them. The two
  // arguments differ by one and so pin the boundary.
  EXPECT_TRUE(root.CheckBreaklinePointLimit(2, 65535 - nOthers + 1));
  EXPECT_FALSE(root.CheckBreaklinePointLimit(2, 65536 - nOthers + 1));
}

TEST_F(TerrainTree, ReturnPointsAndPolygonCounts) {
  a->GetVertices().push_back(MakeVertex(3000, 1, 3600));  // a free point of a
  // a's outline is not counted, as the parent holds it already; without children, aa's ring is
  // left out too.
  EXPECT_EQ(a->CountReturnPoints(FALSE), 1u);
  // With children: aa's outline (held by a) and a's free point; aa has nothing further.
  EXPECT_EQ(a->CountReturnPoints(TRUE), 11u);
  TerrainVertexList points;
  a->CollectReturnPoints(points, TRUE);
  EXPECT_EQ(points.size(), 11u);

  CPoly probe(TRUE, TRUE, TRUE, FALSE, TRUE);
  for (const TerrainVertex& p : Ring(3000, 3000, 50, 6)) probe.AddPoint(p);
  probe.Close(FALSE);
  EXPECT_EQ(root.CountTerrainsInPolygon(probe), 3);  // root, a and aa
  EXPECT_EQ(bb->CountTerrainsInPolygon(probe), 0);

  CTerrain rebuilt;
  ASSERT_TRUE(rebuilt.SetFromPoints(Ring(1000, 1000, 300, 9, 2.0f)));
  EXPECT_EQ(rebuilt.GetVertexCount(), 9);
  EXPECT_NE(rebuilt.GetElevation(1000, 0, 1000, TRUE, nullptr), -1.0f);
  // Two points enclose no area, so they are refused.
  EXPECT_FALSE(rebuilt.SetFromPoints(Ring(1000, 1000, 300, 2)));
}

TEST(TerrainPoints, ThinningDropsNearlyStraightAndNearlyCoincidentPoints) {
  TerrainVertexList pts = {MakeVertex(0, 0, 0),    MakeVertex(50, 0, 0.01f), MakeVertex(100, 0, 0),
                           MakeVertex(100, 0, 100), MakeVertex(100.5f, 0, 101), MakeVertex(0, 0, 100)};
  // (50, 0.01) is 0.01 off the line between its neighbours and goes. (100.5, 101) is only 0.5 and
  // 1 away from (100, 100) along x and z and goes too, while the earlier point of that pair stays.
  CTerrain::ThinPoints(pts, 1.0f);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_EQ(pts[1].x, 100.0f);
  EXPECT_EQ(pts[1].z, 0.0f);
  EXPECT_EQ(pts[2].z, 100.0f);
}

TEST_F(TerrainTree, CrossingPointsAreAddedWhereASegmentChangesTriangle) {
  // The path keeps to z 8500 and above, clear of the children, whose rings end at z 4000 and 7500,
  // so each added point must lie in a root triangle.
  TerrainVertexList pts = {MakeVertex(200, 0, 8500), MakeVertex(8800, 0, 8500), MakeVertex(8800, 0, 8800)};
  root.AddCrossingPoints(pts);
  EXPECT_GT(pts.size(), 3u);
  for (const TerrainVertex& p : pts) {
    EXPECT_NE(root.FindTriangle(p.x, p.z), CTerrainSurface::kNoTriangle);
  }
}

TEST_F(TerrainTree, LoosePointsGoToTheInnermostTerrain) {
  // The first point is at the centre of aa. The second is 700 from it, beyond aa's 300 but within
  // a's 1000. The third is in the square but in no child.
  TerrainVertexList loose = {MakeVertex(3000, 9, 3000), MakeVertex(3000, 9, 3700), MakeVertex(500, 9, 500),
                             MakeVertex(15000, 9, 15000)};
  const size_t nRoot = root.GetVertices().size(), nA = a->GetVertices().size(), nAA = aa->GetVertices().size();
  root.DistributePoints(loose);
  EXPECT_EQ(aa->GetVertices().size(), nAA + 1);
  EXPECT_EQ(a->GetVertices().size(), nA + 1);
  EXPECT_EQ(root.GetVertices().size(), nRoot + 1);
  // Placed points leave the list, so what remains is what no terrain took.
  ASSERT_EQ(loose.size(), 1u);  // outside everything
  EXPECT_EQ(loose[0].x, 15000.0f);
}

}  // namespace
