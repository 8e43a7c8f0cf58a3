/*
 * Turns mouse input into selecting, dragging and drawing of land shapes and placed objects, and
 * paints the overlay that shows them. The tool mode, edit state and shape kind live in the camera
 * manager; the pane itself keeps the clicks of the shape being drawn, the press and current mouse
 * points, and the drag flags. A press on an item selects it, switches to the move tool and pushes
 * an undo record; moves then shift the selection from the last mouse point, and the release
 * rebuilds the curves. Freehand clicks gather in a polyline until closing it hands them to
 * FinishShape. The undo record has to be made before the shapes change.
 */
#include "editor/cameras/EditCamera.h"

#include <cfloat>
#include <functional>
#include <memory>

#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "model/objects/CObjectManager.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "model/undo/COwningObArray.h"
#include "model/undo/CUndoStack.h"
#include "model/undo/ShapeUndo.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/Cursors.h"

namespace {
// Land shapes are drawn finely while nothing moves, coarsely during a drag or rotation.
constexpr int kFineResolution = 401;
constexpr int kCoarseResolution = 41;
// A freehand shape closes on a click this close to its first point.
constexpr int kCloseDistance = 3;
}  // namespace

// Answers false and leaves the cursor as it was when there is no application object or the
// resource does not load.
bool CEditCamera::SetResourceCursor(UINT resource) {
  CWinApp* app = AfxGetApp();
  HCURSOR cursor = app ? app->LoadCursor(resource) : nullptr;
  if (!cursor) return false;
  ::SetCursor(cursor);
  return true;
}

CEditCamera::CEditCamera(CDisplay& display, unsigned short type, DWORD styles, CCameraManager* manager,
                         CViewDocument* document, float viewRoll)
    : CRenderCamera(display, type, styles, manager, document, viewRoll) {
  m_SelectionPens[0].CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  m_SelectionPens[1].CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
}

// During a hand scroll DrawOffset stands in for the whole overlay layer. False means there is no
// rendered picture yet to draw over.
bool CEditCamera::OnDraw() {
  if (!IsImageRendered()) return false;
  if (IsHandScrolling())
    DrawOffset(m_nScrollDx, m_nScrollDy);
  else
    DrawOverlayLayer();
  return true;
}

// Going through the manager lets the other panes follow a change made in this one; a pane without
// a manager redraws just its own overlay.
void CEditCamera::RefreshOverlay() {
  if (CEditorCameraManager* manager = GetEditorManager())
    manager->RefreshOverlays();
  else
    DrawOverlayLayer();
}

// Paints from the bottom up: land shapes, object selection, the unfinished freehand line, the
// derived view's overlays and the rubber band, so each lies over those before it. BeginOverlay and
// EndOverlay form a pair, and EndOverlay is skipped when no device context was given.
void CEditCamera::DrawOverlayLayer() {
  CDC* dc = BeginOverlay();
  if (!dc) return;
  if (m_bShowLandShapes) DrawLandShapes(dc);
  if (GetDrawObjects())
    if (CObjectManager* objects = Objects()) objects->DrawSelection(this, dc);
  if (ToolMode() == CEditorCameraManager::kToolFreehand && m_Polyline.GetSize() > 0) {
    // The camera may have moved since the last click, so the points are brought up to date before
    // the line is drawn through them and on to the mouse.
    FollowClicks();
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&white);
    dc->MoveTo(m_Polyline[0]);
    for (int k = 1; k < m_Polyline.GetSize(); ++k) dc->LineTo(m_Polyline[k]);
    dc->LineTo(m_ptCurrent);
    // The white pen is destroyed at the end of this block, and GDI needs it out of the device
    // context before then.
    dc->SelectObject(old);
  }
  DrawOverlays(dc);
  if (m_bRubberBandShown) {
    // A copy is converted, so the stored band keeps its own coordinates for the next redraw.
    CRect band = m_rcRubberBand;
    DisplayRectToCamera(band);
    dc->DrawFocusRect(&band);
  }
  EndOverlay(dc);
}

// ---- tool state ----

