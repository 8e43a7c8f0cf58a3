// The drawable mesh of a new-style animated tree: the wrapper's skinned mesh plus the trees'
// lighting values (read from a profile), per-material bump and shadow maps made from the
// course's effect textures and shared by every tree that uses the same one, and the choice
// of bark shaders by the maps present.
//
// On the software device the shaders are recorded, not run; the lighting values shade the
// skinned points' colours instead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/dx/vidshim/CSkinMesh.h"
#include "platform/dx/vidshim/CachableTextureC.h"
#include "turfdex/format/TreeRecords.h"

class ProfileC;
class TurfdexManager;

class CTreeSkinMesh : public vidshim::CSkinMesh {
 public:
  // Effect texture address to the map made from it; the maps own the textures.
  using SharedMaps = std::map<std::uintptr_t, std::unique_ptr<vidshim::CachableTextureC>>;
  struct ShaderTable {
    DWORD handles[3] = {};
  };
  // The profile section every tree reads its lighting from.
  static constexpr const char* kLightingSection = "Tree Lighting";

  explicit CTreeSkinMesh(TurfdexManager* manager);
  ~CTreeSkinMesh() override;

  // "ambient" (0 reads as 0.5), "diffuse" (0 reads as 0.35); "ShadowRadiusPerInch" is read
  // and the radius stays 0.01. n has no place in the section name: all trees share it.
  void UpdateFromIni(ProfileC* ini, int n);

  // Fill the per-material maps from the manager's effect textures; true when a bump map was
  // found for at least one material.
  bool LoadBumpMaps();
  void LoadShadowMaps();
  // Null without such a material or map.
  vidshim::CachableTextureC* GetBumpMap(int material) const;
  vidshim::CachableTextureC* GetShadowMap(int material) const;

  // -1 with neither map wished and present, 0 bump alone, 1 shadow alone, 2 both.
  int CalculateLOD(int material, bool bump, bool shadow) const;
  DWORD GetVertexShader(int material, bool bump, bool shadow) override;
  DWORD GetPixelShader(int material, bool bump, bool shadow) override;
  void SetShaderConstants() override;
  bool IsShading() const { return m_bVertexShading; }
  int GetLastShader() const { return m_iLastShader; }

  float GetDiffuse() const { return m_fDiffuse; }
  float GetAmbient() const { return m_fAmbient; }
  float GetShadowRadius() const { return m_fShadowRadius; }
  void SetDiffuse(float v) { m_fDiffuse = v; }
  void SetAmbient(float v) { m_fAmbient = v; }
  void SetShadowRadius(float v) { m_fShadowRadius = v; }

  void SetQuads(const std::vector<QuadInfoS>& quads) { m_Quads = quads; }
  // Null outside the table.
  QuadInfoS* GetQuadInfo(int i);
  // What SetShaderConstants last gave the bark shaders: four rows of four.
  const float* GetShaderConstants() const { return m_ShaderConstants; }

  // The bark shaders; shading is on once all six exist.
  static bool CreateShaders();
  // Frees the shaders and empties both shared maps.
  static void DeleteShaders();
  // Drops the shared maps made from these effect textures, whose blocks are going away
  // (an address may hold another block later). Meshes that use them must be gone first.
  static void ForgetEffectTextures(const std::vector<const BYTE*>& effectTextures);

  static SharedMaps m_sBumpTextures;
  static SharedMaps m_sShadowTextures;
  static ShaderTable m_BarkVShader;
  static ShaderTable m_BarkPShader;
  static bool m_bVertexShading;

 protected:
  // Ambient plus diffuse times the light falling on the skinned normal.
  void ShadeVertex(vidshim::DrawVertex& vertex) override;

 private:
  using EffectFn = const BYTE* (TurfdexManager::*)(int texture, DWORD* size);
  // One map per material from the manager's effect textures, shared through `shared`.
  bool LoadMaps(EffectFn effect, SharedMaps& shared, std::vector<vidshim::CachableTextureC*>& maps);
  static bool Present(const std::vector<vidshim::CachableTextureC*>& maps, int material);

  TurfdexManager* m_pManager;
  float m_fAmbient = 0.5f;
  float m_fDiffuse = 1.0f;
  float m_fShadowRadius = 0.01f;
  std::vector<vidshim::CachableTextureC*> m_BumpMaps;
  std::vector<vidshim::CachableTextureC*> m_ShadowMaps;
  int m_iLastShader = 0;
  // Per-instance values, so that trees of one kind do not sway in step.
  double m_dRandom[4];
  float m_fRandom[8];
  float m_fSwayPhase[3];
  double m_dSwayRate;
  DWORD m_dwStartTime;
  std::vector<QuadInfoS> m_Quads;
  float m_ShaderConstants[16] = {};
};
