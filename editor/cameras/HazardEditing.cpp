// The plan view's editing of the hazards: the red area shapes of the document's hazard array,
// their pop-up menus, duplicates and creation by clicks.
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/PerimeterEditing.h"
#include "editor/view/ViewDocument.h"
#include "model/shapes/ShapeArrays.h"
#include "model/undo/COwningObArray.h"
#include "model/undo/ShapeUndo.h"

namespace {

constexpr COLORREF kHazardColour = RGB(255, 0, 0);
constexpr int kHazardPopup = 5;
constexpr int kHazardHandlePopup = 6;

using shapekind::DeleteResult;

CHazardShapeArray* HazardsOf(CViewDocument* document) { return document ? document->GetHazardShapes() : nullptr; }

// The list is built anew for each call and holds pointers into the hazard array. It must not be
// kept across an insertion or removal, which can move the shapes. Without a document or array it
// is empty, so the shared shape functions simply find nothing to do.
shapekind::ShapeList HazardList(CViewDocument* document) {
  shapekind::ShapeList list;
  if (CHazardShapeArray* hazards = HazardsOf(document))
    for (int k = 0; k < hazards->GetSize(); ++k) list.push_back(&(*hazards)[k]);
  return list;
}

}  // namespace

// ---- the pattern over the hazard array ----

bool CCourseViewCamera::SelectHazardAt(const CPoint& point) {
  return shapekind::SelectAt(HazardList(m_pDocument), point, this);
}

bool CCourseViewCamera::SelectHazardsInRect(const CRect& rect) {
  return shapekind::SelectInScreenRect(HazardList(m_pDocument), rect, this);
}

bool CCourseViewCamera::SelectHazardsInLasso(const CScreenPointArray& points) {
  return shapekind::SelectInLasso(HazardList(m_pDocument), points, this);
}

bool CCourseViewCamera::DeselectHazards() { return shapekind::DeselectAll(HazardList(m_pDocument)); }

bool CCourseViewCamera::HasSelectedHazardPoints() { return shapekind::HasSelection(HazardList(m_pDocument)); }

bool CCourseViewCamera::BeginHazardDrag() { return HasSelectedHazardPoints(); }

bool CCourseViewCamera::AddHazardsUndo(COwningObArray* record) {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  if (!hazards || !record) return false;
  // The record takes the snapshot as one part of a larger undo step, so it has to be added before
  // the hazards are changed.
  record->Add(new CHazardsUndo(hazards, this));
  return true;
}

bool CCourseViewCamera::DragHazardsTo(const CPoint& point) {
  return shapekind::MoveSelected(HazardList(m_pDocument), DragOffsetTo(point));
}

// The angle is the total since the rotation began, and just the difference is applied: with 30
// degrees already turned, an angle of 45 turns the points by 15. The last angle is not updated
// here.
bool CCourseViewCamera::RotateHazardsTo(float angle) {
  return shapekind::RotateSelected(HazardList(m_pDocument), RotationCentreOnGround(), angle - m_fLastRotation);
}

void CCourseViewCamera::DrawHazards(CDC* dc) { shapekind::Draw(HazardList(m_pDocument), dc, this); }

void CCourseViewCamera::DrawHazardsOffset(CDC* dc, int dx, int dy) {
  shapekind::DrawOffset(HazardList(m_pDocument), dc, this, dx, dy);
}

bool CCourseViewCamera::IsOverHazard(const CPoint& point) {
  // The hit test works on the ground, so the pane point is projected onto the terrain first.
  const TerrainVertex ground = ScreenToWorld(point, true);
  for (CShapeBase* hazard : HazardList(m_pDocument))
    if (hazard->HitTest(ground.x, ground.y, ground.z)) return true;
  return false;
}

bool CCourseViewCamera::IsOverHazardHandle(const CPoint& point) {
  return shapekind::IsOverSelectedHandle(HazardList(m_pDocument), point, this);
}

// The two flags are passed on from hazard to hazard and back to the caller, so the question and
// its answer carry over instead of starting afresh for each shape.
bool CCourseViewCamera::DeleteSelectedHazardPoints(COwningObArray* record, bool& asked, bool& answeredOk) {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  if (!hazards || !record) return false;
  // Taken before the first deletion, and handed to the record only if something changed; otherwise
  // it is freed on return.
  auto snapshot = std::make_unique<CHazardsUndo>(hazards, this);
  bool changed = false;
  // Going backwards keeps the indexes still to be visited valid when a whole hazard is removed. If
  // 3 of 0 to 4 goes, the old 4 moves to 3, which is already done, and 2 stays where it was.
  for (int k = hazards->GetSize() - 1; k >= 0; --k) {
    const DeleteResult result =
        shapekind::DeleteSelectedPoints((*hazards)[k], shapekind::kAreaMinimumPoints, asked, answeredOk);
    if (result == DeleteResult::kWholeShape) hazards->RemoveAt(k);
    if (result != DeleteResult::kUnchanged) changed = true;
  }
  if (!changed) return false;
  record->Add(snapshot.release());
  return true;
}

D3DVECTOR CCourseViewCamera::DuplicateOffset() {
  D3DVECTOR offset;
  // The ground distance of 10 pixels left and 10 pixels up.
  ScreenDeltaToWorld(offset, 40, 40, 50, 50);
  offset.y = 0.0f;
  return offset;
}

