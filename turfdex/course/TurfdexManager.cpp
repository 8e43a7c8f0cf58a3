/*
 * Opens a compiled course with the libraries it refers to, then answers lookups by course texture,
 * object and tree number. Both ways of opening release the previous course first, and the
 * libraries are opened as part of reading the headers. Course descriptors resolve to a position in
 * m_libraries and an item inside that library, so the libraries must stay in the order of the
 * course's GUID list. Trees are a separate step after opening: LoadAllTrees builds motions and
 * meshes from library blocks, translating library textures to course ids. Releasing runs the other
 * way, trees before the data they were made from.
 */
#include "turfdex/course/TurfdexManager.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "base/utils/CGUIDUtils.h"
#include "base/utils/CrcC.h"
#include "base/utils/ProfileC.h"
#include "turfdex/trees/CTreeSkinMesh.h"

namespace {

// The file name of a path without its folder and extension.
std::string BaseName(const char* path) {
  std::string name = path != nullptr ? path : "";
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  // The folder is gone by now, so a dot in a folder name is not taken for the extension. Just the
  // last dot counts: "art\oak.v2.tga" gives "oak.v2".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    name.erase(dot);
  }
  return name;
}

}  // namespace

TurfdexManager::TurfdexManager(CourseChecker* checker) : m_checker(checker) {}

TurfdexManager::~TurfdexManager() { ReleaseCourse(); }

// The trees must go while the libraries are still open, because the served effect images that
// ReleaseTrees passes on point to data obtained from library blocks.
void TurfdexManager::ReleaseCourse() {
  ReleaseTrees();
  Release();
  m_libraries.clear();
  m_aliases.clear();
  m_renderProps.clear();
}

void TurfdexManager::ReleaseTrees() {
  m_trees.clear();
  CTreeSkinMesh::ForgetEffectTextures(m_servedEffects);
  m_servedEffects.clear();
}

// Drops the loaded blocks of the course and its libraries, but keeps the libraries open and the
// list in place, so descriptors still resolve afterwards.
void TurfdexManager::UnloadData() {
  UnloadAllBlocks();
  for (auto& library : m_libraries) {
    library->UnloadData();
  }
}

// A false result does not prove that the course is closed: with no placed hole it is still open
// and readable, which GetCRC relies on.
bool TurfdexManager::Init(const CourseInfoC& course, bool mapped) {
  ReleaseCourse();
  // The entry is stored before the file is opened, because OpenLibraries tests m_info to decide on
  // library approval and the swap file.
  m_info = std::make_unique<CourseInfoC>(course);
  if (m_checker != nullptr && !m_checker->ApproveCourse(course)) {
    SetError("the host refused the course");
    return false;
  }
  SetMapped(mapped);
  if (!MappedCourseC::Init(course.GetFileName(), nullptr)) {
    // OpenLibraries may have stopped halfway, so the libraries opened before the failure are
    // dropped here.
    m_libraries.clear();
    return false;
  }
  if (!CGUIDUtils::IsEqualGuid(*GetGUID(), course.GetGuid())) {
    SetError("the file is another course than its registry entry names");
    ReleaseCourse();
    return false;
  }
  const tagCourse* h = Header();
  // The scales are set on the vertex class, not on this manager, so the course opened last
  // determines them.
  TerrainVertexCompressed::SetScales(h->heightScale, h->groundScale, h->uvScale, h->minXYZ);

  // Textures of the first library named like "name(n).ext" serve as variants.
  const int courseTextures = GetNumTextures();
  if (!m_libraries.empty()) {
    LibraryC& first = *m_libraries[0];
    for (int t = 0; t < first.GetTextureCount(); ++t) {
      const char* name = first.GetTextureName(t);
      if (std::strchr(name, '(') != nullptr && std::strchr(name, ')') != nullptr) {
        // Alias ids continue after the course's own textures. With 40 course textures the first
        // variant gets id 40 and the next 41, while libraryIndex keeps its place in the first
        // library.
        m_aliases.push_back(Alias{name, t, int(m_aliases.size()) + courseTextures});
      }
    }
  }
  const int props = courseTextures < kMaxRenderProps ? courseTextures : kMaxRenderProps;
  // This is a working copy that SetRenderProps may change without touching the course data.
  // Textures past the limit get no slot, and GetRenderProps answers 0 for them.
  m_renderProps.assign(size_t(props), 0);
  for (int i = 0; i < props; ++i) {
    const tagTerrainInfoSection* s = SectionOf(i);
    m_renderProps[size_t(i)] = s != nullptr ? s->renderProps : 0;
  }
  return HasPlacedHole();
}

