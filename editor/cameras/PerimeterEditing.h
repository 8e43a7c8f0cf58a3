// What the plan view keeps for editing the course perimeter and the hazards, and the steps
// that the plan view's shape kinds share: the two-pass select, drag, turn, draw, hover, the
// delete that keeps a shape's point minimum, and the kinds' pop-up menus.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CDC;
class CPaneCamera;
class CRenderCamera;
class CShapeBase;
struct D3DVECTOR;

// The shape or control point a kind's pop-up menu was opened on; the menu's command reads it.
struct CShapeContextRecord {
  static constexpr int kShape = 1;
  static constexpr int kControlPoint = 2;
  int nKind = 0;
  int nItem = 0;   // the perimeter is always item 1
  int nPoint = 0;  // the control point's index, for kControlPoint
  CPoint ptClick{0, 0};
};

struct CPerimeterEditState {
  CShapeContextRecord context;
};

struct CHazardEditState {
  CShapeContextRecord context;
};

namespace shapekind {

// The shapes of one kind, in the kind's order.
using ShapeList = std::vector<CShapeBase*>;

// Area shapes (the perimeter, hazards, land shapes) keep at least this many points; a path
// keeps two.
constexpr int kAreaMinimumPoints = 3;
constexpr int kPathMinimumPoints = 2;

// Whether any shape answered true; every shape is asked.
bool AnyOf(const ShapeList& shapes, const std::function<BOOL(CShapeBase&)>& change);
// The first shape with a control point under the point has it selected; else the first
// shape under the point has all its points selected.
bool SelectAt(const ShapeList& shapes, const CPoint& point, CPaneCamera* camera);
bool SelectInScreenRect(const ShapeList& shapes, const CRect& rect, CPaneCamera* camera);
bool SelectInLasso(const ShapeList& shapes, const CArray<CPoint, const CPoint&>& points, CPaneCamera* camera);
bool DeselectAll(const ShapeList& shapes);
bool HasSelection(const ShapeList& shapes);
// A shape with selected points has one of its control points under the point.
bool IsOverSelectedHandle(const ShapeList& shapes, const CPoint& point, CPaneCamera* camera);
bool MoveSelected(const ShapeList& shapes, const D3DVECTOR& offset);
bool RotateSelected(const ShapeList& shapes, const D3DVECTOR& centre, float degrees);
void Draw(const ShapeList& shapes, CDC* dc, CPaneCamera* camera);
void DrawOffset(const ShapeList& shapes, CDC* dc, CPaneCamera* camera, int dx, int dy);

// What a delete did to one shape.
enum class DeleteResult { kUnchanged, kPointsRemoved, kWholeShape };

// The user's one answer for every shape of one delete that would fall below its minimum
// (asked once; OK keeps the answer true): whether such shapes go whole.
bool AgreeToDeleteWholeShapes(bool& asked, bool& answeredOk);
// Removes the selected points of the shape unless that would leave it with fewer than the
// minimum but some points; then, by the one answer, the whole shape is to go (the caller
// removes it) or it stays as it is. A shape left with no points is to go whole too.
DeleteResult DeleteSelectedPoints(CShapeBase& shape, int minimum, bool& asked, bool& answeredOk);
// Removes one control point (a handle menu's Delete), keeping the minimum the same way,
// with a question of its own.
DeleteResult DeletePointKeepingMinimum(CShapeBase& shape, int index, int minimum);

// Shows the pop-up of the context menus by its position at the pane point, owned by the
// main window; false when the menu cannot be loaded.
bool TrackContextPopup(CRenderCamera& camera, int submenu, const CPoint& point);

}  // namespace shapekind
