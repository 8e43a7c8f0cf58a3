// A poly object made from a skinned mesh: groups per range, points and triangles of their
// own, the colour and texture pair carried over, and meshes whose ranges do not fit refused.

#include <gtest/gtest.h>

#include <memory>

#include "platform/dx/vidshim/CSkinMesh.h"
#include "turfdex/trees/PolyObjectFromMesh.h"

namespace {

struct PolyObjectDeleter {
  void operator()(tagPolyObject* p) const { DestroyPolyObject(p); }
};
using PolyObjectPtr = std::unique_ptr<tagPolyObject, PolyObjectDeleter>;

// The records are packed: their fields are compared as copies, never bound by reference.
template <class T>
T Copy(T value) {
  return value;
}

vidshim::SkinVertex Point(float x, float y, float z, DWORD colour, float u, float v) {
  vidshim::SkinVertex p;
  p.position = {x, y, z};
  p.diffuse = colour;
  p.u = u;
  p.v = v;
  return p;
}

// Two materials: a triangle of points 0-2, then a quad of points 3-6 (two triangles).
vidshim::SkinnedMeshData TwoRangeMesh() {
  vidshim::SkinnedMeshData mesh;
  mesh.points = {Point(1, 2, 3, 0xFF102030u, 0.25f, 0.5f), Point(-4, 0, 1, 0xFF000000u, 1, 0),
                 Point(0, 9, -2, 0xFFFFFFFFu, 0, 1),       Point(10, 0, 10, 0x80112233u, 0, 0),
                 Point(11, 0, 10, 0xFF445566u, 1, 0),      Point(11, 1, 11, 0xFF778899u, 1, 1),
                 Point(10, 1, 11, 0xFFAABBCCu, 0, 1)};
  mesh.indices = {0, 1, 2, 3, 4, 5, 3, 5, 6};
  mesh.ranges = {{7, 0, 1, 0, 3}, {2, 1, 2, 3, 4}};
  return mesh;
}

}  // namespace

TEST(PolyObjectFromMesh, OneGroupPerRangeWithItsOwnPointsAndTriangles) {
  vidshim::CSkinMesh mesh;
  ASSERT_TRUE(mesh.Create(TwoRangeMesh(), nullptr));
  PolyObjectPtr object(PolyObjectFromMesh(mesh));
  ASSERT_NE(object, nullptr);

  ASSERT_EQ(Copy(object->numGroups), 2);
  EXPECT_EQ(Copy(object->numPoints), 7);
  EXPECT_EQ(Copy(object->Group(0).texture), 7);
  EXPECT_EQ(Copy(object->Group(1).texture), 2);
  ASSERT_EQ(Copy(object->Group(0).numPoints), 3);
  ASSERT_EQ(Copy(object->Group(1).numPoints), 4);
  ASSERT_EQ(Copy(object->Group(0).numPolys), 1);
  ASSERT_EQ(Copy(object->Group(1).numPolys), 2);

  // The second range's triangles count from its own first point.
  const PolyIndex* polys = object->GetPolys(1);
  const WORD expected[6] = {0, 1, 2, 0, 2, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(WORD(polys[k]), expected[k]) << k;

  const FileVertex& p = object->GetPoints(0)[0];
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_EQ(p.diffuse, 0xFF102030u);
  EXPECT_FLOAT_EQ(p.tu, 0.25f);
  EXPECT_FLOAT_EQ(p.tv, 0.5f);
  EXPECT_FLOAT_EQ(p.tu2, 0);
  EXPECT_FLOAT_EQ(p.tv2, 0);
  EXPECT_EQ(Copy(object->GetPoints(1)[0].diffuse), 0x80112233u);

  // Extents over every point of every group.
  EXPECT_FLOAT_EQ(Copy(object->minXYZ[0]), -4);
  EXPECT_FLOAT_EQ(Copy(object->minXYZ[1]), 0);
  EXPECT_FLOAT_EQ(Copy(object->minXYZ[2]), -2);
  EXPECT_FLOAT_EQ(Copy(object->maxXYZ[0]), 11);
  EXPECT_FLOAT_EQ(Copy(object->maxXYZ[1]), 9);
  EXPECT_FLOAT_EQ(Copy(object->maxXYZ[2]), 11);
}

TEST(PolyObjectFromMesh, AMeshWithoutRangesOrBuffersGivesNoObject) {
  vidshim::CSkinMesh empty;
  EXPECT_EQ(PolyObjectFromMesh(empty), nullptr);

  vidshim::SkinnedMeshData noRanges = TwoRangeMesh();
  noRanges.ranges.clear();
  vidshim::CSkinMesh mesh;
  ASSERT_TRUE(mesh.Create(noRanges, nullptr));
  EXPECT_EQ(PolyObjectFromMesh(mesh), nullptr);
}
