/*
 * Keeps the global state behind the rasteriser: the shared block, the matrix addresses and depth
 * constants of the current projection, and the drawing states. MorrickSetMatrices builds the
 * block's matrices and hands their addresses to MorrickSetProjection, which also reads nearPlane,
 * farPlane and fieldOfView, so those three must be set first. State changes pass through the
 * block's stateId and stateValue.
 */
#include "render/raster/MorrickSharedBlock.h"

#include <climits>
#include <cmath>

#include "base/utils/MatrixHelpers.h"

MorrickSharedBlockT MorrickSharedBlock{};

namespace {

// Holds addresses, not copies: whoever calls MorrickSetProjection directly has to keep the four
// matrices alive while the getters are in use.
struct ProjectionState {
  const D3DMATRIX* objectToScreen = nullptr;
  const D3DMATRIX* objectToScreenInverse = nullptr;
  const D3DMATRIX* cameraToScreen = nullptr;
  const D3DMATRIX* cameraToScreenInverse = nullptr;
  float sinHalfFov = 0.0f;
  float depthScale = 0.0f;
  float depthScaleNear = 0.0f;
};

ProjectionState g_projection;
MorrickStatesT g_states{};

// a x b with row vectors: transform by a first, then by b.
D3DMATRIX Then(const D3DMATRIX& a, const D3DMATRIX& b) { return MatrixMult(b, a); }

}  // namespace

void MorrickSetProjection(const D3DMATRIX* objectToScreen, const D3DMATRIX* objectToScreenInverse,
                          const D3DMATRIX* cameraToScreen, const D3DMATRIX* cameraToScreenInverse) {
  g_projection.objectToScreen = objectToScreen;
  g_projection.objectToScreenInverse = objectToScreenInverse;
  g_projection.cameraToScreen = cameraToScreen;
  g_projection.cameraToScreenInverse = cameraToScreenInverse;
  const MorrickSharedBlockT& b = MorrickSharedBlock;
  g_projection.sinHalfFov = std::sin(b.fieldOfView * 0.5f);
  g_projection.depthScale = kMorrickDepthScale * g_projection.sinHalfFov / (1.0f - b.nearPlane / b.farPlane);
  g_projection.depthScaleNear = g_projection.depthScale * b.nearPlane;
}

void MorrickSetMatrices(const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                        const D3DMATRIX& screen, D3DMATRIX& combined) {
  MorrickSharedBlockT& b = MorrickSharedBlock;
  const D3DMATRIX depthScale = ScaleMatrix(1.0f, 1.0f, kMorrickDepthScale);
  // combined must not be the same object as projection or screen, because both are read again
  // after it is written. It lacks the depth scale, which is appended last and only to the block's
  // own matrices.
  combined = Then(Then(Then(world, view), projection), screen);
  b.objectToScreen = Then(combined, depthScale);
  b.cameraToScreen = Then(Then(projection, screen), depthScale);
  b.objectToScreenInverse = MatrixInverse(b.objectToScreen);
  b.cameraToScreenInverse = MatrixInverse(b.cameraToScreen);
  MorrickSetProjection(&b.objectToScreen, &b.objectToScreenInverse, &b.cameraToScreen, &b.cameraToScreenInverse);
}

void MorrickSetState() {
  MorrickSharedBlockT& b = MorrickSharedBlock;
  switch (b.stateId) {
    case MORRICK_STATE_DRAWING_MODE:
      g_states.drawingMode = static_cast<std::int32_t>(b.stateValue);
      break;
    case MORRICK_STATE_TEXTURE:
      // Unlike the other states, the texture is kept in the block, and only as an address, so the
      // image must stay alive while it is drawn with.
      b.currentTexture = reinterpret_cast<const void*>(b.stateValue);
      break;
    case MORRICK_STATE_PIXEL_DEPTH:
      g_states.pixelDepth = static_cast<std::int32_t>(b.stateValue);
      break;
    case MORRICK_STATE_LAYER_FLAG:
      g_states.layerFlag = static_cast<std::int32_t>(b.stateValue);
      break;
    case MORRICK_STATE_HAZE_FLAG:
      g_states.hazeFlag = static_cast<std::int32_t>(b.stateValue);
      break;
    default:
      break;
  }
}

void MorrickApplyState(std::uint32_t id, std::uintptr_t value) {
  MorrickSharedBlock.stateId = id;
  MorrickSharedBlock.stateValue = value;
  MorrickSetState();
}

const MorrickStatesT& MorrickStates() { return g_states; }

// The sine cancels out, leaving near / (1 - z / 65535 * (1 - near / far)). With near 100 and far
// 10000, z = 0 gives 100, z = 65535 gives 10000, and z = 32768 only about 198. Before any
// projection is set the division is 0 / 0, which is not a number; callers here turn that into
// their lower limit.
float MorrickDepthFromZ(float z) {
  return g_projection.depthScaleNear / (g_projection.depthScale - z * g_projection.sinHalfFov);
}

float MorrickSinHalfFov() { return g_projection.sinHalfFov; }
float MorrickDepthScaleValue() { return g_projection.depthScale; }
float MorrickDepthScaleNear() { return g_projection.depthScaleNear; }

const D3DMATRIX* MorrickObjectToScreen() { return g_projection.objectToScreen; }
const D3DMATRIX* MorrickObjectToScreenInverse() { return g_projection.objectToScreenInverse; }
const D3DMATRIX* MorrickCameraToScreen() { return g_projection.cameraToScreen; }
const D3DMATRIX* MorrickCameraToScreenInverse() { return g_projection.cameraToScreenInverse; }

// The extremes are inverted so that the first min and max against them take the new rectangle as
// it is.
void MorrickResetDirtyRect() {
  MorrickSharedBlockT& b = MorrickSharedBlock;
  b.dirtyBottom = INT_MIN;
  b.dirtyRight = INT_MIN;
  b.dirtyTop = INT_MAX;
  b.dirtyLeft = INT_MAX;
}

// Comparing first leaves the block alone when it already points at other surfaces. Once an address
// is null, the fillers and sprites return without drawing.
void MorrickForgetBuffers(const void* colourBuffer, const void* zBuffer) {
  MorrickSharedBlockT& b = MorrickSharedBlock;
  if (colourBuffer != nullptr && b.colourBuffer == colourBuffer) {
    b.colourBuffer = nullptr;
  }
  if (zBuffer != nullptr && b.zBuffer == zBuffer) {
    b.zBuffer = nullptr;
  }
}
