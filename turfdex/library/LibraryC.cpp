/*
 * Hands out the blocks of a course library by kind and index. Most getters turn the index into a
 * descriptor through Entry and fetch its block through Block, SizedBlock or Object, with null for
 * a block that can't be had. An index out of range is either pulled in by Clamp or refused,
 * depending on the getter. Info records are checked by InfoFits when they are fetched, which
 * Describe and GetThumbnail rely on later.
 */
#include "turfdex/library/LibraryC.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "language/Language.h"

namespace {

constexpr DWORD kMinEffectTextureSize = 100;

// The search stops at size, so text without a terminator is never followed past its block.
bool IsTerminated(const BYTE* p, size_t size) { return std::memchr(p, 0, size) != nullptr; }

// The description is terminated inside the record and the thumbnail starts inside it.
bool InfoFits(const BYTE* block, DWORD size) {
  // The size test comes first because the subtraction is unsigned and would wrap for a block
  // shorter than the head.
  if (size <= kLayvaneInfoHeadSize || !IsTerminated(block + kLayvaneInfoHeadSize, size - kLayvaneInfoHeadSize)) {
    return false;
  }
  DWORD thumbnail = 0;
  // The offset sits at byte 5, after a flag byte and a float, so it is unaligned and has to be
  // copied out. It counts from the start of the record, and 0 means no thumbnail.
  std::memcpy(&thumbnail, block + 5, 4);
  return thumbnail == 0 || (thumbnail >= kLayvaneInfoHeadSize && thumbnail < size);
}

}  // namespace

bool LibraryC::Init(const char* path, const char* secondPath) {
  // Set before the base Init runs, so that Init already sees the mapped mode.
  SetMapped(true);
  return MappedCourseC::Init(path, secondPath);
}

void LibraryC::UnloadData() { UnloadAllBlocks(); }

const char* LibraryC::GetName() const { return HeaderName(); }

GUID LibraryC::GetId() const {
  GUID id{};
  if (Header() != nullptr) {
    id = Header()->guid;
  }
  return id;
}

// The bound here is the table's capacity, not the number of items of the kind; getters apply that
// count themselves before they come here.
tagDescriptor* LibraryC::Entry(int table, long i) const {
  if (i < 0 || i >= m_view.TableCapacity(table)) {
    return nullptr;
  }
  return m_view.Descriptor(table, i);
}

BYTE* LibraryC::Block(int table, long i) { return EnsureBlock(Entry(table, i)); }

// When given, size is written on failure too, as 0. An empty block counts as a failure and yields
// null.
BYTE* LibraryC::SizedBlock(int table, long i, long* size) {
  BYTE* block = Block(table, i);
  const long bytes = block != nullptr ? long(Entry(table, i)->size) : 0;
  if (size != nullptr) {
    *size = bytes;
  }
  return bytes > 0 ? block : nullptr;
}

tagPolyObject* LibraryC::Object(int table, long i) { return PolyObjectBlock(Entry(table, i)); }

BYTE* LibraryC::GetTexture(WORD i) {
  return CheckedBlock(Entry(kTableTextures, Clamp(i, GetTextureCount())),
                      [](const BYTE* block, DWORD size) { return TextureBlockFits(block, size); });
}

TextureBlock LibraryC::GetTextureBlock(WORD i, std::string* error) {
  const int index = Clamp(i, GetTextureCount());
  tagDescriptor* d = Entry(kTableTextures, index);
  const BYTE* data = EnsureBlock(d);
  TextureBlock block;
  // Preset for the case without data, where ReadTextureBlock isn't called and can't give a reason
  // of its own.
  std::string why = "its block is not in the file";
  if (data == nullptr || !ReadTextureBlock(data, d->size, &block, &why)) {
    if (error != nullptr) {
      *error = "texture " + std::to_string(index) + ": " + why;
    }
  }
  return block;
}

const char* LibraryC::GetTextureName(int i) {
  const long index = Clamp(i, GetTextureCount());
  BYTE* block = Block(kTableTextureNames, index);
  if (block == nullptr) {
    return "";
  }
  const tagDescriptor* d = m_view.Descriptor(kTableTextureNames, index);
  // Failures yield an empty string, never null, so GetObjectIDFromLowLODTextureName can compare
  // the result directly.
  return IsTerminated(block, d->size) ? reinterpret_cast<const char*>(block) : "";
}

