// Writes the seed corpus of every fuzz target: small files made by our own writers (and the
// sample libraries the build ships), one folder per target under the folder given.
// Usage: fuzz_seeds <folder>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/bitmaps/CDib.h"
#include "base/utils/TBCrush.h"
#include "base/utils/TBFile.h"
#include "fuzz/ArchiveRoundTrip.h"
#include "model/services/FileVersion.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/shapes/CPoly.h"
#include "model/shapes/ShapeArrays.h"
#include "model/shapes/ShapeCatalog.h"
#include "model/sound/CSoundSourceArray.h"
#include "model/terrain/CTerrain.h"
#include "model/testsupport/OldCourseWriter.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"
#include "platform/testsupport/RunLengthBitmap.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryStore.h"
#include "tools/libbuilder/Content.h"
#include "tools/render/png/Png.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/testsupport/LayoutCourse.h"
#include "turfdex/writer/LibraryWriter.h"
#include "turfdex/writer/TreeWriter.h"

namespace {

// Builds small, well-formed inputs so each fuzz target starts from data its reader gets deep into.
// main stores the folder from the command line in g_root, the one piece of shared state, and then
// calls one function per kind of data. Those functions build bytes in memory with the program's
// own writers and pass them to Put, while writers that take a path get one under g_root. Many
// seeds copy by hand the read order of their target, or begin with the byte on which it branches,
// so a change in a target's reading must be repeated here. The calls after g_root is set do not
// depend on each other's order.
std::filesystem::path g_root;

// Creates the target's folder on demand, so a writer that takes a path can rely on it once Put has
// run for the same target. A seed of the same name is replaced.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path folder = g_root / target;
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement.
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives neighbouring pixels different colours and alpha. The cast to BYTE wraps: x = 6 gives 240
// in the first channel, but x = 7 gives 280, stored as 24.
Rgba Checks(int x, int y) { return Rgba{BYTE(x * 40), BYTE(y * 40), BYTE((x ^ y) * 20), BYTE(255 - x * 10)}; }

// The libraries also go to the course target, which opens whatever bytes it gets as a compiled
// course by path.
void Libraries() {
  LibraryWriter small;
  small.SetName("Seed");
  small.SetVersion(5);
  TextureItem t;
  t.name = "tile.dds";
  t.image = MakeDdsDxt1(8, 8, Checks);
  t.info.description = "texture";
  small.AddTexture(t);
  BlockItem sound;
  sound.data = MakeWav(64, [](int i) { return float(i % 8) / 8.0f; });
  small.AddSound(sound);
  const Bytes seed = small.Build();
  LibraryWriter defaults, skydome;
  BuildDefaultLibrary(defaults);
  BuildSkydomeLibrary(skydome);
  for (const char* target : {"library", "course"}) {
    Put(target, "small.qcl", seed);
    Put(target, "default.qcl", defaults.Build());
    Put(target, "skydome.qcl", skydome.Build());
  }
  // A compiled course with a patch, every position list and a light record.
  Put("course", "layout.qcr", LayoutCourse().Build());
}

// Covers polygons and terrain at chosen file versions, and the two streams the archive target
// reads.
void Archives() {
  std::vector<TerrainVertex> corners;
  for (int i = 0; i < 4; ++i) {
    TerrainVertex v{};
    // Bit 0 of i picks the x side and bit 1 the z side: i = 0 to 3 gives (0,0), (360,0), (0,360),
    // (360,360). The height rises by 12 each time, so the square is not flat.
    v.x = float((i & 1) * 360);
    v.z = float((i >> 1) * 360);
    v.y = float(i * 12);
    corners.push_back(v);
  }
  CPoly poly;
  // Corners 3 and 2 are swapped to walk round the square; taken in the order made, the outline
  // would cross itself.
  for (const TerrainVertex& v : {corners[0], corners[1], corners[3], corners[2]}) poly.AddPoint(v);
  CTerrain terrain;
  TerrainVertexList outline = {corners[0], corners[1], corners[3], corners[2]};
  // The ring indexes the outline, which is already in walking order, and returns to 0 to close.
  TerrainBreakline ring{{0, 1, 2, 3, 0}};
  terrain.CreateFromOutline(GUID{}, 0, outline, ring, nullptr, nullptr);
  // The first byte chooses the file version: the last of the target's list is the current.
  Bytes p = fuzz::Stored([&](CArchive& ar) { poly.Serialize(ar); });
  // VersionOf takes the byte modulo its five versions, so 4 picks kCurrentCourseFileVersion and 2
  // picks 1.11. Reordering or extending that list changes what these seeds mean.
  p.insert(p.begin(), 4);
  Put("terrain", "poly", p);
  Bytes t = fuzz::Stored([&](CArchive& ar) { terrain.Serialize(ar); });
  t.insert(t.begin(), 4);
  Put("terrain", "terrain", t);
  t[0] = 2;  // the same bytes read at the older product's version
  Put("terrain", "terrain-1.11", t);

  // Follows the target's reads one by one: object, string, bare count, three arrays, object list,
  // map, object. One item missing or out of place would shift everything after it.
  Put("archive", "values", fuzz::Stored([](CArchive& ar) {
        ar << static_cast<WORD>(0);  // no object
        ar << CString("a course name");
        // The target reads this count by itself and drops the value, so no three items follow.
        ar.WriteCount(3);
        CDWordArray dwords;
        dwords.Add(1);
        dwords.Add(0xFFFFFFFF);
        dwords.Serialize(ar);
        CWordArray words;
        words.Add(7);
        words.Serialize(ar);
        CStringArray strings;
        strings.Add("one");
        // A length of 300 does not fit in one byte, so this takes the archive's longer form of
        // string length.
        strings.Add(CString('x', 300));
        strings.Serialize(ar);
        CObList none;
        none.Serialize(ar);
        // An empty map is just its count, so no CMap is needed here.
        ar.WriteCount(0);
        ar << static_cast<WORD>(0);
      }));
  // An object of the target's own leaf class, then a back reference to it.
  Put("archive", "objects", fuzz::Stored([](CArchive& ar) {
        // The tag 0xFFFF announces a class not met before in the stream. Its schema number
        // follows, which must match the 1 in the target's IMPLEMENT_SERIAL for CFuzzLeaf, then the
        // length of the name.
        ar << static_cast<WORD>(0xFFFF) << static_cast<WORD>(1) << static_cast<WORD>(9);
        // The name is written without a terminator; its nine characters match the length just
        // stored.
        ar.Write("CFuzzLeaf", 9);
        // These are the leaf's own fields, in the order CFuzzLeaf::Serialize reads them: m_value,
        // then m_text.
        ar << static_cast<DWORD>(5) << CString("leaf");
        ar << CString("text");
        ar.WriteCount(0);
        // Five zero counts stand for the three arrays, the object list and the map, all empty.
        for (int i = 0; i < 5; ++i) ar.WriteCount(0);
        ar << static_cast<WORD>(1);
      }));
}

// The document's shape arrays and sound sources, one after the other, at the current version.
void Shapes() {
  CLandShapeArray land;
  CAreaShape area;
  area.SetSize(3);
  // The squared term keeps the points off one line: (0,0), (120,60), (240,240) make a real
  // triangle.
  for (int k = 0; k < 3; ++k) area[k] = CShapePoint(float(k * 120), float((k * k) * 60));
  land.InsertOrdered(area);
  CHazardShapeArray hazards;
  hazards.InsertOrdered(area);
  CPathShapeArray paths;
  paths.SetSize(1);
  paths[0].SetSize(2);
  paths[0][1] = CShapePoint(240, 0);
  paths[0].SetWidth(36);
  CSoundSourceArray sounds;
  sounds.SetSize(1);
  sounds[0].SetRadius(300);
  sounds[0].SetLoop(1);
  Bytes shapes = fuzz::Stored([&](CArchive& ar) {
    land.Serialize(ar);
    hazards.Serialize(ar);
    paths.Serialize(ar);
    sounds.Serialize(ar);
  });
  shapes.insert(shapes.begin(), 4);
  Put("shapes", "shapes", shapes);
}

// A layout shape file of a hole (shapes, the hole's positions, texture names) and of a forest
// (shapes and names alone).
void Layouts() {
  CLandShapeArray land;
  CAreaShape area;
  area.SetSize(4);
  for (int k = 0; k < 4; ++k) area[k] = CShapePoint(float((k % 2) * 600), float((k / 2) * 900));
  land.InsertOrdered(area);
  CCoursePositionInfo hole;
  hole.m_tees[0][0] = D3DVECTOR(100, 0, 100);
  hole.m_shotPaths[0].Add(D3DVECTOR(100, 0, 100));
  hole.m_shotPaths[0].Add(D3DVECTOR(300, 0, 800));
  hole.m_pins[0].Add(D3DVECTOR(310, 0, 820));
  // The order must be that of LayoutFile::Serialize: shapes, positions, names. It reads one name
  // per land shape and refuses bytes left over, so the single shape here needs exactly one string.
  Bytes withHole = fuzz::Stored([&](CArchive& ar) {
    land.Serialize(ar);
    hole.Serialize(ar);
    ar << CString("green.dds");
  });
  // The target tests the low bit: 1 makes it read the positions, and the 0 before the forest seed
  // makes it go from the shapes straight to the names.
  withHole.insert(withHole.begin(), 1);
  Put("layout", "hole", withHole);
  Bytes forest = fuzz::Stored([&](CArchive& ar) {
    land.Serialize(ar);
    ar << CString("forestfloor.dds");
  });
  forest.insert(forest.begin(), 0);
  Put("layout", "forest", forest);
}

// The shape catalog: three shapes of different kinds, asked for by the first byte.
void Catalog() {
  Bytes catalog;
  for (float kind : {5.0f, 6.0f, 2.0f}) {
    CatalogShapeRecord record;
    record.kind = kind;
    record.scale[0] = record.scale[2] = 1.5f;
    // Four points meet the target's check for at least three.
    for (int k = 0; k < 4; ++k) record.points.push_back({float((k % 2) * 100), 0.0f, float((k / 2) * 80)});
    std::vector<uint8_t> bytes;
    AppendCatalogRecord(bytes, record);
    catalog.insert(catalog.end(), bytes.begin(), bytes.end());
  }
  // The target takes the byte modulo 8 as the record index, so 0, 1 and 2 name the three records
  // joined above. The catalog is the same in each seed.
  for (uint8_t index : {0, 1, 2}) {
    Bytes seed = catalog;
    seed.insert(seed.begin(), index);
    Put("catalog", "record" + std::to_string(index), seed);
  }
}

// The header of a thumbnail record's bitmap: bit fields, bottom-up.
BITMAPINFOHEADER BitFieldHeader(int width, int height, WORD bits) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  // With BI_BITFIELDS three colour masks follow the 40-byte header. They are not part of this
  // struct, so each caller appends them itself.
  h.biCompression = BI_BITFIELDS;
  return h;
}

