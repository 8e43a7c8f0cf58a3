// The identity of one library item: the library's GUID and the item's index in it.
#pragma once

#include <cstring>

#include "platform/win32/WinTypes.h"

struct CLibObjInfo {
  GUID library{};
  int index = 0;

  CLibObjInfo() = default;
  CLibObjInfo(const GUID& lib, int i) : library(lib), index(i) {}

  bool operator<(const CLibObjInfo& o) const {
    const int c = std::memcmp(&library, &o.library, sizeof(GUID));
    return c != 0 ? c < 0 : index < o.index;
  }
  bool operator==(const CLibObjInfo& o) const {
    return index == o.index && std::memcmp(&library, &o.library, sizeof(GUID)) == 0;
  }
};
