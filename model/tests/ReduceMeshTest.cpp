#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "model/reduction/ReduceMesh.h"
#include "model/terrain/CTerrain.h"

namespace {

// An n x n grid of vertices spaced s apart, the boundary ring first so that the first
// 4(n - 1) vertices are the fixed ones; triangles clockwise with x right and z up.
struct GridMesh {
  std::vector<TerrainVertex> vertices;
  std::vector<TerrainTriangle> triangles;
  DWORD fixed = 0;
};

GridMesh MakeGrid(int n, float s, const std::function<float(int, int)>& height) {
  GridMesh g;
  std::vector<int> index(static_cast<size_t>(n * n), -1);
  auto add = [&](int i, int j) {
    TerrainVertex v{};
    v.x = i * s;
    v.z = j * s;
    v.y = height(i, j);
    index[static_cast<size_t>(j * n + i)] = static_cast<int>(g.vertices.size());
    g.vertices.push_back(v);
  };
  for (int i = 0; i < n - 1; ++i) add(i, 0);
  for (int j = 0; j < n - 1; ++j) add(n - 1, j);
  for (int i = n - 1; i > 0; --i) add(i, n - 1);
  for (int j = n - 1; j > 0; --j) add(0, j);
  g.fixed = static_cast<DWORD>(g.vertices.size());
  for (int j = 1; j < n - 1; ++j)
    for (int i = 1; i < n - 1; ++i) add(i, j);
  auto at = [&](int i, int j) { return static_cast<WORD>(index[static_cast<size_t>(j * n + i)]); };
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      g.triangles.push_back({{at(i, j), at(i, j + 1), at(i + 1, j + 1)}});
      g.triangles.push_back({{at(i, j), at(i + 1, j + 1), at(i + 1, j)}});
    }
  }
  return g;
}

std::unique_ptr<CReduceMesh> Build(const GridMesh& g) {
  auto mesh = std::make_unique<CReduceMesh>(CReduceMesh::kClassCount, g.fixed);
  std::vector<CReduceVertex*> built;
  mesh->BuildReduceVertices(g.vertices, built);
  mesh->BuildReduceTriangles(g.triangles, built);
  mesh->ComputeAllCosts(built);
  SetUnlinkFlag(TRUE);
  return mesh;
}

// Face lists, neighbour lists, class lists and triangle slots all tell the same story.
void ExpectConsistent(const CReduceMesh& mesh) {
  const std::vector<CReduceVertex*> listed = mesh.ListedVertices();
  ASSERT_EQ(static_cast<int>(listed.size()), mesh.GetLists().GetCount());
  const std::set<const CReduceVertex*> alive(listed.begin(), listed.end());
  size_t nFaceEntries = 0;
  for (const CReduceTriangle* t : mesh.GetTriangles()) {
    if (t == nullptr) continue;
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(alive.count(t->m_pVertex[k])) << "triangle keeps a deleted vertex";
      EXPECT_NE(t->m_pVertex[k], t->m_pVertex[(k + 1) % 3]);
      const auto& faces = t->m_pVertex[k]->m_faces;
      EXPECT_NE(std::find(faces.begin(), faces.end(), t), faces.end());
    }
    EXPECT_GE(t->m_normal.y, 0.0f);
    nFaceEntries += 3;
  }
  size_t nListedFaces = 0;
  for (const CReduceVertex* v : listed) {
    EXPECT_EQ(mesh.GetLists().GetFirst(v->GetClass()) == v, v->m_pPrev == v);
    std::set<const CReduceVertex*> fromFaces;
    for (const CReduceTriangle* f : v->m_faces) {
      ASSERT_TRUE(f->HasVertex(v));
      for (const CReduceVertex* p : f->m_pVertex)
        if (p != v) fromFaces.insert(p);
    }
    nListedFaces += v->m_faces.size();
    const std::set<const CReduceVertex*> neighbours(v->m_neighbours.begin(), v->m_neighbours.end());
    EXPECT_EQ(neighbours, fromFaces);
    EXPECT_EQ(neighbours.size(), v->m_neighbours.size()) << "a neighbour is listed twice";
  }
  EXPECT_EQ(nListedFaces, nFaceEntries);
}

