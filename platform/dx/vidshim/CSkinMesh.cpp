/*
 * Skins a mesh on the CPU and draws it through a Direct3D 7 device. Create checks and copies the
 * mesh and fills the vertex buffer with the bind pose; UpdateSkinnedMesh rewrites that buffer from
 * the current bone matrices, and Draw sends it out one material range at a time. Every update
 * starts from the stored bind pose, so errors do not build up from frame to frame.
 */
#include "platform/dx/vidshim/CSkinMesh.h"

#include <cstring>

namespace vidshim {

bool CSkinMesh::Create(const SkinnedMeshData& mesh, std::string* error) {
  m_vertexBuffer.Release();
  m_indexBuffer.Release();
  m_mesh = SkinnedMeshData{};
  // The old mesh is already gone here, so a failed Create leaves an empty one.
  if (!ValidateSkinnedMesh(mesh, error)) {
    return false;
  }
  m_mesh = mesh;
  m_vertexBuffer.Create(DWORD(mesh.points.size()), sizeof(DrawVertex), kDrawFVF);
  m_indexBuffer.Create(mesh.indices);
  // Until the first update the points stand in their bind pose.
  DrawVertex* out = reinterpret_cast<DrawVertex*>(m_vertexBuffer.Lock());
  for (size_t i = 0; i < m_mesh.points.size(); ++i) {
    out[i] = Shaded(m_mesh.points[i], m_mesh.points[i].position, m_mesh.points[i].normal);
  }
  return true;
}

DrawVertex CSkinMesh::Shaded(const SkinVertex& p, const D3DXVECTOR3& position, const D3DXVECTOR3& normal) {
  DrawVertex v{position.x, position.y, position.z, normal.x, normal.y, normal.z, p.diffuse, p.u, p.v};
  ShadeVertex(v);
  return v;
}

bool CSkinMesh::UpdateSkinnedMesh(const D3DXMATRIX* const* bones, DWORD count) {
  DrawVertex* out = reinterpret_cast<DrawVertex*>(m_vertexBuffer.Lock());
  if (out == nullptr) {
    // No buffer counts as success only for a mesh without points.
    return m_mesh.points.empty();
  }
  // Each bone's whole transform: into bone space, then out through its combined matrix.
  const size_t boneCount = m_mesh.boneNames.size();
  std::vector<D3DXMATRIX> skin(boneCount);
  for (size_t b = 0; b < boneCount; ++b) {
    const D3DXMATRIX* combined = (bones != nullptr && b < count) ? bones[b] : nullptr;
    if (combined != nullptr) {
      D3DXMatrixMultiply(&skin[b], &m_mesh.boneOffsets[b], combined);
    } else {
      // A missing bone matrix acts as identity.
      skin[b] = m_mesh.boneOffsets[b];
    }
  }
  for (size_t i = 0; i < m_mesh.points.size(); ++i) {
    const SkinVertex& p = m_mesh.points[i];
    D3DXVECTOR3 position = p.position;
    D3DXVECTOR3 normal = p.normal;
    if (boneCount > 0) {
      int total = 0;
      for (int k = 0; k < kMaxInfluences; ++k) {
        total += p.weights[k];
      }
      D3DXMATRIX blend;
      if (total == 0) {
        // A point without weights follows its first bone rigidly.
        blend = skin[p.bones[0]];
      } else {
        std::memset(&blend, 0, sizeof(blend));
        for (int k = 0; k < kMaxInfluences; ++k) {
          if (p.weights[k] != 0) {
            // Dividing by the total makes the shares add up to 1: weights 3 and 1 give 0.75 and
            // 0.25.
            blend += skin[p.bones[k]] * (float(p.weights[k]) / float(total));
          }
        }
      }
      D3DXVec3TransformCoord(&position, &p.position, &blend);
      D3DXVec3TransformNormal(&normal, &p.normal, &blend);
      const float length = D3DXVec3Length(&normal);
      // A near-zero normal is left as it is to avoid dividing by zero.
      if (length > 1e-6f) {
        normal /= length;
      }
    }
    out[i] = Shaded(p, position, normal);
  }
  return true;
}

DWORD CSkinMesh::GetVertexShader(int, bool, bool) { return m_dwVertexShader; }

DWORD CSkinMesh::GetPixelShader(int, bool, bool) { return 0; }

int CSkinMesh::GetMaterialTexture(int material) const {
  if (material < 0 || material >= GetNumMaterials()) {
    return -1;
  }
  return m_mesh.ranges[size_t(material)].texture;
}

HRESULT CSkinMesh::Draw(IDirect3DDevice7* device, bool bump, bool shadow) {
  m_draws.clear();
  if (device == nullptr) {
    return E_INVALIDARG;
  }
  SetShaderConstants();
  // TRUE is what gets restored if the query writes nothing.
  DWORD lighting = TRUE;
  device->GetRenderState(D3DRENDERSTATE_LIGHTING, &lighting);
  device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
  HRESULT result = S_OK;
  BYTE* vertices = m_vertexBuffer.Lock();
  for (int m = 0; m < GetNumMaterials() && result == S_OK; ++m) {
    const AttributeRange& r = m_mesh.ranges[size_t(m)];
    // Recorded before the draw, so empty ranges and a failing one are listed too.
    m_draws.push_back(DrawRecord{m, GetVertexShader(m, bump, shadow), GetPixelShader(m, bump, shadow)});
    if (r.triangleCount == 0) {
      continue;
    }
    // Indices count from the start of the whole vertex buffer; a range at triangle 10 starts at
    // index 30.
    result = device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kDrawFVF, vertices, m_vertexBuffer.GetCount(),
                                          const_cast<WORD*>(m_indexBuffer.Data()) + size_t(r.firstTriangle) * 3,
                                          r.triangleCount * 3, 0);
  }
  // Also reached after a failed draw, so the caller's lighting state comes back.
  device->SetRenderState(D3DRENDERSTATE_LIGHTING, lighting);
  return result;
}

}  // namespace vidshim
