// The height undo finds its terrains by identity, puts back exactly what it recorded, and
// refuses once a terrain was rebuilt or lost a recorded index; the patch keeps its lists in
// step with its index space.
#include <gtest/gtest.h>

#include <memory>

#include "model/land/CHeightUndo.h"
#include "model/land/CLand.h"
#include "model/tests/LandTestUtil.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

using landtest::MakeCircle;

float Bumpy(float x, float z) { return 50.0f + 20.0f * std::sin(x / 150.0f) * std::cos(z / 170.0f); }

struct UndoFixture : ::testing::Test {
  void SetUp() override {
    landtest::MakeCourse(root, 2000.0f, 300, 11, Bumpy);
    MakeCircle(outer, 1000, 1000, 400, 48);
    root.CollectPatches(nullptr, outer, patches, nullptr);
    ASSERT_EQ(patches.GetSize(), 1);
    for (int i = 0; i < patches.GetSize(); ++i) ASSERT_TRUE(patches.GetAt(i)->ApplyNewPoints(nullptr));
  }
  void TearDown() override { landtest::DeletePatches(patches); }
  FakeCourseDocument doc{2000, 2000};
  CTerrain root{&doc};
  CPoly outer{TRUE, FALSE, TRUE, FALSE, TRUE};
  CTerrainPatchArray patches;
};

TEST_F(UndoFixture, RestoresEveryHeightExactlyAndMarksTheTerrain) {
  const TerrainVertexList before = root.GetVertices();
  CHeightUndo undo(&root, TRUE);
  EXPECT_EQ(patches.GetAt(0)->RecordHeights(undo), 0);
  EXPECT_FALSE(root.IsModified());
  EXPECT_EQ(undo.GetBlock(0).GetIndices().size(), static_cast<size_t>(patches.GetAt(0)->m_nSelected));
  for (int k = 0; k < patches.GetAt(0)->GetVertexCount(); ++k) {
    if (patches.GetAt(0)->GetFlag(k)) patches.GetAt(0)->GetVertex(k)->y += 123.456f;
  }
  // Through the patch, the change is in the terrain at once.
  EXPECT_NE(root.GetVertices()[static_cast<size_t>(undo.GetBlock(0).GetIndices()[0])].y,
            before[undo.GetBlock(0).GetIndices()[0]].y);
  ASSERT_TRUE(undo.Apply(TRUE));
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(root.GetVertices()[k].y, before[k].y) << k;
  // Marked: an older record of this terrain no longer applies, and neither does this one.
  EXPECT_TRUE(root.IsModified());
  EXPECT_FALSE(undo.Apply(TRUE));
}

TEST_F(UndoFixture, RefusesARebuiltTerrainAMissingOneOrAnIndexBeyondIt) {
  {
    CHeightUndo undo(&root, FALSE);
    patches.GetAt(0)->RecordHeights(undo);
    ASSERT_TRUE(root.Triangulate(nullptr, nullptr));
    root.GetVertices()[0].y += 5.0f;
    const TerrainVertexList now = root.GetVertices();
    EXPECT_FALSE(undo.Apply(TRUE));
    EXPECT_EQ(root.GetVertices()[0].y, now[0].y);
  }
  {
    // A terrain of another tree under the same ground is not the recorded one.
    CHeightUndo undo(&root, FALSE);
    patches.GetAt(0)->RecordHeights(undo);
    FakeCourseDocument other{2000, 2000};
    CTerrain stranger{&other};
    landtest::MakeCourse(stranger, 2000.0f, 300, 11, Bumpy);
    stranger.ClearModified();
    CHeightUndo elsewhere(&stranger, FALSE);
    patches.GetAt(0)->RecordHeights(elsewhere);
    g_pCourseDocument = &doc;
    const TerrainVertexList strangerBefore = stranger.GetVertices();
    CHeightUndo moved(&stranger, FALSE);
    moved.AddBlock(std::make_unique<CHeightBlock>(root.GetIdentity(), TerrainVertex{}));
    EXPECT_FALSE(moved.Apply(TRUE));
    EXPECT_EQ(stranger.GetVertices().size(), strangerBefore.size());
  }
  {
    CHeightUndo undo(&root, FALSE);
    root.ClearModified();
    auto block = std::make_unique<CHeightBlock>(root.GetIdentity(), TerrainVertex{});
    block->AddEntry(0, 1.0f);
    block->AddEntry(root.GetVertexCount(), 2.0f);  // one past the end
    undo.AddBlock(std::move(block));
    const float first = root.GetVertices()[0].y;
    EXPECT_FALSE(undo.Apply(TRUE));
    EXPECT_EQ(root.GetVertices()[0].y, first);
  }
}

