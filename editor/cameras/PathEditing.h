// The plan view's state for editing paths and streams: the path (or control point) under the
// last right click, which the PathPopup and PathHandlePopup commands work on.
#pragma once

#include "platform/mfc/Geometry.h"

class CPathShape;
class CPathShapeArray;
class CTerrain;

struct CPathContext {
  enum : int { kNone = 0, kPath = 1, kPoint = 2 };
  int nKind = kNone;
  int nPath = 0;
  int nPoint = 0;
  CPoint click{0, 0};

  void Clear() { *this = CPathContext(); }
};

// The width of a path in plan-view pixels, for a pane of that height and a camera that far
// above the ground; 0 when the camera is at or below the ground, where no width can be seen.
float PathPixelWidth(float fWidthInches, int nPaneHeight, float fCameraAboveGround);

// The width the Path Properties dialog shows, in its unit: whole inches, or whole centimetres
// when metric.
int PathWidthInDialogUnits(float fWidthInches, bool bMetric);
