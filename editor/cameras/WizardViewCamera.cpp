/*
 * Puts at most one active wizard step between the user's input and the plan view of
 * CCourseViewCamera. Clicks, mouse moves, selection and hover tests go to the active step first
 * and continue here or in the base class when it returns false; dragging, rotating and drawing run
 * the base class first and then tell the step. A catalog drop, or a click on an existing hole
 * part, lake or placed object, decides which step is active. The active pointer refers to one of
 * the three steps held by value, so it is never owned or deleted. The window link may be null and
 * is tested before each call.
 */
#include "editor/cameras/WizardViewCamera.h"

#include <algorithm>

#include "editor/catalog/PowerCatalog.h"
#include "editor/view/ViewDocument.h"
#include "editor/wizard/CourseLocationDlg.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/CAreaShape.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "platform/mfc/Exceptions.h"

namespace {

constexpr UINT kTurnCursor = 134;

}  // namespace

CWizardViewCamera::CWizardViewCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                                     CViewDocument* document, float viewRoll)
    : CCourseViewCamera(display, type, styles, manager, document, viewRoll) {
  m_bStorePlacement = false;
  m_holeStep.SetView(this);
  m_waterStep.SetView(this);
  m_treeStep.SetView(this);
}

CWizardViewCamera::~CWizardViewCamera() = default;

void CWizardViewCamera::Init() {
  m_pActiveStep = nullptr;
  m_holeStep.SetView(this);
  m_waterStep.SetView(this);
  m_treeStep.SetView(this);
  m_nHole = 0;
  // The dialog is modal and messages run while it is open, so step and hole are reset before it
  // appears.
  ChooseLocation();
}

void CWizardViewCamera::ChooseLocation() {
  // Emptied before the first return, so a location from an earlier run cannot remain when there is
  // no catalog folder.
  m_strLocation.Empty();
  const CString folder = GetPowerCatalogFolder();
  // Without a Power Catalog there are no locations to offer.
  if (folder.IsEmpty()) return;
  CCourseLocationDlg dialog(folder, GetMainViewWindow());
  if (dialog.DoModal() == IDOK) m_strLocation = dialog.GetLocation();
}

// The reset comes before the switch and also happens when the step is already the active one, so a
// caller must activate first and select afterwards.
void CWizardViewCamera::Activate(CWizardStep* step) {
  if (m_pActiveStep) m_pActiveStep->Reset();
  m_pActiveStep = step;
}

void CWizardViewCamera::ApplyStep() {
  // Apply returning true means the step is finished. The pointer is then simply let go, without
  // the Reset that Activate would call; on false the step stays active.
  if (m_pActiveStep && m_pActiveStep->Apply()) m_pActiveStep = nullptr;
  RefreshOverlay();
}

void CWizardViewCamera::SetHole(int hole) {
  // Out-of-range numbers are pulled to the nearest hole: -1 becomes 0, and 18 becomes 17 on an
  // 18-hole course.
  hole = std::clamp(hole, 0, CCoursePositionInfo::kHoleCount - 1);
  if (m_pWindow) m_pWindow->SelectHole(hole);
  m_nHole = hole;
  RefreshOverlay();
}

// False for a null terrain, and also while the document or its texture lookup is absent, so
// callers need no tests of their own.
bool CWizardViewCamera::IsLake(CTerrain* terrain) {
  CTerrainTextureLookup* lookup = m_pDocument ? m_pDocument->GetTextureLookup() : nullptr;
  return terrain && lookup && lookup->IsWater(terrain->GetTextureLibrary(), terrain->GetTextureIndex());
}

// ---- input ----

void CWizardViewCamera::OnKeyUp(UINT ch, UINT, UINT) {
  if (ch == VK_DELETE) DeleteSelection();
}

void CWizardViewCamera::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pActiveStep && m_pActiveStep->OnLButtonDown(point)) return;
  CCourseViewCamera::OnLButtonDown(flags, point);
}

void CWizardViewCamera::OnLButtonUp(UINT flags, CPoint point) {
  if (m_pActiveStep && m_pActiveStep->OnLButtonUp(point)) return;
  CCourseViewCamera::OnLButtonUp(flags, point);
}

void CWizardViewCamera::OnMouseMove(UINT flags, CPoint point) {
  if (m_pActiveStep && m_pActiveStep->OnMouseMove(point)) return;
  CCourseViewCamera::OnMouseMove(flags, point);
}

bool CWizardViewCamera::UpdateCursor() {
  // The turning cursor is shown only while the hole step is active and turning; if the resource
  // cursor cannot be set, the plan view chooses.
  if (m_pActiveStep == &m_holeStep && m_holeStep.IsTurning() && SetResourceCursor(kTurnCursor)) return true;
  return CCourseViewCamera::UpdateCursor();
}

bool CWizardViewCamera::SelectInRect(const CRect& rect) {
  if (m_pActiveStep && m_pActiveStep->SelectInRect(rect)) return true;
  CObjectManager* objects = Objects();
  // The step changes only after objects were really selected, so a rectangle that catches nothing
  // leaves the active step alone.
  if (!objects || !objects->SelectInRect(ScreenRectToWorld(rect, true))) return false;
  Activate(&m_treeStep);
  if (m_pWindow) m_pWindow->SelectTab(kTabForest);
  return true;
}

