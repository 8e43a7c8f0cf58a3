/*
 * Forwards each icon to one process-wide painter; a call with no painter or no device context does
 * nothing.
 */
#include "model/sound/SoundIcons.h"

namespace {
SoundIconPainter g_pPainter = nullptr;
}

SoundIconPainter SetSoundIconPainter(SoundIconPainter pPainter) {
  const SoundIconPainter pPrevious = g_pPainter;
  g_pPainter = pPainter;
  return pPrevious;
}

void DrawSoundIcon(CDC* pDC, UINT nIcon, int x, int y) {
  if (g_pPainter != nullptr && pDC != nullptr) g_pPainter(pDC, nIcon, x, y);
}
