// Writes object libraries and compiled courses in the container format: the header, its
// descriptor tables, terrain info sections and records, library names, position information
// and patch table in the header block, then one data block per item and per patch. Items are
// added by kind; every kind's table gets one descriptor per item, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "turfdex/format/ContainerRecords.h"
#include "turfdex/format/CourseLayout.h"

using Bytes = std::vector<BYTE>;

struct ItemInfo {
  BYTE flags = 0;
  float value = 1.0f;
  std::string description;
  Bytes thumbnail;  // a BMP image, or empty
};

// In a course, an item may instead name an item of one of the course's libraries.
struct LibraryRef {
  int library = -1;  // index into the course's libraries; -1: the item is stored here
  DWORD item = 0;
};

struct TextureItem {
  LibraryRef ref;
  std::string name;
  Bytes image;  // a DDS file
  DWORD renderProps = 0;
  std::vector<tagTerrainInfo> terrainInfo;
  ItemInfo info;
};

struct ObjectItem {
  LibraryRef largeRef, treeRef;  // a course's large model and tree (which gives its small one)
  Bytes small, medium, large, minor;  // poly object blocks (SerializePolyObject)
  Bytes animTree, medTreeMesh, minorTreeMesh;
  ItemInfo info;
};

struct BlockItem {
  LibraryRef ref;  // a course's structure, sound or panorama block may name a library's
  Bytes data;
  ItemInfo info;
  bool hasInfo = true;
};

class LibraryWriter {
 public:
  LibraryWriter();

  void SetName(const std::string& name) { m_name = name; }
  void SetGuid(const GUID& guid) { m_guid = guid; }
  void SetVersion(int version) { m_version = version; }
  void SetTextureType(int type, int textureIndex) { m_textureTypes[type] = BYTE(textureIndex); }
  void SetExtents(const float minimum[3], const float maximum[3]);

  void SetLayvaneFlag(bool flag) { m_layvane = flag; }
  // A library the course uses (at most 32), by GUID and name.
  int AddLibraryReference(const GUID& guid, const std::string& name);
  // The course's position information; none when empty.
  course_layout::Positions& Positions() { return m_positions; }
  // A hole with `tees` tees (at most five) and `pins` pins, all at the origin: the two
  // counts by which a course shows a placed hole.
  void AddHole(SHORT tees, SHORT pins);
  // A terrain patch: its record (whose descriptor is filled here) and its data block.
  int AddPatch(const tagPatch& record, Bytes data);

  int AddTexture(TextureItem item);
  int AddObject(ObjectItem item);
  int AddStructure(BlockItem item);
  int AddSound(BlockItem item);
  int AddPanBlock(BlockItem item);
  int AddGenericData(BlockItem item);
  int AddTournItem(ItemInfo info);
  int AddLieIndicator(Bytes data);
  int AddEffectTexture(Bytes data);

  // The whole file.
  Bytes Build() const;
  // Writes beside the target and renames over it, so a failed write leaves no half file.
  // The progress function hears the bytes written so far and the file's size.
  using Progress = std::function<void(ULONGLONG written, ULONGLONG total)>;
  bool Write(const std::string& path, std::string* error, const Progress& progress = {}) const;

  // Offsets of the last Build, for tests that look at the bytes.
  size_t HeaderBlockSize() const { return m_lastHeaderSize; }

 private:
  std::string m_name;
  GUID m_guid{};
  bool m_layvane = false;
  struct Plan;
  // The header block and the file's blocks in order.
  void Lay(Plan& plan) const;

  std::vector<std::pair<GUID, std::string>> m_libraries;
  course_layout::Positions m_positions;
  std::vector<std::pair<tagPatch, Bytes>> m_patches;
  int m_version = 5;
  BYTE m_textureTypes[kNumTextureTypes] = {};
  float m_min[3] = {0, 0, 0};
  float m_max[3] = {0, 0, 0};
  std::vector<TextureItem> m_textures;
  std::vector<ObjectItem> m_objects;
  std::vector<BlockItem> m_structures, m_sounds, m_panBlocks, m_generic;
  std::vector<ItemInfo> m_tourn;
  std::vector<Bytes> m_lies, m_effects;
  mutable size_t m_lastHeaderSize = 0;
};

// The bytes of an info record: flags, value, thumbnail offset, description, thumbnail.
Bytes SerializeInfo(const ItemInfo& info);
// The file form of a poly object made in memory (tagPolyObject::Write into memory).
Bytes SerializePolyObject(tagPolyObject& object);
