/*
 * Gathers a course's terrain, objects, structures, sounds and hole data in memory and writes them
 * out as one compiled file. The constructor stores an error when the frame cannot be used, and the
 * calls that add to the course, as well as Write, then return it. Library items get numbers in the
 * course's own tables, and the grid's cells refer to textures and models by those numbers. Write
 * passes the gathered state through Build into a LibraryWriter, which makes the file. Lighting is
 * a separate step on a finished file, so it comes after Write. The default lights are the one
 * thing compilers share, and a lock guards them.
 */
#include "compiler/CourseCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/utils/CGUIDUtils.h"
#include "compiler/CourseLighting.h"
#include "compiler/internal/LibrarySet.h"
#include "compiler/internal/PatchGrid.h"
#include "platform/win32/Path.h"
#include "turfdex/writer/CourseWriter.h"
#include "turfdex/writer/LibraryWriter.h"

using namespace course_layout;

namespace {

// Farther than any course reaches; keeps every coordinate inside what the file's integer
// origins and the patch grid can hold.
constexpr float kMaxCoordinate = 1.0e7f;
constexpr int kMaxPar = 10;
constexpr int kMaxHandicap = 18;
// Course numbers therefore run from 0 to 32766 and fit the WORD fields of the tree and structure
// records. The same limit bounds hazard numbers and the count of placed sounds.
constexpr int kMaxTableItems = 0x7FFF;  // header counts are 16-bit signed

// The limit is inclusive and applies to sizes, angles and texture coordinates as well as
// positions. NaN and infinity fail here, so later comparisons such as height > 0 need not consider
// them.
bool Number(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
bool Point(const CVector3& p) { return Number(p.x) && Number(p.y) && Number(p.z); }

// The lights of the courses compiled from now on (AddDefaultLights).
std::mutex g_lightsLock;
// Shared by the whole process and empty until AddDefaultLights fills it. Build reads it when a
// course is written, so what counts is its content at that moment, not when the compiler was
// constructed.
std::vector<StoredLight> g_lights;

bool IsNullGuid(const GUID& g) {
  static const GUID kNull{};
  return CGUIDUtils::IsEqualGuid(g, kNull);
}

// A list entry by index: an index equal to the size appends, a lower one replaces.
int PlaceInList(std::vector<D3DVECTOR>& list, int index, const CVector3& point) {
  // With three points in the list, index 1 replaces, index 3 appends and index 4 is refused
  // because it would leave a gap. The list is untouched when the index or the point is refused.
  if (index < 0 || index > int(list.size()) || index >= CourseCompiler::kMaxListEntries) {
    return kCompileBadIndex;
  }
  if (!Point(point)) {
    return kCompileNotFinite;
  }
  if (index == int(list.size())) {
    list.push_back(point);
  } else {
    list[size_t(index)] = point;
  }
  return kCompileOk;
}

// Looks at all of Rows, not just the first NumRows, so unused rows must hold finite numbers too.
// It does not rely on NumRows, whose range AddGallerySection checks only afterwards.
bool SectionIsNumbers(const Turfdex::GallerySection& s) {
  const float values[] = {s.StartPtX,      s.StartPtZ,     s.EndPtX,         s.EndPtZ,        s.LookDirection,
                          s.StartPtWeight, s.EndPtWeight,  s.FrontElevation, s.RearElevation, s.BenchWidth,
                          s.BenchSpacing};
  for (float v : values) {
    if (!Number(v)) return false;
  }
  for (const Turfdex::GalleryRow& r : s.Rows) {
    if (!Number(r.Density) || !Number(r.Spacing)) return false;
  }
  return true;
}

}  // namespace

// Returns string literals, so the caller frees nothing. Some texts spell out limits, such as the
// 10,000,000 of kMaxCoordinate, and have to be changed together with them.
const char* DescribeCompileResult(int result) {
  switch (result) {
    case kCompileOk: return "accepted";
    case kCompileBadArgument: return "an argument is missing or out of its range";
    case kCompileNotFinite: return "a coordinate or value is not a number within +-10,000,000";
    case kCompileBadHole: return "there is no such hole (0-20)";
    case kCompileBadTee: return "there is no such tee (0-4)";
    case kCompileBadIndex: return "the index leaves a gap or lies past its list";
    case kCompileTooMuchDetail: return "a patch would hold more than 65535 terrain points";
    case kCompileTooManyLibraries: return "the course would use more than 32 libraries";
    case kCompileUnknownLibrary: return "the library is not registered or cannot be opened";
    case kCompileUnknownItem: return "the library has no such item";
    case kCompileTooMany: return "the list is full";
    case kCompileBadCourse: return "the course frame or patch edge cannot be used";
    case kCompileWriteFailed: return "the file could not be written";
    case kCompileBadFile: return "the file is not a whole compiled course";
    default: return "unknown result";
  }
}

// A library item the course uses, numbered in the course's own table of its kind.
struct ItemRef {
  // Not owned: the entry belongs to the LibrarySet. Items are matched by this address, so an entry
  // has to stay where it is while the tables are in use.
  LibrarySet::Entry* library;
  int item;
};

// An item's position is its course number. Items are only ever appended, so numbers already stored
// in patches and sounds stay valid. Item 5 of library A gets 0, item 5 of library B gets 1, and
// adding the first again returns 0.
class ItemTable {
 public:
  // The course's number for the item, or -1 when it has none yet.
  int Find(const LibrarySet::Entry* library, int item) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].library == library && m_items[i].item == item) return int(i);
    }
    return -1;
  }
  // Add does not check this itself. Callers ask first, and only for an item that Find does not
  // know, since a full table can still serve the items it already has.
  bool Full() const { return m_items.size() >= size_t(kMaxTableItems); }
  int Add(LibrarySet::Entry* library, int item) {
    const int found = Find(library, item);
    if (found >= 0) return found;
    m_items.push_back(ItemRef{library, item});
    return int(m_items.size()) - 1;
  }
  const std::vector<ItemRef>& Items() const { return m_items; }

 private:
  std::vector<ItemRef> m_items;
};

