// The edit camera's right-click menus (placed objects, floating land shapes and their control
// points, terrain objects), the commands of those menus and Auto Focus Camera.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "base/geometry/CFloatRect.h"
#include "base/utils/MatrixHelpers.h"
#include "editor/cameras/EditCamera.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "model/undo/ShapeUndo.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"

namespace {
constexpr UINT kIdrPopups = 130;
constexpr UINT kIdsTooFewPoints = 59104;
constexpr UINT kIdsUndoNotRecorded = 59236;
// The land-shape copy lands this far up and to the left of its source (pixels).
constexpr int kDuplicateFrom = 50, kDuplicateTo = 40;
}  // namespace

// Returns true once the menu has been put up, whatever the user does with it. TrackPopupMenu is
// called without TPM_RETURNCMD, so a choice reaches the main window as a command message and not
// this caller. Callers therefore store what was clicked in members before they come here.
bool CEditCamera::ShowPopupMenu(int index, const CPoint& point) {
  CMenu menu;
  if (!menu.Attach(::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(kIdrPopups)))) return false;
  CMenu* popup = menu.GetSubMenu(index);
  if (!popup) return false;
  // The manager gets the click in pane coordinates; only the copy below is turned into screen
  // coordinates for the menu.
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetContextClick(point);
  CPoint screen = point;
  CRenderCamera::ClientToScreen(screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
  return true;
}

CLibObject* CEditCamera::ObjectAt(const CPoint& point) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  D3DVECTOR ground;
  if (!root || !ScreenToGround(point, &ground)) return nullptr;
  return root->FindObjectAt(ground);
}

// Tries objects first, then land shapes, then terrain. Each step that shows no menu falls through
// to the next, and a kind that is not drawn is skipped.
bool CEditCamera::ShowContextMenu(const CPoint& point) {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetContextCamera(this);
  CObjectManager* objects = GetDrawObjects() ? Objects() : nullptr;
  if (CLibObject* hit = objects ? ObjectAt(point) : nullptr) {
    // The object menu acts on one kind at a time: a structure alone, or the plain objects.
    const CLibObjectInfo* info = hit->GetObjectInfo();
    const bool structure = info && info->m_nKind == CLibObjectInfo::kStructure;
    // A click on a selected object keeps as much of the selection as one menu can serve. With
    // three plain objects and one structure selected, a click on a plain one drops just the
    // structure, while a click on the structure leaves it alone selected. A click on an unselected
    // object starts a new selection.
    if (objects->IsSelected(hit)) {
      if (structure) {
        objects->ClearSelection();
        objects->SelectAt(point, this, FALSE);
      } else {
        objects->DeselectKind(CLibObjectInfo::kStructure);
      }
    } else {
      objects->ClearSelection();
      objects->SelectAt(point, this, FALSE);
    }
    // The flag is down just while DeselectAll runs, because the object selection prepared above
    // must still stand when the object menu opens. It is then set to 1, not back to an earlier
    // value.
    m_bGateObjects = 0;
    const bool changed = DeselectAll();
    m_bGateObjects = 1;
    if (changed) RefreshOverlay();
    if (objects->ShowContextMenu(point, this)) return true;
  }
  if (m_bShowLandShapes && ShowLandShapeMenu(point)) return true;
  return m_bShowTerrainObjects && ShowTerrainMenu(point);
}

// The old selection is dropped even when no shape is hit, so a terrain menu that follows starts
// without it. Shapes are tried in array order, and for each one its control points come before its
// area. The area of shape 0 thus wins over a control point of shape 1 at the same place.
bool CEditCamera::ShowLandShapeMenu(const CPoint& point) {
  DeselectAll();
  SelectLandShapeAt(point);
  RefreshOverlay();
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  const TerrainVertex ground = ScreenToWorld(point, true);
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    const int handle = shape.FindPointAt(point, this);
    if (handle >= 0) {
      // The record has to be filled before the menu opens, since the menu commands find their
      // shape through ContextLandShape and get no arguments.
      m_ShapeContext = {kShapeContextPoint, k, handle};
      return ShowPopupMenu(kLayoutHandlePopup, point);
    }
    if (shape.ContainsPoint(D3DVECTOR(ground.x, ground.y, ground.z))) {
      m_ShapeContext = {kShapeContextShape, k, 0};
      return ShowPopupMenu(kLayoutPopup, point);
    }
  }
  return false;
}

