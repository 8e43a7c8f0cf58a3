// The plan view's editing of the course perimeter: the one magenta area shape that outlines
// the playable course, its pop-up menus, and making it the course's edge.
#include <cmath>
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerimeterEditing.h"
#include "editor/view/ViewDocument.h"
#include "model/shapes/CAreaShape.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/COwningObArray.h"
#include "model/undo/ShapeUndo.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr COLORREF kPerimeterColour = RGB(255, 0, 255);
// Zero-based submenu positions in the context menu resource, as TrackContextPopup hands them to
// GetSubMenu. Reordering that resource changes which menu opens here.
constexpr int kCropHandlePopup = 9;
constexpr int kCropPopup = 11;
constexpr UINT kMsgPerimeterCrosses = 59132;
// The course edge follows the perimeter's curve as finely as a dropped shape's outline.
constexpr int kEdgeResolution = 401;

using shapekind::DeleteResult;

// The points of the perimeter's curve at the resolution a dropped shape's outline has: the
// vertex list of the terrain object the perimeter would make. Empty when there is no curve.
TerrainVertexList EdgePoints(CAreaShape& shape, CPaneCamera* camera) {
  // SetResolution hands back the resolution it replaces. It is kept so the perimeter can go back
  // to its own fineness once the points are copied.
  const int resolution = shape.SetResolution(kEdgeResolution);
  const CCurvePointArray* curve = shape.BuildCurve(camera, true);
  TerrainVertexList points;
  // A null curve ends the loop before its first pass, so the list stays empty and the resolution
  // is still put back below.
  for (int k = 0; curve && k < curve->GetSize(); ++k) {
    TerrainVertex v{};
    v.x = (*curve)[k].x;
    v.y = (*curve)[k].y;
    v.z = (*curve)[k].z;
    points.push_back(v);
  }
  shape.SetResolution(resolution);
  return points;
}

CAreaShape* PerimeterOf(CViewDocument* document) { return document ? document->GetPerimeter() : nullptr; }

// Wraps the one perimeter so the shared shape steps can work on it. Without a document or
// perimeter the list is empty; those steps then answer false or draw nothing, which is why the
// callers below pass it on without a null check.
shapekind::ShapeList PerimeterList(CViewDocument* document) {
  CAreaShape* perimeter = PerimeterOf(document);
  if (!perimeter) return {};
  return {perimeter};
}

}  // namespace

// ---- the pattern on the one perimeter shape ----

bool CCourseViewCamera::SelectPerimeterAt(const CPoint& point) {
  return shapekind::SelectAt(PerimeterList(m_pDocument), point, this);
}

bool CCourseViewCamera::SelectPerimeterInRect(const CRect& rect) {
  return shapekind::SelectInScreenRect(PerimeterList(m_pDocument), rect, this);
}

bool CCourseViewCamera::SelectPerimeterInLasso(const CScreenPointArray& points) {
  return shapekind::SelectInLasso(PerimeterList(m_pDocument), points, this);
}

bool CCourseViewCamera::DeselectPerimeter() { return shapekind::DeselectAll(PerimeterList(m_pDocument)); }

bool CCourseViewCamera::HasSelectedPerimeterPoints() { return shapekind::HasSelection(PerimeterList(m_pDocument)); }

// Changes nothing: it reports whether a drag would have any points to move.
bool CCourseViewCamera::BeginPerimeterDrag() { return HasSelectedPerimeterPoints(); }

// Has to run before the perimeter is changed, because the snapshot is taken from the shape as it
// stands. The record takes over the new object.
bool CCourseViewCamera::AddPerimeterUndo(COwningObArray* record) {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter || !record) return false;
  record->Add(new CPerimeterUndo(perimeter, this));
  return true;
}

bool CCourseViewCamera::DragPerimeterTo(const CPoint& point) {
  return shapekind::MoveSelected(PerimeterList(m_pDocument), DragOffsetTo(point));
}

// The shape is turned by the difference from the last angle: at 30 degrees with m_fLastRotation at
// 25 it turns by 5. The member is not updated here, so the caller has to advance it between calls
// or the same turn is applied again.
bool CCourseViewCamera::RotatePerimeterTo(float angle) {
  return shapekind::RotateSelected(PerimeterList(m_pDocument), RotationCentreOnGround(), angle - m_fLastRotation);
}

