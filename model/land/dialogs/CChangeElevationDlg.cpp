/*
 * Lets the user choose a height and shows it in the preview while it is edited. Heights are
 * displayed in feet or metres but passed on in inches, negative for down. The slider and the start
 * value just write the edit field, whose change message leads to UpdatePreview and on to the
 * editor. OK accepts a height within the limit, and Cancel sets the preview back to 0.
 */
#include "model/land/dialogs/CChangeElevationDlg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "language/Language.h"
#include "model/land/CLandEditor.h"
#include "model/services/CourseDocument.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIdsMeters = 23009;
constexpr UINT kIdsFeet = 23012;
constexpr UINT kIdsHeightZero = 59173;
constexpr UINT kIdsHeightLimit = 59174;
constexpr int kHeightEdit = 1136;
constexpr int kHeightSlider = 1022;
constexpr int kUp = 1103;
constexpr int kDown = 1104;
constexpr int kStatus = 1162;
constexpr int kUnits = 1180;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kLimitFeet = 120.0;

}  // namespace

BEGIN_MESSAGE_MAP(CChangeElevationDlg, CDialog)
  ON_EN_CHANGE(kHeightEdit, OnHeightChange)
  ON_BN_CLICKED(kUp, OnUp)
  ON_BN_CLICKED(kDown, OnDown)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CChangeElevationDlg::CChangeElevationDlg(CWnd* pParent, CLandEditor* pEditor, CPaneCamera* pPreview)
    : CDialog(IDD, pParent), m_pEditor(pEditor), m_pPreview(pPreview) {}

// from_chars expects a point whatever the locale, skips no blanks and ignores what follows the
// number. Text it cannot read gives 0, which OnOK refuses. With a comma as separator, 1,5 metres
// down is 1.5 * 3.28084 * 12, so about -59.06.
float CChangeElevationDlg::HeightFromText(const CString& text, bool bMetric, bool bDown) {
  std::string s(static_cast<LPCSTR>(text));
  // The user's decimal separator reads as a point.
  const char separator = CNumberEdit::DecimalSeparator();
  for (char& c : s) {
    if (c == separator) c = '.';
  }
  double value = 0.0;
  const char* begin = s.c_str();
  while (*begin == ' ') ++begin;
  if (std::from_chars(begin, s.c_str() + s.size(), value).ec != std::errc() || !std::isfinite(value)) {
    value = 0.0;
  }
  double inches = (bMetric ? value * kFeetPerMetre : value) * 12.0;
  if (bDown) inches = -inches;
  return static_cast<float>(inches);
}

// Exponential, for fine steps at small heights: about 0.5 feet at the low end, 7.7 in the middle
// and 120 at kSliderMax.
double CChangeElevationDlg::SliderFeet(int nPosition) {
  return kLimitFeet * std::exp(5.48 * (static_cast<double>(nPosition) / kSliderMax - 1.0));
}

CString CChangeElevationDlg::DisplayText(double feet, bool bMetric, int nDecimals) {
  char text[64];
  std::snprintf(text, sizeof text, nDecimals == 1 ? "%.1f" : "%.2f", bMetric ? feet * kMetresPerFoot : feet);
  return CString(text);
}

void CChangeElevationDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kHeightEdit, m_height);
  DDX_Control(pDX, kHeightSlider, m_slider);
  DDX_Radio(pDX, kUp, m_nDirection);
}

// Just stores the text; OnInitDialog shows it, so call this before the dialog opens.
void CChangeElevationDlg::SetStatusText(UINT nId) { GetString(nId, m_status); }

BOOL CChangeElevationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kStatus, m_status);
  CString units;
  GetString(InMetric() ? kIdsMeters : kIdsFeet, units);
  SetDlgItemText(kUnits, units);
  m_slider.SetRange(1, kSliderMax);
  m_height.SetWindowText(DisplayText(0.5, InMetric(), 1));
  return TRUE;
}

float CChangeElevationDlg::ReadHeight() {
  CString text;
  m_height.GetWindowText(text);
  return HeightFromText(text, InMetric(), m_nDirection == 1);
}

void CChangeElevationDlg::UpdatePreview() {
  if (m_pEditor != nullptr) m_pEditor->SetPreviewHeight(ReadHeight());
  if (m_pPreview != nullptr && g_pCourseDocument != nullptr) {
    // The preview changes, not the view: a quick redraw that keeps the projection.
    g_pCourseDocument->RedrawCameras(nullptr, CCourseDocumentServices::kPlanView | CCourseDocumentServices::kPerspectiveView,
                                     true);
  }
}

void CChangeElevationDlg::OnHeightChange() { UpdatePreview(); }

void CChangeElevationDlg::OnUp() {
  // Brings the radio buttons into m_nDirection, from which ReadHeight takes its sign.
  UpdateData(TRUE);
  UpdatePreview();
}

void CChangeElevationDlg::OnDown() {
  UpdateData(TRUE);
  UpdatePreview();
}

void CChangeElevationDlg::SetDirection(BOOL bUp) {
  m_nDirection = bUp ? 0 : 1;
  // CheckRadioButton sends no click message, so the member and the preview are updated here too.
  CheckRadioButton(kUp, kDown, bUp ? kUp : kDown);
  UpdatePreview();
}

void CChangeElevationDlg::OnHScroll(UINT, UINT, CScrollBar* pBar) {
  if (pBar == nullptr || pBar->GetDlgCtrlID() != kHeightSlider) return;
  UpdateData(TRUE);
  m_height.SetWindowText(DisplayText(SliderFeet(m_slider.GetPos()), InMetric(), 2));
}

void CChangeElevationDlg::OnOK() {
  const float height = ReadHeight();
  // The limit as it is shown: a value read back from the shown limit is accepted, though in
  // metres its two decimals make it a little more than 120 feet.
  const CString limitText = DisplayText(kLimitFeet, InMetric(), 2);
  // In metres 120 feet shows as 36.58, which reads back as about 1440.16 inches, above the 1440 of
  // 120 feet.
  const float limit = std::max(kLimitInches, HeightFromText(limitText, InMetric(), false));
  if (std::fabs(height) <= limit) {
    if (std::fabs(height) >= 0.001f) {
      if (m_pEditor != nullptr) m_pEditor->SetPreviewHeight(height);
      EndDialog(IDOK);
      return;
    }
    AfxMessageBox(kIdsHeightZero, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The field takes the limit before the message appears, so pressing OK again accepts it.
  m_height.SetWindowText(limitText);
  AfxMessageBox(kIdsHeightLimit, MB_OK | MB_ICONEXCLAMATION);
}

void CChangeElevationDlg::OnCancel() {
  if (m_pEditor != nullptr) m_pEditor->SetPreviewHeight(0.0f);
  CDialog::OnCancel();
}