int CEditCamera::ToolMode() const {
  // The three readers below answer 0 for a pane without a manager, and the two setters then do
  // nothing.
  const CEditorCameraManager* manager = GetEditorManager();
  return manager ? manager->GetToolMode() : 0;
}
int CEditCamera::EditState() const {
  const CEditorCameraManager* manager = GetEditorManager();
  return manager ? manager->GetEditState() : 0;
}
int CEditCamera::ShapeKind() const {
  const CEditorCameraManager* manager = GetEditorManager();
  return manager ? manager->GetShapeKind() : 0;
}
void CEditCamera::SetMode(int mode) {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetToolMode(mode);
}
void CEditCamera::SetKind(int kind) {
  if (CEditorCameraManager* manager = GetEditorManager()) manager->SetShapeKind(kind);
}

// Gestures end first, while the old tool mode still stands. Leaving freehand drops the clicks and
// the shape kind; choosing freehand again keeps both.
void CEditCamera::SetToolMode(int mode) {
  EndGestures();
  if (mode != CEditorCameraManager::kToolFreehand) {
    DropShapeInProgress();
    SetKind(CEditorCameraManager::kShapeNone);
  }
  SetMode(mode);
  UpdateCursor();
}

void CEditCamera::BeginShape(int kind) {
  // A new shape starts from its own first click, whatever was being drawn before.
  EndGestures();
  // SetMode is called directly below, not SetToolMode, which keeps the clicks when the new tool is
  // freehand; they therefore have to be dropped here.
  DropShapeInProgress();
  SetMode(CEditorCameraManager::kToolFreehand);
  UpdateCursor();
  SetKind(kind);
  // The course bounds are shown while a perimeter is drawn; ClearPolyline switches them off again.
  if (kind == CEditorCameraManager::kShapePerimeter) {
    m_bShowCourseBounds = 1;
    RefreshOverlay();
  }
}

// Goes back to the select tool whatever was under way. A running drag is finished where the mouse
// was last seen, not undone, while the clicks of an unfinished shape are thrown away.
void CEditCamera::CancelTool() {
  EndGestures();
  SetKind(CEditorCameraManager::kShapeNone);
  SetMode(CEditorCameraManager::kToolSelect);
  UpdateCursor();
  ForgetClicks(true);
  // The clicks held the mouse between them; without them it goes back.
  GiveCapture();
  RefreshOverlay();
}

void CEditCamera::DropShapeInProgress() {
  // Without clicks no shape holds the mouse, so the capture stays with whoever has it and nothing
  // is redrawn.
  if (m_Polyline.GetSize() == 0) return;
  // Another tool takes the clicks, the rubber line and the mouse they held with it.
  ForgetClicks(true);
  GiveCapture();
  RefreshOverlay();
}

// Can be called repeatedly: the capture is set only when another holder, or nobody, has it.
// GiveCapture likewise releases only this pane's own capture, never one that another pane took.
void CEditCamera::TakeCapture() {
  if (CCameraManager* manager = m_pManager)
    if (manager->GetCapture() != this) manager->SetCapture(this);
}
void CEditCamera::GiveCapture() {
  if (CCameraManager* manager = m_pManager)
    if (manager->GetCapture() == this) manager->ReleaseCapture();
}

CLandShapeArray* CEditCamera::LandShapes() { return m_pDocument ? m_pDocument->GetLandShapes() : nullptr; }

CObjectManager* CEditCamera::Objects() { return GetObjectManager(); }

void CEditCamera::MarkModified() {
  if (m_pDocument) m_pDocument->SetModifiedFlag(TRUE);
}

// Takes ownership of the record in every case. A null or empty record, or a document without an
// undo stack, gives false, and the record is deleted here. True means the step is on the stack,
// which EndDrag relies on when it discards the last one.
bool CEditCamera::PushCompound(COwningObArray* record) {
  std::unique_ptr<COwningObArray> owned(record);
  if (!owned || owned->GetSize() == 0) return false;
  CUndoStack* stack = m_pDocument ? m_pDocument->GetUndoStack() : nullptr;
  if (!stack) return false;
  // The stack owns the record from here, whether the push worked or not.
  COwningObArray* handed = owned.release();
  return PushReported([&] { stack->PushCompound(handed); });
}

bool CEditCamera::PushReported(const std::function<void()>& push) {
  // The stack frees what it could not keep; the edit goes on without its undo step.
  try {
    push();
  } catch (CException* e) {
    // MFC exceptions are thrown as pointers and have to be released with Delete by whoever catches
    // them.
    e->Delete();
    ReportUndoFailure();
    return false;
  } catch (...) {
    ReportUndoFailure();
    return false;
  }
  return true;
}

