// The AVX-512 level: the AVX2 loops, but the fills and row writers store 64 bytes at a time,
// which writes a surface held in the core's cache at up to twice the rate of 32-byte stores
// (memset and memcpy do the same), and the graded row is computed eight pixels at a time.
// Compiled for AVX-512F function by function and used only when the processor reports it; the
// other loops (the diagonal's terms and pixels, the looks) are the AVX2 level's.
#include "render/TrueColorKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

#include "render/TrueColorBulk.h"

#define ZAR_AVX512 __attribute__((target("avx512f,avx2")))

namespace zar::render {
namespace {

// Rows below kInlineRowBytes are copied inline (a call into memcpy per row costs more than such a
// row); longer ones go to memcpy, which uses the same stores.
constexpr size_t kInlineRowBytes = 2048;

// The first n (< 16) pixels, as a store mask.
inline __mmask16 FirstPixels(size_t n) { return static_cast<__mmask16>((1u << n) - 1); }

ZAR_AVX512 inline void FillSpan(uint32_t* d, size_t n, uint32_t value) {
  const __m512i x = _mm512_set1_epi32(static_cast<int>(value));
  if (n < 16) {
    _mm512_mask_storeu_epi32(d, FirstPixels(n), x);
    return;
  }
  uint32_t* const end = d + n;
  _mm512_storeu_si512(d, x);
  // From the first 64-byte boundary on, every store fills one cache line.
  uint32_t* p = d + ((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63) / 4;
  for (; p + 64 <= end; p += 64) {
    _mm512_store_si512(p, x);
    _mm512_store_si512(p + 16, x);
    _mm512_store_si512(p + 32, x);
    _mm512_store_si512(p + 48, x);
  }
  for (; p + 16 <= end; p += 16) _mm512_store_si512(p, x);
  _mm512_storeu_si512(end - 16, x);
}

ZAR_AVX512 void FillRows(unsigned char* first, ptrdiff_t stride, size_t width, size_t rows,
                         uint32_t value) {
  FillRowsBySpans(width * rows * 4 >= kBulkBytes ? BulkFill : FillSpan, first, stride, width,
                  rows, value);
}

// A row of n pixels copied to a destination it does not overlap: after one unaligned head store
// the stores are aligned to 64 bytes, four loads ahead of their stores; the last vector overlaps
// the ones before it, and a row of fewer than 16 pixels is one masked copy.
ZAR_AVX512 inline void CopyRow(uint32_t* d, const uint32_t* s, size_t n) {
  if (n < 16) {
    const __mmask16 m = FirstPixels(n);
    _mm512_mask_storeu_epi32(d, m, _mm512_maskz_loadu_epi32(m, s));
    return;
  }
  const __m512i last = _mm512_loadu_si512(s + n - 16);
  _mm512_storeu_si512(d, _mm512_loadu_si512(s));
  size_t i = ((64 - (reinterpret_cast<uintptr_t>(d) & 63)) & 63) / 4;
  for (; i + 64 <= n; i += 64) {
    const __m512i v0 = _mm512_loadu_si512(s + i), v1 = _mm512_loadu_si512(s + i + 16);
    const __m512i v2 = _mm512_loadu_si512(s + i + 32), v3 = _mm512_loadu_si512(s + i + 48);
    _mm512_store_si512(d + i, v0);
    _mm512_store_si512(d + i + 16, v1);
    _mm512_store_si512(d + i + 32, v2);
    _mm512_store_si512(d + i + 48, v3);
  }
  for (; i + 16 <= n; i += 16) _mm512_store_si512(d + i, _mm512_loadu_si512(s + i));
  _mm512_storeu_si512(d + n - 16, last);
}

// One row as the writers below place it: inline, by memcpy, or by the bulk stores.
ZAR_AVX512 inline void PutRowAt(uint32_t* d, const uint32_t* s, size_t n, bool bulk) {
  if (bulk)
    BulkCopy(d, s, n);
  else if (n * 4 < kInlineRowBytes)
    CopyRow(d, s, n);
  else
    std::memcpy(d, s, n * 4);
}

ZAR_AVX512 void CopyRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
                         ptrdiff_t srcStride, size_t width, size_t rows) {
  for (size_t r = 0; r < rows; ++r)
    PutRowAt(reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(r) * dstStride),
             reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(r) * srcStride), width,
             false);
}

