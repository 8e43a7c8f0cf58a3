// The plan view's own drawing beyond the grid: the triangle mesh in the kept picture, and in
// the overlay the holes (tees, shot paths, pins, out-of-bounds lines, the practice range), the
// numbers of the complete holes and the course rectangle, with the other kinds' drawing called
// in its place among them.
#include "editor/cameras/PlanViewDrawing.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "editor/view/ViewDocument.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/GdiObjects.h"

namespace {

constexpr UINT kStrRenderingMesh = 59091;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
// The pens of the five tee sets: tournament, pro, back, middle, forward.
constexpr COLORREF kTeeColours[CCoursePositionInfo::kTeeSetCount] = {RGB(255, 255, 0), RGB(0, 0, 0), RGB(0, 0, 255),
                                                                     RGB(255, 255, 255), RGB(255, 0, 0)};
// The mesh's indicator moves this many triangles at a time: a step per triangle would cost
// more than the drawing.
constexpr int kMeshProgressStep = 1024;

// A shot-path point or a practice position that was never placed stays at the origin.
bool IsPlaced(const D3DVECTOR& p) { return p.x != 0.0f || p.z != 0.0f; }

// Stricter than IsPlaced: a zero in any one coordinate fails, height included.
bool HasNoZero(const D3DVECTOR& p) { return p.x != 0.0f && p.y != 0.0f && p.z != 0.0f; }

}  // namespace

// A zero or a -1 in any coordinate marks the tee as not to be drawn, so (120, -1, 300) is skipped
// although its ground position is set.
bool IsTeeDrawn(const D3DVECTOR& tee) {
  return HasNoZero(tee) && tee.x != -1.0f && tee.y != -1.0f && tee.z != -1.0f;
}

// With two or more shot-path points the label sits on the middle one, rounding down: index 0 of 2,
// 1 of 3, 1 of 4. With a single point it goes halfway to the first pin, so x 100 and x 300 give
// 200. On false, out is left unwritten.
bool HoleLabelPoint(const CCoursePositionInfo& info, short nHole, D3DVECTOR& out) {
  if (!CCoursePositionInfo::IsValidHole(nHole)) return false;
  const CPositionList& path = info.m_shotPaths[nHole];
  if (path.GetCount() >= 2) {
    out = *path.GetAt((path.GetCount() - 1) / 2);
    return true;
  }
  const D3DVECTOR* first = path.GetAt(0);
  const D3DVECTOR* pin = info.m_pins[nHole].GetAt(0);
  if (first == nullptr || pin == nullptr) return false;
  out.x = (first->x + pin->x) / 2.0f;
  out.y = (first->y + pin->y) / 2.0f;
  out.z = (first->z + pin->z) / 2.0f;
  return true;
}

// Uses whatever pen and brush are selected, so the caller sets the colours. The pole stands three
// pixels left of the given point and the flag hangs from its top.
void DrawPinFlag(CDC* dc, CPoint at) {
  dc->MoveTo(at.x - 3, at.y - 3);
  dc->LineTo(at.x - 3, at.y + 5);
  const POINT flag[4] = {{at.x - 3, at.y - 3}, {at.x - 3, at.y}, {at.x + 2, at.y - 1}, {at.x - 3, at.y - 3}};
  dc->Polygon(flag, 4);
}

// ---- the kept picture ----

void CCourseViewCamera::DrawOnImage(CDC* dc) {
  if (m_bShowGrid) DrawGrid(dc);
  // The mesh follows the grid, so its lines lie over the grid's where they meet.
  if (m_bShowMesh) DrawMesh(dc);
}

