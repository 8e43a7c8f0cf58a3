/*
 * Carries out the terrain height tools on one shared set of state: the shape outlines in m_outer
 * and m_inner, and the patches of selected vertices in m_patches. A tool outlines its shape,
 * checks it against the course, collects fresh patches, works extra points into the terrains,
 * records the old heights and only then rewrites vertex heights; objects, height range, lighting
 * and views follow. RandomizeTerrain skips the patches and moves the root terrain's vertices
 * directly. ChangeElevation previews the change on a separate grid while its dialog runs, whereas
 * Smooth prepares the terrain first and lets its dialog call SmoothArea on the patches left in
 * place.
 */
#include "model/land/CLandEditor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "language/Language.h"
#include "model/land/CFractalField.h"
#include "model/land/CHeightUndo.h"
#include "model/services/CourseDocument.h"
#include "model/services/PaneCamera.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/CAreaShape.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsOneShape = 59017;
constexpr UINT kIdsTwoShapes = 59018;
constexpr UINT kIdsApplyingElevation = 59088;
constexpr UINT kIdsPreparingSmooth = 59106;
constexpr UINT kIdsShapeTooComplex = 59110;
constexpr UINT kIdsInnerNotInside = 59111;
constexpr UINT kIdsSelectLandShape = 59112;
constexpr UINT kIdsOffCourse = 59121;
// Width of the band inside the outline over which smoothing fades in. Smooth insets its inner ring
// by this much and SmoothArea blends over the same distance, so both have to use the one constant.
constexpr float kBlendWidth = 36.0f;

void Message(UINT nId) { MB(nId, static_cast<UINT>(0), MB_OK | MB_ICONEXCLAMATION); }

// Does nothing without a document, as MarkModified below, so heights can be changed with no
// document present.
void RedrawAll() {
  if (g_pCourseDocument != nullptr) g_pCourseDocument->RedrawCameras(nullptr, 0, false);
}

void MarkModified() {
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetModifiedFlag(TRUE);
}

void Advance(CStatusProgress& progress, int n) { progress.SetPos(progress.GetPos() + n); }

// One row of the smoothing table: the spline order, the samples per axis, the grid spacing in
// inches and the resolution of the weight table.
struct SmoothSetting {
  // Picks the weight table: 3 gives the cubic one, any other value the quintic.
  int order;
  // Must be order + 1, the number of weights in one row of the table; SmoothArea steps through the
  // table with it.
  int samples;
  float spacing;
  // Must equal the number of rows SmoothingWeights builds for this order (100 or 1000), or the row
  // lookup in SmoothArea leaves the table.
  int resolution;
};
// Indexed by the amount clamped to 1..11, less one. The first two rows are equal; amounts 1 and 2
// differ only in the half step SmoothArea takes for amount 1.
constexpr SmoothSetting kSmoothSettings[11] = {
    {3, 4, 20, 100}, {3, 4, 20, 100}, {3, 4, 30, 100},  {3, 4, 40, 100},  {5, 6, 40, 1000},  {5, 6, 70, 1000},
    {5, 6, 100, 1000}, {5, 6, 150, 1000}, {5, 6, 200, 1000}, {5, 6, 300, 1000}, {5, 6, 800, 1000},
};

double Round7(double v) { return std::round(v * 1e7) / 1e7; }

}  // namespace

// Each table is built once, on the first call, and returned by reference. Before rounding the
// weights of a row add up to 1, so level ground stays level. Row 0 of the cubic table is 1/6, 4/6,
// 1/6, 0; row 50 (t = 0.5) is 0.0208333, 0.4791667, 0.4791667, 0.0208333.
const std::vector<float>& CLandEditor::SmoothingWeights(int nOrder) {
  static const std::vector<float> cubic = [] {
    std::vector<float> w;
    for (int k = 0; k < 100; ++k) {
      const double t = k / 100.0;
      const double s = 1.0 - t;
      w.push_back(static_cast<float>(Round7(s * s * s / 6.0)));
      w.push_back(static_cast<float>(Round7((3 * t * t * t - 6 * t * t + 4) / 6.0)));
      w.push_back(static_cast<float>(Round7((-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6.0)));
      w.push_back(static_cast<float>(Round7(t * t * t / 6.0)));
    }
    return w;
  }();
  // The same layout with six weights a row; row 0 is 1, 26, 66, 26, 1 and 0, over 120.
  static const std::vector<float> quintic = [] {
    std::vector<float> w;
    for (int k = 0; k < 1000; ++k) {
      const double t = k / 1000.0;
      const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
      const double s = 1.0 - t;
      w.push_back(static_cast<float>(Round7(s * s * s * s * s / 120.0)));
      w.push_back(static_cast<float>(Round7((26 - 50 * t + 20 * t2 + 20 * t3 - 20 * t4 + 5 * t5) / 120.0)));
      w.push_back(static_cast<float>(Round7((66 - 60 * t2 + 30 * t4 - 10 * t5) / 120.0)));
      w.push_back(static_cast<float>(Round7((26 + 50 * t + 20 * t2 - 20 * t3 - 20 * t4 + 10 * t5) / 120.0)));
      w.push_back(static_cast<float>(Round7((1 + 5 * t + 10 * t2 + 10 * t3 + 5 * t4 - 5 * t5) / 120.0)));
      w.push_back(static_cast<float>(Round7(t5 / 120.0)));
    }
    return w;
  }();
  return nOrder == 3 ? cubic : quintic;
}

CLandEditor::CLandEditor(CLandEditorHost* pHost) : m_pHost(pHost) {}

CLandEditor::~CLandEditor() { DeletePatches(); }

// The array holds plain pointers that the editor owns, so the patches are deleted before the array
// is emptied. Pointers to them taken earlier are dead after this call.
void CLandEditor::DeletePatches() {
  for (int i = 0; i < m_patches.GetSize(); ++i) delete m_patches.GetAt(i);
  m_patches.RemoveAll();
}

// Keeps only the pointer: the editor never deletes a shape, so the shape has to outlive its use
// here. Null clears the slot.
void CLandEditor::SetShape(CAreaShape* pShape, BOOL bFirst) {
  if (bFirst) {
    m_pFirstShape = pShape;
  } else {
    m_pSecondShape = pShape;
  }
}

float CLandEditor::GroundHeight(float x, float z) {
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr) return kHeightWithoutGround;
  const float h = pRoot->GetElevation(x, 0.0f, z, TRUE, nullptr);
  // An elevation of exactly -1.0 is the terrain's answer for "no ground here" and is replaced by
  // the substitute height.
  return h == -1.0f ? kHeightWithoutGround : h;
}

