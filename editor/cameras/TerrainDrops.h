// What the land-shape and terrain menus remember between opening and their command: the
// item under the right click.
#pragma once

#include "platform/mfc/Geometry.h"

class CEditCamera;
class CTerrain;

// The terrain object under the click of the terrain menu; cleared by the command that uses it.
struct CTerrainContextRecord {
  CPoint ptClick{0, 0};
  CTerrain* pTerrain = nullptr;
  void Clear() { *this = CTerrainContextRecord(); }
};

// The land shape (kind 1) or its control point (kind 2) of the last land-shape menu, and the
// pane that opened it.
struct CShapeContextRecord {
  enum : int { kNone = 0, kShape = 1, kPoint = 2 };
  int nKind = kNone;
  CEditCamera* pCamera = nullptr;
  int nShape = -1;
  int nPoint = 0;
  CPoint ptClick{0, 0};
  void Clear() { *this = CShapeContextRecord(); }
};
