/*
 * Hands the renderer's window, pitches, planes, matrices and buffer addresses to the software
 * raster through one global block, and converts points between world and screen.
 * BeginRenderMorrick fills the block; the conversions call it first when setUp is true and
 * otherwise work with what was last put there. Conversions that start from a screen point also
 * flush the device's queued draws. Since the block is global, setting up one renderer replaces the
 * values of another.
 */
#include <cmath>

#include "render/raster/MorrickConvert.h"
#include "render/raster/MorrickSharedBlock.h"
#include "render/renderer/Render3D.h"
#include "platform/dx/D3D7Raster.h"
#include "base/utils/MatrixHelpers.h"

void Render3D::SetupWindow() {
  // Not truncated: a whole-number width would move the horizon by a row for most heights.
  m_fWindowIdealWidth = std::max(float(m_nWidth), float(m_nHeight) * 4.0f / 3.0f);
  // A 640 by 480 window has an ideal width of 640 and its horizon at 480 - 320 = 160; narrowed to
  // 400 it keeps both, since 480 * 4 / 3 is still 640. A width above twice the height makes the
  // horizon negative: 1000 by 400 gives -100.
  m_nIdealHorizon = int(std::lround(float(m_nHeight) - m_fWindowIdealWidth / 2));
  MorrickSharedBlock.clipLeft = 0;
  MorrickSharedBlock.clipTop = 0;
  MorrickSharedBlock.clipRight = m_nWidth;
  MorrickSharedBlock.clipBottom = m_nHeight;
  MorrickSharedBlock.nearPlaneRounded = std::int32_t(m_fNear + 0.5f);
  MorrickSharedBlock.objectFront = m_nObjectFront;
  MorrickSharedBlock.zPitch = std::uint32_t(m_nZPitch);
  MorrickSharedBlock.colourPitch = std::uint32_t(m_nTargetPitch);
}

void Render3D::SetMatricesMorrick() {
  MorrickSetMatrices(m_matWorld, m_matView, m_matProjection, m_matScreen, m_matCombined);
}

void Render3D::SetWorldMatrixMorrick(const D3DMATRIX& world) {
  m_matWorld = world;
  SetMatricesMorrick();
}

// The buffer addresses are copied as they stand, so the target and z-buffer memory must be set
// before this call, and the block filled again if either moves.
void Render3D::BeginRenderMorrick() {
  SetupWindow();
  MorrickSharedBlock.clipRight = m_nWidth;
  MorrickSharedBlock.colourPitch = std::uint32_t(m_nTargetPitch);
  MorrickSharedBlock.zPitch = std::uint32_t(m_nZPitch);
  MorrickSharedBlock.farPlane = m_fFar;
  MorrickSharedBlock.nearPlane = m_fNear;
  MorrickSharedBlock.fieldOfView = m_fFov;
  SetMatricesMorrick();
  MorrickSharedBlock.colourBuffer = m_pTargetMemory;
  MorrickSharedBlock.zBuffer = m_pZMemory;
}

int Render3D::PixelDepthMorrick(const DDPIXELFORMAT& f) {
  // Only the channel layouts the fillers write: red high, blue low.
  if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 && f.dwBBitMask == 0x001F) return 16;
  // This layout also reports 16 bits per pixel, so the masks tell it from the one above; 15 counts
  // colour bits, not storage.
  if (f.dwRGBBitCount == 16 && f.dwRBitMask == 0x7C00 && f.dwGBitMask == 0x03E0 && f.dwBBitMask == 0x001F) return 15;
  const bool eightBit = f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 && f.dwBBitMask == 0xFF;
  if (eightBit && (f.dwRGBBitCount == 24 || f.dwRGBBitCount == 32)) return int(f.dwRGBBitCount);
  return 0;
}

bool Render3D::AddShadowMaskToTable(unsigned id, const BYTE* mask) {
  if (id >= kMorrickLayerIdCount) return false;
  // The table is made on first use with null entries. Masks are stored by address, so each must
  // outlive its place in the table.
  if (!m_pShadowMasks) m_pShadowMasks = std::make_unique<std::array<const std::uint8_t*, kMorrickLayerIdCount>>();
  (*m_pShadowMasks)[id] = mask;
  MorrickSharedBlock.layerImages = m_pShadowMasks->data();
  MorrickSharedBlock.layerImageCount = kMorrickLayerIdCount;
  return true;
}

void Render3D::SetShadowDistance(int distance) { MorrickSharedBlock.shadowDistance = distance; }
void Render3D::SetBlendZShift(float shift) { MorrickSharedBlock.blendZShift = shift; }
void Render3D::SetBlendScaleScale(float scale) { MorrickSharedBlock.blendScale = scale; }

void Render3D::GlobalToScreen(float x, float y, float z, float& screenX, float& screenY, float& depth, bool setUp) {
  if (setUp) BeginRenderMorrick();
  MorrickGlobalToScreen(x, y, z, screenX, screenY, depth);
}

void Render3D::GlobalToScreen(float x, float y, float z, float& screenX, float& screenY, bool setUp) {
  float depth;
  GlobalToScreen(x, y, z, screenX, screenY, depth, setUp);
}

void Render3D::GlobalToScreen(float& x, float& y, float& z, bool setUp) {
  float sx, sy, sz;
  GlobalToScreen(x, y, z, sx, sy, sz, setUp);
  x = sx;
  y = sy;
  z = sz;
}

void Render3D::ScreenToGlobal(int x, int y, float& worldX, float& worldY, float& worldZ, bool setUp) {
  if (setUp) BeginRenderMorrick();
  // The software raster reads the device's z-buffer memory: its queued draws go first.
  d3d7raster::FlushQueuedDraws();
  MorrickScreenToGlobal(x, y, worldX, worldY, worldZ);
}

void Render3D::ScreenToGlobal(int x, int y, int depth, float& worldX, float& worldY, float& worldZ, bool setUp) {
  if (setUp) BeginRenderMorrick();
  d3d7raster::FlushQueuedDraws();
  MorrickScreenDepthToGlobal(x, y, depth, worldX, worldY, worldZ);
}

float Render3D::ViewHeight(float x, float y, float z) {
  D3DVECTOR p{x, y, z};
  TransformVector(p, int(kViewMatrix));
  TransformVector(p, int(kProjectionMatrix));
  // The point's depth is scaled to 16 bits, so 0.5 becomes 32767, and is converted back at row 10
  // of the middle column. The result is how far that spot lies above y, negative when below.
  const int depth = int(p.z * 65535.0f);
  const int column = m_nWidth / 2;
  BeginRenderMorrick();
  d3d7raster::FlushQueuedDraws();
  float wx, wy, wz;
  MorrickScreenDepthToGlobal(column, 10, depth, wx, wy, wz);
  return wy - y;
}