// Unlike opening by entry, this checks neither the GUID nor the holes, and it leaves the aliases
// and render properties empty.
bool TurfdexManager::Init(const char* path, bool mapped) {
  ReleaseCourse();
  // Without a course entry there is nothing to approve and no swap setting.
  m_info.reset();
  SetMapped(mapped);
  if (!MappedCourseC::Init(path, nullptr)) {
    m_libraries.clear();
    return false;
  }
  const tagCourse* h = Header();
  TerrainVertexCompressed::SetScales(h->heightScale, h->groundScale, h->uvScale, h->minXYZ);
  return true;
}

// The base class must read the headers first, since OpenLibraries takes the library GUIDs from the
// view they provide.
bool TurfdexManager::ReadHeaders(FileMapperC& file) {
  return MappedCourseC::ReadHeaders(file) && OpenLibraries();
}

// Opens the libraries in GUID order and stops at the first failure. Skipping one instead would
// shift the later ones, and the library indexes in the descriptors would then point at the wrong
// library.
bool TurfdexManager::OpenLibraries() {
  int count = 0;
  const GUID* guids = m_view.LibraryGuids(&count);
  for (int i = 0; i < count; ++i) {
    LibraryInfoC entry;
    if (!entry.Init(guids[i])) {
      SetError("a library of the course is not registered");
      return false;
    }
    // Only a course opened through its entry has its libraries approved.
    if (m_info != nullptr && m_checker != nullptr && !m_checker->ApproveLibrary(entry)) {
      SetError("the host refused a library of the course");
      return false;
    }
    char swap[MAX_PATH] = {};
    if (m_info != nullptr && m_info->IsFullSwap() > 0) {
      m_info->GetSwapFile(swap, sizeof(swap));
    }
    auto library = std::make_unique<LibraryC>();
    if (!library->Init(entry.GetFileName(), swap)) {
      SetError("a library of the course cannot be opened");
      return false;
    }
    m_libraries.push_back(std::move(library));
  }
  return true;
}

bool TurfdexManager::HasPlacedHole() const {
  const CourseInfoHeader2* info = m_view.PositionInfo();
  if (info == nullptr) {
    return false;
  }
  const DWORD base = m_view.OffsetOf(info);
  for (int i = 0; i < info->numHoles && i < CourseInfoHeader2::kMaxHoles; ++i) {
    // Checked at open: each hole record lies inside the header block.
    const BYTE* hole = m_view.At(ULONGLONG(base) + info->holeOffsets[i], CourseInfoHeader2::kHoleRecordSize);
    if (hole == nullptr) {
      continue;
    }
    SHORT a = 0, b = 0;
    // The two values sit at bytes 6 and 10 of the record and are copied out, which avoids any
    // alignment demand on the pointer. Both must be above zero: 3 and 0 do not make a placed hole,
    // 3 and 1 do.
    std::memcpy(&a, hole + 6, 2);
    std::memcpy(&b, hole + 10, 2);
    if (a > 0 && b > 0) {
      return true;
    }
  }
  return false;
}

// Opens the course in a temporary manager without a checker, so no host approval is asked. The
// libraries' digest is a CRC over the list of their single digests, so it depends on their order
// as well as their content.
bool TurfdexManager::GetCRC(const GUID& course, DWORD* courseDigest, DWORD* librariesDigest) {
  CourseInfoC info;
  if (!info.Init(course)) {
    return false;
  }
  TurfdexManager manager(nullptr);
  manager.Init(info, true);
  if (manager.Header() == nullptr) {
    return false;  // not opened (the placed-hole rule does not matter here)
  }
  if (courseDigest != nullptr) {
    *courseDigest = manager.ComputeCRC();
  }
  std::vector<DWORD> digests;
  for (const auto& library : manager.m_libraries) {
    digests.push_back(library->ComputeCRC());
  }
  if (librariesDigest != nullptr) {
    *librariesDigest = CrcC::MakeCRC(digests.data(), digests.size() * sizeof(DWORD));
  }
  return true;
}

// The count is reported as 0 when there are no names, even if the course lists library GUIDs, so a
// caller can loop over it without testing the pointer.
const char* TurfdexManager::GetLibNames(int* count) const {
  int n = 0;
  m_view.LibraryGuids(&n);
  const char* first = m_view.LibraryName(0);
  if (count != nullptr) {
    *count = first != nullptr ? n : 0;
  }
  return first;
}