BYTE* LibraryC::GetTextureByType(int type) {
  // Clamped while still an int: narrowed first, the -1 of an unknown type would turn into 65535.
  return GetTexture(WORD(Clamp(GetTextureIdByType(type), GetTextureCount())));
}

// Refuses a bad index instead of clamping it. On failure size keeps its old value, unlike in
// SizedBlock, which writes 0.
BYTE* LibraryC::GetEffectTexture(int i, long* size) {
  const int count = GetEffectTextureCount();
  if (count <= 0 || i < 0 || i >= count) {
    return nullptr;
  }
  long bytes = 0;
  BYTE* block = SizedBlock(kTableEffectTextures, i, &bytes);
  if (block == nullptr || bytes < long(kMinEffectTextureSize)) {
    return nullptr;
  }
  if (size != nullptr) {
    *size = bytes;
  }
  return block;
}

BYTE* LibraryC::GetLieIndicator(int i) {
  const int count = Count(&tagCourse::numLieIndicators);
  // Only the low 16 bits count, so -1 arrives as 0xFFFF. The special values count from the end:
  // with 10 indicators 0xFFFE gives 9, 0xFFFD gives 8, and both 0xFFFC and 0xFFFF give 7.
  int index = i & 0xFFFF;
  switch (index) {
    case 0xFFFD:
      index = count - 2;
      break;
    case 0xFFFE:
      index = count - 1;
      break;
    case 0xFFFC:
    case 0xFFFF:
      index = count - 3;
      break;
    default:
      break;
  }
  // Too few indicators for the special indices give a negative index: none.
  if (index < 0 || index >= count) {
    return nullptr;
  }
  return Block(kTableLieIndicators, index);
}

tagPolyObject* LibraryC::GetSmallObject(int i) {
  const int count = GetObjectCount();
  if (count <= 0) {
    return nullptr;
  }
  return Object(kTableSmallObjects, Clamp(i, count));
}

// Unlike the other three object getters, this one refuses an index out of range, so the caller
// gets null and not a neighbouring object.
tagPolyObject* LibraryC::GetMedObject(int i) {
  if (i < 0 || i >= GetObjectCount()) {
    return nullptr;
  }
  return Object(kTableMedObjects, i);
}

tagPolyObject* LibraryC::GetLargeObject(int i) {
  const int count = GetObjectCount();
  if (count <= 0) {
    return nullptr;
  }
  return Object(kTableLargeObjects, Clamp(i, count));
}

tagPolyObject* LibraryC::GetMinorObject(int i) {
  const int count = GetObjectCount();
  if (count <= 0) {
    return nullptr;
  }
  return Object(kTableMinorObjects, Clamp(i, count));
}

BYTE* LibraryC::GetAnimTree(int i, long* size) {
  return SizedBlock(kTableAnimTrees, Clamp(i, GetObjectCount()), size);
}

BYTE* LibraryC::GetMedTreeMesh(int i, long* size) {
  // A table offset of 0 means the library has no such table; size is then left untouched.
  if (Header() == nullptr || Header()->descTables[kTableMedTreeMeshes] == 0) {
    return nullptr;
  }
  return SizedBlock(kTableMedTreeMeshes, Clamp(i, GetObjectCount()), size);
}

// The size reported is that of the medium mesh, even when null is returned for the minor one. With
// a medium mesh of 5000 bytes, a minor one of 6000 is returned with size 5000, and one of 4800
// gives null.
BYTE* LibraryC::GetMinorTreeMesh(int i, long* size) {
  if (Header() == nullptr || Header()->descTables[kTableMedTreeMeshes] == 0) {
    return nullptr;
  }
  const long index = Clamp(i, GetObjectCount());
  const tagDescriptor* medium = m_view.Descriptor(kTableMedTreeMeshes, index);
  const long mediumSize = medium != nullptr ? long(medium->size) : 0;
  if (size != nullptr) {
    *size = mediumSize;
  }
  if (mediumSize <= 0 || GetVersion() <= 4) {
    return nullptr;
  }
  long own = 0;
  BYTE* block = SizedBlock(kTableMinorTreeMeshes, index, &own);
  // The caller reads as many bytes as the medium mesh has: the minor one must hold them.
  return (block != nullptr && own >= mediumSize) ? block : nullptr;
}

