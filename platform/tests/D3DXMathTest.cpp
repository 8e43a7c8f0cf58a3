/*
 * Checks the D3DX maths functions against results worked out by hand and against each other, such
 * as quaternions against matrices and off-centre projections against centred ones. Points are row
 * vectors, so in a product the left matrix acts first, and the expected signs and orders below
 * rest on that. The small helpers compare element by element within a tolerance and wrap calls
 * that write through an output pointer, so results can be used inside expressions. Exact
 * comparisons are kept for results that must come out without rounding, while chained operations
 * get looser limits. Tests share no state and can run in any order.
 */
#include "platform/dx/D3DXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// This is an absolute tolerance, suited to values of about one to ten; checks that pile up more
// rounding pass a larger one.
constexpr float kEps = 1e-5f;

void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, float eps = kEps) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Row and column are printed from 1, so a failure at m[1][2] reads "element 23" and matches
      // the member name _23.
      EXPECT_NEAR(expected.m[r][c], actual.m[r][c], eps) << "element " << r + 1 << c + 1;
    }
  }
}

void ExpectVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  // The function returns its output pointer, so dereferencing it copies the local matrix out
  // before it goes away. Many checks below use the same return value to nest calls.
  return *D3DXMatrixIdentity(&m);
}

// The point is taken with w = 1 and the result is divided by the transformed w, which is what
// makes this usable for projection matrices too.
D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
  D3DXVECTOR3 r;
  return *D3DXVec3TransformCoord(&r, &v, &m);
}

// All sixteen elements are random, the last column included, so the matrices are general ones and
// not just rotations with a translation.
D3DXMATRIX RandomMatrix(std::mt19937& gen) {
  std::uniform_real_distribution<float> dist(-3.0f, 3.0f);
  D3DXMATRIX m;
  for (auto& row : m.m) {
    for (float& e : row) {
      e = dist(gen);
    }
  }
  return m;
}

