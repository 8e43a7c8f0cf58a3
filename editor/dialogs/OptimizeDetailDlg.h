#pragma once
// Optimize Detail: how far the terrain is thinned, with the share of points that would go
// shown over the detail slider while it moves. OK leaves the choice in the process-wide
// settings that the terrain's command reduces by.

#include "platform/mfc/CDialog.h"

class CDocument;
class CReduceMesh;

class COptimizeDetailDlg : public CDialog {
 public:
  enum : UINT { IDD = 268 };
  enum : int { kLowestLevel = 1, kHighestLevel = 10, kBreaklineRange = 100, kBreaklineStart = 15 };

  COptimizeDetailDlg(CWnd* pParent, CReduceMesh* pMesh);

  // Saved first when the user asks to; may be null.
  CDocument* m_pDocument = nullptr;

  // The whole percent of the mesh's listed points that a reduction to that level removes.
  static int EstimatePercent(const CReduceMesh& mesh, int nLevel);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowEstimate(int nLevel);

  CReduceMesh* m_pMesh;
};
