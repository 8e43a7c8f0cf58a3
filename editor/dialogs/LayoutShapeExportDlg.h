#pragma once
// Layout Shape Export Utility: how many land shapes go into the file, and whether one hole's
// tees, shot path and pins go with them.

#include "platform/mfc/CDialog.h"

class CLayoutShapeExportDlg : public CDialog {
 public:
  enum : UINT { IDD = 286 };
  enum : int { kHoles = 18 };

  explicit CLayoutShapeExportDlg(CWnd* pParent = nullptr);

  int m_nShapeCount = 0;
  int m_nHole = 0;  // the combo box's selection: hole number less one
  BOOL m_bIncludeShotPath = TRUE;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
