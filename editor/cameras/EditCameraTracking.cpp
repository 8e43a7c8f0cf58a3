// The rubber bands of the plan view (rectangle selection and Select Zoom) and the cursor's
// course position in the status bar.
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/EditCamera.h"
#include "editor/frame/MainFrm.h"
#include "editor/view/ViewDocument.h"
#include "model/shapes/CRubberBandTracker.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

CWnd* CEditCamera::GetMainViewWindow() const { return m_pDisplay ? m_pDisplay->MainWindow() : nullptr; }

BOOL CEditCamera::DrawRubberBand(void* context, LPCRECT rect) {
  auto* pane = static_cast<CEditCamera*>(context);
  CWnd* view = pane ? pane->GetMainViewWindow() : nullptr;
  if (!pane || !rect || !view || !view->m_hWnd) return FALSE;
  CRect band(*rect);
  band.NormalizeRect();
  // The band stays inside the pane, clear of its one-pixel frame on the left and top and of
  // the two-pixel frame on the right and bottom.
  const CRect& pane_rect = pane->Rect();
  const CRect inner(pane_rect.left + 1, pane_rect.top + 1, pane_rect.right - 2, pane_rect.bottom - 2);
  CRect clipped;
  if (!clipped.IntersectRect(&band, &inner)) clipped.SetRectEmpty();
  CClientDC dc(view);
  // A focus rectangle drawn twice at one place takes itself away.
  dc.DrawFocusRect(&clipped);
  pane->m_rcRubberBand = clipped;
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
  if (!tracker.TrackRubberBand(view, start, TRUE)) return false;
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
