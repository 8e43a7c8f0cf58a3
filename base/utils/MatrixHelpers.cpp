/*
 * Builds, combines and inverts 4×4 transforms for row vectors, and reduces angles. The builders
 * that return a matrix delegate to overloads filling an out parameter, which start from the
 * constant zero or identity matrix and set the cells that differ. ViewMatrix combines
 * SafeNormalize, RotateZMatrix and MatrixMult, TransformNormal goes through MatrixInverse, and
 * both angle reducers rest on ReduceAbove. The functions keep no state between calls.
 */
#include "base/utils/MatrixHelpers.h"

#include <cmath>

namespace {

constexpr float kTwoPiF = 6.2831855f;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

const D3DMATRIX kZero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
const D3DMATRIX kIdentity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const D3DVECTOR& v) {
  return std::sqrt(Dot(v, v));
}

// Subtracts whole periods while a > limit, the way a loop of subtractions would, but in a
// bounded number of steps so that a huge or infinite angle cannot stall the caller.
double ReduceAbove(double a, double limit, double period) {
  // Written as a negation so that NaN, for which a > limit is false, returns at once.
  if (!(a > limit)) {
    return a;
  }
  if (a - limit <= 64 * period) {
    while (a > limit) {
      a -= period;
    }
    return a;
  }
  if (!std::isfinite(a)) {
    return std::nan("");
  }
  // fmod is exact, so even angles far beyond float precision land in (limit − period, limit].
  const double excess = std::fmod(a - limit, period);
  // A remainder of 0 has to give limit itself, where the subtracting loop would stop. With a =
  // 1000, limit = 1 and period = 2, fmod(999, 2) is 1 and the result is 1 + 1 − 2 = 0, the same as
  // subtracting 2 five hundred times.
  return excess == 0.0 ? limit : limit + excess - period;
}

// Adds whole periods while a < limit, by negating both and reusing ReduceAbove. For a = −5, limit
// = −1 and period = 2 it reduces 5 to 3 to 1 and returns −1.
double ReduceBelow(double a, double limit, double period) {
  return -ReduceAbove(-a, -limit, period);
}

}  // namespace

D3DMATRIX ZeroMatrix() {
  return kZero;
}

D3DMATRIX IdentityMatrix() {
  return kIdentity;
}

void ProjectionMatrix(float nearPlane, float farPlane, float fov, D3DMATRIX& out) {
  const float c = std::cos(fov * 0.5f);
  const float s = std::sin(fov * 0.5f);
  // Scaled so that depth divided by w runs from 0 at the near plane to 1 at the far plane. With
  // planes at 1 and 5, q is 1.25·s: z = 5 gives (6.25·s − 1.25·s) / (5·s) = 1, and z = 1 gives 0.
  // farPlane must be non-zero and differ from nearPlane.
  const float q = s / (1.0f - nearPlane / farPlane);
  out = kZero;
  out._11 = c;
  out._22 = c;
  out._33 = q;
  out._34 = s;
  out._43 = -q * nearPlane;
}

D3DMATRIX ProjectionMatrix(float nearPlane, float farPlane, float fov) {
  D3DMATRIX m;
  ProjectionMatrix(nearPlane, farPlane, fov, m);
  return m;
}

void ViewMatrix(const D3DVECTOR& from, const D3DVECTOR& direction, const D3DVECTOR& worldUp, float roll,
                D3DMATRIX& out) {
  out = kIdentity;
  const D3DVECTOR d = SafeNormalize(direction);
  const D3DVECTOR& u = worldUp;
  // The cross product worldUp × direction: (0,1,0) and (0,0,1) give (1,0,0). For a unit up vector
  // its length is the sine of the angle between the two.
  D3DVECTOR right(u.y * d.z - u.z * d.y, u.z * d.x - u.x * d.z, u.x * d.y - u.y * d.x);
  // A zero direction matches none of the cases inside, so the right and up axes then stay zero.
  if (right.x == 0.0f && right.y == 0.0f && right.z == 0.0f) {
    // Looking along the up vector: pick a right axis from the direction's dominant sign.
    if (d.x != 0.0f) {
      right = D3DVECTOR(0, d.x > 0 ? -1.0f : 1.0f, 0);
    } else if (d.y != 0.0f) {
      right = D3DVECTOR(0, 0, d.y > 0 ? -1.0f : 1.0f);
    } else if (d.z != 0.0f) {
      right = D3DVECTOR(d.z > 0 ? -1.0f : 1.0f, 0, 0);
    }
  }
  const D3DVECTOR& r = right;
  const D3DVECTOR up(d.y * r.z - d.z * r.y, d.z * r.x - d.x * r.z, d.x * r.y - d.y * r.x);

  out._11 = right.x;
  out._21 = right.y;
  out._31 = right.z;
  out._12 = up.x;
  out._22 = up.y;
  out._32 = up.z;
  out._13 = d.x;
  out._23 = d.y;
  out._33 = d.z;
  // The negated position measured along each axis, so that from itself maps to the origin. Looking
  // along +z from (0,0,−10), _43 is 10 and the world origin gets depth 10.
  out._41 = -Dot(right, from);
  out._42 = -Dot(up, from);
  out._43 = -Dot(d, from);

  if (roll != 0.0f) {
    // view · roll: the view first, then the roll
    MatrixMult(RotateZMatrix(-roll), out, out);
  }
}

