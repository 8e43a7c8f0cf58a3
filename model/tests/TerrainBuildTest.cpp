#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "model/tests/TerrainTestUtil.h"
#include "model/terrain/CTerrainCollector.h"
#include "platform/win32/MessageBox.h"

namespace {

// A root terrain over the square (0..size) with a few random free points of random height.
void MakeRoot(CTerrain& root, float size, int nFree, unsigned seed) {
  TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(size, 0, 10), MakeVertex(size, 0, size),
                         MakeVertex(10, 0, size)};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(50.0f, size - 40.0f), h(0.0f, 500.0f);
  for (int k = 0; k < nFree; ++k) {
    v.push_back(MakeVertex(pos(rng), h(rng), pos(rng)));
  }
  TerrainBreakline b;
  b.indices = {0, 1, 2, 3, 0};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
}

bool HasEdge(const CTerrain& t, WORD a, WORD b) {
  for (const TerrainTriangle& tri : t.GetTriangles()) {
    for (int k = 0; k < 3; ++k) {
      const WORD p = tri.v[k], q = tri.v[(k + 1) % 3];
      if ((p == a && q == b) || (p == b && q == a)) return true;
    }
  }
  return false;
}

// Structure every built terrain must have: valid clockwise triangles, closed breaklines in
// vertex order whose segments are mesh edges, heights on the triangle planes.
void ExpectSound(CTerrain& t) {
  SCOPED_TRACE(testing::Message() << "terrain with " << t.GetVertexCount() << " vertices");
  const TerrainVertexList& v = t.GetVertices();
  ASSERT_FALSE(t.GetTriangles().empty());
  for (const TerrainTriangle& tri : t.GetTriangles()) {
    const TerrainVertex &a = v[tri.v[0]], &b = v[tri.v[1]], &c = v[tri.v[2]];
    EXPECT_LT((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), 0.0f);
  }
  WORD s = 0;
  for (const TerrainBreakline& b : t.GetBreaklines()) {
    const size_t n = b.indices.size();
    ASSERT_GE(n, 4u);
    EXPECT_EQ(b.indices[0], s);
    EXPECT_EQ(b.indices[n - 1], s);
    for (size_t i = 0; i + 1 < n; ++i) {
      if (i + 1 < n - 1) {
        EXPECT_EQ(b.indices[i + 1], b.indices[i] + 1);
      }
      EXPECT_TRUE(HasEdge(t, b.indices[i], b.indices[i + 1])) << "segment " << i << " is no edge";
    }
    s = static_cast<WORD>(s + n - 1);
  }
  EXPECT_EQ(t.GetChildCount() + 1, t.GetBreaklineCount());
  for (int c = 0; c < t.GetChildCount(); ++c) {
    EXPECT_EQ(t.GetChild(c)->GetParent(), &t);
    ExpectSound(*t.GetChild(c));
  }
}

class TerrainBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecordedMessageBoxes();
    g_repairedBreaklines.clear();
  }
  FakeCourseDocument doc{20000, 20000};
};

TEST_F(TerrainBuild, RandomTerrainAnswersEveryProbeFromTheTriangleUnderIt) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 400, 7);
  ExpectSound(root);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(20.0f, 9990.0f);
  for (int k = 0; k < 2000; ++k) {
    const float x = pos(rng), z = pos(rng);
    CTerrain* pAnswer = nullptr;
    const float h = root.GetElevation(x, 0, z, TRUE, &pAnswer);
    ASSERT_NE(h, -1.0f) << x << "," << z;
    EXPECT_EQ(pAnswer, &root);
    TerrainVertex a, b, c;
    ASSERT_TRUE(root.GetTriangleCorners(D3DVECTOR(x, 0, z), &a, &b, &c));
    // Inside (with the half-inch tolerance) of the triangle, on its plane.
    const auto side = [&](const TerrainVertex& p, const TerrainVertex& q) {
      return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
    };
    const float tol = 0.5f * 20000.0f;
    EXPECT_LE(side(a, b), tol);
    EXPECT_LE(side(b, c), tol);
    EXPECT_LE(side(c, a), tol);
    const float wa = side(b, c), wb = side(c, a), wc = side(a, b), sum = wa + wb + wc;
    EXPECT_NEAR(h, (wa * a.y + wb * b.y + wc * c.y) / sum, 0.05f);
  }
  EXPECT_EQ(root.GetElevation(-100, 0, 50, TRUE, nullptr), -1.0f);
  EXPECT_EQ(root.GetElevation(50, 0, 10500, TRUE, nullptr), -1.0f);
}