bool CWizardViewCamera::SelectAt(const CPoint& point) {
  if (m_pActiveStep && m_pActiveStep->SelectAt(point)) return true;
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  D3DVECTOR ground;
  // The ground point is filled in only when ScreenToGround succeeds; the order of the tests keeps
  // it from being read otherwise.
  CTerrain* terrain = root && ScreenToGround(point, &ground) ? root->FindTerrainAt(ground.x, ground.y, ground.z) : nullptr;
  // The course's own ground is no part to take up.
  if (terrain && terrain->GetParent()) {
    // The hole test comes before the water test, so a piece with a water texture that belongs to a
    // wizard hole is taken up by the hole step.
    if (terrain->GetLandShape().GetWizardHole() >= 0) {
      Activate(&m_holeStep);
      m_holeStep.SelectExisting(terrain);
      if (m_pWindow) m_pWindow->SelectHoleTab();
      return true;
    }
    if (IsLake(terrain)) {
      Activate(&m_waterStep);
      m_waterStep.SelectExisting(terrain);
      if (m_pWindow) m_pWindow->SelectTab(kTabWater);
      return true;
    }
  }
  CObjectManager* objects = Objects();
  if (objects && objects->SelectAt(point, this, FALSE)) {
    Activate(&m_treeStep);
    if (m_pWindow) m_pWindow->SelectTab(kTabForest);
    return true;
  }
  return false;
}

bool CWizardViewCamera::UpdateHover(const CPoint& point) {
  if (m_pActiveStep && m_pActiveStep->UpdateHover(point)) return true;
  // Cleared only once the active step has declined, so flags it set while answering true are kept.
  m_bOverItem = m_bOverHandle = 0;
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  D3DVECTOR ground;
  CTerrain* terrain = root && ScreenToGround(point, &ground) ? root->FindTerrainAt(ground.x, ground.y, ground.z) : nullptr;
  // The same two terrain tests as in SelectAt; placed objects are not looked for here.
  if (terrain && terrain->GetParent() && (terrain->GetLandShape().GetWizardHole() >= 0 || IsLake(terrain))) {
    m_bOverItem = 1;
    return true;
  }
  return false;
}

BOOL CWizardViewCamera::DropCatalogItem(int x, int y, CLibraryItem* item) {
  // The old step is dropped before the item is examined, so a null item or one of another kind
  // also leaves no step active.
  if (m_pActiveStep) m_pActiveStep->Reset();
  m_pActiveStep = nullptr;
  if (!item) return FALSE;
  switch (item->GetKind()) {
    case CLibraryItem::kPowerHole: m_pActiveStep = &m_holeStep; break;
    case CLibraryItem::kPowerWater: m_pActiveStep = &m_waterStep; break;
    case CLibraryItem::kPowerForest: m_pActiveStep = &m_treeStep; break;
    default: return FALSE;
  }
  CPoint point(x, y);
  DisplayToCamera(point);
  // The drop counts as handled even when reading the part throws, and the chosen step remains
  // active.
  try {
    m_pActiveStep->Drop(item, point.x, point.y);
  } catch (CException* e) {
    // A part whose file cannot be read is not placed; the user is told why.
    e->ReportError(MB_OK);
    e->Delete();
  }
  return TRUE;
}

bool CWizardViewCamera::DropLandShapeAt(const CPoint&) {
  // The drop point is not used: in the wizard, dropping shapes means applying the active step.
  ApplyStep();
  return true;
}

bool CWizardViewCamera::DropSelectedShapes() {
  ApplyStep();
  return true;
}

bool CWizardViewCamera::BeginDrag(const CPoint& point) {
  const bool result = CCourseViewCamera::BeginDrag(point);
  // The step is told whatever the base class answered, but the caller receives the base class's
  // answer.
  if (m_pActiveStep) m_pActiveStep->OnBeginDrag(point);
  return result;
}

bool CWizardViewCamera::DragTo(const CPoint& point) {
  const bool result = CCourseViewCamera::DragTo(point);
  if (m_pActiveStep) m_pActiveStep->OnDragTo(point);
  return result;
}

void CWizardViewCamera::DrawOverlays(CDC* dc) {
  CCourseViewCamera::DrawOverlays(dc);
  DrawCompleteHoles(dc);
  // Drawn last, so the step's marks lie over the completed holes.
  if (m_pActiveStep) m_pActiveStep->Draw(dc);
}

void CWizardViewCamera::DeleteSelection() {
  if (m_pActiveStep) m_pActiveStep->Delete();
  m_pActiveStep = nullptr;
  RefreshOverlay();
}

bool CWizardViewCamera::BeginRotate(const CPoint& point) {
  // Set before the base class and the step are called, so both already find the view rotating.
  m_bRotating = 1;
  const bool result = CCourseViewCamera::BeginRotate(point);
  if (m_pActiveStep) m_pActiveStep->OnBeginRotate(point);
  return result;
}

bool CWizardViewCamera::RotateTo(const CPoint& point) {
  const bool result = CCourseViewCamera::RotateTo(point);
  if (m_pActiveStep) m_pActiveStep->OnRotateTo(point);
  return result;
}
