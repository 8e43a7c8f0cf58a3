/*
 * Points and vectors differ in w, 1 for a point and 0 for a vector unless given, and this decides
 * whether a matrix's translation column moves them. The Concatenate methods change a matrix in
 * place by combining columns, which equals multiplying from the right, so the step added last acts
 * on a column vector first. view_transform builds its two factors by hand and joins them with the
 * general product.
 */
#include "base/utils/HomogeneousMath.h"

#include <cmath>
#include <cstring>

float quadruple::GetElement(int i) const {
  switch (i) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      return 0.0f;
  }
}

void quadruple::SetElement(int i, float value) {
  switch (i) {
    case 0:
      x = value;
      break;
    case 1:
      y = value;
      break;
    case 2:
      z = value;
      break;
    case 3:
      w = value;
      break;
    default:
      break;
  }
}

// Comparing bits makes 0.0 and -0.0 differ, while a NaN equals another with the same bits.
bool quadruple::operator==(const quadruple& other) const {
  const float mine[4] = {x, y, z, w};
  const float theirs[4] = {other.x, other.y, other.z, other.w};
  return std::memcmp(mine, theirs, sizeof(mine)) == 0;
}

// w must not be 0. Since w stays, a second call divides again: (2, 4, 6, 2) becomes (1, 2, 3, 2),
// then (0.5, 1, 1.5, 2).
point_4& point_4::Homogenize() {
  x /= w;
  y /= w;
  z /= w;
  return *this;
}

// The length leaves w out and must not be 0, or the components become NaN. (3, 0, 4) has length 5
// and becomes (0.6, 0, 0.8).
vector_4& vector_4::Normalize() {
  const float length = std::sqrt(x * x + y * y + z * z);
  x /= length;
  y /= length;
  z /= length;
  return *this;
}

vector_4 operator-(const vector_4& a, const vector_4& b) {
  return vector_4(a.x - b.x, a.y - b.y, a.z - b.z);
}

vector_4 operator+(const vector_4& a, const vector_4& b) {
  return vector_4(a.x + b.x, a.y + b.y, a.z + b.z);
}

vector_4 operator-(const vector_4& v) {
  return vector_4(-v.x, -v.y, -v.z);
}

vector_4 operator*(const vector_4& v, float s) {
  return vector_4(v.x * s, v.y * s, v.z * s);
}

vector_4 operator*(float s, const vector_4& v) {
  return v * s;
}

// The result gets w = 1 whatever w the point had, so a point with another w has to be homogenized
// beforehand.
point_4 operator+(const point_4& p, const vector_4& v) {
  return point_4(p.x + v.x, p.y + v.y, p.z + v.z);
}

point_4 operator-(const point_4& p, const vector_4& v) {
  return point_4(p.x - v.x, p.y - v.y, p.z - v.z);
}

point_4 operator+(const vector_4& v, const point_4& p) {
  return p + v;
}

vector_4 CrossProduct(const vector_4& a, const vector_4& b) {
  return vector_4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float DotProduct(const vector_4& a, const vector_4& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

matrix_4x4::matrix_4x4() {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      m[r][c] = r == c ? 1.0f : 0.0f;
    }
  }
}

// Only two columns change, and both old values are saved because each new one needs them. From the
// identity, first 0, second 1 and a quarter turn give column 0 as (0, 1, 0, 0): x has turned to y.
// The angle is in radians.
matrix_4x4& matrix_4x4::ConcatenateRotation(int first, int second, float a) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  for (auto& row : m) {
    const float p = row[first];
    const float q = row[second];
    row[first] = c * p + s * q;
    row[second] = c * q - s * p;
  }
  return *this;
}

matrix_4x4& matrix_4x4::ConcatenateXRotation(float a) {
  return ConcatenateRotation(1, 2, a);
}

matrix_4x4& matrix_4x4::ConcatenateYRotation(float a) {
  return ConcatenateRotation(0, 2, a);
}

matrix_4x4& matrix_4x4::ConcatenateZRotation(float a) {
  return ConcatenateRotation(0, 1, a);
}

matrix_4x4& matrix_4x4::ConcatenateTranslation(int axis, float t) {
  for (auto& row : m) {
    // The shift passes through what the matrix already does: a row (2, 0, 0, 1) moved by 3 along x
    // ends in 1 + 3 * 2 = 7.
    row[3] += t * row[axis];
  }
  return *this;
}

matrix_4x4& matrix_4x4::ConcatenateXTranslation(float t) {
  return ConcatenateTranslation(0, t);
}

matrix_4x4& matrix_4x4::ConcatenateYTranslation(float t) {
  return ConcatenateTranslation(1, t);
}

matrix_4x4& matrix_4x4::ConcatenateZTranslation(float t) {
  return ConcatenateTranslation(2, t);
}

matrix_4x4 operator*(const matrix_4x4& a, const matrix_4x4& b) {
  matrix_4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

namespace {

void MultiplyColumn(const matrix_4x4& m, const quadruple& in, quadruple& out) {
  const float v[4] = {in.x, in.y, in.z, in.w};
  float r[4];
  for (int i = 0; i < 4; ++i) {
    r[i] = m.m[i][0] * v[0] + m.m[i][1] * v[1] + m.m[i][2] * v[2] + m.m[i][3] * v[3];
  }
  out = quadruple(r[0], r[1], r[2], r[3]);
}

}  // namespace

vector_4 operator*(const matrix_4x4& m, const vector_4& v) {
  vector_4 r;
  MultiplyColumn(m, v, r);
  return r;
}

point_4 operator*(const matrix_4x4& m, const point_4& p) {
  point_4 r;
  MultiplyColumn(m, p, r);
  return r;
}

view_transform::view_transform(const point_4& eye, const vector_4& n, const vector_4& v) {
  matrix_4x4 move;
  move.m[0][3] = -eye.x;
  move.m[1][3] = -eye.y;
  move.m[2][3] = -eye.z;
  // With v = (0, 1, 0) and n = (0, 0, 1), u is (1, 0, 0) and w is (0, -1, 0), so the second row
  // points against the up hint. If v is parallel to n, both rows are zero.
  const vector_4 u = CrossProduct(v, n);
  const vector_4 w = CrossProduct(u, n);
  matrix_4x4 rotate;
  const vector_4* rows[3] = {&u, &w, &n};
  for (int r = 0; r < 3; ++r) {
    rotate.m[r][0] = rows[r]->x;
    rotate.m[r][1] = rows[r]->y;
    rotate.m[r][2] = rows[r]->z;
    rotate.m[r][3] = 0.0f;
  }
  // The move stands on the right and so acts first, taking the eye to the origin before the axes
  // are applied.
  static_cast<matrix_4x4&>(*this) = rotate * move;
}
