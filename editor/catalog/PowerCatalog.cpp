#include "editor/catalog/PowerCatalog.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "base/registry/CRegistry.h"
#include "language/Language.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Path.h"

const char* const kPowerCatalogFamilies[kPowerCatalogFamilyCount] = {"Par3", "Par4", "Par5", "Water", "Forest"};

namespace {

constexpr char kEditorKey[] = "Layvane";
constexpr char kFolderValue[] = "Power Catalog";
constexpr UINT kStrCustomHole = 59077;
constexpr UINT kStrUnknown = 24103;

bool IsRegularFile(const CString& path) {
  struct stat st {};
  return ::stat(ResolveWindowsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with its last three characters (the extension of a three-letter one) replaced.
CString Sibling(const CString& path, const char* extension) {
  return path.Left(path.GetLength() >= 3 ? path.GetLength() - 3 : 0) + extension;
}

}  // namespace

int PowerCatalogFamilyKind(int family) {
  if (family == 3) return kPowerWater;
  if (family == 4) return kPowerForest;
  return kPowerHole;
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
  if (family < 0 || family >= kPowerCatalogFamilyCount || folder.IsEmpty()) return entries;
  CString base;
  base.Format("%s/%s/", static_cast<LPCSTR>(folder), kPowerCatalogFamilies[family]);
  WIN32_FIND_DATA found;
  HANDLE find = ::FindFirstFile(base + "*.bmp", &found);
  if (find == INVALID_HANDLE_VALUE) return entries;
  const int kind = PowerCatalogFamilyKind(family);
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    PowerCatalogEntry entry;
    entry.kind = kind;
    entry.bitmapPath = base + found.cFileName;
    // The siblings are found whatever the case of their names ("HOLE.LSF" beside "HOLE.BMP").
    entry.layoutPath = ResolveWindowsPath(Sibling(entry.bitmapPath, "lsf")).c_str();
    // A picture without its layout could be dragged but never placed.
    if (!IsRegularFile(entry.layoutPath)) continue;
    if (!ReadPowerCatalogName(Sibling(entry.bitmapPath, "txt"), entry.name)) {
      CString title(found.cFileName);
      title = title.Left(title.GetLength() >= 4 ? title.GetLength() - 4 : 0);
      entry.name = PowerCatalogNameFromTitle(title);
    }
    // Water areas and forests are listed under their first word.
    if (kind != kPowerHole) {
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
  m_nWidth = static_cast<short>(width);
  m_nHeight = static_cast<short>(height);
  return true;
}

void CPowerCatalogItem::DrawInCell(CDC* dc, const CPoint& origin) {
  if (!dc || m_dib.IsEmpty()) return;
  const int width = m_dib.Width();
  const int height = std::abs(m_dib.Height());
  const int x = origin.x + m_x + m_nWidth / 2 - width / 2;
  const int y = origin.y + m_y + m_nHeight / 2 - height / 2;
  const int old = dc->SetStretchBltMode(HALFTONE);
  dc->StretchDIBits(x, y, width, height, 0, 0, width, height, m_dib.Bits(),
                    reinterpret_cast<const BITMAPINFO*>(m_dib.Info()), DIB_RGB_COLORS, SRCCOPY);
  dc->SetStretchBltMode(old);
  dc->SetBrushOrg(0, 0);
}

CString CPowerCatalogItem::GetTipText() const {
  if (!m_strName.IsEmpty()) return m_strName;
  CString text;
  GetString(m_nKind == kPowerHole ? kStrCustomHole : kStrUnknown, text);
  return text;
}

std::vector<PowerCatalogPage> BuildPowerCatalogPages(const CString& folder) {
  std::vector<PowerCatalogPage> pages;
  if (folder.IsEmpty()) return pages;
  for (int family = 0; family < kPowerCatalogFamilyCount; ++family) {
    PowerCatalogPage page;
    page.name = kPowerCatalogFamilies[family];
    for (const PowerCatalogEntry& entry : ScanPowerCatalogFamily(folder, family)) {
      auto item = std::make_unique<CPowerCatalogItem>(entry);
      if (item->LoadBitmap(entry.bitmapPath)) page.items.push_back(std::move(item));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}
