/*
 * Copies the document's perimeter when the record is made and writes that copy back on Apply,
 * refreshing the pane just for an undo.
 */
#include "model/undo/ShapeUndo.h"

CPerimeterUndo::CPerimeterUndo(CAreaShape* pDocument, CPaneCamera* pView) : m_pDocument(pDocument), m_view(pView) {
  if (m_pDocument != nullptr) m_snapshot = *m_pDocument;
}

BOOL CPerimeterUndo::Apply(BOOL bUndo) {
  if (m_pDocument != nullptr) *m_pDocument = m_snapshot;
  if (bUndo) {
    if (CPaneCamera* pView = m_view.Get()) {
      pView->ShowPerimeterLayer();
      pView->RefreshOverlay();
    }
  }
  return TRUE;
}

// The view reference is not copied.
CPerimeterUndo& CPerimeterUndo::operator=(const CPerimeterUndo& other) {
  if (&other != this) {
    m_pDocument = other.m_pDocument;
    m_snapshot = other.m_snapshot;
  }
  return *this;
}
