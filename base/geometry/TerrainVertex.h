// The 32-byte vertex of terrains, polygons and course files: position (y is height, all in
// inches), a colour word, two texture coordinate pairs.
#pragma once

#include <cstdint>

#include "platform/dx/D3DTypes.h"

// Eight 4-byte fields: 32 bytes with no padding, without packing (so member addresses stay
// aligned).
struct TerrainVertex {
  float x;
  float y;
  float z;
  // A8R8G8B8; in course and library files the low three bytes may carry a packed normal.
  DWORD diffuse;
  float tu;
  float tv;
  float tu2;
  float tv2;

  // Each channel times 255, truncated, low 8 bits kept.
  void SetDiffuse(float r, float g, float b, float a) {
    diffuse = (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
  }
  void SetDiffuse(float v) { SetDiffuse(v, v, v, 1.0f); }

  // Each component times 128 as a signed byte in bytes 0, 1 and 2; the alpha byte stays.
  // A component of 1 saturates at 127 rather than wrapping to −128.
  void SetNormal(float nx, float ny, float nz) {
    diffuse = (diffuse & 0xFF000000u) | (DWORD(NormalByte(nz)) << 16) | (DWORD(NormalByte(ny)) << 8) |
              DWORD(NormalByte(nx));
  }
  D3DVECTOR GetNormal() const {
    constexpr float kScale = 1.0f / 128.0f;
    return D3DVECTOR(float(std::int8_t(diffuse & 0xff)) * kScale, float(std::int8_t((diffuse >> 8) & 0xff)) * kScale,
                     float(std::int8_t((diffuse >> 16) & 0xff)) * kScale);
  }

  D3DVECTOR Position() const { return D3DVECTOR(x, y, z); }
  // A vertex at the point, its other fields zero.
  static TerrainVertex At(const D3DVECTOR& p) {
    TerrainVertex v{};
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    return v;
  }

 private:
  static DWORD Channel(float v) {
    const float scaled = v * 255.0f;
    if (!(scaled > -2.1e9f && scaled < 2.1e9f)) {
      return 0;
    }
    return DWORD(static_cast<std::int32_t>(scaled)) & 0xff;
  }
  static BYTE NormalByte(float v) {
    const float scaled = v * 128.0f;
    std::int32_t i = 0;
    if (scaled >= 127.0f) {
      i = 127;
    } else if (scaled <= -128.0f) {
      i = -128;
    } else if (scaled == scaled) {
      i = static_cast<std::int32_t>(scaled);
    }
    return BYTE(std::uint8_t(std::int8_t(i)));
  }
};

static_assert(sizeof(TerrainVertex) == 32);
