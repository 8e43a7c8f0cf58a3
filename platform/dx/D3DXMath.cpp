/*
 * Implements vector, matrix, quaternion, plane and colour arithmetic in the D3DX style. Vectors
 * are rows multiplied from the left, so in a product a * b the transform a acts first, and
 * translation sits in the fourth row. Functions with an out parameter return it, which lets calls
 * nest; D3DXMatrixInverse and D3DXPlaneIntersectLine return null when there is no answer. The
 * helpers in the unnamed namespaces do the shared work for the public functions and the operators.
 */
#include "platform/dx/D3DXMath.h"

#include <cmath>

namespace {

D3DXMATRIX IdentityValue() {
  return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Products through a temporary, so the result may alias either operand.
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Row i of a times column j of b. Writing into the operands here would spoil elements that
      // later sums still need.
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

// The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
// them gives (0, 0, -1).
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// By-value form of D3DXVec3Normalize. A zero vector comes back as zero, which the axis and look-at
// code below inherits.
D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 r;
  D3DXVec3Normalize(&r, &v);
  return r;
}

// The 2x2 minors of rows 2 and 3 (for the first three cofactor rows) and of rows 0 and 1.
struct Cofactors {
  float c[4][4];
  float det;
};

Cofactors CofactorsOf(const D3DXMATRIX& mat) {
  const float(*m)[4] = mat.m;
  Cofactors r;
  // s0 to s5 are the 2x2 determinants of rows 0 and 1 for the column pairs 01, 02, 03, 12, 13 and
  // 23. c0 to c5 use the same pairs in rows 2 and 3. Changing the order of either set breaks every
  // formula that follows.
  const float s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
  const float s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
  const float s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
  const float s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
  const float s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
  const float s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
  const float c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
  const float c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
  const float c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
  const float c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
  const float c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
  const float c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
  // Expands along two rows at once: each s is multiplied by the c of the two remaining columns, so
  // the indices add up to 5. For a diagonal of 2, 3, 4, 1, s0 is 6 and c5 is 4, the other products
  // vanish, and the determinant is 24.
  r.det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Adjugate (transposed cofactors).
  r.c[0][0] = m[1][1] * c5 - m[1][2] * c4 + m[1][3] * c3;
  // In each row the first two entries use the c minors and the last two the s minors, so the
  // twelve products above serve all sixteen entries. The entries are not yet divided by the
  // determinant; D3DXMatrixInverse does that.
  r.c[0][1] = -m[0][1] * c5 + m[0][2] * c4 - m[0][3] * c3;
  r.c[0][2] = m[3][1] * s5 - m[3][2] * s4 + m[3][3] * s3;
  r.c[0][3] = -m[2][1] * s5 + m[2][2] * s4 - m[2][3] * s3;
  r.c[1][0] = -m[1][0] * c5 + m[1][2] * c2 - m[1][3] * c1;
  r.c[1][1] = m[0][0] * c5 - m[0][2] * c2 + m[0][3] * c1;
  r.c[1][2] = -m[3][0] * s5 + m[3][2] * s2 - m[3][3] * s1;
  r.c[1][3] = m[2][0] * s5 - m[2][2] * s2 + m[2][3] * s1;
  r.c[2][0] = m[1][0] * c4 - m[1][1] * c2 + m[1][3] * c0;
  r.c[2][1] = -m[0][0] * c4 + m[0][1] * c2 - m[0][3] * c0;
  r.c[2][2] = m[3][0] * s4 - m[3][1] * s2 + m[3][3] * s0;
  r.c[2][3] = -m[2][0] * s4 + m[2][1] * s2 - m[2][3] * s0;
  r.c[3][0] = -m[1][0] * c3 + m[1][1] * c1 - m[1][2] * c0;
  r.c[3][1] = m[0][0] * c3 - m[0][1] * c1 + m[0][2] * c0;
  r.c[3][2] = -m[3][0] * s3 + m[3][1] * s1 - m[3][2] * s0;
  r.c[3][3] = m[2][0] * s3 - m[2][1] * s1 + m[2][2] * s0;
  return r;
}

}  // namespace

// Record operators

