/*
 * Keeps the table of item identities that placed objects index into, the selection, and the edits
 * made to it, from placing to undo. A terrain owns the objects in its list; an edit that takes one
 * off the course and can be undone hands it to an undo record. BeginDrag and BeginRotate push an
 * action that shares a state record with the manager, DragTo and RotateTo change only the preview,
 * and EndDrag and EndRotate change the objects and drop the manager's share. Undo records find
 * live objects again by serial number.
 */
#include "model/objects/CObjectManager.h"

#include <algorithm>
#include <cmath>

#include "base/geometry/CFloatRect.h"
#include "base/bitmaps/CDib.h"
#include "model/convert/CCourseConverter.h"
#include "model/objects/ObjectFill.h"
#include "model/objects/ObjectUndo.h"
#include "model/services/CourseDocument.h"
#include "model/services/FileVersion.h"
#include "model/services/ObjectServices.h"
#include "model/services/StatusProgress.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/COwningObArray.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/MessageBox.h"
#include "turfdex/library/LibraryC.h"

IMPLEMENT_SERIAL(CObjectManager, CObject, 1)

using object_undo::AddedObjects;
using object_undo::SavedState;

namespace {

constexpr UINT kIdsChooseObject = 59033;
constexpr UINT kObjectMenu = 130;
constexpr int kObjectPopup = 10;

CObjectManager* g_pObjectManager = nullptr;

CLibObject* Selected(const CObArray& selection, int k) { return static_cast<CLibObject*>(selection.GetAt(k)); }

// Puts the object onto the terrain under its position, off the one it stood on; false when
// no terrain is there (the object is then on none).
bool PlaceOnTerrainUnder(CLibObject* pObject, CTerrain* pRoot) {
  // The lookup uses the object's position, so callers change that first. Over the same terrain the
  // object keeps its place in the list; otherwise it leaves the old list before it enters the new
  // one, so that two terrains never own it. After false the caller has to delete the object or
  // hand it to an undo record.
  CTerrain* pUnder = pRoot != nullptr ? pRoot->FindTerrainAt(pObject->m_x, pObject->m_y, pObject->m_z) : nullptr;
  if (pUnder != pObject->m_pTerrain) {
    pObject->RemoveFromTerrain();
    pObject->m_pTerrain = nullptr;
    if (pUnder != nullptr) pUnder->AddObject(pObject);
  }
  return pUnder != nullptr;
}

}  // namespace

// Creates the manager on first use, so a call after DeleteObjectManager makes a new, empty one.
// PeekObjectManager asks without creating.
CObjectManager* GetObjectManager() {
  if (g_pObjectManager == nullptr) g_pObjectManager = new CObjectManager;
  return g_pObjectManager;
}

void DeleteObjectManager() {
  CObjectManager* pManager = g_pObjectManager;
  g_pObjectManager = nullptr;
  delete pManager;
}

CObjectManager* PeekObjectManager() { return g_pObjectManager; }

CObjectManager::CObjectManager() = default;

CObjectManager::~CObjectManager() {
  // A manager deleted directly, not through DeleteObjectManager, would otherwise leave the global
  // dangling.
  if (g_pObjectManager == this) g_pObjectManager = nullptr;
  CForestTool* pTool = m_pForestTool;
  m_pForestTool = nullptr;
  delete pTool;
  for (int k = 0; k < m_infos.GetSize(); ++k) delete m_infos.GetAt(k);
  m_infos.RemoveAll();
}

// ---- archive and table ----

void CObjectManager::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_infos.GetSize()));
    for (int k = 0; k < m_infos.GetSize(); ++k) ar.WriteObject(m_infos.GetAt(k));
    return;
  }
  // Loading replaces the table: its old entries are owned here and have to be deleted before
  // either branch below fills it again.
  for (int k = 0; k < m_infos.GetSize(); ++k) delete m_infos.GetAt(k);
  m_infos.RemoveAll();
  // An older product's course holds its old object table here: its objects become trees.
  if (std::fabs(g_fCourseFileVersion - 1.11f) < 0.001f) {
    GetCourseConverter()->ConvertObjects(ar, this);
  } else {
    ReadTable(ar);
  }
  if (g_pLoadProgress != nullptr && ar.GetFile() != nullptr) {
    g_pLoadProgress->SetPos(static_cast<int>(ar.GetFile()->GetPosition()));
  }
}

