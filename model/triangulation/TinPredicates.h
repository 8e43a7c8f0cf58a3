#pragma once
// Orientation and in-circle tests whose sign is always exact: a floating-point filter answers
// the clear cases and expansion arithmetic settles the rest, so degenerate and cocircular
// inputs can never produce inverted or overlapping triangles. The filters are inline: they
// answer nearly every test, and a call would cost as much as the arithmetic.

#include <cmath>

namespace tinpredicates {
constexpr double kEpsilon = 1.1102230246251565e-16;  // 2^-53
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kInCircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;
}  // namespace tinpredicates

// The exact answers behind the filters.
double TinOrientSlow(double ax, double ay, double bx, double by, double cx, double cy);
double TinInCircleSlow(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                       double dy);

// > 0 when c lies left of the directed line a->b, < 0 right of it, 0 on it.
inline double TinOrient(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  const double bound = tinpredicates::kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return TinOrientSlow(ax, ay, bx, by, cx, cy);
}

// > 0 when d lies strictly inside the circle through a, b, c (counterclockwise), < 0 outside,
// 0 on the circle.
inline double TinInCircle(double ax, double ay, double bx, double by, double cx, double cy,
                          double dx, double dy) {
  const double adx = ax - dx, ady = ay - dy;
  const double bdx = bx - dx, bdy = by - dy;
  const double cdx = cx - dx, cdy = cy - dy;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det =
      alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = tinpredicates::kInCircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return TinInCircleSlow(ax, ay, bx, by, cx, cy, dx, dy);
}
