// The 3D utility math: vector, matrix, quaternion, plane and colour records with the
// functions that work on them. Row vectors multiplied from the left (v · M), translation
// in the fourth row, left-handed rotations; every function takes its result record first
// and returns it, and the result may be one of the operands.
//
// The names live in the global namespace; the utility library's spellings dx81::D3DX...
// (records) and d3dx::D3DX... (functions) name the same things.
#pragma once

#include "platform/dx/D3DTypes.h"

// The conversion macros below are built on this constant. The f suffix keeps float expressions in
// single precision.
#define D3DX_PI 3.141592654f
#define D3DX_1BYPI 0.318309886f
// The argument is parenthesised, so D3DXToRadian(a + b) scales the whole sum. 90 degrees gives
// about 1.5708, and D3DXToDegree turns that back into 90.
#define D3DXToRadian(degree) ((degree) * (D3DX_PI / 180.0f))
#define D3DXToDegree(radian) ((radian) * (180.0f / D3DX_PI))

struct D3DXMATRIX;

// The pointer conversions depend on y directly following x, so fields must not be reordered or
// inserted between them.
struct D3DXVECTOR2 {
  float x;
  float y;

  // Because the constructor is defaulted, a plain local D3DXVECTOR2 v; holds indeterminate values,
  // while D3DXVECTOR2() or v{} gives zeros.
  D3DXVECTOR2() = default;
  // Reads two consecutive floats, so f must point at that many. It is explicit so that a float
  // pointer does not turn into a vector unnoticed.
  explicit D3DXVECTOR2(const float* f) : x(f[0]), y(f[1]) {}
  constexpr D3DXVECTOR2(float vx, float vy) : x(vx), y(vy) {}

  // Lets the record be passed where a float array is expected, and makes v[1] reach y through
  // built-in subscripting. The pointer is valid only while the record lives.
  operator float*() { return &x; }
  operator const float*() const { return &x; }

  D3DXVECTOR2& operator+=(const D3DXVECTOR2& v);
  D3DXVECTOR2& operator-=(const D3DXVECTOR2& v);
  D3DXVECTOR2& operator*=(float s);
  D3DXVECTOR2& operator/=(float s);
  D3DXVECTOR2 operator+() const { return *this; }
  D3DXVECTOR2 operator-() const { return D3DXVECTOR2(-x, -y); }
  D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return D3DXVECTOR2(x + v.x, y + v.y); }
  D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return D3DXVECTOR2(x - v.x, y - v.y); }
  D3DXVECTOR2 operator*(float s) const { return D3DXVECTOR2(x * s, y * s); }
  D3DXVECTOR2 operator/(float s) const;
  // Exact comparison without tolerance: results that differ by rounding are unequal, and a NaN
  // component makes a vector unequal even to itself. Without this operator, v == w would still
  // compile through the pointer conversions and compare addresses.
  bool operator==(const D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
  bool operator!=(const D3DXVECTOR2& v) const { return !(*this == v); }
};
// A member operator needs the vector on its left, so this free form is what makes 2.0f * v
// compile.
inline D3DXVECTOR2 operator*(float s, const D3DXVECTOR2& v) {
  return v * s;
}

// Operands are taken as the base record so that mixed sums pick these operators.
struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  explicit D3DXVECTOR3(const float* f) : D3DVECTOR(f[0], f[1], f[2]) {}
  // Implicit on purpose of use: a D3DVECTOR can stand wherever a D3DXVECTOR3 value or const
  // reference is wanted. The derived record adds no fields, so copying the base fills it
  // completely. Pointers do not convert this way from base to derived.
  constexpr D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
  constexpr D3DXVECTOR3(float vx, float vy, float vz) : D3DVECTOR(vx, vy, vz) {}

  // Indexing runs through the base record's fields, so it relies on x, y and z lying next to each
  // other there in that order.
  operator float*() { return &x; }
  operator const float*() const { return &x; }

  D3DXVECTOR3& operator+=(const D3DVECTOR& v);
  D3DXVECTOR3& operator-=(const D3DVECTOR& v);
  D3DXVECTOR3& operator*=(float s);
  D3DXVECTOR3& operator/=(float s);
  D3DXVECTOR3 operator+() const { return *this; }
  D3DXVECTOR3 operator-() const { return D3DXVECTOR3(-x, -y, -z); }
  // The result is the derived record even when v is a plain D3DVECTOR, so a chain such as a + b +
  // c keeps these operators available throughout.
  D3DXVECTOR3 operator+(const D3DVECTOR& v) const { return D3DXVECTOR3(x + v.x, y + v.y, z + v.z); }
  D3DXVECTOR3 operator-(const D3DVECTOR& v) const { return D3DXVECTOR3(x - v.x, y - v.y, z - v.z); }
  D3DXVECTOR3 operator*(float s) const { return D3DXVECTOR3(x * s, y * s, z * s); }
  D3DXVECTOR3 operator/(float s) const;
  bool operator==(const D3DVECTOR& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const D3DVECTOR& v) const { return !(*this == v); }
};
inline D3DXVECTOR3 operator*(float s, const D3DXVECTOR3& v) {
  return v * s;
}