// Reads the entries in stored order, because placed objects refer to them by position. Libraries
// are resolved once the whole table is in, and the check of the objects comes last because it
// needs the final table size.
void CObjectManager::ReadTable(CArchive& ar) {
  const DWORD_PTR nCount = ar.ReadCount();
  for (DWORD_PTR k = 0; k < nCount; ++k) {
    CObject* pEntry = ar.ReadObject(RUNTIME_CLASS(CLibObjectInfo));
    // An entry is owned by the table once; a null or repeated one is damage.
    bool bRepeated = false;
    for (int j = 0; j < m_infos.GetSize() && !bRepeated; ++j) bRepeated = m_infos.GetAt(j) == pEntry;
    if (pEntry == nullptr || bRepeated) AfxThrowArchiveException(CArchiveException::badIndex);
    // Added as soon as it has passed, so that if a later entry throws, the destructor still
    // deletes this one.
    m_infos.Add(pEntry);
  }
  for (int k = 0; k < m_infos.GetSize(); ++k) {
    auto* pInfo = static_cast<CLibObjectInfo*>(m_infos.GetAt(k));
    if (g_pCourseDocument != nullptr) {
      pInfo->m_pLibrary =
          g_pCourseDocument->FindLibrary(pInfo->m_library, pInfo->m_nKind != CLibObjectInfo::kStructure);
    }
  }
  if (!CheckInfoIndices(GetRootTerrain())) AfxThrowArchiveException(CArchiveException::badIndex);
}

// With 5 entries, indices 0 to 4 pass, while -1 or 5 fails the whole check. The rectangle of no
// size makes the terrain's walk collect objects from the entire course. Without a root terrain
// there is nothing to check.
BOOL CObjectManager::CheckInfoIndices(CTerrain* pTerrain) const {
  if (pTerrain == nullptr) return TRUE;
  CObArray objects;
  pTerrain->CollectObjectsInRect(CRect(0, 0, 0, 0), objects, CTerrainObject::kOther);
  for (int k = 0; k < objects.GetSize(); ++k) {
    const int n = static_cast<CLibObject*>(objects.GetAt(k))->m_nInfoIndex;
    if (n < 0 || n >= m_infos.GetSize()) return FALSE;
  }
  return TRUE;
}

// Appending leaves the indices that placed objects store valid. An equal entry is returned as it
// stands: its library pointer is not updated from pLibrary.
int CObjectManager::FindOrAddInfo(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind) {
  for (int k = 0; k < m_infos.GetSize(); ++k) {
    if (static_cast<CLibObjectInfo*>(m_infos.GetAt(k))->Matches(library, nIndex, nKind)) return k;
  }
  return static_cast<int>(m_infos.Add(new CLibObjectInfo(library, nIndex, pLibrary, nKind)));
}

CLibObjectInfo* CObjectManager::GetInfo(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_infos.GetSize()) return nullptr;
  return static_cast<CLibObjectInfo*>(m_infos.GetAt(nIndex));
}

// Appends the GUIDs that the list does not hold yet, but returns the number of table entries:
// three entries from two libraries add two GUIDs to an empty list and return 3.
int CObjectManager::CollectLibraryGuids(std::vector<GUID>& guids) const {
  for (int k = 0; k < m_infos.GetSize(); ++k) {
    const GUID& g = static_cast<CLibObjectInfo*>(m_infos.GetAt(k))->m_library;
    if (std::none_of(guids.begin(), guids.end(), [&g](const GUID& h) { return IsEqualGUID(g, h) != FALSE; })) {
      guids.push_back(g);
    }
  }
  return static_cast<int>(m_infos.GetSize());
}

// ---- helpers ----

CTerrain* CObjectManager::GetRootTerrain() const {
  return g_pCourseDocument != nullptr ? g_pCourseDocument->GetRootTerrain() : nullptr;
}

void CObjectManager::Redraw() {
  if (g_pCourseDocument != nullptr) g_pCourseDocument->RedrawCameras(nullptr, 0, false);
}

void CObjectManager::SetModified() {
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetModifiedFlag(TRUE);
}

// Takes ownership of the action in each case: the given list or the document's stack receives it,
// and without either it is deleted. A caller that still needs the state afterwards keeps its own
// shared_ptr to it.
void CObjectManager::Push(CUndoAction* pAction, COwningObArray* pUndoList) {
  if (pUndoList != nullptr) {
    pUndoList->Add(pAction);
  } else if (g_pCourseDocument != nullptr) {
    g_pCourseDocument->PushUndo(pAction);
  } else {
    delete pAction;
  }
}

BOOL CObjectManager::IsSelected(const CLibObject* pObject) const {
  for (int k = 0; k < m_selection.GetSize(); ++k)
    if (m_selection.GetAt(k) == pObject) return TRUE;
  return FALSE;
}

// Keeps an object from entering the selection twice, which matters because a move or rotation is
// applied once per entry. Selecting objects that are all selected already returns FALSE.
BOOL CObjectManager::AddToSelection(const CObArray& objects) {
  const INT_PTR nBefore = m_selection.GetSize();
  for (int k = 0; k < objects.GetSize(); ++k) {
    auto* pObject = static_cast<CLibObject*>(objects.GetAt(k));
    if (!IsSelected(pObject)) m_selection.Add(pObject);
  }
  return m_selection.GetSize() > nBefore ? TRUE : FALSE;
}

void CObjectManager::ForgetObject(CLibObject* pObject) {
  // Runs from the end, since RemoveAt shifts later entries down and a forward loop would skip one.
  for (int k = static_cast<int>(m_selection.GetSize()) - 1; k >= 0; --k)
    if (m_selection.GetAt(k) == pObject) m_selection.RemoveAt(k);
}

