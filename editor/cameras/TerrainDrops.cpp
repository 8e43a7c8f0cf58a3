// Dropping floating land shapes and paths into the terrain: each becomes a terrain object of
// its own, inserted as a child of the terrain object under it. A drop the terrain refuses
// leaves the shape floating and the terrain as it was.
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/EditCamera.h"
#include "editor/view/ViewDocument.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/TerrainActions.h"
#include "platform/win32/MessageBox.h"

namespace {

// Terrain objects are built from the fine curve; the shapes draw coarsely otherwise.
constexpr int kFineResolution = 401;
constexpr UINT kIdsShapesCrossThemselves = 59128;
constexpr UINT kIdsCrossesBreakline = 59092;
constexpr UINT kIdsInsertingOne = 59082;
constexpr UINT kIdsInsertingMany = 59102;

// The shape's outline at the resolution its terrain object is built with; the shape keeps
// its own resolution, and its cached curve is dropped so that the next draw rebuilds it.
BOOL FineOutline(CSplineShape& shape, CPoly& outline, CPaneCamera* pane) {
  const int resolution = shape.SetResolution(kFineResolution);
  shape.DropCurve();
  const BOOL ok = shape.GetOutline(outline, pane);
  shape.SetResolution(resolution);
  shape.DropCurve();
  return ok;
}

// The curve's points as the outline points of a terrain object.
BOOL SetTerrainFromCurve(const CCurvePointArray* curve, CTerrain& terrain) {
  if (curve == nullptr || curve->GetSize() < 3) return FALSE;
  TerrainVertexList points;
  points.reserve(size_t(curve->GetSize()));
  for (int k = 0; k < curve->GetSize(); ++k) {
    TerrainVertex v{};
    v.x = (*curve)[k].x;
    v.y = (*curve)[k].y;
    v.z = (*curve)[k].z;
    points.push_back(v);
  }
  return terrain.SetFromPoints(points);
}

// The built object goes into the innermost terrain object at the anchor; the new child, or
// null when there is none there (outside) or it refused the object.
CTerrain* InsertIntoTerrainAt(CTerrain* root, CTerrain& built, const TerrainVertex& anchor, bool& outside) {
  outside = false;
  CTerrain* target = root ? root->FindTerrainAt(anchor.x, anchor.y, anchor.z) : nullptr;
  if (target == nullptr) {
    outside = true;
    return nullptr;
  }
  return target->InsertTerrain(&built, TRUE);
}

// Fills the terrain object from the shape's curve (at the resolution given, when not 0) and
// gives it the shape's texture and a copy of the shape to keep. A copy is built, so that a
// shape that cannot be dropped keeps its selection and curve.
template <class Shape>
BOOL BuildTerrainFrom(const Shape& shape, CTerrain& terrain, Shape& kept, int resolution, CPaneCamera* pane) {
  Shape source(shape);
  source.SelectAllPoints();
  if (resolution != 0) source.SetResolution(resolution);
  if (!SetTerrainFromCurve(source.BuildCurve(pane, true), terrain)) return FALSE;
  if (resolution != 0) source.SetResolution(CSplineShape::kDefaultResolution);
  source.DropCurve();
  GUID library{};
  WORD texture = 0;
  source.GetTexture(library, texture);
  terrain.SetTexture(library, texture);
  kept = source;
  return TRUE;
}

CRect GroundRectOf(const CTerrain& terrain) {
  CFloatRect bounds = terrain.GetOutline().GetBoundingRect();
  return bounds.GetCRect();
}

}  // namespace

// ---- building terrain objects from shapes ----

BOOL CEditCamera::BuildTerrainFromShape(CAreaShape& shape, CTerrain& terrain) {
  return BuildTerrainFrom(shape, terrain, terrain.GetLandShape(), kFineResolution, this);
}

BOOL CEditCamera::BuildTerrainFromPath(CPathShape& shape, CTerrain& terrain) {
  return BuildTerrainFrom(shape, terrain, terrain.GetPathShape(), 0, this);
}

BOOL CEditCamera::FindPointInsideShape(CAreaShape& shape, TerrainVertex& point) {
  point = TerrainVertex{};
  CPoly outline;
  if (!FineOutline(shape, outline, this)) return FALSE;
  // The last outline vertex repeats the first.
  const int n = outline.GetPointCount() - 1;
  if (n < 1) return FALSE;
  int lowest = 0;
  for (int k = 1; k < n; ++k)
    if (outline.GetPoint(k)->z < outline.GetPoint(lowest)->z) lowest = k;
  point = *outline.GetPoint(lowest);
  auto strictlyInside = [&] {
    const D3DVECTOR p(point.x, point.y, point.z);
    return outline.IsInside(p) && !outline.IsOnOutline(p);
  };
  point.z += 1.0f;
  if (strictlyInside()) return TRUE;
  point.x += 1.0f;
  if (strictlyInside()) return TRUE;
  point.x -= 2.0f;
  return TRUE;
}

BOOL CEditCamera::GetPathDropPoint(CPathShape& shape, TerrainVertex& point) {
  point = TerrainVertex{};
  if (shape.GetSize() == 0) return FALSE;
  point.x = shape[0].x;
  point.z = shape[0].z;
  return TRUE;
}

// ---- dropping ----