// Empties the polygon first and again when the outline fails, so a FALSE result leaves no
// half-built outline; only a null shape returns before the polygon is touched. The bar moves on by
// three fifths of its step: from 10 with a step of 10 it shows 12, 14 and 16.
BOOL CLandEditor::FillPolygon(CPoly& polygon, CAreaShape* pShape, BOOL bHighResolution, CStatusProgress* pProgress) {
  if (pShape == nullptr) return FALSE;
  polygon.RemoveAll();
  const int nStart = pProgress != nullptr ? pProgress->GetPos() : 0;
  const int nStep = pProgress != nullptr ? pProgress->m_nStep : 0;
  if (pProgress != nullptr) pProgress->SetPos(nStart + nStep / 5);
  int nOld = 0;
  // The shape belongs to the caller, so its old resolution is put back below whether or not the
  // outline succeeded. The curve is dropped after both changes of resolution.
  if (bHighResolution) {
    nOld = pShape->SetResolution(500);
    pShape->DropCurve();
  }
  BOOL bOk = pShape->GetOutline(polygon, m_pCamera);
  if (!bOk) polygon.RemoveAll();
  if (pProgress != nullptr) pProgress->SetPos(nStart + nStep * 2 / 5);
  if (bHighResolution) {
    pShape->SetResolution(nOld);
    pShape->DropCurve();
  }
  if (pProgress != nullptr) pProgress->SetPos(nStart + nStep * 3 / 5);
  return bOk;
}

// Returns TRUE when the polygon is off the course, which includes having no root terrain or no
// document to measure against.
BOOL CLandEditor::IsOffCourse(CPoly& polygon, BOOL bShowMessage) {
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  BOOL bOn = FALSE;
  if (pRoot != nullptr && g_pCourseDocument != nullptr) {
    const CFloatRect& course = pRoot->GetOutline().GetBoundingRect();
    const int width = g_pCourseDocument->GetCourseWidth();
    const int length = g_pCourseDocument->GetCourseLength();
    const CFloatRect& rect = polygon.GetBoundingRect();
    const float minZ = std::min(course.GetZMin(), course.GetZMax());
    const float maxZ = std::max(course.GetZMin(), course.GetZMax());
    // When the root outline's bounding box, cut to whole units, runs from 0,0 to the course width
    // and length, comparing bounding boxes is enough. Any other outline needs the full containment
    // test. Points exactly on the course edge count as on it.
    if (static_cast<long>(course.GetMinX()) == 0 && static_cast<long>(minZ) == 0 &&
        static_cast<long>(course.GetMaxX()) == width && static_cast<long>(maxZ) == length) {
      bOn = rect.GetMinX() >= 0.0f && std::min(rect.GetZMin(), rect.GetZMax()) >= 0.0f &&
            rect.GetMaxX() <= static_cast<float>(width) && std::max(rect.GetZMin(), rect.GetZMax()) <= static_cast<float>(length);
    } else {
      bOn = pRoot->GetOutline().IsPolyContained(polygon);
    }
  }
  if (!bOn && bShowMessage) Message(kIdsOffCourse);
  return bOn ? FALSE : TRUE;
}

