#pragma once
// Course Properties (the course's name, description and size, and the libraries it uses) and
// New Course (name, description, size and whether to start the New Course Wizard): one dialog
// class for both. Sizes are shown in yards, or in metres when distances are metric.

#include "platform/mfc/CDialog.h"

class CLayvaneDoc;

// Display units of a size in inches, and back: metres when metric, else yards, rounded.
int InchesToDisplayUnits(int inches, bool metric);
int DisplayUnitsToInches(int units, bool metric);

class CCoursePropertiesDlg : public CDialog {
 public:
  enum : UINT { IDD_PROPERTIES = 266, IDD_NEW_COURSE = 267 };
  enum : int { kSmallestSize = 500, kLargestYards = 4000, kLargestMetres = 3600 };

  explicit CCoursePropertiesDlg(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CCoursePropertiesDlg() override;

  CString m_strDescription;
  int m_nLength = 0;
  CString m_strName;
  int m_nWidth = 0;
  CLayvaneDoc* m_pDocument = nullptr;
  bool m_bNewCourse = false;
  int m_bUseWizard = TRUE;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // The size as the dialog showed it first: only a change of these numbers resizes the course.
  int m_nShownWidth = 0;
  int m_nShownLength = 0;
};