D3DXVECTOR2& D3DXVECTOR2::operator+=(const D3DXVECTOR2& v) {
  x += v.x;
  y += v.y;
  return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator-=(const D3DXVECTOR2& v) {
  x -= v.x;
  y -= v.y;
  return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator*=(float s) {
  x *= s;
  y *= s;
  return *this;
}
D3DXVECTOR2& D3DXVECTOR2::operator/=(float s) {
  // One division and two multiplications instead of two divisions. The result can differ in the
  // last bit from a direct division, and s must not be zero.
  const float inv = 1.0f / s;
  x *= inv;
  y *= inv;
  return *this;
}
D3DXVECTOR2 D3DXVECTOR2::operator/(float s) const {
  const float inv = 1.0f / s;
  return D3DXVECTOR2(x * inv, y * inv);
}

D3DXVECTOR3& D3DXVECTOR3::operator+=(const D3DVECTOR& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator-=(const D3DVECTOR& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  return *this;
}
D3DXVECTOR3& D3DXVECTOR3::operator/=(float s) {
  // Multiplies by the reciprocal, whereas D3DVECTOR's own /= divides each component. The two can
  // differ in the last bit, so do not expect exact equality between them.
  const float inv = 1.0f / s;
  x *= inv;
  y *= inv;
  z *= inv;
  return *this;
}
D3DXVECTOR3 D3DXVECTOR3::operator/(float s) const {
  const float inv = 1.0f / s;
  return D3DXVECTOR3(x * inv, y * inv, z * inv);
}

D3DXVECTOR4& D3DXVECTOR4::operator+=(const D3DXVECTOR4& v) {
  x += v.x;
  y += v.y;
  z += v.z;
  w += v.w;
  return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator-=(const D3DXVECTOR4& v) {
  x -= v.x;
  y -= v.y;
  z -= v.z;
  w -= v.w;
  return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  w *= s;
  return *this;
}
D3DXVECTOR4& D3DXVECTOR4::operator/=(float s) {
  const float inv = 1.0f / s;
  return *this *= inv;
}
D3DXVECTOR4 D3DXVECTOR4::operator/(float s) const {
  const float inv = 1.0f / s;
  return *this * inv;
}

D3DXMATRIX::D3DXMATRIX(const float* f) {
  // f must point to 16 floats stored row by row: f[6] goes to m[1][2], and f[12] to f[14] become
  // the translation.
  for (int i = 0; i < 16; ++i) {
    m[i / 4][i % 4] = f[i];
  }
}
// Appends other, so it acts after the transform already held here. Product returns a separate
// matrix, so m *= m works.
D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other) {
  *this = Product(*this, other);
  return *this;
}
D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& other) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      m[i][j] += other.m[i][j];
    }
  }
  return *this;
}
D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& other) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      m[i][j] -= other.m[i][j];
    }
  }
  return *this;
}
D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      m[i][j] *= s;
    }
  }
  return *this;
}
D3DXMATRIX& D3DXMATRIX::operator/=(float s) {
  return *this *= 1.0f / s;
}
D3DXMATRIX D3DXMATRIX::operator-() const {
  D3DXMATRIX r(*this);
  return r *= -1.0f;
}
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
  return Product(*this, other);
}
D3DXMATRIX D3DXMATRIX::operator+(const D3DXMATRIX& other) const {
  D3DXMATRIX r(*this);
  return r += other;
}
D3DXMATRIX D3DXMATRIX::operator-(const D3DXMATRIX& other) const {
  D3DXMATRIX r(*this);
  return r -= other;
}
D3DXMATRIX D3DXMATRIX::operator*(float s) const {
  D3DXMATRIX r(*this);
  return r *= s;
}
D3DXMATRIX D3DXMATRIX::operator/(float s) const {
  D3DXMATRIX r(*this);
  return r /= s;
}
// Exact, element by element: two matrices that should agree mathematically can differ through
// rounding, and one NaN makes a matrix unequal to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (m[i][j] != other.m[i][j]) {
        return false;
      }
    }
  }
  return true;
}
D3DXMATRIX operator*(float s, const D3DXMATRIX& m) {
  return m * s;
}

