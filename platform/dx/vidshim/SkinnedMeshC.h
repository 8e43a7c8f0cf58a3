// A skinned mesh of the Direct3D 9 wrapper stand-in as its loaders make it: the mesh with
// its bones, and the drawable CSkinMesh made from it through the overridable
// CreateSkinMesh, so that a derived mesh can draw through a CSkinMesh of its own.
#pragma once

#include <memory>
#include <string>

#include "platform/dx/vidshim/CSkinMesh.h"

namespace vidshim {

class SkinnedMeshC {
 public:
  SkinnedMeshC() = default;
  virtual ~SkinnedMeshC() = default;
  SkinnedMeshC(const SkinnedMeshC&) = delete;
  SkinnedMeshC& operator=(const SkinnedMeshC&) = delete;

  // The plain skinned mesh; null when memory runs out.
  virtual CSkinMesh* CreateSkinMesh();

  // Makes the drawable mesh (CreateSkinMesh) and hands it the mesh; false, with the reason,
  // when none could be made or the mesh refers outside itself.
  bool LoadMesh(const SkinnedMeshData& mesh, std::string* error);

  CSkinMesh* GetSkinMesh() const { return m_pSkinMesh.get(); }
  int GetNumBones() const;
  // Null outside 0 .. bones - 1.
  const char* GetBoneName(int bone) const;
  // Skins the drawable mesh through the bones' combined matrices.
  bool Skin(const D3DXMATRIX* const* bones, DWORD count);

 private:
  std::unique_ptr<CSkinMesh> m_pSkinMesh;
};

}  // namespace vidshim
