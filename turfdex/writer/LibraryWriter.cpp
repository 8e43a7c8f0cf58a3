/*
 * Collects items by kind and lays them out as one container file: a header block of fixed tables
 * followed by the data blocks. Lay does all the work in two passes, first assigning an offset to
 * each part of the header block, then filling the descriptors while it adds up the file offsets of
 * the data blocks. Its Plan holds the finished header and pointers to the blocks in file order, so
 * Build and Write have only to concatenate them. An item's index, returned when it is added, is
 * also its descriptor's place in the tables of its kind.
 */
#include "turfdex/writer/LibraryWriter.h"

#include <algorithm>
#include <deque>
#include <cstring>
#include <utility>

#include "turfdex/format/ContainerView.h"
#include "turfdex/writer/AtomicFile.h"
#include "turfdex/writer/CourseWriter.h"
#include "platform/mfc/CFile.h"

namespace {

// One future descriptor. The block is borrowed from the writer's items or from Plan::made, and a
// reference with a library index of 0 or more takes precedence over it.
struct Entry {
  const Bytes* block;  // null or empty: the item has no block of this kind
  LibraryRef ref;
};

struct Table {
  std::vector<Entry> blocks;
};

// The target range must lie within the buffer already; nothing is grown here.
template <typename T>
void Put(Bytes& out, size_t at, const T& value) {
  std::memcpy(out.data() + at, &value, sizeof(T));
}

}  // namespace

// The flags take byte 0, the value bytes 1 to 4 and the thumbnail offset starts at byte 5. The
// description follows the fixed head, and the extra byte is its terminating zero. A 10-character
// description therefore puts the thumbnail 11 bytes behind the head.
Bytes SerializeInfo(const ItemInfo& info) {
  Bytes out(kLayvaneInfoHeadSize + info.description.size() + 1, 0);
  out[0] = info.flags;
  Put(out, 1, info.value);
  std::memcpy(out.data() + kLayvaneInfoHeadSize, info.description.data(), info.description.size());
  if (!info.thumbnail.empty()) {
    const DWORD offset = DWORD(out.size());
    // Counted from the start of the info record, not of the file. Without a thumbnail the field
    // stays 0.
    Put(out, 5, offset);
    out.insert(out.end(), info.thumbnail.begin(), info.thumbnail.end());
  }
  return out;
}

Bytes SerializePolyObject(tagPolyObject& object) {
  CMemFile file;
  object.Write(file);
  const ULONGLONG length = file.GetLength();
  Bytes out(size_t(length), 0);
  // Writing leaves the position at the end, so reading back must first return to the start.
  file.SeekToBegin();
  file.Read(out.data(), UINT(length));
  return out;
}

LibraryWriter::LibraryWriter() {
  std::memset(m_textureTypes, 0, sizeof(m_textureTypes));
}

void LibraryWriter::SetExtents(const float minimum[3], const float maximum[3]) {
  for (int i = 0; i < 3; ++i) {
    m_min[i] = minimum[i];
    m_max[i] = maximum[i];
  }
}

// The returned index is what LibraryRef::library expects; the first library gets 0.
int LibraryWriter::AddLibraryReference(const GUID& guid, const std::string& name) {
  m_libraries.emplace_back(guid, name);
  return int(m_libraries.size()) - 1;
}

void LibraryWriter::AddHole(SHORT tees, SHORT pins) {
  course_layout::HoleData hole;
  // Sets one mask bit per tee from the lowest up: three tees give 7. A tee count of zero or less
  // leaves the mask as it was.
  for (int t = 0; t < tees && t < course_layout::kNumTees; ++t) {
    hole.teeMask = WORD(hole.teeMask | (1u << t));
  }
  // A negative count is raised to 0 first, since as a size_t it would become enormous.
  hole.pins.assign(size_t(std::max<SHORT>(pins, 0)), D3DVECTOR(0.0f));
  m_positions.holes.push_back(std::move(hole));
}

// Only the record's other fields survive: Lay replaces its data descriptor.
int LibraryWriter::AddPatch(const tagPatch& record, Bytes data) {
  m_patches.emplace_back(record, std::move(data));
  return int(m_patches.size()) - 1;
}

// The file as the header block and the blocks behind it, in file order.
struct LibraryWriter::Plan {
  Bytes header;
  // These point into the writer's items and into `made`, so the writer must not be changed while a
  // plan is in use.
  std::vector<const Bytes*> blocks;
  std::deque<Bytes> made;  // blocks made while laying out; a deque keeps their addresses

  // Summed in 64 bits, so a total past 4 GiB does not wrap and Write can detect it.
  ULONGLONG Size() const {
    ULONGLONG total = header.size();
    for (const Bytes* b : blocks) total += b->size();
    return total;
  }
};