void Bitmaps() {
  // Five pixels of three bytes make 15, which BMP pads to 16, so the seed covers a row with
  // padding.
  const Bytes bmp = MakeBmp24(5, 3, Checks);
  Put("bmp", "24bit.bmp", bmp);
  CDib dib(bmp.data(), bmp.size());
  const std::string path = (g_root / "bmp" / "written.bmp").string();
  // The folder is there already, made by Put for the file before.
  dib.Write(path.c_str());
  // A thumbnail record: the 40-byte header, three masks, then the pixels.
  Bytes record(52 + 4 * 4 * 4, 0);
  const BITMAPINFOHEADER h = BitFieldHeader(4, 4, 32);
  std::memcpy(record.data(), &h, 40);
  const DWORD masks[3] = {0xFF0000, 0xFF00, 0xFF};
  // The masks fill bytes 40 to 51, so pixels start at 52. The 64 pixel bytes of the 4 by 4 picture
  // stay zero.
  std::memcpy(record.data() + 40, masks, 12);
  Put("bmp", "swap", record);
  Put("bmp", "rle8.bmp", TwoRunRle8Bitmap());
}

// The librarian's thumbnail caches: a count, records of a texture and an object, the stamp.
void SwapFiles() {
  Bytes file = {2, 0};
  // Appends the low n bytes of v, lowest first, whatever the machine's byte order: put(64, 2) adds
  // 0x40, 0x00.
  const auto put = [&file](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) file.push_back(BYTE(v >> (8 * i)));
  };
  for (DWORD kind : {1u, 2u}) {
    put(kind == 1 ? 0 : 5, 4);
    put(kind, 4);
    put(64, 2);
    put(32, 2);
    file.push_back(kind == 1 ? 1 : 0);
    file.push_back(0);
    const BITMAPINFOHEADER h = BitFieldHeader(4, 2, 16);
    const BYTE* p = reinterpret_cast<const BYTE*>(&h);
    file.insert(file.end(), p, p + 40);
    for (DWORD mask : {0xF800u, 0x07E0u, 0x001Fu}) put(mask, 4);
    // Sixteen bytes are two rows of four 16-bit pixels, as the header says. The fill is 0x40 for
    // the first record and 0x80 for the second, so the two can be told apart.
    file.insert(file.end(), 8 * 2, BYTE(0x40 * kind));
  }
  for (char c : std::string("LSW1")) file.push_back(BYTE(c));
  put(4096, 8);
  put(1700000000000000000ull, 8);
  Put("swapfile", "two-records.lsw", file);
  // With a count of zero the tail mark comes directly after the count.
  Put("swapfile", "empty.lsw", Bytes{0, 0, 'L', 'S', 'W', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

void Textures() {
  Put("texture", "argb.dds", MakeDdsArgb(8, 8, Checks));
  Put("texture", "dxt1.dds", MakeDdsDxt1(8, 8, Checks));
  Bytes sized = MakeDdsDxt1(4, 4, Checks);
  // The size is taken before the insertion, so the word in front counts the DDS bytes alone and
  // not itself.
  const DWORD word = DWORD(sized.size());
  sized.insert(sized.begin(), reinterpret_cast<const BYTE*>(&word), reinterpret_cast<const BYTE*>(&word) + 4);
  Put("texture", "block.dds", sized);
}

void Sounds() {
  // A square wave of ten samples up and ten down, repeated ten times.
  Put("wav", "tone.wav", MakeWav(200, [](int i) { return (i % 20) < 10 ? 0.5f : -0.5f; }));
}

void Registry() {
  using namespace layvane::registry;
  Key root;
  Key* key = root.AddSubkey("Software")->AddSubkey("Vornix")->AddSubkey("Quelvor 06");
  // The data of a REG_SZ value includes its closing zero, and the REG_DWORD below is stored lowest
  // byte first.
  key->SetValue("Install Dir", REG_SZ, Bytes{'C', ':', '\\', 0});
  key->SetValue("Metric", REG_DWORD, Bytes{1, 0, 0, 0});
  key->AddSubkey("Layvane")->SetValue("Position", REG_BINARY, Bytes{1, 2, 3, 4, 5});
  // The hive is written under one root only; the target tries each input under both.
  const std::string text = FormatHive(root, "HKEY_CURRENT_USER");
  Put("registry", "hkcu.reg", Bytes(text.begin(), text.end()));
}

void Profiles() {
  const std::string path = (g_root / "profile" / "defaults.ini").string();
  // The profile calls write by path and do not go through Put, so the folder is made here first.
  std::filesystem::create_directories(g_root / "profile");
  WritePrivateProfileStringA("Tree Lighting", "ambient", "0.25", path.c_str());
  WritePrivateProfileStringA("Tree Lighting", "Count", "3", path.c_str());
  // Three numbers in one value suit GetPosition. The target asks for each key as integer, string,
  // float and position, so every value also meets the readers it was not meant for.
  WritePrivateProfileStringA("Holes", "Tee1", "1.5,2,3", path.c_str());
  WritePrivateProfileStringA("Holes", "Name", "\"Quoted\"", path.c_str());
}

void Blocks() {
  const char text[] = "the quick brown fox jumps over the lazy dog, the quick brown fox again";
  Bytes packed(TBCrushBound(sizeof text));
  // The buffer is first given the upper bound for the packed size, then cut to the length TBCrush
  // returns, so no unused bytes end up in the seed.
  packed.resize(TBCrush(packed.data(), text, sizeof text));
  Put("tbfile", "crushed", packed);
  const std::string path = (g_root / "tbfile" / "blocks.tb").string();
  TBFile file;
  if (file.Open(path.c_str(), "wb")) {
    file.Compress(text, sizeof text, 3);
    // The second block holds only the first ten bytes of the text, so the file has blocks of
    // different lengths.
    file.Compress(text, 10, 0);
    file.Close();
  }
}

void Pictures() {
  std::filesystem::create_directories(g_root / "png");
  std::vector<uint32_t> pixels;
  // Twelve pixels fill 4 by 3. The largest, for i = 11, is 0x00B16210, so the top byte stays zero
  // throughout.
  for (int i = 0; i < 12; ++i) pixels.push_back(0x00102030u * uint32_t(i));
  std::string error;
  png::Write((g_root / "png" / "small.png").string(), 4, 3, pixels, &error);

  // An icon as the program's resources hold them: a transparent colour and two-character keys.
  const std::string icon =
      "/* XPM */\nstatic const char* icon[] = {\n\"4 3 3 2\",\n\".. c None\",\n\"ab c #C02020\",\n"
      "\"cd c #F0D040\",\n\"..abab..\",\n\"abcdcdab\",\n\"..cdcd..\"};\n";
  // The header "4 3 3 2" means 4 by 3 pixels, three colours and two characters a pixel, so each
  // row string has eight characters.
  Put("xpm", "icon.xpm", Bytes(icon.begin(), icon.end()));
}

// Terrain objects of the older product's courses with their placed objects, each followed by
// the old object table, as the course holds them.
void OldCourses() {
  oldcourse::OldTerrainData square = oldcourse::FlatSquare(100, 100, 5000, 5000, 12);
  square.record.m_2DObjects.push_back(new C2DObject(400, 12, 800, 120, 0));
  square.record.m_2DObjects.push_back(new C2DObject(900, 12, 300, 40, 1));
  C2DObjectInfoArray table;
  table.Add(C2DObjectInfo(GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, 3, 1, 2, 16, 32, 0, 0, 8, 8, FALSE));
  table.Add(C2DObjectInfo(GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, 4, 1, 2, 16, 32, 0, 0, 0, 0, TRUE));
  // Writes the terrain and then the table, the order in which the target calls Serialize and
  // ConvertObjects. No version byte goes in front, because that target sets 1.11 itself and reads
  // from the first byte.
  auto withTable = [&](const oldcourse::OldTerrainData& terrain) {
    return fuzz::Stored([&](CArchive& ar) {
      oldcourse::WriteOldTerrain(ar, terrain);
      table.Serialize(ar);
    });
  };
  Put("oldcourse", "sprites", withTable(square));
  oldcourse::OldTerrainData solid = oldcourse::FlatSquare(0, 0, 300, 300, 0);
  solid.record.m_3DObjects.push_back(new C3DObject);
  Put("oldcourse", "solid", withTable(solid));
}

// Tree blocks behind the byte that chooses the reader: 0 animated tree, 1 tree mesh, 2
// motion, 3 effect map (fuzz/trees.cpp); 4 set asks for a new-style tree.
void PutTree(BYTE reader, const std::string& name, const BYTE* block, size_t size) {
  // Braces make a vector holding this one byte; parentheses would make one of that many zeros.
  Bytes seed{reader};
  seed.insert(seed.end(), block, block + size);
  Put("trees", name, seed);
}

void Trees() {
  const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  MotionData motion;
  motion.joints = {{"trunk", -1, identity}, {"crown", 0, identity}};
  MotionTrackData track;
  track.joint = 1;
  track.positionKeys = {{0, {0, 0, 0}}, {100, {1, 0, 0}}};
  // The second rotation is very nearly of unit length: 0.1 squared plus 0.995 squared is about 1.
  track.rotationKeys = {{0, {0, 0, 0, 1}}, {100, {0, 0.1f, 0, 0.995f}}};
  motion.tracks = {track};
  TreeMeshData mesh;
  vidshim::SkinVertex a, b, c;
  b.position = {10, 0, 0};
  c.position = {0, 20, 0};
  // Only this corner is tied to bone 1, so the triangle spans both bones.
  c.bones[0] = 1;
  c.weights[0] = 255;
  mesh.mesh.points = {a, b, c};
  mesh.mesh.indices = {0, 1, 2};
  mesh.mesh.ranges = {{0, 0, 1, 0, 3}};
  mesh.mesh.boneNames = {"trunk", "crown|leaves"};
  // One offset for each entry of boneNames, in the same order.
  mesh.mesh.boneOffsets = {identity, identity};
  mesh.quads = {{0, 20, 0, 4, 1}};
  const Bytes animated = SerializeAnimatedTree({motion, mesh});
  const Bytes alone = SerializeTreeMesh(mesh);
  const Bytes motionBlock = SerializeMotion(motion);
  const Bytes bump = SerializeEffectMap(EffectMapKind::Bump, 0, MakeDdsArgb(4, 4, Checks));
  const Bytes shadow = SerializeEffectMap(EffectMapKind::Shadow, 0, MakeDdsArgb(4, 4, Checks));
  PutTree(0, "animated", animated.data(), animated.size());
  PutTree(4, "animated-new", animated.data(), animated.size());
  PutTree(1, "mesh", alone.data(), alone.size());
  PutTree(2, "motion", motionBlock.data(), motionBlock.size());
  PutTree(3, "bump", bump.data(), bump.size());
  PutTree(3, "shadow", shadow.data(), shadow.size());

  // The sample trees as the default library holds them.
  LibraryWriter defaults;
  BuildDefaultLibrary(defaults);
  const Bytes library = defaults.Build();
  // LibraryC opens a path, so the library goes through a scratch file. It lies beside the target
  // folders, not inside one, and is removed at the end so it does not become a seed.
  const std::filesystem::path file = g_root / "trees-default.qcl";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(library.data()), static_cast<std::streamsize>(library.size()));
  {
    // The inner block ends the library's life before its file is removed.
    LibraryC opened;
    if (opened.Init(file.string().c_str(), nullptr)) {
      for (int i = 0; i < opened.GetObjectInfoCount(); ++i) {
        long size = 0;
        // A null block means this object has no animated tree, and the mesh is asked for
        // separately, so one object can give two seeds, one or none. The index in the name keeps
        // them apart.
        if (const BYTE* block = opened.GetAnimTree(i, &size)) {
          // The block does not go out alone: libraries of version 5 and up get reader byte 4 for
          // the new style, older ones 0.
          PutTree(BYTE(opened.GetVersion() >= 5 ? 4 : 0), "sample-animated-" + std::to_string(i), block, size_t(size));
        }
        if (const BYTE* block = opened.GetMedTreeMesh(i, &size)) {
          PutTree(1, "sample-mesh-" + std::to_string(i), block, size_t(size));
        }
      }
    }
  }
  std::filesystem::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument is accepted; otherwise it stops with code 2 before anything is written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  Libraries();
  Archives();
  Shapes();
  Layouts();
  Catalog();
  Bitmaps();
  Textures();
  SwapFiles();
  Sounds();
  Registry();
  Profiles();
  Blocks();
  Pictures();
  OldCourses();
  Trees();
  return 0;
}
