// The Power Catalog: ready-made course parts for the New Course Wizard, read from the folder
// that the editor's machine-wide "Power Catalog" setting names. Each part is a bitmap, a
// layout shape file beside it and an optional name file; the holes of par 3, 4 and 5, the
// water areas and the forests each have a folder and a page of their own.
#pragma once

#include <memory>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "editor/catalog/LibraryItem.h"
#include "editor/catalog/LibraryWnd.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/Geometry.h"

class CDC;

// One part found in a family folder.
struct PowerCatalogEntry {
  CString bitmapPath;
  CString layoutPath;
  CString name;
  int kind = CLibraryItem::kPowerHole;
};

// The part families in page order, each the name of its folder and of its page.
constexpr int kPowerCatalogFamilyCount = 5;
extern const char* const kPowerCatalogFamilies[kPowerCatalogFamilyCount];
// The item kind of a family's parts (by page index).
int PowerCatalogFamilyKind(int family);

// The folder of the editor's "Power Catalog" setting; empty when the setting is missing.
CString GetPowerCatalogFolder();

// The most a name file gives of its text: a display name, not a document.
constexpr size_t kMaxPowerCatalogName = 255;
// The part's name from its name file, at most kMaxPowerCatalogName characters; false when
// the file cannot be read (an empty file is an empty name).
bool ReadPowerCatalogName(const CString& path, CString& name);
// The name a part gets from its bitmap's file title: underscores become blanks.
CString PowerCatalogNameFromTitle(const CString& title);

// The parts of one family folder (by page index), in the folder's listing order: every
// bitmap, whatever the case of its extension, that has a layout shape file beside it.
std::vector<PowerCatalogEntry> ScanPowerCatalogFamily(const CString& folder, int family);

// An item of the Power Catalog's pages: a part's picture, its name and its layout file.
class CPowerCatalogItem : public CLibraryItem {
 public:
  explicit CPowerCatalogItem(const PowerCatalogEntry& entry);

  // False when the bitmap cannot be read; the item is then left out. The box and the image
  // are the bitmap's size.
  bool LoadBitmap(const CString& path);
  const CString& GetLayoutPath() const { return m_strLayoutPath; }
  const CDib& GetBitmap() const { return m_dib; }
  // No full-size preview: the cell shows the whole picture already.
  void Draw(CDC*) override {}
  // The bitmap at its own size, centred in the item's box at the grid origin.
  void DrawInCell(CDC* dc, CPoint origin) override;

 private:
  CString m_strLayoutPath;
  CDib m_dib;
};

// The five pages from the folder, each filled; none when the folder is empty (no setting).
std::vector<std::unique_ptr<CLibraryPage>> BuildPowerCatalogPages(const CString& folder);

// The New Course Wizard's library window: a page per part family.
class CPowerCatalog : public CLibraryWnd {
  DECLARE_DYNAMIC(CPowerCatalog)
 public:
  void Fill() override;
  // The part at that place of the pages; null when there is none.
  CPowerCatalogItem* GetItem(int page, int index) const;
};