D3DXQUATERNION& D3DXQUATERNION::operator+=(const D3DXQUATERNION& q) {
  x += q.x;
  y += q.y;
  z += q.z;
  w += q.w;
  return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator-=(const D3DXQUATERNION& q) {
  x -= q.x;
  y -= q.y;
  z -= q.z;
  w -= q.w;
  return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
  // Passes this as both result and first operand; D3DXQuaternionMultiply copies its operands
  // before it writes. The rotation q is applied after the present one.
  D3DXQuaternionMultiply(this, this, &q);
  return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator*=(float s) {
  x *= s;
  y *= s;
  z *= s;
  w *= s;
  return *this;
}
D3DXQUATERNION& D3DXQUATERNION::operator/=(float s) {
  return *this *= 1.0f / s;
}
D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
  D3DXQUATERNION r;
  D3DXQuaternionMultiply(&r, this, &q);
  return r;
}
D3DXQUATERNION D3DXQUATERNION::operator/(float s) const {
  return *this * (1.0f / s);
}

D3DXCOLOR::D3DXCOLOR(DWORD argb) {
  // Unpacks alpha from the top byte, then red, green and blue, and maps 0 to 255 onto 0 to 1. The
  // word 0x80ff0000 gives full red with an alpha of 128 / 255, about 0.502.
  constexpr float kByte = 1.0f / 255.0f;
  r = static_cast<float>((argb >> 16) & 0xff) * kByte;
  g = static_cast<float>((argb >> 8) & 0xff) * kByte;
  b = static_cast<float>(argb & 0xff) * kByte;
  a = static_cast<float>((argb >> 24) & 0xff) * kByte;
}
D3DXCOLOR::operator DWORD() const {
  auto channel = [](float v) -> DWORD {
    // Clamping comes before scaling, so a channel above 1 cannot spill into the bits of its
    // neighbour. Values in between are rounded to nearest: 0.5 gives 127.5 + 0.5 = 128, where the
    // D3DRGBA macro gives 127.
    if (v >= 1.0f) {
      return 0xff;
    }
    if (v <= 0.0f) {
      return 0;
    }
    return static_cast<DWORD>(v * 255.0f + 0.5f);
  };
  return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
// Sums are not clamped. A channel may leave the range 0 to 1 during a calculation and is limited
// when the colour is converted to a DWORD.
D3DXCOLOR& D3DXCOLOR::operator+=(const D3DXCOLOR& c) {
  r += c.r;
  g += c.g;
  b += c.b;
  a += c.a;
  return *this;
}
D3DXCOLOR& D3DXCOLOR::operator-=(const D3DXCOLOR& c) {
  r -= c.r;
  g -= c.g;
  b -= c.b;
  a -= c.a;
  return *this;
}
D3DXCOLOR& D3DXCOLOR::operator*=(float s) {
  r *= s;
  g *= s;
  b *= s;
  a *= s;
  return *this;
}
D3DXCOLOR& D3DXCOLOR::operator/=(float s) {
  return *this *= 1.0f / s;
}
D3DXCOLOR D3DXCOLOR::operator/(float s) const {
  return *this * (1.0f / s);
}

// 2-vectors

float D3DXVec2Length(const D3DXVECTOR2* v) {
  return std::sqrt(v->x * v->x + v->y * v->y);
}
float D3DXVec2LengthSq(const D3DXVECTOR2* v) {
  return v->x * v->x + v->y * v->y;
}
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  return a->x * b->x + a->y * b->y;
}
// The z component of the cross product of the two vectors. It is positive when b lies
// counterclockwise from a with y pointing up: (1, 0) and (0, 1) give 1. Parallel vectors give 0.
float D3DXVec2CCW(const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  return a->x * b->y - a->y * b->x;
}
D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x + b->x, a->y + b->y);
  return out;
}
D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x - b->x, a->y - b->y);
  return out;
}
// Works on each component alone, so the result may be neither input: (1, 5) and (3, 2) give (1,
// 2). If one component is NaN, fmin picks the other.
D3DXVECTOR2* D3DXVec2Minimize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(std::fmin(a->x, b->x), std::fmin(a->y, b->y));
  return out;
}
D3DXVECTOR2* D3DXVec2Maximize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(std::fmax(a->x, b->x), std::fmax(a->y, b->y));
  return out;
}
D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s) {
  *out = D3DXVECTOR2(v->x * s, v->y * s);
  return out;
}
// s is not clamped: 0 gives a, 1 gives b up to rounding, and values outside that range extrapolate
// along the line.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s) {
  *out = D3DXVECTOR2(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y));
  return out;
}
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  const float length = D3DXVec2Length(v);
  // Guards the division below. Just an exact zero length is caught, and the result is then the
  // zero vector, so callers cannot rely on length 1.
  if (length == 0.0f) {
    *out = D3DXVECTOR2(0, 0);
  } else {
    const float inv = 1.0f / length;
    *out = D3DXVECTOR2(v->x * inv, v->y * inv);
  }
  return out;
}
// Treats v as the point (x, y, 0, 1): the third row of m plays no part, and the fourth row is
// added as translation. All four components are returned, without a division by w.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  const float x = v->x;
  const float y = v->y;
  *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + m->_41, x * m->_12 + y * m->_22 + m->_42,
                     x * m->_13 + y * m->_23 + m->_43, x * m->_14 + y * m->_24 + m->_44);
  return out;
}
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec2Transform(&r, v, m);
  // Projects back to two dimensions. For an affine matrix w is 1 and this changes nothing; for a
  // projection the point must not transform to w = 0.
  const float inv = 1.0f / r.w;
  *out = D3DXVECTOR2(r.x * inv, r.y * inv);
  return out;
}
// Treats v as a direction with w = 0, so the translation row is left out. The result keeps any
// scaling in m and is not normalised.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  const float x = v->x;
  const float y = v->y;
  *out = D3DXVECTOR2(x * m->_11 + y * m->_21, x * m->_12 + y * m->_22);
  return out;
}

// 3-vectors

float D3DXVec3Length(const D3DXVECTOR3* v) {
  return std::sqrt(D3DXVec3LengthSq(v));
}
float D3DXVec3LengthSq(const D3DXVECTOR3* v) {
  return v->x * v->x + v->y * v->y + v->z * v->z;
}
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  return Dot(*a, *b);
}
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = Cross(*a, *b);
  return out;
}
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x + b->x, a->y + b->y, a->z + b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x - b->x, a->y - b->y, a->z - b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z));
  return out;
}
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z));
  return out;
}
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = D3DXVECTOR3(v->x * s, v->y * s, v->z * s);
  return out;
}
// Like the 2D form, s is not limited to 0 to 1. From x = 2 to x = 6 with s = 0.25 the result is 2
// + 0.25 * 4 = 3.
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
  return out;
}
// The result is built from v before it is assigned, so out may be the same vector. A zero vector
// gives zero instead of a division by zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  const float length = D3DXVec3Length(v);
  if (length == 0.0f) {
    *out = D3DXVECTOR3(0, 0, 0);
  } else {
    const float inv = 1.0f / length;
    *out = D3DXVECTOR3(v->x * inv, v->y * inv, v->z * inv);
  }
  return out;
}
// Treats v as a point with w = 1, so the fourth row of m is added in full. The caller gets the w
// of the result and does any perspective division itself.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const float x = v->x;
  const float y = v->y;
  const float z = v->z;
  *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + z * m->_31 + m->_41,
                     x * m->_12 + y * m->_22 + z * m->_32 + m->_42,
                     x * m->_13 + y * m->_23 + z * m->_33 + m->_43,
                     x * m->_14 + y * m->_24 + z * m->_34 + m->_44);
  return out;
}
// The full point transform including the perspective division, hence the detour through a
// 4-vector. The transformed w must not be zero, as it is for points in the eye plane of a
// perspective projection.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 r;
  D3DXVec3Transform(&r, v, m);
  const float inv = 1.0f / r.w;
  *out = D3DXVECTOR3(r.x * inv, r.y * inv, r.z * inv);
  return out;
}
// Applies the upper 3x3 part alone. For surface normals under uneven scaling the caller has to
// pass the inverse transpose, since the plain matrix would tilt them off the surface. The length
// is not restored to 1.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  const float x = v->x;
  const float y = v->y;
  const float z = v->z;
  *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                     x * m->_13 + y * m->_23 + z * m->_33);
  return out;
}

