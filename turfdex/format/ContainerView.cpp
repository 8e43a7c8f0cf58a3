/*
 * Reads a container's header block through the offsets kept in its header record and hands out
 * pointers into that block, which must stay in place while they are used. Check tests the raw
 * bytes as a whole, and the accessors still test their own index on every call and answer null on
 * a miss. The table accessors turn an index into a byte offset and pass it to At, which refuses a
 * range that leaves the block. NextDescriptor builds a walk over the descriptors on top of this,
 * and ComputeCRC digests the header's start together with a slice of each patch.
 */
#include "turfdex/format/ContainerView.h"

#include <cstring>
#include <vector>

#include "base/utils/CrcC.h"

namespace {

// Returns false in every case, so a check can set its reason and leave in one statement. A caller
// that wants no reason passes null.
bool Fail(std::string* why, const std::string& text) {
  if (why != nullptr) {
    *why = text;
  }
  return false;
}

constexpr size_t kDigestHeadBytes = 108;
// The slice taken from each patch record is bytes 19 to 68; the bytes before and after it do not
// affect the digest.
constexpr size_t kPatchDigestFirst = 19;
constexpr size_t kPatchDigestBytes = 50;

}  // namespace

BYTE* HeaderView::At(ULONGLONG offset, ULONGLONG length) const {
  // The length is compared with what is left after the offset, because offset + length could wrap
  // around. In a block of 1000 bytes, offset 990 with length 20 fails as 20 > 10. The middle test
  // must come first, or m_size - offset would wrap. Length 0 at offset 1000 passes and gives the
  // end of the block.
  if (m_block == nullptr || offset > m_size || length > m_size - offset) {
    return nullptr;
  }
  return m_block + offset;
}

long HeaderView::TableCapacity(int table) const {
  if (!IsValid() || table < 0 || table >= kNumDescTables) {
    return 0;
  }
  const DWORD start = Header()->descTables[table];
  if (start == 0 || start >= m_size) {
    return 0;
  }
  // A table ends where the nearest later table begins; the last one at the block's end.
  ULONGLONG end = m_size;
  // Tables need not lie in the order of their numbers, so all offsets are searched. With offsets
  // 1000, 3000 and 2000, the table at 1000 ends at 2000. An absent table has offset 0 and is never
  // greater than start, and two tables that share an offset get the same capacity.
  for (int t = 0; t < kNumDescTables; ++t) {
    const DWORD other = Header()->descTables[t];
    if (other > start && other < end) {
      end = other;
    }
  }
  return long((end - start) / sizeof(tagDescriptor));
}

// The index is bounded by the block and not by the table: an index past the table's last entry
// yields whatever follows it. Callers take their limit from an item count or from TableCapacity.
tagDescriptor* HeaderView::Descriptor(int table, long index) const {
  if (!IsValid() || table < 0 || table >= kNumDescTables || index < 0) {
    return nullptr;
  }
  const DWORD start = Header()->descTables[table];
  if (start == 0) {
    return nullptr;
  }
  return reinterpret_cast<tagDescriptor*>(
      At(ULONGLONG(start) + ULONGLONG(index) * sizeof(tagDescriptor), sizeof(tagDescriptor)));
}

tagDescriptor* HeaderView::DescriptorAtOffset(DWORD offset) const {
  // A descriptor cannot overlap the header record, so offset 0 is refused here too. A view without
  // a block is caught by At.
  if (offset < sizeof(tagCourse)) {
    return nullptr;
  }
  return reinterpret_cast<tagDescriptor*>(At(offset, sizeof(tagDescriptor)));
}

tagTerrainInfoSection* HeaderView::TerrainInfoSection(long index) const {
  if (!IsValid() || index < 0 || index >= Header()->numTerrainInfo || Header()->terrainInfoOffset == 0) {
    return nullptr;
  }
  return reinterpret_cast<tagTerrainInfoSection*>(
      At(ULONGLONG(Header()->terrainInfoOffset) + ULONGLONG(index) * sizeof(tagTerrainInfoSection),
         sizeof(tagTerrainInfoSection)));
}

