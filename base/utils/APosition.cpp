/*
 * Implements the arithmetic, comparison and angle methods of a three-component position. The
 * compound operators work component by component in place and return the object, so they can be
 * chained. Headings and elevations both come from the global Angle180 helper, with the sign turned
 * for headings, while turning and tilting compute the new components from the old ones before
 * storing them.
 */
#include "base/utils/APosition.h"

#include <cmath>

#include "base/utils/MatrixHelpers.h"

// The tolerances may be negative, as operator== passes them for negative coordinates; fabs drops
// the sign. The bounds are inclusive, so a zero tolerance still accepts equal values, and a NaN
// never compares equal.
bool APosition::Equal(float px, float py, float pz, float tx, float ty, float tz) const {
  return std::fabs(x - px) <= std::fabs(tx) && std::fabs(y - py) <= std::fabs(ty) &&
         std::fabs(z - pz) <= std::fabs(tz);
}

bool APosition::operator==(const APosition& other) const {
  // The tolerance scales with the left operand: x = 100 allows a difference of about 0.001. Near
  // that limit, swapping the operands can change the answer.
  return Equal(other.x, other.y, other.z, 1e-5f * x, 1e-5f * y, 1e-5f * z);
}

APosition& APosition::operator+=(const APosition& p) {
  x += p.x;
  y += p.y;
  z += p.z;
  return *this;
}

APosition& APosition::operator-=(const APosition& p) {
  x -= p.x;
  y -= p.y;
  z -= p.z;
  return *this;
}

APosition& APosition::operator*=(const APosition& p) {
  x *= p.x;
  y *= p.y;
  z *= p.z;
  return *this;
}

APosition& APosition::operator/=(const APosition& p) {
  x /= p.x;
  y /= p.y;
  z /= p.z;
  return *this;
}

APosition& APosition::operator+=(float s) {
  x += s;
  y += s;
  z += s;
  return *this;
}

APosition& APosition::operator-=(float s) {
  x -= s;
  y -= s;
  z -= s;
  return *this;
}

APosition& APosition::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}

APosition& APosition::operator/=(float s) {
  x /= s;
  y /= s;
  z /= s;
  return *this;
}

float APosition::DistanceFrom(float px, float pz) const {
  const float dx = x - px;
  const float dz = z - pz;
  return std::sqrt(dx * dx + dz * dz);
}

float APosition::Magnitude() const {
  return std::sqrt(x * x + y * y + z * z);
}

void APosition::Normalize() {
  const float length = Magnitude();
  if (length > 1e-5f) {
    *this /= length;
  }
}

void APosition::Rotate(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Both results use the old x and z, so neither may be stored before the other is computed.
  const float nx = x * c - z * s;
  const float nz = x * s + z * c;
  x = nx;
  z = nz;
}

float APosition::Rotate() const {
  // The leading :: is needed, because the member Angle180 hides the global function.
  return -::Angle180(x, z);
}

void APosition::Pitch(float a) {
  // Rotate (horizontal length, height) by a, then spread the new horizontal length over
  // the old heading; a vertical vector tilts towards +z.
  const float h = std::sqrt(x * x + z * z);
  const float c = std::cos(a);
  const float s = std::sin(a);
  // A horizontal unit vector tilted by a quarter turn gets nh = 0 and ny = 1, straight up. Tilting
  // past the vertical makes nh negative, which turns x and z to the opposite side.
  const float nh = h * c - y * s;
  const float ny = h * s + y * c;
  // Without this test a vertical vector would divide by zero.
  if (h > 0.0f) {
    x *= nh / h;
    z *= nh / h;
  } else {
    x = 0;
    z = nh;
  }
  y = ny;
}

float APosition::Pitch() const {
  return ::Angle180(y, std::sqrt(x * x + z * z));
}

float APosition::Angle180(float px, float pz) const {
  // Target minus this position, so the result equals Rotate() of the vector leading there.
  return -::Angle180(px - x, pz - z);
}
