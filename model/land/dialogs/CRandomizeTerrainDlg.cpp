/*
 * Lets the user set the relief by preset or by two sliders, and keeps the two in step. Choosing a
 * preset sets the sliders through ApplyPreset, while moving a slider turns the choice into Custom.
 * The preset is read from the registry at construction and written back by the destructor, after
 * Cancel as well as OK.
 */
#include "model/land/dialogs/CRandomizeTerrainDlg.h"

#include "base/registry/CRegistry.h"
#include "platform/mfc/Controls.h"

namespace {

constexpr int kSeveritySlider = 1222;
constexpr int kChangeAreaSlider = 1220;
constexpr int kFirstPreset = 1223;
// In the order of the Preset enum, so a preset indexes its button; the ids themselves are not in
// sequence.
constexpr int kPresetButtons[] = {1223, 1224, 1225, 1226, 1218, 1260};
constexpr int kGroupControls[] = {1222, 1267, 1266, 1268, 1220, 1271, 1269, 1270};
constexpr const char* kEditorKey = "Layvane";
constexpr const char* kPresetValue = "RandomTerrain";

struct PresetRow {
  int severity;
  int changeArea;
};
// One row per preset in enum order. Custom has no row, so PresetValues must refuse it before
// indexing.
constexpr PresetRow kPresets[] = {{1, 1}, {25, 1}, {50, 50}, {100, 100}, {100, 1}};

}  // namespace

BEGIN_MESSAGE_MAP(CRandomizeTerrainDlg, CDialog)
  ON_BN_CLICKED(1223, OnPreset)
  ON_BN_CLICKED(1224, OnPreset)
  ON_BN_CLICKED(1225, OnPreset)
  ON_BN_CLICKED(1226, OnPreset)
  ON_BN_CLICKED(1218, OnPreset)
  ON_BN_CLICKED(1260, OnPreset)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

int CRandomizeTerrainDlg::ReadStoredPreset() {
  // Flat stands when the registry key cannot be opened.
  long value = kFlat;
  CRegistry registry(HKEY_CURRENT_USER, kEditorKey);
  if (registry.Valid()) registry.GetLong(kPresetValue, value);
  // An unknown stored value counts as Flat.
  return value >= kFlat && value <= kCustom ? static_cast<int>(value) : kFlat;
}

CRandomizeTerrainDlg::CRandomizeTerrainDlg(CWnd* pParent) : CDialog(IDD, pParent), m_nPreset(ReadStoredPreset()) {}

CRandomizeTerrainDlg::~CRandomizeTerrainDlg() {
  CRegistry registry(HKEY_CURRENT_USER, kEditorKey);
  if (registry.Valid()) registry.SetLong(kPresetValue, static_cast<DWORD>(m_nPreset));
}

bool CRandomizeTerrainDlg::PresetValues(int nPreset, int* pSeverity, int* pChangeArea) {
  if (nPreset < kFlat || nPreset >= kCustom) return false;
  *pSeverity = kPresets[nPreset].severity;
  *pChangeArea = kPresets[nPreset].changeArea;
  return true;
}

void CRandomizeTerrainDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Slider(pDX, kSeveritySlider, m_nSeverity);
  DDX_Slider(pDX, kChangeAreaSlider, m_nChangeArea);
  DDX_Radio(pDX, kFirstPreset, m_nPreset);
}

BOOL CRandomizeTerrainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {kSeveritySlider, kChangeAreaSlider}) {
    auto* pSlider = static_cast<CSliderCtrl*>(GetDlgItem(id));
    if (pSlider != nullptr) {
      pSlider->SetRange(1, 100);
      pSlider->SetPos(1);
    }
  }
  // Only the preset number is stored, so a remembered Custom starts with both sliders at 1.
  m_nSeverity = m_nChangeArea = 1;
  ApplyPreset();
  return TRUE;
}

void CRandomizeTerrainDlg::ApplyPreset() {
  // For Custom this returns false and leaves both members alone, so the user's slider values
  // survive.
  PresetValues(m_nPreset, &m_nSeverity, &m_nChangeArea);
  for (int id : kGroupControls) {
    if (CWnd* pControl = GetDlgItem(id)) pControl->EnableWindow(m_nPreset != kFlat);
  }
  UpdateData(FALSE);
}

void CRandomizeTerrainDlg::OnPreset() {
  // The clicked radio has to reach m_nPreset first, since ApplyPreset works from that member.
  UpdateData(TRUE);
  ApplyPreset();
}

void CRandomizeTerrainDlg::OnHScroll(UINT, UINT, CScrollBar*) {
  UpdateData(TRUE);
  if (m_nPreset != kCustom) {
    m_nPreset = kCustom;
    CheckRadioButton(kPresetButtons[0], kPresetButtons[5], kPresetButtons[kCustom]);
  }
}

void CRandomizeTerrainDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Flat leaves no relief to make, so it ends with the same result as Cancel.
  EndDialog(m_nPreset == kFlat ? IDCANCEL : IDOK);
}