// Lays 51 by 51 points over a square centred on the outer polygon, 1.2 times its longer side. The
// step is 0.02 of the square, so the 50 steps span it exactly: an extent of 1000 gives a side of
// 1200 and a step of 24. The polygons of m_land must be set beforehand. The weights are left empty
// for ComputePointWeights to fill.
void CLandEditor::BuildPreviewGrid() {
  m_previewGrid.clear();
  m_previewWeights.clear();
  m_previewFlags.clear();
  m_previewLines.clear();
  const CFloatRect& rect = m_outer.GetBoundingRect();
  const float side = 1.2f * rect.GetMaxExtent();
  float cx = 0.0f, cz = 0.0f;
  rect.GetCenter(&cx, &cz);
  const float step = 0.02f * side;
  const float x0 = cx - side / 2.0f;
  const float z0 = cz - side / 2.0f;
  for (int i = 0; i < kPreviewSide; ++i) {
    for (int j = 0; j < kPreviewSide; ++j) {
      TerrainVertex v{};
      v.x = x0 + static_cast<float>(i) * step;
      v.z = z0 + static_cast<float>(j) * step;
      // Raised one unit so that the unmoved grid does not coincide with the ground.
      v.y = GroundHeight(v.x, v.z) + 1.0f;
      m_previewGrid.push_back(v);
      DWORD flag = 0;
      // m_inner can still hold the outline of an earlier operation, so it counts only when m_land
      // has been given an inner polygon. The inner test comes first because a point inside it lies
      // in the outer polygon too.
      if (m_land.GetInnerPolygon() != nullptr && m_inner.IsInside(v.Position())) {
        flag = 2;
      } else if (m_outer.IsInside(v.Position())) {
        flag = 1;
      }
      m_previewFlags.push_back(flag);
      // Points are stored row by row, so point (i, j) is at i * 51 + j. Linking each point back to
      // its predecessors in j and i gives every grid line segment once, as a pair of indices.
      const DWORD index = static_cast<DWORD>(i * kPreviewSide + j);
      if (j > 0) {
        m_previewLines.push_back(index);
        m_previewLines.push_back(index - 1);
      }
      if (i > 0) {
        m_previewLines.push_back(index);
        m_previewLines.push_back(index - kPreviewSide);
      }
    }
  }
}

// Nothing is moved in the terrain: each grid point is lifted by its weight times the preview
// height just before projection, so a new height needs only a redraw.
void CLandEditor::DrawPreview(CDC* pDC, CPaneCamera* pCamera) {
  if (!m_bPreview || pDC == nullptr || pCamera == nullptr) return;
  CRect clip;
  pDC->GetClipBox(&clip);
  const float extent = static_cast<float>(std::max(clip.Width(), clip.Height()));
  struct Projected {
    float x, y, depth;
  };
  std::vector<Projected> screen(m_previewGrid.size());
  for (size_t k = 0; k < m_previewGrid.size(); ++k) {
    const TerrainVertex& v = m_previewGrid[k];
    const float w = k < m_previewWeights.size() ? m_previewWeights[k] : 0.0f;
    pCamera->WorldToScreen(v.x, v.y + w * m_fPreviewHeight, v.z, screen[k].x, screen[k].y, screen[k].depth, k == 0);
  }
  // Accepts points up to one clip extent outside the clip box, so that lines crossing the edge are
  // still drawn; with an extent of 800 that is -800 up to 1600. The limit also keeps the
  // coordinates within what the casts to int below can hold.
  const auto usable = [extent](const Projected& p) {
    return p.depth >= 0.0f && p.depth < 65535.0f && p.x >= -extent && p.x < 2.0f * extent && p.y >= -extent &&
           p.y < 2.0f * extent;
  };
  for (size_t k = 0; k + 1 < m_previewLines.size(); k += 2) {
    const DWORD a = m_previewLines[k];
    const DWORD b = m_previewLines[k + 1];
    if (a >= screen.size() || b >= screen.size()) continue;
    // A line with one end inside the shape is drawn, which joins the raised area to its
    // surroundings; a line with both ends outside is left out.
    if (!usable(screen[a]) || !usable(screen[b]) || (m_previewFlags[a] == 0 && m_previewFlags[b] == 0)) continue;
    pDC->MoveTo(static_cast<int>(screen[a].x), static_cast<int>(screen[a].y));
    pDC->LineTo(static_cast<int>(screen[b].x), static_cast<int>(screen[b].y));
  }
}

// The range only grows here: lowering a hill again does not bring m_fHighest back down.
void CLandEditor::WidenHeightRange() {
  float highest = 0.0f, lowest = 0.0f;
  m_land.GetHeightRange(&highest, &lowest, m_patches);
  if (highest < lowest) return;  // nothing selected
  m_fHighest = std::max(m_fHighest, highest);
  m_fLowest = std::min(m_fLowest, lowest);
  if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->RecordTerrainHeight(highest);
    g_pCourseDocument->RecordTerrainHeight(lowest);
  }
}

// Call it once the heights are final, since the objects, the range and the lighting are worked out
// from them.
void CLandEditor::FinishHeightChange(CPoly& area) {
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot != nullptr) pRoot->ReattachObjects(&area);
  WidenHeightRange();
  if (pRoot != nullptr) pRoot->ComputeLightingInRect(area.GetBoundingRect());
  RedrawAll();
}

