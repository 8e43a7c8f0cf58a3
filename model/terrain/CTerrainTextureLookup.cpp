/*
 * Resolves a library GUID through the document, reads the kind bits of a texture's first terrain
 * record and tests them against a mask. The public questions about tee boxes, water and greens
 * differ only in the bit they pass to HasFlag. Nothing is cached here, so each call asks the
 * document again.
 */
#include "model/terrain/CTerrainTextureLookup.h"

#include <algorithm>

#include "turfdex/format/ContainerRecords.h"
#include "turfdex/library/LibraryC.h"
#include "model/services/CourseDocument.h"

namespace {

// Indices are 16-bit: a count beyond that cannot be walked.
int SearchableCount(LibraryC* pLibrary) { return std::clamp(pLibrary->GetTextureCount(), 0, 0xFFFF); }

}  // namespace

// Without a document the result is null, which the callers turn into a null texture, a false flag
// or index 0.
LibraryC* CTerrainTextureLookup::FindLibrary(const GUID& library) const {
  // A missing library gets a placeholder registered, so later lookups find the same one.
  return m_pDocument != nullptr ? m_pDocument->FindLibrary(library, TRUE) : nullptr;
}

// Cement and asphalt share one bit, so a search for asphalt may return a cement texture. A type
// not listed here counts as rough.
DWORD CTerrainTextureLookup::FlagOfType(int nType) {
  switch (nType) {
    case kTextureGreen:
      return kGreenFlag;
    case kTextureFairway:
      return kFairwayFlag;
    case kTextureBunkerSand:
      return kBunkerSandFlag;
    case kTextureWater:
      return kWaterFlag;
    case kTextureCement:
    case kTextureAsphalt:
      return kHardSurfaceFlag;
    case kTextureTeeBox:
      return kTeeBoxFlag;
    default:
      return kRoughFlag;
  }
}

DWORD CTerrainTextureLookup::TerrainFlags(LibraryC* pLibrary, int nIndex) {
  if (pLibrary == nullptr) return 0;
  const tagTerrainInfo* info = pLibrary->GetTerrainInfo(nIndex, 0);
  return info != nullptr ? info->typeBits : 0;
}

BYTE* CTerrainTextureLookup::GetTexture(const GUID& library, int nIndex) const {
  LibraryC* pLibrary = FindLibrary(library);
  return pLibrary != nullptr ? pLibrary->GetTexture(static_cast<WORD>(nIndex)) : nullptr;
}

// The -1 of a failed search is raised to 0, so a result of 0 does not prove that texture 0 is of
// the type.
int CTerrainTextureLookup::FindTextureOfType(const GUID& library, int nType) const {
  // Without a match the library's first texture stands in.
  return std::max(FindTextureWithFlags(FindLibrary(library), FlagOfType(nType)), 0);
}

// One shared bit is enough: the mask 5 accepts a fairway (1) or a green (4), whichever has the
// lower index. A mask of 0 matches nothing.
int CTerrainTextureLookup::FindTextureWithFlags(LibraryC* pLibrary, DWORD dwMask) {
  if (pLibrary == nullptr) return -1;
  const int nCount = SearchableCount(pLibrary);
  for (int i = 0; i < nCount; ++i) {
    if ((TerrainFlags(pLibrary, i) & dwMask) != 0) return i;
  }
  return -1;
}

bool CTerrainTextureLookup::HasFlag(const GUID& library, int nIndex, DWORD dwFlag) const {
  return (TerrainFlags(FindLibrary(library), nIndex) & dwFlag) != 0;
}

bool CTerrainTextureLookup::IsTeeBox(const GUID& library, int nIndex) const {
  return HasFlag(library, nIndex, kTeeBoxFlag);
}

bool CTerrainTextureLookup::IsWater(const GUID& library, int nIndex) const {
  return HasFlag(library, nIndex, kWaterFlag);
}

bool CTerrainTextureLookup::IsGreen(const GUID& library, int nIndex) const {
  return HasFlag(library, nIndex, kGreenFlag);
}
