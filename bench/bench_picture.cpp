// The picture copies at every size and level, side by side in one run with pixman's OVER blend
// of a8r8g8b8 images of the same size:
// the copy with transparency, the copy under a global opacity (of a plain and of a transparent
// picture) and the mask fill. Every vector result is checked against the reference bytes before
// it is timed. The run ends with a table of ratios (the yardstick's time over ours: above 1 is
// faster).
//
// The transparencies are spread over every value, so neither side can skip blocks of clear or
// opaque pixels: this is the cost of the arithmetic itself. The same picture once more without
// the values 0 and 255 (each becomes 128) shows what the rare, scattered exact cases cost the
// loops that test for them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/PictureDraw.h"
#include "bench/BenchRatios.h"
#include "render/TrueColorKernels.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"

#if defined(ZAR_HAVE_PIXMAN)
#include <pixman.h>
#endif

namespace {

using zar::render::SimdLevel;
using zar::bench::LevelScope;
using zar::bench::Sizes;

uint32_t Noise(uint32_t i) {
  uint32_t v = i * 2654435761u + 0x9E3779B9u;
  v ^= v >> 15;
  v *= 2246822519u;
  v ^= v >> 13;
  return v;
}

struct Scene {
  int width, height;
  size_t pixels;
  ZARRect all;
  ZARPicture plain, transparent, mask;
  ZARPicture between;  // `transparent` with no transparency of 0 or 255
  std::vector<uint32_t> ground;  // the surface every check starts from
  ZARTrueColorDC surface;
#if defined(ZAR_HAVE_PIXMAN)
  // The same pictures for pixman: premultiplied a8r8g8b8 (alpha = 255 - transparency), a8 masks.
  std::vector<uint32_t> premultiplied, premultipliedBetween, opaque;
  std::vector<uint8_t> coverage;
  std::vector<uint32_t> destination;
#endif
  Scene(int w, int h)
      : width(w), height(h), pixels(size_t(w) * size_t(h)), all(0, 0, w, h), plain(0, w, h),
        transparent(ZARPicture::PictureTransparent, w, h), mask(ZARPicture::PictureMask, w, h),
        between(ZARPicture::PictureTransparent, w, h), ground(pixels), surface(&all) {
    auto* t = reinterpret_cast<uint32_t*>(transparent.GetBits());
    auto* p = reinterpret_cast<uint32_t*>(plain.GetBits());
    auto* b = reinterpret_cast<uint32_t*>(between.GetBits());
    for (size_t i = 0; i < pixels; ++i) {
      t[i] = Noise(static_cast<uint32_t>(i));
      const uint32_t a = t[i] >> 24;
      b[i] = a == 0 || a == 255 ? (t[i] & 0x00FFFFFFu) | 128u << 24 : t[i];
      p[i] = Noise(static_cast<uint32_t>(i) + 7) & 0x00FFFFFFu;
      ground[i] = Noise(static_cast<uint32_t>(i) + 99) & 0x00FFFFFFu;
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        mask.GetBits()[static_cast<size_t>(y) * mask.GetLargeurLigne() + x] =
            static_cast<uint8_t>(Noise(static_cast<uint32_t>(y * width + x) + 3));
#if defined(ZAR_HAVE_PIXMAN)
    premultiplied.resize(pixels);
    premultipliedBetween.resize(pixels);
    opaque.resize(pixels);
    coverage.resize(pixels);
    destination = ground;
    const auto premultiply = [](uint32_t pixel) {
      const uint32_t alpha = 255 - (pixel >> 24);
      uint32_t q = alpha << 24;
      for (int c = 0; c < 3; ++c) q |= (((pixel >> (8 * c)) & 0xFF) * alpha / 255) << (8 * c);
      return q;
    };
    for (size_t i = 0; i < pixels; ++i) {
      premultiplied[i] = premultiply(t[i]);
      premultipliedBetween[i] = premultiply(b[i]);
      opaque[i] = p[i] | 0xFF000000u;
      coverage[i] = static_cast<uint8_t>(255 - mask.GetBits()[i]);
    }
#endif
  }
  void Reset() { std::memcpy(surface.GetDisplayBytes(), ground.data(), pixels * 4); }
};
// The scene of the size a benchmark's argument `index` names, made on first use.
Scene& At(int64_t index) {
  static std::vector<std::unique_ptr<Scene>> all(Sizes().size());
  auto& s = all[static_cast<size_t>(index)];
  if (!s) s = std::make_unique<Scene>(Sizes()[index].width, Sizes()[index].height);
  return *s;
}

using Draw = void (*)(Scene&);

// One draw at the reference level and one at the benchmark's level, from the same surface.
bool MatchesReference(Scene& s, Draw draw, SimdLevel level) {
  s.Reset();
  zar::render::SetSimdLevel(SimdLevel::Scalar);
  draw(s);
  std::vector<uint32_t> reference(s.pixels);
  std::memcpy(reference.data(), s.surface.GetDisplayBytes(), s.pixels * 4);
  s.Reset();
  zar::render::SetSimdLevel(level);
  draw(s);
  zar::render::ResetSimdLevelFromEnvironment();
  return std::memcmp(reference.data(), s.surface.GetDisplayBytes(), s.pixels * 4) == 0;
}

void Run(benchmark::State& state, Draw draw) {
  Scene& s = At(state.range(1));
  if (!MatchesReference(s, draw, static_cast<SimdLevel>(state.range(0))))
    state.SkipWithError("the vector pixels differ from the reference");
  LevelScope level(state);
  s.Reset();
  for (auto _ : state) {
    draw(s);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(s.pixels));
}

void TransparentCopy(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyPicture(s.surface, &s.transparent, &s.all, ZARTrueColorDC::CopyNormal);
  });
}
void TransparentCopyBetween(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyPicture(s.surface, &s.between, &s.all, ZARTrueColorDC::CopyNormal);
  });
}
void AlphaCopy(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyPictureAlpha(s.surface, &s.plain, &s.all, 0.5f, ZARTrueColorDC::CopyNormal);
  });
}
void AlphaCopyTransparent(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyPictureAlpha(s.surface, &s.transparent, &s.all, 0.5f,
                                  ZARTrueColorDC::CopyNormal);
  });
}
void MaskFill(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyAlphaOnlyColors(s.surface, &s.mask, &s.all, CLR(200, 100, 50));
  });
}
void TransparentCopyHighlighted(benchmark::State& state) {
  Run(state, [](Scene& s) {
    zar::render::CopyPicture(s.surface, &s.transparent, &s.all, ZARTrueColorDC::CopyHighlighted);
  });
}