// 4-vectors

float D3DXVec4Length(const D3DXVECTOR4* v) {
  return std::sqrt(D3DXVec4LengthSq(v));
}
float D3DXVec4LengthSq(const D3DXVECTOR4* v) {
  return v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w;
}
float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
D3DXVECTOR4* D3DXVec4Add(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a + *b;
  return out;
}
D3DXVECTOR4* D3DXVec4Subtract(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a - *b;
  return out;
}
D3DXVECTOR4* D3DXVec4Minimize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = D3DXVECTOR4(std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmin(a->z, b->z),
                     std::fmin(a->w, b->w));
  return out;
}
D3DXVECTOR4* D3DXVec4Maximize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = D3DXVECTOR4(std::fmax(a->x, b->x), std::fmax(a->y, b->y), std::fmax(a->z, b->z),
                     std::fmax(a->w, b->w));
  return out;
}
D3DXVECTOR4* D3DXVec4Scale(D3DXVECTOR4* out, const D3DXVECTOR4* v, float s) {
  *out = *v * s;
  return out;
}
D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s) {
  *out = *a + (*b - *a) * s;
  return out;
}
// w counts towards the length, so this gives a unit 4-vector. It is not the division by w that
// turns a homogeneous point back into a position.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  const float length = D3DXVec4Length(v);
  if (length == 0.0f) {
    *out = D3DXVECTOR4(0, 0, 0, 0);
  } else {
    *out = *v * (1.0f / length);
  }
  return out;
}
// Uses the w of v, which scales the translation row: 1 moves v as a point, 0 leaves it a pure
// direction.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  const D3DXVECTOR4 p = *v;
  *out = D3DXVECTOR4(p.x * m->_11 + p.y * m->_21 + p.z * m->_31 + p.w * m->_41,
                     p.x * m->_12 + p.y * m->_22 + p.z * m->_32 + p.w * m->_42,
                     p.x * m->_13 + p.y * m->_23 + p.z * m->_33 + p.w * m->_43,
                     p.x * m->_14 + p.y * m->_24 + p.z * m->_34 + p.w * m->_44);
  return out;
}

