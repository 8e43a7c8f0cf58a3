// The plan view's side of the hole information tool: opening and closing it, and handing it
// the presses, moves, releases, the Delete key and the drawing while it is open.
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/HoleInfoTool.h"
#include "editor/view/EditorCameraManager.h"

void CCourseViewCamera::ToggleHoleTool() {
  if (m_pHoleTool) {
    CloseHoleTool();
    return;
  }
  SetSelectMode();
  // The Delete key is the tool's while it is open: a selection left from before would go
  // with the point the user means to delete.
  DeselectAll();
  m_pHoleTool = std::make_unique<CHoleInfoTool>(this, m_pDocument);
  m_nSavedEditState = EditState();
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetEditState(CEditorCameraManager::kEditHoleTool);
  RefreshOverlay();
}

void CCourseViewCamera::CloseHoleTool() {
  if (!m_pHoleTool) return;
  // Out of the member first: the tool's dialog may ask the pane about the tool while it goes.
  std::unique_ptr<CHoleInfoTool> tool = std::move(m_pHoleTool);
  tool.reset();
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetEditState(m_nSavedEditState);
  RefreshOverlay();
}

bool CCourseViewCamera::HoleToolLButtonDown(const CPoint& point) {
  return m_pHoleTool && m_pHoleTool->OnLButtonDown(point);
}

bool CCourseViewCamera::HoleToolLButtonUp(const CPoint&) { return m_pHoleTool && m_pHoleTool->OnLButtonUp(); }

void CCourseViewCamera::HoleToolMouseMove(const CPoint& point) {
  if (m_pHoleTool) m_pHoleTool->OnMouseMove(point);
}

bool CCourseViewCamera::HoleToolCaptionPress(const CPoint& point) {
  return m_pHoleTool && m_pHoleTool->OnLButtonDown(point);
}

void CCourseViewCamera::HoleToolDelete() {
  if (m_pHoleTool) m_pHoleTool->DeleteHighlighted();
}

void CCourseViewCamera::DrawHoleTool(CDC* dc) {
  if (m_pHoleTool) m_pHoleTool->Draw(dc);
}
