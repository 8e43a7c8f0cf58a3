/*
 * Maps pane pixels to ground points, rectangles and lassos, and lets references notice a destroyed
 * camera. Each camera owns a shared cell holding its own address; references hold that cell
 * weakly, and the destructor nulls it. In a batch of conversions only the first call asks for
 * set-up.
 */
#include "model/services/PaneCamera.h"

#include <algorithm>

#include "base/geometry/GeometryHelpers.h"
#include "model/services/TerrainSurface.h"
#include "model/shapes/CPoly.h"

CPaneCamera::CPaneCamera() : m_pSelf(std::make_shared<CPaneCamera*>(this)) {}

// The copy gets its own cell; with a shared one, destroying either camera would null references to
// the other.
CPaneCamera::CPaneCamera(const CPaneCamera&) : m_pSelf(std::make_shared<CPaneCamera*>(this)) {}

CPaneCamera::~CPaneCamera() { *m_pSelf = nullptr; }

CPaneCameraRef::CPaneCameraRef(CPaneCamera* pCamera) {
  if (pCamera != nullptr) m_pSelf = pCamera->m_pSelf;
}

CPaneCamera* CPaneCameraRef::Get() const {
  const std::shared_ptr<CPaneCamera*> pSelf = m_pSelf.lock();
  return pSelf ? *pSelf : nullptr;
}

float GroundHeightAt(CPaneCamera* pCamera, float x, float z) {
  CTerrainSurface* pTerrain = pCamera != nullptr ? pCamera->GetTerrain() : nullptr;
  if (pTerrain == nullptr) return kHeightWithoutGround;
  const float y = pTerrain->GetElevation(x, 0.0f, z, TRUE, nullptr);
  // An elevation of exactly -1 is taken as no ground.
  return y == -1.0f ? kHeightWithoutGround : y;
}

D3DVECTOR GroundPointUnder(CPaneCamera& camera, int x, int y, bool bSetUp) {
  D3DVECTOR p{};
  camera.ScreenToWorld(x, y, p.x, p.y, p.z, bSetUp);
  return p;
}

CFloatRect HitSquareAround(CPaneCamera& camera, int x, int y) {
  const D3DVECTOR centre = GroundPointUnder(camera, x, y, true);
  const D3DVECTOR side = GroundPointUnder(camera, x + 3, y, false);
  const float d = static_cast<float>(DistanceXZ(centre, side));
  // The larger z goes second: centre (100, 200) with d = 6 gives (94, 206, 106, 194).
  return CFloatRect(centre.x - d, centre.z + d, centre.x + d, centre.z - d);
}

CFloatRect GroundRectOfScreenRect(CPaneCamera& camera, const CRect& rect) {
  const D3DVECTOR a = GroundPointUnder(camera, rect.left, rect.top, true);
  const D3DVECTOR b = GroundPointUnder(camera, rect.right, rect.bottom, false);
  // Only z is put in order; x keeps the order of the rectangle's corners.
  return CFloatRect(a.x, std::max(a.z, b.z), b.x, std::min(a.z, b.z));
}

BOOL BuildLassoPolygon(CPaneCamera& camera, const CScreenPointArray& points, CPoly& lasso) {
  for (int k = 0; k < points.GetSize(); ++k) {
    const D3DVECTOR p = GroundPointUnder(camera, points[k].x, points[k].y, k == 0);
    if (!lasso.AddPoint(p)) return FALSE;
  }
  return lasso.Close(FALSE);
}

bool IsDrawableScreenPoint(float x, float y, float depth) {
  // Both limits are inclusive, and a NaN fails the comparisons, giving false.
  return depth >= 0.0f && depth <= 65535.0f && x >= -8000.0f && x <= 8000.0f && y >= -8000.0f && y <= 8000.0f;
}
