/*
 * Puts a label and a progress control on the main frame's status bar and takes them away again.
 * Show builds both and sets the shown flag last, so SetPos and Repaint do nothing before that.
 * Hide, which the destructor also calls, returns to the empty state.
 */
#include "editor/frame/StatusProgress.h"

#include <string>

#include "editor/frame/MainFrm.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"
#include "platform/win32/Resources.h"

CStatusBarProgressDisplay::~CStatusBarProgressDisplay() { Hide(); }

void CStatusBarProgressDisplay::Show(UINT nLabelId, int nLower, int nUpper) {
  // A repeated Show must first free the old control and font, because the same members are created
  // again below.
  Hide();
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->IsStatusBarReady()) return;
  CStatusBar& bar = frame->GetStatusBar();
  std::string text;
  FindStringInResourceChain(nLabelId, &text);
  CString label(text.c_str());
  m_labelFont.CreateFont(8, 0, 0, 0, 300, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, 1, FF_SWISS, "Helv");
  const POINT labelAt{4, 3};
  int labelWidth = StatusBarText(bar, m_labelFont.GetSafeHandle(), label, &labelAt);
  // A label 50 wide puts the control from x = 68 to 269. If creation fails, the font is released
  // and the flag stays false.
  if (!m_control.Create(WS_CHILD | WS_VISIBLE, CRect(labelWidth + 18, 4, labelWidth + 219, 16), &bar, 1)) {
    m_labelFont.DeleteObject();
    return;
  }
  // The full 32-bit range: course files pass 64 KB.
  m_control.SetRange32(nLower, nUpper);
  m_control.SetPos(nLower);
  m_bShown = true;
}

void CStatusBarProgressDisplay::SetPos(int nPos) {
  if (m_bShown) m_control.SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos));
}

void CStatusBarProgressDisplay::Repaint() {
  // At the end the label goes with the bar's next paint.
  if (!m_bShown) return;
  if (CMainFrame* frame = GetMainFrame()) frame->GetStatusBar().InvalidateRect(nullptr, FALSE);
}

void CStatusBarProgressDisplay::Hide() {
  if (m_control.m_hWnd) m_control.DestroyWindow();
  m_labelFont.DeleteObject();
  m_bShown = false;
}