// Besides serving as a plain 4-vector, this holds homogeneous results: D3DXVec2Transform and
// D3DXVec3Transform write here with w undivided, leaving any division to the caller.
struct D3DXVECTOR4 {
  float x;
  float y;
  float z;
  float w;

  D3DXVECTOR4() = default;
  explicit D3DXVECTOR4(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
  constexpr D3DXVECTOR4(float vx, float vy, float vz, float vw) : x(vx), y(vy), z(vz), w(vw) {}

  operator float*() { return &x; }
  operator const float*() const { return &x; }

  D3DXVECTOR4& operator+=(const D3DXVECTOR4& v);
  D3DXVECTOR4& operator-=(const D3DXVECTOR4& v);
  D3DXVECTOR4& operator*=(float s);
  D3DXVECTOR4& operator/=(float s);
  D3DXVECTOR4 operator+() const { return *this; }
  // w is negated too, so for a homogeneous point this is not a mirror image: (1, 2, 3, 1) becomes
  // (-1, -2, -3, -1), which is the same point after division by w.
  D3DXVECTOR4 operator-() const { return D3DXVECTOR4(-x, -y, -z, -w); }
  // w takes part in the sum: adding two points with w = 1 gives w = 2, while adding a direction
  // with w = 0 keeps w = 1.
  D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x + v.x, y + v.y, z + v.z, w + v.w);
  }
  D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x - v.x, y - v.y, z - v.z, w - v.w);
  }
  D3DXVECTOR4 operator*(float s) const { return D3DXVECTOR4(x * s, y * s, z * s, w * s); }
  D3DXVECTOR4 operator/(float s) const;
  bool operator==(const D3DXVECTOR4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  bool operator!=(const D3DXVECTOR4& v) const { return !(*this == v); }
};
inline D3DXVECTOR4 operator*(float s, const D3DXVECTOR4& v) {
  return v * s;
}

// Adds operators and conversions but no fields to D3DMATRIX, so a pointer to this record can be
// passed wherever a D3DMATRIX pointer is expected.
struct D3DXMATRIX : D3DMATRIX {
  D3DXMATRIX() = default;
  explicit D3DXMATRIX(const float* f);
  constexpr D3DXMATRIX(const D3DMATRIX& m) : D3DMATRIX(m) {}
  // Arguments run along the rows. With translation in the fourth row, the offsets are the
  // thirteenth to fifteenth arguments, m41, m42 and m43.
  constexpr D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                       float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                       float m43, float m44)
      : D3DMATRIX(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44) {}

  // Gives the elements as a flat array in row order: zero-based row r and column c is index r * 4
  // + c, so the x translation _41 is m[12].
  operator float*() { return &_11; }
  operator const float*() const { return &_11; }

  // this = this · other
  D3DXMATRIX& operator*=(const D3DXMATRIX& other);
  D3DXMATRIX& operator+=(const D3DXMATRIX& other);
  D3DXMATRIX& operator-=(const D3DXMATRIX& other);
  D3DXMATRIX& operator*=(float s);
  D3DXMATRIX& operator/=(float s);
  D3DXMATRIX operator+() const { return *this; }
  D3DXMATRIX operator-() const;
  // The product is not commutative. With row vectors the left factor acts first, so world * view *
  // projection reads in the order in which the transforms are applied.
  D3DXMATRIX operator*(const D3DXMATRIX& other) const;
  D3DXMATRIX operator+(const D3DXMATRIX& other) const;
  D3DXMATRIX operator-(const D3DXMATRIX& other) const;
  // This scales _44 as well, so after a division by w the factor cancels out. To resize geometry,
  // use D3DXMatrixScaling instead.
  D3DXMATRIX operator*(float s) const;
  D3DXMATRIX operator/(float s) const;
  bool operator==(const D3DXMATRIX& other) const;
  bool operator!=(const D3DXMATRIX& other) const { return !(*this == other); }
};
D3DXMATRIX operator*(float s, const D3DXMATRIX& m);