TEST_F(TerrainBuild, DroppedShapesNestAndTheInnermostTerrainAnswers) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 300, 11);
  const TerrainVertexList inner = Ring(5000, 5000, 800, 24);
  CTerrain* pInner = root.InsertOutline(GUID{}, 1, inner, FALSE);
  ASSERT_NE(pInner, nullptr);
  ASSERT_EQ(root.GetChildCount(), 1);
  ExpectSound(root);

  // Wholly inside the child: goes into the child.
  CTerrain* pDeep = root.InsertOutline(GUID{}, 2, Ring(5000, 5000, 200, 12), FALSE);
  ASSERT_NE(pDeep, nullptr);
  EXPECT_EQ(pDeep->GetParent(), pInner);
  // Enclosing the child: the child moves under the new terrain.
  CTerrain* pOuter = root.InsertOutline(GUID{}, 3, Ring(5000, 5000, 2000, 40), FALSE);
  ASSERT_NE(pOuter, nullptr);
  ASSERT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.GetChild(0), pOuter);
  ASSERT_EQ(pOuter->GetChildCount(), 1);
  EXPECT_EQ(pOuter->GetChild(0), pInner);
  EXPECT_EQ(pInner->GetParent(), pOuter);
  ExpectSound(root);
  EXPECT_EQ(root.CountTerrains(), 4);

  CTerrain* pAnswer = nullptr;
  EXPECT_NE(root.GetElevation(5000, 0, 5000, TRUE, &pAnswer), -1.0f);
  EXPECT_EQ(pAnswer, pDeep);
  EXPECT_EQ(root.FindTerrainAt(5000, 0, 5500), pInner);
  EXPECT_EQ(root.FindTerrainAt(5000, 0, 6500), pOuter);
  EXPECT_EQ(root.FindTerrainAt(1000, 0, 1000), &root);
  // The parent leaves the child's area out of its own triangles.
  EXPECT_EQ(root.FindTriangle(5000, 5000), CTerrainSurface::kNoTriangle);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(TerrainBuild, CrossingDropIsRefusedAndChangesNothing) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 100, 5);
  ASSERT_NE(root.InsertOutline(GUID{}, 1, Ring(5000, 5000, 800, 24), FALSE), nullptr);
  const TerrainVertexList before = root.GetVertices();
  const size_t nTriangles = root.GetTriangles().size();
  struct Case {
    const char* what;
    TerrainVertexList shape;
  } cases[] = {
      {"crosses the child", Ring(5700, 5000, 500, 16)},
      {"crosses the outline", Ring(9900, 5000, 500, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    doc.highlights.clear();
    EXPECT_EQ(root.InsertOutline(GUID{}, 2, c.shape, FALSE), nullptr);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].text.find("crosses another shape's breakline"), std::string::npos);
    ASSERT_EQ(doc.highlights.size(), 2u);
    EXPECT_NE(doc.highlights[0], nullptr);
    EXPECT_EQ(doc.highlights[1], nullptr);
    EXPECT_EQ(root.GetChildCount(), 1);
    ASSERT_EQ(root.GetVertices().size(), before.size());
    EXPECT_EQ(root.GetTriangles().size(), nTriangles);
  }
  // Too few points.
  EXPECT_EQ(root.InsertOutline(GUID{}, 2, Ring(3000, 3000, 100, 2), FALSE), nullptr);
}

