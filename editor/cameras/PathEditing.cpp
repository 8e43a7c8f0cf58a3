// The plan view's editing of paths and streams: selection, hover, drag, rotation, deletion
// and duplication of the selected points, creation by clicks, drawing, the PathPopup and
// PathHandlePopup menus with their commands, and the Path/Stream Properties dialog.
#include "editor/cameras/PathEditing.h"

#include <cmath>
#include <memory>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/cameras/FeatureDialogsHost.h"
#include "editor/cameras/PerimeterEditing.h"
#include "editor/view/ViewDocument.h"
#include "language/Language.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainTextureLookup.h"
#include "model/undo/COwningObArray.h"
#include "model/undo/ShapeUndo.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr int kPathPopup = 3;
constexpr int kPathHandlePopup = 4;
// Paths are drawn finely while nothing moves, coarsely during a drag or rotation.
constexpr int kFineResolution = 401;
constexpr int kCoarseResolution = 41;
// Terrain texture type of paths.
constexpr int kPathTextureType = 8;
constexpr float kTanHalfFieldOfView = 0.41421357f;  // tan 22.5 degrees
constexpr double kInchesPerCentimetre = 0.3937008;

using shapekind::DeleteResult;

shapekind::ShapeList PathList(CPathShapeArray* paths) {
  shapekind::ShapeList list;
  if (paths)
    for (int k = 0; k < paths->GetSize(); ++k) list.push_back(&(*paths)[k]);
  return list;
}

}  // namespace

float PathPixelWidth(float fWidthInches, int nPaneHeight, float fCameraAboveGround) {
  // At or below the ground the division would give an infinite or negative width.
  if (!(fCameraAboveGround > 0.0f)) return 0.0f;
  return fWidthInches * float(nPaneHeight / 2) / (fCameraAboveGround * kTanHalfFieldOfView);
}

int PathWidthInDialogUnits(float fWidthInches, bool bMetric) {
  return bMetric ? int(double(fWidthInches) / kInchesPerCentimetre) : int(fWidthInches);
}

CPathShapeArray* CCourseViewCamera::Paths() { return m_pDocument ? m_pDocument->GetPathShapes() : nullptr; }

// ---- selection and hover ----

bool CCourseViewCamera::SelectPathAt(const CPoint& point) { return shapekind::SelectAt(PathList(Paths()), point, this); }

bool CCourseViewCamera::SelectPathsInRect(const CRect& rect) {
  return shapekind::SelectInScreenRect(PathList(Paths()), rect, this);
}

bool CCourseViewCamera::SelectPathsInLasso(const CScreenPointArray& points) {
  return shapekind::SelectInLasso(PathList(Paths()), points, this);
}

bool CCourseViewCamera::DeselectPaths() { return shapekind::DeselectAll(PathList(Paths())); }

bool CCourseViewCamera::HasSelectedPaths() { return shapekind::HasSelection(PathList(Paths())); }

void CCourseViewCamera::SelectAllPaths() {
  if (shapekind::AnyOf(PathList(Paths()), [](CShapeBase& path) { return path.SelectAllPoints(); })) RefreshOverlay();
}

bool CCourseViewCamera::IsOverPathHandle(const CPoint& point) {
  return shapekind::IsOverSelectedHandle(PathList(Paths()), point, this);
}

bool CCourseViewCamera::IsOverPath(const CPoint& point) {
  CPathShapeArray* paths = Paths();
  if (!paths) return false;
  const TerrainVertex v = ScreenToWorld(point, true);
  for (int k = 0; k < paths->GetSize(); ++k)
    if ((*paths)[k].HitTest(v.x, v.y, v.z)) return true;
  return false;
}

// ---- drag and rotation ----

bool CCourseViewCamera::BeginPathDrag() { return HasSelectedPaths(); }

bool CCourseViewCamera::AddPathsUndo(COwningObArray* record) {
  if (record) record->Add(new CPathShapesUndo(Paths(), this));
  return true;
}

bool CCourseViewCamera::DragPathsTo(const CPoint& point) {
  return shapekind::MoveSelected(PathList(Paths()), DragOffsetTo(point));
}

bool CCourseViewCamera::RotatePathsTo(float angle) {
  return shapekind::RotateSelected(PathList(Paths()), RotationCentreOnGround(), angle - m_fLastRotation);
}

// ---- delete and duplicate of the selection ----

