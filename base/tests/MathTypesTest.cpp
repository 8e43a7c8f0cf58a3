/*
 * Checks colour, vector, matrix, quaternion and plane types against hand-worked results, exactly
 * where the arithmetic allows and within a tolerance where trigonometry or rounding enters. Many
 * members store their result in the object they are called on, so the tests reset an operand or
 * work on a copy before the next call. The free operators act as the reference for operand order
 * in the matrix and quaternion tests. Points are row vectors and translation sits in the fourth
 * row, so the left factor of a product applies first.
 */
#include "base/math/MathTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The indices are printed one-based to match the member names: r = 1, c = 0 reads "element 21",
// which is _21.
void ExpectMatrixNear(const D3DMATRIX& expected, const D3DMATRIX& actual, float eps = 1e-5f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(expected.m[r][c], actual.m[r][c], eps) << "element " << r + 1 << c + 1;
    }
  }
}

TEST(MathTypes, ColourPacking) {
  struct Case {
    const char* name;
    CColorDWORD colour;
    DWORD packed;
  } cases[] = {
      // From a float colour every channel is clamped and rounded half up.
      {"clamped float colour", CColorDWORD(CColorFloat(1.5f, -0.2f, 0.5f, 1.0f)), 0xFFFF0080u},
      {"rounded float colour", CColorDWORD(CColorFloat(0.5f, 0.0019f, 0.002f, 0.0f)), 0x00800001u},
      // Loose floats are truncated and wrap in their low 8 bits.
      {"loose floats", CColorDWORD(1.0f, 0.5f, 0.0f), 0xFFFF7F00u},
      {"loose floats wrap", CColorDWORD(2.0f, -0.2f, 0.999f, 0.5f), 0x7FFECDFEu},
      {"bytes", CColorDWORD(BYTE(0x12), BYTE(0x34), BYTE(0x56), BYTE(0x78)), 0x78123456u},
      {"bytes, opaque", CColorDWORD(BYTE(0x12), BYTE(0x34), BYTE(0x56)), 0xFF123456u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.packed, DWORD(c.colour)) << c.name;
  }
  // Four different values, so two swapped channels cannot go unnoticed.
  const CColorDWORD argb(BYTE(1), BYTE(2), BYTE(3), BYTE(4));
  EXPECT_EQ(4, argb.Alpha());
  EXPECT_EQ(1, argb.Red());
  EXPECT_EQ(2, argb.Green());
  EXPECT_EQ(3, argb.Blue());
  // Out-of-range floats do not reach an undefined conversion.
  EXPECT_EQ(0xFF000000u, DWORD(CColorDWORD(std::numeric_limits<float>::quiet_NaN(), 1e30f, 0.0f)));

  const CColorFloat f(0x80FF0000u);
  EXPECT_FLOAT_EQ(1.0f, f.r);
  EXPECT_EQ(0.0f, f.g);
  EXPECT_EQ(0.0f, f.b);
  EXPECT_FLOAT_EQ(128.0f / 255.0f, f.a);
  EXPECT_EQ(0x80FF0000u, DWORD(CColorDWORD(f)));
}

TEST(MathTypes, ColourMembersUseThisAsFirstOperand) {
  CColorFloat c(0.2f, 0.4f, 0.6f, 1.0f);
  const CColorFloat other(0.6f, 0.4f, 0.2f, 0.0f);
  // Moves a quarter of the way from c to other: red 0.2 + 0.25 * 0.4 = 0.3, alpha 1 - 0.25 = 0.75.
  // The steps below build on this result.
  EXPECT_EQ(&c, c.D3DXColorLerp(other, 0.25f));
  EXPECT_FLOAT_EQ(0.3f, c.r);
  EXPECT_FLOAT_EQ(0.75f, c.a);
  c.D3DXColorSubtract(other);
  EXPECT_NEAR(-0.3f, c.r, 1e-6f);
  // The negative is taken of the argument, so the old value of c plays no part: red is 1 - 0.6 =
  // 0.4, and alpha is copied, not inverted.
  c.D3DXColorNegative(other);
  EXPECT_FLOAT_EQ(0.4f, c.r);
  EXPECT_EQ(0.0f, c.a);
}

