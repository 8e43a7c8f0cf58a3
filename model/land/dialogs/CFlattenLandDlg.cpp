/*
 * Offers the flattening methods as one radio group and, on OK only, keeps the choice as the next
 * dialog's starting point.
 */
#include "model/land/dialogs/CFlattenLandDlg.h"

int CFlattenLandDlg::s_nLastMethod = CFlattenLandDlg::kAlongContour;

CFlattenLandDlg::CFlattenLandDlg(CWnd* pParent) : CDialog(IDD, pParent), m_nMethod(s_nLastMethod) {}

void CFlattenLandDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, 1137, m_nMethod);
}

void CFlattenLandDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  s_nLastMethod = m_nMethod;
  EndDialog(IDOK);
}
