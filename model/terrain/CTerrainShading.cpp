/*
 * Shades a terrain's vertices grey by how squarely the ground faces the light. ComputeLighting
 * sums a weighted normal from each usable triangle into its three corners, normalises each sum and
 * writes the resulting brightness into the vertex's diffuse colour. The summing has a four-wide
 * SSE2 path and a scalar path for the remainder, and the two must stay in step operation by
 * operation. ComputeLightingInRect uses its rectangle only to choose which terrains of the tree to
 * relight, and relights each of those whole.
 */
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/geometry/VertexShading.h"
#include "platform/mfc/Exceptions.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

// Reads and writes through the triangle's indices without a check, so the caller must have tested
// all three against the vertex count.
void CTerrain::AccumulateFaceNormal(const TerrainTriangle& triangle, D3DVECTOR* pNormals,
                                    const TerrainVertex* pVertices) {
  const D3DVECTOR n = shading::WeightedFaceNormal(pVertices[triangle.v[0]].Position(),
                                                  pVertices[triangle.v[1]].Position(),
                                                  pVertices[triangle.v[2]].Position());
  for (WORD k : triangle.v) {
    pNormals[k] += n;
  }
}

void CTerrain::AccumulateFaceNormals(const TerrainTriangle* pTriangles, size_t nTriangles, D3DVECTOR* pNormals,
                                     const TerrainVertex* pVertices, size_t nVertices) {
  // One index out of range rules out the whole triangle, so it adds nothing to its other corners
  // either.
  auto valid = [nVertices](const TerrainTriangle& t) {
    return t.v[0] < nVertices && t.v[1] < nVertices && t.v[2] < nVertices;
  };
  // The vector path loads vertex 0 in place of an unusable triangle's corners, so at least one
  // vertex must exist.
  if (nVertices == 0) {
    return;
  }
  size_t i = 0;
#if defined(__SSE2__)
  // Four triangles at a time, each lane doing WeightedFaceNormal's operations in its order (the
  // vector square root and division round as the scalar ones do); the sums are then added to
  // the corners one triangle after another, so each vertex adds in the same order as before.
  constexpr size_t kAhead = 8;
  for (; i + 4 <= nTriangles; i += 4) {
    // Prefetches triangles i + 8 to i + 11; at i = 0 this needs 12 triangles, which keeps j inside
    // the array.
    if (i + 4 + kAhead <= nTriangles) {
      for (size_t j = i + kAhead; j < i + kAhead + 4; ++j) {
        for (WORD k : pTriangles[j].v) {
          if (k < nVertices) {
            __builtin_prefetch(&pVertices[k]);
            __builtin_prefetch(&pNormals[k]);
          }
        }
      }
    }
    bool use[4];
    // Corner k of the four triangles, as rows of x, y and z.
    __m128 x[3], y[3], z[3];
    for (int k = 0; k < 3; ++k) {
      __m128 r[4];
      for (int j = 0; j < 4; ++j) {
        const TerrainTriangle& t = pTriangles[i + static_cast<size_t>(j)];
        use[j] = valid(t);
        // x, y, z and the diffuse word; the last lane is not used.
        r[j] = _mm_loadu_ps(&pVertices[use[j] ? t.v[k] : 0].x);
      }
      _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);
      x[k] = r[0], y[k] = r[1], z[k] = r[2];
    }
    auto length = [](__m128 a, __m128 b, __m128 c) {
      return _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b)), _mm_mul_ps(c, c)));
    };
    // The normal is (c - a) x (b - a). With a at the origin, b = (0, 0, 1) and c = (1, 0, 0),
    // clockwise with x right and z up, it is (0, -1, 0): ground normals point down, the same way
    // as light from above.
    const __m128 cax = _mm_sub_ps(x[2], x[0]), cay = _mm_sub_ps(y[2], y[0]), caz = _mm_sub_ps(z[2], z[0]);
    const __m128 bax = _mm_sub_ps(x[1], x[0]), bay = _mm_sub_ps(y[1], y[0]), baz = _mm_sub_ps(z[1], z[0]);
    __m128 nx = _mm_sub_ps(_mm_mul_ps(cay, baz), _mm_mul_ps(caz, bay));
    __m128 ny = _mm_sub_ps(_mm_mul_ps(caz, bax), _mm_mul_ps(cax, baz));
    __m128 nz = _mm_sub_ps(_mm_mul_ps(cax, bay), _mm_mul_ps(cay, bax));
    const __m128 len = length(nx, ny, nz);
    // A triangle without area divides zero by zero below; this mask turns the resulting NaN lanes
    // into zeros before they are stored.
    const __m128 hasArea = _mm_cmpgt_ps(len, _mm_setzero_ps());
    nx = _mm_div_ps(nx, len);
    ny = _mm_div_ps(ny, len);
    nz = _mm_div_ps(nz, len);
    const __m128 e1 = length(bax, bay, baz);
    const __m128 e2 = length(cax, cay, caz);
    const __m128 e3 = length(_mm_sub_ps(x[2], x[1]), _mm_sub_ps(y[2], y[1]), _mm_sub_ps(z[2], z[1]));
    // Heron's formula: sides 3, 4 and 5 give s = 6, square = 6 * 3 * 2 * 1 = 36 and area 6.
    // Rounding can push the square of a sliver below zero, and the mask then makes its area 0
    // instead of NaN.
    const __m128 s = _mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(_mm_add_ps(e1, e2), e3));
    const __m128 square =
        _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(s, _mm_sub_ps(s, e1)), _mm_sub_ps(s, e2)), _mm_sub_ps(s, e3));
    const __m128 area = _mm_and_ps(_mm_cmpgt_ps(square, _mm_setzero_ps()), _mm_sqrt_ps(square));
    // Weighting by the root of the area lets a triangle four times as large count twice as much.
    const __m128 weight = _mm_sqrt_ps(area);
    alignas(16) float wx[4], wy[4], wz[4];
    _mm_store_ps(wx, _mm_and_ps(hasArea, _mm_mul_ps(nx, weight)));
    _mm_store_ps(wy, _mm_and_ps(hasArea, _mm_mul_ps(ny, weight)));
    _mm_store_ps(wz, _mm_and_ps(hasArea, _mm_mul_ps(nz, weight)));
    for (int j = 0; j < 4; ++j) {
      if (!use[j]) {
        continue;
      }
      const D3DVECTOR n(wx[j], wy[j], wz[j]);
      for (WORD k : pTriangles[i + static_cast<size_t>(j)].v) {
        pNormals[k] += n;
      }
    }
  }
#endif
  // Takes the last one to three triangles after the vector loop, or the whole list when SSE2 is
  // not compiled in.
  for (; i < nTriangles; ++i) {
    if (valid(pTriangles[i])) {
      AccumulateFaceNormal(pTriangles[i], pNormals, pVertices);
    }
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
  AccumulateFaceNormals(m_triangles.data(), m_triangles.size(), normals.data(), m_vertices.data(), nVertices);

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

// A terrain whose bounding box misses the rectangle ends the descent, so its children are not
// looked at.
void CTerrain::ComputeLightingInRect(const CFloatRect& rect) {
  if (!m_outline.GetBoundingRect().Intersects(rect)) {
    return;
  }
  ComputeLighting();
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->ComputeLightingInRect(rect);
  }
}
