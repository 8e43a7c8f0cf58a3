/*
 * Answers point queries on the terrain tree: which triangle lies under (x, z), how high the ground
 * is there and which terrain it belongs to. A lookup picks one grid cell and tests only the
 * triangles listed in it, so m_grid must have been built for the current triangles and outline.
 * The tree queries ask the children before the terrain itself, so a nested terrain hides the
 * ground of its parent. A miss is reported as kNoTriangle, -1 or null, depending on the query.
 */
#include <cmath>

#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

namespace {

// Measured along x, or along z for an edge of constant z, not at right angles to the edge. Near a
// shared edge both triangles may admit a point.
constexpr float kEdgeTolerance = 0.5f;

// Tells whether the point is on the inner side of the endless line through p and q. The inner side
// follows from the corner order: (0,0), (0,10), (10,0) in x and z admits (3,3), the reverse order
// does not.
bool EdgeAdmits(const TerrainVertex& p, const TerrainVertex& q, float x, float z) {
  const float dz = q.z - p.z;
  // An edge of constant z would divide by zero below, so it is judged by z alone.
  if (dz == 0.0f) {
    return q.x >= p.x ? (z - p.z <= kEdgeTolerance) : (z - p.z >= -kEdgeTolerance);
  }
  const float xe = p.x + (q.x - p.x) * (z - p.z) / dz;
  return dz > 0.0f ? x >= xe - kEdgeTolerance : x <= xe + kEdgeTolerance;
}

bool TriangleAdmits(const TerrainVertex& a, const TerrainVertex& b, const TerrainVertex& c, float x, float z) {
  const float minX = std::fmin(a.x, std::fmin(b.x, c.x));
  const float maxX = std::fmax(a.x, std::fmax(b.x, c.x));
  // The edge tests use endless lines and a tolerance, so a flat or very thin triangle could admit
  // points far beyond its corners. The box stops that.
  if (x < minX - kEdgeTolerance || x > maxX + kEdgeTolerance) {
    return false;
  }
  const float minZ = std::fmin(a.z, std::fmin(b.z, c.z));
  const float maxZ = std::fmax(a.z, std::fmax(b.z, c.z));
  if (z < minZ - kEdgeTolerance || z > maxZ + kEdgeTolerance) {
    return false;
  }
  return EdgeAdmits(a, b, x, z) && EdgeAdmits(b, c, x, z) && EdgeAdmits(c, a, x, z);
}

// Height at (x, z) of the plane through the three corners.
float PlaneHeight(const TerrainVertex& a, const TerrainVertex& b, const TerrainVertex& c, float x, float z) {
  // On a corner the corner's own height, not the plane's rounded one: a shape built over
  // points that the terrain already has gets back exactly the heights it had.
  for (const TerrainVertex* corner : {&a, &b, &c})
    if (corner->x == x && corner->z == z) return corner->y;
  // The normal is the cross product of two sides. Its ny is zero when the corners lie on one line
  // as seen from above.
  const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  const float nx = uy * vz - uz * vy;
  const float ny = uz * vx - ux * vz;
  const float nz = ux * vy - uy * vx;
  if (ny == 0.0f) {
    // A triangle seen edge-on has no plane height; its first corner is the best answer.
    return a.y;
  }
  // With corners (0,0,0), (0,4,10) and (10,0,0) the normal is (0,100,-40), so the height at x = 3,
  // z = 5 is 0 - (-40 * 5) / 100 = 2.
  return a.y - (nx * (x - a.x) + nz * (z - a.z)) / ny;
}

}  // namespace

