/*
 * Gives each tree mesh its lighting, its bark maps and its choice of shader. CreateShaders fills
 * static tables of handles, while LoadBumpMaps and LoadShadowMaps fill per-material pointers into
 * static maps shared by all meshes. For a material, CalculateLOD turns the maps present into a
 * level that indexes the shader tables, and SetShaderConstants packs the values for them.
 * ShadeVertex applies the same ambient and diffuse values to vertex colours. Emptying the shared
 * maps leaves dangling pointers in any mesh that has loaded from them.
 */
#include "turfdex/trees/CTreeSkinMesh.h"

#include <algorithm>
#include <cmath>

#include "base/utils/ProfileC.h"
#include "base/utils/Random.h"
#include "base/utils/Utilities.h"
#include "platform/dx/vidshim/Shaders.h"
#include "turfdex/course/TurfdexManager.h"

CTreeSkinMesh::SharedMaps CTreeSkinMesh::m_sBumpTextures;
CTreeSkinMesh::SharedMaps CTreeSkinMesh::m_sShadowTextures;
CTreeSkinMesh::ShaderTable CTreeSkinMesh::m_BarkVShader;
CTreeSkinMesh::ShaderTable CTreeSkinMesh::m_BarkPShader;
bool CTreeSkinMesh::m_bVertexShading = false;

namespace {

constexpr float kTwoPi = 6.2831853f;
// Where the light comes from in the fixed pipeline's stead: high, from one side.
const D3DXVECTOR3 kTowardLight(0.3f, 0.9f, 0.3f);

// The bark shaders by level: bump map alone, shadow map alone, both.
constexpr const char* kBarkVertexShaders[3] = {"bark.bump.vs", "bark.shadow.vs", "bark.bump-shadow.vs"};
// Must keep the order of the vertex table, because one level picks from both.
constexpr const char* kBarkPixelShaders[3] = {"bark.bump.ps", "bark.shadow.ps", "bark.bump-shadow.ps"};

}  // namespace

// If every rn() gave 0.5, m_dRandom would be 0.5, 1.5, 2.5, 3.5, each phase half a turn, and the
// sway rate 0.00045 per tick.
CTreeSkinMesh::CTreeSkinMesh(TurfdexManager* manager) : m_pManager(manager) {
  m_dRandom[0] = rn();
  m_dRandom[1] = rn() + 1;
  m_dRandom[2] = rn() + 2;
  m_dRandom[3] = rn() + 3;
  for (float& r : m_fRandom) {
    r = rn();
  }
  for (float& phase : m_fSwayPhase) {
    phase = rn() * kTwoPi;
  }
  m_dSwayRate = (rn() + 1) * 0.0003;
  m_dwStartTime = GetAccurateTickCount();
}

CTreeSkinMesh::~CTreeSkinMesh() = default;

void CTreeSkinMesh::UpdateFromIni(ProfileC* ini, int /*n*/) {
  // Without a profile the current values stay, so a fresh mesh keeps a diffuse of 1.0 rather than
  // the 0.35 used for a missing or zero entry.
  if (ini == nullptr) {
    return;
  }
  m_fAmbient = ini->GetFloat(kLightingSection, "ambient");
  if (m_fAmbient == 0) {
    m_fAmbient = 0.5f;
  }
  m_fDiffuse = ini->GetFloat(kLightingSection, "diffuse");
  if (m_fDiffuse == 0) {
    m_fDiffuse = 0.35f;
  }
  ini->GetFloat(kLightingSection, "ShadowRadiusPerInch");
  m_fShadowRadius = 0.01f;
}

bool CTreeSkinMesh::LoadMaps(EffectFn effect, SharedMaps& shared, std::vector<vidshim::CachableTextureC*>& maps) {
  // Drops pointers from an earlier load and leaves null for each material that gets no map below.
  maps.assign(size_t(GetNumMaterials()), nullptr);
  bool any = false;
  for (int m = 0; m < GetNumMaterials(); ++m) {
    const int texture = GetMaterialTexture(m);
    if (texture < 0 || m_pManager == nullptr) {
      continue;
    }
    DWORD size = 0;
    const BYTE* data = (m_pManager->*effect)(texture, &size);
    if (data == nullptr) {
      continue;
    }
    // The block's address is its identity: materials and trees given the same block share one
    // texture. This holds only while the block stays loaded, hence ForgetEffectTextures.
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(data);
    auto it = shared.find(key);
    if (it == shared.end()) {
      auto made = std::make_unique<vidshim::CachableTextureC>();
      // Loaded with the block's checked size rather than a size left to the image itself.
      if (made->LoadFromMemory(data, long(size)) != S_OK) {
        // A failed image is not remembered, so the next material with the same block tries it
        // again.
        continue;
      }
      it = shared.emplace(key, std::move(made)).first;
    }
    // A borrowed pointer: the shared map keeps ownership, and later insertions do not move the
    // texture.
    maps[size_t(m)] = it->second.get();
    any = true;
  }
  return any;
}

bool CTreeSkinMesh::LoadBumpMaps() { return LoadMaps(&TurfdexManager::GetBumpMapEffectTexture, m_sBumpTextures, m_BumpMaps); }

void CTreeSkinMesh::LoadShadowMaps() {
  LoadMaps(&TurfdexManager::GetShadowMapEffectTexture, m_sShadowTextures, m_ShadowMaps);
}

bool CTreeSkinMesh::Present(const std::vector<vidshim::CachableTextureC*>& maps, int material) {
  // The sign is tested before the cast, which would turn -1 into a huge index. Before any load the
  // vector is empty and every material counts as absent.
  return material >= 0 && size_t(material) < maps.size() && maps[size_t(material)] != nullptr;
}

