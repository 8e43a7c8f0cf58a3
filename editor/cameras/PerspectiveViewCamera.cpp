/*
 * Runs the perspective pane: it draws the sky and panorama, keeps the eye at a height above the
 * ground, and offers the sky menu for clicks off the terrain. The eye's height is read from the
 * settings on construction and written back, with the placement, on destruction. Mouse and menu
 * events go through the base class except where this pane has to hold them back or add to them.
 * Changes of sky or of eye position end in a redraw request to the document.
 */
#include "editor/cameras/PerspectiveViewCamera.h"

#include "editor/cameras/CourseViewCamera.h"
#include "editor/dialogs/SkyPickerDlg.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/land/CLandEditor.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Menus.h"
#include "render/renderer/GenRender.h"

namespace {

constexpr UINT IDR_POPUPS = 130;
constexpr int kSkyDomePopup = 12;
// The panorama is drawn this far below the course's lowest ground.
constexpr float kPanoramaDrop = 20.0f;

}  // namespace

CPerspectiveViewCamera::CPerspectiveViewCamera(CDisplay& display, unsigned short type, DWORD styles,
                                               CCameraManager* manager, CViewDocument* document, float viewRoll)
    : CEditCamera(display, type, styles, manager, document, viewRoll) {
  // A missing or zero setting leaves the in-class default of 120 in place, so the eye does not
  // start at ground level.
  float elevation = 0.0f;
  if (paneplace::ReadBinary("PerspectiveView", "Elevation", &elevation, sizeof elevation) && elevation != 0.0f)
    m_fElevation = elevation;
}

CPerspectiveViewCamera::~CPerspectiveViewCamera() {
  paneplace::WriteRect("PerspectiveView", "Position", m_Rect);
  const float direction[3] = {m_vDirection.x, m_vDirection.y, m_vDirection.z};
  const float position[3] = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
  paneplace::WriteVector("PerspectiveView", "CameraDirection", direction);
  paneplace::WriteVector("PerspectiveView", "CameraPosition", position);
  // Stored as the raw float; the constructor reads it back by the same section, name and size, so
  // the two calls must change together.
  paneplace::WriteBinary("PerspectiveView", "Elevation", &m_fElevation, sizeof m_fElevation);
}

LibraryC* CPerspectiveViewCamera::FindPanoramaLibrary() const {
  if (!m_pDocument) return nullptr;
  const GUID wanted = m_pDocument->GetPanoramaLibrary();
  // Searches from the last library down, so if two carry the same GUID the later one is used.
  for (int i = m_pDocument->GetLibraryCount() - 1; i >= 0; --i)
    if (IsEqualGUID(m_pDocument->GetLibraryGuid(i), wanted)) return m_pDocument->GetLibraryAt(i);
  return nullptr;
}

bool CPerspectiveViewCamera::DrawAfterTerrain() {
  LibraryC* library = FindPanoramaLibrary();
  if (!library || !m_pGenRender) return false;
  m_pGenRender->RenderSkyDome(m_nSkyType);
  // The panorama goes over the sky dome, hence the order. With the lowest ground at 35 its base is
  // set to 15. m_pDocument needs no check of its own, since without a document no library is
  // found.
  m_pGenRender->RenderPan(library, m_pDocument->GetLowestTerrainHeight() - kPanoramaDrop, PanFlagsE(2));
  return true;
}

void CPerspectiveViewCamera::OnLButtonDown(UINT flags, CPoint point) {
  CEditorCameraManager* manager = GetEditorManager();
  // Paths, hazards and the perimeter are drawn in the plan view only.
  if (manager && manager->GetToolMode() == CEditorCameraManager::kToolFreehand &&
      manager->GetShapeKind() != CEditorCameraManager::kShapeLand)
    return;
  CEditCamera::OnLButtonDown(flags, point);
}

