// The block layouts of animated trees: what the writer makes reads back the same, and a
// damaged block of any kind is refused with a reason, never read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "turfdex/writer/BlockFiles.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/trees/TreeSkinnedMeshC.h"
#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/writer/TreeWriter.h"

namespace {

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

// Two joints with one track of each kind of key; a mesh of two materials on two bones.
AnimatedTreeData SmallTree() {
  AnimatedTreeData t;
  t.motion.joints = {{"trunk", -1, Translation(0, 1, 0)}, {"crown", 0, Translation(0, 2, 0)}};
  MotionTrackData track;
  track.joint = 1;
  track.positionKeys = {{0, D3DXVECTOR3(0, 2, 0)}, {10, D3DXVECTOR3(1, 2, 0)}};
  track.rotationKeys = {{0, D3DXQUATERNION(0, 0, 0, 1)}, {5, D3DXQUATERNION(0, 0, 0.5f, 0.8660254f)}};
  t.motion.tracks = {track};
  vidshim::SkinnedMeshData& m = t.mesh.mesh;
  for (int i = 0; i < 6; ++i) {
    vidshim::SkinVertex p;
    p.position = D3DXVECTOR3(float(i), float(i % 2), 0);
    p.diffuse = 0xFF000000u | DWORD(i);
    p.bones[0] = BYTE(i / 3);
    p.weights[0] = 200;
    p.bones[1] = 0;
    p.weights[1] = 55;
    m.points.push_back(p);
  }
  m.indices = {0, 1, 2, 3, 4, 5};
  m.ranges = {{7, 0, 1, 0, 3}, {-1, 1, 1, 3, 3}};
  m.boneNames = {"trunk", "crown|x"};
  m.boneOffsets = {Translation(0, -1, 0), Translation(0, -3, 0)};
  t.mesh.scale = 2.5f;
  t.mesh.quads = {QuadInfoS{1, 2, 3, 4, 1}};
  return t;
}

// Offsets in the mesh block of SmallTree.
constexpr size_t kMeshMaterials = sizeof(tagTreeMeshHead);
constexpr size_t kMeshBones = kMeshMaterials + 2 * sizeof(tagTreeMaterial);
constexpr size_t kMeshPoints = kMeshBones + 2 * sizeof(tagTreeBone);
constexpr size_t kMeshTriangles = kMeshPoints + 6 * sizeof(tagTreePoint);
constexpr size_t kMeshQuads = kMeshTriangles + 2 * 6;
// Offsets in the motion block.
constexpr size_t kMotionJoints = sizeof(tagMotionHead);
constexpr size_t kMotionTrack = kMotionJoints + 2 * sizeof(tagMotionJoint);

}  // namespace

TEST(TreeBlocksTest, WhatIsWrittenReadsBack) {
  const AnimatedTreeData tree = SmallTree();
  const Bytes block = SerializeAnimatedTree(tree);
  AnimatedTreeData read;
  std::string error;
  ASSERT_TRUE(ReadAnimatedTree(block.data(), block.size(), &read, &error)) << error;
  EXPECT_EQ(SerializeAnimatedTree(read), block);
  EXPECT_EQ(read.mesh.mesh.boneNames[1], "crown|x");
  EXPECT_EQ(read.mesh.mesh.ranges[0].texture, 7);
  EXPECT_EQ(read.motion.tracks[0].rotationKeys[1].dwTime, 5u);
  EXPECT_FLOAT_EQ(read.mesh.scale, 2.5f);
  ASSERT_EQ(read.mesh.quads.size(), 1u);
  EXPECT_EQ(read.mesh.quads[0].bone, 1u);

  // Padding after a mesh is allowed; a name is cut to fit its record.
  Bytes padded = SerializeTreeMesh(tree.mesh);
  padded.resize(padded.size() + 40, 0);
  TreeMeshData mesh;
  EXPECT_TRUE(ReadTreeMesh(padded.data(), padded.size(), &mesh, &error)) << error;
  MotionData longName = tree.motion;
  longName.joints[0].name = std::string(40, 'n');
  const Bytes motion = SerializeMotion(longName);
  MotionData back;
  ASSERT_TRUE(ReadMotion(motion.data(), motion.size(), &back, &error)) << error;
  EXPECT_EQ(back.joints[0].name, std::string(kTreeNameBytes - 1, 'n'));
}

