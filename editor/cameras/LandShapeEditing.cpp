// The plan view's editing of floating land shapes (counting, select all, delete, duplicate,
// rotation, the land-shape menu commands) and the terrain menu's commands that turn terrain
// objects back into floating shapes or delete them, each an undo step.
#include <memory>
#include <vector>

#include "base/geometry/GeometryHelpers.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/FeatureDialogsHost.h"
#include "editor/view/ViewDocument.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/COwningObArray.h"
#include "model/undo/ShapeUndo.h"
#include "model/undo/TerrainActions.h"
#include "model/undo/TerrainUndo.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Collections.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr int kFineResolution = 401;
constexpr int kMinimumPoints = 3;
constexpr UINT kIdsTooFewPoints = 59104;
constexpr UINT kIdsTooManyPoints = 59097;

int CountSelectedPoints(const CShapeBase& shape) {
  int n = 0;
  for (int k = 0; k < shape.GetSize(); ++k)
    if (shape[k].IsSelected()) ++n;
  return n;
}

CRect GroundRectOf(const CTerrain& terrain) {
  CFloatRect bounds = terrain.GetOutline().GetBoundingRect();
  return bounds.GetCRect();
}

// The terrain object's rectangle with half its size again on every side: what a delete
// changes of the parent's surface.
CRect GrownGroundRectOf(const CTerrain& terrain) {
  CRect rect = GroundRectOf(terrain);
  rect.InflateRect(rect.Width() / 2, rect.Height() / 2);
  return rect;
}

// The floating copy of one of the shapes a terrain object was made from: the object's
// texture, all points selected.
template <class Shape>
Shape FloatingCopy(const Shape& source, const CTerrain& terrain) {
  Shape copy(source);
  copy.SetTexture(terrain.GetTextureLibrary(), terrain.GetTextureIndex());
  copy.SelectAllPoints();
  copy.DropCurve();
  return copy;
}
CAreaShape FloatingLandShape(const CTerrain& terrain) { return FloatingCopy(terrain.GetLandShape(), terrain); }
CPathShape FloatingPathShape(const CTerrain& terrain) { return FloatingCopy(terrain.GetPathShape(), terrain); }

long TotalVertexCount(const CObArray& terrains) {
  long total = 0;
  for (int k = 0; k < terrains.GetSize(); ++k) total += static_cast<CTerrain*>(terrains[k])->GetVertexCount();
  return total;
}

// The application's idle pass (command states, the timed backup) once an edit is whole.
void RunIdleOnce() {
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
}

}  // namespace

// ---- counting and selecting ----

int CCourseViewCamera::CountSelectedLandShapes() {
  CLandShapeArray* shapes = LandShapes();
  int n = 0;
  if (shapes)
    for (int k = 0; k < shapes->GetSize(); ++k)
      if ((*shapes)[k].AllPointsSelected()) ++n;
  return n;
}

int CCourseViewCamera::GetLandShapeCount() {
  CLandShapeArray* shapes = LandShapes();
  return shapes ? shapes->GetSize() : 0;
}

CAreaShape* CCourseViewCamera::GetLandShape(int index) {
  CLandShapeArray* shapes = LandShapes();
  return shapes && index >= 0 && index < shapes->GetSize() ? &(*shapes)[index] : nullptr;
}

void CCourseViewCamera::GetSelectedLandShapeIndices(CWordArray& indices) {
  indices.RemoveAll();
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return;
  for (int k = 0; k < shapes->GetSize() && k <= 0xFFFF; ++k)
    if ((*shapes)[k].HasSelectedPoints()) indices.Add(static_cast<WORD>(k));
}

bool CCourseViewCamera::SelectTerrainAt(const CPoint& point) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!root) return false;
  const TerrainVertex ground = ScreenToWorld(point, true);
  CTerrain* found = root->FindTerrainAt(ground.x, ground.y, ground.z);
  if (!found) return false;
  m_pDocument->ChooseTerrain(found);
  RunIdleOnce();
  return true;
}

