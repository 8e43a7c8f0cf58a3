/*
 * Collects the choices for a mesh reduction without running it. OnInitDialog fills the controls
 * from the shared g_optimizeDetailSettings, and scrolling leads to ShowEstimate, which turns the
 * detail level into a percentage and moves that figure over the thumb. OnOK first asks about
 * saving and only then writes the settings back, so backing out at any point keeps the earlier
 * choices.
 */
#include "editor/dialogs/OptimizeDetailDlg.h"

#include <algorithm>

#include "language/Language.h"
#include "model/reduction/ReduceMesh.h"
#include "model/reduction/TerrainReduction.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/Controls.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kIncludeChildrenCheck = 1169;
constexpr UINT kDetailSlider = 1170;
constexpr UINT kEstimateText = 1171;
constexpr UINT kBreaklineSlider = 1173;
constexpr UINT kStrSaveFirst = 59096;

int SliderPos(HWND slider) { return static_cast<int>(::SendMessage(slider, TBM_GETPOS, 0, 0)); }

}  // namespace

BEGIN_MESSAGE_MAP(COptimizeDetailDlg, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

COptimizeDetailDlg::COptimizeDetailDlg(CWnd* pParent, CReduceMesh* pMesh) : CDialog(IDD, pParent), m_pMesh(pMesh) {}

// Gives the share of the mesh's list that CountInClasses reports for the level. An empty list
// gives 0 instead of a division by zero, and the fraction is cut off: 2 of 3 gives 66.
int COptimizeDetailDlg::EstimatePercent(const CReduceMesh& mesh, int nLevel) {
  const int listed = mesh.GetLists().GetCount();
  if (listed <= 0) return 0;
  return static_cast<int>(static_cast<double>(mesh.CountInClasses(nLevel)) * 100.0 / listed);
}

BOOL COptimizeDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const OptimizeDetailSettings& settings = g_optimizeDetailSettings;
  // A stored level outside the slider's range is pulled in, so that thumb and estimate start from
  // the same level. The casts give std::clamp a single type.
  const int level = std::clamp(settings.nDetailLevel, static_cast<int>(kLowestLevel), static_cast<int>(kHighestLevel));
  HWND detail = ::GetDlgItem(m_hWnd, kDetailSlider);
  ::SendMessage(detail, TBM_SETRANGEMIN, FALSE, kLowestLevel);
  ::SendMessage(detail, TBM_SETRANGEMAX, FALSE, kHighestLevel);
  ::SendMessage(detail, TBM_SETPOS, TRUE, level);
  HWND breaklines = ::GetDlgItem(m_hWnd, kBreaklineSlider);
  ::SendMessage(breaklines, TBM_SETRANGEMIN, FALSE, 0);
  ::SendMessage(breaklines, TBM_SETRANGEMAX, FALSE, kBreaklineRange);
  // The breakline amount starts afresh each time; the level and the box keep the last choice.
  ::SendMessage(breaklines, TBM_SETPOS, TRUE, kBreaklineStart);
  ::CheckDlgButton(m_hWnd, kIncludeChildrenCheck, settings.bIncludeChildren ? BST_CHECKED : BST_UNCHECKED);
  // Setting a slider's position by message sends no scroll notification, so the first estimate has
  // to be shown here.
  ShowEstimate(level);
  return TRUE;
}

void COptimizeDetailDlg::ShowEstimate(int nLevel) {
  const int percent = m_pMesh != nullptr ? EstimatePercent(*m_pMesh, nLevel) : 0;
  CString text;
  text.Format("%d%c", percent, '%');
  SetDlgItemText(kEstimateText, text);
  // The figure rides over the slider's thumb, at its own height and size.
  HWND label = ::GetDlgItem(m_hWnd, kEstimateText);
  HWND slider = ::GetDlgItem(m_hWnd, kDetailSlider);
  // The text is already set by now; only the placing is skipped.
  if (label == nullptr || slider == nullptr) return;
  RECT labelRect, sliderRect;
  ::GetWindowRect(label, &labelRect);
  ::GetWindowRect(slider, &sliderRect);
  // Window rectangles come in screen coordinates, but a child window is placed in its parent's
  // client coordinates.
  POINT labelTopLeft{labelRect.left, labelRect.top};
  POINT sliderTopLeft{sliderRect.left, sliderRect.top};
  ::ScreenToClient(m_hWnd, &labelTopLeft);
  ::ScreenToClient(m_hWnd, &sliderTopLeft);
  const int sliderWidth = sliderRect.right - sliderRect.left;
  const int labelWidth = labelRect.right - labelRect.left;
  // Multiplying before dividing keeps the integer result from collapsing to 0. The lowest level
  // maps to the slider's left edge, the highest to its right edge, and a level halfway between to
  // its middle.
  const int thumbCentre = sliderTopLeft.x + sliderWidth * (nLevel - kLowestLevel) / (kHighestLevel - kLowestLevel);
  ::SetWindowPos(label, HWND_TOP, thumbCentre - labelWidth / 2, labelTopLeft.y, 0, 0, SWP_NOSIZE);
  ::InvalidateRect(label, nullptr, TRUE);
}

void COptimizeDetailDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Either slider may have moved; the estimate follows the detail slider alone.
  const int level = SliderPos(::GetDlgItem(m_hWnd, kDetailSlider));
  ShowEstimate(std::clamp(level, static_cast<int>(kLowestLevel), static_cast<int>(kHighestLevel)));
  CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void COptimizeDetailDlg::OnOK() {
  CString question;
  switch (AfxMessageBox(GetString(kStrSaveFirst, question), MB_YESNOCANCEL)) {
    case IDYES:
      // The reduction cannot be undone: without the saved copy the user asked for, it does
      // not start (the save has said why it failed) and the dialog stays.
      if (m_pDocument != nullptr && !m_pDocument->DoFileSave()) return;
      break;
    case IDNO:
      break;
    default:
      return;  // the dialog stays with its values
  }
  // The sliders are read only now, after the question, so Cancel or a failed save leaves the
  // settings untouched.
  g_optimizeDetailSettings.nDetailLevel = SliderPos(::GetDlgItem(m_hWnd, kDetailSlider));
  // The slider counts hundredths, so position 25 is stored as 0.25.
  g_optimizeDetailSettings.fBreaklineAmount = static_cast<float>(SliderPos(::GetDlgItem(m_hWnd, kBreaklineSlider))) * 0.01f;
  g_optimizeDetailSettings.bIncludeChildren = ::IsDlgButtonChecked(m_hWnd, kIncludeChildrenCheck) == BST_CHECKED;
  EndDialog(IDOK);
}
