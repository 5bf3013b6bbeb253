// Posting a delayed notification with few or many records queued: the cost must not grow with
// the queue. Each run keeps the queue at its size (a post, then the oldest record taken) and
// prints the cost at 100,000 queued as a ratio to the cost at 10.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchApp.h"
#include "bench/BenchRatios.h"
#include "window/ZARWnd.h"

namespace {

using zar::bench::App;

void* Data(uintptr_t n) { return reinterpret_cast<void*>(n); }

// A window object without a platform window: its records are taken and dropped undelivered.
ZARWnd& Target() {
  static ZARWnd* wnd = [] {
    App();
    return new ZARWnd;
  }();
  return *wnd;
}

void Fill(int64_t count) {
  for (int64_t i = 0; i < count; ++i)
    App().PostDelayedNotification(&Target(), 4, 7, Data(static_cast<uintptr_t>(i) + 1));
}

// A new record joins the queue and the oldest leaves it.
void BM_PostDelayedNotification(benchmark::State& state) {
  ZARWnd& wnd = Target();
  const int64_t queued = state.range(0);
  Fill(queued);
  uintptr_t next = static_cast<uintptr_t>(queued) + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(App().PostDelayedNotification(&wnd, 4, 7, Data(next++)));
    App().ProcessWindowMessage(nullptr);
  }
  App().FlushWindowMessages(&wnd, -1, -1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostDelayedNotification)->Arg(10)->Arg(100000)->Apply(zar::bench::Repeated);

// A record identical to one in the middle of the queue is refused.
void BM_PostDuplicateNotification(benchmark::State& state) {
  ZARWnd& wnd = Target();
  const int64_t queued = state.range(0);
  Fill(queued);
  void* middle = Data(static_cast<uintptr_t>(queued / 2) + 1);
  for (auto _ : state) benchmark::DoNotOptimize(App().PostDelayedNotification(&wnd, 4, 7, middle));
  App().FlushWindowMessages(&wnd, -1, -1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostDuplicateNotification)->Arg(10)->Arg(100000)->Apply(zar::bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
  return zar::bench::RunAndPrintRatios(
      argc, argv,
      {{"post with 100,000 queued", "BM_PostDelayedNotification/10",
        "BM_PostDelayedNotification/100000"},
       {"duplicate refused with 100,000 queued", "BM_PostDuplicateNotification/10",
        "BM_PostDuplicateNotification/100000"}},
      46, "cost at 100,000 queued / cost at 10");
}