void CPerspectiveViewCamera::OnLButtonUp(UINT flags, CPoint point) {
  CEditorCameraManager* manager = GetEditorManager();
  // The same test as for the press, so the base class is not handed the release of a press that
  // was withheld from it.
  if (manager && manager->GetToolMode() == CEditorCameraManager::kToolFreehand &&
      manager->GetShapeKind() != CEditorCameraManager::kShapeLand)
    return;
  CEditCamera::OnLButtonUp(flags, point);
}

// Left and top count as on the terrain, right and bottom as beyond it. With left 0 and right 501,
// an x of 500.5 is still on the terrain and 501 is not.
bool CPerspectiveViewCamera::IsBeyondTerrain(const D3DVECTOR& ground, const CRect& terrain) {
  return ground.x < float(terrain.left) || ground.x >= float(terrain.right) || ground.z < float(terrain.top) ||
         ground.z >= float(terrain.bottom);
}

// The base class gets the click first; the sky menu is a fallback for ground points outside the
// root terrain's bounding rectangle. A false result means no menu was shown.
bool CPerspectiveViewCamera::ShowContextMenu(const CPoint& point) {
  if (CEditCamera::ShowContextMenu(point)) return true;
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!root) return false;
  D3DVECTOR ground = ScreenToWorldVector(point, true);
  CFloatRect bounds = root->GetOutline().GetBoundingRect();
  if (!IsBeyondTerrain(ground, bounds.GetCRect())) return false;
  CMenu menu;
  if (!menu.Attach(::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(IDR_POPUPS)))) return false;
  CMenu* popup = menu.GetSubMenu(kSkyDomePopup);
  if (!popup) return false;
  if (CEditorCameraManager* manager = GetEditorManager()) {
    // Stored before the popup opens, so that a command chosen from it can find its camera and
    // click point.
    manager->SetContextCamera(this);
    manager->SetContextClick(point);
  }
  CPoint screen = point;
  ClientToScreen(screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
  return true;
}

void CPerspectiveViewCamera::DrawOverlays(CDC* dc) {
  // The land editor's elevation preview is this pane's only overlay; it draws in white.
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc->SelectObject(&pen);
  if (CLandEditor* editor = m_pDocument ? m_pDocument->GetLandEditor() : nullptr) editor->DrawPreview(dc, this);
  // The old pen goes back before the local one is destroyed; a pen must not be deleted while
  // selected into a device context.
  dc->SelectObject(old);
}

// Changes the eye's height alone: over ground at 40 with an elevation of 120 it stands at 160.
void CPerspectiveViewCamera::SeatOnTerrain() {
  m_vPosition.y = GroundHeight(m_vPosition.x, m_vPosition.z) + m_fElevation;
}

void CPerspectiveViewCamera::CenterCamera() {
  CEditorCameraManager* manager = GetEditorManager();
  CCourseViewCamera* plan = manager ? manager->GetCourseViewCamera() : nullptr;
  if (!plan) return;
  // Measured from where the eye really stands, not from m_fElevation, and before the position is
  // overwritten. An eye at 160 over ground at 40 keeps its 120 and arrives at 190 over ground at
  // 70.
  const float height = m_vPosition.y - GroundHeight(m_vPosition.x, m_vPosition.z);
  D3DVECTOR centre;
  plan->GetCameraPosition(centre);
  m_vPosition = D3DVECTOR(centre.x, GroundHeight(centre.x, centre.z) + height, centre.z);
  // The plan view shows the eye as an icon, so its overlay has to follow the move as well.
  plan->RefreshOverlay();
  if (m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
}

void CPerspectiveViewCamera::ChooseSkyDome() {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetContextClick(CPoint(0, 0));
  CSkyPickerDlg dialog(this, AfxGetMainWnd());
  // Cancel leaves the sky, the modified flag and the panes as they were.
  if (dialog.DoModal() != IDOK) return;
  m_nSkyType = dialog.m_nSkyType;
  if (m_pDocument) {
    m_pDocument->SetModifiedFlag(TRUE);
    m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
  }
}
