// Frames per second of the perspective view of a generated 100,000-triangle course with 500
// trees at 1024x768, sky dome behind it, seen from a tee down its hole: the scene code
// (renderer, scene renderer, sky dome, structures) over the software 3D device. The device's
// own counters split each frame into the device's share and the scene code's share.
//
// The peer, measured in the same run, is the same frame with no scene code at all: every
// device call of one frame is recorded once and played back straight to the device, after
// each scene frame. That is the floor the scene code could reach; the play-back also times
// the device's draws by what they draw (sky, terrain, objects), which shows where the next
// optimisation lies. LAYVANE_RASTER_THREADS=1 gives steadier figures on a busy machine.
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

#include "bench/render/FrameRecorder.h"
#include "tools/render/scene/Scene.h"
#include "platform/dx/D3D7Stats.h"
#include "platform/dx/D3D7Threads.h"
#include "render/renderer/GenRender.h"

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

double PerFrame(uint64_t count, int64_t frames) {
  return frames > 0 ? static_cast<double>(count) / static_cast<double>(frames) : 0.0;
}

uint64_t NanosecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
}

// Each iteration draws one frame through the scene code, then plays the recorded device
// calls of a frame back alone, so that both see the same load of a shared machine; the
// iteration's time is the scene frame's.
void BM_SceneFrame(benchmark::State& state) {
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
  // The first frame decodes the textures, which is not the editor's steady state; the
  // second leaves the device as every later frame finds it, so the recorded third one
  // plays back from the state it was recorded in.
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

  uint64_t sceneNs = 0, deviceNs = 0, aloneNs = 0, draws = 0, triangles = 0, decodes = 0;
  FrameRecorder::PartTimes parts;
  int refused = 0;
  for (auto _ : state) {
    const D3D7DeviceStats before = GetD3D7DeviceStats();
    const auto frameStart = std::chrono::steady_clock::now();
    if (!s->DrawFrame()) {
      state.SkipWithError("the frame could not be drawn");
      return;
    }
    const uint64_t frameNs = NanosecondsSince(frameStart);
    const D3D7DeviceStats d = GetD3D7DeviceStats() - before;
    sceneNs += frameNs;
    deviceNs += std::min(d.DeviceNanoseconds(), frameNs);
    draws += d.drawCalls;
    triangles += d.primitives;
    decodes += d.textureDecodes;
    state.SetIterationTime(static_cast<double>(frameNs) / 1e9);

    const auto aloneStart = std::chrono::steady_clock::now();
    refused += recorder->Replay(device, &parts);
    aloneNs += NanosecondsSince(aloneStart);
  }
  if (refused) {
    state.SkipWithError("the device refused recorded calls when they were played back");
    return;
  }
  // The floor means something only when the play-back draws what the scene frames drew.
  uint64_t replayedDraws = 0, replayedTriangles = 0;
  for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
    replayedDraws += parts.draws[p];
    replayedTriangles += parts.primitives[p];
  }
  if (replayedDraws != draws || replayedTriangles != triangles) {
    state.SkipWithError("the played-back frames do not draw what the scene frames drew");
    return;
  }
  const int64_t frames = state.iterations();
  state.counters["fps"] = sceneNs ? 1e9 * static_cast<double>(frames) / static_cast<double>(sceneNs) : 0.0;
  state.counters["device_ms"] = Milliseconds(deviceNs, frames);
  state.counters["scene_ms"] = Milliseconds(sceneNs - deviceNs, frames);
  state.counters["device_pct"] = sceneNs ? 100.0 * static_cast<double>(deviceNs) / static_cast<double>(sceneNs) : 0.0;
  state.counters["alone_ms"] = Milliseconds(aloneNs, frames);
  state.counters["draws"] = PerFrame(draws, frames);
  state.counters["triangles"] = PerFrame(triangles, frames);
  state.counters["decodes"] = PerFrame(decodes, frames);
  state.counters["threads"] = d3d7raster::RasterThreadCount();
  for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
    const std::string name = FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p));
    state.counters[name + "_ms"] = Milliseconds(parts.nanoseconds[p], frames);
    state.counters[name + "_draws"] = PerFrame(parts.draws[p], frames);
    state.counters[name + "_tris"] = PerFrame(parts.primitives[p], frames);
  }
}

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Prints, after the table, what the run means: frame rate, the device's and the scene
// code's shares, how far the scene code is from the floor, and the device's time by part.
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
    auto found = results_.find("BM_SceneFrame");
    if (found == results_.end()) return;
    Result& r = found->second;
    auto c = [&](const std::string& name) { return r.counters[name]; };
    std::printf("\n%dx%d perspective, %.0f triangles in %.0f draws a frame, %d raster threads\n", kWidth, kHeight,
                c("triangles"), c("draws"), static_cast<int>(c("threads")));
    std::printf("scene frame %.2f ms (%.1f frames per second): device %.2f ms (%.0f%%), scene code %.2f ms (%.0f%%)\n",
                r.frameMs, c("fps"), c("device_ms"), c("device_pct"), c("scene_ms"), 100.0 - c("device_pct"));
    if (c("alone_ms") > 0) {
      std::printf("the same device calls alone %.2f ms a frame: the scene frame takes %.2f times as long\n",
                  c("alone_ms"), r.frameMs / c("alone_ms"));
    }
    double drawn = 0;
    for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
      drawn += c(std::string(FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p))) + "_ms");
    }
    std::printf("device draws by part, played back:\n");
    for (int p = 0; p < FrameRecorder::kPartCount; ++p) {
      const std::string name = FrameRecorder::PartName(static_cast<FrameRecorder::Part>(p));
      const double ms = c(name + "_ms"), draws = c(name + "_draws");
      std::printf("  %-8s %7.2f ms %4.0f%% %6.0f draws %8.0f triangles %9.1f us a draw\n", name.c_str(), ms,
                  drawn > 0 ? 100.0 * ms / drawn : 0.0, draws, c(name + "_tris"),
                  draws > 0 ? 1000.0 * ms / draws : 0.0);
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
