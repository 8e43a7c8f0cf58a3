// Textures as the rasteriser samples them: a surface (and its mip levels) decoded to
// 0xAARRGGBB, including the block-compressed formats.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dx/D3D7Raster.h"

class DirectDrawSurfaceImpl;

namespace d3d7raster {

// The texture a surface holds, or null when its format cannot be sampled (or its memory
// is shorter than its description says).
std::shared_ptr<const Texture> DecodeTexture(DirectDrawSurfaceImpl* surface);

// A value that changes whenever a surface of the chain is written.
DWORD TextureChainVersion(DirectDrawSurfaceImpl* surface);

}  // namespace d3d7raster
