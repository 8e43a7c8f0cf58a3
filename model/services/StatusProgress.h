// The status-bar progress indicator as the course model drives it. The editor shows it
// through a display it installs; without one the indicator only keeps its position.
#pragma once

#include "platform/win32/WinTypes.h"

class CStatusProgressDisplay {
 public:
  virtual ~CStatusProgressDisplay() = default;
  virtual void Show(UINT nLabelId, int nLower, int nUpper) = 0;
  virtual void SetPos(int nPos) = 0;
  // Repaints the status bar.
  virtual void Repaint() = 0;
  virtual void Hide() = 0;
};

class CStatusProgress {
 public:
  CStatusProgress(UINT nLabelId, int nLower, int nUpper);
  virtual ~CStatusProgress();
  CStatusProgress(const CStatusProgress&) = delete;
  CStatusProgress& operator=(const CStatusProgress&) = delete;

  // Stores the position, sends it to the control when shown and calls Update.
  void SetPos(int nPos);
  int GetPos() const { return m_nPos; }
  // Repaints the status bar once the position has reached the upper bound.
  void Update();
  BOOL IsShown() const { return m_pDisplay != nullptr ? TRUE : FALSE; }

  int m_nLower;
  int m_nUpper;
  // Set by the terrain actions before each shape.
  int m_nStep = 0;

  // The editor's display for indicators made from now on; null for none.
  static void SetDisplay(CStatusProgressDisplay* pDisplay);

 private:
  int m_nPos;
  CStatusProgressDisplay* m_pDisplay;
};

// The indicator of the course being read, and the one of the running terrain edit.
extern CStatusProgress* g_pLoadProgress;
extern CStatusProgress* g_pTerrainEditProgress;