bool CCourseViewCamera::DeleteSelectedPathPoints(COwningObArray* record, bool& asked, bool& answeredOk) {
  CPathShapeArray* paths = Paths();
  if (!paths) return false;
  auto snapshot = std::make_unique<CPathShapesUndo>(paths, this);
  bool changed = false;
  for (int k = paths->GetSize() - 1; k >= 0; --k) {
    const DeleteResult result =
        shapekind::DeleteSelectedPoints((*paths)[k], shapekind::kPathMinimumPoints, asked, answeredOk);
    if (result == DeleteResult::kWholeShape) paths->RemoveAt(k);
    if (result != DeleteResult::kUnchanged) changed = true;
  }
  if (!changed || !record) return false;
  record->Add(snapshot.release());
  return true;
}

bool CCourseViewCamera::DuplicateSelectedPaths() {
  CPathShapeArray* paths = Paths();
  if (!paths || !m_pDocument) return false;
  auto snapshot = std::make_unique<CPathShapesUndo>(paths, this);
  const D3DVECTOR offset = DuplicateOffset();
  bool any = false;
  for (int k = paths->GetSize() - 1; k >= 0; --k) {
    CPathShape& path = (*paths)[k];
    if (!path.HasSelectedPoints()) continue;
    if (path.AllPointsSelected()) {
      CPathShape copy(path);
      copy.MoveSelectedPoints(offset);
      copy.DeselectAllPoints();
      paths->Add(copy);
      any = true;
    } else if (path.DuplicateSelectedPoints()) {
      any = true;
    }
  }
  if (any) m_pDocument->PushUndo(snapshot.release());
  return any;
}

// ---- creation ----

bool CCourseViewCamera::CreatePath(const CScreenPointArray& points) {
  CPathShapeArray* paths = Paths();
  if (points.GetSize() == 0 || !paths) return false;
  CPathShape path;
  for (int k = 0; k < points.GetSize(); ++k) {
    const TerrainVertex v = ScreenToWorld(points[k], true);
    path.Add(CShapePoint(v.x, v.z));
  }
  path.SetDerivedWidth(PathPixelWidth(path.GetWidth(), m_Rect.Height(), m_vPosition.y - GroundUnderCamera()));
  // Without a library the path keeps no texture rather than one of a library not there.
  CTerrainTextureLookup* lookup = m_pDocument->GetTextureLookup();
  if (lookup && m_pDocument->GetLibraryCount() > 0) {
    const GUID library = m_pDocument->GetLibraryGuid(0);
    path.SetTexture(library, WORD(lookup->FindTextureOfType(library, kPathTextureType)));
  }
  path.SelectAllPoints();
  m_pDocument->PushUndo(new CPathShapesUndo(paths, this));
  paths->Add(path);
  MarkModified();
  m_bShowPaths = 1;
  return true;
}

// ---- drawing ----

void CCourseViewCamera::DrawPaths(CDC* dc) {
  CPathShapeArray* paths = Paths();
  if (!paths) return;
  if (!m_bRotating && !m_bDragging)
    for (int k = 0; k < paths->GetSize(); ++k) (*paths)[k].SetResolution(kFineResolution);
  shapekind::Draw(PathList(paths), dc, this);
  for (int k = 0; k < paths->GetSize(); ++k) (*paths)[k].SetResolution(kCoarseResolution);
}

void CCourseViewCamera::DrawPathsOffset(CDC* dc, int dx, int dy) {
  shapekind::DrawOffset(PathList(Paths()), dc, this, dx, dy);
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!root) return;
  // The dropped paths move with the picture too; a copy draws, as drawing builds its curve.
  for (int k = 0; k < root->GetChildCount(); ++k)
    if (CTerrain* child = root->GetChild(k)) {
      CPathShape source(child->GetPathShape());
      if (source.GetSize() > 0) source.DrawOutlineOffset(dc, this, dx, dy);
    }
}

// ---- pop-up menus and their commands ----

bool CCourseViewCamera::ShowPathMenu(const CPoint& point) {
  CPathShapeArray* paths = Paths();
  if (!paths) return false;
  const TerrainVertex ground = ScreenToWorld(point, true);
  for (int k = 0; k < paths->GetSize(); ++k) {
    const int handle = (*paths)[k].FindPointAt(point, this);
    if (handle >= 0) {
      m_PathContext = CPathContext{CPathContext::kPoint, k, handle, point};
      if (shapekind::TrackContextPopup(*this, kPathHandlePopup, point)) return true;
    }
    // The menu may have changed the array; look it up again.
    if (k >= paths->GetSize()) break;
    if ((*paths)[k].HitTest(ground.x, ground.y, ground.z)) {
      m_PathContext = CPathContext{CPathContext::kPath, k, 0, point};
      if (shapekind::TrackContextPopup(*this, kPathPopup, point)) return true;
    }
  }
  return false;
}

