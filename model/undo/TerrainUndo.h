// Undo records of terrain objects: the texture they had before a change, and a terrain
// object deleted from the terrain, kept as the shape it was built from.
#pragma once

#include <vector>

#include "model/services/TerrainShapeBuilder.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/CPathShape.h"
#include "model/undo/CUndoAction.h"
#include "platform/mfc/Collections.h"
#include "platform/win32/WinTypes.h"

class CCourseDocumentServices;

// The share of the shared indicator that each action of the step being undone moves it on.
extern int g_nUndoProgressStep;

class CTerrainTextureUndo : public CUndoAction {
 public:
  // The terrain objects of the array are remembered by identity: one that leaves the
  // terrain in the meantime is passed over, never reached through a stale pointer.
  CTerrainTextureUndo(CCourseDocumentServices* pDocument, const CObArray& terrains, const GUID& oldLibrary,
                      WORD nOldIndex);
  CTerrainTextureUndo(const CTerrainTextureUndo&) = delete;

  // The objects still in the document's terrain get the old texture back; with bRedraw every
  // pane redraws.
  BOOL Apply(BOOL bRedraw) override;
  using CUndoAction::operator=;

  int GetTerrainCount() const { return static_cast<int>(m_terrains.size()); }

 private:
  CCourseDocumentServices* m_pDocument;
  std::vector<DWORD> m_terrains;
  GUID m_oldLibrary;
  WORD m_nOldIndex;
};

class CTerrainPickUpUndo : public CUndoAction {
 public:
  enum : BYTE { kLand = 0, kPath = 1 };

  // The shape, with the terrain object's texture and its points selected, is copied.
  CTerrainPickUpUndo(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView, const CAreaShape& land);
  CTerrainPickUpUndo(CCourseDocumentServices* pDocument, CTerrainShapeBuilder* pView, const CPathShape& path);
  CTerrainPickUpUndo(const CTerrainPickUpUndo&) = delete;

  // Builds a terrain object from the shape and drops it into the innermost terrain at the
  // shape's drop point. FALSE when it cannot be built or has no terrain to go into.
  BOOL Apply(BOOL bUndo) override;
  using CUndoAction::operator=;
  // The document, both shapes and the kind; the view stays this record's own.
  CTerrainPickUpUndo& operator=(const CTerrainPickUpUndo& other);

  BYTE GetKind() const { return m_nKind; }
  const CAreaShape& GetLandShape() const { return m_land; }
  const CPathShape& GetPathShape() const { return m_path; }

 private:
  BOOL Drop();

  CCourseDocumentServices* m_pDocument;
  CTerrainShapeBuilderRef m_view;
  BYTE m_nKind;
  CAreaShape m_land;
  CPathShape m_path;
};
