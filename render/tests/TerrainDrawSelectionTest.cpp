#include <gtest/gtest.h>

#include <vector>

#include "render/renderer/TerrainDrawSelection.h"

namespace {

TEST(TerrainDrawSelection, WholePartialOrNothing) {
  struct Case { const char* what; CRect terrain, update; TerrainDraw draw; CRect cut; };
  const Case cases[] = {
      {"empty update", CRect(0, 0, 100, 100), CRect(0, 0, 0, 0), TerrainDraw::Whole, CRect()},
      {"update holds the terrain", CRect(10, 10, 90, 90), CRect(0, 0, 100, 100), TerrainDraw::Whole, CRect()},
      {"reversed terrain rectangle", CRect(90, 90, 10, 10), CRect(0, 0, 100, 100), TerrainDraw::Whole, CRect()},
      {"update cuts the terrain", CRect(0, 0, 100, 100), CRect(50, -10, 200, 40), TerrainDraw::Partial,
       CRect(50, 0, 100, 40)},
      {"update misses the terrain", CRect(0, 0, 100, 100), CRect(200, 200, 300, 300), TerrainDraw::Nothing, CRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRect cut(-1, -1, -1, -1);
    EXPECT_EQ(ChooseTerrainDraw(c.terrain, c.update, &cut), c.draw);
    if (c.draw == TerrainDraw::Partial) {
      EXPECT_TRUE(cut == c.cut);
    }
  }
}

// A row of triangles along x: those whose bounding boxes reach the cut are listed once each,
// in index order, the bounds counting as inside; a triangle with a bad index is left out.
TEST(TerrainDrawSelection, ListsTheTrianglesReachingTheCut) {
  std::vector<TerrainVertex> v;
  for (int i = 0; i <= 5; ++i) {
    v.push_back(TerrainVertex{float(i * 10), 0, 0, 0, 0, 0, 0, 0});
    v.push_back(TerrainVertex{float(i * 10), 0, 10, 0, 0, 0, 0, 0});
  }
  // Triangle k spans x from 10k to 10k + 10.
  std::vector<unsigned short> tris;
  for (unsigned short k = 0; k < 5; ++k) {
    const unsigned short a = static_cast<unsigned short>(2 * k);
    tris.insert(tris.end(), {a, static_cast<unsigned short>(a + 2), static_cast<unsigned short>(a + 1)});
  }
  tris.insert(tris.end(), {0, 1, 400});  // corner past the vertex array
  std::vector<unsigned short> out;
  EXPECT_EQ(SelectTrianglesReaching(v.data(), int(v.size()), tris.data(), 6, CRect(20, 0, 30, 5), out), 3);
  const std::vector<unsigned short> expected(tris.begin() + 3, tris.begin() + 12);  // triangles 1, 2, 3
  EXPECT_EQ(out, expected);

  out.clear();
  EXPECT_EQ(SelectTrianglesReaching(v.data(), int(v.size()), tris.data(), 6, CRect(0, 20, 50, 30), out), 0);
  EXPECT_TRUE(out.empty());
}

}  // namespace
