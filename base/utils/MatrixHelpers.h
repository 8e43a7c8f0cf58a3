// Transforms of the renderer and the cameras on the plain 3D records, and the angle helpers.
//
// Convention: row vectors multiplied from the left (v · M), translation in the fourth row.
// m(r, c) below is row r, column c, both from 1. MatrixMult(a, b) returns b · a, so that
// transforming by the result applies b first and then a. All angles are radians.
#pragma once

#include "platform/dx/D3DTypes.h"

// Copies of the process-wide zero and identity matrices.
D3DMATRIX ZeroMatrix();
D3DMATRIX IdentityMatrix();

// Zero matrix with m(1,1) = m(2,2) = cos(fov/2), m(3,3) = Q, m(3,4) = sin(fov/2),
// m(4,3) = −Q·near, where Q = sin(fov/2) / (1 − near/far).
D3DMATRIX ProjectionMatrix(float nearPlane, float farPlane, float fov);
void ProjectionMatrix(float nearPlane, float farPlane, float fov, D3DMATRIX& out);

// View from a position along a direction (not a target point). The right and up axes are
// the cross products as they come, not normalised; a non-zero roll turns the view after.
D3DMATRIX ViewMatrix(const D3DVECTOR& from, const D3DVECTOR& direction, const D3DVECTOR& worldUp,
                     float roll);
void ViewMatrix(const D3DVECTOR& from, const D3DVECTOR& direction, const D3DVECTOR& worldUp, float roll,
                D3DMATRIX& out);

// Identity with m(2,2) = cos, m(2,3) = −sin, m(3,2) = sin, m(3,3) = cos.
void RotateXMatrix(float angle, D3DMATRIX& out);
D3DMATRIX RotateXMatrix(float angle);
// Identity with m(1,1) = cos, m(1,3) = sin, m(3,1) = −sin, m(3,3) = cos.
void RotateYMatrix(float angle, D3DMATRIX& out);
D3DMATRIX RotateYMatrix(float angle);
// Identity with m(1,1) = cos, m(1,2) = −sin, m(2,1) = sin, m(2,2) = cos.
void RotateZMatrix(float angle, D3DMATRIX& out);
D3DMATRIX RotateZMatrix(float angle);
// Rotation about an axis through the origin; the axis is normalised (it must not be zero).
void RotateMatrix(const D3DVECTOR& axis, float angle, D3DMATRIX& out);

void TranslateMatrix(float x, float y, float z, D3DMATRIX& out);
D3DMATRIX TranslateMatrix(float x, float y, float z);
void TranslateMatrix(const D3DVECTOR& v, D3DMATRIX& out);

void ScaleMatrix(float s, D3DMATRIX& out);
void ScaleMatrix(float x, float y, float z, D3DMATRIX& out);
D3DMATRIX ScaleMatrix(float x, float y, float z);
void ScaleMatrix(const D3DVECTOR& v, D3DMATRIX& out);

// out = b · a: apply b, then a. out may be a or b.
void MatrixMult(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out);
D3DMATRIX MatrixMult(const D3DMATRIX& a, const D3DMATRIX& b);
// The same over the upper-left 3×3; the rest of out is identity.
void MatrixMult3(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out);
// The transpose of the upper-left 3×3 of b · a; the rest of out is identity.
void MatrixMultTrans3(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& out);

// (x, y, z, 1) · M; x, y, z divided by w when |w| ≥ 1e-5, otherwise left undivided.
void TransformVector(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out);
// x, y, z of (x, y, z, 1) · M, without w.
void TransformVector3(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out);
// TransformVector by the inverse of m.
void TransformNormal(const D3DVECTOR& v, const D3DMATRIX& m, D3DVECTOR& out);

// General inverse by LU decomposition with partial pivoting. A singular matrix is not
// reported: a zero pivot is replaced by 1e-20 and the result is what the substitution gives.
D3DMATRIX MatrixInverse(const D3DMATRIX& m);
// The transpose: m(r, c) becomes m(c, r).
D3DMATRIX MatrixTranspose(const D3DMATRIX& m);

// v divided by its length when the length is 1e-5 or more, otherwise v unchanged.
D3DVECTOR SafeNormalize(const D3DVECTOR& v);

// Heading of v about the vertical axis: 0 along +z, π/2 along +x, in 0 .. 2π.
float VectorToAngleY(const D3DVECTOR& v);
// atan2(a, b) in 0 .. 2π.
float Angle360(float a, float b);
// atan2(a, b) in −π .. π.
float Angle180(float a, float b);
// Brought into −2π .. 2π by whole turns (a value already inside is unchanged).
float NormalizeAngle(float a);
// Brought into −π .. π by whole turns; magnitudes above 1e10 give 0.
double ShortestAngle(double a);

// A small vector with rotations about the axes.
class VectorC {
 public:
  VectorC() : x(0), y(0), z(0) {}
  VectorC(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  void Set(float vx, float vy, float vz) {
    x = vx;
    y = vy;
    z = vz;
  }

  // y' = y·cos a − z·sin a, z' = z·cos a + y·sin a
  void RotateX(float a);
  // x' = x·cos a + z·sin a, z' = z·cos a − x·sin a
  void RotateY(float a);
  // x' = x·cos a − y·sin a, y' = y·cos a + x·sin a
  void RotateZ(float a);
  // The same rotations of the offset from a centre.
  void RotateX(float a, const VectorC& centre);
  void RotateY(float a, const VectorC& centre);
  void RotateZ(float a, const VectorC& centre);

  // Each component within 0.001.
  bool operator==(const VectorC& other) const;
  bool operator!=(const VectorC& other) const { return !(*this == other); }

  float x;
  float y;
  float z;
};