// Matrices

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = IdentityValue();
  return out;
}
// Compares exactly, so a matrix multiplied by its inverse may answer FALSE through rounding.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) {
  return *m == IdentityValue() ? TRUE : FALSE;
}
float D3DXMatrixfDeterminant(const D3DXMATRIX* m) {
  return CofactorsOf(*m).det;
}
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  // The temporary lets out and m be the same matrix; writing directly would overwrite elements
  // before their mirror partners were read.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] = m->m[j][i];
    }
  }
  *out = r;
  return out;
}
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = Product(*a, *b);
  return out;
}
// Transposes the finished product, which equals the transpose of b times the transpose of a. It
// suits a receiver that multiplies column vectors.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  const D3DXMATRIX product = Product(*a, *b);
  return D3DXMatrixTranspose(out, &product);
}
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  // All cofactors are computed into separate storage before out is touched, so a matrix can be
  // inverted in place.
  const Cofactors c = CofactorsOf(*m);
  if (determinant != nullptr) {
    *determinant = c.det;
  }
  // The determinant is already stored, so a caller can read it even on failure. A singular matrix,
  // or one whose determinant overflows or is NaN, returns null and leaves out as it was. A nearly
  // singular one still passes and can give very large elements.
  if (c.det == 0.0f || !std::isfinite(c.det)) {
    return nullptr;
  }
  const float inv = 1.0f / c.det;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      out->m[i][j] = c.c[i][j] * inv;
    }
  }
  return out;
}
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = IdentityValue();
  out->_11 = sx;
  out->_22 = sy;
  out->_33 = sz;
  return out;
}
// The offsets belong in the fourth row because vectors are rows. A point with w = 1 picks them up
// once, and a direction with w = 0 ignores them.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = IdentityValue();
  out->_41 = x;
  out->_42 = y;
  out->_43 = z;
  return out;
}
// Angles are in radians. Positive angles turn y towards z: at 90 degrees (0, 1, 0) picks out the
// second row and becomes (0, 0, 1).
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  *out = IdentityValue();
  out->_22 = c;
  out->_23 = s;
  out->_32 = -s;
  out->_33 = c;
  return out;
}
// The minus sign sits in the first row here, unlike the X and Z forms, because a positive angle
// turns z towards x: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  *out = IdentityValue();
  out->_11 = c;
  out->_13 = -s;
  out->_31 = s;
  out->_33 = c;
  return out;
}
// Positive angles turn x towards y: at 90 degrees (1, 0, 0) becomes (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  *out = IdentityValue();
  out->_11 = c;
  out->_12 = s;
  out->_21 = -s;
  out->_22 = c;
  return out;
}
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  // The formula below holds for a unit axis, so any non-zero length is accepted and scaled here. A
  // zero axis stays zero and would leave cos(angle) on the diagonal, which is not a rotation.
  const D3DXVECTOR3 v = Normalized(*axis);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // The terms in t are symmetric and the terms in s change sign across the diagonal. For the axis
  // (0, 0, 1) they reduce to c and s in the same places as in D3DXMatrixRotationZ.
  const float t = 1.0f - c;
  *out = IdentityValue();
  out->_11 = t * v.x * v.x + c;
  out->_12 = t * v.x * v.y + s * v.z;
  out->_13 = t * v.x * v.z - s * v.y;
  out->_21 = t * v.x * v.y - s * v.z;
  out->_22 = t * v.y * v.y + c;
  out->_23 = t * v.y * v.z + s * v.x;
  out->_31 = t * v.x * v.z + s * v.y;
  out->_32 = t * v.y * v.z - s * v.x;
  out->_33 = t * v.z * v.z + c;
  return out;
}
// Expects a unit quaternion and does not normalise it; any other length distorts the result. For
// (0, 0, 0.7071, 0.7071), _11 is 1 - 2 * 0.5 = 0 and _12 is 2 * 0.5 = 1, a quarter turn about z.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  const float x = q->x;
  const float y = q->y;
  const float z = q->z;
  const float w = q->w;
  *out = IdentityValue();
  out->_11 = 1.0f - 2.0f * (y * y + z * z);
  out->_12 = 2.0f * (x * y + z * w);
  out->_13 = 2.0f * (x * z - y * w);
  out->_21 = 2.0f * (x * y - z * w);
  out->_22 = 1.0f - 2.0f * (x * x + z * z);
  out->_23 = 2.0f * (y * z + x * w);
  out->_31 = 2.0f * (x * z + y * w);
  out->_32 = 2.0f * (y * z - x * w);
  out->_33 = 1.0f - 2.0f * (x * x + y * y);
  return out;
}
// The product applies roll about z first, then pitch about x, then yaw about y. The parameters
// come in the opposite order, so check them at each call.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX r;
  D3DXMATRIX p;
  D3DXMATRIX y;
  D3DXMatrixRotationZ(&r, roll);
  D3DXMatrixRotationX(&p, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = Product(Product(r, p), y);
  return out;
}
// Builds one matrix by appending steps: move to the scaling centre, turn into the scaling frame,
// scale, turn back, move back, rotate about its own centre, translate. Since a appended step acts
// last, this order is also the order in which a point meets them. Each pointer but out may be
// null, which leaves its step out.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation,
                                     const D3DXVECTOR3* scaling, const D3DXVECTOR3* rotationCenter,
                                     const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation) {
  D3DXMATRIX result = IdentityValue();
  // Scratch matrix shared by the steps. Each helper returns its address and Product returns by
  // value, so step can be refilled for the next factor.
  D3DXMATRIX step;
  if (scalingCenter != nullptr) {
    result = *D3DXMatrixTranslation(&step, -scalingCenter->x, -scalingCenter->y, -scalingCenter->z);
  }
  D3DXMATRIX scalingFrame = IdentityValue();
  D3DXMATRIX scalingFrameInverse = IdentityValue();
  if (scalingRotation != nullptr) {
    D3DXMatrixRotationQuaternion(&scalingFrame, scalingRotation);
    // For a rotation the transpose is the inverse, which saves a full inversion. This relies on
    // scalingRotation being a unit quaternion.
    D3DXMatrixTranspose(&scalingFrameInverse, &scalingFrame);
  }
  result = Product(result, scalingFrameInverse);
  if (scaling != nullptr) {
    result = Product(result, *D3DXMatrixScaling(&step, scaling->x, scaling->y, scaling->z));
  }
  result = Product(result, scalingFrame);
  if (scalingCenter != nullptr) {
    result =
        Product(result, *D3DXMatrixTranslation(&step, scalingCenter->x, scalingCenter->y, scalingCenter->z));
  }
  // The centre matters only together with a rotation, since the two moves would otherwise cancel.
  // A quarter turn about z around (1, 0, 0) takes (2, 0, 0) to (1, 0, 0), then (0, 1, 0), then (1,
  // 1, 0).
  if (rotation != nullptr) {
    if (rotationCenter != nullptr) {
      result = Product(result, *D3DXMatrixTranslation(&step, -rotationCenter->x, -rotationCenter->y,
                                                      -rotationCenter->z));
    }
    result = Product(result, *D3DXMatrixRotationQuaternion(&step, rotation));
    if (rotationCenter != nullptr) {
      result = Product(result, *D3DXMatrixTranslation(&step, rotationCenter->x, rotationCenter->y,
                                                      rotationCenter->z));
    }
  }
  if (translation != nullptr) {
    result = Product(result, *D3DXMatrixTranslation(&step, translation->x, translation->y, translation->z));
  }
  *out = result;
  return out;
}
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling,
                                           const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation,
                                           const D3DXVECTOR3* translation) {
  const D3DXVECTOR3 s(scaling, scaling, scaling);
  // A uniform scale is the same in every frame, so no scaling rotation is needed. Without a
  // scaling centre it scales about the origin, before the rotation and translation.
  return D3DXMatrixTransformation(out, nullptr, nullptr, &s, rotationCenter, rotation, translation);
}