D3DVECTOR CCourseViewCamera::DragOffsetTo(const CPoint& point) {
  D3DVECTOR offset;
  ScreenDeltaToWorld(offset, point.x, point.y, m_ptCurrent.x, m_ptCurrent.y);
  // Drops any height difference between the two ground points, so a drag shifts points in the
  // ground plane alone.
  offset.y = 0.0f;
  return offset;
}

D3DVECTOR CCourseViewCamera::RotationCentreOnGround() {
  // The centre is kept in fractions of a pixel and goes to the nearest whole one; a plain cast
  // would cut 10.7 down to 10 instead of giving 11.
  const CPoint centre(int(std::lround(m_fRotationCentreX)), int(std::lround(m_fRotationCentreY)));
  const TerrainVertex ground = ScreenToWorld(centre, true);
  return D3DVECTOR(ground.x, ground.y, ground.z);
}

void CCourseViewCamera::DrawPerimeter(CDC* dc) { shapekind::Draw(PerimeterList(m_pDocument), dc, this); }

void CCourseViewCamera::DrawPerimeterOffset(CDC* dc, int dx, int dy) {
  shapekind::DrawOffset(PerimeterList(m_pDocument), dc, this, dx, dy);
}

bool CCourseViewCamera::IsOverPerimeter(const CPoint& point) {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  return perimeter && perimeter->IsOnCurve(point, this);
}

bool CCourseViewCamera::IsOverPerimeterHandle(const CPoint& point) {
  return shapekind::IsOverSelectedHandle(PerimeterList(m_pDocument), point, this);
}

// Assigns a fresh shape into the existing object instead of replacing the object, so pointers to
// the perimeter stay valid. No undo is recorded here; a caller that wants one pushes its snapshot
// first, as DeletePerimeterPoint does.
void CCourseViewCamera::ClearPerimeter() {
  if (CAreaShape* perimeter = PerimeterOf(m_pDocument)) *perimeter = CAreaShape();
  m_bShowPerimeter = m_bShowCourseBounds = 0;
}

bool CCourseViewCamera::DeleteSelectedPerimeterPoints(COwningObArray* record, bool& asked, bool& answeredOk) {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter || !record) return false;
  // Taken before the delete, while the points are still there. The unique_ptr frees it on the
  // unchanged path, so the record gains an entry only for a real change.
  auto snapshot = std::make_unique<CPerimeterUndo>(perimeter, this);
  const DeleteResult result =
      shapekind::DeleteSelectedPoints(*perimeter, shapekind::kAreaMinimumPoints, asked, answeredOk);
  if (result == DeleteResult::kUnchanged) return false;
  // A perimeter without points starts again as a new shape, colours and texture included.
  if (result == DeleteResult::kWholeShape) *perimeter = CAreaShape();
  // Follows the possible reset, so the mark lands on the shape in its final state.
  perimeter->SetChanged(1);
  record->Add(snapshot.release());
  return true;
}

bool CCourseViewCamera::DuplicateSelectedPerimeterPoints() {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter) return false;
  // The test below already inserts the points through DuplicateSelectedPoints, so the snapshot
  // must exist before it and is pushed only when that call succeeds.
  auto snapshot = std::make_unique<CPerimeterUndo>(perimeter, this);
  // With every point selected there is nothing to put a new point between.
  if (perimeter->AllPointsSelected() || !perimeter->DuplicateSelectedPoints()) return false;
  m_pDocument->PushUndo(snapshot.release());
  return true;
}

bool CCourseViewCamera::CreatePerimeter(const CScreenPointArray& points) {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (points.GetSize() == 0 || !perimeter) return false;
  // The new outline is built in a local shape, leaving the current perimeter intact until its undo
  // snapshot has been pushed.
  CAreaShape shape;
  for (int k = 0; k < points.GetSize(); ++k) {
    const TerrainVertex v = ScreenToWorld(points[k], true);
    shape.Add(CShapePoint(v.x, v.z));
  }
  // Gives the stored perimeter one winding whichever way round the user drew it.
  if (shape.IsClockwise()) shape.ReversePoints();
  shape.SetColor(kPerimeterColour);
  m_pDocument->PushUndo(new CPerimeterUndo(perimeter, this));
  *perimeter = shape;
  MarkModified();
  m_bShowPerimeter = 1;
  return true;
}

