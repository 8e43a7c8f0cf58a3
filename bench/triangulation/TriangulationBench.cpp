// Builds the same triangulations with our library and with the reference one, then prints both
// times and their ratio for each input.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/triangulation/Tin.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K>;

struct Pt {
  float x, y, z;
};

struct Input {
  std::string name;
  float size = 0;
  std::vector<Pt> points;
  std::vector<std::vector<Pt>> outlines;
};

Input Random(int n) {
  Input in{"random " + std::to_string(n), 100000.0f, {}, {}};
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> u(0.0f, in.size);
  for (int i = 0; i < n; ++i) in.points.push_back({u(rng), u(rng), 0});
  return in;
}

Input Lattice() {
  Input in{"lattice 256x256 at 96 in", 255 * 96.0f, {}, {}};
  for (int j = 0; j < 256; ++j)
    for (int i = 0; i < 256; ++i) in.points.push_back({i * 96.0f, j * 96.0f, 0});
  return in;
}

Input Outlines() {
  Input in{"50 outlines of 400 points", 50000.0f, {}, {}};
  for (int k = 0; k < 50; ++k) {
    const double cx = 5000.0 + 10000.0 * (k % 5), cy = 2500.0 + 5000.0 * (k / 5);
    std::vector<Pt> o;
    for (int i = 0; i < 400; ++i) {
      // A closed cubic B-spline through 8 control points on a wobbly circle.
      const int seg = i / 50;
      const double t = (i % 50) / 50.0;
      auto ctrl = [&](int c) {
        const double a = 2 * M_PI * ((c % 8 + 8) % 8) / 8.0;
        const double r = 1800.0 * (1.0 + 0.3 * std::sin(3.0 * a + k));
        return std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)};
      };
      const double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
      const double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
      const auto p0 = ctrl(seg - 1), p1 = ctrl(seg), p2 = ctrl(seg + 1), p3 = ctrl(seg + 2);
      o.push_back(
          {static_cast<float>(b0 * p0.first + b1 * p1.first + b2 * p2.first + b3 * p3.first),
           static_cast<float>(b0 * p0.second + b1 * p1.second + b2 * p2.second + b3 * p3.second),
           0});
    }
    in.outlines.push_back(o);
  }
  return in;
}

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {Random(10000), Random(65535), Lattice(), Outlines()};
  return inputs;
}

int GridSize(size_t count) { return count < 5000 ? 10 : count < 10000 ? 30 : 70; }

void Ours(benchmark::State& state, const Input* in) {
  size_t total = in->points.size();
  for (const auto& o : in->outlines) total += o.size();
  std::vector<TinNode*> nodes;
  nodes.reserve(total);
  for (auto _ : state) {
    TinNetwork* net = nullptr;
    TinAllocate(&net, static_cast<int>(total) + 10, GridSize(total));
    TinInit(net, 0, 0, in->size, in->size, 0.1f);
    for (const Pt& p : in->points) TinInsertNode(net, nullptr, p.x, p.y, p.z);
    int failures = 0;
    for (const auto& o : in->outlines) {
      nodes.clear();
      for (const Pt& p : o) {
        TinNode* n = nullptr;
        TinInsertNode(net, &n, p.x, p.y, p.z);
        nodes.push_back(n);
      }
      for (size_t i = 0; i < nodes.size(); ++i)
        failures += TinInsertConstraint(net, nodes[i], nodes[(i + 1) % nodes.size()], 0) != TIN_OK;
    }
    benchmark::DoNotOptimize(net->triangles->main.count);
    if (failures) state.SkipWithError("constraint refused");
    TinFree(&net);
  }
}