// Everything one compiler has gathered. Build only reads it, so writing a course does not use it
// up.
struct CourseCompiler::State {
  int error = kCompileOk;
  GUID guid{};
  std::string name;
  // The counts given to the constructor are kept only to be handed back; the terrain calls do not
  // compare their own counts with them.
  DWORD facesTold = 0;
  WORD verticesTold = 0;
  PatchGrid grid;
  LibrarySet libraries;
  ItemTable textures, objects, structures, sounds;
  // Null means that the course has no panorama. Otherwise Build writes one record for each
  // panorama block of this library.
  LibrarySet::Entry* panorama = nullptr;
  Positions positions;
  // Lets the first point set both corners. Without it the zeros below would count as a point, and
  // a course lying wholly between 500 and 900 would get a minimum of 0.
  bool haveExtents = false;
  float minimum[3] = {0, 0, 0};
  float maximum[3] = {0, 0, 0};

  // After (5, 2, 9) both corners are that point; adding (3, 4, 9) then gives a minimum of (3, 2,
  // 9) and a maximum of (5, 4, 9).
  void Extend(float x, float y, float z) {
    const float p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
      minimum[i] = haveExtents ? std::min(minimum[i], p[i]) : p[i];
      maximum[i] = haveExtents ? std::max(maximum[i], p[i]) : p[i];
    }
    haveExtents = true;
  }
  // Does not check the number: HoleCall must have accepted it first.
  HoleData& Hole(int hole) { return positions.holes[size_t(hole)]; }
  // Whether a call about the hole can go ahead.
  int HoleCall(int hole) const {
    if (error != kCompileOk) return error;
    return hole < 0 || hole >= kNumHoles ? kCompileBadHole : kCompileOk;
  }
  int Library(const GUID& guid, LibrarySet::Entry** entry) { return libraries.Find(guid, entry); }
  void Build(LibraryWriter& writer) const;
};

// A constructor has no result to return, so a bad frame is kept in the state's error and reported
// by the calls that follow. The two counts are stored unchecked.
CourseCompiler::CourseCompiler(const GUID& course, float xMin, float zMin, float xMax, float zMax, DWORD faceCount,
                               WORD vertexCount, const char* name, int patchEdge)
    : m_state(std::make_unique<State>()) {
  State& s = *m_state;
  s.guid = course;
  // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
  // one.
  s.name = name != nullptr ? name : "";
  s.facesTold = faceCount;
  s.verticesTold = vertexCount;
  // Holes exist from the start, so the hole calls can index them without creating any, and holes
  // nobody describes are still handed to the writer.
  s.positions.holes.resize(kNumHoles);
  const bool frame = Number(xMin) && Number(zMin) && Number(xMax) && Number(zMax);
  // The grid is not initialised with values that are not numbers, because the test stops at the
  // first failure.
  if (!frame || !s.grid.Init(xMin, zMin, xMax, zMax, patchEdge)) {
    s.error = kCompileBadCourse;
  }
}

