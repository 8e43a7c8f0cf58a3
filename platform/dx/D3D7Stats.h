// What the software 3D device has spent its time on, summed over every device of the
// process since the last reset. Each timed call costs two clock reads, so the counters
// are always on: a benchmark or a profiler can tell the device's share of a frame from
// the caller's without a special build. Times are wall-clock time inside the calls
// (the rasteriser's worker threads work while the caller waits), so calls made from
// several threads at once may add up to more than the time that passed.
#pragma once

#include <cstdint>

struct D3D7DeviceStats {
  // DrawPrimitive and DrawIndexedPrimitive, texture decoding included.
  uint64_t drawCalls = 0;
  uint64_t drawNanoseconds = 0;
  // Whole primitives (triangles, lines or points) handed to those calls.
  uint64_t primitives = 0;
  // Bound textures decoded again for sampling (first use or changed surface); part of
  // the draw time.
  uint64_t textureDecodes = 0;
  uint64_t textureDecodeNanoseconds = 0;
  uint64_t clearCalls = 0;
  uint64_t clearNanoseconds = 0;
  uint64_t endScenes = 0;
  uint64_t endSceneNanoseconds = 0;

  // Everything the device itself did.
  uint64_t DeviceNanoseconds() const { return drawNanoseconds + clearNanoseconds + endSceneNanoseconds; }
};

// The counters now; a later reading minus an earlier one is what happened in between.
D3D7DeviceStats GetD3D7DeviceStats();
void ResetD3D7DeviceStats();

D3D7DeviceStats operator-(const D3D7DeviceStats& later, const D3D7DeviceStats& earlier);
