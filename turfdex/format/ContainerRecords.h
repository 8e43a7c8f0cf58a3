// Byte layouts of compiled courses and object libraries: the header, block descriptors,
// poly objects, patches, terrain info, position info and the compact vertex and structure
// encodings. Records are packed and little-endian, exactly as stored.
//
// Offsets read from a file stay offsets: nothing here turns them into pointers inside a
// record (a 32-bit field cannot hold one). Readers resolve them against the block they
// were read from, through HeaderView (ContainerView.h), after checking them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/geometry/TerrainVertex.h"
#include "platform/win32/WinTypes.h"

class CFile;

#pragma pack(push, 1)

// The 12 terrain texture types, indices into the header's texture-type table.
enum TextureTypesE {
  kTextureGreen,
  kTextureFringe,
  kTextureFairway,
  kTextureRough,
  kTextureWeedRough,
  kTextureBunkerSand,
  kTextureWater,
  kTextureCement,
  kTextureAsphalt,
  kTextureTeeBox,
  kTextureFlowerbed,
  kTextureWoodChips,
  kNumTextureTypes
};

// The type whose name equals text without regard to case; -1 for none.
int GetTextureType(const char* text);
const char* GetTextureTypeName(int type);

// Slots of the 27 descriptor-table offsets at header offset 108, in stored order.
enum DescTableE {
  kTableLargeObjects,     // 108
  kTableSmallObjects,     // 112
  kTableMedObjects,       // 116
  kTableAnimTrees,        // 120
  kTableTextureNames,     // 124
  kTableTextures,         // 128
  kTablePanBlocks,        // 132
  kTableMedTreeMeshes,    // 136
  kTableReserved140,
  kTableReserved144,
  kTableTextureInfo,      // 148
  kTableObjectInfo,       // 152
  kTableStructureInfo,    // 156
  kTableSoundInfo,        // 160
  kTableTournInfo,        // 164
  kTablePanInfo,          // 168
  kTableBinaryInfo,       // 172
  kTableReserved176,
  kTableReserved180,
  kTableLieIndicators,    // 184
  kTableStructures,       // 188
  kTableSounds,           // 192
  kTableGenericData,      // 196
  kTableReserved200,
  kTableEffectTextures,   // 204: also the end of the descriptor run
  kTableMinorObjects,     // 208
  kTableMinorTreeMeshes,  // 212
  kNumDescTables
};

struct tagDescriptor {
  enum : BYTE { kFlagOnHD = 0x01, kFlagInRam = 0x02 };

  DWORD location;   // file offset of the block
  DWORD location2;  // second location; in a course's library references the item index
  DWORD pointer;    // in a file: 0 when the item is absent, else non-zero
  DWORD size;
  WORD loaded;      // 1 once on a reader's loaded list; 128 for a converted patch
  BYTE flags;

  bool IsNull() const { return pointer == 0; }
  void SetLocations(DWORD v) { location = location2 = pointer = v; }
  void SetSize(DWORD s) { size = s; }
  bool IsInRam() const { return (flags & kFlagInRam) != 0; }
  bool IsOnHD() const { return (flags & kFlagOnHD) != 0; }
  bool IsOnCD() const { return !IsOnHD(); }
  void SetLocToRam() { flags |= kFlagInRam; }
  void SetLocToHD() { flags |= kFlagOnHD; }
  void SetLocToCD() { flags &= BYTE(~kFlagOnHD); }
  void RemoveFromRam() { flags &= BYTE(~kFlagInRam); }
  void SetToCD(DWORD base);
  // In a course: the library (0-31) that holds the item, from bits 2-7 of the flags.
  int LibraryIndex() const { return flags >> 2; }
};
static_assert(sizeof(tagDescriptor) == 19);

struct tagCourse {
  WORD version;  // bits 0-14 the format version, bit 15 set by the editor
  GUID guid;
  DWORD crc;
  char name[40];
  DWORD headerSize;  // the header plus every table kept with it
  BYTE reserved66[4];
  WORD numPatches;
  SHORT num3DObjects;
  SHORT numTournItems;
  SHORT numEffectTextures;
  BYTE reserved78[2];
  SHORT numTextures;
  SHORT numStructures;
  SHORT numTerrainInfo;
  BYTE reserved86[2];
  SHORT numLieIndicators;
  BYTE reserved90[4];
  SHORT numLibraries;
  BYTE reserved96[2];
  SHORT numSounds;
  SHORT numGenericData;
  BYTE reserved102[2];
  SHORT numPanBlocks;
  BYTE reserved106[2];
  DWORD descTables[kNumDescTables];
  float heightScale;
  float groundScale;
  DWORD courseInfoOffset;
  DWORD terrainInfoOffset;
  float maxXYZ[3];
  float uvScale;
  BYTE reserved248[4];
  DWORD offset252;
  DWORD libNamesOffset;
  DWORD patchTableOffset;
  BYTE reserved264[4];
  GUID libGuids[32];
  BYTE textureTypes[kNumTextureTypes];
  float minXYZ[3];

