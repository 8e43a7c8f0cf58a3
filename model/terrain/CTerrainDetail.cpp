/*
 * Reduces the number of points in a terrain and, if asked, in its descendants. OptimizeDetail
 * drives the command: it prompts, checks that simplified borders would still fit, takes a
 * snapshot, runs the reduction and restores the snapshot on failure. ReduceDetail does the work
 * for one terrain and calls itself for the children, so children are triangulated before their
 * parent. A border is stored both in the child and in its parent, which is why changes to it reach
 * one level up.
 */
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/mfc/CmdTarget.h"
#include "platform/mfc/Exceptions.h"
#include "model/reduction/TerrainReduction.h"
#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsOptimizingDetail = 59086;
constexpr UINT kIdsCannotOptimizeBreaklines = 59172;

// The mesh of one terrain as it was before a command that cannot be undone, so that a
// failure half-way leaves the course as it found it.
struct MeshSnapshot {
  CTerrain* pTerrain;
  TerrainVertexList vertices;
  TerrainBreaklineList breaklines;
  TerrainTriangleList triangles;
  TerrainTriangleGrid grid;
  CPoly outline;
};

// Holds copies of several terrains' meshes and puts them back on request. The terrains must stay
// alive until then, as they are kept by pointer. If Restore is not called, the copies are simply
// dropped with the object.
class TreeSnapshot {
 public:
  void Take(CTerrain* pTerrain) {
    try {
      m_items.push_back(std::make_unique<MeshSnapshot>(MeshSnapshot{pTerrain, pTerrain->GetVertices(),
                                                                    pTerrain->GetBreaklines(),
                                                                    pTerrain->GetTriangles(), pTerrain->GetGrid(),
                                                                    pTerrain->GetOutline()}));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
  }
  void Restore() {
    for (auto& p : m_items) {
      CTerrain* t = p->pTerrain;
      // Swapping hands the saved lists back without allocating, so these steps need no memory on a
      // failure path.
      t->GetVertices().swap(p->vertices);
      t->GetBreaklines().swap(p->breaklines);
      t->GetTriangles().swap(p->triangles);
      std::swap(t->GetGrid(), p->grid);
      t->GetOutline() = p->outline;
      t->SetModified();
    }
    // The items now hold the discarded state, so they must not be restored a second time.
    m_items.clear();
  }

 private:
  std::vector<std::unique_ptr<MeshSnapshot>> m_items;
};

}  // namespace

// Without breaklines, points stays as it was passed in, so a caller that reuses one list has to
// empty it first.
void CTerrain::GetSimplifiedOutline(const TerrainVertexList& vertices, const TerrainBreaklineList& breaklines,
                                    float fAmount, TerrainVertexList& points) const {
  if (!breaklines.empty()) {
    SimplifyOutline(vertices, breaklines[0], fAmount, points);
  }
}

void CTerrain::EstimateOptimizeSavings(DWORD* pPointCount, int* pPercent) {
  CWaitCursor wait;
  std::unique_ptr<CReduceMesh> pModel = BuildTerrainReduceMesh(m_vertices, m_breaklines, m_triangles);
  if (pPointCount != nullptr) {
    *pPointCount = static_cast<DWORD>(m_vertices.size());
  }
  if (pPercent != nullptr) {
    // The share of listed points that CountInClasses(1) reports, rounded down: 30 of 400 gives 7.5
    // and is shown as 7.
    const int nListed = pModel->GetLists().GetCount();
    // An empty terrain has nothing to save.
    *pPercent = nListed > 0 ? static_cast<int>(double(pModel->CountInClasses(1)) * 100.0 / nListed) : 0;
  }
}

// Only tests and changes no mesh: builds the polygons the outlines would have after simplification
// and checks that each child's lies within this terrain's and that no two children's meet. A
// terrain without children passes at once. On a misfit the user is told and FALSE comes back.
BOOL CTerrain::OptimizeBreaklines(float fAmount, BOOL bIncludeChildren) {
  const int nChildren = GetChildCount();
  if (nChildren == 0) {
    return TRUE;
  }
  bool bFits = true;
  {
    TerrainVertexList points;
    CPoly outer(TRUE, TRUE, FALSE, FALSE, TRUE);
    GetSimplifiedOutline(m_vertices, m_breaklines, fAmount, points);
    bFits = BuildPolygon(points, outer);

    std::vector<std::unique_ptr<CPoly>> children;
    for (int i = 0; i < nChildren && bFits; ++i) {
      CTerrain* pChild = GetChild(i);
      auto pPoly = std::make_unique<CPoly>(TRUE, TRUE, TRUE, FALSE, TRUE);
      // The list is shared by all outlines, so the previous one has to go.
      points.clear();
      pChild->GetSimplifiedOutline(pChild->GetVertices(), pChild->GetBreaklines(), fAmount, points);
      bFits = BuildPolygon(points, *pPoly) && outer.IsPolyContained(*pPoly);
      children.push_back(std::move(pPoly));
    }
    for (size_t i = 0; i < children.size() && bFits; ++i) {
      // Each pair is tested in both orders; three children make up to six tests, and the first
      // misfit ends both loops.
      for (size_t j = 0; j < children.size() && bFits; ++j) {
        if (i != j && !children[i]->IsDisjoint(*children[j])) {
          bFits = false;
        }
      }
    }
  }
  if (!bFits) {
    if (g_pCourseDocument != nullptr) {
      // The outline stays highlighted while the message box is open and is reset once it closes.
      g_pCourseDocument->SetHighlightOutline(&m_outline);
    }
    AfxMessageBox(kIdsCannotOptimizeBreaklines, MB_OK);
    if (g_pCourseDocument != nullptr) {
      g_pCourseDocument->SetHighlightOutline(nullptr);
    }
    return FALSE;
  }
  if (bIncludeChildren) {
    for (int i = 0; i < nChildren; ++i) {
      // Each child checks its own children against its own simplified outline, so the whole tree
      // is covered level by level.
      if (!GetChild(i)->OptimizeBreaklines(fAmount, bIncludeChildren)) {
        return FALSE;
      }
    }
  }
  return TRUE;
}