TEST(D3DXMath, AxisRotationsAreLeftHandedForRowVectors) {
  // A quarter turn carries each axis onto the next: y to z about x, z to x about y, x to y about
  // z. A transposed matrix would give the opposite sign.
  const float half = D3DX_PI / 2;
  struct Case {
    D3DXMATRIX* (*build)(D3DXMATRIX*, float);
    D3DXVECTOR3 in;
    D3DXVECTOR3 out;
  } cases[] = {
      {D3DXMatrixRotationX, {0, 1, 0}, {0, 0, 1}},
      {D3DXMatrixRotationY, {0, 0, 1}, {1, 0, 0}},
      {D3DXMatrixRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    D3DXMATRIX m;
    cases[i].build(&m, half);
    ExpectVecNear(cases[i].out, TransformCoord(cases[i].in, m));
    // The axis form agrees with the fixed-axis form, also for an unnormalised axis.
    D3DXMATRIX a;
    const D3DXVECTOR3 longAxis = axes[i] * 3.0f;
    // At 0.7 radians sine and cosine are both nonzero and differ, so swapped or misplaced terms
    // show up, which a quarter turn could hide.
    D3DXMatrixRotationAxis(&a, &longAxis, 0.7f);
    cases[i].build(&m, 0.7f);
    ExpectMatrixNear(m, a);
  }
}

TEST(D3DXMath, MultiplyAppliesLeftOperandFirstAndMayAlias) {
  D3DXMATRIX t;
  D3DXMATRIX r;
  D3DXMatrixTranslation(&t, 10, 0, 0);
  D3DXMatrixRotationY(&r, D3DX_PI / 2);
  D3DXMATRIX tr;
  D3DXMatrixMultiply(&tr, &t, &r);
  // (1, 0, 0) moves to (11, 0, 0) and then turns about y to (0, 0, -11).
  ExpectVecNear({0, 0, -11}, TransformCoord({1, 0, 0}, tr));
  ExpectMatrixNear(tr, t * r);

  // The output may be the left or the right operand. Both cases are tried, since writing elements
  // before all inputs are read would spoil a different operand in each.
  D3DXMATRIX aliased = t;
  D3DXMatrixMultiply(&aliased, &aliased, &r);
  ExpectMatrixNear(tr, aliased);
  aliased = r;
  D3DXMatrixMultiply(&aliased, &t, &aliased);
  ExpectMatrixNear(tr, aliased);

  D3DXMATRIX transposed;
  D3DXMATRIX expected;
  D3DXMatrixMultiplyTranspose(&transposed, &t, &r);
  ExpectMatrixNear(*D3DXMatrixTranspose(&expected, &tr), transposed);
  // The turn carries the translation (10, 0, 0) to (0, 0, -10), which sits in _43 of the product
  // and so in _34 of its transpose.
  EXPECT_FLOAT_EQ(-10.0f, transposed._34);
}

TEST(D3DXMath, InverseAndDeterminantOfRandomMatrices) {
  // The fixed seed repeats the same matrices on each run with a given standard library; the
  // distribution's exact values may differ between libraries.
  std::mt19937 gen(7);
  for (int i = 0; i < 50; ++i) {
    const D3DXMATRIX a = RandomMatrix(gen);
    const D3DXMATRIX b = RandomMatrix(gen);
    float det = 0;
    D3DXMATRIX inv;
    ASSERT_NE(nullptr, D3DXMatrixInverse(&inv, &det, &a));
    // The limit has a relative part for large determinants and an absolute one for those close to
    // zero, where a relative limit alone would shrink to nothing.
    EXPECT_NEAR(det, D3DXMatrixfDeterminant(&a), 1e-3f * std::fabs(det) + 1e-4f);
    const float tol = 1e-3f;
    ExpectMatrixNear(Identity(), a * inv, tol);
    ExpectMatrixNear(Identity(), inv * a, tol);
    const D3DXMATRIX ab = a * b;
    const float detAB = D3DXMatrixfDeterminant(&ab);
    // The determinant of a product is the product of the determinants, which checks the function
    // without a second way of computing it.
    EXPECT_NEAR(det * D3DXMatrixfDeterminant(&b), detAB, 1e-3f * std::fabs(detAB) + 1e-3f);
  }
  // In place, and with no determinant asked for.
  D3DXMATRIX m;
  D3DXMatrixRotationYawPitchRoll(&m, 0.3f, 0.2f, 0.1f);
  // The translation makes this more than a rotation, whose inverse would be just its transpose.
  m._41 = 5;
  // The in-place inverse overwrites m, so the input is kept here for the final product.
  const D3DXMATRIX original = m;
  ASSERT_EQ(&m, D3DXMatrixInverse(&m, nullptr, &m));
  ExpectMatrixNear(Identity(), original * m);
}

TEST(D3DXMath, InverseOfSingularMatrixFailsWithoutWriting) {
  D3DXMATRIX singular = Identity();
  // Row 3 is now all zeros, so the determinant is exactly 0 and can be compared without a
  // tolerance.
  singular._33 = 0;
  D3DXMATRIX out = Identity();
  // The 42 marks the output: it must still be there after the failed inverse, although the
  // determinant is written even then.
  out._12 = 42;
  float det = 1;
  EXPECT_EQ(nullptr, D3DXMatrixInverse(&out, &det, &singular));
  EXPECT_EQ(0.0f, det);
  EXPECT_EQ(42.0f, out._12);
}

TEST(D3DXMath, IdentityAndTranspose) {
  D3DXMATRIX m = Identity();
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
  // The identity test has no tolerance, so even this tiny element makes it false.
  m._43 = 1e-7f;
  EXPECT_FALSE(D3DXMatrixIsIdentity(&m));
  const D3DXMATRIX a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXMATRIX t = a;
  // Source and output are the same matrix, so a plain element-by-element copy would overwrite
  // values still to be read; sixteen distinct values expose that.
  D3DXMatrixTranspose(&t, &t);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(a.m[r][c], t.m[c][r]);
    }
  }
}

