/*
 * Keeps a rectangle, in this window's pixels, that stands for the ground the plan view shows, and
 * moves the plan view when that rectangle is dragged. Plan to rectangle: the plan's corners go
 * through ground coordinates into this window, and the result is centred on the plan camera.
 * Rectangle to plan: a press starts a drag, mouse moves shift only the rectangle, and the release
 * carries its centre back to the plan camera. The drag flag, the mouse capture and the plan's
 * begin and end of a view change span the whole gesture.
 */
#include "editor/cameras/NavigationViewCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "model/terrain/CTerrain.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kNoGround = 12000.0f;
// A press this near the window's right end is the close button's.
constexpr int kButtonZone = 35;

}  // namespace

CNavigationViewCamera::CNavigationViewCamera(CDisplay& display, unsigned short type, DWORD styles,
                                             CCameraManager* manager, CViewDocument* document)
    : CRenderCamera(display, type, styles, manager, document, kPi / 2) {
  const int halfWidth = document ? document->GetCourseWidth() / 2 : 0;
  const int halfLength = document ? document->GetCourseLength() / 2 : 0;
  // High enough that the whole course fits the field of view of pi/4 from its centre.
  const float height = kNoGround + std::round(float(std::max(halfWidth, halfLength)) / std::tan(kPi / 8));
  // With a half extent of 4142 the added height is 4142 / 0.41421, about 10000, so the camera
  // stands at 22000; without a document both halves are 0 and it stands at 12000.
  m_vPosition = D3DVECTOR(float(halfWidth), height, float(halfLength));
  m_vDirection = D3DVECTOR(0.0f, -1.0f, 0.0f);
}

CNavigationViewCamera::~CNavigationViewCamera() {
  const int32_t corner[2] = {int32_t(m_Rect.left), int32_t(m_Rect.top)};
  paneplace::WriteBinary("NavigationView", "Position", corner, sizeof corner);
}

bool CNavigationViewCamera::OnDraw() {
  if (!IsImageRendered()) return false;
  // An empty rectangle means the plan has not been measured yet; that branch draws the overlay
  // itself, so it must not be drawn again here.
  if (m_rcArea.IsRectEmpty())
    UpdateAreaFromPlanView();
  else
    RefreshOverlay();
  return true;
}

void CNavigationViewCamera::RefreshOverlay() {
  if (m_rcArea.IsRectEmpty()) return;
  CDC* dc = BeginOverlay();
  if (!dc) return;
  CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
  // The null brush leaves the inside unfilled, so the course stays visible within the frame.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&m_rcArea);
  if (oldBrush) dc->SelectObject(oldBrush);
  if (oldPen) dc->SelectObject(oldPen);
  EndOverlay(dc);
}

bool CNavigationViewCamera::AreaFits() const {
  return m_rcArea.Width() <= m_Rect.Width() || m_rcArea.Height() <= m_Rect.Height();
}

void CNavigationViewCamera::StartDrag(CPoint point) {
  // With the capture held, the release reaches this window even when the mouse has left it;
  // OnLButtonUp relies on that to end the drag.
  SetCapture();
  m_bDragging = true;
  CenterAreaOn(point);
  Invalidate(nullptr);
  CEditorCameraManager* manager = GetEditorManager();
  if (CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr) plan->BeginViewChange();
}

void CNavigationViewCamera::OnLButtonDown(UINT, CPoint point) {
  if (AreaFits()) StartDrag(point);
}

