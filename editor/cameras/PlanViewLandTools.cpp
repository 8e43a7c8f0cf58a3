// The plan view's land tools (hill, bunker, slope, smooth, flatten) over the document's land
// editor, the outline the forest tool fills, the grid settings and the point-count highlight.
#include <algorithm>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/dialogs/PlanViewDialogs.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "model/land/CLandEditor.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"

namespace {

// A pane whose manager is not the editor's own has no edit state, so it counts as not placing
// objects and the land tools stay available there.
bool InObjectPlacement(CCourseViewCamera& pane) {
  CEditorCameraManager* manager = pane.GetEditorManager();
  return manager != nullptr && manager->GetEditState() == CEditorCameraManager::kEditPlacement;
}

}  // namespace

// Loads the land editor's two shape slots from the selection. False means the command must not
// run; true also guarantees m_pDocument and its land editor, which the callers then use unchecked.
bool CCourseViewCamera::PrepareLandTool() {
  CLandShapeArray* shapes = LandShapes();
  CLandEditor* editor = m_pDocument ? m_pDocument->GetLandEditor() : nullptr;
  if (shapes == nullptr || editor == nullptr) return false;
  const int n = CountSelectedLandShapes();
  if (n != 1 && n != 2) return false;
  // Both slots are emptied first: with one shape selected the loop fills just the outer slot, and
  // an inner shape from an earlier command would otherwise still take part.
  editor->SetShape(nullptr, TRUE);
  editor->SetShape(nullptr, FALSE);
  // The first wholly selected shape is the outer one and a second the inner one; the editor
  // swaps them when the second holds the first.
  bool first = true;
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    if (!shape.AllPointsSelected()) continue;
    editor->SetShape(&shape, first ? TRUE : FALSE);
    first = false;
  }
  return true;
}

// The placement test comes first, so during object placement the editor's slots are left
// untouched.
void CCourseViewCamera::ChangeElevation(UINT command) {
  if (InObjectPlacement(*this) || !PrepareLandTool()) return;
  m_pDocument->GetLandEditor()->ChangeElevation(this, command);
}

void CCourseViewCamera::SmoothLand() {
  if (InObjectPlacement(*this) || !PrepareLandTool()) return;
  m_pDocument->GetLandEditor()->Smooth(this);
}

void CCourseViewCamera::FlattenLand() {
  if (InObjectPlacement(*this) || !PrepareLandTool()) return;
  m_pDocument->GetLandEditor()->Flatten(this);
}

void CCourseViewCamera::RoughenLand() {
  if (InObjectPlacement(*this) || !PrepareLandTool()) return;
  m_pDocument->GetLandEditor()->RoughenArea(this);
}

BOOL CCourseViewCamera::GetSelectedLandShapeOutline(CPoly& outline) {
  CLandShapeArray* shapes = LandShapes();
  // The outline has to be unambiguous, so two selected shapes are refused here although the land
  // tools accept them.
  if (shapes == nullptr || CountSelectedLandShapes() != 1) return FALSE;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].AllPointsSelected()) return (*shapes)[k].GetOutline(outline, this);
  return FALSE;
}

void CCourseViewCamera::EditGridSettings() {
  CGridSettingsDlg dialog;
  dialog.m_nDistance = m_nGridSpacing;
  dialog.m_nUnit = m_nGridMeasurement;
  dialog.DoModal();
  // What DoModal returns is not looked at. If the dialog leaves both members as they were seeded,
  // and the spacing is in range, the comparison below ends the command without a redraw.
  const int spacing = ClampGridSpacing(dialog.m_nDistance);
  const short measurement = dialog.m_nUnit != CGridSettingsDlg::kFeet ? short(CGridSettingsDlg::kYards)
                                                                       : short(CGridSettingsDlg::kFeet);
  if (spacing == m_nGridSpacing && measurement == m_nGridMeasurement) return;
  m_nGridSpacing = spacing;
  m_nGridMeasurement = measurement;
  Redraw();
}

// The old highlight goes first, so a count of 0 or less simply clears it. The count is capped
// before it is narrowed to a WORD: 70000 becomes 65535, where a bare cast would wrap to 4464.
void CCourseViewCamera::ShowPointCountObjects(int count) {
  CObArray& objects = m_landTools.pointCountObjects;
  objects.RemoveAll();
  objects.FreeExtra();
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (count > 0 && root != nullptr) root->CollectByPointCount(WORD(std::min(count, 0xFFFF)), objects);
  RefreshOverlay();
}

// The array does not own its terrains, and the cast reads each object, so every entry must still
// exist whenever the overlay is drawn.
void CCourseViewCamera::DrawPointCountObjects(CDC* dc) {
  const CObArray& objects = m_landTools.pointCountObjects;
  for (int k = 0; k < objects.GetSize(); ++k)
    if (auto* terrain = dynamic_cast<CTerrain*>(objects.GetAt(k))) DrawPolygonOutline(dc, terrain->GetOutline(), RGB(255, 0, 0));
}
