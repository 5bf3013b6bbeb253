// The pixel loops of the picture operations: a plain reference version of each, and vector
// versions that give the same bytes, chosen with the surface's kernels (render/TrueColorKernels.h:
// the same levels, and ZAR_NO_SIMD=1 keeps both to the reference).
//
// Pixels are 32-bit words: blue in bits 0-7, green 8-15, red 16-23, the fourth byte 24-31; "a" is
// a source pixel's fourth byte and every weight is an 8-bit one with a shift by 8. Unless a loop
// says otherwise only the three colour channels of dst change. dst and src do not overlap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/TrueColorKernels.h"

namespace zar::render {

struct PictureKernels {
  // Transparency: a = 0 gives dst = (src & whole) | (dst & ~whole), so `whole` = 0xFFFFFFFF copies
  // the whole pixel and 0x00FFFFFF its colour; 0 < a < 255 gives (s (255 - a) + d a) >> 8;
  // a = 255 leaves dst.
  void (*transparent)(uint32_t* dst, const uint32_t* src, size_t n, uint32_t whole);
  // Global opacity o (0..255): (s o + d (255 - o)) >> 8; o = 0 leaves dst as it is (the
  // formula would take 1/256 off every channel of a picture that is not shown at all).
  void (*opacity)(uint32_t* dst, const uint32_t* src, size_t n, unsigned o);
  // Transparency under a global opacity: w = 255 - (((255 - a) o) >> 8); when w < 255,
  // (s (255 - w) + d w) >> 8, else dst stays.
  void (*transparentOpacity)(uint32_t* dst, const uint32_t* src, size_t n, unsigned o);
  // Additive: each colour byte of src is a signed amount; d = clamp(d + s, 0, 255).
  void (*additive)(uint32_t* dst, const uint32_t* src, size_t n);
  // Additive under a global opacity o: d = clamp((s (255 - o) + d 256) >> 8, 0, 255).
  void (*additiveOpacity)(uint32_t* dst, const uint32_t* src, size_t n, unsigned o);
  // Mask fill with the colour (a pixel word, fourth byte 0), one mask byte m per pixel: m = 0
  // gives dst = colour (fourth byte 0 included); 0 < m < 255 gives (d m + c (255 - m)) >> 8;
  // m = 255 leaves dst.
  void (*mask)(uint32_t* dst, const uint8_t* mask, size_t n, uint32_t colour);
};

// The loops of the level the surface's kernels use.
const PictureKernels& ActivePictureKernels();
// Each level's loops, for the tests that compare them and the benchmarks; null where not built.
const PictureKernels& ScalarPictureKernels();
const PictureKernels* Sse2PictureKernels();
const PictureKernels* Avx2PictureKernels();
const PictureKernels* PictureKernelsOf(SimdLevel level);

}  // namespace zar::render
