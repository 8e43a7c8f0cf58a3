/*
 * Turns dropped catalog parts into terrain objects, hole positions and trees. A drop loads the
 * layout's shapes into the floating array that the view and the steps share and moves them under
 * the pointer. Apply then checks them or plants in them and changes the course, while Delete and
 * Reset clear the array. The hole step also keeps a record of positions beside its shapes, and its
 * drag and rotate hooks move that record so that it follows them. SetView must come before a step
 * is used, since the methods work through m_pView. For holes, the last hover result decides what
 * the next mouse press does.
 */
#include "editor/wizard/WizardSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/geometry/CFloatRect.h"
#include "base/geometry/GeometryHelpers.h"
#include "editor/catalog/PowerCatalog.h"
#include "editor/cameras/WizardViewCamera.h"
#include "editor/view/ViewDocument.h"
#include "editor/wizard/CourseLocation.h"
#include "model/objects/CObjectManager.h"
#include "model/objects/ObjectFill.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/library/LibraryC.h"

namespace {

constexpr UINT kStrShapeCrossesItself = 59032;
constexpr UINT kStrWaterOverlaps = 59167;
constexpr UINT kStrHoleOverlaps = 59170;
constexpr char kNoShotPathText[] = "No shot path information is included for this hole.";
constexpr char kNoShotPathCaption[] = "Shot info missing";
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr float kDegreesToRadians = 0.017453292f;
// How far from the middle of a hole, as a part of its larger side, the pointer turns it.
constexpr float kTurnZone = 0.375f;
// Holes are counted from zero, so the last one is one less than the count.
constexpr short kLastHole = CCoursePositionInfo::kHoleCount - 1;

// A null item, or one that is not a Power Catalog item, gives an empty path.
CString LayoutPathOf(CLibraryItem* item) {
  auto* part = dynamic_cast<CPowerCatalogItem*>(item);
  return part ? part->GetLayoutPath() : CString();
}

// The terrain objects below the root that were made for the wizard's hole.
std::vector<CTerrain*> HoleTerrains(CTerrain* root, int hole) {
  // The result is a list of its own, so callers can remove and delete the terrains in it while
  // they walk it. A negative hole finds nothing.
  std::vector<CTerrain*> found;
  if (!root || hole < 0) return found;
  CObArray all;
  root->CollectTerrains(all);
  for (int k = 0; k < all.GetSize(); ++k) {
    auto* terrain = static_cast<CTerrain*>(all[k]);
    // The collection includes the terrain it starts from; the parent test leaves the root out.
    if (terrain->GetParent() && terrain->GetLandShape().GetWizardHole() == hole) found.push_back(terrain);
  }
  return found;
}

CPoint RoundedPoint(float x, float y) { return CPoint(int(std::lround(x)), int(std::lround(y))); }

}  // namespace

// ---- shared by the steps ----

bool CWizardStep::UpdateHover(const CPoint& point) {
  const bool over = m_pView->IsOverLandShape(point);
  m_pView->m_bOverItem = over ? 1 : 0;
  return over;
}

// The offset is zeroed first, so a caller reads no movement after a failure. On success it holds
// the distance moved, which the hole step applies to its record too.
bool CWizardStep::CentreShapesAt(D3DVECTOR& offset, int x, int y) {
  offset = D3DVECTOR(0.0f, 0.0f, 0.0f);
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (!shapes) return false;
  CFloatRect bounds;
  bounds.SetEmpty();
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].GetSize() > 0) {
      bounds.Extend((*shapes)[k].GetBounds());
      any = true;
    }
  // Without points the bounds are the empty sentinels, which are no place to move from.
  if (!any) return false;
  float cx = 0.0f, cz = 0.0f;
  bounds.GetCenter(&cx, &cz);
  D3DVECTOR ground;
  if (!m_pView->ScreenToGround(CPoint(x, y), &ground)) return false;
  // Bounds centred at x 100, z 50 with the pointer over ground at x 130, z 20 give an offset of
  // 30, 0, -30. Height is left alone.
  offset = D3DVECTOR(ground.x - cx, 0.0f, ground.z - cz);
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    for (int i = 0; i < shape.GetSize(); ++i) {
      shape[i].x += offset.x;
      shape[i].z += offset.z;
    }
    // The curve was built from the old points, so it is dropped to be built again from the moved
    // ones.
    shape.DropCurve();
    shape.SetChanged(1);
  }
  return true;
}