// ---- current item and tools ----

void CObjectManager::SetCurrentItem(const GUID& library, int nIndex, BOOL bStructure) {
  m_current.m_library = library;
  m_current.m_nIndex = nIndex;
  m_current.m_pLibrary = g_pCourseDocument != nullptr ? g_pCourseDocument->FindLibrary(library, TRUE) : nullptr;
  m_current.m_nKind = bStructure ? CLibObjectInfo::kStructure : CLibObjectInfo::kCourseObject;
  if (bStructure) {
    m_fCurrentDefaultHeight = 0.0f;
  } else {
    // A temporary tree works out the default height and is never put on a terrain. Its constructor
    // enters the item in the table, so merely choosing an item can add an entry.
    CTree probe(library, nIndex, m_current.m_pLibrary);
    m_fCurrentDefaultHeight = probe.GetDefaultHeight();
  }
}

// Kind 2 becomes a course object and kind 3 a structure; other kinds, or an item without a
// library, leave the current item unchanged. FALSE also comes back when neither the dialog nor the
// forest tool is open, although the item is current by then.
BOOL CObjectManager::UseCatalogItem(const CatalogItemRef& item) {
  if ((item.nKind != 2 && item.nKind != 3) || item.pLibrary == nullptr) return FALSE;
  SetCurrentItem(item.pLibrary->GetId(), item.nIndex, item.nKind == 3);
  if (m_pDialog != nullptr) {
    m_pDialog->Activate();
    m_pDialog->RefreshItem(TRUE);
    m_pDialog->SetItemChosen(TRUE);
    return TRUE;
  }
  if (m_pForestTool != nullptr) {
    m_pForestTool->UseCatalogItem();
    return TRUE;
  }
  return FALSE;
}

CDib* CObjectManager::GetCurrentThumbnail(CDib* pDib) {
  if (m_current.m_nKind == CLibObjectInfo::kPlain) {
    delete pDib;
    return nullptr;
  }
  return m_current.GetThumbnail(pDib);
}

void CObjectManager::ToggleClickPlacement() {
  if (m_pDialog != nullptr) {
    CObjectHeightDialog* pDialog = m_pDialog;
    // Cleared before the dialog is deleted, so that code running during the deletion finds no open
    // dialog.
    m_pDialog = nullptr;
    pDialog->Delete();
    EndClickPlacement();
    return;
  }
  if (g_pObjectEditor == nullptr) return;
  m_pDialog = g_pObjectEditor->CreatePlacementDialog(this);
  // The dialog is made first: if that fails, the tool flag, the placement mode and the recording
  // are still untouched.
  if (m_pDialog == nullptr) return;
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetToolFlag(TRUE);
  g_pObjectEditor->BeginPlacementMode();
  BeginAddObjects();
}

void CObjectManager::EndClickPlacement() {
  m_pDialog = nullptr;
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetToolFlag(FALSE);
  if (g_pObjectEditor != nullptr) g_pObjectEditor->EndPlacementMode();
  EndAddObjects();
}

// EditProperties opens no course object dialog while m_pDialog is set, so a closing dialog has to
// be forgotten here. This also lifts the busy state set there.
void CObjectManager::ClosePropertiesDialog() {
  m_pDialog = nullptr;
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetBusy(FALSE);
}

void CObjectManager::ToggleForestTool(CLandShapeSelection* pOwner) {
  if (m_pForestTool != nullptr) {
    CForestTool* pTool = m_pForestTool;
    m_pForestTool = nullptr;
    delete pTool;
    if (g_pCourseDocument != nullptr) g_pCourseDocument->SetToolFlag(FALSE);
    return;
  }
  m_pForestTool = new CForestTool(pOwner, this);
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetToolFlag(TRUE);
}

void CObjectManager::CloseForestTool() {
  CForestTool* pTool = m_pForestTool;
  m_pForestTool = nullptr;
  delete pTool;
  if (g_pCourseDocument != nullptr) g_pCourseDocument->SetToolFlag(FALSE);
}

// Pushes one undo action for the whole run, empty at first. It shares m_pRecorded with the
// manager, and each object placed until EndAddObjects adds its serial number to that record, so
// one undo removes them together. A second call during a run changes nothing.
void CObjectManager::BeginAddObjects() {
  if (m_bRecording) return;
  m_bRecording = TRUE;
  m_pRecorded = std::make_shared<AddedObjects>();
  Push(new object_undo::CObjectAddAction(m_pRecorded), nullptr);
}

void CObjectManager::EndAddObjects() {
  m_bRecording = FALSE;
  m_pRecorded.reset();
}

