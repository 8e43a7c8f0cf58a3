// An undo record that puts back one of the document's collections from a snapshot taken
// before the edit. It keeps the collection and a reference to the pane that made the edit,
// which it refreshes when the pane is still open.
#pragma once

#include "model/services/PaneCamera.h"
#include "model/undo/CUndoAction.h"
#include "platform/mfc/CArray.h"

// Makes target hold copies of source's elements, element by element.
template <class Element>
void AssignElements(CArray<Element, const Element&>& target, const CArray<Element, const Element&>& source) {
  if (&target == &source) return;
  target.SetSize(source.GetSize());
  for (int k = 0; k < source.GetSize(); ++k) target[k] = source[k];
}

template <class Array>
class CArraySnapshotUndo : public CUndoAction {
 public:
  CArraySnapshotUndo(Array* pDocument, CPaneCamera* pView) : m_pDocument(pDocument), m_view(pView) {
    if (m_pDocument != nullptr) AssignElements(m_snapshot, *m_pDocument);
  }
  CArraySnapshotUndo(const CArraySnapshotUndo&) = delete;

  // The collection becomes the snapshot again; with bUndo the pane redraws its overlay. The
  // snapshot stays, so applying twice gives the same result.
  BOOL Apply(BOOL bUndo) override {
    if (m_pDocument != nullptr) AssignElements(*m_pDocument, m_snapshot);
    if (bUndo) {
      if (CPaneCamera* pView = m_view.Get()) pView->RefreshOverlay();
    }
    return TRUE;
  }
  using CUndoAction::operator=;
  // The document and the snapshot; the pane stays this record's own.
  CArraySnapshotUndo& operator=(const CArraySnapshotUndo& other) {
    if (&other != this) {
      m_pDocument = other.m_pDocument;
      AssignElements(m_snapshot, other.m_snapshot);
    }
    return *this;
  }

  const Array& GetSnapshot() const { return m_snapshot; }

 private:
  Array* m_pDocument;
  CPaneCameraRef m_view;
  Array m_snapshot;
};
