#include "editor/cameras/EditCamera.h"

#include "editor/view/EditorCameraManager.h"

CEditCamera::CEditCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                         CViewDocument* document, float viewRoll)
    : CRenderCamera(display, type, styles, manager, document, viewRoll) {}

bool CEditCamera::OnDraw() {
  if (!IsImageRendered()) return false;
  if (IsHandScrolling())
    DrawOffset(m_nScrollDx, m_nScrollDy);
  else
    DrawOverlayLayer();
  return true;
}

void CEditCamera::RefreshOverlay() {
  if (CEditorCameraManager* manager = GetEditorManager())
    manager->RefreshOverlays();
  else
    DrawOverlayLayer();
}

void CEditCamera::DrawOverlayLayer() {
  CDC* dc = BeginOverlay();
  if (!dc) return;
  DrawOverlays(dc);
  EndOverlay(dc);
}

void CEditCamera::SetToolMode(int mode) {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetToolMode(mode);
  UpdateCursor();
}

void CEditCamera::BeginShape(int kind) {
  if (CEditorCameraManager* manager = GetEditorManager()) {
    manager->SetToolMode(CEditorCameraManager::kToolFreehand);
    manager->SetShapeKind(kind);
  }
  UpdateCursor();
  if (kind == CEditorCameraManager::kShapePerimeter) {
    m_bShowCourseBounds = 1;
    RefreshOverlay();
  }
}

void CEditCamera::CancelTool() {
  if (CEditorCameraManager* manager = GetEditorManager()) {
    manager->SetShapeKind(0);
    manager->SetToolMode(CEditorCameraManager::kToolSelect);
  }
  UpdateCursor();
  RefreshOverlay();
}