LibraryC* TurfdexManager::GetLibrary(int i) const {
  if (i < 0 || i >= kMaxLibraries || i >= int(m_libraries.size())) {
    return nullptr;
  }
  return m_libraries[size_t(i)].get();
}

// An item number above 0x7FFF becomes -1, so 0xFFFFFFFF reads as "no item". When no library is
// found the item is left untouched, which is why callers set it to -1 beforehand.
LibraryC* TurfdexManager::Referenced(const tagDescriptor* d, int* item) const {
  if (d == nullptr) {
    return nullptr;
  }
  LibraryC* library = GetLibrary(d->LibraryIndex());
  if (library != nullptr && item != nullptr) {
    *item = d->location2 > 0x7FFF ? -1 : int(d->location2);
  }
  return library;
}

// Stricter than Referenced: an open library without a usable item number also counts as no source,
// so callers need to test just the returned pointer.
LibraryC* TurfdexManager::TextureSource(int id, int* item) const {
  *item = -1;
  LibraryC* library = Referenced(m_view.Descriptor(kTableTextures, id), item);
  return *item >= 0 ? library : nullptr;
}

tagPolyObject* TurfdexManager::CourseObject(int table, int i) {
  tagDescriptor* d = m_view.Descriptor(table, i);
  if (d == nullptr || d->IsNull()) {
    return nullptr;
  }
  return PolyObjectBlock(d);
}

// An index out of range is clamped rather than refused: with 10 objects, -3 gives object 0 and 12
// gives object 9. Null comes back for a course without objects, an unknown size or an object that
// does not resolve.
tagPolyObject* TurfdexManager::Get3DObjectBySize(int i, int size) {
  const int count = GetNum3DObjects();
  if (count <= 0) {
    return nullptr;
  }
  if (i < 0) {
    i = 0;
  } else if (i >= count) {
    i = count - 1;
  }
  int item = -1;
  switch (size) {
    case kObjectSmall: {
      // A course may have its own small objects. Without that table, or with a null entry in it,
      // the small object comes from the library item that the animated-tree descriptor names.
      if (Header()->descTables[kTableSmallObjects] != 0) {
        tagDescriptor* d = m_view.Descriptor(kTableSmallObjects, i);
        if (d != nullptr && !d->IsNull()) {
          return CourseObject(kTableSmallObjects, i);
        }
      }
      LibraryC* library = Referenced(m_view.Descriptor(kTableAnimTrees, i), &item);
      return library != nullptr ? library->GetSmallObject(item) : nullptr;
    }
    case kObjectMinor:
      return CourseObject(kTableMinorObjects, i);
    case kObjectMedium:
      return CourseObject(kTableMedObjects, i);
    case kObjectLarge: {
      // Large objects of a course are references to library items.
      LibraryC* library = Referenced(m_view.Descriptor(kTableLargeObjects, i), &item);
      return library != nullptr ? library->GetLargeObject(item) : nullptr;
    }
    default:
      return nullptr;
  }
}

// An id that is neither a course texture nor an alias falls back to texture 0, as does a negative
// one. Null is still possible when the texture has no library source.
BYTE* TurfdexManager::GetTexture(int id) {
  const int count = GetNumTextures();
  if (id >= count) {
    for (const Alias& alias : m_aliases) {
      if (alias.id == id && !m_libraries.empty()) {
        return m_libraries[0]->GetTexture(WORD(alias.libraryIndex));
      }
    }
    id = 0;
  }
  if (id < 0) {
    id = 0;
  }
  int item = -1;
  LibraryC* library = TextureSource(id, &item);
  return library != nullptr ? library->GetTexture(WORD(item)) : nullptr;
}

// Unlike GetTexture there is no fallback to texture 0: an unknown id gives null. Alias ids give
// the variant's name.
const char* TurfdexManager::GetTextureNameFromId(int id) {
  if (id < 0 || id >= GetNumTextures()) {
    for (const Alias& alias : m_aliases) {
      if (alias.id == id) {
        return alias.name.c_str();
      }
    }
    return nullptr;
  }
  int item = -1;
  LibraryC* library = TextureSource(id, &item);
  return library != nullptr ? library->GetTextureName(item) : nullptr;
}

