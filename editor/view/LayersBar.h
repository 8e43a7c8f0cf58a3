// The Layers bar: a small tool window of check boxes that show and hide whole layers of the
// course in the plan view and, for some, in the perspective view.
#pragma once

#include "platform/mfc/CDialog.h"

class CLayvaneView;
class CViewDocument;

class CLayersBar : public CDialog {
 public:
  enum : UINT {
    IDC_LAYOUT = 1241,
    IDC_CART_PATH = 1242,
    IDC_HAZARD = 1243,
    IDC_SOUND = 1244,
    IDC_OBJECTS = 1245,
    IDC_PERIMETER = 1246,
    IDC_SHOT_PATH = 1248,
    IDC_GRID = 1250,
  };

  CLayersBar(UINT dialogId, CLayvaneView* parent, bool createNow);

  void Attach(CViewDocument* document, CLayvaneView* view);
  // Sets each box from the plan view's switch.
  void UpdateChecks();

 protected:
  afx_msg void OnLayer(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  CViewDocument* m_pDocument = nullptr;
  // The panes are looked up at each click: the perspective view may have closed, or opened,
  // since the bar was made.
  CLayvaneView* m_pView = nullptr;
};
