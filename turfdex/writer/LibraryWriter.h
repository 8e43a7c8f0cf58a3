// Writes object libraries in the container format: the header, its descriptor tables,
// terrain info sections and records in the header block, then one data block per item.
// Items are added by kind; every kind's table gets one descriptor per item, in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "turfdex/format/ContainerRecords.h"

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
  // A hole record of the position information with its two placement values.
  void AddHole(SHORT first, SHORT second);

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
  bool Write(const std::string& path, std::string* error) const;

  // Offsets of the last Build, for tests that look at the bytes.
  size_t HeaderBlockSize() const { return m_lastHeaderSize; }

 private:
  std::string m_name;
  GUID m_guid{};
  bool m_layvane = false;
  std::vector<std::pair<GUID, std::string>> m_libraries;
  std::vector<std::pair<SHORT, SHORT>> m_holes;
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
