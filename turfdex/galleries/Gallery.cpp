/*
 * Reads the galleries of one hole from its ini file into a single heap block: a count followed
 * directly by the packed sections. FromFile checks the count, gets the block from NewGalleryInfo,
 * then constructs and fills the sections one by one. The caller owns the result and gives it back
 * through Free.
 */
#include "turfdex/galleries/Gallery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/utils/ForceLocale.h"
#include "base/utils/ProfileC.h"
#include "platform/win32/FileApi.h"
#include "platform/win32/Profile.h"

namespace Turfdex {

namespace {

constexpr DWORD kNumberBufferSize = 4096;

// A number key: text with the default "0.0", so only a key present with an empty value (or
// one without a number) takes the given default.
float ReadNumber(const char* section, const char* key, float emptyDefault, const char* file) {
  return ReadProfileFloat(section, key, file, {"0.0", kNumberBufferSize, emptyDefault, emptyDefault});
}

}  // namespace

// Zeroing the whole record keeps the rows beyond NumRows at zero, since FromFile fills only the
// rows it counts.
GallerySection::GallerySection() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

GalleryInfo::GalleryInfo() : m_numSections(1) { std::memset(m_first, 0, sizeof(m_first)); }

GalleryInfo* GalleryInfo::NewGalleryInfo(int sections) {
  if (sections < 0) {
    sections = 0;
  }
  // The block is never smaller than the class: Size(0) is 4 bytes, but m_first makes the class
  // 120. Three sections take 4 + 3 * 116 = 352. No constructor runs, so only the count gets set.
  void* memory = ::operator new(Size(sections) < sizeof(GalleryInfo) ? sizeof(GalleryInfo) : Size(sections));
  auto* info = static_cast<GalleryInfo*>(memory);
  info->m_numSections = sections;
  return info;
}

void GalleryInfo::Free(GalleryInfo* info) { ::operator delete(static_cast<void*>(info)); }

GalleryInfo* GalleryInfo::FromFile(int hole, const char* folder, float dx, float dz) {
  ForceLocale cLocale;
  char name[32];
  std::snprintf(name, sizeof(name), "g%02i.ini", hole);
  const std::string file = std::string(folder != nullptr ? folder : "") + "\\" + name;
  // A missing file gives null, while a file that lists no sections gives a record with a count of
  // 0.
  if (::GetFileAttributes(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return nullptr;
  }
  const int n = int(::GetPrivateProfileInt("GalleryInfo", "NumSections", 0, file.c_str()));
  // The count sizes the allocation: a negative or absurd one is a damaged file.
  if (n < 0 || n > kMaxSections) {
    return nullptr;
  }
  GalleryInfo* info = NewGalleryInfo(n);
  const char* f = file.c_str();
  for (int i = 0; i < n; ++i) {
    char s[32];
    std::snprintf(s, sizeof(s), "Section%03i", i);
    // The block is raw memory, so the section is constructed in place before its fields are set.
    GallerySection& g = *new (&info->GetSection(i)) GallerySection();
    // Feet become inches before the shift: 10 with a dx of 100 is stored as 220.
    g.StartPtX = ReadNumber(s, "StartPtX", 0, f) * 12 + dx;
    g.StartPtZ = ReadNumber(s, "StartPtZ", 0, f) * 12 + dz;
    g.EndPtX = ReadNumber(s, "EndPtX", 0, f) * 12 + dx;
    g.EndPtZ = ReadNumber(s, "EndPtZ", 0, f) * 12 + dz;
    g.LookDirection = ReadNumber(s, "LookDirection", 0, f);
    g.StartPtWeight = ReadNumber(s, "StartPtWeight", 1.0f, f);
    g.EndPtWeight = ReadNumber(s, "EndPtWeight", 1.0f, f);
    int rows = int(::GetPrivateProfileInt(s, "NumRows", 0, f));
    // Rows has eight elements, so 12 becomes 8 and -1 becomes 0; the loop below relies on it.
    rows = rows < 0 ? 0 : (rows > GallerySection::kMaxRows ? GallerySection::kMaxRows : rows);
    g.NumRows = rows;
    for (int r = 0; r < rows; ++r) {
      char key[32];
      std::snprintf(key, sizeof(key), "Row%02iDensity", r);
      g.Rows[r].Density = ReadNumber(s, key, 0.5f, f);
      std::snprintf(key, sizeof(key), "Row%02iSpacing", r);
      g.Rows[r].Spacing = ReadNumber(s, key, 23.0f, f);
    }
    g.NumBenches = LONG(::GetPrivateProfileInt(s, "NumBenches", 0, f));
    g.FrontElevation = ReadNumber(s, "FrontElevation", 0, f);
    g.RearElevation = ReadNumber(s, "RearElevation", 0, f);
    g.BenchWidth = ReadNumber(s, "BenchWidth", 16.0f, f);
    g.BenchSpacing = ReadNumber(s, "BenchSpacing", 24.0f, f);
  }
  return info;
}

}  // namespace Turfdex
