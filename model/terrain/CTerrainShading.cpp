#include <new>
#include <vector>

#include "base/geometry/VertexShading.h"
#include "platform/mfc/Exceptions.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

void CTerrain::AccumulateFaceNormal(const TerrainTriangle& triangle, D3DVECTOR* pNormals,
                                    const TerrainVertex* pVertices) {
  const D3DVECTOR n = shading::WeightedFaceNormal(pVertices[triangle.v[0]].Position(),
                                                  pVertices[triangle.v[1]].Position(),
                                                  pVertices[triangle.v[2]].Position());
  for (WORD k : triangle.v) {
    pNormals[k] += n;
  }
}

void CTerrain::ComputeLighting() {
  const size_t nVertices = m_vertices.size();
  std::vector<D3DVECTOR> normals;
  try {
    normals.assign(nVertices, D3DVECTOR(0.0f));
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  for (const TerrainTriangle& t : m_triangles) {
    if (t.v[0] < nVertices && t.v[1] < nVertices && t.v[2] < nVertices) {
      AccumulateFaceNormal(t, normals.data(), m_vertices.data());
    }
  }

  // Without a document (tools, tests) the light comes from straight above.
  D3DVECTOR light(0.0f, -1.0f, 0.0f);
  if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->GetLightDirection(&light);
  }

  for (size_t k = 0; k < nVertices; ++k) {
    D3DVECTOR& n = normals[k];
    // A vertex of no triangle has no normal and stays dark.
    const DWORD g = shading::Normalize(&n) ? shading::ChannelOf(shading::Incidence(light, n)) : 0;
    m_vertices[k].diffuse = shading::OpaqueColour(g, g, g);
  }
}

void CTerrain::ComputeLightingInRect(const CFloatRect& rect) {
  if (!m_outline.GetBoundingRect().Intersects(rect)) {
    return;
  }
  ComputeLighting();
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->ComputeLightingInRect(rect);
  }
}