// Checks the shapes, runs the dialog over a preview, then commits. No terrain height changes
// before the dialog returns IDOK, so the earlier returns have nothing to undo.
void CLandEditor::ChangeElevation(CPaneCamera* pCamera, UINT nCommand) {
  CWaitCursor wait;
  m_pCamera = pCamera;
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  // Used on the other shape when one is rejected, which leaves the points of the rejected shape
  // selected as they were.
  const auto deselect = [](CAreaShape* pShape) {
    if (pShape != nullptr) {
      for (int k = 0; k < pShape->GetSize(); ++k) pShape->ElementAt(k).SetSelected(0);
    }
  };
  const auto refresh = [pCamera] {
    if (pCamera != nullptr) pCamera->RefreshOverlay();
  };
  if (pRoot == nullptr) return;
  if (!FillPolygon(m_outer, m_pFirstShape, FALSE, nullptr)) {
    Message(kIdsShapeTooComplex);
    deselect(m_pSecondShape);
    refresh();
    return;
  }
  if (IsOffCourse(m_outer, TRUE)) {
    deselect(m_pSecondShape);
    refresh();
    return;
  }
  if (m_pSecondShape != nullptr) {
    if (!FillPolygon(m_inner, m_pSecondShape, FALSE, nullptr)) {
      Message(kIdsShapeTooComplex);
      deselect(m_pFirstShape);
      refresh();
      return;
    }
    if (IsOffCourse(m_inner, TRUE)) {
      deselect(m_pFirstShape);
      refresh();
      return;
    }
    // The two shapes may be chosen in either order. If the first lies inside the second, the
    // polygons and the shape pointers are swapped together, so that the first shape is the outer
    // one from here on. If neither contains the other, the command ends.
    if (!m_outer.IsPolyContained(m_inner)) {
      if (!m_inner.IsPolyContained(m_outer)) {
        Message(kIdsInnerNotInside);
        return;
      }
      std::swap(m_inner, m_outer);
      std::swap(m_pFirstShape, m_pSecondShape);
    }
  }
  m_land.SetInnerPolygon(m_pSecondShape != nullptr ? &m_inner : nullptr);
  m_land.SetOuterPolygon(&m_outer);
  // Any command other than hill or bunker is treated as a slope.
  m_land.SetFalloff(nCommand == kMakeHill ? CLand::kHill : nCommand == kMakeBunker ? CLand::kBunker : CLand::kSlope);
  if (!m_land.Prepare()) return;

  BuildPreviewGrid();
  m_land.ComputePointWeights(m_previewGrid, m_previewWeights, m_previewFlags);
  m_fPreviewHeight = 0.0f;
  // SetPreviewHeight takes a value only while this flag is on, so the dialog can set the height
  // only between here and the reset below. After that m_fPreviewHeight keeps the last value, which
  // is read as the final height.
  m_bPreview = TRUE;
  CPaneCamera* pPreview = m_pHost->GetPerspectiveCamera();
  const INT_PTR result =
      m_pHost->RunChangeElevation(*this, pPreview, m_pSecondShape != nullptr ? kIdsTwoShapes : kIdsOneShape);
  m_bPreview = FALSE;
  if (result != IDOK) {
    // Cancelling leaves the terrain as it was, so just the perspective view is redrawn to remove
    // the preview.
    if (g_pCourseDocument != nullptr) g_pCourseDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPerspectiveView, false);
    return;
  }
  const float fHeight = m_fPreviewHeight;

  CStatusProgress progress(kIdsApplyingElevation, 1, 100);
  DeletePatches();
  pRoot->CollectPatches(m_land.GetInnerPolygon(), m_outer, m_patches, nullptr);
  progress.SetPos(1);
  if (m_patches.GetSize() == 0) return;
  progress.m_nStep = 90;
  // Apply comes before the undo record and MoveTo, so a failure here leaves no undo step behind.
  if (!m_land.Apply(m_patches, fHeight, &progress, this)) {
    DeletePatches();
    return;
  }
  auto pUndo = std::make_unique<CHeightUndo>(pRoot, TRUE);
  progress.SetPos(94);
  // The old heights have to be stored between Apply and MoveTo: after MoveTo they are gone.
  for (int i = 0; i < m_patches.GetSize(); ++i) m_patches.GetAt(i)->RecordHeights(*pUndo);
  progress.SetPos(95);
  m_land.MoveTo(fHeight, m_patches);
  progress.SetPos(96);
  // Objects are reattached on each patch's own terrain here, where FinishHeightChange asks the
  // root alone. A patch without a course terrain is passed over.
  for (int i = 0; i < m_patches.GetSize(); ++i) {
    if (CTerrain* pTerrain = m_patches.GetAt(i)->GetCourseTerrain()) pTerrain->ReattachObjects(&m_outer);
  }
  WidenHeightRange();
  progress.SetPos(97);
  pRoot->ComputeLightingInRect(m_outer.GetBoundingRect());
  progress.SetPos(98);
  RedrawAll();
  // The record is released only when a document takes it; otherwise the unique_ptr deletes it.
  if (g_pCourseDocument != nullptr) g_pCourseDocument->PushUndo(pUndo.release());
  progress.SetPos(100);
  MarkModified();
}

