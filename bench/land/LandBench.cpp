// A hill of 50,000 inches across on a course of about 100,000 triangles: the time of the whole
// change (selection, detail, triangulation, undo record, heights) and the peak memory, against
// the floor, the triangulation of the same points from scratch; then one smoothing pass of the
// same area at the finest amount.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

#include "bench/common/BenchSupport.h"
#include "model/land/CLandEditor.h"
#include "model/shapes/CAreaShape.h"
#include "model/terrain/CTerrain.h"
#include "model/undo/CUndoAction.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr float kSize = 100000.0f;

class Document : public BenchDocument {
 public:
  using BenchDocument::BenchDocument;
  // Takes ownership and deletes the action before it, so only the newest undo record stays in
  // memory.
  void PushUndo(CUndoAction* pAction) override { last.reset(pAction); }
  std::unique_ptr<CUndoAction> last;
};

// Answers the editor's requests for a dialog without showing one: the hill gets a fixed height,
// flattening is cancelled, and smoothing runs at once. The terrain is borrowed from main, which
// must set pRoot before the editor is used.
class Host : public CLandEditorHost {
 public:
  CTerrain* GetRootTerrain() override { return pRoot; }
  INT_PTR RunChangeElevation(CLandEditor& editor, CPaneCamera*, UINT) override {
    editor.SetPreviewHeight(1200.0f);
    return IDOK;
  }
  INT_PTR RunFlattenLand(int*) override { return IDCANCEL; }
  INT_PTR RunSmooth(CLandEditor& editor) override {
    // The clock runs inside the callback, so only the smoothing pass is timed and not what Smooth
    // does around it.
    const auto start = std::chrono::steady_clock::now();
    editor.SmoothArea(1);
    smoothSeconds = Seconds(start);
    return IDOK;
  }
  CTerrain* pRoot = nullptr;
  double smoothSeconds = 0.0;
};

// The process's resident memory and its peak since the last reset, in KiB (Linux).
long StatusKilobytes(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0;
  char line[256];
  long value = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    // The extra 1 skips the colon after the field name; atol then passes over the blanks and stops
    // at the unit. A field that is not found gives 0.
    if (std::strncmp(line, field, n) == 0) value = std::atol(line + n + 1);
  }
  std::fclose(f);
  return value;
}

void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    // Writing 5 makes Linux set the peak back to the current resident size. If the file can't be
    // opened, the peak still counts from the start of the process.
    std::fputs("5", f);
    std::fclose(f);
  }
}

bool Build(CTerrain& t, const TerrainVertexList& free) {
  // The corners have to come first, because the breakline names them by index; it repeats 0 at the
  // end to close the border.
  TerrainVertexList all = {V(0, 0, 0), V(kSize, 0, 0), V(kSize, 0, kSize), V(0, 0, kSize)};
  all.insert(all.end(), free.begin(), free.end());
  t.GetVertices() = all;
  t.GetBreaklines() = {TerrainBreakline{{0, 1, 2, 3, 0}}};
  return t.Triangulate(nullptr, nullptr) != FALSE;
}

}  // namespace

int main() {
  Document doc(static_cast<int>(kSize));
  CTerrain root(&doc);
  // A fixed seed, so that each run gets the same course.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(20.0f, kSize - 20.0f);
  TerrainVertexList free;
  // A triangulation has about two triangles per inner point: 50,000 points inside four corners
  // give 2 * 50,000 + 2 = 100,002.
  for (int k = 0; k < 50000; ++k) {
    const float x = pos(rng), z = pos(rng);
    free.push_back(V(x, 300.0f + 200.0f * std::sin(x / 7000.0f) * std::cos(z / 5000.0f), z));
  }
  if (!Build(root, free)) {
    std::printf("the course did not triangulate\n");
    return 1;
  }
  const size_t nTrianglesBefore = root.GetTriangles().size();
  // Read once the course stands and before the peak is reset, so the difference printed later
  // leaves out the memory spent on building the course.
  const long residentBefore = StatusKilobytes("VmRSS");
  ResetPeak();

  Host host;
  host.pRoot = &root;
  CLandEditor editor(&host);
  CAreaShape shape;
  shape.SetSize(24);
  for (int k = 0; k < 24; ++k) {
    const double a = 2.0 * M_PI * k / 24;
    shape[k] = CShapePoint(kSize / 2 + 25000.0f * float(std::cos(a)), kSize / 2 + 25000.0f * float(std::sin(a)));
  }
  editor.SetShape(&shape, TRUE);
  const float centreBefore = root.GetElevation(kSize / 2, 0, kSize / 2, FALSE, nullptr);
  auto start = std::chrono::steady_clock::now();
  editor.ChangeElevation(nullptr, CLandEditor::kMakeHill);
  const double hillSeconds = Seconds(start);
  // Read before the second terrain is built, which would otherwise raise the peak.
  const long peakHill = StatusKilobytes("VmHWM");
  const size_t nVertices = root.GetVertices().size();
  const float centreRise = root.GetElevation(kSize / 2, 0, kSize / 2, FALSE, nullptr) - centreBefore;

  // The floor: the same points (the hill's detail included) triangulated from scratch.
  CTerrain again(&doc);
  // Leaves out the first four vertices, the corners, because Build adds them again; this relies on
  // the hill having kept them in front.
  TerrainVertexList same(root.GetVertices().begin() + 4, root.GetVertices().end());
  start = std::chrono::steady_clock::now();
  const bool ok = Build(again, same);
  const double floorSeconds = Seconds(start);

  // Called while the large shape is still set, and after the floor is timed, so the smoothed
  // heights don't enter that comparison.
  editor.Smooth(nullptr);

  // A steep hill needs detail points, and so a new triangulation of its terrain.
  CAreaShape steep;
  // The same height over a tenth of the radius: 1,200 over 2,500 inches is an average slope of
  // 0.48, against 0.048 for the large hill.
  steep.SetSize(16);
  for (int k = 0; k < 16; ++k) {
    const double a = 2.0 * M_PI * k / 16;
    steep[k] = CShapePoint(20000.0f + 2500.0f * float(std::cos(a)), 20000.0f + 2500.0f * float(std::sin(a)));
  }
  editor.SetShape(&steep, TRUE);
  const size_t nBeforeSteep = root.GetVertices().size();
  start = std::chrono::steady_clock::now();
  editor.ChangeElevation(nullptr, CLandEditor::kMakeHill);
  const double steepSeconds = Seconds(start);

  std::printf("course: %zu triangles; %zu vertices after the hill\n", nTrianglesBefore, nVertices);
  std::printf("hill of 50,000 in across, 1,200 in high (centre rose %.1f in): %.3f s, peak memory %+ld KiB over "
              "the course's %ld KiB\n",
              centreRise, hillSeconds, peakHill - residentBefore, residentBefore);
  std::printf("triangulating the same points from scratch: %.3f s%s\n", floorSeconds, ok ? "" : " (failed)");
  std::printf("hill / floor: %.2f\n", floorSeconds > 0.0 ? hillSeconds / floorSeconds : 0.0);
  std::printf("one smoothing pass at amount 1 over the same area: %.3f s\n", host.smoothSeconds);
  std::printf("hill of 5,000 in across, 1,200 in high: %.3f s, %zu detail points\n", steepSeconds,
              root.GetVertices().size() - nBeforeSteep);
  return 0;
}
