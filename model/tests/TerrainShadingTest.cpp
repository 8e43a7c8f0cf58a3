#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "model/tests/TerrainTestUtil.h"

namespace {

class LitDocument : public FakeCourseDocument {
 public:
  void GetLightDirection(D3DVECTOR* d) const override { *d = light; }
  D3DVECTOR light{0.0f, -1.0f, 0.0f};
};

DWORD Grey(int g) { return 0xFF000000u + DWORD(g) * 0x010101u; }

}  // namespace

TEST(TerrainShading, LightSquarelyOnAwayAndUnusedVertices) {
  LitDocument doc;
  CTerrain t;
  // Two flat triangles, stored clockwise, and a fifth vertex that no triangle uses.
  t.GetVertices() = {MakeVertex(0, 5, 0), MakeVertex(0, 5, 100), MakeVertex(100, 5, 100), MakeVertex(100, 5, 0),
                     MakeVertex(50, 5, 50)};
  t.GetTriangles() = {{{0, 1, 2}}, {{0, 2, 3}}};
  for (TerrainVertex& v : t.GetVertices()) v.diffuse = 0x12345678;

  struct Case {
    const char* what;
    D3DVECTOR light;
    DWORD expected;
  };
  const Case cases[] = {
      {"squarely", D3DVECTOR(0, -1, 0), Grey(255)},
      {"from behind", D3DVECTOR(0, 1, 0), Grey(0)},
      {"grazing", D3DVECTOR(1, 0, 0), Grey(0)},
      {"at 60 degrees", D3DVECTOR(std::sqrt(3.0f) / 2, -0.5f, 0), Grey(127)},
      // A light of more than unit length must not carry into the next channel.
      {"overlong light", D3DVECTOR(0, -2, 0), Grey(255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.light = c.light;
    t.ComputeLighting();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t.GetVertices()[size_t(k)].diffuse, c.expected) << k;
    EXPECT_EQ(t.GetVertices()[4].diffuse, Grey(0));
    EXPECT_EQ(t.GetVertices()[0].x, 0.0f);
  }
}

TEST(TerrainShading, LargerTrianglesWeighByTheRootOfTheirArea) {
  LitDocument doc;
  CTerrain t;
  // Vertex 0 is shared by a small flat triangle and a large one sloping at 45 degrees along x.
  t.GetVertices() = {MakeVertex(0, 0, 0),       MakeVertex(0, 0, 10),    MakeVertex(10, 0, 10),
                     MakeVertex(0, 0, -400),    MakeVertex(400, -400, -400)};
  t.GetTriangles() = {{{0, 1, 2}}, {{0, 4, 3}}};
  // A degenerate triangle adds nothing and does not spoil the others.
  t.GetTriangles().push_back({{0, 1, 1}});
  t.ComputeLighting();

  const double small = std::sqrt(0.5 * 10 * 10);
  const double large = std::sqrt(0.5 * 400 * 400 * std::sqrt(2.0));
  // Unit face normals (pointing to negative y): flat (0, -1, 0); slope (-1, -1, 0) / sqrt 2.
  const double nx = -large / std::sqrt(2.0), ny = -small - large / std::sqrt(2.0);
  const double len = std::sqrt(nx * nx + ny * ny);
  const int expected = int(255.0 * (-ny / len));
  EXPECT_EQ(t.GetVertices()[0].diffuse, Grey(expected));
  EXPECT_EQ(t.GetVertices()[1].diffuse, Grey(255));
  EXPECT_EQ(t.GetVertices()[3].diffuse, Grey(int(255.0 / std::sqrt(2.0))));
  // The large face dominates: the shared corner is much darker than the flat one.
  EXPECT_LT(expected, 200);
}

TEST(TerrainShading, BatchNormalsAreBitForBitThoseOfOneTriangleAtATime) {
  // Random heights over a wide spread of sizes, flat and repeated corners, corners past the end
  // and a count that leaves a tail: every case the batch treats apart from the others.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-5000.0f, 5000.0f), tiny(-0.01f, 0.01f);
  TerrainVertexList vertices;
  for (int k = 0; k < 400; ++k) {
    const float scale = k % 3 == 0 ? 1e-3f : k % 3 == 1 ? 1.0f : 30.0f;
    vertices.push_back(MakeVertex(pos(rng) * scale, pos(rng) * scale * 0.1f, pos(rng) * scale));
  }
  vertices.push_back(MakeVertex(1, 2, 3));
  vertices.push_back(MakeVertex(1 + tiny(rng), 2, 3 + tiny(rng)));
  std::uniform_int_distribution<int> corner(0, int(vertices.size()) - 1);
  TerrainTriangleList triangles;
  for (int k = 0; k < 4003; ++k) {
    TerrainTriangle t{{WORD(corner(rng)), WORD(corner(rng)), WORD(corner(rng))}};
    if (k % 17 == 0) t.v[2] = t.v[1];                    // no area
    if (k % 23 == 0) t.v[1] = WORD(vertices.size() + 5);  // a corner past the end
    if (k % 29 == 0) t = {{400, 401, 400}};
    triangles.push_back(t);
  }
  for (size_t count : {size_t(0), size_t(3), size_t(4), size_t(7), triangles.size()}) {
    SCOPED_TRACE(count);
    std::vector<D3DVECTOR> one(vertices.size(), D3DVECTOR(0.0f)), batch = one;
    for (size_t i = 0; i < count; ++i) {
      const TerrainTriangle& t = triangles[i];
      if (t.v[0] < vertices.size() && t.v[1] < vertices.size() && t.v[2] < vertices.size())
        CTerrain::AccumulateFaceNormal(t, one.data(), vertices.data());
    }
    CTerrain::AccumulateFaceNormals(triangles.data(), count, batch.data(), vertices.data(), vertices.size());
    EXPECT_EQ(std::memcmp(one.data(), batch.data(), one.size() * sizeof(D3DVECTOR)), 0);
  }
}
