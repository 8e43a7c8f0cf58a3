// An animated tree's skinned mesh: binds each bone of the mesh by name to a joint of a
// motion and, on every update, recomputes the motion's combined matrices and skins the mesh
// through them. New-style trees (libraries of version 5 and later) draw through a
// CTreeSkinMesh, old-style ones through the wrapper's plain skinned mesh.
#pragma once

#include <string>
#include <vector>

#include "platform/dx/vidshim/SkinnedMeshC.h"
#include "turfdex/trees/MotionC.h"
#include "turfdex/trees/TreeBlocks.h"

class TurfdexManager;

class TreeSkinnedMeshC : public vidshim::SkinnedMeshC {
 public:
  TreeSkinnedMeshC(TurfdexManager* manager, bool newStyle);

  bool IsNewStyleTree() const { return m_bNewStyle; }
  MotionC* GetBoundMotion() const { return m_pMotion; }
  TurfdexManager* GetManager() const { return m_pManager; }

  // Makes the drawable mesh from a tree mesh read from a block (its quads go to a
  // CTreeSkinMesh); false with the reason.
  bool Load(const TreeMeshData& tree, std::string* error);

  // Binds every bone to the joint of its name (see the source); returns 0.
  int BindMotion(MotionC* motion);
  // Recomputes the motion's combined matrices from its root, then skins the mesh; returns 0.
  int Update(MotionC* motion);

  // A CTreeSkinMesh for a new-style tree, else the wrapper's plain one.
  vidshim::CSkinMesh* CreateSkinMesh() override;

  // The combined matrix that drives a bone; null outside the bones or before binding.
  const D3DXMATRIX* GetBoneMatrix(int bone) const;
  // The bones that named no joint of the bound motion, reported at binding.
  const std::vector<std::string>& GetUnboundBones() const { return m_UnboundBones; }

 private:
  TurfdexManager* m_pManager;
  bool m_bNewStyle;
  MotionC* m_pMotion = nullptr;
  std::vector<const D3DXMATRIX*> m_BoneMatrices;
  std::vector<std::string> m_UnboundBones;
  std::vector<QuadInfoS> m_Quads;
};
