// A dialog of 40 controls on the headless driver, loaded from bench_dialog_controls.zrc over the
// default skin: 800 x 600 with frame and caption, ten text buttons, eight check boxes, six
// radio buttons, six labels, three frames, four icon buttons and a group.
//
// Cases, each against a baseline measured in the same run:
// - the full repaint (every control, the copy to the window) against a memcpy of the dialog's
//   buffer; goal within 4 times;
// - one 80 x 19 text button changing its look, against the full repaint; goal within twice its
//   share of the area. Once as the pointer entering or leaving it (the move through the loop,
//   the hover look painted and copied: one change per iteration) and once as the mark alone;
// - an injected press of the left button on OK until the pressed look is in the window (the
//   bench pumps until the loop would block, so its return is the moment). Reported as a time;
//   the pointer then leaves OK (the press ends without a click) and comes back, untimed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchRatios.h"
#include "controls/ZARControl.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kHoverId = 10;
const ZARRect kHoverRect(20, 40, 100, 59);  // the button "First"
const ZARRect kOkRect(600, 560, 680, 579);
// A point of the dialog over no control, where the pointer goes between looks.
constexpr int kAwayX = 700, kAwayY = 300;

// How many pixels of `rect` (dialog and screen coordinates: the dialog sits at 0, 0) differ.
int Changed(const zar::core::Image& before, const zar::core::Image& after, const ZARRect& rect) {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) n += before.At(x, y) != after.At(x, y);
  return n;
}

struct Setup {
  zar::test::Bench bench{1280, 800};
  std::unique_ptr<zar::bench::BenchApp> app;
  std::unique_ptr<ZARDialog> dialog;
  const char* error = nullptr;

  Setup() {
    app = std::make_unique<zar::bench::BenchApp>(ZARString("bench"),
                                                  "bench_dialog_controls_set/set");
    if (app->GetApplicationLanguage() != 1) {
      error = "the set bench_dialog_controls_set/set beside the program is missing";
      return;
    }
    dialog = std::make_unique<ZARDialog>(nullptr, 1);
    if (!dialog->Create(static_cast<int>(WS_POPUP)) || !dialog->GetPixelBuffer()) {
      error = "the dialog did not open";
      return;
    }
    bench.Pump();
    if (!dialog->GetControlFromID(kHoverId) || !dialog->GetControlFromID(IDOK)) {
      error = "the dialog lacks its buttons";
      return;
    }
    // Each look change the cases time must reach the screen, or they time nothing.
    bench.MoveTo(kAwayX, kAwayY);
    const zar::core::Image away = bench.Screen();
    bench.MoveTo(kHoverRect.left + 40, kHoverRect.top + 9);
    if (Changed(away, bench.Screen(), kHoverRect) == 0) {
      error = "the hover look did not reach the window";
      return;
    }
    bench.MoveTo(kOkRect.left + 40, kOkRect.top + 9);
    const zar::core::Image hover = bench.Screen();
    bench.Press();
    if (Changed(hover, bench.Screen(), kOkRect) == 0) error = "the pressed look did not reach the window";
    bench.MoveTo(kAwayX, kAwayY);
    bench.Release();
  }
};

Setup& State() {
  static Setup* setup = new Setup;  // left to the process's end: the driver outlives every case
  return *setup;
}

bool Ready(benchmark::State& state) {
  if (State().error) state.SkipWithError(State().error);
  return !State().error;
}

void BM_Memcpy(benchmark::State& state) {
  if (!Ready(state)) return;
  const unsigned char* pixels = static_cast<const unsigned char*>(
      static_cast<const void*>(State().dialog->GetPixelBuffer()));
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<unsigned char> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), pixels, bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_FullRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  ZARDialog& dialog = *State().dialog;
  for (auto _ : state) {
    dialog.PaintDialog();
    dialog.InvalidateRect(nullptr);
    dialog.UpdateWindow();
  }
}

void BM_HoverLook(benchmark::State& state) {
  if (!Ready(state)) return;
  zar::test::Bench& bench = State().bench;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    if (on)
      bench.MoveTo(kHoverRect.left + 40, kHoverRect.top + 9);
    else
      bench.MoveTo(kAwayX, kAwayY);
  }
  if (on) bench.MoveTo(kAwayX, kAwayY);
}

void BM_MarkedButton(benchmark::State& state) {
  if (!Ready(state)) return;
  ZARDialog& dialog = *State().dialog;
  ZARControl* button = dialog.GetControlFromID(kHoverId);
  for (auto _ : state) {
    button->MarkForRedraw();
    dialog.UpdateWindow();
  }
}

void BM_PressOk(benchmark::State& state) {
  if (!Ready(state)) return;
  zar::test::Bench& bench = State().bench;
  for (auto _ : state) {
    state.PauseTiming();
    bench.MoveTo(kOkRect.left + 40, kOkRect.top + 9);
    state.ResumeTiming();
    bench.Press();
    state.PauseTiming();
    bench.MoveTo(kAwayX, kAwayY);
    bench.Release();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_Memcpy)->Apply(zar::bench::Repeated);
BENCHMARK(BM_FullRepaint)->Apply(zar::bench::Repeated);
BENCHMARK(BM_HoverLook)->Apply(zar::bench::Repeated);
BENCHMARK(BM_MarkedButton)->Apply(zar::bench::Repeated);
BENCHMARK(BM_PressOk)->Apply(zar::bench::Repeated);

int main(int argc, char** argv) {
  return zar::bench::RunInterleaved(argc, argv, [](const zar::bench::RatioReporter& reporter) {
    auto time = [&](const char* name) { return reporter.Median(name); };
    const double memcpy = time("BM_Memcpy"), full = time("BM_FullRepaint"),
                 hover = time("BM_HoverLook"), marked = time("BM_MarkedButton"),
                 press = time("BM_PressOk");
    if (memcpy > 0 && full > 0)
      std::printf("\nfull repaint / memcpy of its buffer            %7.2f  (goal <= 4)\n",
                  full / memcpy);
    const double share =
        static_cast<double>(kHoverRect.Width()) * kHoverRect.Height() / (double(kWidth) * kHeight);
    if (full > 0 && hover > 0)
      std::printf("hover look / (full repaint x %.4f)           %7.2f  (goal <= 2)\n", share,
                  hover / (full * share));
    if (full > 0 && marked > 0)
      std::printf("marked button / (full repaint x %.4f)        %7.2f  (goal <= 2)\n", share,
                  marked / (full * share));
    if (press > 0)
      std::printf("press on OK to its pressed look in the window %7.2f us\n", press);
  });
}
