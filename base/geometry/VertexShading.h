// The shading of triangulated ground: smoothed vertex normals from area-weighted face
// normals, and the brightness a light gives a surface. The editor's terrain and the course
// compiler shade alike through these, so a compiled course looks as the editor showed it.
#pragma once

#include <cmath>

#include "platform/dx/D3DTypes.h"
#include "platform/win32/WinTypes.h"

namespace shading {

inline float Length(const D3DVECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit normal (C - A) x (B - A) of a triangle times the square root of its area (by
// Heron's formula from the three edge lengths), so that large triangles weigh more in the
// vertex normals they add to. For the ground's stored winding it points toward negative y.
// A triangle without area gives the zero vector: it has no direction to give.
inline D3DVECTOR WeightedFaceNormal(const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& c) {
  const D3DVECTOR ca(c.x - a.x, c.y - a.y, c.z - a.z);
  const D3DVECTOR ba(b.x - a.x, b.y - a.y, b.z - a.z);
  D3DVECTOR n(ca.y * ba.z - ca.z * ba.y, ca.z * ba.x - ca.x * ba.z, ca.x * ba.y - ca.y * ba.x);
  const float length = Length(n);
  if (!(length > 0.0f)) {
    return D3DVECTOR(0.0f);
  }
  n /= length;
  const float e1 = Length(ba);
  const float e2 = Length(ca);
  const float e3 = Length(D3DVECTOR(c.x - b.x, c.y - b.y, c.z - b.z));
  const float s = 0.5f * (e1 + e2 + e3);
  const float square = s * (s - e1) * (s - e2) * (s - e3);
  const float area = square > 0.0f ? std::sqrt(square) : 0.0f;
  return n * std::sqrt(area);
}

// The accumulated normal made unit length; false (and n unchanged) when it has none.
inline bool Normalize(D3DVECTOR* n) {
  const float length = Length(*n);
  if (!(length > 0.0f)) {
    return false;
  }
  *n /= length;
  return true;
}

// How much of a light travelling in direction `light` falls on a surface of unit normal n
// (pointing as WeightedFaceNormal's do): 0 when it faces away.
inline float Incidence(const D3DVECTOR& light, const D3DVECTOR& n) {
  const float dot = light.x * n.x + light.y * n.y + light.z * n.z;
  return dot > 0.0f ? dot : 0.0f;
}

// A light level 0..1 (or more) as a colour channel 0..255, truncated; more than a full
// light must not spill into the neighbouring channels.
inline DWORD ChannelOf(float level) {
  const float scaled = 255.0f * level;
  if (!(scaled > 0.0f)) {
    return 0;
  }
  return scaled >= 255.0f ? 255u : static_cast<DWORD>(scaled);
}

// An opaque colour word of three channels.
inline DWORD OpaqueColour(DWORD red, DWORD green, DWORD blue) {
  return 0xFF000000u + red * 0x10000u + green * 0x100u + blue;
}

}  // namespace shading
