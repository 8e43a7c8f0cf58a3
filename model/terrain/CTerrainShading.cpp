#include <cmath>
#include <new>
#include <vector>

#include "platform/mfc/Exceptions.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

float Length(const D3DVECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void CTerrain::AccumulateFaceNormal(const TerrainTriangle& triangle, D3DVECTOR* pNormals,
                                    const TerrainVertex* pVertices) {
  const TerrainVertex& a = pVertices[triangle.v[0]];
  const TerrainVertex& b = pVertices[triangle.v[1]];
  const TerrainVertex& c = pVertices[triangle.v[2]];
  const D3DVECTOR ca(c.x - a.x, c.y - a.y, c.z - a.z);
  const D3DVECTOR ba(b.x - a.x, b.y - a.y, b.z - a.z);
  D3DVECTOR n(ca.y * ba.z - ca.z * ba.y, ca.z * ba.x - ca.x * ba.z, ca.x * ba.y - ca.y * ba.x);
  const float fLength = Length(n);
  // A triangle without area has no direction to give.
  if (!(fLength > 0.0f)) {
    return;
  }
  n /= fLength;

  const float e1 = Length(ba);
  const float e2 = Length(ca);
  const float e3 = Length(D3DVECTOR(c.x - b.x, c.y - b.y, c.z - b.z));
  const float s = 0.5f * (e1 + e2 + e3);
  const float fSquare = s * (s - e1) * (s - e2) * (s - e3);
  const float fArea = fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
  const float w = std::sqrt(fArea);
  for (WORD k : triangle.v) {
    pNormals[k] += n * w;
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
    const float fLength = Length(n);
    DWORD g = 0;
    if (fLength > 0.0f) {
      n /= fLength;
      const float fDot = light.x * n.x + light.y * n.y + light.z * n.z;
      if (fDot > 0.0f) {
        const float fShade = 255.0f * fDot;
        // A light longer than one unit must not spill into the neighbouring channels.
        g = fShade >= 255.0f ? 255u : static_cast<DWORD>(fShade);
      }
    }
    m_vertices[k].diffuse = 0xFF000000u + g * 0x10000u + g * 0x100u + g;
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