// Ours with all points handed over at once, as the reference gets them in Reference().
void OursBatch(benchmark::State& state, const Input* in) {
  size_t total = in->points.size();
  for (const auto& o : in->outlines) total += o.size();
  std::vector<Pt> points = in->points;
  std::vector<TinNode*> nodes;
  for (auto _ : state) {
    TinNetwork* net = nullptr;
    TinAllocate(&net, static_cast<int>(total) + 10, GridSize(total));
    TinInit(net, 0, 0, in->size, in->size, 0.1f);
    if (!points.empty())
      TinInsertNodeArray(net, static_cast<int32_t>(points.size()), &points[0].x, &points[0].y,
                         &points[0].z, sizeof(Pt), false, nullptr, nullptr);
    int failures = 0;
    for (const auto& o : in->outlines) {
      std::vector<Pt> ring = o;
      nodes.assign(ring.size(), nullptr);
      TinInsertNodeArray(net, static_cast<int32_t>(ring.size()), &ring[0].x, &ring[0].y, &ring[0].z,
                         sizeof(Pt), false, nodes.data(), nullptr);
      for (size_t i = 0; i < nodes.size(); ++i)
        failures += TinInsertConstraint(net, nodes[i], nodes[(i + 1) % nodes.size()], 0) != TIN_OK;
    }
    benchmark::DoNotOptimize(net->triangles->main.count);
    if (failures) state.SkipWithError("constraint refused");
    TinFree(&net);
  }
}

void Reference(benchmark::State& state, const Input* in) {
  std::vector<CDT::Point> points;
  for (const Pt& p : in->points) points.emplace_back(p.x, p.y);
  for (auto _ : state) {
    CDT cdt;
    // The reference's fastest way: all points at once (it sorts them along a curve first).
    cdt.insert(points.begin(), points.end());
    for (const auto& o : in->outlines) {
      std::vector<CDT::Point> ring;
      for (const Pt& p : o) ring.emplace_back(p.x, p.y);
      cdt.insert_constraint(ring.begin(), ring.end(), true);
    }
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
}

// The reference fed like ours: one point at a time in the input's order, each located from the
// previous one.
void ReferenceInOrder(benchmark::State& state, const Input* in) {
  for (auto _ : state) {
    CDT cdt;
    CDT::Face_handle hint;
    for (const Pt& p : in->points) hint = cdt.insert(CDT::Point(p.x, p.y), hint)->face();
    std::vector<CDT::Vertex_handle> ring;
    for (const auto& o : in->outlines) {
      ring.clear();
      for (const Pt& p : o) {
        ring.push_back(cdt.insert(CDT::Point(p.x, p.y), hint));
        hint = ring.back()->face();
      }
      for (size_t i = 0; i < ring.size(); ++i)
        cdt.insert_constraint(ring[i], ring[(i + 1) % ring.size()]);
    }
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
}

// Collects the times so that the ratio can be printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      const double ms = r.GetAdjustedRealTime();
      if (name.rfind("ours/", 0) == 0) ours_[name.substr(5)] = ms;
      if (name.rfind("ours-batch/", 0) == 0) batch_[name.substr(11)] = ms;
      if (name.rfind("reference/", 0) == 0) reference_[name.substr(10)] = ms;
      if (name.rfind("reference-in-order/", 0) == 0) inOrder_[name.substr(19)] = ms;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // One at a time in the input's order: ours against the reference fed the same way.
    // All at once: our batch insertion against the reference's bulk insertion (both sort).
    std::printf("\n%-28s %10s %10s %6s   %10s %10s %6s\n", "input (ms)", "ours", "reference",
                "ratio", "ours batch", "ref. bulk", "ratio");
    for (const auto& [name, ms] : ours_) {
      const double ordered = inOrder_.count(name) ? inOrder_[name] : 0.0;
      const double batch = batch_.count(name) ? batch_[name] : 0.0;
      const double bulk = reference_.count(name) ? reference_[name] : 0.0;
      std::printf("%-28s %10.2f %10.2f %6.2f   %10.2f %10.2f %6.2f\n", name.c_str(), ms, ordered,
                  ordered > 0 ? ms / ordered : 0.0, batch, bulk, bulk > 0 ? batch / bulk : 0.0);
    }
  }

 private:
  std::map<std::string, double> ours_, batch_, reference_, inOrder_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Input& in : Inputs()) {
    benchmark::RegisterBenchmark(("ours/" + in.name).c_str(), Ours, &in)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ours-batch/" + in.name).c_str(), OursBatch, &in)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reference/" + in.name).c_str(), Reference, &in)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reference-in-order/" + in.name).c_str(), ReferenceInOrder, &in)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
