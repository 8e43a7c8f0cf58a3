/*
 * Decodes the records of patches, holes, hazards, sounds and lights, and refuses a run that leaves
 * its block or a value that is not finite. ReadPositions drives ReadCourseValues, ReadHole,
 * ReadHazards and ReadSounds over one header block, while ReadPatch and ReadLights each work on a
 * block of their own. Runs of patch and position records are bounded by Run first, and then Load
 * copies single records out. ReadPatch leaves pointers into the caller's memory, whereas the other
 * readers copy their values. A false result can leave the output partly filled, so it is meant to
 * be used only after true.
 */
#include "turfdex/format/CourseLayout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace course_layout {

namespace {

bool Fail(std::string* why, const std::string& text) {
  if (why != nullptr) {
    *why = text;
  }
  return false;
}

// Refuses infinities as well as NaN.
bool Finite(float v) { return std::isfinite(v); }

// Copies the bytes instead of casting the pointer, because a stored offset need not be aligned for
// T. T must be trivially copyable.
template <typename T>
T Load(const BYTE* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// `count` records of `size` bytes at `offset` of a block of `blockSize` bytes; an empty run
// needs no offset. Null when they do not lie inside the block (or `first` is before it).
const BYTE* Run(const BYTE* block, ULONGLONG blockSize, ULONGLONG first, ULONGLONG offset, ULONGLONG count,
                size_t size, bool* ok) {
  *ok = true;
  // Null with ok still true: callers of a run that may be empty have to test ok, not the pointer.
  if (count == 0) {
    return nullptr;
  }
  // The offset is tested against the block size before the subtraction, which would wrap
  // otherwise. In a block of 100 bytes, three records of 4 bytes at offset 90 need 12 bytes where
  // 10 are left, and are refused.
  if (offset < first || offset > blockSize || count * size > blockSize - offset) {
    *ok = false;
    return nullptr;
  }
  return block + offset;
}

// Records of the position information: its offsets count from its own start.
class PositionRecords {
 public:
  // Without position information the base stays 0 and offsets would count from the block's start,
  // so the readers test Info() before they ask for records.
  explicit PositionRecords(const HeaderView& view) : m_view(view) {
    m_info = view.PositionInfo();
    if (m_info != nullptr) {
      m_base = view.OffsetOf(m_info);
    }
  }
  const CourseInfoHeader2* Info() const { return m_info; }
  // `count` records of `size` bytes at `offset`; ok false when they do not lie in the block.
  const BYTE* At(DWORD offset, long count, size_t size, bool* ok) const {
    // Has to be refused before the conversion to unsigned below, which would make a huge count of
    // -1.
    if (count < 0) {
      *ok = false;
      return nullptr;
    }
    return Run(m_view.Block(), m_view.Size(), sizeof(tagCourse), ULONGLONG(m_base) + offset, ULONGLONG(count),
               size, ok);
  }
  // Replaces what out held. An empty run succeeds with no points; a point that is not finite fails
  // the call and leaves the points before it in out.
  bool Points(DWORD offset, long count, std::vector<D3DVECTOR>* out) const {
    bool ok = true;
    const BYTE* p = At(offset, count, sizeof(StoredPoint), &ok);
    out->clear();
    if (!ok) {
      return false;
    }
    for (long i = 0; i < count; ++i) {
      const StoredPoint s = Load<StoredPoint>(p + size_t(i) * sizeof(StoredPoint));
      if (!Finite(s.x) || !Finite(s.y) || !Finite(s.z)) {
        return false;
      }
      out->push_back(D3DVECTOR(s.x, s.y, s.z));
    }
    return true;
  }

 private:
  // Held by reference, so the view must outlive this object.
  const HeaderView& m_view;
  const CourseInfoHeader2* m_info = nullptr;
  DWORD m_base = 0;
};

bool SectionFits(const Turfdex::GallerySection& s) {
  const float values[] = {s.StartPtX,       s.StartPtZ,      s.EndPtX,        s.EndPtZ,         s.LookDirection,
                          s.StartPtWeight,  s.EndPtWeight,   s.FrontElevation, s.RearElevation, s.BenchWidth,
                          s.BenchSpacing};
  for (float v : values) {
    if (!Finite(v)) {
      return false;
    }
  }
  // Goes over the whole array, so rows beyond NumRows must hold finite values too.
  for (const Turfdex::GalleryRow& r : s.Rows) {
    if (!Finite(r.Density) || !Finite(r.Spacing)) {
      return false;
    }
  }
  return s.NumRows >= 0 && s.NumRows <= Turfdex::GallerySection::kMaxRows && s.NumBenches >= 0;
}

}  // namespace

float PatchFloat(const tagPatch& p, size_t at) {
  // Takes the stored bits as a float rather than converting the integer: 0x3F800000 reads as 1.0.
  const DWORD bits = p.U32(at);
  return std::bit_cast<float>(bits);
}

void SetPatchFloat(tagPatch& p, size_t at, float v) { p.SetU32(at, std::bit_cast<DWORD>(v)); }

// Checks a patch record against its block and the course's item counts, then fills the view. The
// view points into both the record and the block, so both must stay in place as long as it is
// used.
bool ReadPatch(const tagPatch& record, BYTE* block, DWORD size, int numObjects, int numStructures, int numTextures,
               PatchView* view, std::string* why) {
  *view = PatchView();
  if (record.U32(kPatchMarker) != kPatchMarkerValue) {
    return Fail(why, "the patch was not written by the course compiler");
  }
  if (block == nullptr || size < sizeof(PatchBlockHead)) {
    return Fail(why, "the patch's block is truncated");
  }
  const PatchBlockHead head = Load<PatchBlockHead>(block);
  // The block repeats its own size, which must match exactly; a longer block is refused as well as
  // a shorter one.
  if (head.magic != kPatchBlockMagic || head.size != size) {
    return Fail(why, "the patch's block is not a patch block");
  }
  const float lowest = PatchFloat(record, kPatchLowestY);
  const float highest = PatchFloat(record, kPatchHighestY);
  if (!Finite(lowest) || !Finite(highest)) {
    return Fail(why, "the patch's heights are not numbers");
  }
  view->record = &record;

  const DWORD terrainAt = record.U32(kPatchTerrain);
  const WORD groups = record.U16(kPatchGroups);
  if (terrainAt == 0) {
    // A patch may have no terrain, but then its group, point and triangle counts must all be 0.
    if (groups != 0 || record.U16(kPatchPoints) != 0 || record.U32(kPatchTriangles) != 0) {
      return Fail(why, "the patch counts terrain but has none");
    }
  } else {
    // The first two tests keep size - terrainAt from wrapping. The object is validated against the
    // bytes that are left before any of its fields are read through the cast below.
    if (terrainAt < sizeof(PatchBlockHead) || terrainAt >= size ||
        !ValidatePolyObject(block + terrainAt, size - terrainAt)) {
      return Fail(why, "the patch's terrain object does not lie in its block");
    }
    auto* terrain = reinterpret_cast<tagPolyObject*>(block + terrainAt);
    if (terrain->numGroups != groups) {
      return Fail(why, "the patch's group count is not its terrain object's");
    }
    // Summed in 64 bits so that many groups cannot wrap to a matching total.
    ULONGLONG points = 0, triangles = 0;
    for (int g = 0; g < terrain->numGroups; ++g) {
      const tagPolyGroup& group = terrain->Group(g);
      if (group.texture < 0 || group.texture >= numTextures) {
        return Fail(why, "a terrain group of the patch wears a texture the course does not have");
      }
      points += ULONGLONG(group.numPoints);
      triangles += ULONGLONG(group.numPolys);
    }
    // The points are compared with a 16-bit field first, so the sum is known to be small when it
    // is narrowed to LONG.
    if (points != record.U16(kPatchPoints) || LONG(points) != terrain->numPoints ||
        triangles != record.U32(kPatchTriangles)) {
      return Fail(why, "the patch's point or triangle count is not its terrain object's");
    }
    view->terrain = terrain;
  }

  bool ok = true;
  const WORD trees = record.U16(kPatchTrees);
  // Records may not start inside the block's head. Without trees the result is null, the loop
  // below does not run and the stored offset does not matter.
  const BYTE* treeRecords =
      Run(block, size, sizeof(PatchBlockHead), record.U32(kPatchTreeRecords), trees, sizeof(TreeRecord), &ok);
  if (!ok) {
    return Fail(why, "the patch's tree records do not lie in its block");
  }
  for (int i = 0; i < trees; ++i) {
    const TreeRecord t = Load<TreeRecord>(treeRecords + size_t(i) * sizeof(TreeRecord));
    if (t.object >= numObjects || !Finite(t.x) || !Finite(t.y) || !Finite(t.z) || !Finite(t.height) ||
        !Finite(t.angle)) {
      return Fail(why, "a tree record of the patch names no object or holds no number");
    }
  }
  const WORD structures = record.U16(kPatchStructures);
  const BYTE* structureRecords = Run(block, size, sizeof(PatchBlockHead), record.U32(kPatchStructureRecords),
                                     structures, sizeof(StructureRecord), &ok);
  if (!ok) {
    return Fail(why, "the patch's structure records do not lie in its block");
  }
  for (int i = 0; i < structures; ++i) {
    const StructureRecord s = Load<StructureRecord>(structureRecords + size_t(i) * sizeof(StructureRecord));
    if (s.structure >= numStructures || !Finite(s.x) || !Finite(s.y) || !Finite(s.z) || !Finite(s.scale) ||
        !Finite(s.angle) || !Finite(s.height)) {
      return Fail(why, "a structure record of the patch names no structure or holds no number");
    }
  }
  // Set only after every record has passed. Either pointer is null when its count is 0.
  view->trees = reinterpret_cast<const TreeRecord*>(treeRecords);
  view->numTrees = trees;
  view->structures = reinterpret_cast<const StructureRecord*>(structureRecords);
  view->numStructures = structures;
  return true;
}

bool ReadHole(const HeaderView& view, int hole, HoleData* out, std::string* why) {
  *out = HoleData();
  const PositionRecords records(view);
  const CourseInfoHeader2* info = records.Info();
  if (info == nullptr) {
    return Fail(why, "the course has no position information");
  }
  // The second bound guards the fixed array holeOffsets, whatever the stored count says. Holes are
  // numbered from 0.
  if (hole < 0 || hole >= info->numHoles || hole >= CourseInfoHeader2::kMaxHoles) {
    return Fail(why, "the course has no record of hole " + std::to_string(hole));
  }
  bool ok = true;
  const BYTE* at = records.At(info->holeOffsets[hole], 1, sizeof(HoleRecord), &ok);
  // One record is asked for, so the run is never empty and null can only mean failure.
  if (at == nullptr) {
    return Fail(why, "the record of hole " + std::to_string(hole) + " does not lie in the header block");
  }
  const HoleRecord h = Load<HoleRecord>(at);
  const std::string which = "hole " + std::to_string(hole) + ": ";
  // Only the low kNumTees bits may be set, and the number of set bits must equal the tee count: a
  // mask of 0x5 needs a count of 2.
  if ((h.teeMask & ~WORD((1u << kNumTees) - 1)) != 0 || std::popcount(unsigned(h.teeMask)) != h.numTees) {
    return Fail(why, which + "its tee count is not its tees'");
  }
  out->teeMask = h.teeMask;
  out->par = h.par;
  out->handicap = h.handicap;
  if (h.numTees > 0) {
    std::vector<D3DVECTOR> tees;
    // With at least one tee the record holds a point for all kNumTees slots, not only for those in
    // use, and each must be finite. teeMask tells which slots count.
    if (!records.Points(h.teesOffset, kNumTees, &tees)) {
      return Fail(why, which + "its tees do not lie in the header block");
    }
    std::copy(tees.begin(), tees.end(), out->tees.begin());
  }
  if (!records.Points(h.pivotsOffset, h.numPivots, &out->pivots) ||
      !records.Points(h.pinsOffset, h.numPins, &out->pins)) {
    return Fail(why, which + "its pivots or pins do not lie in the header block");
  }
  const BYTE* lines = records.At(h.outOfBoundsOffset, h.numOutOfBounds, sizeof(OutOfBoundsLine), &ok);
  if (!ok) {
    return Fail(why, which + "its out-of-bounds lines do not lie in the header block");
  }
  // Two steps lead to the points: the line record gives an offset, which again counts from the
  // start of the position information and not from the line.
  for (int l = 0; l < h.numOutOfBounds; ++l) {
    const OutOfBoundsLine line = Load<OutOfBoundsLine>(lines + size_t(l) * sizeof(OutOfBoundsLine));
    HoleData::Line decoded;
    decoded.line = line.line;
    if (!records.Points(line.pointsOffset, line.numPoints, &decoded.points)) {
      return Fail(why, which + "the points of an out-of-bounds line do not lie in the header block");
    }
    out->outOfBounds.push_back(std::move(decoded));
  }
  // As the container keeps it: n sections are stored as -n, and a positive count means none.
  const long galleries = h.negatedGalleries <= 0 ? -long(h.negatedGalleries) : 0;
  // A stored -3 gives three entries; 0 or 5 gives none, and then the run is empty and its offset
  // is not looked at.
  const BYTE* entries = records.At(h.galleriesOffset, galleries, sizeof(PositionEntry), &ok);
  if (!ok) {
    return Fail(why, which + "its gallery entries do not lie in the header block");
  }
  for (long i = 0; i < galleries; ++i) {
    const PositionEntry e = Load<PositionEntry>(entries + size_t(i) * sizeof(PositionEntry));
    // An entry of another kind, or with a count other than 1, takes the same failure path as a
    // section outside the block.
    const BYTE* section = e.kind == kEntryGallery && e.count == 1
                              ? records.At(e.offset, 1, sizeof(Turfdex::GallerySection), &ok)
                              : nullptr;
    if (section == nullptr) {
      return Fail(why, which + "a gallery entry names no section inside the header block");
    }
    const Turfdex::GallerySection s = Load<Turfdex::GallerySection>(section);
    if (!SectionFits(s)) {
      return Fail(why, which + "a gallery section holds a row count or a value out of range");
    }
    out->galleries.push_back(s);
  }
  return true;
}

// A course without position information is no error: the result is true and the positions stay
// empty. Holes are added in order, so an index into holes is the hole number. The first reader to
// fail ends the call, and its reason is the one in why.
bool ReadPositions(const HeaderView& view, int numSounds, Positions* out, std::string* why) {
  *out = Positions();
  const CourseInfoHeader2* info = view.PositionInfo();
  if (info == nullptr) {
    return true;
  }
  ReadCourseValues(view, &out->values);
  for (int h = 0; h < info->numHoles && h < CourseInfoHeader2::kMaxHoles; ++h) {
    HoleData hole;
    if (!ReadHole(view, h, &hole, why)) {
      return false;
    }
    out->holes.push_back(std::move(hole));
  }
  return ReadHazards(view, &out->hazards, why) && ReadSounds(view, numSounds, &out->sounds, why);
}

bool ReadHazards(const HeaderView& view, std::vector<HazardData>* out, std::string* why) {
  out->clear();
  const PositionRecords records(view);
  const CourseInfoHeader2* info = records.Info();
  if (info == nullptr) {
    return true;
  }
  bool ok = true;
  const BYTE* entries = records.At(info->list1Offset, info->numList1, sizeof(PositionEntry), &ok);
  if (!ok) {
    return Fail(why, "the hazard entries do not lie in the header block");
  }
  for (int i = 0; i < info->numList1; ++i) {
    const PositionEntry e = Load<PositionEntry>(entries + size_t(i) * sizeof(PositionEntry));
    HazardData hazard;
    hazard.index = e.index;
    // The kind is tested before the offset is followed. A count of 0 gives a hazard without
    // points, while a negative one fails.
    if (e.kind != kEntryHazard || !records.Points(e.offset, e.count, &hazard.points)) {
      return Fail(why, "a hazard entry names no points inside the header block");
    }
    out->push_back(std::move(hazard));
  }
  return true;
}

bool ReadSounds(const HeaderView& view, int numSounds, std::vector<SoundData>* out, std::string* why) {
  out->clear();
  const PositionRecords records(view);
  const CourseInfoHeader2* info = records.Info();
  if (info == nullptr) {
    return true;
  }
  bool ok = true;
  const BYTE* entries = records.At(info->list2Offset, info->numList2, sizeof(PositionEntry), &ok);
  if (!ok) {
    return Fail(why, "the sound entries do not lie in the header block");
  }
  for (int i = 0; i < info->numList2; ++i) {
    const PositionEntry e = Load<PositionEntry>(entries + size_t(i) * sizeof(PositionEntry));
    const BYTE* placement =
        e.kind == kEntrySound && e.count == 1 ? records.At(e.offset, 1, sizeof(SoundPlacement), &ok) : nullptr;
    // The item indexes the course's sounds, so it must be below numSounds.
    if (placement == nullptr || e.item >= numSounds) {
      return Fail(why, "a sound entry names no sound or no placement inside the header block");
    }
    const SoundPlacement p = Load<SoundPlacement>(placement);
    if (!Finite(p.x) || !Finite(p.y) || !Finite(p.z) || !Finite(p.radius) || !Finite(p.frequency)) {
      return Fail(why, "a sound placement holds no number");
    }
    SoundData s;
    s.index = e.index;
    s.sound = e.item;
    // Other flag bits are ignored.
    s.loops = (e.flags & kSoundLoops) != 0;
    s.position = D3DVECTOR(p.x, p.y, p.z);
    s.radius = p.radius;
    s.frequency = p.frequency;
    out->push_back(s);
  }
  return true;
}

// Copies the first bytes of the position record as they are. CourseValues must therefore match the
// start of CourseInfoHeader2 field for field and be no larger. Without the record, out gets
// default values and the result is false.
bool ReadCourseValues(const HeaderView& view, CourseValues* out) {
  const CourseInfoHeader2* info = view.PositionInfo();
  if (info == nullptr) {
    *out = CourseValues{};
    return false;
  }
  std::memcpy(out, info, sizeof(CourseValues));
  return true;
}

bool ReadLights(const BYTE* block, DWORD size, std::vector<StoredLight>* out, DWORD* patchEdge, std::string* why) {
  out->clear();
  if (block == nullptr || size < sizeof(LightsHead)) {
    return Fail(why, "the light record is truncated");
  }
  const LightsHead head = Load<LightsHead>(block);
  // The head was found to fit above, so the subtraction cannot wrap. Bytes left over after the
  // last light are accepted.
  if (head.magic != kLightsMagic || head.count > kMaxLights ||
      ULONGLONG(head.count) * sizeof(StoredLight) > size - sizeof(LightsHead)) {
    return Fail(why, "the block is not a light record");
  }
  // Set before the lights are checked, so patchEdge can hold a value even when the call fails.
  if (patchEdge != nullptr) {
    *patchEdge = head.patchEdge;
  }
  for (DWORD i = 0; i < head.count; ++i) {
    const StoredLight l = Load<StoredLight>(block + sizeof(LightsHead) + i * sizeof(StoredLight));
    // Position and colour must be finite for both kinds, ambient lights included.
    if ((l.kind != kLightDirectional && l.kind != kLightAmbient) || !Finite(l.x) || !Finite(l.y) || !Finite(l.z) ||
        !Finite(l.red) || !Finite(l.green) || !Finite(l.blue)) {
      return Fail(why, "a light of the light record is of no kind or holds no number");
    }
    out->push_back(l);
  }
  return true;
}

}  // namespace course_layout