TEST(TreeBlocksTest, EveryShortenedBlockIsRefused) {
  const Bytes block = SerializeAnimatedTree(SmallTree());
  for (size_t size = 0; size < block.size(); ++size) {
    // A copy of just that many bytes, so that a read past it is caught.
    const Bytes cut(block.begin(), block.begin() + long(size));
    AnimatedTreeData tree;
    std::string error;
    EXPECT_FALSE(ReadAnimatedTree(cut.data(), cut.size(), &tree, &error)) << size;
    EXPECT_FALSE(error.empty());
  }
  AnimatedTreeData tree;
  EXPECT_FALSE(ReadAnimatedTree(nullptr, 100, &tree, nullptr));
}

TEST(TreeBlocksTest, DamagedMeshesAreRefused) {
  const Bytes good = SerializeTreeMesh(SmallTree().mesh);
  struct Case {
    const char* what;
    size_t at;
    DWORD value;
    int bytes;
  };
  const Case cases[] = {
      {"tag", 0, 0x4D53564D, 4},
      {"layout version", 4, 2, 2},
      {"more points than 16-bit indices reach", 12, 65537, 4},
      {"triangles past the block", 16, 0xFFFFFFFF, 4},
      {"materials past the block", 20, 0x10000000, 4},
      {"more bones than a byte names", 24, 257, 4},
      {"quads past the block", 28, 1000, 4},
      {"range past the triangles", kMeshMaterials + 4, 2, 4},
      {"range past the points", kMeshMaterials + 12, 4, 4},
      {"triangle outside its range's points", kMeshTriangles, 4, 2},
      {"triangle past the points", kMeshTriangles + 6 + 4, 6, 2},
      {"bone name without its end", kMeshBones + kTreeNameBytes - 1, 'x', 1},
      {"weighted to a missing bone", kMeshPoints + 36 + 1, 2, 1},
      {"first bone missing", kMeshPoints + 36, 9, 1},
      {"quad on a missing bone", kMeshQuads + 16, 2, 4},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    if (c.at == kMeshBones + kTreeNameBytes - 1) {
      std::memset(bad.data() + kMeshBones, 'x', kTreeNameBytes);
    } else {
      std::memcpy(bad.data() + c.at, &c.value, size_t(c.bytes));
    }
    TreeMeshData mesh;
    std::string error;
    EXPECT_FALSE(ReadTreeMesh(bad.data(), bad.size(), &mesh, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Ranges that share triangles are refused, even when each range alone is sound: many
  // ranges over all the triangles would otherwise cost the check their product.
  Bytes overlapping = good;
  const DWORD both = 2, all = 6;
  std::memcpy(overlapping.data() + kMeshMaterials + 8, &both, 4);
  std::memcpy(overlapping.data() + kMeshMaterials + 16, &all, 4);
  TreeMeshData mesh;
  std::string error;
  EXPECT_FALSE(ReadTreeMesh(overlapping.data(), overlapping.size(), &mesh, &error));
  EXPECT_NE(error.find("more triangles"), std::string::npos) << error;
  // The same first range alone covers the mesh and reads.
  const DWORD one = 1;
  std::memcpy(overlapping.data() + kMeshMaterials + 8, &one, 4);
  EXPECT_TRUE(ReadTreeMesh(overlapping.data(), overlapping.size(), &mesh, &error)) << error;

  // A zero weight on a missing bone does not count.
  Bytes unweighted = good;
  unweighted[kMeshPoints + 36 + 2] = 9;
  EXPECT_TRUE(ReadTreeMesh(unweighted.data(), unweighted.size(), &mesh, &error)) << error;
}

TEST(TreeBlocksTest, DamagedMotionsAreRefused) {
  const Bytes good = SerializeMotion(SmallTree().motion);
  struct Case {
    const char* what;
    size_t at;
    DWORD value;
    bool readable;  // the layout holds; the skeleton built from it does not
  };
  const Case cases[] = {
      {"tag", 0, 0, false},
      {"joints past the block", 8, 0x01000000, false},
      {"tracks past the block", 12, 0x00100000, false},
      {"parent after its child", kMotionJoints + 32, 1, true},
      {"parent below -1", kMotionJoints + 32, DWORD(-2), true},
      {"track of a missing joint", kMotionTrack, 2, true},
      {"position keys past the block", kMotionTrack + 4, 0x40000000, false},
      {"rotation keys past the block", kMotionTrack + 8, 0xFFFFFFFF, false},
      {"key times going back", kMotionTrack + 12, 0xFFFF, false},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    MotionData motion;
    std::string error;
    EXPECT_EQ(ReadMotion(bad.data(), bad.size(), &motion, &error), c.readable) << c.what << ": " << error;
    if (c.readable) {
      EXPECT_EQ(BuildMotion(motion, &error), nullptr) << c.what;
    }
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // A joint name must end inside its record.
  Bytes unterminated = good;
  std::memset(unterminated.data() + kMotionJoints, 'j', kTreeNameBytes);
  MotionData motion;
  EXPECT_FALSE(ReadMotion(unterminated.data(), unterminated.size(), &motion, nullptr));
}

TEST(TreeBlocksTest, RandomDamageNeverReadsOutside) {
  const Bytes good = SerializeAnimatedTree(SmallTree());
  std::mt19937 random(28);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes bad = good;
    const int flips = 1 + int(random() % 4);
    for (int f = 0; f < flips; ++f) {
      bad[random() % bad.size()] = BYTE(random());
    }
    if (round % 4 == 0) {
      bad.resize(bad.size() - random() % 16);
    }
    AnimatedTreeData tree;
    std::string error;
    if (!ReadAnimatedTree(bad.data(), bad.size(), &tree, &error)) {
      continue;
    }
    ++accepted;
    // What was accepted is used the way the course's trees use it.
    std::unique_ptr<MotionC> motion = BuildMotion(tree.motion, &error);
    TreeSkinnedMeshC mesh(nullptr, true);
    ASSERT_TRUE(mesh.Load(tree.mesh, &error)) << error;
    mesh.BindMotion(motion.get());
    if (motion != nullptr) {
      motion->Animate(DWORD(random()));
    }
    mesh.Update(motion.get());
  }
  // Most damage lands in numbers that any value fits (positions, weights, keys).
  EXPECT_GT(accepted, 1000);
}

TEST(TreeBlocksTest, EffectMapsNameTheirTextureAndKind) {
  const Bytes image = MakeDdsArgb(8, 8, [](int x, int y) { return Rgba{BYTE(x * 30), BYTE(y * 30), 0, 255}; });
  const Bytes bump = SerializeEffectMap(EffectMapKind::Bump, 3, image);
  int texture = -1;
  const BYTE* found = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ReadEffectMap(bump.data(), bump.size(), EffectMapKind::Bump, &texture, &found, &size));
  EXPECT_EQ(texture, 3);
  EXPECT_EQ(found, bump.data() + sizeof(tagEffectMapHead));
  EXPECT_EQ(size, image.size());
  EXPECT_FALSE(ReadEffectMap(bump.data(), bump.size(), EffectMapKind::Shadow, &texture, &found, &size));
  // Cut short, or a plain texture block: not a map.
  EXPECT_FALSE(ReadEffectMap(bump.data(), bump.size() - 1, EffectMapKind::Bump, &texture, &found, &size));
  EXPECT_FALSE(ReadEffectMap(image.data(), image.size(), EffectMapKind::Bump, &texture, &found, &size));
}
