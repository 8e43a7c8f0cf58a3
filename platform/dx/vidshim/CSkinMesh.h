// The skinned mesh of the Direct3D 9 wrapper stand-in. It skins on the processor: every
// update blends each bind-pose point through its bones' offset and combined matrices into a
// vertex buffer, which the software Direct3D 7 device draws, one call per attribute range.
// Shaders are chosen per range by handle and recorded; the device itself runs the fixed
// pipeline.
#pragma once

#include <string>
#include <vector>

#include "platform/dx/D3D7.h"
#include "platform/dx/vidshim/Buffers.h"
#include "platform/dx/vidshim/SkinnedMeshData.h"

namespace vidshim {

// What the vertex buffer holds and the device draws.
struct DrawVertex {
  float x, y, z;
  float nx, ny, nz;
  DWORD diffuse;
  float u, v;
};
inline constexpr DWORD kDrawFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The shaders one range was drawn with.
struct DrawRecord {
  int material;
  DWORD vertexShader;
  DWORD pixelShader;
};

class CSkinMesh {
 public:
  CSkinMesh() = default;
  virtual ~CSkinMesh() = default;
  CSkinMesh(const CSkinMesh&) = delete;
  CSkinMesh& operator=(const CSkinMesh&) = delete;

  // Takes the mesh and makes its buffers, the points in their bind pose until the first
  // update; false (with the reason) when the mesh refers outside itself.
  virtual bool Create(const SkinnedMeshData& mesh, std::string* error);
  // Blends the points through the bones: bones[b] is bone b's combined matrix, null or past
  // count standing for the identity.
  virtual bool UpdateSkinnedMesh(const D3DXMATRIX* const* bones, DWORD count);

  // The shaders a range is drawn with; here the mesh's own fixed-pipeline vertex shader (its
  // vertex format) and no pixel shader.
  virtual DWORD GetVertexShader(int material, bool bump, bool shadow);
  virtual DWORD GetPixelShader(int material, bool bump, bool shadow);
  // Called once before the ranges are drawn.
  virtual void SetShaderConstants() {}

  // Draws every range through the device with lighting off (the vertex colours carry it),
  // recording the shaders chosen for each; the device's lighting state is put back after.
  HRESULT Draw(IDirect3DDevice7* device, bool bump, bool shadow);

  int GetNumMaterials() const { return int(m_mesh.ranges.size()); }
  // The material's texture number; -1 for none or a material the mesh does not have.
  int GetMaterialTexture(int material) const;
  const SkinnedMeshData& GetMesh() const { return m_mesh; }
  const CVertexBuffer& GetVertexBuffer() const { return m_vertexBuffer; }
  const CIndexBuffer& GetIndexBuffer() const { return m_indexBuffer; }
  // The skinned points as last written.
  const DrawVertex* GetVertices() const { return reinterpret_cast<const DrawVertex*>(m_vertexBuffer.Data()); }
  const std::vector<DrawRecord>& GetDrawRecords() const { return m_draws; }

 protected:
  // Called for each skinned point before it is stored; the base keeps it as it is.
  virtual void ShadeVertex(DrawVertex& /*vertex*/) {}
  DrawVertex Shaded(const SkinVertex& point, const D3DXVECTOR3& position, const D3DXVECTOR3& normal);

  DWORD m_dwVertexShader = kDrawFVF;
  SkinnedMeshData m_mesh;
  CVertexBuffer m_vertexBuffer;
  CIndexBuffer m_indexBuffer;
  std::vector<DrawRecord> m_draws;
};

}  // namespace vidshim
