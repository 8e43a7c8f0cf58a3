// The editor's vector, quaternion, plane, matrix and colour values. Plain float records
// laid out as the 3D utility math's own (an array of them is a float array); most members
// hand "this" to the utility function of the same name as both result and first operand.
#pragma once

#include <cstdint>

#include "platform/dx/D3DXMath.h"

class CMatrix4;

class CVector2 : public dx81::D3DXVECTOR2 {
 public:
  CVector2() = default;
  constexpr CVector2(float vx, float vy) : D3DXVECTOR2(vx, vy) {}
  explicit CVector2(const float* f) : D3DXVECTOR2(f) {}
  constexpr CVector2(const D3DXVECTOR2& v) : D3DXVECTOR2(v) {}

  float Length() const { return d3dx::D3DXVec2Length(this); }
  float LengthSq() const { return d3dx::D3DXVec2LengthSq(this); }
  float Dot(const D3DXVECTOR2& v) const { return d3dx::D3DXVec2Dot(this, &v); }
  // z of the cross product
  float CCW(const D3DXVECTOR2& v) const { return d3dx::D3DXVec2CCW(this, &v); }
  CVector2* Add(const D3DXVECTOR2& v) { return Self(d3dx::D3DXVec2Add(this, this, &v)); }
  CVector2* Subtract(const D3DXVECTOR2& v) { return Self(d3dx::D3DXVec2Subtract(this, this, &v)); }
  CVector2* Minimize(const D3DXVECTOR2& v) { return Self(d3dx::D3DXVec2Minimize(this, this, &v)); }
  CVector2* Maximize(const D3DXVECTOR2& v) { return Self(d3dx::D3DXVec2Maximize(this, this, &v)); }
  CVector2* Scale(float s) { return Self(d3dx::D3DXVec2Scale(this, this, s)); }
  CVector2* Normalize() { return Self(d3dx::D3DXVec2Normalize(this, this)); }
  CVector2* TransformCoord(const dx81::D3DXMATRIX& m) {
    return Self(d3dx::D3DXVec2TransformCoord(this, this, &m));
  }
  CVector2* TransformNormal(const dx81::D3DXMATRIX& m) {
    return Self(d3dx::D3DXVec2TransformNormal(this, this, &m));
  }

 private:
  CVector2* Self(D3DXVECTOR2* p) { return static_cast<CVector2*>(p); }
};

class CVector3 : public dx81::D3DXVECTOR3 {
 public:
  CVector3() = default;
  constexpr CVector3(float vx, float vy, float vz) : D3DXVECTOR3(vx, vy, vz) {}
  explicit CVector3(const float* f) : D3DXVECTOR3(f) {}
  constexpr CVector3(const D3DVECTOR& v) : D3DXVECTOR3(v) {}