size_t CountBelow(const CReduceMesh& mesh, int nLimit) {
  size_t n = 0;
  for (const CReduceVertex* v : mesh.ListedVertices())
    if (v->GetClass() < nLimit) ++n;
  return n;
}

}  // namespace

TEST(CostClassLists, UnlinkRepairsEndsAndLinksInEveryPosition) {
  struct Case {
    const char* what;
    int nListed;
    int nRemoved;
  };
  const Case cases[] = {{"only", 1, 0}, {"first", 3, 0}, {"middle", 3, 1}, {"last", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCostClassLists lists(11);
    std::vector<CReduceVertex*> v;
    for (int k = 0; k < c.nListed; ++k) {
      v.push_back(new CReduceVertex(D3DVECTOR(0.0f), FALSE));
      v.back()->SetClass(4);
      lists.Append(v.back());
    }
    CReduceVertex* gone = v[static_cast<size_t>(c.nRemoved)];
    lists.Unlink(gone);
    EXPECT_EQ(gone->m_pPrev, nullptr);
    EXPECT_EQ(gone->m_pNext, nullptr);
    EXPECT_EQ(lists.GetCount(), c.nListed - 1);
    v.erase(v.begin() + c.nRemoved);
    // What is left reads the same from both ends, ends linking to themselves.
    std::vector<CReduceVertex*> forward;
    for (CReduceVertex* p = lists.GetFirst(4); p != nullptr; p = CCostClassLists::NextOf(p)) forward.push_back(p);
    EXPECT_EQ(forward, v);
    if (v.empty()) {
      EXPECT_EQ(lists.GetFirst(4), nullptr);
      EXPECT_EQ(lists.GetLast(4), nullptr);
    } else {
      EXPECT_EQ(lists.GetFirst(4)->m_pPrev, lists.GetFirst(4));
      EXPECT_EQ(lists.GetLast(4)->m_pNext, lists.GetLast(4));
      EXPECT_EQ(lists.GetLast(4), v.back());
    }
    lists.Unlink(gone);  // no longer listed: nothing happens
    EXPECT_EQ(lists.GetCount(), c.nListed - 1);
    delete gone;
  }  // the lists delete the vertices still listed
}

TEST(ReduceMesh, EdgeClassFromFixedLengthAndCurvature) {
  // u at the origin with two faces that hold v and one face that does not; the normal of the
  // third face sets the curvature: c = 1 - cos(tilt).
  const float kLength = 100.0f;
  struct Case {
    const char* what;
    bool fixed;
    float length;
    double cost;  // wanted cost; the curvature follows from it
    int expected;
  };
  const double k = 1.75 / 710.0 * kLength;
  const Case cases[] = {
      {"fixed", true, kLength, 0.0, 10},
      {"too long", false, 711.0f, 0.0, 10},
      {"short", false, 2.5f, 0.01, 2},
      {"flat", false, kLength, 0.0, 0},
      {"below first threshold", false, kLength, 0.000005, 0},
      {"class 1", false, kLength, 0.00003, 1},
      {"class 7", false, kLength, 0.0012, 7},
      {"0.0015 to 0.002 is class 9, never 8", false, kLength, 0.0017, 9},
      {"above all", false, kLength, 0.003, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CReduceVertex u(D3DVECTOR(0.0f), c.fixed ? TRUE : FALSE);
    CReduceVertex v(D3DVECTOR(c.length, 0.0f, 0.0f), FALSE);
    CReduceVertex w1(D3DVECTOR(0.0f, 0.0f, 100.0f), FALSE);
    CReduceVertex w2(D3DVECTOR(0.0f, 0.0f, -100.0f), FALSE);
    CReduceVertex w3(D3DVECTOR(-100.0f, 0.0f, 50.0f), FALSE);
    CReduceTriangle f1(&u, &w1, &v, 0), f2(&u, &v, &w2, 1), f3(&u, &w3, &w1, 2);
    const double curvature = c.cost / (k * (c.length / kLength));
    const float ny = static_cast<float>(1.0 - curvature);
    f3.m_normal = D3DVECTOR(std::sqrt(std::max(0.0f, 1.0f - ny * ny)), ny, 0.0f);
    EXPECT_EQ(CReduceMesh::ComputeEdgeCollapseCost(&u, &v), c.expected);
  }
}

TEST(ReduceMesh, TriangleSeenFromBelowIsTurnedOverWithItsWholeNormal) {
  CReduceVertex a(D3DVECTOR(0.0f, 0.0f, 0.0f), FALSE);
  CReduceVertex b(D3DVECTOR(100.0f, 30.0f, 0.0f), FALSE);
  CReduceVertex c(D3DVECTOR(0.0f, 10.0f, 100.0f), FALSE);
  CReduceTriangle t(&a, &b, &c, 0);  // counter-clockwise: its first normal points down
  EXPECT_EQ(t.m_pVertex[1], &c);
  EXPECT_EQ(t.m_pVertex[2], &b);
  // The normal is that of the turned triangle, (B - A) x (C - B) of its new order.
  const D3DVECTOR e1 = c.m_position - a.m_position, e2 = b.m_position - c.m_position;
  D3DVECTOR n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
  n /= std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  EXPECT_NEAR(t.m_normal.x, n.x, 1e-6f);
  EXPECT_NEAR(t.m_normal.y, n.y, 1e-6f);
  EXPECT_NEAR(t.m_normal.z, n.z, 1e-6f);
  EXPECT_GT(t.m_normal.y, 0.0f);
}

TEST(ReduceMesh, FlatTerrainLosesEveryFreeVertexAtLevelOne) {
  const GridMesh g = MakeGrid(8, 100.0f, [](int, int) { return 50.0f; });
  auto mesh = Build(g);
  const DWORD nFree = static_cast<DWORD>(g.vertices.size()) - g.fixed;
  EXPECT_EQ(mesh->CountInClasses(1), nFree);
  EXPECT_EQ(mesh->GetHistogram(10), g.fixed);
  ASSERT_TRUE(mesh->ReduceMesh(1, nullptr));
  ExpectConsistent(*mesh);
  const std::vector<CReduceVertex*> left = mesh->ListedVertices();
  EXPECT_EQ(left.size(), g.fixed);
  for (const CReduceVertex* v : left) EXPECT_TRUE(v->IsFixed());
  // Every level removes exactly what the estimate says.
  for (int level = 2; level <= 10; ++level) {
    auto again = Build(g);
    ASSERT_TRUE(again->ReduceMesh(level, nullptr));
    EXPECT_EQ(g.vertices.size() - again->ListedVertices().size(), again->CountInClasses(level)) << level;
  }
}

TEST(ReduceMesh, CloseVertexOnCurvedGroundGoesFromLevelThree) {
  // Alternating heights: every long edge is steeply bent.
  GridMesh g = MakeGrid(7, 100.0f, [](int i, int j) { return ((i + j) % 2) * 300.0f; });
  // Split one inner triangle at a point one inch from its first corner.
  const TerrainTriangle t = g.triangles[30];
  const TerrainVertex& a = g.vertices[t.v[0]];
  const TerrainVertex& b = g.vertices[t.v[1]];
  const TerrainVertex& c = g.vertices[t.v[2]];
  TerrainVertex p = a;
  const float cx = (a.x + b.x + c.x) / 3 - a.x, cz = (a.z + b.z + c.z) / 3 - a.z;
  const float len = std::sqrt(cx * cx + cz * cz);
  p.x += cx / len;
  p.z += cz / len;
  p.y = a.y + ((b.y + c.y) / 2 - a.y) / len;
  const WORD ip = static_cast<WORD>(g.vertices.size());
  g.vertices.push_back(p);
  g.triangles[30] = {{t.v[0], t.v[1], ip}};
  g.triangles.push_back({{t.v[1], t.v[2], ip}});
  g.triangles.push_back({{t.v[2], t.v[0], ip}});

  auto present = [&](const CReduceMesh& m) {
    for (const CReduceVertex* v : m.ListedVertices())
      if (v->m_nIndex == ip) return true;
    return false;
  };
  {
    auto mesh = Build(g);
    ASSERT_TRUE(present(*mesh));
    ASSERT_TRUE(mesh->ReduceMesh(2, nullptr));
    ExpectConsistent(*mesh);
    EXPECT_TRUE(present(*mesh));
  }
  {
    auto mesh = Build(g);
    ASSERT_TRUE(mesh->ReduceMesh(3, nullptr));
    ExpectConsistent(*mesh);
    EXPECT_FALSE(present(*mesh));
  }
}

TEST(ReduceMesh, EveryLevelLeavesNoVertexBelowItAndKeepsTheFixedOnes) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> noise(-4.0f, 4.0f);
  std::vector<float> heights(30 * 30);
  for (float& h : heights) h = noise(rng);
  const GridMesh g = MakeGrid(30, 60.0f, [&](int i, int j) {
    return 200.0f * std::sin(i * 0.15f) * std::cos(j * 0.1f) + heights[static_cast<size_t>(j * 30 + i)];
  });
  size_t nPrevious = g.vertices.size() + 1;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    auto mesh = Build(g);
    const DWORD nEstimate = mesh->CountInClasses(level);
    ASSERT_TRUE(mesh->ReduceMesh(level, nullptr));
    ExpectConsistent(*mesh);
    EXPECT_EQ(CountBelow(*mesh, level), 0u);
    const std::vector<CReduceVertex*> left = mesh->ListedVertices();
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const CReduceVertex* v) { return v->IsFixed(); }),
              static_cast<long>(g.fixed));
    // The estimate comes from the first costs, which collapses change; it stays near what goes.
    const double removed = double(g.vertices.size() - left.size());
    EXPECT_NEAR(removed, double(nEstimate), 0.15 * nEstimate + 2.0);
    EXPECT_LE(left.size(), nPrevious);
    nPrevious = left.size();
  }
}

