#pragma once
// Progress of a long operation in the main frame's status bar: a label at the bar's left
// edge and a progress control beside it. Invisible and harmless when the status bar is not
// ready yet (during start-up).

#include <cstdint>

#include "mfc/Controls.h"
#include "mfc/GdiObjects.h"

class CStatusProgress : public CProgressCtrl {
 public:
  CStatusProgress(UINT labelStringId, std::uint32_t lower, std::uint32_t upper);
  ~CStatusProgress() override;

  void SetPos(std::uint32_t position);
  void Update();

  bool IsShown() const { return m_bShown; }
  std::uint32_t GetPosition() const { return m_nPosition; }
  std::uint32_t GetUpper() const { return m_nUpper; }

  // Terrain operations sharing one indicator over several stages keep a stage's share here.
  std::int16_t m_nStepSize = 0;

 private:
  std::uint32_t m_nPosition = 0;
  CFont m_labelFont;
  std::uint32_t m_nUpper = 0;
  bool m_bShown = false;
};

extern CStatusProgress* g_pLoadProgress;
extern CStatusProgress* g_pTerrainProgress;