  CVector3& operator+=(const D3DVECTOR& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  CVector3& operator-=(const D3DVECTOR& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  CVector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // One division, then three multiplications; dividing by 0 gives infinities.
  CVector3& operator/=(float s) { return *this *= 1.0f / s; }
  CVector3 operator+() const { return *this; }
  CVector3 operator-() const { return CVector3(-x, -y, -z); }
  CVector3 operator+(const D3DVECTOR& v) const { return CVector3(x + v.x, y + v.y, z + v.z); }
  CVector3 operator-(const D3DVECTOR& v) const { return CVector3(x - v.x, y - v.y, z - v.z); }
  CVector3 operator*(float s) const { return CVector3(x * s, y * s, z * s); }
  CVector3 operator/(float s) const { return *this * (1.0f / s); }

  float Length() const { return d3dx::D3DXVec3Length(this); }
  float LengthSq() const { return d3dx::D3DXVec3LengthSq(this); }
  float Dot(const D3DXVECTOR3& v) const { return d3dx::D3DXVec3Dot(this, &v); }
  CVector3* Cross(const D3DXVECTOR3& v) { return Self(d3dx::D3DXVec3Cross(this, this, &v)); }
  CVector3* Add(const D3DXVECTOR3& v) { return Self(d3dx::D3DXVec3Add(this, this, &v)); }
  CVector3* Subtract(const D3DXVECTOR3& v) { return Self(d3dx::D3DXVec3Subtract(this, this, &v)); }
  CVector3* Minimize(const D3DXVECTOR3& v) { return Self(d3dx::D3DXVec3Minimize(this, this, &v)); }
  CVector3* Maximize(const D3DXVECTOR3& v) { return Self(d3dx::D3DXVec3Maximize(this, this, &v)); }
  CVector3* Scale(float s) { return Self(d3dx::D3DXVec3Scale(this, this, s)); }
  CVector3* Normalize() { return Self(d3dx::D3DXVec3Normalize(this, this)); }
  CVector3* TransformCoord(const dx81::D3DXMATRIX& m) {
    return Self(d3dx::D3DXVec3TransformCoord(this, this, &m));
  }
  CVector3* TransformNormal(const dx81::D3DXMATRIX& m) {
    return Self(d3dx::D3DXVec3TransformNormal(this, this, &m));
  }
  // x, y, z of (x, y, z, 1) · M; w is dropped, nothing is divided.
  CVector3* Transform(const dx81::D3DXMATRIX& m) {
    dx81::D3DXVECTOR4 r;
    d3dx::D3DXVec3Transform(&r, this, &m);
    x = r.x;
    y = r.y;
    z = r.z;
    return this;
  }

 private:
  CVector3* Self(D3DXVECTOR3* p) { return static_cast<CVector3*>(p); }
};
inline CVector3 operator*(float s, const CVector3& v) {
  return v * s;
}

class CVector4 : public dx81::D3DXVECTOR4 {
 public:
  CVector4() = default;
  constexpr CVector4(float vx, float vy, float vz, float vw) : D3DXVECTOR4(vx, vy, vz, vw) {}
  explicit CVector4(const float* f) : D3DXVECTOR4(f) {}
  constexpr CVector4(const D3DXVECTOR4& v) : D3DXVECTOR4(v) {}
  CVector4(const CVector4&) = default;
  CVector4& operator=(const CVector4&) = default;

  void Set(float vx, float vy, float vz, float vw) {
    x = vx;
    y = vy;
    z = vz;
    w = vw;
  }

  CVector4& operator+=(const D3DXVECTOR4& v) {
    Set(x + v.x, y + v.y, z + v.z, w + v.w);
    return *this;
  }
  CVector4& operator-=(const D3DXVECTOR4& v) {
    Set(x - v.x, y - v.y, z - v.z, w - v.w);
    return *this;
  }
  CVector4& operator*=(float s) {
    Set(x * s, y * s, z * s, w * s);
    return *this;
  }
  CVector4& operator/=(float s) { return *this *= 1.0f / s; }
  CVector4 operator+() const { return *this; }
  CVector4 operator-() const { return CVector4(-x, -y, -z, -w); }
  CVector4 operator+(const D3DXVECTOR4& v) const { return CVector4(x + v.x, y + v.y, z + v.z, w + v.w); }
  CVector4 operator-(const D3DXVECTOR4& v) const { return CVector4(x - v.x, y - v.y, z - v.z, w - v.w); }
  CVector4 operator*(float s) const { return CVector4(x * s, y * s, z * s, w * s); }
  CVector4 operator/(float s) const { return *this * (1.0f / s); }

  float Length() const { return d3dx::D3DXVec4Length(this); }
  float LengthSq() const { return d3dx::D3DXVec4LengthSq(this); }
  float Dot(const D3DXVECTOR4& v) const { return d3dx::D3DXVec4Dot(this, &v); }
  CVector4* Add(const D3DXVECTOR4& v) { return Self(d3dx::D3DXVec4Add(this, this, &v)); }
  CVector4* Scale(float s) { return Self(d3dx::D3DXVec4Scale(this, this, s)); }
  CVector4* Normalize() { return Self(d3dx::D3DXVec4Normalize(this, this)); }

 private:
  CVector4* Self(D3DXVECTOR4* p) { return static_cast<CVector4*>(p); }
};

class CQuaternion : public dx81::D3DXQUATERNION {
 public:
  CQuaternion() = default;
  constexpr CQuaternion(float qx, float qy, float qz, float qw) : D3DXQUATERNION(qx, qy, qz, qw) {}
  explicit CQuaternion(const float* f) : D3DXQUATERNION(f) {}
  constexpr CQuaternion(const D3DXQUATERNION& q) : D3DXQUATERNION(q) {}

  // The rotation this followed by the rotation q.
  CQuaternion operator*(const D3DXQUATERNION& q) const {
    CQuaternion r;
    d3dx::D3DXQuaternionMultiply(&r, this, &q);
    return r;
  }

  float Length() const { return d3dx::D3DXQuaternionLength(this); }
  float LengthSq() const { return d3dx::D3DXQuaternionLengthSq(this); }
  float Dot(const D3DXQUATERNION& q) const { return d3dx::D3DXQuaternionDot(this, &q); }
  BOOL IsIdentity() const { return d3dx::D3DXQuaternionIsIdentity(this); }
  CQuaternion* Identity() { return Self(d3dx::D3DXQuaternionIdentity(this)); }
  CQuaternion* Conjugate() { return Self(d3dx::D3DXQuaternionConjugate(this, this)); }
  CQuaternion* Normalize() { return Self(d3dx::D3DXQuaternionNormalize(this, this)); }
  CQuaternion* Inverse() { return Self(d3dx::D3DXQuaternionInverse(this, this)); }
  CQuaternion* Ln() { return Self(d3dx::D3DXQuaternionLn(this, this)); }
  CQuaternion* Exp() { return Self(d3dx::D3DXQuaternionExp(this, this)); }
  void ToAxisAngle(dx81::D3DXVECTOR3* axis, float* angle) const {
    d3dx::D3DXQuaternionToAxisAngle(this, axis, angle);
  }
  CQuaternion* RotationMatrix(const dx81::D3DXMATRIX& m) {
    return Self(d3dx::D3DXQuaternionRotationMatrix(this, &m));
  }
  CQuaternion* RotationAxis(const dx81::D3DXVECTOR3& axis, float angle) {
    return Self(d3dx::D3DXQuaternionRotationAxis(this, &axis, angle));
  }
  CQuaternion* RotationYawPitchRoll(float yaw, float pitch, float roll) {
    return Self(d3dx::D3DXQuaternionRotationYawPitchRoll(this, yaw, pitch, roll));
  }
  // this = product (this, q)
  CQuaternion* MultiplyLeft(const D3DXQUATERNION& q) {
    return Self(d3dx::D3DXQuaternionMultiply(this, this, &q));
  }
  // this = product (q, this)
  CQuaternion* MultiplyRight(const D3DXQUATERNION& q) {
    return Self(d3dx::D3DXQuaternionMultiply(this, &q, this));
  }
  CQuaternion* SlerpTo(const D3DXQUATERNION& q, float t) {
    return Self(d3dx::D3DXQuaternionSlerp(this, this, &q, t));
  }
  CQuaternion* SlerpFrom(const D3DXQUATERNION& q, float t) {
    return Self(d3dx::D3DXQuaternionSlerp(this, &q, this, t));
  }

 private:
  CQuaternion* Self(D3DXQUATERNION* p) { return static_cast<CQuaternion*>(p); }
};

class CPlane : public dx81::D3DXPLANE {
 public:
  // Leaves the coefficients unset, as the record does.
  CPlane() {}
  constexpr CPlane(float pa, float pb, float pc, float pd) : D3DXPLANE(pa, pb, pc, pd) {}
  explicit CPlane(const float* f) : D3DXPLANE(f) {}
  constexpr CPlane(const D3DXPLANE& p) : D3DXPLANE(p) {}
  ~CPlane() {}

  float Dot(const dx81::D3DXVECTOR4& v) const { return d3dx::D3DXPlaneDot(this, &v); }
  float DotCoord(const dx81::D3DXVECTOR3& v) const { return d3dx::D3DXPlaneDotCoord(this, &v); }
  float DotNormal(const dx81::D3DXVECTOR3& v) const { return d3dx::D3DXPlaneDotNormal(this, &v); }
  CPlane* Normalize() { return Self(d3dx::D3DXPlaneNormalize(this, this)); }
  CPlane* Transform(const dx81::D3DXMATRIX& m) { return Self(d3dx::D3DXPlaneTransform(this, this, &m)); }
  CPlane* FromPointNormal(const dx81::D3DXVECTOR3& point, const dx81::D3DXVECTOR3& normal) {
    return Self(d3dx::D3DXPlaneFromPointNormal(this, &point, &normal));
  }
  CPlane* FromPoints(const dx81::D3DXVECTOR3& p1, const dx81::D3DXVECTOR3& p2,
                     const dx81::D3DXVECTOR3& p3) {
    return Self(d3dx::D3DXPlaneFromPoints(this, &p1, &p2, &p3));
  }
  // The crossing of the line through p and q with the plane; null when they are parallel.
  dx81::D3DXVECTOR3* IntersectLine(dx81::D3DXVECTOR3* out, const dx81::D3DXVECTOR3& p,
                                   const dx81::D3DXVECTOR3& q) const {
    return d3dx::D3DXPlaneIntersectLine(out, this, &p, &q);
  }

 private:
  CPlane* Self(D3DXPLANE* p) { return static_cast<CPlane*>(p); }
};

class CMatrix4 : public dx81::D3DXMATRIX {
 public:
  CMatrix4() = default;
  // The identity; the argument only selects this constructor.
  explicit CMatrix4(int) : D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) {}
  explicit CMatrix4(const float* f) : D3DXMATRIX(f) {}
  constexpr CMatrix4(const D3DMATRIX& m) : D3DXMATRIX(m) {}
  constexpr CMatrix4(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                     float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                     float m43, float m44)
      : D3DXMATRIX(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44) {}

  // Row r as a 4-vector.
  CVector4& operator[](int r) { return *reinterpret_cast<CVector4*>(m[r]); }
  const CVector4& operator[](int r) const { return *reinterpret_cast<const CVector4*>(m[r]); }

  void CopyTransFromVec3(const D3DVECTOR& v) {
    _41 = v.x;
    _42 = v.y;
    _43 = v.z;
  }

  // Appends a translation or a scaling to this transform (this = this · T or this · S).
  CMatrix4* Translate(float tx, float ty, float tz);
  CMatrix4* Scale(float sx, float sy, float sz);
  CMatrix4* Translate(const D3DVECTOR& v) { return Translate(v.x, v.y, v.z); }
  CMatrix4* Scale(const D3DVECTOR& v) { return Scale(v.x, v.y, v.z); }
  CMatrix4* Scale(float s) { return Scale(s, s, s); }

  CMatrix4* Identity() { return Self(d3dx::D3DXMatrixIdentity(this)); }
  BOOL IsIdentity() const { return d3dx::D3DXMatrixIsIdentity(this); }
  float fDeterminant() const { return d3dx::D3DXMatrixfDeterminant(this); }
  CMatrix4* Transpose() { return Self(d3dx::D3DXMatrixTranspose(this, this)); }
  // this = this · m
  CMatrix4* MultiplyLeft(const D3DXMATRIX& mat) { return Self(d3dx::D3DXMatrixMultiply(this, this, &mat)); }
  // this = m · this
  CMatrix4* MultiplyRight(const D3DXMATRIX& mat) { return Self(d3dx::D3DXMatrixMultiply(this, &mat, this)); }
  CMatrix4* MultiplyTransposeLeft(const D3DXMATRIX& mat) {
    return Self(d3dx::D3DXMatrixMultiplyTranspose(this, this, &mat));
  }
  CMatrix4* MultiplyTransposeRight(const D3DXMATRIX& mat) {
    return Self(d3dx::D3DXMatrixMultiplyTranspose(this, &mat, this));
  }
  // Null, and this unchanged, when the matrix is singular.
  CMatrix4* Inverse(float* determinant) { return Self(d3dx::D3DXMatrixInverse(this, determinant, this)); }
  CMatrix4* Scaling(float sx, float sy, float sz) { return Self(d3dx::D3DXMatrixScaling(this, sx, sy, sz)); }
  CMatrix4* Translation(float tx, float ty, float tz) {
    return Self(d3dx::D3DXMatrixTranslation(this, tx, ty, tz));
  }
  CMatrix4* RotationX(float angle) { return Self(d3dx::D3DXMatrixRotationX(this, angle)); }
  CMatrix4* RotationY(float angle) { return Self(d3dx::D3DXMatrixRotationY(this, angle)); }
  CMatrix4* RotationZ(float angle) { return Self(d3dx::D3DXMatrixRotationZ(this, angle)); }
  CMatrix4* RotationAxis(const dx81::D3DXVECTOR3& axis, float angle) {
    return Self(d3dx::D3DXMatrixRotationAxis(this, &axis, angle));
  }
  CMatrix4* RotationQuaternion(const dx81::D3DXQUATERNION& q) {
    return Self(d3dx::D3DXMatrixRotationQuaternion(this, &q));
  }
  CMatrix4* RotationYawPitchRoll(float yaw, float pitch, float roll) {
    return Self(d3dx::D3DXMatrixRotationYawPitchRoll(this, yaw, pitch, roll));
  }
  CMatrix4* Transformation(const dx81::D3DXVECTOR3* scalingCenter, const dx81::D3DXQUATERNION* scalingRotation,
                           const dx81::D3DXVECTOR3* scaling, const dx81::D3DXVECTOR3* rotationCenter,
                           const dx81::D3DXQUATERNION* rotation, const dx81::D3DXVECTOR3* translation) {
    return Self(d3dx::D3DXMatrixTransformation(this, scalingCenter, scalingRotation, scaling,
                                               rotationCenter, rotation, translation));
  }
  CMatrix4* AffineTransformation(float scaling, const dx81::D3DXVECTOR3* rotationCenter,
                                 const dx81::D3DXQUATERNION* rotation,
                                 const dx81::D3DXVECTOR3* translation) {
    return Self(d3dx::D3DXMatrixAffineTransformation(this, scaling, rotationCenter, rotation, translation));
  }
  CMatrix4* LookAtRH(const dx81::D3DXVECTOR3& eye, const dx81::D3DXVECTOR3& at, const dx81::D3DXVECTOR3& up) {
    return Self(d3dx::D3DXMatrixLookAtRH(this, &eye, &at, &up));
  }
  CMatrix4* LookAtLH(const dx81::D3DXVECTOR3& eye, const dx81::D3DXVECTOR3& at, const dx81::D3DXVECTOR3& up) {
    return Self(d3dx::D3DXMatrixLookAtLH(this, &eye, &at, &up));
  }
  CMatrix4* PerspectiveRH(float w, float h, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveRH(this, w, h, zn, zf));
  }
  CMatrix4* PerspectiveLH(float w, float h, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveLH(this, w, h, zn, zf));
  }
  CMatrix4* PerspectiveFovRH(float fovy, float aspect, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveFovRH(this, fovy, aspect, zn, zf));
  }
  CMatrix4* PerspectiveFovLH(float fovy, float aspect, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveFovLH(this, fovy, aspect, zn, zf));
  }
  CMatrix4* OrthoRH(float w, float h, float zn, float zf) {
    return Self(d3dx::D3DXMatrixOrthoRH(this, w, h, zn, zf));
  }
  CMatrix4* OrthoLH(float w, float h, float zn, float zf) {
    return Self(d3dx::D3DXMatrixOrthoLH(this, w, h, zn, zf));
  }
  CMatrix4* PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveOffCenterRH(this, l, r, b, t, zn, zf));
  }
  CMatrix4* PerspectiveOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    return Self(d3dx::D3DXMatrixPerspectiveOffCenterLH(this, l, r, b, t, zn, zf));
  }
  CMatrix4* OrthoOffCenterRH(float l, float r, float b, float t, float zn, float zf) {
    return Self(d3dx::D3DXMatrixOrthoOffCenterRH(this, l, r, b, t, zn, zf));
  }
  CMatrix4* OrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
    return Self(d3dx::D3DXMatrixOrthoOffCenterLH(this, l, r, b, t, zn, zf));
  }
  CMatrix4* Shadow(const dx81::D3DXVECTOR4& light, const dx81::D3DXPLANE& plane) {
    return Self(d3dx::D3DXMatrixShadow(this, &light, &plane));
  }
  CMatrix4* Reflect(const dx81::D3DXPLANE& plane) { return Self(d3dx::D3DXMatrixReflect(this, &plane)); }

 private:
  CMatrix4* Self(D3DXMATRIX* p) { return static_cast<CMatrix4*>(p); }
};

