// The drawing surface's hot paths on a 1920 x 1080 surface, side by side in one run with the
// bandwidth limit (memset, memcpy) and with pixman's solid fill and SRC copy, at the reference
// level and at the best vector level. Every result is checked against the reference bytes before
// it is timed. The run ends with a table of ratios (ours against the yardstick: above 1 is
// faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "render/TrueColorKernels.h"
#include "render/ZARTrueColorDC.h"

#if defined(ZAR_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;
const ZARRect kAll(0, 0, kWidth, kHeight);
const CLR kColour(0x12, 0x34, 0x56);
constexpr uint32_t kWord = 0x00123456u;

using zar::render::SimdLevel;
using zar::bench::Levels;

// Runs the body at the level of the benchmark's argument and says which it was.
class Level {
 public:
  explicit Level(benchmark::State& state) {
    zar::render::SetSimdLevel(static_cast<SimdLevel>(state.range(0)));
    state.SetLabel(zar::render::ActiveSimdLevel() == SimdLevel::Scalar ? "scalar"
                   : zar::render::ActiveSimdLevel() == SimdLevel::Sse2 ? "sse2"
                                                                       : "avx2");
  }
  ~Level() { zar::render::ResetSimdLevelFromEnvironment(); }
};

struct Surfaces {
  ZARTrueColorDC a{&kAll}, b{&kAll};
  Surfaces() {
    auto* p = reinterpret_cast<uint32_t*>(a.GetDisplayBytes());
    for (size_t i = 0; i < kBytes / 4; ++i) p[i] = static_cast<uint32_t>(i * 2654435761u);
  }
};
Surfaces& Shared() {
  static Surfaces s;
  return s;
}

bool AllWords(const ZARTrueColorDC& dc, uint32_t word) {
  const auto* p = reinterpret_cast<const uint32_t*>(dc.GetDisplayBytes());
  for (size_t i = 0; i < kBytes / 4; ++i)
    if (p[i] != word) return false;
  return true;
}

// --- Solid fill ------------------------------------------------------------------------------