TEST_F(TerrainBuild, DuplicateBreaklinePointIsDroppedAndRecorded) {
  CTerrain root(&doc);
  TerrainVertexList v = {MakeVertex(10, 0, 10),   MakeVertex(5000, 0, 10), MakeVertex(5000, 0, 10),
                         MakeVertex(5000, 0, 5000), MakeVertex(10, 0, 5000), MakeVertex(2000, 50, 2000)};
  TerrainBreakline b;
  b.indices = {0, 1, 2, 3, 4, 0};
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
  EXPECT_EQ(root.GetVertexCount(), 5);
  ASSERT_EQ(root.GetBreaklines()[0].indices, (std::vector<WORD>{0, 1, 2, 3, 0}));
  EXPECT_EQ(g_repairedBreaklines, std::vector<WORD>{0});
  EXPECT_FLOAT_EQ(root.GetVertices()[4].y, 50.0f);
  ExpectSound(root);
}

TEST_F(TerrainBuild, PointLimitsRefuseTheDropThatWouldReach65536) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 0, 1);
  TerrainVertexList extra(65535 - 4 - 1, MakeVertex(100, 0, 100));
  // Filling by the vertex list directly keeps the test fast; no triangulation is needed for
  // the limit checks, which come before anything changes.
  const size_t nBefore = root.GetVertices().size();
  EXPECT_TRUE(root.AddVertices(extra, nullptr, nullptr, FALSE));
  EXPECT_EQ(root.GetVertices().size(), 65534u);
  EXPECT_TRUE(root.AddVertices({MakeVertex(200, 0, 200)}, nullptr, nullptr, FALSE));  // 65535
  ClearRecordedMessageBoxes();
  EXPECT_FALSE(root.AddVertices({MakeVertex(300, 0, 300)}, nullptr, nullptr, FALSE));
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_NE(RecordedMessageBoxes()[0].text.find("too much detail"), std::string::npos);
  EXPECT_EQ(root.GetVertices().size(), 65535u);
  (void)nBefore;
}

TEST_F(TerrainBuild, DropsThatWouldMakeTooManyPointsAreRefusedWithTheirMessage) {
  struct Case {
    const char* what;
    float freeX;  // where the free points lie: outside the ring stays with the parent
    size_t nFree;
    const char* message;
  } cases[] = {
      {"parent", 8000.0f, 65535 - 5 - 12 + 1, "cause the parent object to have too many points"},
      {"child", 5000.0f, 65535 - 12 + 1, "would cause it to have too many points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTerrain root(&doc);
    MakeRoot(root, 10000, 1, 2);
    // Filled directly: the limits are checked before anything is triangulated.
    root.GetVertices().insert(root.GetVertices().end(), c.nFree, MakeVertex(c.freeX, 0, 5000));
    const size_t nBefore = root.GetVertices().size();
    ClearRecordedMessageBoxes();
    EXPECT_EQ(root.InsertOutline(GUID{}, 1, Ring(5000, 5000, 500, 12), FALSE), nullptr);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(RecordedMessageBoxes()[0].text.find(c.message), std::string::npos);
    EXPECT_EQ(root.GetVertices().size(), nBefore);
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.GetCollector(), nullptr);
  }
}

TEST_F(TerrainBuild, DropReachingExactly65535PointsIsAccepted) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 0, 2);
  // Distinct free points beside the ring: 4 + 65519 + 12 = 65535 after the drop.
  TerrainVertexList extra;
  for (int k = 0; k < 65535 - 4 - 12; ++k) {
    extra.push_back(MakeVertex(7000.0f + float(k % 256) * 11.0f, float(k % 7), 200.0f + float(k / 256) * 37.0f));
  }
  ASSERT_TRUE(root.AddVertices(extra, nullptr, nullptr, TRUE));
  ClearRecordedMessageBoxes();
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Ring(3000, 5000, 500, 12), FALSE);
  ASSERT_NE(pChild, nullptr);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  EXPECT_EQ(root.GetVertices().size(), 65535u);
  EXPECT_FALSE(root.GetTriangles().empty());
}