// x, y, z is the vector part, w the scalar part.
struct D3DXQUATERNION {
  // The scalar comes last, so the identity rotation is (0, 0, 0, 1). A turn by t about a unit axis
  // n is (n * sin(t/2), cos(t/2)): 90 degrees about z is (0, 0, 0.7071, 0.7071).
  float x;
  float y;
  float z;
  float w;

  D3DXQUATERNION() = default;
  explicit D3DXQUATERNION(const float* f) : x(f[0]), y(f[1]), z(f[2]), w(f[3]) {}
  // These are raw components, not an axis and an angle; D3DXQuaternionRotationAxis builds a
  // quaternion from those.
  constexpr D3DXQUATERNION(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}

  operator float*() { return &x; }
  operator const float*() const { return &x; }

  D3DXQUATERNION& operator+=(const D3DXQUATERNION& q);
  D3DXQUATERNION& operator-=(const D3DXQUATERNION& q);
  // this = the rotation this followed by the rotation q
  D3DXQUATERNION& operator*=(const D3DXQUATERNION& q);
  D3DXQUATERNION& operator*=(float s);
  D3DXQUATERNION& operator/=(float s);
  D3DXQUATERNION operator+() const { return *this; }
  // Negating all four components gives the same rotation, not the opposite one. The opposite of a
  // unit quaternion is its conjugate, which keeps w.
  D3DXQUATERNION operator-() const { return D3DXQUATERNION(-x, -y, -z, -w); }
  // The sum of two unit quaternions is in general not of unit length, so normalise it before using
  // it as a rotation.
  D3DXQUATERNION operator+(const D3DXQUATERNION& q) const {
    return D3DXQUATERNION(x + q.x, y + q.y, z + q.z, w + q.w);
  }
  D3DXQUATERNION operator-(const D3DXQUATERNION& q) const {
    return D3DXQUATERNION(x - q.x, y - q.y, z - q.z, w - q.w);
  }
  // The left operand is the rotation applied first, which matches the matrix operator and is the
  // reverse of the usual Hamilton notation.
  D3DXQUATERNION operator*(const D3DXQUATERNION& q) const;
  D3DXQUATERNION operator*(float s) const { return D3DXQUATERNION(x * s, y * s, z * s, w * s); }
  D3DXQUATERNION operator/(float s) const;
  // Compares components, not rotations: q and -q are unequal here although they turn a vector
  // identically.
  bool operator==(const D3DXQUATERNION& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
  bool operator!=(const D3DXQUATERNION& q) const { return !(*this == q); }
};
inline D3DXQUATERNION operator*(float s, const D3DXQUATERNION& q) {
  return q * s;
}

// The plane a·x + b·y + c·z + d = 0.
struct D3DXPLANE {
  // (a, b, c) is the normal. If it has unit length, -d is the plane's distance from the origin
  // along it: the plane y = 2 is (0, 1, 0, -2).
  float a;
  float b;
  float c;
  float d;

  D3DXPLANE() = default;
  explicit D3DXPLANE(const float* f) : a(f[0]), b(f[1]), c(f[2]), d(f[3]) {}
  constexpr D3DXPLANE(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}

  operator float*() { return &a; }
  operator const float*() const { return &a; }

  D3DXPLANE operator+() const { return *this; }
  // The same set of points facing the other way: points that were on the positive side are now on
  // the negative one.
  D3DXPLANE operator-() const { return D3DXPLANE(-a, -b, -c, -d); }
  // Compares coefficients, so (0, 1, 0, -2) and (0, 2, 0, -4) are unequal although both describe y
  // = 2. Normalise both before comparing.
  bool operator==(const D3DXPLANE& p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
  bool operator!=(const D3DXPLANE& p) const { return !(*this == p); }
};

struct D3DXCOLOR {
  // Red comes first in memory, whereas the packed form has alpha in its top byte. For example,
  // 0x80FF0000 unpacks to r = 1 and a = 128/255, about 0.502, and packs back to the same value. A
  // channel of 0.5 packs to 128, because 127.5 rounds up.
  float r;
  float g;
  float b;
  float a;