TEST(MathTypes, VectorArithmeticFormsTheReciprocal) {
  CVector3 v(1, -2, 4);
  const CVector3 half = v / 2;
  EXPECT_EQ(CVector3(0.5f, -1, 2), half);
  const CVector3 inf = v / 0.0f;
  EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
  EXPECT_TRUE(std::isinf(inf.y) && inf.y < 0);
  EXPECT_EQ(CVector3(-1, 2, -4), -v);
  v += CVector3(1, 1, 1);
  v -= D3DVECTOR(0, 0, 1);
  v *= 2;
  // (1, -2, 4) plus (1, 1, 1) minus (0, 0, 1) is (2, -1, 4), then doubled. v still holds its first
  // value there because division and negation return new vectors.
  EXPECT_EQ(CVector3(4, -2, 8), v);
  const float raw[3] = {7, 8, 9};
  EXPECT_EQ(CVector3(7, 8, 9), CVector3(raw));

  CVector4 q(1, 2, 3, 4);
  q /= 4;
  EXPECT_EQ(CVector4(0.25f, 0.5f, 0.75f, 1), q);
  q.Set(1, 1, 1, 1);
  EXPECT_EQ(CVector4(3, 3, 3, 3), q + q * 2);
  EXPECT_FLOAT_EQ(2.0f, q.Length());

  const float two[2] = {3, 4};
  CVector2 p(two);
  EXPECT_FLOAT_EQ(5.0f, p.Length());
  EXPECT_EQ(&p, p.Normalize());
  EXPECT_FLOAT_EQ(0.6f, p.x);
  // The sign gives the turn: 0 * 0 - 1 * 1 = -1 for a clockwise turn from +y to +x.
  EXPECT_FLOAT_EQ(-1.0f, CVector2(0, 1).CCW(CVector2(1, 0)));
}

TEST(MathTypes, VectorTransformMembers) {
  CMatrix4 m(0);
  m.Translation(1, 2, 3);
  // With _44 = 2 a transformed point gets w = 2, which tells the three members apart: Transform
  // keeps (5, 8, 11), TransformCoord halves it, and TransformNormal ignores the translation row.
  m._44 = 2;
  CVector3 v(4, 6, 8);
  v.Transform(m);  // w is dropped, nothing is divided
  EXPECT_EQ(CVector3(5, 8, 11), v);
  v = CVector3(4, 6, 8);
  v.TransformCoord(m);
  EXPECT_EQ(CVector3(2.5f, 4, 5.5f), v);
  v = CVector3(4, 6, 8);
  v.TransformNormal(m);
  EXPECT_EQ(CVector3(4, 6, 8), v);
  v = CVector3(1, 0, 0);
  v.Cross(CVector3(0, 1, 0));
  EXPECT_EQ(CVector3(0, 0, 1), v);
}

TEST(MathTypes, MatrixConstructionAndRows) {
  EXPECT_TRUE(CMatrix4(0).IsIdentity());
  // The integer is neither a fill value nor a diagonal: 5 gives the identity just as 0 does.
  EXPECT_TRUE(CMatrix4(5).IsIdentity());
  float values[16];
  for (int i = 0; i < 16; ++i) {
    values[i] = float(i + 1);
  }
  CMatrix4 m(values);
  EXPECT_EQ(5.0f, m._21);
  EXPECT_EQ(16.0f, m._44);
  EXPECT_EQ(CVector4(9, 10, 11, 12), m[2]);
  // Indexing yields the row itself, not a copy, so Set changes the matrix.
  m[3].Set(0, 0, 0, 1);
  EXPECT_EQ(0.0f, m._41);
  m.CopyTransFromVec3(CVector3(7, 8, 9));
  EXPECT_EQ(CVector4(7, 8, 9, 1), m[3]);
  EXPECT_EQ(4.0f, m._14);
}

