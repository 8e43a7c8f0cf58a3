// The rubber bands of the plan view (rectangle selection and Select Zoom) and the cursor's
// course position in the status bar.
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/EditCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/ViewDocument.h"
#include "model/shapes/CRubberBandTracker.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CWnd.h"

CWnd* CEditCamera::GetMainViewWindow() const { return m_pDisplay ? m_pDisplay->MainWindow() : nullptr; }

BOOL CEditCamera::DrawRubberBand(void* context, LPCRECT rect) {
  auto* pane = static_cast<CEditCamera*>(context);
  if (!pane || !rect) return FALSE;
  CRect band(*rect);
  band.NormalizeRect();
  // The band stays inside the pane, clear of its one-pixel frame on the left and top and of
  // the two-pixel frame on the right and bottom.
  const CRect& paneRect = pane->Rect();
  const CRect inner(paneRect.left + 1, paneRect.top + 1, paneRect.right - 2, paneRect.bottom - 2);
  CRect clipped;
  if (!clipped.IntersectRect(&band, &inner)) clipped.SetRectEmpty();
  pane->m_rcRubberBand = clipped;
  // Drawn with the pane's overlay: the main view repaints its panes whenever its picture
  // changes, which would take a band drawn on the window itself away again.
  pane->m_bRubberBandShown = 1;
  pane->DrawOverlayLayer();
  return TRUE;
}

bool CEditCamera::TrackRubberBand(const CPoint& press, CRect& band) {
  CWnd* view = GetMainViewWindow();
  if (!view || !view->m_hWnd) return false;
  CPoint start = press;
  CameraToDisplay(start);
  // The tracker takes the mouse for its own loop, and the release never reaches the pane.
  GiveCapture();
  m_rcRubberBand.SetRectEmpty();
  CRubberBandTracker tracker(nullptr, CRectTracker::dottedLine, &CEditCamera::DrawRubberBand, this);
  const bool tracked = tracker.TrackRubberBand(view, start, TRUE) != FALSE;
  m_bRubberBandShown = 0;
  DrawOverlayLayer();
  if (!tracked) return false;
  band = tracker.m_rect;
  band.NormalizeRect();
  return true;
}

bool CCourseViewCamera::TrackSelectionRect(const CPoint& point) {
  CRect band;
  if (!TrackRubberBand(point, band)) return false;
  DisplayRectToCamera(band);
  return SelectInRect(band);
}

bool CCourseViewCamera::TrackZoomRect(const CPoint& point, CRect& rect) {
  CRect band;
  if (!TrackRubberBand(point, band)) return false;
  // The zoom takes the band as it was last drawn, inside the pane.
  rect = m_rcRubberBand;
  rect.NormalizeRect();
  DisplayRectToCamera(rect);
  return true;
}

void CEditCamera::ShowCursorPosition(const CPoint& point) {
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  const TerrainVertex v = ScreenToWorld(point, true);
  const float height = GroundAt(v.x, v.z);
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  CTerrain* under = root ? root->FindTerrainAt(v.x, height, v.z) : nullptr;
  frame->ShowCursorPosition(v.x, height, v.z, under ? int(under->GetVertexCount()) : 0);
}