// Adds a regular grid of points inside m_outer. With a spacing of 0 the step is a twentieth of the
// shorter side. With 96, a shorter side of 1000 gives a ratio of 10.4 and a step of 50; 2400 gives
// 25 and keeps 96; 3840 gives 40, and the step becomes a thirtieth of the longer side.
void CLandEditor::AddInteriorDetail(CTerrainPatchArray& patches, int nSpacing) {
  const CFloatRect& rect = m_outer.GetBoundingRect();
  const float minExtent = rect.GetMinExtent();
  const float maxExtent = rect.GetMaxExtent();
  long step = 0;
  if (nSpacing == 0) {
    step = static_cast<long>(minExtent / 20.0f);
  } else {
    const float r = minExtent / static_cast<float>(nSpacing);
    if (r < 20.0f) {
      step = std::max(static_cast<long>(minExtent / 20.0f), 5L);
    } else if (r > 30.0f) {
      step = static_cast<long>(maxExtent / 30.0f);
    } else {
      step = nSpacing;
    }
  }
  // Taken before the cap below, so a long thin shape with a coarsened grid still uses the smaller
  // distance. The floor of 5 also keeps the step above zero, without which the loops would never
  // advance.
  const float minDistance = std::max(static_cast<float>(step), 5.0f);
  step = std::max(step, 5L);
  // However long and thin the shape, the grid stays within bounds on its long side.
  step = std::max(step, static_cast<long>(std::ceil(maxExtent / kMaxGridSide)));
  const long xMin = static_cast<long>(rect.GetMinX());
  const long xMax = static_cast<long>(rect.GetMaxX());
  const long zMin = static_cast<long>(std::min(rect.GetZMin(), rect.GetZMax()));
  const long zMax = static_cast<long>(std::max(rect.GetZMin(), rect.GetZMax()));
  for (long x = xMin; x < xMax; x += step) {
    for (long z = zMin; z < zMax; z += step) {
      const D3DVECTOR p(static_cast<float>(x), 0.0f, static_cast<float>(z));
      if (!m_outer.IsInside(p)) continue;
      for (int i = 0; i < patches.GetSize(); ++i) {
        CTerrainPatch* pPatch = patches.GetAt(i);
        CTerrainSurface* pSurface = pPatch->GetTerrain();
        TerrainVertex a{}, b{}, c{};
        // The first patch with a triangle under the point settles it: the loop ends there even if
        // the point is then refused for lying too near a corner.
        if (pSurface == nullptr || !pSurface->GetTriangleCorners(p, &a, &b, &c)) continue;
        // Refusing points near an existing corner keeps triangles from getting too small. It also
        // means that a grid point which became a vertex in an earlier run is not added again.
        if (OctagonalDistance(p.x, p.z, a.x, a.z) >= minDistance && OctagonalDistance(p.x, p.z, b.x, b.z) >= minDistance &&
            OctagonalDistance(p.x, p.z, c.x, c.z) >= minDistance) {
          TerrainVertex v{};
          v.x = p.x;
          v.z = p.z;
          // The height comes from the surface itself, so the new point adds detail without
          // changing the ground.
          v.y = pSurface->GetElevation(p.x, 0.0f, p.z, FALSE, nullptr);
          v.diffuse = 0xFF000000u;
          // Flag 2 marks points inside the inset ring, which SmoothArea smooths in full; flag 1
          // marks those it has to blend.
          const BYTE flag = m_bEdgeBlending && m_inner.IsInside(p) ? 2 : 1;
          pPatch->AddVertexWithEntries(v, flag, 0.0f, 0.0f);
        }
        break;
      }
    }
  }
}

// Needs the first shape set and m_patches collected. On success the undo record either goes to the
// document or is handed back through ppUndo, which is written only when bPushUndo is FALSE and
// then belongs to the caller. On FALSE no record exists and ppUndo is untouched.
BOOL CLandEditor::PrepareArea(CStatusProgress& progress, int nSpacing, BOOL bMark, BOOL bPushUndo,
                              CHeightUndo** ppUndo) {
  CTerrain* pRoot = m_pHost->GetRootTerrain();
  D3DVECTOR sun(0.0f, -1.0f, 0.0f);
  if (g_pCourseDocument != nullptr) g_pCourseDocument->GetLightDirection(&sun);
  // The outline goes in only if the shape has changed since it was last inserted, so using a tool
  // again on the same shape does not insert it twice.
  if (m_pFirstShape->IsChanged()) {
    m_pFirstShape->SetChanged(0);
    m_outer.AddPointsToPatches(m_patches, 0.0f, sun, 0);
    if (m_bEdgeBlending) m_inner.AddPointsToPatches(m_patches, 0.0f, sun, 2);
  }
  const int nRange = progress.m_nUpper - progress.m_nLower;
  Advance(progress, nRange / 10);
  AddInteriorDetail(m_patches, nSpacing);
  Advance(progress, nRange / 5);
  const int nPatches = static_cast<int>(m_patches.GetSize());
  // With no patches the step is 0, which avoids dividing by zero.
  progress.m_nStep = nPatches > 0 ? nRange / 5 / nPatches : 0;
  for (int i = 0; i < nPatches; ++i) {
    if (!m_patches.GetAt(i)->ApplyNewPoints(&progress)) {
      // The flag was cleared above, so it is set again for the next attempt to insert the outline
      // once more.
      m_pFirstShape->SetChanged(1);
      return FALSE;
    }
  }
  // Recorded after the new points are in, so that they are covered too, and before the caller
  // changes any height.
  auto pUndo = std::make_unique<CHeightUndo>(pRoot, bMark);
  for (int i = 0; i < nPatches; ++i) m_patches.GetAt(i)->RecordHeights(*pUndo);
  Advance(progress, nRange / 10);
  if (bPushUndo) {
    if (g_pCourseDocument != nullptr) g_pCourseDocument->PushUndo(pUndo.release());
  } else {
    *ppUndo = pUndo.release();
  }
  return TRUE;
}

// On failure the bar is run to its upper end before returning, so callers can simply leave.
BOOL CLandEditor::OutlineFirstShape(CStatusProgress& progress) {
  if (!FillPolygon(m_outer, m_pFirstShape, FALSE, &progress)) {
    Message(kIdsShapeTooComplex);
    progress.SetPos(progress.m_nUpper);
    return FALSE;
  }
  if (IsOffCourse(m_outer, TRUE)) {
    progress.SetPos(progress.m_nUpper);
    return FALSE;
  }
  m_land.SetOuterPolygon(&m_outer);
  return TRUE;
}

