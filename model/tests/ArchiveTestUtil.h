// Round trips of model objects through an archive in memory, for the archive tests.
#pragma once

#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"

using Bytes = std::vector<BYTE>;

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