int LibraryWriter::AddTexture(TextureItem item) {
  m_textures.push_back(std::move(item));
  return int(m_textures.size()) - 1;
}
int LibraryWriter::AddObject(ObjectItem item) {
  m_objects.push_back(std::move(item));
  return int(m_objects.size()) - 1;
}
int LibraryWriter::AddStructure(BlockItem item) {
  m_structures.push_back(std::move(item));
  return int(m_structures.size()) - 1;
}
int LibraryWriter::AddSound(BlockItem item) {
  m_sounds.push_back(std::move(item));
  return int(m_sounds.size()) - 1;
}
int LibraryWriter::AddPanBlock(BlockItem item) {
  m_panBlocks.push_back(std::move(item));
  return int(m_panBlocks.size()) - 1;
}
int LibraryWriter::AddGenericData(BlockItem item) {
  m_generic.push_back(std::move(item));
  return int(m_generic.size()) - 1;
}
int LibraryWriter::AddTournItem(ItemInfo info) {
  m_tourn.push_back(std::move(info));
  return int(m_tourn.size()) - 1;
}
int LibraryWriter::AddLieIndicator(Bytes data) {
  m_lies.push_back(std::move(data));
  return int(m_lies.size()) - 1;
}
int LibraryWriter::AddEffectTexture(Bytes data) {
  m_effects.push_back(std::move(data));
  return int(m_effects.size()) - 1;
}