TEST(D3DXMath, QuaternionsAgreeWithMatrices) {
  // The axis is not of unit length, so both the quaternion and the matrix builder have to
  // normalise it to agree.
  const D3DXVECTOR3 axis(1, 2, -0.5f);
  // At 3.1 the trace, 1 + 2 cos(angle), is about -1, while the other angles keep it positive.
  const float angles[] = {0.3f, 1.5f, 3.1f, -2.0f};
  for (float angle : angles) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &axis, angle);
    EXPECT_NEAR(1.0f, D3DXQuaternionLength(&q), kEps);
    D3DXMATRIX fromQ;
    D3DXMATRIX fromAxis;
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    D3DXMatrixRotationAxis(&fromAxis, &axis, angle);
    ExpectMatrixNear(fromAxis, fromQ);

    // Back from the matrix: the same rotation (q and -q are one rotation).
    D3DXQUATERNION back;
    D3DXQuaternionRotationMatrix(&back, &fromQ);
    // The conversion may return either sign, so the dot product picks the one that matches q
    // before the components are compared.
    const float sign = D3DXQuaternionDot(&back, &q) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(q.x, sign * back.x, 1e-4f);
    EXPECT_NEAR(q.y, sign * back.y, 1e-4f);
    EXPECT_NEAR(q.z, sign * back.z, 1e-4f);
    EXPECT_NEAR(q.w, sign * back.w, 1e-4f);
  }
  // Half turns reach each branch of the matrix conversion that has no positive trace.
  const D3DXVECTOR3 units[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const auto& u : units) {
    D3DXMATRIX m;
    D3DXMatrixRotationAxis(&m, &u, D3DX_PI);
    D3DXQUATERNION q;
    D3DXQuaternionRotationMatrix(&q, &m);
    D3DXMATRIX again;
    // The matrices are compared here, not the quaternions, because at a half turn w is about 0 and
    // either sign is an equally good answer.
    ExpectMatrixNear(m, *D3DXMatrixRotationQuaternion(&again, &q), 1e-4f);
  }

  D3DXMATRIX ypr;
  D3DXMATRIX rz, rx, ry;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, -0.3f, 1.2f);
  D3DXMatrixRotationZ(&rz, 1.2f);
  D3DXMatrixRotationX(&rx, -0.3f);
  D3DXMatrixRotationY(&ry, 0.4f);
  // The arguments come as yaw, pitch, roll, but the turns are applied the other way round: roll
  // about z, then pitch about x, then yaw about y.
  ExpectMatrixNear(rz * rx * ry, ypr);
  D3DXQUATERNION qypr;
  D3DXQuaternionRotationYawPitchRoll(&qypr, 0.4f, -0.3f, 1.2f);
  D3DXMATRIX fromQ;
  ExpectMatrixNear(ypr, *D3DXMatrixRotationQuaternion(&fromQ, &qypr));
}

TEST(D3DXMath, QuaternionProductIsFirstThenSecond) {
  D3DXQUATERNION a;
  D3DXQUATERNION b;
  const D3DXVECTOR3 x(1, 0, 0);
  const D3DXVECTOR3 y(0, 1, 0);
  D3DXQuaternionRotationAxis(&a, &x, 0.8f);
  D3DXQuaternionRotationAxis(&b, &y, -1.1f);
  D3DXQUATERNION ab;
  D3DXQuaternionMultiply(&ab, &a, &b);
  D3DXMATRIX ma, mb, mab;
  D3DXMatrixRotationQuaternion(&ma, &a);
  D3DXMatrixRotationQuaternion(&mb, &b);
  // The two turns are about different axes and do not commute, so a swapped operand order would
  // fail here.
  ExpectMatrixNear(ma * mb, *D3DXMatrixRotationQuaternion(&mab, &ab));
  const D3DXQUATERNION viaOperator = a * b;
  EXPECT_EQ(ab, viaOperator);

  // The formula written out: i·j = k in Hamilton notation is the product (j, i) here.
  const D3DXQUATERNION i(1, 0, 0, 0);
  const D3DXQUATERNION j(0, 1, 0, 0);
  D3DXQUATERNION k;
  D3DXQuaternionMultiply(&k, &j, &i);
  EXPECT_EQ(D3DXQUATERNION(0, 0, 1, 0), k);
}

