// Tree skeletons and motions: joint order and search, combined matrices at key frames
// against values worked by hand, binding a mesh's bones by name, and the bounds a damaged
// motion meets (long chains, too many frames).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "turfdex/trees/MotionC.h"
#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/trees/TreeSkinnedMeshC.h"

namespace {

D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, x, y, z);
  return m;
}

void ExpectMatrix(const D3DXMATRIX& actual, const float (&expected)[16], const char* what) {
  for (int i = 0; i < 16; ++i) {
    EXPECT_NEAR(actual.m[i / 4][i % 4], expected[i], 1e-5f) << what << " element " << i;
  }
}

BoneJointC* Named(const char* name) {
  auto* joint = new BoneJointC;
  joint->SetName(name);
  return joint;
}

// trunk (rest: up 10) -> branch (rest: out 5) -> twig (rest: up 3). The trunk rises from 10
// to 20 between the key frames at 0 and 100; the branch turns a quarter about z. Keys at 200
// repeat those at 0, so the motion lasts 200 ticks.
MotionData ThreeJointMotion() {
  MotionData m;
  m.joints.push_back({"trunk", -1, Translation(0, 10, 0)});
  m.joints.push_back({"branch", 0, Translation(5, 0, 0)});
  m.joints.push_back({"twig", 1, Translation(0, 3, 0)});
  MotionTrackData trunk;
  trunk.joint = 0;
  trunk.positionKeys = {{0, D3DXVECTOR3(0, 10, 0)}, {100, D3DXVECTOR3(0, 20, 0)}, {200, D3DXVECTOR3(0, 10, 0)}};
  MotionTrackData branch;
  branch.joint = 1;
  const D3DXVECTOR3 z(0, 0, 1);
  D3DXQUATERNION none, quarter;
  D3DXQuaternionIdentity(&none);
  D3DXQuaternionRotationAxis(&quarter, &z, D3DX_PI / 2);
  branch.rotationKeys = {{0, none}, {100, quarter}, {200, none}};
  m.tracks = {trunk, branch};
  return m;
}

// A mesh with one point per bone, each weighted wholly to its bone, offsets the identity.
vidshim::SkinnedMeshData PointPerBone(const std::vector<std::string>& bones) {
  vidshim::SkinnedMeshData mesh;
  for (size_t b = 0; b < bones.size(); ++b) {
    vidshim::SkinVertex p;
    p.position = D3DXVECTOR3(1, 0, 0);
    p.bones[0] = BYTE(b);
    p.weights[0] = 255;
    mesh.points.push_back(p);
    mesh.boneNames.push_back(bones[b]);
    mesh.boneOffsets.push_back(Translation(0, 0, 0));
  }
  return mesh;
}

}  // namespace

TEST(BoneJointTest, ChildOrderAndDepthFirstSearch) {
  BoneJointC root;
  BoneJointC* first = Named("first");
  BoneJointC* second = Named("second");
  BoneJointC* third = Named("third");
  root.AddJoint(first);
  root.AddJoint(second);
  root.AddJoint(third);
  // The first joint stays first; each later one goes right after it.
  EXPECT_EQ(root.GetFirstChild(), first);
  EXPECT_EQ(first->GetNextSibling(), third);
  EXPECT_EQ(third->GetNextSibling(), second);
  EXPECT_EQ(second->GetNextSibling(), nullptr);

  // A name that only a sibling's child carries is found from the first sibling.
  BoneJointC* leaf = Named("leaf");
  second->AddJoint(leaf);
  EXPECT_EQ(first->FindFrame("leaf"), leaf);
  EXPECT_EQ(root.FindFrame("third"), third);
  EXPECT_EQ(root.FindFrame("Leaf"), nullptr);  // exact names only
  EXPECT_EQ(leaf->FindFrame("first"), nullptr);  // nothing before or above the joint
}

