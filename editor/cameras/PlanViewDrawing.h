// What the plan view's hole drawing decides, apart from the pane: which tees are drawn, where
// a hole's number goes, and the pin flag, which the New Course Wizard's view draws too.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "platform/mfc/Geometry.h"

class CCoursePositionInfo;
class CDC;

// A tee is drawn only when none of its coordinates is 0 or exactly -1: those mark a tee that is
// not placed, whichever coordinate carries it.
bool IsTeeDrawn(const D3DVECTOR& tee);

// The point a hole's number is written at: the middle shot-path point, or with fewer than two
// the midpoint between the first shot-path point and the first pin. False when the hole has
// neither a shot-path point nor a pin to place it by.
bool HoleLabelPoint(const CCoursePositionInfo& info, short nHole, D3DVECTOR& out);

// A pin's flag with its staff at the point, in the DC's pen and brush.
void DrawPinFlag(CDC* dc, CPoint at);
