/*
 * Fills the hole list with 1 to 18 when the window opens, shows the shape count, and moves the
 * list selection and the shot path check in and out of public members through data exchange.
 */
#include "editor/dialogs/LayoutShapeExportDlg.h"

#include <string>

#include "platform/mfc/Controls.h"
#include "platform/mfc/DataExchange.h"

namespace {

constexpr UINT kHoleCombo = 1239;
constexpr UINT kCountText = 1240;
constexpr UINT kShotPathCheck = 1252;
constexpr UINT kStrExportCount = 59158;

}  // namespace

CLayoutShapeExportDlg::CLayoutShapeExportDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLayoutShapeExportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_CBIndex(pDX, kHoleCombo, m_nHole);
  DDX_Check(pDX, kShotPathCheck, m_bIncludeShotPath);
}

BOOL CLayoutShapeExportDlg::OnInitDialog() {
  // The base OnInitDialog runs the data exchange that selects entry m_nHole, so the list must be
  // filled before it.
  if (HWND combo = ::GetDlgItem(m_hWnd, kHoleCombo))
    for (int hole = 1; hole <= kHoles; ++hole)
      ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(hole).c_str()));
  m_nHole = 0;
  CDialog::OnInitDialog();
  CString text;
  text.Format(kStrExportCount, m_nShapeCount);
  SetDlgItemText(kCountText, text);
  return TRUE;
}