tagPolyObject* LibraryC::GetSurfStruct(int i) {
  const int count = GetStructInfoCount();
  if (count <= 0) {
    return nullptr;
  }
  if (i < 0) {
    i = 0;
  }
  // With five structures, 9 gives the last one (4) and -2 gives 0.
  return Object(kTableStructures, i >= count ? count - 1 : i);
}

BYTE* LibraryC::GetSound(int i) { return Block(kTableSounds, Clamp(i, GetSoundInfoCount())); }

long LibraryC::GetSoundSize(int i) {
  // The size comes from the descriptor, so the block itself isn't requested.
  const tagDescriptor* d = GetSoundDescriptor(Clamp(i, GetSoundInfoCount()));
  return d != nullptr ? long(d->size) : 0;
}

BYTE* LibraryC::GetGenericData(int i) {
  if (i < 0 || i >= GetGenericDataCount()) {
    return nullptr;
  }
  return Block(kTableGenericData, i);
}

BYTE* LibraryC::GetPanBlock(int i, bool /*flag*/) {
  if (i < 0 || i >= GetPanBlockCount()) {
    return nullptr;
  }
  // Fetched as an object, so the block passes through PolyObjectBlock before it is handed out as
  // bytes.
  return reinterpret_cast<BYTE*>(Object(kTablePanBlocks, i));
}

// Here the index runs over the descriptors of all tables in one sequence, starting at the first
// descriptor.
tagDescriptor* LibraryC::GetGlobalDescriptor(int i) const {
  if (Header() == nullptr || i < 0) {
    return nullptr;
  }
  // Computed in 64 bits so that a large index can't wrap round to a valid offset. The whole
  // descriptor has to end by GetLastDesc.
  const ULONGLONG at = ULONGLONG(Header()->GetFirstDesc()) + ULONGLONG(i) * sizeof(tagDescriptor);
  if (Header()->GetFirstDesc() == 0 || at + sizeof(tagDescriptor) > Header()->GetLastDesc()) {
    return nullptr;
  }
  return m_view.DescriptorAtOffset(DWORD(at));
}

bool LibraryC::LoadAbsolute(int i) { return LoadMemObject(GetGlobalDescriptor(i)); }

// The descriptor is returned whether or not the load succeeded; LoadAbsolute is the one that
// reports the outcome.
tagDescriptor* LibraryC::GenericLoad(int i) {
  tagDescriptor* d = GetGlobalDescriptor(i);
  LoadMemObject(d);
  return d;
}

const tagLayvaneInfo& LibraryC::DefaultInfo() {
  // Packed to match a stored record: thumbnail at byte 5, text at byte 9. It is static because
  // GetThumbnail recognises the default by its address.
  static const struct {
    BYTE flags;
    float value;
    DWORD thumbnail;
    char text[4];
  } __attribute__((packed)) kDefault = {0, 1.0f, 0, {0, 0, 0, 0}};
  return *reinterpret_cast<const tagLayvaneInfo*>(&kDefault);
}

const tagLayvaneInfo* LibraryC::Info(int table, int i) {
  if (Header() == nullptr) {
    return nullptr;
  }
  // A library without the table gets the default record; a bad index or a damaged record gives
  // null instead.
  if (Header()->descTables[table] == 0) {
    return &DefaultInfo();
  }
  // Tables may share a start when one is empty: the kind's own count bounds the index.
  int count = 0;
  switch (table) {
    case kTableTextureInfo: count = GetTextureCount(); break;
    case kTableObjectInfo: count = GetObjectCount(); break;
    case kTableStructureInfo: count = GetStructInfoCount(); break;
    case kTableSoundInfo: count = GetSoundInfoCount(); break;
    case kTableTournInfo: count = GetTournInfoCount(); break;
    case kTablePanInfo: count = GetPanBlockCount(); break;
    case kTableBinaryInfo: count = GetGenericDataCount(); break;
    // A table not listed leaves the count at 0, so every index is refused.
    default: break;
  }
  if (i < 0 || i >= count || i >= m_view.TableCapacity(table)) {
    return nullptr;
  }
  tagDescriptor* d = m_view.Descriptor(table, i);
  if (d == nullptr || d->IsNull()) {
    return nullptr;
  }
  return reinterpret_cast<const tagLayvaneInfo*>(CheckedBlock(d, InfoFits));
}