// Compares whole names, extension included, without regard to case. The loop ends at the course's
// own textures, so alias names are not found here.
int TurfdexManager::GetTextureIdFromName(const char* name) {
  if (name == nullptr) {
    return -1;
  }
  for (int id = 0; id < GetNumTextures(); ++id) {
    const char* own = GetTextureNameFromId(id);
    if (own != nullptr && strcasecmp(own, name) == 0) {
      return id;
    }
  }
  return -1;
}

// Compares without folder, extension or case, so "art\Grass.tga" finds "grass.bmp". No match gives
// texture 0, not -1, so the result cannot tell a miss from a hit on the first texture.
int TurfdexManager::TextureIdFromFilePath(const char* path) {
  const std::string wanted = BaseName(path);
  for (int id = 0; id < GetNumTextures(); ++id) {
    const char* own = GetTextureNameFromId(id);
    if (own != nullptr && strcasecmp(BaseName(own).c_str(), wanted.c_str()) == 0) {
      return id;
    }
  }
  return 0;
}

const tagTerrainInfoSection* TurfdexManager::SectionOf(int id) const {
  if (const tagTerrainInfoSection* own = m_view.TerrainInfoSection(id)) {
    return own;
  }
  int item = -1;
  LibraryC* library = TextureSource(id, &item);
  return library != nullptr ? library->GetFullTextureInfo(item) : nullptr;
}

const tagTerrainInfo* TurfdexManager::FirstTerrainInfoOf(int id) const {
  // The test is on the section, not the record: a course section without a first record gives the
  // course's answer and does not fall through to the library.
  if (m_view.TerrainInfoSection(id) != nullptr) {
    return m_view.TerrainInfo(id, 0);
  }
  int item = -1;
  LibraryC* library = TextureSource(id, &item);
  return library != nullptr ? library->GetTerrainInfo(item, 0) : nullptr;
}

// Finds the first texture whose first terrain record shares a bit with the mask, then looks for
// its numbered variant among the aliases. For "sand.bmp" and variant 2 it seeks "sand(2).bmp". The
// result is the alias id, or the base texture when there is no such variant, while index receives
// the base id in both cases.
int TurfdexManager::RemapTexture(DWORD typeMask, int variant, int* index) {
  int found = -1;
  for (int id = 0; id < GetNumTextures() && found < 0; ++id) {
    const tagTerrainInfo* first = FirstTerrainInfoOf(id);
    if (first != nullptr && (first->typeBits & typeMask) != 0) {
      found = id;
    }
  }
  const char* name = found >= 0 ? GetTextureNameFromId(found) : nullptr;
  // A texture without a name cannot be turned into a variant name, so it is treated as not found
  // and both results become -1.
  if (name == nullptr) {
    found = -1;
  }
  if (index != nullptr) {
    *index = found;
  }
  if (found < 0) {
    return -1;
  }
  std::string text = name;
  char variantName[MAX_PATH * 2];
  const size_t dot = text.rfind('.');
  if (dot != std::string::npos) {
    std::snprintf(variantName, sizeof(variantName), "%s(%d).%s", text.substr(0, dot).c_str(), variant,
                  text.c_str() + dot + 1);
  } else {
    std::snprintf(variantName, sizeof(variantName), "%s(%d)", text.c_str(), variant);
  }
  for (const Alias& alias : m_aliases) {
    if (strcasecmp(alias.name.c_str(), variantName) == 0) {
      return alias.id;
    }
  }
  return found;
}

// Reads the stored section rather than m_renderProps, so changes made through SetRenderProps do
// not affect the answer.
bool TurfdexManager::IsWaterTexture(int id) const {
  const tagTerrainInfoSection* s = SectionOf(id);
  return s != nullptr && (s->renderProps & tagTerrainInfoSection::kWaterBit) != 0;
}

DWORD TurfdexManager::GetRenderProps(int id) const {
  return (id >= 0 && id < int(m_renderProps.size())) ? m_renderProps[size_t(id)] : 0;
}

void TurfdexManager::SetRenderProps(int id, DWORD props) {
  if (id >= 0 && id < int(m_renderProps.size())) {
    m_renderProps[size_t(id)] = props;
  }
}

