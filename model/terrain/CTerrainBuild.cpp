/*
 * Builds and edits terrain meshes: it triangulates vertices and breaklines through a network
 * builder, inserts terrains into a parent, takes them out again, and adds or thins points. The
 * code relies on one layout: the vertex array holds the points of each breakline in turn, without
 * the repeated closing point, and then the free points. Breakline 0 is the outline and breakline c
 * + 1 belongs to child c. An edit therefore builds the new array in that order, swaps it in,
 * renumbers the breaklines and only then triangulates. Triangulation can itself drop vertices and
 * renumber, so indices do not survive it.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "language/Language.h"
#include "platform/mfc/Exceptions.h"
#include "model/services/CTerrainPatch.h"
#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/PolyMath.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/terrain/CTinBuilder.h"
#include "base/utils/UserData.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kMsgTooMuchDetail = 59089;
constexpr UINT kMsgCrossesBreakline = 59092;
constexpr UINT kMsgParentTooManyPoints = 59126;
constexpr UINT kMsgChildTooManyPoints = 59127;
constexpr UINT kMsgBreaklineFailed = 59146;
constexpr UINT kLabelInserting = 59082;
constexpr size_t kVertexLimit = 65536;  // a count must stay below it

// Turns the standard library's allocation failure into the framework's.
template <class F>
auto WithMemoryException(F f) -> decltype(f()) {
  // The result of f passes through unchanged, and exceptions other than bad_alloc go by untouched.
  try {
    return f();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

// Sorts the vertices from index `from` on by the polygon: into `inside` and `outside`; those on
// its outline are dropped.
void SplitByPolygon(const TerrainVertexList& vertices, size_t from, const CPoly& poly, TerrainVertexList& inside,
                    TerrainVertexList& outside) {
  for (size_t i = from; i < vertices.size(); ++i) {
    BOOL bOn = FALSE;
    const BOOL bInside = poly.IsInside(vertices[i].Position(), &bOn);
    if (!bOn) {
      (bInside ? inside : outside).push_back(vertices[i]);
    }
  }
}

// The first vertex that goes back to the parent: past the outline when the descendants'
// points go too, else past every breakline.
size_t FirstReturnPoint(const CTerrain& terrain, BOOL bWithChildren) {
  if (!bWithChildren) {
    return terrain.GetBreaklinePointCount();
  }
  const TerrainBreaklineList& breaklines = terrain.GetBreaklines();
  // A closed outline of 5 indices has 4 points, so the answer is 4 and the points of the child
  // outlines count as returning. Without a usable outline every vertex returns.
  return breaklines.empty() || breaklines[0].indices.size() < 2 ? 0 : breaklines[0].indices.size() - 1;
}

// Numbers a non-empty breakline's points consecutively from s, closing on s; answers the
// start of the next breakline.
WORD NumberBreakline(TerrainBreakline& b, WORD s) {
  // The list must not be empty, or n - 1 would wrap. Four entries numbered from 10 become 10, 11,
  // 12, 10, and the answer is 13.
  const size_t n = b.indices.size();
  for (size_t k = 0; k + 1 < n; ++k) {
    b.indices[k] = static_cast<WORD>(s + k);
  }
  b.indices[n - 1] = s;
  return static_cast<WORD>(s + n - 1);
}

float Distance3(const TerrainVertex& a, const TerrainVertex& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Which vertices inserting one at a time in array order keeps: a vertex that coincides, within the
// tolerance and by the library's own measure, with an earlier kept vertex is refused. Only vertices
// marked in `candidates` take part (those that reached the network's test).
std::vector<char> KeptInArrayOrder(const TerrainVertexList& vertices, const std::vector<char>& candidates,
                                   float fTolerance) {
  const size_t n = vertices.size();
  std::vector<WORD> byX;
  for (size_t i = 0; i < n; ++i) {
    if (candidates[i]) {
      byX.push_back(static_cast<WORD>(i));
    }
  }
  // Sorting along x brings possible partners close together, so each vertex is compared only with
  // its neighbours in a narrow window instead of with all others.
  std::sort(byX.begin(), byX.end(), [&](WORD a, WORD b) { return vertices[a].x < vertices[b].x; });
  const double tol2 = static_cast<double>(fTolerance) * fTolerance;
  const double window = 2.0 * fTolerance;
  std::vector<std::pair<WORD, WORD>> pairs;  // (later, earlier)
  for (size_t a = 0; a < byX.size(); ++a) {
    const TerrainVertex& p = vertices[byX[a]];
    for (size_t b = a + 1; b < byX.size() && static_cast<double>(vertices[byX[b]].x) - p.x <= window; ++b) {
      const TerrainVertex& q = vertices[byX[b]];
      const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.z) - p.z;
      const double d2 = dx * dx + dy * dy;
      // Height plays no part: two vertices at the same x and z coincide whatever their y. The
      // separate test for zero catches exact duplicates even with a tolerance of zero.
      if (d2 == 0.0 || d2 < tol2) {
        pairs.emplace_back(std::max(byX[a], byX[b]), std::min(byX[a], byX[b]));
      }
    }
  }
  // Sorted by the later vertex, the fate of each earlier one is settled before it is consulted.
  // With x at 0, 0.08 and 0.16 and a tolerance of 0.1, vertex 1 falls to vertex 0, and vertex 2
  // then stays, because vertex 1 is no longer kept.
  std::sort(pairs.begin(), pairs.end());
  std::vector<char> kept(candidates);
  for (const auto& [later, earlier] : pairs) {
    if (kept[earlier]) {
      kept[later] = 0;
    }
  }
  return kept;
}

}  // namespace

// ---- helpers ----

bool BuildPolygon(const TerrainVertexList& points, CPoly& poly) {
  poly.RemoveAll();
  for (const TerrainVertex& p : points) {
    poly.AddPoint(p);
  }
  return poly.Close(FALSE) != FALSE;
}

// Resolves breakline 0 through the vertex array, so both must already agree when this is called.
// Without any breakline the polygon is built from an empty list.
void CTerrain::RebuildOutlineFromBreakline() {
  TerrainVertexList points;
  if (!m_breaklines.empty()) {
    m_breaklines[0].AppendPoints(m_vertices, points);
  }
  BuildPolygon(points, m_outline);
}

// Rewrites the index lists only, so the vertices must already stand in breakline order. Lists of 5
// and 4 entries become 0, 1, 2, 3, 0 and 4, 5, 6, 4; empty ones are passed over and take no
// numbers.
void CTerrain::RenumberBreaklines() {
  WORD s = 0;
  for (TerrainBreakline& b : m_breaklines) {
    if (!b.indices.empty()) {
      s = NumberBreakline(b, s);
    }
  }
}

void CTerrain::ShowRefusal(const CPoly* pOutline, UINT nMessageId, bool bClearAfter) {
  // The highlight is set before the message box opens, so that it belongs to the message. With
  // bClearAfter false it stays set afterwards.
  if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->SetHighlightOutline(pOutline);
  }
  MB(nMessageId, static_cast<UINT>(0), MB_OK | MB_ICONEXCLAMATION);
  if (bClearAfter && g_pCourseDocument != nullptr) {
    g_pCourseDocument->SetHighlightOutline(nullptr);
  }
}

void CTerrain::WriteFailureDump(size_t nFailing) {
  // A diagnostic for the developers: in the per-user data folder, or nowhere.
  const std::string folder = GetUserDataPath();
  if (folder.empty()) {
    return;
  }
  const std::string path = folder + "/bad breakline.dlp";
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    return;
  }
  for (size_t k = 0; k <= nFailing && k < m_breaklines.size(); ++k) {
    const std::vector<WORD>& idx = m_breaklines[k].indices;
    // Written as i + 1 < size because size - 1 would wrap for an empty list.
    for (size_t i = 0; i + 1 < idx.size(); ++i) {
      // The dump runs after a failure, when index lists and vertices need not agree; a segment
      // with an index out of range is left out.
      if (idx[i] >= m_vertices.size() || idx[i + 1] >= m_vertices.size()) {
        continue;
      }
      const TerrainVertex& a = m_vertices[idx[i]];
      const TerrainVertex& b = m_vertices[idx[i + 1]];
      std::fprintf(f, "l %f %f %f %f %d 0 0\n", double(a.x), double(a.z), double(b.x), double(b.z),
                   k == nFailing ? 255 : 0);
    }
  }
  std::fclose(f);
}

// ---- triangulation ----

BOOL CTerrain::Triangulate(CTerrainPatch* pPatch, CStatusProgress* pProgress) {
  // Inserts everything into a fresh network, finds a seed point in this terrain but in none of its
  // children, and collects the triangles from there. The terrain is marked modified even when this
  // fails, and the vertex array may have shrunk by then.
  return WithMemoryException([&]() -> BOOL {
    m_byModified = 1;
    if (g_pCourseDocument == nullptr || m_vertices.empty() || m_vertices.size() > kMaxVertices) {
      return FALSE;
    }
    CTinBuilder tin;
    const float fWidth = std::max(static_cast<float>(g_pCourseDocument->GetCourseWidth()), CTriangulationExtent::Width());
    const float fLength =
        std::max(static_cast<float>(g_pCourseDocument->GetCourseLength()), CTriangulationExtent::Length());
    if (!tin.Create(static_cast<WORD>(m_vertices.size()), fWidth, fLength)) {
      return FALSE;
    }
    if (!InsertIntoNetwork(tin, pPatch, pProgress)) {
      return FALSE;
    }

    // The polygon is rebuilt only when it is empty. Code that changes breakline 0 of an existing
    // terrain has to refresh the polygon itself, as SetBreaklinePoints does.
    if (m_outline.GetPointCount() == 0) {
      RebuildOutlineFromBreakline();
    }
    TerrainVertex seed{};
    TerrainVertex reference{};
    if (!m_outline.FindInnerPoint(&seed, &reference)) {
      return FALSE;
    }
    for (int c = 0; c < GetChildCount(); ++c) {
      CPoly& childOutline = GetChild(c)->m_outline;
      const D3DVECTOR at = seed.Position();
      // A seed inside a child would pick the child's hole instead of this terrain.
      if (childOutline.DistanceToOutline(at) > 2.0f && !childOutline.IsInside(at)) {
        continue;
      }
      // Moves the seed to the middle between the crossing and the reference point: with the
      // reference at x = 0 and the crossing at x = 10, the seed goes to x = 5. Without a crossing
      // there is no usable seed and the triangulation fails.
      TerrainVertex crossing{};
      if (!childOutline.FindCrossing(&crossing, reference, seed, TRUE)) {
        return FALSE;
      }
      seed.x = (crossing.x + reference.x) * 0.5f;
      seed.z = (crossing.z + reference.z) * 0.5f;
    }
    CFloatRect bounds = m_outline.GetBoundingRect();
    const CRect rect = bounds.GetCRect();
    TerrainTriangleList before;
    before.swap(m_triangles);
    if (!tin.CollectTriangles(m_vertices, m_triangles, m_grid, seed, rect)) {
      // Triangles and grid are cleared together, since the grid cells hold triangle numbers.
      m_triangles.clear();
      m_grid.Clear();
      return FALSE;
    }
    if (m_triangles.empty()) {
      // The old triangles may name vertices that are gone.
      m_grid.Clear();
    }
    ComputeLighting();
    return TRUE;
  });
}

// The vertices and breaklines go in as inserting them one at a time would put them (each
// breakline's points, then its segments, then the free points), and give the same triangulation:
// that order refuses a vertex that coincides with an earlier node and one that lies on an earlier
// breakline's segment, and the terrain drops such vertices. Here all vertices go in at once,
// which is many times faster, and those two cases are found and settled afterwards.
BOOL CTerrain::InsertIntoNetwork(CTinBuilder& tin, CTerrainPatch* pPatch, CStatusProgress* pProgress) {
  const size_t n = m_vertices.size();
  // The points of breakline k are the vertices [first, first + count) (invariant of the array).
  struct Group {
    size_t k, first, count;
  };
  std::vector<Group> groups;
  size_t nBadBreakline = m_breaklines.size();
  size_t s = 0;
  for (size_t k = 0; k < m_breaklines.size(); ++k) {
    const size_t nIndices = m_breaklines[k].indices.size();
    if (nIndices == 0) {
      // Empty breaklines get no group, so a group's position can differ from its breakline number;
      // that is why the group stores k.
      continue;
    }
    if (s + (nIndices - 1) > n) {
      // This breakline claims more vertices than the array has. Those before it are still
      // inserted, and the failure is reported after them.
      nBadBreakline = k;
      break;
    }
    groups.push_back({k, s, nIndices - 1});
    s += nIndices - 1;
  }
  // With lists of 5 and 4 indices the groups are 0 to 3 and 4 to 6, and the free vertices start at
  // 7.
  const size_t nFreeFirst = s;

  std::vector<int> codes;
  tin.InsertVertexBatch(static_cast<WORD>(n), m_vertices.data(), codes);
  std::vector<char> dropped(n, 0);
  if (std::find(codes.begin(), codes.end(), TIN_NODE_EXISTS) != codes.end()) {
    // The batch kept one of two coinciding vertices, maybe not the earlier: settle as the array
    // order would, then make the network hold the vertices that order keeps.
    std::vector<char> reached(n, 0);
    for (size_t i = 0; i < n; ++i) {
      // Vertices refused for another reason never stood in the network, so they must not push out
      // a later one.
      reached[i] = codes[i] == TIN_OK || codes[i] == TIN_NODE_EXISTS;
    }
    const std::vector<char> kept = KeptInArrayOrder(m_vertices, reached, 0.1f);
    // Removal comes before insertion, because the wrong partner would still block the place. If
    // vertices 2 and 7 coincide and the batch kept 7, then 7 is taken out here and 2 goes in by
    // the next loop.
    for (size_t i = 0; i < n; ++i) {
      if (codes[i] == TIN_OK && !kept[i]) {
        // A node that cannot be taken out again fails the triangulation below.
        const int rc = tin.RemoveVertex(static_cast<WORD>(i));
        codes[i] = rc == TIN_OK ? TIN_NODE_EXISTS : rc;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (codes[i] == TIN_NODE_EXISTS && kept[i]) {
        codes[i] = tin.InsertVertex(static_cast<WORD>(i), m_vertices[i]);
      }
      dropped[i] = codes[i] == TIN_NODE_EXISTS && !kept[i];
    }
  }
  // The first vertex refused for a reason other than coinciding. It is only noted here; the walk
  // below stops when it gets that far, after finishing the breaklines before it.
  size_t nFirstFailure = n;
  for (size_t i = 0; i < n; ++i) {
    if (!dropped[i] && codes[i] != TIN_OK) {
      nFirstFailure = i;
      break;
    }
  }

  // Applies what the array order has done by the time it stops before vertex `limit`, with the
  // first nGroups breaklines numbered: dropped vertices leave the array, the breaklines shrink.
  auto settle = [&](size_t limit, size_t nGroups) {
    // The kept vertices move down in place; with nothing dropped nothing moves.
    size_t nRemoved = 0;
    size_t g = 0;
    for (size_t i = 0; i < n; ++i) {
      // Only vertices before the limit leave the array; flagged ones after it stay, since the
      // one-at-a-time order would not have reached them yet.
      if (i < limit && dropped[i]) {
        while (g < groups.size() && i >= groups[g].first + groups[g].count) {
          ++g;
        }
        if (g < groups.size() && i >= groups[g].first) {
          // One entry is added per dropped breakline vertex, so a breakline number can appear
          // several times.
          g_repairedBreaklines.push_back(static_cast<WORD>(groups[g].k));
        }
        if (pPatch != nullptr) {
          // The patch is told the position after the earlier removals: dropping vertices 3 and 5
          // is reported as 3 and then 4.
          pPatch->RemoveVertex(static_cast<int>(i - nRemoved));
        }
        ++nRemoved;
      } else if (nRemoved > 0) {
        m_vertices[i - nRemoved] = m_vertices[i];
      }
    }
    m_vertices.resize(n - nRemoved);
    WORD next = 0;
    for (size_t gi = 0; gi < nGroups; ++gi) {
      const Group& group = groups[gi];
      // The whole group can be counted because callers pass only groups that end at or before the
      // limit, so each flagged vertex in them has really been removed.
      const size_t nDropped = static_cast<size_t>(
          std::count(dropped.begin() + static_cast<std::ptrdiff_t>(group.first),
                     dropped.begin() + static_cast<std::ptrdiff_t>(group.first + group.count), 1));
      TerrainBreakline& b = m_breaklines[group.k];
      // The extra one is the closing index. A group of 4 that lost one vertex gets 4 indices, and
      // a group that lost all of them still gets one, which NumberBreakline needs.
      b.indices.resize(group.count + 1 - nDropped);
      next = NumberBreakline(b, next);
    }
  };
  // The indicator moves as the one-at-a-time calls would move it over a run of vertices.
  auto stepRun = [&](size_t first, size_t count) {
    size_t remaining = count, at = first;
    while (remaining > 0) {
      size_t nInserted = 0;
      while (nInserted < remaining && !dropped[at + nInserted]) {
        ++nInserted;
      }
      // Each dropped vertex ends a stretch and counts as done without a step. Five vertices with
      // the third dropped give the calls (5, 2) and (2, 2).
      CTinBuilder::StepProgress(pProgress, remaining, nInserted);
      remaining -= nInserted;
      at += nInserted;
      if (remaining > 0) {
        ++at;
        --remaining;
      }
    }
  };

  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const Group& group = groups[gi];
    const size_t end = group.first + group.count;
    if (nFirstFailure < end) {
      settle(nFirstFailure, gi);
      return FALSE;
    }
    stepRun(group.first, group.count);
    // Gathered anew for each breakline, because the segments of earlier breaklines may have
    // dropped vertices of this one.
    std::vector<WORD> points;
    for (size_t i = group.first; i < end; ++i) {
      if (!dropped[i]) {
        points.push_back(static_cast<WORD>(i));
      }
    }
    for (size_t p = 0; p < points.size(); ++p) {
      const WORD a = points[p];
      // After the last point this wraps to the first, which closes the loop.
      const WORD b = points[p + 1 < points.size() ? p + 1 : 0];
      // Repeats the same segment after each vertex taken off it. Every repeat drops one more
      // vertex, so the loop ends. A vertex of this or an earlier breakline on the segment may not
      // give way, and the insertion fails.
      for (;;) {
        int nOn = -1;
        const int rc = tin.InsertConstraint(a, b, &nOn);
        if (rc == TIN_OK) {
          break;
        }
        // A later vertex on the segment: the array order would have refused it.
        if (rc == TIN_NODE_ON_CONSTRAINT && nOn >= static_cast<int>(end) && !dropped[static_cast<size_t>(nOn)] &&
            tin.RemoveVertex(static_cast<WORD>(nOn)) == TIN_OK) {
          dropped[static_cast<size_t>(nOn)] = 1;
          continue;
        }
        // The arrays are settled before the message and the dump, so the dump reads the renumbered
        // breaklines.
        settle(end, gi + 1);
        ShowRefusal(&m_outline, kMsgBreaklineFailed, false);
        WriteFailureDump(group.k);
        return FALSE;
      }
    }
  }
  if (nBadBreakline < m_breaklines.size()) {
    settle(nFreeFirst, groups.size());
    return FALSE;
  }
  if (nFirstFailure < n) {
    settle(nFirstFailure, groups.size());
    return FALSE;
  }
  if (n > nFreeFirst) {
    stepRun(nFreeFirst, n - nFreeFirst);
  }
  settle(n, groups.size());
  // The network was numbered by the array before it shrank, so it gets the same flags before
  // triangles are collected against the shorter array.
  tin.DropVertices(dropped);
  return TRUE;
}

// Takes over the contents of vertices and outline by swapping, and both come back empty. The
// outline indices must already refer to the given vertices. The answer is TRUE even when the
// triangulation fails.
BOOL CTerrain::CreateFromOutline(const GUID& library, WORD nTextureIndex, TerrainVertexList& vertices,
                                 TerrainBreakline& outline, const CPoly* pOutline, CStatusProgress* pProgress) {
  m_byModified = 1;
  m_textureLibrary = library;
  m_nTextureIndex = nTextureIndex;
  m_vertices.swap(vertices);
  vertices.clear();
  m_breaklines.clear();
  WithMemoryException([&] { m_breaklines.emplace_back(); });
  m_breaklines[0].indices.swap(outline.indices);
  outline.indices.clear();
  if (pOutline != nullptr) {
    m_outline = *pOutline;
  } else {
    RebuildOutlineFromBreakline();
  }
  // A terrain that does not triangulate is kept all the same; the point check repairs it.
  Triangulate(nullptr, pProgress);
  return TRUE;
}

// ---- dropping terrains ----

CTerrain* CTerrain::InsertTerrain(CTerrain* pSource, BOOL bProgress) {
  // Tries the outlines of the source and the terrains collected from it until one can be inserted,
  // and answers that new child. Only outline points and texture come from the listed terrain; the
  // two shapes come from pSource itself.
  CObArray listed;
  pSource->CollectTerrains(listed);
  for (int k = 0; k < listed.GetSize(); ++k) {
    CTerrain* pListed = static_cast<CTerrain*>(listed.GetAt(k));
    if (pListed->m_breaklines.empty() || pListed->m_breaklines[0].indices.size() < 2) {
      continue;
    }
    TerrainVertexList points;
    WithMemoryException([&] { pListed->m_breaklines[0].AppendPoints(pListed->m_vertices, points); });
    CTerrain* pChild = InsertOutline(pListed->m_textureLibrary, pListed->m_nTextureIndex, points,
                                     listed.GetSize() == 1 ? bProgress : FALSE);
    if (pChild != nullptr) {
      pChild->m_landShape = pSource->m_landShape;
      pChild->m_pathShape = pSource->m_pathShape;
      return pChild;
    }
  }
  return nullptr;
}

CTerrain* CTerrain::InsertOutline(const GUID& library, WORD nTextureIndex, const TerrainVertexList& vertices,
                                  BOOL bProgress) {
  // Owns an indicator only if no shared one is active; pProgress points to whichever is in use.
  std::unique_ptr<CStatusProgress> pLocal;
  CStatusProgress* pProgress = nullptr;
  int nStart = 0;
  bool bMadeCollector = false;
  try {
    m_byModified = 1;
    if (g_pCourseDocument != nullptr) {
      g_pCourseDocument->SetModifiedFlag(TRUE);
    }
    if (bProgress) {
      if (g_pTerrainEditProgress != nullptr) {
        pProgress = g_pTerrainEditProgress;
        nStart = pProgress->GetPos();
      } else {
        pLocal = std::make_unique<CStatusProgress>(kLabelInserting, 0, 100);
        pProgress = pLocal.get();
      }
    }
    if (vertices.size() < 3 || m_breaklines.empty() || m_breaklines[0].indices.empty()) {
      return nullptr;
    }
    TerrainVertexList outlinePoints = WithMemoryException([&] { return vertices; });
    // The heights are taken from this terrain's surface. The caller's list stays as it was, so
    // that a child further down can work out its own heights from the original points.
    for (TerrainVertex& p : outlinePoints) {
      p.y = GetElevation(p.x, p.y, p.z, FALSE, nullptr);
    }
    CPoly poly(TRUE, TRUE, TRUE, FALSE, TRUE);
    if (!BuildPolygon(outlinePoints, poly) || !m_outline.IsPolyContained(poly)) {
      ShowRefusal(&m_outline, kMsgCrossesBreakline, true);
      return nullptr;
    }
    std::vector<int> enclosed;
    for (int c = 0; c < GetChildCount(); ++c) {
      CTerrain* pChild = GetChild(c);
      if (pChild->m_outline.IsPolyContained(poly)) {
        // The own indicator closes first, because the call below opens one for itself. The outline
        // thus sinks to the deepest terrain that contains it.
        pLocal.reset();
        return pChild->InsertOutline(library, nTextureIndex, vertices, bProgress);
      }
      if (poly.IsPolyContained(pChild->m_outline)) {
        // A child wholly inside the new outline will move into the new terrain; one that overlaps
        // it only partly is refused below.
        enclosed.push_back(c);
      } else if (!poly.IsDisjoint(pChild->m_outline)) {
        ShowRefusal(&pChild->m_outline, kMsgCrossesBreakline, true);
        return nullptr;
      }
    }

    // Free points: inside go to the new child, outside stay, on its boundary are dropped.
    TerrainVertexList moved;
    TerrainVertexList kept;
    WithMemoryException([&] { SplitByPolygon(m_vertices, GetBreaklinePointCount(), poly, moved, kept); });
    const size_t n = outlinePoints.size();
    // Points of enclosed children's outlines are still counted, so this is an upper bound. With
    // 60000 vertices, 1000 of them moving, and 6536 outline points the sum is 65536, which is
    // refused.
    if (m_vertices.size() - moved.size() + n >= kVertexLimit) {
      ShowRefusal(&m_outline, kMsgParentTooManyPoints, true);
      return nullptr;
    }
    if (n + moved.size() >= kVertexLimit) {
      ShowRefusal(&m_outline, kMsgChildTooManyPoints, true);
      return nullptr;
    }

    // Nothing of this terrain has changed so far; the new child comes first, so that a
    // failure to build it leaves the children and points where they were.
    TerrainVertexList childVertices = WithMemoryException([&] {
      // Outline points first, then free points: the layout that the indices 0 to n - 1 and the
      // closing 0 below rely on.
      TerrainVertexList v = outlinePoints;
      v.insert(v.end(), moved.begin(), moved.end());
      return v;
    });
    TerrainBreakline childOutline;
    WithMemoryException([&] {
      for (size_t i = 0; i < n; ++i) {
        childOutline.indices.push_back(static_cast<WORD>(i));
      }
      childOutline.indices.push_back(0);
    });
    if (m_pChildren == nullptr) {
      m_pChildren = WithMemoryException([&] { return new CTerrainCollector(this); });
      bMadeCollector = true;
    }
    CTerrain* pNew = m_pChildren->CreateChild(library, nTextureIndex, childVertices, childOutline, &poly, pProgress);
    if (pNew == nullptr) {
      if (bMadeCollector && m_pChildren->GetCount() == 0) {
        delete m_pChildren;
        m_pChildren = nullptr;
      }
      return nullptr;
    }

    // Take the enclosed children out, with their breaklines (child c is breakline c + 1).
    std::vector<CTerrain*> taken;
    TerrainBreaklineList breaklines;
    WithMemoryException([&] {
      // Going backwards and inserting at the front leaves the list in the children's order. The
      // pointers must be fetched now, while the indices in enclosed still hold.
      for (auto it = enclosed.rbegin(); it != enclosed.rend(); ++it) {
        taken.insert(taken.begin(), GetChild(*it));
      }
      for (size_t k = 0; k < m_breaklines.size(); ++k) {
        // If child 1 is enclosed, breakline 2 goes. The test k > 0 keeps the outline in every
        // case.
        const bool bGone =
            k > 0 && std::find(enclosed.begin(), enclosed.end(), static_cast<int>(k - 1)) != enclosed.end();
        if (!bGone) {
          breaklines.push_back(m_breaklines[k]);
        }
      }
      TerrainBreakline added;
      // The zeros only set the length, n points and the closing index; RenumberBreaklines fills in
      // the numbers.
      added.indices.assign(n + 1, 0);
      breaklines.push_back(added);
    });
    // Rebuild the vertices in breakline order: the old points of kept breaklines, the new
    // outline, then the kept free points.
    TerrainVertexList rebuilt;
    WithMemoryException([&] {
      // Stops before the last breakline, whose points are not in the old array and are added
      // separately.
      for (size_t k = 0; k + 1 < breaklines.size(); ++k) {
        breaklines[k].AppendPoints(m_vertices, rebuilt);
      }
      rebuilt.insert(rebuilt.end(), outlinePoints.begin(), outlinePoints.end());
      rebuilt.insert(rebuilt.end(), kept.begin(), kept.end());
    });
    // From the highest index down, so that a removal does not shift the ones still to come.
    for (auto it = enclosed.rbegin(); it != enclosed.rend(); ++it) {
      m_pChildren->RemoveChild(*it, FALSE);
    }
    m_breaklines.swap(breaklines);
    m_vertices.swap(rebuilt);
    RenumberBreaklines();
    Triangulate(nullptr, pProgress);

    bool bAllMoved = true;
    for (CTerrain* pTaken : taken) {
      // The new child takes each one in like any other child, with a breakline of its own and a
      // new triangulation.
      if (!pNew->InsertChild(pTaken)) {
        // Kept by the new child all the same, so that no terrain is lost.
        if (pNew->m_pChildren == nullptr) {
          pNew->m_pChildren = new CTerrainCollector(pNew);
        }
        pNew->m_pChildren->Append(pTaken);
        pTaken->m_pParent = pNew;
        bAllMoved = false;
      }
    }
    // Null here does not undo the insertion: the new child and the moved terrains stay in place.
    if (!bAllMoved) {
      return nullptr;
    }
    MoveObjectsInto(pNew);
    if (pLocal != nullptr) {
      pLocal->SetPos(100);
    } else if (pProgress != nullptr) {
      // A shared indicator advances by 100 for each terrain inserted, counted from where it stood
      // at the start.
      pProgress->SetPos(nStart + 100);
    }
    return pNew;
  } catch (CException* e) {
    // Framework exceptions are caught by pointer and released with Delete. A collector made by
    // this call goes too if it is still empty.
    e->Delete();
    if (bMadeCollector && m_pChildren != nullptr && m_pChildren->GetCount() == 0) {
      delete m_pChildren;
      m_pChildren = nullptr;
    }
    return nullptr;
  }
}

BOOL CTerrain::InsertChild(CTerrain* pChild) {
  if (!m_outline.IsPolyContained(pChild->m_outline) || pChild->m_breaklines.empty() ||
      pChild->m_breaklines[0].indices.size() < 2) {
    return FALSE;
  }
  return WithMemoryException([&]() -> BOOL {
    m_byModified = 1;
    const size_t nb = GetBreaklinePointCount();
    TerrainVertexList inside;
    TerrainVertexList kept;
    SplitByPolygon(m_vertices, nb, pChild->m_outline, inside, kept);
    const size_t n = pChild->m_breaklines[0].indices.size();
    TerrainVertexList rebuilt(m_vertices.begin(), m_vertices.begin() + static_cast<long>(nb));
    // The child's first n - 1 vertices are its outline points. They are copied in between the
    // breakline points and the free points, where the new last breakline expects them.
    rebuilt.insert(rebuilt.end(), pChild->m_vertices.begin(),
                   pChild->m_vertices.begin() + static_cast<long>(std::min(n - 1, pChild->m_vertices.size())));
    rebuilt.insert(rebuilt.end(), kept.begin(), kept.end());
    TerrainBreakline added;
    added.indices.assign(n, 0);
    if (m_pChildren == nullptr) {
      m_pChildren = new CTerrainCollector(this);
    }
    // Free points that fall inside the child go down into it or its descendants instead of being
    // lost.
    pChild->DistributePoints(inside);
    // The breakline and the child are both appended at the end, which keeps child c on breakline c
    // + 1.
    m_breaklines.push_back(added);
    m_pChildren->Append(pChild);
    m_vertices.swap(rebuilt);
    RenumberBreaklines();
    Triangulate(nullptr, nullptr);
    pChild->m_pParent = this;
    return TRUE;
  });
}

BOOL CTerrain::InsertTerrains(CObArray& terrains, CStatusProgress* pProgress) {
  // InsertOutline picks up its indicator from this global, so it is set for the whole run and put
  // back afterwards. A terrain that cannot be inserted does not stop the others.
  CStatusProgress* pSaved = g_pTerrainEditProgress;
  if (pProgress != nullptr) {
    g_pTerrainEditProgress = pProgress;
  }
  BOOL bAll = TRUE;
  for (int k = 0; k < terrains.GetSize(); ++k) {
    if (InsertTerrain(static_cast<CTerrain*>(terrains.GetAt(k)), pProgress != nullptr) == nullptr) {
      bAll = FALSE;
    }
  }
  g_pTerrainEditProgress = pSaved;
  return bAll;
}

BOOL CTerrain::RemoveTerrain(CTerrain* pChild, BOOL bAlone, BOOL bReturnPoints, CStatusProgress* pProgress) {
  int c = -1;
  for (int k = 0; k < GetChildCount(); ++k) {
    if (GetChild(k) == pChild) {
      c = k;
    }
  }
  if (c < 0 || static_cast<size_t>(c) + 1 >= m_breaklines.size()) {
    return FALSE;
  }
  return WithMemoryException([&]() -> BOOL {
    m_byModified = 1;
    if (g_pCourseDocument != nullptr) {
      g_pCourseDocument->SetModifiedFlag(TRUE);
    }
    TerrainVertexList returning;
    if (bReturnPoints) {
      // When the child goes alone, its own children stay with this terrain and keep their points;
      // otherwise the points of all descendants return.
      pChild->CollectReturnPoints(returning, bAlone ? FALSE : TRUE);
    }
    // Breakline points of the others, this terrain's free points, the child's old outline
    // points (now free), then the returning points.
    const size_t nb = GetBreaklinePointCount();
    TerrainBreaklineList breaklines;
    TerrainVertexList rebuilt;
    for (size_t k = 0; k < m_breaklines.size(); ++k) {
      if (k == static_cast<size_t>(c) + 1) {
        continue;
      }
      breaklines.push_back(m_breaklines[k]);
      m_breaklines[k].AppendPoints(m_vertices, rebuilt);
    }
    rebuilt.insert(rebuilt.end(), m_vertices.begin() + static_cast<long>(std::min(nb, m_vertices.size())),
                   m_vertices.end());
    m_breaklines[static_cast<size_t>(c) + 1].AppendPoints(m_vertices, rebuilt);
    rebuilt.insert(rebuilt.end(), returning.begin(), returning.end());
    // Checked before anything is detached, so a refusal leaves the mesh and the children as they
    // were.
    if (rebuilt.size() > kMaxVertices) {
      ShowRefusal(&m_outline, kMsgTooMuchDetail, true);
      return FALSE;
    }
    std::vector<CTerrain*> grandchildren;
    if (bAlone) {
      // Each removal moves the next grandchild to position 0, so the loop always takes the first.
      while (pChild->GetChildCount() > 0) {
        grandchildren.push_back(pChild->GetChild(0));
        pChild->m_pChildren->RemoveChild(0, FALSE);
      }
    }
    m_pChildren->RemoveChild(c, FALSE);
    m_breaklines.swap(breaklines);
    m_vertices.swap(rebuilt);
    RenumberBreaklines();
    Triangulate(nullptr, pProgress);
    // The child is detached but not deleted, so the caller still has to look after it.
    pChild->m_pParent = nullptr;
    BOOL bAll = TRUE;
    for (CTerrain* pGrandchild : grandchildren) {
      // Runs after this terrain has been triangulated without the child; each grandchild then cuts
      // its own breakline into the new mesh.
      if (!InsertChild(pGrandchild)) {
        // Kept by this terrain all the same, so that no terrain is lost.
        m_pChildren->Append(pGrandchild);
        pGrandchild->m_pParent = this;
        bAll = FALSE;
      }
    }
    return bAll;
  });
}

void CTerrain::CollectReturnPoints(TerrainVertexList& points, BOOL bWithChildren) const {
  const size_t from = FirstReturnPoint(*this, bWithChildren);
  WithMemoryException([&] {
    if (from < m_vertices.size()) {
      points.insert(points.end(), m_vertices.begin() + static_cast<long>(from), m_vertices.end());
    }
  });
  if (bWithChildren) {
    // Each child's outline is already among these points; the rest of it is not.
    for (int c = 0; c < GetChildCount(); ++c) {
      GetChild(c)->CollectReturnPoints(points, TRUE);
    }
  }
}

DWORD CTerrain::CountReturnPoints(BOOL bWithChildren) const {
  // Must count just what CollectReturnPoints gathers. With 4 outline points, a child outline of 3
  // and 10 free points, the answer is 10 alone and 13 with children, plus what the children add.
  const size_t from = FirstReturnPoint(*this, bWithChildren);
  DWORD n = from < m_vertices.size() ? static_cast<DWORD>(m_vertices.size() - from) : 0;
  if (bWithChildren) {
    for (int c = 0; c < GetChildCount(); ++c) {
      n += GetChild(c)->CountReturnPoints(TRUE);
    }
  }
  return n;
}

void CTerrain::MarkModified(BOOL bWithChildren) {
  m_byModified = 1;
  if (bWithChildren) {
    for (int c = 0; c < GetChildCount(); ++c) {
      GetChild(c)->MarkModified(TRUE);
    }
  }
}

WORD CTerrain::CountTerrainsInPolygon(const CPoly& polygon) const {
  // Only bounding rectangles are compared, so a terrain can count without touching the polygon
  // itself. If this one misses, its children are not looked at.
  if (!m_outline.GetBoundingRect().Intersects(polygon.GetBoundingRect())) {
    return 0;
  }
  WORD n = 1;
  for (int c = 0; c < GetChildCount(); ++c) {
    n = static_cast<WORD>(n + GetChild(c)->CountTerrainsInPolygon(polygon));
  }
  return n;
}

BOOL CTerrain::SetFromPoints(const TerrainVertexList& points) {
  if (points.size() < 3 || points.size() > kMaxVertices) {
    return FALSE;
  }
  TerrainVertexList vertices;
  TerrainBreakline outline;
  WithMemoryException([&] {
    for (const TerrainVertex& p : points) {
      // Only the position is taken over; the other fields start at zero.
      TerrainVertex v{};
      v.x = p.x;
      v.y = p.y;
      v.z = p.z;
      vertices.push_back(v);
    }
    for (size_t i = 0; i < points.size(); ++i) {
      outline.indices.push_back(static_cast<WORD>(i));
    }
    outline.indices.push_back(0);
  });
  // The old mesh goes first, because the appended breakline has to become number 0, the outline.
  // The new lists are complete by now, so an allocation failure while building them leaves the
  // terrain unchanged.
  FreeMesh();
  m_outline.RemoveAll();
  m_vertices.swap(vertices);
  m_breaklines.push_back(std::move(outline));
  RebuildOutlineFromBreakline();
  return Triangulate(nullptr, nullptr);
}

int CTerrain::FindBreakline(const D3DVECTOR& point) const {
  for (size_t k = 0; k < m_breaklines.size(); ++k) {
    const std::vector<WORD>& idx = m_breaklines[k].indices;
    if (idx.empty() || idx[0] >= m_vertices.size()) {
      continue;
    }
    const TerrainVertex& v = m_vertices[idx[0]];
    // Compares exactly, and only with the first point of each breakline, so the caller has to pass
    // that point unaltered.
    if (v.x == point.x && v.y == point.y && v.z == point.z) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

BOOL CTerrain::CheckBreaklinePointLimit(int k, int nNewCount) {
  if (k < 0 || static_cast<size_t>(k) >= m_breaklines.size() || nNewCount < 1) {
    return FALSE;
  }
  const long long nOld = static_cast<long long>(m_breaklines[static_cast<size_t>(k)].indices.size());
  // Both counts include the closing index. With 65000 vertices, replacing 5 indices by 541 gives
  // 65000 - 4 + 540 = 65536, which is refused.
  const long long nAfter = static_cast<long long>(m_vertices.size()) - (nOld > 0 ? nOld - 1 : 0) + (nNewCount - 1);
  if (nAfter >= static_cast<long long>(kVertexLimit)) {
    ShowRefusal(&m_outline, kMsgTooMuchDetail, true);
    return FALSE;
  }
  return TRUE;
}

BOOL CTerrain::SetBreaklinePoints(int k, const TerrainVertex* pPoints, int nCount, BOOL bTriangulate) {
  // nCount counts the points without the closing one, hence the added 1.
  if (pPoints == nullptr || nCount < 3 || !CheckBreaklinePointLimit(k, nCount + 1)) {
    return FALSE;
  }
  const size_t target = static_cast<size_t>(k);
  TerrainVertexList rebuilt;
  WithMemoryException([&] {
    for (size_t b = 0; b < m_breaklines.size(); ++b) {
      if (b == target) {
        rebuilt.insert(rebuilt.end(), pPoints, pPoints + nCount);
        continue;
      }
      m_breaklines[b].AppendPoints(m_vertices, rebuilt);
    }
    // Has to be read before the target's list is resized below, or the free points would be cut
    // off at the wrong place.
    const size_t nb = std::min<size_t>(GetBreaklinePointCount(), m_vertices.size());
    rebuilt.insert(rebuilt.end(), m_vertices.begin() + static_cast<long>(nb), m_vertices.end());
    m_breaklines[target].indices.assign(static_cast<size_t>(nCount) + 1, 0);
  });
  m_byModified = 1;
  m_vertices.swap(rebuilt);
  RenumberBreaklines();
  if (k == 0) {
    // The outline polygon follows the new outline.
    RebuildOutlineFromBreakline();
  }
  // Without triangulation the old triangles remain against the new vertices, so the caller must
  // triangulate before using the mesh.
  return bTriangulate ? Triangulate(nullptr, nullptr) : TRUE;
}

BOOL CTerrain::AddVertices(const TerrainVertexList& vertices, CTerrainPatch* pPatch, CStatusProgress* pProgress,
                           BOOL bTriangulate) {
  if (m_vertices.size() + vertices.size() >= kVertexLimit) {
    ShowRefusal(&m_outline, kMsgTooMuchDetail, true);
    return FALSE;
  }
  m_byModified = 1;
  if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->SetModifiedFlag(TRUE);
  }
  // Added at the end, the points are free points and no breakline index changes. The answer is
  // TRUE even if the triangulation below fails.
  WithMemoryException([&] { m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end()); });
  if (bTriangulate) {
    Triangulate(pPatch, pProgress);
  }
  return TRUE;
}

void CTerrain::DistributePoints(TerrainVertexList& points) {
  // Children choose first, so a point ends up in the deepest terrain that contains it.
  for (int c = 0; c < GetChildCount(); ++c) {
    GetChild(c)->DistributePoints(points);
  }
  TerrainVertexList kept;
  WithMemoryException([&] {
    // Goes backwards so that erasing does not disturb the indices still to come; inserting at the
    // front of kept restores the original order.
    for (size_t k = points.size(); k-- > 0;) {
      BOOL bOn = FALSE;
      if (!m_outline.IsInside(points[k].Position(), &bOn)) {
        continue;
      }
      if (!bOn) {
        kept.insert(kept.begin(), points[k]);
      }
      // A point on the outline leaves the list as well but is not kept, so it is dropped.
      points.erase(points.begin() + static_cast<long>(k));
    }
  });
  if (!kept.empty()) {
    AddVertices(kept, nullptr, nullptr, TRUE);
  }
}

void CTerrain::AddCrossingPoints(TerrainVertexList& points) {
  if (points.size() < 2 || FindTriangle(points[0].x, points[0].z) == kNoTriangle) {
    return;
  }
  WithMemoryException([&] {
    for (size_t i = 0; i < points.size(); ++i) {
      const size_t next = (i + 1) % points.size();
      // Copies, not references, since adding to the list below can move its storage.
      TerrainVertex start = points[i];
      TerrainVertex end = points[next];
      DWORD tStart = FindTriangle(start.x, start.z);
      DWORD tEnd = FindTriangle(end.x, end.z);
      if (tStart == kNoTriangle || tEnd == kNoTriangle) {
        // Leaves only the lambda: the points added so far stay and are still thinned.
        return;
      }
      while (tStart != tEnd) {
        const float dx = end.x - start.x, dz = end.z - start.z;
        const float len = std::sqrt(dx * dx + dz * dz);
        // Halves the segment until both ends share a triangle or the half is shorter than 3. A
        // midpoint in an end's triangle replaces that end; one in a third triangle becomes a new
        // point with the height of the surface there. A segment of 10 is halved at 5, and the
        // remaining 5 is then too short.
        const float d = len * 0.5f;
        if (d < 3.0f) {
          break;
        }
        TerrainVertex m = start;
        m.x = start.x + dx * (d / len);
        m.z = start.z + dz * (d / len);
        const DWORD tm = FindTriangle(m.x, m.z);
        if (tm == kNoTriangle) {
          return;
        }
        if (tm == tStart) {
          start = m;
        } else if (tm != tEnd) {
          m.y = GetElevation(m.x, m.y, m.z, FALSE, nullptr);
          if (next == 0) {
            points.push_back(m);
          } else {
            points.insert(points.begin() + static_cast<long>(i + 1), m);
          }
          end = m;
          tEnd = tm;
          // The rest of the segment is walked from the inserted point on.
        } else {
          end = m;
        }
      }
    }
  });
  ThinPoints(points, 1.0f);
}

void CTerrain::ThinPoints(TerrainVertexList& points, float fAmount) {
  // An amount of 1 gives a limit of 0.9975; an amount of 0 gives 0.999999, which removes only
  // points on an almost straight line.
  const float a = 1.0f - fAmount;
  const float base = 0.9975f + 0.002f * a;
  const float limit = base + (0.999999f - base) * a;
  for (size_t k = 0; points.size() > 3 && k < points.size();) {
    const size_t n = points.size();
    const TerrainVertex& prev = points[(k + n - 1) % n];
    const TerrainVertex& p = points[k];
    const TerrainVertex& next = points[(k + 1) % n];
    const float l1 = Distance3(prev, p);
    const float l2 = Distance3(p, next);
    bool bRemove = false;
    if (l1 > 0.0f && l2 > 0.0f) {
      const float cosine = ((p.x - prev.x) * (next.x - p.x) + (p.y - prev.y) * (next.y - p.y) +
                            (p.z - prev.z) * (next.z - p.z)) /
                           (l1 * l2);
      // The longer the two neighbouring segments, the straighter the line must be. At a summed
      // length of 6 the cosine must exceed the limit itself, and at 444 it must exceed 0.999999.
      bRemove = cosine > (l1 + l2 - 6.0f) * (0.999999f - limit) / 438.0f + limit;
    }
    if (bRemove) {
      points.erase(points.begin() + static_cast<long>(k));
      // The previous point now has a new neighbour, so it is tested again.
      if (k > 0) {
        --k;
      }
    } else {
      ++k;
    }
  }
  // A second pass removes points closer than 2 to their predecessor, measured without height. The
  // list is a ring, so the first point is compared with the last, and three points always remain.
  for (size_t k = 0; points.size() > 3 && k < points.size();) {
    const size_t n = points.size();
    const TerrainVertex& prev = points[(k + n - 1) % n];
    if (ApproxLengthXZ(points[k].x - prev.x, points[k].z - prev.z) < 2.0f) {
      points.erase(points.begin() + static_cast<long>(k));
    } else {
      ++k;
    }
  }
}
