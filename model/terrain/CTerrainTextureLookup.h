// Answers about a terrain texture named by its library GUID and index: its data for drawing,
// whether it is a tee box, green or water, and which texture of a library first serves a kind
// of ground. The answers come from the document's libraries.
#pragma once

#include "platform/win32/WinTypes.h"

class CCourseDocumentServices;
class LibraryC;

class CTerrainTextureLookup {
 public:
  // Terrain-kind bits of a texture's first terrain info record.
  enum : DWORD {
    kFairwayFlag = 1,
    kRoughFlag = 2,  // also fringe, weed rough, flowerbed and wood chips
    kGreenFlag = 4,
    kBunkerSandFlag = 8,
    kWaterFlag = 64,
    kTeeBoxFlag = 4096,
    kHardSurfaceFlag = 8192,  // cement and asphalt
  };

  explicit CTerrainTextureLookup(CCourseDocumentServices* pDocument) : m_pDocument(pDocument) {}

  // Null when the library has no such texture.
  BYTE* GetTexture(const GUID& library, int nIndex) const;
  // The first texture whose kind serves the type (TextureTypesE); 0 when none does.
  int FindTextureOfType(const GUID& library, int nType) const;
  // The first texture whose kind shares a bit with the mask; -1 when none does.
  static int FindTextureWithFlags(LibraryC* pLibrary, DWORD dwMask);
  bool IsTeeBox(const GUID& library, int nIndex) const;
  bool IsWater(const GUID& library, int nIndex) const;
  bool IsGreen(const GUID& library, int nIndex) const;

  // The terrain-kind bit that stands for a texture type.
  static DWORD FlagOfType(int nType);
  // The kind bits of texture nIndex (texture 0 for an index out of range); 0 without a record.
  static DWORD TerrainFlags(LibraryC* pLibrary, int nIndex);

 private:
  LibraryC* FindLibrary(const GUID& library) const;
  bool HasFlag(const GUID& library, int nIndex, DWORD dwFlag) const;

  CCourseDocumentServices* m_pDocument;
};
