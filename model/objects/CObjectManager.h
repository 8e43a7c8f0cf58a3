// The keeper of the course's placed library objects: the table of library item identities
// that every placed object points into, the item new objects use, the selection, the move or
// rotation under way, and the undoable edits of placed objects. The objects themselves live
// in the object lists of the terrains that hold them. One instance per process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/objects/CLibObject.h"
#include "model/objects/CLibObjectInfo.h"
#include "platform/dx/D3DTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CDC;
class CDib;
class CFloatRect;
class CForestTool;
class CGroundPane;
class CLandShapeSelection;
class CObjectHeightDialog;
class COwningObArray;
class CTerrain;
class CUndoAction;
class CWnd;
struct CatalogItemRef;

namespace object_undo {
struct SavedState;
struct AddedObjects;
}  // namespace object_undo

class CObjectManager : public CObject {
  DECLARE_SERIAL(CObjectManager)

 public:
  CObjectManager();
  ~CObjectManager() override;
  CObjectManager(const CObjectManager&) = delete;
  CObjectManager& operator=(const CObjectManager&) = delete;

  // ---- archive and table ----
  // The identity table as an object array; after loading every entry's library is resolved
  // and the placed objects' indices are checked against the table.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}
  int FindOrAddInfo(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind);
  // Null when the index names no entry.
  CLibObjectInfo* GetInfo(int nIndex) const;
  int GetInfoCount() const { return static_cast<int>(m_infos.GetSize()); }
  // Appends the table's library GUIDs that the list lacks; answers the table's size.
  int CollectLibraryGuids(std::vector<GUID>& guids) const;
  // Whether every placed object of the tree names an entry of the table.
  BOOL CheckInfoIndices(CTerrain* pTerrain) const;

  // ---- current item and tools ----
  void SetCurrentItem(const GUID& library, int nIndex, BOOL bStructure);
  BOOL UseCatalogItem(const CatalogItemRef& item);
  CDib* GetCurrentThumbnail(CDib* pDib = nullptr);
  const CLibObjectInfo& GetCurrentItem() const { return m_current; }
  float GetCurrentDefaultHeight() const { return m_fCurrentDefaultHeight; }
  void ToggleClickPlacement();
  void EndClickPlacement();
  void ClosePropertiesDialog();
  void ToggleForestTool(CLandShapeSelection* pOwner);
  void CloseForestTool();
  CForestTool* GetForestTool() const { return m_pForestTool; }
  CObjectHeightDialog* GetOpenDialog() const { return m_pDialog; }
  void BeginAddObjects();
  void EndAddObjects();
  void RecordAddedObject(CLibObject* pObject);
  BOOL IsRecording() const { return m_bRecording; }

  // ---- adding ----
  // A tree of the current course-object item with a random rotation; false for other items.
  BOOL AddObject(const D3DVECTOR& position, float fHeight, CTerrain* pTerrain, BOOL bRedraw);
  // Takes the object over: it stands on the terrain (the innermost one at its position
  // without one) or, when none is there, is deleted and the answer is false.
  BOOL InsertObject(CLibObject* pObject, BOOL bRedraw, CTerrain* pTerrain);
  BOOL PlaceObject(const D3DVECTOR& ground);

  // ---- selection and drawing ----
  BOOL SelectAt(const CPoint& point, CGroundPane* pPane, BOOL bSameItem);
  BOOL HitTestSelection(const CPoint& point, CGroundPane* pPane);
  BOOL SelectAll(int nType);
  BOOL SelectInRect(CFloatRect rect);
  BOOL SelectInPolygon(const std::vector<CPoint>& points, CGroundPane* pPane);
  BOOL ClearSelection();
  BOOL DeselectKind(int nKind);
  CFloatRect GetSelectionRect();
  void DrawSelection(CGroundPane* pPane, CDC* pDC);
  BOOL ShowContextMenu(const CPoint& point, CGroundPane* pPane);
  void GetHeightRange(float* pHighest, float* pLowest);
  // Seats every course object within the rectangle (all with null) on the ground.
  void ReseatObjects(const CFloatRect* pRect);
  CObArray& GetSelection() { return m_selection; }
  BOOL IsSelected(const CLibObject* pObject) const;
  BOOL IsCourseObjectHit() const { return m_bCourseObject; }

  // ---- editing ----
  void DeleteSelection(COwningObArray* pUndoList, BOOL bDeleteNow);
  void EditProperties();
  void ApplyProperties(BOOL bSetHeight, BOOL bSetItem);
  BOOL BeginDrag(const D3DVECTOR& start, COwningObArray* pUndoList);
  BOOL DragTo(const D3DVECTOR& point);
  BOOL EndDrag(const D3DVECTOR& point);
  BOOL BeginRotate(const D3DVECTOR& centre, float fStartAngle, COwningObArray* pUndoList);
  BOOL RotateTo(float fAngle);
  BOOL EndRotate(float fAngle);

  // An object is being destroyed: it leaves the selection.
  void ForgetObject(CLibObject* pObject);

  // What the undo actions call.
  void RestoreDeleted(std::vector<CLibObject*>& deleted, BOOL bClearSelection);
  void UndoMove(object_undo::SavedState& state);
  void UndoProperties(object_undo::SavedState& state);
  void UndoAdd(object_undo::AddedObjects& added);

 private:
  // The identity table of this editor's courses, each entry's library resolved.
  void ReadTable(CArchive& ar);
  CTerrain* GetRootTerrain() const;
  void Redraw();
  void SetModified();
  void Push(CUndoAction* pAction, COwningObArray* pUndoList);
  std::shared_ptr<object_undo::SavedState> TakeSavedState(bool bProperties);
  void ReinsertSelected(int nIndex);
  void MoveSelection(float dx, float dz);
  // Adds the objects that the selection does not hold; true when it grew.
  BOOL AddToSelection(const CObArray& objects);

  CObArray m_infos;
  CObArray m_selection;
  CLibObjectInfo m_current;
  BOOL m_bCourseObject = FALSE;
  CObjectHeightDialog* m_pDialog = nullptr;
  D3DVECTOR m_dragStart{};
  float m_fDragX = 0.0f;
  float m_fDragZ = 0.0f;
  D3DVECTOR m_rotationCentre{};
  float m_fCurrentAngle = 0.0f;
  float m_fStartAngle = 0.0f;
  float m_fCurrentDefaultHeight = 0.0f;
  CForestTool* m_pForestTool = nullptr;
  // The state of the move or rotation under way, shared with its undo action.
  std::shared_ptr<object_undo::SavedState> m_pMoving;
  // The objects of the click-placement run or fill being recorded, shared with its action.
  std::shared_ptr<object_undo::AddedObjects> m_pRecorded;
  BOOL m_bRecording = FALSE;
};

// The process-wide instance, made on first use.
CObjectManager* GetObjectManager();
// Deletes it; the next GetObjectManager makes a fresh one.
void DeleteObjectManager();
// The instance when one exists, else null; never makes one.
CObjectManager* PeekObjectManager();