TEST(D3DXMath, QuaternionInverseLnExpSlerp) {
  const D3DXVECTOR3 axis(0.2f, 1, 0.3f);
  D3DXQUATERNION q;
  D3DXQuaternionRotationAxis(&q, &axis, 1.3f);
  // With length 2, the conjugate alone is not the inverse; it must also be divided by the squared
  // length, 4, for the product to have w = 1.
  D3DXQUATERNION scaled = q * 2.0f;
  D3DXQUATERNION inv;
  D3DXQuaternionInverse(&inv, &scaled);
  D3DXQUATERNION product;
  D3DXQuaternionMultiply(&product, &scaled, &inv);
  EXPECT_NEAR(0, product.x, kEps);
  EXPECT_NEAR(0, product.y, kEps);
  EXPECT_NEAR(0, product.z, kEps);
  EXPECT_NEAR(1, product.w, kEps);

  D3DXQUATERNION ln;
  D3DXQUATERNION back;
  D3DXQuaternionExp(&back, D3DXQuaternionLn(&ln, &q));
  // The logarithm of a unit quaternion is its axis times half its angle, with w = 0; the
  // exponential takes that back to q.
  EXPECT_NEAR(0.0f, ln.w, kEps);
  EXPECT_NEAR(q.x, back.x, 1e-5f);
  EXPECT_NEAR(q.w, back.w, 1e-5f);

  D3DXQUATERNION id;
  D3DXQuaternionIdentity(&id);
  EXPECT_TRUE(D3DXQuaternionIsIdentity(&id));
  D3DXQUATERNION s;
  D3DXQuaternionSlerp(&s, &id, &q, 0.5f);
  float angle = 0;
  D3DXVECTOR3 sAxis;
  D3DXQuaternionToAxisAngle(&s, &sAxis, &angle);
  // Halfway from no turn to a turn of 1.3 is 1.3 / 2 = 0.65.
  EXPECT_NEAR(0.65f, angle, 1e-5f);
  D3DXQuaternionSlerp(&s, &id, &q, 1.0f);
  EXPECT_NEAR(q.y, s.y, kEps);
  // -q is the same rotation; slerp takes the short way there too.
  const D3DXQUATERNION negated = -q;
  // The dot product with the identity is negative here, so slerp has to flip one end to reach the
  // same 0.65.
  D3DXQuaternionSlerp(&s, &id, &negated, 0.5f);
  D3DXQuaternionToAxisAngle(&s, &sAxis, &angle);
  EXPECT_NEAR(0.65f, angle, 1e-5f);
}

