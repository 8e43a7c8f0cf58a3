// One open compiled course with the object libraries it draws its textures, trees and
// objects from: course-wide views of textures (with aliases), objects by size, tree meshes,
// terrain properties and digests, and an optional host approval of what is opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "turfdex/data/MappedDataManagerC.h"
#include "turfdex/format/CourseLayout.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/registry/CourseInfoC.h"
#include "turfdex/trees/MotionC.h"
#include "turfdex/trees/TreeBlocks.h"
#include "turfdex/trees/TreeSkinnedMeshC.h"

class ProfileC;

class CourseChecker {
 public:
  virtual ~CourseChecker() = default;
  virtual bool ApproveLibrary(const LibraryInfoC& library) = 0;
  virtual bool ApproveCourse(const CourseInfoC& course) = 0;
};

enum ObjectSizeE { kObjectSmall, kObjectMinor, kObjectMedium, kObjectLarge };

class TurfdexManager : public MappedCourseC {
 public:
  static constexpr int kMaxLibraries = 32;
  static constexpr int kMaxRenderProps = 255;
  static constexpr int kTreeLevels = 4;

  explicit TurfdexManager(CourseChecker* checker = nullptr);
  ~TurfdexManager() override;

  // Opens a registered course; true when it opened and has at least one placed hole.
  bool Init(const CourseInfoC& course, bool mapped);
  // Opens a course file without a registry entry; true when it opened.
  bool Init(const char* path, bool mapped);
  bool ReadHeaders(FileMapperC& file) override;
  void UnloadData() override;
  void ReleaseCourse();

  static bool GetCRC(const GUID& course, DWORD* courseDigest, DWORD* librariesDigest);

  // ---- header views ----
  int GetVersion() const { return Header() != nullptr ? Header()->GetVersion() : -1; }
  bool IsCompressed() const { return GetVersion() >= 6; }
  bool HasSkirtProps() const { return GetVersion() >= 7; }
  const GUID* GetCourseGUID() const { return GetGUID(); }
  bool IsLayvaneCourse() const { return Header() != nullptr && Header()->IsLayvaneCourse(); }
  const CourseInfoHeader2* GetPositionInfo() const { return m_view.PositionInfo(); }
  const CourseInfoC* GetCourseInfo() const { return m_info.get(); }
  int GetNumTextures() const { return Header() != nullptr ? Header()->numTextures : 0; }
  int GetNum3DObjects() const { return Header() != nullptr ? Header()->num3DObjects : 0; }
  int PatchCount() const { return Header() != nullptr ? Header()->numPatches : 0; }
  tagPatch* GetPatchTablePtr() const { return m_view.Patch(0); }
  const float* GetMinXYZ() const { return Header() != nullptr ? Header()->minXYZ : nullptr; }
  const GUID* GetLibGUIDS(int* count) const { return m_view.LibraryGuids(count); }
  // The first of the course's library names (40-byte entries); null without names.
  const char* GetLibNames(int* count) const;
  LibraryC* GetLibrary(int i) const;
  int GetLibraryCount() const { return int(m_libraries.size()); }

  // ---- objects ----
  tagPolyObject* Get3DObjectBySize(int i, int size);
  tagPolyObject* GetSmallObject(int i) { return Get3DObjectBySize(i, kObjectSmall); }
  tagPolyObject* GetMinorObject(int i) { return Get3DObjectBySize(i, kObjectMinor); }
  tagPolyObject* GetMediumObject(int i) { return Get3DObjectBySize(i, kObjectMedium); }
  tagPolyObject* GetLargeObject(int i) { return Get3DObjectBySize(i, kObjectLarge); }
  int GetMaxObjectCount() const { return 0; }
  int GetMaxPointsCount() const { return 0; }
  int GetActivePinchLayers() const { return 0; }

