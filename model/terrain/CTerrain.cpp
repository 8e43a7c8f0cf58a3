/*
 * Manages the lifetime of a terrain and its mesh and walks the tree of terrains to collect, count,
 * search and change. The walks handle the terrain itself before its children, depth first, so a
 * parent precedes its descendants in every collected list. They reach children through
 * GetChildCount and GetChild, which answer 0 and null while there is no collector, and so a leaf
 * needs no special case. The counts rely on the breakline layout: the outline first, then the
 * child outlines, with free points numbered after them.
 */
#include "model/terrain/CTerrain.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/CArchive.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/terrain/TerrainObject.h"
#include "model/terrain/TerrainStatistics.h"
#include "base/utils/CGUIDUtils.h"

IMPLEMENT_SERIAL(CTerrain, CObject, 0)

std::vector<WORD> g_repairedBreaklines;

bool TerrainBreakline::AppendPoints(const std::vector<TerrainVertex>& vertices,
                                    std::vector<TerrainVertex>& points) const {
  bool bAllFit = true;
  // Stopping one short leaves out the closing repeat; writing it as k + 1 keeps an empty list from
  // wrapping the unsigned size.
  for (size_t k = 0; k + 1 < indices.size(); ++k) {
    if (indices[k] < vertices.size()) {
      points.push_back(vertices[indices[k]]);
    } else {
      bAllFit = false;
    }
  }
  return bAllFit;
}

CTerrain::CTerrain() : m_outline(TRUE, TRUE, TRUE, FALSE, TRUE) {}

CTerrain::CTerrain(CTerrain* pParent) : CTerrain() { m_pParent = pParent; }

CTerrain::CTerrain(CCourseDocumentServices* pDocument) : CTerrain() { g_pCourseDocument = pDocument; }

CTerrain::~CTerrain() {
  FreeMesh();
  delete m_pChildren;
  m_pChildren = nullptr;
  // The array holds bare pointers and RemoveAll does not destroy what they point to, so each
  // object is deleted first.
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    delete m_objects.GetAt(k);
  }
  m_objects.RemoveAll();
}

// Empties vertices, grid, triangles and breaklines together, since the others hold indices into
// the vertex or triangle list. The outline polygon, children and placed objects stay, and the
// terrain counts as modified afterwards.
void CTerrain::FreeMesh() {
  m_byModified = 1;
  m_vertices.clear();
  m_vertices.shrink_to_fit();
  m_grid.Clear();
  m_triangles.clear();
  m_triangles.shrink_to_fit();
  m_breaklines.clear();
}

WORD CTerrain::GetBreaklinePointCount() const {
  if (m_breaklines.empty()) {
    return 0;
  }
  const TerrainBreakline& last = m_breaklines.back();
  if (last.indices.size() < 2) {
    return 0;
  }
  // The last entry is the closing repeat, so the one before it is the highest breakline index.
  // Loops 0 1 2 3 0 and 4 5 6 4 give 6 + 1 = 7 points. This holds only while breaklines are
  // numbered consecutively from 0, in list order.
  return static_cast<WORD>(last.indices[last.indices.size() - 2] + 1);
}

CTerrain* CTerrain::GetChild(int k) const { return m_pChildren != nullptr ? m_pChildren->GetChild(k) : nullptr; }

int CTerrain::GetChildCount() const { return m_pChildren != nullptr ? m_pChildren->GetCount() : 0; }

// ---- tree walks ----

void CTerrain::CollectTerrains(CObArray& terrains) {
  terrains.Add(this);
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->CollectTerrains(terrains);
  }
}

WORD CTerrain::CountTerrains() const {
  WORD n = 1;
  for (int k = 0; k < GetChildCount(); ++k) {
    n = static_cast<WORD>(n + GetChild(k)->CountTerrains());
  }
  return n;
}

namespace {
// Vertices and breakline points (closing repeats left out) of a whole tree. Each child's
// outline is a breakline of its parent and the first breakline of the child: counted twice.
// The root's own outline belongs to it alone and is left out.
void SumTreePoints(const CTerrain& terrain, bool bRoot, unsigned long long& nVertices, unsigned long long& nShared) {
  nVertices += terrain.GetVertices().size();
  const TerrainBreaklineList& breaklines = terrain.GetBreaklines();
  for (size_t k = bRoot ? 1 : 0; k < breaklines.size(); ++k) {
    // An empty breakline has no closing repeat to subtract, and its unsigned size would wrap below
    // zero.
    if (!breaklines[k].indices.empty()) {
      nShared += breaklines[k].indices.size() - 1;
    }
  }
  for (int k = 0; k < terrain.GetChildCount(); ++k) {
    SumTreePoints(*terrain.GetChild(k), false, nVertices, nShared);
  }
}
}  // namespace

