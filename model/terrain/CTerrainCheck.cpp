/*
 * Drops the points of a terrain and its descendants that fail the height and position tests, adds
 * their number to nRemoved, and lists in failed the terrains whose breaklines are reported when
 * triangulation does not succeed. It relies on m_vertices holding the breakline points first and
 * the free points after them. A terrain gets its new numbering and triangles before its children
 * are handled.
 */
#include <algorithm>
#include <new>

#include "platform/mfc/Exceptions.h"
#include "model/terrain/CTerrain.h"
#include "model/terrain/CTerrainCollector.h"

void CTerrain::RepairInvalidPoints(DWORD& nRemoved, CObArray& failed) {
  // FindTriangle below needs triangles that match the current points.
  Triangulate(nullptr, nullptr);
  try {
    const size_t nb = std::min<size_t>(GetBreaklinePointCount(), m_vertices.size());
    std::vector<bool> dropBreakline(nb, false);
    size_t nBreaklineDrops = 0;
    for (size_t i = 0; i < nb; ++i) {
      if (m_vertices[i].y < 0.0f) {
        dropBreakline[i] = true;
        ++nBreaklineDrops;
      }
    }
    TerrainVertexList keptFree;
    size_t nFreeDrops = 0;
    for (size_t i = nb; i < m_vertices.size(); ++i) {
      const TerrainVertex& v = m_vertices[i];
      const D3DVECTOR p = v.Position();
      BOOL bOn = FALSE;
      // A point exactly on the outline is bad as well, which is what bOn catches.
      bool bBad = v.y < 0.0f || !m_outline.IsInside(p, &bOn) || bOn || FindTriangle(v.x, v.z) == kNoTriangle;
      for (int c = 0; !bBad && c < GetChildCount(); ++c) {
        bBad = GetChild(c)->m_outline.IsInside(p) != FALSE;
      }
      if (bBad) {
        ++nFreeDrops;
      } else {
        keptFree.push_back(v);
      }
    }
    // Free points go first: the leading nb entries stay where they are, so dropBreakline still
    // matches them.
    if (nFreeDrops > 0) {
      nRemoved += static_cast<DWORD>(nFreeDrops);
      m_vertices.resize(nb);
      m_vertices.insert(m_vertices.end(), keptFree.begin(), keptFree.end());
    }
    if (nBreaklineDrops > 0) {
      nRemoved += static_cast<DWORD>(nBreaklineDrops);
      // An outline that lost points no longer matches the polygon: triangulation rebuilds
      // the polygon from it, else the region search would start outside the new outline.
      const std::vector<WORD>& outline = m_breaklines.empty() ? std::vector<WORD>() : m_breaklines[0].indices;
      if (outline.size() >= 2) {
        for (size_t i = outline[0]; i <= outline[outline.size() - 2] && i < nb; ++i) {
          if (dropBreakline[i]) {
            m_outline.RemoveAll();
            break;
          }
        }
      }
      for (TerrainBreakline& b : m_breaklines) {
        const size_t n = b.indices.size();
        if (n < 2) {
          continue;
        }
        const WORD first = b.indices[0];
        const WORD lastButOne = b.indices[n - 2];
        size_t nDrops = 0;
        for (size_t i = first; i <= lastButOne && i < nb; ++i) {
          nDrops += dropBreakline[i] ? 1 : 0;
        }
        // Only the length is corrected here; RenumberBreaklines sets the numbers afterwards.
        // Indices 10 11 12 13 10 with two points dropped shrink from 5 entries to 3, and one entry
        // stays even when all four points go.
        b.indices.resize(n - std::min(nDrops, n - 1));
      }
      TerrainVertexList rebuilt;
      rebuilt.reserve(m_vertices.size() - nBreaklineDrops);
      for (size_t i = 0; i < m_vertices.size(); ++i) {
        if (i >= nb || !dropBreakline[i]) {
          rebuilt.push_back(m_vertices[i]);
        }
      }
      m_vertices.swap(rebuilt);
      RenumberBreaklines();
    }
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  if (!Triangulate(nullptr, nullptr)) {
    // Entry 0 stands for this terrain, entry k for child k - 1.
    for (WORD k : g_repairedBreaklines) {
      failed.Add(k == 0 ? this : GetChild(k - 1));
    }
    g_repairedBreaklines.clear();
  }
  for (int c = 0; c < GetChildCount(); ++c) {
    GetChild(c)->RepairInvalidPoints(nRemoved, failed);
  }
}
