// Undo records of the document's shapes: a snapshot of the whole collection an edit will
// touch, taken before it, which undoing puts back.
#pragma once

#include "model/services/PaneCamera.h"
#include "model/shapes/ShapeArrays.h"
#include "model/undo/ArraySnapshotUndo.h"
#include "model/undo/CUndoAction.h"

// The land shapes and the hazards share their array class.
class CLandShapesUndo : public CArraySnapshotUndo<CAreaShapeArray> {
 public:
  using CArraySnapshotUndo::CArraySnapshotUndo;
  using CArraySnapshotUndo::operator=;
};

class CHazardsUndo : public CArraySnapshotUndo<CAreaShapeArray> {
 public:
  using CArraySnapshotUndo::CArraySnapshotUndo;
  using CArraySnapshotUndo::operator=;
};

class CPathShapesUndo : public CArraySnapshotUndo<CPathShapeArray> {
 public:
  using CArraySnapshotUndo::CArraySnapshotUndo;
  using CArraySnapshotUndo::operator=;
};

class CPerimeterUndo : public CUndoAction {
 public:
  CPerimeterUndo(CAreaShape* pDocument, CPaneCamera* pView);
  CPerimeterUndo(const CPerimeterUndo&) = delete;

  // The perimeter comes back; with bUndo the pane shows the perimeter layer and redraws.
  BOOL Apply(BOOL bUndo) override;
  using CUndoAction::operator=;
  CPerimeterUndo& operator=(const CPerimeterUndo& other);

  const CAreaShape& GetSnapshot() const { return m_snapshot; }

 private:
  CAreaShape* m_pDocument;
  CPaneCameraRef m_view;
  CAreaShape m_snapshot;
};