class CColorFloat : public dx81::D3DXCOLOR {
 public:
  CColorFloat() = default;
  constexpr CColorFloat(float cr, float cg, float cb, float ca) : D3DXCOLOR(cr, cg, cb, ca) {}
  // Packed ARGB; each channel byte times 1/255.
  explicit CColorFloat(DWORD argb) {
    constexpr float kByte = 0.003921569f;
    r = static_cast<float>((argb >> 16) & 0xff) * kByte;
    g = static_cast<float>((argb >> 8) & 0xff) * kByte;
    b = static_cast<float>(argb & 0xff) * kByte;
    a = static_cast<float>(argb >> 24) * kByte;
  }
  constexpr CColorFloat(const D3DXCOLOR& c) : D3DXCOLOR(c) {}

  // this = 1 − c on red, green and blue; alpha from c
  CColorFloat* D3DXColorNegative(const D3DXCOLOR& c) { return Self(d3dx::D3DXColorNegative(this, &c)); }
  CColorFloat* D3DXColorAdd(const D3DXCOLOR& c) { return Self(d3dx::D3DXColorAdd(this, this, &c)); }
  CColorFloat* D3DXColorSubtract(const D3DXCOLOR& c) { return Self(d3dx::D3DXColorSubtract(this, this, &c)); }
  CColorFloat* D3DXColorModulate(const D3DXCOLOR& c) { return Self(d3dx::D3DXColorModulate(this, this, &c)); }
  CColorFloat* D3DXColorScale(float s) { return Self(d3dx::D3DXColorScale(this, this, s)); }
  CColorFloat* D3DXColorAdjustSaturation(float s) {
    return Self(d3dx::D3DXColorAdjustSaturation(this, this, s));
  }
  CColorFloat* D3DXColorAdjustContrast(float s) { return Self(d3dx::D3DXColorAdjustContrast(this, this, s)); }
  // this = this + s · (c − this)
  CColorFloat* D3DXColorLerp(const D3DXCOLOR& c, float s) {
    return Self(d3dx::D3DXColorLerp(this, this, &c, s));
  }

