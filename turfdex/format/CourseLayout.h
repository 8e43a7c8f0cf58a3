// The layouts of a compiled course that the container leaves open: the fields of a terrain
// patch record and its data block (the patch's terrain object, its tree and structure
// records), the hole records and lists of the position information, and the light record.
// The course writer (turfdex/writer/CourseWriter.h) writes them and the readers here check
// them: every count and offset is checked against the block it lies in before it is
// followed, so a damaged or hostile file yields an error, never a wild read.
// turfdex/README.md describes them byte by byte.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dx/D3DTypes.h"
#include "turfdex/format/ContainerView.h"
#include "turfdex/galleries/Gallery.h"

namespace course_layout {

// ---- the terrain patch record (tagPatch), by byte offset ----
constexpr size_t kPatchOriginX = 19;      // i32: x of the grid cell's corner
constexpr size_t kPatchOriginZ = 23;      // i32: z of the grid cell's corner
constexpr size_t kPatchColumn = 27;       // u16
constexpr size_t kPatchRow = 29;          // u16
constexpr size_t kPatchLowestY = 31;      // f32: of the terrain's points
constexpr size_t kPatchHighestY = 35;     // f32
constexpr size_t kPatchFlags = 39;        // u32: kPatch... bits
constexpr size_t kPatchTriangles = 43;    // u32: of the terrain object
constexpr size_t kPatchTrees = 47;        // u16: tree records (tagPatch::Num3DTrees)
constexpr size_t kPatchStructures = 49;   // u16: structure records
constexpr size_t kPatchPoints = 51;       // u16: points of the terrain object
constexpr size_t kPatchReflected = 59;    // u16: records marked as reflected
constexpr size_t kPatchGroups = 61;       // u16: groups of the terrain object
constexpr size_t kPatchOriginY = 77;      // i32: floor of the lowest y
constexpr size_t kPatchMarker = 97;       // u32: kPatchMarkerValue
constexpr size_t kPatchTerrain = 101;     // u32: offset of the terrain object in the block
constexpr size_t kPatchTreeRecords = 113;       // u32: offset of the tree records
constexpr size_t kPatchStructureRecords = 117;  // u32: offset of the structure records

constexpr DWORD kPatchMarkerValue = 1056;
constexpr DWORD kPatchHoldsWater = 0x1;       // a group wears a water texture
constexpr DWORD kPatchLit = 0x2;              // shaded by the lighting pass
constexpr DWORD kPatchReflectionsMarked = 0x4;
constexpr DWORD kPatchObjectsLit = 0x8;

// A patch holds at most this many terrain points: its record counts them in 16 bits and its
// triangles index them in 16 bits.
constexpr DWORD kMaxPatchPoints = 0xFFFF;

#pragma pack(push, 1)

// The head of a patch's data block.
struct PatchBlockHead {
  DWORD magic;  // kPatchBlockMagic
  DWORD size;   // of the whole block
};
constexpr DWORD kPatchBlockMagic = 0x3150564C;  // "LVP1"

constexpr WORD kRecordReflected = 0x1;
constexpr WORD kRecordLit = 0x2;
constexpr WORD kRecordPlacedFlag = 0x100;  // structures: the placed object's flag

// A tree standing in a patch: one of the course's 3D objects, placed.
struct TreeRecord {
  WORD object;  // index into the course's object tables
  WORD flags;
  float x, y, z;  // its foot
  float height;   // inches
  float angle;    // radians; the model turns by minus the angle (as tagPolyObject::Transform)
  DWORD colour;   // 0xFFFFFFFF, or the light at its foot once objects are lit
  DWORD reserved;
};
static_assert(sizeof(TreeRecord) == 32);

// A structure standing in a patch: one of the course's structures, placed.
struct StructureRecord {
  WORD structure;  // index into the course's structure table
  WORD flags;
  float x, y, z;
  float scale;
  float angle;   // radians; the model turns by the angle (as the renderer's rotation)
  float height;  // the model's height times the scale, inches
  DWORD colour;
  DWORD reserved;
};
static_assert(sizeof(StructureRecord) == 36);

// A point of the position information.
struct StoredPoint {
  float x, y, z;
};
static_assert(sizeof(StoredPoint) == 12);

// A hole record (36 bytes; CourseInfoHeader2::kHoleRecordSize). Offsets count from the start
// of the position information; the gallery count is stored negated.
struct HoleRecord {
  WORD teeMask;  // bit k: tee k was handed over
  SHORT par;
  SHORT handicap;
  SHORT numTees;
  SHORT numPivots;
  SHORT numPins;
  SHORT numOutOfBounds;
  SHORT negatedGalleries;
  DWORD teesOffset;  // five StoredPoint, tee 0 (forward) .. 4 (tournament)
  DWORD pivotsOffset;
  DWORD pinsOffset;
  DWORD outOfBoundsOffset;  // OutOfBoundsLine records
  DWORD galleriesOffset;    // PositionEntry records of kind kEntryGallery
};
static_assert(sizeof(HoleRecord) == 36);

struct OutOfBoundsLine {
  WORD line;  // the line's number as handed over
  WORD numPoints;
  DWORD pointsOffset;
};
static_assert(sizeof(OutOfBoundsLine) == 8);

enum EntryKind : WORD { kEntryGallery = 1, kEntryHazard = 2, kEntrySound = 3 };

// A 30-byte entry (CourseInfoHeader2::kEntrySize) of the position information: what it is and
// where its records lie.
struct PositionEntry {
  WORD kind;
  WORD index;  // gallery section, hazard or sound number, as handed over
  WORD item;   // sounds: the course sound
  WORD flags;  // sounds: kSoundLoops
  WORD count;  // records at the offset
  DWORD offset;
  BYTE reserved[16];
};
static_assert(sizeof(PositionEntry) == 30);
constexpr WORD kSoundLoops = 0x1;

// The record of a sound entry.
struct SoundPlacement {
  float x, y, z;
  float radius;
  float frequency;
};
static_assert(sizeof(SoundPlacement) == 20);

// The course-wide values in the first bytes of the position information.
struct CourseValues {
  float par;
  float velocity;
  DWORD reserved;
};
static_assert(sizeof(CourseValues) == 12);

// The light record: generic data item 0 of a compiled course. It also keeps the edge of the
// patch grid, which bounds how far the lighting pass looks for neighbours.
struct LightsHead {
  DWORD magic;  // kLightsMagic
  DWORD count;
  DWORD patchEdge;  // inches
};
constexpr DWORD kLightsMagic = 0x3154474C;  // "LGT1"
constexpr DWORD kMaxLights = 16;

enum LightKind : DWORD { kLightDirectional = 0, kLightAmbient = 1 };

struct StoredLight {
  DWORD kind;
  float x, y, z;  // directional: the direction the light travels
  float red, green, blue;
  DWORD reserved;
};
static_assert(sizeof(StoredLight) == 32);

#pragma pack(pop)

// Holes of the position information: 0-17 the holes, 18 the driving range, 19 the chipping
// green, 20 the putting green.
constexpr int kNumHoles = 21;
constexpr int kNumTees = 5;

// ---- checked readers ----

// A patch's data block as its record describes it. The pointers lie inside the block; the
// records are packed and may be unaligned (copy them out, or read through the packed type).
struct PatchView {
  const tagPatch* record = nullptr;
  tagPolyObject* terrain = nullptr;  // null when the patch holds no terrain
  const TreeRecord* trees = nullptr;
  int numTrees = 0;
  const StructureRecord* structures = nullptr;
  int numStructures = 0;
};

// Checks a patch's data block against its record and fills the view. The counts of courses'
// objects, structures and textures bound the records' indices and the groups' textures.
bool ReadPatch(const tagPatch& record, BYTE* block, DWORD size, int numObjects, int numStructures,
               int numTextures, PatchView* view, std::string* why);

struct HoleData {
  WORD teeMask = 0;
  SHORT par = 0;
  SHORT handicap = 0;
  std::array<D3DVECTOR, kNumTees> tees{};
  std::vector<D3DVECTOR> pivots;
  std::vector<D3DVECTOR> pins;
  struct Line {
    int line = 0;
    std::vector<D3DVECTOR> points;
  };
  std::vector<Line> outOfBounds;
  std::vector<Turfdex::GallerySection> galleries;
};

struct HazardData {
  int index = 0;
  std::vector<D3DVECTOR> points;
};

struct SoundData {
  int index = 0;
  int sound = 0;  // the course sound
  bool loops = false;
  D3DVECTOR position{};
  float radius = 0;
  float frequency = 0;
};

// Everything the position information holds: hole h at holes[h].
struct Positions {
  CourseValues values{};
  std::vector<HoleData> holes;
  std::vector<HazardData> hazards;
  std::vector<SoundData> sounds;

  bool Empty() const { return holes.empty() && hazards.empty() && sounds.empty(); }
};

// The position information of a course, checked; false, with the reason, when any of its
// records does not lie inside the header block. A course without one gives an empty record.
bool ReadPositions(const HeaderView& view, int numSounds, Positions* out, std::string* why);

// The hole's record of the position information; false, with the reason, when the course has
// none or it does not lie inside the header block.
bool ReadHole(const HeaderView& view, int hole, HoleData* out, std::string* why);
bool ReadHazards(const HeaderView& view, std::vector<HazardData>* out, std::string* why);
bool ReadSounds(const HeaderView& view, int numSounds, std::vector<SoundData>* out, std::string* why);
bool ReadCourseValues(const HeaderView& view, CourseValues* out);

// The light record (and the patch edge it keeps); false when the block is not one.
bool ReadLights(const BYTE* block, DWORD size, std::vector<StoredLight>* out, DWORD* patchEdge, std::string* why);

// Float fields of a patch record (tagPatch reads the integer ones).
float PatchFloat(const tagPatch& p, size_t at);
void SetPatchFloat(tagPatch& p, size_t at, float v);

}  // namespace course_layout