void CNavigationViewCamera::OnLButtonUp(UINT, CPoint) {
  // A release without the capture belongs to a press that started no drag, so the plan must stay
  // put.
  if (GetCapture() != this) return;
  ReleaseCapture();
  m_bDragging = false;
  CEditorCameraManager* manager = GetEditorManager();
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  if (!plan) return;
  // The centre of the clamped rectangle counts, not the mouse point, so the plan ends up where the
  // frame is drawn.
  const CPoint centre(m_rcArea.left + m_rcArea.Width() / 2, m_rcArea.top + m_rcArea.Height() / 2);
  const D3DVECTOR ground = ScreenToWorldVector(centre, true);
  D3DVECTOR position;
  plan->GetCameraPosition(position);
  // Only x and z change; keeping y preserves the plan's height and so its scale.
  plan->SetCameraPosition(ground.x, position.y, ground.z);
  if (m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
  plan->EndViewChange();
}

void CNavigationViewCamera::OnMouseMove(UINT, CPoint point) {
  if (m_bDragging) {
    CenterAreaOn(point);
    Invalidate(nullptr);
    return;
  }
  const D3DVECTOR ground = ScreenToWorldVector(point, true);
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  CTerrain* under = root ? root->FindTerrainAt(ground.x, ground.y, ground.z) : nullptr;
  if (CMainFrame* frame = GetMainFrame())
    frame->ShowCursorPosition(ground.x, ground.y, ground.z, under ? int(under->GetVertexCount()) : 0);
}

bool CNavigationViewCamera::UpdateAreaFromPlanView() {
  CEditorCameraManager* manager = GetEditorManager();
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  // The size must be computed first, since CenterAreaOn only moves the rectangle it finds.
  if (!plan || !ComputeAreaRect()) return false;
  D3DVECTOR position;
  plan->GetCameraPosition(position);
  CenterAreaOn(WorldToScreen(position, true));
  RefreshOverlay();
  return true;
}

void CNavigationViewCamera::CenterAreaOn(CPoint point) {
  const int width = m_rcArea.Width(), height = m_rcArea.Height();
  // Right and bottom are built from left and top plus the full size, so odd sizes do not shrink:
  // width 51 around x 100 gives 75 to 126.
  m_rcArea = CRect(point.x - width / 2, point.y - height / 2, point.x - width / 2 + width,
                   point.y - height / 2 + height);
  const int windowWidth = m_Rect.Width(), windowHeight = m_Rect.Height();
  if (m_rcArea.left < 0) m_rcArea.OffsetRect(-m_rcArea.left, 0);
  if (m_rcArea.top < 0) m_rcArea.OffsetRect(0, -m_rcArea.top);
  // This shift comes last and wins when the rectangle is wider than the window: width 250 in a
  // window of 200 ends at -51 to 199.
  if (m_rcArea.right >= windowWidth) m_rcArea.OffsetRect(windowWidth - 1 - m_rcArea.right, 0);
  if (m_rcArea.bottom >= windowHeight) m_rcArea.OffsetRect(0, windowHeight - 1 - m_rcArea.bottom);
}

bool CNavigationViewCamera::ComputeAreaRect() {
  CEditorCameraManager* manager = GetEditorManager();
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  if (!plan) return false;
  const D3DVECTOR topLeft = plan->ScreenToWorldVector(CPoint(0, 0), true);
  const D3DVECTOR bottomRight = plan->ScreenToWorldVector(CPoint(plan->Rect().Width(), plan->Rect().Height()), true);
  const CPoint a = WorldToScreen(topLeft, true);
  const CPoint b = WorldToScreen(bottomRight, true);
  m_rcArea = CRect(a.x, a.y, b.x, b.y);
  return true;
}

bool CNavigationViewCamera::PreProcessMouseMessage(tagMOUSEMESSAGE message, UINT flags, const CPoint& point) {
  if (message == MOUSE_LBUTTONDOWN) {
    // The conversion changes its argument, and the base class still needs the original point.
    CPoint local = point;
    DisplayToCamera(local);
    if (local.y < kCaptionBand + 1 && m_rcArea.PtInRect(local) && AreaFits() &&
        local.x < m_Rect.Width() - kButtonZone) {
      StartDrag(local);
      return true;
    }
  }
  return CRenderCamera::PreProcessMouseMessage(message, flags, point);
}
