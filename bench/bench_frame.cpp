// The frame window on the headless driver, from bench_frame.zrc over the default skin: 800 x 600
// with the library's menu bar, a tool bar at the top, a bar at the left, a status bar with three
// panes and a view.
//
// Case, against a baseline measured in the same run: the frame's full repaint (every bar and the
// view painted and copied to the window, the menu bar drawn again) against a memcpy of the
// frame's buffer; goal within 4 times. Argument 0 leaves the menu bar out, to show its share.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchRatios.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "window/ZARControlBar.h"
#include "window/ZARFrameWnd.h"
#include "window/ZARStatusBar.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

class BenchFrame : public ZARFrameWnd {
 public:
  void FillFrame() override {
    SetMenu(1);
    AddControlBar(new ZARStatusBar(this, 4));
    AddControlBar(new ZARControlBar(this, 2, ZARControlBar::PlacementTop));
    AddControlBar(new ZARControlBar(this, 3, ZARControlBar::PlacementLeft));
    view = new ZARDialog(this, 1);
    view->Create(static_cast<int>(WS_CHILD | WS_VISIBLE));
    SetChild(view);
  }
  ~BenchFrame() override { delete view; }
  ZARDialog* view = nullptr;
};

struct Setup {
  zar::test::Bench bench{1280, 800};
  std::unique_ptr<zar::bench::BenchApp> app;
  BenchFrame* frame = nullptr;
  const char* error = nullptr;

  Setup() {
    app = std::make_unique<zar::bench::BenchApp>(ZARString("bench"), "bench_frame_set/set");
    if (app->GetApplicationLanguage() != 1) {
      error = "the set bench_frame_set/set beside the program is missing";
      return;
    }
    frame = new BenchFrame;
    if (!frame->Create(nullptr, static_cast<int>(WS_OVERLAPPEDWINDOW), ZARRect(0, 0, kWidth, kHeight))) {
      error = "the frame did not open";
      return;
    }
    frame->ShowWindow(SW_SHOW);
    frame->PlaceElements();
    bench.Pump();
    if (!::GetMenu(frame->GetSafeHwnd()) || frame->GetControlBarCount() != 3 || !frame->view->GetPixelBuffer())
      error = "the frame lacks its menu bar, bars or view";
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
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<unsigned char> from(bytes, 7), copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void Repaint(ZARDialog* dialog) {
  dialog->PaintDialog();
  dialog->InvalidateRect(nullptr);
  dialog->UpdateWindow();
}

void BM_FullRepaint(benchmark::State& state) {
  if (!Ready(state)) return;
  BenchFrame& frame = *State().frame;
  for (auto _ : state) {
    // The non-client paint: the menu bar's items drawn again (not measured again).
    if (state.range(0)) frame.SendMessage(WM_NCPAINT, 1, 0);
    for (int i = 0; i < frame.GetControlBarCount(); ++i) Repaint(frame.GetControlBar(i));
    Repaint(frame.view);
  }
}

}  // namespace

BENCHMARK(BM_Memcpy)->Apply(zar::bench::Repeated);
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(0)->Apply(zar::bench::Repeated);

int main(int argc, char** argv) {
  return zar::bench::RunInterleaved(argc, argv, [](const zar::bench::RatioReporter& reporter) {
    const double memcpy = reporter.Median("BM_Memcpy"), full = reporter.Median("BM_FullRepaint/1"),
                 bars = reporter.Median("BM_FullRepaint/0");
    if (memcpy > 0 && full > 0)
      std::printf("\nframe full repaint / memcpy of its buffer      %7.2f  (goal <= 4)\n",
                  full / memcpy);
    if (memcpy > 0 && bars > 0)
      std::printf("the same without the menu bar / memcpy         %7.2f\n", bars / memcpy);
  });
}
