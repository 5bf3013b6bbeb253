// The pixel loops that carry the surface's hot paths, in a plain reference version and in vector
// versions chosen at run time from what the processor offers. Every version gives the same bytes;
// ZAR_NO_SIMD=1 in the environment keeps to the reference, so tests can prove that.
//
// Pixels are 32-bit words: blue in bits 0-7, green 8-15, red 16-23, the fourth byte 24-31. Pointers
// need only 4-byte alignment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zar::render {

enum class SimdLevel { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3 };

// A graded fill along one row: the pixel at column x gets the blend factor
//   t = (span != 0 ? (scale * (x - left)) / span : 0) + ty
// in double, and each colour channel trunc(from (1 - t) + to t), kept within 0..255 (not a
// number: 0); the fourth byte is 0. Every version computes in this order, so all give the same
// bytes.
struct GradationRow {
  double left, scale, span, ty;
  double from[3], to[3];  // blue, green, red
};

struct PixelKernels {
  // `rows` rows of `width` pixels set to `value`, the first row at `first` and each further one
  // `stride` bytes on (the stride may be negative).
  void (*fillRows)(unsigned char* first, ptrdiff_t stride, size_t width, size_t rows,
                   uint32_t value);
  // n pixels copied; the ranges may overlap (the copy behaves as if through a temporary).
  void (*copy)(uint32_t* dst, const uint32_t* src, size_t n);
  // Each colour channel c of n pixels becomes (c * factor) >> 8 (factor 0..255); the fourth byte
  // stays.
  void (*scale)(uint32_t* pixels, size_t n, unsigned factor);
  // The colour channels of dst become the highlighted or disabled look of src; dst keeps its
  // fourth byte. dst may equal src; other overlaps are not allowed.
  void (*highlight)(uint32_t* dst, const uint32_t* src, size_t n);
  void (*disable)(uint32_t* dst, const uint32_t* src, size_t n);
  // `rows` rows of `width` pixels copied, row r from `src` + r `srcStride` bytes to `dst` +
  // r `dstStride` bytes (strides may be negative); no row overlaps another's source.
  void (*copyRows)(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
                   ptrdiff_t srcStride, size_t width, size_t rows);
  // n pixels of a graded fill along a row, pixel i at column x0 + i (see GradationRow).
  void (*gradation)(uint32_t* out, size_t n, long long x0, const GradationRow& g);
  // `rows` rows (placed as for fillRows) each set to the `width` pixels at `row`, which lies
  // outside them.
  void (*repeatRow)(unsigned char* first, ptrdiff_t stride, const uint32_t* row, size_t width,
                    size_t rows);
  // n pixels copied from src, which does not overlap dst; `bulk`: the operation as a whole
  // writes at least kBulkBytes (render/TrueColorBulk.h), more than the core's cache holds.
  void (*putRow)(uint32_t* dst, const uint32_t* src, size_t n, bool bulk);
  // The row terms of a diagonal gradation for rows y0 .. y0 + n - 1 of a gradation whose top
  // is `top`: shift[i] = (dy width) / height and ty[i] = (0.5 dy) / height with dy = y - top,
  // in double and in that order; both 0 when height is 0.
  void (*diagonalTerms)(double* shift, double* ty, size_t n, long long y0, long long top,
                        double width, double height);
  // The column terms of n columns from x0 on: tx[i] = (scale (x0 + i - left)) / span in double
  // and in that order, 0 when span is 0 (the first term of GradationRow's t).
  void (*columnTerms)(double* tx, size_t n, long long x0, const GradationRow& g);
  // n pixels of graded fills from their two terms, with no division: pixel i gets
  // t = tx[i] + ty[i] (g.ty for every pixel when ty is null), so with tx[i] the column term of
  // column x it is what `gradation` gives at x with that row term. g's left, scale and span are
  // not used.
  void (*gradationAt)(uint32_t* out, size_t n, const double* tx, const double* ty,
                      const GradationRow& g);
  // `rows` rows (placed as for fillRows), row r set to the `width` pixels at line + at[r]; the
  // line lies outside them. `bulk` as for putRow.
  void (*putWindows)(unsigned char* first, ptrdiff_t stride, const uint32_t* line,
                     const size_t* at, size_t width, size_t rows, bool bulk);
};

// The kernels of the active level.
const PixelKernels& Kernels();

// The highest level the processor supports.
SimdLevel SupportedSimdLevel();
// The level in use: the supported one, or Scalar when ZAR_NO_SIMD=1 was set at first use.
SimdLevel ActiveSimdLevel();
// Chooses a level (at most the supported one), for tests that compare the versions; the reset
// reads the environment again. Not for use while another thread draws.
void SetSimdLevel(SimdLevel level);
void ResetSimdLevelFromEnvironment();

// The versions of each level, for those tests and the benchmarks.
const PixelKernels& ScalarKernels();
const PixelKernels* Sse2Kernels();  // null where not built
const PixelKernels* Avx2Kernels();  // null where not built
const PixelKernels* Avx512Kernels();  // null where not built

}  // namespace zar::render
