// The properties dialogs of land shapes, paths and terrain objects: each chooses a terrain
// texture in the picker on control 1087; Shape Properties adds an inflate distance and Path
// Properties a width, each with its unit. The caller converts the amount by the unit, and
// asks what the user changed, so that a value the unit can only show rounded is kept.
#pragma once

#include "model/land/dialogs/CTexturePickerCombo.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/Controls.h"

// Shows the unit radios of the current unit system (centimetres and metres when metric,
// inches, feet and yards otherwise) and hides the others.
void ShowUnitRadios(CWnd* pDialog);

// Inches per unit of the radio group from 1000: inches, feet, yards, centimetres, metres;
// 0 for no unit.
double InchesPerUnit(int nUnit);
// The unit a caller opens these dialogs with: metres when metric, else feet.
int DefaultLengthUnit();

// The picker, an amount in edit 1084 with spin 1085 and the unit radios.
class CTextureAmountDlg : public CDialog {
 public:
  enum : UINT {
    kPicker = CTexturePickerCombo::kControlId,
    kAmountEdit = 1084,
    kAmountSpin = 1085,
    kInches = 1000,
    kFeet = 1001,
    kYards = 1089,
    kCentimetres = 1147,
    kMetres = 1148,
  };

  int m_nAmount = 0;
  int m_nUnit = -1;
  WORD m_nTextureIndex = 0;
  GUID m_textureGuid{};
  CTextureLibrarySource* m_pDocument = nullptr;

  // After OK: whether the amount or its unit differ from what the dialog opened with, and
  // whether another texture was chosen.
  BOOL IsAmountChanged() const { return m_nAmount != m_nOpenedAmount || m_nUnit != m_nOpenedUnit; }
  BOOL IsTextureChanged() const { return m_bTextureChanged; }
  // The amount in inches by its unit.
  double GetAmountInches() const { return m_nAmount * InchesPerUnit(m_nUnit); }
  CTexturePickerCombo& GetPicker() { return m_picker; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  CTextureAmountDlg(UINT nIDTemplate, CWnd* pParent, int nLowest, int nHighest, UINT nRangeMessage);
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  DECLARE_MESSAGE_MAP()

  CTexturePickerCombo m_picker;
  int m_nLowest;
  int m_nHighest;
  UINT m_nRangeMessage;
  int m_nOpenedAmount = 0;
  int m_nOpenedUnit = -1;
  BOOL m_bTextureChanged = FALSE;
};

// Another texture for a land shape, and a distance to grow (or shrink) it by.
class CShapePropertiesDlg : public CTextureAmountDlg {
 public:
  enum { IDD = 170 };
  static constexpr int kMinInflate = -500;
  static constexpr int kMaxInflate = 500;
  explicit CShapePropertiesDlg(CWnd* pParent = nullptr);
};

// The texture and width of a path or stream.
class CPathPropertiesDlg : public CTextureAmountDlg {
 public:
  enum { IDD = 191 };
  static constexpr int kMinWidth = 0;
  static constexpr int kMaxWidth = 500;
  explicit CPathPropertiesDlg(CWnd* pParent = nullptr);
};

// A terrain object's texture, with its point count and what Optimize Detail could save.
class CLandPropertiesDlg : public CDialog {
 public:
  enum : UINT { IDD = 234, kPointCount = 1167, kSaving = 1168, kApplyToAll = 1173 };

  explicit CLandPropertiesDlg(CWnd* pParent = nullptr);
  void SetDetailInfo(int nPointCount, int nSavingPercent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL IsTextureChanged() const { return m_bTextureChanged; }
  CTexturePickerCombo& GetPicker() { return m_picker; }

  WORD m_nTextureIndex = 0;
  GUID m_textureGuid{};
  CTextureLibrarySource* m_pDocument = nullptr;
  BOOL m_bApplyToAll = FALSE;

 protected:
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  DECLARE_MESSAGE_MAP()

  CTexturePickerCombo m_picker;
  int m_nPointCount = 0;
  int m_nSavingPercent = 0;
  BOOL m_bTextureChanged = FALSE;
};
