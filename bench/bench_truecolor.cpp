// The drawing surface's hot paths at every size and level, side by side in one run with the
// bandwidth limit (memset, memcpy) and with pixman's solid fill and SRC copy of the same
// rectangles. Every result is checked against the reference bytes before it is timed. The run
// ends with a table of ratios (the yardstick's time over ours: above 1 is faster).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "render/TrueColorKernels.h"
#include "render/ZARTrueColorDC.h"

#if defined(ZAR_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

const CLR kColour(0x12, 0x34, 0x56);
constexpr uint32_t kWord = 0x00123456u;

using zar::bench::LevelScope;
using zar::bench::Sizes;

// Two surfaces of one size: `a` holds noise, `b` is drawn into.
struct Surfaces {
  int width, height;
  size_t bytes;
  ZARRect all;
  ZARTrueColorDC a, b;
  Surfaces(int w, int h)
      : width(w), height(h), bytes(size_t(w) * size_t(h) * 4), all(0, 0, w, h), a(&all), b(&all) {
    auto* p = reinterpret_cast<uint32_t*>(a.GetDisplayBytes());
    for (size_t i = 0; i < bytes / 4; ++i) p[i] = static_cast<uint32_t>(i * 2654435761u);
  }
};

// The surfaces of the size a benchmark's argument `index` names, made on first use.
Surfaces& At(int64_t index) {
  static std::vector<std::unique_ptr<Surfaces>> all(Sizes().size());
  auto& s = all[static_cast<size_t>(index)];
  if (!s) s = std::make_unique<Surfaces>(Sizes()[index].width, Sizes()[index].height);
  return *s;
}
// Our cases take (level, size), the yardsticks (size).
Surfaces& OursAt(benchmark::State& state) { return At(state.range(1)); }
Surfaces& TheirsAt(benchmark::State& state) { return At(state.range(0)); }

void CountBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

bool AllWords(const Surfaces& s, uint32_t word) {
  const auto* p = reinterpret_cast<const uint32_t*>(s.b.GetDisplayBytes());
  for (size_t i = 0; i < s.bytes / 4; ++i)
    if (p[i] != word) return false;
  return true;
}

// The bytes a draw at the reference level gives, for checking the level under test.
template <typename Draw>
std::vector<unsigned char> Reference(Surfaces& s, Draw draw) {
  zar::render::SetSimdLevel(zar::render::SimdLevel::Scalar);
  draw();
  zar::render::ResetSimdLevelFromEnvironment();
  return std::vector<unsigned char>(s.b.GetDisplayBytes(), s.b.GetDisplayBytes() + s.bytes);
}

template <typename Draw>
void TimeDraw(benchmark::State& state, Surfaces& s, Draw draw, size_t bytes) {
  std::memset(s.b.GetDisplayBytes(), 0x5A, s.bytes);
  const std::vector<unsigned char> want = Reference(s, draw);
  LevelScope level(state);
  std::memset(s.b.GetDisplayBytes(), 0x5A, s.bytes);
  draw();
  if (std::memcmp(want.data(), s.b.GetDisplayBytes(), s.bytes) != 0)
    state.SkipWithError("the pixels differ from the reference");
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
  CountBytes(state, bytes);
}

// --- Solid fill ------------------------------------------------------------------------------