bool CEditCamera::ShowTerrainMenu(const CPoint& point) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  D3DVECTOR ground;
  if (!root || !ScreenToGround(point, &ground)) return false;
  CTerrain* terrain = root->FindTerrainAt(ground.x, ground.y, ground.z);
  if (!terrain) return false;
  // Both the click and the object are kept: the commands act on the pointer, while
  // IsChildTerrainAtPoint looks the ground up again from the point.
  m_ptContextTerrain = point;
  m_pContextTerrain = terrain;
  return ShowPopupMenu(kTerrainPopup, point);
}

// ---- undo ----

void CEditCamera::ReportUndoFailure() {
  CString text;
  GetString(kIdsUndoNotRecorded, text);
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(LPCSTR(text)));
  ++m_nUndoFailures;
}

// The caller gives the action away and must not use it afterwards; without a document it is
// deleted here. The menu commands ignore the result, so an edit goes ahead even if its undo step
// could not be recorded.
bool CEditCamera::PushUndoReported(CUndoAction* action) {
  if (!action) return false;
  CUndoStack* stack = m_pDocument ? m_pDocument->GetUndoStack() : nullptr;
  if (!stack) {
    if (m_pDocument)
      m_pDocument->PushUndo(action);
    else
      delete action;
    return m_pDocument != nullptr;
  }
  return PushReported([&] { stack->Push(action); });
}

// ---- land-shape menu commands ----

CAreaShape* CEditCamera::ContextLandShape(int kind) {
  // The returned pointer leads into the array, so it holds just until shapes are added or removed.
  CLandShapeArray* shapes = LandShapes();
  // The record may be stale when the shapes changed since the menu opened.
  if (!shapes || m_ShapeContext.kind != kind || m_ShapeContext.shape < 0 || m_ShapeContext.shape >= shapes->GetSize())
    return nullptr;
  CAreaShape* shape = &(*shapes)[m_ShapeContext.shape];
  if (kind == kShapeContextPoint && (m_ShapeContext.point < 0 || m_ShapeContext.point >= shape->GetSize())) return nullptr;
  return shape;
}

void CEditCamera::DeleteLandShape() {
  if (!ContextLandShape(kShapeContextShape)) return;
  CLandShapeArray* shapes = LandShapes();
  // The undo action is built while the array still holds the shape; built after RemoveAt, it would
  // have nothing to bring back. The record is cleared afterwards because its index would now name
  // the next shape: with shape 2 of 5 gone, index 2 is the former shape 3.
  PushUndoReported(new CLandShapesUndo(shapes, this));
  shapes->RemoveAt(m_ShapeContext.shape);
  m_ShapeContext = {};
  RefreshOverlay();
  MarkModified();
}

void CEditCamera::DuplicateLandShape() {
  CAreaShape* source = ContextLandShape(kShapeContextShape);
  if (!source) return;
  CLandShapeArray* shapes = LandShapes();
  CAreaShape copy(*source);
  // MoveSelectedPoints shifts selected points alone, so the whole copy is selected first. It stays
  // selected in the array, ready to be dragged.
  copy.SelectAllPoints();
  D3DVECTOR offset;
  // The target comes before the start in this call: from (50, 50) to (40, 40) is 10 pixels left
  // and 10 up, turned into a ground distance at the current zoom. The height part is dropped to
  // keep the move level.
  ScreenDeltaToWorld(offset, kDuplicateTo, kDuplicateTo, kDuplicateFrom, kDuplicateFrom);
  offset.y = 0.0f;
  copy.MoveSelectedPoints(offset);
  PushUndoReported(new CLandShapesUndo(shapes, this));
  // Add may move the array's storage, which would leave the source pointer dangling. The source is
  // therefore reached again by its index to deselect it.
  shapes->Add(copy);
  (*shapes)[m_ShapeContext.shape].DeselectAllPoints();
  RefreshOverlay();
  MarkModified();
}