TEST_F(TerrainBuild, FacadeGridSizesAndCells) {
  EXPECT_EQ(CTinBuilder::GridSizeFor(4999), 10);
  EXPECT_EQ(CTinBuilder::GridSizeFor(5000), 30);
  EXPECT_EQ(CTinBuilder::GridSizeFor(10000), 70);
  // 1000 x 1000 with 1000 triangles: 101-inch cells, 10 by 10.
  TerrainVertexList v = {MakeVertex(0, 0, 0), MakeVertex(101, 0, 0), MakeVertex(101, 0, 50)};
  TerrainTriangleList tris(1000, TerrainTriangle{{0, 1, 2}});
  TerrainTriangleGrid grid;
  CTinBuilder::BuildGrid(v, tris, CRect(0, 0, 1000, 1000), grid);
  EXPECT_EQ(grid.cellSize, 101);
  EXPECT_EQ(grid.columns, 10u);
  EXPECT_EQ(grid.rows, 10u);
  // A triangle reaching x = 101 lies on the border of cells 0 and 1: listed in both.
  EXPECT_EQ(grid.cells[0].size(), 1000u);
  EXPECT_EQ(grid.cells[1].size(), 1000u);
  EXPECT_TRUE(grid.cells[2].empty());
  EXPECT_TRUE(grid.cells[10].empty());
  // No triangles: no cells, rather than a cell size from a division by zero.
  CTinBuilder::BuildGrid(v, {}, CRect(0, 0, 1000, 1000), grid);
  EXPECT_EQ(grid.cellSize, 0);
  EXPECT_TRUE(grid.cells.empty());
}

TEST_F(TerrainBuild, FacadeStopsAtADuplicateAndInsertsNothingForOneIndex) {
  CTinBuilder tin;
  ASSERT_TRUE(tin.Create(5, 1000, 1000));
  TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(500, 0, 10), MakeVertex(500, 0, 500),
                         MakeVertex(10, 0, 500), MakeVertex(10.05f, 0, 10)};
  EXPECT_EQ(tin.InsertVertices(5, v.data(), nullptr), 4);
  EXPECT_EQ(tin.GetNodeCount(), 4);
  TerrainBreakline one;
  one.indices = {2};
  EXPECT_TRUE(tin.InsertBreakline(one));
}

}  // namespace

namespace {

TEST_F(TerrainBuild, RefusedBreaklineIsReportedAndDumpedToTheUserFolder) {
  char tmpl[] = "/tmp/terrain-dump-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const char* old = getenv("LAYVANE_HOME");
  const std::string saved = old != nullptr ? old : "";
  setenv("LAYVANE_HOME", tmpl, 1);

  // The second breakline crosses the outline: the library refuses the crossing constraint.
  CTerrain root(&doc);
  TerrainVertexList v = {MakeVertex(10, 0, 10),     MakeVertex(1000, 0, 10),   MakeVertex(1000, 0, 1000),
                         MakeVertex(10, 0, 1000),   MakeVertex(500, 0, 500),   MakeVertex(1500, 0, 500),
                         MakeVertex(1500, 0, 700)};
  root.GetVertices() = v;
  root.GetBreaklines() = {TerrainBreakline{{0, 1, 2, 3, 0}}, TerrainBreakline{{4, 5, 6, 4}}};
  EXPECT_FALSE(root.Triangulate(nullptr, nullptr));
  ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
  EXPECT_EQ(RecordedMessageBoxes()[0].text, "Problem inserting breakline.");
  ASSERT_FALSE(doc.highlights.empty());
  EXPECT_EQ(doc.highlights.back(), &root.GetOutline());  // left set

  const std::string path = std::string(tmpl) + "/userdata/bad breakline.dlp";
  FILE* f = fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, f) != nullptr) text += buf;
  fclose(f);
  EXPECT_EQ(text.rfind("l 10.000000 10.000000 1000.000000 10.000000 0 0 0\n", 0), 0u);
  EXPECT_NE(text.find("l 500.000000 500.000000 1500.000000 500.000000 255 0 0\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);

  std::remove(path.c_str());
  rmdir((std::string(tmpl) + "/userdata").c_str());
  rmdir(tmpl);
  if (old != nullptr) {
    setenv("LAYVANE_HOME", saved.c_str(), 1);
  } else {
    unsetenv("LAYVANE_HOME");
  }
}

}  // namespace
