/*
 * Runs a slider that reports a point count through a callback, and a form that checks a grid's
 * spacing and unit. In the first, the start value and each scroll go through Show, which updates
 * the text and then calls the callback. ClampGridSpacing applies the form's limits to values that
 * did not come through it.
 */
#include "editor/dialogs/PlanViewDialogs.h"

#include <algorithm>
#include <string>

#include "language/Language.h"
#include "platform/mfc/Controls.h"

namespace {

constexpr UINT kSlider = 1163;
constexpr UINT kThresholdText = 1164;
constexpr UINT kDistanceEdit = 1167;
constexpr UINT kFeetRadio = 1168;
constexpr UINT kYardsRadio = 1169;
constexpr UINT kMetresLabel = 1191;

}  // namespace

BEGIN_MESSAGE_MAP(CPointCountDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CPointCountDlg::CPointCountDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPointCountDlg::Show(int threshold) {
  SetDlgItemText(kThresholdText, std::to_string(threshold).c_str());
  if (m_showPointCountObjects) m_showPointCountObjects(threshold);
}

BOOL CPointCountDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range goes in before the position, because a trackbar cuts a position to its current
  // range.
  if (HWND slider = ::GetDlgItem(m_hWnd, kSlider)) {
    ::SendMessage(slider, TBM_SETRANGEMIN, FALSE, kLowest);
    ::SendMessage(slider, TBM_SETRANGEMAX, FALSE, kHighest);
    ::SendMessage(slider, TBM_SETPOS, TRUE, kStart);
  }
  ::ShowWindow(::GetDlgItem(m_hWnd, kThresholdText), SW_SHOW);
  // Setting the position by message sends no WM_HSCROLL, so the first value is shown by hand.
  Show(kStart);
  return TRUE;
}

void CPointCountDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Asks the slider itself, since nPos carries a position only for the thumb codes.
  const int position = static_cast<int>(::SendMessage(::GetDlgItem(m_hWnd, kSlider), TBM_GETPOS, 0, 0));
  Show(std::clamp(position, static_cast<int>(kLowest), static_cast<int>(kHighest)));
  CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

CGridSettingsDlg::CGridSettingsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CGridSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kDistanceEdit, m_nDistance);
  // Must directly follow its DDX_Text: a failed check puts the focus on the control exchanged
  // last.
  DDV_MinMaxInt(pDX, m_nDistance, kSmallestSpacing, kLargestSpacing);
  DDX_Radio(pDX, kFeetRadio, m_nUnit);
}

BOOL CGridSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Metric grids are in metres only: the unit choice gives way to the word.
  const bool metric = InMetric();
  ::ShowWindow(::GetDlgItem(m_hWnd, kFeetRadio), metric ? SW_HIDE : SW_SHOW);
  ::ShowWindow(::GetDlgItem(m_hWnd, kYardsRadio), metric ? SW_HIDE : SW_SHOW);
  ::ShowWindow(::GetDlgItem(m_hWnd, kMetresLabel), metric ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// For example 0 becomes 1 and 250000 becomes 100000.
int ClampGridSpacing(int distance) {
  return std::clamp(distance, static_cast<int>(CGridSettingsDlg::kSmallestSpacing),
                    static_cast<int>(CGridSettingsDlg::kLargestSpacing));
}