// A fully selected hazard gets a shifted copy, while a partly selected one has its selected points
// doubled within the same outline. The whole run makes one undo step, and none if nothing was
// selected.
bool CCourseViewCamera::DuplicateSelectedHazards() {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  if (!hazards) return false;
  auto snapshot = std::make_unique<CHazardsUndo>(hazards, this);
  const D3DVECTOR offset = DuplicateOffset();
  bool any = false;
  for (int k = hazards->GetSize() - 1; k >= 0; --k) {
    // This reference is good up to the insertion, which may move the array; it is not used after
    // that.
    CAreaShape& hazard = (*hazards)[k];
    if (hazard.AllPointsSelected()) {
      // A whole hazard is copied beside itself; the copy comes unselected.
      CAreaShape copy(hazard);
      copy.SelectAllPoints();
      copy.MoveSelectedPoints(offset);
      copy.DeselectAllPoints();
      hazards->InsertOrdered(copy);
      any = true;
    } else if (hazard.DuplicateSelectedPoints()) {
      any = true;
    }
  }
  if (!any) return false;
  m_pDocument->PushUndo(snapshot.release());
  return true;
}

bool CCourseViewCamera::CreateHazard(const CScreenPointArray& points) {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  if (points.GetSize() == 0 || !hazards) return false;
  CAreaShape shape;
  for (int k = 0; k < points.GetSize(); ++k) {
    const TerrainVertex v = ScreenToWorld(points[k], true);
    shape.Add(CShapePoint(v.x, v.z));
  }
  // Clicks can run either way round, so a clockwise outline is reversed and new hazards are stored
  // with one direction.
  if (shape.IsClockwise()) shape.ReversePoints();
  shape.SetColor(kHazardColour);
  // The undo step is made before the insertion so that undoing takes the new hazard out again.
  m_pDocument->PushUndo(new CHazardsUndo(hazards, this));
  hazards->InsertOrdered(shape);
  MarkModified();
  m_bShowHazards = 1;
  return true;
}

void CCourseViewCamera::SelectAllHazards() {
  if (shapekind::AnyOf(HazardList(m_pDocument), [](CShapeBase& shape) { return shape.SelectAllPoints(); }))
    RefreshOverlay();
}

// ---- pop-up menus and their commands ----

bool CCourseViewCamera::ShowHazardMenu(const CPoint& point) {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  if (!hazards) return false;
  CShapeContextRecord& context = m_hazardEdit.context;
  const TerrainVertex ground = ScreenToWorld(point, true);
  for (int k = 0; k < hazards->GetSize(); ++k) {
    CAreaShape& hazard = (*hazards)[k];
    const int index = hazard.FindPointAt(point, this);
    if (index >= 0) {
      // Filled before the popup opens, because the commands take both the hazard and the point
      // from this record.
      context = {CShapeContextRecord::kControlPoint, k, index, point};
      if (shapekind::TrackContextPopup(*this, kHazardHandlePopup, point)) return true;
    }
    if (hazard.HitTest(ground.x, ground.y, ground.z)) {
      context = {CShapeContextRecord::kShape, k, 0, point};
      if (shapekind::TrackContextPopup(*this, kHazardPopup, point)) return true;
    }
  }
  return false;
}

// Checks the hazard index alone, not the kind of record or the point index; commands on a point
// have to deal with the point themselves.
CAreaShape* CCourseViewCamera::ContextHazard() {
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  const int index = m_hazardEdit.context.nItem;
  // The array may have changed since the menu was opened.
  if (!hazards || index < 0 || index >= hazards->GetSize()) return nullptr;
  return &(*hazards)[index];
}

void CCourseViewCamera::DeleteContextHazard() {
  if (!ContextHazard()) return;
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  m_pDocument->PushUndo(new CHazardsUndo(hazards, this));
  hazards->RemoveAt(m_hazardEdit.context.nItem);
  MarkModified();
  RefreshOverlay();
}

void CCourseViewCamera::DuplicateContextHazard() {
  CAreaShape* hazard = ContextHazard();
  if (!hazard) return;
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  m_pDocument->PushUndo(new CHazardsUndo(hazards, this));
  CAreaShape copy(*hazard);
  copy.SelectAllPoints();
  copy.MoveSelectedPoints(DuplicateOffset());
  // Only the copy stays selected; the add may move the array, so the source goes first.
  hazard->DeselectAllPoints();
  hazards->InsertOrdered(copy);
  MarkModified();
  RefreshOverlay();
}

void CCourseViewCamera::DeleteHazardPoint() {
  CAreaShape* hazard = ContextHazard();
  if (!hazard) return;
  CHazardShapeArray* hazards = HazardsOf(m_pDocument);
  // The snapshot has to precede the helper, which may already remove the point. It is dropped if
  // the helper changed nothing.
  auto snapshot = std::make_unique<CHazardsUndo>(hazards, this);
  const DeleteResult result =
      shapekind::DeletePointKeepingMinimum(*hazard, m_hazardEdit.context.nPoint, shapekind::kAreaMinimumPoints);
  if (result == DeleteResult::kUnchanged) return;
  m_pDocument->PushUndo(snapshot.release());
  // For a whole shape the helper only reports the outcome, and the removal from the array is done
  // here. The hazard pointer is dead after that.
  if (result == DeleteResult::kWholeShape) hazards->RemoveAt(m_hazardEdit.context.nItem);
  MarkModified();
  RefreshOverlay();
}

void CCourseViewCamera::DuplicateHazardPoint() {
  CAreaShape* hazard = ContextHazard();
  const int index = m_hazardEdit.context.nPoint;
  // The point index is checked as well, since the hazard may have lost points after the menu was
  // opened: with 5 points left, index 5 is refused.
  if (!hazard || index < 0 || index >= hazard->GetSize()) return;
  m_pDocument->PushUndo(new CHazardsUndo(HazardsOf(m_pDocument), this));
  hazard->InsertPointBefore(index);
  MarkModified();
  RefreshOverlay();
}
