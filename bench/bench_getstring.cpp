// String lookups per second: every lookup opens the string file, finds the record through the
// offset table and reads it, under the process-wide lookup lock.
#include <benchmark/benchmark.h>

#include "bench/BenchApp.h"

namespace {

using zar::bench::App;
using zar::bench::BenchApp;
using zar::bench::kStrings;

void BM_GetStringIntoBuffer(benchmark::State& state) {
  BenchApp& app = App();
  unsigned short buffer[128];
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.GetString(id, buffer, 128));
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringIntoBuffer);

void BM_GetStringAsZARString(benchmark::State& state) {
  BenchApp& app = App();
  int id = 0;
  for (auto _ : state) {
    ZARString text = app.GetString(id);
    benchmark::DoNotOptimize(text.GetLength());
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringAsZARString);

// Several threads: the lookups are serialised by their lock.
void BM_GetStringFromThreads(benchmark::State& state) {
  BenchApp& app = App();
  unsigned short buffer[128];
  int id = static_cast<int>(state.thread_index());
  for (auto _ : state) {
    benchmark::DoNotOptimize(app.GetString(id, buffer, 128));
    id = (id + 7) % kStrings;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetStringFromThreads)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
