// Reading and writing a stored object of the course document through the framework archive,
// at any file version: the document-part targets read the input, and what reads whole is
// written in the current layout and read again to the same bytes.
#pragma once

#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/services/FileVersion.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/Exceptions.h"
#include "platform/testsupport/ArchiveBytes.h"

namespace fuzz {

using Bytes = std::vector<BYTE>;

// The versions a course document can carry; an input's first byte picks one.
inline float VersionOf(BYTE choice) {
  static const float kVersions[] = {1.04f, 1.06f, 1.11f, 1.13f, kCurrentCourseFileVersion};
  return kVersions[choice % (sizeof kVersions / sizeof kVersions[0])];
}

// What `write` stores, as bytes.
template <class Write>
Bytes Stored(Write write) {
  return ArchiveBytes(write);
}

template <class Object>
Bytes Store(Object& object) {
  return Stored([&](CArchive& ar) { object.Serialize(ar); });
}

// False when the archive refused the bytes.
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

}  // namespace fuzz
