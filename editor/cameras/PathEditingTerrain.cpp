// Paths and the terrain: the PathPopup's Drop and a double click on a path drop it into the
// terrain object under its first point, undoably; a terrain object made from a path is
// deleted or picked up again from the terrain menu.
#include <memory>
#include <vector>

#include "base/geometry/GeometryHelpers.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/ViewDocument.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/TerrainActions.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kMsgShapeCrossesItself = 59128;
constexpr UINT kMsgTooManyPoints = 59097;

// A copy of a shape a terrain object was made from, with the object's texture.
template <class Shape>
Shape SourceCopy(const Shape& source, const CTerrain& terrain, bool selected) {
  Shape copy(source);
  copy.SetTexture(terrain.GetTextureLibrary(), terrain.GetTextureIndex());
  if (selected)
    copy.SelectAllPoints();
  else
    copy.DeselectAllPoints();
  copy.DropCurve();
  return copy;
}

CRect GroundRectOf(const CTerrain& terrain) {
  CFloatRect bounds = terrain.GetOutline().GetBoundingRect();
  return bounds.GetCRect();
}

}  // namespace

// ---- drops ----

bool CCourseViewCamera::DropPathWithUndo(CPathShape& path) {
  CPoly outline;
  if (!path.GetOutline(outline, this)) {
    AfxMessageBox(kMsgShapeCrossesItself, MB_OK);
    return false;
  }
  // The drop point is taken before the path leaves the array with the drop.
  TerrainVertex anchor{};
  GetPathDropPoint(path, anchor);
  if (!DropPathIntoTerrain(&path)) return false;
  m_pDocument->PushUndo(new CTerrainRemoveAction(m_pDocument, this, anchor, TRUE));
  return true;
}

void CCourseViewCamera::DropContextPath() {
  CPathShape* path = ContextPath(CPathContext::kPath);
  m_PathContext.Clear();
  if (!path) return;
  DropPathWithUndo(*path);
  RefreshOverlay();
}

bool CCourseViewCamera::DropPathAt(const CPoint& point) {
  CPathShapeArray* paths = Paths();
  if (!paths || !m_pDocument) return false;
  const TerrainVertex ground = ScreenToWorld(point, true);
  for (int k = 0; k < paths->GetSize(); ++k) {
    CPathShape& path = (*paths)[k];
    if (!path.HitTest(ground.x, ground.y, ground.z)) continue;
    CPoly outline;
    // A band that crosses itself cannot be dropped; the next path under the click may be.
    if (!path.GetOutline(outline, this)) {
      AfxMessageBox(kMsgShapeCrossesItself, MB_OK);
      continue;
    }
    return DropPathWithUndo(path);
  }
  return false;
}

// ---- terrain objects made from paths ----

bool CCourseViewCamera::DeleteContextPathTerrain() { return DeleteContextTerrainObject(false, true); }

bool CCourseViewCamera::DeleteContextPathTerrainWithChildren() { return DeleteContextTerrainObject(true, true); }

bool CCourseViewCamera::PickUpPathTerrain(CTerrain* terrain, bool remove) {
  CPathShapeArray* paths = Paths();
  if (!terrain || !terrain->GetParent() || !paths || !m_pDocument) return false;
  if (terrain->GetPathShape().GetSize() == 0) return false;
  // A path picked up floats unselected.
  const CPathShape copy = SourceCopy(terrain->GetPathShape(), *terrain, false);
  auto action = std::make_unique<CTerrainInsertAction>(m_pDocument, this);
  if (!remove) {
    action->AddItem(DWORD(paths->Add(copy)), 0, 1);
  } else {
    CTerrain* parent = terrain->GetParent();
    const CRect rect = GroundRectOf(*terrain);
    if (!CheckPointLimit(long(parent->GetVertexCount()) + terrain->GetVertexCount(), kMsgTooManyPoints)) return false;
    // The inner points go back to the parent, as for a land shape's object.
    if (!parent->RemoveTerrain(terrain, TRUE, TRUE, g_pTerrainEditProgress)) return false;
    delete terrain;
    action->AddItem(DWORD(paths->Add(copy)), 1, 1);
    m_pDocument->ClearTerrainSelection();
    m_pDocument->RedrawCameras(&rect, 0, false);
  }
  m_pDocument->PushUndo(action.release());
  MarkModified();
  m_bShowPaths = 1;
  RefreshOverlay();
  // Not earlier: the idle pass may save a backup copy, which must see the whole edit.
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  return true;
}

bool CCourseViewCamera::PickUpPathTerrainWithChildren(CTerrain* terrain) {
  CPathShapeArray* paths = Paths();
  CLandShapeArray* shapes = LandShapes();
  if (!terrain || !terrain->GetParent() || !paths || !shapes || !m_pDocument) return false;
  if (terrain->GetPathShape().GetSize() == 0) return false;
  CTerrain* parent = terrain->GetParent();
  CObArray collected;
  terrain->CollectTerrains(collected);
  long points = parent->GetVertexCount();
  for (int k = 0; k < collected.GetSize(); ++k) points += static_cast<CTerrain*>(collected[k])->GetVertexCount();
  if (!CheckPointLimit(points, kMsgTooManyPoints)) return false;
  // The shapes are copied before the objects go.
  std::vector<CPathShape> pathCopies{SourceCopy(terrain->GetPathShape(), *terrain, true)};
  std::vector<CAreaShape> landCopies;
  std::vector<bool> isPath{true};
  for (int k = 1; k < collected.GetSize(); ++k) {
    const CTerrain& child = *static_cast<CTerrain*>(collected[k]);
    if (child.GetPathShape().GetSize() > 0) {
      pathCopies.push_back(SourceCopy(child.GetPathShape(), child, true));
      isPath.push_back(true);
    } else if (child.GetLandShape().GetSize() > 0) {
      landCopies.push_back(SourceCopy(child.GetLandShape(), child, true));
      isPath.push_back(false);
    }
  }
  const CRect rect = GroundRectOf(*terrain);
  if (!parent->RemoveTerrain(terrain, FALSE, TRUE, g_pTerrainEditProgress)) return false;
  delete terrain;
  auto action = std::make_unique<CTerrainInsertAction>(m_pDocument, this);
  size_t path = 0, land = 0;
  for (const bool p : isPath) {
    if (p)
      action->AddItem(DWORD(paths->Add(pathCopies[path++])), 1, 1);
    else
      action->AddItem(DWORD(shapes->InsertOrdered(landCopies[land++])), 1, 0);
  }
  m_pDocument->ClearTerrainSelection();
  m_pDocument->PushUndo(action.release());
  MarkModified();
  m_pDocument->RedrawCameras(&rect, 0, false);
  m_bShowPaths = 1;
  if (land > 0) m_bShowLandShapes = 1;
  RefreshOverlay();
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  return true;
}
