#pragma once
// The start-up choice: a new course, an existing course or the previous one. The last
// confirmed choice is remembered per user and offered again at the next start.

#include "platform/mfc/CDialog.h"

class CBeginSessionDlg : public CDialog {
 public:
  enum { IDD = 289 };
  enum Choice : int { kNewCourse = 1, kOpenCourse = 2, kOpenPrevious = 3 };

  explicit CBeginSessionDlg(CWnd* pParent = nullptr);

  int m_nChoice = kNewCourse;

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The stored choice (1 when none is stored) and its store.
  static int ReadStoredChoice();
  static void StoreChoice(int choice);

 protected:
  afx_msg void OnNewCourse();
  afx_msg void OnOpenCourse();
  afx_msg void OnOpenPrevious();
  DECLARE_MESSAGE_MAP()
};