tagTerrainInfo* HeaderView::TerrainInfo(long section, long record) const {
  const tagTerrainInfoSection* s = TerrainInfoSection(section);
  if (s == nullptr || record < 0 || record >= s->numTerrainInfo || s->terrainInfoOffset == 0) {
    return nullptr;
  }
  // The section's offset counts from the start of the header block, not from the section.
  return reinterpret_cast<tagTerrainInfo*>(
      At(ULONGLONG(s->terrainInfoOffset) + ULONGLONG(record) * sizeof(tagTerrainInfo), sizeof(tagTerrainInfo)));
}

CourseInfoHeader2* HeaderView::PositionInfo() const {
  if (!IsValid() || Header()->courseInfoOffset == 0) {
    return nullptr;
  }
  return reinterpret_cast<CourseInfoHeader2*>(At(Header()->courseInfoOffset, sizeof(CourseInfoHeader2)));
}

tagPatch* HeaderView::Patch(long index) const {
  if (!IsValid() || index < 0 || index >= Header()->numPatches || Header()->patchTableOffset == 0) {
    return nullptr;
  }
  return reinterpret_cast<tagPatch*>(
      At(ULONGLONG(Header()->patchTableOffset) + ULONGLONG(index) * sizeof(tagPatch), sizeof(tagPatch)));
}

const GUID* HeaderView::LibraryGuids(int* count) const {
  if (!IsValid()) {
    if (count != nullptr) {
      *count = 0;
    }
    return nullptr;
  }
  // The count is clamped to the range 0 to 32, so -1 gives 0 and 40 gives 32. The array itself is
  // returned even when the count is 0.
  if (count != nullptr) {
    const int n = Header()->numLibraries;
    *count = n < 0 ? 0 : (n > 32 ? 32 : n);
  }
  return Header()->libGuids;
}

