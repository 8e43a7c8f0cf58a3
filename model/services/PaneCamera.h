// What shapes, sound sources and their undo records ask of the pane they are edited in: the
// conversions between pane pixels and the ground, the terrain under a ground point, and the
// refresh of the pane's overlay drawing. The editor's cameras implement it.
#pragma once

#include <memory>

#include "platform/dx/D3DTypes.h"
#include "base/geometry/CFloatRect.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CPoly;
class CTerrainSurface;

// Screen points of a lasso, in pane pixels.
using CScreenPointArray = CArray<CPoint, const CPoint&>;

class CPaneCamera {
 public:
  CPaneCamera();
  // A copy is a pane of its own: references to the original do not reach it.
  CPaneCamera(const CPaneCamera& other);
  CPaneCamera& operator=(const CPaneCamera&) { return *this; }
  virtual ~CPaneCamera();

  // World point to pane pixels and a depth (0 at the near plane, 65535 at the far one);
  // bSetUp first prepares the conversion, so a batch passes it on its first call only.
  virtual void WorldToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth,
                             bool bSetUp) = 0;
  // The world point under a pane pixel.
  virtual void ScreenToWorld(int x, int y, float& worldX, float& worldY, float& worldZ, bool bSetUp) = 0;
  // The root terrain of the pane's document; null when there is none.
  virtual CTerrainSurface* GetTerrain() { return nullptr; }
  // Redraws what the pane draws over the course image (shapes, handles, sounds).
  virtual void RefreshOverlay() {}
  // Turns the perimeter layer and the course-bounds rectangle on, so that a restored
  // perimeter is seen.
  virtual void ShowPerimeterLayer() {}

 private:
  friend class CPaneCameraRef;
  // Cleared by the destructor; references watch it.
  std::shared_ptr<CPaneCamera*> m_pSelf;
};

// A reference to a pane that may close while the reference lives (an undo record outlives
// the view that made its edit).
class CPaneCameraRef {
 public:
  CPaneCameraRef() = default;
  explicit CPaneCameraRef(CPaneCamera* pCamera);
  // Null once the pane is gone.
  CPaneCamera* Get() const;

 private:
  std::weak_ptr<CPaneCamera*> m_pSelf;
};

// The height the editor gives a ground point: the terrain's (children included), or 12000.0
// where no terrain lies under it or no pane is given.
constexpr float kHeightWithoutGround = 12000.0f;
float GroundHeightAt(CPaneCamera* pCamera, float x, float z);

// The ground point under a pane pixel.
D3DVECTOR GroundPointUnder(CPaneCamera& camera, int x, int y, bool bSetUp);

// The square of ground around the point under (x, y) that is 3 pixels to each side: what a
// click on a handle or an icon hits.
CFloatRect HitSquareAround(CPaneCamera& camera, int x, int y);

// The ground rectangle of a screen rectangle: x from the left-top corner's ground point to
// the right-bottom one's, z between the smaller and larger of theirs.
CFloatRect GroundRectOfScreenRect(CPaneCamera& camera, const CRect& rect);

// Fills lasso (empty, owning, crossing not allowed) with the ground points under the screen
// points and closes it without thinning; FALSE when a point would make it cross itself or
// it does not close.
BOOL BuildLassoPolygon(CPaneCamera& camera, const CScreenPointArray& points, CPoly& lasso);

// Whether a screen point is one that drawing may use: in front of the camera and within
// the pixel range the device context takes.
bool IsDrawableScreenPoint(float x, float y, float depth);