void CCourseViewCamera::SelectAllLandShapes(bool bRefresh) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return;
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].SelectAllPoints()) any = true;
  if (any && bRefresh) RefreshOverlay();
}

// ---- delete and duplicate of the selection ----

bool CCourseViewCamera::DeleteSelectedLandShapePoints(COwningObArray* record, bool& asked, bool& answeredOk) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes || !record) return false;
  auto undo = std::make_unique<CLandShapesUndo>(shapes, this);
  bool changed = false;
  for (int k = shapes->GetSize() - 1; k >= 0; --k) {
    CAreaShape& shape = (*shapes)[k];
    const int selected = CountSelectedPoints(shape);
    if (selected == 0) continue;
    const int remaining = shape.GetSize() - selected;
    if (remaining > 0 && remaining < kMinimumPoints) {
      if (!asked) {
        answeredOk = AfxMessageBox(kIdsTooFewPoints, MB_OKCANCEL) == IDOK;
        asked = true;
      }
      if (answeredOk) {
        shapes->RemoveAt(k);
        changed = true;
      }
      continue;
    }
    for (int i = shape.GetSize() - 1; i >= 0; --i)
      if (shape[i].IsSelected()) shape.DeletePoint(i);
    changed = true;
    if (shape.GetSize() == 0) shapes->RemoveAt(k);
  }
  if (!changed) return false;
  record->Add(undo.release());
  return true;
}

bool CCourseViewCamera::DuplicateSelectedLandShapes() {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes || !m_pDocument) return false;
  auto undo = std::make_unique<CLandShapesUndo>(shapes, this);
  const D3DVECTOR offset = DuplicateOffset();
  bool any = false;
  for (int k = shapes->GetSize() - 1; k >= 0; --k) {
    CAreaShape& shape = (*shapes)[k];
    if (shape.AllPointsSelected()) {
      CAreaShape copy(shape);
      copy.SelectAllPoints();
      copy.MoveSelectedPoints(offset);
      copy.DeselectAllPoints();
      copy.DropCurve();
      shapes->InsertOrdered(copy);
      any = true;
    } else if (shape.DuplicateSelectedPoints()) {
      any = true;
    }
  }
  if (any) m_pDocument->PushUndo(undo.release());
  return any;
}

// ---- rotation ----

bool CCourseViewCamera::BeginLandShapeRotate(const CPoint& point, const CPoint& centre) {
  m_fLastRotation = PointAngleDegrees(centre, point);
  // Coarse while turning, so that the drawing keeps up with the mouse.
  if (CLandShapeArray* shapes = LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k) (*shapes)[k].SetResolution(CSplineShape::kDefaultResolution);
  // With nothing to turn no undo record is added, so a turn of nothing keeps the last step.
  return HasSelectedLandShapes();
}

bool CCourseViewCamera::RotateLandShapesTo(float angle) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  const float delta = angle - m_fLastRotation;
  const D3DVECTOR centre = RotationCentreOnGround();
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].RotateSelectedPoints(centre, delta)) any = true;
  return any;
}

bool CCourseViewCamera::EndLandShapeRotate(const CPoint&, const CPoint&) {
  if (CLandShapeArray* shapes = LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k) {
      (*shapes)[k].SetResolution(kFineResolution);
      (*shapes)[k].DropCurve();
    }
  return false;
}

// ---- the land-shape menu's record ----

// The land shape that the land-shape menu's record names, when it still names one; the
// record is used up.
CAreaShape* CEditCamera::TakeContextLandShape() {
  CLandShapeArray* shapes = LandShapes();
  const ShapeContext record = m_ShapeContext;
  m_ShapeContext = ShapeContext();
  if (!shapes || record.kind != kShapeContextShape || record.shape < 0 || record.shape >= shapes->GetSize())
    return nullptr;
  return &(*shapes)[record.shape];
}

void CEditCamera::ClearTerrainContext() {
  m_ptContextTerrain = CPoint(0, 0);
  m_pContextTerrain = nullptr;
}

// ---- picking terrain objects up ----

