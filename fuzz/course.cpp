// A compiled course opened by path, mapped or copied block by block: every accessor, then
// unload and close. Its libraries are looked up in a registry of the target's own.
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "turfdex/course/TurfdexManager.h"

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
    for (tagDescriptor* d = course.NextDescriptor(nullptr); d != nullptr; d = course.NextDescriptor(d)) {
      course.LoadMemObject(d);
    }
    course.UnloadData();
    course.ReleaseCourse();
  }
  return 0;
}
