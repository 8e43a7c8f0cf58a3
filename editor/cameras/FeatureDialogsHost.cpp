/*
 * Runs two modal property dialogs over a pane's document and writes back what the user changed.
 * Both functions check their target, lend the dialog a texture source that lives on the stack, and
 * leave the document alone unless OK brought a change. The undo step for a land shape is built
 * before the edit, the one for terrain after it, from the list of changed objects and their old
 * texture.
 */
#include "editor/cameras/FeatureDialogsHost.h"

#include "editor/cameras/EditCamera.h"
#include "editor/view/ViewDocument.h"
#include "model/land/dialogs/CFeaturePropertiesDlg.h"
#include "model/shapes/ShapeArrays.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/ShapeUndo.h"
#include "model/undo/TerrainUndo.h"
#include "platform/mfc/CWinApp.h"

// Without a document the source acts as an empty list: no libraries, a null library and an empty
// name.
int CDocumentTextureLibraries::GetLibraryCount() { return m_pDocument ? m_pDocument->GetLibraryCount() : 0; }

LibraryC* CDocumentTextureLibraries::GetLibraryAt(int i) { return m_pDocument ? m_pDocument->GetLibraryAt(i) : nullptr; }

std::string CDocumentTextureLibraries::GetLibraryNameAt(int i) {
  return m_pDocument ? std::string(static_cast<LPCSTR>(m_pDocument->GetLibraryName(i))) : std::string();
}

bool EditLandShapeTexture(CEditCamera& pane, int nShape) {
  CLandShapeArray* shapes = pane.LandShapes();
  CViewDocument* document = pane.GetDocument();
  if (!shapes || !document || nShape < 0 || nShape >= shapes->GetSize()) return false;
  CDocumentTextureLibraries libraries(document);
  CShapePropertiesDlg dialog(AfxGetMainWnd());
  (*shapes)[nShape].GetTexture(dialog.m_textureGuid, dialog.m_nTextureIndex);
  // The amount starts at zero, so any other value after OK means that a resize was asked for.
  dialog.m_nAmount = 0;
  dialog.m_nUnit = DefaultLengthUnit();
  dialog.m_pDocument = &libraries;
  if (dialog.DoModal() != IDOK) return false;
  // Only what the user changed is written: an untouched texture stays as it was.
  const bool texture = dialog.IsTextureChanged() != FALSE;
  const bool inflate = dialog.m_nAmount != 0;
  if (!texture && !inflate) return false;
  // This must come before the edits below, as it records the shapes as they are now.
  document->PushUndo(new CLandShapesUndo(shapes, &pane));
  CAreaShape& shape = (*shapes)[nShape];
  if (texture) shape.SetTexture(dialog.m_textureGuid, dialog.m_nTextureIndex);
  if (inflate) shape.Inflate(static_cast<float>(dialog.GetAmountInches()));
  pane.RefreshOverlay();
  document->SetModifiedFlag(TRUE);
  return true;
}

bool EditTerrainTexture(CEditCamera& pane, CTerrain* pObject) {
  CViewDocument* document = pane.GetDocument();
  CTerrain* root = document ? document->GetRootTerrain() : nullptr;
  if (!pObject || !root) return false;
  CDocumentTextureLibraries libraries(document);
  CLandPropertiesDlg dialog(AfxGetMainWnd());
  const GUID oldLibrary = pObject->GetTextureLibrary();
  const WORD oldIndex = pObject->GetTextureIndex();
  dialog.m_textureGuid = oldLibrary;
  dialog.m_nTextureIndex = oldIndex;
  dialog.m_pDocument = &libraries;
  DWORD points = 0;
  int percent = 0;
  pObject->EstimateOptimizeSavings(&points, &percent);
  dialog.SetDetailInfo(static_cast<int>(points), percent);
  // Ticking "apply to all" without picking another texture counts as no change.
  if (dialog.DoModal() != IDOK || !dialog.IsTextureChanged()) return false;
  CObArray changed;
  if (dialog.m_bApplyToAll) {
    root->ReplaceTexture(oldLibrary, oldIndex, dialog.m_textureGuid, dialog.m_nTextureIndex, changed);
  } else {
    pObject->SetTexture(dialog.m_textureGuid, dialog.m_nTextureIndex);
    changed.Add(pObject);
  }
  // The list holds the objects that really took the new texture; an empty one ends here without an
  // undo step.
  if (changed.GetSize() == 0) return false;
  // The objects already carry the new texture at this point, so the old library and index are
  // passed in from the copies made before the dialog opened.
  document->PushUndo(new CTerrainTextureUndo(document, changed, oldLibrary, oldIndex));
  if (dialog.m_bApplyToAll) {
    document->RedrawCameras(nullptr, 0, false);
  } else {
    CFloatRect bounds = pObject->GetOutline().GetBoundingRect();
    const CRect area = bounds.GetCRect();
    document->RedrawCameras(&area, 0, false);
  }
  document->SetModifiedFlag(TRUE);
  return true;
}