  // ---- textures ----
  BYTE* GetTexture(int id);
  int RemapTexture(DWORD typeMask, int variant, int* index);
  int GetTextureIdFromName(const char* name);
  const char* GetTextureNameFromId(int id);
  int TextureIdFromFilePath(const char* path);
  bool IsWaterTexture(int id) const;
  DWORD GetRenderProps(int id) const;
  void SetRenderProps(int id, DWORD props);
  int GetAliasCount() const { return int(m_aliases.size()); }

  // ---- trees ----
  // Makes the animated trees of every object whose animated-tree descriptor names a library
  // item: the item's motion, and its meshes at levels 0 (the animated tree), 1 (medium) and
  // 2 (minor), bound to that motion and lit from the course's defaults file. Replaces what
  // was loaded before. False when a tree's blocks are damaged (LastError says which); the
  // other trees load all the same.
  bool LoadAllTrees();
  // Meshes by tree type and level of detail (0-3), owned by the manager.
  void SetTreeMesh(int type, int level, std::unique_ptr<TreeSkinnedMeshC> mesh, float scale);
  TreeSkinnedMeshC* GetTreeMesh(int type, int level) const;
  float GetTreeScale(int type, int level) const;
  bool GetTreeLibraryInfo(int object, GUID* guid, int* index) const;
  // The motion of a tree type; null without one.
  MotionC* GetAnimatedTreeMotion(int type) const;
  // The DDS image of the bump or shadow map of a course texture, from the effect textures of
  // the library the texture comes from, with its size; null when it has none.
  const BYTE* GetBumpMapEffectTexture(int texture, DWORD* size);
  const BYTE* GetShadowMapEffectTexture(int texture, DWORD* size);
  // The course texture that is the given texture of the given library; -1 when none is.
  int CourseTextureOf(int library, int texture) const;

  // ---- what a compiled course holds (turfdex/format/CourseLayout.h) ----
  // Patch i with its terrain, trees and structures, checked against its block; false, with
  // the reason in LastError, when the patch is not whole. The view lasts while the block is
  // loaded.
  bool GetPatchView(int i, course_layout::PatchView* view);
  // The holes, hazards, sounds and course values, checked; false with the reason.
  bool GetPositions(course_layout::Positions* positions);
  // The lights the course was compiled with; false when it has no light record.
  bool GetLights(std::vector<course_layout::StoredLight>* lights);

 private:
  struct Alias {
    std::string name;
    int libraryIndex;
    int id;
  };
  struct TreeEntry {
    std::unique_ptr<MotionC> motion;
    std::unique_ptr<TreeSkinnedMeshC> meshes[kTreeLevels];
    float scales[kTreeLevels] = {1, 1, 1, 1};
  };

  bool OpenLibraries();
  // The library and item a course descriptor refers to; null when it names none open.
  LibraryC* Referenced(const tagDescriptor* d, int* item) const;
  // The library and item a course texture comes from; null when it names none.
  LibraryC* TextureSource(int id, int* item) const;
  // A texture's terrain info section and first record: the course's own, else the library's.
  const tagTerrainInfoSection* SectionOf(int id) const;
  const tagTerrainInfo* FirstTerrainInfoOf(int id) const;
  bool HasPlacedHole() const;
  // The trees go, then the shared maps made from this course's effect textures.
  void ReleaseTrees();
  // A tree mesh from a block, its textures made course textures and bound to the motion.
  std::unique_ptr<TreeSkinnedMeshC> MakeTree(TreeMeshData data, int library, bool newStyle, MotionC* motion,
                                             ProfileC* lighting, int type);
  const BYTE* EffectMap(int texture, EffectMapKind kind, DWORD* size);
  tagPolyObject* CourseObject(int table, int i);

  CourseChecker* m_checker;
  std::unique_ptr<CourseInfoC> m_info;  // null when opened by path
  std::vector<std::unique_ptr<LibraryC>> m_libraries;
  std::vector<Alias> m_aliases;
  std::vector<DWORD> m_renderProps;
  std::vector<TreeEntry> m_trees;
  // Effect textures handed out as maps, whose shared textures go when the course closes.
  std::vector<const BYTE*> m_servedEffects;
};
