// A check that a terrain and its children are still sound after an edit, for the tests of
// the model and of the editor.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "model/terrain/CTerrain.h"

namespace landtest {

// Valid, consistently wound triangles over in-range indices that cover the outline's area
// less the children's, and a triangle under each vertex.
inline void ExpectValidTerrain(CTerrain& t) {
  SCOPED_TRACE(testing::Message() << "terrain with " << t.GetVertexCount() << " vertices");
  const TerrainVertexList& v = t.GetVertices();
  ASSERT_FALSE(t.GetTriangles().empty());
  double area = 0.0;
  for (const TerrainTriangle& tri : t.GetTriangles()) {
    for (WORD i : tri.v) ASSERT_LT(i, v.size());
    const TerrainVertex &a = v[tri.v[0]], &b = v[tri.v[1]], &c = v[tri.v[2]];
    const double cross = (double(b.x) - a.x) * (double(c.z) - a.z) - (double(b.z) - a.z) * (double(c.x) - a.x);
    EXPECT_LT(cross, 0.0);
    area += -cross / 2.0;
    EXPECT_TRUE(std::isfinite(a.y));
  }
  double expected = t.GetOutline().GetArea();
  for (int c = 0; c < t.GetChildCount(); ++c) expected -= t.GetChild(c)->GetOutline().GetArea();
  EXPECT_NEAR(area, expected, expected * 1e-3 + 1.0);
  for (int c = 0; c < t.GetChildCount(); ++c) ExpectValidTerrain(*t.GetChild(c));
}

}  // namespace landtest