  static constexpr WORD kLayvaneFlag = 0x8000;

  int GetVersion() const { return version & 0x7FFF; }
  void SetVersion(int v, bool layvane) { version = WORD((v & 0x7FFF) | (layvane ? kLayvaneFlag : 0)); }
  bool IsLayvaneCourse() const { return (version & kLayvaneFlag) != 0; }
  float MinX() const { return minXYZ[0]; }
  float MinY() const { return minXYZ[1]; }
  float MinZ() const { return minXYZ[2]; }
  float MaxX() const { return maxXYZ[0]; }
  float MaxY() const { return maxXYZ[1]; }
  float MaxZ() const { return maxXYZ[2]; }
  DWORD GetFirstDesc() const { return descTables[kTableLargeObjects]; }
  DWORD GetLastDesc() const { return descTables[kTableEffectTextures]; }
  // Index of the descriptor at a header-block offset, counted from the first table.
  long GetDescNum(DWORD descriptorOffset) const {
    return (long(descriptorOffset) - long(GetFirstDesc())) / long(sizeof(tagDescriptor));
  }
};
static_assert(sizeof(tagCourse) == 804);

// One terrain info section per texture (83 bytes).
struct tagTerrainInfoSection {
  BYTE bytes0[10];
  DWORD renderProps;  // byte 10 also holds the "not a ground texture" bits 7 and 0
  BYTE bytes14[63];
  SHORT numTerrainInfo;
  DWORD terrainInfoOffset;  // an array of tagTerrainInfo in the header block

  static constexpr DWORD kWaterBit = 0x100;
  static constexpr DWORD kCompressedSurfaceBit = 0x400000;
  BYTE Flags() const { return BYTE(renderProps & 0xFF); }
};
static_assert(sizeof(tagTerrainInfoSection) == 83);

struct tagTerrainInfo {
  BYTE bytes0[40];
  DWORD typeBits;  // terrain kind bits
  BYTE bytes44[22];
  BYTE lieGraphic;
  BYTE byte67;
};
static_assert(sizeof(tagTerrainInfo) == 68);

// Terrain kinds of tagTerrainInfo::typeBits that mark a terrain texture.
constexpr DWORD kTerrainTextureMask = 0x8002305F;

// Per-item info with a thumbnail and description (library info tables).
struct tagLayvaneInfo {
  BYTE flags;
  float value;
  DWORD thumbnailOffset;  // from the record's start; 0 none
  char description[1];    // zero-terminated; runs on to the end of the record
};
constexpr size_t kLayvaneInfoHeadSize = 9;

struct tagPanorama {
  SHORT a;
  SHORT b;
  SHORT c;
  tagPanorama(SHORT va = 0, SHORT vb = 0, SHORT vc = 0) : a(va), b(vb), c(vc) {}
};
static_assert(sizeof(tagPanorama) == 6);


// A TerrainVertex as stored inside a block: same fields, no alignment, because arrays in
// blocks start at any byte (a poly object's head is 61 bytes).
struct FileVertex {
  float x, y, z;
  DWORD diffuse;
  float tu, tv, tu2, tv2;

  TerrainVertex ToVertex() const {
    TerrainVertex v;
    std::memcpy(&v, this, sizeof(v));
    return v;
  }
  static FileVertex From(const TerrainVertex& v) {
    FileVertex f;
    std::memcpy(&f, &v, sizeof(f));
    return f;
  }
};
static_assert(sizeof(FileVertex) == sizeof(TerrainVertex));

// One triangle corner index as stored: no alignment, for the same reason.
struct PolyIndex {
  WORD value;
  operator WORD() const { return value; }  // NOLINT(google-explicit-constructor)
  PolyIndex& operator=(WORD v) {
    value = v;
    return *this;
  }
};
static_assert(sizeof(PolyIndex) == 2);

