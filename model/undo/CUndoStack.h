// The document's undo stack: entries of one action or of one compound record, newest last,
// bounded by a level limit. The entry that the limit pushes out is held aside as the dropped
// entry, so that the newest push can be withdrawn again (DiscardLast) and the stack look as
// it did before that push.
#pragma once

#include <deque>
#include <memory>

#include "model/undo/COwningObArray.h"
#include "model/undo/CUndoAction.h"
#include "platform/win32/WinTypes.h"

class CUndoStack {
 public:
  CUndoStack() = default;
  CUndoStack(const CUndoStack&) = delete;
  CUndoStack& operator=(const CUndoStack&) = delete;
  virtual ~CUndoStack();

  // Both take the record (or action) over and answer the count; null pushes nothing. An
  // allocation failure deletes what was handed over and raises the memory exception.
  virtual int PushCompound(COwningObArray* pRecord);
  virtual int Push(CUndoAction* pAction);
  // Applies the newest entry (a compound's actions first to last) and discards it, and with
  // it the dropped entry. FALSE when the stack is empty, or when an action answers FALSE:
  // the stack then stays as it was, entry and dropped entry included.
  virtual BOOL Undo();
  // Deletes every entry and the dropped entry.
  virtual void Clear();
  // Withdraws the newest entry without applying it; the dropped entry, if any, comes back
  // as the oldest. FALSE when the stack is empty.
  virtual BOOL DiscardLast();
  virtual int GetLimit() const { return m_nLimit; }
  // Trims the oldest entries to the new limit; they are deleted, not held aside. Answers
  // the count.
  virtual int SetLimit(int nLevels);
  virtual int GetCount() const { return static_cast<int>(m_entries.size()); }

  BOOL HasDroppedEntry() const { return m_pDropped != nullptr ? TRUE : FALSE; }
  // The number of actions of the entry being undone, set before its first action runs.
  // Actions that show progress make one shared indicator from it and count it down.
  WORD GetUndoStepCount() const { return m_nUndoSteps; }
  // Counts one action as done; answers what is left.
  WORD CountDownUndoStep() {
    if (m_nUndoSteps > 0) --m_nUndoSteps;
    return m_nUndoSteps;
  }

 private:
  struct Entry {
    std::unique_ptr<CUndoAction> pAction;
    std::unique_ptr<COwningObArray> pCompound;
  };

  // Exactly one of the two is set.
  int Append(std::unique_ptr<CUndoAction> pAction, std::unique_ptr<COwningObArray> pCompound);
  void Trim();
  static BOOL ApplyEntry(Entry& entry, WORD& nSteps);

  int m_nLimit = 1;
  std::deque<std::unique_ptr<Entry>> m_entries;  // front oldest, back newest
  std::unique_ptr<Entry> m_pDropped;
  WORD m_nUndoSteps = 0;
};