// Takes ownership of the mesh even when the type or level is refused, in which case the mesh is
// destroyed on return. A null mesh is accepted and empties the slot.
void TurfdexManager::SetTreeMesh(int type, int level, std::unique_ptr<TreeSkinnedMeshC> mesh, float scale) {
  if (type < 0 || type > 0xFFFF || level < 0 || level >= kTreeLevels) {
    return;
  }
  if (size_t(type) >= m_trees.size()) {
    m_trees.resize(size_t(type) + 1);
  }
  m_trees[size_t(type)].meshes[level] = std::move(mesh);
  m_trees[size_t(type)].scales[level] = scale;
}

TreeSkinnedMeshC* TurfdexManager::GetTreeMesh(int type, int level) const {
  if (level < 0 || level >= kTreeLevels || type < 0 || size_t(type) >= m_trees.size()) {
    return nullptr;
  }
  // A missing level is replaced by the nearest lower one that exists. With levels 0 and 1 loaded,
  // asking for 3 gives 1; with just level 2 loaded, asking for 1 gives null.
  for (int l = level; l >= 0; --l) {
    if (m_trees[size_t(type)].meshes[l] != nullptr) {
      return m_trees[size_t(type)].meshes[l].get();
    }
  }
  return nullptr;
}

// The scale belongs to the level asked for and does not follow the fallback in GetTreeMesh. A
// level that was not set keeps 1.
float TurfdexManager::GetTreeScale(int type, int level) const {
  if (level < 0 || level >= kTreeLevels || type < 0 || size_t(type) >= m_trees.size()) {
    return 1.0f;
  }
  return m_trees[size_t(type)].scales[level];
}

bool TurfdexManager::GetTreeLibraryInfo(int object, GUID* guid, int* index) const {
  if (object < 0 || object >= GetNum3DObjects()) {
    return false;
  }
  const tagDescriptor* d = m_view.Descriptor(kTableLargeObjects, object);
  if (d == nullptr || d->LibraryIndex() >= int(m_libraries.size())) {
    return false;
  }
  if (guid != nullptr) {
    *guid = m_libraries[size_t(d->LibraryIndex())]->GetId();
  }
  // The item number is passed on as stored, without the change to -1 that Referenced makes for
  // large values.
  if (index != nullptr) {
    *index = int(d->location2);
  }
  return true;
}

MotionC* TurfdexManager::GetAnimatedTreeMotion(int type) const {
  if (type < 0 || size_t(type) >= m_trees.size()) {
    return nullptr;
  }
  return m_trees[size_t(type)].motion.get();
}

// The reverse of TextureSource. If several course textures refer to the same library item, the
// lowest id wins.
int TurfdexManager::CourseTextureOf(int library, int texture) const {
  for (int id = 0; id < GetNumTextures(); ++id) {
    const tagDescriptor* d = m_view.Descriptor(kTableTextures, id);
    if (d != nullptr && d->LibraryIndex() == library && texture >= 0 && d->location2 == DWORD(texture)) {
      return id;
    }
  }
  return -1;
}

// Searches the effect textures of the source library for one of the wanted kind whose owner is
// this texture's item. Alias ids are out of range here and give null, and size is written just on
// success.
const BYTE* TurfdexManager::EffectMap(int texture, EffectMapKind kind, DWORD* size) {
  int item = -1;
  LibraryC* library = (texture >= 0 && texture < GetNumTextures()) ? TextureSource(texture, &item) : nullptr;
  for (int i = 0; library != nullptr && i < library->GetEffectTextureCount(); ++i) {
    long bytes = 0;
    const BYTE* block = library->GetEffectTexture(i, &bytes);
    int owner = -1;
    const BYTE* image = nullptr;
    size_t imageSize = 0;
    if (block != nullptr && ReadEffectMap(block, size_t(bytes), kind, &owner, &image, &imageSize) && owner == item) {
      // Each image handed out is remembered, so that ReleaseTrees can have the textures made from
      // it forgotten before the library data goes.
      m_servedEffects.push_back(image);
      if (size != nullptr) {
        *size = DWORD(imageSize);
      }
      return image;
    }
  }
  return nullptr;
}

const BYTE* TurfdexManager::GetBumpMapEffectTexture(int texture, DWORD* size) {
  return EffectMap(texture, EffectMapKind::Bump, size);
}

const BYTE* TurfdexManager::GetShadowMapEffectTexture(int texture, DWORD* size) {
  return EffectMap(texture, EffectMapKind::Shadow, size);
}

