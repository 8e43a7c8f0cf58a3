/*
 * Each Create method makes a modeless dialog on the heap and opens it at once. If the window
 * cannot be made, Open has already deleted the object, so the null result leaves the caller
 * nothing to free. Structure Properties is modal instead: it lives on the stack and control
 * returns only when it closes.
 */
#include "editor/dialogs/ObjectDialogs.h"

#include "editor/dialogs/ObjectHeightDlg.h"
#include "editor/dialogs/StructurePropertiesDlg.h"

CObjectHeightDialog* CObjectDialogServices::CreatePlacementDialog(CObjectManager* pManager) {
  auto* pDialog = new CObjectPlacementDlg(nullptr, pManager);
  return pDialog->Open() ? pDialog : nullptr;
}

CObjectHeightDialog* CObjectDialogServices::CreatePropertiesDialog(float fHeight, int nPlusMinus,
                                                                   CObjectManager* pManager, BOOL bSingle) {
  auto* pDialog = new CObjectPropertiesDlg(nullptr, fHeight, nPlusMinus, pManager, bSingle);
  return pDialog->Open() ? pDialog : nullptr;
}

CForestToolDialog* CObjectDialogServices::CreateForestToolDialog(float fHeight, CObjectManager* pManager,
                                                                 CForestTool* pTool) {
  auto* pDialog = new CForestToolDlg(nullptr, fHeight, pManager, pTool);
  return pDialog->Open() ? pDialog : nullptr;
}

void CObjectDialogServices::RunStructureProperties(CLibObject* pStructure) {
  CStructurePropertiesDlg dialog(nullptr, pStructure);
  dialog.DoModal();
}