vidshim::CachableTextureC* CTreeSkinMesh::GetBumpMap(int material) const {
  return Present(m_BumpMaps, material) ? m_BumpMaps[size_t(material)] : nullptr;
}

vidshim::CachableTextureC* CTreeSkinMesh::GetShadowMap(int material) const {
  return Present(m_ShadowMaps, material) ? m_ShadowMaps[size_t(material)] : nullptr;
}

int CTreeSkinMesh::CalculateLOD(int material, bool bump, bool shadow) const {
  const int b = (bump && Present(m_BumpMaps, material)) ? 1 : 0;
  const int s = (shadow && Present(m_ShadowMaps, material)) ? 1 : 0;
  // A shadow map alone gives 0 + 2 - 1 = 1, both give 1 + 2 - 1 = 2, neither gives -1, which
  // callers must test before indexing a table.
  return b + 2 * s - 1;
}

DWORD CTreeSkinMesh::GetVertexShader(int material, bool bump, bool shadow) {
  const int level = CalculateLOD(material, bump, shadow);
  if (!m_bVertexShading || level < 0) {
    return vidshim::CSkinMesh::GetVertexShader(material, bump, shadow);
  }
  m_iLastShader = level;
  return m_BarkVShader.handles[level];
}

DWORD CTreeSkinMesh::GetPixelShader(int material, bool bump, bool shadow) {
  const int level = CalculateLOD(material, bump, shadow);
  // The same condition as in GetVertexShader, so a bark vertex shader and a bark pixel shader are
  // chosen together or not at all. m_iLastShader then keeps its earlier value.
  if (!m_bVertexShading || level < 0) {
    return 0;
  }
  m_iLastShader = level;
  return m_BarkPShader.handles[level];
}

void CTreeSkinMesh::SetShaderConstants() {
  // Multiplied as double and narrowed only at the end: 10000 ticks at a rate of 0.00045 give 4.5.
  const float sway = float(double(GetAccurateTickCount() - m_dwStartTime) * m_dSwayRate);
  // Rows in order: lighting, the offset random values, the sway phases with the current sway, and
  // the first four of the eight m_fRandom values.
  const float constants[16] = {m_fAmbient,         m_fDiffuse,          m_fShadowRadius,     0,
                               float(m_dRandom[0]), float(m_dRandom[1]), float(m_dRandom[2]), float(m_dRandom[3]),
                               m_fSwayPhase[0],     m_fSwayPhase[1],     m_fSwayPhase[2],     sway,
                               m_fRandom[0],        m_fRandom[1],        m_fRandom[2],        m_fRandom[3]};
  std::copy(constants, constants + 16, m_ShaderConstants);
}

void CTreeSkinMesh::ShadeVertex(vidshim::DrawVertex& v) {
  D3DXVECTOR3 light;
  D3DXVec3Normalize(&light, &kTowardLight);
  const D3DXVECTOR3 normal(v.nx, v.ny, v.nz);
  // A normal facing away from the light has a negative dot product, which is held at 0 so that
  // ambient light alone remains: with ambient 0.5, a channel of 200 becomes 100.
  const float lit = m_fAmbient + m_fDiffuse * std::max(0.0f, D3DXVec3Dot(&normal, &light));
  // Normals and lighting values come from files: an infinite or undefined product is no light.
  auto channel = [lit](DWORD c, int shift) {
    const float x = float((c >> shift) & 0xFF) * lit;
    // Clamped before the conversion, since a float outside DWORD's range has no defined result and
    // a value above 255 would spill into the next channel.
    return DWORD(std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 255.0f)) << shift;
  };
  // The top byte passes through unshaded.
  v.diffuse = (v.diffuse & 0xFF000000u) | channel(v.diffuse, 16) | channel(v.diffuse, 8) | channel(v.diffuse, 0);
}

QuadInfoS* CTreeSkinMesh::GetQuadInfo(int i) {
  // The pointer leads into m_Quads and is good only until SetQuads replaces the table.
  return (i >= 0 && size_t(i) < m_Quads.size()) ? &m_Quads[size_t(i)] : nullptr;
}

bool CTreeSkinMesh::CreateShaders() {
  // Also empties the shared maps, so shaders must be created before meshes load theirs.
  DeleteShaders();
  bool all = true;
  for (int level = 0; level < 3; ++level) {
    m_BarkVShader.handles[level] = vidshim::CreateVertexShader(kBarkVertexShaders[level]);
    m_BarkPShader.handles[level] = vidshim::CreatePixelShader(kBarkPixelShaders[level]);
    all = all && m_BarkVShader.handles[level] != 0 && m_BarkPShader.handles[level] != 0;
  }
  // One failure keeps shading off for every tree; the handles that were made stay in the tables
  // until DeleteShaders frees them.
  m_bVertexShading = all;
  return all;
}

void CTreeSkinMesh::DeleteShaders() {
  for (int level = 0; level < 3; ++level) {
    vidshim::DeleteShader(m_BarkVShader.handles[level]);
    vidshim::DeleteShader(m_BarkPShader.handles[level]);
  }
  // Zeroed so that a second call does not free the same handles again.
  m_BarkVShader = ShaderTable{};
  m_BarkPShader = ShaderTable{};
  m_bVertexShading = false;
  m_sBumpTextures.clear();
  m_sShadowTextures.clear();
}

void CTreeSkinMesh::ForgetEffectTextures(const std::vector<const BYTE*>& effectTextures) {
  for (const BYTE* texture : effectTextures) {
    // The address serves only as a key and is not read through; erasing one that has no entry does
    // nothing.
    m_sBumpTextures.erase(reinterpret_cast<std::uintptr_t>(texture));
    m_sShadowTextures.erase(reinterpret_cast<std::uintptr_t>(texture));
  }
}