void CObjectManager::RecordAddedObject(CLibObject* pObject) {
  if (!m_bRecording || pObject == nullptr) return;
  // The run's action left the stack (undone, or pushed out): later objects get a new one, so
  // that every object placed stays undoable.
  if (!m_pRecorded || m_pRecorded.use_count() == 1) {
    m_pRecorded = std::make_shared<AddedObjects>();
    Push(new object_undo::CObjectAddAction(m_pRecorded), nullptr);
  }
  m_pRecorded->serials.push_back(pObject->GetSerial());
}

// ---- adding ----

BOOL CObjectManager::AddObject(const D3DVECTOR& position, float fHeight, CTerrain* pTerrain, BOOL bRedraw) {
  if (m_current.m_nKind != CLibObjectInfo::kCourseObject) return FALSE;
  auto* pTree = new CTree(m_current.m_library, m_current.m_nIndex, m_current.m_pLibrary, &position);
  pTree->m_fHeight = fHeight;
  pTree->SetRandomRotation();
  return InsertObject(pTree, bRedraw, pTerrain);
}

// Takes ownership: the object ends in a terrain's list or is deleted, so after FALSE the caller's
// pointer must not be used. With a null pTerrain the terrain under the object is looked up; a
// given one is used without checking that it lies there.
BOOL CObjectManager::InsertObject(CLibObject* pObject, BOOL bRedraw, CTerrain* pTerrain) {
  if (pObject == nullptr) return FALSE;
  if (pTerrain == nullptr) {
    CTerrain* pRoot = GetRootTerrain();
    pTerrain = pRoot != nullptr ? pRoot->FindTerrainAt(pObject->m_x, pObject->m_y, pObject->m_z) : nullptr;
  }
  if (pTerrain == nullptr) {
    delete pObject;
    return FALSE;
  }
  RecordAddedObject(pObject);
  pTerrain->AddObject(pObject);
  pObject->SeatOnTerrain();
  if (bRedraw) Redraw();
  SetModified();
  return TRUE;
}

BOOL CObjectManager::PlaceObject(const D3DVECTOR& ground) {
  if (m_pDialog != nullptr && !m_pDialog->HasPicture()) {
    AfxMessageBox(kIdsChooseObject, MB_OK);
    return FALSE;
  }
  // An open dialog is asked for a new height at each placement. Without it the current item's
  // default height is used; that is 0 for a structure, which AddObject refuses in any case.
  const float height = m_pDialog != nullptr ? m_pDialog->GetRandomHeight() : m_fCurrentDefaultHeight;
  return AddObject(ground, height, nullptr, TRUE);
}

// ---- selection ----

BOOL CObjectManager::SelectAt(const CPoint& point, CGroundPane* pPane, BOOL bSameItem) {
  CTerrain* pRoot = GetRootTerrain();
  D3DVECTOR ground{};
  if (pRoot == nullptr || pPane == nullptr || !pPane->ScreenToGround(point, &ground)) return FALSE;
  CLibObject* pHit = pRoot->FindObjectAt(ground);
  if (pHit == nullptr) return FALSE;
  const CLibObjectInfo* pInfo = pHit->GetObjectInfo();
  // Taken from the object hit, not from the whole selection; EditProperties later chooses between
  // its structure and course object branches by this flag.
  m_bCourseObject = pInfo != nullptr && pInfo->m_nKind == CLibObjectInfo::kCourseObject;
  if (!IsSelected(pHit)) m_selection.Add(pHit);
  if (bSameItem) {
    // The clicked object is collected again along with its equals, so it has to leave the list
    // first or it would be in it twice.
    m_selection.RemoveAll();
    pRoot->CollectObjectsOfItem(pHit->m_nInfoIndex, m_selection);
  }
  return TRUE;
}

BOOL CObjectManager::HitTestSelection(const CPoint& point, CGroundPane* pPane) {
  // Cleared before the tests, so that after FALSE the flag does not describe an earlier hit.
  m_bCourseObject = FALSE;
  CTerrain* pRoot = GetRootTerrain();
  D3DVECTOR ground{};
  if (pRoot == nullptr || pPane == nullptr || !pPane->ScreenToGround(point, &ground)) return FALSE;
  CLibObject* pHit = pRoot->FindObjectAt(ground);
  if (pHit == nullptr || !IsSelected(pHit)) return FALSE;
  const CLibObjectInfo* pInfo = pHit->GetObjectInfo();
  m_bCourseObject = pInfo != nullptr && pInfo->m_nKind == CLibObjectInfo::kCourseObject;
  return TRUE;
}

BOOL CObjectManager::SelectAll(int nType) {
  m_selection.RemoveAll();
  if (CTerrain* pRoot = GetRootTerrain()) pRoot->CollectObjectsInRect(CRect(0, 0, 0, 0), m_selection, nType);
  return m_selection.GetSize() > 0 ? TRUE : FALSE;
}

BOOL CObjectManager::SelectInRect(CFloatRect rect) {
  CTerrain* pRoot = GetRootTerrain();
  if (pRoot == nullptr || rect.IsEmpty()) return FALSE;
  const CRect r = rect.GetCRect();
  // The terrain's walk lets every object through a rectangle of no size; a click is not a
  // rectangle around the whole course.
  if (r.left == r.right && r.top == r.bottom) return FALSE;
  CObArray found;
  pRoot->CollectObjectsInRect(r, found, CTerrainObject::kOther);
  return AddToSelection(found);
}