namespace {

D3DXMATRIX ViewFromAxes(const D3DXVECTOR3& xaxis, const D3DXVECTOR3& yaxis, const D3DXVECTOR3& zaxis,
                        const D3DXVECTOR3& eye) {
  // The axes stand in the columns, which transposes and so inverts the camera's rotation. The
  // fourth row is the eye position measured along each axis and negated, so the eye itself maps to
  // the origin.
  return D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0, xaxis.y, yaxis.y, zaxis.y, 0, xaxis.z, yaxis.z,
                    zaxis.z, 0, -Dot(xaxis, eye), -Dot(yaxis, eye), -Dot(zaxis, eye), 1);
}

D3DXMATRIX LookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& forward, const D3DXVECTOR3& up) {
  const D3DXVECTOR3 zaxis = Normalized(forward);
  // up must not be parallel to forward: the cross product would be zero, and with it both the x
  // and the y axis. up need not be perpendicular or of unit length, since only its direction
  // across the view counts.
  const D3DXVECTOR3 xaxis = Normalized(Cross(up, zaxis));
  // Needs no normalising, as zaxis and xaxis are already perpendicular unit vectors.
  const D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
  return ViewFromAxes(xaxis, yaxis, zaxis, eye);
}

}  // namespace

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // The right-handed view looks down −z: its z axis points from the target to the eye.
  *out = LookAt(*eye, *eye - *at, *up);
  return out;
}
// The z axis points from the eye to the target, so visible points have positive z. An eye at the
// origin, a target of (0, 0, 1) and an up of (0, 1, 0) give the identity.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  *out = LookAt(*eye, *at - *eye, *up);
  return out;
}
// w and h are the size of the view at the near plane. The -1 makes the transformed w equal to -z,
// which is positive in front of a right-handed camera. Depth runs from 0 at z = -zn to 1 at z =
// -zf, so zn and zf must differ.
D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0,
                    zn * zf / (zn - zf), 0);
  return out;
}
// Here w becomes z. With zn = 1 and zf = 3 the depth terms are 1.5 and -1.5: z = 1 gives 0 / 1 =
// 0, and z = 3 gives 3 / 3 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                    zn * zf / (zn - zf), 0);
  return out;
}
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  // fovy is the full vertical angle in radians, hence the halving. At 90 degrees ys is 1, and an
  // aspect (width over height) of 2 makes xs 0.5.
  const float ys = 1.0f / std::tan(fovy / 2);
  const float xs = ys / aspect;
  *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}
// The same depth mapping as D3DXMatrixPerspectiveLH; the last term just carries its minus sign in
// front instead of in the denominator.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  const float ys = 1.0f / std::tan(fovy / 2);
  const float xs = ys / aspect;
  *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return out;
}
// The shift for an uneven window sits in the third row, where it is multiplied by z and then
// survives the division by w. With l = -r and b = -t it vanishes, and the result matches
// D3DXMatrixPerspectiveRH.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, (l + r) / (r - l),
                    (t + b) / (t - b), zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}
// The shift terms have the opposite sign to the right-handed form because w is z rather than -z.
// With l = 0, r = 2 and zn = 1, a point at z = 1 maps x = 0 to 0 - 1 = -1 and x = 2 to 2 - 1 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf) {
  *out = D3DXMATRIX(2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, (l + r) / (l - r),
                    (t + b) / (b - t), zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}
// The last column is 0, 0, 0, 1, so w stays 1 and size does not depend on distance. Depth still
// runs from 0 at z = -zn to 1 at z = -zf.
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zn - zf), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}
// Differs from the right-handed form in the sign of the z scale: z = zn gives depth 0 and z = zf
// gives 1.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}
// The shift stands in the fourth row, not in the third as for perspective, because there is no
// division by w to undo.
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zn - zf), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}
// Passing b larger than t turns y upside down, as screen coordinates need. With l = 0, r = 800, t
// = 0 and b = 600, x runs from -1 to 1, y = 0 maps to 1 and y = 600 to -1.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
  *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}
D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane) {
  D3DXPLANE p;
  // Scales the plane to a unit normal first. Its overall scale would cancel in the later division
  // by w, but it does change the size of the elements.
  D3DXPlaneNormalize(&p, plane);
  const float pc[4] = {p.a, p.b, p.c, p.d};
  const float lc[4] = {light->x, light->y, light->z, light->w};
  const float d = pc[0] * lc[0] + pc[1] * lc[1] + pc[2] * lc[2] + pc[3] * lc[3];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // A point v becomes d * v minus (v dot plane) * light, so points on the plane stay put after
      // division by w. For the plane y = 0 and a light at (0, 10, 0, 1), the point (1, 5, 0)
      // becomes (10, 0, 0, 5), a shadow at x = 2. A light with w = 0 acts as a direction.
      out->m[i][j] = (i == j ? d : 0.0f) - pc[i] * lc[j];
    }
  }
  return out;
}
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
  D3DXPLANE p;
  // The reflection formula needs a unit normal. A plane with a zero normal comes back as all
  // zeros, and the loop then produces the identity.
  D3DXPlaneNormalize(&p, plane);
  const float pc[4] = {p.a, p.b, p.c, p.d};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Moves a point back along the normal by twice its distance from the plane. For the plane y
      // = 2, stored as (0, 1, 0, -2), a point at y = 5 has distance 3 and lands at 5 - 6 = -1. The
      // plane's d reaches just the fourth row, as a translation.
      out->m[i][j] = (i == j ? 1.0f : 0.0f) - 2.0f * pc[i] * pc[j];
    }
    out->m[i][3] = i == 3 ? 1.0f : 0.0f;
  }
  return out;
}

// Quaternions

