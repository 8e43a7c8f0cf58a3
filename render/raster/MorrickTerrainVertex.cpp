#include "render/raster/MorrickTerrainVertex.h"

namespace {

// The shade whose offset is zero (shade x 0.06 - 11) and the lowest shade the triangles keep.
constexpr int kNeutralShade = 183;
constexpr int kDarkestShade = 110;

}  // namespace

std::uint8_t MorrickShadeFromDiffuse(DWORD diffuse) {
  const int level = (int((diffuse >> 16) & 0xFF) + int((diffuse >> 8) & 0xFF) + int(diffuse & 0xFF) + 1) / 3;
  return static_cast<std::uint8_t>(kDarkestShade + (level * (kNeutralShade - kDarkestShade) + 127) / 255);
}

MorrickSourceVertex MorrickSourceFromTerrain(const TerrainVertex& v) {
  return MorrickSourceVertex{v.x, v.y, v.z, MorrickShadeFromDiffuse(v.diffuse)};
}
