// The terrain and polygon archives, at each file version a course document can carry (the
// first byte chooses it): read, and what reads whole is written in the current layout and
// read again to the same bytes.
#include <cstdint>

#include "fuzz/ArchiveRoundTrip.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const float version = fuzz::VersionOf(data[0]);
  fuzz::ReadBack<CPoly>(version, data + 1, size - 1);
  fuzz::ReadBack<CTerrain>(version, data + 1, size - 1);
  return 0;
}
