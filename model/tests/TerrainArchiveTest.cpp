/*
 * Checks the terrain archive from both sides: bytes written by hand through Writer must equal what
 * Store produces, and what Load rebuilds must match the source terrain. ExpectSameTree compares
 * two terrains and recurses through their children. Further tests feed Load truncated, patched and
 * very deeply nested data and expect an exception. Loading depends on the global
 * g_fCourseFileVersion, which one test changes, so the fixture restores it after its tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "model/tests/ArchiveTestUtil.h"
#include "model/tests/ShapeTestUtil.h"
#include "model/tests/TerrainTestUtil.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "model/services/FileVersion.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

using archivetest::Writer;

// The counts are asserted before the loops because the loops index both lists. A failed ASSERT
// leaves just this call, so an enclosing call still goes on to its remaining children. Coordinates
// are compared exactly, since a round trip copies floats and does not compute them.
void ExpectSameTree(CTerrain& a, CTerrain& b) {
  ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
  for (size_t i = 0; i < a.GetVertices().size(); ++i) {
    EXPECT_EQ(a.GetVertices()[i].x, b.GetVertices()[i].x);
    EXPECT_EQ(a.GetVertices()[i].y, b.GetVertices()[i].y);
    EXPECT_EQ(a.GetVertices()[i].z, b.GetVertices()[i].z);
  }
  ASSERT_EQ(a.GetBreaklineCount(), b.GetBreaklineCount());
  for (size_t k = 0; k < a.GetBreaklines().size(); ++k) {
    EXPECT_EQ(a.GetBreaklines()[k].indices, b.GetBreaklines()[k].indices);
  }
  ASSERT_EQ(a.GetTriangleCount(), b.GetTriangleCount());
  EXPECT_EQ(0, std::memcmp(a.GetTriangles().data(), b.GetTriangles().data(),
                           a.GetTriangles().size() * sizeof(TerrainTriangle)));
  EXPECT_EQ(a.GetGrid().cells, b.GetGrid().cells);
  EXPECT_EQ(a.GetGrid().cellSize, b.GetGrid().cellSize);
  EXPECT_EQ(a.GetTextureIndex(), b.GetTextureIndex());
  EXPECT_TRUE(IsEqualGUID(a.GetTextureLibrary(), b.GetTextureLibrary()));
  EXPECT_EQ(a.GetOutline().GetPointCount(), b.GetOutline().GetPointCount());
  ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
  for (int c = 0; c < a.GetChildCount(); ++c) {
    // A wrong parent link would not show up in the value comparisons, so the pointer is checked
    // separately.
    EXPECT_EQ(b.GetChild(c)->GetParent(), &b);
    ExpectSameTree(*a.GetChild(c), *b.GetChild(c));
  }
}

class TerrainArchive : public ::testing::Test {
 protected:
  // Runs even when a test stops early, so a changed version cannot leak into later tests.
  void TearDown() override { g_fCourseFileVersion = kCurrentCourseFileVersion; }
  FakeCourseDocument doc{20000, 20000};
};

// One triangle over a hand-made outline, grid of one cell: the exact stored bytes.
TEST_F(TerrainArchive, StoresTheCurrentLayoutByteForByte) {
  CTerrain t;
  const std::vector<TerrainVertex> v = {MakeVertex(0, 5, 0), MakeVertex(0, 6, 40), MakeVertex(30, 7, 0)};
  SetMesh(t, v, {{{0, 1, 2}}}, v);
  // A closed breakline repeats its first index at the end: three points take four entries.
  t.GetBreaklines().push_back(TerrainBreakline{{0, 1, 2, 0}});
  t.SetTexture(GUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}}, 3);
  // The shapes hold what an edit may leave in them: every stored field off its default, and
  // a selection, a wizard hole and a built curve that the file does not keep.
  const GUID kLandLib{0x11, 0x22, 0x33, {1, 2, 3, 4, 5, 6, 7, 8}};
  const GUID kPathLib{0x44, 0x55, 0x66, {8, 7, 6, 5, 4, 3, 2, 1}};
  CAreaShape& land = t.GetLandShape();
  shapetest::SetPoints(land, {{1.0f, 2.0f}, {50.0f, 2.0f}, {20.0f, 30.0f}}, {1});
  land.SetColor(0x00AA00);
  land.SetHandleColor(0x123456);
  land.SetSelectedHandleColor(0x654321);
  land.SetTexture(kLandLib, 7);
  land.SetSpare(0xDEADBEEF);
  land.SetWizardHole(4);
  land.BuildCurve(nullptr, true);
  CPathShape& path = t.GetPathShape();
  shapetest::SetPoints(path, {{-5.0f, 0.5f}, {5.0f, 0.5f}});
  path.SetTexture(kPathLib, 2);
  path.SetWidth(100.0f);
  path.SetDerivedWidth(3.5f);

  Writer w;
  // The expected bytes follow the stored order: outline, texture index, the 16 GUID bytes,
  // vertices, breaklines, triangles, grid, objects, then the two shapes. Changing that order or a
  // field's width fails here even if Store and Load still agree with each other.
  w.raw(Store(t.GetOutline())).u16(3).u32(0x01020304).u16(0x0506).u16(0x0708);
  for (BYTE k = 9; k <= 16; ++k) w.put(k);
  w.u16(3).f32(0).f32(5).f32(0).f32(0).f32(6).f32(40).f32(30).f32(7).f32(0);
  w.u16(1).u16(4).u16(0).u16(1).u16(2).u16(0);
  w.u32(1).u16(0).u16(1).u16(2);
  const TerrainTriangleGrid& g = t.GetGrid();
  w.u32(g.columns).u32(g.rows).u16(g.cellSize);
  for (const auto& cell : g.cells) {
    w.u16(static_cast<WORD>(cell.size()));
    for (DWORD i : cell) w.u32(i);
  }
  w.u16(0);  // no placed objects
  const auto guid = [&w](const GUID& g) { w.raw(Bytes(reinterpret_cast<const BYTE*>(&g), reinterpret_cast<const BYTE*>(&g) + 16)); };
  // Land shape: points with two zero words each, colours, texture, stored colour (the
  // default curve colour the shape was made with) and spare word.
  w.u16(3).f32(1).f32(2).u32(0).u32(0).f32(50).f32(2).u32(0).u32(0).f32(20).f32(30).u32(0).u32(0);
  w.u32(0x00AA00).u32(0x123456).u32(0x654321).u16(7);
  guid(kLandLib);
  w.u32(0xFFFFFF).u32(0xDEADBEEF);
  // Path shape: points, colours, texture, width and derived width.
  w.u16(2).f32(-5).f32(0.5f).u32(0).u32(0).f32(5).f32(0.5f).u32(0).u32(0);
  w.u32(0xFFFFFF).u32(0xFFFFFF).u32(0xFF).u16(2);
  guid(kPathLib);
  w.f32(100).f32(3.5f);
  EXPECT_EQ(Store(t), w.b);

  CTerrain back;
  EXPECT_EQ(Load(back, w.b), 0u);
  ExpectSameTree(t, back);
  EXPECT_EQ(back.GetCollector(), nullptr);
  EXPECT_EQ(shapetest::PointsOf(back.GetLandShape()), shapetest::PointsOf(land));
  EXPECT_FALSE(back.GetLandShape().HasSelectedPoints());
  EXPECT_EQ(back.GetLandShape().GetWizardHole(), -1);
  EXPECT_EQ(back.GetLandShape().GetSpare(), 0xDEADBEEFu);
  EXPECT_EQ(back.GetPathShape().GetWidth(), 100.0f);
  EXPECT_EQ(back.GetPathShape().GetDerivedWidth(), 3.5f);
  EXPECT_EQ(Store(back), w.b);
  // Colours are not stored: loading shades the vertices afresh.
  t.ComputeLighting();
  EXPECT_EQ(back.GetVertices()[1].diffuse, t.GetVertices()[1].diffuse);
  EXPECT_EQ(back.GetVertices()[1].diffuse >> 24, 0xFFu);
}

TEST_F(TerrainArchive, NestedTreeRoundTripsAndWidensTheHeightRecord) {
  CTerrain root(&doc);
  TerrainVertexList v = {MakeVertex(10, 3, 10), MakeVertex(9000, -2, 10), MakeVertex(9000, 8, 9000),
                         MakeVertex(10, 0, 9000)};
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> pos(100, 8900), h(0, 400);
  for (int k = 0; k < 200; ++k) v.push_back(MakeVertex(pos(rng), h(rng), pos(rng)));
  TerrainBreakline b{{0, 1, 2, 3, 0}};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
  ASSERT_NE(root.InsertOutline(GUID{}, 1, Ring(3000, 3000, 900, 20), FALSE), nullptr);
  // This ring shares its centre with the 900 ring and lies inside it, so it becomes a grandchild.
  // That is why root ends with two children after three drops.
  ASSERT_NE(root.InsertOutline(GUID{}, 2, Ring(3000, 3000, 300, 10), FALSE), nullptr);
  ASSERT_NE(root.InsertOutline(GUID{}, 3, Ring(7000, 7000, 500, 16), FALSE), nullptr);
  ASSERT_EQ(root.GetChildCount(), 2);

  const Bytes bytes = Store(root);
  doc.highest = 1000.0f;  // already higher than any height in the file
  doc.lowest = 0.0f;
  CTerrain back(&doc);
  EXPECT_EQ(Load(back, bytes), 0u);
  ExpectSameTree(root, back);
  EXPECT_EQ(doc.highest, 1000.0f);
  // The outline vertex with height -2 lies below the preset 0, so loading lowers the record, while
  // the preset maximum of 1000 stays.
  EXPECT_EQ(doc.lowest, -2.0f);
  EXPECT_EQ(Store(back), bytes);
  EXPECT_EQ(back.GetTotalPointCount(), root.GetTotalPointCount());
  // Heights answer the same after loading.
  for (float x = 500; x < 9000; x += 733) {
    EXPECT_EQ(back.GetElevation(x, 0, x * 0.7f, TRUE, nullptr), root.GetElevation(x, 0, x * 0.7f, TRUE, nullptr));
  }
}

TEST_F(TerrainArchive, LongCellListsUseTheLongCountForm) {
  CTerrain t;
  const std::vector<TerrainVertex> v = {MakeVertex(0, 0, 0), MakeVertex(0, 0, 40), MakeVertex(30, 0, 0)};
  t.GetVertices() = v;
  // 70000 exceeds 65535, the largest count a WORD can hold, so the cell's list cannot use the
  // plain two-byte count.
  t.GetTriangles().assign(70000, TerrainTriangle{{0, 1, 2}});
  SetOutline(t, v);
  t.GetBreaklines().push_back(TerrainBreakline{{0, 1, 2, 0}});
  // One cell listing every triangle.
  TerrainTriangleGrid& g = t.GetGrid();
  g.Clear();
  g.columns = g.rows = 1;
  g.cellSize = 100;
  g.cells.resize(1);
  for (DWORD i = 0; i < 70000; ++i) g.cells[0].push_back(i);
  const Bytes bytes = Store(t);
  CTerrain back;
  EXPECT_EQ(Load(back, bytes), 0u);
  EXPECT_EQ(back.GetGrid().cells, t.GetGrid().cells);
}

TEST_F(TerrainArchive, OlderProductsFilesAndDamagedFilesFailClearly) {
  CTerrain t;
  const std::vector<TerrainVertex> v = {MakeVertex(0, 0, 0), MakeVertex(0, 0, 40), MakeVertex(30, 0, 0)};
  SetMesh(t, v, {{{0, 1, 2}}}, v);
  t.GetBreaklines().push_back(TerrainBreakline{{0, 1, 2, 0}});
  const Bytes good = Store(t);
  const size_t outlineSize = Store(t.GetOutline()).size();

  // CArchiveException derives from CException, so its handler has to come first or the general one
  // would take both. The exceptions are thrown as pointers and must be released with Delete.
  auto expectArchiveError = [](const Bytes& bytes, const char* what) {
    CTerrain back;
    try {
      Load(back, bytes);
      ADD_FAILURE() << what << ": loaded";
    } catch (CArchiveException* e) {
      e->Delete();
    } catch (CException* e) {
      e->Delete();
      ADD_FAILURE() << what << ": not an archive error";
    }
  };
  // Cut anywhere: the end of the data.
  for (size_t n = 0; n < good.size(); n += 3) {
    expectArchiveError(Bytes(good.begin(), good.begin() + long(n)), "cut");
  }
  // Indices beyond the data.
  struct Patch {
    const char* what;
    // Counted from the layout. After the outline come 18 bytes of texture index and GUID, a 2-byte
    // vertex count and 36 bytes of vertices. Two more counts put the first breakline index at +60.
    // The four indices take 8 bytes and the triangle count 4, so the first corner is at +72. With
    // three vertices, 3 is the smallest corner value out of range.
    size_t offset;
    WORD value;
  } patches[] = {
      {"breakline index", outlineSize + 18 + 36 + 2 + 2 + 2, 7},
      {"triangle corner", outlineSize + 18 + 36 + 2 + 10 + 4 + 2, 3},
  };
  for (const Patch& p : patches) {
    Bytes bad = good;
    std::memcpy(&bad[p.offset], &p.value, 2);
    expectArchiveError(bad, p.what);
  }
  // This layout read as an older product's terrain object is refused (that reader's own
  // refusals are not archive errors).
  g_fCourseFileVersion = 1.11f;
  try {
    CTerrain back;
    Load(back, good);
    ADD_FAILURE() << "older product: loaded";
  } catch (CException* e) {
    e->Delete();
  }
  // The next check must read the data in the current layout again, so this cannot wait for
  // TearDown.
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  // A count of placed objects with no object behind it.
  const size_t objectsAt = good.size() - 2 * (2 + 12 + 2 + 16 + 8) - 2;
  Bytes withObjects = good;
  withObjects[objectsAt] = 1;
  expectArchiveError(withObjects, "objects");
}

}  // namespace

namespace {

// A chain of terrains each holding one child, stored as the layout nests them.
Bytes NestedChain(int depth) {
  CPoly outline(TRUE, TRUE, TRUE, FALSE, TRUE);
  for (const TerrainVertex& p : {MakeVertex(0, 0, 0), MakeVertex(0, 0, 40), MakeVertex(30, 0, 0)}) outline.AddPoint(p);
  outline.Close(FALSE);
  const Bytes poly = Store(outline);
  Writer w;
  // A terrain's own record is complete before its child's begins, so a flat loop can write the
  // whole chain.
  for (int k = 0; k < depth; ++k) {
    w.raw(poly).u16(0).raw(Bytes(16, 0));
    w.u16(3).f32(0).f32(0).f32(0).f32(0).f32(0).f32(40).f32(30).f32(0).f32(0);
    const bool last = k + 1 == depth;
    // One breakline belongs to the outline and one to the child, so the innermost terrain has one
    // and the others two.
    w.u16(last ? 1 : 2).u16(4).u16(0).u16(1).u16(2).u16(0);
    if (!last) w.u16(4).u16(0).u16(1).u16(2).u16(0);
    w.u32(0).u32(0).u32(0).u16(0);  // no triangles, no grid
    w.u16(0);                       // no objects
    w.u16(0).u32(0).u32(0).u32(0).u16(0).raw(Bytes(16, 0)).u32(0).u32(0);
    w.u16(0).u32(0).u32(0).u32(0).u16(0).raw(Bytes(16, 0)).f32(0).f32(0);
    if (!last) w.u32(1);
  }
  return w.b;
}

TEST(TerrainArchiveNesting, DeepNestingIsReadAndHostileNestingRefused) {
  CTerrain shallow;
  EXPECT_EQ(Load(shallow, NestedChain(20)), 0u);
  int depth = 0;
  for (CTerrain* t = &shallow; t->GetChildCount() > 0; t = t->GetChild(0)) ++depth;
  // Twenty terrains are joined by nineteen parent-child links.
  EXPECT_EQ(depth, 19);

  CTerrain hostile;
  try {
    // The refusal has to arrive as an archive exception; another type would escape this handler
    // and fail the test.
    Load(hostile, NestedChain(5000));
    ADD_FAILURE() << "loaded";
  } catch (CArchiveException* e) {
    e->Delete();
  }
}

}  // namespace
