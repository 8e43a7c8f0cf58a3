// The New Course Wizard's tool window: the Power Catalog's pages under their tabs, the hole
// list, and Apply, Delete and Finish, which drive the wizard's view. It sits along the right
// edge of the main view while the wizard runs.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "editor/cameras/WizardViewCamera.h"
#include "editor/catalog/PowerCatalog.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

class CLayvaneView;
class CViewDocument;

class CNewCourseWizardDlg : public CDialog, public CWizardWindowLink {
 public:
  enum : UINT {
    IDD = 284,
    IDC_TABS = 1229,
    IDC_PLACE = 1230,
    IDC_DELETE = 1233,
    IDC_HOLES = 1234,
    IDC_APPLY = 1235,
    IDC_HOLE_LABEL = 1236,
    IDC_HINT = 1237,
    IDC_FINISH = 1238,
    IDC_STATUS = 1273,
  };

  // Makes the modeless window at once.
  CNewCourseWizardDlg(UINT dialogId, CWnd* parent);
  ~CNewCourseWizardDlg() override;

  // Keeps both, fills the catalog and follows the wizard's current hole.
  virtual void SetDocument(CViewDocument* document, CLayvaneView* view);
  // The buttons and the hole list as the selected tab and the wizard's active step allow;
  // the main view calls it while idle.
  virtual void UpdateButtons();
  // The wizard's view while it stands in for the plan view; null otherwise.
  CWizardViewCamera* GetWizardView() const;

  // ---- what the wizard's view asks ----
  void SelectHole(int hole) override;
  void SelectTab(int tab) override;
  void SelectHoleTab() override;

  int GetSelectedTab();
  const std::vector<PowerCatalogPage>& GetPages() const { return m_pages; }
  // The item of the page, as a drag from the catalog hands it over; null when there is none.
  CPowerCatalogItem* GetItem(int page, int index) const;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  // Closing the window does not end the wizard; Finish does.
  void OnCancel() override {}

 protected:
  afx_msg void OnApply();
  afx_msg void OnDelete();
  afx_msg void OnFinish();
  afx_msg void OnHoleChanged();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowPage(int tab);

  CTabCtrl m_Tabs;
  CComboBox m_Holes;
  CViewDocument* m_pDocument = nullptr;
  CLayvaneView* m_pView = nullptr;
  std::vector<PowerCatalogPage> m_pages;
  CSize m_InitialSize{0, 0};
  // Each control's distance from its bottom edge to the client's bottom edge.
  std::map<UINT, int> m_BottomGaps;
};