TEST(D3DXMath, ViewAndProjectionMatrices) {
  const D3DXVECTOR3 eye(0, 0, -5);
  const D3DXVECTOR3 at(0, 0, 0);
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMATRIX lh;
  D3DXMATRIX rh;
  D3DXMatrixLookAtLH(&lh, &eye, &at, &up);
  D3DXMatrixLookAtRH(&rh, &eye, &at, &up);
  ExpectVecNear({0, 0, 0}, TransformCoord(eye, lh));
  ExpectVecNear({0, 0, 5}, TransformCoord(at, lh));
  ExpectVecNear({1, 0, 5}, TransformCoord({1, 0, 0}, lh));
  ExpectVecNear({0, 0, -5}, TransformCoord(at, rh));
  // The right-handed view looks down -z, which puts the target at depth -5 and also flips x, as
  // the eye still faces the same way with the same up.
  ExpectVecNear({-1, 0, -5}, TransformCoord({1, 0, 0}, rh));

  // Depth runs from 0 at the near plane to 1 at the far plane.
  const float zn = 2;
  const float zf = 50;
  struct Case {
    const char* name;
    D3DXMATRIX m;
    float sign;  // +1: looks down +z, -1: looks down -z
  };
  Case cases[6];
  D3DXMatrixPerspectiveFovLH(&cases[0].m, D3DX_PI / 3, 1.5f, zn, zf);
  // The right side copies the matrix just built into a temporary before assigning, so m survives.
  // The build call therefore has to come first.
  cases[0] = {"PerspectiveFovLH", cases[0].m, 1};
  D3DXMatrixPerspectiveFovRH(&cases[1].m, D3DX_PI / 3, 1.5f, zn, zf);
  cases[1] = {"PerspectiveFovRH", cases[1].m, -1};
  D3DXMatrixPerspectiveLH(&cases[2].m, 4, 3, zn, zf);
  cases[2] = {"PerspectiveLH", cases[2].m, 1};
  D3DXMatrixPerspectiveRH(&cases[3].m, 4, 3, zn, zf);
  cases[3] = {"PerspectiveRH", cases[3].m, -1};
  D3DXMatrixOrthoLH(&cases[4].m, 4, 3, zn, zf);
  cases[4] = {"OrthoLH", cases[4].m, 1};
  D3DXMatrixOrthoRH(&cases[5].m, 4, 3, zn, zf);
  cases[5] = {"OrthoRH", cases[5].m, -1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(0.0f, TransformCoord({0, 0, c.sign * zn}, c.m).z, kEps);
    EXPECT_NEAR(1.0f, TransformCoord({0, 0, c.sign * zf}, c.m).z, kEps);
  }
  // The near-plane rectangle of width 4 and height 3 fills the unit square.
  ExpectVecNear({1, 1, 0}, TransformCoord({2, 1.5f, zn}, cases[2].m));
  // The orthographic volume has this size at any depth, the perspective one only at the near
  // plane, so zn is used for both.
  ExpectVecNear({1, 1, 0}, TransformCoord({2, 1.5f, zn}, cases[4].m));
  // Field of view: the edge of a 60° vertical view at depth z is z·tan 30°.
  const float edge = 10 * std::tan(D3DX_PI / 6);
  EXPECT_NEAR(1.0f, TransformCoord({0, edge, 10}, cases[0].m).y, kEps);
  // At depth 10 the edge is about 5.77 up and, with an aspect of 1.5 as width over height, about
  // 8.66 across.
  EXPECT_NEAR(1.0f, TransformCoord({1.5f * edge, 0, 10}, cases[0].m).x, kEps);

  // Centred off-centre volumes are the plain ones.
  D3DXMATRIX off;
  ExpectMatrixNear(cases[2].m, *D3DXMatrixPerspectiveOffCenterLH(&off, -2, 2, -1.5f, 1.5f, zn, zf));
  ExpectMatrixNear(cases[3].m, *D3DXMatrixPerspectiveOffCenterRH(&off, -2, 2, -1.5f, 1.5f, zn, zf));
  ExpectMatrixNear(cases[4].m, *D3DXMatrixOrthoOffCenterLH(&off, -2, 2, -1.5f, 1.5f, zn, zf));
  ExpectMatrixNear(cases[5].m, *D3DXMatrixOrthoOffCenterRH(&off, -2, 2, -1.5f, 1.5f, zn, zf));
  // An off-centre window maps its own corners onto the unit square.
  D3DXMatrixOrthoOffCenterLH(&off, 0, 8, 0, 6, zn, zf);
  ExpectVecNear({-1, -1, 0}, TransformCoord({0, 0, zn}, off));
  ExpectVecNear({1, 1, 1}, TransformCoord({8, 6, zf}, off));
  D3DXMatrixPerspectiveOffCenterLH(&off, 0, 8, 0, 6, zn, zf);
  // The bounds of a perspective window are measured at the near plane, so the corner (8, 6) is
  // tested at zn and, for the right-handed form, at -zn.
  ExpectVecNear({1, 1, 0}, TransformCoord({8, 6, zn}, off));
  D3DXMatrixPerspectiveOffCenterRH(&off, 0, 8, 0, 6, zn, zf);
  ExpectVecNear({1, 1, 0}, TransformCoord({8, 6, -zn}, off));
}