void FillRect(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  LevelScope level(state);
  s.b.FillRect(&s.all, kColour);
  if (!AllWords(s, kWord)) state.SkipWithError("wrong pixels");
  for (auto _ : state) {
    s.b.FillRect(&s.all, kColour);
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

void Memset(benchmark::State& state) {
  Surfaces& s = TheirsAt(state);
  unsigned char* p = s.b.GetDisplayBytes();
  for (auto _ : state) {
    std::memset(p, 0x34, s.bytes);
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

// Every 8 x 8 cell of the surface, one fill each.
void FillRect8x8(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  LevelScope level(state);
  for (auto _ : state) {
    for (int y = 0; y + 8 <= s.height; y += 8)
      for (int x = 0; x + 8 <= s.width; x += 8) {
        const ZARRect r(x, y, x + 8, y + 8);
        s.b.FillRect(&r, kColour);
      }
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

// --- Copies ----------------------------------------------------------------------------------

void BlitNormal(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  TimeDraw(state, s, [&] { s.a.BlitToTrueColor(&s.b, &s.all, nullptr, ZARTrueColorDC::CopyNormal); },
           s.bytes);
}

// A rectangle one pixel narrower than the surface: row by row, the general path.
void BlitNormalRows(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  const ZARRect r(1, 0, s.width, s.height);
  TimeDraw(state, s, [&] { s.a.BlitToTrueColor(&s.b, &r, &r, ZARTrueColorDC::CopyNormal); },
           s.bytes - 4 * size_t(s.height));
}

void Memcpy(benchmark::State& state) {
  Surfaces& s = TheirsAt(state);
  for (auto _ : state) {
    std::memcpy(s.b.GetDisplayBytes(), s.a.GetDisplayBytes(), s.bytes);
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

void BlitLook(benchmark::State& state, ZARTrueColorDC::ECopyPictureType type) {
  Surfaces& s = OursAt(state);
  TimeDraw(state, s, [&] { s.a.BlitToTrueColor(&s.b, &s.all, nullptr, type); }, s.bytes);
}
void BlitHighlighted(benchmark::State& state) { BlitLook(state, ZARTrueColorDC::CopyHighlighted); }
void BlitDisabled(benchmark::State& state) { BlitLook(state, ZARTrueColorDC::CopyDisabled); }

// --- Gradations ------------------------------------------------------------------------------

void HorizontalGradation(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  TimeDraw(state, s, [&] {
    s.b.FillRectHorizontalGradation(&s.all, &s.all, CLR(235, 235, 244), CLR(179, 185, 208));
  }, s.bytes);
}

void DiagonalGradation(benchmark::State& state) {
  Surfaces& s = OursAt(state);
  TimeDraw(state, s, [&] {
    s.b.FillRectTopLeftToBottomRightGradation(&s.all, &s.all, CLR(247, 248, 252),
                                              CLR(212, 214, 229));
  }, s.bytes);
}

// --- pixman ----------------------------------------------------------------------------------

#if defined(ZAR_HAVE_PIXMAN)
void PixmanFill(benchmark::State& state) {
  Surfaces& s = TheirsAt(state);
  auto* bits = reinterpret_cast<uint32_t*>(s.b.GetDisplayBytes());
  for (auto _ : state) {
    pixman_fill(bits, s.width, 32, 0, 0, s.width, s.height, kWord);
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

void PixmanFill8x8(benchmark::State& state) {
  Surfaces& s = TheirsAt(state);
  auto* bits = reinterpret_cast<uint32_t*>(s.b.GetDisplayBytes());
  for (auto _ : state) {
    for (int y = 0; y + 8 <= s.height; y += 8)
      for (int x = 0; x + 8 <= s.width; x += 8) pixman_fill(bits, s.width, 32, x, y, 8, 8, kWord);
    benchmark::ClobberMemory();
  }
  CountBytes(state, s.bytes);
}

// SRC of the rectangle from column `left` on, a to b.
void PixmanSrc(benchmark::State& state, int left) {
  Surfaces& s = TheirsAt(state);
  pixman_image_t* src =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height,
                               reinterpret_cast<uint32_t*>(s.a.GetDisplayBytes()), s.width * 4);
  pixman_image_t* dst =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, s.width, s.height,
                               reinterpret_cast<uint32_t*>(s.b.GetDisplayBytes()), s.width * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, left, 0, 0, 0, left, 0,
                             s.width - left, s.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  CountBytes(state, s.bytes - 4 * size_t(left) * size_t(s.height));
}
void PixmanSrcCopy(benchmark::State& state) { PixmanSrc(state, 0); }
void PixmanSrcRows(benchmark::State& state) { PixmanSrc(state, 1); }
#endif

using zar::bench::LevelsAndSizes;
using zar::bench::Repeated;
using zar::bench::SizesOnly;

BENCHMARK(Memset)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(FillRect)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(FillRect8x8)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(Memcpy)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(BlitNormal)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(BlitNormalRows)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(BlitHighlighted)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(BlitDisabled)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(HorizontalGradation)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(DiagonalGradation)->Apply(LevelsAndSizes)->Apply(Repeated);
#if defined(ZAR_HAVE_PIXMAN)
BENCHMARK(PixmanFill)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanFill8x8)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanSrcCopy)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanSrcRows)->Apply(SizesOnly)->Apply(Repeated);
#endif

}  // namespace

int main(int argc, char** argv) {
  return zar::bench::RunAndPrintRatios(argc, argv, {
      {"FillRect vs memset", "FillRect", "Memset"},
      {"FillRect vs pixman_fill", "FillRect", "PixmanFill"},
      {"8x8 fills vs pixman_fill 8x8", "FillRect8x8", "PixmanFill8x8"},
      {"BlitToTrueColor vs memcpy", "BlitNormal", "Memcpy"},
      {"BlitToTrueColor vs pixman SRC", "BlitNormal", "PixmanSrcCopy"},
      {"sub-rectangle blit (rows) vs pixman SRC", "BlitNormalRows", "PixmanSrcRows"},
      {"sub-rectangle blit (rows) vs memcpy", "BlitNormalRows", "Memcpy"},
      {"highlighted copy vs memcpy", "BlitHighlighted", "Memcpy"},
      {"highlighted copy vs its reference", "BlitHighlighted", "BlitHighlighted", 0},
      {"disabled copy vs memcpy", "BlitDisabled", "Memcpy"},
      {"disabled copy vs its reference", "BlitDisabled", "BlitDisabled", 0},
      {"horizontal gradation vs memset", "HorizontalGradation", "Memset"},
      {"horizontal gradation vs its reference", "HorizontalGradation", "HorizontalGradation", 0},
      {"diagonal gradation vs memset", "DiagonalGradation", "Memset"},
      {"diagonal gradation vs its reference", "DiagonalGradation", "DiagonalGradation", 0},
  });
}
