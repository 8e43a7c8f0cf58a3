// Frames per second of the editor's plan view at 1280x1024 on a generated course of 100,000
// triangles with 500 trees, the whole course in view with its holes, thirty land shapes and
// the triangle mesh off: a full redraw (terrain and objects into the picture, then the
// overlay), a partial redraw after one tree moved (the ground around its old and new place
// drawn again, then the overlay) and the overlay alone after one land shape moved. The peer,
// in the same run, is the render tool's plan frame of the same course: the floor a full
// redraw could reach. Each iteration times all four, one after the other, so a busy machine
// weighs on them alike.
//
// The libraries come from the build's data folder, or from --data <folder>.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/common/BenchSupport.h"
#include "bench/common/PaneStage.h"
#include "editor/cameras/CourseViewCamera.h"
#include "editor/view/EditorCameraManager.h"
#include "model/holes/CCoursePositionInfo.h"
#include "model/objects/CLibObject.h"
#include "model/terrain/CTerrain.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kTriangles = 100000;
constexpr int kTrees = 500;
constexpr int kLandShapes = 30;
// How far the moved tree and shape go each frame, and back the next (inches).
constexpr float kStep = 240.0f;

std::string g_dataFolder = LAYVANE_BENCH_DATA;

// A stand-in course with hole positions.
class HolesDocument : public StandInDocument {
 public:
  CCoursePositionInfo* GetPositionInfo() override { return &positions; }
  CCoursePositionInfo positions;
};

struct Setup {
  PaneStage stage;
  HolesDocument document;
  std::unique_ptr<CEditorCameraManager> manager;
  CCourseViewCamera* pane = nullptr;
  CLibObject* tree = nullptr;

  ~Setup() {
    if (manager) manager->RemoveAll();
    manager.reset();
  }
};

std::unique_ptr<Setup> g_setup;

// The first tree of the terrain tree: the one that moves.
CLibObject* FirstObject(CTerrain& root) {
  CObArray terrains;
  root.CollectTerrains(terrains);
  for (int t = 0; t < terrains.GetSize(); ++t) {
    CObArray& objects = static_cast<CTerrain*>(terrains.GetAt(t))->GetObjects();
    for (int k = 0; k < objects.GetSize(); ++k)
      if (auto* object = dynamic_cast<CLibObject*>(objects.GetAt(k))) return object;
  }
  return nullptr;
}

// Holes from the course's tee boxes and greens, and land shapes round its features.
void LayOut(scene::Course& course, HolesDocument& document) {
  CCoursePositionInfo& info = document.positions;
  for (const scene::Feature& f : course.Features()) {
    if (f.hole < 0 || f.hole >= CCoursePositionInfo::kHoleCount) continue;
    const D3DVECTOR at(f.x, course.Elevation(f.x, f.z), f.z);
    if (f.kind == scene::SurfaceKind::kTeeBox) {
      for (int set = 0; set < CCoursePositionInfo::kTeeSetCount; ++set)
        info.m_tees[set][f.hole] = D3DVECTOR(at.x + 60.0f * set, at.y, at.z);
      info.m_shotPaths[f.hole].InsertAt(0, at);
    } else if (f.kind == scene::SurfaceKind::kGreen) {
      info.m_shotPaths[f.hole].Add(at);
      info.m_pins[f.hole].Add(D3DVECTOR(at.x + 100.0f, at.y, at.z));
    }
  }
  int made = 0;
  for (const scene::Feature& f : course.Features()) {
    if (made == kLandShapes) break;
    CAreaShape shape;
    for (int k = 0; k < 12; ++k) {
      const float a = 6.2831853f * float(k) / 12.0f;
      shape.Add(CShapePoint(f.x + 1.3f * f.radius * std::cos(a), f.z + 1.3f * f.radius * std::sin(a)));
    }
    document.landShapeArray.Add(shape);
    ++made;
  }
  document.landShapes = made;
}