#if defined(ZAR_HAVE_PIXMAN)
pixman_image_t* Image(const Scene& s, pixman_format_code_t format, void* bits,
                      int bytesPerPixel) {
  return pixman_image_create_bits(format, s.width, s.height, static_cast<uint32_t*>(bits),
                                  s.width * bytesPerPixel);
}

// OVER of a source (and a mask, or none) onto the a8r8g8b8 destination.
void PixmanOver(benchmark::State& state, const Scene& s, pixman_image_t* src,
                pixman_image_t* mask) {
  pixman_image_t* dst = Image(s, PIXMAN_a8r8g8b8, At(state.range(0)).destination.data(), 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, s.width,
                             s.height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(dst);
  pixman_image_unref(src);
  if (mask) pixman_image_unref(mask);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(s.pixels));
}

pixman_image_t* Half() {
  const pixman_color_t half{0x8000, 0x8000, 0x8000, 0x8000};
  return pixman_image_create_solid_fill(&half);
}

// The copy with transparency: a premultiplied source with per-pixel alpha.
void PixmanOverA8R8G8B8(benchmark::State& state) {
  Scene& s = At(state.range(0));
  PixmanOver(state, s, Image(s, PIXMAN_a8r8g8b8, s.premultiplied.data(), 4), nullptr);
}
void PixmanOverA8R8G8B8Between(benchmark::State& state) {
  Scene& s = At(state.range(0));
  PixmanOver(state, s, Image(s, PIXMAN_a8r8g8b8, s.premultipliedBetween.data(), 4), nullptr);
}
// The global opacity of a plain picture: an opaque source under a solid half mask.
void PixmanOverSolidMask(benchmark::State& state) {
  Scene& s = At(state.range(0));
  PixmanOver(state, s, Image(s, PIXMAN_a8r8g8b8, s.opaque.data(), 4), Half());
}
// The global opacity of a transparent picture.
void PixmanOverA8R8G8B8SolidMask(benchmark::State& state) {
  Scene& s = At(state.range(0));
  PixmanOver(state, s, Image(s, PIXMAN_a8r8g8b8, s.premultiplied.data(), 4), Half());
}
// The mask fill: a solid colour through an a8 mask.
void PixmanSolidOverA8(benchmark::State& state) {
  const pixman_color_t colour{0xC8C8, 0x6464, 0x3232, 0xFFFF};
  Scene& s = At(state.range(0));
  PixmanOver(state, s, pixman_image_create_solid_fill(&colour),
             Image(s, PIXMAN_a8, s.coverage.data(), 1));
}
#endif

using zar::bench::LevelsAndSizes;
using zar::bench::Repeated;
using zar::bench::SizesOnly;

BENCHMARK(TransparentCopy)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(TransparentCopyBetween)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(TransparentCopyHighlighted)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(AlphaCopy)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(AlphaCopyTransparent)->Apply(LevelsAndSizes)->Apply(Repeated);
BENCHMARK(MaskFill)->Apply(LevelsAndSizes)->Apply(Repeated);
#if defined(ZAR_HAVE_PIXMAN)
BENCHMARK(PixmanOverA8R8G8B8)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanOverA8R8G8B8Between)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanOverSolidMask)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanOverA8R8G8B8SolidMask)->Apply(SizesOnly)->Apply(Repeated);
BENCHMARK(PixmanSolidOverA8)->Apply(SizesOnly)->Apply(Repeated);
#endif

}  // namespace

int main(int argc, char** argv) {
  return zar::bench::RunAndPrintRatios(argc, argv, {
      {"transparency copy vs pixman OVER", "TransparentCopy", "PixmanOverA8R8G8B8"},
      {"transparency copy vs its reference", "TransparentCopy", "TransparentCopy", 0},
      {"transparency copy, no a = 0 or 255, vs OVER", "TransparentCopyBetween",
       "PixmanOverA8R8G8B8Between"},
      {"highlighted transparency copy vs OVER", "TransparentCopyHighlighted",
       "PixmanOverA8R8G8B8"},
      {"alpha copy vs pixman OVER", "AlphaCopy", "PixmanOverA8R8G8B8"},
      {"alpha copy vs OVER, solid mask", "AlphaCopy", "PixmanOverSolidMask"},
      {"alpha copy vs its reference", "AlphaCopy", "AlphaCopy", 0},
      {"alpha transparency copy vs OVER, solid mask", "AlphaCopyTransparent",
       "PixmanOverA8R8G8B8SolidMask"},
      {"mask fill vs solid OVER through a8", "MaskFill", "PixmanSolidOverA8"},
      {"mask fill vs its reference", "MaskFill", "MaskFill", 0},
  });
}
