// The undoable terrain edits of the plan view: dropping document shapes into the terrain as
// terrain objects, and taking a terrain object out again as the shape it was made from.
// Each is the undo action of the other.
#pragma once

#include <deque>

#include "base/geometry/TerrainVertex.h"
#include "model/services/TerrainShapeBuilder.h"
#include "model/undo/CUndoAction.h"
#include "platform/win32/WinTypes.h"

class CCourseDocumentServices;

// The plan view sets the pending count to the number of removals it is about to apply; they
// share one indicator, each moving it on by the removal step.
extern short g_nPendingRemovals;
extern short g_nRemovalStep;

// The terrain-edit indicator that the actions of one batch share. Begin makes it when there
// is none (labelled nLabelId) and answers whether it did; End completes and closes it.
bool BeginTerrainEditProgress(UINT nLabelId);
// One action's share, when the indicator is shown.
void SetTerrainEditStep(int nStep);
void EndTerrainEditProgress();
// One action's share of 100 when nCount actions share the indicator, rounded.
int SharedProgressStep(int nCount);

class CTerrainRemoveAction : public CUndoAction {
 public:
  // The anchor is a point inside the terrain object to take out; bPath says whether it was
  // made from a path shape.
  CTerrainRemoveAction(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView, const TerrainVertex& anchor,
                       BYTE bPath);
  CTerrainRemoveAction(const CTerrainRemoveAction&) = delete;

  // Takes the innermost terrain object at the anchor out of its parent and gives its shape
  // back to the document. FALSE, with nothing changed, when there is no such object, it is
  // the root, the parent could not take its points, or its shape has no points.
  BOOL Apply(BOOL bUndo) override;
  using CUndoAction::operator=;
  CTerrainRemoveAction& operator=(const CTerrainRemoveAction& other);

 private:
  BOOL Remove();

  CCourseDocumentServices* m_pDocument;
  CTerrainShapeBuilderRef m_view;
  BYTE m_bPath;
  TerrainVertex m_anchor;
};

struct CTerrainInsertItem {
  DWORD nShapeIndex;  // into the document's land shapes, or its path shapes with bPath
  BYTE bInsert;       // dropped into the terrain; else only taken out of the document
  BYTE bPath;
};

class CTerrainInsertAction : public CUndoAction {
 public:
  CTerrainInsertAction(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView);
  CTerrainInsertAction(const CTerrainInsertAction&) = delete;

  // The record stays where it is while more are added.
  CTerrainInsertItem& AddItem(DWORD nShapeIndex, BYTE bInsert, BYTE bPath);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }

  // Takes the listed shapes out of the document and drops those marked into the terrain
  // under them. A shape that cannot be dropped goes back to the document. TRUE when one was
  // dropped.
  BOOL Apply(BOOL bUndo) override;
  using CUndoAction::operator=;
  // The document and the records; the view stays this action's own.
  CTerrainInsertAction& operator=(const CTerrainInsertAction& other);

 private:
  CCourseDocumentServices* m_pDocument;
  CTerrainShapeBuilderRef m_view;
  std::deque<CTerrainInsertItem> m_items;
};
