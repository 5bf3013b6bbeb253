// What the drawing benchmarks share: the vector levels and surface sizes every case runs at, the
// scope that switches a run to its level, and the table of ratios (yardstick time / our time)
// printed after the runs, from the median of each case's repetitions.
//
// Repetitions of all cases are interleaved in random order (Google Benchmark's random
// interleaving), so a disturbance from other work on the machine spreads over every case instead
// of landing on one; the median then drops the disturbed repetitions whichever side they fall.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "render/TrueColorKernels.h"

namespace zar::bench {

struct SurfaceSize {
  const char* name;
  int width, height;
};

// The sizes every drawing case runs at: a control, a panel, a full-HD and a 4K window.
inline const std::vector<SurfaceSize>& Sizes() {
  static const std::vector<SurfaceSize> sizes{
      {"64x64", 64, 64}, {"256x256", 256, 256}, {"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  return sizes;
}

inline const char* LevelName(zar::render::SimdLevel level) {
  switch (level) {
    case zar::render::SimdLevel::Scalar: return "scalar";
    case zar::render::SimdLevel::Sse2: return "sse2";
    case zar::render::SimdLevel::Avx2: return "avx2";
    case zar::render::SimdLevel::Avx512: return "avx512";
  }
  return "?";
}

// Every level this processor runs, the reference first.
inline std::vector<int> LevelArgs() {
  std::vector<int> out;
  for (int l = 0; l <= static_cast<int>(zar::render::SupportedSimdLevel()); ++l) out.push_back(l);
  return out;
}

// Arguments (level, size index) for our cases, (size index) for the yardsticks.
inline void LevelsAndSizes(benchmark::internal::Benchmark* b) {
  for (int level : LevelArgs())
    for (size_t s = 0; s < Sizes().size(); ++s) b->Args({level, static_cast<int>(s)});
}
inline void SizesOnly(benchmark::internal::Benchmark* b) {
  for (size_t s = 0; s < Sizes().size(); ++s) b->Arg(static_cast<int>(s));
}
inline void LevelsOnly(benchmark::internal::Benchmark* b) {
  for (int level : LevelArgs()) b->Arg(level);
}

// Medians of interleaved repetitions, in microseconds.
inline void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

// Runs the body at the level of the benchmark's first argument and labels the run with it.
class LevelScope {
 public:
  explicit LevelScope(benchmark::State& state) {
    zar::render::SetSimdLevel(static_cast<zar::render::SimdLevel>(state.range(0)));
    state.SetLabel(LevelName(zar::render::ActiveSimdLevel()));
  }
  ~LevelScope() { zar::render::ResetSimdLevelFromEnvironment(); }
  LevelScope(const LevelScope&) = delete;
  LevelScope& operator=(const LevelScope&) = delete;
};

// Keeps the median time per iteration of every benchmark, by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  // The median of a run by name, 0 when it did not run.
  double Median(const std::string& name) const {
    auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
          run.aggregate_name == "median")
        times[run.run_name.function_name +
              (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// A row of the ratio table: our case against a yardstick. `ours` runs at every level (its
// arguments start with the level); `theirs` runs without one unless `theirsLevel` names the
// level it was registered at (a case against its own reference: 0).
struct RatioCase {
  const char* what;
  std::string ours, theirs;
  int theirsLevel = -1;
};

// The table: one line per case and level, one column per size (`sized` false: the cases take no
// size argument, and there is one column).
inline void PrintRatios(const RatioReporter& reporter, const std::vector<RatioCase>& cases,
                        bool sized) {
  const size_t columns = sized ? Sizes().size() : 1;
  std::printf("\n%-44s %-7s", "ratio (yardstick time / our time, medians)", "level");
  for (size_t s = 0; s < columns; ++s) std::printf(" %10s", sized ? Sizes()[s].name : "");
  std::printf("\n");
  for (const RatioCase& c : cases)
    for (int level : LevelArgs()) {
      std::string line;
      bool any = false;
      for (size_t s = 0; s < columns; ++s) {
        const std::string size = sized ? "/" + std::to_string(s) : "";
        const std::string ours = c.ours + "/" + std::to_string(level) + size;
        const std::string theirs =
            c.theirs + (c.theirsLevel >= 0 ? "/" + std::to_string(c.theirsLevel) : "") + size;
        const auto o = reporter.times.find(ours), t = reporter.times.find(theirs);
        char cell[16];
        if (o == reporter.times.end() || t == reporter.times.end() || o->second <= 0) {
          std::snprintf(cell, sizeof cell, " %10s", "-");
        } else {
          std::snprintf(cell, sizeof cell, " %10.2f", t->second / o->second);
          any = true;
        }
        line += cell;
      }
      if (any)
        std::printf("%-44s %-7s%s\n", c.what,
                    LevelName(static_cast<zar::render::SimdLevel>(level)), line.c_str());
    }
}

// A row of a plain ratio table: two runs named in full.
struct RatioRow {
  const char* what;
  std::string ours, theirs;
};

inline void PrintRatios(const RatioReporter& reporter, const std::vector<RatioRow>& rows,
                        int width, const char* heading) {
  std::printf("\n%-*s %10s\n", width, heading, "ratio");
  for (const RatioRow& r : rows) {
    const auto ours = reporter.times.find(r.ours), theirs = reporter.times.find(r.theirs);
    if (ours == reporter.times.end() || theirs == reporter.times.end() || ours->second <= 0)
      continue;
    std::printf("%-*s %10.2f\n", width, r.what, theirs->second / ours->second);
  }
}

// Runs the registered benchmarks with interleaved repetitions (unless the command line says
// otherwise), then prints what `print` makes of the medians.
template <typename Print>
int RunInterleaved(int argc, char** argv, Print print) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    given |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
  if (!given) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print(reporter);
  benchmark::Shutdown();
  return 0;
}

// The table of cases at every level (and size, when `sized`).
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<RatioCase>& cases,
                             bool sized = true) {
  return RunInterleaved(argc, argv, [&](const RatioReporter& r) { PrintRatios(r, cases, sized); });
}

// A plain table of rows.
inline int RunAndPrintRatios(int argc, char** argv, const std::vector<RatioRow>& rows, int width,
                             const char* heading = "ratio (yardstick time / our time, medians)") {
  return RunInterleaved(argc, argv,
                        [&](const RatioReporter& r) { PrintRatios(r, rows, width, heading); });
}

}  // namespace zar::bench
