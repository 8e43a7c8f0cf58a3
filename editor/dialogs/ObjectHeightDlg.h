// The dialogs in which heights of library objects are chosen: the shared base with its height
// slider, plus/minus spin, feet/inches choice and item picture, and its three uses (click
// placement, Object Properties for one or several objects, the Forest Tool). All are
// modeless and delete themselves when their window goes.
#pragma once

#include "editor/dialogs/PictureButton.h"
#include "model/services/ObjectServices.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Controls.h"

class CDib;
class CForestTool;
class CObjectManager;

class CObjectHeightDlg : public CDialog, public virtual CObjectHeightDialog {
 public:
  enum : UINT {
    IDD_PLACEMENT = 149,
    kFeetButton = 1014,
    kInchesButton = 1015,
    kHeightSlider = 1016,
    kLowLabel = 1017,
    kTopLabel = 1018,
    kHeightText = 1019,
    kUnitLabel = 1020,
    kApply = 1029,
    kPlusMinusEdit = 1065,
    kPlusMinusSpin = 1066,
    kPlusMinusUnit = 1067,
    kPlusMinusLabel = 1068,
    kPicture = 1073,
    kUseDefaultHeight = 1185,
  };

  CObjectHeightDlg(UINT nIDTemplate, CWnd* pParent, float fHeight, int nPlusMinus, CObjectManager* pManager);
  ~CObjectHeightDlg() override;

  // Creates the window and shows it; false (the object deleted) when it cannot be made.
  BOOL Open();

  // ---- what the object manager drives ----
  float GetRandomHeight() override;
  BOOL RefreshItem(BOOL bTakeHeight) override;
  void SetDefaultHeight(float fHeight) override;
  void SetPicture(CDib* pPicture) override;
  BOOL HasPicture() const override { return m_bHasPicture; }
  void SetItemChosen(BOOL bChosen) override { m_bItemChosen = bChosen ? 1 : 0; }
  void Activate() override;
  void Delete() override;

  // The slider in feet or in inches, with its end labels, the height text and the range.
  virtual void UseScale(bool bFeet);
  void UseFeetScale() { UseScale(true); }
  void UseInchesScale() { UseScale(false); }
  virtual void UpdateHeightText();
  void UpdatePlusMinusRange();
  // The plus/minus edit's number in inches.
  int GetPlusMinus();
  void ShowLibrary();

  float GetHeight() const { return m_fHeight; }
  int GetPlusMinusInches() const { return m_nPlusMinus; }
  float GetDefaultHeight() const { return m_fDefaultHeight; }
  BOOL IsItemChosen() const { return m_bItemChosen; }
  BOOL IsFeet() const;
  CPictureButton& GetPictureButton() { return m_picture; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override;

 protected:
  void PostNcDestroy() override;
  // The window closed by the user (not through Delete): tell whoever opened the dialog.
  virtual void OnClosed() {}
  // The scale that suits a height: feet from 48 inches on (on opening), or only above 48.
  void ChooseScale(bool bOpening);
  bool Metric() const;
  // Writes the plus/minus edit without taking it as the user's change.
  void ShowPlusMinus(int nShown);

  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnPlusMinusChanged();
  afx_msg void OnFeet();
  afx_msg void OnInches();
  afx_msg void OnPictureClicked();
  DECLARE_MESSAGE_MAP()

  CSpinButtonCtrl m_spin;
  CEdit m_edit;
  CStatic m_heightText;
  CStatic m_topLabel;
  CStatic m_unitLabel;
  CSliderCtrl m_slider;
  CPictureButton m_picture;
  int m_nPlusMinus;
  float m_fHeight;
  BYTE m_bItemChosen = 0;
  float m_fDefaultHeight = -1.0f;
  CObjectManager* m_pManager;
  BYTE m_bReady = 0;
  CDib* m_pThumbnail = nullptr;
  BYTE m_bHasPicture = 0;
  CString m_longUnit;
  CString m_shortUnit;
  BOOL m_bNotifyClose = TRUE;
  BOOL m_bWritingPlusMinus = FALSE;
  BOOL m_bPlusMinusEdited = FALSE;
  UINT m_nTemplate;
};

// Click placement: every click in the plan view adds an object of the item shown.
class CObjectPlacementDlg : public CObjectHeightDlg {
 public:
  CObjectPlacementDlg(CWnd* pParent, CObjectManager* pManager);
  BOOL OnInitDialog() override;

 protected:
  void OnClosed() override;
};

// Object Properties (one object) and Multiple Object Properties.
class CObjectPropertiesDlg : public CObjectHeightDlg {
 public:
  CObjectPropertiesDlg(CWnd* pParent, float fHeight, int nPlusMinus, CObjectManager* pManager, BOOL bSingle);
  BOOL OnInitDialog() override;
  BOOL RefreshItem(BOOL bTakeHeight) override;
  void SetDefaultHeight(float fHeight) override;
  void OnOK() override;

 protected:
  void OnClosed() override;
  afx_msg void OnUseDefaultHeight();
  DECLARE_MESSAGE_MAP()

  BYTE m_bSingle;
  float m_fOpeningHeight;
  int m_nOpeningPlusMinus;
};

// The Forest Tool: heights and the average spacing of the trees a fill plants.
class CForestToolDlg : public CObjectHeightDlg, public CForestToolDialog {
 public:
  enum : UINT { IDD_FOREST = 164, kSpacingSlider = 1022, kSpacingText = 1074, kSpacingHigh = 1189, kSpacingLow = 1190 };

  CForestToolDlg(CWnd* pParent, float fHeight, CObjectManager* pManager, CForestTool* pTool);
  BOOL OnInitDialog() override;
  void UseScale(bool bFeet) override;
  void UpdateHeightText() override;

  float GetObjectHeight() override { return m_fHeight; }
  int GetPlusMinus() override { return CObjectHeightDlg::GetPlusMinus(); }
  float GetSpacing() override;
  BOOL IsItemChosen() const override { return CObjectHeightDlg::IsItemChosen(); }
  void UpdateSpacingText();

 protected:
  void OnClosed() override;
  void UpdateSpacingLabels();
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

  CSliderCtrl m_spacing;
  CForestTool* m_pTool;
};
