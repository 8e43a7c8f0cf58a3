// How to flatten an area: along the outline's contour, to the highest, the average or the
// lowest height. The last method chosen with OK is offered again while the program runs.
#pragma once

#include "platform/mfc/CDialog.h"

class CFlattenLandDlg : public CDialog {
 public:
  enum { IDD = 207 };
  enum Method { kAlongContour = 0, kMaximum = 1, kAverage = 2, kMinimum = 3 };

  explicit CFlattenLandDlg(CWnd* pParent = nullptr);
  void OnOK() override;

  int m_nMethod;
  static int s_nLastMethod;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