  D3DXCOLOR() = default;
  // Packed ARGB: each channel byte times 1/255.
  D3DXCOLOR(DWORD argb);
  explicit D3DXCOLOR(const float* f) : r(f[0]), g(f[1]), b(f[2]), a(f[3]) {}
  constexpr D3DXCOLOR(const D3DCOLORVALUE& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  constexpr D3DXCOLOR(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}

  // Packed ARGB: each channel clamped to 0..1, times 255, rounded half up.
  operator DWORD() const;
  operator float*() { return &r; }
  operator const float*() const { return &r; }
  // Unlike the packed conversion, this copies the channels without clamping or rounding.
  operator D3DCOLORVALUE() const { return D3DCOLORVALUE{r, g, b, a}; }

  D3DXCOLOR& operator+=(const D3DXCOLOR& c);
  D3DXCOLOR& operator-=(const D3DXCOLOR& c);
  D3DXCOLOR& operator*=(float s);
  D3DXCOLOR& operator/=(float s);
  D3DXCOLOR operator+() const { return *this; }
  // Alpha changes sign as well, and packing then clamps the negative channels to 0. For an
  // inverted colour, use D3DXColorNegative.
  D3DXCOLOR operator-() const { return D3DXCOLOR(-r, -g, -b, -a); }
  // Sums are not clamped: 0.8 + 0.5 stays 1.3 through further arithmetic and becomes 255 only when
  // packed.
  D3DXCOLOR operator+(const D3DXCOLOR& c) const { return D3DXCOLOR(r + c.r, g + c.g, b + c.b, a + c.a); }
  D3DXCOLOR operator-(const D3DXCOLOR& c) const { return D3DXCOLOR(r - c.r, g - c.g, b - c.b, a - c.a); }
  // Alpha is scaled with the colour, so halving opaque white also halves its opacity.
  D3DXCOLOR operator*(float s) const { return D3DXCOLOR(r * s, g * s, b * s, a * s); }
  D3DXCOLOR operator/(float s) const;
  bool operator==(const D3DXCOLOR& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  bool operator!=(const D3DXCOLOR& c) const { return !(*this == c); }
};
inline D3DXCOLOR operator*(float s, const D3DXCOLOR& c) {
  return c * s;
}

// 2-vectors
float D3DXVec2Length(const D3DXVECTOR2* v);
// Leaves out the square root, so compare it with a squared limit: (3, 4) gives 25 here and 5 from
// D3DXVec2Length.
float D3DXVec2LengthSq(const D3DXVECTOR2* v);
float D3DXVec2Dot(const D3DXVECTOR2* a, const D3DXVECTOR2* b);
// z of the cross product of (a, 0) and (b, 0)
float D3DXVec2CCW(const D3DXVECTOR2* a, const D3DXVECTOR2* b);
// Returning out allows nesting: the result of a subtraction can be passed straight to
// D3DXVec2Normalize. Since out may also be an operand, an implementation must read what it needs
// before overwriting it.
D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b);
D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b);
// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2). Run
// over a set of points together with the maximum, it yields their bounding box.
D3DXVECTOR2* D3DXVec2Minimize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b);
D3DXVECTOR2* D3DXVec2Maximize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b);
D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s);
// Computes a + s * (b - a): s = 0 gives a, s = 1 gives b, and values outside that range
// extrapolate. From 0 to 8, s = 0.25 gives 2.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s);
// A zero vector stays zero.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v);
// (x, y, 0, 1) · M
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// (x, y, 0, 1) · M, divided by w
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);
// (x, y, 0, 0) · M
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m);

// 3-vectors
float D3DXVec3Length(const D3DXVECTOR3* v);
float D3DXVec3LengthSq(const D3DXVECTOR3* v);
float D3DXVec3Dot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
// The order of operands sets the sign: x cross y is +z, y cross x is -z. Parallel inputs give
// zero. Each component needs two components of both inputs, so when out is a or b nothing may be
// stored before all three are computed.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s);
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s);
// A zero vector stays zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v);
// (x, y, z, 1) · M
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 1) · M, divided by w
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);
// (x, y, z, 0) · M
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m);

