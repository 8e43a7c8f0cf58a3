// Frames per second of the perspective view of a generated 100,000-triangle course with 500
// trees at 1024x768, sky dome behind it, seen from a tee down its hole: the scene code
// (renderer, scene renderer, sky dome, structures) over the software 3D device. The device's
// own counters split each frame into the device's share and the scene code's share.
//
// The peer, measured in the same run, is the same frame with no scene code at all: every
// device call of one frame is recorded once and played back straight to the device. That
// is the floor the scene code could reach; the play-back also times the device's draws by
// what they draw (sky, terrain, objects), which shows where the next optimisation lies.
//
// The libraries come from the build's data folder, or from --data <folder>.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FrameRecorder.h"
#include "Scene.h"
#include "dx/D3D7Stats.h"
#include "dx/D3D7Threads.h"
#include "renderer/GenRender.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTriangles = 100000;
constexpr int kTrees = 500;

std::string g_dataFolder = LAYVANE_BENCH_DATA;

// The course, its renderer and the eye point, made once for both benchmarks.
struct Setup {
  std::unique_ptr<scene::Course> course;
  scene::OffscreenRenderer offscreen;
  D3DVECTOR eye, look;
  std::string error;

  bool DrawFrame() { return scene::DrawPerspective(offscreen.Renderer(), *course, eye, look, 1); }
};

// Let go of in main, before the libraries' own statics go.
std::unique_ptr<Setup> g_setup;

Setup* TheSetup() {
  if (g_setup) return g_setup.get();
  g_setup = std::make_unique<Setup>();
  Setup* s = g_setup.get();
  scene::CourseOptions options;
  options.triangles = kTriangles;
  options.trees = kTrees;
  s->course = scene::Course::Generate(g_dataFolder, options, &s->error);
  if (s->course && !s->offscreen.Create(kWidth, kHeight, &s->error)) s->course.reset();
  if (s->course) s->course->TeeView(0, &s->eye, &s->look);
  return s;
}

// The renderer reaches its device through a protected member of its device base; naming
// that member through a derived class gives a pointer to it that fits any renderer, so the
// bench can put a recorder in the device's place for one frame.
struct DeviceSlot : GenRender {
  static IDirect3DDevice7* CDirect3DDevice2::*Member() { return &DeviceSlot::m_lpD3DDevice7; }
};

double Milliseconds(uint64_t nanoseconds, int64_t frames) {
  return frames > 0 ? static_cast<double>(nanoseconds) / 1e6 / static_cast<double>(frames) : 0.0;
}

void BM_SceneFrame(benchmark::State& state) {
  Setup* s = TheSetup();
  if (!s->course) {
    state.SkipWithError(("no course: " + s->error).c_str());
    return;
  }
  // The first frame decodes the textures; it is not the editor's steady state.
  if (!s->DrawFrame()) {
    state.SkipWithError("the frame could not be drawn");
    return;
  }
  const D3D7DeviceStats before = GetD3D7DeviceStats();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!s->DrawFrame()) {
      state.SkipWithError("the frame could not be drawn");
      return;
    }
  }
  const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  const D3D7DeviceStats d = GetD3D7DeviceStats() - before;
  const int64_t frames = state.iterations();
  const uint64_t total = static_cast<uint64_t>(wall.count());
  const uint64_t device = std::min(d.DeviceNanoseconds(), total);
  state.counters["fps"] = frames > 0 ? 1e9 * static_cast<double>(frames) / static_cast<double>(total) : 0.0;
  state.counters["device_ms"] = Milliseconds(device, frames);
  state.counters["scene_ms"] = Milliseconds(total - device, frames);
  state.counters["device_pct"] = total ? 100.0 * static_cast<double>(device) / static_cast<double>(total) : 0.0;
  state.counters["draws"] = frames ? static_cast<double>(d.drawCalls) / static_cast<double>(frames) : 0.0;
  state.counters["triangles"] = frames ? static_cast<double>(d.primitives) / static_cast<double>(frames) : 0.0;
  state.counters["decodes"] = frames ? static_cast<double>(d.textureDecodes) / static_cast<double>(frames) : 0.0;
  state.counters["threads"] = d3d7raster::RasterThreadCount();
}