// Each listed vertex holds the class and target the edge classes give one by one: the least
// class over its neighbours, and the first neighbour in its list to have it. Checked on a fan
// of many faces around one vertex, one face twice and a flap folded over one edge (a folded
// mesh: edges with three side faces), as built and after collapses have changed it.
TEST(ReduceMesh, VertexClassIsTheFirstCheapestEdgeOnFansAndFolds) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> bump(-6.0f, 6.0f);
  GridMesh g;
  constexpr int kRing = 40;
  for (int i = 0; i < kRing; ++i) {
    TerrainVertex v{};
    const float a = 6.2831853f * static_cast<float>(i) / kRing;
    const float r = (i % 3 == 0 ? 60.0f : 120.0f) + bump(rng);
    v.x = r * std::cos(a);
    v.z = r * std::sin(a);
    v.y = 20.0f + bump(rng);
    g.vertices.push_back(v);
  }
  TerrainVertex centre{};
  centre.y = 20.0f;
  g.vertices.push_back(centre);
  g.fixed = 6;  // a few of the ring stay, so that the fan keeps faces
  const WORD kCentre = kRing;
  for (int i = 0; i < kRing; ++i) {
    g.triangles.push_back({{kCentre, static_cast<WORD>(i), static_cast<WORD>((i + 1) % kRing)}});
  }
  g.triangles.push_back(g.triangles[20]);
  // A flap folded up over the edge from the centre to ring vertex 20: a third side face.
  TerrainVertex flap = g.vertices[20];
  flap.x *= 0.5f;
  flap.z *= 0.5f;
  flap.y += 80.0f;
  flap.x += 30.0f;
  g.vertices.push_back(flap);
  g.triangles.push_back({{kCentre, 20, static_cast<WORD>(kRing + 1)}});
  // Answers how many free vertices with neighbours were checked.
  auto expectFirstCheapest = [](const CReduceMesh& mesh) {
    size_t nChecked = 0;
    for (const CReduceVertex* v : mesh.ListedVertices()) {
      if (v->m_neighbours.empty()) continue;
      int nBest = CReduceMesh::kClassCount;
      const CReduceVertex* pTarget = nullptr;
      for (const CReduceVertex* n : v->m_neighbours) {
        const int c = CReduceMesh::ComputeEdgeCollapseCost(v, n);
        if (c < nBest) {
          nBest = c;
          pTarget = n;
        }
      }
      EXPECT_EQ(v->GetClass(), nBest) << v->m_nIndex;
      EXPECT_EQ(v->m_pCollapse, pTarget) << v->m_nIndex;
      nChecked += v->IsFixed() ? 0 : 1;
    }
    return nChecked;
  };
  auto mesh = Build(g);
  EXPECT_EQ(expectFirstCheapest(*mesh), g.vertices.size() - g.fixed);
  // The ring goes into the centre, which is left with every fixed vertex as a neighbour.
  ASSERT_TRUE(mesh->ReduceMesh(2, nullptr));
  EXPECT_EQ(expectFirstCheapest(*mesh), 1u);
}

