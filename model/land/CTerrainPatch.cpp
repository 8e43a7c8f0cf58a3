/*
 * Turns the terrains under a shape into patches and writes their new outlines and points back.
 * CollectPatches makes a patch for each terrain it reaches, with a working copy of the vertices
 * and a flag, weight and angle per vertex index; the terrain's own vertices come first in that
 * index space, new points after them. ReplaceOutline changes the patch alone. ApplyNewOutline must
 * then run on all patches before ApplyNewPoints triangulates, and once it has run, GetVertex reads
 * the terrain in place of the copy.
 */
#include "model/services/CTerrainPatch.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "model/land/CHeightUndo.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"

namespace {

// Fewer new points than this are not worth triangulating again for.
constexpr int kMinimumNewPoints = 10;

}  // namespace

// Counts up from 1, atomically. RecordHeights uses 0 for a patch with no terrain.
DWORD NewTerrainIdentity() {
  static std::atomic<DWORD> s_nNext{1};
  return s_nNext.fetch_add(1);
}

CTerrain* CTerrain::FindByIdentity(DWORD nIdentity) {
  if (m_nIdentity == nIdentity) {
    return this;
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pFound = GetChild(k)->FindByIdentity(nIdentity)) {
      return pFound;
    }
  }
  return nullptr;
}

// Adds this terrain's patch before its children's; ModifyTerrain relies on that order. If the
// boxes do not meet, the whole subtree is skipped, which supposes that children lie within their
// parent. A patch is added even with no vertex inside the shape, since the shape can still cut
// through its triangles.
void CTerrain::CollectPatches(CPoly* pInner, CPoly& outer, CTerrainPatchArray& patches, CStatusProgress* pProgress) {
  if (!m_outline.GetBoundingRect().Intersects(outer.GetBoundingRect())) {
    return;
  }
  auto pPatch = std::make_unique<CTerrainPatch>(m_vertices.data(), static_cast<int>(m_vertices.size()), this);
  for (size_t k = 0; k < m_vertices.size(); ++k) {
    const D3DVECTOR p = m_vertices[k].Position();
    BYTE flag = 0;
    // The inner outline is tested first, as a point within it is normally within the outer one
    // too. 2 means inside the inner outline, 1 the band between them, 0 outside.
    if (pInner != nullptr && pInner->IsInside(p)) {
      flag = 2;
    } else if (outer.IsInside(p)) {
      flag = 1;
    }
    pPatch->m_flags[k] = flag;
    if (flag != 0) {
      ++pPatch->m_nSelected;
    }
  }
  patches.Add(pPatch.release());
  if (pProgress != nullptr) {
    pProgress->SetPos(pProgress->GetPos() + pProgress->m_nStep);
  }
  for (int c = 0; c < GetChildCount(); ++c) {
    GetChild(c)->CollectPatches(pInner, outer, patches, pProgress);
  }
}

CTerrainPatch::CTerrainPatch(CTerrainSurface* pSurface, int nTerrainVertices)
    : m_pSurface(pSurface), m_pTerrain(nullptr), m_nVertexCount(nTerrainVertices) {}

CTerrainPatch::CTerrainPatch(const TerrainVertex* pVertices, int nCount, CTerrain* pTerrain)
    : m_pSurface(pTerrain), m_pTerrain(pTerrain), m_nVertexCount(std::max(nCount, 0)) {
  if (pVertices != nullptr && m_nVertexCount > 0) {
    m_copy.assign(pVertices, pVertices + m_nVertexCount);
  }
  m_flags.assign(static_cast<size_t>(m_nVertexCount), 0);
  m_weights.assign(static_cast<size_t>(m_nVertexCount), 0.0f);
  m_angles.assign(static_cast<size_t>(m_nVertexCount), 0.0f);
}

// The pointer goes into a vector and is good only until that vector next grows, shrinks or is
// replaced.
TerrainVertex* CTerrainPatch::GetVertex(int k) {
  if (k < 0) {
    return nullptr;
  }
  if (k < m_nVertexCount) {
    if (!m_bApplied) {
      return k < static_cast<int>(m_copy.size()) ? &m_copy[static_cast<size_t>(k)] : nullptr;
    }
    if (m_pTerrain == nullptr || k >= static_cast<int>(m_pTerrain->GetVertices().size())) {
      return nullptr;
    }
    return &m_pTerrain->GetVertices()[static_cast<size_t>(k)];
  }
  const int n = k - m_nVertexCount;
  return n < GetNewVertexCount() ? &m_newVertices[static_cast<size_t>(n)] : nullptr;
}

// Returns the index in the patch: with 100 own vertices and 3 new ones, the next is 103.
int CTerrainPatch::AddVertex(const TerrainVertex& point) {
  m_newVertices.push_back(point);
  return m_nVertexCount + GetNewVertexCount() - 1;
}

int CTerrainPatch::AddVertexWithEntries(const TerrainVertex& point, BYTE byFlag, float fWeight, float fAngle) {
  KeepEntriesAligned();
  m_flags.push_back(byFlag);
  m_weights.push_back(fWeight);
  m_angles.push_back(fAngle);
  return AddVertex(point);
}