D3DMATRIX ViewMatrix(const D3DVECTOR& from, const D3DVECTOR& direction, const D3DVECTOR& worldUp,
                     float roll) {
  D3DMATRIX m;
  ViewMatrix(from, direction, worldUp, roll, m);
  return m;
}

// With row vectors this turns the opposite way to VectorC::RotateX for the same angle, and the Y
// and Z pairs differ likewise: a quarter turn about Z takes (1,0,0) to (0,−1,0) through
// RotateZMatrix but to (0,1,0) through VectorC::RotateZ. Negate the angle when swapping one for
// the other.
void RotateXMatrix(float angle, D3DMATRIX& out) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = kIdentity;
  out._22 = c;
  out._23 = -s;
  out._32 = s;
  out._33 = c;
}

D3DMATRIX RotateXMatrix(float angle) {
  D3DMATRIX m;
  RotateXMatrix(angle, m);
  return m;
}

void RotateYMatrix(float angle, D3DMATRIX& out) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = kIdentity;
  out._11 = c;
  out._13 = s;
  out._31 = -s;
  out._33 = c;
}

D3DMATRIX RotateYMatrix(float angle) {
  D3DMATRIX m;
  RotateYMatrix(angle, m);
  return m;
}

void RotateZMatrix(float angle, D3DMATRIX& out) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = kIdentity;
  out._11 = c;
  out._12 = -s;
  out._21 = s;
  out._22 = c;
}

D3DMATRIX RotateZMatrix(float angle) {
  D3DMATRIX m;
  RotateZMatrix(angle, m);
  return m;
}

// The axis-angle formula with the same sign convention as the single-axis builders: for the axis
// (0,0,1) it reduces to RotateZMatrix. The axis length is a divisor here, without the guard of
// SafeNormalize.
void RotateMatrix(const D3DVECTOR& axis, float angle, D3DMATRIX& out) {
  const D3DVECTOR v = axis / Length(axis);
  const float x = v.x;
  const float y = v.y;
  const float z = v.z;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  out = kIdentity;
  out._11 = x * x * t + c;
  out._12 = y * x * t - z * s;
  out._13 = z * x * t + y * s;
  out._21 = y * x * t + z * s;
  out._22 = y * y * t + c;
  out._23 = z * y * t - x * s;
  out._31 = z * x * t - y * s;
  out._32 = z * y * t + x * s;
  out._33 = z * z * t + c;
}

void TranslateMatrix(float x, float y, float z, D3DMATRIX& out) {
  out = kIdentity;
  out._41 = x;
  out._42 = y;
  out._43 = z;
}

D3DMATRIX TranslateMatrix(float x, float y, float z) {
  D3DMATRIX m;
  TranslateMatrix(x, y, z, m);
  return m;
}

void TranslateMatrix(const D3DVECTOR& v, D3DMATRIX& out) {
  TranslateMatrix(v.x, v.y, v.z, out);
}

void ScaleMatrix(float s, D3DMATRIX& out) {
  ScaleMatrix(s, s, s, out);
}

void ScaleMatrix(float x, float y, float z, D3DMATRIX& out) {
  out = kIdentity;
  out._11 = x;
  out._22 = y;
  out._33 = z;
}

D3DMATRIX ScaleMatrix(float x, float y, float z) {
  D3DMATRIX m;
  ScaleMatrix(x, y, z, m);
  return m;
}

void ScaleMatrix(const D3DVECTOR& v, D3DMATRIX& out) {
  ScaleMatrix(v.x, v.y, v.z, out);
}