CPathShape* CCourseViewCamera::ContextPath(int kind) {
  CPathShapeArray* paths = Paths();
  const CPathContext& c = m_PathContext;
  // A record left over from a menu whose path has since gone names nothing.
  bool valid = paths && m_pDocument && c.nKind == kind && c.nPath >= 0 && c.nPath < paths->GetSize();
  if (valid && kind == CPathContext::kPoint) valid = c.nPoint >= 0 && c.nPoint < (*paths)[c.nPath].GetSize();
  if (!valid) {
    m_PathContext.Clear();
    return nullptr;
  }
  return &(*paths)[c.nPath];
}

void CCourseViewCamera::AfterPathCommand() {
  m_PathContext.Clear();
  MarkModified();
  RefreshOverlay();
}

void CCourseViewCamera::DeleteContextPath() {
  if (!ContextPath(CPathContext::kPath)) return;
  CPathShapeArray* paths = Paths();
  m_pDocument->PushUndo(new CPathShapesUndo(paths, this));
  paths->RemoveAt(m_PathContext.nPath);
  AfterPathCommand();
}

void CCourseViewCamera::DuplicateContextPath() {
  CPathShape* source = ContextPath(CPathContext::kPath);
  if (!source) return;
  CPathShapeArray* paths = Paths();
  m_pDocument->PushUndo(new CPathShapesUndo(paths, this));
  CPathShape copy(*source);
  copy.SelectAllPoints();
  copy.MoveSelectedPoints(DuplicateOffset());
  // Only the copy stays selected.
  source->DeselectAllPoints();
  paths->Add(copy);
  AfterPathCommand();
}

void CCourseViewCamera::DeletePathPoint() {
  if (!ContextPath(CPathContext::kPoint)) return;
  CPathShapeArray* paths = Paths();
  // Checked on a copy, so that the undo snapshot is taken before the change; a path left
  // with one point could be neither drawn nor dropped: it goes whole, or stays.
  CPathShape after((*paths)[m_PathContext.nPath]);
  const DeleteResult result = shapekind::DeletePointKeepingMinimum(after, m_PathContext.nPoint, shapekind::kPathMinimumPoints);
  if (result == DeleteResult::kUnchanged) {
    m_PathContext.Clear();
    return;
  }
  m_pDocument->PushUndo(new CPathShapesUndo(paths, this));
  if (result == DeleteResult::kWholeShape)
    paths->RemoveAt(m_PathContext.nPath);
  else
    (*paths)[m_PathContext.nPath].DeletePoint(m_PathContext.nPoint);
  AfterPathCommand();
}

void CCourseViewCamera::DuplicatePathPoint() {
  CPathShape* path = ContextPath(CPathContext::kPoint);
  if (!path) return;
  m_pDocument->PushUndo(new CPathShapesUndo(Paths(), this));
  path->InsertPointBefore(m_PathContext.nPoint);
  AfterPathCommand();
}

// ---- Path/Stream Properties ----

void CCourseViewCamera::EditPathProperties() {
  CPathShape* path = ContextPath(CPathContext::kPath);
  if (!path) return;
  const int index = m_PathContext.nPath;
  m_PathContext.Clear();
  const bool metric = InMetric();
  CDocumentTextureLibraries libraries(m_pDocument);
  CPathPropertiesDlg dialog(AfxGetMainWnd());
  path->GetTexture(dialog.m_textureGuid, dialog.m_nTextureIndex);
  dialog.m_pDocument = &libraries;
  dialog.m_nUnit = metric ? 3 : 0;
  dialog.m_nAmount = PathWidthInDialogUnits(path->GetWidth(), metric);
  if (dialog.DoModal() != IDOK) return;
  // Only what the user changed is written back: the whole-unit width the dialog shows would
  // otherwise cut the stored width (216 inches shown as 548 cm come back as 215.75).
  const bool width = dialog.IsAmountChanged() != FALSE;
  const bool texture = dialog.IsTextureChanged() != FALSE;
  CPathShapeArray* paths = Paths();
  if ((!width && !texture) || !paths || index >= paths->GetSize()) return;
  m_pDocument->PushUndo(new CPathShapesUndo(paths, this));
  CPathShape& changed = (*paths)[index];
  if (texture) changed.SetTexture(dialog.m_textureGuid, dialog.m_nTextureIndex);
  if (width) {
    changed.SetWidth(float(dialog.GetAmountInches()));
    changed.SetDerivedWidth(PathPixelWidth(changed.GetWidth(), m_Rect.Height(), m_vPosition.y - GroundUnderCamera()));
  }
  changed.DropCurve();
  RefreshOverlay();
  MarkModified();
}