// Whatever cannot be tested counts as an overlap, so a shape without points, outline or ground
// under it is refused. The search starts at the terrain under the shape's first point and covers
// what lies below it in the tree. A terrain that contains the outline or is apart from it is no
// obstacle; one that is neither blocks the shape. A hole of -1 exempts no hole's terrain.
bool CWizardStep::ShapeOverlaps(CAreaShape& shape, int hole) {
  if (shape.GetSize() == 0) return true;
  CPoly outline;
  if (!shape.GetOutline(outline, m_pView)) return true;
  CViewDocument* document = m_pView->GetDocument();
  CTerrain* root = document ? document->GetRootTerrain() : nullptr;
  if (!root) return true;
  const float x = shape[0].x, z = shape[0].z;
  CTerrain* under = root->FindTerrainAt(x, m_pView->GroundAt(x, z), z);
  if (!under) return true;
  CObArray terrains;
  under->CollectTerrains(terrains);
  for (int k = 0; k < terrains.GetSize(); ++k) {
    auto* terrain = static_cast<CTerrain*>(terrains[k]);
    if (IgnoredInOverlap(terrain)) continue;
    if (hole != -1 && terrain->GetLandShape().GetWizardHole() == hole) continue;
    if (terrain->GetOutline().IsPolyContained(outline)) continue;
    if (terrain->GetOutline().IsDisjoint(outline)) continue;
    return true;
  }
  return false;
}

// One overlapping shape refuses the whole set. With no shape array there is nothing to refuse.
bool CWizardStep::CheckPlacement(int hole) {
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (!shapes) return true;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if (ShapeOverlaps((*shapes)[k], hole)) return false;
  return true;
}

void CWizardStep::Drop(CLibraryItem* item, int x, int y) {
  CViewDocument* document = m_pView->GetDocument();
  if (!document) return;
  document->LoadLayoutShapes(LayoutPathOf(item), nullptr);
  D3DVECTOR offset;
  // The result is not needed here: if the pointer is not over ground, the shapes stay where the
  // layout put them.
  CentreShapesAt(offset, x, y);
  m_pView->SelectAllLandShapes(false);
  m_pView->RefreshOverlay();
}

// The qualified name calls the plan view's version directly, without virtual dispatch, so an
// override in the wizard's view is not entered.
bool CWizardStep::DropShapesIntoTerrain() { return m_pView->CCourseViewCamera::DropSelectedShapes(); }

bool CWizardStep::RemoveTerrainObject(CTerrain* terrain) {
  CTerrain* parent = terrain ? terrain->GetParent() : nullptr;
  if (!parent) return false;
  // Alone: what lies inside it and is not part of it (a lake in a fairway) stays.
  if (!parent->RemoveTerrain(terrain, TRUE, TRUE, nullptr)) return false;
  // The parent must let go of the terrain before it is deleted, or the tree would keep a dangling
  // pointer. When removal fails, the terrain is left alive in the tree.
  delete terrain;
  if (CViewDocument* document = m_pView->GetDocument()) {
    // The selection may still refer to the deleted object, so it is cleared.
    document->ClearTerrainSelection();
    document->SetModifiedFlag(TRUE);
  }
  return true;
}

// ---- the hole step ----

short CHoleStep::RecordHole() const {
  for (short h = 0; h < CCoursePositionInfo::kHoleCount; ++h)
    if (m_record.IsHoleComplete(h)) return h;
  return -1;
}

// With two or more path points the label takes the middle one, rounding down: index 0 of two, 1 of
// three, 1 of four. With fewer it lies halfway between the path's first point and the first pin,
// so x 10 and x 30 give 20. Should either be lacking, there is no label and also no turning.
bool CHoleStep::LabelPoint(D3DVECTOR& out) const {
  const short hole = RecordHole();
  if (hole < 0) return false;
  const CPositionList& path = m_record.m_shotPaths[hole];
  const CPositionList& pins = m_record.m_pins[hole];
  if (path.GetCount() < 2) {
    const D3DVECTOR* first = path.GetAt(0);
    const D3DVECTOR* pin = pins.GetAt(0);
    if (!first || !pin) return false;
    out = D3DVECTOR((first->x + pin->x) / 2, (first->y + pin->y) / 2, (first->z + pin->z) / 2);
    return true;
  }
  out = *path.GetAt((path.GetCount() - 1) / 2);
  return true;
}