void MatrixMult(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
  // Collected in a local because out may be a or b; ViewMatrix depends on this when it passes its
  // matrix as both operand and result.
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j] +
                  b.m[i][3] * a.m[3][j];
    }
  }
  out = r;
}

D3DMATRIX MatrixMult(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX m;
  MatrixMult(a, b, m);
  return m;
}

// The fourth rows and columns of both inputs are ignored, so any translation in them is dropped.
void MatrixMult3(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
  D3DMATRIX r = kIdentity;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j];
    }
  }
  out = r;
}

void MatrixMultTrans3(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out) {
  D3DMATRIX r = kIdentity;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Indices are swapped on storing, which transposes without a second pass. For pure rotations
      // the transpose is the inverse, so the result undoes b followed by a.
      r.m[j][i] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j];
    }
  }
  out = r;
}

void TransformVector(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out) {
  // The sums go to locals first, so out may be the same vector as v. When the fourth column is 0,
  // 0, 0, 1, w is 1 and the division changes nothing.
  const float x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
  const float y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
  const float z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
  const float w = v.x * m._14 + v.y * m._24 + v.z * m._34 + m._44;
  if (std::fabs(w) >= 1e-5f) {
    out = D3DVECTOR(x / w, y / w, z / w);
  } else {
    out = D3DVECTOR(x, y, z);
  }
}

void TransformVector3(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out) {
  const float x = v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41;
  const float y = v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42;
  const float z = v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43;
  out = D3DVECTOR(x, y, z);
}

void TransformNormal(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out) {
  // The inverse is computed anew on each call, and translation takes part: with TranslateMatrix(1,
  // 0, 0) the origin becomes (−1,0,0).
  TransformVector(v, MatrixInverse(m), out);
}

D3DMATRIX MatrixInverse(const D3DMATRIX& m) {
  constexpr int n = 4;
  constexpr float kTiny = 1.0e-20f;
  float a[n][n];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      a[i][j] = m.m[i][j];
    }
  }

  // Crout's LU decomposition with implicit row scaling.
  float scale[n];
  for (int i = 0; i < n; ++i) {
    float big = 0.0f;
    for (int j = 0; j < n; ++j) {
      big = std::fmax(big, std::fabs(a[i][j]));
    }
    // One over the row's largest magnitude, so that pivot candidates are compared relative to
    // their own row and a row of large numbers is not preferred merely for its size.
    scale[i] = 1.0f / big;
  }
  int pivotRow[n];
  for (int j = 0; j < n; ++j) {
    // Both factors share the array: this loop finishes the upper cells of column j, the next one
    // the diagonal and the lower cells. The lower factor's diagonal of ones is implied. Columns
    // must go left to right, since the sums use cells finished earlier.
    for (int i = 0; i < j; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < i; ++k) {
        sum -= a[i][k] * a[k][j];
      }
      a[i][j] = sum;
    }
    float big = 0.0f;
    // A zero row has an infinite scale and no candidate; the diagonal row then stays.
    int best = j;
    for (int i = j; i < n; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < j; ++k) {
        sum -= a[i][k] * a[k][j];
      }
      a[i][j] = sum;
      const float merit = scale[i] * std::fabs(sum);
      if (merit >= big) {
        big = merit;
        best = i;
      }
    }
    // Whole rows are swapped, including lower-factor cells already computed. The scale is copied
    // one way because scale[j] is not read again.
    if (best != j) {
      for (int k = 0; k < n; ++k) {
        const float t = a[best][k];
        a[best][k] = a[j][k];
        a[j][k] = t;
      }
      scale[best] = scale[j];
    }
    pivotRow[j] = best;
    if (a[j][j] == 0.0f) {
      a[j][j] = kTiny;
    }
    if (j != n - 1) {
      const float inv = 1.0f / a[j][j];
      for (int i = j + 1; i < n; ++i) {
        a[i][j] *= inv;
      }
    }
  }

  D3DMATRIX result;
  for (int column = 0; column < n; ++column) {
    float b[n] = {0, 0, 0, 0};
    b[column] = 1.0f;
    // Index of the first non-zero term of the right-hand side, −1 until found; the sums before it
    // would be all zeros and are skipped.
    int first = -1;
    for (int i = 0; i < n; ++i) {
      // Replays the recorded row swaps on the unit column while substituting forwards. The order
      // of pivotRow matters, as each swap builds on the earlier ones.
      const int p = pivotRow[i];
      float sum = b[p];
      b[p] = b[i];
      if (first >= 0) {
        for (int k = first; k < i; ++k) {
          sum -= a[i][k] * b[k];
        }
      } else if (sum != 0.0f) {
        first = i;
      }
      b[i] = sum;
    }
    // Back substitution starts at the last row, so that each b[k] it needs is already solved.
    for (int i = n - 1; i >= 0; --i) {
      float sum = b[i];
      for (int k = i + 1; k < n; ++k) {
        sum -= a[i][k] * b[k];
      }
      b[i] = sum / a[i][i];
    }
    for (int i = 0; i < n; ++i) {
      result.m[i][column] = b[i];
    }
  }
  return result;
}