TEST(MotionTest, CombinedMatricesAtTwoKeyFramesMatchTheHandWorkedValues) {
  std::string error;
  std::unique_ptr<MotionC> motion = BuildMotion(ThreeJointMotion(), &error);
  ASSERT_NE(motion, nullptr) << error;
  EXPECT_EQ(motion->GetNumFrames(), 2);
  EXPECT_EQ(motion->GetDuration(), 200u);
  BoneJointC* trunk = motion->FindFrame("trunk");
  BoneJointC* branch = motion->FindFrame("branch");
  BoneJointC* twig = motion->FindFrame("twig");
  ASSERT_TRUE(trunk != nullptr && branch != nullptr && twig != nullptr);
  const D3DXMATRIX identity = Translation(0, 0, 0);

  motion->Animate(0);
  ASSERT_TRUE(BoneJointC::UpdateFrames(motion->GetRoot(), identity));
  ExpectMatrix(trunk->m_CombinedTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1}, "trunk at 0");
  ExpectMatrix(branch->m_CombinedTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 10, 0, 1}, "branch at 0");
  ExpectMatrix(twig->m_CombinedTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 13, 0, 1}, "twig at 0");

  // At 100 the trunk stands at 20 and the branch has turned: x goes to y and y to -x, so the
  // twig, 3 up the branch, now lies 3 towards -x of the branch's joint at (5, 20).
  motion->Animate(100);
  BoneJointC::UpdateFrames(motion->GetRoot(), identity);
  ExpectMatrix(trunk->m_CombinedTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 20, 0, 1}, "trunk at 100");
  ExpectMatrix(branch->m_CombinedTransform, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 20, 0, 1}, "branch at 100");
  ExpectMatrix(twig->m_CombinedTransform, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 20, 0, 1}, "twig at 100");

  // The animation transform applies after the parent's: a step along z stays along z.
  twig->m_AnimationTransform = Translation(0, 0, 1);
  BoneJointC::UpdateFrames(motion->GetRoot(), identity);
  ExpectMatrix(twig->m_CombinedTransform, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 20, 1, 1}, "twig moved");

  // Times wrap at the motion's length; half way between keys interpolates.
  motion->Animate(300);
  BoneJointC::UpdateFrames(motion->GetRoot(), identity);
  EXPECT_NEAR(trunk->m_CombinedTransform._42, 20, 1e-5f);
  motion->Animate(50);
  BoneJointC::UpdateFrames(motion->GetRoot(), identity);
  EXPECT_NEAR(trunk->m_CombinedTransform._42, 15, 1e-5f);
  EXPECT_NEAR(branch->m_CombinedTransform._11, std::cos(D3DX_PI / 4), 1e-5f);

  // Reset puts every joint back at rest and clears the animation transform.
  motion->GetRoot()->ResetMatrix();
  BoneJointC::UpdateFrames(motion->GetRoot(), identity);
  ExpectMatrix(twig->m_CombinedTransform, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 13, 0, 1}, "twig at rest");
  EXPECT_TRUE(D3DXMatrixIsIdentity(&twig->m_AnimationTransform));

  EXPECT_EQ(motion->GetRootTranslation(1), D3DXVECTOR3(0, 20, 0));
  EXPECT_EQ(motion->GetRootTranslation(3), D3DXVECTOR3(0, 0, 0));  // no such key
  EXPECT_EQ(motion->GetRootTranslation(-1), D3DXVECTOR3(0, 0, 0));
}