void CHoleStep::Reset() {
  m_record.Clear();
  m_bTurn = false;
  if (CLandShapeArray* shapes = m_pView->LandShapes()) shapes->RemoveAll();
}

// The current hole is kept while it is incomplete. Otherwise the search goes upward from it: with
// holes 0 to 4 complete and hole 2 current, hole 5 is chosen.
void CHoleStep::ChooseHoleToFill() {
  CViewDocument* document = m_pView->GetDocument();
  CCoursePositionInfo* course = document ? document->GetPositionInfo() : nullptr;
  if (!course) return;
  const short current = static_cast<short>(m_pView->GetHole());
  if (!course->IsHoleComplete(current)) return;
  for (short h = current; h <= kLastHole; ++h)
    if (!course->IsHoleComplete(h)) {
      m_pView->SetHole(h);
      return;
    }
  m_pView->SetHole(0);
}

void CHoleStep::Drop(CLibraryItem* item, int x, int y) {
  CViewDocument* document = m_pView->GetDocument();
  if (!document) return;
  document->LoadLayoutShapes(LayoutPathOf(item), &m_record);
  if (CLandShapeArray* shapes = m_pView->LandShapes())
    for (int k = 0; k < shapes->GetSize(); ++k) (*shapes)[k].SetHandlesHidden(1);
  D3DVECTOR offset;
  if (CentreShapesAt(offset, x, y)) {
    const short hole = RecordHole();
    // The positions get the same offset as the shapes, otherwise tees and pins would stay at the
    // layout's original place.
    if (hole >= 0) m_record.TranslateHole(hole, offset.x, 0.0f, offset.z);
  }
  ChooseHoleToFill();
  document->SeatOnTerrain();
  m_pView->RefreshOverlay();
}

bool CHoleStep::Apply() {
  CViewDocument* document = m_pView->GetDocument();
  CLandShapeArray* shapes = m_pView->LandShapes();
  CCoursePositionInfo* course = document ? document->GetPositionInfo() : nullptr;
  if (!document || !shapes || !course) return true;
  const short hole = static_cast<short>(m_pView->GetHole());
  // The number is stamped on each shape before it becomes terrain, because HoleTerrains later
  // finds a hole's objects by it.
  for (int k = 0; k < shapes->GetSize(); ++k) (*shapes)[k].SetWizardHole(hole);
  // Passing the hole lets its own earlier terrain lie in the way, since that is removed below. A
  // refusal comes before any removal, so the old hole and the floating shapes are kept.
  if (!CheckPlacement(hole)) {
    AfxMessageBox(kStrHoleOverlaps, MB_OK);
    return false;
  }
  // A hole applied again replaces the one of the same number: every one of its terrain
  // objects goes, and its positions.
  const std::vector<CTerrain*> old = HoleTerrains(document->GetRootTerrain(), hole);
  bool removed = false;
  for (CTerrain* terrain : old)
    if (RemoveTerrainObject(terrain)) removed = true;
  if (removed) course->ClearHole(hole);
  const short recorded = RecordHole();
  if (recorded >= 0) {
    // The record may hold the positions in a different slot from the hole being built, so they are
    // copied from one number to the other. This follows ClearHole, which would otherwise wipe
    // them.
    course->CopyHole(hole, m_record, recorded);
    m_record.Clear();
    document->SetModifiedFlag(TRUE);
  } else if (CWnd* main = AfxGetMainWnd()) {
    main->MessageBox(kNoShotPathText, kNoShotPathCaption, MB_OK);
  } else {
    AfxMessageBox(kNoShotPathText, MB_OK);
  }
  // The drop takes only selected shapes, so all are selected first.
  m_pView->SelectAllLandShapes(false);
  DropShapesIntoTerrain();
  // Applying hole 0 moves on to hole 1; the last hole stays current.
  m_pView->SetHole(std::min<int>(hole + 1, kLastHole));
  return true;
}

