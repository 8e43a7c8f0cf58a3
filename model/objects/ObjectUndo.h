// The undo actions of placed-object edits. Each action owns what it needs to put the course
// back: the placements it saved, and the objects it took off the course, which it deletes
// when it is discarded unapplied. Objects are named by their serial number, so an action
// never reaches an object that was deleted after it was recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/objects/CLibObject.h"
#include "model/undo/CUndoAction.h"

namespace object_undo {

struct SavedEntry {
  std::uint64_t serial = 0;
  ObjectPlacement placement;
  int infoIndex = -1;
};

// A move, rotation or property change: the objects as they were before it, and the objects
// the move took off the course (owned until an undo puts them back).
struct SavedState {
  SavedState() = default;
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;
  ~SavedState();

  // The entry of the object; null when it was not saved.
  SavedEntry* Find(std::uint64_t serial);
  void Save(const CLibObject& object);

  std::vector<SavedEntry> entries;
  std::vector<CLibObject*> deleted;
};

// The objects one click-placement run or one fill added.
struct AddedObjects {
  std::vector<std::uint64_t> serials;
};

class CObjectDeleteAction : public CUndoAction {
 public:
  explicit CObjectDeleteAction(std::vector<CLibObject*> deleted) : m_deleted(std::move(deleted)) {}
  ~CObjectDeleteAction() override;
  BOOL Apply(BOOL bUndo) override;

 private:
  std::vector<CLibObject*> m_deleted;
};

class CObjectMoveAction : public CUndoAction {
 public:
  explicit CObjectMoveAction(std::shared_ptr<SavedState> state) : m_pState(std::move(state)) {}
  BOOL Apply(BOOL bUndo) override;

 private:
  std::shared_ptr<SavedState> m_pState;
};

class CObjectPropertiesAction : public CUndoAction {
 public:
  explicit CObjectPropertiesAction(std::shared_ptr<SavedState> state) : m_pState(std::move(state)) {}
  BOOL Apply(BOOL bUndo) override;

 private:
  std::shared_ptr<SavedState> m_pState;
};

class CObjectAddAction : public CUndoAction {
 public:
  explicit CObjectAddAction(std::shared_ptr<AddedObjects> added) : m_pAdded(std::move(added)) {}
  BOOL Apply(BOOL bUndo) override;

 private:
  std::shared_ptr<AddedObjects> m_pAdded;
};

}  // namespace object_undo
