// The identity of a library item that placed objects use: the library's GUID, the item's
// index in it, the loaded library, and what the item is placed as. Placed objects name
// their item by an index into the object manager's table of these.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/win32/WinTypes.h"

class CArchive;
class CDib;
class LibraryC;
struct tagPolyObject;

class CLibObjectInfo : public CObject {
  DECLARE_SERIAL(CLibObjectInfo)

 public:
  // What the item is placed as.
  enum Kind : int { kCourseObject = 0, kStructure = 1, kPlain = 2 };

  CLibObjectInfo() = default;
  CLibObjectInfo(const GUID& library, int nIndex, LibraryC* pLibrary, int nKind);
  CLibObjectInfo(const CLibObjectInfo&) = default;
  CLibObjectInfo& operator=(const CLibObjectInfo&) = default;

  // Library GUID, item index and kind; the library is not stored. A kind other than the
  // three is a damaged file.
  void Serialize(CArchive& ar) override;
  void AssertValid() const override {}
  void Dump(CDumpContext&) const override {}

  bool Matches(const GUID& library, int nIndex, int nKind) const;

  // The item's models; null when the library is not resolved or does not hold them.
  // Structures are their surface model at every size.
  tagPolyObject* GetLargeModel() const;
  tagPolyObject* GetSmallModel() const;

  // The thumbnail of a course object: the texture of its small model decoded on the course
  // view's device into pDib (one is made when none is given). Null for other kinds, an
  // unresolved library or any failure; a given bitmap is then deleted.
  CDib* GetThumbnail(CDib* pDib = nullptr) const;

  GUID m_library{};
  int m_nIndex = 0;
  LibraryC* m_pLibrary = nullptr;
  int m_nKind = kPlain;
};
