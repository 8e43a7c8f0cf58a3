/*
 * Puts terrain objects back as they were before an edit. A texture record looks its objects up by
 * identity and gives them the old texture; a pick-up record rebuilds its object from the saved
 * shape and inserts it at the shape's drop point. Pick-up records of one undo step share the
 * terrain-edit indicator and the undo stack's step count, and the record that brings the count to
 * zero closes the indicator and redraws.
 */
#include "model/undo/TerrainUndo.h"

#include "model/services/CourseDocument.h"
#include "model/services/StatusProgress.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoStack.h"
#include "model/undo/TerrainActions.h"
#include "platform/mfc/Geometry.h"

int g_nUndoProgressStep = 0;

namespace {

constexpr UINT kInsertingOne = 59082;
constexpr UINT kInsertingMany = 59102;

void RedrawAllPanes(CCourseDocumentServices* pDocument) {
  CRect empty(0, 0, 0, 0);
  pDocument->RedrawCameras(&empty, 0, false);
}

}  // namespace

CTerrainTextureUndo::CTerrainTextureUndo(CCourseDocumentServices* pDocument, const CObArray& terrains,
                                         const GUID& oldLibrary, WORD nOldIndex)
    : m_pDocument(pDocument), m_oldLibrary(oldLibrary), m_nOldIndex(nOldIndex) {
  // Elements that are null or no terrain objects fail the cast and are left out.
  for (int k = 0; k < terrains.GetSize(); ++k)
    if (auto* pTerrain = dynamic_cast<CTerrain*>(terrains.GetAt(k))) m_terrains.push_back(pTerrain->GetIdentity());
}

BOOL CTerrainTextureUndo::Apply(BOOL bRedraw) {
  if (m_pDocument == nullptr) return TRUE;
  // A missing root skips the texture but still answers TRUE, so the undo stack does not stop at
  // this record.
  if (CTerrain* pRoot = m_pDocument->GetRootTerrain()) {
    for (DWORD nIdentity : m_terrains)
      if (CTerrain* pTerrain = pRoot->FindByIdentity(nIdentity)) pTerrain->SetTexture(m_oldLibrary, m_nOldIndex);
  }
  if (bRedraw) RedrawAllPanes(m_pDocument);
  return TRUE;
}

CTerrainPickUpUndo::CTerrainPickUpUndo(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView,
                                       const CAreaShape& land)
    : m_pDocument(pDocument), m_view(pView), m_nKind(kLand) {
  // m_path stays as constructed; m_nKind tells Drop which of the two shapes to build.
  m_land = land;
}

CTerrainPickUpUndo::CTerrainPickUpUndo(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView,
                                       const CPathShape& path)
    : m_pDocument(pDocument), m_view(pView), m_nKind(kPath) {
  m_path = path;
}

CTerrainPickUpUndo& CTerrainPickUpUndo::operator=(const CTerrainPickUpUndo& other) {
  if (&other != this) {
    m_pDocument = other.m_pDocument;
    m_land = other.m_land;
    m_path = other.m_path;
    m_nKind = other.m_nKind;
  }
  return *this;
}

BOOL CTerrainPickUpUndo::Apply(BOOL) {
  if (m_pDocument == nullptr) return FALSE;
  CUndoStack* pStack = m_pDocument->GetUndoStack();
  // Without a stack, or with its count at zero, the record counts as the last one and redraws at
  // once.
  const int nSteps = pStack != nullptr ? pStack->GetUndoStepCount() : 0;
  // With four steps the first record makes the indicator with a share of 25, and the count runs 3,
  // 2, 1, 0.
  if (nSteps != 0 && g_pTerrainEditProgress == nullptr) {
    BeginTerrainEditProgress(nSteps == 1 ? kInsertingOne : kInsertingMany);
    g_nUndoProgressStep = SharedProgressStep(nSteps);
  }
  SetTerrainEditStep(g_nUndoProgressStep);

  if (!Drop()) {
    // The stack stops the step here and keeps it, so no later action would close the
    // indicator.
    EndTerrainEditProgress();
    return FALSE;
  }
  const int nLeft = pStack != nullptr ? pStack->CountDownUndoStep() : 0;
  if (nLeft != 0) return TRUE;
  EndTerrainEditProgress();
  RedrawAllPanes(m_pDocument);
  return TRUE;
}

// Building and finding the drop point work on locals, so a failure there leaves the terrain as it
// was.
BOOL CTerrainPickUpUndo::Drop() {
  CTerrainShapeBuilder* pView = m_view.Get();
  CTerrain* pRoot = m_pDocument->GetRootTerrain();
  if (pView == nullptr || pRoot == nullptr) return FALSE;
  CTerrain temporary;
  TerrainVertex point{};
  BOOL bBuilt = FALSE;
  if (m_nKind == kPath) {
    bBuilt = pView->BuildTerrainFromPath(m_path, temporary) && pView->GetPathDropPoint(m_path, point);
  } else {
    bBuilt = pView->BuildTerrainFromShape(m_land, temporary) && pView->FindPointInsideShape(m_land, point);
  }
  if (!bBuilt) return FALSE;
  CTerrain* pTarget = pRoot->FindTerrainAt(point.x, point.y, point.z);
  if (pTarget == nullptr || pTarget->InsertTerrain(&temporary, TRUE) == nullptr) return FALSE;
  m_pDocument->SetModifiedFlag(TRUE);
  return TRUE;
}
