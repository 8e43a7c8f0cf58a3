// Builds the same triangulations with our library and with the reference one, each used its
// fastest documented way (all points in one call, all constraints in one call), then prints both
// times and their ratio for each input.

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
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

// A closed cubic B-spline of n points through 8 control points on a wobbly circle.
std::vector<Pt> Spline(int n, double cx, double cy, double radius, int phase) {
  std::vector<Pt> o;
  const int perSegment = n / 8;
  for (int i = 0; i < n; ++i) {
    const int seg = i / perSegment;
    const double t = (i % perSegment) / static_cast<double>(perSegment);
    auto ctrl = [&](int c) {
      const double a = 2 * M_PI * ((c % 8 + 8) % 8) / 8.0;
      const double r = radius * (1.0 + 0.3 * std::sin(3.0 * a + phase));
      return std::pair<double, double>{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
    const double b0 = (1 - t) * (1 - t) * (1 - t) / 6, b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
    const double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, b3 = t * t * t / 6;
    const auto p0 = ctrl(seg - 1), p1 = ctrl(seg), p2 = ctrl(seg + 1), p3 = ctrl(seg + 2);
    o.push_back({static_cast<float>(b0 * p0.first + b1 * p1.first + b2 * p2.first + b3 * p3.first),
                 static_cast<float>(b0 * p0.second + b1 * p1.second + b2 * p2.second + b3 * p3.second), 0});
  }
  return o;
}

Input Outlines() {
  Input in{"50 outlines of 400 points", 50000.0f, {}, {}};
  for (int k = 0; k < 50; ++k) in.outlines.push_back(Spline(400, 5000.0 + 10000.0 * (k % 5), 2500.0 + 5000.0 * (k / 5), 1800.0, k));
  return in;
}

// A course: n points in all, 50 spline breaklines of 200 points on a 10 x 5 layout, free points
// everywhere else; the area grows with n so that the density stays that of a real course.
Input Course(int n) {
  const double scale = std::sqrt(n / 60000.0);
  Input in{"course " + std::to_string(n / 1000) + "k", static_cast<float>(120000.0 * scale), {}, {}};
  for (int k = 0; k < 50; ++k)
    in.outlines.push_back(Spline(200, scale * (6000.0 + 12000.0 * (k % 10)), scale * (12000.0 + 24000.0 * (k / 10)),
                                 4000.0 * scale, k));
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> pos(50.0f, in.size - 50.0f);
  for (int i = 50 * 200; i < n; ++i) in.points.push_back({pos(rng), pos(rng), 0});
  return in;
}

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {Random(10000), Random(65535), Lattice(),       Outlines(),
                                            Course(16000), Course(64000), Course(256000)};
  return inputs;
}

int GridSize(size_t count) { return count < 5000 ? 10 : count < 10000 ? 30 : 70; }

size_t Total(const Input& in) {
  size_t total = in.points.size();
  for (const auto& o : in.outlines) total += o.size();
  return total;
}

// All free points in one call, all outline points in one call, then the outlines' segments.
void Ours(benchmark::State& state, const Input* in) {
  const size_t total = Total(*in);
  std::vector<Pt> points = in->points, rings;
  for (const auto& o : in->outlines) rings.insert(rings.end(), o.begin(), o.end());
  std::vector<TinNode*> nodes(rings.size());
  int64_t nodeCount = 0;
  for (auto _ : state) {
    TinNetwork* net = nullptr;
    TinAllocate(&net, static_cast<int>(total) + 10, GridSize(total));
    TinInit(net, 0, 0, in->size, in->size, 0.1f);
    if (!points.empty())
      TinInsertNodeArray(net, static_cast<int32_t>(points.size()), &points[0].x, &points[0].y, &points[0].z,
                         sizeof(Pt), false, nullptr, nullptr);
    if (!rings.empty())
      TinInsertNodeArray(net, static_cast<int32_t>(rings.size()), &rings[0].x, &rings[0].y, &rings[0].z,
                         sizeof(Pt), false, nodes.data(), nullptr);
    // As the reference does, a constraint is split at a point that lies on it.
    int failures = 0;
    size_t first = 0;
    for (const auto& o : in->outlines) {
      for (size_t i = 0; i < o.size(); ++i) {
        const int rc = TinInsertConstraint(net, nodes[first + i], nodes[first + (i + 1) % o.size()], TIN_SPLIT_AT_NODES);
        failures += rc != TIN_OK;
        if (rc != TIN_OK && failures == 1) std::fprintf(stderr, "constraint %zu refused: %d\n", first + i, rc);
      }
      first += o.size();
    }
    nodeCount = net->nodes->main.count;
    benchmark::DoNotOptimize(net->triangles->main.count);
    TinFree(&net);
    if (failures) {
      state.SkipWithError("constraint refused");
      break;
    }
  }
  state.counters["nodes"] = static_cast<double>(nodeCount);
}

// The reference's documented fast way: the points as one range (it sorts them along a curve),
// the constraints as one range of index pairs into their points.
void Reference(benchmark::State& state, const Input* in) {
  std::vector<CDT::Point> points, rings;
  std::vector<std::pair<std::size_t, std::size_t>> segments;
  for (const Pt& p : in->points) points.emplace_back(p.x, p.y);
  for (const auto& o : in->outlines) {
    const size_t first = rings.size();
    for (size_t i = 0; i < o.size(); ++i) {
      rings.emplace_back(o[i].x, o[i].y);
      segments.emplace_back(first + i, first + (i + 1) % o.size());
    }
  }
  int64_t vertexCount = 0;
  for (auto _ : state) {
    CDT cdt;
    cdt.insert(points.begin(), points.end());
    if (!rings.empty()) cdt.insert_constraints(rings.begin(), rings.end(), segments.begin(), segments.end());
    vertexCount = static_cast<int64_t>(cdt.number_of_vertices());
    benchmark::DoNotOptimize(cdt.number_of_faces());
  }
  state.counters["nodes"] = static_cast<double>(vertexCount);
}

// Collects the times so that the ratio can be printed after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      const size_t slash = name.find('/');
      auto& into = name.rfind("ours/", 0) == 0 ? ours_ : reference_;
      const auto nodes = r.counters.find("nodes");
      into[name.substr(slash + 1)] = {r.GetAdjustedCPUTime(), nodes == r.counters.end() ? 0.0 : nodes->second.value};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Processor time, which a busy machine disturbs less than wall time (both are one thread).
    // Both build the same triangulation from the same points, so both keep every point.
    std::printf("\n%-28s %10s %10s %6s\n", "input (cpu ms)", "ours", "reference", "ratio");
    for (const auto& [name, ours] : ours_) {
      const auto ref = reference_.count(name) ? reference_[name] : std::pair<double, double>{0.0, 0.0};
      std::printf("%-28s %10.2f %10.2f %6.2f%s\n", name.c_str(), ours.first, ref.first,
                  ref.first > 0 ? ours.first / ref.first : 0.0, ours.second == ref.second ? "" : "  (POINT COUNTS DIFFER)");
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> ours_, reference_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Input& in : Inputs()) {
    benchmark::RegisterBenchmark(("ours/" + in.name).c_str(), Ours, &in)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reference/" + in.name).c_str(), Reference, &in)->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