 private:
  CColorFloat* Self(D3DXCOLOR* p) { return static_cast<CColorFloat*>(p); }
};

// Alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
class CColorDWORD {
 public:
  CColorDWORD() = default;
  constexpr explicit CColorDWORD(DWORD argb) : m_dwColor(argb) {}
  constexpr CColorDWORD(BYTE r, BYTE g, BYTE b, BYTE a)
      : m_dwColor((DWORD(a) << 24) | (DWORD(r) << 16) | (DWORD(g) << 8) | DWORD(b)) {}
  constexpr CColorDWORD(BYTE r, BYTE g, BYTE b) : CColorDWORD(r, g, b, BYTE(255)) {}
  // Integer channels are bytes; the low 8 bits are kept.
  constexpr CColorDWORD(int r, int g, int b, int a) : CColorDWORD(BYTE(r), BYTE(g), BYTE(b), BYTE(a)) {}
  constexpr CColorDWORD(int r, int g, int b) : CColorDWORD(BYTE(r), BYTE(g), BYTE(b), BYTE(255)) {}
  // Loose floats: times 255, truncated, low 8 bits kept; no clamping.
  CColorDWORD(float r, float g, float b, float a)
      : CColorDWORD(Wrap(r), Wrap(g), Wrap(b), Wrap(a)) {}
  CColorDWORD(float r, float g, float b) : CColorDWORD(Wrap(r), Wrap(g), Wrap(b), BYTE(255)) {}
  CColorDWORD(double r, double g, double b, double a)
      : CColorDWORD(float(r), float(g), float(b), float(a)) {}
  CColorDWORD(double r, double g, double b) : CColorDWORD(float(r), float(g), float(b)) {}
  // Clamped to 0..1 and rounded half up.
  CColorDWORD(const CColorFloat& c) : CColorDWORD(Round(c.r), Round(c.g), Round(c.b), Round(c.a)) {}

