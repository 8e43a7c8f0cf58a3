// The terrain and polygon archives, at each file version a course document can carry (the
// first byte chooses it): read, and what reads whole is written in the current layout and
// read again to the same bytes.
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

// What reads whole, at whichever version, writes out again in the current layout, and that
// reads back to the same bytes.
template <class Object>
void ReadBack(float version, const BYTE* data, size_t size) {
  g_fCourseFileVersion = version;
  Object first;
  const bool read = Load(first, data, size);
  g_fCourseFileVersion = kCurrentCourseFileVersion;
  if (!read) return;
  const Bytes written = Store(first);
  Object second;
  FUZZ_CHECK(Load(second, written.data(), written.size()));
  FUZZ_CHECK(Store(second) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const float kVersions[] = {1.04f, 1.06f, 1.11f, 1.13f, kCurrentCourseFileVersion};
  const float version = kVersions[data[0] % (sizeof kVersions / sizeof kVersions[0])];
  ReadBack<CPoly>(version, data + 1, size - 1);
  ReadBack<CTerrain>(version, data + 1, size - 1);
  return 0;
}
