// The perspective view's camera as an icon in the plan view: drawn where that camera stands,
// turned the way it looks; its body is dragged to move the camera over the ground, its lens
// to turn it, and a right click on the body opens its menu.
#include <cmath>
#include <iterator>

#include "base/utils/MatrixHelpers.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "platform/mfc/CDC.h"

namespace {

// The outline of the body (below the origin) and the lens (above it), in icon pixels with y
// down and the origin at the camera's ground position.
constexpr POINT kIconOutline[] = {{6, 12}, {-6, 12}, {-6, 0}, {-1, 0}, {-7, -6}, {7, -6}, {1, 0}, {6, 0}, {6, 12}};
// The hit rectangles, edges included.
constexpr RECT kBodyHit{-6, 0, 6, 12};
constexpr RECT kLensHit{-7, -6, 7, 0};
constexpr float kQuarterTurn = 1.5707964f;

bool InRect(const RECT& r, int u, int v) { return u >= r.left && u <= r.right && v >= r.top && v <= r.bottom; }

}  // namespace

CPerspectiveViewCamera* CCourseViewCamera::PerspectiveForIcon() const {
  CEditorCameraManager* manager = GetEditorManager();
  return manager ? manager->GetPerspectiveCamera() : nullptr;
}

bool CCourseViewCamera::CameraIconPlace(CPoint& origin, float& angle) {
  CPerspectiveViewCamera* perspective = PerspectiveForIcon();
  if (!perspective) return false;
  D3DVECTOR position, direction;
  perspective->GetCameraPosition(position);
  perspective->GetCameraDirection(direction);
  origin = WorldToScreen(position.x, GroundAt(position.x, position.z), position.z, true);
  angle = Angle360(direction.x, direction.z);
  return true;
}

bool CCourseViewCamera::HitTestCameraPart(const CPoint& point, const RECT& part) {
  CPoint origin;
  float a = 0.0f;
  if (!CameraIconPlace(origin, a)) return false;
  const float dx = float(point.x - origin.x), dy = float(point.y - origin.y);
  // Turned back by the icon's angle; the half pixel and the truncation set where the edges fall.
  const int u = int(dx * std::cos(-a) - dy * std::sin(-a) + 0.5f);
  const int v = int(dx * std::sin(-a) + dy * std::cos(-a) + 0.5f);
  return InRect(part, u, v);
}

bool CCourseViewCamera::HitTestCameraBody(const CPoint& point) { return HitTestCameraPart(point, kBodyHit); }
bool CCourseViewCamera::HitTestCameraLens(const CPoint& point) { return HitTestCameraPart(point, kLensHit); }

bool CCourseViewCamera::IsOverCameraIcon(const CPoint& point) {
  return HitTestCameraBody(point) || HitTestCameraLens(point);
}

bool CCourseViewCamera::HitTestCameraIcon(const CPoint& point) {
  if (HitTestCameraBody(point))
    m_nCameraIconPart = 1;
  else if (HitTestCameraLens(point))
    m_nCameraIconPart = 2;
  else
    return false;
  // With Ctrl held the perspective view keeps its picture until Ctrl is let go.
  m_bCtrlHeld = ::GetKeyState(VK_CONTROL) < 0 ? 1 : 0;
  return true;
}

bool CCourseViewCamera::DragCameraIcon(const CPoint& point) {
  CPerspectiveViewCamera* perspective = PerspectiveForIcon();
  if (!perspective || m_nCameraIconPart == 0) return false;
  D3DVECTOR position, direction;
  perspective->GetCameraPosition(position);
  perspective->GetCameraDirection(direction);
  const float elevation = perspective->GetElevation();
  if (m_nCameraIconPart == 2) {
    const CPoint origin = WorldToScreen(position.x, position.y - elevation, position.z, true);
    // The camera looks towards the mouse; the height of its view does not change.
    const float heading = Angle360(float(point.y - origin.y), float(point.x - origin.x)) + kQuarterTurn;
    VectorC turned(direction.x, direction.y, direction.z);
    turned.RotateY(heading - Angle360(direction.x, direction.z));
    perspective->SetCameraDirection(turned.x, direction.y, turned.z);
  } else {
    // The camera keeps its height above the ground it moves over.
    const TerrainVertex ground = ScreenToWorld(point, true);
    perspective->SetCameraPosition(ground.x, GroundAt(ground.x, ground.z) + elevation, ground.z);
  }
  return true;
}

bool CCourseViewCamera::EndCameraIconDrag(const CPoint&) {
  if (m_nCameraIconPart == 0) return false;
  m_nCameraIconPart = 0;
  if (!m_bCtrlHeld)
    if (CPerspectiveViewCamera* perspective = PerspectiveForIcon()) perspective->UpdateImage(CRect(0, 0, 0, 0), false);
  return true;
}

void CCourseViewCamera::DrawCameraIcon(CDC* dc) {
  CPoint origin;
  float a = 0.0f;
  if (!dc || !CameraIconPlace(origin, a)) return;
  POINT points[std::size(kIconOutline)];
  const float c = std::cos(a), s = std::sin(a);
  for (size_t k = 0; k < std::size(kIconOutline); ++k) {
    const float px = float(kIconOutline[k].x), py = float(kIconOutline[k].y);
    points[k].x = int(px * c - py * s) + origin.x;
    points[k].y = int(px * s + py * c) + origin.y;
  }
  CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
  CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
  dc->Polygon(points, int(std::size(points)));
  if (oldBrush) dc->SelectObject(oldBrush);
  if (oldPen) dc->SelectObject(oldPen);
}

bool CCourseViewCamera::ShowCameraMenu(const CPoint& point) {
  if (!HitTestCameraBody(point)) return false;
  return ShowPopupMenu(kCameraPopup, point);
}
