// Course terrains for the land tool tests: a root terrain over a square with random free
// points, its vertices' heights from a function, and a check that a terrain is still sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "model/services/CTerrainPatch.h"
#include "model/shapes/CShapeBase.h"
#include "model/tests/TerrainTestUtil.h"
#include "model/testsupport/TerrainCheck.h"

namespace landtest {

using HeightFunction = std::function<float(float x, float z)>;

// A root terrain over (0..size) x (0..size) with nFree random points, heights from f.
inline void MakeCourse(CTerrain& root, float size, int nFree, unsigned seed, const HeightFunction& f) {
  TerrainVertexList v;
  // Corners, and points along the border so that the outline is not one long segment.
  const int nSide = 8;
  for (int k = 0; k < nSide; ++k) v.push_back(MakeVertex(size * k / nSide, 0, 0));
  for (int k = 0; k < nSide; ++k) v.push_back(MakeVertex(size, 0, size * k / nSide));
  for (int k = 0; k < nSide; ++k) v.push_back(MakeVertex(size - size * k / nSide, 0, size));
  for (int k = 0; k < nSide; ++k) v.push_back(MakeVertex(0, 0, size - size * k / nSide));
  TerrainBreakline b;
  for (int k = 0; k < 4 * nSide; ++k) b.indices.push_back(static_cast<WORD>(k));
  b.indices.push_back(0);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(size * 0.01f, size * 0.99f);
  for (int k = 0; k < nFree; ++k) v.push_back(MakeVertex(pos(rng), 0, pos(rng)));
  for (TerrainVertex& p : v) p.y = f(p.x, p.z);
  ASSERT_TRUE(root.CreateFromOutline(GUID{}, 0, v, b, nullptr, nullptr));
}

// A closed polygon of n points round (cx, cz), heights from f (flat 0 without).
inline void MakeCircle(CPoly& poly, float cx, float cz, float r, int n, const HeightFunction& f = nullptr) {
  poly.RemoveAll();
  for (const TerrainVertex& p : Ring(cx, cz, r, n)) {
    TerrainVertex q = p;
    if (f) q.y = f(q.x, q.z);
    poly.AddPoint(q);
  }
  ASSERT_TRUE(poly.Close(FALSE));
}

// A land shape's control points on a ring of n round (cx, cz), its cached curve dropped.
inline void MakeRingShape(CShapeBase& shape, float cx, float cz, float r, int n = 16) {
  shape.SetSize(n);
  for (int k = 0; k < n; ++k) {
    const double a = 2.0 * M_PI * k / n;
    shape[k] = CShapePoint(cx + r * float(std::cos(a)), cz + r * float(std::sin(a)));
  }
  shape.DropCurve();
}

inline void DeletePatches(CTerrainPatchArray& patches) {
  for (int i = 0; i < patches.GetSize(); ++i) delete patches.GetAt(i);
  patches.RemoveAll();
}

}  // namespace landtest
