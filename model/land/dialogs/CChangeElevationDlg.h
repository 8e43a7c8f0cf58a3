// How high a hill, bunker or slope rises or sinks, shown live: every change of the height
// goes to the land editor's preview and redraws the views that show it.
#pragma once

#include "model/land/dialogs/CNumberEdit.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

class CLandEditor;
class CPaneCamera;

class CChangeElevationDlg : public CDialog, public CDirectionTarget {
 public:
  enum { IDD = 190 };
  // The largest change, in inches: 120 feet in both unit systems.
  static constexpr float kLimitInches = 1440.0f;
  static constexpr int kSliderMax = 400;

  CChangeElevationDlg(CWnd* pParent, CLandEditor* pEditor, CPaneCamera* pPreview);

  void SetStatusText(UINT nId);
  void SetDirection(BOOL bUp) override;
  // The height in inches, signed by the direction.
  float ReadHeight();
  int GetDirection() const { return m_nDirection; }

  // The rules of the dialog, without a window: the text read as metres or feet, in inches
  // (0 when empty or unreadable); the height of a slider position in feet; a height in
  // display units as text with the given decimals.
  static float HeightFromText(const CString& text, bool bMetric, bool bDown);
  static double SliderFeet(int nPosition);
  static CString DisplayText(double feet, bool bMetric, int nDecimals);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdatePreview();
  afx_msg void OnHeightChange();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  DECLARE_MESSAGE_MAP()

  CNumberEdit m_height;
  CSliderCtrl m_slider;
  int m_nDirection = 0;
  CString m_status;
  CLandEditor* m_pEditor;
  CPaneCamera* m_pPreview;
};
