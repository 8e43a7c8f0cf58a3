#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

// Recodes a compressed library texture (the 4-byte size word, then a DDS image of that many
// bytes) into `out`: the head is copied, every DXT1/DXT2/DXT3 block of every mip level gets its
// two end-point colours recoloured towards green, and everything else stays as it was.
// `out` must hold 4 + size bytes. False, with `out` untouched, for any other format or for an
// image whose levels do not fit its size word or the output.
bool DecompressDXT(const BYTE* data, BYTE* out, size_t outSize);

// The end-point colour rule, exposed for tests: a 5-6-5 colour with its green raised.
WORD RecolorDXTEndpoint(WORD color565);