DWORD CTerrain::GetTotalPointCount() const {
  // Each child outline point is held by the parent and by the child: count it once.
  unsigned long long nVertices = 0;
  unsigned long long nShared = 0;
  SumTreePoints(*this, true, nVertices, nShared);
  // A root with 4 outline points, a 3-point child outline and 2 free points has 9 vertices; the
  // child has 4, one of them its own. The shared sum is 3 + 3, so 13 - 6 / 2 = 10 distinct points.
  return static_cast<DWORD>(nVertices - nShared / 2);
}

void CTerrain::CollectByPointCount(WORD nMinimum, CObArray& terrains) {
  if (m_vertices.size() >= nMinimum) {
    terrains.Add(this);
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->CollectByPointCount(nMinimum, terrains);
  }
}

// The first match in walk order wins, so a terrain hides any descendant with the same hole number.
CTerrain* CTerrain::FindByHole(int nHole) {
  if (m_landShape.GetWizardHole() == nHole) {
    return this;
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    if (CTerrain* pFound = GetChild(k)->FindByHole(nHole)) {
      return pFound;
    }
  }
  return nullptr;
}

void CTerrain::ReplaceTexture(const GUID& oldLibrary, WORD nOldIndex, const GUID& newLibrary, WORD nNewIndex,
                              CObArray& changed) {
  // Library and index must both match, because an index only has meaning within its library. The
  // walk goes on below a terrain whether or not it matched.
  if (IsEqualGUID(m_textureLibrary, oldLibrary) && m_nTextureIndex == nOldIndex) {
    m_textureLibrary = newLibrary;
    m_nTextureIndex = nNewIndex;
    changed.Add(this);
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->ReplaceTexture(oldLibrary, nOldIndex, newLibrary, nNewIndex, changed);
  }
}

void CTerrain::CollectTextureLibraries(std::vector<GUID>& libraries) const {
  // The list is shared by the whole walk, so a library used by several terrains is added once;
  // entries the caller put in beforehand count as well.
  if (!CGUIDUtils::IsEmpty(m_textureLibrary) &&
      std::none_of(libraries.begin(), libraries.end(),
                   [this](const GUID& g) { return IsEqualGUID(g, m_textureLibrary) != FALSE; })) {
    libraries.push_back(m_textureLibrary);
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->CollectTextureLibraries(libraries);
  }
}

void CTerrain::NormalizeShapeWinding() {
  if (m_landShape.IsClockwise()) {
    m_landShape.ReversePoints();
  }
  for (int k = 0; k < GetChildCount(); ++k) {
    GetChild(k)->NormalizeShapeWinding();
  }
}

void CTerrain::GatherStatistics(CTerrainStatistics& s) const {
  // A placed object's record in the course file; the objects' own memory is not known here.
  constexpr size_t kObjectRecordBytes = 36;
  ++s.terrains;
  s.points += static_cast<long>(m_vertices.size());
  s.breaklinePoints += GetBreaklinePointCount();
  s.faces += static_cast<long>(m_triangles.size());
  s.terrainBytes += sizeof(CTerrain);
  s.polygonBytes += static_cast<size_t>(m_outline.GetMemorySize());
  s.pointBytes += m_vertices.size() * sizeof(TerrainVertex);
  s.faceBytes += m_triangles.size() * sizeof(TerrainTriangle);
  // Sizes are taken from the elements in use, not from the capacity the vectors have reserved.
  for (const std::vector<DWORD>& cell : m_grid.cells) s.faceDataBytes += sizeof(cell) + cell.size() * sizeof(DWORD);
  for (const TerrainBreakline& b : m_breaklines) s.breaklineBytes += sizeof(b) + b.indices.size() * sizeof(WORD);
  for (int k = 0; k < m_objects.GetSize(); ++k) {
    const auto* pObject = dynamic_cast<const CTerrainObject*>(m_objects.GetAt(k));
    // Whatever fails the cast is counted as an ordinary object, so the two counts together always
    // cover the whole list.
    if (pObject != nullptr && pObject->GetKind() == CTerrainObject::kStructure) {
      ++s.structures;
      s.structureBytes += kObjectRecordBytes;
    } else {
      ++s.objects;
      s.objectBytes += kObjectRecordBytes;
    }
  }
}
