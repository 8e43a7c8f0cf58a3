// The value records of the 3D interface: vectors, matrices, colours, rectangles and the
// three fixed vertex layouts. Laid out exactly as the device and the files expect them.
#pragma once

#include "platform/win32/WinTypes.h"

using D3DVALUE = float;
using LPD3DVALUE = float*;
using D3DCOLOR = DWORD;
using LPD3DCOLOR = DWORD*;

// Three packed floats. The defaulted constructor sets nothing, so a plain local has indeterminate
// components until it is assigned.
struct D3DVECTOR {
  float x;
  float y;
  float z;

  D3DVECTOR() = default;
  // Puts the same value in all three components. Being explicit, it stops a bare number from
  // turning into a vector unnoticed.
  constexpr explicit D3DVECTOR(float f) : x(f), y(f), z(f) {}
  constexpr D3DVECTOR(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

  D3DVECTOR& operator+=(const D3DVECTOR& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  D3DVECTOR& operator-=(const D3DVECTOR& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  // s is a copy, so v *= v.x scales all three components by the old x.
  D3DVECTOR& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Divides each component by s without testing for zero; a zero s gives infinities or NaN under
  // IEEE arithmetic.
  D3DVECTOR& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};
using LPD3DVECTOR = D3DVECTOR*;

inline D3DVECTOR operator+(const D3DVECTOR& a, const D3DVECTOR& b) {
  return D3DVECTOR(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline D3DVECTOR operator-(const D3DVECTOR& a, const D3DVECTOR& b) {
  return D3DVECTOR(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline D3DVECTOR operator-(const D3DVECTOR& v) {
  return D3DVECTOR(-v.x, -v.y, -v.z);
}
inline D3DVECTOR operator*(const D3DVECTOR& v, float s) {
  return D3DVECTOR(v.x * s, v.y * s, v.z * s);
}
inline D3DVECTOR operator*(float s, const D3DVECTOR& v) {
  return D3DVECTOR(v.x * s, v.y * s, v.z * s);
}
inline D3DVECTOR operator/(const D3DVECTOR& v, float s) {
  return D3DVECTOR(v.x / s, v.y / s, v.z / s);
}
// Exact comparison with no tolerance: 0 equals -0, and a vector holding a NaN is unequal even to
// itself.
inline bool operator==(const D3DVECTOR& a, const D3DVECTOR& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const D3DVECTOR& a, const D3DVECTOR& b) {
  return !(a == b);
}

// Row by row; m[r][c] and _rc name the same element.
struct D3DMATRIX {
  // Two views of the same 64 bytes: _23 is m[1][2], since the names count from 1 and the indices
  // from 0.
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };

  D3DMATRIX() = default;
  constexpr D3DMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                      float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                      float m43, float m44)
      : _11(m11), _12(m12), _13(m13), _14(m14), _21(m21), _22(m22), _23(m23), _24(m24),
        _31(m31), _32(m32), _33(m33), _34(m34), _41(m41), _42(m42), _43(m43), _44(m44) {}

  // Takes zero-based indices from 0 to 3 and does not check them.
  float& operator()(int row, int column) { return m[row][column]; }
  const float& operator()(int row, int column) const { return m[row][column]; }
};
using LPD3DMATRIX = D3DMATRIX*;

struct D3DCOLORVALUE {
  float r;
  float g;
  float b;
  float a;
};
using LPD3DCOLORVALUE = D3DCOLORVALUE*;

struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};
using LPD3DRECT = D3DRECT*;

// Untransformed, unlit: position, normal, one texture coordinate pair.
struct D3DVERTEX {
  float x, y, z;
  float nx, ny, nz;
  float tu, tv;
};
using LPD3DVERTEX = D3DVERTEX*;

// Untransformed, lit: position, colours, one texture coordinate pair.
struct D3DLVERTEX {
  float x, y, z;
  // Fills the fourth word, so the record comes to 12 + 4 + 4 + 4 + 8 = 32 bytes.
  DWORD dwReserved;
  D3DCOLOR color;
  D3DCOLOR specular;
  float tu, tv;
};
using LPD3DLVERTEX = D3DLVERTEX*;

// Transformed and lit: screen position with reciprocal w, colours, texture coordinates.
struct D3DTLVERTEX {
  float sx, sy, sz;
  float rhw;
  D3DCOLOR color;
  D3DCOLOR specular;
  float tu, tv;
};
using LPD3DTLVERTEX = D3DTLVERTEX*;

// Vertices and matrices are exchanged as raw memory, so an added member or padding would shift
// every field after it. These checks turn such a change into a build error.
static_assert(sizeof(D3DVECTOR) == 12);
static_assert(sizeof(D3DMATRIX) == 64);
static_assert(sizeof(D3DCOLORVALUE) == 16);
static_assert(sizeof(D3DRECT) == 16);
static_assert(sizeof(D3DVERTEX) == 32);
static_assert(sizeof(D3DLVERTEX) == 32);
static_assert(sizeof(D3DTLVERTEX) == 32);

// Colour words: alpha in the high byte, then red, green, blue.
#define RGBA_MAKE(r, g, b, a) \
  ((D3DCOLOR)(((DWORD)(BYTE)(a) << 24) | ((DWORD)(BYTE)(r) << 16) | ((DWORD)(BYTE)(g) << 8) | (DWORD)(BYTE)(b)))
// Opaque colour from integer channels. RGBA_MAKE keeps the low 8 bits of each, so 256 becomes 0;
// RGB_MAKE(1, 2, 3) is 0xff010203.
#define RGB_MAKE(r, g, b) RGBA_MAKE(r, g, b, 0xff)
// Takes floats from 0 to 1 and cuts off the fraction: 0.5 gives 127. Channels are masked, not
// clamped, so the caller must keep them in range. Arguments come as red, green, blue, alpha
// although alpha is stored highest.
#define D3DRGBA(r, g, b, a)                                                   \
  ((D3DCOLOR)((((DWORD)(int)((a) * 255.0f) & 0xff) << 24) |                  \
              (((DWORD)(int)((r) * 255.0f) & 0xff) << 16) |                  \
              (((DWORD)(int)((g) * 255.0f) & 0xff) << 8) | ((DWORD)(int)((b) * 255.0f) & 0xff)))
#define D3DRGB(r, g, b) D3DRGBA(r, g, b, 1.0f)
// Needs no mask, because the shift leaves just the top byte of a 32-bit word.
#define RGBA_GETALPHA(c) ((DWORD)(c) >> 24)
#define RGBA_GETRED(c) (((DWORD)(c) >> 16) & 0xff)
#define RGBA_GETGREEN(c) (((DWORD)(c) >> 8) & 0xff)
#define RGBA_GETBLUE(c) ((DWORD)(c) & 0xff)
// Replaces the alpha byte and keeps the colour. Bits of a above the low 8 are shifted out of the
// word.
#define RGBA_SETALPHA(c, a) (((DWORD)(a) << 24) | ((DWORD)(c) & 0x00ffffff))
