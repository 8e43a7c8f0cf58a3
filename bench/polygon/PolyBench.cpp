// Inside tests per second: the polygon's cell grid against Boost.Geometry's `within`, on the
// same concave outlines of 1,000 and 10,000 points and the same probes. Prints the ratio.
#include <benchmark/benchmark.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/shapes/CPoly.h"

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

constexpr int kProbes = 4096;

// One outline and one set of probes, each held in both libraries' own types, so that neither
// benchmark converts anything while it is timed.
struct Fixture {
  std::unique_ptr<CPoly> poly;
  BoostPolygon boost;
  std::vector<D3DVECTOR> probes;
  std::vector<BoostPoint> boostProbes;
};

// A smooth, wavy closed outline about 6000 inches across, like a large land shape.
std::vector<std::pair<double, double>> Outline(int n) {
  std::vector<std::pair<double, double>> out;
  for (int k = 0; k < n; ++k) {
    const double t = 2 * M_PI * k / n;
    // The waves add up to at most 0.35, so the radius stays between 1950 and 4050. As it is always
    // positive and the angle only grows, the outline cannot cross itself.
    const double r = 3000 * (1 + 0.2 * std::sin(3 * t) + 0.1 * std::cos(7 * t) + 0.05 * std::sin(17 * t));
    out.emplace_back(4000 + r * std::cos(t), 4000 + r * std::sin(t));
  }
  return out;
}

// Builds the fixture for a size on first use and returns the kept one afterwards. A std::map does
// not move its elements, so references handed out earlier survive the adding of another size.
const Fixture& FixtureFor(int n) {
  static std::map<int, Fixture> fixtures;
  auto it = fixtures.find(n);
  if (it != fixtures.end()) return it->second;
  Fixture& f = fixtures[n];
  const auto outline = Outline(n);
  f.poly = std::make_unique<CPoly>(TRUE, FALSE, TRUE, FALSE, TRUE);
  for (const auto& [x, z] : outline) f.poly->AddPoint(D3DVECTOR(float(x), 0.0f, float(z)));
  // A failure is only reported; the benchmark goes on with the polygon as it is.
  if (!f.poly->Close(FALSE)) std::fprintf(stderr, "outline of %d points did not close\n", n);
  // Boost's ring is copied from the closed polygon, not from the outline, so both test the same
  // points after rounding to float.
  for (int k = 0; k < f.poly->GetPointCount(); ++k) {
    bg::append(f.boost.outer(), BoostPoint(f.poly->GetPoint(k)->x, f.poly->GetPoint(k)->z));
  }
  // Closes the ring and puts its points in the direction that Boost expects, which `within` relies
  // on.
  bg::correct(f.boost);
  const CFloatRect& r = f.poly->GetBoundingRect();
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> ux(r.GetMinX(), r.GetMaxX());
  // Ordered with min and max because the distribution requires its lower bound first, whichever
  // way round the rectangle holds its z values.
  std::uniform_real_distribution<float> uz(std::min(r.GetZMin(), r.GetZMax()), std::max(r.GetZMin(), r.GetZMax()));
  int disagree = 0;
  for (int k = 0; k < kProbes; ++k) {
    const D3DVECTOR p(ux(rng), 0.0f, uz(rng));
    f.probes.push_back(p);
    f.boostProbes.emplace_back(p.x, p.z);
    // Off the outline both must answer alike.
    if (f.poly->DistanceToOutline(p) > 3.0f && bool(f.poly->IsInside(p)) != bg::within(f.boostProbes.back(), f.boost)) {
      ++disagree;
    }
  }
  if (disagree != 0) std::fprintf(stderr, "%d probes disagree on %d points\n", disagree, n);
  return f;
}

void BM_PolyIsInside(benchmark::State& state) {
  const Fixture& f = FixtureFor(int(state.range(0)));
  for (auto _ : state) {
    int inside = 0;
    // The count gives every answer a use, so the compiler can't drop the calls; the loop in
    // BM_BoostWithin does the same.
    for (const D3DVECTOR& p : f.probes) inside += f.poly->IsInside(p) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  // One iteration tests all 4096 probes, so the rate shown is single tests per second.
  state.SetItemsProcessed(state.iterations() * kProbes);
}

void BM_BoostWithin(benchmark::State& state) {
  const Fixture& f = FixtureFor(int(state.range(0)));
  for (auto _ : state) {
    int inside = 0;
    for (const BoostPoint& p : f.boostProbes) inside += bg::within(p, f.boost) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * kProbes);
}

// Building (with the self-crossing check on every point) and closing, for scale.
void BM_PolyClose(benchmark::State& state) {
  const auto outline = Outline(int(state.range(0)));
  for (auto _ : state) {
    // A new polygon for each iteration, so its construction and destruction are timed as well; the
    // outline is computed once, outside the loop.
    CPoly poly(TRUE, FALSE, TRUE, FALSE, TRUE);
    for (const auto& [x, z] : outline) poly.AddPoint(D3DVECTOR(float(x), 0.0f, float(z)));
    benchmark::DoNotOptimize(poly.Close(FALSE));
  }
}

// The arguments end up in the run names, as in BM_PolyIsInside/1000, and Finalize looks for
// exactly these sizes.
BENCHMARK(BM_PolyIsInside)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PolyClose)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostWithin)->Arg(1000)->Arg(10000);

// Keeps each run's CPU time per iteration (steadier than wall time on a shared machine), so
// that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // A later run of the same name replaces the earlier time.
    for (const Run& run : runs) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* n : {"1000", "10000"}) {
      const auto mine = m_times.find(std::string("BM_PolyIsInside/") + n);
      const auto peer = m_times.find(std::string("BM_BoostWithin/") + n);
      // A size that was filtered out is skipped, and the other one still gets its line.
      if (mine == m_times.end() || peer == m_times.end() || mine->second <= 0) continue;
      // Peer time over own time: 50 against 10 prints 5.0. Both benchmarks must keep the same time
      // unit for this to hold.
      std::printf("%s points: cell grid is %.1f times as fast as Boost.Geometry within\n", n,
                  peer->second / mine->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