void CEditCamera::DeleteLandShapePoint() {
  CAreaShape* shape = ContextLandShape(kShapeContextPoint);
  if (!shape) return;
  CLandShapeArray* shapes = LandShapes();
  // Four points is the least from which one can go, as three remain. At exactly three the user is
  // asked, and OK removes the whole shape.
  if (shape->GetSize() >= 4) {
    PushUndoReported(new CLandShapesUndo(shapes, this));
    shape->DeletePoint(m_ShapeContext.point);
  } else if (AfxMessageBox(kIdsTooFewPoints, MB_OKCANCEL) == IDOK) {
    // Below three points it is no land shape: the whole shape goes.
    PushUndoReported(new CLandShapesUndo(shapes, this));
    shapes->RemoveAt(m_ShapeContext.shape);
  }
  m_ShapeContext = {};
  RefreshOverlay();
  MarkModified();
}

void CEditCamera::DuplicateLandShapePoint() {
  CAreaShape* shape = ContextLandShape(kShapeContextPoint);
  if (!shape) return;
  PushUndoReported(new CLandShapesUndo(LandShapes(), this));
  shape->InsertPointBefore(m_ShapeContext.point);
  RefreshOverlay();
  MarkModified();
}

// ---- terrain menu commands ----

void CEditCamera::UseContextTerrainAsShape() {
  if (!m_pContextTerrain) return;
  CTerrain* terrain = m_pContextTerrain;
  UseTerrainAsShape(terrain);
  ClearTerrainContext();
}

bool CEditCamera::UseTerrainAsShape(CTerrain* terrain) {
  // The root terrain is the course itself, not a shape (its command is disabled too).
  if (!terrain || !terrain->GetParent() || !m_pDocument) return false;
  // The copy takes the texture the terrain object has now, which need not be the one stored with
  // its shape.
  const GUID library = terrain->GetTextureLibrary();
  const WORD texture = terrain->GetTextureIndex();
  CLandShapeArray* shapes = LandShapes();
  CPathShapeArray* paths = m_pDocument->GetPathShapes();
  // A land outline is preferred; the path is used when there is no outline with points. The
  // terrain object itself stays as it is, and the matching display flag is switched on so that the
  // new shape can be seen.
  if (terrain->GetLandShape().GetSize() > 0 && shapes) {
    CAreaShape copy(terrain->GetLandShape());
    copy.SetTexture(library, texture);
    copy.SelectAllPoints();
    PushUndoReported(new CLandShapesUndo(shapes, this));
    shapes->Add(copy);
    MarkModified();
    m_bShowLandShapes = 1;
  } else if (terrain->GetPathShape().GetSize() > 0 && paths) {
    CPathShape copy(terrain->GetPathShape());
    copy.SetTexture(library, texture);
    copy.SelectAllPoints();
    PushUndoReported(new CPathShapesUndo(paths, this));
    paths->Add(copy);
    MarkModified();
    m_bShowPaths = 1;
  } else {
    return false;
  }
  RefreshOverlay();
  return true;
}

void CEditCamera::OptimizeContextTerrain() {
  // The pointer is taken out before the record is cleared, so the record is gone even when the
  // command stops early.
  CTerrain* terrain = m_pContextTerrain;
  ClearTerrainContext();
  CEditorCameraManager* manager = GetEditorManager();
  if (!terrain || !manager) return;
  // The earlier edit state is kept and put back at the end, with the cursor updated on both
  // changes. An early return added in between would leave the editor busy.
  const int state = manager->GetEditState();
  manager->SetEditState(CEditorCameraManager::kEditBusy);
  UpdateCursor();
  if (terrain->OptimizeDetail() && m_pDocument) {
    CFloatRect outline = terrain->GetOutline().GetBoundingRect();
    const CRect bounds = outline.GetCRect();
    m_pDocument->RedrawCameras(&bounds, 0, false);
  }
  manager->SetEditState(state);
  UpdateCursor();
}