D3DMATRIX MatrixTranspose(const D3DMATRIX& m) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = m.m[j][i];
    }
  }
  return r;
}

D3DVECTOR SafeNormalize(const D3DVECTOR& v) {
  const float length = Length(v);
  if (length >= 1e-5f) {
    return v / length;
  }
  return v;
}

// Height does not affect the heading; a vector straight up such as (0,5,0) gives 0.
float VectorToAngleY(const D3DVECTOR& v) {
  const D3DVECTOR n = SafeNormalize(v);
  return Angle360(n.x, n.z);
}

float Angle360(float a, float b) {
  float angle = static_cast<float>(std::atan2(a, b));
  // Angle360(−1, 0) starts as −π/2 and becomes about 4.712. A tiny negative angle rounds to a full
  // turn, so 2π itself can be returned.
  if (angle < 0.0f) {
    angle += kTwoPiF;
  }
  return angle;
}

float Angle180(float a, float b) {
  return static_cast<float>(std::atan2(a, b));
}

// Reduces towards zero from either side and keeps the sign: 7 gives about 0.717 and −7 about
// −0.717. The range spans two turns, so 4 and 4 − 2π both stay as they are although they point the
// same way.
float NormalizeAngle(float a) {
  double r = ReduceAbove(a, kTwoPiF, kTwoPiF);
  r = ReduceBelow(static_cast<float>(r), -kTwoPiF, kTwoPiF);
  return static_cast<float>(r);
}

double ShortestAngle(double a) {
  // Catches both infinities too, while NaN fails both tests and comes back as NaN. Within the
  // limit, 4 becomes about −2.283.
  if (a > 1e10 || a < -1e10) {
    return 0.0;
  }
  a = ReduceAbove(a, kPi, kTwoPi);
  return ReduceBelow(a, -kPi, kTwoPi);
}

void VectorC::RotateX(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Both results need the old y and z, so neither member is written until both are computed.
  const float ny = y * c - z * s;
  const float nz = z * c + y * s;
  y = ny;
  z = nz;
}

void VectorC::RotateY(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float nx = x * c + z * s;
  const float nz = z * c - x * s;
  x = nx;
  z = nz;
}

void VectorC::RotateZ(float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float nx = x * c - y * s;
  const float ny = y * c + x * s;
  x = nx;
  y = ny;
}

// Moves the centre to the origin, turns, and moves back. A quarter turn of (0,2,0) about (0,1,0)
// takes the offset (0,1,0) to (0,0,1) and gives (0,1,1).
void VectorC::RotateX(float a, const VectorC& centre) {
  VectorC offset(x - centre.x, y - centre.y, z - centre.z);
  offset.RotateX(a);
  Set(offset.x + centre.x, offset.y + centre.y, offset.z + centre.z);
}

void VectorC::RotateY(float a, const VectorC& centre) {
  VectorC offset(x - centre.x, y - centre.y, z - centre.z);
  offset.RotateY(a);
  Set(offset.x + centre.x, offset.y + centre.y, offset.z + centre.z);
}

void VectorC::RotateZ(float a, const VectorC& centre) {
  VectorC offset(x - centre.x, y - centre.y, z - centre.z);
  offset.RotateZ(a);
  Set(offset.x + centre.x, offset.y + centre.y, offset.z + centre.z);
}

// Not transitive: x values 0, 0.0008 and 0.0016 match pairwise in sequence, yet the first and last
// differ. Do not rely on it for sorting or lookup keys.
bool VectorC::operator==(const VectorC& other) const {
  return std::fabs(x - other.x) < 0.001f && std::fabs(y - other.y) < 0.001f &&
         std::fabs(z - other.z) < 0.001f;
}