// ---- mouse ----

void CEditCamera::OnLButtonDown(UINT flags, CPoint point) {
  m_ptPress = point;
  // With the mouse captured, the moves and the release of a drag still arrive when the pointer
  // leaves the pane.
  TakeCapture();
  if (EditState() == CEditorCameraManager::kEditPlacement) {
    D3DVECTOR ground;
    if (CObjectManager* objects = Objects())
      if (ScreenToGround(point, &ground)) objects->PlaceObject(ground);
    // While placing objects a press does nothing else, even when the point gives no ground.
    return;
  }
  const int mode = ToolMode();
  if (mode == CEditorCameraManager::kToolSelect) {
    // A plain press clears the selection before picking. Ctrl keeps it, so the pick adds to it.
    // Shift neither clears nor picks and goes straight to the selection rectangle.
    if (!(flags & MK_SHIFT)) {
      bool changed = false;
      if (!(flags & MK_CONTROL)) changed = DeselectAll();
      if (SelectAt(point)) {
        // The move tool lasts for this one drag: OnMouseMove feeds it and OnLButtonUp returns to
        // the select tool.
        SetMode(CEditorCameraManager::kToolMove);
        UpdateCursor();
        BeginDrag(point);
        RefreshOverlay();
      } else if (TrackSelectionRect(point) || changed) {
        RefreshOverlay();
      }
    } else if (TrackSelectionRect(point)) {
      RefreshOverlay();
    }
  } else if (mode == CEditorCameraManager::kToolFreehand) {
    FollowClicks();
    if (m_Polyline.GetSize() > 0) {
      const CPoint first = m_Polyline[0];
      const CRect closeBox(first.x - kCloseDistance, first.y - kCloseDistance, first.x + kCloseDistance,
                           first.y + kCloseDistance);
      // PtInRect leaves out the right and bottom edges. With the first click at (100, 50) the box
      // takes x from 97 to 102 and y from 47 to 52, so a click at (103, 50) adds a point instead
      // of closing the shape.
      if (closeBox.PtInRect(point)) {
        CloseShape();
        m_ptCurrent = m_ptPress;
        return;
      }
    }
    AddClick(point);
  }
  // The first drag step is measured from m_ptCurrent, so it has to start at the press.
  m_ptCurrent = m_ptPress;
}

// The order matters. The old selection is cleared before FinishShape because a new land shape
// arrives selected. FollowClicks comes first because the points are converted with the present
// camera. The kind and the clicks are reset only after FinishShape has used them.
void CEditCamera::CloseShape() {
  GiveCapture();
  DeselectAll();
  FollowClicks();
  FinishShape();
  SetKind(CEditorCameraManager::kShapeNone);
  SetMode(CEditorCameraManager::kToolSelect);
  UpdateCursor();
  ForgetClicks(true);
  RefreshOverlay();
}

// Keeps each click twice, as a pixel and, when there is a renderer, as its ground point. The first
// click also notes the camera position and pane rectangle that the pixels belong to.
void CEditCamera::AddClick(const CPoint& point) {
  FollowClicks();
  if (m_Polyline.GetSize() == 0) {
    m_PolylineGround.clear();
    m_vPolylinePosition = m_vPosition;
    m_rcPolylinePane = m_Rect;
  }
  m_Polyline.Add(point);
  if (m_pGenRender) m_PolylineGround.push_back(ScreenToWorldVector(point, true));
}

void CEditCamera::ForgetClicks(bool freeStorage) {
  m_Polyline.RemoveAll();
  if (freeStorage) m_Polyline.FreeExtra();
  m_PolylineGround.clear();
}

void CEditCamera::FollowClicks() {
  // Clicks that came without their ground point are left as they are.
  if (m_Polyline.GetSize() == 0 || m_PolylineGround.size() != size_t(m_Polyline.GetSize())) return;
  // Only the pane's size is compared, since the clicks are relative to the pane and moving it
  // whole leaves them valid. The new position and rectangle are stored afterwards, so further
  // calls do nothing until the next change.
  const bool moved = m_vPosition.x != m_vPolylinePosition.x || m_vPosition.y != m_vPolylinePosition.y ||
                     m_vPosition.z != m_vPolylinePosition.z || m_Rect.Size() != m_rcPolylinePane.Size();
  if (!moved) return;
  for (int k = 0; k < m_Polyline.GetSize(); ++k) m_Polyline[k] = WorldToScreen(m_PolylineGround[size_t(k)], true);
  m_vPolylinePosition = m_vPosition;
  m_rcPolylinePane = m_Rect;
}