void CHoleStep::Delete() {
  CViewDocument* document = m_pView->GetDocument();
  if (document) {
    const int hole = m_pView->GetHole();
    const std::vector<CTerrain*> terrains = HoleTerrains(document->GetRootTerrain(), hole);
    bool removed = false;
    for (CTerrain* terrain : terrains)
      if (RemoveTerrainObject(terrain)) removed = true;
    // Positions are cleared only when terrain was really removed. Reset below runs in either case
    // and discards a part not yet applied.
    if (removed) {
      if (CCoursePositionInfo* course = document->GetPositionInfo()) course->ClearHole(static_cast<short>(hole));
      document->RedrawCameras(nullptr, 0, false);
    }
  }
  Reset();
}

void CHoleStep::SelectExisting(CTerrain* terrain) {
  CViewDocument* document = m_pView->GetDocument();
  if (!terrain || !document) return;
  const int hole = terrain->GetLandShape().GetWizardHole();
  // Terrain that was not made for a hole of the wizard carries no valid number and is left alone.
  if (!CCoursePositionInfo::IsValidHole(static_cast<short>(hole))) return;
  m_pView->SetHole(hole);
  for (CTerrain* part : HoleTerrains(document->GetRootTerrain(), hole)) m_pView->PickUpLandTerrain(part, false, false);
  m_pView->RefreshOverlay();
  // The record is emptied before slot 0 is filled, so RecordHole finds this hole and nothing left
  // from an earlier part.
  m_record.Clear();
  if (CCoursePositionInfo* course = document->GetPositionInfo())
    m_record.CopyHole(0, *course, static_cast<short>(hole));
  m_pView->SelectAllLandShapes(true);
}

bool CHoleStep::SelectAt(const CPoint& point) {
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (!shapes) return false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if ((*shapes)[k].SelectAllIfInside(point.x, point.y, m_pView)) {
      m_pView->SelectAllLandShapes(false);
      return true;
    }
  return false;
}

// Besides the hover flag, this decides whether a press would turn the hole. That needs the pointer
// over a shape and far enough from the centre of all the curves' bounds: with a larger side of
// 400, more than 150 away.
bool CHoleStep::UpdateHover(const CPoint& point) {
  const bool over = CWizardStep::UpdateHover(point);
  m_bTurn = false;
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (!over || !shapes) return over;
  CFloatRect bounds;
  bounds.SetEmpty();
  bool any = false;
  for (int k = 0; k < shapes->GetSize(); ++k)
    if (CCurvePointArray* curve = (*shapes)[k].BuildCurve(m_pView, false))
      for (int i = 0; i < curve->GetSize(); ++i) {
        bounds.Extend((*curve)[i]);
        any = true;
      }
  if (!any) return over;
  float cx = 0.0f, cz = 0.0f;
  bounds.GetCenter(&cx, &cz);
  D3DVECTOR ground;
  if (!m_pView->ScreenToGround(point, &ground)) return over;
  m_bTurn = DistanceXZ(ground.x, ground.z, cx, cz) > kTurnZone * bounds.GetMaxExtent();
  return over;
}

// Starts a turn only if the last hover allowed it; returning false leaves the press to the plan
// view.
bool CHoleStep::OnLButtonDown(const CPoint& point) {
  if (!m_bTurn) return false;
  D3DVECTOR centre;
  if (!LabelPoint(centre)) return false;
  centre.y = m_pView->GroundAt(centre.x, centre.z);
  m_pView->m_vRotationCentre = centre;
  float sx = 0.0f, sy = 0.0f, depth = 0.0f;
  m_pView->WorldToScreen(centre.x, centre.y, centre.z, sx, sy, depth, true);
  // OnBeginRotate and OnRotateTo measure angles about this screen point, so it is stored before
  // the rotation begins.
  m_pView->m_fRotationCentreX = sx;
  m_pView->m_fRotationCentreY = sy;
  m_pView->SelectAllLandShapes(false);
  m_pView->BeginRotate(point);
  m_pView->TakeCapture();
  m_bTurning = true;
  return true;
}

