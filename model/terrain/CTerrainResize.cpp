// The root terrain's outline changed as a whole: the course resized, or a drawn perimeter
// made the course's edge. Both rebuild only the root's own network; the child terrains stay
// as they are and must lie within the new outline.
#include <algorithm>
#include <cmath>
#include <new>

#include "language/Language.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "platform/mfc/Exceptions.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kMsgNotUndoable = 59096;
constexpr UINT kMsgCannotResize = 59076;
constexpr UINT kMsgChildOutside = 59100;
constexpr UINT kMsgPerimeterCrosses = 59132;

// The outline runs this far inside the course rectangle, with a point this often along it
// and free points on a grid of the same spacing, as a new course is made.
constexpr float kInset = 0.1f;
constexpr float kSpacing = 720.0f;
// A kept or added free point nearer an outline than this would make slivers.
constexpr float kClearance = 1.0f;
// The course sizes the triangulation is known to handle (inches): ten yards to 4000 yards.
constexpr int kMinCourseSide = 360;
constexpr int kMaxCourseSide = 144000;
// A vertex count must stay below it.
constexpr size_t kVertexLimit = 65536;

thread_local float t_fExtentWidth = 0.0f;
thread_local float t_fExtentLength = 0.0f;

TerrainVertex GroundPoint(float x, float z) {
  TerrainVertex v{};
  v.x = x;
  v.z = z;
  return v;
}

double SignedArea(const TerrainVertexList& p) {
  double a = 0.0;
  for (size_t i = 0; i < p.size(); ++i) {
    const TerrainVertex& u = p[i];
    const TerrainVertex& v = p[(i + 1) % p.size()];
    a += double(u.x) * v.z - double(v.x) * u.z;
  }
  return a / 2.0;
}

// Inside the polygon and clear of its outline.
bool WellInside(const CPoly& poly, const TerrainVertex& p) {
  const D3DVECTOR at = p.Position();
  return poly.IsInside(at) && poly.DistanceToOutline(at) > kClearance;
}

// Whether the outline is the course rectangle that a new course or a resize gives.
bool IsCourseRectangle(CPoly& outline, float w, float l) {
  const CFloatRect& r = outline.GetBoundingRect();
  const float tol = 1.0f;
  if (std::fabs(r.GetMinX() - kInset) > tol || std::fabs(r.GetMaxX() - (w - kInset)) > tol) return false;
  if (std::fabs(std::min(r.GetZMin(), r.GetZMax()) - kInset) > tol ||
      std::fabs(std::max(r.GetZMin(), r.GetZMax()) - (l - kInset)) > tol) {
    return false;
  }
  const double box = double(r.GetWidth()) * r.GetDepth();
  return box > 0.0 && std::fabs(double(outline.GetArea()) - box) <= box * 1e-3;
}

// Asks whether to save first: false when the user cancels or the save did not happen.
bool MayGoAhead() {
  const int answer = MB(kMsgNotUndoable, static_cast<UINT>(0), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return g_pCourseDocument != nullptr && g_pCourseDocument->SaveBeforeChange();
  return true;
}

}  // namespace

TerrainVertexList MakeCourseEdge(float w, float l) {
  TerrainVertexList p;
  const float e = w - kInset, n = l - kInset;
  for (float x = kSpacing; x < e; x += kSpacing) p.push_back(GroundPoint(x, kInset));
  p.push_back(GroundPoint(e, kInset));
  for (float z = kSpacing; z < n; z += kSpacing) p.push_back(GroundPoint(e, z));
  p.push_back(GroundPoint(e, n));
  for (float x = w - kSpacing; x > kInset; x -= kSpacing) p.push_back(GroundPoint(x, n));
  p.push_back(GroundPoint(kInset, n));
  for (float z = l - kSpacing; z > kInset; z -= kSpacing) p.push_back(GroundPoint(kInset, z));
  p.push_back(GroundPoint(kInset, kInset));
  return p;
}

CTriangulationExtent::CTriangulationExtent(float fWidth, float fLength)
    : m_fOldWidth(t_fExtentWidth), m_fOldLength(t_fExtentLength) {
  t_fExtentWidth = fWidth;
  t_fExtentLength = fLength;
}

