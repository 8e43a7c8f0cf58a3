/*
 * Passes label, range and position on to the display that was installed when the indicator was
 * constructed. The constructor shows it and the destructor hides it, so a later SetDisplay affects
 * new indicators only.
 */
#include "model/services/StatusProgress.h"

CStatusProgress* g_pLoadProgress = nullptr;
CStatusProgress* g_pTerrainEditProgress = nullptr;

namespace {
CStatusProgressDisplay* g_pDisplay = nullptr;
}

void CStatusProgress::SetDisplay(CStatusProgressDisplay* pDisplay) { g_pDisplay = pDisplay; }

CStatusProgress::CStatusProgress(UINT nLabelId, int nLower, int nUpper)
    : m_nLower(nLower), m_nUpper(nUpper), m_nPos(nLower), m_pDisplay(g_pDisplay) {
  if (m_pDisplay != nullptr) {
    m_pDisplay->Show(nLabelId, nLower, nUpper);
  }
}

CStatusProgress::~CStatusProgress() {
  if (m_pDisplay != nullptr) {
    m_pDisplay->Hide();
  }
}

void CStatusProgress::SetPos(int nPos) {
  if (m_pDisplay != nullptr) {
    m_pDisplay->SetPos(nPos);
  }
  // Update compares m_nPos with the upper bound, so it must be stored first.
  m_nPos = nPos;
  Update();
}

void CStatusProgress::Update() {
  if (m_pDisplay != nullptr && m_nPos >= m_nUpper) {
    m_pDisplay->Repaint();
  }
}