// ---- pop-up menus and their commands ----

bool CCourseViewCamera::ShowPerimeterMenu(const CPoint& point) {
  // Tries the control points first, then the area inside. The context is filled before the popup
  // opens because the menu's command reads the point index from it. If the handle menu cannot be
  // shown, the click still gets its chance at the shape menu.
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter || perimeter->GetSize() == 0) return false;
  CShapeContextRecord& context = m_perimeterEdit.context;
  const int index = perimeter->FindPointAt(point, this);
  if (index >= 0) {
    context = {CShapeContextRecord::kControlPoint, 1, index, point};
    if (shapekind::TrackContextPopup(*this, kCropHandlePopup, point)) return true;
  }
  const TerrainVertex ground = ScreenToWorld(point, true);
  if (perimeter->HitTest(ground.x, ground.y, ground.z)) {
    context = {CShapeContextRecord::kShape, 1, 0, point};
    if (shapekind::TrackContextPopup(*this, kCropPopup, point)) return true;
  }
  return false;
}

void CCourseViewCamera::DeletePerimeterPoint() {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter) return;
  auto snapshot = std::make_unique<CPerimeterUndo>(perimeter, this);
  // The index comes from the menu's context and is range-checked in the callee. With four points
  // one goes and three remain; with three, only two would remain, so the user is asked whether the
  // whole perimeter goes.
  const DeleteResult result =
      shapekind::DeletePointKeepingMinimum(*perimeter, m_perimeterEdit.context.nPoint, shapekind::kAreaMinimumPoints);
  if (result == DeleteResult::kUnchanged) return;
  m_pDocument->PushUndo(snapshot.release());
  // On an agreed whole delete the points are still in the shape, so they are cleared here, after
  // the snapshot has been pushed.
  if (result == DeleteResult::kWholeShape) ClearPerimeter();
  RefreshOverlay();
  MarkModified();
}

void CCourseViewCamera::DuplicatePerimeterPoint() {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  const int index = m_perimeterEdit.context.nPoint;
  // The index was stored when the menu opened, so it is checked against the present size before
  // any undo is pushed.
  if (!perimeter || index < 0 || index >= perimeter->GetSize()) return;
  m_pDocument->PushUndo(new CPerimeterUndo(perimeter, this));
  perimeter->InsertPointBefore(index);
  RefreshOverlay();
  MarkModified();
}

void CCourseViewCamera::DeletePerimeter() {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  if (!perimeter) return;
  m_pDocument->PushUndo(new CPerimeterUndo(perimeter, this));
  // Runs from the last point down, so removing one does not shift the indexes still to be visited.
  for (int k = perimeter->GetSize() - 1; k >= 0; --k) perimeter->DeletePoint(k);
  m_bShowPerimeter = m_bShowCourseBounds = 0;
  MarkModified();
  RefreshOverlay();
}

void CCourseViewCamera::CreateNewCoursePerimeter() {
  CAreaShape* perimeter = PerimeterOf(m_pDocument);
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!perimeter || !root) return;
  CPoly outline(TRUE, FALSE, TRUE, FALSE, TRUE);
  // The outline serves purely as a check that the perimeter can be turned into a polygon; on
  // failure the user is told and the terrain is left untouched. The points handed to the terrain
  // come from EdgePoints instead.
  if (!perimeter->GetOutline(outline, this)) {
    AfxMessageBox(kMsgPerimeterCrosses, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The terrain takes the curve's points itself, holding them to the course and refusing with
  // its own messages; a temporary terrain object built from them first would refuse silently
  // a perimeter that reaches past the course's edge.
  const TerrainVertexList points = EdgePoints(*perimeter, this);
  if (!points.empty()) root->CreateNewPerimeter(points);
  m_pDocument->RedrawCameras(nullptr, 0, false);
}
