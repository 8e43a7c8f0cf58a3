// Spectator galleries of a hole, as flat records read from one ini file per hole.
#pragma once

#include <cstddef>

#include "platform/win32/WinTypes.h"

namespace Turfdex {

#pragma pack(push, 1)

struct GalleryRow {
  float Density;
  float Spacing;
};
static_assert(sizeof(GalleryRow) == 8);

struct GallerySection {
  static constexpr int kMaxRows = 8;

  float StartPtX;
  float StartPtZ;
  float EndPtX;
  float EndPtZ;
  float LookDirection;
  float StartPtWeight;
  float EndPtWeight;
  LONG NumRows;
  LONG NumBenches;
  float FrontElevation;
  float RearElevation;
  float BenchWidth;
  float BenchSpacing;
  GalleryRow Rows[kMaxRows];

  GallerySection();
  GallerySection(const GallerySection& other) = default;
  GallerySection& operator=(const GallerySection& other) = default;
  GalleryRow& GetRow(int i) { return Rows[i]; }
  const GalleryRow& GetRow(int i) const { return Rows[i]; }
};
static_assert(sizeof(GallerySection) == 116);

// A count followed by that many sections, allocated and freed as one block.
class GalleryInfo {
 public:
  // More sections than a hole could hold mark a damaged file.
  static constexpr int kMaxSections = 4096;

  static size_t Size(int sections) { return 4 + sizeof(GallerySection) * size_t(sections); }
  size_t Size() const { return Size(m_numSections); }
  int GetNumSections() const { return m_numSections; }
  GallerySection& GetSection(int i) { return Sections()[i]; }
  const GallerySection& GetSection(int i) const { return Sections()[i]; }
  GalleryRow& GetRow(int section, int row) { return GetSection(section).GetRow(row); }
  void Init(int sections) { m_numSections = sections; }

  // A record for n sections with the count set; sections not initialised. Free with Free.
  static GalleryInfo* NewGalleryInfo(int sections);
  static void Free(GalleryInfo* info);

  // The galleries of a hole from "<folder>\g<hole>.ini"; null when there is no such file
  // or its section count is out of range. Points are stored in inches, moved by dx, dz.
  static GalleryInfo* FromFile(int hole, const char* folder, float dx, float dz);

 protected:
  GalleryInfo();

 private:
  GallerySection* Sections() { return reinterpret_cast<GallerySection*>(reinterpret_cast<BYTE*>(this) + 4); }
  const GallerySection* Sections() const {
    return reinterpret_cast<const GallerySection*>(reinterpret_cast<const BYTE*>(this) + 4);
  }

  LONG m_numSections;
  BYTE m_first[sizeof(GallerySection)];
};

#pragma pack(pop)

}  // namespace Turfdex