BOOL CObjectManager::SelectInPolygon(const std::vector<CPoint>& points, CGroundPane* pPane) {
  CTerrain* pRoot = GetRootTerrain();
  if (pRoot == nullptr || pPane == nullptr) return FALSE;
  CPoly lasso(TRUE, FALSE, TRUE, TRUE, TRUE);
  for (const CPoint& p : points) {
    D3DVECTOR ground{};
    // A point that ScreenToGround cannot place is left out, and the outline joins its neighbours
    // directly.
    if (pPane->ScreenToGround(p, &ground)) lasso.AddPoint(ground);
  }
  if (!lasso.Close(FALSE)) return FALSE;
  CObArray found;
  pRoot->CollectObjectsInPolygon(lasso, found, CTerrainObject::kOther);
  return AddToSelection(found);
}

BOOL CObjectManager::ClearSelection() {
  const BOOL bHad = m_selection.GetSize() > 0 ? TRUE : FALSE;
  m_selection.RemoveAll();
  return bHad;
}

BOOL CObjectManager::DeselectKind(int nKind) {
  BOOL bDropped = FALSE;
  for (int k = static_cast<int>(m_selection.GetSize()) - 1; k >= 0; --k) {
    const CLibObjectInfo* pInfo = Selected(m_selection, k)->GetObjectInfo();
    // An object whose identity is not in the table has no known kind and stays selected.
    if (pInfo != nullptr && pInfo->m_nKind == nKind) {
      m_selection.RemoveAt(k);
      bDropped = TRUE;
    }
  }
  return bDropped;
}

CFloatRect CObjectManager::GetSelectionRect() {
  CFloatRect rect;
  rect.SetEmpty();
  for (int k = 0; k < m_selection.GetSize(); ++k) {
    const CFloatRect r = Selected(m_selection, k)->GetFootprintRect();
    if (!r.IsEmpty()) rect.Extend(r);
  }
  return rect;
}

void CObjectManager::DrawSelection(CGroundPane* pPane, CDC* pDC) {
  if (pPane == nullptr || pDC == nullptr) return;
  // Each pen gets a full pass, so the second pen's outlines lie over all of the first pen's, not
  // just over those of the same object.
  for (int n = 0; n < 2; ++n) {
    CPen* pPen = pPane->GetSelectionPen(n);
    if (pPen == nullptr) continue;
    for (int k = 0; k < m_selection.GetSize(); ++k) {
      CLibObject* pObject = Selected(m_selection, k);
      // At rest the plain footprint is drawn, with a current angle the turned one, otherwise the
      // shifted one. A rotation begun at 30 but not yet turned has a current angle of 0 and a
      // start angle of 30, so it takes the last case, with the shift that EndDrag left at 0.
      if (m_fDragX == 0.0f && m_fDragZ == 0.0f && m_fCurrentAngle == 0.0f && m_fStartAngle == 0.0f) {
        pObject->DrawFootprint(pPane, pDC, pPen);
      } else if (m_fCurrentAngle != 0.0f) {
        pObject->DrawFootprintRotated(pPane, pDC, pPen, m_rotationCentre, m_fCurrentAngle);
      } else {
        pObject->DrawFootprintMoved(pPane, pDC, pPen, m_fDragX, m_fDragZ);
      }
    }
  }
}

BOOL CObjectManager::ShowContextMenu(const CPoint& point, CGroundPane* pPane) {
  if (m_selection.GetSize() == 0 || pPane == nullptr) return FALSE;
  CMenu menu;
  if (!menu.LoadMenu(kObjectMenu)) return FALSE;
  CMenu* pPopup = menu.GetSubMenu(kObjectPopup);
  if (pPopup == nullptr) return FALSE;
  CPoint at = point;
  pPane->ClientToScreen(&at);
  CWnd* pOwner = g_pObjectEditor != nullptr ? g_pObjectEditor->GetMainWindow() : nullptr;
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, pOwner);
  return TRUE;
}

// Starts from reversed extremes, so without objects the results are -999999.9 for the highest and
// 999999.9 for the lowest; a highest below the lowest means that nothing was found. Either pointer
// may be null.
void CObjectManager::GetHeightRange(float* pHighest, float* pLowest) {
  float highest = -999999.9f;
  float lowest = 999999.9f;
  CObArray objects;
  if (CTerrain* pRoot = GetRootTerrain()) {
    pRoot->CollectObjectsInRect(CRect(0, 0, 0, 0), objects, CTerrainObject::kOther);
  }
  for (int k = 0; k < objects.GetSize(); ++k) {
    CLibObject* pObject = static_cast<CLibObject*>(objects.GetAt(k));
    lowest = std::min(lowest, pObject->m_y);
    // The object's height is in inches already: its top is that far above its base.
    const float top = pObject->GetLargeObject() != nullptr ? pObject->m_y + pObject->m_fHeight : pObject->m_y;
    highest = std::max(highest, top);
  }
  if (pHighest != nullptr) *pHighest = highest;
  if (pLowest != nullptr) *pLowest = lowest;
}

