// Frames per second of the editor's perspective pane at 1280x1024 on a generated course of
// 100,000 triangles with 500 trees, seen from a tee: a full redraw (terrain, sky dome,
// panorama, objects, then the image and depth copies), a quick redraw (the image copied back
// and the objects drawn again) and an overlay alone (the image onto the pane's surface and
// out to the screen). The peer, in the same run, is the render tool's frame of the same
// course and eye: the floor a full redraw could reach. Each iteration times all four, one
// after the other, so a busy machine weighs on them alike.
//
// The libraries come from the build's data folder, or from --data <folder>.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/BenchSupport.h"
#include "bench/common/PaneStage.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/view/EditorCameraManager.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kTriangles = 100000;
constexpr int kTrees = 500;

std::string g_dataFolder = LAYVANE_BENCH_DATA;

struct Setup {
  PaneStage stage;
  StandInDocument document;
  std::unique_ptr<CEditorCameraManager> manager;
  CPerspectiveViewCamera* pane = nullptr;
  D3DVECTOR eye, look;

  ~Setup() {
    if (manager) manager->RemoveAll();
    manager.reset();
  }
};

std::unique_ptr<Setup> g_setup;

Setup* TheSetup() {
  if (g_setup) return g_setup.get();
  g_setup = std::make_unique<Setup>();
  Setup* s = g_setup.get();
  PaneStage& stage = s->stage;
  if (!stage.Make(g_dataFolder, "pane-bench", kWidth, kHeight, kTriangles, kTrees)) return s;
  stage.course->TeeView(0, &s->eye, &s->look);
  StandInDocument& d = s->document;
  stage.Describe(d);
  d.panorama = stage.course->Library()->GetId();
  s->manager = std::make_unique<CEditorCameraManager>(*stage.display, &d);
  d.manager = s->manager.get();
  s->manager->TogglePerspectiveView();
  s->pane = s->manager->GetPerspectiveCamera();
  if (!s->pane) {
    stage.error = "the perspective pane could not be made";
    stage.course.reset();
    return s;
  }
  s->pane->MoveWindow(CRect(0, 0, kWidth, kHeight), false);
  s->pane->SetCameraPosition(s->eye.x, s->eye.y, s->eye.z);
  s->pane->SetCameraDirection(s->look.x - s->eye.x, s->look.y - s->eye.y, s->look.z - s->eye.z);
  return s;
}

void BM_PerspectivePane(benchmark::State& state) {
  Setup* s = TheSetup();
  scene::Course* course = s->stage.course.get();
  if (!course) {
    state.SkipWithError(("no course: " + s->stage.error).c_str());
    return;
  }
  GenRender& peerRenderer = s->stage.tool.Renderer();
  const CRect whole(0, 0, 0, 0);
  // The first frames decode the textures, which is not the editor's steady state.
  for (int i = 0; i < 2; ++i) {
    s->pane->UpdateImage(whole, false);
    scene::DrawPerspective(peerRenderer, *course, s->eye, s->look, 1);
  }
  double full = 0, quick = 0, overlay = 0, tool = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    s->pane->UpdateImage(whole, false);
    const double fullSeconds = Seconds(start);
    full += fullSeconds;
    start = std::chrono::steady_clock::now();
    s->pane->UpdateImage(whole, true);
    quick += Seconds(start);
    start = std::chrono::steady_clock::now();
    s->pane->DrawOverlayLayer();
    overlay += Seconds(start);
    start = std::chrono::steady_clock::now();
    if (!scene::DrawPerspective(peerRenderer, *course, s->eye, s->look, 1)) {
      state.SkipWithError("the tool's frame could not be drawn");
      return;
    }
    tool += Seconds(start);
    state.SetIterationTime(fullSeconds);
  }
  const double n = double(state.iterations());
  auto fps = [n](double seconds) { return seconds > 0 ? n / seconds : 0.0; };
  state.counters["full_fps"] = fps(full);
  state.counters["quick_fps"] = fps(quick);
  state.counters["overlay_fps"] = fps(overlay);
  state.counters["tool_fps"] = fps(tool);
  // Above 1: the pane's full redraw is slower than the tool's frame by that factor.
  state.counters["full_over_tool"] = tool > 0 ? full / tool : 0.0;
  state.counters["quick_over_full"] = full > 0 ? quick / full : 0.0;
  state.counters["full_renders"] = s->pane->FullRenderCount();
  state.counters["quick_redraws"] = s->pane->QuickRedrawCount();
}
BENCHMARK(BM_PerspectivePane)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--data") == 0) g_dataFolder = argv[i + 1];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_setup.reset();
  return 0;
}