struct tagPolyGroup {
  DWORD length;
  DWORD polyOffset;   // three WORD indices per triangle, from the object's start
  LONG numPolys;
  DWORD pointOffset;  // 32-byte vertices, from the object's start
  LONG numPoints;
  LONG texture;
  DWORD extendedOffset;  // a block whose first DWORD is its own size; 0 none
  // In memory only (zero in files): the arrays of an object built in memory.
  FileVertex* memPoints;
  PolyIndex* memPolys;
};
static_assert(sizeof(tagPolyGroup) == 44);

// A poly object: a 61-byte head then one group per entry. Objects read from a file live in
// their block and use its offsets; objects made by CreateEmptyPolyObject own their arrays.
struct tagPolyObject {
  float minXYZ[3];
  float maxXYZ[3];
  LONG numGroups;
  LONG numPoints;
  DWORD reserved32;
  char name[24];
  BYTE terminator;
  // Followed by numGroups tagPolyGroup records.

  static constexpr size_t kHeadSize = 61;
  static size_t SizeFor(long groups) { return kHeadSize + sizeof(tagPolyGroup) * size_t(groups); }

  tagPolyObject();
  ~tagPolyObject();
  tagPolyObject(const tagPolyObject&) = delete;
  // Objects are allocated with room for their groups: delete frees that whole block.
  static void operator delete(void* p) { ::operator delete(p); }
  tagPolyObject& operator=(const tagPolyObject&) = delete;

  tagPolyGroup* Groups() { return reinterpret_cast<tagPolyGroup*>(reinterpret_cast<BYTE*>(this) + kHeadSize); }
  const tagPolyGroup* Groups() const {
    return reinterpret_cast<const tagPolyGroup*>(reinterpret_cast<const BYTE*>(this) + kHeadSize);
  }
  tagPolyGroup& Group(int i) { return Groups()[i]; }
  const tagPolyGroup& Group(int i) const { return Groups()[i]; }

  void SetExtents(float x, float y, float z);
  void UpdateExtents(float x, float y, float z);
  float Width() const { return maxXYZ[0] - minXYZ[0]; }
  float Height() const { return maxXYZ[1] - minXYZ[1]; }
  float Depth() const { return maxXYZ[2] - minXYZ[2]; }
  const char* Name() const { return name; }
  void SetName(const char* text);

  // Arrays of a group: the object's own in memory, else object start plus stored offset.
  // Objects from files are checked by ValidatePolyObject before anyone calls these.
  PolyIndex* GetPolys(int group);
  FileVertex* GetPoints(int group);
  BYTE* GetExtendedInfo(int group);
  const PolyIndex* GetPolys(int group) const { return const_cast<tagPolyObject*>(this)->GetPolys(group); }
  const FileVertex* GetPoints(int group) const { return const_cast<tagPolyObject*>(this)->GetPoints(group); }

  // Fills group min(index, groups - 1) and allocates its arrays; extended is copied.
  void CreateGroup(int index, int triangles, int points, int texture, const void* extended, DWORD length);
  // Scale, then rotate about y by minus the angle, then translate, every point.
  void Transform(float x, float y, float z, float angle, float scale);
  // Writes the object at the file's position with offsets relative to it; a point array
  // that a group shares with the previous one is written once. Returns bytes written.
  ULONGLONG Write(CFile& file);

  bool OwnsArrays() const { return reserved32 == kOwnsArrays; }

  static constexpr DWORD kOwnsArrays = 0x4F574E53;  // objects made in memory
};
static_assert(sizeof(tagPolyObject) == 61);

// A zero-filled object with room for n groups; free with DestroyPolyObject.
tagPolyObject* CreateEmptyPolyObject(int groups);
void DestroyPolyObject(tagPolyObject* object);

// A poly object from a block read from a file: its groups, offsets, counts and triangle
// indices lie within the block; the in-memory group bytes are zero. Safe to use after true.
bool ValidatePolyObject(const void* block, size_t size);

// A terrain patch (310 bytes). Only the named fields are interpreted.
struct tagPatch {
  tagDescriptor data;  // 0: the patch's data block
  BYTE bytes19[291];

  // Patch fields read by position: integers at little-endian offsets.
  WORD U16(size_t offset) const;
  void SetU16(size_t offset, WORD v);
  DWORD U32(size_t offset) const;
  void SetU32(size_t offset, DWORD v);
  LONG I32(size_t offset) const { return LONG(U32(offset)); }