bool CHoleStep::OnLButtonUp(const CPoint& point) {
  // Only a turn begun by OnLButtonDown is ended here, so the capture is given back just once for
  // each taking.
  if (!m_bTurning) return false;
  m_pView->EndRotate(point);
  m_pView->m_bRotating = 0;
  m_pView->GiveCapture();
  m_bTurning = false;
  m_bTurn = false;
  m_pView->RefreshOverlay();
  return true;
}

bool CHoleStep::OnMouseMove(const CPoint& point) {
  if (!m_bTurning) return false;
  m_pView->RotateTo(point);
  m_pView->RefreshOverlay();
  return true;
}

void CHoleStep::OnBeginRotate(const CPoint& point) {
  m_fStartAngle = PointAngleDegrees(RoundedPoint(m_pView->m_fRotationCentreX, m_pView->m_fRotationCentreY), point);
}

void CHoleStep::OnRotateTo(const CPoint& point) {
  const float angle = PointAngleDegrees(RoundedPoint(m_pView->m_fRotationCentreX, m_pView->m_fRotationCentreY), point);
  const short hole = RecordHole();
  if (hole >= 0) {
    const D3DVECTOR& c = m_pView->m_vRotationCentre;
    // Each call turns the record by the change since the last one, not since the start. Angles of
    // 30, 45 and 50 degrees give turns of 15 and then 5, which is why the start angle is replaced
    // below.
    m_record.RotateHole(hole, c.x, c.y, c.z, (angle - m_fStartAngle) * kDegreesToRadians);
  }
  m_fStartAngle = angle;
}

void CHoleStep::OnBeginDrag(const CPoint& point) { m_ptLastDrag = point; }

void CHoleStep::OnDragTo(const CPoint& point) {
  D3DVECTOR from, to;
  const short hole = RecordHole();
  if (hole >= 0 && m_pView->ScreenToGround(m_ptLastDrag, &from) && m_pView->ScreenToGround(point, &to))
    m_record.TranslateHole(hole, to.x - from.x, 0.0f, to.z - from.z);
  // The point moves on even when no ground was hit, so the next step is measured from here.
  m_ptLastDrag = point;
}

void CHoleStep::Draw(CDC* dc) {
  D3DVECTOR label;
  if (!dc || !LabelPoint(label)) return;
  const CPoint at = m_pView->WorldToScreen(label.x, m_pView->GroundAt(label.x, label.z), label.z, true);
  CString number;
  // The hole is counted from zero but shown from one, so hole 0 is drawn as "1".
  number.Format("%d", m_pView->GetHole() + 1);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = dc->SetTextColor(kYellow);
  // The box has no size; centring with DT_NOCLIP lets the text spread evenly around the point.
  CRect box(at.x, at.y, at.x, at.y);
  dc->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  dc->SetTextColor(colour);
  dc->SetBkMode(mode);
}

// ---- the water step ----

bool CWaterStep::IgnoredInOverlap(CTerrain* terrain) {
  // The lake taken up for editing is about to give way to its new shape.
  return m_pLake && terrain == m_pLake;
}

void CWaterStep::Reset() {
  if (CLandShapeArray* shapes = m_pView->LandShapes()) shapes->RemoveAll();
  // The lake's terrain object is not deleted, only forgotten, so abandoning an edit leaves it in
  // the course.
  m_pLake = nullptr;
}

bool CWaterStep::Apply() {
  // No hole is exempt for water. The lake being edited is passed over by IgnoredInOverlap, so
  // m_pLake must still be set during the check.
  if (!CheckPlacement(-1)) {
    AfxMessageBox(kStrWaterOverlaps, MB_OK);
    return false;
  }
  if (m_pLake) {
    RemoveTerrainObject(m_pLake);
    // The object has been deleted by now, so the pointer must not outlive it.
    m_pLake = nullptr;
  }
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (shapes && shapes->GetSize() == 1) {
    m_pView->SelectAllLandShapes(false);
    DropShapesIntoTerrain();
  }
  return true;
}

void CWaterStep::Delete() {
  if (m_pLake) {
    RemoveTerrainObject(m_pLake);
    m_pLake = nullptr;
    if (CViewDocument* document = m_pView->GetDocument()) document->RedrawCameras(nullptr, 0, false);
  }
  Reset();
}