CTriangulationExtent::~CTriangulationExtent() {
  t_fExtentWidth = m_fOldWidth;
  t_fExtentLength = m_fOldLength;
}

float CTriangulationExtent::Width() { return t_fExtentWidth; }
float CTriangulationExtent::Length() { return t_fExtentLength; }

BOOL CTerrain::ResizeCourse(int nWidth, int nLength) {
  if (m_pParent != nullptr || g_pCourseDocument == nullptr) return FALSE;
  if (nWidth < kMinCourseSide || nLength < kMinCourseSide || nWidth > kMaxCourseSide || nLength > kMaxCourseSide) {
    ShowRefusal(nullptr, kMsgCannotResize, false);
    return FALSE;
  }
  const int oldWidth = g_pCourseDocument->GetCourseWidth();
  const int oldLength = g_pCourseDocument->GetCourseLength();
  if (nWidth == oldWidth && nLength == oldLength) return TRUE;
  const float w = static_cast<float>(nWidth), l = static_cast<float>(nLength);
  // Nothing built yet: the document's size is all there is.
  if (m_breaklines.empty() || m_outline.GetPointCount() < 3) return TRUE;
  if (!IsCourseRectangle(m_outline, static_cast<float>(oldWidth), static_cast<float>(oldLength))) {
    // A drawn perimeter stays the course's edge; the course must still hold it.
    const CFloatRect& r = m_outline.GetBoundingRect();
    if (r.GetMinX() < 0.0f || std::min(r.GetZMin(), r.GetZMax()) < 0.0f || r.GetMaxX() > w ||
        std::max(r.GetZMin(), r.GetZMax()) > l) {
      ShowRefusal(&m_outline, kMsgChildOutside, true);
      return FALSE;
    }
    return TRUE;
  }
  return ReplaceOutline(MakeCourseEdge(w, l), w, l);
}