ZAR_AVX512 void RepeatRow(unsigned char* first, ptrdiff_t stride, const uint32_t* row,
                          size_t width, size_t rows) {
  if (rows == 0 || width == 0) return;
  const auto rowBytes = static_cast<ptrdiff_t>(width * 4);
  const bool bulk = width * rows * 4 >= kBulkBytes;
  if (bulk && (stride == rowBytes || stride == -rowBytes)) {
    unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
    BulkRepeat(reinterpret_cast<uint32_t*>(low), row, width, rows);
    return;
  }
  if (!bulk && width * 4 < kInlineRowBytes && width >= 16) {
    // The row stays in the first-level cache; plain unaligned stores measured faster here than
    // the aligned copy's extra head and tail.
    for (size_t r = 0; r < rows; ++r) {
      auto* d = reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride);
      size_t i = 0;
      for (; i + 16 <= width; i += 16) _mm512_storeu_si512(d + i, _mm512_loadu_si512(row + i));
      if (i < width) _mm512_storeu_si512(d + width - 16, _mm512_loadu_si512(row + width - 16));
    }
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    PutRowAt(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), row, width,
             bulk);
}

ZAR_AVX512 void PutRow(uint32_t* dst, const uint32_t* src, size_t n, bool bulk) {
  PutRowAt(dst, src, n, bulk);
}

ZAR_AVX512 void PutWindows(unsigned char* first, ptrdiff_t stride, const uint32_t* line,
                           const size_t* at, size_t width, size_t rows, bool bulk) {
  for (size_t r = 0; r < rows; ++r)
    PutRowAt(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride),
             line + at[r], width, bulk);
}

// A graded row eight pixels at a time, in the reference's order of operations; the last few go
// through the AVX2 version. The channel's products and sum use the zero-masking forms with every
// lane kept: AVX-512 has fused multiply-add, and the compiler may fuse the plain forms (which are
// ordinary vector arithmetic to it), rounding once where the reference rounds twice. (The plain
// max, min and conversion also start from an undefined value, which the compiler warns about.)
ZAR_AVX512 __m256i Channel8(__m512d from, __m512d to, __m512d u, __m512d t) {
  constexpr __mmask8 kAll = 0xFF;
  const __m512d v = _mm512_maskz_add_pd(kAll, _mm512_maskz_mul_pd(kAll, from, u),
                                        _mm512_maskz_mul_pd(kAll, to, t));
  const __m512d low = _mm512_maskz_max_pd(kAll, v, _mm512_setzero_pd());
  return _mm512_maskz_cvttpd_epi32(kAll, _mm512_maskz_min_pd(kAll, low, _mm512_set1_pd(255.0)));
}

ZAR_AVX512 void Gradation(uint32_t* out, size_t n, long long x0, const GradationRow& g) {
  const __m512d scale = _mm512_set1_pd(g.scale), span = _mm512_set1_pd(g.span);
  const __m512d ty = _mm512_set1_pd(g.ty), one = _mm512_set1_pd(1.0), eight = _mm512_set1_pd(8.0);
  __m512d from[3], to[3];
  for (int c = 0; c < 3; ++c) {
    from[c] = _mm512_set1_pd(g.from[c]);
    to[c] = _mm512_set1_pd(g.to[c]);
  }
  const bool across = g.span != 0;
  // Whole numbers below 2^53 add and subtract exactly, so x - left is the reference's value.
  __m512d x = _mm512_add_pd(_mm512_set1_pd(static_cast<double>(x0)),
                            _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0));
  const __m512d left = _mm512_set1_pd(g.left);
  size_t i = 0;
  for (; i + 8 <= n; i += 8, x = _mm512_add_pd(x, eight)) {
    const __m512d tx = across ? _mm512_div_pd(_mm512_mul_pd(scale, _mm512_sub_pd(x, left)), span)
                              : _mm512_setzero_pd();
    const __m512d t = _mm512_add_pd(tx, ty), u = _mm512_sub_pd(one, t);
    const __m256i pixels = _mm256_or_si256(
        Channel8(from[0], to[0], u, t),
        _mm256_or_si256(_mm256_slli_epi32(Channel8(from[1], to[1], u, t), 8),
                        _mm256_slli_epi32(Channel8(from[2], to[2], u, t), 16)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
  }
  Avx2Kernels()->gradation(out + i, n - i, x0 + static_cast<long long>(i), g);
}

}  // namespace

const PixelKernels* Avx512Kernels() {
  const PixelKernels* avx2 = Avx2Kernels();
  if (!avx2) return nullptr;
  static const PixelKernels kAvx512 = [avx2] {
    PixelKernels k = *avx2;
    k.fillRows = FillRows;
    k.gradation = Gradation;
    k.copyRows = CopyRows;
    k.repeatRow = RepeatRow;
    k.putRow = PutRow;
    k.putWindows = PutWindows;
    return k;
  }();
  return &kAvx512;
}

}  // namespace zar::render

#else

namespace zar::render {
const PixelKernels* Avx512Kernels() { return nullptr; }
}  // namespace zar::render

#endif
