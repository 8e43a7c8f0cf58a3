// CrcC::MakeCRC against zlib's crc32 on the same buffers; prints both throughputs and
// their ratio (ours processor time / zlib's) after the usual table. The two values differ only by
// the final inversion, which is checked before timing.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/utils/CrcC.h"

namespace {

// Builds the buffer for a size on first use and keeps it, so both benchmarks read the same memory.
// The size seeds the generator, which makes the bytes the same in every run. References stay valid
// while the map grows, as std::map does not move its elements.
const std::vector<unsigned char>& Buffer(size_t size) {
  static std::map<size_t, std::vector<unsigned char>> buffers;
  auto& b = buffers[size];
  if (b.empty()) {
    b.resize(size);
    std::mt19937 rng(static_cast<unsigned>(size));
    for (auto& c : b) c = static_cast<unsigned char>(rng());
  }
  return b;
}

void Ours(benchmark::State& state) {
  const auto& b = Buffer(static_cast<size_t>(state.range(0)));
  // DoNotOptimize keeps the compiler from dropping a checksum that nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(CrcC::MakeCRC(b.data(), b.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Zlib(benchmark::State& state) {
  const auto& b = Buffer(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, b.data(), static_cast<uInt>(b.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Prints the normal console output and also collects the processor time of each run, so that
// Finalize can set the two sides next to each other.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // Averages and other aggregate rows, and runs that failed, would spoil the pairs.
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const std::string name = r.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      // "ours/4096" and "zlib/4096" both leave the key "4096", which is how the two results meet.
      const std::string size = name.substr(slash + 1);
      (name.rfind("ours", 0) == 0 ? ours_ : zlib_)[size] = r.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-10s %12s %12s %7s\n", "bytes", "ours cpu ns", "zlib cpu ns", "ratio");
    // The keys are text, so rows come in text order: 1048576, 4096, 64.
    for (const auto& [size, ns] : ours_) {
      // A size without a zlib result, for instance when a filter left it out, shows 0 for both the
      // time and the ratio.
      const double z = zlib_.count(size) ? zlib_[size] : 0.0;
      std::printf("%-10s %12.1f %12.1f %7.2f\n", size.c_str(), ns, z, z > 0 ? ns / z : 0.0);
    }
  }

 private:
  // Processor time per iteration, keyed by the size as text.
  std::map<std::string, double> ours_, zlib_;
};

}  // namespace

int main(int argc, char** argv) {
  const auto& check = Buffer(4096);
  // zlib inverts its result at the end, so inverting it once more must give the value of MakeCRC.
  if (CrcC::MakeCRC(check.data(), check.size()) != ~static_cast<DWORD>(crc32(0L, check.data(), 4096))) {
    std::fprintf(stderr, "CRC values disagree\n");
    return EXIT_FAILURE;
  }
  // Registration has to come before RunSpecifiedBenchmarks, which runs what is registered by then.
  for (int64_t size : {64, 4096, 1 << 20}) {
    benchmark::RegisterBenchmark("ours", Ours)->Arg(size);
    benchmark::RegisterBenchmark("zlib", Zlib)->Arg(size);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