CourseCompiler::~CourseCompiler() = default;

int CourseCompiler::AddDefaultLights() {
  std::lock_guard<std::mutex> lock(g_lightsLock);
  // Replaces the list instead of adding to it, so repeated calls do not pile up lights.
  g_lights = DefaultLights();
  return kCompileOk;
}

// Adds one batch of triangles that share a texture. Arguments, indices and library are checked
// first, then the grid takes the triangles, and only after that are the library, the texture table
// and the extents updated.
int CourseCompiler::AddTerrainPolys(WORD texture, const GUID* library, WORD vertexCount,
                                    const TerrainVertex* vertices, DWORD faceCount, const WORD* faces, bool /*flag*/) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  // A null array is accepted when its count is zero.
  if (library == nullptr || (vertexCount > 0 && vertices == nullptr) || (faceCount > 0 && faces == nullptr)) {
    return kCompileBadArgument;
  }
  for (WORD i = 0; i < vertexCount; ++i) {
    const TerrainVertex& v = vertices[i];
    if (!Number(v.x) || !Number(v.y) || !Number(v.z) || !Number(v.tu) || !Number(v.tv) || !Number(v.tu2) ||
        !Number(v.tv2)) {
      return kCompileNotFinite;
    }
  }
  // More triangles than any triangulation of the vertices has: not a terrain's faces.
  if (faceCount > 2ull * vertexCount) return kCompileBadArgument;
  // The check above holds faceCount to at most 2 * 65535 = 131070, so there can be 393210 corners,
  // far more than a WORD counter could reach.
  for (ULONGLONG i = 0; i < faceCount * 3ull; ++i) {
    // Both the grid and the used list below index by these values, so one bad corner refuses the
    // batch before either sees it.
    if (faces[i] >= vertexCount) return kCompileBadIndex;
  }
  LibrarySet::Entry* entry = nullptr;
  if (const int found = s.Library(*library, &entry); found != kCompileOk) return found;
  if (texture >= entry->library.GetTextureCount()) return kCompileUnknownItem;
  // The grid needs the texture's number before it is known whether it will accept the triangles. A
  // new texture is therefore given the table's present size, the number Add returns below, and is
  // entered only once the grid has accepted them. With 4 textures in the table, a new one is 4.
  int id = s.textures.Find(entry, texture);
  if (id < 0 && s.textures.Full()) return kCompileTooMany;
  if (id < 0) id = int(s.textures.Items().size());
  if (const int added = s.grid.AddTerrain(id, vertices, vertexCount, faces, faceCount); added != kCompileOk) {
    return added;
  }
  // Build writes references only for used libraries, so one that was merely looked up for a
  // refused batch is not marked here.
  s.libraries.Use(entry);
  s.textures.Add(entry, texture);
  // Extents count the points the triangles use; a vertex of no triangle is not drawn.
  std::vector<bool> used(vertexCount, false);
  for (ULONGLONG i = 0; i < faceCount * 3ull; ++i) used[faces[i]] = true;
  for (WORD i = 0; i < vertexCount; ++i) {
    if (used[i]) s.Extend(vertices[i].x, vertices[i].y, vertices[i].z);
  }
  return kCompileOk;
}

