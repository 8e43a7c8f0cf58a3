/*
 * Turns library blocks into tree and motion records, and a motion record into a live MotionC. The
 * block readers share one path: read the head through a Cursor, compare its tag, then hold the
 * head's counts against the bytes left before any array is sized from them. ReadAnimatedTree
 * splits its block in two and hands the parts to ReadMotion and ReadTreeMesh. Joint and track
 * references pass through unchecked until BuildMotion follows them.
 */
#include "turfdex/trees/TreeBlocks.h"

#include <climits>
#include <cstring>

#include "base/utils/TextureBlock.h"

namespace {

// Returns false in every case, so a reader can give its reason and leave in one statement. A null
// error drops the text.
bool Fail(std::string* error, const std::string& text) {
  if (error != nullptr) {
    *error = text;
  }
  return false;
}

// Reads records one after another, never past the end of the block.
class Cursor {
 public:
  // A null block counts as empty, so the first Read fails instead of touching the pointer.
  Cursor(const BYTE* data, size_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}

  // Room for count records of `bytes` each from here.
  bool Has(unsigned long long count, size_t bytes) const {
    // Dividing the room left, rather than multiplying the count, keeps a huge count from
    // overflowing: with 100 bytes left, five 20-byte records fit and six do not. m_at never passes
    // m_size, so the subtraction cannot wrap.
    return count <= (m_size - m_at) / (bytes == 0 ? 1 : bytes);
  }
  template <typename T>
  bool Read(T* out) {
    // A read that does not fit leaves both the output and the position as they were.
    if (!Has(1, sizeof(T))) {
      return false;
    }
    std::memcpy(out, m_data + m_at, sizeof(T));
    m_at += sizeof(T);
    return true;
  }
  size_t At() const { return m_at; }

