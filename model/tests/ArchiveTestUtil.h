// Round trips of model objects through an archive in memory, for the archive tests.
#pragma once

#include <cstring>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/WinTypes.h"

using Bytes = std::vector<BYTE>;

namespace archivetest {

// Builds the bytes of a stored form by hand, little-endian as the archive writes them.
struct Writer {
  Bytes b;
  template <class T>
  Writer& put(T v) {
    BYTE raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    b.insert(b.end(), raw, raw + sizeof v);
    return *this;
  }
  Writer& u16(WORD v) { return put(v); }
  Writer& u32(DWORD v) { return put(v); }
  Writer& f32(float v) { return put(v); }
  Writer& raw(const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
  // The tag of a class the archive has not seen before, schema 1.
  Writer& tag(const char* name) {
    u16(0xFFFF).u16(1).u16(static_cast<WORD>(std::strlen(name)));
    b.insert(b.end(), name, name + std::strlen(name));
    return *this;
  }
  Writer& guid(const GUID& g) {
    u32(g.Data1).u16(g.Data2).u16(g.Data3);
    for (BYTE x : g.Data4) put(x);
    return *this;
  }
};

}  // namespace archivetest

template <class Object>
Bytes Store(Object& object) {
  return ArchiveBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// Loads the bytes into the object; answers how many bytes were left over (at most 64).
template <class Object>
size_t Load(Object& object, const Bytes& bytes) {
  Bytes copy = bytes;
  CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  BYTE rest[64];
  return ar.Read(rest, sizeof rest);
}