// Places one object in the grid cell under its x and z. The checks that can refuse it come before
// the first change to the tables or the grid.
int CourseCompiler::Add3DObject(int item, const GUID& library, float x, float y, float z, float height, float angle) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (!Number(x) || !Number(y) || !Number(z) || !Number(height) || !Number(angle)) return kCompileNotFinite;
  if (!(height > 0.0f)) return kCompileBadArgument;
  LibrarySet::Entry* entry = nullptr;
  if (const int found = s.Library(library, &entry); found != kCompileOk) return found;
  if (item < 0 || item >= entry->library.GetObjectCount() || entry->library.GetLargeObject(item) == nullptr) {
    return kCompileUnknownItem;
  }
  // An item already in the table can be placed again even when the table is full.
  if (s.objects.Find(entry, item) < 0 && s.objects.Full()) return kCompileTooMany;
  const int number = s.grid.CellOf(x, z);
  // Find only looks, while At below supplies the cell to fill. Using At for this check could leave
  // an empty cell behind a refused call, and Build writes a patch for each cell.
  const PatchGrid::Cell* existing = s.grid.Find(number);
  if (existing != nullptr && existing->trees.size() >= kMaxPatchPoints) return kCompileTooMany;
  s.libraries.Use(entry);
  const int object = s.objects.Add(entry, item);
  s.grid.At(number).trees.push_back(TreeRecord{WORD(object), 0, x, y, z, height, angle, 0xFFFFFFFFu, 0});
  s.Extend(x, y, z);
  // The top counts as well as the foot: an object at y 10 with height 25 stretches the extents
  // from 10 to 35.
  s.Extend(x, y + height, z);
  return kCompileOk;
}

// Works like Add3DObject, but takes a scale instead of a height and derives the height from the
// library's model.
int CourseCompiler::AddStructure(int item, const GUID& library, float x, float y, float z, float scale, float angle,
                                 bool flag) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (!Number(x) || !Number(y) || !Number(z) || !Number(scale) || !Number(angle)) return kCompileNotFinite;
  if (!(scale > 0.0f)) return kCompileBadArgument;
  LibrarySet::Entry* entry = nullptr;
  if (const int found = s.Library(library, &entry); found != kCompileOk) return found;
  // The index is tested before the library is asked, so one out of range gives the same null as an
  // item without a model.
  const tagPolyObject* model =
      item >= 0 && item < entry->library.GetStructInfoCount() ? entry->library.GetSurfStruct(item) : nullptr;
  if (model == nullptr) return kCompileUnknownItem;
  if (s.structures.Find(entry, item) < 0 && s.structures.Full()) return kCompileTooMany;
  const int number = s.grid.CellOf(x, z);
  const PatchGrid::Cell* existing = s.grid.Find(number);
  if (existing != nullptr && existing->structures.size() >= kMaxPatchPoints) return kCompileTooMany;
  s.libraries.Use(entry);
  const int structure = s.structures.Add(entry, item);
  // A model 40 high at scale 1.5 is recorded as 60 high, and its extents reach 60 above y.
  const float height = model->Height() * scale;
  s.grid.At(number).structures.push_back(StructureRecord{WORD(structure), WORD(flag ? kRecordPlacedFlag : 0), x, y, z, scale,
                                            angle, height, 0xFFFFFFFFu, 0});
  s.Extend(x, y, z);
  s.Extend(x, y + height, z);
  return kCompileOk;
}

// A course has one panorama at most: a later call replaces the earlier choice, and the null GUID
// removes it. A library without panorama blocks is refused and the earlier choice stays.
int CourseCompiler::AddPanorama(const GUID& library, bool /*flag*/) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (IsNullGuid(library)) {
    s.panorama = nullptr;
    return kCompileOk;
  }
  LibrarySet::Entry* entry = nullptr;
  if (const int found = s.Library(library, &entry); found != kCompileOk) return found;
  if (entry->library.GetPanBlockCount() <= 0) return kCompileUnknownItem;
  s.libraries.Use(entry);
  s.panorama = entry;
  return kCompileOk;
}

int CourseCompiler::AddCourseParAndVelocity(float par, float velocity) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (!Number(par) || !Number(velocity)) return kCompileNotFinite;
  s.positions.values.par = par;
  s.positions.values.velocity = velocity;
  return kCompileOk;
}

int CourseCompiler::AddHolePar(int hole, int par) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  if (par < 0 || par > kMaxPar) return kCompileBadArgument;
  s.Hole(hole).par = SHORT(par);
  return kCompileOk;
}

int CourseCompiler::AddHoleHandicap(int hole, int rank) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  if (rank < 0 || rank > kMaxHandicap) return kCompileBadArgument;
  s.Hole(hole).handicap = SHORT(rank);
  return kCompileOk;
}

