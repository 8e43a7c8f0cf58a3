// A writer of the older product's files, for tests, fuzz seeds and fixture courses: its
// course files (version 1.11, with terrain objects of 32-bit counts and indices, records of
// old placed objects and the old object table) and its library files, as far as the import
// reads them. No such file can be had, so fixtures are made with this.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/convert/ConvertRecord.h"
#include "model/objects/C2DObjectInfo.h"
#include "model/terrain/CTerrain.h"
#include "platform/mfc/CString.h"
#include "platform/win32/WinTypes.h"

class CArchive;

namespace oldcourse {

using Bytes = std::vector<BYTE>;

// One terrain object in the older layout, item by item.
struct OldTerrainData {
  TerrainVertexList outline;  // the outline polygon's points (closed by the writer)
  Bytes outlineBytes;         // or the stored polygon itself, when not empty
  WORD textureIndex = 0;
  GUID textureLibrary{};
  std::vector<std::array<float, 3>> vertices;
  OldBreaklineList breaklines;
  OldTriangleList triangles;
  DWORD columns = 0;
  DWORD rows = 0;
  WORD cellSize = 0;
  std::vector<std::vector<DWORD>> cells;
  CConvertRecord record;
  std::vector<OldTerrainData> children;
};

// A terrain of this editor's form (with its children) as the older product would store it.
OldTerrainData FromTerrain(const CTerrain& terrain);

// A flat square object over (x0, z0)..(x1, z1) at height y: four corners, its outline as
// breakline 0, two triangles and one grid cell.
OldTerrainData FlatSquare(float x0, float z0, float x1, float z1, float y);

void WriteOldTerrain(CArchive& ar, const OldTerrainData& terrain);
Bytes OldTerrainBytes(const OldTerrainData& terrain);

struct OldCourseData {
  GUID guid{};
  int width = 12000;
  int length = 12000;
  GUID panoramaLibrary{};
  WORD panoramaIndex = 0;
  CString name = "Old course";
  CString description;
  OldTerrainData root;
  std::vector<C2DObjectInfo> objectTable;
};

// A whole course file of version 1.11: header, terrain, old object table, empty hole
// positions and empty shape, sound and perimeter items.
Bytes OldCourseBytes(const OldCourseData& course);

// An old library file whose texture k has the terrain-kind bits kinds[k].
Bytes OldLibraryBytes(const std::vector<DWORD>& kinds);
// Enters an old library's file in the machine-wide registry, as that product's set-up did.
bool RegisterOldLibrary(const GUID& library, const std::string& path);

bool WriteFile(const std::string& path, const Bytes& bytes);

}  // namespace oldcourse
