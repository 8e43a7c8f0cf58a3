/*
 * Moves shapes between the document's lists and its terrain tree, in both directions. A removal
 * finds the object at its anchor, copies its shape and texture out, detaches it and adds the shape
 * to the land or path list. An insertion copies the listed shapes, takes them off the lists,
 * builds a terrain object from each and returns those that find no place. Both drive the one
 * indicator behind g_pTerrainEditProgress, which is made by the action that finds none.
 */
#include "model/undo/TerrainActions.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/Geometry.h"

// Counted down by each Apply. At zero a removal stands alone: it makes no indicator of its own.
short g_nPendingRemovals = 0;
// Worked out once, from the count at the time the indicator is made, because the count shrinks
// while the batch runs.
short g_nRemovalStep = 0;

namespace {

constexpr UINT kInsertingOne = 59082;
constexpr UINT kInsertingMany = 59102;
constexpr UINT kRemovingOne = 59083;
constexpr UINT kRemovingMany = 59103;

void RedrawAllPanes(CCourseDocumentServices* pDocument) {
  if (pDocument == nullptr) return;
  CRect empty(0, 0, 0, 0);
  pDocument->RedrawCameras(&empty, 0, false);
}

// Closes the indicator it made however the insertion ends; one that a batch shares is the
// batch's to close.
struct TerrainEditProgressScope {
  bool bMade;
  ~TerrainEditProgressScope() {
    if (bMade) EndTerrainEditProgress();
  }
};

}  // namespace

bool BeginTerrainEditProgress(UINT nLabelId) {
  if (g_pTerrainEditProgress != nullptr) return false;
  g_pTerrainEditProgress = new CStatusProgress(nLabelId, 1, 100);
  return true;
}

void SetTerrainEditStep(int nStep) {
  if (g_pTerrainEditProgress != nullptr && g_pTerrainEditProgress->IsShown()) g_pTerrainEditProgress->m_nStep = nStep;
}

void EndTerrainEditProgress() {
  CStatusProgress* pProgress = g_pTerrainEditProgress;
  if (pProgress == nullptr) return;
  // Cleared first, so that code reached from SetPos or the destructor finds no indicator instead
  // of one about to go.
  g_pTerrainEditProgress = nullptr;
  pProgress->SetPos(100);
  delete pProgress;
}

// Adding 0.5 before the cast rounds to the nearest: 3 actions give 33, 6 give 17, 7 give 14.
// Beyond 200 actions the share is 0.
int SharedProgressStep(int nCount) {
  return nCount > 0 ? static_cast<int>(100.0 / nCount + 0.5) : 100;
}

// ---- removal ----

CTerrainRemoveAction::CTerrainRemoveAction(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView,
                                           const TerrainVertex& anchor, BYTE bPath)
    : m_pDocument(pDocument), m_view(pView), m_bPath(bPath), m_anchor(anchor) {}

CTerrainRemoveAction& CTerrainRemoveAction::operator=(const CTerrainRemoveAction& other) {
  if (&other != this) {
    m_pDocument = other.m_pDocument;
    m_anchor = other.m_anchor;
    m_bPath = other.m_bPath;
  }
  return *this;
}

// With three removals pending, the first makes the indicator with a step of 33, each one takes 1
// off the count, and the third closes it. Redrawing waits for the count to reach zero.
BOOL CTerrainRemoveAction::Apply(BOOL) {
  if (g_nPendingRemovals != 0 && g_pTerrainEditProgress == nullptr) {
    BeginTerrainEditProgress(g_nPendingRemovals == 1 ? kRemovingOne : kRemovingMany);
    g_nRemovalStep = static_cast<short>(SharedProgressStep(g_nPendingRemovals));
  }
  SetTerrainEditStep(g_nRemovalStep);
  const BOOL bRemoved = Remove();
  // Every removal of the batch counts, the refused ones too, so that the last one closes
  // the indicator.
  if (g_nPendingRemovals > 0) --g_nPendingRemovals;
  if (g_nPendingRemovals == 0) {
    EndTerrainEditProgress();
    if (bRemoved) RedrawAllPanes(m_pDocument);
  }
  return bRemoved;
}

// The checks and the shape copy come before RemoveTerrain, so that a refusal leaves the tree and
// the lists untouched.
BOOL CTerrainRemoveAction::Remove() {
  if (m_pDocument == nullptr) return FALSE;
  CTerrain* pRoot = m_pDocument->GetRootTerrain();
  CLandShapeArray* pLand = m_pDocument->GetLandShapes();
  CPathShapeArray* pPaths = m_pDocument->GetPathShapes();
  // Without the list that takes the shape back, the shape would be lost.
  if (pRoot == nullptr || (m_bPath ? pPaths == nullptr : pLand == nullptr)) return FALSE;
  CTerrain* pObject = pRoot->FindTerrainAt(m_anchor.x, m_anchor.y, m_anchor.z);
  if (pObject == nullptr || pObject->GetParent() == nullptr) return FALSE;
  CTerrain* pParent = pObject->GetParent();
  // The joint count may reach 65535 at most: 40000 and 25535 points pass, 40000 and 25536 are
  // refused.
  if (static_cast<long>(pParent->GetVertexCount()) + pObject->GetVertexCount() >= 65536) return FALSE;

  GUID library = pObject->GetTextureLibrary();
  WORD nTexture = pObject->GetTextureIndex();
  CAreaShape land;
  CPathShape path;
  CShapeBase* pShape = nullptr;
  if (m_bPath) {
    path = pObject->GetPathShape();
    path.SetTexture(library, nTexture);
    pShape = &path;
  } else {
    land = pObject->GetLandShape();
    land.SetTexture(library, nTexture);
    pShape = &land;
  }
  if (pShape->GetSize() == 0) return FALSE;
  pShape->SelectAllPoints();
  pShape->DropCurve();
  if (!pParent->RemoveTerrain(pObject, TRUE, TRUE, g_pTerrainEditProgress)) return FALSE;
  // The detached object now belongs to this function and is deleted on return; the shape copied
  // above is what remains of it.
  std::unique_ptr<CTerrain> removed(pObject);

  if (m_bPath) {
    pPaths->Add(path);
  } else {
    pLand->InsertOrdered(land);
  }
  m_pDocument->ClearTerrainSelection();
  m_pDocument->SetModifiedFlag(TRUE);
  return TRUE;
}