bool CCourseViewCamera::PickUpLandTerrain(CTerrain* terrain, bool bRemove, bool bRefresh) {
  CLandShapeArray* shapes = LandShapes();
  if (!terrain || !terrain->GetParent() || !shapes || !m_pDocument) return false;
  if (terrain->GetLandShape().GetSize() == 0) return false;
  const CAreaShape copy = FloatingLandShape(*terrain);
  auto action = std::make_unique<CTerrainInsertAction>(m_pDocument, this);
  if (!bRemove) {
    action->AddItem(DWORD(shapes->InsertOrdered(copy)), 0, 0);
  } else {
    CTerrain* parent = terrain->GetParent();
    const CRect rect = GroundRectOf(*terrain);
    if (!CheckPointLimit(long(parent->GetVertexCount()) + terrain->GetVertexCount(), kIdsTooManyPoints)) return false;
    // The object's inner points go back to the parent, so that dropping the shape again (the
    // undo) gives the ground back as it was.
    if (!parent->RemoveTerrain(terrain, TRUE, TRUE, g_pTerrainEditProgress)) return false;
    std::unique_ptr<CTerrain> removed(terrain);
    action->AddItem(DWORD(shapes->InsertOrdered(copy)), 1, 0);
    m_pDocument->ClearTerrainSelection();
    m_pDocument->RedrawCameras(&rect, 0, false);
  }
  m_pDocument->PushUndo(action.release());
  MarkModified();
  m_bShowLandShapes = 1;
  if (bRefresh) RefreshOverlay();
  // Not earlier: the idle pass may save a backup copy, which must see the whole edit.
  RunIdleOnce();
  return true;
}

bool CCourseViewCamera::PickUpLandTerrainWithChildren(CTerrain* terrain) {
  CLandShapeArray* shapes = LandShapes();
  CPathShapeArray* paths = m_pDocument ? m_pDocument->GetPathShapes() : nullptr;
  if (!terrain || !terrain->GetParent() || !shapes || !paths) return false;
  if (terrain->GetLandShape().GetSize() == 0) return false;
  CTerrain* parent = terrain->GetParent();
  CObArray collected;
  terrain->CollectTerrains(collected);
  if (!CheckPointLimit(TotalVertexCount(collected) + parent->GetVertexCount(), kIdsTooManyPoints)) return false;
  // The shapes are copied before the objects go.
  const CAreaShape own = FloatingLandShape(*terrain);
  std::vector<CAreaShape> lands;
  std::vector<CPathShape> pathShapes;
  std::vector<bool> isPath;
  for (int k = 1; k < collected.GetSize(); ++k) {
    const CTerrain& child = *static_cast<CTerrain*>(collected[k]);
    if (child.GetLandShape().GetSize() > 0) {
      lands.push_back(FloatingLandShape(child));
      isPath.push_back(false);
    } else if (child.GetPathShape().GetSize() > 0) {
      pathShapes.push_back(child.GetPathShape());
      isPath.push_back(true);
    }
  }
  const CRect rect = GroundRectOf(*terrain);
  if (!parent->RemoveTerrain(terrain, FALSE, TRUE, g_pTerrainEditProgress)) return false;
  std::unique_ptr<CTerrain> removed(terrain);
  auto action = std::make_unique<CTerrainInsertAction>(m_pDocument, this);
  action->AddItem(DWORD(shapes->InsertOrdered(own)), 1, 0);
  size_t land = 0, path = 0;
  for (const bool p : isPath) {
    if (p)
      action->AddItem(DWORD(paths->Add(pathShapes[path++])), 1, 1);
    else
      action->AddItem(DWORD(shapes->InsertOrdered(lands[land++])), 1, 0);
  }
  m_pDocument->ClearTerrainSelection();
  m_pDocument->PushUndo(action.release());
  MarkModified();
  m_pDocument->RedrawCameras(&rect, 0, false);
  m_bShowLandShapes = 1;
  if (!pathShapes.empty()) m_bShowPaths = 1;
  RefreshOverlay();
  RunIdleOnce();
  return true;
}