DWORD CTerrain::FindTriangle(float x, float z) {
  if (m_grid.cellSize == 0 || m_grid.cells.empty() || m_triangles.empty()) {
    return kNoTriangle;
  }
  const CFloatRect& rc = m_outline.GetBoundingRect();
  if (rc.IsEmpty()) {
    return kNoTriangle;
  }
  // Same origin as the grid was built on: the truncated smallest x and z.
  const float left = std::trunc(rc.GetMinX());
  const float top = std::trunc(std::fmin(rc.m_fZMin, rc.m_fZMax));
  const float s = static_cast<float>(m_grid.cellSize);
  // With left = 100 and s = 20, x = 145 gives column 2. Truncation goes towards zero, so x = 99.7
  // still gives column 0 and the edge tolerance can admit it.
  const float fc = std::trunc((x - left) / s);
  const float fr = std::trunc((z - top) / s);
  // Cell numbers are 16-bit; anything beyond lies outside every grid.
  if (!(fc >= 0.0f && fr >= 0.0f && fc < 32768.0f && fr < 32768.0f)) {
    return kNoTriangle;
  }
  const DWORD c = static_cast<DWORD>(fc);
  const DWORD r = static_cast<DWORD>(fr);
  if (c >= m_grid.columns || r >= m_grid.rows) {
    return kNoTriangle;
  }
  // Cells are stored row by row: with 4 columns, row 1 and column 2 is cell 6.
  const size_t cell = static_cast<size_t>(r) * m_grid.columns + c;
  if (cell >= m_grid.cells.size()) {
    return kNoTriangle;
  }
  const size_t nVertices = m_vertices.size();
  for (DWORD t : m_grid.cells[cell]) {
    // An index beyond the lists is skipped, here and for the corners below, instead of being read
    // out of bounds.
    if (t >= m_triangles.size()) {
      continue;
    }
    const TerrainTriangle& tri = m_triangles[t];
    if (tri.v[0] >= nVertices || tri.v[1] >= nVertices || tri.v[2] >= nVertices) {
      continue;
    }
    if (TriangleAdmits(m_vertices[tri.v[0]], m_vertices[tri.v[1]], m_vertices[tri.v[2]], x, z)) {
      return t;
    }
  }
  return kNoTriangle;
}

// With bWithChildren FALSE only this terrain's triangles are asked, with no outline test, and y is
// not used. ppAnswering is written only when a triangle is found, so the caller must preset it.
float CTerrain::GetElevation(float x, float y, float z, BOOL bWithChildren, CTerrain** ppAnswering) {
  if (bWithChildren) {
    if (!m_outline.GetBoundingRect().Contains(D3DVECTOR(x, 0.0f, z))) {
      return -1.0f;
    }
    for (int k = 0; k < GetChildCount(); ++k) {
      const float h = GetChild(k)->GetElevation(x, y, z, TRUE, ppAnswering);
      if (h != -1.0f) {
        return h;
      }
    }
    if (!m_outline.IsInside(x, y, z)) {
      return -1.0f;
    }
  }
  const DWORD t = FindTriangle(x, z);
  if (t == kNoTriangle) {
    return -1.0f;
  }
  if (ppAnswering != nullptr) {
    *ppAnswering = this;
  }
  const TerrainTriangle& tri = m_triangles[t];
  return PlaneHeight(m_vertices[tri.v[0]], m_vertices[tri.v[1]], m_vertices[tri.v[2]], x, z);
}

CTerrain* CTerrain::FindTerrainAt(float x, float y, float z) {
  if (!m_outline.GetBoundingRect().Contains(D3DVECTOR(x, 0.0f, z))) {
    return nullptr;
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pFound = GetChild(k)->FindTerrainAt(x, y, z)) {
      return pFound;
    }
  }
  if (!m_outline.IsInside(x, y, z)) {
    return nullptr;
  }
  // Being inside the outline is not enough: where no triangle covers the point the answer is null.
  return FindTriangle(x, z) != kNoTriangle ? this : nullptr;
}

BOOL CTerrain::GetTriangleCorners(const D3DVECTOR& point, TerrainVertex* pA, TerrainVertex* pB,
                                  TerrainVertex* pC) {
  // Asks this terrain only. The three corners are left untouched on FALSE.
  const DWORD t = FindTriangle(point.x, point.z);
  if (t == kNoTriangle) {
    return FALSE;
  }
  const TerrainTriangle& tri = m_triangles[t];
  *pA = m_vertices[tri.v[0]];
  *pB = m_vertices[tri.v[1]];
  *pC = m_vertices[tri.v[2]];
  return TRUE;
}

void CTerrain::GetFirstTriangleCentre(D3DVECTOR* pPoint) {
  if (m_triangles.empty()) {
    pPoint->x = pPoint->y = pPoint->z = -1.0f;
    return;
  }
  const TerrainTriangle& tri = m_triangles[0];
  const TerrainVertex& a = m_vertices[tri.v[0]];
  const TerrainVertex& b = m_vertices[tri.v[1]];
  const TerrainVertex& c = m_vertices[tri.v[2]];
  pPoint->x = (a.x + b.x + c.x) / 3.0f;
  pPoint->z = (a.z + b.z + c.z) / 3.0f;
  // The height is looked up through the grid, so without a grid y becomes -1 although x and z are
  // set.
  pPoint->y = GetElevation(pPoint->x, 12000.0f, pPoint->z, FALSE, nullptr);
}