// Passes straight on to ReduceDetail, with the arguments in a different order.
BOOL CTerrain::OptimizeMesh(TerrainVertexList& vertices, TerrainBreaklineList& breaklines,
                            TerrainTriangleList& triangles, int nDetailLevel, float fBreaklineAmount,
                            BOOL bIncludeChildren, CStatusProgress* pProgress, BOOL bTriangulate) {
  return ReduceDetail(vertices, breaklines, triangles, bIncludeChildren, nDetailLevel, fBreaklineAmount, pProgress,
                      bTriangulate);
}

// Works in four steps: reduce the free points, recurse into the children, simplify the border
// shared with the parent, triangulate. The callers here pass the terrain's own lists, and the last
// two steps also use the members directly. A negative nClassLimit skips the reduction, and a
// fBreaklineValue below 0.001 leaves the border alone.
BOOL CTerrain::ReduceDetail(TerrainVertexList& vertices, TerrainBreaklineList& breaklines,
                            TerrainTriangleList& triangles, BOOL bIncludeChildren, int nClassLimit,
                            float fBreaklineValue, CStatusProgress* pProgress, BOOL bTriangulate) {
  CWaitCursor wait;
  const DWORD nFixed = CountBreaklinePoints(breaklines, vertices.size());
  const int nWholeStep = pProgress != nullptr ? pProgress->m_nStep : 0;
  // Reduction gets 85 percent of this terrain's progress step and triangulation the rest: a step
  // of 250 splits into 212 and 38.
  const int nReduceStep = nWholeStep * 85 / 100;
  // Puts the caller's step back on every exit, exceptions included.
  struct StepRestore {
    CStatusProgress* p;
    int n;
    ~StepRestore() {
      if (p != nullptr) p->m_nStep = n;
    }
  } restoreStep{pProgress, nWholeStep};
  if (pProgress != nullptr) {
    pProgress->m_nStep = nReduceStep;
  }

  bool bChanged = false;
  if (nClassLimit >= 0) {
    std::unique_ptr<CReduceMesh> pMesh = BuildTerrainReduceMesh(vertices, breaklines, triangles);
    if (pMesh->CountInClasses(nClassLimit) > 0) {
      // The lists have not been touched yet, so this terrain is unchanged when the reduction stops
      // early.
      if (!pMesh->ReduceMesh(nClassLimit, pProgress)) {
        return FALSE;
      }
      try {
        // The breakline points are copied over unchanged and in the same order, so the breakline
        // indices stay valid.
        TerrainVertexList reduced(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(nFixed));
        // Surviving free points carry over only their position; the colour is the same for all and
        // the other members are zero.
        TerrainVertex survivor{};
        survivor.diffuse = 0xFF000000u;
        for (const CReduceVertex* p : pMesh->ListedVertices()) {
          // Fixed points are skipped because the breakline points are already in the copied front
          // part.
          if (!p->IsFixed()) {
            survivor.x = p->m_position.x;
            survivor.y = p->m_position.y;
            survivor.z = p->m_position.z;
            reduced.push_back(survivor);
          }
        }
        vertices.swap(reduced);
      } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
      }
      // The old triangles index vertices that are gone; the terrain is triangulated again below.
      triangles.clear();
      // The grid belongs to the member triangles, so it is cleared only when those are the list
      // being reduced.
      if (&triangles == &m_triangles) {
        m_grid.Clear();
      }
      m_byModified = 1;
      if (g_pCourseDocument != nullptr) {
        g_pCourseDocument->SetModifiedFlag(TRUE);
      }
      bChanged = true;
    }
  }

  bool bFailed = false;
  if (bIncludeChildren) {
    for (int k = 0; k < GetChildCount() && !bFailed; ++k) {
      if (pProgress != nullptr) {
        // Each child splits the full step itself; without this the first would start from the 85
        // percent share.
        pProgress->m_nStep = nWholeStep;
      }
      bFailed = !GetChild(k)->ReduceDetail(GetChild(k)->m_vertices, GetChild(k)->m_breaklines,
                                           GetChild(k)->m_triangles, bIncludeChildren, nClassLimit, fBreaklineValue,
                                           pProgress, bTriangulate);
    }
  }
  if (pProgress != nullptr) {
    pProgress->m_nStep = nWholeStep - nReduceStep;
  }

  if (!bFailed && m_pParent != nullptr && fBreaklineValue >= 0.001f && !breaklines.empty() &&
      !breaklines[0].indices.empty() && breaklines[0].indices[0] < vertices.size()) {
    const TerrainVertex first = vertices[breaklines[0].indices[0]];
    const int nParentLine = m_pParent->FindBreakline(first.Position());
    if (nParentLine > 0 && FindBreakline(first.Position()) == 0) {
      TerrainVertexList old;
      TerrainVertexList points;
      // The old points are kept so that the border can be put back if the parent refuses the new
      // one.
      const bool bIndicesFit = breaklines[0].AppendPoints(vertices, old);
      if (bIndicesFit) {
        SimplifyOutline(vertices, breaklines[0], fBreaklineValue, points);
      }
      const int n = static_cast<int>(points.size());
      if (bIndicesFit && SetBreaklinePoints(0, points.data(), n, FALSE)) {
        // Parent and child share this border; never let one of them keep the old one.
        if (m_pParent->SetBreaklinePoints(nParentLine, points.data(), n, FALSE)) {
          // Its triangles index its old vertex order until whoever called this triangulates it.
          m_pParent->m_triangles.clear();
          m_pParent->m_grid.Clear();
        } else {
          SetBreaklinePoints(0, old.data(), static_cast<int>(old.size()), FALSE);
        }
        // Cleared after a rollback too, since the breakline was set twice by then.
        m_triangles.clear();
        m_grid.Clear();
      }
    }
  }

  // Triangulated on every way out once the vertices changed, so triangles always fit them.
  if ((bChanged || !bFailed) && !m_vertices.empty() && bTriangulate) {
    if (!Triangulate(nullptr, pProgress)) {
      return FALSE;
    }
  }
  return bFailed ? FALSE : TRUE;
}

