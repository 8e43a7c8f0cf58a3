/*
 * Checks a skinned mesh in stages, sizes first, then ranges, indices and bone references, and
 * stops at the first fault. The order matters, because the later loops index with values that the
 * earlier checks have bounded.
 */
#include "platform/dx/vidshim/SkinnedMeshData.h"

namespace vidshim {
namespace {

bool Fail(std::string* error, const std::string& text) {
  if (error != nullptr) {
    *error = text;
  }
  return false;
}

}  // namespace

bool ValidateSkinnedMesh(const SkinnedMeshData& mesh, std::string* error) {
  const size_t points = mesh.points.size();
  if (points > kMaxPoints) {
    return Fail(error, "more points than 16-bit indices reach");
  }
  if (mesh.indices.size() % 3 != 0) {
    return Fail(error, "the index count is not a whole number of triangles");
  }
  const unsigned long long triangles = mesh.indices.size() / 3;
  if (mesh.boneNames.size() != mesh.boneOffsets.size()) {
    return Fail(error, "bone names and offset matrices differ in number");
  }
  const size_t bones = mesh.boneNames.size();
  if (bones > kMaxBones) {
    return Fail(error, "more bones than a point can refer to");
  }
  // The ranges together cover no more triangles than there are, so the check of their
  // points below reads no more indices than the mesh has, however many ranges it names.
  unsigned long long covered = 0;
  for (const AttributeRange& r : mesh.ranges) {
    // The sum is 64-bit, so large 32-bit counts do not wrap below the limit. With 10 triangles,
    // two ranges of 6 reach 12 and are refused.
    covered += r.triangleCount;
    if (covered > triangles) {
      return Fail(error, "attribute ranges cover more triangles than the mesh has");
    }
  }
  for (const AttributeRange& r : mesh.ranges) {
    // Widened before adding: 0xFFFFFFFF plus 1 would be 0 in 32 bits and pass.
    if (r.firstTriangle + (unsigned long long)r.triangleCount > triangles ||
        r.firstVertex + (unsigned long long)r.vertexCount > points) {
      return Fail(error, "an attribute range reaches past the mesh");
    }
    for (size_t i = size_t(r.firstTriangle) * 3; i < (size_t(r.firstTriangle) + r.triangleCount) * 3; ++i) {
      const WORD index = mesh.indices[i];
      if (index < r.firstVertex || index >= r.firstVertex + (unsigned long long)r.vertexCount) {
        return Fail(error, "a triangle uses a point outside its attribute range");
      }
    }
  }
  // Catches triangles that no range covers, which the loop above did not look at.
  for (WORD index : mesh.indices) {
    if (index >= points) {
      return Fail(error, "a triangle uses a point the mesh does not have");
    }
  }
  if (bones > 0) {
    for (const SkinVertex& p : mesh.points) {
      for (int k = 0; k < kMaxInfluences; ++k) {
        // The first influence is checked even at weight 0, because all-zero weights fall back on
        // it. With 2 bones, index 5 at weight 0 passes in slot 1 but not in slot 0.
        if ((p.weights[k] != 0 || k == 0) && p.bones[k] >= bones) {
          return Fail(error, "a point is weighted to a bone the mesh does not have");
        }
      }
    }
  }
  return true;
}

}  // namespace vidshim
