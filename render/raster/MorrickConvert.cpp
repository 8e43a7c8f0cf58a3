/*
 * Carries points between world and screen through one matrix routine: world to screen uses the
 * block's objectToScreen, screen to world its inverse. When only a pixel is given, its depth is
 * first read from the z-buffer. The block's matrices are used as they stand, so MorrickSetMatrices
 * has to run first.
 */
#include "render/raster/MorrickConvert.h"

#include "render/raster/MorrickSharedBlock.h"

void MorrickTransformPoint(float x, float y, float z, const D3DMATRIX& m, float& outX, float& outY, float& outZ) {
  const double dx = x;
  const double dy = y;
  const double dz = z;
  const double X = dx * m._11 + dy * m._21 + dz * m._31 + m._41;
  const double Y = dx * m._12 + dy * m._22 + dz * m._32 + m._42;
  const double Z = dx * m._13 + dy * m._23 + dz * m._33 + m._43;
  const double W = dx * m._14 + dy * m._24 + dz * m._34 + m._44;
  const double r = 1.0 / W;
  outX = static_cast<float>(X * r);
  outY = static_cast<float>(Y * r);
  outZ = static_cast<float>(Z * r);
}

void MorrickGlobalToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth) {
  MorrickTransformPoint(x, y, z, MorrickSharedBlock.objectToScreen, screenX, screenY, depth);
}

std::uint16_t MorrickReadZ(int x, int y) {
  const MorrickSharedBlockT& b = MorrickSharedBlock;
  // Tested before the clamping below, because with an empty rectangle clipRight - 1 would lie left
  // of clipLeft.
  if (b.zBuffer == nullptr || b.clipRight <= b.clipLeft || b.clipBottom <= b.clipTop) {
    return 0xFFFF;
  }
  if (x < b.clipLeft) {
    x = b.clipLeft;
  } else if (x >= b.clipRight) {
    x = b.clipRight - 1;
  }
  if (y < b.clipTop) {
    y = b.clipTop;
  } else if (y >= b.clipBottom) {
    y = b.clipBottom - 1;
  }
  // zPitch counts bytes, so the row is found on a byte pointer and x is applied only after the
  // cast to 16-bit values.
  const auto* row = static_cast<const std::uint8_t*>(b.zBuffer) + static_cast<std::ptrdiff_t>(y) * b.zPitch;
  return reinterpret_cast<const std::uint16_t*>(row)[x];
}

void MorrickScreenToGlobal(int x, int y, float& worldX, float& worldY, float& worldZ) {
  // Only the depth lookup is clamped; x and y enter the transform as given, so a point outside the
  // clip rectangle borrows the edge pixel's depth.
  const std::uint16_t z = MorrickReadZ(x, y);
  MorrickTransformPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                        MorrickSharedBlock.objectToScreenInverse, worldX, worldY, worldZ);
}

void MorrickScreenDepthToGlobal(int x, int y, int z, float& worldX, float& worldY, float& worldZ) {
  MorrickTransformPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                        MorrickSharedBlock.objectToScreenInverse, worldX, worldY, worldZ);
}