 private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// The search for the terminator stays inside the field; a name that fills it without a zero byte
// is refused, because assigning it as a C string would run on into the next field.
bool Name(const char (&field)[kTreeNameBytes], std::string* out) {
  const void* end = std::memchr(field, 0, kTreeNameBytes);
  if (end == nullptr) {
    return false;
  }
  out->assign(field, static_cast<const char*>(end));
  return true;
}

D3DXMATRIX Matrix(const float (&f)[16]) { return D3DXMATRIX(f); }

// Equal neighbouring times pass, as do lists of no or one key. MotionJointC's interpolation steps
// past equal times, so it never divides by a zero interval.
template <typename Key>
bool InTimeOrder(const std::vector<Key>& keys) {
  for (size_t k = 1; k < keys.size(); ++k) {
    if (keys[k].dwTime < keys[k - 1].dwTime) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadTreeMesh(const BYTE* data, size_t size, TreeMeshData* tree, std::string* error) {
  *tree = TreeMeshData{};
  Cursor in(data, size);
  tagTreeMeshHead head{};
  // The tag is four bytes without a terminator, hence memcmp rather than a string comparison.
  if (!in.Read(&head) || std::memcmp(head.tag, "LVSM", 4) != 0) {
    return Fail(error, "not a tree mesh");
  }
  if (head.version != kTreeLayoutVersion) {
    return Fail(error, "a tree mesh of another layout version");
  }
  if (head.numPoints > vidshim::kMaxPoints || head.numBones > vidshim::kMaxBones) {
    return Fail(error, "a tree mesh with more points or bones than it can index");
  }
  // Each count is below 2^32, so the sum cannot overflow.
  const unsigned long long total = head.numMaterials * 20ull + head.numBones * 96ull + head.numPoints * 44ull +
                                   head.numTriangles * 6ull + head.numQuads * 20ull;
  // This one test covers all the records, which is why the reads below ignore their results. One
  // bone and ten points, for example, need 96 + 440 = 536 bytes. The factors are the sizes of the
  // records read below, so a changed record needs its factor changed too.
  if (!in.Has(total, 1)) {
    return Fail(error, "a tree mesh whose records reach past its block");
  }
  tree->scale = head.scale;
  vidshim::SkinnedMeshData& mesh = tree->mesh;
  for (DWORD i = 0; i < head.numMaterials; ++i) {
    tagTreeMaterial m{};
    in.Read(&m);
    mesh.ranges.push_back({int(m.texture), m.firstTriangle, m.triangleCount, m.firstVertex, m.vertexCount});
  }
  for (DWORD i = 0; i < head.numBones; ++i) {
    tagTreeBone b{};
    in.Read(&b);
    std::string name;
    if (!Name(b.name, &name)) {
      return Fail(error, "a bone name without its end");
    }
    mesh.boneNames.push_back(name);
    mesh.boneOffsets.push_back(Matrix(b.offset));
  }
  // Sizing the array here is bounded by the block, since the points were already counted into the
  // total.
  mesh.points.resize(head.numPoints);
  for (vidshim::SkinVertex& p : mesh.points) {
    tagTreePoint f{};
    in.Read(&f);
    p.position = D3DXVECTOR3(f.position);
    p.normal = D3DXVECTOR3(f.normal);
    p.diffuse = f.diffuse;
    p.u = f.u;
    p.v = f.v;
    std::memcpy(p.bones, f.bones, sizeof(p.bones));
    std::memcpy(p.weights, f.weights, sizeof(p.weights));
  }
  mesh.indices.resize(size_t(head.numTriangles) * 3);
  for (WORD& index : mesh.indices) {
    in.Read(&index);
  }
  tree->quads.resize(head.numQuads);
  for (QuadInfoS& q : tree->quads) {
    in.Read(&q);
    // With three bones a quad may name 0 to 2. A mesh without bones still accepts 0, the only
    // value its quads can carry.
    if (q.bone >= head.numBones && !(head.numBones == 0 && q.bone == 0)) {
      return Fail(error, "a leaf quad moves with a bone the mesh does not have");
    }
  }
  // Ranges, indices and bone references inside the mesh are left to this last call. After a
  // failure here or above, the tree keeps what was read so far, so its contents count only when
  // the result is true.
  return vidshim::ValidateSkinnedMesh(mesh, error);
}

bool ReadMotion(const BYTE* data, size_t size, MotionData* motion, std::string* error) {
  *motion = MotionData{};
  Cursor in(data, size);
  tagMotionHead head{};
  if (!in.Read(&head) || std::memcmp(head.tag, "LVMO", 4) != 0) {
    return Fail(error, "not a motion");
  }
  if (head.version != kTreeLayoutVersion) {
    return Fail(error, "a motion of another layout version");
  }
  // Each count is tested alone, which is enough to bound the two resizes and to cover every joint
  // read. It does not prove that the tracks fit, because joints and keys use up the same bytes;
  // each track head is therefore tested again when it is read.
  if (!in.Has(head.numJoints, sizeof(tagMotionJoint)) || !in.Has(head.numTracks, sizeof(tagMotionTrack))) {
    return Fail(error, "a motion whose counts reach past its block");
  }
  motion->joints.resize(head.numJoints);
  for (DWORD i = 0; i < head.numJoints; ++i) {
    tagMotionJoint j{};
    in.Read(&j);
    MotionJointData& out = motion->joints[i];
    if (!Name(j.name, &out.name)) {
      return Fail(error, "a joint name without its end");
    }
    out.parent = int(j.parent);
    out.rest = Matrix(j.rest);
  }
  motion->tracks.resize(head.numTracks);
  for (MotionTrackData& track : motion->tracks) {
    tagMotionTrack t{};
    if (!in.Read(&t)) {
      return Fail(error, "a motion whose tracks reach past its block");
    }
    // Position keys take 16 bytes and rotation keys 20, the packed sizes asserted beside their
    // types. Three and two of them need 48 + 40 = 88 bytes. Testing before the resizes keeps a
    // wild count from allocating.
    if (!in.Has(t.numPositionKeys * 16ull + t.numRotationKeys * 20ull, 1)) {
      return Fail(error, "a track whose keys reach past its block");
    }
    // An index too large for an int becomes -1, which BuildMotion refuses like any other joint out
    // of range.
    track.joint = t.joint > DWORD(INT_MAX) ? -1 : int(t.joint);
    track.positionKeys.resize(t.numPositionKeys);
    for (PositionKeyS& k : track.positionKeys) {
      in.Read(&k);
    }
    track.rotationKeys.resize(t.numRotationKeys);
    for (RotationKeyS& k : track.rotationKeys) {
      in.Read(&k);
    }
    if (!InTimeOrder(track.positionKeys) || !InTimeOrder(track.rotationKeys)) {
      return Fail(error, "a track whose key times go back");
    }
  }
  return true;
}

bool ReadAnimatedTree(const BYTE* data, size_t size, AnimatedTreeData* tree, std::string* error) {
  *tree = AnimatedTreeData{};
  Cursor in(data, size);
  tagAnimatedTreeHead head{};
  if (!in.Read(&head) || std::memcmp(head.tag, "LVAT", 4) != 0) {
    return Fail(error, "not an animated tree");
  }
  if (!in.Has(head.motionSize, 1)) {
    return Fail(error, "an animated tree whose motion reaches past its block");
  }
  // The motion gets exactly motionSize bytes from here and the mesh gets the rest, so neither
  // reader can stray into the other's part. The mesh is read only when the motion succeeded.
  const size_t motionAt = in.At();
  return ReadMotion(data + motionAt, head.motionSize, &tree->motion, error) &&
         ReadTreeMesh(data + motionAt + head.motionSize, size - motionAt - head.motionSize, &tree->mesh, error);
}

bool ReadEffectMap(const BYTE* data, size_t size, EffectMapKind kind, int* texture, const BYTE** image,
                   size_t* imageSize) {
  Cursor in(data, size);
  tagEffectMapHead head{};
  // The kind chooses the expected tag, so a bump block asked for as a shadow map gives false.
  if (!in.Read(&head) || std::memcmp(head.tag, kind == EffectMapKind::Bump ? "BUMP" : "SHDW", 4) != 0) {
    return false;
  }
  // The outputs are written only after the texture block has been accepted. The image is not
  // copied, so it lasts no longer than the caller's block.
  TextureBlock block;
  if (!ReadTextureBlock(data + in.At(), size - in.At(), &block, nullptr)) {
    return false;
  }
  *texture = int(head.texture);
  *image = block.image;
  *imageSize = block.imageSize;
  return true;
}

std::unique_ptr<MotionC> BuildMotion(const MotionData& data, std::string* error) {
  auto motion = std::make_unique<MotionC>();
  // Testing the count first means AddAnimationFrame cannot refuse a frame below, where a refused
  // one would already have been released and have no owner.
  if (data.tracks.size() > size_t(MotionC::kMaxFrames)) {
    Fail(error, "more key-frame tracks than a motion holds");
    return nullptr;
  }
  std::vector<BoneJointC*> joints;
  joints.reserve(data.joints.size());
  for (size_t i = 0; i < data.joints.size(); ++i) {
    // Joint 0 can only have parent -1, and joint 3 can have -1 to 2. The joints vector holds
    // earlier joints at their record index, so the parent is found directly.
    const MotionJointData& j = data.joints[i];
    // A parent always comes first, so the joints form a tree and no walk can loop.
    if (j.parent < -1 || j.parent >= int(i)) {
      Fail(error, "a joint whose parent is not an earlier joint");
      return nullptr;
    }
    // The joint is hung below its parent at once and so belongs to the motion's skeleton, also
    // when a later record makes the function return null.
    auto* joint = new BoneJointC;
    joint->SetName(j.name.c_str());
    joint->m_RestTransform = j.rest;
    // Starting at rest gives a joint that no track moves its rest pose, since key frames write
    // only the joints they name.
    joint->m_JointTransform = j.rest;
    (j.parent < 0 ? motion->GetRoot() : joints[size_t(j.parent)])->AddJoint(joint);
    joints.push_back(joint);
  }
  for (const MotionTrackData& t : data.tracks) {
    if (t.joint < 0 || size_t(t.joint) >= joints.size()) {
      Fail(error, "a track of a joint the motion does not have");
      return nullptr;
    }
    auto frame = std::make_unique<MotionJointC>();
    // The frame only points at the joint; the skeleton in the same motion owns it.
    frame->SetJoint(joints[size_t(t.joint)]);
    frame->PositionKeys() = t.positionKeys;
    frame->RotationKeys() = t.rotationKeys;
    motion->AddAnimationFrame(frame.release());  // room checked above
  }
  return motion;
}
