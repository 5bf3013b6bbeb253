// The dialog's paint cycle on the headless driver. A full repaint of an 800 x 600 dialog with
// frame and caption (the gradation, the frame's and caption's bevels, the title, the copy to the
// window), against a memcpy of the dialog's buffer in the same run; and the repaint after one
// 80 x 24 control is marked, against the full repaint.
//
// Goals: the full repaint within 3 times the memcpy; the small repaint within twice its share
// of the area (80 x 24 of 800 x 600, 0.4 %) of the full repaint.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/BenchApp.h"
#include "bench/BenchRatios.h"
#include "controls/ZARControl.h"
#include "platform/win/window.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
const ZARRect kSmall(300, 200, 380, 224);

// A control that repaints its background and a bar, as a label does.
class Bar : public ZARControl {
 public:
  Bar(ZARDialog* dialog, const ZARRect& rect) : ZARControl(dialog, 100, rect, 0, 0, 0) {}
  void PaintControl(ZARTrueColorDC* dc) override {
    GetParentDialog()->EraseBackground(dc, &m_rect);
    ZARRect bar(m_rect.left + 4, m_rect.top + 8, m_rect.right - 4, m_rect.top + 16);
    dc->FillRect(&bar, CLR(82, 90, 134));
    ZARControl::PaintControl(dc);
  }
};

// Writes the dialog file of the bench's set: dialog 0, 800 x 600 with frame and caption.
void WriteDialogFile() {
  std::vector<unsigned char> file(256, 0);
  file[0] = 1;
  zar::bench::Put32(&file, 260);  // dialog 0's record follows the one-entry table
  const char16_t caption[] = u"A large dialog";
  const uint32_t units = sizeof caption / 2;
  zar::bench::Put32(&file, 36 + 2 * units);
  for (uint32_t v : {0u, 0u, uint32_t(kWidth), uint32_t(kHeight), 0xFFFFFFFFu, 0xFFFFFFFFu, 0x3u,
                     units})
    zar::bench::Put32(&file, v);
  for (char16_t c : caption) {
    file.push_back(static_cast<unsigned char>(c));
    file.push_back(static_cast<unsigned char>(c >> 8));
  }
  zar::bench::Put32(&file, 0);
  std::ofstream(zar::bench::ExecutableDir() + "/bench_app_set/set.zrd", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

ZARDialog& Dialog() {
  static std::unique_ptr<ZARDialog> dialog = [] {
    zar::bench::App();
    WriteDialogFile();
    auto d = std::make_unique<ZARDialog>(nullptr, 0);
    if (!d->Create(static_cast<int>(WS_POPUP)) || !d->GetPixelBuffer())
      std::fprintf(stderr, "the bench's dialog did not load\n");
    d->AddControl(new Bar(d.get(), kSmall));
    d->PaintDialog();
    d->UpdateWindow();
    return d;
  }();
  return *dialog;
}

void BM_Memcpy(benchmark::State& state) {
  ZARDialog& dialog = Dialog();
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<unsigned char> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), dialog.GetPixelBuffer(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_FullRepaint(benchmark::State& state) {
  ZARDialog& dialog = Dialog();
  for (auto _ : state) {
    dialog.PaintDialog();
    dialog.InvalidateRect(nullptr);
    dialog.UpdateWindow();
  }
}

void BM_SmallRepaint(benchmark::State& state) {
  ZARDialog& dialog = Dialog();
  ZARControl* bar = dialog.GetControlFromID(100);
  for (auto _ : state) {
    bar->MarkForRedraw();
    dialog.UpdateWindow();
  }
}

}  // namespace

BENCHMARK(BM_Memcpy)->Apply(zar::bench::Repeated);
BENCHMARK(BM_FullRepaint)->Apply(zar::bench::Repeated);
BENCHMARK(BM_SmallRepaint)->Apply(zar::bench::Repeated);

int main(int argc, char** argv) {
  return zar::bench::RunInterleaved(argc, argv, [](const zar::bench::RatioReporter& reporter) {
    auto time = [&](const char* name) { return reporter.Median(name); };
    const double memcpy = time("BM_Memcpy"), full = time("BM_FullRepaint"),
                 small = time("BM_SmallRepaint");
    if (memcpy <= 0 || full <= 0 || small <= 0) return;
    const double share =
        static_cast<double>(kSmall.Width()) * kSmall.Height() / (double(kWidth) * kHeight);
    std::printf("\nfull repaint / memcpy of its buffer           %7.2f  (goal <= 3)\n",
                full / memcpy);
    std::printf("80 x 24 repaint / (full repaint x %.4f)     %7.2f  (goal <= 2)\n", share,
                small / (full * share));
  });
}
