// Compiles a generated course of about 100,000 triangles and 500 trees and lights it: the
// compile against writing the same bytes plainly, the lighting pass on 1, 2, 4, ... threads
// against itself on one, and the peak memory after each step.
//
//   compiler_bench [--triangles n] [--trees n] [--data folder]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "compiler/CourseLighting.h"
#include "tools/render/scene/Compiled.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"
#include "turfdex/registry/CourseInfoC.h"
#include "turfdex/testsupport/TurfdexTestSupport.h"
#include "turfdex/writer/AtomicFile.h"

namespace {

// ru_maxrss is in kilobytes on Linux and is a high-water mark for the whole process. It never
// falls, so each printed peak includes the steps before it.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  scene::CourseOptions options;
  options.triangles = 100000;
  options.trees = 500;
  std::string data = LAYVANE_BENCH_DATA;
  // Options are taken in pairs, so a last option without a value is ignored, as is an unknown name
  // together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--triangles") options.triangles = std::atoi(argv[i + 1]);
    else if (a == "--trees") options.trees = std::atoi(argv[i + 1]);
    else if (a == "--data") data = argv[i + 1];
  }
  // The libraries are registered in a registry of the run's own, as the set-up step would.
  ScratchRegistry registry;
  const std::string libraryPath = data + "/Libraries/Default.qcl";
  {
    // Opened just to learn the id and name to register; the scope closes it again before the
    // course is generated.
    LibraryC library;
    if (!library.Init(libraryPath.c_str(), nullptr)) {
      std::fprintf(stderr, "compiler_bench: cannot open %s\n", libraryPath.c_str());
      return 1;
    }
    ScratchRegistry::RegisterLibrary(library.GetId(), library.GetName(), libraryPath);
  }
  auto start = std::chrono::steady_clock::now();
  std::string error;
  std::unique_ptr<scene::Course> course = scene::Course::Generate(data, options, &error);
  if (!course) {
    std::fprintf(stderr, "compiler_bench: %s\n", error.c_str());
    return 1;
  }
  const double generate = Seconds(start);
  const double generatedPeak = PeakMegabytes();
  std::printf("course: %u triangles in %d terrains, %zu objects, generated in %.2f s (peak %.0f MB)\n",
              unsigned(course->TriangleCount()), course->TerrainCount(), course->Objects().size(), generate,
              generatedPeak);

  const std::string path = registry.Folder().File("bench.qcr");
  scene::CompileSettings settings;
  // Keeps lighting out of the compile time and leaves the file unlit for the passes measured
  // below.
  settings.light = false;
  start = std::chrono::steady_clock::now();
  if (scene::CompileCourse(*course, path, settings, &error) != kCompileOk) {
    std::fprintf(stderr, "compiler_bench: %s\n", error.c_str());
    return 1;
  }
  const double compile = Seconds(start);
  const double compiledPeak = PeakMegabytes();
  // Read outside both timed parts. These bytes serve as the plain write's data and as the unlit
  // input of every lighting pass.
  const Bytes file = ReadBytes(path);
  // The peer: the same bytes written through the same atomic file, nothing else.
  start = std::chrono::steady_clock::now();
  {
    // Commit belongs to the measured work, so both sides of the ratio end with a finished file.
    AtomicFile plain(registry.Folder().File("plain.qcr"));
    if (!plain.Open(&error) || !plain.Write(file.data(), file.size()) || !plain.Commit(&error)) {
      std::fprintf(stderr, "compiler_bench: %s\n", error.c_str());
      return 1;
    }
  }
  const double plainWrite = Seconds(start);
  std::printf("compile: %.3f s for %.1f MB (peak %.0f MB); plain write %.3f s; ratio %.1f\n", compile,
              double(file.size()) / 1e6, compiledPeak, plainWrite, plainWrite > 0 ? compile / plainWrite : 0.0);

  // hardware_concurrency may return 0 when the number is unknown; at least one thread is then
  // used.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> counts;
  // Doubles up to, but not including, the core count, which is added after the loop: 6 cores give
  // 1, 2, 4, 6 and a single core gives just 1. The list therefore starts with 1 and holds no
  // duplicates, and the loop over it needs that for its baseline.
  for (int n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores);
  std::printf("\n%-8s %10s %9s %10s\n", "threads", "light s", "speed-up", "peak MB");
  double single = 0;
  Bytes reference;
  for (int n : counts) {
    // Lighting changes the bytes in place, so each pass gets a fresh unlit copy, made before the
    // clock starts.
    Bytes lit = file;
    LightingOptions lighting;
    lighting.reflections = true;
    lighting.treeLighting = true;
    lighting.threads = n;
    start = std::chrono::steady_clock::now();
    if (LightCourseBytes(lit, lighting, &error) != kCompileOk) {
      std::fprintf(stderr, "compiler_bench: %s\n", error.c_str());
      return 1;
    }
    const double seconds = Seconds(start);
    if (n == 1) {
      single = seconds;
      // The one-thread result is the standard for the others: a speed-up counts only if the output
      // is the same byte for byte.
      reference = lit;
    } else if (lit != reference) {
      std::fprintf(stderr, "compiler_bench: the pass on %d threads differs from the pass on one\n", n);
      return 1;
    }
    // Speed-up is the one-thread time over this one: 8 s against 2 s prints 4.00.
    std::printf("%-8d %10.3f %9.2f %10.0f\n", n, seconds, seconds > 0 ? single / seconds : 0.0, PeakMegabytes());
  }
  start = std::chrono::steady_clock::now();
  // Works on the file compiled above, which is still unlit because the passes changed only copies
  // in memory.
  if (CourseCompiler::DoLightingAndReflections(path.c_str(), true, true) != kCompileOk) {
    std::fprintf(stderr, "compiler_bench: the lighting of the file failed\n");
    return 1;
  }
  std::printf("\nDoLightingAndReflections on the file (every core, read and atomic rewrite): %.3f s (peak %.0f MB)\n",
              Seconds(start), PeakMegabytes());
  return 0;
}
