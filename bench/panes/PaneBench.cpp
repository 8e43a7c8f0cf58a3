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

#include "base/dx/Display.h"
#include "base/registry/CRegistry.h"
#include "editor/cameras/PerspectiveViewCamera.h"
#include "editor/testsupport/StandInDocument.h"
#include "editor/view/EditorCameraManager.h"
#include "platform/dx/WindowImage.h"
#include "platform/mfc/CWinApp.h"
#include "tools/render/scene/Scene.h"
#include "turfdex/library/LibraryC.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kTriangles = 100000;
constexpr int kTrees = 500;

std::string g_dataFolder = LAYVANE_BENCH_DATA;

struct Setup {
  std::unique_ptr<scene::Course> course;
  scene::OffscreenRenderer tool;
  int windowTag = 0;
  HWND window = nullptr;
  std::shared_ptr<WindowImage> image;
  std::unique_ptr<CDisplay> display;
  StandInDocument document;
  std::unique_ptr<CEditorCameraManager> manager;
  CPerspectiveViewCamera* pane = nullptr;
  D3DVECTOR eye, look;
  std::string error;

  ~Setup() {
    if (manager) manager->RemoveAll();
    manager.reset();
    display.reset();
    image.reset();
    if (window) DestroyWindowImage(window);
  }
};

std::unique_ptr<Setup> g_setup;

Setup* TheSetup() {
  if (g_setup) return g_setup.get();
  g_setup = std::make_unique<Setup>();
  Setup* s = g_setup.get();
  // The pane keeps its place in the settings; the bench's go to a folder of its own.
  char home[] = "/tmp/pane-bench-XXXXXX";
  if (::mkdtemp(home)) ::setenv("LAYVANE_HOME", home, 1);
  AfxWinInit(0, nullptr);
  CRegistry machine(HKEY_LOCAL_MACHINE, "");
  if (machine.Valid()) machine.SetString("Install Dir", g_dataFolder.c_str());
  scene::CourseOptions options;
  options.triangles = kTriangles;
  options.trees = kTrees;
  s->course = scene::Course::Generate(g_dataFolder, options, &s->error);
  if (!s->course) return s;
  if (!s->tool.Create(kWidth, kHeight, &s->error)) {
    s->course.reset();
    return s;
  }
  s->course->TeeView(0, &s->eye, &s->look);
  s->window = reinterpret_cast<HWND>(&s->windowTag);
  s->image = CreateWindowImage(s->window, RECT{0, 0, kWidth, kHeight});
  s->display = std::make_unique<CDisplay>();
  if (!s->display->Create(s->window, kWidth, kHeight, -1)) {
    s->error = "no display";
    s->course.reset();
    return s;
  }
  StandInDocument& d = s->document;
  d.width = d.length = int(s->course->Size());
  d.root = s->course->Root();
  d.lowest = s->course->LowestTerrainHeight();
  d.highest = 3000.0f;
  LibraryC* library = s->course->Library();
  d.libraries.push_back({library->GetName(), library->GetId(), library});
  d.panorama = library->GetId();
  s->manager = std::make_unique<CEditorCameraManager>(*s->display, &d);
  d.manager = s->manager.get();
  s->manager->TogglePerspectiveView();
  s->pane = s->manager->GetPerspectiveCamera();
  if (!s->pane) {
    s->error = "the perspective pane could not be made";
    s->course.reset();
    return s;
  }
  s->pane->MoveWindow(CRect(0, 0, kWidth, kHeight), false);
  s->pane->SetCameraPosition(s->eye.x, s->eye.y, s->eye.z);
  s->pane->SetCameraDirection(s->look.x - s->eye.x, s->look.y - s->eye.y, s->look.z - s->eye.z);
  return s;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PerspectivePane(benchmark::State& state) {
  Setup* s = TheSetup();
  if (!s->course) {
    state.SkipWithError(("no course: " + s->error).c_str());
    return;
  }
  const CRect whole(0, 0, 0, 0);
  // The first frames decode the textures, which is not the editor's steady state.
  for (int i = 0; i < 2; ++i) {
    s->pane->UpdateImage(whole, false);
    scene::DrawPerspective(s->tool.Renderer(), *s->course, s->eye, s->look, 1);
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
    if (!scene::DrawPerspective(s->tool.Renderer(), *s->course, s->eye, s->look, 1)) {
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