void CObjectManager::ReseatObjects(const CFloatRect* pRect) {
  CTerrain* pRoot = GetRootTerrain();
  if (pRoot == nullptr) return;
  CObArray terrains;
  pRoot->CollectTerrains(terrains);
  for (int t = 0; t < terrains.GetSize(); ++t) {
    auto* pTerrain = static_cast<CTerrain*>(terrains.GetAt(t));
    // Rules out whole terrains by their bounding rectangle. The objects are still tested one by
    // one below, since a terrain that meets the rectangle can hold objects outside it.
    if (pRect != nullptr && !pRect->Intersects(pTerrain->GetOutline().GetBoundingRect())) continue;
    CObArray& list = pTerrain->GetObjects();
    for (int k = 0; k < list.GetSize(); ++k) {
      auto* pObject = dynamic_cast<CLibObject*>(list.GetAt(k));
      // Entries that are no CLibObject come out of the cast as null. Structures are passed over
      // too and keep their base height.
      if (pObject == nullptr || pObject->GetKind() != CTerrainObject::kTree) continue;
      if (pRect != nullptr && !pRect->Contains(pObject->GetPosition())) continue;
      pObject->SeatOnTerrain();
    }
  }
}

// ---- editing ----

void CObjectManager::DeleteSelection(COwningObArray* pUndoList, BOOL bDeleteNow) {
  std::vector<CLibObject*> taken;
  // Copied out so that the selection can be emptied before an object is deleted; no selected
  // pointer then outlives its object.
  for (int k = 0; k < m_selection.GetSize(); ++k) taken.push_back(Selected(m_selection, k));
  const bool bHad = !taken.empty();
  m_selection.RemoveAll();
  for (CLibObject* pObject : taken) {
    pObject->RemoveFromTerrain();
    // A null terrain marks the object as off the course. The undo methods below skip such an
    // object, because another record owns it.
    pObject->m_pTerrain = nullptr;
    if (bDeleteNow) delete pObject;
  }
  if (!bDeleteNow && bHad) Push(new object_undo::CObjectDeleteAction(std::move(taken)), pUndoList);
  if (bHad) Redraw();
  SetModified();
}

// Each object goes to the terrain under it or is deleted, and the list is cleared at the end so
// that the record holding it cannot restore or free the same objects again. They are not seated
// afresh here.
void CObjectManager::RestoreDeleted(std::vector<CLibObject*>& deleted, BOOL bClearSelection) {
  if (bClearSelection) m_selection.RemoveAll();
  CTerrain* pRoot = GetRootTerrain();
  for (CLibObject* pObject : deleted) {
    CTerrain* pUnder = pRoot != nullptr ? pRoot->FindTerrainAt(pObject->m_x, pObject->m_y, pObject->m_z) : nullptr;
    if (pUnder == nullptr) {
      delete pObject;
      continue;
    }
    pUnder->AddObject(pObject);
    m_selection.Add(pObject);
  }
  deleted.clear();
  Redraw();
}

std::shared_ptr<SavedState> CObjectManager::TakeSavedState(bool) {
  auto pState = std::make_shared<SavedState>();
  for (int k = 0; k < m_selection.GetSize(); ++k) pState->Save(*Selected(m_selection, k));
  return pState;
}

