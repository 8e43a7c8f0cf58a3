// The generated course compiled, registered and read back from its file draws as the model
// does: the plan of the compiled file against the plan of the model, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/render/scene/Compiled.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/course/TurfdexManager.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"

namespace {

struct Difference {
  double mean = 0;        // mean over pixels of the largest channel difference
  double farShare = 0;    // share of pixels whose largest channel difference passes 32
};

Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  size_t far = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    int largest = 0;
    for (int shift : {0, 8, 16}) {
      largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    d.mean += largest;
    far += largest > 32 ? 1 : 0;
  }
  d.mean /= double(std::max<size_t>(a.size(), 1));
  d.farShare = double(far) / double(std::max<size_t>(a.size(), 1));
  return d;
}

TEST(CompiledPlanTest, TheCompiledCourseDrawsAsTheModel) {
  ScratchRegistry registry;
  const std::string library = std::string(LAYVANE_SAMPLE_DATA) + "/Libraries/Default.qcl";
  {
    LibraryC sample;
    ASSERT_TRUE(sample.Init(library.c_str(), nullptr)) << library;
    ScratchRegistry::RegisterLibrary(sample.GetId(), sample.GetName(), library);
  }
  scene::CourseOptions options;
  options.triangles = 8000;
  options.trees = 60;
  std::string error;
  std::unique_ptr<scene::Course> course = scene::Course::Generate(LAYVANE_SAMPLE_DATA, options, &error);
  ASSERT_TRUE(course) << error;

  scene::CompileSettings settings;
  settings.guid = GUID{0xC0A1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const std::string path = registry.Folder().File("generated.qcr");
  ASSERT_EQ(scene::CompileCourse(*course, path, settings, &error), kCompileOk) << error;
  ASSERT_TRUE(scene::RegisterCompiledCourse(settings.guid, settings.name, path));
  // Compiled again: the key's media values that the installer set stay as they were.
  const std::string key = std::string(kCoursesKeyPath) + "\\" + ScratchRegistry::GuidText(settings.guid);
  ScratchRegistry::SetString(HKEY_LOCAL_MACHINE, key, "AVI", "intro.avi");
  ASSERT_TRUE(scene::RegisterCompiledCourse(settings.guid, settings.name, path));
  CourseInfoC info;
  ASSERT_TRUE(info.Init(settings.guid));
  EXPECT_STREQ(info.GetName(), settings.name.c_str());
  EXPECT_EQ(info.GetFileName(), path);
  EXPECT_STREQ(info.GetAVIFile(), "intro.avi");
  EXPECT_STREQ(info.GetMusicFile(), "");
  TurfdexManager compiled;
  ASSERT_TRUE(compiled.Init(info, false)) << compiled.LastError();
  EXPECT_EQ(compiled.MappedCourseC::GetCRC(), compiled.ComputeCRC());

  // What was handed over comes back: the GUID, the one library, its textures' own blocks,
  // every triangle, tree and structure, and the holes.
  LibraryC* sample = course->Library();
  EXPECT_TRUE(IsEqualGUID(*compiled.GetCourseGUID(), settings.guid));
  int count = 0;
  const GUID* guids = compiled.GetLibGUIDS(&count);
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(IsEqualGUID(guids[0], sample->GetId()));
  EXPECT_STREQ(compiled.GetLibNames(&count), sample->GetName());
  ASSERT_GT(compiled.GetNumTextures(), 1);
  for (int t = 0; t < compiled.GetNumTextures(); ++t) {
    SCOPED_TRACE(t);
    const tagDescriptor* d = compiled.View().Descriptor(kTableTextures, t);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->LibraryIndex(), 0);
    const BYTE* own = sample->GetTexture(WORD(d->location2));
    const BYTE* read = compiled.GetTexture(t);
    ASSERT_TRUE(own != nullptr && read != nullptr);
    EXPECT_EQ(std::memcmp(read, own, sample->GetTextureDescriptor(int(d->location2))->size), 0);
  }
  DWORD triangles = 0;
  size_t trees = 0, structures = 0;
  for (int i = 0; i < compiled.PatchCount(); ++i) {
    course_layout::PatchView view;
    ASSERT_TRUE(compiled.GetPatchView(i, &view)) << compiled.LastError();
    triangles += view.record->U32(course_layout::kPatchTriangles);
    trees += size_t(view.numTrees);
    structures += size_t(view.numStructures);
  }
  EXPECT_EQ(triangles, course->TriangleCount());
  const size_t placedStructures = size_t(std::count_if(course->Objects().begin(), course->Objects().end(),
                                                       [](const scene::PlacedObject& o) { return o.structure; }));
  EXPECT_EQ(structures, placedStructures);
  EXPECT_EQ(trees, course->Objects().size() - placedStructures);
  course_layout::Positions positions;
  ASSERT_TRUE(compiled.GetPositions(&positions)) << compiled.LastError();
  ASSERT_EQ(positions.holes.size(), 21u);
  for (int h = 0; h < course->HoleCount(); ++h) {
    SCOPED_TRACE(h);
    const course_layout::HoleData& hole = positions.holes[size_t(h)];
    EXPECT_EQ(hole.par, 4);
    EXPECT_EQ(hole.handicap, h + 1);
    EXPECT_EQ(hole.teeMask, 0x1F);
    EXPECT_EQ(hole.pins.size(), 2u);
    // The tees stand on the hole's tee box.
    const auto box = std::find_if(course->Features().begin(), course->Features().end(), [&](const scene::Feature& f) {
      return f.hole == h && f.kind == scene::SurfaceKind::kTeeBox;
    });
    ASSERT_NE(box, course->Features().end());
    EXPECT_EQ(hole.tees[0].x, box->x);
    EXPECT_EQ(hole.tees[0].z, box->z);
  }
  EXPECT_EQ(positions.holes[size_t(course->HoleCount())].teeMask, 0);

  // The whole course, and a close look at the first green with its bunkers and trees.
  const struct {
    const char* what;
    float x, z, width;
  } views[] = {{"whole course", 20000, 20000, 40800}, {"first green", 9500, 27000, 7000}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.what);
    scene::OffscreenRenderer model, file;
    ASSERT_TRUE(model.Create(320, 320, &error)) << error;
    ASSERT_TRUE(file.Create(320, 320, &error)) << error;
    ASSERT_TRUE(scene::DrawPlan(model.Renderer(), *course, v.x, v.z, v.width));
    ASSERT_TRUE(scene::DrawCompiledPlan(file.Renderer(), compiled, v.x, v.z, v.width)) << compiled.LastError();
    std::vector<uint32_t> a, b;
    ASSERT_TRUE(model.ReadPixels(&a));
    ASSERT_TRUE(file.ReadPixels(&b));
    const Difference d = Compare(a, b);
    std::printf("%s: mean largest channel difference %.2f, pixels more than 32 apart %.3f%%\n", v.what, d.mean,
                100.0 * d.farShare);
    // Same textures, same shading, same triangles: the pictures agree to the pixel, but for
    // where two coplanar surfaces or two objects overlap.
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LT(d.farShare, 0.002);
    // Not two empty pictures.
    EXPECT_GT(std::count_if(b.begin(), b.end(), [&](uint32_t p) { return p != b[0]; }), long(b.size() / 4));
  }
}