// Replaces the patches of the previous operation, which stay in m_patches until then.
void CLandEditor::CollectArea(CTerrain& root, CPoly* pInner, int nStep, CStatusProgress& progress) {
  DeletePatches();
  progress.m_nStep = nStep;
  root.CollectPatches(pInner, m_outer, m_patches, &progress);
}

void CLandEditor::Flatten(CPaneCamera* pCamera) {
  if (m_pFirstShape == nullptr) {
    Message(kIdsSelectLandShape);
    return;
  }
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr) return;
  int nMethod = 0;
  if (m_pHost->RunFlattenLand(&nMethod) != IDOK) return;
  // The dialog's order differs from the enum: method 0 becomes the contour mode, 2 the average.
  // Out-of-range answers are clamped to the nearest method.
  static constexpr int kModes[4] = {CLand::kFlattenContour, CLand::kFlattenMaximum, CLand::kFlattenAverage,
                                    CLand::kFlattenMinimum};
  const int nMode = kModes[std::clamp(nMethod, 0, 3)];
  m_pCamera = pCamera;
  CStatusProgress progress(kIdsApplyingElevation, 1, 100);
  CWaitCursor wait;
  progress.SetPos(10);
  progress.m_nStep = 10;
  if (!OutlineFirstShape(progress)) return;
  m_bEdgeBlending = FALSE;
  CollectArea(*pRoot, nullptr, 30, progress);
  // Stays null if PrepareArea fails, so returning there leaks nothing. The record is pushed only
  // after flattening has gone through.
  CHeightUndo* pRawUndo = nullptr;
  if (!PrepareArea(progress, 0, FALSE, FALSE, &pRawUndo)) return;
  std::unique_ptr<CHeightUndo> pUndo(pRawUndo);
  m_land.Flatten(m_patches, nMode);
  FinishHeightChange(m_outer);
  if (g_pCourseDocument != nullptr) g_pCourseDocument->PushUndo(pUndo.release());
  progress.SetPos(100);
  MarkModified();
}

// The extra points and the undo record go in before the dialog opens. However often the dialog
// applies SmoothArea, one Undo on Cancel takes it all back.
void CLandEditor::Smooth(CPaneCamera* pCamera) {
  if (m_pFirstShape == nullptr) {
    Message(kIdsSelectLandShape);
    return;
  }
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr) return;
  {
    // The enclosing block ends the progress display and the wait cursor before the dialog opens.
    CStatusProgress progress(kIdsPreparingSmooth, 1, 1000);
    CWaitCursor wait;
    m_pCamera = pCamera;
    progress.m_nStep = 100;
    if (!OutlineFirstShape(progress)) return;
    m_bEdgeBlending = TRUE;
    // Works on a copy, so insetting the ring leaves the user's shape alone. If the ring cannot be
    // outlined or is not on the course, for instance because the shape is too narrow, no message
    // appears and the area is smoothed without blending.
    CAreaShape ring(*m_pFirstShape);
    ring.Inflate(-kBlendWidth);
    if (!FillPolygon(m_inner, &ring, FALSE, nullptr) || IsOffCourse(m_inner, FALSE)) m_bEdgeBlending = FALSE;
    // Shares 300 units of progress among the terrains: four terrains get 75 each.
    const int nTerrains = pRoot->CountTerrainsInPolygon(m_outer) & 0xFFFF;
    CollectArea(*pRoot, m_bEdgeBlending ? &m_inner : nullptr, nTerrains > 0 ? 300 / nTerrains : 0, progress);
    if (!PrepareArea(progress, 96, TRUE, TRUE, nullptr)) return;
    progress.SetPos(1000);
  }
  if (m_pHost->RunSmooth(*this) != IDOK) m_pHost->Undo();
}

// The area is widened by half the sample count plus one cell on every side, so the spline window
// has samples of its own near the edge. For a square of 1000 from 0 at amount 5 the spacing is 40
// and the margin 160: the grid starts at -160 and has 34 points per axis. An extent of 100000
// raises the spacing to about 125.6.
CLandEditor::SmoothGrid CLandEditor::SmoothingGrid(const CFloatRect& rect, int nAmount) {
  const SmoothSetting& setting = kSmoothSettings[std::clamp(nAmount, 1, 11) - 1];
  const float samplesMargin = static_cast<float>(setting.samples) * 0.5f + 1.0f;
  // A very large shape is smoothed over a coarser grid rather than an unbounded one.
  const float span = rect.GetMaxExtent() + 2.0f * samplesMargin * setting.spacing + 1.0f;
  SmoothGrid grid{};
  grid.spacing = std::max(setting.spacing, span / static_cast<float>(kMaxGridSide * 2 - 1));
  const float m = samplesMargin * grid.spacing;
  grid.xLow = rect.GetMinX() - m;
  grid.zLow = std::min(rect.GetZMin(), rect.GetZMax()) - m;
  const float xHigh = rect.GetMaxX() + m + 1.0f;
  const float zHigh = std::max(rect.GetZMin(), rect.GetZMax()) + m + 1.0f;
  grid.nx = static_cast<int>((xHigh - grid.xLow) / grid.spacing) + 1;
  grid.nz = static_cast<int>((zHigh - grid.zLow) / grid.spacing) + 1;
  return grid;
}

