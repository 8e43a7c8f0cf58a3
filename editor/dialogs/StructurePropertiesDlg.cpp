/*
 * Edits a copy of one structure's scale and elevation and writes both back in Apply, which the
 * Apply, OK and plant commands share. The scale lives in m_fScale with an edit and a spin that
 * follow each other. The elevation is read back from its two edit fields, so a new m_fElevation
 * has to be shown before Apply runs.
 */
#include "editor/dialogs/StructurePropertiesDlg.h"

#include <cstdlib>

#include "editor/dialogs/ObjectHeightUnits.h"
#include "language/Language.h"
#include "model/objects/CLibObject.h"
#include "model/services/CourseDocument.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CString.h"

namespace {

constexpr UINT kIdsMeters = 23009;
constexpr UINT kIdsCentimetres = 23003;
constexpr UINT kIdsFeet = 23012;
constexpr UINT kIdsInches = 23013;

}  // namespace

BEGIN_MESSAGE_MAP(CStructurePropertiesDlg, CDialog)
  ON_WM_VSCROLL()
  ON_EN_CHANGE(CStructurePropertiesDlg::kScaleEdit, OnScaleChanged)
  ON_BN_CLICKED(CStructurePropertiesDlg::kPlantInGround, OnPlantInGround)
  ON_BN_CLICKED(CStructurePropertiesDlg::kApply, OnApply)
END_MESSAGE_MAP()

CStructurePropertiesDlg::CStructurePropertiesDlg(CWnd* pParent, CLibObject* pStructure)
    : CDialog(IDD, pParent), m_pStructure(pStructure) {
  // The inverse of the product in Apply: a structure 12 high whose model is 8 high has scale 1.5.
  if (m_pStructure != nullptr) m_fScale = m_pStructure->m_fHeight / ModelHeight(m_pStructure->GetLargeObject());
}

void CStructurePropertiesDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kScaleEdit, m_fScale);
  DDV_MinMaxFloat(pDX, m_fScale, 0.001f, 5.0f);
}

BOOL CStructurePropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The spin and edit members have no window until they are attached here, so the range and
  // position calls must come later.
  m_scaleSpin.SubclassDlgItem(kScaleSpin, this);
  m_inchesEdit.SubclassDlgItem(kInchesEdit, this);
  m_feetEdit.SubclassDlgItem(kFeetEdit, this);
  m_inchesSpin.SubclassDlgItem(kInchesSpin, this);
  m_feetSpin.SubclassDlgItem(kFeetSpin, this);
  m_fElevation = m_pStructure != nullptr ? m_pStructure->m_y : 0.0f;
  // The spin counts hundredths, so 0 to 500 covers scales 0 to 5.
  m_scaleSpin.SetRange32(0, 500);
  m_scaleSpin.SetPos32(object_units::ScaleToSpin(m_fScale));
  CString major;
  CString minor;
  GetString(InMetric() ? kIdsMeters : kIdsFeet, major);
  GetString(InMetric() ? kIdsCentimetres : kIdsInches, minor);
  SetDlgItemText(kMajorLabel, major);
  SetDlgItemText(kMinorLabel, minor);
  ShowElevation();
  return TRUE;
}

void CStructurePropertiesDlg::ShowElevation() {
  const bool metric = InMetric();
  const object_units::Elevation e = object_units::SplitElevation(m_fElevation, metric);
  m_feetSpin.SetRange32(0, 10000);
  m_feetSpin.SetPos32(e.major);
  // The minor part stops one short of a whole major unit: 99 centimetres or 11 inches.
  m_inchesSpin.SetRange32(0, metric ? 99 : 11);
  m_inchesSpin.SetPos32(e.minor);
  // The buddies show the spins' numbers.
  SetDlgItemInt(kFeetEdit, static_cast<UINT>(e.major), FALSE);
  SetDlgItemInt(kInchesEdit, static_cast<UINT>(e.minor), FALSE);
}

void CStructurePropertiesDlg::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
  // Only the scale spin is handled; scrolling from the elevation spins ends here.
  if (pScrollBar == nullptr || pScrollBar->m_hWnd != m_scaleSpin.m_hWnd) return;
  m_fScale = static_cast<float>(m_scaleSpin.GetPos32()) * 0.01f;
  CString text;
  text.Format("%.2f", m_fScale);
  // SetDlgItemText raises EN_CHANGE before it returns. The flag makes OnScaleChanged ignore that,
  // so the spin is not set again from its own text.
  m_bShowingScale = TRUE;
  SetDlgItemText(kScaleEdit, text);
  m_bShowingScale = FALSE;
}

void CStructurePropertiesDlg::OnScaleChanged() {
  // The handle test covers a change notice that comes before OnInitDialog has attached the spin.
  if (m_bShowingScale || m_scaleSpin.m_hWnd == nullptr) return;
  CString text;
  GetDlgItemText(kScaleEdit, text);
  const float scale = static_cast<float>(std::atof(text));
  m_scaleSpin.SetPos32(object_units::ScaleToSpin(scale));
}

void CStructurePropertiesDlg::OnPlantInGround() {
  if (m_pStructure != nullptr) {
    CTerrain* pRoot = g_pCourseDocument != nullptr ? g_pCourseDocument->GetRootTerrain() : nullptr;
    // GetElevation answers -1 where there is no ground, and a missing terrain is given the same
    // value, so both end at kOffTerrainHeight.
    const float h = pRoot != nullptr ? pRoot->GetElevation(m_pStructure->m_x, 0.0f, m_pStructure->m_z, TRUE, nullptr)
                                     : -1.0f;
    m_fElevation = h == -1.0f ? CLibObject::kOffTerrainHeight : h;
  }
  // Shown first because Apply rebuilds m_fElevation from the edit fields; the other way round it
  // would store the old height.
  ShowElevation();
  Apply();
}

BOOL CStructurePropertiesDlg::Apply() {
  // A scale outside the limits fails here, before anything in the structure has changed.
  m_bValid = UpdateData(TRUE) ? 1 : 0;
  if (!m_bValid || m_pStructure == nullptr) return m_bValid;
  BOOL bMajor = FALSE;
  BOOL bMinor = FALSE;
  const int nMajor = static_cast<int>(GetDlgItemInt(kFeetEdit, &bMajor, FALSE));
  const int nMinor = static_cast<int>(GetDlgItemInt(kInchesEdit, &bMinor, FALSE));
  // A field that does not hold a number counts as 0.
  m_fElevation = object_units::JoinElevation(bMajor ? nMajor : 0, bMinor ? nMinor : 0, InMetric());
  m_pStructure->m_fHeight = m_fScale * ModelHeight(m_pStructure->GetLargeObject());
  m_pStructure->m_y = m_fElevation;
  if (g_pCourseDocument != nullptr) g_pCourseDocument->RedrawCameras(nullptr, 0, false);
  return m_bValid;
}

void CStructurePropertiesDlg::OnApply() { Apply(); }

void CStructurePropertiesDlg::OnOK() {
  // The dialog stays open when validation fails, so the user can correct the scale.
  if (Apply()) EndDialog(IDOK);
}
