// Renders a generated course with the sample libraries to a PNG picture, from above or in
// perspective, or a compiled course from its file, from above.
//
//   layvane-render --data <folder> --out <file.png> (--plan | --perspective) [options]
//   layvane-render --compiled <file.qcr> --out <file.png> --plan [options]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "tools/render/png/Png.h"
#include "tools/render/Options.h"
#include "tools/render/scene/Compiled.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/course/TurfdexManager.h"

namespace {

// Draws one picture offscreen and writes it as a PNG, taking the course either from a compiled
// file or from the generator. The options are parsed in full before their combinations are
// checked, so their order on the command line does not matter. A compiled course branches off to
// its own drawing routine; a generated one is drawn as a plan or in perspective. Both paths create
// the target, draw, read the pixels back and write the file, and stop at the first step that
// fails.
const char kUsage[] =
    "usage: layvane-render --data <folder> --out <file.png> (--plan | --perspective) [options]\n"
    "  --data <folder>      folder holding Libraries/Default.qcl and Courses/Skydome.qcl\n"
    "  --out <file.png>     the picture to write\n"
    "  --compiled <file>    plan: draw this compiled course (its libraries registered) instead\n"
    "  --plan               the course from above, north up\n"
    "  --region x,z,width   plan: the square to show (inches; default the whole course)\n"
    "  --perspective        a view from an eye point, with the sky dome\n"
    "  --eye x,y,z          perspective: the eye point (inches; default behind a tee)\n"
    "  --look x,y,z         perspective: the point looked at (needed with --eye)\n"
    "  --hole n             perspective without --eye: the hole whose tee to stand on (1-3)\n"
    "  --sky n              perspective: sky dome 1-4 with the panorama, 0 for neither (default 1)\n"
    "  --size WxH           picture size in pixels (default 1024x768)\n"
    "  --triangles n        terrain triangles, roughly (default 20000)\n"
    "  --trees n            number of trees (default 150)\n"
    "  --seed n             seed of the generated course (default 1)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "layvane-render: %s\n", message.c_str());
  return 1;
}

// Whole-text parses: trailing characters make the value invalid.
bool ParseFloats(const char* text, float* out, int count) {
  const char* p = text;
  // For "10,20,30" and a count of 3, a comma must follow the first two numbers and the text must
  // end after the third, so both too few and too many numbers fail. Values are stored as they are
  // read, so a failed parse can leave out partly filled.
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    out[i] = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    if (i + 1 < count) {
      if (*p != ',') return false;
      ++p;
    }
  }
  return *p == '\0';
}

