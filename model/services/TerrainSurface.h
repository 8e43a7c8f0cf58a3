// What the polygon asks of a terrain when it hands outline points to the land editor's
// patches: the triangle under a ground point, its corners and the height there. The course
// terrain implements it.
#pragma once

#include "platform/dx/D3DTypes.h"
#include "base/geometry/TerrainVertex.h"
#include "platform/win32/WinTypes.h"

class CTerrain;

class CTerrainSurface {
 public:
  // FindTriangle's answer when no triangle lies under the point.
  static constexpr DWORD kNoTriangle = 0xFFFFFFFFu;

  virtual ~CTerrainSurface() = default;
  // Index of the triangle under (x, z), or kNoTriangle.
  virtual DWORD FindTriangle(float x, float z) = 0;
  // The three corner records of the triangle under the point; false, outputs untouched, when
  // there is none.
  virtual BOOL GetTriangleCorners(const D3DVECTOR& point, TerrainVertex* pA, TerrainVertex* pB,
                                  TerrainVertex* pC) = 0;
  // Ground height at (x, z), or -1.0; y is carried along unused.
  virtual float GetElevation(float x, float y, float z, BOOL bWithChildren, CTerrain** ppAnswering) = 0;
};