TEST(D3DXMath, TransformationComposesItsSteps) {
  const D3DXVECTOR3 scaling(2, 3, 4);
  const D3DXVECTOR3 centre(1, 1, 1);
  const D3DXVECTOR3 translation(10, 20, 30);
  const D3DXVECTOR3 yAxis(0, 1, 0);
  D3DXQUATERNION rotation;
  D3DXQuaternionRotationAxis(&rotation, &yAxis, D3DX_PI / 2);
  D3DXMATRIX m;
  D3DXMatrixTransformation(&m, nullptr, nullptr, &scaling, &centre, &rotation, &translation);
  // (2, 1, 1) scales to (4, 3, 4), turns about the centre's vertical line to (4, 3, -2), then moves.
  ExpectVecNear({14, 23, 28}, TransformCoord({2, 1, 1}, m));
  D3DXMATRIX affine;
  D3DXMatrixAffineTransformation(&affine, 2, &centre, &rotation, &translation);
  // Uniform scaling gives (4, 2, 2); the offset (3, 1, 1) from the centre turns to (1, 1, -3),
  // giving (2, 2, -2), and the translation adds (10, 20, 30).
  ExpectVecNear({12, 22, 28}, TransformCoord({2, 1, 1}, affine));
  // A null argument leaves its step out, so with all of them null the result must be exactly the
  // identity.
  D3DXMatrixTransformation(&m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&m));
  // Scaling about a centre keeps the centre in place.
  D3DXMatrixTransformation(&m, &centre, &rotation, &scaling, nullptr, nullptr, nullptr);
  // The centre is moved to the origin before the scaling and back afterwards, so neither the
  // factors nor the turned scaling axes can shift it.
  ExpectVecNear(centre, TransformCoord(centre, m));
}

TEST(D3DXMath, VectorTransformsAndNormalize) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, 1, 2, 3);
  m._44 = 2;  // w of every point becomes 2
  const D3DXVECTOR3 v(4, 6, 8);
  D3DXVECTOR4 full;
  D3DXVec3Transform(&full, &v, &m);
  EXPECT_EQ(D3DXVECTOR4(5, 8, 11, 2), full);
  // Unlike the full transform, this one divides by w: (5, 8, 11) / 2 = (2.5, 4, 5.5).
  ExpectVecNear({2.5f, 4, 5.5f}, TransformCoord(v, m));
  D3DXVECTOR3 normal;
  // Normals skip both the translation row and the division by w, so this matrix leaves them
  // unchanged.
  ExpectVecNear(v, *D3DXVec3TransformNormal(&normal, &v, &m));

  const D3DXVECTOR2 v2(4, 6);
  D3DXVECTOR2 out2;
  D3DXVec2TransformCoord(&out2, &v2, &m);
  EXPECT_FLOAT_EQ(2.5f, out2.x);
  EXPECT_FLOAT_EQ(4.0f, out2.y);
  D3DXVec2TransformNormal(&out2, &v2, &m);
  EXPECT_EQ(v2, out2);

  const D3DXVECTOR3 zero(0, 0, 0);
  D3DXVECTOR3 n;
  // A zero vector has no direction; it comes back as zero and not as the NaN a division by its
  // length would give.
  EXPECT_EQ(zero, *D3DXVec3Normalize(&n, &zero));
  const D3DXVECTOR3 long3(3, 0, 4);
  ExpectVecNear({0.6f, 0, 0.8f}, *D3DXVec3Normalize(&n, &long3));
  const D3DXVECTOR2 a(1, 0);
  const D3DXVECTOR2 b(0, 1);
  // The value is a.x * b.y - a.y * b.x, positive when b lies counter-clockwise from a, so swapping
  // the operands flips the sign.
  EXPECT_EQ(1.0f, D3DXVec2CCW(&a, &b));
  EXPECT_EQ(-1.0f, D3DXVec2CCW(&b, &a));
  D3DXVECTOR3 cross;
  const D3DXVECTOR3 x(1, 0, 0);
  const D3DXVECTOR3 y(0, 1, 0);
  EXPECT_EQ(D3DXVECTOR3(0, 0, 1), *D3DXVec3Cross(&cross, &x, &y));
}