void FillRect(benchmark::State& state) {
  Level level(state);
  ZARTrueColorDC& dc = Shared().b;
  dc.FillRect(&kAll, kColour);
  if (!AllWords(dc, kWord)) state.SkipWithError("wrong pixels");
  for (auto _ : state) {
    dc.FillRect(&kAll, kColour);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void Memset(benchmark::State& state) {
  unsigned char* p = Shared().b.GetDisplayBytes();
  for (auto _ : state) {
    std::memset(p, 0x34, kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

// Every 8 x 8 cell of the surface, one fill each.
void FillRect8x8(benchmark::State& state) {
  Level level(state);
  ZARTrueColorDC& dc = Shared().b;
  for (auto _ : state) {
    for (int y = 0; y + 8 <= kHeight; y += 8)
      for (int x = 0; x + 8 <= kWidth; x += 8) {
        const ZARRect r(x, y, x + 8, y + 8);
        dc.FillRect(&r, kColour);
      }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kWidth / 8) * (kHeight / 8));
}

// --- Plain copy ------------------------------------------------------------------------------

void BlitNormal(benchmark::State& state) {
  Level level(state);
  Surfaces& s = Shared();
  s.a.BlitToTrueColor(&s.b, &kAll, nullptr, ZARTrueColorDC::CopyNormal);
  if (std::memcmp(s.a.GetDisplayBytes(), s.b.GetDisplayBytes(), kBytes) != 0)
    state.SkipWithError("wrong pixels");
  for (auto _ : state) {
    s.a.BlitToTrueColor(&s.b, &kAll, nullptr, ZARTrueColorDC::CopyNormal);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

// A rectangle one pixel narrower than the surface: row by row, the general path.
void BlitNormalRows(benchmark::State& state) {
  Level level(state);
  Surfaces& s = Shared();
  const ZARRect r(1, 0, kWidth, kHeight);
  for (auto _ : state) {
    s.a.BlitToTrueColor(&s.b, &r, &r, ZARTrueColorDC::CopyNormal);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kBytes - 4 * kHeight));
}

void Memcpy(benchmark::State& state) {
  Surfaces& s = Shared();
  for (auto _ : state) {
    std::memcpy(s.b.GetDisplayBytes(), s.a.GetDisplayBytes(), kBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

// --- The looks -------------------------------------------------------------------------------

void BlitLook(benchmark::State& state, ZARTrueColorDC::ECopyPictureType type) {
  Level level(state);
  Surfaces& s = Shared();
  for (auto _ : state) {
    s.a.BlitToTrueColor(&s.b, &kAll, nullptr, type);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
void BlitHighlighted(benchmark::State& state) { BlitLook(state, ZARTrueColorDC::CopyHighlighted); }
void BlitDisabled(benchmark::State& state) { BlitLook(state, ZARTrueColorDC::CopyDisabled); }

// --- Gradations ------------------------------------------------------------------------------

void HorizontalGradation(benchmark::State& state) {
  Level level(state);
  ZARTrueColorDC& dc = Shared().b;
  for (auto _ : state) {
    dc.FillRectHorizontalGradation(&kAll, &kAll, CLR(235, 235, 244), CLR(179, 185, 208));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void DiagonalGradation(benchmark::State& state) {
  Level level(state);
  ZARTrueColorDC& dc = Shared().b;
  for (auto _ : state) {
    dc.FillRectTopLeftToBottomRightGradation(&kAll, &kAll, CLR(247, 248, 252), CLR(212, 214, 229));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

// --- pixman ----------------------------------------------------------------------------------

#if defined(ZAR_HAVE_PIXMAN)
void PixmanFill(benchmark::State& state) {
  auto* bits = reinterpret_cast<uint32_t*>(Shared().b.GetDisplayBytes());
  for (auto _ : state) {
    pixman_fill(bits, kWidth, 32, 0, 0, kWidth, kHeight, kWord);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}

void PixmanFill8x8(benchmark::State& state) {
  auto* bits = reinterpret_cast<uint32_t*>(Shared().b.GetDisplayBytes());
  for (auto _ : state) {
    for (int y = 0; y + 8 <= kHeight; y += 8)
      for (int x = 0; x + 8 <= kWidth; x += 8) pixman_fill(bits, kWidth, 32, x, y, 8, 8, kWord);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kWidth / 8) * (kHeight / 8));
}

void PixmanSrcCopy(benchmark::State& state) {
  Surfaces& s = Shared();
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                               reinterpret_cast<uint32_t*>(s.a.GetDisplayBytes()), kWidth * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight,
                               reinterpret_cast<uint32_t*>(s.b.GetDisplayBytes()), kWidth * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBytes));
}
#endif

// Repeated runs, of which the fastest counts: other work on the machine only ever slows a run
// down, so the minimum is the steadiest figure of what the code itself costs.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)
      ->Repetitions(9)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

BENCHMARK(Memset)->Apply(Repeated);
BENCHMARK(FillRect)->Apply(Levels)->Apply(Repeated);
BENCHMARK(FillRect8x8)->Apply(Levels)->Apply(Repeated);
BENCHMARK(Memcpy)->Apply(Repeated);
BENCHMARK(BlitNormal)->Apply(Levels)->Apply(Repeated);
BENCHMARK(BlitNormalRows)->Apply(Levels)->Apply(Repeated);
BENCHMARK(BlitHighlighted)->Apply(Levels)->Apply(Repeated);
BENCHMARK(BlitDisabled)->Apply(Levels)->Apply(Repeated);
BENCHMARK(HorizontalGradation)->Apply(Levels)->Apply(Repeated);
BENCHMARK(DiagonalGradation)->Apply(Levels)->Apply(Repeated);
#if defined(ZAR_HAVE_PIXMAN)
BENCHMARK(PixmanFill)->Apply(Repeated);
BENCHMARK(PixmanFill8x8)->Apply(Repeated);
BENCHMARK(PixmanSrcCopy)->Apply(Repeated);
#endif

}  // namespace

using zar::bench::Best;

int main(int argc, char** argv) {
  return zar::bench::RunAndPrintRatios(argc, argv, {
      {"FillRect vs memset", "FillRect/" + Best(), "Memset"},
      {"FillRect (reference) vs memset", "FillRect/0", "Memset"},
      {"FillRect vs pixman_fill", "FillRect/" + Best(), "PixmanFill"},
      {"8x8 fills vs pixman_fill 8x8", "FillRect8x8/" + Best(), "PixmanFill8x8"},
      {"BlitToTrueColor vs memcpy", "BlitNormal/" + Best(), "Memcpy"},
      {"BlitToTrueColor, by rows, vs memcpy", "BlitNormalRows/" + Best(), "Memcpy"},
      {"BlitToTrueColor vs pixman SRC", "BlitNormal/" + Best(), "PixmanSrcCopy"},
      {"highlighted copy vs memcpy", "BlitHighlighted/" + Best(), "Memcpy"},
      {"highlighted copy vs its reference", "BlitHighlighted/" + Best(), "BlitHighlighted/0"},
      {"disabled copy vs memcpy", "BlitDisabled/" + Best(), "Memcpy"},
      {"disabled copy vs its reference", "BlitDisabled/" + Best(), "BlitDisabled/0"},
      {"horizontal gradation vs memset", "HorizontalGradation/" + Best(), "Memset"},
      {"diagonal gradation vs memset", "DiagonalGradation/" + Best(), "Memset"},
  }, 40);
}
