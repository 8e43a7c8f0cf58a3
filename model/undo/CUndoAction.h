// An undoable edit of the course: an object that knows how to put the course back as it was
// before the edit. Each kind of edit derives its own action with the data it needs.
#pragma once

#include "platform/win32/WinTypes.h"

class CUndoAction {
 public:
  CUndoAction() = default;
  CUndoAction(const CUndoAction&) = default;
  virtual ~CUndoAction() = default;

  // Puts the course back; the stack passes TRUE when undoing. FALSE when the action could not
  // be carried out: the stack then keeps its entry.
  virtual BOOL Apply(BOOL /*bUndo*/) { return TRUE; }
  // The base holds nothing to copy; actions with data assign their own.
  virtual CUndoAction& operator=(const CUndoAction&) { return *this; }
};