// Samples the ground into a grid, then replaces the selected heights with a B-spline surface over
// it. The grid is complete before any vertex moves, so vertices already smoothed do not feed into
// it. Calling it again samples the smoothed ground and smooths further. It relies on m_patches,
// m_outer and m_bEdgeBlending as Smooth left them.
void CLandEditor::SmoothArea(int nAmount) {
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr || m_patches.GetSize() == 0) return;
  CWaitCursor wait;
  const SmoothSetting& setting = kSmoothSettings[std::clamp(nAmount, 1, 11) - 1];
  const SmoothGrid area = SmoothingGrid(m_outer.GetBoundingRect(), nAmount);
  const float spacing = area.spacing;
  const float xLow = area.xLow;
  const float zLow = area.zLow;
  const int nx = area.nx;
  const int nz = area.nz;

  // The terrains of the patches first, the one that answered last at the front.
  std::vector<CTerrain*> candidates;
  for (int i = 0; i < m_patches.GetSize(); ++i) {
    if (CTerrain* pTerrain = m_patches.GetAt(i)->GetCourseTerrain()) candidates.push_back(pTerrain);
  }
  std::vector<float> grid(static_cast<size_t>(nx) * static_cast<size_t>(nz));
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      const float x = xLow + static_cast<float>(i) * spacing;
      const float z = zLow + static_cast<float>(j) * spacing;
      float h = kHeightWithoutGround;
      bool found = false;
      // Neighbouring samples mostly fall on the same terrain, so the first candidate usually
      // answers without a search through the rest.
      for (size_t c = 0; c < candidates.size() && !found; ++c) {
        if (candidates[c]->FindTriangle(x, z) != CTerrainSurface::kNoTriangle) {
          h = candidates[c]->GetElevation(x, 0.0f, z, FALSE, nullptr);
          std::rotate(candidates.begin(), candidates.begin() + static_cast<long>(c), candidates.begin() + static_cast<long>(c) + 1);
          found = true;
        }
      }
      // Samples in the margin can lie outside the patches' terrains. The root then looks through
      // its children as well, and the terrain that answers joins the candidates for the samples
      // that follow. Where nothing answers, the substitute height stays.
      if (!found) {
        CTerrain* pAnswering = nullptr;
        const float g = pRoot->GetElevation(x, 0.0f, z, TRUE, &pAnswering);
        if (g != -1.0f) h = g;
        if (pAnswering != nullptr) candidates.insert(candidates.begin(), pAnswering);
      }
      grid[static_cast<size_t>(i) * static_cast<size_t>(nz) + static_cast<size_t>(j)] = h;
    }
  }
  const std::vector<float>& weights = SmoothingWeights(setting.order);
  // How many samples the window starts before the cell holding the point: one of four for the
  // cubic, two of six for the quintic.
  const int back = setting.order == 3 ? 1 : 2;
  // Weighs the window of samples around the point, separately in x and z. With spacing 20, xLow
  // -60 and x = 30, u is 4.5: the window covers samples 3 to 6 and uses row 50 of the cubic table.
  const auto smoothed = [&](float x, float z) {
    const float u = (x - xLow) / spacing;
    const float v = (z - zLow) / spacing;
    const int i0 = static_cast<int>(u) - back;
    const int j0 = static_cast<int>(v) - back;
    // The fraction within the cell picks a table row; the clamp keeps the row inside the table.
    const int fx = std::clamp(static_cast<int>((u - std::trunc(u)) * static_cast<float>(setting.resolution)), 0, setting.resolution - 1);
    const int fz = std::clamp(static_cast<int>((v - std::trunc(v)) * static_cast<float>(setting.resolution)), 0, setting.resolution - 1);
    const float* wx = &weights[static_cast<size_t>(fx * setting.samples)];
    const float* wz = &weights[static_cast<size_t>(fz * setting.samples)];
    double sum = 0.0;
    for (int a = 0; a < setting.samples; ++a) {
      // Past the border of the grid the edge sample is repeated.
      const int gi = std::clamp(i0 + a, 0, nx - 1);
      for (int b = 0; b < setting.samples; ++b) {
        const int gj = std::clamp(j0 + b, 0, nz - 1);
        sum += static_cast<double>(wx[a]) * wz[b] * grid[static_cast<size_t>(gi) * static_cast<size_t>(nz) + static_cast<size_t>(gj)];
      }
    }
    return static_cast<float>(sum);
  };
  // The least amount moves a vertex only half way to where the smoothing would put it.
  const auto halfway = [nAmount](float target, float old) { return nAmount <= 1 ? (target + old) / 2.0f : target; };
  for (int i = 0; i < m_patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = m_patches.GetAt(i);
    for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
      const BYTE flag = pPatch->GetFlag(k);
      TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (flag == 0 || pVertex == nullptr) continue;
      if (!m_bEdgeBlending || flag == 2) {
        pVertex->y = halfway(smoothed(pVertex->x, pVertex->z), pVertex->y);
        continue;
      }
      D3DVECTOR nearest;
      m_outer.DistanceToOutline(pVertex->Position(), &nearest);
      // The blend runs along the true ground distance to the nearest outline point, so that
      // it is a straight line from the outline's height to the smoothed one.
      const float dx = pVertex->x - nearest.x;
      const float dz = pVertex->z - nearest.z;
      const float d = std::sqrt(dx * dx + dz * dz);
      // A vertex practically on the outline keeps its height, which ties the smoothed area to the
      // ground around it and avoids dividing by a distance near zero.
      if (d < 0.1f) continue;
      if (d >= kBlendWidth) {
        pVertex->y = halfway(smoothed(pVertex->x, pVertex->z), pVertex->y);
        continue;
      }
      const float edgeHeight = GroundHeight(nearest.x, nearest.z);
      // The target is sampled where the line from the outline through the vertex reaches the full
      // blend width, so the blend meets the fully smoothed area without a step. With an edge
      // height of 100, a target of 140 and d = 9, the vertex goes to 100 + 40 * 9 / 36 = 110.
      const float sx = nearest.x + dx / d * kBlendWidth;
      const float sz = nearest.z + dz / d * kBlendWidth;
      pVertex->y = halfway(edgeHeight + (smoothed(sx, sz) - edgeHeight) * d / kBlendWidth, pVertex->y);
    }
  }
  FinishHeightChange(m_outer);
  MarkModified();
}