// ---- the terrain menu's commands ----

CTerrain* CEditCamera::ContextTerrain() {
  CTerrain* wanted = m_pContextTerrain;
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!wanted || !root) return nullptr;
  // The object must still be part of the course: the menu may have outlived it.
  CObArray all;
  root->CollectTerrains(all);
  for (int k = 0; k < all.GetSize(); ++k)
    if (all[k] == wanted) return wanted;
  return nullptr;
}

bool CCourseViewCamera::DeleteContextTerrain() { return DeleteContextTerrainObject(false, false); }

bool CCourseViewCamera::DeleteContextTerrainWithChildren() { return DeleteContextTerrainObject(true, false); }

bool CCourseViewCamera::DeleteContextTerrainObject(bool withChildren, bool fromPath) {
  CTerrain* terrain = ContextTerrain();
  if (!terrain || !terrain->GetParent()) {
    ClearTerrainContext();
    return false;
  }
  // An object not made from the kind asked for is left to the other kind, which reads the
  // record.
  if ((fromPath ? terrain->GetPathShape().GetSize() : terrain->GetLandShape().GetSize()) == 0) return false;
  ClearTerrainContext();
  CTerrain* parent = terrain->GetParent();
  CObArray collected;
  if (withChildren)
    terrain->CollectTerrains(collected);
  else
    collected.Add(terrain);
  // One record per object, each rebuilt from its shape when undone.
  auto record = std::make_unique<COwningObArray>();
  for (int k = 0; k < collected.GetSize(); ++k) {
    const CTerrain& object = *static_cast<CTerrain*>(collected[k]);
    if (object.GetLandShape().GetSize() > 0)
      record->Add(new CTerrainPickUpUndo(m_pDocument, this, FloatingLandShape(object)));
    else if (object.GetPathShape().GetSize() > 0)
      record->Add(new CTerrainPickUpUndo(m_pDocument, this, FloatingPathShape(object)));
    else
      return true;  // an object that could not be rebuilt: nothing is deleted
  }
  if (!CheckPointLimit(TotalVertexCount(collected) + parent->GetVertexCount(), kIdsTooManyPoints)) return true;
  const CRect rect = GrownGroundRectOf(*terrain);
  // The undo step is kept only for an object that really left.
  if (!parent->RemoveTerrain(terrain, withChildren ? FALSE : TRUE, TRUE, g_pTerrainEditProgress)) return true;
  delete terrain;
  m_pDocument->ClearTerrainSelection();
  if (withChildren) {
    PushCompound(record.release());
  } else {
    CUndoAction* action = record->GetAt(0);
    record->RemoveAll();
    m_pDocument->PushUndo(action);
  }
  MarkModified();
  m_pDocument->RedrawCameras(&rect, 0, false);
  return true;
}

void CCourseViewCamera::PickUpContextTerrain() {
  CTerrain* terrain = ContextTerrain();
  ClearTerrainContext();
  if (!PickUpLandTerrain(terrain, true, true)) PickUpPathTerrain(terrain, true);
}

void CCourseViewCamera::DuplicateContextTerrain() {
  CTerrain* terrain = ContextTerrain();
  ClearTerrainContext();
  if (!PickUpLandTerrain(terrain, false, true)) PickUpPathTerrain(terrain, false);
}

void CCourseViewCamera::PickUpContextTerrainWithChildren() {
  CTerrain* terrain = ContextTerrain();
  ClearTerrainContext();
  if (!PickUpLandTerrainWithChildren(terrain)) PickUpPathTerrainWithChildren(terrain);
}

// ---- the properties dialogs of the menus' shape and object ----

void CEditCamera::EditLandShapeProperties() {
  const int index = m_ShapeContext.shape;
  if (TakeContextLandShape()) EditLandShapeTexture(*this, index);
}

void CEditCamera::EditContextTerrainProperties() {
  CTerrain* terrain = ContextTerrain();
  ClearTerrainContext();
  if (terrain) EditTerrainTexture(*this, terrain);
}
