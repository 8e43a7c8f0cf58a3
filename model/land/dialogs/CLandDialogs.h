// The land editor's host with the real dialogs: what a document derives from to give the land
// tools its terrain and its windows.
#pragma once

#include "model/land/CLandEditor.h"

class CWnd;

class CLandDialogHost : public CLandEditorHost {
 public:
  INT_PTR RunChangeElevation(CLandEditor& editor, CPaneCamera* pPreview, UINT nStatusId) override;
  INT_PTR RunFlattenLand(int* pMethod) override;
  INT_PTR RunSmooth(CLandEditor& editor) override;

  // The window the dialogs belong to; null for none.
  CWnd* m_pDialogParent = nullptr;
};
