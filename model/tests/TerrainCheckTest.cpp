/*
 * Checks that RepairInvalidPoints strips misplaced points from a whole terrain tree and leaves a
 * sound tree as it was. The fixture builds a square root with two free points and a 12-point child
 * ring inside it. One test repairs it untouched, the other first plants bad points in both
 * terrains. Both start the removal count above zero, since the call adds to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/tests/TerrainTestUtil.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

class TerrainCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global, so entries from an earlier test would upset the check that no breakline
    // was repaired.
    g_repairedBreaklines.clear();
    TerrainVertexList v = {MakeVertex(10, 1, 10), MakeVertex(9000, 1, 10), MakeVertex(9000, 1, 9000),
                           MakeVertex(10, 1, 9000), MakeVertex(5000, 10, 1000), MakeVertex(8000, 20, 600)};
    TerrainBreakline b{{0, 1, 2, 3, 0}};
    ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
    child = root.InsertOutline(GUID{}, 1, Ring(6000, 2000, 500, 12), FALSE);
    ASSERT_NE(child, nullptr);
  }
  FakeCourseDocument doc{20000, 20000};
  // Declared after doc, whose address it holds, so the document outlives the tree.
  CTerrain root{&doc};
  CTerrain* child = nullptr;
};

TEST_F(TerrainCheck, SoundTreeReportsNothing) {
  DWORD removed = 7;
  CObArray failed;
  const size_t nRoot = root.GetVertices().size(), nChild = child->GetVertices().size();
  root.RepairInvalidPoints(removed, failed);
  EXPECT_EQ(removed, 7u);
  EXPECT_EQ(failed.GetSize(), 0);
  EXPECT_EQ(root.GetVertices().size(), nRoot);
  EXPECT_EQ(child->GetVertices().size(), nChild);
  EXPECT_FALSE(root.GetTriangles().empty());
}

TEST_F(TerrainCheck, BadPointsGoAndTheCountAccumulatesOverTheTree) {
  TerrainVertexList& v = root.GetVertices();
  const size_t nGood = v.size();
  v.push_back(MakeVertex(600, -5, 600));    // below ground
  v.push_back(MakeVertex(9500, 10, 500));   // outside the outline
  v.push_back(MakeVertex(4000, 10, 10));    // on the outline: triangulation drops it
  v.push_back(MakeVertex(6000, 10, 2000));  // inside the child
  v[3].y = -3.0f;                           // an outline corner below ground
  child->GetVertices().push_back(MakeVertex(6100, -1, 2000));

  DWORD removed = 1;
  CObArray failed;
  root.RepairInvalidPoints(removed, failed);
  // Six bad points were planted, yet the count rises by five, from 1 to 6: the one on the outline
  // falls to the triangulation and is not counted.
  EXPECT_EQ(removed, 1u + 5u);
  EXPECT_EQ(failed.GetSize(), 0);
  EXPECT_EQ(root.GetVertices().size(), nGood - 1);
  EXPECT_TRUE(g_repairedBreaklines.empty());
  // The outline loses its corner and closes on its first index; the child's outline follows.
  ASSERT_EQ(root.GetBreaklines()[0].indices, (std::vector<WORD>{0, 1, 2, 0}));
  // Three corners hold indices 0 to 2, so the child's ring starts at 3 and closes on it.
  EXPECT_EQ(root.GetBreaklines()[1].indices.front(), 3);
  EXPECT_EQ(root.GetBreaklines()[1].indices.back(), 3);
  for (const TerrainVertex& p : root.GetVertices()) {
    EXPECT_GE(p.y, 0.0f);
  }
  for (const TerrainVertex& p : child->GetVertices()) {
    EXPECT_GE(p.y, 0.0f);
  }
  EXPECT_FALSE(root.GetTriangles().empty());
  EXPECT_FALSE(child->GetTriangles().empty());
}

}  // namespace