TEST(D3DXMath, PlanesShadowsAndReflections) {
  const D3DXVECTOR3 p1(0, 2, 0);
  const D3DXVECTOR3 p2(0, 2, 1);
  const D3DXVECTOR3 p3(1, 2, 0);
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &p1, &p2, &p3);
  EXPECT_NEAR(0, plane.a, kEps);
  EXPECT_NEAR(1, plane.b, kEps);  // (p2 − p1) × (p3 − p1) points up
  EXPECT_NEAR(-2, plane.d, kEps);
  const D3DXVECTOR3 above(5, 5, 5);
  EXPECT_NEAR(3.0f, D3DXPlaneDotCoord(&plane, &above), kEps);

  D3DXVECTOR3 hit;
  const D3DXVECTOR3 a(1, 0, 1);
  const D3DXVECTOR3 b(3, 4, 5);
  ASSERT_NE(nullptr, D3DXPlaneIntersectLine(&hit, &plane, &a, &b));
  // The line climbs from y = 0 to y = 4 and meets y = 2 halfway, at (2, 2, 3).
  ExpectVecNear({2, 2, 3}, hit);
  const D3DXVECTOR3 flat(7, 0, 1);
  // Both ends are at y = 0, so the line runs parallel to the plane and has no single hit; null
  // reports that.
  EXPECT_EQ(nullptr, D3DXPlaneIntersectLine(&hit, &plane, &a, &flat));

  // A plane moves with its points when transformed by the inverse transpose.
  D3DXMATRIX move;
  D3DXMatrixRotationYawPitchRoll(&move, 0.5f, 0.4f, 0.3f);
  // For a rotation alone the inverse transpose equals the matrix itself; the translation makes the
  // two differ, so the step is really tested.
  move._41 = 3;
  D3DXMATRIX inverse;
  D3DXMATRIX inverseTranspose;
  D3DXMatrixInverse(&inverse, nullptr, &move);
  D3DXMatrixTranspose(&inverseTranspose, &inverse);
  D3DXPLANE moved;
  D3DXPlaneTransform(&moved, &plane, &inverseTranspose);
  const D3DXVECTOR3 movedPoint = TransformCoord(p2, move);
  // p2 lies on the old plane, so its moved copy must have distance 0 from the moved one.
  EXPECT_NEAR(0.0f, D3DXPlaneDotCoord(&moved, &movedPoint), 1e-4f);

  // Shadows land on the plane, from a point light and from a direction.
  const D3DXPLANE ground(0, 2, 0, 0);  // y = 0, unnormalised
  // A w of 1 makes the light a point in space, and a w of 0 makes it a direction towards the
  // light.
  const D3DXVECTOR4 lights[] = {{0, 10, 0, 1}, {1, 1, 0, 0}};
  for (const auto& light : lights) {
    D3DXMATRIX shadow;
    D3DXMatrixShadow(&shadow, &light, &ground);
    const D3DXVECTOR3 s = TransformCoord({2, 5, 3}, shadow);
    EXPECT_NEAR(0.0f, s.y, 1e-4f);
  }
  D3DXMATRIX shadow;
  const D3DXVECTOR4 sun(1, 1, 0, 0);
  D3DXMatrixShadow(&shadow, &sun, &ground);
  // From height 5 the shadow slides down against the light direction: (2, 5, 3) - 5 * (1, 1, 0) =
  // (-3, 0, 3).
  ExpectVecNear({-3, 0, 3}, TransformCoord({2, 5, 3}, shadow), 1e-4f);

  D3DXMATRIX mirror;
  D3DXMatrixReflect(&mirror, &plane);  // y = 2
  ExpectVecNear({1, 3, 1}, TransformCoord({1, 1, 1}, mirror));
  // Reflecting twice puts each point back, so the matrix is its own inverse.
  ExpectMatrixNear(Identity(), mirror * mirror);
}

