/*
 * Finds the crossing of two lines from slope and intercept, then classifies the point. A vertical
 * line has no finite slope, so it is marked with kVertical and solved by a formula of its own. The
 * point is stored before the span tests, which lets a caller read it even when those tests return
 * kNoIntersection.
 */
#include "base/utils/IntersectLine.h"

#include <cmath>

namespace {

constexpr double kTolerance = 0.001;
constexpr double kVertical = 1e300;

bool Near(double a, double b) {
  return std::fabs(a - b) <= kTolerance;
}

// Outside the span of [a, b] on one axis, unless within the tolerance of an end.
bool Outside(double value, double a, double b) {
  if (Near(value, a) || Near(value, b)) {
    return false;
  }
  return (value - a) * (value - b) > 0;
}

}  // namespace

IntersectFlag IntersectLine(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4, double& x, double& y) {
  const bool vertical1 = std::fabs(x1 - x2) < kTolerance;
  const bool vertical2 = std::fabs(x3 - x4) < kTolerance;
  const double m1 = vertical1 ? kVertical : (y1 - y2) / (x1 - x2);
  const double m2 = vertical2 ? kVertical : (y3 - y4) / (x3 - x4);
  // Two vertical lines both carry kVertical and differ by 0, so they return here with x and y
  // untouched; the divisions below rely on that.
  if (std::fabs(m1 - m2) < kTolerance) {
    return kNoIntersection;
  }
  const double b1 = vertical1 ? 0 : y1 - m1 * x1;
  const double b2 = vertical2 ? 0 : y3 - m2 * x3;

  double cx;
  double cy;
  if (vertical1) {
    cx = x1;
    cy = y4 - (x4 - x1) * (y4 - y3) / (x4 - x3);
  } else if (vertical2) {
    cx = x3;
    cy = y2 - (y2 - y1) * (x2 - x3) / (x2 - x1);
  } else {
    // For (0,0)-(2,2) against (0,2)-(2,0) the slopes are 1 and −1 and the intercepts 0 and 2, so
    // cx = −2 / −2 = 1.
    cx = (b1 - b2) / (m2 - m1);
    cy = std::fabs(m1) < kTolerance ? y2 : m1 * cx + b1;
  }
  x = cx;
  y = cy;

  if (Outside(cx, x1, x2) || Outside(cy, y1, y2) || Outside(cx, x3, x4) || Outside(cy, y3, y4)) {
    return kNoIntersection;
  }
  // An end shared by both segments is reported as segment 1's, because its ends are tested first.
  if (Near(cx, x1) && Near(cy, y1)) {
    return kIntersectFirst1;
  }
  if (Near(cx, x2) && Near(cy, y2)) {
    return kIntersectSecond1;
  }
  if (Near(cx, x3) && Near(cy, y3)) {
    return kIntersectFirst2;
  }
  if (Near(cx, x4) && Near(cy, y4)) {
    return kIntersectSecond2;
  }
  return kIntersectInside;
}
