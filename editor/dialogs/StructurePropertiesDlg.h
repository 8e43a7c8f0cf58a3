// The elevation and scale of one structure, modal. The elevation shows as feet and inches
// (metres and centimetres with the metric switch); the scale is validated to 0.001..5.
#pragma once

#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

class CLibObject;

class CStructurePropertiesDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 152,
    kFeetSpin = 1024,
    kInchesSpin = 1025,
    kFeetEdit = 1027,
    kInchesEdit = 1028,
    kApply = 1029,
    kPlantInGround = 1037,
    kScaleEdit = 1154,
    kScaleSpin = 1155,
    kMajorLabel = 1194,
    kMinorLabel = 1195,
  };

  CStructurePropertiesDlg(CWnd* pParent, CLibObject* pStructure);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  float m_fScale = 1.0f;
  BYTE m_bValid = 0;
  float m_fElevation = 0.0f;

 protected:
  void ShowElevation();
  BOOL Apply();
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnScaleChanged();
  afx_msg void OnPlantInGround();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

  CSpinButtonCtrl m_scaleSpin;
  CEdit m_inchesEdit;
  CEdit m_feetEdit;
  CSpinButtonCtrl m_inchesSpin;
  CSpinButtonCtrl m_feetSpin;
  CLibObject* m_pStructure;
  BOOL m_bShowingScale = FALSE;
};
