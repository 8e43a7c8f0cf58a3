// The course document's land shapes, hazards, paths and sound sources, stored one array after
// the other as the document keeps them, at each file version (the first byte chooses it):
// read, and what reads whole is written in the current layout and read again to the same
// bytes.
#include <cstdint>

#include "fuzz/ArchiveRoundTrip.h"
#include "model/shapes/ShapeArrays.h"
#include "model/sound/CSoundSourceArray.h"

namespace {

struct DocumentShapes {
  CLandShapeArray land;
  CHazardShapeArray hazards;
  CPathShapeArray paths;
  CSoundSourceArray sounds;
  void Serialize(CArchive& ar) {
    land.Serialize(ar);
    hazards.Serialize(ar);
    paths.Serialize(ar);
    sounds.Serialize(ar);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::ReadBack<DocumentShapes>(fuzz::VersionOf(data[0]), data + 1, size - 1);
  return 0;
}