std::unique_ptr<TreeSkinnedMeshC> TurfdexManager::MakeTree(TreeMeshData data, int library, bool newStyle,
                                                           MotionC* motion, ProfileC* lighting, int type) {
  // A tree names its library's textures; the course knows them by its own ids.
  for (vidshim::AttributeRange& range : data.mesh.ranges) {
    range.texture = CourseTextureOf(library, range.texture);
  }
  auto tree = std::make_unique<TreeSkinnedMeshC>(this, newStyle);
  std::string error;
  if (!tree->Load(data, &error)) {
    SetError("tree " + std::to_string(type) + ": " + error);
    return nullptr;
  }
  tree->BindMotion(motion);
  if (newStyle) {
    // The cast depends on newStyle, the same flag the mesh was constructed with, so it must stay
    // inside this branch.
    auto* skin = static_cast<CTreeSkinMesh*>(tree->GetSkinMesh());
    skin->UpdateFromIni(lighting, type);
    skin->LoadBumpMaps();
    skin->LoadShadowMaps();
  }
  tree->Update(motion);
  return tree;
}

// Each tree is loaded on its own: damage makes the result false but does not stop the loop. Later
// failures overwrite the error text, so it describes the last one.
bool TurfdexManager::LoadAllTrees() {
  // The course's blocks stay where they are, so the maps made from them are still good and
  // the new meshes share them.
  m_trees.clear();
  const std::string defaults =
      m_info != nullptr ? m_info->GetDefaultsFile() : CourseInfoC::DefaultsFileOf(m_file.GetPath());
  CachedProfileC lighting(defaults.c_str());
  bool whole = true;
  for (int type = 0; type < GetNum3DObjects(); ++type) {
    const tagDescriptor* d = m_view.Descriptor(kTableAnimTrees, type);
    int item = -1;
    LibraryC* library = (d != nullptr && !d->IsNull()) ? Referenced(d, &item) : nullptr;
    long size = 0;
    const BYTE* block = (library != nullptr && item >= 0) ? library->GetAnimTree(item, &size) : nullptr;
    if (block == nullptr) {
      continue;  // not an animated tree
    }
    AnimatedTreeData tree;
    std::string error;
    std::unique_ptr<MotionC> motion;
    // The motion is built just when the block was read, and either failure leaves its reason in
    // the same error text. Without a motion the whole tree is skipped, as its meshes are bound to
    // it.
    if (!ReadAnimatedTree(block, size_t(size), &tree, &error) || !(motion = BuildMotion(tree.motion, &error))) {
      SetError("tree " + std::to_string(type) + ": " + error);
      whole = false;
      continue;
    }
    const int libraryIndex = d->LibraryIndex();
    const bool newStyle = library->GetVersion() >= 5;
    TreeMeshData levels[3];
    levels[0] = std::move(tree.mesh);
    const BYTE* blocks[3] = {block, library->GetMedTreeMesh(item, &size), nullptr};
    // A damaged medium or minor mesh costs the tree that level alone. Clearing the block pointer
    // makes the loop below pass over it.
    if (blocks[1] != nullptr && !ReadTreeMesh(blocks[1], size_t(size), &levels[1], &error)) {
      SetError("tree " + std::to_string(type) + ": " + error);
      blocks[1] = nullptr;
      whole = false;
    }
    // This call reuses size, so the medium block has to be parsed before it.
    blocks[2] = library->GetMinorTreeMesh(item, &size);
    if (blocks[2] != nullptr && !ReadTreeMesh(blocks[2], size_t(size), &levels[2], &error)) {
      SetError("tree " + std::to_string(type) + ": " + error);
      blocks[2] = nullptr;
      whole = false;
    }
    for (int level = 0; level < 3; ++level) {
      if (blocks[level] == nullptr) {
        continue;
      }
      // The scale is taken out first because the next line moves the level's data away.
      const float scale = levels[level].scale;
      auto mesh = MakeTree(std::move(levels[level]), libraryIndex, newStyle, motion.get(), &lighting, type);
      whole = whole && mesh != nullptr;
      // A mesh that failed to load is stored as null, so GetTreeMesh falls back to a lower level
      // for it.
      SetTreeMesh(type, level, std::move(mesh), scale);
    }
    if (size_t(type) >= m_trees.size()) {
      m_trees.resize(size_t(type) + 1);
    }
    // Moving the pointer does not move the motion itself, so the meshes' bindings stay valid. In
    // TreeEntry the motion is declared before the meshes and is therefore destroyed after them;
    // keep that order.
    m_trees[size_t(type)].motion = std::move(motion);
  }
  return whole;
}