TEST(TerrainPatch, ListsFollowInsertionsAndRemovals) {
  const TerrainVertexList vertices = {MakeVertex(0, 1, 0), MakeVertex(10, 2, 0), MakeVertex(0, 3, 10)};
  CTerrainPatch patch(vertices.data(), 3, nullptr);
  EXPECT_EQ(patch.m_flags.size(), 3u);
  EXPECT_EQ(patch.AddVertexWithEntries(MakeVertex(5, 4, 5), 1, 0.5f, 0.25f), 3);
  EXPECT_EQ(patch.AddVertexWithEntries(MakeVertex(6, 5, 5), 2, 1.0f, 0.0f), 4);
  EXPECT_EQ(patch.GetVertex(3)->y, 4.0f);
  EXPECT_EQ(patch.GetVertex(5), nullptr);
  EXPECT_EQ(patch.GetVertex(-1), nullptr);
  patch.RemoveVertex(1);
  EXPECT_EQ(patch.m_weights, (std::vector<float>{0.0f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(patch.GetVertex(1)->y, 3.0f);
  // Two terrain vertices now; a new vertex's removal takes the vertex along.
  EXPECT_EQ(patch.GetVertexCount(), 2);
  patch.RemoveVertex(2);
  EXPECT_EQ(patch.GetNewVertexCount(), 1);
  ASSERT_NE(patch.GetVertex(2), nullptr);
  EXPECT_EQ(patch.GetVertex(2)->y, 5.0f);
  EXPECT_EQ(patch.GetVertex(1)->y, 3.0f);
  EXPECT_EQ(patch.m_flags, (std::vector<BYTE>{0, 0, 2}));
  EXPECT_EQ(patch.m_angles.size(), patch.m_weights.size());

  // Entries inserted ahead of an outline that is still to be replaced.
  CTerrainPatch outline(vertices.data(), 3, nullptr);
  outline.InsertVertexEntries(1, 0.75f, 1, 0.1f);
  EXPECT_EQ(outline.m_weights, (std::vector<float>{0.0f, 0.75f, 0.0f, 0.0f}));
  EXPECT_EQ(outline.m_flags, (std::vector<BYTE>{0, 1, 0, 0}));
  EXPECT_EQ(outline.m_angles, (std::vector<float>{0.0f, 0.1f, 0.0f, 0.0f}));
}

struct ApplyFixture : UndoFixture {
  void SetUp() override {
    landtest::MakeCourse(root, 2000.0f, 300, 11, Bumpy);
    MakeCircle(outer, 1000, 1000, 400, 48);
    root.CollectPatches(nullptr, outer, patches, nullptr);
    ASSERT_EQ(patches.GetSize(), 1);
  }
};

TEST_F(ApplyFixture, NewPointsGoIntoTheTriangulationWithAlignedLists) {
  CTerrainPatch* patch = patches.GetAt(0);
  const int before = root.GetVertexCount();
  for (int k = 0; k < 30; ++k) {
    TerrainVertex v = MakeVertex(800.0f + 13.0f * k, 0, 900.0f + 7.0f * k);
    v.y = Bumpy(v.x, v.z);
    patch->AddVertexWithEntries(v, 1, 0.5f, 1.0f);
  }
  // A point that is already a vertex is dropped by the triangulation and reported back.
  patch->AddVertexWithEntries(root.GetVertices()[static_cast<size_t>(before - 1)], 1, 0.5f, 1.0f);
  ASSERT_TRUE(patch->ApplyNewPoints(nullptr));
  EXPECT_EQ(root.GetVertexCount(), before + 30);
  EXPECT_EQ(patch->GetVertexCount(), root.GetVertexCount());
  EXPECT_EQ(patch->m_flags.size(), static_cast<size_t>(root.GetVertexCount()));
  EXPECT_EQ(patch->m_weights.size(), patch->m_flags.size());
  EXPECT_EQ(patch->m_angles.size(), patch->m_flags.size());
  EXPECT_EQ(patch->GetWeight(before + 29), 0.5f);
  landtest::ExpectValidTerrain(root);
  // Reallocated by the terrain, still reached through the patch.
  root.GetVertices().reserve(root.GetVertices().capacity() * 2);
  patch->GetVertex(before)->y = 999.0f;
  EXPECT_EQ(root.GetVertices()[static_cast<size_t>(before)].y, 999.0f);
}

TEST_F(ApplyFixture, FewerThanTenNewPointsAreDropped) {
  CTerrainPatch* patch = patches.GetAt(0);
  const int before = root.GetVertexCount();
  for (int k = 0; k < 9; ++k) patch->AddVertexWithEntries(MakeVertex(900.0f + 11.0f * k, 0, 950.0f), 1, 0.5f, 2.0f);
  ASSERT_TRUE(patch->ApplyNewPoints(nullptr));
  EXPECT_EQ(root.GetVertexCount(), before);
  EXPECT_EQ(patch->GetNewVertexCount(), 0);
  EXPECT_EQ(patch->m_flags.size(), static_cast<size_t>(before));
  EXPECT_EQ(patch->m_angles.size(), static_cast<size_t>(before));
  EXPECT_EQ(patch->m_weights.size(), static_cast<size_t>(before));
}

}  // namespace
