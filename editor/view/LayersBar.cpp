/*
 * Ties a row of check boxes to the display switches of the plan view. UpdateChecks carries the
 * panes' state into the boxes, and OnLayer carries a clicked box back into the panes and redraws
 * what it affects. The objects box takes its own path in both directions, because its state sits
 * behind accessors and not in a switch byte. Both methods do nothing while there is no course
 * view.
 */
#include "editor/view/LayersBar.h"

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "editor/view/ViewDocument.h"
#include "model/objects/CObjectManager.h"

namespace {

// The switch of a box on an editing pane; null for the objects box, which is the render
// camera's.
BYTE* SwitchOf(CEditCamera& camera, UINT id) {
  switch (id) {
    case CLayersBar::IDC_LAYOUT: return &camera.m_bShowLandShapes;
    case CLayersBar::IDC_CART_PATH: return &camera.m_bShowPaths;
    case CLayersBar::IDC_HAZARD: return &camera.m_bShowHazards;
    case CLayersBar::IDC_SOUND: return &camera.m_bShowSounds;
    case CLayersBar::IDC_PERIMETER: return &camera.m_bShowPerimeter;
    case CLayersBar::IDC_SHOT_PATH: return &camera.m_bShowHoles;
    case CLayersBar::IDC_GRID: return &camera.m_bShowGrid;
    default: return nullptr;
  }
}

// Listed one by one because the ids have gaps: 1247 and 1249 name no box, though the message map's
// range covers them.
constexpr UINT kBoxes[] = {CLayersBar::IDC_LAYOUT,    CLayersBar::IDC_CART_PATH, CLayersBar::IDC_HAZARD,
                           CLayersBar::IDC_SOUND,     CLayersBar::IDC_OBJECTS,   CLayersBar::IDC_PERIMETER,
                           CLayersBar::IDC_SHOT_PATH, CLayersBar::IDC_GRID};

}  // namespace

BEGIN_MESSAGE_MAP(CLayersBar, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CLayersBar::IDC_LAYOUT, CLayersBar::IDC_GRID, OnLayer)
END_MESSAGE_MAP()

CLayersBar::CLayersBar(UINT dialogId, CLayvaneView* parent, bool createNow) : CDialog(dialogId, parent) {
  if (createNow) Create(dialogId, parent);
}

void CLayersBar::Attach(CViewDocument* document, CLayvaneView* view) {
  m_pDocument = document;
  m_pView = view;
  UpdateChecks();
}

void CLayersBar::UpdateChecks() {
  CEditorCameraManager* manager = m_pView ? m_pView->GetCameraManager() : nullptr;
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  // Also returns before the dialog window exists, so Attach must follow its creation for the boxes
  // to be set.
  if (!plan || !m_hWnd) return;
  for (UINT id : kBoxes) {
    const BYTE* on = SwitchOf(*plan, id);
    const bool shown = on ? *on != 0 : plan->GetDrawObjects();
    CheckDlgButton(int(id), shown ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CLayersBar::OnLayer(UINT id) {
  CEditorCameraManager* manager = m_pView ? m_pView->GetCameraManager() : nullptr;
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  if (!plan) return;
  CPerspectiveViewCamera* perspective = manager->GetPerspectiveCamera();
  const bool on = IsDlgButtonChecked(int(id)) == BST_CHECKED;
  if (id == IDC_OBJECTS) {
    // Hidden objects cannot stay selected.
    if (!on)
      if (CObjectManager* objects = PeekObjectManager()) objects->DeselectKind(CLibObjectInfo::kCourseObject);
    // The perspective view may be closed, hence the null test inside. Objects are part of the
    // rendered course image, so a new overlay alone would not show the change.
    for (CRenderCamera* camera : {static_cast<CRenderCamera*>(plan), static_cast<CRenderCamera*>(perspective)}) {
      if (!camera) continue;
      camera->SetDrawObjects(on);
      camera->RenderCourseImage();
      camera->RefreshOverlay();
    }
    return;
  }
  BYTE* flag = SwitchOf(*plan, id);
  // An id inside the range without a switch ends here.
  if (!flag) return;
  *flag = on ? 1 : 0;
  // Of the switches, land shapes is the one copied to the perspective view; the rest affect the
  // plan view alone.
  if (id == IDC_LAYOUT && perspective) {
    perspective->m_bShowLandShapes = *flag;
    perspective->RefreshOverlay();
  }
  // The grid needs the plan view's image made again, while the other switches are served by the
  // overlay refresh below.
  if (id == IDC_GRID && m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPlanView, false);
  plan->RefreshOverlay();
}