void CEditCamera::OnLButtonUp(UINT, CPoint point) {
  GiveCapture();
  const int mode = ToolMode();
  if (mode == CEditorCameraManager::kToolMove) {
    // The drag is ended before the mode changes, so the release point still counts as part of the
    // move.
    EndDrag(point);
    SetMode(CEditorCameraManager::kToolSelect);
    UpdateCursor();
  } else if (mode == CEditorCameraManager::kToolFreehand && m_Polyline.GetSize() > 0) {
    // Moves keep reaching the pane between the clicks of a shape.
    TakeCapture();
  }
}

void CEditCamera::OnRButtonDown(UINT, CPoint point) {
  const int state = EditState();
  if (state == CEditorCameraManager::kEditPlacement || state == CEditorCameraManager::kEditHoleTool) return;
  const int mode = ToolMode();
  if (mode == CEditorCameraManager::kToolSelect) {
    if (ShowContextMenu(point)) RefreshOverlay();
  } else if (mode == CEditorCameraManager::kToolFreehand) {
    // The right click is itself the last point of the shape: two left clicks and a right click
    // make a triangle.
    AddClick(point);
    CloseShape();
  }
}

void CEditCamera::OnLButtonDblClk(UINT flags, CPoint point) {
  const int mode = ToolMode();
  if (mode == CEditorCameraManager::kToolSelect && !(flags & MK_CONTROL)) {
    if (OnItemDoubleClick(point)) RefreshOverlay();
  } else if (mode == CEditorCameraManager::kToolFreehand) {
    AddClick(point);
    CloseShape();
  }
}

void CEditCamera::OnMouseMove(UINT, CPoint point) {
  ShowCursorPosition(point);
  const int mode = ToolMode();
  // ShowCursorPosition has already run, so it sees the moves that the hole tool keeps from the
  // code below.
  if (EditState() == CEditorCameraManager::kEditHoleTool && mode != CEditorCameraManager::kToolMeasure) return;
  if (mode == CEditorCameraManager::kToolSelect) {
    UpdateHover(point);
  } else if (mode == CEditorCameraManager::kToolMove) {
    if (DragTo(point)) RefreshOverlay();
  } else if (mode == CEditorCameraManager::kToolFreehand && m_Polyline.GetSize() > 0) {
    m_ptCurrent = point;
    RefreshOverlay();
  }
}

// The edit state outranks the tool mode. False means that no cursor was set here and the choice is
// left to the caller.
bool CEditCamera::UpdateCursor() {
  const int state = EditState();
  if (state == CEditorCameraManager::kEditPlacement) return SetResourceCursor(241);
  if (state == CEditorCameraManager::kEditBusy) {
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    return true;
  }
  switch (ToolMode()) {
    case CEditorCameraManager::kToolSelect:
      // Both flags come from the last UpdateHover; a handle outranks the shape it belongs to.
      if (m_bOverHandle) return SetResourceCursor(235);
      if (m_bOverItem) return SetResourceCursor(130);
      return false;
    case CEditorCameraManager::kToolMove:
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
      return true;
    case CEditorCameraManager::kToolFreehand:
      return SetResourceCursor(130);
    case CEditorCameraManager::kToolMeasure:
      return SetResourceCursor(135);
    default:
      return false;
  }
}

// ---- the placed objects' view ----

BOOL CEditCamera::ScreenToGround(const CPoint& point, D3DVECTOR* ground) {
  if (!ground) return FALSE;
  // Only x and z are taken from the screen conversion; the height is looked up in the terrain at
  // that spot.
  const TerrainVertex v = ScreenToWorld(point, true);
  *ground = D3DVECTOR(v.x, GroundAt(v.x, v.z), v.z);
  return TRUE;
}
CPoint CEditCamera::GroundToScreen(const D3DVECTOR& ground) { return WorldToScreen(ground, true); }
void CEditCamera::ClientToScreen(CPoint* point) {
  if (point) CRenderCamera::ClientToScreen(*point);
}
// Pen 0 is the wide black one and pen 1 the thin yellow one; any other index gives null. The pens
// stay owned by the camera.
CPen* CEditCamera::GetSelectionPen(int n) { return n >= 0 && n < 2 ? &m_SelectionPens[n] : nullptr; }