  int GetNumPoints() const;
  int Num3DTrees() const { return U16(47); }
  void SetNum3DTrees(int n) { SetU16(47, WORD(n)); }
  void MakeInView() { bytes19[149 - 19] |= 1; }
  bool IsInView() const { return (bytes19[149 - 19] & 1) != 0; }
};
static_assert(sizeof(tagPatch) == 310);

// Hole and position information of a course (114 bytes).
struct CourseInfoHeader2 {
  BYTE bytes0[12];
  SHORT numList1;
  SHORT numList2;
  SHORT numHoles;
  DWORD holeOffsets[22];
  DWORD list1Offset;
  DWORD list2Offset;

  static constexpr int kMaxHoles = 22;
  static constexpr size_t kEntrySize = 30;
  static constexpr size_t kHoleRecordSize = 36;
};
static_assert(sizeof(CourseInfoHeader2) == 114);

// The full and compact surface structures.
struct tagSurfaceStructure {
  float x1, y1, z1;
  DWORD word;
  float angle;
  BYTE value;
  BYTE reserved[3];
  BYTE reserved2[4];
  float x2, y2, z2;
  float x3, y3, z3;
};
static_assert(sizeof(tagSurfaceStructure) == 52);

struct tagSurfaceStructureCompressed {
  SHORT x1, y1, z1;
  DWORD word;
  BYTE angle;
  BYTE value;
  SHORT x2, y2, z2;
  SHORT x3, y3, z3;
};
static_assert(sizeof(tagSurfaceStructureCompressed) == 24);

struct TerrainVertexCompressed {
  BYTE xHigh;
  WORD xLow;
  BYTE yHigh;
  WORD yLow;
  BYTE zHigh;
  WORD zLow;
  BYTE red, green, blue;
  float u;
  float v;

  // The process-wide decoding parameters; the texture-coordinate scale is always 1.
  static void SetScales(float heightScale, float groundScale, float uvScale, const float origin[3]);
  static void ComputeAndSetScales(const float minimum[3], const float maximum[3], float uvRange,
                                  float& heightScale, float& groundScale, float& uvScale);
  static void Encode(const TerrainVertex& in, TerrainVertexCompressed& out);
  static void Decode(const TerrainVertexCompressed& in, TerrainVertex& out);
};
static_assert(sizeof(TerrainVertexCompressed) == 20);

#pragma pack(pop)

// Structure angles are stored in steps of this many radians.
constexpr float kStructureAngleStep = 1.2566371f;

void DecodeSurfaceStructure(const tagSurfaceStructureCompressed& in, const LONG origin[3], tagSurfaceStructure& out);

// A cursor over a vertex array that is full (32 bytes) or compressed (20 bytes).
class TerrainVertexHelper {
 public:
  TerrainVertexHelper(void* data, bool compressed) : m_data(static_cast<BYTE*>(data)), m_compressed(compressed) {}
  size_t SizeOf() const { return m_compressed ? SizeOfCompressed() : sizeof(TerrainVertex); }
  static size_t SizeOfCompressed() { return sizeof(TerrainVertexCompressed); }
  TerrainVertexHelper& operator++() {
    m_data += SizeOf();
    return *this;
  }
  TerrainVertexHelper& operator+=(int n) {
    m_data += ptrdiff_t(SizeOf()) * n;
    return *this;
  }
  TerrainVertex GetTerrainVertex(int n = 0) const;
  DWORD GetDiffuse() const;
  void SetDiffuse(DWORD colour);
  void GetUV(float& u, float& v) const;
  void SetUV(float u, float v);
  static TerrainVertexCompressed GetTerrainVertexCompressed(const TerrainVertex& v);

 private:
  BYTE* m_data;
  bool m_compressed;
};

class SurfaceStructureHelper {
 public:
  SurfaceStructureHelper(void* data, bool compressed, const LONG origin[3])
      : m_data(static_cast<BYTE*>(data)), m_compressed(compressed), m_origin{origin[0], origin[1], origin[2]} {}
  size_t SizeOf() const { return m_compressed ? SizeOfCompressed() : sizeof(tagSurfaceStructure); }
  static size_t SizeOfCompressed() { return sizeof(tagSurfaceStructureCompressed); }
  SurfaceStructureHelper& operator++() {
    m_data += SizeOf();
    return *this;
  }
  SurfaceStructureHelper& operator+=(int n) {
    m_data += ptrdiff_t(SizeOf()) * n;
    return *this;
  }
  tagSurfaceStructure GetSurfaceStructure(int n = 0) const;

 private:
  BYTE* m_data;
  bool m_compressed;
  LONG m_origin[3];
};