// Changes the entries alone: the vertices follow with ReplaceOutline, and until then the lists run
// ahead of the vertex count.
void CTerrainPatch::InsertVertexEntries(int index, float fWeight, BYTE byFlag, float fAngle) {
  const auto at = [index](auto& v) {
    return v.begin() + std::clamp<long>(index, 0, static_cast<long>(v.size()));
  };
  m_weights.insert(at(m_weights), fWeight);
  m_flags.insert(at(m_flags), byFlag);
  m_angles.insert(at(m_angles), fAngle);
}

void CTerrainPatch::RemoveVertex(int index) {
  if (index < 0) {
    return;
  }
  const auto drop = [index](auto& v) {
    if (index < static_cast<int>(v.size())) {
      v.erase(v.begin() + index);
    }
  };
  drop(m_flags);
  drop(m_weights);
  drop(m_angles);
  if (index < m_nVertexCount) {
    --m_nVertexCount;
    if (!m_bApplied && index < static_cast<int>(m_copy.size())) {
      m_copy.erase(m_copy.begin() + index);
    }
  } else if (index - m_nVertexCount < GetNewVertexCount()) {
    m_newVertices.erase(m_newVertices.begin() + (index - m_nVertexCount));
  }
}

void CTerrainPatch::KeepEntriesAligned() {
  const size_t n = static_cast<size_t>(m_nVertexCount) + m_newVertices.size();
  if (m_flags.size() < n) m_flags.resize(n, 0);
  if (m_weights.size() < n) m_weights.resize(n, 0.0f);
  if (m_angles.size() < n) m_angles.resize(n, 0.0f);
}

// The outline is closed, its last point repeating the first. It replaces the first o vertices of
// the copy: with 10 vertices, o 4 and an outline of 7 points, n is 6 and the count becomes 12. As
// o is read from the terrain, which keeps its old outline until ApplyNewOutline, this is meant for
// one call per patch.
BOOL CTerrainPatch::ReplaceOutline(std::vector<TerrainVertex>&& outline) {
  if (m_pTerrain == nullptr || m_pTerrain->GetBreaklines().empty() || outline.size() < 2 || m_bApplied) {
    return FALSE;
  }
  const int o = static_cast<int>(m_pTerrain->GetBreaklines()[0].indices.size()) - 1;
  const int n = static_cast<int>(outline.size()) - 1;
  if (o < 0 || o > static_cast<int>(m_copy.size())) {
    return FALSE;
  }
  std::vector<TerrainVertex> copy(outline.begin(), outline.begin() + n);
  copy.insert(copy.end(), m_copy.begin() + o, m_copy.end());
  m_copy.swap(copy);
  m_nVertexCount = m_nVertexCount - o + n;
  m_newOutline = std::move(outline);
  m_byOutlineChanged = 1;
  return TRUE;
}

// Gives the parent's patch the child's entries for the breakline they share. Entries and the count
// change, not vertices: 5 indices and an outline of 9 points swap 4 entries for 8. It relies on
// the breakline's vertices lying in a row from its first index, and on the child's outline being
// its first n entries.
BOOL CTerrainPatch::ReplaceBreaklineEntries(const std::vector<TerrainVertex>& outline, int k,
                                            const CTerrainPatch& child) {
  if (m_pTerrain == nullptr || k < 0 || k >= static_cast<int>(m_pTerrain->GetBreaklines().size()) ||
      outline.empty()) {
    return FALSE;
  }
  const TerrainBreakline& b = m_pTerrain->GetBreaklines()[static_cast<size_t>(k)];
  if (b.indices.empty()) {
    return FALSE;
  }
  // The breakline's place in this patch's index space: where the terrain has it, moved by an
  // outline of this patch that is not yet written into the terrain.
  int i0 = b.indices[0];
  if (!m_newOutline.empty()) {
    // A breakline at 20, with 5 outline indices in the terrain and 8 points in the new outline,
    // starts at 23 here.
    i0 += static_cast<int>(m_newOutline.size()) - static_cast<int>(m_pTerrain->GetBreaklines()[0].indices.size());
  }
  const int c = static_cast<int>(b.indices.size());
  const int n = static_cast<int>(outline.size()) - 1;
  KeepEntriesAligned();
  if (i0 < 0 || i0 + (c - 1) > static_cast<int>(m_flags.size()) || n > static_cast<int>(child.m_flags.size()) ||
      n > static_cast<int>(child.m_weights.size()) || n > static_cast<int>(child.m_angles.size())) {
    return FALSE;
  }
  // Makes ApplyNewPoints triangulate the parent again even if it gets few points.
  m_byOutlineChanged = 1;
  const auto replace = [&](auto& mine, const auto& theirs) {
    mine.erase(mine.begin() + i0, mine.begin() + i0 + (c - 1));
    mine.insert(mine.begin() + i0, theirs.begin(), theirs.begin() + n);
  };
  replace(m_flags, child.m_flags);
  replace(m_weights, child.m_weights);
  replace(m_angles, child.m_angles);
  m_nVertexCount += n - (c - 1);
  return TRUE;
}