int CourseCompiler::AddHoleTee(int hole, int tee, const CVector3& point) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  if (tee < 0 || tee >= kNumTees) return kCompileBadTee;
  if (!Point(point)) return kCompileNotFinite;
  HoleData& h = s.Hole(hole);
  h.tees[size_t(tee)] = point;
  // One bit per tee tells which were set: tees 0 and 3 give 1 + 8 = 9. Setting a tee again
  // replaces its point and leaves the mask as it was.
  h.teeMask = WORD(h.teeMask | (1u << tee));
  return kCompileOk;
}

int CourseCompiler::AddHolePivot(int hole, int index, const CVector3& point) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  return PlaceInList(s.Hole(hole).pivots, index, point);
}

int CourseCompiler::AddHolePin(int hole, int index, const CVector3& point) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  return PlaceInList(s.Hole(hole).pins, index, point);
}

int CourseCompiler::AddHoleOB(int hole, int line, int index, const CVector3& point) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  if (line < 0 || line >= kMaxOutOfBoundsLines) return kCompileBadIndex;
  // Lines are kept in the order of their numbers; an empty line is never handed over.
  std::vector<HoleData::Line>& lines = s.Hole(hole).outOfBounds;
  auto at = std::lower_bound(lines.begin(), lines.end(), line,
                             [](const HoleData::Line& l, int number) { return l.line < number; });
  if (at == lines.end() || at->line != line) {
    // A new line can only begin with point 0. Index and point are checked before the insertion,
    // because PlaceInList would refuse them only after an empty line had been added.
    if (index != 0) return kCompileBadIndex;
    if (!Point(point)) return kCompileNotFinite;
    at = lines.insert(at, HoleData::Line{line, {}});
  }
  return PlaceInList(at->points, index, point);
}

// Sets how many sections the hole has and resets them all, so it must come before
// AddGallerySection, and calling it again discards the sections already filled in.
int CourseCompiler::AddGallery(int hole, int sections) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  if (sections < 0 || sections > Turfdex::GalleryInfo::kMaxSections) return kCompileBadArgument;
  s.Hole(hole).galleries.assign(size_t(sections), Turfdex::GallerySection());
  return kCompileOk;
}

int CourseCompiler::AddGallerySection(int hole, int index, const Turfdex::GallerySection& section) {
  State& s = *m_state;
  if (const int ready = s.HoleCall(hole); ready != kCompileOk) return ready;
  std::vector<Turfdex::GallerySection>& galleries = s.Hole(hole).galleries;
  if (index < 0 || index >= int(galleries.size())) return kCompileBadIndex;
  if (!SectionIsNumbers(section)) return kCompileNotFinite;
  if (section.NumRows < 0 || section.NumRows > Turfdex::GallerySection::kMaxRows || section.NumBenches < 0) {
    return kCompileBadArgument;
  }
  galleries[size_t(index)] = section;
  return kCompileOk;
}

// Hazards are kept sorted by number like the out-of-bounds lines, and their numbers may have gaps.
// A new hazard begins with point 0, checked before the insertion so that a refused call leaves no
// empty hazard.
int CourseCompiler::AddCourseHazardPosition(int hazard, int index, const CVector3& point) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (hazard < 0 || hazard >= kMaxTableItems) return kCompileBadIndex;
  std::vector<HazardData>& hazards = s.positions.hazards;
  auto at = std::lower_bound(hazards.begin(), hazards.end(), hazard,
                             [](const HazardData& h, int number) { return h.index < number; });
  if (at == hazards.end() || at->index != hazard) {
    if (index != 0) return kCompileBadIndex;
    if (!Point(point)) return kCompileNotFinite;
    at = hazards.insert(at, HazardData{hazard, {}});
  }
  return PlaceInList(at->points, index, point);
}

int CourseCompiler::AddCourseSoundPosition(const GUID& library, int sound, const CVector3& position, float radius,
                                           float frequency, bool loop) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (!Point(position) || !Number(radius) || !Number(frequency)) return kCompileNotFinite;
  if (radius < 0.0f || frequency < 0.0f) return kCompileBadArgument;
  // This limits the placements; the check on the table below limits the different sounds. Ten
  // placements of one sound take ten places here but a single table entry.
  if (s.positions.sounds.size() >= size_t(kMaxTableItems)) return kCompileTooMany;
  LibrarySet::Entry* entry = nullptr;
  if (const int found = s.Library(library, &entry); found != kCompileOk) return found;
  if (sound < 0 || sound >= entry->library.GetSoundInfoCount()) return kCompileUnknownItem;
  if (s.sounds.Find(entry, sound) < 0 && s.sounds.Full()) return kCompileTooMany;
  s.libraries.Use(entry);
  SoundData placed;
  // Taken before the push below, so it equals the sound's position in the list.
  placed.index = int(s.positions.sounds.size());
  placed.sound = s.sounds.Add(entry, sound);
  placed.loops = loop;
  placed.position = position;
  placed.radius = radius;
  placed.frequency = frequency;
  s.positions.sounds.push_back(placed);
  return kCompileOk;
}

