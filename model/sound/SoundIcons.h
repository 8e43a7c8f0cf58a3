// The icons of sound sources in the plan view. The pictures belong to the program, which
// installs the painter that draws them; without one nothing is drawn.
#pragma once

#include "platform/win32/WinTypes.h"

class CDC;

// Draws icon nIcon (16 pixels square) with its top-left corner at (x, y).
using SoundIconPainter = void (*)(CDC* pDC, UINT nIcon, int x, int y);

// Answers the painter it replaces.
SoundIconPainter SetSoundIconPainter(SoundIconPainter pPainter);
void DrawSoundIcon(CDC* pDC, UINT nIcon, int x, int y);