TEST(ReduceMesh, EscapeStopsTheReductionAndTheMeshStaysWhole) {
  const GridMesh g = MakeGrid(10, 100.0f, [](int i, int) { return i * 1.0f; });
  auto mesh = Build(g);
  int nSteps = 0;
  SetReductionMessagePump([&]() -> BOOL { return ++nSteps < 2 ? TRUE : FALSE; });
  EXPECT_FALSE(mesh->ReduceMesh(10, nullptr));
  SetReductionMessagePump(nullptr);
  EXPECT_EQ(nSteps, 2);
  ExpectConsistent(*mesh);
}

namespace {

// What is left, in the order it is listed: each class list's vertices with their classes and
// targets, then every remaining triangle's corners (which collapse replaced which corner).
DWORD Fingerprint(const CReduceMesh& mesh) {
  DWORD h = 2166136261u;
  auto mix = [&](DWORD v) { h = (h ^ v) * 16777619u; };
  for (const CReduceVertex* v : mesh.ListedVertices()) {
    mix(v->m_nIndex);
    mix(static_cast<DWORD>(v->GetClass()));
    mix(v->m_pCollapse ? v->m_pCollapse->m_nIndex : 0xFFFFFFFFu);
  }
  for (const CReduceTriangle* t : mesh.GetTriangles()) {
    if (t == nullptr) continue;
    mix(t->m_nIndex);
    for (const CReduceVertex* p : t->m_pVertex) mix(p->m_nIndex);
  }
  return h;
}

// The collapses, their order and their targets are pinned: the values are those of the plain
// form that scans every face of the vertex for every neighbour.
TEST(ReduceMesh, CollapsesAndTheirOrderArePinnedOnEveryLevel) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
  std::vector<float> heights(40 * 40);
  for (float& h : heights) h = noise(rng);
  const GridMesh g = MakeGrid(40, 40.0f, [&](int i, int j) {
    return 150.0f * std::sin(i * 0.2f) * std::cos(j * 0.13f) + heights[static_cast<size_t>(j * 40 + i)];
  });
  struct Expected {
    int level;
    DWORD fingerprint;
    size_t left;
  } expected[] = {
      {1, 0xbede89c0u, 1592}, {2, 0x1a5a1107u, 1548}, {3, 0xb7a61b4du, 1478}, {4, 0xfabbfda6u, 1319},
      {5, 0x1033a411u, 1040}, {6, 0x3c84abc0u, 696},  {7, 0xd2d23f70u, 617},  {8, 0x2e869e75u, 450},
      {9, 0x2e869e75u, 450},  {10, 0xa23681bcu, 368},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.level);
    auto mesh = Build(g);
    ASSERT_TRUE(mesh->ReduceMesh(e.level, nullptr));
    EXPECT_EQ(mesh->ListedVertices().size(), e.left);
    EXPECT_EQ(Fingerprint(*mesh), e.fingerprint);
  }
}

}  // namespace