void CWaterStep::SelectExisting(CTerrain* lake) {
  m_pLake = lake;
  m_pView->PickUpLandTerrain(lake, false, true);
}

bool CWaterStep::SelectAt(const CPoint& point) { return m_pView->SelectLandShapeAt(point); }

bool CWaterStep::UpdateHover(const CPoint& point) {
  // Handles are tested before the shape's area, so a point over both counts as a handle.
  if (m_pView->IsOverLandShapeHandle(point)) {
    m_pView->m_bOverHandle = 1;
    return true;
  }
  return CWizardStep::UpdateHover(point);
}

// ---- the tree step ----

void CTreeStep::Reset() {
  if (CLandShapeArray* shapes = m_pView->LandShapes()) shapes->RemoveAll();
  if (CObjectManager* objects = m_pView->Objects()) objects->ClearSelection();
}

// Plants each usable tree of the location file in turn and adds up the numbers: 12 of one and 30
// of another return 42. Entries without a library, an object name or a match in the loaded library
// are skipped, and the rest still go in.
int CTreeStep::PlantLocationTrees() {
  CViewDocument* document = m_pView->GetDocument();
  CLandShapeArray* shapes = m_pView->LandShapes();
  CObjectManager* objects = m_pView->Objects();
  const CString folder = GetPowerCatalogFolder();
  if (!document || !shapes || shapes->GetSize() < 1 || !objects || folder.IsEmpty() || m_pView->GetLocation().IsEmpty())
    return 0;
  int planted = 0;
  for (const LocationTree& tree : ReadLocationTrees(LocationFilePath(folder, m_pView->GetLocation()))) {
    if (!tree.hasLibrary || tree.object.IsEmpty()) continue;
    // Only a library that is installed: a location file must not register libraries.
    LibraryC* library = document->FindLoadedLibrary(tree.library);
    if (!library) continue;
    const int index = library->GetObjectIDFromLowLODTextureName(tree.object);
    if (index < 0) continue;
    // The fill is given no object to plant, so the tree is made the current item first.
    objects->SetCurrentItem(tree.library, index, FALSE);
    CPoly outline;
    if (!(*shapes)[0].GetOutline(outline, m_pView)) {
      AfxMessageBox(kStrShapeCrossesItself, MB_OK);
      // Trees planted before the outline failed stay, and their count is returned so that Apply
      // still marks the document as modified.
      return planted;
    }
    planted += FillPolygonWithObjects(outline, tree.height, tree.range, tree.spacing, FALSE);
  }
  return planted;
}

bool CTreeStep::Apply() {
  CLandShapeArray* shapes = m_pView->LandShapes();
  if (!shapes || shapes->GetSize() != 1) return true;
  m_pView->SelectAllLandShapes(false);
  if (PlantLocationTrees() > 0) m_pView->MarkModified();
  if (CViewDocument* document = m_pView->GetDocument()) document->RedrawCameras(nullptr, 0, false);
  // False keeps the step unfinished: the shape goes on floating after planting and can be applied
  // again.
  return false;
}

void CTreeStep::Delete() {
  // The selected objects are deleted before Reset, which clears the selection they are found by.
  if (CObjectManager* objects = m_pView->Objects()) objects->DeleteSelection(nullptr, TRUE);
  Reset();
}

bool CTreeStep::SelectAt(const CPoint& point) {
  // The floating shape has first claim on a click; trees are tried only when it was missed.
  if (m_pView->SelectLandShapeAt(point)) return true;
  CObjectManager* objects = m_pView->Objects();
  return objects && objects->SelectAt(point, m_pView, FALSE);
}

bool CTreeStep::SelectInRect(const CRect& rect) {
  CObjectManager* objects = m_pView->Objects();
  return objects && objects->SelectInRect(m_pView->ScreenRectToWorld(rect, true));
}

bool CTreeStep::UpdateHover(const CPoint& point) {
  if (m_pView->IsOverLandShapeHandle(point)) {
    m_pView->m_bOverHandle = 1;
    return true;
  }
  return CWizardStep::UpdateHover(point);
}
