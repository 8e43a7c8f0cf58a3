/*
 * Connects a mesh's bones to a motion's joints by pointers to their combined matrices. Load clears
 * any binding, BindMotion fills one pointer per bone, and Update refreshes the matrices and skins
 * through those pointers. Nothing is copied at binding, so the bound motion has to stay alive
 * while the mesh is updated.
 */
#include "turfdex/trees/TreeSkinnedMeshC.h"

#include <new>

#include "turfdex/trees/CTreeSkinMesh.h"

namespace {

// A function-local static, because bones without a joint keep its address in m_BoneMatrices.
const D3DXMATRIX& SharedIdentity() {
  static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return identity;
}

}  // namespace

TreeSkinnedMeshC::TreeSkinnedMeshC(TurfdexManager* manager, bool newStyle)
    : m_pManager(manager), m_bNewStyle(newStyle) {}

vidshim::CSkinMesh* TreeSkinnedMeshC::CreateSkinMesh() {
  if (!m_bNewStyle) {
    return vidshim::SkinnedMeshC::CreateSkinMesh();
  }
  CTreeSkinMesh* mesh = new (std::nothrow) CTreeSkinMesh(m_pManager);
  if (mesh != nullptr) {
    // The quads come from m_Quads, which Load therefore fills before it calls LoadMesh.
    mesh->SetQuads(m_Quads);
  }
  return mesh;
}

bool TreeSkinnedMeshC::Load(const TreeMeshData& tree, std::string* error) {
  // Forgetting the motion also makes the next BindMotion of the same one do its work instead of
  // returning early.
  m_pMotion = nullptr;
  m_BoneMatrices.clear();
  m_UnboundBones.clear();
  m_Quads = tree.quads;
  return LoadMesh(tree.mesh, error);
}

int TreeSkinnedMeshC::BindMotion(MotionC* motion) {
  if (motion == m_pMotion) {
    return 0;
  }
  m_pMotion = motion;
  m_BoneMatrices.assign(size_t(GetNumBones()), &SharedIdentity());
  m_UnboundBones.clear();
  if (motion == nullptr) {
    return 0;
  }
  BoneJointC* root = motion->GetRoot();
  auto find = [root, motion](const std::string& name) -> BoneJointC* {
    if (root != nullptr && root->GetName() != nullptr && name == root->GetName()) {
      return root;
    }
    return motion->FindFrame(name.c_str());
  };
  BoneJointC* previous = nullptr;
  for (int b = 0; b < GetNumBones(); ++b) {
    const std::string name = GetBoneName(b);
    BoneJointC* joint = find(name);
    // The full name is tried first, then the part before the bar: "Arm|2" falls back to "Arm".
    const size_t bar = name.find('|');
    if (joint == nullptr && bar != std::string::npos) {
      joint = find(name.substr(0, bar));
    }
    if (joint == nullptr) {
      // Driven like the bone before it (the identity before any joint was found), and
      // reported, since the tree will not move there as its maker meant.
      m_UnboundBones.push_back(name);
      joint = previous;
    }
    if (joint != nullptr) {
      m_BoneMatrices[size_t(b)] = &joint->m_CombinedTransform;
      previous = joint;
    }
  }
  return 0;
}

int TreeSkinnedMeshC::Update(MotionC* motion) {
  if (motion != nullptr) {
    BoneJointC::UpdateFrames(motion->GetRoot(), SharedIdentity());
  }
  // Before any binding, the mesh is skinned with a null list and a count of 0.
  Skin(m_BoneMatrices.empty() ? nullptr : m_BoneMatrices.data(), DWORD(m_BoneMatrices.size()));
  return 0;
}

const D3DXMATRIX* TreeSkinnedMeshC::GetBoneMatrix(int bone) const {
  return (bone >= 0 && size_t(bone) < m_BoneMatrices.size()) ? m_BoneMatrices[size_t(bone)] : nullptr;
}
