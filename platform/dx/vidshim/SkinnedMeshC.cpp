/*
 * Owns one drawable mesh and forwards bone queries and skinning to it. Without a loaded mesh there
 * are no bones and Skin returns false.
 */
#include "platform/dx/vidshim/SkinnedMeshC.h"

#include <new>

namespace vidshim {

CSkinMesh* SkinnedMeshC::CreateSkinMesh() { return new (std::nothrow) CSkinMesh; }

bool SkinnedMeshC::LoadMesh(const SkinnedMeshData& mesh, std::string* error) {
  // The old mesh is destroyed here even if the new load fails, so pointers taken earlier from
  // GetSkinMesh or GetBoneName end with this call.
  m_pSkinMesh.reset(CreateSkinMesh());
  if (m_pSkinMesh == nullptr) {
    if (error != nullptr) {
      *error = "no memory for the skinned mesh";
    }
    return false;
  }
  if (!m_pSkinMesh->Create(mesh, error)) {
    m_pSkinMesh.reset();
    return false;
  }
  return true;
}

int SkinnedMeshC::GetNumBones() const {
  return m_pSkinMesh != nullptr ? int(m_pSkinMesh->GetMesh().boneNames.size()) : 0;
}

const char* SkinnedMeshC::GetBoneName(int bone) const {
  if (bone < 0 || bone >= GetNumBones()) {
    return nullptr;
  }
  return m_pSkinMesh->GetMesh().boneNames[size_t(bone)].c_str();
}

bool SkinnedMeshC::Skin(const D3DXMATRIX* const* bones, DWORD count) {
  return m_pSkinMesh != nullptr && m_pSkinMesh->UpdateSkinnedMesh(bones, count);
}

}  // namespace vidshim