bool CEditCamera::DropShapeIntoTerrain(CAreaShape* shape) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (shape == nullptr || root == nullptr) return false;
  CTerrain built;
  bool outside = true;
  CTerrain* child = nullptr;
  // A shape that reaches past the course cannot be built; the user is told as for a shape
  // with no terrain under it.
  if (BuildTerrainFromShape(*shape, built)) {
    TerrainVertex anchor{};
    FindPointInsideShape(*shape, anchor);
    child = InsertIntoTerrainAt(root, built, anchor, outside);
  }
  if (outside) {
    // The course's own outline in red shows where a shape has to lie.
    m_pDocument->SetHighlightOutline(&root->GetOutline());
    RefreshOverlay();
    AfxMessageBox(kIdsCrossesBreakline, MB_OK);
    m_pDocument->SetHighlightOutline(nullptr);
    RefreshOverlay();
    return false;
  }
  if (child == nullptr) return false;
  const CRect rect = GroundRectOf(*child);
  m_pDocument->RedrawCameras(&rect, 0, false);
  RemoveLandShape(shape);
  MarkModified();
  return true;
}

bool CEditCamera::DropLandShapeAt(const CPoint& point) {
  CLandShapeArray* shapes = LandShapes();
  if (!shapes) return false;
  const TerrainVertex g = ScreenToWorld(point, true);
  const D3DVECTOR ground(g.x, g.y, g.z);
  for (int k = 0; k < shapes->GetSize(); ++k) {
    CAreaShape& shape = (*shapes)[k];
    if (!shape.ContainsPoint(ground)) continue;
    CPoly outline;
    if (!FineOutline(shape, outline, this)) {
      AfxMessageBox(kIdsShapesCrossThemselves, MB_OK);
      continue;
    }
    // The undo history goes only once the drop, which cannot be undone, has happened.
    const bool dropped = DropShapeIntoTerrain(&shape);
    if (dropped) m_pDocument->ClearUndo();
    return dropped;
  }
  return false;
}

void CEditCamera::DropLandShape() {
  CAreaShape* shape = TakeContextLandShape();
  if (!shape) return;
  CPoly outline;
  if (!FineOutline(*shape, outline, this)) {
    AfxMessageBox(kIdsShapesCrossThemselves, MB_OK);
    return;
  }
  if (DropShapeIntoTerrain(shape)) {
    m_pDocument->ClearUndo();
    RefreshOverlay();
  }
}

bool CCourseViewCamera::DropPathIntoTerrain(CPathShape* path) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  CPathShapeArray* paths = m_pDocument ? m_pDocument->GetPathShapes() : nullptr;
  if (path == nullptr || root == nullptr || paths == nullptr) return false;
  CTerrain built;
  if (!BuildTerrainFromPath(*path, built)) return false;
  TerrainVertex anchor{};
  GetPathDropPoint(*path, anchor);
  bool outside = false;
  CTerrain* child = InsertIntoTerrainAt(root, built, anchor, outside);
  if (child == nullptr) return false;
  const CRect rect = GroundRectOf(*child);
  m_pDocument->RedrawCameras(&rect, 0, false);
  for (int k = paths->GetSize() - 1; k >= 0; --k)
    if (&(*paths)[k] == path) {
      paths->RemoveAt(k);
      break;
    }
  MarkModified();
  return true;
}

bool CCourseViewCamera::DropSelectedShapes() {
  CLandShapeArray* shapes = LandShapes();
  CPathShapeArray* paths = m_pDocument ? m_pDocument->GetPathShapes() : nullptr;
  int count = 0;
  if (shapes)
    for (int k = 0; k < shapes->GetSize(); ++k)
      if ((*shapes)[k].HasSelectedPoints()) ++count;
  if (paths)
    for (int k = 0; k < paths->GetSize(); ++k)
      if ((*paths)[k].HasSelectedPoints()) ++count;
  // Callers other than the command (which is disabled then) may find nothing selected.
  if (count == 0) return false;
  const bool madeProgress = BeginTerrainEditProgress(count == 1 ? kIdsInsertingOne : kIdsInsertingMany);
  const int step = 100 / count;
  bool crossing = false, dropped = false;
  if (shapes)
    for (int k = shapes->GetSize() - 1; k >= 0; --k) {
      SetTerrainEditStep(step);
      CAreaShape& shape = (*shapes)[k];
      if (!shape.HasSelectedPoints()) continue;
      CPoly outline;
      if (!FineOutline(shape, outline, this)) {
        crossing = true;
        continue;
      }
      if (DropShapeIntoTerrain(&shape)) dropped = true;
    }
  if (paths)
    for (int k = paths->GetSize() - 1; k >= 0; --k) {
      SetTerrainEditStep(step);
      CPathShape& path = (*paths)[k];
      if (!path.HasSelectedPoints()) continue;
      CPoly outline;
      if (!path.GetOutline(outline, this)) {
        crossing = true;
        continue;
      }
      if (DropPathIntoTerrain(&path)) dropped = true;
    }
  if (madeProgress) EndTerrainEditProgress();
  if (crossing) AfxMessageBox(kIdsShapesCrossThemselves, MB_OK);
  if (!dropped) return false;
  m_pDocument->ClearUndo();
  const CRect all(0, 0, 0, 0);
  m_pDocument->RedrawCameras(&all, 0, false);
  return true;
}
