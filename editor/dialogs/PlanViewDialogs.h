#pragma once
// Two small dialogs of the plan view: the Point Count Indicator, whose slider picks the point
// count from which the plan view highlights terrain objects, and Grid Settings, the spacing
// and unit of the plan view's grid.

#include <functional>

#include "platform/mfc/CDialog.h"

class CPointCountDlg : public CDialog {
 public:
  enum : UINT { IDD = 276 };
  enum : int { kLowest = 2000, kHighest = 65535, kStart = 32000 };

  explicit CPointCountDlg(CWnd* pParent = nullptr);

  // The plan view's highlight of the objects with at least that many points.
  std::function<void(int)> m_showPointCountObjects;

  BOOL OnInitDialog() override;

 protected:
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  void Show(int threshold);
};

class CGridSettingsDlg : public CDialog {
 public:
  enum : UINT { IDD = 277 };
  enum : int { kFeet = 0, kYards = 1 };
  // Spacings the plan view can draw: below one unit, or above this many, the grid would take
  // the view's whole time or never end.
  enum : int { kSmallestSpacing = 1, kLargestSpacing = 100000 };

  explicit CGridSettingsDlg(CWnd* pParent = nullptr);

  int m_nDistance = 0;
  int m_nUnit = 0;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

// The spacing the plan view takes from the dialog or from the stored settings: at least one
// unit and at most the largest spacing.
int ClampGridSpacing(int distance);
