// The software rasteriser's process-wide record and its projection set-up.
//
// The renderer fills the record from its window, projection and matrices before the
// rasteriser converts points or draws. Everything here is an unguarded global used from the
// user-interface thread only.
#pragma once

#include <cstdint>

#include "platform/dx/D3DTypes.h"

struct MorrickSharedBlockT {
  void* scratchVertices;                   // work array for transformed vertices
  void* zBuffer;                           // top-left pixel of the locked 16-bit z-buffer
  void* colourBuffer;                      // top-left pixel of the locked colour surface
  const std::uint8_t* const* layerImages;  // shadow masks by layer id
  float blendScale;                        // depth factor of the distance fade
  float blendZShift;                       // depth offset of the distance fade
  const void* currentTexture;              // texture image of the base texture
  float farPlane;
  float nearPlane;
  float fieldOfView;  // full angle, radians
  // Running bounds of the area drawn into: largest y, largest x, smallest y, smallest x.
  std::int32_t dirtyBottom;
  std::int32_t dirtyRight;
  std::int32_t dirtyTop;
  std::int32_t dirtyLeft;
  std::uint32_t zPitch;       // bytes per z-buffer row
  std::uint32_t colourPitch;  // bytes per colour row
  // Wide enough for the texture state, which is an address.
  std::uintptr_t stateValue;
  std::uint32_t stateId;        // 1..5, see MorrickSetState
  std::int32_t shadowDistance;  // depth beyond which the first layer is dropped; <= 0: no limit
  std::int32_t objectFront;
  std::int32_t nearPlaneRounded;
  std::int32_t clipBottom;  // exclusive
  std::int32_t clipTop;     // inclusive
  std::int32_t horizonRow;
  std::int32_t clipRight;    // exclusive
  std::int32_t clipLeft;     // inclusive
  D3DMATRIX objectToScreen;  // World x View x Projection x Screen x depth scale
  D3DMATRIX cameraToScreenInverse;
  D3DMATRIX cameraToScreen;  // Projection x Screen x depth scale
  D3DMATRIX objectToScreenInverse;
  // Entries of the layer image table; layer ids at or past it have no image.
  std::uint32_t layerImageCount;
};

// How many layer ids there are (0 to 0xFE); 0xFF means no layer.
constexpr unsigned kMorrickLayerIdCount = 0xFF;

extern MorrickSharedBlockT MorrickSharedBlock;

// The rasteriser's own states, all 0 at start.
struct MorrickStatesT {
  std::int32_t drawingMode;  // 1: records carry texture coordinates; 5: horizon mode
  std::int32_t pixelDepth;   // 16 (5-6-5), 15 (5-5-5), 24 or 32; anything else draws nothing
  std::int32_t layerFlag;
  std::int32_t hazeFlag;
};

enum MorrickStateId : std::uint32_t {
  MORRICK_STATE_DRAWING_MODE = 1,
  MORRICK_STATE_TEXTURE = 2,
  MORRICK_STATE_PIXEL_DEPTH = 3,
  MORRICK_STATE_LAYER_FLAG = 4,
  MORRICK_STATE_HAZE_FLAG = 5,
};

// Depth values run from 0 at the near plane to 65535 at the far plane.
constexpr float kMorrickDepthScale = 65535.0f;

// Stores the four matrix addresses and derives the depth constants from the block's near,
// far and field of view.
void MorrickSetProjection(const D3DMATRIX* objectToScreen, const D3DMATRIX* objectToScreenInverse,
                          const D3DMATRIX* cameraToScreen, const D3DMATRIX* cameraToScreenInverse);

// combined = World x View x Projection x Screen; fills the block's four matrices from it and
// runs MorrickSetProjection on them. The renderer's matrix set-up calls this.
void MorrickSetMatrices(const D3DMATRIX& world, const D3DMATRIX& view, const D3DMATRIX& projection,
                        const D3DMATRIX& screen, D3DMATRIX& combined);

// Applies the block's state id and state value; ids other than 1..5 change nothing.
void MorrickSetState();
// Writes the state id and value into the block and applies them.
void MorrickApplyState(std::uint32_t id, std::uintptr_t value);

const MorrickStatesT& MorrickStates();

// A z-buffer value (0..65535) to the view depth in world units.
float MorrickDepthFromZ(float z);

// Depth constants of the last MorrickSetProjection.
float MorrickSinHalfFov();
float MorrickDepthScaleValue();
float MorrickDepthScaleNear();

// The four matrices of the last MorrickSetProjection (null before the first).
const D3DMATRIX* MorrickObjectToScreen();
const D3DMATRIX* MorrickObjectToScreenInverse();
const D3DMATRIX* MorrickCameraToScreen();
const D3DMATRIX* MorrickCameraToScreenInverse();

// Empties the dirty rectangle so that the next drawing starts its bounds afresh.
void MorrickResetDirtyRect();

// A renderer releasing its surfaces calls this so that later conversions without set-up
// never read memory that is gone: matching addresses are cleared.
void MorrickForgetBuffers(const void* colourBuffer, const void* zBuffer);
