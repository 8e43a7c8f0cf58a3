/*
 * Builds terrains from outlines, dropped shapes and directly filled lists, then checks the mesh,
 * the tree of children, the height answers and the messages shown on refusal. MakeRoot supplies
 * the usual square root and ExpectSound verifies the structure recursively. InsertOneAtATime
 * drives CTinBuilder step by step to give a reference result for the terrain's batch
 * triangulation. Message boxes and repaired breaklines are recorded in state that outlives a test,
 * so SetUp clears both, and tests that loop over cases clear what they count again.
 */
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
  // The range keeps free points at least 40 units inside the outline, clear of its edges.
  std::uniform_real_distribution<float> pos(50.0f, size - 40.0f), h(0.0f, 500.0f);
  for (int k = 0; k < nFree; ++k) {
    v.push_back(MakeVertex(pos(rng), h(rng), pos(rng)));
  }
  TerrainBreakline b;
  b.indices = {0, 1, 2, 3, 0};
  // A failed ASSERT here returns to the calling test, which then carries on with an unbuilt root.
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
}

bool HasEdge(const CTerrain& t, WORD a, WORD b) {
  for (const TerrainTriangle& tri : t.GetTriangles()) {
    for (int k = 0; k < 3; ++k) {
      // Neighbouring triangles run along a shared edge in opposite directions, so both orders
      // count as the same edge.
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
    // The cross product in x and z is negative for clockwise corners: (0,0), (0,40), (30,0) gives
    // 0 * 0 - 40 * 30 = -1200. A triangle without area gives 0 and fails too.
    EXPECT_LT((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x), 0.0f);
  }
  // Index at which the current breakline must start. A closed list of n entries covers n - 1
  // vertices, so after {0, 1, 2, 3, 0} the next one starts at 4.
  WORD s = 0;
  for (const TerrainBreakline& b : t.GetBreaklines()) {
    const size_t n = b.indices.size();
    // The smallest closed shape is a triangle: three points and the repeated first one.
    ASSERT_GE(n, 4u);
    EXPECT_EQ(b.indices[0], s);
    EXPECT_EQ(b.indices[n - 1], s);
    for (size_t i = 0; i + 1 < n; ++i) {
      // The closing segment jumps back to the start, so the step of one is not expected there.
      if (i + 1 < n - 1) {
        EXPECT_EQ(b.indices[i + 1], b.indices[i] + 1);
      }
      EXPECT_TRUE(HasEdge(t, b.indices[i], b.indices[i + 1])) << "segment " << i << " is no edge";
    }
    s = static_cast<WORD>(s + n - 1);
  }
  // One breakline is the terrain's own outline; each of the others borders a child.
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
    // -1 marks a point without terrain. The heights here lie between 0 and 500, so it cannot be
    // mistaken for a real answer.
    ASSERT_NE(h, -1.0f) << x << "," << z;
    EXPECT_EQ(pAnswer, &root);
    TerrainVertex a, b, c;
    ASSERT_TRUE(root.GetTriangleCorners(D3DVECTOR(x, 0, z), &a, &b, &c));
    // Inside (with the half-inch tolerance) of the triangle, on its plane.
    const auto side = [&](const TerrainVertex& p, const TerrainVertex& q) {
      return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
    };
    // Since side() scales with edge length, the half inch is multiplied by 20000, which is more
    // than the root's diagonal of about 14100. For shorter edges the check is accordingly looser.
    const float tol = 0.5f * 20000.0f;
    EXPECT_LE(side(a, b), tol);
    EXPECT_LE(side(b, c), tol);
    EXPECT_LE(side(c, a), tol);
    // Each corner is weighted by the area opposite to it. The weights share a negative sign inside
    // the triangle, which cancels when divided by their sum.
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
  // Root, outer, inner and deep. A child lost or counted twice while being moved would change the
  // total.
  EXPECT_EQ(root.CountTerrains(), 4);

  CTerrain* pAnswer = nullptr;
  EXPECT_NE(root.GetElevation(5000, 0, 5000, TRUE, &pAnswer), -1.0f);
  EXPECT_EQ(pAnswer, pDeep);
  // 500 from the centre lies between the radii 200 and 800, so inner answers. The next probe, at
  // 1500, lies between 800 and 2000 and belongs to outer.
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
  // A copy, not a reference, because the root's own list could change during the drops below.
  const TerrainVertexList before = root.GetVertices();
  const size_t nTriangles = root.GetTriangles().size();
  struct Case {
    const char* what;
    // The first ring spans x from 5200 to 6200 and meets the child's border near 5800. The second
    // spans 9400 to 10400 and meets the root's edge at 10000.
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
    // Two calls are expected for a refused drop: one that sets a highlight and one that clears it
    // with null.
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
  // Vertices 1 and 2 coincide, so one goes and the later indices move down by one. The free point
  // moves from 5 to 4, which the height of 50 below confirms.
  ASSERT_EQ(root.GetBreaklines()[0].indices, (std::vector<WORD>{0, 1, 2, 3, 0}));
  // The recorded value is the breakline's index, not that of the dropped vertex.
  EXPECT_EQ(g_repairedBreaklines, std::vector<WORD>{0});
  EXPECT_FLOAT_EQ(root.GetVertices()[4].y, 50.0f);
  ExpectSound(root);
}

TEST_F(TerrainBuild, PointLimitsRefuseTheDropThatWouldReach65536) {
  CTerrain root(&doc);
  MakeRoot(root, 10000, 0, 1);
  // 65530 points plus the four corners make 65534, one short of the limit. Repeating a single
  // point works because these calls do not triangulate; a triangulation would drop the duplicates.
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
    // Both counts go one over the limit. The root has 5 points to begin with, so the parent case
    // reaches 5 + 65519 + 12 = 65536. In the child case the 65524 points lie inside the ring and
    // move into the child, where its 12 outline points also make 65536.
    size_t nFree;
    const char* message;
  } cases[] = {
      {"parent", 8000.0f, 65535 - 5 - 12 + 1, "cause the parent object to have too many points"},
      {"child", 5000.0f, 65535 - 12 + 1, "would cause it to have too many points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh root for each case, so the points filled in for one do not count towards the next.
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
    // Rows of 256 points, 11 apart in x and 37 in z, reach x = 9805 and z = 9635. They stay inside
    // the root and clear of the ring, which ends at x = 3500. They must be distinct, as dropped
    // duplicates would lower the total below the limit.
    extra.push_back(MakeVertex(7000.0f + float(k % 256) * 11.0f, float(k % 7), 200.0f + float(k / 256) * 37.0f));
  }
  ASSERT_TRUE(root.AddVertices(extra, nullptr, nullptr, TRUE));
  ClearRecordedMessageBoxes();
  CTerrain* pChild = root.InsertOutline(GUID{}, 1, Ring(3000, 5000, 500, 12), FALSE);
  ASSERT_NE(pChild, nullptr);
  EXPECT_TRUE(RecordedMessageBoxes().empty());
  // The ring's 12 points count in the parent as well, because the child's border is a breakline of
  // the parent's mesh.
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
  // 1000 / 101 is about 9.9, rounded up so that the last, partial cell is covered.
  EXPECT_EQ(grid.columns, 10u);
  EXPECT_EQ(grid.rows, 10u);
  // A triangle reaching x = 101 lies on the border of cells 0 and 1: listed in both.
  EXPECT_EQ(grid.cells[0].size(), 1000u);
  EXPECT_EQ(grid.cells[1].size(), 1000u);
  EXPECT_TRUE(grid.cells[2].empty());
  // With 10 columns, cell 10 begins the second row at z = 101, beyond the triangles' largest z of
  // 50.
  EXPECT_TRUE(grid.cells[10].empty());
  // No triangles: no cells, rather than a cell size from a division by zero.
  CTinBuilder::BuildGrid(v, {}, CRect(0, 0, 1000, 1000), grid);
  EXPECT_EQ(grid.cellSize, 0);
  EXPECT_TRUE(grid.cells.empty());
}

// What inserting one vertex at a time in array order gives (each breakline's points, then its
// segments, then the free points; a vertex the network refuses as a duplicate leaves the array):
// the result the terrain's batch insertion must reproduce.
struct OneAtATime {
  // Set at the very end of a complete run, so an early return reports failure.
  bool ok = false;
  TerrainVertexList vertices;
  TerrainBreaklineList breaklines;
  // Gets one entry per dropped vertex, so a breakline that loses two points is listed twice.
  std::vector<WORD> repaired;
  std::vector<std::pair<WORD, WORD>> edges;
};

std::vector<std::pair<WORD, WORD>> Edges(const TerrainTriangleList& triangles) {
  std::vector<std::pair<WORD, WORD>> edges;
  for (const TerrainTriangle& t : triangles) {
    for (int k = 0; k < 3; ++k) {
      const WORD a = t.v[k], b = t.v[(k + 1) % 3];
      // With the smaller index first, an edge shared by two triangles gives equal pairs, and the
      // later unique keeps one. Sorting makes the result independent of triangle order.
      edges.emplace_back(std::min(a, b), std::max(a, b));
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

OneAtATime InsertOneAtATime(TerrainVertexList v, TerrainBreaklineList bls, float size, const TerrainVertex& seed) {
  OneAtATime r;
  CTinBuilder tin;
  if (!tin.Create(static_cast<WORD>(v.size()), size, size)) return r;
  // Inserts the next nCount vertices and returns how many were dropped as duplicates, or -1 on
  // failure. Free points pass -1 as nBreakline, so their drops are not recorded as repairs.
  auto insertRun = [&](size_t nCount, int nBreakline) -> long {
    long nDropped = 0;
    for (size_t remaining = nCount; remaining > 0;) {
      const WORD before = tin.GetNodeCount();
      // Insertion stops at a refused vertex and returns the node count so far. Nodes and array
      // entries share their numbering, so that count is also the refused vertex's index: with 4
      // returned, v[4] is the one to erase.
      const WORD after = tin.InsertVertices(static_cast<WORD>(remaining), v.data(), nullptr);
      if (after == 0 || after < before) return -1;
      remaining -= static_cast<size_t>(after - before);
      if (remaining == 0) break;
      if (nBreakline >= 0) r.repaired.push_back(static_cast<WORD>(nBreakline));
      v.erase(v.begin() + after);
      // The erase moved the later vertices down, so the builder needs the array and its new size
      // before the next insertion.
      tin.RebindVertices(static_cast<WORD>(v.size()), v.data());
      --remaining;
      ++nDropped;
    }
    return nDropped;
  };
  WORD s = 0;
  for (size_t k = 0; k < bls.size(); ++k) {
    TerrainBreakline& b = bls[k];
    const size_t n = b.indices.size();
    // The last entry repeats the first, so there is one vertex fewer than entries.
    const long nDropped = insertRun(n - 1, static_cast<int>(k));
    if (nDropped < 0) return r;
    // Drops shorten the list and shift later indices, so it is renumbered from s. Five entries
    // with one drop become {s, s+1, s+2, s}. This relies on vertices being stored in breakline
    // order.
    b.indices.resize(n - static_cast<size_t>(nDropped));
    for (size_t i = 0; i + 1 < b.indices.size(); ++i) b.indices[i] = static_cast<WORD>(s + i);
    b.indices.back() = s;
    s = static_cast<WORD>(s + b.indices.size() - 1);
    // The segments go in before the next breakline's vertices, since this order defines the
    // reference result.
    if (!tin.InsertBreakline(b)) return r;
  }
  if (v.size() > s && insertRun(v.size() - s, -1) < 0) return r;
  TerrainTriangleList triangles;
  TerrainTriangleGrid grid;
  if (!tin.CollectTriangles(v, triangles, grid, seed, CRect(0, 0, static_cast<int>(size), static_cast<int>(size)))) {
    return r;
  }
  r.ok = true;
  r.vertices = v;
  r.breaklines = bls;
  r.edges = Edges(triangles);
  return r;
}

// The terrain takes its vertices in one batch; the network, the vertices it keeps and the
// breaklines it repairs must be those of the one-at-a-time order, duplicates and vertices on a
// breakline's segment included.
TEST_F(TerrainBuild, BatchTriangulationMatchesInsertingOneAtATime) {
  constexpr float kSize = 20000.0f;
  struct Case {
    const char* name;
    int nFree;
    bool duplicates;  // free points repeating earlier points, exactly and within the tolerance
    bool onSegment;   // a free point on the middle of a square breakline's side
  } cases[] = {
      {"general position", 3000, false, false},
      {"duplicates", 2000, true, false},
      {"point on a breakline", 500, false, true},
      {"all of it", 4000, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_repairedBreaklines.clear();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(200.0f, kSize - 200.0f), h(0.0f, 500.0f), jitter(0.8f, 1.2f);
    TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(kSize - 10, 0, 10), MakeVertex(kSize - 10, 0, kSize - 10),
                           MakeVertex(10, 0, kSize - 10)};
    TerrainBreaklineList bls = {TerrainBreakline{{0, 1, 2, 3, 0}}};
    // Four wobbly rings, and a square whose sides run along whole coordinates.
    for (int k = 0; k < 4; ++k) {
      TerrainBreakline b;
      // The centres are (5000,5000), (15000,5000), (5000,15000) and (15000,15000). With radii up
      // to 2400 the rings touch neither each other nor the square in the middle.
      const float cx = 5000.0f + 10000.0f * static_cast<float>(k % 2), cz = 5000.0f + 10000.0f * static_cast<float>(k / 2);
      for (int i = 0; i < 60; ++i) {
        const double a = 2.0 * M_PI * i / 60.0;
        const float r = 2000.0f * jitter(rng);
        b.indices.push_back(static_cast<WORD>(v.size()));
        v.push_back(MakeVertex(cx + r * static_cast<float>(std::cos(a)), h(rng), cz + r * static_cast<float>(std::sin(a))));
      }
      if (c.duplicates && k == 1) {
        // A ring point repeating an earlier ring's point: the ring is repaired.
        v.back() = v[10];
      }
      b.indices.push_back(b.indices[0]);
      bls.push_back(b);
    }
    const WORD square = static_cast<WORD>(v.size());
    for (const auto& [x, z] : {std::pair{9000.0f, 9000.0f}, {11000.0f, 9000.0f}, {11000.0f, 11000.0f}, {9000.0f, 11000.0f}}) {
      v.push_back(MakeVertex(x, 0, z));
    }
    bls.push_back(TerrainBreakline{{square, static_cast<WORD>(square + 1), static_cast<WORD>(square + 2),
                                    static_cast<WORD>(square + 3), square}});
    const size_t nFixed = v.size();
    for (int k = 0; k < c.nFree; ++k) {
      TerrainVertex p = MakeVertex(pos(rng), h(rng), pos(rng));
      // Keeps random points away from the square, so the point added on its side below is the one
      // that tests that case. The free count may therefore fall short of nFree.
      if (p.x > 8900 && p.x < 11100 && p.z > 8900 && p.z < 11100) continue;
      v.push_back(p);
    }
    if (c.duplicates) {
      for (size_t k = 0; k < 50; ++k) {
        TerrainVertex p = v[(k * 97) % v.size()];
        // Odd copies lie slightly beside their source, even ones exactly on it. The raised height
        // then shows which of the two was kept.
        if (k % 2) p.x += 0.05f;
        p.y += 1.0f;
        // Copies go in behind the fixed points; an earlier position would invalidate the breakline
        // indices.
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(nFixed + (k * 31) % (v.size() - nFixed)), p);
      }
    }
    if (c.onSegment) {
      v.push_back(MakeVertex(10000.0f, 7.0f, 9000.0f));
    }
    const TerrainVertex seed = MakeVertex(30.0f, 0.0f, 30.0f);
    const OneAtATime expected = InsertOneAtATime(v, bls, kSize, seed);
    ASSERT_TRUE(expected.ok);

    CTerrain t(&doc);
    t.GetVertices() = v;
    t.GetBreaklines() = bls;
    ASSERT_TRUE(t.Triangulate(nullptr, nullptr));
    ASSERT_EQ(t.GetVertices().size(), expected.vertices.size());
    for (size_t i = 0; i < expected.vertices.size(); ++i) {
      ASSERT_EQ(t.GetVertices()[i].x, expected.vertices[i].x) << i;
      ASSERT_EQ(t.GetVertices()[i].y, expected.vertices[i].y) << i;
      ASSERT_EQ(t.GetVertices()[i].z, expected.vertices[i].z) << i;
    }
    ASSERT_EQ(t.GetBreaklines().size(), expected.breaklines.size());
    for (size_t k = 0; k < expected.breaklines.size(); ++k) {
      EXPECT_EQ(t.GetBreaklines()[k].indices, expected.breaklines[k].indices) << k;
    }
    EXPECT_EQ(g_repairedBreaklines, expected.repaired);
    EXPECT_EQ(Edges(t.GetTriangles()), expected.edges);
    if (c.duplicates) {
      EXPECT_LT(t.GetVertices().size(), v.size());
    }
    // With duplicates in the mix more points disappear, so the exact count is checked just for the
    // case without them.
    if (c.onSegment && !c.duplicates) {
      EXPECT_EQ(t.GetVertices().size(), v.size() - 1) << "the point on the segment is dropped";
    }
  }
}

TEST_F(TerrainBuild, FacadeStopsAtADuplicateAndInsertsNothingForOneIndex) {
  CTinBuilder tin;
  ASSERT_TRUE(tin.Create(5, 1000, 1000));
  TerrainVertexList v = {MakeVertex(10, 0, 10), MakeVertex(500, 0, 10), MakeVertex(500, 0, 500),
                         MakeVertex(10, 0, 500), MakeVertex(10.05f, 0, 10)};
  // The last point is 0.05 from the first and counts as the same, so four nodes exist and index 4
  // is where insertion stopped.
  EXPECT_EQ(tin.InsertVertices(5, v.data(), nullptr), 4);
  EXPECT_EQ(tin.GetNodeCount(), 4);
  TerrainBreakline one;
  one.indices = {2};
  // One index describes no segment, which counts as success.
  EXPECT_TRUE(tin.InsertBreakline(one));
}

}  // namespace

namespace {

TEST_F(TerrainBuild, RefusedBreaklineIsReportedAndDumpedToTheUserFolder) {
  // mkdtemp writes the generated name into this buffer, so it must be a writable array.
  char tmpl[] = "/tmp/terrain-dump-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const char* old = getenv("LAYVANE_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string saved = old != nullptr ? old : "";
  setenv("LAYVANE_HOME", tmpl, 1);

  // The second breakline crosses the outline: the library refuses the crossing constraint.
  CTerrain root(&doc);
  // Points 4 to 6 form a triangle reaching x = 1500, so its sides cut the outline's edge at x =
  // 1000.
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
  // rfind with position 0 tests the start of the text. Outline segments are written with colour 0
  // 0 0 and the refused breakline's with 255 0 0.
  EXPECT_EQ(text.rfind("l 10.000000 10.000000 1000.000000 10.000000 0 0 0\n", 0), 0u);
  EXPECT_NE(text.find("l 500.000000 500.000000 1500.000000 500.000000 255 0 0\n"), std::string::npos);
  // Four outline segments and three of the second breakline, one line each.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);

  // The file goes first, then the folders from the inside out, as rmdir removes only empty ones.
  std::remove(path.c_str());
  rmdir((std::string(tmpl) + "/userdata").c_str());
  rmdir(tmpl);
  // An unset variable is restored as unset, not as an empty string.
  if (old != nullptr) {
    setenv("LAYVANE_HOME", saved.c_str(), 1);
  } else {
    unsetenv("LAYVANE_HOME");
  }
}

}  // namespace
