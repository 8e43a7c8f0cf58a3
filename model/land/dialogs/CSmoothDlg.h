// The amount of Smooth an Area: each Apply smooths the prepared area once more on the live
// terrain; Done keeps the result, Cancel lets the land editor undo it all.
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

class CLandEditor;

class CSmoothDlg : public CDialog {
 public:
  enum { IDD = 150 };
  static constexpr int kMinAmount = 1;
  static constexpr int kMaxAmount = 11;

  explicit CSmoothDlg(CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

  int m_nAmount = kMinAmount;
  CLandEditor* m_pEditor = nullptr;
  // The last amount applied in this run of the program.
  static int s_nRememberedAmount;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

  CSliderCtrl m_slider;
};
