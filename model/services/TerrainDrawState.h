// What the pane about to draw the terrain tree sets for it: which visibility test applies
// and whether one texture stands in for every terrain's own.
#pragma once

#include "platform/win32/WinTypes.h"

// Set for the plan-like panes, whose view polygon is in ground coordinates; clear for the
// perspective pane, whose view polygon is in the viewer's space.
extern bool g_bTerrainTopView;
// When not null, every terrain is drawn with this texture instead of its own.
extern BYTE* g_pTerrainOverrideTexture;