  operator DWORD() const { return m_dwColor; }

  BYTE Alpha() const { return BYTE(m_dwColor >> 24); }
  BYTE Red() const { return BYTE(m_dwColor >> 16); }
  BYTE Green() const { return BYTE(m_dwColor >> 8); }
  BYTE Blue() const { return BYTE(m_dwColor); }

  DWORD m_dwColor;

 private:
  static BYTE Wrap(float v) {
    // Through 64 bits so that every float the conversion can represent keeps its low byte.
    const float scaled = v * 255.0f;
    if (!(scaled > -9.2e18f && scaled < 9.2e18f)) {
      return 0;
    }
    return BYTE(static_cast<std::int64_t>(scaled) & 0xff);
  }
  static BYTE Round(float v) {
    if (v >= 1.0f) {
      return 255;
    }
    if (v <= 0.0f) {
      return 0;
    }
    return BYTE(static_cast<int>(v * 255.0f + 0.5f));
  }
};

static_assert(sizeof(CVector2) == 8);
static_assert(sizeof(CVector3) == 12);
static_assert(sizeof(CVector4) == 16);
static_assert(sizeof(CQuaternion) == 16);
static_assert(sizeof(CPlane) == 16);
static_assert(sizeof(CMatrix4) == 64);
static_assert(sizeof(CColorFloat) == 16);
static_assert(sizeof(CColorDWORD) == 4);