Setup* TheSetup() {
  if (g_setup) return g_setup.get();
  g_setup = std::make_unique<Setup>();
  Setup* s = g_setup.get();
  PaneStage& stage = s->stage;
  if (!stage.Make(g_dataFolder, "planview-bench", kWidth, kHeight, kTriangles, kTrees)) return s;
  HolesDocument& d = s->document;
  stage.Describe(d);
  LayOut(*stage.course, d);
  s->tree = FirstObject(*d.root);
  s->manager = std::make_unique<CEditorCameraManager>(*stage.display, &d);
  d.manager = s->manager.get();
  s->manager->CreateFirstCamera();
  s->pane = s->manager->GetCourseViewCamera();
  if (!s->pane || !s->tree) {
    stage.error = s->pane ? "the course has no tree" : "the plan view could not be made";
    stage.course.reset();
    return s;
  }
  s->pane->MoveWindow(CRect(0, 0, kWidth, kHeight), false);
  s->pane->Navigate(11);
  s->pane->m_bShowHoles = 1;
  s->pane->m_bShowCompleteHoles = 1;
  return s;
}

void BM_PlanView(benchmark::State& state) {
  Setup* s = TheSetup();
  scene::Course* course = s->stage.course.get();
  if (!course) {
    state.SkipWithError(("no course: " + s->stage.error).c_str());
    return;
  }
  GenRender& peerRenderer = s->stage.tool.Renderer();
  const CRect whole(0, 0, 0, 0);
  const float size = course->Size();
  CAreaShape& shape = s->document.landShapeArray[0];
  shape.SelectAllPoints();
  // The first frames decode the textures, which is not the editor's steady state.
  for (int i = 0; i < 2; ++i) {
    s->pane->UpdateImage(whole, false);
    s->pane->DrawOverlayLayer();
    scene::DrawPlan(peerRenderer, *course, size / 2, size / 2, size);
  }
  double full = 0, partial = 0, overlay = 0, peer = 0;
  float direction = 1.0f;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    s->pane->UpdateImage(whole, false);
    s->pane->DrawOverlayLayer();
    full += Seconds(start);

    // The tree moves; the ground round its old and new place is drawn again.
    start = std::chrono::steady_clock::now();
    const float from = s->tree->m_x;
    s->tree->m_x += direction * kStep;
    const float margin = 400.0f;
    CRect ground(int(std::fmin(from, s->tree->m_x) - margin), int(s->tree->m_z - margin),
                 int(std::fmax(from, s->tree->m_x) + margin), int(s->tree->m_z + margin));
    s->pane->UpdateImage(ground, false);
    s->pane->DrawOverlayLayer();
    const double partialSeconds = Seconds(start);
    partial += partialSeconds;

    // A land shape moves: it lives in the overlay, over the kept picture.
    start = std::chrono::steady_clock::now();
    shape.MoveSelectedPoints(D3DVECTOR(direction * kStep, 0.0f, 0.0f));
    shape.SetChanged(1);
    s->pane->DrawOverlayLayer();
    overlay += Seconds(start);
    direction = -direction;

    start = std::chrono::steady_clock::now();
    if (!scene::DrawPlan(peerRenderer, *course, size / 2, size / 2, size)) {
      state.SkipWithError("the tool's frame could not be drawn");
      return;
    }
    peer += Seconds(start);
    state.SetIterationTime(partialSeconds);
  }
  const double n = double(state.iterations());
  auto fps = [n](double seconds) { return seconds > 0 ? n / seconds : 0.0; };
  state.counters["full_fps"] = fps(full);
  state.counters["partial_fps"] = fps(partial);
  state.counters["shape_overlay_fps"] = fps(overlay);
  state.counters["tool_fps"] = fps(peer);
  // Above 1: the plan view's redraw is slower than the tool's frame by that factor.
  state.counters["full_over_tool"] = peer > 0 ? full / peer : 0.0;
  state.counters["partial_over_tool"] = peer > 0 ? partial / peer : 0.0;
  state.counters["triangles"] = double(course->TriangleCount());
}
BENCHMARK(BM_PlanView)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
