// Conversions between world points and screen points through the shared block's matrices
// and, for screen to world, the depth left in the pane's 16-bit z-buffer.
#pragma once

#include <cstdint>

#include "platform/dx/D3DTypes.h"

// (x, y, z, 1) x matrix, divided by w (whatever its sign; w = 0 gives infinities).
void MorrickTransformPoint(float x, float y, float z, const D3DMATRIX& matrix, float& outX, float& outY, float& outZ);

// Screen column, row and depth value of a world point (object-to-screen matrix).
void MorrickGlobalToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth);

// The z-buffer value at a pixel; positions outside the clip rectangle read its nearest edge
// pixel. Without a z-buffer (or with an empty clip rectangle) it answers the far plane.
std::uint16_t MorrickReadZ(int x, int y);

// The world point drawn at a pixel: its z-buffer depth through the object-to-screen inverse.
void MorrickScreenToGlobal(int x, int y, float& worldX, float& worldY, float& worldZ);

// The world point at a pixel and a given depth value.
void MorrickScreenDepthToGlobal(int x, int y, int z, float& worldX, float& worldY, float& worldZ);