// 4-vectors
float D3DXVec4Length(const D3DXVECTOR4* v);
float D3DXVec4LengthSq(const D3DXVECTOR4* v);
float D3DXVec4Dot(const D3DXVECTOR4* a, const D3DXVECTOR4* b);
D3DXVECTOR4* D3DXVec4Add(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b);
D3DXVECTOR4* D3DXVec4Subtract(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b);
D3DXVECTOR4* D3DXVec4Minimize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b);
D3DXVECTOR4* D3DXVec4Maximize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b);
D3DXVECTOR4* D3DXVec4Scale(D3DXVECTOR4* out, const D3DXVECTOR4* v, float s);
D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s);
// Divides by the four-component length, which is not the homogeneous division by w: (3, 0, 0, 4)
// becomes (0.6, 0, 0, 0.8), not (0.75, 0, 0, 1).
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v);
// Uses the vector's own w: 1 picks up the full translation row, 0 ignores it.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m);

// Matrices
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out);
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m);
// Zero means the matrix has no inverse, and a negative value means it mirrors. Scaling by 2 on all
// three axes gives 8.
float D3DXMatrixfDeterminant(const D3DXMATRIX* m);
// For a pure rotation the transpose is also the inverse; with scaling or translation in the matrix
// it is not.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// out = a · b: transforming by out applies a first, then b.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// out = transpose(a · b)
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b);
// Null (and out untouched) when m is singular; determinant may be null.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
// Scales about the origin. A factor of zero makes the matrix singular, so D3DXMatrixInverse then
// returns null.
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz);
// Moves points but not directions, which are transformed with w = 0. Order matters when combining:
// x = 1 scaled by 2 and then moved by 3 gives 5, while moving first gives 8.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z);
// Angles are in radians. A positive quarter turn takes +y to +z here, +z to +x about the y axis,
// and +x to +y about the z axis.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle);
// q should have unit length, since the conversion formula yields a pure rotation only then. q and
// -q give the same matrix.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q);
// roll about z, then pitch about x, then yaw about y
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll);
// Scaling about a centre along rotated axes, rotation about a centre, then translation;
// every pointer may be null (no effect).
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation,
                                     const D3DXVECTOR3* scaling, const D3DXVECTOR3* rotationCenter,
                                     const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation);
// The scaling is a single uniform factor about the origin, applied before the rotation about
// rotationCenter and the final translation.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling,
                                           const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation,
                                           const D3DXVECTOR3* translation);
// Maps eye to the origin with the view direction along -z; the LH variant below looks along +z.
// Pair it with a projection of the same handedness, or geometry in front of the camera ends up
// behind it.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// The axes come from cross products, so eye and at must differ and up must not be parallel to the
// line between them.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up);
// w and h are the size of the view volume at the near plane, so changing zn alone also changes the
// field of view.
D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf);
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf);
// fovy is the full vertical angle in radians and aspect is width over height. The y scale is
// cot(fovy/2) and the x scale is that divided by aspect: 90 degrees at 4:3 gives 1 and 0.75.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf);
// The edges are measured at the near plane. l = -w/2, r = w/2, b = -h/2, t = h/2 reproduces the
// centred form.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf);
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t,
                                             float zn, float zf);
// Size does not depend on distance, because w stays 1. Depth runs linearly from 0 at zn to 1 at
// zf, so the two must differ.
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf);
D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf);
// The edges may be given in reverse to flip an axis: l = 0, r = 640, b = 480, t = 0 puts the
// origin at the top left with y pointing down, and x = 320 lands at 0.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf);
// Flattens geometry onto the plane as seen from the light (w = 0: a direction, w = 1: a point).
D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane);
// A reflection turns clockwise triangles into counter-clockwise ones, so the culling order has to
// be swapped while drawing with it. Applying it twice restores the original points.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane);