// ---- selection ----

bool CEditCamera::SelectInRect(const CRect& rect) {
  // Both kinds are always tried, so one rectangle can select objects and land shape points
  // together. Objects are tested on the ground, land shapes in screen pixels.
  bool changed = false;
  if (GetDrawObjects() && m_bGateObjects)
    if (CObjectManager* objects = Objects()) changed = objects->SelectInRect(ScreenRectToWorld(rect, true)) != FALSE;
  if (SelectLandShapePointsInRect(rect)) changed = true;
  return changed;
}

// The first hit wins, and objects go before land shapes. Objects that are hidden or gated off
// cannot be picked.
bool CEditCamera::SelectAt(const CPoint& point) {
  if (GetDrawObjects() && m_bGateObjects)
    if (CObjectManager* objects = Objects())
      if (objects->SelectAt(point, this, FALSE)) return true;
  return SelectLandShapeAt(point);
}

// Kinds that are hidden or gated off keep their selection. The answer tells the caller whether a
// redraw is needed.
bool CEditCamera::DeselectAll() {
  bool changed = false;
  if (GetDrawObjects() && m_bGateObjects)
    if (CObjectManager* objects = Objects()) changed = objects->ClearSelection() != FALSE;
  if (DeselectLandShapes()) changed = true;
  return changed;
}

// Only sets the two flags that UpdateCursor reads. Both are cleared first, so hiding the land
// shapes also ends a hover.
bool CEditCamera::UpdateHover(const CPoint& point) {
  m_bOverItem = m_bOverHandle = 0;
  if (!m_bShowLandShapes) return false;
  if (IsOverLandShapeHandle(point)) {
    m_bOverHandle = 1;
    return true;
  }
  m_bOverItem = IsOverLandShape(point) ? 1 : 0;
  return m_bOverItem != 0;
}

void CEditCamera::FinishShape() {
  if (ShapeKind() == CEditorCameraManager::kShapeLand) FinishLandShape();
}

bool CEditCamera::OnItemDoubleClick(const CPoint& point) { return m_bShowLandShapes && DropLandShapeAt(point); }

// Visits each shape without stopping at the first change, and answers whether at least one
// changed. Nothing is touched while the layer is hidden or gated off.
bool CEditCamera::ForEachSelectableLandShape(const std::function<BOOL(CAreaShape&)>& change) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes || !m_bShowLandShapes || !m_bGateLandShapes) return false;
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if (change((*shapes)[k])) any = true;
  return any;
}

bool CEditCamera::SelectLandShapesInLasso(const CScreenPointArray& points) {
  return ForEachSelectableLandShape([&](CAreaShape& shape) { return shape.SelectPointsInLasso(points, this); });
}

bool CEditCamera::SelectLandShapePointsInRect(const CRect& rect) {
  return ForEachSelectableLandShape([&](CAreaShape& shape) { return shape.SelectPointsInScreenRect(rect, this); });
}

bool CEditCamera::SelectLandShapeAt(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes || !m_bShowLandShapes || !m_bGateLandShapes) return false;
  // A control point near the click wins over a shape that merely contains it.
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].SelectPointsNear(point.x, point.y, this)) return true;
  return FindLandShapeAt(point) != nullptr;
}

bool CEditCamera::DeselectLandShapes() {
  return ForEachSelectableLandShape([](CAreaShape& shape) { return shape.DeselectAllPoints(); });
}

// More than a lookup: the shape that contains the point gets all its points selected. Where shapes
// overlap, the lowest index wins.
CAreaShape* CEditCamera::FindLandShapeAt(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return nullptr;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].SelectAllIfInside(point.x, point.y, this)) return &(*shapes)[k];
  return nullptr;
}

bool CEditCamera::HasSelectedLandShapes() {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].HasSelectedPoints()) return true;
  return false;
}

