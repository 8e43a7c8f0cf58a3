// One open object library: textures with their terrain info, 3D objects at several levels
// of detail, tree meshes, structures, sounds, panorama blocks, generic data and the info
// records with descriptions. Accessors load an item's block on first use; the pointer they
// return stays valid until UnloadData or destruction. An index or block that the file
// does not back gives null (or the documented clamp), never a read outside the file.
#pragma once

#include <string>

#include "base/utils/TextureBlock.h"
#include "turfdex/data/MappedDataManagerC.h"

class LibraryC : public MappedCourseC {
 public:
  LibraryC() = default;

  // Opens the library (always mapped); false when the file is missing or not a library.
  bool Init(const char* path, const char* secondPath) override;
  void UnloadData() override;

  // ---- header values ----
  const char* GetName() const;
  GUID GetId() const;
  int GetObjectInfoCount() const { return Count(&tagCourse::num3DObjects); }
  int GetObjectCount() const { return GetObjectInfoCount(); }
  int GetTournInfoCount() const { return Count(&tagCourse::numTournItems); }
  int GetTextureInfoCount() const { return Count(&tagCourse::numTextures); }
  int GetTextureCount() const { return GetTextureInfoCount(); }
  int GetStructInfoCount() const { return Count(&tagCourse::numStructures); }
  int GetSoundInfoCount() const { return Count(&tagCourse::numSounds); }
  int GetGenericDataCount() const { return Count(&tagCourse::numGenericData); }
  int GetPanBlockCount() const { return Count(&tagCourse::numPanBlocks); }
  int GetEffectTextureCount() const { return Count(&tagCourse::numEffectTextures); }
  int GetVersion() const { return Header() != nullptr ? Header()->GetVersion() : -1; }

  // ---- blocks ----
  BYTE* GetTexture(WORD i);
  // Texture i (clamped like GetTexture) with its size and its DDS image, all checked against
  // the block; invalid, with the reason in error, when the block holds no whole image.
  TextureBlock GetTextureBlock(WORD i, std::string* error = nullptr);
  const char* GetTextureName(int i);
  BYTE* GetTextureByType(int type);
  // With its size in bytes when size is given.
  BYTE* GetEffectTexture(int i, long* size = nullptr);
  BYTE* GetLieIndicator(int i);
  tagPolyObject* GetSmallObject(int i);
  tagPolyObject* GetMedObject(int i);
  tagPolyObject* GetLargeObject(int i);
  tagPolyObject* GetMinorObject(int i);
  BYTE* GetAnimTree(int i, long* size);
  BYTE* GetMedTreeMesh(int i, long* size);
  BYTE* GetMinorTreeMesh(int i, long* size);
  // Structures are poly objects; checked like the other models.
  tagPolyObject* GetSurfStruct(int i);
  BYTE* GetSound(int i);
  BYTE* GetGenericData(int i);
  // A panorama block is read as a poly object (its sub-mesh records follow each group's
  // length word), so it is checked as one before anyone follows its offsets.
  BYTE* GetPanBlock(int i, bool flag);

  // ---- descriptors ----
  tagDescriptor* GetTextureDescriptor(int i) const { return m_view.Descriptor(kTableTextures, i); }
  tagDescriptor* LoadSurfStructDescriptor(int i) const { return m_view.Descriptor(kTableStructures, i); }
  tagDescriptor* GetSoundDescriptor(int i) const { return m_view.Descriptor(kTableSounds, i); }
  long GetSoundSize(int i);
  tagDescriptor* GetGlobalDescriptor(int i) const;
  bool LoadAbsolute(int i);
  tagDescriptor* GenericLoad(int i);
  // The size of a loaded block (0 when not loaded).
  DWORD BlockSize(const tagDescriptor* d) const { return BlockOf(d) != nullptr ? d->size : 0; }

  // ---- info records ----
  const tagLayvaneInfo* GetTextureInfo(int i) { return Info(kTableTextureInfo, i); }
  const tagLayvaneInfo* GetObjectInfo(int i) { return Info(kTableObjectInfo, i); }
  const tagLayvaneInfo* GetStructureInfo(int i) { return Info(kTableStructureInfo, i); }
  const tagLayvaneInfo* GetSoundInfo(int i) { return Info(kTableSoundInfo, i); }
  const tagLayvaneInfo* GetTournInfo(int i) { return Info(kTableTournInfo, i); }
  const tagLayvaneInfo* GetBinaryInfo(int i) { return Info(kTableBinaryInfo, i); }
  const tagLayvaneInfo* GetPanInfo(int i);
  // The thumbnail image of an info record and its size; null when it has none.
  const BYTE* GetThumbnail(const tagLayvaneInfo* info, DWORD* size) const;

  const char* GetTerrainTextureDescription(int i) { return Describe(GetTextureInfo(i)); }
  const char* GetCourseObjectDescription(int i) { return Describe(GetObjectInfo(i)); }
  const char* GetStructureDescription(int i) { return Describe(GetStructureInfo(i)); }
  const char* GetSoundDescription(int i) { return Describe(GetSoundInfo(i)); }
  const char* GetBinaryDescription(int i) { return Describe(GetBinaryInfo(i)); }

  // ---- terrain information ----
  tagTerrainInfoSection* GetFullTextureInfo(int i) const;
  tagTerrainInfo* GetTerrainInfo(int i, int j) const;
  int GetNumSubTerrains(int i) const;
  bool IsTerrainTexture(int i) const;

  // ---- texture kinds ----
  int GetTextureIdByType(int type) const;
  int GetTypeByTexture(const BYTE* texture) const;
  int GetObjectIDFromLowLODTextureName(const char* name);

  static const tagLayvaneInfo& DefaultInfo();

 private:
  int Count(SHORT tagCourse::*field) const { return Header() != nullptr ? Header()->*field : 0; }
  int Clamp(int i, int count) const { return (i < 0 || i >= count) ? 0 : i; }
  // Descriptor i of a table, null past the table's room in the header block.
  tagDescriptor* Entry(int table, long i) const;
  BYTE* Block(int table, long i);
  BYTE* SizedBlock(int table, long i, long* size);
  tagPolyObject* Object(int table, long i);
  const tagLayvaneInfo* Info(int table, int i);
  const char* Describe(const tagLayvaneInfo* info) const;
};
