// The pixel loop of text output: one row of a glyph blended into the surface with 8-bit
// weights, in a plain reference version and a vector version that gives the same bytes,
// chosen with the surface's kernels (render/TrueColorKernels.h: the same levels, and
// ZAR_NO_SIMD=1 keeps it to the reference).
//
// With t the weight of a coverage value (below), each colour channel s of the surface becomes
//   plain:       s for t = 0, c for t = 255, else (s (255 - t) + c t) >> 8;
//   modulating:  s for t = 0, (c s) >> 8 for t = 255, else ((t c s) >> 16) + ((s (255 - t)) >> 8);
// the fourth byte never changes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/CLR.h"
#include "render/TrueColorKernels.h"

namespace zar::render {

// What a call of TextOutA blends with: each coverage value's weight, and the colour.
struct TextBlend {
  uint8_t weight[256];  // coverage -> t: inverted when asked, scaled by the intensity
  bool identity;        // weight[c] == c for every c
  bool modulate;
  uint8_t blue, green, red;
};

// The weight of a coverage value: 255 - coverage with the inverted flag (0x4), then
// trunc(t x intensity) kept to 8 bits unless the intensity is 0; a product that is not a
// number (or outside the int range) gives 0.
unsigned TextWeight(int coverage, int flags, float intensity);

// The blend of the flags (0x4 inverted, 0x8 modulating), intensity and colour of a call; the
// last one is kept per thread, as text comes in runs of the same look.
const TextBlend& TextBlendFor(int flags, float intensity, const CLR& colour);

// n pixels of one surface row, each over its coverage byte.
using TextBlendRow = void (*)(uint32_t* pixels, const uint8_t* coverage, size_t n,
                              const TextBlend& blend);

void BlendTextRowScalar(uint32_t* pixels, const uint8_t* coverage, size_t n,
                        const TextBlend& blend);

// `rows` rows of a glyph, each as TextBlendRow blends it: row r of n pixels at `pixels` +
// r `step` bytes, over the coverage at `coverage` + r `coverageStride` bytes. The vector version
// skips groups of pixels whose weights are all 0 and sets groups of full weight without reading
// their colours, as most of a glyph is one or the other.
using TextBlendGlyph = void (*)(uint8_t* pixels, ptrdiff_t step, const uint8_t* coverage,
                                ptrdiff_t coverageStride, size_t n, size_t rows,
                                const TextBlend& blend);

void BlendTextGlyphScalar(uint8_t* pixels, ptrdiff_t step, const uint8_t* coverage,
                          ptrdiff_t coverageStride, size_t n, size_t rows, const TextBlend& blend);
TextBlendGlyph Sse2TextBlendGlyph();  // null where not built
// The loop of the level the surface's kernels use.
TextBlendGlyph ActiveTextBlendGlyph();
TextBlendGlyph TextBlendGlyphOf(SimdLevel level);  // null where not built

}  // namespace zar::render