// A compile that a call refuses stops there: the code and the call are told, and no file is
// written (an earlier one of that name is left as it was).
TEST(CompiledPlanTest, ARefusedCompileWritesNoFile) {
  ScratchRegistry registry;  // the sample library is not registered in it
  scene::CourseOptions options;
  options.triangles = 2000;
  options.trees = 10;
  std::string error;
  std::unique_ptr<scene::Course> course = scene::Course::Generate(LAYVANE_SAMPLE_DATA, options, &error);
  ASSERT_TRUE(course) << error;
  scene::CompileSettings settings;
  const std::string fresh = registry.Folder().File("fresh.qcr");
  EXPECT_EQ(scene::CompileCourse(*course, fresh, settings, &error), kCompileUnknownLibrary);
  EXPECT_EQ(error.rfind("AddTerrainPolys: ", 0), 0u) << error;
  EXPECT_FALSE(std::filesystem::exists(fresh));
  const std::string earlier = registry.Folder().File("earlier.qcr");
  WriteBytes(earlier, Bytes(12, 0x5A));
  EXPECT_EQ(scene::CompileCourse(*course, earlier, settings, &error), kCompileUnknownLibrary);
  EXPECT_EQ(ReadBytes(earlier), Bytes(12, 0x5A));
}

}  // namespace
