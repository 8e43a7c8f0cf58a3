/*
 * Smooths the live terrain through the land editor on each Apply, with the amount read from the
 * slider at that moment.
 */
#include "model/land/dialogs/CSmoothDlg.h"

#include "model/land/CLandEditor.h"

namespace {
constexpr int kAmountSlider = 1021;
constexpr int kApply = 1029;
}  // namespace

int CSmoothDlg::s_nRememberedAmount = CSmoothDlg::kMinAmount;

BEGIN_MESSAGE_MAP(CSmoothDlg, CDialog)
  ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

CSmoothDlg::CSmoothDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CSmoothDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kAmountSlider, m_slider);
}

BOOL CSmoothDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_slider.SetRange(kMinAmount, kMaxAmount);
  m_slider.SetPos(s_nRememberedAmount);
  return TRUE;
}

void CSmoothDlg::OnApply() {
  m_nAmount = m_slider.GetPos();
  // Stored at Apply, not on closing, so the next dialog starts there even after Cancel.
  s_nRememberedAmount = m_nAmount;
  if (m_pEditor != nullptr) m_pEditor->SmoothArea(m_nAmount);
}