void CObjectManager::EditProperties() {
  const int nSelected = static_cast<int>(m_selection.GetSize());
  if (!m_bCourseObject) {
    if (nSelected != 1) return;
    Push(new object_undo::CObjectPropertiesAction(TakeSavedState(true)), nullptr);
    if (g_pObjectEditor != nullptr) g_pObjectEditor->RunStructureProperties(Selected(m_selection, 0));
    SetModified();
    return;
  }
  if (nSelected == 0 || g_pObjectEditor == nullptr || m_pDialog != nullptr) return;
  CLibObject* pFirst = Selected(m_selection, 0);
  const CLibObjectInfo* pFirstInfo = pFirst->GetObjectInfo();
  bool bSameItem = true;
  if (nSelected == 1) {
    if (pFirstInfo != nullptr) SetCurrentItem(pFirstInfo->m_library, pFirstInfo->m_nIndex, FALSE);
    if (g_pCourseDocument != nullptr) g_pCourseDocument->SetBusy(TRUE);
    m_pDialog = g_pObjectEditor->CreatePropertiesDialog(pFirst->m_fHeight, 0, this, TRUE);
    if (m_pDialog != nullptr) m_pDialog->SetDefaultHeight(pFirst->GetDefaultHeight());
  } else {
    float lowest = 999999.9f;
    float highest = -999999.9f;
    for (int k = 0; k < nSelected; ++k) {
      CLibObject* pObject = Selected(m_selection, k);
      lowest = std::min(lowest, pObject->m_fHeight);
      highest = std::max(highest, pObject->m_fHeight);
      bSameItem = bSameItem && pObject->m_nInfoIndex == pFirst->m_nInfoIndex;
    }
    // The dialog gets the middle and half the spread: heights of 120 and 180 give a base of 150
    // and a variance of 30. A half spread of 29.5 rounds to 30 as well.
    const float base = (highest + lowest) * 0.5f;
    const int variance = static_cast<int>(std::lround(highest - base));
    if (g_pCourseDocument != nullptr) g_pCourseDocument->SetBusy(TRUE);
    m_pDialog = g_pObjectEditor->CreatePropertiesDialog(base, variance, this, FALSE);
    if (m_pDialog != nullptr) {
      if (bSameItem && pFirstInfo != nullptr) {
        SetCurrentItem(pFirstInfo->m_library, pFirstInfo->m_nIndex, FALSE);
        m_pDialog->SetDefaultHeight(pFirst->GetDefaultHeight());
      } else {
        m_pDialog->SetDefaultHeight(-1.0f);
      }
    }
  }
  if (m_pDialog != nullptr && bSameItem && pFirstInfo != nullptr) m_pDialog->SetPicture(pFirstInfo->GetThumbnail());
  // Busy was set before the dialog was made, so a failed creation has to lift it; otherwise
  // ClosePropertiesDialog does.
  if (m_pDialog == nullptr && g_pCourseDocument != nullptr) g_pCourseDocument->SetBusy(FALSE);
  SetModified();
}

void CObjectManager::ApplyProperties(BOOL bSetHeight, BOOL bSetItem) {
  Push(new object_undo::CObjectPropertiesAction(TakeSavedState(true)), nullptr);
  for (int k = 0; k < m_selection.GetSize(); ++k) {
    CLibObject* pObject = Selected(m_selection, k);
    if (bSetItem) {
      pObject->m_nInfoIndex = FindOrAddInfo(m_current.m_library, m_current.m_nIndex, m_current.m_pLibrary,
                                            m_current.m_nKind);
    }
    // Asked once per object, so that a group can get varied heights instead of a single one.
    if (bSetHeight && m_pDialog != nullptr) pObject->m_fHeight = m_pDialog->GetRandomHeight();
  }
  Redraw();
  SetModified();
}

// Saves the placements and pushes the undo action before anything moves. The action and m_pMoving
// share one record, so what MoveSelection and ReinsertSelected write into it later reaches the
// undo. EndDrag moves nothing without this call.
BOOL CObjectManager::BeginDrag(const D3DVECTOR& start, COwningObArray* pUndoList) {
  if (m_selection.GetSize() == 0) return FALSE;
  m_pMoving = TakeSavedState(false);
  Push(new object_undo::CObjectMoveAction(m_pMoving), pUndoList);
  m_dragStart = start;
  m_fDragX = 0.0f;
  m_fDragZ = 0.0f;
  return TRUE;
}

BOOL CObjectManager::DragTo(const D3DVECTOR& point) {
  if (m_selection.GetSize() == 0) return FALSE;
  // Measured from the start point, not from the last call: x going from 100 to 130 gives 30,
  // whatever points came between. No object moves until EndDrag.
  m_fDragX = point.x - m_dragStart.x;
  m_fDragZ = point.z - m_dragStart.z;
  return TRUE;
}

BOOL CObjectManager::EndDrag(const D3DVECTOR& point) {
  // Reset ahead of the early return as well, or DrawSelection would go on drawing shifted
  // outlines.
  m_fDragX = 0.0f;
  m_fDragZ = 0.0f;
  const float dx = point.x - m_dragStart.x;
  const float dz = point.z - m_dragStart.z;
  // Both axes have to stay under 0.01 to count as no move; a shift of 0.005 by 0.02 still moves
  // the objects.
  if ((std::fabs(dx) < 0.01f && std::fabs(dz) < 0.01f) || m_selection.GetSize() == 0 || !m_pMoving) {
    m_pMoving.reset();
    return FALSE;
  }
  MoveSelection(dx, dz);
  m_pMoving.reset();
  SetModified();
  return TRUE;
}

void CObjectManager::MoveSelection(float dx, float dz) {
  // ReinsertSelected drops an object that left the course from the selection, and the next one
  // then stands at the same k. The index therefore advances only when the size is unchanged.
  for (int k = 0; k < m_selection.GetSize();) {
    CLibObject* pObject = Selected(m_selection, k);
    m_pMoving->Save(*pObject);
    pObject->m_x += dx;
    pObject->m_z += dz;
    const INT_PTR nBefore = m_selection.GetSize();
    ReinsertSelected(k);
    if (m_selection.GetSize() == nBefore) ++k;
  }
}

