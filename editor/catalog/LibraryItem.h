// An entry of the catalog windows' thumbnail grids, as the views receive it when it is
// dropped on them: its kind (1 texture, 2 course object, 3 tournament or gallery object,
// 4 structure, 5 sound, 6 panorama, 7 shape template, 8 binary item) and, for the items of a
// library, which item of which library it is.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/Guid.h"

class LibraryC;

class CLibraryItem {
 public:
  enum Kind : int {
    kTexture = 1,
    kCourseObject = 2,
    kTournamentObject = 3,
    kStructure = 4,
    kSound = 5,
    kPanorama = 6,
    kShapeTemplate = 7,
    kBinary = 8,
  };

  explicit CLibraryItem(int kind = 0) : m_nKind(kind) {}
  virtual ~CLibraryItem() = default;

  int GetKind() const { return m_nKind; }

  CString m_strName;
  int m_nKind;
  short m_x = 0, m_y = 0;
  short m_nWidth = 0, m_nHeight = 0;
};

// An item of a library, or the record of a shape template in the shape catalog.
class CCatalogItem : public CLibraryItem {
 public:
  CCatalogItem(int kind, const GUID& library, int index) : CLibraryItem(kind), m_guidLibrary(library), m_nItemIndex(index) {}

  GUID m_guidLibrary{};
  // The item's index among the library's items of its kind (the record's, for a template).
  int m_nItemIndex = 0;
  LibraryC* m_pLibrary = nullptr;
};
