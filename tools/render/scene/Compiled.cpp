#include "tools/render/scene/Compiled.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/utils/CGUIDUtils.h"
#include "base/utils/RegEntry.h"
#include "model/terrain/CTerrain.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/registry/CourseInfoC.h"

namespace scene {

namespace {

// The patch edge the editor passes.
constexpr int kPatchEdge = 4000;

// A terrain's triangles are handed over as they are: three 16-bit corners each.
static_assert(sizeof(TerrainTriangle) == 3 * sizeof(WORD));

CVector3 Ground(Course& course, float x, float z) { return CVector3(x, std::max(0.0f, course.Elevation(x, z)), z); }

}  // namespace

int CompileCourse(Course& course, const std::string& path, const CompileSettings& settings, std::string* error) {
  int failed = kCompileOk;
  // Each call's answer; the first refusal is kept with its call.
  auto check = [&](int result, const char* call) {
    if (result != kCompileOk && failed == kCompileOk) {
      failed = result;
      if (error != nullptr) *error = std::string(call) + ": " + DescribeCompileResult(result);
    }
    return result == kCompileOk;
  };
  CObArray terrains;
  course.Root()->CollectTerrains(terrains);
  // As the editor counts them: the vertex total in 16 bits (it wraps), the faces in 32.
  WORD vertices = 0;
  DWORD faces = 0;
  for (INT_PTR i = 0; i < terrains.GetSize(); ++i) {
    const CTerrain* t = static_cast<CTerrain*>(terrains[i]);
    vertices = WORD(vertices + t->GetVertices().size());
    faces += DWORD(t->GetTriangles().size());
  }
  CFloatRect bounds = course.Root()->GetOutline().GetBoundingRect();
  CRect frame = bounds.GetCRect();
  frame.NormalizeRect();
  CourseCompiler compiler(settings.guid, float(frame.left), float(frame.top), float(frame.right), float(frame.bottom),
                          faces, vertices, settings.name.c_str(), kPatchEdge);
  check(CourseCompiler::AddDefaultLights(), "AddDefaultLights");
  for (INT_PTR i = 0; i < terrains.GetSize() && failed == kCompileOk; ++i) {
    const CTerrain* t = static_cast<CTerrain*>(terrains[i]);
    // The ground texture repeats every 192 inches; the copy carries it, the model is left as it is.
    std::vector<TerrainVertex> points(t->GetVertices().begin(), t->GetVertices().end());
    for (TerrainVertex& v : points) {
      v.tu = v.x * (1.0f / 192.0f);
      v.tv = v.z * (1.0f / 192.0f);
    }
    const GUID library = t->GetTextureLibrary();
    check(compiler.AddTerrainPolys(t->GetTextureIndex(), &library, WORD(points.size()), points.data(),
                                   DWORD(t->GetTriangles().size()),
                                   reinterpret_cast<const WORD*>(t->GetTriangles().data()), false),
          "AddTerrainPolys");
  }
  LibraryC* library = course.Library();
  const GUID guid = library->GetId();
  for (const PlacedObject& o : course.Objects()) {
    if (failed != kCompileOk) break;
    if (o.structure) {
      check(compiler.AddStructure(o.item, guid, o.x, o.y, o.z, o.scale, o.rotation, false), "AddStructure");
    } else if (const tagPolyObject* large = library->GetLargeObject(o.item)) {
      // The editor hands a tree over with its height and the angle negated.
      check(compiler.Add3DObject(o.item, guid, o.x, o.y, o.z, large->Height() * o.scale, -o.rotation), "Add3DObject");
    }
  }
  if (library->GetPanBlockCount() > 0) check(compiler.AddPanorama(guid, false), "AddPanorama");
  // Each hole: five tees on its tee box, a shot path over the fairway to the green, the pin
  // on the green twice (as the editor hands over a single pin), par 4.
  const int holes = course.HoleCount();
  check(compiler.AddCourseParAndVelocity(float(4 * holes), 1.0f), "AddCourseParAndVelocity");
  for (int h = 0; h < 18 && failed == kCompileOk; ++h) {
    check(compiler.AddHolePar(h, h < holes ? 4 : 0), "AddHolePar");
    check(compiler.AddHoleHandicap(h, h < holes ? h + 1 : 0), "AddHoleHandicap");
    int pivots = 0;
    for (SurfaceKind kind : {SurfaceKind::kTeeBox, SurfaceKind::kFairway, SurfaceKind::kGreen}) {
      for (const Feature& f : course.Features()) {
        if (f.hole != h || f.kind != kind) continue;
        const CVector3 at = Ground(course, f.x, f.z);
        if (kind == SurfaceKind::kTeeBox) {
          for (int tee = 0; tee < CourseCompiler::kNumTees; ++tee) check(compiler.AddHoleTee(h, tee, at), "AddHoleTee");
        } else {
          check(compiler.AddHolePivot(h, pivots++, at), "AddHolePivot");
        }
        if (kind == SurfaceKind::kGreen) {
          check(compiler.AddHolePin(h, 0, at), "AddHolePin");
          check(compiler.AddHolePin(h, 1, at), "AddHolePin");
        }
      }
    }
  }
  // Bunkers and the pond as hazards: a ring inside each.
  int hazard = 0;
  for (const Feature& f : course.Features()) {
    if (f.kind != SurfaceKind::kBunker && f.kind != SurfaceKind::kWater) continue;
    for (int j = 0; j < 12; ++j) {
      const float a = 6.2831853f * float(j) / 12.0f;
      check(compiler.AddCourseHazardPosition(hazard, j, Ground(course, f.x + f.radius * std::cos(a), f.z + f.radius * std::sin(a))),
            "AddCourseHazardPosition");
    }
    if (f.kind == SurfaceKind::kWater && library->GetSoundInfoCount() > 0) {
      check(compiler.AddCourseSoundPosition(guid, 0, Ground(course, f.x, f.z), f.radius * 2, 50.0f, true),
            "AddCourseSoundPosition");
    }
    ++hazard;
  }
  if (failed != kCompileOk) return failed;
  if (!check(compiler.Write(path.c_str(), settings.progress), "Write")) return failed;
  if (settings.light) {
    check(CourseCompiler::DoLightingAndReflections(path.c_str(), settings.reflections, settings.treeLighting),
          "DoLightingAndReflections");
  }
  return failed;
}

bool RegisterCompiledCourse(const GUID& guid, const std::string& name, const std::string& path) {
  char text[40] = {};
  CGUIDUtils::StringFromGUID(guid, text);
  const std::string key = std::string(kCoursesKeyPath) + "\\" + text;
  CreateRegEntry entry(HKEY_LOCAL_MACHINE, key.c_str());
  if (!entry.DoesKeyExist()) return false;
  auto put = [&](const char* value, const std::string& s) {
    return entry.SetValue(value, s.c_str(), DWORD(s.size() + 1), REG_SZ);
  };
  bool ok = put("Name", name) && put("Filename", path);
  for (const char* media : {"AVI", "Music", "Picture"}) {
    char kept[256] = {};
    const DWORD read = entry.GetValue(media, kept, sizeof(kept) - 1);
    ok = put(media, read > 0 ? std::string(kept, strnlen(kept, read)) : std::string()) && ok;
  }
  return ok;
}

}  // namespace scene
