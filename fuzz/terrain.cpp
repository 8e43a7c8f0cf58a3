// The terrain and polygon archives, at each file version a course document can carry (the
// first byte chooses it): read, and what reads whole is written and read again to the same
// bytes.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/services/FileVersion.h"
#include "model/shapes/CPoly.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"

namespace {

using Bytes = std::vector<BYTE>;

template <class Object>
bool Load(Object& object, const BYTE* data, size_t size) {
  Bytes copy(data, data + size);
  CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  try {
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    return true;
  } catch (CException* e) {
    e->Delete();
    return false;
  }
}

template <class Object>
Bytes Store(Object& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

// What reads whole writes out again, and that reads back to the same bytes.
template <class Object>
void ReadBack(const BYTE* data, size_t size) {
  Object first;
  if (!Load(first, data, size)) return;
  const Bytes written = Store(first);
  Object second;
  FUZZ_CHECK(Load(second, written.data(), written.size()));
  FUZZ_CHECK(Store(second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const float kVersions[] = {1.04f, 1.06f, 1.11f, 1.13f, kCurrentCourseFileVersion};
  g_fCourseFileVersion = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
  ++data;
  --size;
  ReadBack<CPoly>(data, size);
  // The terrain writes the current layout only: older ones are read, not rewritten.
  if (g_fCourseFileVersion == kCurrentCourseFileVersion) {
    ReadBack<CTerrain>(data, size);
  } else {
    CTerrain terrain;
    Load(terrain, data, size);
  }
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  return 0;
}