void CCourseViewCamera::DrawMesh(CDC* dc) {
  CTerrain* root = m_pDocument ? m_pDocument->GetRootTerrain() : nullptr;
  if (!root) return;
  CObArray terrains;
  root->CollectTerrains(terrains);
  // Counted in 64 bits and clamped where it is passed on, since the progress indicator takes an
  // int.
  long long total = 0;
  for (int t = 0; t < terrains.GetSize(); ++t) total += static_cast<CTerrain*>(terrains.GetAt(t))->GetTriangleCount();
  CStatusProgress progress(kStrRenderingMesh, 0, int(std::min<long long>(total, INT_MAX)));
  const CRect pane(0, 0, m_Rect.Width(), m_Rect.Height());
  CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
  // Polygon fills with the selected brush; the hollow one leaves the picture under the mesh
  // visible.
  CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
  long long done = 0;
  // True for the first vertex projected and false for every later one, across all terrains. The
  // later calls build on that first one, so the view must not change inside these loops.
  bool setUp = true;
  for (int t = 0; t < terrains.GetSize(); ++t) {
    const CTerrain* terrain = static_cast<CTerrain*>(terrains.GetAt(t));
    const TerrainVertexList& vertices = terrain->GetVertices();
    for (const TerrainTriangle& triangle : terrain->GetTriangles()) {
      // Advances at 1024, 2048 and so on. Skipped triangles are counted too, which keeps done in
      // step with total.
      if (++done % kMeshProgressStep == 0) progress.SetPos(int(std::min<long long>(done, INT_MAX)));
      POINT corners[3];
      bool onPane = false;
      bool whole = true;
      for (int k = 0; k < 3 && whole; ++k) {
        // An index past the vertex list drops the entire triangle; the corners array would
        // otherwise reach Polygon partly unset.
        if (triangle.v[k] >= vertices.size()) {
          whole = false;
          break;
        }
        const TerrainVertex& v = vertices[triangle.v[k]];
        const CPoint p = WorldToScreen(v.x, v.y, v.z, setUp);
        setUp = false;
        corners[k] = {p.x, p.y};
        onPane = onPane || pane.PtInRect(p);
      }
      // At least one corner has to fall inside the pane, which spares GDI the triangles lying
      // elsewhere on a zoomed course.
      if (whole && onPane) dc->Polygon(corners, 3);
    }
  }
  // The loop reports multiples of 1024 alone: with 2500 triangles it stops at 2048, and this call
  // fills the rest.
  progress.SetPos(int(std::min<long long>(total, INT_MAX)));
  if (oldPen) dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
}

// ---- the overlay ----

void CCourseViewCamera::DrawKindOverlays(CDC* dc) {
  if (m_bShowCompleteHoles) DrawCompleteHoles(dc);
  if (m_bShowPerimeter) DrawPerimeter(dc);
  if (m_bShowCourseBounds) DrawCourseBounds(dc);
  if (m_bShowHazards) DrawHazards(dc);
  if (m_bShowPaths) DrawPaths(dc);
  if (m_bShowSounds) DrawSounds(dc);
  // While the hole tool is active its drawing replaces the plain holes, and it shows even when
  // m_bShowHoles is off.
  if (EditState() == CEditorCameraManager::kEditHoleTool)
    DrawHoleTool(dc);
  else if (m_bShowHoles)
    DrawHoles(dc);
  if (m_bShowCameraIcon) DrawCameraIcon(dc);
}

// After the land shapes, the perimeter and the hazards, which the drag draws itself.
void CCourseViewCamera::DrawKindOffsets(CDC* dc, int dx, int dy) {
  if (m_bShowPaths) DrawPathsOffset(dc, dx, dy);
}

void CCourseViewCamera::DrawCourseBounds(CDC* dc) {
  if (!m_pDocument) return;
  const float width = float(m_pDocument->GetCourseWidth()), length = float(m_pDocument->GetCourseLength());
  // The corners are drawn in by 0.1 so that the ground heights are read just within the course: a
  // width of 500 runs from 0.1 to 499.9.
  const CPoint a = WorldToScreen(0.1f, GroundAt(0.1f, 0.1f), 0.1f, true);
  const CPoint b = WorldToScreen(width - 0.1f, GroundAt(width - 0.1f, length - 0.1f), length - 0.1f, true);
  CRect bounds(a, b);
  // The projected corners may come in either order on screen; normalizing puts left before right
  // and top before bottom.
  bounds.NormalizeRect();
  // DrawFocusRect works by XOR, so a second call with the same rectangle would erase it.
  dc->DrawFocusRect(&bounds);
}