BOOL CTerrain::CreateNewPerimeter(const TerrainVertexList& outline) {
  if (m_pParent != nullptr || g_pCourseDocument == nullptr) return FALSE;
  const float w = static_cast<float>(g_pCourseDocument->GetCourseWidth());
  const float l = static_cast<float>(g_pCourseDocument->GetCourseLength());
  // The course rectangle bounds the triangulation: a perimeter reaching past it is held to it.
  TerrainVertexList points;
  for (const TerrainVertex& p : outline) {
    TerrainVertex q = GroundPoint(std::clamp(p.x, kInset, w - kInset), std::clamp(p.z, kInset, l - kInset));
    if (!points.empty() && points.back().x == q.x && points.back().z == q.z) continue;
    points.push_back(q);
  }
  while (points.size() > 1 && points.back().x == points.front().x && points.back().z == points.front().z) {
    points.pop_back();
  }
  if (SignedArea(points) < 0.0) std::reverse(points.begin(), points.end());
  CPoly poly(TRUE, FALSE, TRUE, FALSE, FALSE);
  // The polygon leaves out a point whose edge would cross the outline: that is a crossing too.
  if (points.size() < 3 || !BuildPolygon(points, poly) || size_t(poly.GetPointCount()) != points.size()) {
    MB(kMsgPerimeterCrosses, static_cast<UINT>(0), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return ReplaceOutline(points, w, l);
}

BOOL CTerrain::ReplaceOutline(const TerrainVertexList& outline, float fWidth, float fLength) {
  CPoly poly(TRUE, FALSE, TRUE, FALSE, FALSE);
  if (!BuildPolygon(outline, poly) || size_t(poly.GetPointCount()) != outline.size()) {
    ShowRefusal(nullptr, kMsgCannotResize, false);
    return FALSE;
  }
  for (int c = 0; c < GetChildCount(); ++c) {
    CTerrain* pChild = GetChild(c);
    if (pChild != nullptr && !poly.IsPolyContained(pChild->m_outline)) {
      ShowRefusal(&pChild->m_outline, kMsgChildOutside, true);
      return FALSE;
    }
  }

  // The old ground gives the heights: under the network where it reaches, else the nearest
  // point of the old outline, so that new ground continues the old edge.
  TerrainVertexList oldEdge;
  m_breaklines[0].AppendPoints(m_vertices, oldEdge);
  const auto heightAt = [&](float x, float z) {
    const float y = GetElevation(x, 0.0f, z, FALSE, nullptr);
    if (y != -1.0f || oldEdge.empty()) return y == -1.0f ? 12000.0f : y;
    float best = 1e30f, h = 12000.0f;
    for (const TerrainVertex& e : oldEdge) {
      const float d = (e.x - x) * (e.x - x) + (e.z - z) * (e.z - z);
      if (d < best) {
        best = d;
        h = e.y;
      }
    }
    return h;
  };

  TerrainVertexList vertices;
  TerrainBreaklineList breaklines;
  try {
    for (const TerrainVertex& p : outline) {
      TerrainVertex v = GroundPoint(p.x, p.z);
      v.y = heightAt(p.x, p.z);
      vertices.push_back(v);
    }
    breaklines.push_back(TerrainBreakline{std::vector<WORD>(outline.size() + 1, 0)});
    for (size_t b = 1; b < m_breaklines.size(); ++b) {
      m_breaklines[b].AppendPoints(m_vertices, vertices);
      breaklines.push_back(TerrainBreakline{std::vector<WORD>(m_breaklines[b].indices.size(), 0)});
    }
    // Free points, and the old edge's points, stay where the new outline still holds them.
    const size_t nFree = std::min<size_t>(GetBreaklinePointCount(), m_vertices.size());
    for (size_t k = nFree; k < m_vertices.size(); ++k) {
      if (WellInside(poly, m_vertices[k])) vertices.push_back(m_vertices[k]);
    }
    for (const TerrainVertex& e : oldEdge) {
      if (WellInside(poly, e)) vertices.push_back(e);
    }
    // New ground beyond the old outline gets the grid a new course has.
    const CFloatRect& r = poly.GetBoundingRect();
    const float z0 = std::min(r.GetZMin(), r.GetZMax()), z1 = std::max(r.GetZMin(), r.GetZMax());
    for (float z = std::ceil(z0 / kSpacing) * kSpacing; z < z1 && vertices.size() < kVertexLimit; z += kSpacing) {
      for (float x = std::ceil(r.GetMinX() / kSpacing) * kSpacing; x < r.GetMaxX(); x += kSpacing) {
        const TerrainVertex p = GroundPoint(x, z);
        if (!WellInside(poly, p) || m_outline.IsInside(p.Position()) ||
            m_outline.DistanceToOutline(p.Position()) <= kClearance) {
          continue;
        }
        TerrainVertex v = p;
        v.y = heightAt(x, z);
        vertices.push_back(v);
      }
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (vertices.size() >= kVertexLimit) {
    ShowRefusal(&m_outline, kMsgCannotResize, true);
    return FALSE;
  }
  if (!MayGoAhead()) return FALSE;

  // Kept whole, so that a network that does not build leaves the terrain exactly as it was.
  TerrainVertexList oldVertices;
  TerrainBreaklineList oldBreaklines;
  TerrainTriangleList oldTriangles;
  TerrainTriangleGrid oldGrid;
  CPoly oldOutline(m_outline);
  const BYTE byOldModified = m_byModified;
  oldVertices.swap(m_vertices);
  oldBreaklines.swap(m_breaklines);
  oldTriangles.swap(m_triangles);
  std::swap(oldGrid, m_grid);
  m_vertices.swap(vertices);
  m_breaklines.swap(breaklines);
  RenumberBreaklines();
  RebuildOutlineFromBreakline();
  BOOL bBuilt = FALSE;
  {
    const CTriangulationExtent extent(fWidth, fLength);
    bBuilt = Triangulate(nullptr, nullptr);
  }
  if (!bBuilt) {
    m_vertices.swap(oldVertices);
    m_breaklines.swap(oldBreaklines);
    m_triangles.swap(oldTriangles);
    std::swap(m_grid, oldGrid);
    m_outline = oldOutline;
    m_byModified = byOldModified;
    ShowRefusal(&m_outline, kMsgCannotResize, true);
    return FALSE;
  }
  DeleteObjectsOutside();
  ReattachObjects(nullptr);
  ComputeLighting();
  // The undo records hold positions on the old network.
  if (CUndoStack* pStack = g_pCourseDocument->GetUndoStack()) pStack->Clear();
  g_pCourseDocument->SetModifiedFlag(TRUE);
  return TRUE;
}
