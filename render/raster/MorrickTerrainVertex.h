// The rasteriser's source record of a scene vertex, made in this one place for every caller
// that hands terrain vertices to the triangle path.
#pragma once

#include <cstdint>

#include "base/geometry/TerrainVertex.h"
#include "render/raster/MorrickRaster.h"

// Shade of a vertex colour: full light leaves the texture as it is (as the device's
// modulation does), less light darkens toward the rasteriser's darkest shade.
std::uint8_t MorrickShadeFromDiffuse(DWORD diffuse);

MorrickSourceVertex MorrickSourceFromTerrain(const TerrainVertex& vertex);