// Splits a text such as "1024x768" at the x, in either case. Both sides must lie between 16 and
// 8192 pixels, and the outputs are written only when the whole text is valid, so the defaults
// survive a failure.
bool ParseSize(const char* text, int* width, int* height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* rest = end + 1;
  const long h = std::strtol(rest, &end, 10);
  if (end == rest || *end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

// stat follows symbolic links, so a link to a folder counts; a path that cannot be examined gives
// false.
bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The plan of a compiled course, read from its file.
int DrawCompiled(const std::string& path, const std::string& out, int width, int height, const float* region) {
  // Checked here because main branches to this function before its own check of --data and --out;
  // a compiled course needs no data folder.
  if (out.empty()) return Fail("--out is needed");
  const auto start = std::chrono::steady_clock::now();
  TurfdexManager course;
  if (!course.Init(path.c_str(), false)) return Fail(path + ": " + course.LastError());
  const tagCourse& h = *course.Header();
  // The longer side of the course's bounds, so that a square view holds all of it.
  const float side = std::max(h.MaxX() - h.MinX(), h.MaxZ() - h.MinZ());
  std::string error;
  scene::OffscreenRenderer target;
  if (!target.Create(width, height, &error)) return Fail(error);
  // A region's first two numbers take the place of the centre, not of a corner. Without a region,
  // bounds of 0 to 10000 in x and 0 to 8000 in z give the centre 5000, 4000 and a width of 10200,
  // which leaves a margin of 1% of the longer side at each end.
  const bool drawn =
      region != nullptr
          ? scene::DrawCompiledPlan(target.Renderer(), course, region[0], region[1], region[2])
          : scene::DrawCompiledPlan(target.Renderer(), course, (h.MinX() + h.MaxX()) / 2, (h.MinZ() + h.MaxZ()) / 2,
                                    side * 1.02f);
  std::vector<uint32_t> pixels;
  // The pixels are read back only after a successful draw; the course's own error text is added
  // when there is one.
  if (!drawn || !target.ReadPixels(&pixels)) {
    return Fail("the picture could not be drawn" + (course.LastError().empty() ? "" : ": " + course.LastError()));
  }
  if (!png::Write(out, width, height, pixels, &error)) return Fail(error);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %dx%d, %d patches of %s, %.2f s\n", out.c_str(), width, height, course.PatchCount(), path.c_str(),
              seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out, compiled;
  // The have flags tell a value given by the user from the zeros the arrays start with, since
  // 0,0,0 is itself a valid point.
  bool plan = false, perspective = false, haveEye = false, haveLook = false, haveRegion = false;
  float eye[3] = {}, look[3] = {}, region[3] = {};
  int width = 1024, height = 768, hole = 1, sky = 1;
  scene::CourseOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--plan") {
      plan = true;
      continue;
    }
    if (a == "--perspective") {
      perspective = true;
      continue;
    }
    // Options without a value were handled above, so an argument that is last here is either
    // missing its value or unknown.
    if (i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return Fail(tool_options::MissingValue(a));
    }
    const char* v = argv[++i];
    // Stays true for plain text options. For --eye, --look and --region the same result also sets
    // the have flag, and a false result ends the run below, so later code can rely on a set flag
    // meaning a filled array. A region must also have a width above zero.
    bool ok = true;
    if (a == "--data") data = v;
    else if (a == "--compiled") compiled = v;
    else if (a == "--out") out = v;
    else if (a == "--eye") ok = haveEye = ParseFloats(v, eye, 3);
    else if (a == "--look") ok = haveLook = ParseFloats(v, look, 3);
    else if (a == "--region") ok = haveRegion = ParseFloats(v, region, 3) && region[2] > 0;
    else if (a == "--size") ok = ParseSize(v, &width, &height);
    else if (a == "--hole") ok = tool_options::ParseInt(v, 1, 3, &hole);
    else if (a == "--sky") ok = tool_options::ParseInt(v, 0, 64, &sky);
    else if (tool_options::ParseCourseOption(a, v, &options, &ok)) {
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown option " + a);
    }
    if (!ok) return Fail("invalid value '" + std::string(v) + "' for " + a);
  }
  // Equal flags mean that neither or both were given, so one test covers the two mistakes.
  if (plan == perspective) {
    std::fputs(kUsage, stderr);
    return Fail("choose one of --plan and --perspective");
  }
  // Comes before the checks of --data and the eye point, which concern generated courses only. Of
  // the view options, just --region and --size take effect here.
  if (!compiled.empty()) {
    if (!plan) return Fail("a compiled course is drawn with --plan");
    return DrawCompiled(compiled, out, width, height, haveRegion ? region : nullptr);
  }
  if (data.empty() || out.empty()) {
    std::fputs(kUsage, stderr);
    return Fail("--data and --out are needed");
  }
  if (haveEye != haveLook) return Fail("--eye and --look go together");
  // Two equal points would leave the view without a direction.
  if (haveEye && eye[0] == look[0] && eye[1] == look[1] && eye[2] == look[2]) {
    return Fail("--eye and --look must be different points");
  }
  if (!IsFolder(data)) return Fail("the data folder " + data + " does not exist");

  const auto start = std::chrono::steady_clock::now();
  std::string error;
  std::unique_ptr<scene::Course> course = scene::Course::Generate(data, options, &error);
  if (!course) return Fail(error);
  // The sky library matters only to a perspective view with a sky, so a plan or --sky 0 works
  // without it.
  if (perspective && sky > 0 && !course->SkyLibrary()) {
    return Fail("cannot open the sky-dome library " + data + "/Courses/Skydome.qcl (--sky 0 draws none)");
  }
  scene::OffscreenRenderer target;
  if (!target.Create(width, height, &error)) return Fail(error);
  bool drawn;
  if (plan) {
    // The default plan is centred on half the size in both directions: a size of 10000 gives the
    // centre 5000, 5000 and a width of 10200, or 100 to spare on each side.
    const float size = course->Size();
    drawn = haveRegion ? scene::DrawPlan(target.Renderer(), *course, region[0], region[1], region[2])
                       : scene::DrawPlan(target.Renderer(), *course, size / 2, size / 2, size * 1.02f);
  } else {
    D3DVECTOR from(eye[0], eye[1], eye[2]), to(look[0], look[1], look[2]);
    // Without --eye both points are still zero and are filled in from the chosen tee. Holes count
    // from 1 on the command line and from 0 here, so --hole 1 passes 0.
    if (!haveEye) course->TeeView(hole - 1, &from, &to);
    drawn = scene::DrawPerspective(target.Renderer(), *course, from, to, sky);
  }
  std::vector<uint32_t> pixels;
  if (!drawn || !target.ReadPixels(&pixels)) return Fail("the picture could not be drawn");
  if (!png::Write(out, width, height, pixels, &error)) return Fail(error);
  // The time covers generating, drawing and writing the picture, but not parsing the options.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %dx%d, %u triangles in %d terrains, %zu objects, %.2f s\n", out.c_str(), width, height,
              unsigned(course->TriangleCount()), course->TerrainCount(), course->Objects().size(), seconds);
  return 0;
}
