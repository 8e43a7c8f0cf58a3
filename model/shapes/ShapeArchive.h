// The texture reference that area and path shapes carry and store after their points: the
// index in the library, then the library's GUID.
#pragma once

#include "platform/win32/WinTypes.h"

class CArchive;

struct ShapeTexture {
  WORD Set(const GUID& guid, WORD nNewIndex) {
    library = guid;
    nIndex = nNewIndex;
    return nNewIndex;
  }
  void Get(GUID& guid, WORD& nOutIndex) const {
    guid = library;
    nOutIndex = nIndex;
  }
  void Serialize(CArchive& ar);

  WORD nIndex = 0;
  GUID library{};
};