TEST(MotionTest, BonesBindByNameAndAMissingNameIsReported) {
  std::string error;
  std::unique_ptr<MotionC> motion = BuildMotion(ThreeJointMotion(), &error);
  ASSERT_NE(motion, nullptr) << error;
  TreeSkinnedMeshC tree(nullptr, false);
  TreeMeshData data;
  data.mesh = PointPerBone({"missing", "branch", "twig|lod1", "nowhere", "trunk"});
  ASSERT_TRUE(tree.Load(data, &error)) << error;
  EXPECT_EQ(tree.GetBoneMatrix(0), nullptr);  // not bound yet

  EXPECT_EQ(tree.BindMotion(motion.get()), 0);
  EXPECT_EQ(tree.GetBoundMotion(), motion.get());
  const D3DXMATRIX* first = tree.GetBoneMatrix(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(D3DXMatrixIsIdentity(first));  // before any joint was found
  EXPECT_EQ(tree.GetBoneMatrix(1), &motion->FindFrame("branch")->m_CombinedTransform);
  EXPECT_EQ(tree.GetBoneMatrix(2), &motion->FindFrame("twig")->m_CombinedTransform);  // cut at "|"
  EXPECT_EQ(tree.GetBoneMatrix(3), tree.GetBoneMatrix(2));  // the previous bone's joint
  EXPECT_EQ(tree.GetBoneMatrix(4), &motion->FindFrame("trunk")->m_CombinedTransform);
  EXPECT_EQ(tree.GetUnboundBones(), (std::vector<std::string>{"missing", "nowhere"}));
  EXPECT_EQ(tree.GetBoneMatrix(5), nullptr);

  // The update skins each point through its bone: (1, 0, 0) on the twig at 100 turns to
  // (0, 1, 0) about the twig's joint at (2, 20).
  motion->Animate(100);
  EXPECT_EQ(tree.Update(motion.get()), 0);
  const vidshim::DrawVertex* v = tree.GetSkinMesh()->GetVertices();
  EXPECT_NEAR(v[2].x, 2, 1e-5f);
  EXPECT_NEAR(v[2].y, 21, 1e-5f);
  EXPECT_NEAR(v[0].x, 1, 1e-5f);  // the identity leaves it where it is
  EXPECT_NEAR(v[4].y, 20, 1e-5f);

  // Binding the same motion again changes nothing; another motion rebinds.
  tree.BindMotion(motion.get());
  EXPECT_EQ(tree.GetUnboundBones().size(), 2u);
  MotionC empty;
  tree.BindMotion(&empty);
  EXPECT_EQ(tree.GetUnboundBones().size(), 5u);
  EXPECT_TRUE(D3DXMatrixIsIdentity(tree.GetBoneMatrix(4)));
}

TEST(MotionTest, TheFrameArrayHoldsAThousand) {
  MotionC motion;
  for (int i = 0; i < MotionC::kMaxFrames; ++i) {
    ASSERT_TRUE(motion.AddAnimationFrame(new MotionJointC));
  }
  auto extra = std::make_unique<MotionJointC>();
  EXPECT_FALSE(motion.AddAnimationFrame(extra.get()));  // refused, still the caller's
  EXPECT_EQ(motion.GetNumFrames(), MotionC::kMaxFrames);

  MotionData tooMany;
  tooMany.joints.push_back({"j", -1, Translation(0, 0, 0)});
  tooMany.tracks.resize(MotionC::kMaxFrames + 1);
  std::string error;
  EXPECT_EQ(BuildMotion(tooMany, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(MotionTest, LongChainsOfSiblingsAndChildrenNeedNoDeepRecursion) {
  // Far deeper than a call stack would take if each joint were a call.
  constexpr int kJoints = 200000;
  auto* siblings = new BoneJointC;
  auto* children = new BoneJointC;
  BoneJointC* last = children;
  for (int i = 0; i < kJoints; ++i) {
    siblings->AddJoint(new BoneJointC);  // one joint with very many children
    auto* child = new BoneJointC;
    last->AddJoint(child);  // and a chain of single children
    last = child;
  }
  last->SetName("deepest");
  EXPECT_EQ(children->FindFrame("deepest"), last);
  EXPECT_EQ(siblings->FindFrame("none"), nullptr);
  children->ResetMatrix();
  last->m_RestTransform = Translation(0, 1, 0);
  last->m_JointTransform = last->m_RestTransform;
  EXPECT_TRUE(BoneJointC::UpdateFrames(children, Translation(0, 0, 0)));
  EXPECT_NEAR(last->m_CombinedTransform._42, 1, 1e-6f);
  delete siblings;
  delete children;
}