float D3DXQuaternionLength(const D3DXQUATERNION* q) {
  return std::sqrt(D3DXQuaternionLengthSq(q));
}
float D3DXQuaternionLengthSq(const D3DXQUATERNION* q) {
  return q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w;
}
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
}
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}
// Tests the exact values. (0, 0, 0, -1) stands for the same rotation but answers FALSE.
BOOL D3DXQuaternionIsIdentity(const D3DXQUATERNION* q) {
  return (q->x == 0.0f && q->y == 0.0f && q->z == 0.0f && q->w == 1.0f) ? TRUE : FALSE;
}
// Reverses the rotation of a unit quaternion. For other lengths use D3DXQuaternionInverse, which
// also divides by the squared length.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}
// Either output may be null. The axis is the raw vector part, so for a unit quaternion its length
// is the sine of half the angle, and it is zero when there is no rotation. Clamping w keeps a
// value rounded just past 1 from making acos return NaN.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle) {
  if (axis != nullptr) {
    *axis = D3DXVECTOR3(q->x, q->y, q->z);
  }
  if (angle != nullptr) {
    *angle = 2.0f * std::acos(std::fmax(-1.0f, std::fmin(1.0f, q->w)));
  }
}
// Expects a pure rotation in the upper 3x3 part, without scaling. Each branch derives one
// component from a square root and the others by dividing by s, four times that component; the
// tests pick a large one so that s stays well away from zero.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  const float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, 0.25f * s);
  } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
    // Example: a half turn about x has the diagonal 1, -1, -1 and a trace of -1. Here s is sqrt(4)
    // * 2 = 4, which gives x = 1 and zero for the rest.
    const float s = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 2.0f;
    q = D3DXQUATERNION(0.25f * s, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
  } else if (m->_22 >= m->_33) {
    const float s = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 2.0f;
    q = D3DXQUATERNION((m->_12 + m->_21) / s, 0.25f * s, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
  } else {
    const float s = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 2.0f;
    q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, 0.25f * s, (m->_12 - m->_21) / s);
  }
  *out = q;
  return out;
}
// Quaternions store half the angle, as the rotation applies them twice. The axis may have any
// non-zero length; a zero axis gives a quaternion that is not of unit length unless the sine is
// zero.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  const D3DXVECTOR3 v = Normalized(*axis);
  const float s = std::sin(angle / 2);
  *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2));
  return out;
}
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
  // Same order as the matrix: roll, then pitch, then yaw.
  const D3DXQUATERNION r(0, 0, std::sin(roll / 2), std::cos(roll / 2));
  const D3DXQUATERNION p(std::sin(pitch / 2), 0, 0, std::cos(pitch / 2));
  const D3DXQUATERNION y(0, std::sin(yaw / 2), 0, std::cos(yaw / 2));
  D3DXQUATERNION rp;
  D3DXQuaternionMultiply(&rp, &r, &p);
  return D3DXQuaternionMultiply(out, &rp, &y);
}
// Applies a first and then b, like the matrix product, and so the reverse of the usual written
// quaternion product. Swapping the operands changes the result unless the rotations share an axis.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  const D3DXQUATERNION p = *a;
  const D3DXQUATERNION q = *b;
  *out = D3DXQUATERNION(q.w * p.x + q.x * p.w + q.y * p.z - q.z * p.y,
                        q.w * p.y - q.x * p.z + q.y * p.w + q.z * p.x,
                        q.w * p.z + q.x * p.y - q.y * p.x + q.z * p.w,
                        q.w * p.w - q.x * p.x - q.y * p.y - q.z * p.z);
  return out;
}
// Rounding makes the length drift over repeated products, and this restores it. A zero quaternion
// stays zero and does not become the identity.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float length = D3DXQuaternionLength(q);
  if (length == 0.0f) {
    *out = D3DXQUATERNION(0, 0, 0, 0);
  } else {
    *out = *q * (1.0f / length);
  }
  return out;
}
// Works for any non-zero length: (0, 0, 0, 2) has a squared length of 4 and gives w = 2 * 0.25 =
// 0.5. q must not be zero.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float lengthSq = D3DXQuaternionLengthSq(q);
  const float inv = 1.0f / lengthSq;
  *out = D3DXQUATERNION(-q->x * inv, -q->y * inv, -q->z * inv, q->w * inv);
  return out;
}
D3DXQUATERNION* D3DXQuaternionLn(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float w = std::fmax(-1.0f, std::fmin(1.0f, q->w));
  const float theta = std::acos(w);
  const float s = std::sin(theta);
  // Expects a unit quaternion, whose vector part has length sin(theta). Scaling by theta / s
  // leaves the axis times half the rotation angle. When the sine is zero, 1 is used to avoid 0 /
  // 0.
  const float k = s != 0.0f ? theta / s : 1.0f;
  *out = D3DXQUATERNION(q->x * k, q->y * k, q->z * k, 0.0f);
  return out;
}
// Undoes D3DXQuaternionLn: the length of the vector part is the half angle. The w of the input is
// ignored, and a zero vector part gives the identity.
D3DXQUATERNION* D3DXQuaternionExp(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  const float theta = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z);
  const float k = theta != 0.0f ? std::sin(theta) / theta : 1.0f;
  *out = D3DXQUATERNION(q->x * k, q->y * k, q->z * k, std::cos(theta));
  return out;
}
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                    const D3DXQUATERNION* b, float t) {
  const D3DXQUATERNION p = *a;
  D3DXQUATERNION q = *b;
  float cosom = D3DXQuaternionDot(&p, &q);
  // q and -q are the same rotation. Flipping one of them when the dot product is negative makes
  // the blend take the shorter way round.
  if (cosom < 0.0f) {
    cosom = -cosom;
    q = -q;
  }
  float k0 = 1.0f - t;
  float k1 = t;
  // For nearly equal rotations sinom approaches zero, so the plain weights 1 - t and t are kept.
  // Otherwise the sine weights give a constant turning speed; at t = 0.5 both are equal. Inputs
  // are expected to have unit length.
  if (1.0f - cosom > 1e-6f) {
    const float omega = std::acos(std::fmin(1.0f, cosom));
    const float sinom = std::sin(omega);
    k0 = std::sin((1.0f - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  *out = p * k0 + q * k1;
  return out;
}

// Planes

float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v) {
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d * v->w;
}
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  // Treats v as a point with w = 1. For a normalised plane this is the signed distance, positive
  // on the side the normal points to.
  return p->a * v->x + p->b * v->y + p->c * v->z + p->d;
}
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v) {
  // Leaves d out, as suits a direction: zero means that v runs parallel to the plane.
  return p->a * v->x + p->b * v->y + p->c * v->z;
}
// Scales d together with the normal, so the plane keeps its position. The plane (0, 2, 0, -4)
// becomes (0, 1, 0, -2), still y = 2.
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  if (length == 0.0f) {
    *out = D3DXPLANE(0, 0, 0, 0);
  } else {
    const float inv = 1.0f / length;
    *out = D3DXPLANE(p->a * inv, p->b * inv, p->c * inv, p->d * inv);
  }
  return out;
}
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b) {
  const D3DXVECTOR3 direction = *b - *a;
  const float denominator = D3DXPlaneDotNormal(p, &direction);
  // The line runs parallel to the plane, or a and b coincide. This returns null without writing
  // out, even if the line lies within the plane.
  if (denominator == 0.0f) {
    return nullptr;
  }
  // t is not limited to the stretch between a and b. For the plane y = 2 with a at the origin and
  // b at (0, 1, 0), t is 2 and the hit at (0, 2, 0) lies beyond b.
  const float t = -D3DXPlaneDotCoord(p, a) / denominator;
  *out = *a + direction * t;
  return out;
}
// d is chosen so that the point itself evaluates to zero: the point (0, 3, 0) and the normal (0,
// 1, 0) give d = -3. The normal is used as passed, without normalising.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -Dot(*point, *normal));
  return out;
}
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                               const D3DXVECTOR3* c) {
  // The order of the points decides the facing: (0, 0, 0), (1, 0, 0), (0, 1, 0) give the normal
  // (0, 0, 1). Points on one line give a zero normal and so a plane of zeros.
  const D3DXVECTOR3 normal = Normalized(Cross(*b - *a, *c - *a));
  const D3DXVECTOR3 point = *a;
  return D3DXPlaneFromPointNormal(out, &point, &normal);
}
// Multiplies the plane as a row vector, so to follow points moved by a matrix the caller passes
// the inverse transpose of that matrix. For a move of 5 along x, that matrix has _14 = -5, and the
// plane (1, 0, 0, 0) becomes (1, 0, 0, -5), or x = 5.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
  const D3DXVECTOR4 v(p->a, p->b, p->c, p->d);
  D3DXVECTOR4 r;
  D3DXVec4Transform(&r, &v, m);
  *out = D3DXPLANE(r.x, r.y, r.z, r.w);
  return out;
}