// Turns the state into writer records. Textures, objects, structures and sounds are added in table
// order, because the patches and placed sounds refer to them by their place in those tables.
void CourseCompiler::State::Build(LibraryWriter& w) const {
  w.SetName(name);
  w.SetGuid(guid);
  w.SetVersion(5);
  w.SetLayvaneFlag(true);
  w.SetExtents(minimum, maximum);
  for (const LibrarySet::Entry* e : libraries.Used()) {
    w.AddLibraryReference(e->guid, e->name);
  }
  auto ref = [](const ItemRef& r) { return LibraryRef{r.library->courseIndex, DWORD(r.item)}; };

  // Holds one entry per course texture in table order, so that the patch loop below can look up a
  // group's texture number directly.
  std::vector<bool> water;
  for (const ItemRef& t : textures.Items()) {
    LibraryC& library = t.library->library;
    TextureItem item;
    item.ref = ref(t);
    item.name = library.GetTextureName(t.item);
    // The course keeps a copy of each texture's terrain info, so that it tells its ground
    // kinds (and what is water) without its libraries.
    if (const tagTerrainInfoSection* section = library.GetFullTextureInfo(t.item)) {
      item.renderProps = section->renderProps;
      for (int r = 0; r < library.GetNumSubTerrains(t.item); ++r) {
        if (const tagTerrainInfo* record = library.GetTerrainInfo(t.item, r)) item.terrainInfo.push_back(*record);
      }
    }
    // Read before the item is moved into the writer, after which its fields can no longer be
    // relied on.
    water.push_back((item.renderProps & tagTerrainInfoSection::kWaterBit) != 0);
    w.AddTexture(std::move(item));
  }
  // A terrain kind's texture is the course texture that its library gives that kind.
  for (int type = 0; type < kNumTextureTypes; ++type) {
    for (size_t t = 0; t < textures.Items().size(); ++t) {
      const ItemRef& r = textures.Items()[t];
      // The first match wins: if textures 2 and 5 both qualify for a kind, it gets 2. A kind that
      // no course texture matches is not set.
      if (r.library->library.GetTextureIdByType(type) == r.item) {
        w.SetTextureType(type, int(t));
        break;
      }
    }
  }
  for (const ItemRef& o : objects.Items()) {
    ObjectItem item;
    // Both references name the same library item, so the large and the tree form come from one
    // number.
    item.largeRef = ref(o);
    item.treeRef = ref(o);
    w.AddObject(std::move(item));
  }
  // Structures and sounds differ only in the writer method that takes them, so that method is
  // passed in as a member pointer.
  auto blocks = [&](const ItemTable& table, int (LibraryWriter::*add)(BlockItem)) {
    for (const ItemRef& r : table.Items()) {
      BlockItem item;
      item.ref = ref(r);
      item.hasInfo = false;
      (w.*add)(std::move(item));
    }
  };
  blocks(structures, &LibraryWriter::AddStructure);
  blocks(sounds, &LibraryWriter::AddSound);
  if (panorama != nullptr) {
    for (int b = 0; b < panorama->library.GetPanBlockCount(); ++b) {
      BlockItem item;
      item.ref = LibraryRef{panorama->courseIndex, DWORD(b)};
      item.hasInfo = false;
      w.AddPanBlock(std::move(item));
    }
  }
  std::vector<StoredLight> lights;
  {
    // The lock is held just for the copy, so serializing the lights does not keep other compilers
    // waiting.
    std::lock_guard<std::mutex> lock(g_lightsLock);
    lights = g_lights;
  }
  BlockItem record;
  record.data = SerializeLights(lights, DWORD(grid.Edge()));
  record.hasInfo = false;
  w.AddGenericData(std::move(record));
  w.Positions() = positions;

  for (const auto& [number, cell] : grid.Cells()) {
    PatchContent content;
    content.column = grid.ColumnOf(number);
    content.row = grid.RowOf(number);
    content.originX = grid.OriginX(number);
    content.originZ = grid.OriginZ(number);
    content.trees = cell.trees;
    content.structures = cell.structures;
    tagPolyObject* terrain = nullptr;
    // A cell that holds only trees or structures gets no terrain object, and the pointer stays
    // null.
    if (!cell.groups.empty()) {
      terrain = CreateEmptyPolyObject(int(cell.groups.size()));
      terrain->SetName("terrain");
      // Declared outside the group loop because the extents cover the whole patch: only the first
      // point of the first group sets them, and later groups widen them.
      bool first = true;
      for (size_t g = 0; g < cell.groups.size(); ++g) {
        const PatchGrid::Group& group = cell.groups[g];
        // Three corners make a triangle, so 12 corners give 4 polygons. The point count given here
        // must match the copy below, which fills the group's own array.
        terrain->CreateGroup(int(g), int(group.corners.size() / 3), int(group.points.size()), group.texture, nullptr, 0);
        std::copy(group.points.begin(), group.points.end(), terrain->GetPoints(int(g)));
        PolyIndex* corners = terrain->GetPolys(int(g));
        for (size_t k = 0; k < group.corners.size(); ++k) corners[k] = group.corners[k];
        for (const FileVertex& p : group.points) {
          if (first) terrain->SetExtents(p.x, p.y, p.z);
          terrain->UpdateExtents(p.x, p.y, p.z);
          first = false;
        }
        // One water texture among the groups is enough to mark the whole patch.
        if (water[size_t(group.texture)]) content.flags |= kPatchHoldsWater;
      }
    }
    content.terrain = terrain;
    tagPatch patch;
    Bytes block = SerializePatch(content, &patch);
    // The content only borrows the terrain, so it must not be destroyed until SerializePatch has
    // made the block.
    DestroyPolyObject(terrain);
    w.AddPatch(patch, std::move(block));
  }
}