// Entries are gathered first because the table lengths decide every offset behind them. The order
// of the steps matters: sizes, then header fields, then descriptors, then the checksum.
void LibraryWriter::Lay(Plan& plan) const {
  auto keep = [&plan](Bytes b) -> const Bytes* {
    plan.made.push_back(std::move(b));
    return &plan.made.back();
  };

  Table tables[kNumDescTables];
  // Each object adds an entry to all eight object tables, even where its block is empty, so that
  // one index finds the same object in each table.
  for (const ObjectItem& o : m_objects) {
    tables[kTableLargeObjects].blocks.push_back({&o.large, o.largeRef});
    tables[kTableSmallObjects].blocks.push_back({&o.small, {}});
    tables[kTableMedObjects].blocks.push_back({&o.medium, {}});
    tables[kTableAnimTrees].blocks.push_back({&o.animTree, o.treeRef});
    tables[kTableMedTreeMeshes].blocks.push_back({&o.medTreeMesh, {}});
    tables[kTableMinorObjects].blocks.push_back({&o.minor, {}});
    tables[kTableMinorTreeMeshes].blocks.push_back({&o.minorTreeMesh, {}});
    tables[kTableObjectInfo].blocks.push_back({keep(SerializeInfo(o.info)), {}});
  }
  for (const TextureItem& t : m_textures) {
    Bytes name(t.name.begin(), t.name.end());
    name.push_back(0);
    tables[kTableTextureNames].blocks.push_back({keep(std::move(name)), {}});
    // A texture block is the image behind a 4-byte word giving its size.
    Bytes block;
    // A texture kept in a library gets an empty block without even the size word. One stored here
    // with a 1000-byte image gets 1004 bytes, the word holding 1000.
    if (t.ref.library < 0) {
      const DWORD size = DWORD(t.image.size());
      block.resize(4);
      std::memcpy(block.data(), &size, 4);
      block.insert(block.end(), t.image.begin(), t.image.end());
    }
    tables[kTableTextures].blocks.push_back({keep(std::move(block)), t.ref});
    tables[kTableTextureInfo].blocks.push_back({keep(SerializeInfo(t.info)), {}});
  }
  auto addBlocks = [&](const std::vector<BlockItem>& items, int table, int infoTable) {
    for (const BlockItem& b : items) {
      tables[table].blocks.push_back({&b.data, b.ref});
      // An item without info still takes a place in the info table, as an empty entry, or the
      // entries after it would shift to the wrong items.
      tables[infoTable].blocks.push_back({b.hasInfo ? keep(SerializeInfo(b.info)) : nullptr, {}});
    }
  };
  addBlocks(m_structures, kTableStructures, kTableStructureInfo);
  addBlocks(m_sounds, kTableSounds, kTableSoundInfo);
  addBlocks(m_panBlocks, kTablePanBlocks, kTablePanInfo);
  addBlocks(m_generic, kTableGenericData, kTableBinaryInfo);
  for (const ItemInfo& info : m_tourn) {
    tables[kTableTournInfo].blocks.push_back({keep(SerializeInfo(info)), {}});
  }
  for (const Bytes& b : m_lies) {
    tables[kTableLieIndicators].blocks.push_back({&b, {}});
  }
  for (const Bytes& b : m_effects) {
    tables[kTableEffectTextures].blocks.push_back({&b, {}});
  }

  // The header block: header, tables in slot order (the unused slots stay 0), terrain info.
  tagCourse header;
  std::memset(&header, 0, sizeof(header));
  size_t at = sizeof(tagCourse);
  for (int t = 0; t < kNumDescTables; ++t) {
    // No entries may be put in these slots: with a table offset of 0, their descriptors would be
    // written over the header itself.
    const bool reserved = t == kTableReserved140 || t == kTableReserved144 || t == kTableReserved176 ||
                          t == kTableReserved180 || t == kTableReserved200;
    if (reserved) {
      continue;
    }
    header.descTables[t] = DWORD(at);
    // An empty table takes no room, so it shares its offset with whatever follows.
    at += tables[t].blocks.size() * sizeof(tagDescriptor);
  }
  // A course whose textures all live in its libraries leaves their info there, unless it
  // was given a copy.
  bool ownTextures = false;
  // One texture with its own image, terrain records or render properties is enough to give every
  // texture a section, which keeps section i belonging to texture i.
  for (const TextureItem& t : m_textures) {
    ownTextures = ownTextures || t.ref.library < 0 || !t.terrainInfo.empty() || t.renderProps != 0;
  }
  const size_t sections = ownTextures ? m_textures.size() : 0;
  const size_t sectionsAt = at;
  at += sections * sizeof(tagTerrainInfoSection);
  std::vector<size_t> recordsAt;
  for (size_t i = 0; i < sections; ++i) {
    // The records of all textures follow the last section, texture by texture. With 2, 0 and 3
    // records, the runs start 0, 2 and 2 records into that area.
    recordsAt.push_back(at);
    at += m_textures[i].terrainInfo.size() * sizeof(tagTerrainInfo);
  }
  const size_t namesAt = at;
  at += m_libraries.size() * kLibraryNameSize;
  const size_t positionAt = at;
  // Serialized this early because its size decides where the patch table begins. Its inner offsets
  // are relative, so it is copied into place unchanged.
  const Bytes positions = m_positions.Empty() ? Bytes() : SerializePositions(m_positions);
  at += positions.size();
  const size_t patchesAt = at;
  at += m_patches.size() * sizeof(tagPatch);
  const size_t headerSize = at;
  // The member is mutable so that the const Build and Write can both record it.
  m_lastHeaderSize = headerSize;

  header.SetVersion(m_version, m_layvane);
  header.numLibraries = SHORT(m_libraries.size());
  header.libNamesOffset = m_libraries.empty() ? 0 : DWORD(namesAt);
  for (size_t i = 0; i < m_libraries.size() && i < 32; ++i) {
    header.libGuids[i] = m_libraries[i].first;
  }
  header.courseInfoOffset = positions.empty() ? 0 : DWORD(positionAt);
  header.numPatches = WORD(m_patches.size());
  header.patchTableOffset = m_patches.empty() ? 0 : DWORD(patchesAt);
  header.guid = m_guid;
  // Cut to leave the last byte untouched; the cleared header then supplies the terminating zero.
  std::memcpy(header.name, m_name.data(), std::min(m_name.size(), sizeof(header.name) - 1));
  header.headerSize = DWORD(headerSize);
  header.num3DObjects = SHORT(m_objects.size());
  header.numTournItems = SHORT(m_tourn.size());
  header.numEffectTextures = SHORT(m_effects.size());
  header.numTextures = SHORT(m_textures.size());
  header.numStructures = SHORT(m_structures.size());
  header.numTerrainInfo = SHORT(sections);
  header.numLieIndicators = SHORT(m_lies.size());
  header.numSounds = SHORT(m_sounds.size());
  header.numGenericData = SHORT(m_generic.size());
  header.numPanBlocks = SHORT(m_panBlocks.size());
  header.terrainInfoOffset = sections == 0 ? 0 : DWORD(sectionsAt);
  header.heightScale = 1.0f;
  header.groundScale = 1.0f;
  header.uvScale = 1.0f;
  for (int i = 0; i < 3; ++i) {
    header.minXYZ[i] = m_min[i];
    header.maxXYZ[i] = m_max[i];
  }
  std::memcpy(header.textureTypes, m_textureTypes, sizeof(m_textureTypes));

  // Starts out as zeros, so name padding and fields not set below are 0 in the file.
  Bytes out(headerSize, 0);
  std::memcpy(out.data(), &header, sizeof(header));
  for (size_t i = 0; i < sections; ++i) {
    const TextureItem& t = m_textures[i];
    tagTerrainInfoSection section;
    std::memset(&section, 0, sizeof(section));
    section.renderProps = t.renderProps;
    section.numTerrainInfo = SHORT(t.terrainInfo.size());
    section.terrainInfoOffset = t.terrainInfo.empty() ? 0 : DWORD(recordsAt[i]);
    Put(out, sectionsAt + i * sizeof(section), section);
    for (size_t r = 0; r < t.terrainInfo.size(); ++r) {
      Put(out, recordsAt[i] + r * sizeof(tagTerrainInfo), t.terrainInfo[r]);
    }
  }

  for (size_t i = 0; i < m_libraries.size(); ++i) {
    const std::string& name = m_libraries[i].second;
    // Names sit in fixed-size slots. Copying at most one byte less than the slot keeps a zero at
    // the end.
    std::memcpy(out.data() + namesAt + i * kLibraryNameSize, name.data(), std::min(name.size(), kLibraryNameSize - 1));
  }
  std::copy(positions.begin(), positions.end(), out.begin() + ptrdiff_t(positionAt));

  // The data blocks, table by table, then the patches.
  ULONGLONG end = headerSize;
  for (int t = 0; t < kNumDescTables; ++t) {
    for (size_t i = 0; i < tables[t].blocks.size(); ++i) {
      tagDescriptor d;
      std::memset(&d, 0, sizeof(d));
      const Entry& e = tables[t].blocks[i];
      const Bytes* block = e.block;
      if (e.ref.library >= 0) {
        d.pointer = 1;  // present, kept in a library
        d.location2 = e.ref.item;
        // The library index is stored above the two low bits: library 3 gives 12. Such an item
        // adds no bytes to this file.
        d.flags = BYTE(e.ref.library << 2);
      } else if (block != nullptr && !block->empty()) {
        // Reached only for a block with content; an entry that has neither a reference nor bytes
        // keeps an all-zero descriptor.
        d.SetLocations(DWORD(end));
        d.SetSize(DWORD(block->size()));
        end += block->size();
        plan.blocks.push_back(block);
      }
      Put(out, header.descTables[t] + i * sizeof(tagDescriptor), d);
    }
  }
  for (size_t i = 0; i < m_patches.size(); ++i) {
    tagPatch record = m_patches[i].first;
    const Bytes& block = m_patches[i].second;
    // Clears any location the caller's record came with, so a patch without data doesn't point
    // anywhere.
    std::memset(&record.data, 0, sizeof(record.data));
    if (!block.empty()) {
      record.data.SetLocations(DWORD(end));
      record.data.SetSize(DWORD(block.size()));
      end += block.size();
      plan.blocks.push_back(&block);
    }
    Put(out, patchesAt + i * sizeof(tagPatch), record);
  }

  HeaderView view(out.data(), headerSize);
  // Computed once everything else in the header block is final and while the crc field is still 0.
  // Any later change to these bytes would need a new checksum. The view covers the header block
  // alone, not the data blocks.
  const DWORD crc = view.ComputeCRC();
  Put(out, offsetof(tagCourse, crc), crc);
  plan.header = std::move(out);
}