TEST(MathTypes, MatrixMultiplyOperandOrder) {
  CMatrix4 t(0);
  CMatrix4 r(0);
  t.Translation(10, 0, 0);
  r.RotationY(D3DX_PI / 2);
  // MultiplyLeft: this · m, so this transform applies first.
  CMatrix4 left = t;
  left.MultiplyLeft(r);
  ExpectMatrixNear(t * r, left);
  CVector3 p(1, 0, 0);
  p.TransformCoord(left);
  // Translating first takes x = 1 to 11, and the quarter turn about y then carries +x to -z. The
  // other order would end at (10, 0, -1).
  EXPECT_NEAR(-11.0f, p.z, 1e-5f);
  // MultiplyRight: m · this.
  CMatrix4 right = t;
  right.MultiplyRight(r);
  ExpectMatrixNear(r * t, right);
  CMatrix4 tl = t;
  tl.MultiplyTransposeLeft(r);
  CMatrix4 expected = t * r;
  ExpectMatrixNear(*expected.Transpose(), tl);

  // Translate and Scale append to the transform.
  CMatrix4 s(0);
  s.Scale(2.0f);
  s.Translate(CVector3(1, 2, 3));
  CVector3 q(1, 1, 1);
  q.TransformCoord(s);
  // Scaled first, then moved: 1 * 2 + (1, 2, 3). Were the translation put in front, the result
  // would be (4, 6, 8).
  EXPECT_EQ(CVector3(3, 4, 5), q);
  s.Scale(CVector3(1, 10, 1));
  EXPECT_FLOAT_EQ(20.0f, s._22);
  // A scale appended after a translation scales the offset too: 2 * 10.
  EXPECT_FLOAT_EQ(20.0f, s._42);

  CMatrix4 singular(0);
  singular._22 = 0;
  // Starts at 1 so that the 0 read below proves the determinant is written even when the inverse
  // fails.
  float det = 1;
  EXPECT_EQ(nullptr, singular.Inverse(&det));
  EXPECT_EQ(0.0f, det);
  CMatrix4 inv = left;
  ASSERT_NE(nullptr, inv.Inverse(nullptr));
  ExpectMatrixNear(CMatrix4(0), left * inv);
}

TEST(MathTypes, QuaternionMembers) {
  CQuaternion a;
  CQuaternion b;
  a.RotationAxis(CVector3(1, 0, 0), 0.5f);
  b.RotationAxis(CVector3(0, 0, 1), 1.0f);
  // operator*: a, then b.
  CMatrix4 ma(0);
  CMatrix4 mb(0);
  CMatrix4 mab(0);
  ma.RotationQuaternion(a);
  mb.RotationQuaternion(b);
  mab.RotationQuaternion(a * b);
  // The axes differ, so the two rotations do not commute and a swapped product would show.
  ExpectMatrixNear(ma * mb, mab);

  CQuaternion left = a;
  left.MultiplyLeft(b);
  EXPECT_EQ(a * b, left);
  CQuaternion right = a;
  right.MultiplyRight(b);
  EXPECT_EQ(b * a, right);

  CQuaternion from = a;
  // At 0 a slerp yields its starting point: the argument for SlerpFrom, the object itself for
  // SlerpTo.
  from.SlerpFrom(b, 0.0f);
  EXPECT_NEAR(b.z, from.z, 1e-6f);
  CQuaternion to = a;
  to.SlerpTo(b, 0.0f);
  EXPECT_NEAR(a.x, to.x, 1e-6f);

  CQuaternion id;
  id.Identity();
  EXPECT_TRUE(id.IsIdentity());
  CQuaternion inv = a;
  inv.Inverse()->MultiplyLeft(a);
  EXPECT_NEAR(1.0f, inv.w, 1e-6f);
  float angle = 0;
  dx81::D3DXVECTOR3 axis;
  a.ToAxisAngle(&axis, &angle);
  EXPECT_NEAR(0.5f, angle, 1e-6f);
}

TEST(MathTypes, PlaneMembers) {
  CPlane plane;
  plane.FromPointNormal(CVector3(0, 3, 0), CVector3(0, 1, 0));
  // d is minus the dot product of normal and point. DotCoord adds it (5 - 3 = 2), DotNormal leaves
  // it out (5), and Dot weights it by w.
  EXPECT_EQ(-3.0f, plane.d);
  EXPECT_EQ(2.0f, plane.DotCoord(CVector3(5, 5, 5)));
  EXPECT_EQ(5.0f, plane.DotNormal(CVector3(5, 5, 5)));
  EXPECT_EQ(2.0f, plane.Dot(CVector4(5, 5, 5, 1)));
  dx81::D3DXVECTOR3 hit;
  ASSERT_NE(nullptr, plane.IntersectLine(&hit, CVector3(0, 0, 0), CVector3(2, 6, 0)));
  EXPECT_EQ(CVector3(1, 3, 0), CVector3(hit));
  const float raw[4] = {0, 2, 0, -6};
  CPlane scaled(raw);
  scaled.Normalize();
  // The distance is divided by the normal's length along with the normal: -6 / 2 = -3. Otherwise
  // the plane would move.
  EXPECT_EQ(CPlane(0, 1, 0, -3), scaled);
}

}  // namespace