// Uses a fresh writer each time and leaves the state alone, so a course can be written again, also
// after more has been added.
int CourseCompiler::Write(const char* path, CompileProgressFn progress) {
  State& s = *m_state;
  if (s.error != kCompileOk) return s.error;
  if (path == nullptr || *path == 0) return kCompileBadArgument;
  // Each value once, rising, on this thread.
  int reported = -1;
  auto report = [&](int value) {
    // Drops repeated or falling values: the writer's first report with nothing done is 20 again
    // and is not passed on.
    if (progress != nullptr && value > reported) {
      reported = value;
      progress(WORD(value));
    }
  };
  report(0);
  LibraryWriter writer;
  s.Build(writer);
  report(20);
  std::string error;
  const bool written = writer.Write(ResolveWindowsPath(path), &error, [&](ULONGLONG done, ULONGLONG total) {
    // Writing covers 20 to 99: 50 of 200 done gives 20 + 3950 / 200 = 39 in whole numbers. A total
    // of zero counts as finished, which avoids dividing by it. 100 is kept for a write that
    // succeeded.
    report(int(20 + (total > 0 ? done * 79 / total : 79)));
  });
  if (written) report(100);
  return written ? kCompileOk : kCompileWriteFailed;
}

// Works on the file at the path and ignores what this compiler has gathered, including a stored
// error.
int CourseCompiler::DoLightingAndReflections(const char* path, bool reflections, bool treeLighting) {
  if (path == nullptr || *path == 0) return kCompileBadArgument;
  LightingOptions options;
  options.reflections = reflections;
  options.treeLighting = treeLighting;
  return LightCourseFile(path, options);
}

int CourseCompiler::LibraryCount() const { return int(m_state->libraries.Used().size()); }
int CourseCompiler::TextureCount() const { return int(m_state->textures.Items().size()); }
// Counts the cells that hold something, also those with trees or structures but no terrain.
int CourseCompiler::PatchCount() const { return int(m_state->grid.Cells().size()); }
DWORD CourseCompiler::FaceCountTold() const { return m_state->facesTold; }
WORD CourseCompiler::VertexCountTold() const { return m_state->verticesTold; }