// Quaternions
float D3DXQuaternionLength(const D3DXQUATERNION* q);
float D3DXQuaternionLengthSq(const D3DXQUATERNION* q);
// For unit quaternions, a negative value means the two lie on opposite halves of the sphere;
// negating one of them then gives the shorter arc without changing its rotation.
float D3DXQuaternionDot(const D3DXQUATERNION* a, const D3DXQUATERNION* b);
D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out);
BOOL D3DXQuaternionIsIdentity(const D3DXQUATERNION* q);
// Negates x, y and z and keeps w. For a unit quaternion this is already the inverse, without the
// division that D3DXQuaternionInverse needs.
D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// For a unit q the angle is 2 * acos(w), so w = 0.7071 gives 90 degrees in radians. The identity
// has a zero vector part and thus no meaningful axis.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle);
// The upper 3x3 part must be a pure rotation; remove scaling or mirroring first, or the result
// does not represent the matrix.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m);
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle);
// The parameter order is not the order of application: roll acts first, then pitch, then yaw, as
// in the matrix version.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll);
// out = the rotation a followed by the rotation b (the Hamilton product b·a)
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b);
// Rounding makes the length drift over many multiplications, so renormalise accumulated rotations
// from time to time.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// The conjugate divided by the squared length, so it also holds for other than unit length: (0, 0,
// 0, 2) gives (0, 0, 0, 0.5).
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// Logarithm and exponential of unit quaternions.
D3DXQUATERNION* D3DXQuaternionLn(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// Takes the form that the logarithm produces, (n * h, 0) with h half the rotation angle, and
// returns (n * sin h, cos h). The input's w plays no part.
D3DXQUATERNION* D3DXQuaternionExp(D3DXQUATERNION* out, const D3DXQUATERNION* q);
// Along the shorter arc from a (t = 0) to b (t = 1).
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                    const D3DXQUATERNION* b, float t);

// Planes
float D3DXPlaneDot(const D3DXPLANE* p, const D3DXVECTOR4* v);
// Takes the point with w = 1, so the sign tells its side of the plane. It is a distance only if
// the normal has unit length: for y = 2 stored as (0, 1, 0, -2), a point at y = 5 gives 3.
float D3DXPlaneDotCoord(const D3DXPLANE* p, const D3DXVECTOR3* v);
// Leaves out d, as a direction has no position; the result is the cosine of the angle to the
// normal when both have unit length.
float D3DXPlaneDotNormal(const D3DXPLANE* p, const D3DXVECTOR3* v);
// Divides all four coefficients by the length of (a, b, c). d must be scaled along with the normal
// or the plane would move: (0, 2, 0, -4) becomes (0, 1, 0, -2).
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p);
// Null when the line through a and b is parallel to the plane.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* a,
                                    const D3DXVECTOR3* b);
// d is minus the dot product of normal and point, which makes the plane equation zero at that
// point.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal);
// The normal is the cross product of b - a and c - a, so swapping two points flips the facing.
// Points on one line define no normal.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b,
                               const D3DXVECTOR3* c);
// (a, b, c, d) · M; pass the inverse transpose of a point transform.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m);

// Colours
D3DXCOLOR* D3DXColorNegative(D3DXCOLOR* out, const D3DXCOLOR* c);
D3DXCOLOR* D3DXColorAdd(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b);
D3DXCOLOR* D3DXColorSubtract(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b);
D3DXCOLOR* D3DXColorScale(D3DXCOLOR* out, const D3DXCOLOR* c, float s);
// Multiplies channel by channel, alpha included, so opaque white leaves the other colour
// unchanged.
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b);
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s);
// Blends between the grey of equal luminance at s = 0 and the colour itself at s = 1; larger
// values oversaturate.
D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s);
// Moves the colour channels away from or towards 0.5: with s = 0.5, a channel of 0.8 becomes 0.5 +
// 0.5 * 0.3 = 0.65, and s = 1 changes nothing.
D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float s);

namespace dx81 {
using ::D3DXCOLOR;
using ::D3DXMATRIX;
using ::D3DXPLANE;
using ::D3DXQUATERNION;
using ::D3DXVECTOR2;
using ::D3DXVECTOR3;
using ::D3DXVECTOR4;
}  // namespace dx81