void CCourseViewCamera::DrawHoles(CDC* dc) {
  const CCoursePositionInfo* info = m_pDocument ? m_pDocument->GetPositionInfo() : nullptr;
  if (!info) return;
  CPen red(PS_SOLID, 1, kRed), white(PS_SOLID, 1, kWhite), yellow(PS_SOLID, 1, kYellow);
  CPen teePens[CCoursePositionInfo::kTeeSetCount];
  for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s) teePens[s].CreatePen(PS_SOLID, 1, kTeeColours[s]);
  CBrush redBrush(kRed);
  CPen* oldPen = dc->SelectObject(&yellow);
  CBrush* oldBrush = dc->SelectObject(&redBrush);
  auto screen = [this](const D3DVECTOR& p) { return WorldToScreen(p.x, p.y, p.z, true); };
  // With placedOnly, points left at the origin are dropped, so a shot path does not run off to the
  // course's corner; out-of-bounds lines keep every point. Fewer than two points draw nothing.
  auto polyline = [&](const CPositionList& list, bool placedOnly) {
    std::vector<POINT> points;
    for (int i = 0; i < list.GetCount(); ++i) {
      const D3DVECTOR& p = *list.GetAt(i);
      if (placedOnly && !IsPlaced(p)) continue;
      const CPoint s = screen(p);
      points.push_back({s.x, s.y});
    }
    if (points.size() >= 2) dc->Polyline(points.data(), int(points.size()));
  };
  // Leaves the red pen selected, so the caller has to choose its own pen again afterwards. The red
  // brush selected above fills the flags.
  auto flags = [&](const CPositionList& pins) {
    dc->SelectObject(&red);
    for (int i = 0; i < pins.GetCount(); ++i) DrawPinFlag(dc, screen(*pins.GetAt(i)));
  };

  for (short h = 0; h < CCoursePositionInfo::kHoleCount; ++h) {
    const CPositionList& path = info->m_shotPaths[h];
    // A hole without a shot path gets (0, 0), which the tee loop takes as having no line to draw.
    const CPoint first = path.IsEmpty() ? CPoint(0, 0) : screen(*path.GetAt(0));
    for (int s = 0; s < CCoursePositionInfo::kTeeSetCount; ++s) {
      const D3DVECTOR& tee = info->m_tees[s][h];
      // The tee shows as its line to the first shot-path point; without one, nothing shows.
      if (!IsTeeDrawn(tee) || first.x == 0 || first.y == 0) continue;
      dc->SelectObject(&teePens[s]);
      dc->MoveTo(screen(tee));
      dc->LineTo(first);
    }
    // The tee loop may have left any of the tee pens selected.
    dc->SelectObject(&yellow);
    polyline(path, true);
    flags(info->m_pins[h]);
    dc->SelectObject(&white);
    const CPolylineList& lines = info->m_outOfBounds[h];
    for (int i = 0; i < lines.GetCount(); ++i) polyline(*lines.GetAt(i), false);
  }

  const D3DVECTOR& range1 = info->m_rangePosition1;
  const D3DVECTOR& range2 = info->m_rangePosition2;
  dc->SelectObject(&red);
  // The range line needs both ends; one placed position alone shows nothing.
  if (HasNoZero(range1) && HasNoZero(range2)) {
    dc->MoveTo(screen(range1));
    dc->LineTo(screen(range2));
  }
  flags(info->m_practicePins);
  // The pens and brush above are locals, so the old objects must be selected again before they are
  // destroyed.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CCourseViewCamera::DrawCompleteHoles(CDC* dc) {
  const CCoursePositionInfo* info = m_pDocument ? m_pDocument->GetPositionInfo() : nullptr;
  if (!info) return;
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF colour = dc->SetTextColor(kYellow);
  for (short h = 0; h < CCoursePositionInfo::kHoleCount; ++h) {
    D3DVECTOR label(0.0f);
    if (!info->IsHoleComplete(h) || !HoleLabelPoint(*info, h, label)) continue;
    const CPoint at = WorldToScreen(label.x, label.y, label.z, true);
    CString number;
    number.Format("%d", h + 1);
    // An empty box at the label point: with DT_NOCLIP the number is centred on it and not cut off.
    // Hole index 0 is shown as 1.
    CRect box(at.x, at.y, at.x, at.y);
    dc->DrawText(number, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
  }
  dc->SetTextColor(colour);
  dc->SetBkMode(mode);
}
