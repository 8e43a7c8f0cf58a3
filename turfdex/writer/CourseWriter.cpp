/*
 * Turns course data held in memory into byte blocks whose parts refer to each other by offset from
 * the block's own start. The position and patch serializers reserve zeroed heads or arrays, append
 * what these refer to, and then overwrite the reserved space with the finished records, because
 * the offsets are known only by then. Zero stands for an absent list and can't be confused with a
 * real offset, since a head occupies that place. The results become pieces of the container that
 * LibraryWriter lays out.
 */
#include "turfdex/writer/CourseWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace course_layout;

namespace {

// Copies the value's raw bytes, padding included, so T must be a plain record. The result is an
// offset, not a pointer, because a later append may reallocate the buffer.
template <typename T>
DWORD Append(Bytes& out, const T& value) {
  const DWORD at = DWORD(out.size());
  const auto* p = reinterpret_cast<const BYTE*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
  return at;
}

// Overwrites bytes that must already exist; it never grows the buffer. Copying bytewise also means
// the offset needs no alignment.
template <typename T>
void PutAt(Bytes& out, size_t at, const T& value) {
  std::memcpy(out.data() + at, &value, sizeof(T));
}

// The points of a list; 0 for an empty one.
DWORD AppendPoints(Bytes& out, const std::vector<D3DVECTOR>& points) {
  if (points.empty()) {
    return 0;
  }
  const DWORD at = DWORD(out.size());
  for (const D3DVECTOR& p : points) {
    Append(out, StoredPoint{p.x, p.y, p.z});
  }
  return at;
}

// Stops at 32767 so that a count never turns negative: 40000 entries give 32767. The loops that
// fill entry tables run to this capped count, so a table and its count agree.
SHORT Count(size_t n) { return SHORT(std::min<size_t>(n, 0x7FFF)); }

// The integer below a height, for the patch's origin; heights past what 32 bits hold stop there.
LONG FloorOf(float v) {
  // Rounding down differs from a plain cast below zero: -0.5 gives -1, not 0. The limits are
  // tested first because converting an out-of-range double to an integer is undefined.
  const double f = std::floor(double(v));
  return f <= -2147483648.0 ? LONG(-2147483647 - 1) : f >= 2147483647.0 ? LONG(2147483647) : LONG(f);
}

}  // namespace

Bytes SerializePositions(const Positions& positions) {
  Bytes out(sizeof(CourseInfoHeader2), 0);
  CourseInfoHeader2 info;
  std::memset(&info, 0, sizeof(info));
  // The header's leading bytes are filled as one CourseValues, so both layouts must agree there.
  std::memcpy(&info, &positions.values, sizeof(CourseValues));
  const size_t holes = std::min<size_t>(positions.holes.size(), CourseInfoHeader2::kMaxHoles);
  info.numHoles = SHORT(holes);
  // Every hole record is reserved before any points are added, which keeps the records side by
  // side; the second loop then fills them.
  for (size_t h = 0; h < holes; ++h) {
    info.holeOffsets[h] = Append(out, HoleRecord{});
  }
  for (size_t h = 0; h < holes; ++h) {
    const HoleData& data = positions.holes[h];
    HoleRecord r{};
    // Bits beyond the last tee are dropped before counting. With five tees, a mask of 0x2B becomes
    // 0x0B and numTees becomes 3.
    r.teeMask = WORD(data.teeMask & ((1u << kNumTees) - 1));
    r.par = data.par;
    r.handicap = data.handicap;
    for (int t = 0; t < kNumTees; ++t) {
      r.numTees = SHORT(r.numTees + ((r.teeMask >> t) & 1));
    }
    if (r.numTees > 0) {
      // The whole tee array is stored, slots outside the mask included, so a point's place still
      // matches its mask bit and numTees is not the number of stored points.
      r.teesOffset = AppendPoints(out, std::vector<D3DVECTOR>(data.tees.begin(), data.tees.end()));
    }
    r.numPivots = Count(data.pivots.size());
    r.pivotsOffset = AppendPoints(out, data.pivots);
    r.numPins = Count(data.pins.size());
    r.pinsOffset = AppendPoints(out, data.pins);
    r.numOutOfBounds = Count(data.outOfBounds.size());
    if (r.numOutOfBounds > 0) {
      r.outOfBoundsOffset = DWORD(out.size());
      // The line records must be contiguous, so their space is taken before the first line's
      // points are appended.
      out.resize(out.size() + sizeof(OutOfBoundsLine) * size_t(r.numOutOfBounds), 0);
      for (int l = 0; l < r.numOutOfBounds; ++l) {
        const HoleData::Line& line = data.outOfBounds[size_t(l)];
        OutOfBoundsLine stored{WORD(line.line), WORD(std::min<size_t>(line.points.size(), 0xFFFF)), 0};
        stored.pointsOffset = AppendPoints(out, line.points);
        PutAt(out, r.outOfBoundsOffset + size_t(l) * sizeof(OutOfBoundsLine), stored);
      }
    }
    const SHORT galleries = Count(data.galleries.size());
    // Galleries are counted in the negative: three are stored as -3. The cap in Count keeps the
    // negation within a SHORT.
    r.negatedGalleries = SHORT(-galleries);
    if (galleries > 0) {
      r.galleriesOffset = DWORD(out.size());
      out.resize(out.size() + sizeof(PositionEntry) * size_t(galleries), 0);
      for (int i = 0; i < galleries; ++i) {
        PositionEntry e{};
        e.kind = kEntryGallery;
        e.index = WORD(i);
        e.count = 1;
        e.offset = Append(out, data.galleries[size_t(i)]);
        PutAt(out, r.galleriesOffset + size_t(i) * sizeof(PositionEntry), e);
      }
    }
    PutAt(out, info.holeOffsets[h], r);
  }

  info.numList1 = Count(positions.hazards.size());
  if (info.numList1 > 0) {
    info.list1Offset = DWORD(out.size());
    out.resize(out.size() + sizeof(PositionEntry) * size_t(info.numList1), 0);
    for (int i = 0; i < info.numList1; ++i) {
      const HazardData& hazard = positions.hazards[size_t(i)];
      PositionEntry e{};
      e.kind = kEntryHazard;
      e.index = WORD(hazard.index);
      e.count = WORD(std::min<size_t>(hazard.points.size(), 0xFFFF));
      e.offset = AppendPoints(out, hazard.points);
      PutAt(out, info.list1Offset + size_t(i) * sizeof(PositionEntry), e);
    }
  }
  info.numList2 = Count(positions.sounds.size());
  if (info.numList2 > 0) {
    info.list2Offset = DWORD(out.size());
    out.resize(out.size() + sizeof(PositionEntry) * size_t(info.numList2), 0);
    for (int i = 0; i < info.numList2; ++i) {
      const SoundData& sound = positions.sounds[size_t(i)];
      PositionEntry e{};
      e.kind = kEntrySound;
      e.index = WORD(sound.index);
      e.item = WORD(sound.sound);
      e.flags = sound.loops ? kSoundLoops : 0;
      e.count = 1;
      e.offset = Append(out, SoundPlacement{sound.position.x, sound.position.y, sound.position.z, sound.radius,
                                            sound.frequency});
      PutAt(out, info.list2Offset + size_t(i) * sizeof(PositionEntry), e);
    }
  }
  PutAt(out, 0, info);
  return out;
}

