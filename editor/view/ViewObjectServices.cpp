/*
 * Answers requests about placed objects through the view it was built on, looking up the camera
 * manager, plan camera and librarian on each call instead of keeping pointers to them. The
 * constructor publishes the instance through g_pObjectEditor and the destructor withdraws it. It
 * holds the view by reference, so the view must outlive it.
 */
#include "editor/view/ViewObjectServices.h"

#include "editor/cameras/CourseViewCamera.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/LayvaneView.h"
#include "platform/mfc/CWinApp.h"
#include "render/renderer/GenRender.h"

CViewObjectServices::CViewObjectServices(CLayvaneView& view) : m_View(view) { g_pObjectEditor = this; }

CViewObjectServices::~CViewObjectServices() {
  // Withdraws only its own registration: an instance that has since taken the pointer stays
  // installed.
  if (g_pObjectEditor == this) g_pObjectEditor = nullptr;
}

void CViewObjectServices::SetPlacement(bool on) {
  CEditorCameraManager* manager = m_View.GetCameraManager();
  if (!manager) return;
  CCourseViewCamera* plan = manager->GetCourseViewCamera();
  // Without a plan camera the manager's edit state is set directly; otherwise the camera's begin
  // and end calls take over.
  if (!plan) {
    manager->SetEditState(on ? CEditorCameraManager::kEditPlacement : CEditorCameraManager::kEditNone);
    return;
  }
  if (on)
    plan->BeginObjectPlacement();
  else
    plan->EndObjectPlacement();
}

void CViewObjectServices::BeginPlacementMode() { SetPlacement(true); }
void CViewObjectServices::EndPlacementMode() { SetPlacement(false); }

CWnd* CViewObjectServices::GetMainWindow() { return AfxGetMainWnd(); }

IDirect3DDevice7* CViewObjectServices::GetCourseViewDevice() {
  CEditorCameraManager* manager = m_View.GetCameraManager();
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  GenRender* renderer = plan ? plan->GetGenRender() : nullptr;
  // Null when the manager, plan camera or renderer is absent, so callers must test the result.
  return renderer ? renderer->GetDevice7() : nullptr;
}

BOOL CViewObjectServices::IsLibraryWindowVisible() {
  CLibrarianDlg* librarian = m_View.GetLibrarian();
  return librarian && librarian->m_hWnd && librarian->IsWindowVisible();
}

void CViewObjectServices::ShowLibraryWindow() {
  CLibrarianDlg* librarian = m_View.GetLibrarian();
  // A visible window is only activated; the toggle is kept for a librarian that is absent, has no
  // window or is hidden.
  if (librarian && librarian->m_hWnd && librarian->IsWindowVisible()) {
    librarian->SetActiveWindow();
    return;
  }
  m_View.ToggleLibrarian();
}
