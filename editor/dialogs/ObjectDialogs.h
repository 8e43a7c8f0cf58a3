// The editor's side of the placed objects' dialogs: it makes the height dialogs and runs the
// Structure Properties dialog for the object manager and the forest tool. The editor's own
// services (library window, placement mode, main window) derive from it.
#pragma once

#include "model/services/ObjectServices.h"

class CObjectDialogServices : public CObjectEditorServices {
 public:
  CObjectHeightDialog* CreatePlacementDialog(CObjectManager* pManager) override;
  CObjectHeightDialog* CreatePropertiesDialog(float fHeight, int nPlusMinus, CObjectManager* pManager,
                                              BOOL bSingle) override;
  CForestToolDialog* CreateForestToolDialog(float fHeight, CObjectManager* pManager, CForestTool* pTool) override;
  void RunStructureProperties(CLibObject* pStructure) override;
};
