/*
 * Runs each land dialog modally as a local object, gives it what it works on, and returns its
 * DoModal result.
 */
#include "model/land/dialogs/CLandDialogs.h"

#include "model/land/dialogs/CChangeElevationDlg.h"
#include "model/land/dialogs/CFlattenLandDlg.h"
#include "model/land/dialogs/CSmoothDlg.h"

INT_PTR CLandDialogHost::RunChangeElevation(CLandEditor& editor, CPaneCamera* pPreview, UINT nStatusId) {
  CChangeElevationDlg dialog(m_pDialogParent, &editor, pPreview);
  dialog.SetStatusText(nStatusId);
  return dialog.DoModal();
}

INT_PTR CLandDialogHost::RunFlattenLand(int* pMethod) {
  CFlattenLandDlg dialog(m_pDialogParent);
  // The method is handed back after Cancel too, so the result decides whether it counts.
  const INT_PTR result = dialog.DoModal();
  *pMethod = dialog.m_nMethod;
  return result;
}

INT_PTR CLandDialogHost::RunSmooth(CLandEditor& editor) {
  CSmoothDlg dialog(m_pDialogParent);
  dialog.m_pEditor = &editor;
  return dialog.DoModal();
}
