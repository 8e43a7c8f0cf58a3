/*
 * Stores a ground rectangle as four floats and answers questions of containment, overlap and size.
 * Bounds are typically gathered by SetEmpty followed by one Extend per point. The queries read
 * through getters that order each pair of stored values, so swapped corners still work, whereas
 * Extend compares with the raw fields. Emptiness is not a flag but a pair of extreme values that
 * IsEmpty recognises.
 */
#include "base/geometry/CFloatRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/geometry/GeometryHelpers.h"

namespace {

constexpr float kEmptyMin = 1e10f;
constexpr float kEmptyMax = -1e10f;
constexpr float kTolerance = 0.01f;

// Truncation toward zero, kept inside the integer range (the empty sentinels lie outside).
LONG TruncateToLong(float v) {
  // Only NaN differs from itself; it has to be caught here because converting it to an integer is
  // undefined.
  if (!(v == v)) {
    return 0;
  }
  // This is the largest float below 2^31, where neighbouring floats lie 128 apart, so no value
  // that reaches the cast can overflow it.
  if (v >= 2147483520.0f) {
    return std::numeric_limits<LONG>::max();
  }
  if (v <= -2147483648.0f) {
    return std::numeric_limits<LONG>::min();
  }
  return static_cast<LONG>(v);
}

}  // namespace

CFloatRect::CFloatRect(float xMin, float zMax, float xMax, float zMin)
    : m_fXMin(xMin), m_fZMax(zMax), m_fXMax(xMax), m_fZMin(zMin), m_rcInt{0, 0, 0, 0} {}

// Only z is put in order; left and right are stored as given, and the x getters order them on
// reading.
CFloatRect::CFloatRect(int left, int top, int right, int bottom)
    : m_fXMin(static_cast<float>(left)),
      m_fZMax(static_cast<float>(std::max(top, bottom))),
      m_fXMax(static_cast<float>(right)),
      m_fZMin(static_cast<float>(std::min(top, bottom))),
      m_rcInt{0, 0, 0, 0} {}

float CFloatRect::GetMaxX() const {
  return std::max(m_fXMin, m_fXMax);
}

float CFloatRect::GetMinX() const {
  return std::min(m_fXMin, m_fXMax);
}

float CFloatRect::GetMaxZ() const {
  return std::max(GetZMin(), GetZMax());
}

float CFloatRect::GetMinZ() const {
  return std::min(GetZMin(), GetZMax());
}

bool CFloatRect::IsEmpty() const {
  // The sentinels look swapped because the getters reorder them: after SetEmpty the larger x is
  // +1e10, which is kEmptyMin. Exact comparison works since the values are assigned, never
  // computed.
  return GetMaxX() == kEmptyMin || GetMinX() == kEmptyMax || GetMaxZ() == kEmptyMin ||
         GetMinZ() == kEmptyMax;
}

bool CFloatRect::Contains(D3DVECTOR point) const {
  if (IsEmpty()) {
    return false;
  }
  return GetMinX() <= point.x && point.x <= GetMaxX() && GetMinZ() <= point.z && point.z <= GetMaxZ();
}

bool CFloatRect::IsDegenerate() const {
  // An empty rectangle counts as degenerate too, its width and depth being 0.
  return GetWidth() < kTolerance || GetDepth() < kTolerance;
}

float CFloatRect::GetWidth() const {
  return IsEmpty() ? 0.0f : GetMaxX() - GetMinX();
}

float CFloatRect::GetDepth() const {
  return IsEmpty() ? 0.0f : GetMaxZ() - GetMinZ();
}

float CFloatRect::GetMaxExtent() const {
  return std::max(GetWidth(), GetDepth());
}

float CFloatRect::GetMinExtent() const {
  return std::min(GetWidth(), GetDepth());
}

void CFloatRect::GetCenter(float* x, float* z) const {
  *x = GetMinX() + GetWidth() / 2;
  *z = GetMinZ() + GetDepth() / 2;
}

bool CFloatRect::Intersects(const CFloatRect& other) const {
  const float minX = GetMinX();
  const float maxX = GetMaxX();
  const float minZ = GetMinZ();
  const float maxZ = GetMaxZ();
  // A gap below the tolerance still counts as touching: with maxX at 10, another rectangle
  // starting at 10.005 passes these tests, while one starting at 10.02 is rejected.
  if (other.GetMaxX() < minX && minX - other.GetMaxX() >= kTolerance) {
    return false;
  }
  if (other.GetMinX() > maxX && other.GetMinX() - maxX >= kTolerance) {
    return false;
  }
  if (other.GetMaxZ() < minZ && minZ - other.GetMaxZ() >= kTolerance) {
    return false;
  }
  if (other.GetMinZ() > maxZ && other.GetMinZ() - maxZ >= kTolerance) {
    return false;
  }
  return true;
}

bool CFloatRect::IntersectsSegment(float x1, float z1, float x2, float z2) const {
  const float minX = GetMinX();
  const float maxX = GetMaxX();
  const float minZ = GetMinZ();
  const float maxZ = GetMaxZ();
  // Bottom, right, top, left.
  const float edges[4][4] = {
      {minX, minZ, maxX, minZ},
      {maxX, minZ, maxX, maxZ},
      {maxX, maxZ, minX, maxZ},
      {minX, maxZ, minX, minZ},
  };
  for (const auto& e : edges) {
    if (SegmentsIntersect(x1, z1, x2, z2, e[0], e[1], e[2], e[3], kTolerance)) {
      return true;
    }
  }
  // A segment wholly inside crosses no edge, so the loop misses it; it is found by both end points
  // lying within the bounds.
  auto outside = [&](float x, float z) {
    return minX - x >= kTolerance || x - maxX >= kTolerance || minZ - z >= kTolerance ||
           z - maxZ >= kTolerance;
  };
  return !outside(x1, z1) && !outside(x2, z2);
}

CRect CFloatRect::GetCRect() {
  m_rcInt.left = TruncateToLong(GetMinX());
  m_rcInt.top = TruncateToLong(GetMinZ());
  // Win32 rectangles exclude their right and bottom edges, hence the added 1: x from 2.3 to 7.8
  // gives left 2 and right 8.
  m_rcInt.right = TruncateToLong(GetMaxX() + 1.0f);
  m_rcInt.bottom = TruncateToLong(GetMaxZ() + 1.0f);
  return CRect(m_rcInt);
}

void CFloatRect::SetEmpty() {
  m_fXMin = kEmptyMin;
  m_fZMin = kEmptyMin;
  m_fXMax = kEmptyMax;
  m_fZMax = kEmptyMax;
}

void CFloatRect::Extend(float x, float z) {
  if (x < m_fXMin) {
    m_fXMin = x;
  }
  // Not an else branch: the first point added to an empty rectangle must replace both bounds, so
  // that x = 5 gives 5 to 5.
  if (x > m_fXMax) {
    m_fXMax = x;
  }
  if (z < m_fZMin) {
    m_fZMin = z;
  }
  if (z > m_fZMax) {
    m_fZMax = z;
  }
}

void CFloatRect::Extend(const CFloatRect& other) {
  // The empty sentinels as corners would spread this rectangle over everything.
  if (other.IsEmpty()) {
    return;
  }
  Extend(other.m_fXMin, other.GetZMax());
  Extend(other.m_fXMax, other.GetZMin());
}
