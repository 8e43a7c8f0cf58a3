#include <gtest/gtest.h>

#include "model/tests/TerrainTestUtil.h"

namespace {

// Square 0..100 split along the diagonal (0,0)-(100,100); heights rise with x.
class SquareTerrain : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<TerrainVertex> v = {MakeVertex(0, 0, 0), MakeVertex(100, 100, 0), MakeVertex(100, 100, 100),
                                          MakeVertex(0, 0, 100)};
    // Clockwise with x right and z up: (Bx-Ax)(Cz-Az) - (Bz-Az)(Cx-Ax) < 0.
    SetMesh(terrain, v, {{{0, 2, 1}}, {{0, 3, 2}}}, v);
  }
  FakeCourseDocument doc;
  CTerrain terrain;
};

TEST_F(SquareTerrain, HeightsFollowThePlaneOfTheTriangleUnderThePoint) {
  EXPECT_FLOAT_EQ(terrain.GetElevation(25, 0, 10, FALSE, nullptr), 25.0f);
  EXPECT_FLOAT_EQ(terrain.GetElevation(75, 0, 90, TRUE, nullptr), 75.0f);
  EXPECT_EQ(terrain.FindTriangle(75, 10), 0u);
  EXPECT_EQ(terrain.FindTriangle(10, 75), 1u);
  // On the shared diagonal the first listed triangle answers.
  EXPECT_EQ(terrain.FindTriangle(50, 50), 0u);
}

TEST_F(SquareTerrain, PointsOutsideAnswerNoHeight) {
  struct Case {
    float x, z;
    DWORD triangle;
  } cases[] = {
      {100.4f, 50, 0},             // within the tolerance beyond the edge
      {100.6f, 50, CTerrainSurface::kNoTriangle},      // beyond it
      {-0.4f, 50, 1},              // left of the origin by less than a cell
      {-5000.0f, 50, CTerrainSurface::kNoTriangle},    // a full cell and more
      {50, 1e9f, CTerrainSurface::kNoTriangle},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terrain.FindTriangle(c.x, c.z), c.triangle) << c.x << "," << c.z;
  }
  CTerrain* pAnswer = reinterpret_cast<CTerrain*>(1);
  EXPECT_EQ(terrain.GetElevation(150, 0, 50, TRUE, &pAnswer), -1.0f);
  EXPECT_EQ(pAnswer, reinterpret_cast<CTerrain*>(1));
}

TEST(TerrainQuery, EmptyTerrainAnswersNothing) {
  CTerrain t;
  D3DVECTOR c{};
  t.GetFirstTriangleCentre(&c);
  EXPECT_EQ(c.x, -1.0f);
  EXPECT_EQ(c.y, -1.0f);
  EXPECT_EQ(c.z, -1.0f);
  EXPECT_EQ(t.GetElevation(0, 0, 0, TRUE, nullptr), -1.0f);
  EXPECT_EQ(t.FindTerrainAt(0, 0, 0), nullptr);
  EXPECT_EQ(t.FindTriangle(0, 0), CTerrainSurface::kNoTriangle);
}

}  // namespace