void BM_DeviceCallsAlone(benchmark::State& state) {
  Setup* s = TheSetup();
  if (!s->course) {
    state.SkipWithError(("no course: " + s->error).c_str());
    return;
  }
  GenRender& renderer = s->offscreen.Renderer();
  IDirect3DDevice7* device = renderer.GetDevice7();
  ComPtr<FrameRecorder> recorder = ComPtr<FrameRecorder>::Adopt(FrameRecorder::Create(device));
  if (!recorder) {
    state.SkipWithError("no device to record");
    return;
  }
  // Two frames first, so that the recorded one starts from the device state a frame leaves.
  bool drawn = s->DrawFrame() && s->DrawFrame();
  if (drawn) {
    renderer.*DeviceSlot::Member() = recorder.Get();
    drawn = s->DrawFrame();
    renderer.*DeviceSlot::Member() = device;
  }
  if (!drawn) {
    state.SkipWithError("the frame could not be drawn");
    return;
  }
  FrameRecorder::PartTimes parts;
  int refused = 0;
  const D3D7DeviceStats before = GetD3D7DeviceStats();
  for (auto _ : state) refused += recorder->Replay(device, &parts);
  const D3D7DeviceStats d = GetD3D7DeviceStats() - before;
  if (refused) {
    state.SkipWithError("the device refused recorded calls when they were played back");
    return;
  }
  const int64_t frames = state.iterations();
  state.counters["calls"] = static_cast<double>(recorder->RecordedCalls());
  state.counters["decodes"] = frames ? static_cast<double>(d.textureDecodes) / static_cast<double>(frames) : 0.0;
  state.counters["device_ms"] = Milliseconds(d.DeviceNanoseconds(), frames);
  for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
    const std::string name = FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p));
    state.counters[name + "_ms"] = Milliseconds(parts.nanoseconds[p], frames);
    state.counters[name + "_draws"] = frames ? static_cast<double>(parts.draws[p]) / static_cast<double>(frames) : 0;
    state.counters[name + "_tris"] =
        frames ? static_cast<double>(parts.primitives[p]) / static_cast<double>(frames) : 0;
  }
}

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_DeviceCallsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Prints, after the table, what the two runs mean together: frame rate, the device's and
// the scene code's shares, how far the scene code is from the floor, and the device's
// time by part.
class ShareReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Result& r = results_[run.run_name.function_name];
      r.frameMs = run.GetAdjustedRealTime();
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    auto scene = results_.find("BM_SceneFrame");
    auto alone = results_.find("BM_DeviceCallsAlone");
    if (scene == results_.end()) return;
    Result& sc = scene->second;
    std::printf("\n%dx%d perspective, %.0f triangles drawn in %.0f draws, %d raster threads\n", kWidth, kHeight,
                sc.counters["triangles"], sc.counters["draws"], static_cast<int>(sc.counters["threads"]));
    std::printf("scene frame %.2f ms (%.1f frames per second): device %.2f ms (%.0f%%), scene code %.2f ms (%.0f%%)\n",
                sc.frameMs, sc.counters["fps"], sc.counters["device_ms"], sc.counters["device_pct"],
                sc.counters["scene_ms"], 100.0 - sc.counters["device_pct"]);
    if (alone == results_.end() || alone->second.frameMs <= 0) return;
    Result& al = alone->second;
    std::printf(
        "the same device calls alone %.2f ms (%.1f frames per second): the scene frame takes %.2f times as long\n",
        al.frameMs, 1000.0 / al.frameMs, sc.frameMs / al.frameMs);
    double drawn = 0;
    for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
      drawn += al.counters[std::string(FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p))) + "_ms"];
    }
    std::printf("device draws by part:");
    for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
      const std::string name = FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p));
      const double ms = al.counters[name + "_ms"];
      std::printf(" %s %.2f ms (%.0f%%, %.0f draws, %.0f triangles)%s", name.c_str(), ms,
                  drawn > 0 ? 100.0 * ms / drawn : 0.0, al.counters[name + "_draws"], al.counters[name + "_tris"],
                  p + 1 < FrameRecorder::kPartCount ? "," : "\n");
    }
  }

 private:
  struct Result {
    double frameMs = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      g_dataFolder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [benchmark options] [--data <folder with Libraries/ and Courses/>]\n", argv[0]);
      return 2;
    }
  }
  ShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  g_setup.reset();
  benchmark::Shutdown();
  return 0;
}
