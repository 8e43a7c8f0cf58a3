// Small numeric rules that the polygon's building, grid and queries share.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/geometry/CFloatRect.h"

// Octagonal approximation of the length of a step (dx, dz): cheaper than a square root and
// within about 8 % of it.
inline float ApproxLengthXZ(float dx, float dz) {
  const float ax = std::fabs(dx);
  const float az = std::fabs(dz);
  return ax > az ? ax + 0.342f * az : az + 0.342f * ax;
}

// 1 / approximate length of an edge; 0 for an edge of no length, which would otherwise put an
// infinity into the factors (and into the file).
inline float EdgeFactor(float dx, float dz) {
  const float length = ApproxLengthXZ(dx, dz);
  return length > 0.0f ? 1.0f / length : 0.0f;
}

// A cell index from a float, truncated toward zero (or floored), kept within a range that any
// grid comparison survives, so that far-away, infinite or undefined coordinates never turn into
// undefined integer conversions.
constexpr float kCellIndexLimit = 1.0e6f;

inline int CellIndexTrunc(float v) {
  if (!(v > -kCellIndexLimit)) return -static_cast<int>(kCellIndexLimit);
  if (!(v < kCellIndexLimit)) return static_cast<int>(kCellIndexLimit);
  return static_cast<int>(v);
}

inline int CellIndexFloor(float v) {
  if (!(v > -kCellIndexLimit)) return -static_cast<int>(kCellIndexLimit);
  if (!(v < kCellIndexLimit)) return static_cast<int>(kCellIndexLimit);
  return static_cast<int>(std::floor(v));
}

// The smaller and the larger z of a rectangle, whatever the order of its fields.
inline float RectMinZ(const CFloatRect& r) { return std::min(r.GetZMin(), r.GetZMax()); }
inline float RectMaxZ(const CFloatRect& r) { return std::max(r.GetZMin(), r.GetZMax()); }
