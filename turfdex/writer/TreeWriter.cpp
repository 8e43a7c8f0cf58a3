/*
 * Flattens tree meshes, motions and effect maps into tagged byte blocks. Each begins with a head,
 * and the mesh and motion heads carry the counts of the arrays that follow in a fixed order,
 * without offsets, so the order of the appends is itself the format. An animated tree wraps a
 * complete motion block and a complete mesh block.
 */
#include "turfdex/writer/TreeWriter.h"

#include <algorithm>
#include <cstring>

namespace {

// Stores the record's raw bytes, so T must be a plain structure that matches the file layout.
template <typename T>
void Append(Bytes& out, const T& record) {
  const BYTE* p = reinterpret_cast<const BYTE*>(&record);
  out.insert(out.end(), p, p + sizeof(T));
}

// Clears the field first and copies at most one byte less than it holds, so a cut name still ends
// in zero.
void SetName(char (&field)[kTreeNameBytes], const std::string& name) {
  std::memset(field, 0, kTreeNameBytes);
  std::memcpy(field, name.data(), std::min(name.size(), size_t(kTreeNameBytes - 1)));
}

void SetMatrix(float (&field)[16], const D3DXMATRIX& m) { std::memcpy(field, &m, sizeof(field)); }

}  // namespace

Bytes SerializeTreeMesh(const TreeMeshData& tree) {
  const vidshim::SkinnedMeshData& mesh = tree.mesh;
  Bytes out;
  tagTreeMeshHead head{};
  std::memcpy(head.tag, "LVSM", 4);
  head.version = kTreeLayoutVersion;
  head.scale = tree.scale;
  head.numPoints = DWORD(mesh.points.size());
  // Counts whole triangles, as the index loop below does: 10 indices give 3 triangles, and the
  // tenth index is not written.
  head.numTriangles = DWORD(mesh.indices.size() / 3);
  head.numMaterials = DWORD(mesh.ranges.size());
  head.numBones = DWORD(mesh.boneNames.size());
  head.numQuads = DWORD(tree.quads.size());
  Append(out, head);
  for (const vidshim::AttributeRange& r : mesh.ranges) {
    Append(out, tagTreeMaterial{LONG(r.texture), r.firstTriangle, r.triangleCount, r.firstVertex, r.vertexCount});
  }
  for (size_t b = 0; b < mesh.boneNames.size(); ++b) {
    tagTreeBone bone{};
    SetName(bone.name, mesh.boneNames[b]);
    // A bone that has no matching offset gets an all-zero matrix, not an identity.
    SetMatrix(bone.offset, b < mesh.boneOffsets.size() ? mesh.boneOffsets[b] : D3DXMATRIX(D3DMATRIX{}));
    Append(out, bone);
  }
  for (const vidshim::SkinVertex& p : mesh.points) {
    tagTreePoint f{};
    std::memcpy(f.position, &p.position, sizeof(f.position));
    std::memcpy(f.normal, &p.normal, sizeof(f.normal));
    f.diffuse = p.diffuse;
    f.u = p.u;
    f.v = p.v;
    std::memcpy(f.bones, p.bones, sizeof(f.bones));
    std::memcpy(f.weights, p.weights, sizeof(f.weights));
    Append(out, f);
  }
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Append(out, mesh.indices[i]);
    Append(out, mesh.indices[i + 1]);
    Append(out, mesh.indices[i + 2]);
  }
  for (const QuadInfoS& q : tree.quads) {
    Append(out, q);
  }
  return out;
}

Bytes SerializeMotion(const MotionData& motion) {
  Bytes out;
  tagMotionHead head{};
  std::memcpy(head.tag, "LVMO", 4);
  head.version = kTreeLayoutVersion;
  head.numJoints = DWORD(motion.joints.size());
  head.numTracks = DWORD(motion.tracks.size());
  Append(out, head);
  for (const MotionJointData& j : motion.joints) {
    tagMotionJoint joint{};
    SetName(joint.name, j.name);
    joint.parent = LONG(j.parent);
    SetMatrix(joint.rest, j.rest);
    Append(out, joint);
  }
  for (const MotionTrackData& t : motion.tracks) {
    // The key counts must come directly before the keys, because tracks vary in length and nothing
    // else marks where the next one starts.
    Append(out, tagMotionTrack{DWORD(t.joint), DWORD(t.positionKeys.size()), DWORD(t.rotationKeys.size())});
    for (const PositionKeyS& k : t.positionKeys) {
      Append(out, k);
    }
    for (const RotationKeyS& k : t.rotationKeys) {
      Append(out, k);
    }
  }
  return out;
}

Bytes SerializeAnimatedTree(const AnimatedTreeData& tree) {
  const Bytes motion = SerializeMotion(tree.motion);
  const Bytes mesh = SerializeTreeMesh(tree.mesh);
  Bytes out;
  tagAnimatedTreeHead head{};
  std::memcpy(head.tag, "LVAT", 4);
  // Marks where the mesh begins: directly after the head and this many bytes of motion.
  head.motionSize = DWORD(motion.size());
  Append(out, head);
  out.insert(out.end(), motion.begin(), motion.end());
  out.insert(out.end(), mesh.begin(), mesh.end());
  return out;
}

Bytes SerializeEffectMap(EffectMapKind kind, int texture, const Bytes& image) {
  Bytes out;
  tagEffectMapHead head{};
  // The tag is exactly four characters with no terminator. Every kind other than Bump is written
  // as a shadow map.
  std::memcpy(head.tag, kind == EffectMapKind::Bump ? "BUMP" : "SHDW", 4);
  head.texture = LONG(texture);
  Append(out, head);
  out.insert(out.end(), image.begin(), image.end());
  return out;
}
