// The relief a new course starts with: a preset (flat, small undulations, rolling hills,
// mountainous, rugged) or custom severity and change area. The preset is remembered per user.
#pragma once

#include "platform/mfc/CDialog.h"

class CRandomizeTerrainDlg : public CDialog {
 public:
  enum { IDD = 280 };
  enum Preset { kFlat = 0, kSmallUndulations, kRollingHills, kMountainous, kRugged, kCustom };

  explicit CRandomizeTerrainDlg(CWnd* pParent = nullptr);
  ~CRandomizeTerrainDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  float GetSeverity() const { return static_cast<float>(m_nSeverity) * 0.01f; }
  float GetChangeArea() const { return static_cast<float>(m_nChangeArea) * 0.01f; }
  // The slider values of a preset; false for Custom, which keeps them.
  static bool PresetValues(int nPreset, int* pSeverity, int* pChangeArea);
  static int ReadStoredPreset();

  int m_nSeverity = 1;
  int m_nChangeArea = 1;
  int m_nPreset = kFlat;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void ApplyPreset();
  afx_msg void OnPreset();
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  DECLARE_MESSAGE_MAP()
};
