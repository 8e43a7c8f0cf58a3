// The Librarian's library window: one page per library of the course document, with the
// categories Textures, Objects, Tournament / Gallery Objects, Structures, Sounds and
// Panoramas. Texture and object thumbnails come from the library's cache file, made on the
// page's first build.
#pragma once

#include <memory>

#include "editor/catalog/LibrarySwapFile.h"
#include "editor/catalog/LibraryWnd.h"

class LibraryC;

// A page of one library; it keeps the cache its thumbnails point into.
class CCatalogLibraryPage : public CLibraryPage {
 public:
  using CLibraryPage::CLibraryPage;
  LibraryC* m_pLibrary = nullptr;
  CLibrarySwapFile m_Cache;
  // Whether the cache file was made (or made again) for this page.
  bool m_bCacheWritten = false;
};

class CCatalogWnd : public CLibraryWnd {
  DECLARE_DYNAMIC(CCatalogWnd)
 public:
  void Fill() override;
  void SelectItem(int index) override;
  // Builds and appends the page of one library; returns its index.
  int AddLibrary(LibraryC* library, const CString& name);

 protected:
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Hands the chosen item to the main view: a sound to an open Sound Properties window, any
  // other to the placed-object manager; the Librarian hides when the manager takes it.
  void UseItem(CLibraryItem& item);
};