// ---- insertion ----

CTerrainInsertAction::CTerrainInsertAction(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView)
    : m_pDocument(pDocument), m_view(pView) {}

CTerrainInsertItem& CTerrainInsertAction::AddItem(DWORD nShapeIndex, BYTE bInsert, BYTE bPath) {
  // Growing a deque at its end keeps references to earlier records valid, which a vector would
  // not.
  return m_items.emplace_back(CTerrainInsertItem{nShapeIndex, bInsert, bPath});
}

CTerrainInsertAction& CTerrainInsertAction::operator=(const CTerrainInsertAction& other) {
  if (&other != this) {
    m_pDocument = other.m_pDocument;
    m_items = other.m_items;
  }
  return *this;
}

BOOL CTerrainInsertAction::Apply(BOOL) {
  if (m_pDocument == nullptr) return FALSE;
  CLandShapeArray* pLand = m_pDocument->GetLandShapes();
  CPathShapeArray* pPaths = m_pDocument->GetPathShapes();
  CTerrain* pRoot = m_pDocument->GetRootTerrain();
  if (pLand == nullptr || pPaths == nullptr) return FALSE;

  // Records that name no shape, or a shape named before, are passed over: removing them
  // would take another shape out.
  std::vector<CTerrainInsertItem> items;
  // Land and path shapes are numbered separately, so the key holds both. Comparing bPath with 0
  // makes every nonzero flag the same key.
  std::set<std::pair<BYTE, DWORD>> named;
  for (const CTerrainInsertItem& item : m_items) {
    const DWORD nCount = static_cast<DWORD>(item.bPath ? pPaths->GetSize() : pLand->GetSize());
    if (item.nShapeIndex >= nCount) continue;
    if (!named.insert({item.bPath != 0, item.nShapeIndex}).second) continue;
    items.push_back(item);
  }

  // The copies are taken while the indices still fit the lists, before anything is removed.
  CLandShapeArray landShapes;
  CPathShapeArray pathShapes;
  for (const CTerrainInsertItem& item : items) {
    if (!item.bInsert) continue;
    const int k = static_cast<int>(item.nShapeIndex);
    if (item.bPath) {
      pathShapes.Add((*pPaths)[k]);
    } else {
      landShapes.InsertOrdered((*pLand)[k]);
    }
  }
  // Largest index first, so that every index still names its own shape when it goes.
  std::stable_sort(items.begin(), items.end(),
                   [](const CTerrainInsertItem& a, const CTerrainInsertItem& b) { return a.nShapeIndex > b.nShapeIndex; });
  // With indices 2 and 5, taking 2 first would move the shape at 5 down to 4. Land and path
  // records are mixed here, but each list still sees its own indices descending.
  for (const CTerrainInsertItem& item : items) {
    if (item.bPath) {
      pPaths->RemoveAt(static_cast<int>(item.nShapeIndex));
    } else {
      pLand->RemoveAt(static_cast<int>(item.nShapeIndex));
    }
  }

  const int n = static_cast<int>(landShapes.GetSize() + pathShapes.GetSize());
  // Truncated, unlike SharedProgressStep: 8 shapes give 12 here and 13 there. One shape or none
  // gives 100, which also picks the label.
  const int nStep = n > 0 ? static_cast<int>(100.0 / n) : 100;
  TerrainEditProgressScope closeProgress{BeginTerrainEditProgress(nStep == 100 ? kInsertingOne : kInsertingMany)};

  CTerrainShapeBuilder* pView = m_view.Get();
  BOOL bDropped = FALSE;
  // A shape whose object cannot be built or has no terrain under it goes back to the
  // document rather than being lost.
  auto drop = [&](auto& shape, auto build, auto anchor) {
    SetTerrainEditStep(nStep);
    CTerrain temporary;
    TerrainVertex point{};
    // Evaluated left to right: the pointers are tested before use, and the anchor is looked for
    // only once the object is built. The two member pointers let one body serve both kinds of
    // shape.
    if (pView != nullptr && pRoot != nullptr && (pView->*build)(shape, temporary) && (pView->*anchor)(shape, point)) {
      CTerrain* pTarget = pRoot->FindTerrainAt(point.x, point.y, point.z);
      if (pTarget != nullptr && pTarget->InsertTerrain(&temporary, TRUE) != nullptr) {
        bDropped = TRUE;
        return true;
      }
    }
    return false;
  };
  for (int k = 0; k < landShapes.GetSize(); ++k)
    if (!drop(landShapes[k], &CTerrainShapeBuilder::BuildTerrainFromShape, &CTerrainShapeBuilder::FindPointInsideShape))
      pLand->InsertOrdered(landShapes[k]);
  for (int k = 0; k < pathShapes.GetSize(); ++k)
    if (!drop(pathShapes[k], &CTerrainShapeBuilder::BuildTerrainFromPath, &CTerrainShapeBuilder::GetPathDropPoint))
      pPaths->Add(pathShapes[k]);

  if (bDropped) {
    m_pDocument->SetModifiedFlag(TRUE);
    RedrawAllPanes(m_pDocument);
  }
  return bDropped;
}
