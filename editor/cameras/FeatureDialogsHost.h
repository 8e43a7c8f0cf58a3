// The Shape Properties and Land Properties dialogs as the edit panes open them from their
// menus: filled from a land shape or a terrain object, and what OK changed made one undo
// step. The menus that choose the shape or the object call these.
#pragma once

#include <string>

#include "model/land/dialogs/CTexturePickerCombo.h"

class CEditCamera;
class CTerrain;
class CViewDocument;

// The document's libraries, in its order, as the texture picker lists them.
class CDocumentTextureLibraries : public CTextureLibrarySource {
 public:
  explicit CDocumentTextureLibraries(CViewDocument* pDocument) : m_pDocument(pDocument) {}
  int GetLibraryCount() override;
  LibraryC* GetLibraryAt(int i) override;
  std::string GetLibraryNameAt(int i) override;

 private:
  CViewDocument* m_pDocument;
};

// Shape Properties for the pane's land shape at that index: another texture, and a distance
// to grow or shrink it by. True when OK changed the shape; nothing changed pushes nothing.
bool EditLandShapeTexture(CEditCamera& pane, int nShape);

// Land Properties for a terrain object of the pane's document: another texture for it, or for
// every terrain object that shares its texture. True when a texture changed.
bool EditTerrainTexture(CEditCamera& pane, CTerrain* pObject);
