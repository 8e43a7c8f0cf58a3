/*
 * Builds the pages of the New Course Wizard's library window from a folder of bitmaps. Fill takes
 * the folder from the registry and hands it to BuildPowerCatalogPages, which scans one subfolder
 * per family into plain entries and turns each into an item that loads its own picture. The family
 * index ties the steps together: it picks the subfolder, the item kind and the page. A part that
 * lacks its layout or whose picture fails to load is left out without a message.
 */
#include "editor/catalog/PowerCatalog.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "base/registry/CRegistry.h"
#include "language/Language.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CmdTarget.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Path.h"

// The positions matter: PowerCatalogFamilyKind tests for 3 and 4, so moving Water or Forest here
// means changing it too.
const char* const kPowerCatalogFamilies[kPowerCatalogFamilyCount] = {"Par3", "Par4", "Par5", "Water", "Forest"};

namespace {

constexpr char kEditorKey[] = "Layvane";
constexpr char kFolderValue[] = "Power Catalog";

bool IsRegularFile(const CString& path) {
  struct stat st {};
  return ::stat(ResolveWindowsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with its last three characters (the extension of a three-letter one) replaced.
CString Sibling(const CString& path, const char* extension) {
  // The dot stays, so "HOLE.BMP" with "lsf" gives "HOLE.lsf"; a path under three characters gives
  // the extension alone.
  return path.Left(path.GetLength() >= 3 ? path.GetLength() - 3 : 0) + extension;
}

}  // namespace

int PowerCatalogFamilyKind(int family) {
  if (family == 3) return CLibraryItem::kPowerWater;
  if (family == 4) return CLibraryItem::kPowerForest;
  return CLibraryItem::kPowerHole;
}

CString GetPowerCatalogFolder() {
  CString folder;
  CRegistry settings(HKEY_LOCAL_MACHINE, kEditorKey);
  if (!settings.Valid() || !settings.GetString(kFolderValue, folder)) return CString();
  return folder;
}

bool ReadPowerCatalogName(const CString& path, CString& name) {
  std::ifstream file(ResolveWindowsPath(path), std::ios::binary);
  if (!file) return false;
  std::string text(kMaxPowerCatalogName, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail state, so success is judged by the open
  // alone and the text is cut to the bytes that came.
  text.resize(static_cast<size_t>(file.gcount()));
  // A name ends at a nul, as the text of a C string would.
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  name = text.c_str();
  return true;
}

CString PowerCatalogNameFromTitle(const CString& title) {
  CString name = title;
  name.Replace('_', ' ');
  return name;
}

std::vector<PowerCatalogEntry> ScanPowerCatalogFamily(const CString& folder, int family) {
  std::vector<PowerCatalogEntry> entries;
  // The range check guards the table lookup below, and an empty folder would give "/Par3/", a path
  // from the root.
  if (family < 0 || family >= kPowerCatalogFamilyCount || folder.IsEmpty()) return entries;
  CString base;
  base.Format("%s/%s/", static_cast<LPCSTR>(folder), kPowerCatalogFamilies[family]);
  WIN32_FIND_DATA found;
  HANDLE find = ::FindFirstFile(base + "*.bmp", &found);
  if (find == INVALID_HANDLE_VALUE) return entries;
  const int kind = PowerCatalogFamilyKind(family);
  // FindFirstFile has already delivered one match, so the body runs before FindNextFile; continue
  // still reaches that call and moves on.
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    PowerCatalogEntry entry;
    entry.kind = kind;
    entry.bitmapPath = base + found.cFileName;
    // The siblings are found whatever the case of their names ("HOLE.LSF" beside "HOLE.BMP").
    entry.layoutPath = ResolveWindowsPath(Sibling(entry.bitmapPath, "lsf")).c_str();
    // A picture without its layout could be dragged but never placed.
    if (!IsRegularFile(entry.layoutPath)) continue;
    // Only an unreadable name file falls back to the title: "Old_Oak.bmp" becomes "Old Oak", while
    // an empty file leaves the name empty.
    if (!ReadPowerCatalogName(Sibling(entry.bitmapPath, "txt"), entry.name)) {
      CString title(found.cFileName);
      title = title.Left(title.GetLength() >= 4 ? title.GetLength() - 4 : 0);
      entry.name = PowerCatalogNameFromTitle(title);
    }
    // Water areas and forests are listed under their first word.
    if (kind != CLibraryItem::kPowerHole) {
      // "Pine Wood 2" is listed as "Pine"; a name without a blank stays whole.
      const int blank = entry.name.Find(' ');
      if (blank >= 0) entry.name = entry.name.Left(blank);
    }
    entries.push_back(entry);
  } while (::FindNextFile(find, &found));
  ::FindClose(find);
  return entries;
}

CPowerCatalogItem::CPowerCatalogItem(const PowerCatalogEntry& entry)
    : CLibraryItem(entry.kind), m_strLayoutPath(entry.layoutPath) {
  m_strName = entry.name;
}

bool CPowerCatalogItem::LoadBitmap(const CString& path) {
  if (!m_dib.Load(path) || m_dib.IsEmpty()) return false;
  const int width = m_dib.Width();
  const int height = std::abs(m_dib.Height());
  // The box sizes are 16-bit; a picture larger than a page is not a catalog picture.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  m_nWidth = m_nImageWidth = static_cast<short>(width);
  m_nHeight = m_nImageHeight = static_cast<short>(height);
  return true;
}

void CPowerCatalogItem::DrawInCell(CDC* dc, CPoint origin) {
  if (!dc || m_dib.IsEmpty()) return;
  const int width = m_dib.Width();
  const int height = std::abs(m_dib.Height());
  // After LoadBitmap the box is the bitmap's size, so the halves cancel and the picture starts at
  // the origin plus m_x; should the box differ, it is still centred.
  const int x = origin.x + m_x + m_nWidth / 2 - width / 2;
  const int y = origin.y + m_y + m_nHeight / 2 - height / 2;
  const int old = dc->SetStretchBltMode(HALFTONE);
  dc->StretchDIBits(x, y, width, height, 0, 0, width, height, m_dib.Bits(),
                    reinterpret_cast<const BITMAPINFO*>(m_dib.Info()), DIB_RGB_COLORS, SRCCOPY);
  dc->SetStretchBltMode(old);
  dc->SetBrushOrg(0, 0);
}

std::vector<std::unique_ptr<CLibraryPage>> BuildPowerCatalogPages(const CString& folder) {
  std::vector<std::unique_ptr<CLibraryPage>> pages;
  if (folder.IsEmpty()) return pages;
  for (int family = 0; family < kPowerCatalogFamilyCount; ++family) {
    // A family whose folder is missing or empty still gets a page, which keeps page index and
    // family index equal.
    auto page = std::make_unique<CLibraryPage>(kPowerCatalogFamilies[family]);
    for (const PowerCatalogEntry& entry : ScanPowerCatalogFamily(folder, family)) {
      auto item = std::make_unique<CPowerCatalogItem>(entry);
      if (item->LoadBitmap(entry.bitmapPath)) page->AddItem(std::move(item));
    }
    page->m_bFilled = true;
    pages.push_back(std::move(page));
  }
  return pages;
}

IMPLEMENT_DYNAMIC(CPowerCatalog, CLibraryWnd)

void CPowerCatalog::Fill() {
  CWaitCursor wait;
  for (auto& page : BuildPowerCatalogPages(GetPowerCatalogFolder())) AppendPage(std::move(page));
  if (GetPageCount() == 0) return;
  // SetCurSel sends no selection notice to the host, so ShowPage has to be called as well.
  if (m_pTabs && m_pTabs->m_hWnd) m_pTabs->SetCurSel(0);
  ShowPage(0);
}

CPowerCatalogItem* CPowerCatalog::GetItem(int page, int index) const {
  CLibraryPage* found = GetPage(page);
  if (!found || index < 0 || index >= found->GetItemCount()) return nullptr;
  return dynamic_cast<CPowerCatalogItem*>(found->GetItem(index));
}
