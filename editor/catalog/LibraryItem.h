// An entry of the catalog windows' thumbnail grids: its kind (1 texture, 2 course object,
// 3 tournament or gallery object, 4 structure, 5 sound, 6 panorama, 7 shape template, 8 binary
// item, 9-11 the Power Catalog's holes, water areas and forests), its box in the grid and, for
// the items of a library, which item of which library it is and its thumbnail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mfc/CString.h"
#include "platform/mfc/Geometry.h"
#include "platform/win32/Guid.h"
#include "platform/win32/WinTypes.h"

class CDC;
class CDib;
class LibraryC;
class CLibrarySwapFile;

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
    kPowerHole = 9,
    kPowerWater = 10,
    kPowerForest = 11,
  };

  explicit CLibraryItem(int kind = 0);
  virtual ~CLibraryItem();
  CLibraryItem(const CLibraryItem&) = delete;
  CLibraryItem& operator=(const CLibraryItem&) = delete;

  // The full-size picture, at (0, 0).
  virtual void Draw(CDC* /*dc*/) {}
  // The thumbnail inside the item's box; origin is where the grid's (0, 0) lies on the context.
  virtual void DrawInCell(CDC* /*dc*/, CPoint /*origin*/) {}
  // The drag cursor of the item's kind; null for kinds without one.
  virtual HCURSOR GetCursor();
  virtual int GetWidth() const { return m_nWidth; }
  virtual int GetHeight() const { return m_nHeight; }
  virtual int GetImageWidth() const { return m_nImageWidth; }
  virtual int GetImageHeight() const { return m_nImageHeight; }
  virtual void GetRect(CRect* rect) const;
  virtual void SetPosition(int x, int y);

  int GetKind() const { return m_nKind; }
  // The cursor resource of a kind, 0 for none.
  static UINT CursorResourceOf(int kind);

  // Drags carry this number, never the item's address: a drop looks it up among the items
  // that still exist, so a stale or forged number finds nothing.
  uint64_t GetDragId() const { return m_nDragId; }
  static CLibraryItem* FromDragId(uint64_t id);

  CString m_strName;
  int m_nKind;
  short m_x = 0, m_y = 0;
  short m_nWidth = 0, m_nHeight = 0;
  short m_nImageWidth = 0, m_nImageHeight = 0;
  // The thumbnail is fitted into the box.
  BYTE m_bScaled = 0;

 private:
  uint64_t m_nDragId;
};

// An item of a library, or the record of a shape template in the shape catalog.
class CCatalogItem : public CLibraryItem {
 public:
  CCatalogItem() = default;
  CCatalogItem(int kind, const GUID& library, int index);
  // An item of the library, not yet initialised.
  explicit CCatalogItem(LibraryC* library);

  // Sets kind and index and readies the item; false when it cannot be listed (the caller
  // deletes it). Textures and objects take their thumbnail from the cache: `cache` holds
  // the records read, or receives this item's record when `writing`.
  virtual bool Init(int index, int kind, CLibrarySwapFile* cache, bool writing);
  // The item's picture: the cached thumbnail while cached pictures are in use, else the
  // library's image. False when there is none.
  virtual bool LoadImage(CDib& image);
  // A compressed texture recoded into a new block of the size its own header gives; null
  // when it is not compressed or cannot be read. The caller frees it with delete[].
  virtual BYTE* UnpackObjectTexture(int textureIndex, const BYTE* data);
  // Appends this item's record to the cache being written; false when there is no picture.
  bool WriteRecord(CLibrarySwapFile& cache);
  // Looks for this item's record from record `from` on (only that one with firstOnly);
  // on a match the item takes the image size, the flags and the thumbnail and the record
  // after it is returned, else npos.
  size_t FindRecord(const CLibrarySwapFile& cache, size_t from, bool firstOnly);

  void Draw(CDC* dc) override;
  void DrawInCell(CDC* dc, CPoint origin) override;

  LibraryC* GetLibrary() const { return m_pLibrary; }
  const BYTE* GetThumbnail() const { return m_pThumbnail; }

  // Cleared only while a full-size picture is drawn.
  static bool s_bUseCachedThumbnails;

  GUID m_guidLibrary{};
  // The item's index among the library's items of its kind (the record's, for a template).
  int m_nItemIndex = 0;
  LibraryC* m_pLibrary = nullptr;
  BYTE m_bUnplayable = 0;
  BYTE m_bFreeDrop = 0;

 private:
  // The 52-byte header of the cached thumbnail and the bytes it and its pixels take.
  const BYTE* m_pThumbnail = nullptr;
  size_t m_nThumbnailSize = 0;
};
