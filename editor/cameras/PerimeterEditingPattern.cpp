/*
 * Carries out the editing steps that shape kinds share, each working on a caller's list of shapes
 * or on one shape. Selecting and transforming steps mostly run through AnyOf, which visits the
 * whole list and reports whether anything answered true. Deletes report a DeleteResult, and on
 * kWholeShape the caller has to clear or remove the shape itself, since its points may still be
 * present. Nothing here records undo, so callers take their snapshot before calling a step that
 * changes a shape.
 */
#include <memory>

#include "editor/cameras/PerimeterEditing.h"
#include "editor/cameras/RenderCamera.h"
#include "language/Language.h"
#include "model/shapes/CShapeBase.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Menus.h"
#include "platform/win32/MessageBox.h"

namespace shapekind {

namespace {
constexpr UINT kMsgTooFewPoints = 59104;
// The context menus of the text library.
constexpr UINT kContextMenus = 130;
}  // namespace

// The result is collected rather than returned at the first true: stopping early would leave later
// shapes unmoved or unselected.
bool AnyOf(const ShapeList& shapes, const std::function<BOOL(CShapeBase&)>& change) {
  bool any = false;
  for (CShapeBase* shape : shapes)
    if (change(*shape)) any = true;
  return any;
}

bool SelectAt(const ShapeList& shapes, const CPoint& point, CPaneCamera* camera) {
  // A control point near the click wins over a shape that merely contains it.
  for (CShapeBase* shape : shapes)
    if (shape->SelectPointsNear(point.x, point.y, camera)) return true;
  // Needs a loop of its own: if shape 0 contains the click and shape 1 has a handle there, one
  // combined loop would stop at shape 0.
  for (CShapeBase* shape : shapes)
    if (shape->SelectAllIfInside(point.x, point.y, camera)) return true;
  return false;
}

bool SelectInScreenRect(const ShapeList& shapes, const CRect& rect, CPaneCamera* camera) {
  return AnyOf(shapes, [&](CShapeBase& shape) { return shape.SelectPointsInScreenRect(rect, camera); });
}

bool SelectInLasso(const ShapeList& shapes, const CArray<CPoint, const CPoint&>& points, CPaneCamera* camera) {
  return AnyOf(shapes, [&](CShapeBase& shape) { return shape.SelectPointsInLasso(points, camera); });
}

bool DeselectAll(const ShapeList& shapes) {
  return AnyOf(shapes, [](CShapeBase& shape) { return shape.DeselectAllPoints(); });
}

bool HasSelection(const ShapeList& shapes) {
  for (CShapeBase* shape : shapes)
    if (shape->HasSelectedPoints()) return true;
  return false;
}

bool IsOverSelectedHandle(const ShapeList& shapes, const CPoint& point, CPaneCamera* camera) {
  for (CShapeBase* shape : shapes)
    if (shape->HasSelectedPoints() && shape->HasPointAt(point, camera)) return true;
  return false;
}

bool MoveSelected(const ShapeList& shapes, const D3DVECTOR& offset) {
  return AnyOf(shapes, [&](CShapeBase& shape) { return shape.MoveSelectedPoints(offset); });
}

bool RotateSelected(const ShapeList& shapes, const D3DVECTOR& centre, float degrees) {
  return AnyOf(shapes, [&](CShapeBase& shape) { return shape.RotateSelectedPoints(centre, degrees); });
}

void Draw(const ShapeList& shapes, CDC* dc, CPaneCamera* camera) {
  for (CShapeBase* shape : shapes) {
    shape->DrawOutline(dc, camera);
    // Handles come after the outline so that they lie on top of it.
    if (shape->HasSelectedPoints()) shape->DrawHandles(dc, camera);
  }
}

void DrawOffset(const ShapeList& shapes, CDC* dc, CPaneCamera* camera, int dx, int dy) {
  for (CShapeBase* shape : shapes) shape->DrawOutlineOffset(dc, camera, dx, dy);
}

// The flags belong to the caller and must start with asked false. A Cancel is remembered just like
// an OK, so later shapes in the same delete follow it without another box.
bool AgreeToDeleteWholeShapes(bool& asked, bool& answeredOk) {
  if (!asked) {
    answeredOk = AfxMessageBox(kMsgTooFewPoints, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
    asked = true;
  }
  return answeredOk;
}

DeleteResult DeleteSelectedPoints(CShapeBase& shape, int minimum, bool& asked, bool& answeredOk) {
  int selected = 0;
  for (int k = 0; k < shape.GetSize(); ++k)
    if (shape[k].IsSelected()) ++selected;
  if (selected == 0) return DeleteResult::kUnchanged;
  // Decided before anything is removed, so a refusal leaves the shape whole. With a minimum of 3
  // and five points, two selected leave 3 and are deleted; three selected leave 2 and raise the
  // question; five selected leave 0 and go without one.
  const int remaining = shape.GetSize() - selected;
  if (remaining > 0 && remaining < minimum)
    return AgreeToDeleteWholeShapes(asked, answeredOk) ? DeleteResult::kWholeShape : DeleteResult::kUnchanged;
  // Backwards, because each removal moves the later points down by one.
  for (int k = shape.GetSize() - 1; k >= 0; --k)
    if (shape[k].IsSelected()) shape.DeletePoint(k);
  return shape.GetSize() == 0 ? DeleteResult::kWholeShape : DeleteResult::kPointsRemoved;
}

DeleteResult DeletePointKeepingMinimum(CShapeBase& shape, int index, int minimum) {
  if (index < 0 || index >= shape.GetSize()) return DeleteResult::kUnchanged;
  const int remaining = shape.GetSize() - 1;
  // A shape below its minimum cannot be built, dropped or compiled; it goes whole or stays.
  if (remaining > 0 && remaining < minimum) {
    // Fresh flags make this question independent of any earlier answer.
    bool asked = false, answeredOk = false;
    return AgreeToDeleteWholeShapes(asked, answeredOk) ? DeleteResult::kWholeShape : DeleteResult::kUnchanged;
  }
  shape.DeletePoint(index);
  return shape.GetSize() == 0 ? DeleteResult::kWholeShape : DeleteResult::kPointsRemoved;
}

bool TrackContextPopup(CRenderCamera& camera, int submenu, const CPoint& point) {
  // Owns the loaded menu and destroys it on leaving the function, by which time TrackPopupMenu has
  // returned. The result is true once the popup was shown, even if the user picks nothing.
  CMenu menu;
  if (!menu.Attach(::LoadMenu(GetTxtInstance(), MAKEINTRESOURCE(kContextMenus)))) return false;
  CMenu* popup = menu.GetSubMenu(submenu);
  if (!popup) return false;
  CPoint screen = point;
  camera.ClientToScreen(screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
  return true;
}

}  // namespace shapekind