// Wipes the record first, so its data descriptor stays zero until LibraryWriter::Lay fills it.
// Offsets of absent parts stay zero too.
Bytes SerializePatch(const PatchContent& content, tagPatch* record) {
  Bytes out(sizeof(PatchBlockHead), 0);
  std::memset(record, 0, sizeof(*record));
  DWORD points = 0, triangles = 0;
  float lowest = 0, highest = 0;
  if (content.terrain != nullptr) {
    record->SetU32(kPatchTerrain, DWORD(out.size()));
    const Bytes object = SerializePolyObject(*content.terrain);
    out.insert(out.end(), object.begin(), object.end());
    // The first point seeds both limits. Heights 12 and 15 must give 12 and 15; starting from 0
    // would leave the lowest at 0. Without points both stay 0.
    bool first = true;
    for (int g = 0; g < content.terrain->numGroups; ++g) {
      const FileVertex* p = content.terrain->GetPoints(g);
      for (int k = 0; k < content.terrain->Group(g).numPoints; ++k) {
        lowest = first ? p[k].y : std::min(lowest, p[k].y);
        highest = first ? p[k].y : std::max(highest, p[k].y);
        first = false;
      }
      points += DWORD(content.terrain->Group(g).numPoints);
      triangles += DWORD(content.terrain->Group(g).numPolys);
    }
    record->SetU16(kPatchGroups, WORD(content.terrain->numGroups));
  }
  if (!content.trees.empty()) {
    record->SetU32(kPatchTreeRecords, DWORD(out.size()));
    for (const TreeRecord& t : content.trees) Append(out, t);
  }
  if (!content.structures.empty()) {
    record->SetU32(kPatchStructureRecords, DWORD(out.size()));
    for (const StructureRecord& s : content.structures) Append(out, s);
  }
  // Written last because it carries the size of the finished block, head included.
  PutAt(out, 0, PatchBlockHead{kPatchBlockMagic, DWORD(out.size())});

  record->SetU32(kPatchOriginX, DWORD(content.originX));
  record->SetU32(kPatchOriginZ, DWORD(content.originZ));
  record->SetU16(kPatchColumn, WORD(content.column));
  record->SetU16(kPatchRow, WORD(content.row));
  SetPatchFloat(*record, kPatchLowestY, lowest);
  SetPatchFloat(*record, kPatchHighestY, highest);
  record->SetU32(kPatchFlags, content.flags);
  record->SetU32(kPatchTriangles, triangles);
  record->SetNum3DTrees(int(content.trees.size()));
  record->SetU16(kPatchStructures, WORD(content.structures.size()));
  record->SetU16(kPatchPoints, WORD(points));
  record->SetU32(kPatchOriginY, DWORD(FloorOf(lowest)));
  record->SetU32(kPatchMarker, kPatchMarkerValue);
  return out;
}

Bytes SerializeLights(const std::vector<StoredLight>& lights, DWORD patchEdge) {
  Bytes out;
  // The same capped number goes into the head and drives the loop, so surplus lights are dropped.
  const DWORD count = DWORD(std::min<size_t>(lights.size(), kMaxLights));
  Append(out, LightsHead{kLightsMagic, count, patchEdge});
  for (DWORD i = 0; i < count; ++i) Append(out, lights[i]);
  return out;
}