BOOL CTerrainPatch::ApplyNewOutline(const CTerrainPatchArray& patches) {
  m_copy.clear();
  m_copy.shrink_to_fit();
  m_bApplied = true;
  if (m_newOutline.empty()) {
    return TRUE;
  }
  CTerrain* pParent = m_pTerrain != nullptr ? m_pTerrain->GetParent() : nullptr;
  CTerrainPatch* pParentPatch = nullptr;
  for (int i = 0; i < patches.GetSize() && pParent != nullptr; ++i) {
    if (patches.GetAt(i) != nullptr && patches.GetAt(i)->m_pTerrain == pParent) {
      pParentPatch = patches.GetAt(i);
    }
  }
  if (pParentPatch == nullptr) {
    return FALSE;
  }
  // Subdividing leaves the first point where it was, so it still finds the old line in both
  // terrains. Breakline 0 is a terrain's own outline, so the match in the parent must be 1 or
  // higher.
  const D3DVECTOR first = m_newOutline[0].Position();
  const int kParent = pParent->FindBreakline(first);
  if (kParent < 1 || m_pTerrain->FindBreakline(first) != 0) {
    return FALSE;
  }
  const int n = static_cast<int>(m_newOutline.size()) - 1;
  if (!m_pTerrain->CheckBreaklinePointLimit(0, n + 1) || !pParent->CheckBreaklinePointLimit(kParent, n + 1)) {
    return FALSE;
  }
  // Must come before SetBreaklinePoints, as it reads the breakline's old place and length from the
  // parent terrain.
  if (!pParentPatch->ReplaceBreaklineEntries(m_newOutline, kParent, *this)) {
    return FALSE;
  }
  if (!m_pTerrain->SetBreaklinePoints(0, m_newOutline.data(), n, FALSE) ||
      !pParent->SetBreaklinePoints(kParent, m_newOutline.data(), n, FALSE)) {
    return FALSE;
  }
  m_newOutline.clear();
  return TRUE;
}

BOOL CTerrainPatch::ApplyNewPoints(CStatusProgress* pProgress) {
  m_copy.clear();
  m_copy.shrink_to_fit();
  m_bApplied = true;
  if (m_pTerrain == nullptr) {
    return FALSE;
  }
  // Every list keeps one entry per vertex index, whatever happens below.
  const auto align = [this] {
    const size_t n = static_cast<size_t>(m_nVertexCount) + m_newVertices.size();
    m_flags.resize(n, 0);
    m_weights.resize(n, 0.0f);
    m_angles.resize(n, 0.0f);
  };
  // Too few points are dropped, but a changed outline still has to be worked into the terrain.
  if (GetNewVertexCount() < kMinimumNewPoints) {
    m_newVertices.clear();
    align();
    BOOL bOk = TRUE;
    if (m_byOutlineChanged) {
      bOk = m_pTerrain->InsertBreakline(this, pProgress);
    }
    m_nVertexCount = static_cast<int>(m_pTerrain->GetVertices().size());
    align();
    return bOk;
  }
  // The terrain's own vertices before the points go in, so that a failed triangulation
  // leaves the terrain as it was.
  const TerrainVertexList before = m_pTerrain->GetVertices();
  align();
  BOOL bOk = m_pTerrain->AddPoints(m_newVertices, this, pProgress, FALSE);
  if (bOk) {
    bOk = m_pTerrain->Triangulate(this, pProgress);
  }
  m_newVertices.clear();
  if (bOk) {
    m_nVertexCount = static_cast<int>(m_pTerrain->GetVertices().size());
    align();
    return TRUE;
  }
  m_pTerrain->GetVertices() = before;
  // Passes no patch, since the entries no longer fit the restored vertices; they are cleared
  // below.
  m_pTerrain->Triangulate(nullptr, pProgress);
  m_nVertexCount = static_cast<int>(m_pTerrain->GetVertices().size());
  m_flags.clear();
  m_weights.clear();
  m_angles.clear();
  return FALSE;
}

// Saves the heights as they stand, so it must run before they change. Points still waiting in
// m_newVertices lie beyond m_nVertexCount and are not recorded, so ApplyNewPoints comes first. The
// block passes to the action.
int CTerrainPatch::RecordHeights(CHeightUndo& action) {
  TerrainVertex key{};
  if (m_pTerrain != nullptr) {
    D3DVECTOR point;
    m_pTerrain->GetKeyPoint(&point);
    key.x = point.x;
    key.y = point.y;
    key.z = point.z;
  }
  auto pBlock = std::make_unique<CHeightBlock>(m_pTerrain != nullptr ? m_pTerrain->GetIdentity() : 0u, key);
  for (int k = 0; k < m_nVertexCount; ++k) {
    if (GetFlag(k) == 0) {
      continue;
    }
    if (const TerrainVertex* pVertex = GetVertex(k)) {
      pBlock->AddEntry(static_cast<DWORD>(k), pVertex->y);
    }
  }
  if (m_pTerrain != nullptr) {
    m_pTerrain->ClearModified();
  }
  return action.AddBlock(std::move(pBlock));
}