const char* HeaderView::LibraryName(int index) const {
  if (!IsValid() || index < 0 || index >= Header()->numLibraries || Header()->libNamesOffset == 0) {
    return nullptr;
  }
  const BYTE* p = At(ULONGLONG(Header()->libNamesOffset) + ULONGLONG(index) * kLibraryNameSize, kLibraryNameSize);
  // A name that fills its 40 bytes without a zero is refused, so the result can be read as a C
  // string without running into the next name.
  if (p == nullptr || std::memchr(p, 0, kLibraryNameSize) == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<const char*>(p);
}

tagDescriptor* HeaderView::NextDescriptor(const tagDescriptor* d) const {
  if (!IsValid()) {
    return nullptr;
  }
  const tagCourse* h = Header();
  // The offset of the effect-texture table is the exclusive end of the walk. When that table is
  // absent the end is 0 and the walk gives nothing.
  const DWORD end = h->descTables[kTableEffectTextures];
  DWORD next = 0;
  if (d == nullptr) {
    next = h->GetFirstDesc();
  } else {
    const DWORD at = OffsetOf(d);
    next = at + DWORD(sizeof(tagDescriptor));
    // The terrain info sections are not descriptors, so a step that lands on them goes on at the
    // structure table instead. If the structure table is absent, its offset 0 fails the test below
    // and the walk ends.
    if (next == h->terrainInfoOffset && h->terrainInfoOffset != h->descTables[kTableStructures]) {
      next = h->descTables[kTableStructures];
    }
    // The walk only moves on through the block: a jump back (a structure table that lies
    // before the terrain info) would come round to the same descriptors for ever.
    if (next <= at) {
      return nullptr;
    }
  }
  if (next == 0 || next >= end) {
    return nullptr;
  }
  return DescriptorAtOffset(next);
}

DWORD HeaderView::ComputeCRC() const {
  if (!IsValid()) {
    return 0;
  }
  const tagCourse* h = Header();
  const size_t patches = h->numPatches;
  size_t bytes = kDigestHeadBytes + kPatchDigestBytes * patches;
  if (h->terrainInfoOffset != 0 && h->numTerrainInfo > 0) {
    // These bytes are never written after the buffer is zeroed, so terrain info enters the digest
    // only through its count.
    bytes += sizeof(tagTerrainInfo) * size_t(h->numTerrainInfo);
  }
  std::vector<BYTE> buffer(bytes, 0);
  std::memcpy(buffer.data(), m_block, kDigestHeadBytes);
  // The stored digest is left out of its own computation, so the result is the same before and
  // after it is written to the header.
  std::memset(buffer.data() + offsetof(tagCourse, crc), 0, sizeof(DWORD));
  size_t at = kDigestHeadBytes;
  // The last patch comes first: with two patches, patch 1 goes to byte 108 and patch 0 to byte
  // 158. A patch that cannot be reached leaves zeros, and the position still moves on so that the
  // others keep their places.
  for (size_t i = patches; i-- > 0;) {
    const tagPatch* p = Patch(long(i));
    if (p != nullptr) {
      std::memcpy(buffer.data() + at, reinterpret_cast<const BYTE*>(p) + kPatchDigestFirst, kPatchDigestBytes);
    }
    at += kPatchDigestBytes;
  }
  return CrcC::MakeCRC(buffer.data(), buffer.size());
}

bool HeaderView::Check(const BYTE* block, size_t blockSize, ULONGLONG fileSize, std::string* why) {
  if (block == nullptr || blockSize < sizeof(tagCourse)) {
    return Fail(why, "the header is truncated");
  }
  tagCourse h;
  // Works on a copy, since the raw bytes need not be aligned for the record.
  std::memcpy(&h, block, sizeof(h));
  if (h.headerSize < sizeof(tagCourse) || h.headerSize > blockSize || h.headerSize > fileSize) {
    return Fail(why, "the header block size does not fit the file");
  }
  const SHORT counts[] = {h.num3DObjects, h.numTournItems, h.numEffectTextures, h.numTextures, h.numStructures,
                          h.numTerrainInfo, h.numLieIndicators, h.numLibraries, h.numSounds, h.numGenericData,
                          h.numPanBlocks};
  // Must come before the size sums below, where a negative count turned unsigned would become a
  // huge one.
  for (SHORT c : counts) {
    if (c < 0) {
      return Fail(why, "an item count is negative");
    }
  }
  if (h.numLibraries > 32) {
    return Fail(why, "more than 32 libraries");
  }
  for (int t = 0; t < kNumDescTables; ++t) {
    const DWORD o = h.descTables[t];
    // An offset equal to the header size is let through; the item check below then accepts such a
    // table only with a count of 0.
    if (o != 0 && (o < sizeof(tagCourse) || o > h.headerSize)) {
      return Fail(why, "a descriptor table lies outside the header block");
    }
  }
  // Each table that is there holds one descriptor per item of its kind.
  const struct {
    int table;
    long count;
  } kinds[] = {
      {kTableLargeObjects, h.num3DObjects},    {kTableSmallObjects, h.num3DObjects},
      {kTableMedObjects, h.num3DObjects},      {kTableAnimTrees, h.num3DObjects},
      {kTableMedTreeMeshes, h.num3DObjects},   {kTableMinorObjects, h.num3DObjects},
      {kTableMinorTreeMeshes, h.num3DObjects}, {kTableObjectInfo, h.num3DObjects},
      {kTableTextureNames, h.numTextures},     {kTableTextures, h.numTextures},
      {kTableTextureInfo, h.numTextures},      {kTablePanBlocks, h.numPanBlocks},
      {kTablePanInfo, h.numPanBlocks},         {kTableStructures, h.numStructures},
      {kTableStructureInfo, h.numStructures},  {kTableSounds, h.numSounds},
      {kTableSoundInfo, h.numSounds},          {kTableTournInfo, h.numTournItems},
      {kTableBinaryInfo, h.numGenericData},    {kTableGenericData, h.numGenericData},
      {kTableLieIndicators, h.numLieIndicators}, {kTableEffectTextures, h.numEffectTextures},
  };
  for (const auto& k : kinds) {
    const DWORD o = h.descTables[k.table];
    if (o != 0 && ULONGLONG(o) + ULONGLONG(k.count) * sizeof(tagDescriptor) > h.headerSize) {
      return Fail(why, "an item count does not fit its descriptor table");
    }
  }
  auto within = [&](DWORD offset, ULONGLONG count, size_t recordSize) {
    return offset >= sizeof(tagCourse) && ULONGLONG(offset) + count * recordSize <= h.headerSize;
  };
  if (h.terrainInfoOffset != 0) {
    if (!within(h.terrainInfoOffset, ULONGLONG(h.numTerrainInfo), sizeof(tagTerrainInfoSection))) {
      return Fail(why, "the terrain info table lies outside the header block");
    }
    for (int i = 0; i < h.numTerrainInfo; ++i) {
      tagTerrainInfoSection s;
      std::memcpy(&s, block + h.terrainInfoOffset + size_t(i) * sizeof(s), sizeof(s));
      // The offset of a section without records is not looked at.
      if (s.numTerrainInfo < 0 ||
          (s.numTerrainInfo > 0 && !within(s.terrainInfoOffset, ULONGLONG(s.numTerrainInfo), sizeof(tagTerrainInfo)))) {
        return Fail(why, "terrain info records lie outside the header block");
      }
    }
  }
  if (h.patchTableOffset != 0 && !within(h.patchTableOffset, h.numPatches, sizeof(tagPatch))) {
    return Fail(why, "the patch table lies outside the header block");
  }
  if (h.libNamesOffset != 0 && !within(h.libNamesOffset, ULONGLONG(h.numLibraries), kLibraryNameSize)) {
    return Fail(why, "the library names lie outside the header block");
  }
  if (h.courseInfoOffset != 0) {
    if (!within(h.courseInfoOffset, 1, sizeof(CourseInfoHeader2))) {
      return Fail(why, "the position information lies outside the header block");
    }
    CourseInfoHeader2 info;
    std::memcpy(&info, block + h.courseInfoOffset, sizeof(info));
    // The hole count is bounded because it indexes the fixed array holeOffsets. The two lists need
    // only be non-negative here, as their extent is tested below.
    if (info.numHoles < 0 || info.numHoles > CourseInfoHeader2::kMaxHoles || info.numList1 < 0 ||
        info.numList2 < 0) {
      return Fail(why, "the position information has a bad count");
    }
    // Offsets inside the position information count from the record itself.
    auto inRecord = [&](DWORD offset, ULONGLONG bytes) {
      // Added in 64 bits so that a large offset cannot wrap back into the block. A record at 2000
      // with an offset of 300 means byte 2300.
      const ULONGLONG at = ULONGLONG(h.courseInfoOffset) + offset;
      return offset != 0 && at + bytes <= h.headerSize;
    };
    for (int i = 0; i < info.numHoles; ++i) {
      if (!inRecord(info.holeOffsets[i], CourseInfoHeader2::kHoleRecordSize)) {
        return Fail(why, "a hole record lies outside the header block");
      }
    }
    if ((info.numList1 > 0 && !inRecord(info.list1Offset, ULONGLONG(info.numList1) * CourseInfoHeader2::kEntrySize)) ||
        (info.numList2 > 0 && !inRecord(info.list2Offset, ULONGLONG(info.numList2) * CourseInfoHeader2::kEntrySize))) {
      return Fail(why, "a position list lies outside the header block");
    }
  }
  return true;
}
