// Shared helpers of the polygon tests: building polygons from coordinate lists and an exact
// even-odd reference.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "model/shapes/CPoly.h"

using XZ = std::pair<double, double>;
using Outline = std::vector<XZ>;

// The defaults are the same five values, in the same order, that the query tests pass to the CPoly
// constructor.
struct PolyFlags {
  BOOL owns = TRUE;
  BOOL crossing = FALSE;
  BOOL boundaryInside = TRUE;
  BOOL collinear = FALSE;
  BOOL grid = TRUE;
};

// Adds every point (refusals are the caller's to check through the answer).
inline bool AddAll(CPoly& poly, const Outline& points) {
  bool all = true;
  for (const auto& [x, z] : points) {
    // AddPoint stands before the && so that it runs for every point, even after one has been
    // refused.
    all = poly.AddPoint(D3DVECTOR(static_cast<float>(x), 0.0f, static_cast<float>(z))) && all;
  }
  return all;
}

// Drops the answers of both AddAll and Close, so a test that depends on a closed outline has to
// assert IsClosed itself.
inline void FillClosed(CPoly& poly, const Outline& points, BOOL thin = FALSE) {
  AddAll(poly, points);
  poly.Close(thin);
}

inline Outline PolyOutline(const CPoly& poly) {
  Outline out;
  for (int k = 0; k < poly.GetPointCount(); ++k) out.emplace_back(poly.GetPoint(k)->x, poly.GetPoint(k)->z);
  return out;
}

// Runs counter-clockwise with x right and z up, provided x0 < x1 and z0 < z1.
inline Outline Rect(double x0, double z0, double x1, double z1) {
  return {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
}

// Counts the edges crossed by a ray towards positive x. For a square from 0 to 100, (0,50) counts
// as inside and (100,50) as outside.
inline bool EvenOddInside(const Outline& poly, double px, double pz) {
  bool inside = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const auto [xi, zi] = poly[i];
    const auto [xj, zj] = poly[j];
    // Comparing one end strictly counts a shared vertex once and skips level edges, which would
    // divide by zero below.
    if ((zi > pz) != (zj > pz)) {
      const double x = xj + (pz - zj) * (xi - xj) / (zi - zj);
      if (px < x) inside = !inside;
    }
  }
  return inside;
}

inline double DistanceXZExact(double x, double z, XZ a) {
  return std::hypot(x - a.first, z - a.second);
}

inline double DistanceToSegment(double px, double pz, XZ a, XZ b) {
  const double ex = b.first - a.first;
  const double ez = b.second - a.second;
  const double len2 = ex * ex + ez * ez;
  // An edge of zero length is treated as the point a.
  double t = len2 > 0 ? ((px - a.first) * ex + (pz - a.second) * ez) / len2 : 0.0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double dx = a.first + t * ex - px;
  const double dz = a.second + t * ez - pz;
  return std::sqrt(dx * dx + dz * dz);
}

inline double DistanceToOutlineExact(const Outline& poly, double px, double pz) {
  // An empty outline returns this start value.
  double best = 1e300;
  for (size_t i = 0; i < poly.size(); ++i) {
    best = std::min(best, DistanceToSegment(px, pz, poly[i], poly[(i + 1) % poly.size()]));
  }
  return best;
}
