// What the drawing benchmarks share: the vector levels to compare, and the table of ratios
// (yardstick time / our time) printed after the runs, from the fastest repetition of each.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "render/TrueColorKernels.h"

namespace zar::bench {

// The levels to compare: the reference and the best this processor has.
inline void Levels(benchmark::internal::Benchmark* b) {
  b->Arg(static_cast<int>(zar::render::SimdLevel::Scalar));
  if (zar::render::SupportedSimdLevel() != zar::render::SimdLevel::Scalar)
    b->Arg(static_cast<int>(zar::render::SupportedSimdLevel()));
}

// The best level's argument, for naming its runs.
inline std::string Best() {
  return std::to_string(static_cast<int>(zar::render::SupportedSimdLevel()));
}

// Keeps the fastest time per iteration of every benchmark, by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        times[run.run_name.function_name +
              (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Repeated runs of which the fastest counts (the "min" aggregate the ratio table reads): other
// work on the machine only ever slows a run down.
inline void MinOfRepetitions(benchmark::internal::Benchmark* b) {
  b->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

struct RatioRow {
  const char* what;
  std::string ours, theirs;
};

// Runs the registered benchmarks and prints the ratio of each row whose two runs exist.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<RatioRow>& rows,
                             int width = 46,
                             const char* heading = "ratio (yardstick time / our time)") {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-*s %10s\n", width, heading, "ratio");
  for (const RatioRow& r : rows) {
    const auto ours = reporter.times.find(r.ours), theirs = reporter.times.find(r.theirs);
    if (ours == reporter.times.end() || theirs == reporter.times.end() || ours->second <= 0)
      continue;
    std::printf("%-*s %10.2f\n", width, r.what, theirs->second / ours->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace zar::bench