const tagLayvaneInfo* LibraryC::GetPanInfo(int i) {
  const tagCourse* h = Header();
  // A start shared with the binary info means the pan table is empty, and its entries would be
  // those of the other kind. No default record is given here.
  if (h == nullptr || h->descTables[kTablePanInfo] == 0 ||
      h->descTables[kTablePanInfo] == h->descTables[kTableBinaryInfo]) {
    return nullptr;
  }
  return Info(kTablePanInfo, i);
}

// The record doesn't know its own length, so its block is looked up by address in m_blocks. The
// image runs to the end of the block: offset 200 in a block of 5000 bytes gives 4800.
const BYTE* LibraryC::GetThumbnail(const tagLayvaneInfo* info, DWORD* size) const {
  if (size != nullptr) {
    *size = 0;
  }
  if (info == nullptr || info == &DefaultInfo()) {
    return nullptr;
  }
  // Find the record's block to bound the image by it.
  for (const auto& entry : m_blocks) {
    if (entry.second == reinterpret_cast<const BYTE*>(info)) {
      DWORD offset = 0;
      std::memcpy(&offset, entry.second + 5, 4);
      if (offset == 0 || offset >= entry.first->size) {
        return nullptr;
      }
      if (size != nullptr) {
        *size = entry.first->size - offset;
      }
      return entry.second + offset;
    }
  }
  return nullptr;
}

const char* LibraryC::Describe(const tagLayvaneInfo* info) const {
  if (info == nullptr) {
    return "";
  }
  // Needs no length check: InfoFits has found the terminator, and the default record's text is all
  // zeros.
  return TranslateCourseString(reinterpret_cast<const char*>(info) + kLayvaneInfoHeadSize);
}

tagTerrainInfoSection* LibraryC::GetFullTextureInfo(int i) const {
  return m_view.TerrainInfoSection(Clamp(i, GetTextureCount()));
}

tagTerrainInfo* LibraryC::GetTerrainInfo(int i, int j) const {
  return m_view.TerrainInfo(Clamp(i, GetTextureCount()), j);
}

// The index is passed on as it is, without the Clamp its neighbours use; no section counts as 0.
int LibraryC::GetNumSubTerrains(int i) const {
  const tagTerrainInfoSection* s = m_view.TerrainInfoSection(i);
  return s != nullptr ? s->numTerrainInfo : 0;
}

bool LibraryC::IsTerrainTexture(int i) const {
  const int index = Clamp(i, GetTextureCount());
  const tagTerrainInfoSection* s = m_view.TerrainInfoSection(index);
  // Either of the two bits is enough to rule the texture out. After that the first terrain entry
  // alone decides.
  if (s == nullptr || (s->Flags() & 0x81) != 0) {
    return false;
  }
  const tagTerrainInfo* first = m_view.TerrainInfo(index, 0);
  return first != nullptr && (first->typeBits & kTerrainTextureMask) != 0;
}

int LibraryC::GetTextureIdByType(int type) const {
  if (Header() == nullptr || type < 0 || type >= kNumTextureTypes) {
    return -1;
  }
  return Header()->textureTypes[type];
}

// Reverse lookup by address: it finds a texture whose loaded block is the given pointer, then the
// first type that names it. Textures not in memory are skipped, not loaded.
int LibraryC::GetTypeByTexture(const BYTE* texture) const {
  if (texture == nullptr) {
    return -1;
  }
  const int count = GetTextureCount();
  for (int t = 0; t < count; ++t) {
    const tagDescriptor* d = m_view.Descriptor(kTableTextures, t);
    if (d == nullptr || !d->IsInRam() || BlockOf(d) != texture) {
      continue;
    }
    for (int type = 0; type < kNumTextureTypes; ++type) {
      if (Header()->textureTypes[type] == t) {
        return type;
      }
    }
  }
  return -1;
}

// Compares the texture name of each small object's first group, ignoring case. The lowest matching
// index wins, and each small object up to it is fetched on the way.
int LibraryC::GetObjectIDFromLowLODTextureName(const char* name) {
  if (name == nullptr) {
    return -1;
  }
  const int count = GetObjectCount();
  for (int i = 0; i < count; ++i) {
    const tagPolyObject* small = Object(kTableSmallObjects, i);
    if (small == nullptr || small->numGroups <= 0) {
      continue;
    }
    const int texture = Clamp(small->Group(0).texture, GetTextureCount());
    if (strcasecmp(GetTextureName(texture), name) == 0) {
      return i;
    }
  }
  return -1;
}
