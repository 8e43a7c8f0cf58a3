// Checked access to a container's header block: the header record and the tables that the
// header's offsets point at. Every offset, count and index is checked against the block
// before it is followed, so a damaged or hostile file yields null, never a wild read.
#pragma once

#include <cstddef>
#include <string>

#include "turfdex/format/ContainerRecords.h"

class HeaderView {
 public:
  HeaderView() = default;
  HeaderView(BYTE* block, size_t size) : m_block(block), m_size(size) {}

  // Checks the header block as a whole against the file it came from: the header fits,
  // counts are not negative, every table lies inside the block and holds its entries.
  static bool Check(const BYTE* block, size_t blockSize, ULONGLONG fileSize, std::string* why);

  bool IsValid() const { return m_block != nullptr && m_size >= sizeof(tagCourse); }
  tagCourse* Header() const { return reinterpret_cast<tagCourse*>(m_block); }
  BYTE* Block() const { return m_block; }
  size_t Size() const { return m_size; }

  // Bytes [offset, offset + length) of the block, or null when they do not lie inside it.
  BYTE* At(ULONGLONG offset, ULONGLONG length) const;

  // Descriptor i of a table; null when the table is absent or i lies outside the block.
  tagDescriptor* Descriptor(int table, long index) const;
  tagDescriptor* DescriptorAtOffset(DWORD offset) const;
  DWORD OffsetOf(const void* p) const { return DWORD(static_cast<const BYTE*>(p) - m_block); }

  // How many descriptors fit between a table's offset and the next table (or block end).
  long TableCapacity(int table) const;

  tagTerrainInfoSection* TerrainInfoSection(long index) const;
  tagTerrainInfo* TerrainInfo(long section, long record) const;
  CourseInfoHeader2* PositionInfo() const;
  tagPatch* Patch(long index) const;
  const GUID* LibraryGuids(int* count) const;
  // Names of the libraries a course uses: 40-byte zero-terminated texts.
  const char* LibraryName(int index) const;

  // The walk over all descriptors: from the first table up to the effect-texture table,
  // stepping over the terrain info section table when it lies in that run.
  tagDescriptor* NextDescriptor(const tagDescriptor* d) const;

  // The content digest: CRC of the first 108 header bytes (digest zeroed), the 50 digest
  // bytes of each patch from the last to the first, and zeros for terrain info sections.
  DWORD ComputeCRC() const;

 private:
  BYTE* m_block = nullptr;
  size_t m_size = 0;
};

constexpr size_t kLibraryNameSize = 40;