// Runs without a dialog. PrepareArea pushes the undo record before the random relief is added to
// the selected vertices.
void CLandEditor::RoughenArea(CPaneCamera* pCamera) {
  m_pCamera = pCamera;
  if (m_pFirstShape == nullptr) {
    Message(kIdsSelectLandShape);
    return;
  }
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr) return;
  CStatusProgress progress(kIdsPreparingSmooth, 1, 100);
  CWaitCursor wait;
  progress.m_nStep = 10;
  if (!OutlineFirstShape(progress)) return;
  m_bEdgeBlending = FALSE;
  CollectArea(*pRoot, nullptr, 10, progress);
  if (!PrepareArea(progress, 96, TRUE, TRUE, nullptr)) return;
  CFractalField field(m_nRandomSeed);
  // The area and the parameters have to be set before Generate, and Sample is used only after it.
  field.SetArea(m_outer.GetBoundingRect());
  field.m_fSeverity = 0.05f;
  field.m_fChangeArea = 0.0f;
  field.Generate();
  for (int i = 0; i < m_patches.GetSize(); ++i) {
    CTerrainPatch* pPatch = m_patches.GetAt(i);
    for (int k = 0; k < pPatch->GetVertexCount(); ++k) {
      TerrainVertex* pVertex = pPatch->GetVertex(k);
      if (pPatch->GetFlag(k) != 0 && pVertex != nullptr) pVertex->y += field.Sample(pVertex->x, pVertex->z);
    }
  }
  FinishHeightChange(m_outer);
  progress.SetPos(100);
  MarkModified();
}

// Moves the root terrain's own vertices over its whole outline, with no shape and no patches. It
// records no undo step and does not mark the document as modified.
void CLandEditor::RandomizeTerrain(float fSeverity, float fChangeArea) {
  CTerrain* pRoot = m_pHost != nullptr ? m_pHost->GetRootTerrain() : nullptr;
  if (pRoot == nullptr) return;
  CFractalField field(m_nRandomSeed);
  const CFloatRect area = pRoot->GetOutline().GetBoundingRect();
  field.SetArea(area);
  field.m_fSeverity = fSeverity;
  field.m_fChangeArea = fChangeArea;
  field.Generate();
  for (TerrainVertex& v : pRoot->GetVertices()) {
    v.y += field.Sample(v.x, v.z);
    m_fHighest = std::max(m_fHighest, v.y);
    m_fLowest = std::min(m_fLowest, v.y);
    if (g_pCourseDocument != nullptr) g_pCourseDocument->RecordTerrainHeight(v.y);
  }
  pRoot->ComputeLightingInRect(area);
  RedrawAll();
}

// Inserts the shape outlines at high resolution, each only if its shape has changed. m_outer and
// m_inner themselves are refilled, so m_land, which holds pointers to them, works with the finer
// outlines from then on. The outer outline goes in with 0.0 and the inner one with 1.0 and flag 2.
void CLandEditor::InsertShapeOutlines(const D3DVECTOR& sun, BOOL bBunker) {
  if (m_pFirstShape != nullptr && m_pFirstShape->IsChanged()) {
    m_pFirstShape->SetChanged(0);
    if (FillPolygon(m_outer, m_pFirstShape, TRUE, nullptr)) m_outer.AddPointsToPatches(m_patches, 0.0f, sun, 0);
    if (bBunker) {
      // A bunker gets a second outline 24 units outside the first, made from a copy so that the
      // shape stays as it is. If it cannot be outlined, it is left out.
      CAreaShape grown(*m_pFirstShape);
      grown.Inflate(24.0f);
      CPoly rim{TRUE, FALSE, TRUE, FALSE, TRUE};
      if (FillPolygon(rim, &grown, TRUE, nullptr)) rim.AddPointsToPatches(m_patches, 0.0f, sun, 0);
    }
  }
  if (m_pSecondShape != nullptr && m_pSecondShape->IsChanged()) {
    m_pSecondShape->SetChanged(0);
    if (FillPolygon(m_inner, m_pSecondShape, TRUE, nullptr)) m_inner.AddPointsToPatches(m_patches, 1.0f, sun, 2);
  }
}