TEST(D3DXMath, ColoursPackAndAdjust) {
  // The packed order is alpha, red, green, blue from the top byte: 0x80 is alpha and 0x40 is
  // green, 64 / 255.
  const D3DXCOLOR c(0x80FF4000u);
  EXPECT_FLOAT_EQ(1.0f, c.r);
  EXPECT_FLOAT_EQ(64.0f / 255, c.g);
  EXPECT_FLOAT_EQ(0.0f, c.b);
  EXPECT_FLOAT_EQ(128.0f / 255, c.a);
  EXPECT_EQ(0x80FF4000u, DWORD(c));
  // Packing clamps each channel and rounds: 1.5 becomes FF, -0.2 becomes 00, and 0.5 * 255 = 127.5
  // goes up to 80.
  EXPECT_EQ(0xFFFF0080u, DWORD(D3DXCOLOR(1.5f, -0.2f, 0.5f, 1.0f)));

  D3DXCOLOR out;
  D3DXColorNegative(&out, &c);
  EXPECT_FLOAT_EQ(0.0f, out.r);
  EXPECT_FLOAT_EQ(1.0f, out.b);
  EXPECT_FLOAT_EQ(c.a, out.a);
  const D3DXCOLOR colour(0.8f, 0.2f, 0.4f, 0.5f);
  // At saturation 0 each colour channel becomes the weighted grey, about 0.342, while alpha keeps
  // its 0.5.
  D3DXColorAdjustSaturation(&out, &colour, 0);
  const float grey = 0.8f * 0.2125f + 0.2f * 0.7154f + 0.4f * 0.0721f;
  EXPECT_FLOAT_EQ(grey, out.r);
  EXPECT_FLOAT_EQ(grey, out.b);
  EXPECT_FLOAT_EQ(0.5f, out.a);
  D3DXColorAdjustContrast(&out, &colour, 2);
  // Contrast scales the distance from 0.5: 0.5 + 2 * (0.8 - 0.5) = 1.1 and 0.5 + 2 * (0.2 - 0.5) =
  // -0.1. Results are not clamped until they are packed.
  EXPECT_NEAR(1.1f, out.r, 1e-6f);
  EXPECT_NEAR(-0.1f, out.g, 1e-6f);
  const D3DXCOLOR black(0, 0, 0, 0);
  D3DXColorLerp(&out, &black, &colour, 0.25f);
  EXPECT_FLOAT_EQ(0.2f, out.r);
  // Alpha is interpolated like the colour channels: 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(0.125f, out.a);
  D3DXColorModulate(&out, &colour, &colour);
  EXPECT_FLOAT_EQ(0.64f, out.r);
}

TEST(D3DXMath, UtilityLibrarySpellingsNameTheSameThings) {
  // Types from one namespace go straight into functions from the other, so compiling is already
  // part of the check.
  dx81::D3DXMATRIX m;
  d3dx::D3DXMatrixIdentity(&m);
  EXPECT_TRUE(d3dx::D3DXMatrixIsIdentity(&m));
  dx81::D3DXVECTOR4 v(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(30.0f, d3dx::D3DXVec4LengthSq(&v));
  EXPECT_FLOAT_EQ(D3DX_PI, D3DXToRadian(180.0f));
  EXPECT_FLOAT_EQ(90.0f, D3DXToDegree(D3DX_PI / 2));
}

}  // namespace
