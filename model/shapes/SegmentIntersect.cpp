#include "model/shapes/SegmentIntersect.h"

#include <cmath>

namespace {

// Whether [a1, a2] and [b1, b2] (each in either order) overlap, allowing a gap of fTolerance.
bool RangesMeet(double a1, double a2, double b1, double b2, double fTolerance) {
  const double aLow = a1 < a2 ? a1 : a2;
  const double aHigh = a1 < a2 ? a2 : a1;
  const double bLow = b1 < b2 ? b1 : b2;
  const double bHigh = b1 < b2 ? b2 : b1;
  return aHigh + fTolerance >= bLow && bHigh + fTolerance >= aLow;
}

// Whether the numerator lies within 0..denominator (either sign), allowing fTolerance.
bool ParameterInRange(double numerator, double denominator, double fTolerance) {
  if (denominator > 0.0) return numerator >= -fTolerance && numerator <= denominator + fTolerance;
  return numerator <= fTolerance && numerator >= denominator - fTolerance;
}

}  // namespace

bool IntersectSegmentsXZ(const SegmentXZ& a, const SegmentXZ& b, float fBoxTolerance, float fParamTolerance,
                         float* pX, float* pZ) {
  if (!RangesMeet(a.x1, a.x2, b.x1, b.x2, fBoxTolerance) || !RangesMeet(a.z1, a.z2, b.z1, b.z2, fBoxTolerance)) {
    return false;
  }
  const double ax = double(a.x2) - a.x1;
  const double az = double(a.z2) - a.z1;
  const double bx = double(b.x1) - b.x2;
  const double bz = double(b.z1) - b.z2;
  const double cx = double(a.x1) - b.x1;
  const double cz = double(a.z1) - b.z1;
  const double denominator = az * bx - ax * bz;
  if (std::fabs(denominator) < fParamTolerance) return false;
  const double alpha = bz * cx - bx * cz;
  if (!ParameterInRange(alpha, denominator, fParamTolerance)) return false;
  const double beta = ax * cz - az * cx;
  if (!ParameterInRange(beta, denominator, fParamTolerance)) return false;
  // The exact crossing: the half-denominator of the integer form would round the result,
  // which on floats only moves it off both lines.
  *pX = static_cast<float>(a.x1 + alpha * ax / denominator);
  *pZ = static_cast<float>(a.z1 + alpha * az / denominator);
  return true;
}