bool CEditCamera::IsChildTerrainAtPoint() {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!root) return false;
  CPoint point = m_ptContextTerrain;
  // A recorded click is already in pane coordinates. The mouse position is not: it goes from
  // screen to main view, then from main view to pane, in that order.
  if (!m_pContextTerrain) {
    // Without a record the menu is not up: the commands follow the mouse.
    ::GetCursorPos(&point);
    if (CWnd* view = GetMainViewWindow()) view->ScreenToClient(&point);
    DisplayToCamera(point);
  }
  D3DVECTOR ground;
  if (!ScreenToGround(point, &ground)) return false;
  CTerrain* terrain = root->FindTerrainAt(ground.x, ground.y, ground.z);
  return terrain && terrain->GetParent();
}

// ---- Auto Focus Camera ----

void CEditCamera::FocusCameraOnSelection() {
  // The rectangle starts empty and grows with each selected item. With nothing selected it stays
  // empty, and FocusCameraOnRect leaves the camera alone. One selected control point is enough to
  // bring in the bounds of its whole land shape.
  CFloatRect rect;
  rect.SetEmpty();
  if (CObjectManager* objects = Objects())
    if (objects->GetSelection().GetSize() > 0) rect.Extend(objects->GetSelectionRect());
  if (CLandShapeArray* shapes = LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k)
      if ((*shapes)[k].HasSelectedPoints()) rect.Extend((*shapes)[k].GetBounds());
  FocusCameraOnRect(rect);
}

void CEditCamera::FocusCameraOnRect(const CFloatRect& rect) {
  // A single point or a straight line has nothing to frame.
  if (rect.IsEmpty() || rect.IsDegenerate()) return;
  const float width = rect.GetWidth(), depth = rect.GetDepth();
  const float cx = rect.GetMinX() + width * 0.5f;
  const float cz = std::min(rect.GetZMin(), rect.GetZMax()) + depth * 0.5f;
  CEditorCameraManager* manager = GetEditorManager();
  CPerspectiveViewCamera* perspective = manager ? manager->GetPerspectiveCamera() : nullptr;
  if (!perspective) return;
  D3DVECTOR position, direction;
  perspective->GetCameraPosition(position);
  perspective->GetCameraDirection(direction);
  const float dx = cx - position.x, dz = cz - position.z;
  // A camera right over the centre keeps its heading: there is no way to look from it.
  if (dx != 0.0f || dz != 0.0f) perspective->SetCameraDirection(dx, 0.0f, dz);
  // The angle is an eighth of pi, 22.5 degrees, with a tangent of about 0.414. For an area of 1000
  // by 600 this gives (300 + 1000) * 0.5 / 0.414, about 1569. Small areas are held at 240, so the
  // camera never ends up closer than that.
  const float big = std::max(width, depth), small = std::min(width, depth);
  const float distance = std::max((small * 0.5f + big) * 0.5f / std::tan(0.39269908f), 240.0f);
  const float ground = std::sqrt(dx * dx + dz * dz);
  // The step runs along the line to the centre and leaves the camera at the wanted distance. From
  // 5000 away with a distance of 1569 it moves 3431 forward; when the camera is too near, the step
  // is negative and it backs off.
  VectorC step(ground - distance, 0.0f, 0.0f);
  step.RotateY(-std::atan2(dz, dx));
  perspective->SetCameraPosition(position.x + step.x, position.y, position.z + step.z);
  // Elevation grows with distance: 120 at the minimum of 240, about 369 at 1569, and the cap of
  // 1200 from a distance of 6000 on.
  perspective->SetElevation(std::min((distance - 240.0f) * 0.1875f + 120.0f, 1200.0f));
  RefreshOverlay();
  if (m_pDocument) m_pDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
}
