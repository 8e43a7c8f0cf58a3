// A compiled course opened by path, mapped or copied block by block: every accessor and
// every layout the course compiler writes (patches, positions, lights), then unload and
// close. Its libraries are looked up in a registry of the target's own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "turfdex/course/TurfdexManager.h"

namespace {

// Reads every byte a checked view says is there, so a check that lets too much through
// shows as a read outside the block.
template <class T>
void ReadAll(const T* items, long count) {
  volatile BYTE sink = 0;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(items);
  for (size_t i = 0; i < size_t(count) * sizeof(T); ++i) sink = sink ^ bytes[i];
}

void ReadPatches(TurfdexManager& course) {
  for (int i = -1; i <= course.PatchCount(); ++i) {
    course_layout::PatchView view;
    if (!course.GetPatchView(i, &view)) continue;
    if (view.terrain != nullptr) {
      for (int g = 0; g < view.terrain->numGroups; ++g) {
        const tagPolyGroup& group = view.terrain->Group(g);
        ReadAll(view.terrain->GetPoints(g), group.numPoints);
        ReadAll(view.terrain->GetPolys(g), group.numPolys * 3);
      }
    }
    ReadAll(view.trees, view.numTrees);
    ReadAll(view.structures, view.numStructures);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LAYVANE_HOME", (std::filesystem::temp_directory_path() / "layvane-fuzz-home").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(data, size, ".qcr");
  for (bool mapped : {true, false}) {
    TurfdexManager course;
    if (!course.Init(path.c_str(), mapped)) continue;
    int count = 0;
    course.GetLibGUIDS(&count);
    course.GetLibNames(&count);
    course.GetPositionInfo();
    course.GetPatchTablePtr();
    for (int i = -1; i <= course.GetNum3DObjects() + 1; ++i) {
      course.GetSmallObject(i);
      course.GetMinorObject(i);
      course.GetMediumObject(i);
      course.GetLargeObject(i);
      GUID guid{};
      int index = 0;
      course.GetTreeLibraryInfo(i, &guid, &index);
    }
    for (int i = -1; i <= course.GetNumTextures() + 1; ++i) {
      course.GetTexture(i);
      course.GetTextureNameFromId(i);
      course.IsWaterTexture(i);
      course.GetRenderProps(i);
    }
    int variant = 0;
    course.RemapTexture(1, 0, &variant);
    course.GetTextureIdFromName("grass.dds");
    course.TextureIdFromFilePath("textures\\grass.dds");
    ReadPatches(course);
    course_layout::Positions positions;
    course.GetPositions(&positions);
    std::vector<course_layout::StoredLight> lights;
    course.GetLights(&lights);
    for (tagDescriptor* d = course.NextDescriptor(nullptr); d != nullptr; d = course.NextDescriptor(d)) {
      course.LoadMemObject(d);
    }
    course.UnloadData();
    course.ReleaseCourse();
  }
  return 0;
}
