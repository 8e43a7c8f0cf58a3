// Compiles the course that layvane-render generates into a compiled course (.qcr), lights it
// and, when asked, registers it as the editor does after a compile.
//
//   layvane-compile --data <folder> --out <file.qcr> [options]
//
// The course's libraries must be registered first (libbuilder <data> --register).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/utils/CGUIDUtils.h"
#include "tools/render/Options.h"
#include "tools/render/scene/Compiled.h"
#include "tools/render/scene/Scene.h"

namespace {

// Turns command-line options into scene options and compile settings, generates a course in
// memory, compiles it to the output file and can then register that file. Generating comes first
// because the compile step reads the finished course. Fail prints the reason and gives exit code 1
// for each failed step, and progress reports share one stderr line.
const char kUsage[] =
    "usage: layvane-compile --data <folder> --out <file.qcr> [options]\n"
    "  --data <folder>      folder holding Libraries/Default.qcl (registered with libbuilder --register)\n"
    "  --out <file.qcr>     the compiled course to write\n"
    "  --name <text>        the course's name (default \"Generated Course\")\n"
    "  --triangles n        terrain triangles, roughly (default 20000)\n"
    "  --trees n            number of trees (default 150)\n"
    "  --seed n             seed of the generated course (default 1); also picks its GUID\n"
    "  --no-light           write the course without the lighting pass\n"
    "  --no-reflections     light without marking reflections\n"
    "  --no-tree-lighting   light the ground only\n"
    "  --register           record the course under the machine-wide Courses key\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "layvane-compile: %s\n", message.c_str());
  return 1;
}

// The last value reported, or -1 until the first report; main reads it to tell whether the
// progress line needs ending.
int g_lastProgress = -1;
void Progress(WORD value) {
  // Prints only when the tens change: 19 to 20 prints, 20 to 21 does not. Since -1 / 10 truncates
  // to 0, a run that starts at 0 first prints at 10.
  if (value / 10 != g_lastProgress / 10) std::fprintf(stderr, "\rwriting %3u%%", unsigned(value));
  g_lastProgress = value;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out;
  bool registerCourse = false;
  scene::CourseOptions options;
  scene::CompileSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--no-light") {
      settings.light = false;
      continue;
    }
    if (a == "--no-reflections") {
      settings.reflections = false;
      continue;
    }
    if (a == "--no-tree-lighting") {
      settings.treeLighting = false;
      continue;
    }
    if (a == "--register") {
      registerCourse = true;
      continue;
    }
    // The flags above have already continued, so they may stand last; whatever reaches this point
    // needs a following argument.
    if (i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return Fail(tool_options::MissingValue(a));
    }
    const char* v = argv[++i];
    // ParseCourseOption returns whether the option is one of its own and reports a bad value
    // through ok, so its branch is empty and the check waits until after the chain.
    bool ok = true;
    if (a == "--data") data = v;
    else if (a == "--out") out = v;
    else if (a == "--name") settings.name = v;
    else if (tool_options::ParseCourseOption(a, v, &options, &ok)) {
    } else {
      std::fputs(kUsage, stderr);
      return Fail("unknown option " + a);
    }
    if (!ok) return Fail("invalid value '" + std::string(v) + "' for " + a);
  }
  if (data.empty() || out.empty()) {
    std::fputs(kUsage, stderr);
    return Fail("--data and --out are needed");
  }
  // One GUID per generated course, so that courses of other seeds register beside it.
  settings.guid = GUID{0x1A7C0000u, 0x0C0C, 0x0001, {0x4C, 0x56, 0, 0, 0, 0, 0, 0}};
  // Done after parsing, as --seed may stand anywhere. The seed goes in low byte first: 258 (0x102)
  // gives 02 01 00 00. Only the seed enters, so --triangles and --trees leave the GUID unchanged.
  for (int b = 0; b < 4; ++b) settings.guid.Data4[4 + b] = BYTE(options.seed >> (8 * b));
  settings.progress = Progress;

  const auto start = std::chrono::steady_clock::now();
  std::string error;
  std::unique_ptr<scene::Course> course = scene::Course::Generate(data, options, &error);
  if (!course) return Fail(error);
  const int result = scene::CompileCourse(*course, out, settings, &error);
  // Ends the carriage-return progress line before a message or the summary is printed.
  if (g_lastProgress >= 0) std::fputc('\n', stderr);
  if (result != kCompileOk) {
    return Fail(error + (result == kCompileUnknownLibrary ? " (register the libraries with libbuilder --register)" : ""));
  }
  char guid[40] = {};
  CGUIDUtils::StringFromGUID(settings.guid, guid);
  // Reached only after a successful compile; if registering fails, the compiled file stays on
  // disk.
  if (registerCourse && !scene::RegisterCompiledCourse(settings.guid, settings.name, out)) {
    return Fail("the course was written but could not be registered");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s: %s, %u triangles in %d terrains, %zu objects%s%s, %.2f s\n", out.c_str(), guid,
              unsigned(course->TriangleCount()), course->TerrainCount(), course->Objects().size(),
              settings.light ? ", lit" : "", registerCourse ? ", registered" : "", seconds);
  return 0;
}
