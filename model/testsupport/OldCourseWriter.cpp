/*
 * Builds the older course and library files in memory, byte for byte in the order the import reads
 * them. Plain structs hold the content: FromTerrain fills one from a terrain, FlatSquare makes a
 * minimal terrain, and WriteOldTerrain puts it into an archive, calling itself for children.
 * OldCourseBytes wraps a terrain in the rest of a course file, while OldLibraryBytes places its
 * values at fixed offsets without an archive. RegisterOldLibrary and WriteFile then put library
 * and file where the import can find them.
 */
#include "model/testsupport/OldCourseWriter.h"

#include <cstring>
#include <fstream>

#include "base/utils/CGUIDUtils.h"
#include "model/convert/CCourseConverter.h"
#include "model/objects/C2DObjectInfo.h"
#include "model/shapes/CAreaShape.h"
#include "model/shapes/CPathShape.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/ShapeArrays.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/terrain/CTerrainCollector.h"
#include "model/terrain/CTinBuilder.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/testsupport/ArchiveBytes.h"
#include "platform/win32/Registry.h"

namespace oldcourse {

namespace {

constexpr float kOldVersion = 1.11f;

template <class Write>
Bytes Stored(Write write) {
  return ArchiveBytes(write);
}

// Overwrites four bytes at an offset that need not be aligned, and first lengthens the buffer with
// zeros if it ends too early.
void PutWord(Bytes& bytes, size_t at, DWORD value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
  std::memcpy(bytes.data() + at, &value, 4);
}

}  // namespace

OldTerrainData FromTerrain(const CTerrain& terrain) {
  OldTerrainData old;
  // A copy is serialized, so the terrain passed in stays untouched. The result goes into
  // outlineBytes, which WriteOldTerrain prefers over the list of points.
  CPoly outline(terrain.GetOutline());
  old.outlineBytes = Stored([&](CArchive& ar) { outline.Serialize(ar); });
  old.textureIndex = terrain.GetTextureIndex();
  old.textureLibrary = terrain.GetTextureLibrary();
  for (const TerrainVertex& v : terrain.GetVertices()) old.vertices.push_back({v.x, v.y, v.z});
  for (const TerrainBreakline& b : terrain.GetBreaklines()) old.breaklines.emplace_back(b.indices.begin(), b.indices.end());
  for (const TerrainTriangle& t : terrain.GetTriangles()) old.triangles.push_back({t.v[0], t.v[1], t.v[2]});
  const TerrainTriangleGrid& grid = terrain.GetGrid();
  old.columns = grid.columns;
  old.rows = grid.rows;
  old.cellSize = grid.cellSize;
  old.cells = grid.cells;
  for (int k = 0; k < terrain.GetChildCount(); ++k) old.children.push_back(FromTerrain(*terrain.GetChild(k)));
  return old;
}

// Corners run 0 (x0, z0), 1 (x1, z0), 2 (x1, z1), 3 (x0, z1). The triangles 0-2-1 and 0-3-2 both
// have a negative cross product in x and z, the winding a terrain needs; this holds for x0 < x1
// and z0 < z1.
OldTerrainData FlatSquare(float x0, float z0, float x1, float z1, float y) {
  CTerrain terrain;
  auto corner = [y](float x, float z) {
    TerrainVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
  };
  terrain.GetVertices() = {corner(x0, z0), corner(x1, z0), corner(x1, z1), corner(x0, z1)};
  // The breakline repeats corner 0 at its end, which closes it.
  terrain.GetBreaklines() = {TerrainBreakline{{0, 1, 2, 3, 0}}};
  terrain.GetTriangles() = {TerrainTriangle{{0, 2, 1}}, TerrainTriangle{{0, 3, 2}}};
  CPoly& outline = terrain.GetOutline();
  for (int k = 0; k < 4; ++k) outline.AddPoint(terrain.GetVertices()[static_cast<size_t>(k)]);
  outline.Close(FALSE);
  // The grid is laid over the outline's bounds, so the outline has to be complete by now.
  CFloatRect bounds = outline.GetBoundingRect();
  CTinBuilder::BuildGrid(terrain.GetVertices(), terrain.GetTriangles(), bounds.GetCRect(), terrain.GetGrid());
  return FromTerrain(terrain);
}

// The order and width of the items are the format itself: nothing in the stream names them, so one
// changed type shifts whatever follows.
void WriteOldTerrain(CArchive& ar, const OldTerrainData& t) {
  if (!t.outlineBytes.empty()) {
    ar.Write(t.outlineBytes.data(), static_cast<UINT>(t.outlineBytes.size()));
  } else {
    // As a terrain keeps its outline: owning its points, which may cross while it is built.
    CPoly outline(TRUE, TRUE, TRUE, FALSE, TRUE);
    for (const TerrainVertex& p : t.outline) outline.AddPoint(p);
    if (!t.outline.empty()) outline.Close(FALSE);
    outline.Serialize(ar);
  }
  ar << t.textureIndex;
  ar.Write(&t.textureLibrary, sizeof t.textureLibrary);
  ar << static_cast<LONG>(t.vertices.size());
  for (const auto& v : t.vertices) ar << v[0] << v[1] << v[2];
  ar << static_cast<WORD>(t.breaklines.size());
  for (const auto& b : t.breaklines) {
    ar << static_cast<DWORD>(b.size());
    for (DWORD i : b) ar << i;
  }
  ar << static_cast<LONG>(t.triangles.size());
  for (const auto& tri : t.triangles) ar << tri[0] << tri[1] << tri[2];
  ar << t.columns << t.rows << t.cellSize;
  // Widened before multiplying, so that two 32-bit counts do not overflow where size_t is larger.
  const size_t nCells = static_cast<size_t>(t.columns) * t.rows;
  for (size_t c = 0; c < nCells; ++c) {
    // The reader expects columns times rows cells. Missing ones are written as empty, and cells
    // beyond that number are left out.
    const std::vector<DWORD>* cell = c < t.cells.size() ? &t.cells[c] : nullptr;
    ar.WriteCount(cell != nullptr ? cell->size() : 0);
    if (cell != nullptr)
      for (DWORD v : *cell) ar << v;
  }
  t.record.Store(ar);
  CAreaShape landShape;
  CPathShape pathShape;
  landShape.Serialize(ar);
  pathShape.Serialize(ar);
  // The number of children is stored only when there are breaklines besides the outline, which is
  // breakline 0. A terrain with one breakline ends here, and children given to it are not written.
  if (t.breaklines.size() > 1) {
    ar << static_cast<DWORD>(t.children.size());
    for (const OldTerrainData& child : t.children) WriteOldTerrain(ar, child);
  }
}

Bytes OldTerrainBytes(const OldTerrainData& terrain) {
  return Stored([&](CArchive& ar) { WriteOldTerrain(ar, terrain); });
}

Bytes OldCourseBytes(const OldCourseData& course) {
  return Stored([&](CArchive& ar) {
    ar << kOldVersion;
    ar << "COURSE_LAYVANE";
    ar.Write(&course.guid, sizeof course.guid);
    // The literal 0 is an int and so takes four bytes in the file.
    ar << course.width << course.length << 0;
    ar.Write(&course.panoramaLibrary, sizeof course.panoramaLibrary);
    ar << course.panoramaIndex;
    ar << course.name << course.description;
    WriteOldTerrain(ar, course.root);
    C2DObjectInfoArray table;
    for (const C2DObjectInfo& entry : course.objectTable) table.Add(entry);
    table.Serialize(ar);
    // Hole positions, empty: the tees and practice positions, then per hole its shot path,
    // pins and out-of-bounds lines (galleries came later), then the practice pins.
    const Bytes positions((5 * 18 + 4) * 12, 0);
    // (5 * 18 + 4) * 12 makes 1128 zero bytes.
    ar.Write(positions.data(), static_cast<UINT>(positions.size()));
    for (int hole = 0; hole < 18; ++hole) ar << WORD(0) << WORD(0) << WORD(0);
    ar << WORD(0);
    CLandShapeArray landShapes;
    CPathShapeArray paths;
    CHazardShapeArray hazards;
    CSoundSourceArray sounds;
    CAreaShape perimeter;
    landShapes.Serialize(ar);
    paths.Serialize(ar);
    hazards.Serialize(ar);
    sounds.Serialize(ar);
    perimeter.Serialize(ar);
  });
}

// For two kinds the table starts at 804, the records at 804 + 2 * 6 = 816, and the file is 952
// bytes long. The second kind then stands at 816 + 68 + 40 = 924.
Bytes OldLibraryBytes(const std::vector<DWORD>& kinds) {
  constexpr size_t kHeader = 804;
  constexpr size_t kEntry = 6;
  constexpr size_t kRecord = 68;
  const size_t table = kHeader;
  const size_t records = table + kEntry * kinds.size();
  Bytes bytes(records + kRecord * kinds.size(), 0);
  PutWord(bytes, 80, static_cast<DWORD>(kinds.size()));
  PutWord(bytes, 228, static_cast<DWORD>(table));
  for (size_t k = 0; k < kinds.size(); ++k) {
    const size_t record = records + kRecord * k;
    // Offsets count from the start of the file, not from the table.
    PutWord(bytes, table + kEntry * k + 2, static_cast<DWORD>(record));
    PutWord(bytes, record + 40, kinds[k]);
  }
  return bytes;
}

bool RegisterOldLibrary(const GUID& library, const std::string& path) {
  char name[64] = {};
  CGUIDUtils::StringFromGUID(library, name);
  const std::string key = std::string(CCourseConverter::kOldLibrariesKey) + "\\" + name;
  HKEY hKey = nullptr;
  // Opens the key if it exists already, so registering a library again replaces its file name.
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value includes the terminating null, hence the added one.
  const LONG result = RegSetValueEx(hKey, "FileName", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                    static_cast<DWORD>(path.size() + 1));
  RegCloseKey(hKey);
  return result == ERROR_SUCCESS;
}

// Replaces an existing file. If it cannot be opened the stream is in a failed state, the write
// does nothing and the result is false.
bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace oldcourse