// Needs the object's new position to be set and m_pMoving to be held, as it is until the loops of
// MoveSelection and EndRotate end.
void CObjectManager::ReinsertSelected(int nIndex) {
  CLibObject* pObject = Selected(m_selection, nIndex);
  if (PlaceOnTerrainUnder(pObject, GetRootTerrain())) {
    pObject->SeatOnTerrain();
    return;
  }
  // Off every terrain: the object leaves the course, held by the move's undo, which puts it
  // back where the move began.
  m_selection.RemoveAt(nIndex);
  SavedState& state = *m_pMoving;
  auto it = std::find_if(state.entries.begin(), state.entries.end(),
                         [pObject](const object_undo::SavedEntry& e) { return e.serial == pObject->GetSerial(); });
  if (it != state.entries.end()) {
    // The object itself gets its old placement back and its entry is dropped. The undo then meets
    // it once, in the deleted list, at the position from which RestoreDeleted looks up its
    // terrain.
    pObject->SetPlacement(it->placement);
    pObject->m_nInfoIndex = it->infoIndex;
    state.entries.erase(it);
  }
  state.deleted.push_back(pObject);
}

BOOL CObjectManager::BeginRotate(const D3DVECTOR& centre, float fStartAngle, COwningObArray* pUndoList) {
  if (m_selection.GetSize() == 0) return FALSE;
  m_pMoving = TakeSavedState(false);
  Push(new object_undo::CObjectMoveAction(m_pMoving), pUndoList);
  m_rotationCentre = centre;
  m_fStartAngle = fStartAngle;
  m_fCurrentAngle = 0.0f;
  return TRUE;
}

BOOL CObjectManager::RotateTo(float fAngle) {
  if (m_selection.GetSize() == 0) return FALSE;
  // Relative to the start angle: 75 after a start at 30 gives 45. Nothing is normalised, so 10
  // after 350 gives -340, the same turn as 20.
  m_fCurrentAngle = fAngle - m_fStartAngle;
  return TRUE;
}

BOOL CObjectManager::EndRotate(float fAngle) {
  if (m_selection.GetSize() == 0 || !m_pMoving) {
    // Both angles return to 0 on either way out, since DrawSelection chooses its preview by them.
    m_fStartAngle = m_fCurrentAngle = 0.0f;
    m_pMoving.reset();
    return FALSE;
  }
  m_fCurrentAngle = fAngle - m_fStartAngle;
  for (int k = 0; k < m_selection.GetSize();) {
    CLibObject* pObject = Selected(m_selection, k);
    m_pMoving->Save(*pObject);
    pObject->Rotate(m_rotationCentre.x, m_rotationCentre.z, m_fCurrentAngle);
    const INT_PTR nBefore = m_selection.GetSize();
    ReinsertSelected(k);
    if (m_selection.GetSize() == nBefore) ++k;
  }
  m_fStartAngle = m_fCurrentAngle = 0.0f;
  m_pMoving.reset();
  SetModified();
  return TRUE;
}

// ---- undo ----

void CObjectManager::UndoMove(SavedState& state) {
  m_selection.RemoveAll();
  CTerrain* pRoot = GetRootTerrain();
  for (const object_undo::SavedEntry& e : state.entries) {
    CLibObject* pObject = CLibObject::FromSerial(e.serial);
    // Gone, or off the course in another record's keeping: not this record's to touch.
    if (pObject == nullptr || pObject->m_pTerrain == nullptr) continue;
    // The placement comes first, because the terrain is looked up by the restored position.
    pObject->SetPlacement(e.placement);
    pObject->m_nInfoIndex = e.infoIndex;
    if (!PlaceOnTerrainUnder(pObject, pRoot)) {
      // PlaceOnTerrainUnder has already taken the object off its terrain, so no list owns it any
      // more.
      delete pObject;
      continue;
    }
    m_selection.Add(pObject);
  }
  state.entries.clear();
  // FALSE keeps the objects selected above, and those that had left the course join them. The
  // redraw happens in there too.
  RestoreDeleted(state.deleted, FALSE);
}

void CObjectManager::UndoProperties(SavedState& state) {
  m_selection.RemoveAll();
  for (const object_undo::SavedEntry& e : state.entries) {
    CLibObject* pObject = CLibObject::FromSerial(e.serial);
    if (pObject == nullptr || pObject->m_pTerrain == nullptr) continue;
    // The object stays in its terrain's list; unlike UndoMove, no new terrain is looked up and no
    // object is deleted.
    pObject->SetPlacement(e.placement);
    pObject->m_nInfoIndex = e.infoIndex;
    m_selection.Add(pObject);
  }
  state.entries.clear();
  Redraw();
}

void CObjectManager::UndoAdd(AddedObjects& added) {
  for (std::uint64_t serial : added.serials) {
    CLibObject* pObject = CLibObject::FromSerial(serial);
    // An object deleted meanwhile gives null. One without a terrain is held by another undo
    // record, and deleting it here would leave that record with a dangling pointer.
    if (pObject == nullptr || pObject->m_pTerrain == nullptr) continue;
    pObject->RemoveFromTerrain();
    delete pObject;
  }
  added.serials.clear();
  Redraw();
  SetModified();
}
