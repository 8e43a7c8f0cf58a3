// The editor's side of the placed objects that the main view answers for: the object
// dialogs, the plan view's click-placement mode (the pane manager's edit state), the main
// window that owns the objects' pop-up menu and the plan view's device. The view installs it
// for the object manager while it lives.
#pragma once

#include "editor/dialogs/ObjectDialogs.h"

class CLayvaneView;

class CViewObjectServices : public CObjectDialogServices {
 public:
  explicit CViewObjectServices(CLayvaneView& view);
  ~CViewObjectServices() override;
  CViewObjectServices(const CViewObjectServices&) = delete;
  CViewObjectServices& operator=(const CViewObjectServices&) = delete;

  void BeginPlacementMode() override;
  void EndPlacementMode() override;
  CWnd* GetMainWindow() override;
  IDirect3DDevice7* GetCourseViewDevice() override;
  BOOL IsLibraryWindowVisible() override;
  void ShowLibraryWindow() override;

 private:
  void SetPlacement(bool on);

  CLayvaneView& m_View;
};
