// The software pipeline behind the 3D device: vertex processing (transforms, lighting,
// fog), clipping, culling and a scanline rasteriser with z-buffer, texturing, alpha test,
// blending and fog. It knows nothing of DirectDraw: the device hands it plain memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dx/D3D7Types.h"
#include "platform/dx/D3DTypes.h"
#include "platform/win32/WinTypes.h"

namespace d3d7raster {

// Argb8888 keeps the drawn alpha; Xrgb8888 writes opaque pixels.
enum class ColorFormat { Rgb565, Xrgb8888, Argb8888 };

// Pixels the device draws into; rows are top-down at 'pitch' bytes.
struct ColorBuffer {
  uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  ColorFormat format = ColorFormat::Xrgb8888;
};

// A 16-bit depth buffer: 0 at the near plane, 65535 at the far plane.
struct DepthBuffer {
  uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

// A texture decoded for sampling: every level as 0xAARRGGBB texels, largest first.
struct Texture {
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> texels;
    // One byte per texel, 1 where the texel matches the surface's source colour key.
    std::vector<uint8_t> keyed;
  };
  std::vector<Level> levels;
  bool hasColorKey = false;
};

// Which transforms, lights and states are in force. The device owns one and the
// rasteriser reads it at each draw.
struct PipelineState {
  PipelineState();

  DWORD renderStates[kD3DRenderStateCount];
  DWORD stageStates[kD3DTextureStageCount][kD3DTextureStageStateCount];
  std::shared_ptr<const Texture> textures[kD3DTextureStageCount];
  D3DMATRIX world;
  D3DMATRIX view;
  D3DMATRIX projection;
  D3DVIEWPORT7 viewport{};
  D3DMATERIAL7 material{};
  struct Light {
    D3DLIGHT7 light{};
    bool enabled = false;
  };
  std::vector<Light> lights;
};

// Fills a rectangle (clipped to the buffers) with a colour 0xAARRGGBB or a depth 0..1.
void ClearColor(const ColorBuffer& target, const RECT& rect, D3DCOLOR color);
void ClearDepth(const DepthBuffer& depth, const RECT& rect, float z);

// The pixel value of a colour 0xAARRGGBB in a format.
uint32_t PackColor(ColorFormat format, D3DCOLOR color);
// A pixel of a format widened to 0xFFRRGGBB.
D3DCOLOR UnpackColor(ColorFormat format, uint32_t pixel);

// Bytes of one vertex of a flexible vertex format, or 0 for a format the device refuses.
size_t VertexSize(DWORD fvf);

struct DrawCall {
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  DWORD fvf = 0;
  const void* vertices = nullptr;
  DWORD vertexCount = 0;
  const WORD* indices = nullptr;  // null for a non-indexed draw
  DWORD indexCount = 0;
  DWORD flags = 0;
};

// Draws one call into the target and depth buffers (the depth buffer may be absent).
// Returns false when the call itself is malformed (unknown vertex format or primitive
// type, an index past the vertices); nothing is drawn then.
bool Draw(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth, const DrawCall& call);

// Like Draw, but a draw too small to share out on its own may wait in a queue, its state
// copied, to be drawn later with others in bands on all threads. The buffers' memory must
// stay untouched (and alive) until FlushQueuedDraws, which every other reader or writer
// of that memory calls first. Draw, the clears and the queue's own draws keep the order.
bool QueueDraw(const PipelineState& state, const ColorBuffer& target, const DepthBuffer* depth,
               const DrawCall& call);
void FlushQueuedDraws();

}  // namespace d3d7raster
