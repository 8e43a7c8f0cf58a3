#pragma once

#include <cstddef>

#include "base/utils/TextureBlock.h"
#include "platform/win32/WinTypes.h"

// Recodes a compressed library texture into `out`: every DXT1/DXT2/DXT3 block of every mip
// level gets its two end-point colours recoloured towards green, and every other byte of the
// block (its size word, the image's head, whatever follows the last level) is copied as it
// is. `out` must hold block.size bytes. False, with `out` untouched, for any other format.
bool DecompressDXT(const TextureBlock& block, BYTE* out, size_t outSize);

// The end-point colour rule, exposed for tests: a 5-6-5 colour with its green raised.
WORD RecolorDXTEndpoint(WORD color565);