// Gives the first point of the first shape that has a selection; that point itself need not be
// selected. Only x and z are written, and both are FLT_MAX when the answer is false.
bool CEditCamera::GetFirstSelectedPoint(D3DVECTOR& out) {
  out.x = out.z = FLT_MAX;
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    if (shape.HasSelectedPoints() && shape.GetSize() > 0) {
      out.x = shape[0].x;
      out.z = shape[0].z;
      return true;
    }
  }
  return false;
}

// ---- drag ----

bool CEditCamera::BeginDrag(const CPoint& point) {
  m_bDragging = 1;
  m_ptDragStart = point;
  // The record is filled and pushed before anything moves, so it holds the state from before the
  // drag. m_bDragPushed remembers whether the stack took it.
  auto* record = new COwningObArray;
  AddDragUndo(point, record);
  m_bDragPushed = PushCompound(record);
  return false;
}

void CEditCamera::AddDragUndo(const CPoint& point, COwningObArray* record) {
  if (m_bShowLandShapes && HasSelectedLandShapes()) AddLandShapesUndo(record);
  // The object manager gets the ground under the press along with the record, as the start of its
  // own drag.
  if (CObjectManager* objects = Objects()) {
    D3DVECTOR ground;
    if (ScreenToGround(point, &ground)) objects->BeginDrag(ground, record);
  }
}

bool CEditCamera::EndDrag(const CPoint& point) {
  // A press and release at one point moved nothing: its record goes again, and the edit
  // before it stays on top.
  if (point == m_ptDragStart && m_bDragPushed)
    if (CUndoStack* stack = m_pDocument ? m_pDocument->GetUndoStack() : nullptr) stack->DiscardLast();
  // Cleared at once, so a later call cannot discard a step that belongs to another edit.
  m_bDragPushed = false;
  FinishDrag(point);
  m_bDragging = 0;
  return false;
}

// No mouse event comes with this call, so the drag ends at the last point seen. Does nothing when
// no drag is running.
void CEditCamera::EndGesture() {
  if (m_bDragging) EndDrag(m_ptCurrent);
}

void CEditCamera::EndGestures() {
  if (CEditorCameraManager* manager = GetEditorManager())
    manager->EndGestures();
  else
    EndGesture();
}

bool CEditCamera::FinishDrag(const CPoint& point) {
  if (m_bShowLandShapes) EndLandShapeDrag(point);
  if (CObjectManager* objects = Objects()) {
    D3DVECTOR ground;
    // The document is tested last, so the objects' drag is ended even in a pane without one.
    if (ScreenToGround(point, &ground) && objects->EndDrag(ground) && m_pDocument)
      m_pDocument->RedrawCameras(nullptr, 0, false);
  }
  return false;
}

bool CEditCamera::DragTo(const CPoint& point) {
  const bool moved = DragSelectionTo(point);
  if (moved) MarkModified();
  // Moved on only after the selection was shifted, because the land shape offset runs from the
  // previous point. From x = 100, moves to 104 and then 110 shift by 4 and 6 pixels, 10 in all.
  m_ptCurrent = point;
  return moved;
}

bool CEditCamera::DragSelectionTo(const CPoint& point) {
  bool moved = m_bShowLandShapes && DragLandShapesTo(point);
  if (CObjectManager* objects = Objects()) {
    D3DVECTOR ground;
    if (ScreenToGround(point, &ground) && objects->DragTo(ground)) moved = true;
  }
  return moved;
}

bool CEditCamera::EndLandShapeDrag(const CPoint&) {
  if (CLandShapeArray* shapes = LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k)
      if ((*shapes)[k].HasSelectedPoints()) (*shapes)[k].BuildCurve(this, true);
  return false;
}

bool CEditCamera::DragLandShapesTo(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  D3DVECTOR offset;
  ScreenDeltaToWorld(offset, point.x, point.y, m_ptCurrent.x, m_ptCurrent.y);
  // A drag in plan moves points sideways only; the difference in ground height between the two
  // pixels must not reach them.
  offset.y = 0.0f;
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].MoveSelectedPoints(offset)) any = true;
  return any;
}

// Gives the ground of the first point minus that of the second, so callers pass the new position
// first. Ground x of 500 and 480 yields +20.
void CEditCamera::ScreenDeltaToWorld(D3DVECTOR& out, int x1, int y1, int x2, int y2) {
  const TerrainVertex a = ScreenToWorld(CPoint(x1, y1), true);
  const TerrainVertex b = ScreenToWorld(CPoint(x2, y2), true);
  out = D3DVECTOR(a.x - b.x, a.y - b.y, a.z - b.z);
}

