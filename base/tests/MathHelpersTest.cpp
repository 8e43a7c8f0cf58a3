/*
 * Checks two sets of maths helpers with opposite conventions: the D3D matrices multiply row
 * vectors and keep the translation in the fourth row, while the homogeneous classes multiply
 * column vectors and keep it in the fourth column. In both, the right-hand factor of a product
 * acts first. Expected values are worked out by hand, taken from the D3DX library, or found by
 * undoing a transform, and floating-point results are mostly compared with an absolute tolerance.
 */
#include "base/utils/HomogeneousMath.h"
#include "base/utils/MatrixHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <random>

#include "platform/dx/D3DXMath.h"

namespace {

constexpr float kPi = 3.14159265f;

void ExpectMatrixNear(const D3DMATRIX& expected, const D3DMATRIX& actual, float eps = 1e-5f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Prints row and column from 1, matching member names such as _11.
      EXPECT_NEAR(expected.m[r][c], actual.m[r][c], eps) << "m(" << r + 1 << "," << c + 1 << ")";
    }
  }
}

void ExpectVecNear(const D3DVECTOR& expected, const D3DVECTOR& actual, float eps = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Returns the result by value so that transforms can be nested; it includes the division by w.
D3DVECTOR Transform(const D3DVECTOR& v, const D3DMATRIX& m) {
  D3DVECTOR out;
  TransformVector(v, m, out);
  return out;
}

// Columns of the view's upper 3×3: right, up, direction.
D3DVECTOR Column(const D3DMATRIX& m, int c) {
  return D3DVECTOR(m.m[0][c], m.m[1][c], m.m[2][c]);
}

TEST(MatrixHelpers, ViewMatrixAxes) {
  const D3DVECTOR up(0, 1, 0);
  const float h = 0.70710678f;
  // For the direction (0, -1, 1), d is (0, -h, h), and removing its share from up leaves (0, 0.5,
  // 0.5), which is not scaled back to length 1; right is the cross product of the two and has
  // length h as well. Straight up and straight down leave nothing of up, so a fixed axis (-1, 0,
  // 0) takes its place.
  struct Case {
    const char* name;
    D3DVECTOR direction;
    D3DVECTOR right;
    D3DVECTOR upAxis;
    D3DVECTOR d;
  } cases[] = {
      {"straight down takes the fallback", {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
      {"along +z is the identity", {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"tilted axes keep their length", {0, -1, 1}, {h, 0, 0}, {0, 0.5f, 0.5f}, {0, -h, h}},
      {"straight up", {0, 3, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const D3DMATRIX m = ViewMatrix(D3DVECTOR(0, 0, 0), c.direction, up, 0);
    ExpectVecNear(c.right, Column(m, 0));
    ExpectVecNear(c.upAxis, Column(m, 1));
    ExpectVecNear(c.d, Column(m, 2));
    EXPECT_EQ(0.0f, m._14);
    EXPECT_EQ(1.0f, m._44);
  }
  ExpectMatrixNear(IdentityMatrix(), ViewMatrix(D3DVECTOR(0, 0, 0), D3DVECTOR(0, 0, 10), up, 0));

  // The eye maps to the origin; the fourth row is minus the axes dotted with the eye.
  const D3DVECTOR eye(1, 2, 3);
  const D3DMATRIX moved = ViewMatrix(eye, D3DVECTOR(0, 0, 1), up, 0);
  ExpectVecNear(D3DVECTOR(0, 0, 0), Transform(eye, moved));
  // This point lies 4 ahead of the eye along the view direction.
  ExpectVecNear(D3DVECTOR(0, 0, 4), Transform(D3DVECTOR(1, 2, 7), moved));

  // A quarter roll turns the view's x onto its y.
  const D3DMATRIX rolled = ViewMatrix(D3DVECTOR(0, 0, 0), D3DVECTOR(0, 0, 1), up, kPi / 2);
  ExpectVecNear(D3DVECTOR(0, 1, 0), Transform(D3DVECTOR(1, 0, 0), rolled));
  ExpectVecNear(D3DVECTOR(0, 0, 5), Transform(D3DVECTOR(0, 0, 5), rolled));
}

TEST(MatrixHelpers, ProjectionMatrixElements) {
  const float fov = 1.2f;
  const D3DMATRIX m = ProjectionMatrix(10, 1000, fov);
  const float c = std::cos(fov / 2);
  const float s = std::sin(fov / 2);
  // With near 10 and far 1000 this is s / 0.99. Depth is (z - 10) · q / (z · s), so at z = 1000 it
  // is 990 / (0.99 · 1000) = 1.
  const float q = s / (1 - 10.0f / 1000);
  // Starting from zeros also demands that _44 is 0, since w must come from z alone.
  D3DMATRIX expected = ZeroMatrix();
  expected._11 = c;
  expected._22 = c;
  expected._33 = q;
  expected._34 = s;
  expected._43 = -q * 10;
  ExpectMatrixNear(expected, m);
  // Depth after the division by w = z·sin: 0 at the near plane, 1 at the far plane.
  EXPECT_NEAR(0.0f, Transform(D3DVECTOR(0, 0, 10), m).z, 1e-5f);
  EXPECT_NEAR(1.0f, Transform(D3DVECTOR(0, 0, 1000), m).z, 1e-5f);
}

TEST(MatrixHelpers, RotationsAreTransposedAgainstTheUtilityMath) {
  // Row vectors with m(2,3) = −sin: the opposite turn to the utility library's matrices.
  const float a = 0.9f;
  D3DXMATRIX x, y, z;
  D3DXMatrixRotationX(&x, -a);
  D3DXMatrixRotationY(&y, -a);
  D3DXMatrixRotationZ(&z, -a);
  ExpectMatrixNear(x, RotateXMatrix(a));
  ExpectMatrixNear(y, RotateYMatrix(a));
  ExpectMatrixNear(z, RotateZMatrix(a));
  ExpectVecNear(D3DVECTOR(0, 0, -1), Transform(D3DVECTOR(0, 1, 0), RotateXMatrix(kPi / 2)));

  // The axis form agrees for each axis, whatever the axis length.
  D3DMATRIX m;
  // Lengths 2, 0.5 and 3 show that the axis is normalised inside; otherwise it would distort the
  // matrix.
  RotateMatrix(D3DVECTOR(2, 0, 0), a, m);
  ExpectMatrixNear(RotateXMatrix(a), m);
  RotateMatrix(D3DVECTOR(0, 0.5f, 0), a, m);
  ExpectMatrixNear(RotateYMatrix(a), m);
  RotateMatrix(D3DVECTOR(0, 0, 3), a, m);
  ExpectMatrixNear(RotateZMatrix(a), m);
}

TEST(MatrixHelpers, MatrixMultAppliesSecondOperandFirst) {
  const D3DMATRIX rotate = RotateYMatrix(kPi / 2);
  const D3DMATRIX move = TranslateMatrix(10, 0, 0);
  // Move first, then rotate: (1, 0, 0) → (11, 0, 0) → (0, 0, 11).
  const D3DMATRIX moveThenRotate = MatrixMult(rotate, move);
  const D3DVECTOR expected = Transform(Transform(D3DVECTOR(1, 0, 0), move), rotate);
  ExpectVecNear(expected, Transform(D3DVECTOR(1, 0, 0), moveThenRotate));
  ExpectVecNear(D3DVECTOR(0, 0, 11), expected);
  // Rotate first, then move.
  ExpectVecNear(D3DVECTOR(10, 0, 1), Transform(D3DVECTOR(1, 0, 0), MatrixMult(move, rotate)));

  D3DMATRIX aliased = move;
  // The output is also the second operand. Writing the product straight into it would overwrite
  // elements that later sums still need.
  MatrixMult(rotate, aliased, aliased);
  ExpectMatrixNear(moveThenRotate, aliased);

  D3DMATRIX scale;
  ScaleMatrix(2, 3, 4, scale);
  D3DMATRIX three;
  // The matrix is not initialised beforehand and all sixteen elements are compared, so the call
  // must also fill the fourth row and column as in an identity.
  MatrixMult3(rotate, scale, three);
  D3DMATRIX expected3 = MatrixMult(rotate, scale);
  ExpectMatrixNear(expected3, three);
  MatrixMult3(rotate, move, three);
  ExpectMatrixNear(rotate, three);  // the translation row drops out
  // Gives the transpose of the product, not the product of the transposes.
  MatrixMultTrans3(rotate, scale, three);
  D3DMATRIX transposed = MatrixTranspose(expected3);
  ExpectMatrixNear(transposed, three);
}

TEST(MatrixHelpers, TransformVectorDividesOnlyByAUsableW) {
  D3DMATRIX m = TranslateMatrix(1, 2, 3);
  // The undivided result is (2, 3, 4), and w = 2 halves it. TransformVector3 below skips that
  // division.
  m._44 = 2;
  ExpectVecNear(D3DVECTOR(1, 1.5f, 2), Transform(D3DVECTOR(1, 1, 1), m));
  D3DVECTOR out;
  TransformVector3(D3DVECTOR(1, 1, 1), m, out);
  ExpectVecNear(D3DVECTOR(2, 3, 4), out);
  // A fourth column of zeros: w is 0 and the result stays undivided.
  m._44 = 0;
  ExpectVecNear(D3DVECTOR(2, 3, 4), Transform(D3DVECTOR(1, 1, 1), m));

  // TransformNormal transforms by the inverse.
  const D3DMATRIX move = TranslateMatrix(5, 0, 0);
  // The translation takes part: x = 5 becomes 0 when the move by 5 is undone.
  TransformNormal(D3DVECTOR(5, 1, 1), move, out);
  ExpectVecNear(D3DVECTOR(0, 1, 1), out);
}

TEST(MatrixHelpers, MatrixInverseRoundTrips) {
  // A fixed seed repeats the same matrices in every run, so a failure can be reproduced.
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> dist(-4, 4);
  for (int n = 0; n < 50; ++n) {
    D3DMATRIX m;
    for (auto& row : m.m) {
      for (float& e : row) {
        e = dist(gen);
      }
    }
    const D3DMATRIX inv = MatrixInverse(m);
    // Random matrices may come close to singular, which magnifies rounding, hence the wide
    // tolerance. Both orders of the product are checked.
    ExpectMatrixNear(IdentityMatrix(), MatrixMult(m, inv), 2e-3f);
    ExpectMatrixNear(IdentityMatrix(), MatrixMult(inv, m), 2e-3f);
  }
  // A permutation needs every row exchange.
  D3DMATRIX perm = ZeroMatrix();
  // The whole diagonal is zero, so elimination without exchanging rows would divide by zero at
  // once. The inverse of a permutation is its transpose.
  perm._14 = perm._21 = perm._32 = perm._43 = 1;
  ExpectMatrixNear(MatrixTranspose(perm), MatrixInverse(perm));
  // A rigid transform: the inverse undoes it.
  const D3DMATRIX view = ViewMatrix(D3DVECTOR(3, 4, 5), D3DVECTOR(1, -1, 2), D3DVECTOR(0, 1, 0), 0.3f);
  const D3DVECTOR p(7, -2, 1);
  ExpectVecNear(p, Transform(Transform(p, view), MatrixInverse(view)), 1e-4f);
}

TEST(MatrixHelpers, MatrixInverseOfSingularMatricesDoesNotFail) {
  // Nothing is reported: the tiny pivot leaves no usable inverse.
  const D3DMATRIX zero = MatrixInverse(ZeroMatrix());
  // Dividing by a tiny pivot may give a huge number, an infinity or a NaN, and each counts.
  // Callers must test for this themselves.
  EXPECT_TRUE(!std::isfinite(zero._11) || std::fabs(zero._11) >= 1e19f);
  D3DMATRIX rowOfZeros = IdentityMatrix();
  rowOfZeros._22 = 0;
  const D3DMATRIX r = MatrixInverse(rowOfZeros);
  EXPECT_TRUE(!std::isfinite(r._22) || std::fabs(r._22) >= 1e19f);
  // The damage stays in the row without a pivot; the x axis still inverts correctly.
  EXPECT_NEAR(1.0f, r._11, 1e-6f);
}

TEST(MatrixHelpers, MatrixTransposeExchangesElements) {
  // Sixteen different values, so that a misplaced element cannot go unnoticed.
  const D3DMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  const D3DMATRIX t = MatrixTranspose(m);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(m.m[r][c], t.m[c][r]);
    }
  }
}

TEST(MatrixHelpers, VectorsAndHeadings) {
  ExpectVecNear(D3DVECTOR(0.6f, 0, 0.8f), SafeNormalize(D3DVECTOR(3, 0, 4)));
  // Too short to be normalised reliably, so it comes back unchanged and not with length 1.
  const D3DVECTOR tiny(1e-6f, 0, 0);
  EXPECT_EQ(tiny, SafeNormalize(tiny));
  // The heading is 0 along +z and grows towards +x, up to a full turn, so -x gives 3π/2 and not
  // -π/2. Height is ignored and a zero vector gives 0.
  struct Case {
    D3DVECTOR v;
    float angle;
  } headings[] = {
      {{0, 0, 1}, 0}, {{1, 0, 0}, kPi / 2}, {{0, 5, -1}, kPi}, {{-2, 0, 0}, 3 * kPi / 2}, {{0, 0, 0}, 0}};
  for (const Case& c : headings) {
    EXPECT_NEAR(c.angle, VectorToAngleY(c.v), 1e-5f);
  }
}

TEST(MatrixHelpers, AngleHelpers) {
  // The calls run while the table is built, so the name repeats the call to identify a failure.
  // ShortestAngle lands between -π and π and gives up with 0 at 2e10, though 9.9e9 is still
  // reduced. NormalizeAngle keeps the sign within one full turn: -6 stays, -7 becomes about -0.72,
  // and 20 loses three turns.
  struct Case {
    const char* name;
    double value;
    double expected;
  } cases[] = {
      {"Angle360(0, -1)", Angle360(0, -1), kPi},
      {"Angle360(-1, 0)", Angle360(-1, 0), 3 * kPi / 2},
      {"Angle360(0, 0)", Angle360(0, 0), 0},
      {"Angle360(1, 1)", Angle360(1, 1), kPi / 4},
      {"Angle180(-1, 0)", Angle180(-1, 0), -kPi / 2},
      {"Angle180(0, -1)", Angle180(0, -1), kPi},
      {"ShortestAngle(4)", ShortestAngle(4), 4 - 2 * M_PI},
      {"ShortestAngle(-4)", ShortestAngle(-4), -4 + 2 * M_PI},
      {"ShortestAngle(3)", ShortestAngle(3), 3},
      {"ShortestAngle(20)", ShortestAngle(20), 20 - 6 * M_PI},
      {"ShortestAngle(2e10)", ShortestAngle(2e10), 0},
      {"ShortestAngle(-2e10)", ShortestAngle(-2e10), 0},
      {"NormalizeAngle(-7)", NormalizeAngle(-7), -7 + 2 * M_PI},
      {"NormalizeAngle(-6)", NormalizeAngle(-6), -6},
      {"NormalizeAngle(7)", NormalizeAngle(7), 7 - 2 * M_PI},
      {"NormalizeAngle(20)", NormalizeAngle(20), 20 - 6 * M_PI},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.expected, c.value, 1e-5) << c.name;
  }
  // Far-out angles are reduced in bounded time and land in range.
  const auto start = std::chrono::steady_clock::now();
  // Taking off one turn at a time would need well over a billion steps here, and for 1e30f would
  // never end, because 2π is too small to change a float of that size.
  const double far = ShortestAngle(9.9e9);
  const float farNormal = NormalizeAngle(1e30f);
  EXPECT_TRUE(far >= -M_PI && far <= M_PI);
  EXPECT_TRUE(farNormal >= -6.2831855f && farNormal <= 6.2831855f);
  EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The reference shifts by π, reduces and shifts back. Doubles near 1e10 are about 2e-6 apart,
  // hence the wider tolerance.
  EXPECT_NEAR(std::fmod(9.9e9 + M_PI, 2 * M_PI) - M_PI, far, 1e-4);
}

TEST(MatrixHelpers, VectorCRotations) {
  struct Case {
    const char* name;
    void (VectorC::*rotate)(float);
    VectorC in;
    VectorC out;
  } cases[] = {
      {"RotateY x", &VectorC::RotateY, {1, 0, 0}, {0, 0, -1}},
      {"RotateY z", &VectorC::RotateY, {0, 0, 1}, {1, 0, 0}},
      {"RotateX y", &VectorC::RotateX, {0, 1, 0}, {0, 0, 1}},
      {"RotateZ x", &VectorC::RotateZ, {1, 0, 0}, {0, 1, 0}},
  };
  // Each case is copied because the rotation changes the vector in place.
  for (Case c : cases) {
    (c.in.*c.rotate)(kPi / 2);
    EXPECT_TRUE(c.in == c.out) << c.name << ": " << c.in.x << " " << c.in.y << " " << c.in.z;
  }
  VectorC v(2, 5, 0);
  // Turns about a pivot: the offset (1, 5, 0) becomes (-1, 5, 0), and adding the pivot gives (0,
  // 5, 0).
  v.RotateY(kPi, VectorC(1, 0, 0));
  EXPECT_TRUE(v == VectorC(0, 5, 0));
  v.RotateZ(kPi / 2, VectorC(0, 4, 0));
  EXPECT_TRUE(v == VectorC(-1, 4, 0));
  // The offset from the pivot is (-1, 0, -1); the turn takes -z to +y, giving (-1, 1, 0) and then
  // (-1, 5, 1).
  v.RotateX(kPi / 2, VectorC(0, 4, 1));
  EXPECT_TRUE(v == VectorC(-1, 5, 1));
  // This equality has a tolerance between 0.0009 and 0.002, which is why the rotated results above
  // can be compared with ==.
  EXPECT_TRUE(VectorC(1, 1, 1) == VectorC(1.0009f, 0.9991f, 1));
  EXPECT_FALSE(VectorC(1, 1, 1) == VectorC(1.002f, 1, 1));
}

TEST(HomogeneousMath, PointsAndVectorsKeepTheirW) {
  const point_4 p(1, 2, 3);
  const vector_4 v(1, 1, 1);
  EXPECT_EQ(1.0f, point_4().w);
  EXPECT_EQ(0.0f, quadruple().w);
  // Points built from three values have w = 1 and vectors w = 0, so a point plus a vector is again
  // a point, and the difference of two vectors a vector.
  EXPECT_EQ(point_4(2, 3, 4), p + v);
  EXPECT_EQ(point_4(2, 3, 4), v + p);
  EXPECT_EQ(point_4(0, 1, 2), p - v);
  EXPECT_EQ(vector_4(0, 0, 0), v - v);
  EXPECT_EQ(vector_4(3, 3, 3), v * 3.0f);
  EXPECT_EQ(vector_4(-2, -2, -2), -(2.0f * v));
  EXPECT_EQ(vector_4(0, 0, 1), CrossProduct(vector_4(1, 0, 0), vector_4(0, 1, 0)));
  EXPECT_EQ(6.0f, DotProduct(vector_4(1, 2, 3), v));
  vector_4 n(3, 0, 4, 7);
  // The length is 5, from x, y and z alone; w keeps its 7.
  n.Normalize();
  EXPECT_EQ(vector_4(0.6f, 0, 0.8f, 7), n);
  point_4 h(2, 4, 6, 2);
  // Divides x, y and z by w but leaves w at 2, so a second call would divide again.
  h.Homogenize();
  EXPECT_EQ(point_4(1, 2, 3, 2), h);
  // Equality is bit-for-bit: 0 and −0 differ.
  EXPECT_FALSE(quadruple(0, 0, 0, 0) == quadruple(-0.0f, 0, 0, 0));
  quadruple q;
  q.SetElement(2, 5);
  // An index out of range is ignored on writing and gives 0 on reading.
  q.SetElement(7, 9);
  EXPECT_EQ(5.0f, q.GetElement(2));
  EXPECT_EQ(0.0f, q.GetElement(-1));
}

TEST(HomogeneousMath, ColumnConventionProducts) {
  matrix_4x4 move;
  // Arguments are row, column, value. A new matrix is an identity, so these two calls make a pure
  // translation.
  move.SetElement(0, 3, 10).SetElement(1, 3, 20);
  // Column vectors: the translation moves points, not vectors.
  EXPECT_EQ(point_4(11, 21, 1), move * point_4(1, 1, 1));
  EXPECT_EQ(vector_4(1, 1, 1), move * vector_4(1, 1, 1));

  // Concatenation appends on the right: M · R applies R first.
  const float a = kPi / 2;
  struct Case {
    const char* name;
    matrix_4x4& (matrix_4x4::*concat)(float);
    vector_4 in;
    vector_4 out;
  } rotations[] = {
      {"x turns y to z", &matrix_4x4::ConcatenateXRotation, {0, 1, 0}, {0, 0, 1}},
      {"z turns x to y", &matrix_4x4::ConcatenateZRotation, {1, 0, 0}, {0, 1, 0}},
      {"y turns x to z", &matrix_4x4::ConcatenateYRotation, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : rotations) {
    // A fresh copy for each case, as concatenation changes the matrix. The rotation acts before
    // the move, so the offsets 10 and 20 appear unrotated in the result.
    matrix_4x4 m = move;
    (m.*c.concat)(a);
    const point_4 start(c.in.x, c.in.y, c.in.z);
    const point_4 got = m * start;
    EXPECT_NEAR(c.out.x + 10, got.x, 1e-6f) << c.name;
    EXPECT_NEAR(c.out.y + 20, got.y, 1e-6f) << c.name;
    EXPECT_NEAR(c.out.z, got.z, 1e-6f) << c.name;
  }
  matrix_4x4 m;
  m.ConcatenateXRotation(a).ConcatenateZTranslation(5);
  // Translate by 5 along z first, then the x rotation takes z to −y.
  const point_4 got = m * point_4(0, 0, 0);
  EXPECT_NEAR(-5, got.y, 1e-5f);
  EXPECT_NEAR(0, got.z, 1e-5f);
  // Starts again from the identity; otherwise the new translations would add to the earlier
  // product.
  m = matrix_4x4();
  m.ConcatenateXTranslation(2).ConcatenateYTranslation(3);
  EXPECT_EQ(point_4(2, 3, 0), m * point_4(0, 0, 0));

  matrix_4x4 b;
  b.SetElement(0, 1, 2);
  const matrix_4x4 ab = move * b;
  EXPECT_EQ(2.0f, ab.GetElement(0, 1));
  EXPECT_EQ(10.0f, ab.GetElement(0, 3));
  const matrix_4x4 ba = b * move;
  // Row 0 of b is (1, 2, 0, 0) and the last column of move starts with 10 and 20, so 1 · 10 + 2 ·
  // 20 = 50. The other order leaves the 10 unchanged.
  EXPECT_EQ(50.0f, ba.GetElement(0, 3));
}

TEST(HomogeneousMath, ViewTransform) {
  const point_4 eye(1, 2, 3);
  const view_transform view(eye, vector_4(0, 0, 1), vector_4(0, 1, 0));
  EXPECT_EQ(point_4(0, 0, 0), view * eye);
  // u = v × n = (1, 0, 0), w = u × n = (0, −1, 0).
  EXPECT_EQ(point_4(1, -1, 1), view * point_4(2, 3, 4));
  // The axes are not normalised.
  const view_transform longAxes(point_4(0, 0, 0), vector_4(0, 0, 2), vector_4(0, 3, 0));
  // u = (0, 3, 0) × (0, 0, 2) = (6, 0, 0), so x comes out as 6 and z as 2: the lengths of the
  // given axes scale the view.
  EXPECT_EQ(point_4(6, 0, 2), longAxes * point_4(1, 0, 1));
}

}  // namespace