// Returns FALSE when the user cancels, when the border check fails or when the reduction does not
// succeed.
BOOL CTerrain::OptimizeDetail() {
  CWaitCursor wait;
  {
    std::unique_ptr<CReduceMesh> pModel = BuildTerrainReduceMesh(m_vertices, m_breaklines, m_triangles);
    if (RunOptimizeDetailPrompt(*pModel, g_pCourseDocument) != IDOK) {
      return FALSE;
    }
  }
  // Counts this terrain and its descendants to share out the 1000 progress units. Three terrains
  // get 333 each, which adds up to 999, so the bar is set to 1000 at the end.
  WORD nTerrains = 1;
  for (int k = 0; k < GetChildCount(); ++k) {
    nTerrains = static_cast<WORD>(nTerrains + GetChild(k)->CountTerrains());
  }
  CStatusProgress progress(kIdsOptimizingDetail, 1, 1000);
  if (progress.IsShown()) {
    progress.m_nStep = static_cast<WORD>(1000 / nTerrains);
  }

  const OptimizeDetailSettings settings = g_optimizeDetailSettings;
  if (settings.fBreaklineAmount > 0.0f) {
    // A changed border must also fit the parent's outline and the sibling terrains, so the check
    // starts one level up when there is a parent.
    CTerrain* pChecked = m_pParent != nullptr ? m_pParent : this;
    if (!pChecked->OptimizeBreaklines(settings.fBreaklineAmount, settings.bIncludeChildren)) {
      return FALSE;
    }
  }

  // The reduction cannot be undone: keep what it changes until the whole command succeeded.
  TreeSnapshot snapshot;
  // The parent is saved as well, because ReduceDetail may replace its copy of the border and clear
  // its triangles.
  if (m_pParent != nullptr) {
    snapshot.Take(m_pParent);
  }
  CObArray terrains;
  CollectTerrains(terrains);
  for (int k = 0; k < terrains.GetSize(); ++k) {
    snapshot.Take(static_cast<CTerrain*>(terrains.GetAt(k)));
  }

  BOOL bResult = FALSE;
  try {
    bResult = OptimizeMesh(m_vertices, m_breaklines, m_triangles, settings.nDetailLevel, settings.fBreaklineAmount,
                           settings.bIncludeChildren, &progress, TRUE);
    // ReduceDetail triangulates this terrain and its children but not the parent, whose triangles
    // may have been cleared.
    if (bResult && m_pParent != nullptr && !m_pParent->Triangulate(nullptr, nullptr)) {
      bResult = FALSE;
    }
  } catch (CException*) {
    // The meshes are put back before the exception travels on to the caller.
    snapshot.Restore();
    throw;
  }
  if (!bResult) {
    snapshot.Restore();
    return FALSE;
  }

  progress.SetPos(1000);
  progress.Update();
  return TRUE;
}