bool CEditCamera::AddLandShapesUndo(COwningObArray* record) {
  if (record) record->Add(new CLandShapesUndo(LandShapes(), this));
  return true;
}

// Finds the shape by its address, not its contents. After true, the caller's pointer no longer
// stands for that shape.
bool CEditCamera::RemoveLandShape(CAreaShape* shape) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  for (int k = shapes->GetSize() - 1; k >= 0; --k)
    if (&(*shapes)[k] == shape) {
      shapes->RemoveAt(k);
      return true;
    }
  return false;
}

// ---- freehand land shape ----

void CEditCamera::FinishLandShape() {
  // Fewer than three points enclose no area. One left click followed by a right click gives two,
  // and the shape is dropped.
  if (m_Polyline.GetSize() >= 3) {
    if (CreateLandShape(m_Polyline)) RefreshOverlay();
  } else {
    ClearPolyline();
  }
}

void CEditCamera::ClearPolyline() {
  m_bShowCourseBounds = 0;
  ForgetClicks(false);
  RefreshOverlay();
}

// The points have to be pixels of the present camera position, which CloseShape ensures through
// FollowClicks. Only x and z go into the shape.
bool CEditCamera::CreateLandShape(const CScreenPointArray& points) {
  CLandShapeArray* shapes = LandShapes();
  if (points.GetSize() == 0 || !shapes) return false;
  CAreaShape shape;
  for (int k = 0; k < points.GetSize(); ++k) {
    const TerrainVertex v = ScreenToWorld(points[k], true);
    CShapePoint p;
    p.x = v.x;
    p.z = v.z;
    shape.Add(p);
  }
  // Gives the outline the same winding whichever way round the user clicked.
  if (shape.IsClockwise()) shape.ReversePoints();
  // The document needs no test here: LandShapes has already answered null without one.
  if (CTerrainTextureLookup* lookup = m_pDocument->GetTextureLookup()) {
    const GUID library = m_pDocument->GetLibraryCount() > 0 ? m_pDocument->GetLibraryGuid(0) : GUID{};
    const int texture = lookup->FindTextureOfType(library, 2);
    // A negative index means no texture was found, and the shape keeps the one it was constructed
    // with.
    if (texture >= 0) shape.SetTexture(library, WORD(texture));
  }
  shape.SelectAllPoints();
  // Has to come before the insertion, so that undoing returns to the array without the new shape.
  PushUndoReported(new CLandShapesUndo(shapes, this));
  shapes->InsertOrdered(shape);
  MarkModified();
  // A shape drawn while the layer was hidden would otherwise not appear.
  m_bShowLandShapes = 1;
  return true;
}

// ---- drawing ----

void CEditCamera::DrawLandShapes(CDC* dc) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return;
  // Fine resolution is set just for the drawing and put back to coarse after it. A drag or
  // rotation therefore finds the shapes already coarse and leaves their resolution alone.
  const bool fine = !m_bRotating && !m_bDragging;
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    if (fine) shape.SetResolution(kFineResolution);
    shape.DrawOutline(dc, this);
    if (shape.HasSelectedPoints()) shape.DrawHandles(dc, this);
    if (fine) shape.SetResolution(kCoarseResolution);
  }
}

// Draws outlines alone, without handles, at whatever resolution the shapes have.
void CEditCamera::DrawLandShapesOffset(CDC* dc, int dx, int dy) {
  if (CLandShapeArray* shapes = LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k) (*shapes)[k].DrawOutlineOffset(dc, this, dx, dy);
}

// Unlike FindLandShapeAt this changes no selection, so hovering can call it on each mouse move.
bool CEditCamera::IsOverLandShape(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  const TerrainVertex v = ScreenToWorld(point, true);
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].HitTest(v.x, v.y, v.z)) return true;
  return false;
}

// Shapes without a selected point are passed over, matching DrawLandShapes, which draws no handles
// for them.
bool CEditCamera::IsOverLandShapeHandle(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].HasSelectedPoints() && (*shapes)[k].HasPointAt(point, this)) return true;
  return false;
}
