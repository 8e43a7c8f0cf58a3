// The New Course Wizard's tool window: the Power Catalog's pages under their tabs, the hole
// list, and Apply, Delete and Finish, which drive the wizard's view. It sits along the right
// edge of the main view while the wizard runs.
#pragma once

#include <map>
#include <memory>

#include "editor/cameras/WizardViewCamera.h"
#include "editor/catalog/LibrarianDlg.h"
#include "editor/catalog/PowerCatalog.h"
#include "platform/mfc/Controls.h"

class CLayvaneView;
class CViewDocument;

class CNewCourseWizardDlg : public CLibrarianDlg, public CWizardWindowLink {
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
  void SetDocument(CViewDocument* document, CLayvaneView* view) override;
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
  // The width its controls were laid out for.
  int GetLayoutWidth() const { return m_nLayoutWidth; }
  CPowerCatalog* GetPowerCatalog() const { return dynamic_cast<CPowerCatalog*>(GetLibraryWnd()); }
  // The item of the page; null when there is none.
  CPowerCatalogItem* GetItem(int page, int index) const;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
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
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CLibraryWnd> MakeLibraryWnd() override { return std::make_unique<CPowerCatalog>(); }

 private:
  CComboBox m_Holes;
  CSize m_InitialSize{0, 0};
  int m_nLayoutWidth = 0;
  // Each control's distance from its bottom edge to the client's bottom edge.
  std::map<UINT, int> m_BottomGaps;
};
