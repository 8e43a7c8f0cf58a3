/*
 * Hands each undo to the object manager with the state its action saved, and deletes the objects
 * still held when that state or action goes.
 */
#include "model/objects/ObjectUndo.h"

#include "model/objects/CObjectManager.h"

namespace object_undo {

SavedState::~SavedState() {
  for (CLibObject* pObject : deleted) delete pObject;
}

// The pointer leads into entries, so a later Save can leave it dangling.
SavedEntry* SavedState::Find(std::uint64_t serial) {
  for (SavedEntry& e : entries)
    if (e.serial == serial) return &e;
  return nullptr;
}

// The first save wins: repeated saves during one edit keep the placement from before it.
void SavedState::Save(const CLibObject& object) {
  if (Find(object.GetSerial()) != nullptr) return;
  entries.push_back(SavedEntry{object.GetSerial(), object.GetPlacement(), object.m_nInfoIndex});
}

CObjectDeleteAction::~CObjectDeleteAction() {
  for (CLibObject* pObject : m_deleted) delete pObject;
}

BOOL CObjectDeleteAction::Apply(BOOL) {
  GetObjectManager()->RestoreDeleted(m_deleted, TRUE);
  return TRUE;
}

BOOL CObjectMoveAction::Apply(BOOL) {
  GetObjectManager()->UndoMove(*m_pState);
  return TRUE;
}

BOOL CObjectPropertiesAction::Apply(BOOL) {
  GetObjectManager()->UndoProperties(*m_pState);
  return TRUE;
}

BOOL CObjectAddAction::Apply(BOOL) {
  GetObjectManager()->UndoAdd(*m_pAdded);
  return TRUE;
}

}  // namespace object_undo