// Colours

D3DXCOLOR* D3DXColorNegative(D3DXCOLOR* out, const D3DXCOLOR* c) {
  *out = D3DXCOLOR(1.0f - c->r, 1.0f - c->g, 1.0f - c->b, c->a);
  return out;
}
D3DXCOLOR* D3DXColorAdd(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = *a + *b;
  return out;
}
D3DXCOLOR* D3DXColorSubtract(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = *a - *b;
  return out;
}
D3DXCOLOR* D3DXColorScale(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
  *out = *c * s;
  return out;
}
// Multiplies alpha like the colour channels, so white with alpha 1 leaves the other colour
// unchanged.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
  return out;
}
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s) {
  *out = D3DXCOLOR(a->r + s * (b->r - a->r), a->g + s * (b->g - a->g), a->b + s * (b->b - a->b),
                   a->a + s * (b->a - a->a));
  return out;
}
// s = 0 gives grey, 1 keeps the colour and larger values strengthen it. The weights add up to 1,
// so a grey input stays as it is. Alpha is copied, and the result is not clamped.
D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
  // Luminance weights of the usual video primaries.
  const float grey = c->r * 0.2125f + c->g * 0.7154f + c->b * 0.0721f;
  *out = D3DXCOLOR(grey + s * (c->r - grey), grey + s * (c->g - grey), grey + s * (c->b - grey), c->a);
  return out;
}
// Moves each channel towards or away from the middle value 0.5, which itself stays fixed: 0.8 with
// s = 0.5 gives 0.5 + 0.15 = 0.65. Alpha is copied, and an s above 1 can push channels outside 0
// to 1.
D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
  *out = D3DXCOLOR(0.5f + s * (c->r - 0.5f), 0.5f + s * (c->g - 0.5f), 0.5f + s * (c->b - 0.5f), c->a);
  return out;
}
