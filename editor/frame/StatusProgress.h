#pragma once
// The status-bar display of the course model's progress indicator (CStatusProgress): a label
// painted at the bar's left edge and a progress control beside it. The main frame installs
// it once its status bar is ready; indicators made before that stay invisible.

#include "platform/mfc/Controls.h"
#include "platform/mfc/GdiObjects.h"
#include "model/services/StatusProgress.h"

class CStatusBarProgressDisplay : public CStatusProgressDisplay {
 public:
  ~CStatusBarProgressDisplay() override;

  void Show(UINT nLabelId, int nLower, int nUpper) override;
  void SetPos(int nPos) override;
  void Repaint() override;
  void Hide() override;

  bool IsShown() const { return m_bShown; }
  CProgressCtrl& GetControl() { return m_control; }

 private:
  CProgressCtrl m_control;
  CFont m_labelFont;
  bool m_bShown = false;
};