namespace d3dx {
using ::D3DXColorAdd;
using ::D3DXColorAdjustContrast;
using ::D3DXColorAdjustSaturation;
using ::D3DXColorLerp;
using ::D3DXColorModulate;
using ::D3DXColorNegative;
using ::D3DXColorScale;
using ::D3DXColorSubtract;
using ::D3DXMatrixAffineTransformation;
using ::D3DXMatrixfDeterminant;
using ::D3DXMatrixIdentity;
using ::D3DXMatrixInverse;
using ::D3DXMatrixIsIdentity;
using ::D3DXMatrixLookAtLH;
using ::D3DXMatrixLookAtRH;
using ::D3DXMatrixMultiply;
using ::D3DXMatrixMultiplyTranspose;
using ::D3DXMatrixOrthoLH;
using ::D3DXMatrixOrthoOffCenterLH;
using ::D3DXMatrixOrthoOffCenterRH;
using ::D3DXMatrixOrthoRH;
using ::D3DXMatrixPerspectiveFovLH;
using ::D3DXMatrixPerspectiveFovRH;
using ::D3DXMatrixPerspectiveLH;
using ::D3DXMatrixPerspectiveOffCenterLH;
using ::D3DXMatrixPerspectiveOffCenterRH;
using ::D3DXMatrixPerspectiveRH;
using ::D3DXMatrixReflect;
using ::D3DXMatrixRotationAxis;
using ::D3DXMatrixRotationQuaternion;
using ::D3DXMatrixRotationX;
using ::D3DXMatrixRotationY;
using ::D3DXMatrixRotationYawPitchRoll;
using ::D3DXMatrixRotationZ;
using ::D3DXMatrixScaling;
using ::D3DXMatrixShadow;
using ::D3DXMatrixTransformation;
using ::D3DXMatrixTranslation;
using ::D3DXMatrixTranspose;
using ::D3DXPlaneDot;
using ::D3DXPlaneDotCoord;
using ::D3DXPlaneDotNormal;
using ::D3DXPlaneFromPointNormal;
using ::D3DXPlaneFromPoints;
using ::D3DXPlaneIntersectLine;
using ::D3DXPlaneNormalize;
using ::D3DXPlaneTransform;
using ::D3DXQuaternionConjugate;
using ::D3DXQuaternionDot;
using ::D3DXQuaternionExp;
using ::D3DXQuaternionIdentity;
using ::D3DXQuaternionInverse;
using ::D3DXQuaternionIsIdentity;
using ::D3DXQuaternionLength;
using ::D3DXQuaternionLengthSq;
using ::D3DXQuaternionLn;
using ::D3DXQuaternionMultiply;
using ::D3DXQuaternionNormalize;
using ::D3DXQuaternionRotationAxis;
using ::D3DXQuaternionRotationMatrix;
using ::D3DXQuaternionRotationYawPitchRoll;
using ::D3DXQuaternionSlerp;
using ::D3DXQuaternionToAxisAngle;
using ::D3DXVec2Add;
using ::D3DXVec2CCW;
using ::D3DXVec2Dot;
using ::D3DXVec2Length;
using ::D3DXVec2LengthSq;
using ::D3DXVec2Lerp;
using ::D3DXVec2Maximize;
using ::D3DXVec2Minimize;
using ::D3DXVec2Normalize;
using ::D3DXVec2Scale;
using ::D3DXVec2Subtract;
using ::D3DXVec2Transform;
using ::D3DXVec2TransformCoord;
using ::D3DXVec2TransformNormal;
using ::D3DXVec3Add;
using ::D3DXVec3Cross;
using ::D3DXVec3Dot;
using ::D3DXVec3Length;
using ::D3DXVec3LengthSq;
using ::D3DXVec3Lerp;
using ::D3DXVec3Maximize;
using ::D3DXVec3Minimize;
using ::D3DXVec3Normalize;
using ::D3DXVec3Scale;
using ::D3DXVec3Subtract;
using ::D3DXVec3Transform;
using ::D3DXVec3TransformCoord;
using ::D3DXVec3TransformNormal;
using ::D3DXVec4Add;
using ::D3DXVec4Dot;
using ::D3DXVec4Length;
using ::D3DXVec4LengthSq;
using ::D3DXVec4Lerp;
using ::D3DXVec4Maximize;
using ::D3DXVec4Minimize;
using ::D3DXVec4Normalize;
using ::D3DXVec4Scale;
using ::D3DXVec4Subtract;
using ::D3DXVec4Transform;
}  // namespace d3dx
