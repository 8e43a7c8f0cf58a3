/*
 * Undo history with the newest entry at the back, where each entry owns either one action or one
 * compound of several. A push takes ownership and cuts the oldest entries beyond the limit,
 * holding on to the last one cut so that DiscardLast can withdraw the push.
 */
#include "model/undo/CUndoStack.h"

#include <new>

#include "platform/mfc/Exceptions.h"

CUndoStack::~CUndoStack() { Clear(); }

int CUndoStack::Append(std::unique_ptr<CUndoAction> pAction, std::unique_ptr<COwningObArray> pCompound) {
  try {
    auto pEntry = std::make_unique<Entry>();
    pEntry->pAction = std::move(pAction);
    pEntry->pCompound = std::move(pCompound);
    m_entries.push_back(std::move(pEntry));
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  Trim();
  return GetCount();
}

int CUndoStack::PushCompound(COwningObArray* pRecord) {
  std::unique_ptr<COwningObArray> owned(pRecord);
  if (!owned) return GetCount();
  return Append(nullptr, std::move(owned));
}

int CUndoStack::Push(CUndoAction* pAction) {
  std::unique_ptr<CUndoAction> owned(pAction);
  if (!owned) return GetCount();
  return Append(std::move(owned), nullptr);
}

// With a limit of 3 holding A B C, pushing D moves A to m_pDropped; DiscardLast then removes D and
// restores A B C.
void CUndoStack::Trim() {
  while (GetCount() > m_nLimit) {
    // The previous dropped entry is gone for good; the oldest takes its place.
    m_pDropped = std::move(m_entries.front());
    m_entries.pop_front();
  }
}

BOOL CUndoStack::ApplyEntry(Entry& entry, WORD& nSteps) {
  if (entry.pAction) {
    nSteps = 1;
    return entry.pAction->Apply(TRUE);
  }
  // Push and PushCompound refuse null, so an entry without an action has a compound.
  COwningObArray& record = *entry.pCompound;
  // Null slots count as steps too, though the loop skips them.
  nSteps = static_cast<WORD>(record.GetSize());
  for (int k = 0; k < record.GetSize(); ++k) {
    CUndoAction* pAction = record.GetAt(k);
    if (pAction != nullptr && !pAction->Apply(TRUE)) return FALSE;
  }
  return TRUE;
}

BOOL CUndoStack::Undo() {
  if (m_entries.empty()) return FALSE;
  // Taken off while it runs, so an action that reaches the stack sees it without that entry.
  std::unique_ptr<Entry> pEntry = std::move(m_entries.back());
  m_entries.pop_back();
  if (!ApplyEntry(*pEntry, m_nUndoSteps)) {
    m_entries.push_back(std::move(pEntry));
    return FALSE;
  }
  pEntry.reset();
  // After an undo a withdrawn push would have nothing to restore.
  m_pDropped.reset();
  return TRUE;
}

void CUndoStack::Clear() {
  while (!m_entries.empty()) {
    m_entries.pop_back();
  }
  m_pDropped.reset();
}

BOOL CUndoStack::DiscardLast() {
  if (m_entries.empty()) return FALSE;
  m_entries.pop_back();
  if (m_pDropped) {
    m_entries.push_front(std::move(m_pDropped));
  }
  return TRUE;
}

int CUndoStack::SetLimit(int nLevels) {
  m_nLimit = nLevels;
  // Unlike Trim, this destroys what it cuts, so DiscardLast cannot bring it back.
  while (GetCount() > m_nLimit) {
    m_entries.pop_front();
  }
  return GetCount();
}
