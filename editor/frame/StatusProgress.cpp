#include "frame/StatusProgress.h"

#include <string>

#include "frame/MainFrm.h"
#include "mfc/CDC.h"
#include "mfc/CString.h"
#include "win32/Resources.h"

CStatusProgress* g_pLoadProgress = nullptr;
CStatusProgress* g_pTerrainProgress = nullptr;

CStatusProgress::CStatusProgress(UINT labelStringId, std::uint32_t lower, std::uint32_t upper) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->IsStatusBarReady()) return;
  CStatusBar& bar = frame->GetStatusBar();
  std::string text;
  FindStringInResourceChain(labelStringId, &text);
  CString label(text.c_str());
  m_labelFont.CreateFont(8, 0, 0, 0, 300, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, 1, FF_SWISS, "Helv");
  int labelWidth = 0;
  HWND owner = bar.m_hWnd;
  HDC dc = ::GetDC(owner);
  if (!dc) {
    owner = nullptr;  // a bar without a drawing surface of its own: measure on the screen's
    dc = ::GetDC(nullptr);
  }
  if (dc) {
    HGDIOBJ old = ::SelectObject(dc, m_labelFont.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    if (owner) ::TextOut(dc, 4, 3, label, label.GetLength());
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, label, label.GetLength(), &size);
    labelWidth = size.cx;
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(owner, dc);
  }
  if (!Create(WS_CHILD | WS_VISIBLE, CRect(labelWidth + 18, 4, labelWidth + 219, 16), &bar, 1)) return;
  // The full 32-bit range: course files pass 64 KB.
  SetRange32(static_cast<int>(lower), static_cast<int>(upper));
  CProgressCtrl::SetPos(static_cast<int>(lower));
  m_nPosition = lower;
  m_nStepSize = 0;
  m_nUpper = upper;
  m_bShown = true;
}

CStatusProgress::~CStatusProgress() {
  m_labelFont.DeleteObject();
  if (m_hWnd) DestroyWindow();
}

void CStatusProgress::SetPos(std::uint32_t position) {
  if (m_bShown) SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
  m_nPosition = position;
  Update();
}

void CStatusProgress::Update() {
  // At the end the label goes with the bar's next paint.
  if (m_bShown && m_nPosition >= m_nUpper) {
    if (CMainFrame* frame = GetMainFrame()) frame->GetStatusBar().InvalidateRect(nullptr, FALSE);
  }
}