Bytes LibraryWriter::Build() const {
  Plan plan;
  Lay(plan);
  // Moving the header out leaves the block pointers valid, as none of them refers to it.
  Bytes file = std::move(plan.header);
  for (const Bytes* b : plan.blocks) {
    file.insert(file.end(), b->begin(), b->end());
  }
  return file;
}

// Lays out everything before opening the file, then streams the blocks one by one rather than
// joining them in memory as Build does.
bool LibraryWriter::Write(const std::string& path, std::string* error, const Progress& progress) const {
  Plan plan;
  Lay(plan);
  const ULONGLONG total = plan.Size();
  // Offsets and sizes are 32-bit: a larger file cannot be described.
  if (total > 0xFFFFFFFFull) {
    if (error != nullptr) *error = "cannot write " + path + ": the file would pass 4 GiB";
    return false;
  }
  AtomicFile file(path);
  if (!file.Open(error)) {
    return false;
  }
  ULONGLONG written = plan.header.size();
  bool ok = file.Write(plan.header.data(), plan.header.size());
  // Stops at the first failed write.
  for (size_t i = 0; ok && i < plan.blocks.size(); ++i) {
    ok = file.Write(plan.blocks[i]->data(), plan.blocks[i]->size());
    written += plan.blocks[i]->size();
    // Reports after every 64th block, starting with the first, and after the last: 130 blocks give
    // four calls, at indexes 0, 64, 128 and 129. A file without data blocks gives none.
    if (progress && (i % 64 == 0 || i + 1 == plan.blocks.size())) progress(written, total);
  }
  return file.Commit(error);
}
