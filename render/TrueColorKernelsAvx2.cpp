// The AVX2 versions of the pixel loops, compiled for AVX2 function by function and used only when
// the processor reports it. The table looks run through a 256-entry byte lookup built from
// sixteen in-register shuffles; the disabled look uses the exact integer form of its arithmetic
// (see DisabledPixelExact), eight pixels at a time.
#include "render/TrueColorKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

#include "render/TrueColorBulk.h"
#include "render/TrueColorTables.h"

#define ZAR_AVX2 __attribute__((target("avx2")))

namespace zar::render {
namespace {

ZAR_AVX2 inline void FillSpan(uint32_t* d, size_t n, uint32_t value) {
  const __m256i x = _mm256_set1_epi32(static_cast<int>(value));
  if (n < 8) {
    if (n >= 4) {
      const __m128i x4 = _mm256_castsi256_si128(x);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), x4);
    } else {
      for (size_t i = 0; i < n; ++i) d[i] = value;
    }
    return;
  }
  uint32_t* const end = d + n;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), x);
  if (n > 16) {
    // From the first 32-byte boundary on, no store splits a cache line.
    uint32_t* p = d + ((32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31) / 4;
    for (; p + 32 <= end; p += 32) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8), x);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 16), x);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 24), x);
    }
    for (; p + 8 <= end; p += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), x);
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(end - 8), x);
}

ZAR_AVX2 void FillRows(unsigned char* first, ptrdiff_t stride, size_t width, size_t rows,
                       uint32_t value) {
  FillRowsBySpans(width * rows * 4 >= kBulkBytes ? BulkFill : FillSpan, first, stride, width,
                  rows, value);
}

void Copy(uint32_t* dst, const uint32_t* src, size_t n) { std::memmove(dst, src, n * 4); }

ZAR_AVX2 void Scale(uint32_t* p, size_t n, unsigned f) {
  // 16-bit weights per channel; 256 for the fourth byte keeps it as it is.
  const __m256i factors = _mm256_set1_epi64x(static_cast<long long>(
      (256ULL << 48) | (static_cast<uint64_t>(f) << 32) | (static_cast<uint64_t>(f) << 16) | f));
  const __m256i zero = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i lo =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), factors), 8);
    const __m256i hi =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), factors), 8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), _mm256_packus_epi16(lo, hi));
  }
  ScalarKernels().scale(p + i, n - i, f);
}

// A byte table as sixteen 16-byte slices, each repeated in both halves of a register.
struct ByteTable {
  __m256i slice[16];
};

ZAR_AVX2 inline void LoadTable(const unsigned char* table, ByteTable* t) {
  for (int k = 0; k < 16; ++k)
    t->slice[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table + 16 * k)));
}

// table[i] for every byte i. In round k the bytes of slice k are those whose index, less 16 k,
// lies in 0..15; adding 0x70 with saturation sets bit 7 of every other byte, which makes the
// shuffle give 0 there.
ZAR_AVX2 inline __m256i Lookup(__m256i idx, const ByteTable& t) {
  const __m256i bias = _mm256_set1_epi8(0x70);
  const __m256i sixteen = _mm256_set1_epi8(16);
  __m256i out = _mm256_setzero_si256();
  for (int k = 0; k < 16; ++k) {
    out = _mm256_or_si256(out, _mm256_shuffle_epi8(t.slice[k], _mm256_adds_epu8(idx, bias)));
    idx = _mm256_sub_epi8(idx, sixteen);
  }
  return out;
}

// The colour channels of `colour` with the fourth byte of `keep`.
ZAR_AVX2 inline __m256i KeepFourth(__m256i colour, __m256i keep) {
  const __m256i mask = _mm256_set1_epi32(static_cast<int>(kColourMask));
  return _mm256_or_si256(_mm256_and_si256(colour, mask), _mm256_andnot_si256(mask, keep));
}

ZAR_AVX2 void Highlight(uint32_t* dst, const uint32_t* src, size_t n) {
  size_t i = 0;
  if (n >= 8) {
    ByteTable t;
    LoadTable(HighlightTable(), &t);
    for (; i + 8 <= n; i += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), KeepFourth(Lookup(s, t), d));
    }
  }
  ScalarKernels().highlight(dst + i, src + i, n - i);
}

// x / 20 for 0 <= x <= 5100 and x / 5 for 0 <= x <= 1275, as high halves of 16-bit products.
ZAR_AVX2 inline __m256i Div20(__m256i x) { return _mm256_mulhi_epu16(x, _mm256_set1_epi32(3277)); }
ZAR_AVX2 inline __m256i Div5(__m256i x) { return _mm256_mulhi_epu16(x, _mm256_set1_epi32(13108)); }
ZAR_AVX2 inline __m256i Times3(__m256i x) { return _mm256_add_epi32(_mm256_slli_epi32(x, 1), x); }

ZAR_AVX2 void Disable(uint32_t* dst, const uint32_t* src, size_t n) {
  const unsigned char* table = DisableTable();
  size_t i = 0;
  if (n >= 8) {
    ByteTable t;
    LoadTable(table, &t);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    for (; i + 8 <= n; i += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i b = _mm256_and_si256(s, byte);
      const __m256i g = _mm256_and_si256(_mm256_srli_epi32(s, 8), byte);
      const __m256i r = _mm256_and_si256(_mm256_srli_epi32(s, 16), byte);
      // x = 10 g + 7 r + 3 b; v = x / 20, less one when exact and b < r.
      const __m256i x = _mm256_add_epi32(
          _mm256_add_epi32(_mm256_slli_epi32(g, 3), _mm256_slli_epi32(g, 1)),
          _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(r, 3), r), Times3(b)));
      __m256i v = Div20(x);
      const __m256i exact =
          _mm256_cmpeq_epi32(x, _mm256_add_epi32(_mm256_slli_epi32(v, 4), _mm256_slli_epi32(v, 2)));
      v = _mm256_add_epi32(v, _mm256_and_si256(exact, _mm256_cmpgt_epi32(r, b)));
      const __m256i d3 = Times3(_mm256_and_si256(Lookup(v, t), byte));
      const __m256i blue = Div5(_mm256_add_epi32(d3, _mm256_slli_epi32(b, 1)));
      const __m256i green = Div5(_mm256_add_epi32(d3, _mm256_slli_epi32(g, 1)));
      const __m256i red = Div5(_mm256_add_epi32(d3, _mm256_slli_epi32(r, 1)));
      const __m256i colour = _mm256_or_si256(
          blue, _mm256_or_si256(_mm256_slli_epi32(green, 8), _mm256_slli_epi32(red, 16)));
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), KeepFourth(colour, old));
    }
  }
  for (; i < n; ++i) dst[i] = (dst[i] & ~kColourMask) | DisabledPixelExact(src[i], table);
}

// Rows below kInlineRowBytes are copied inline: a call into memcpy per row costs more than the
// row itself (a dialog's controls and small fills have such rows); longer ones go to memcpy.
constexpr size_t kInlineRowBytes = 2048;

// A row copied to a destination it does not overlap. After one unaligned head store the stores
// are aligned to 32 bytes (an unaligned 32-byte store splits a cache line every other time), four
// loads ahead of their stores; the last vector overlaps the ones before it.
ZAR_AVX2 inline void CopyRow(unsigned char* d, const unsigned char* s, size_t bytes) {
  if (bytes < 32) {
    if (bytes >= 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + bytes - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + bytes - 16), b);
    } else {
      for (size_t i = 0; i < bytes; i += 4) std::memcpy(d + i, s + i, 4);
    }
    return;
  }
  const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + bytes - 32));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
  size_t i = (32 - (reinterpret_cast<uintptr_t>(d) & 31)) & 31;
  for (; i + 128 <= bytes; i += 128) {
    const auto* from = reinterpret_cast<const __m256i*>(s + i);
    const __m256i v0 = _mm256_loadu_si256(from), v1 = _mm256_loadu_si256(from + 1);
    const __m256i v2 = _mm256_loadu_si256(from + 2), v3 = _mm256_loadu_si256(from + 3);
    auto* to = reinterpret_cast<__m256i*>(d + i);
    _mm256_store_si256(to, v0);
    _mm256_store_si256(to + 1, v1);
    _mm256_store_si256(to + 2, v2);
    _mm256_store_si256(to + 3, v3);
  }
  for (; i + 32 <= bytes; i += 32)
    _mm256_store_si256(reinterpret_cast<__m256i*>(d + i),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + bytes - 32), last);
}

ZAR_AVX2 void CopyRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
                       ptrdiff_t srcStride, size_t width, size_t rows) {
  const size_t bytes = width * 4;
  for (size_t r = 0; r < rows; ++r) {
    unsigned char* d = dst + static_cast<ptrdiff_t>(r) * dstStride;
    const unsigned char* s = src + static_cast<ptrdiff_t>(r) * srcStride;
    if (bytes < kInlineRowBytes)
      CopyRow(d, s, bytes);
    else
      std::memcpy(d, s, bytes);
  }
}

// Four pixels at a time in double, as the SSE2 version does two (AVX2 has no fused multiply-add
// of its own, so the products are rounded apart exactly as in the reference).
struct Blend4 {
  __m256d from[3], to[3];
  ZAR_AVX2 explicit Blend4(const GradationRow& g) {
    for (int c = 0; c < 3; ++c) {
      from[c] = _mm256_set1_pd(g.from[c]);
      to[c] = _mm256_set1_pd(g.to[c]);
    }
  }
  ZAR_AVX2 __m128i Channel(int c, __m256d u, __m256d t) const {
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(from[c], u), _mm256_mul_pd(to[c], t));
    return _mm256_cvttpd_epi32(
        _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
  }
  // The four pixels of blend factors t.
  ZAR_AVX2 __m128i Pixels(__m256d t) const {
    const __m256d u = _mm256_sub_pd(_mm256_set1_pd(1.0), t);
    return _mm_or_si128(Channel(0, u, t), _mm_or_si128(_mm_slli_epi32(Channel(1, u, t), 8),
                                                       _mm_slli_epi32(Channel(2, u, t), 16)));
  }
};

ZAR_AVX2 void Gradation(uint32_t* out, size_t n, long long x0, const GradationRow& g) {
  const __m256d scale = _mm256_set1_pd(g.scale), span = _mm256_set1_pd(g.span);
  const __m256d ty = _mm256_set1_pd(g.ty), four = _mm256_set1_pd(4.0);
  const Blend4 blend(g);
  const bool across = g.span != 0;
  __m256d x = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x0)),
                            _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
  const __m256d left = _mm256_set1_pd(g.left);
  size_t i = 0;
  for (; i + 4 <= n; i += 4, x = _mm256_add_pd(x, four)) {
    const __m256d tx = across ? _mm256_div_pd(_mm256_mul_pd(scale, _mm256_sub_pd(x, left)), span)
                              : _mm256_setzero_pd();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend.Pixels(_mm256_add_pd(tx, ty)));
  }
  ScalarKernels().gradation(out + i, n - i, x0 + static_cast<long long>(i), g);
}

ZAR_AVX2 void DiagonalTerms(double* shift, double* ty, size_t n, long long y0, long long top,
                            double width, double height) {
  if (height == 0) {
    ScalarKernels().diagonalTerms(shift, ty, n, y0, top, width, height);
    return;
  }
  const __m256d w = _mm256_set1_pd(width), h = _mm256_set1_pd(height);
  const __m256d half = _mm256_set1_pd(0.5), four = _mm256_set1_pd(4.0);
  __m256d dy = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(y0 - top)),
                             _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
  size_t i = 0;
  for (; i + 4 <= n; i += 4, dy = _mm256_add_pd(dy, four)) {
    _mm256_storeu_pd(shift + i, _mm256_div_pd(_mm256_mul_pd(dy, w), h));
    _mm256_storeu_pd(ty + i, _mm256_div_pd(_mm256_mul_pd(half, dy), h));
  }
  ScalarKernels().diagonalTerms(shift + i, ty + i, n - i, y0 + static_cast<long long>(i), top,
                                width, height);
}

ZAR_AVX2 void ColumnTerms(double* tx, size_t n, long long x0, const GradationRow& g) {
  size_t i = 0;
  if (g.span != 0) {
    const __m256d scale = _mm256_set1_pd(g.scale), span = _mm256_set1_pd(g.span);
    const __m256d left = _mm256_set1_pd(g.left), four = _mm256_set1_pd(4.0);
    __m256d x = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x0)),
                              _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    for (; i + 4 <= n; i += 4, x = _mm256_add_pd(x, four))
      _mm256_storeu_pd(tx + i, _mm256_div_pd(_mm256_mul_pd(scale, _mm256_sub_pd(x, left)), span));
  }
  ScalarKernels().columnTerms(tx + i, n - i, x0 + static_cast<long long>(i), g);
}

ZAR_AVX2 void GradationAt(uint32_t* out, size_t n, const double* txs, const double* tys,
                          const GradationRow& g) {
  const Blend4 blend(g);
  const __m256d rowTerm = _mm256_set1_pd(g.ty);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d ty = tys ? _mm256_loadu_pd(tys + i) : rowTerm;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     blend.Pixels(_mm256_add_pd(_mm256_loadu_pd(txs + i), ty)));
  }
  ScalarKernels().gradationAt(out + i, n - i, txs + i, tys ? tys + i : nullptr, g);
}

ZAR_AVX2 void RepeatRow(unsigned char* first, ptrdiff_t stride, const uint32_t* row,
                        size_t width, size_t rows) {
  if (rows == 0 || width == 0) return;
  const auto rowBytes = static_cast<ptrdiff_t>(width * 4);
  if (width * rows * 4 >= kBulkBytes) {
    if (stride == rowBytes || stride == -rowBytes) {
      unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
      BulkRepeat(reinterpret_cast<uint32_t*>(low), row, width, rows);
    } else {
      for (size_t r = 0; r < rows; ++r)
        BulkCopy(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), row,
                 width);
    }
    return;
  }
  if (width * 4 < kInlineRowBytes && width >= 8) {
    // The row stays in the first-level cache; plain unaligned stores measured faster here than
    // the aligned copy's extra head and tail.
    for (size_t r = 0; r < rows; ++r) {
      auto* d = reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride);
      size_t i = 0;
      for (; i + 8 <= width; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)));
      if (i < width)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + width - 8),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + width - 8)));
    }
    return;
  }
  const auto* from = reinterpret_cast<const unsigned char*>(row);
  if (width * 4 < kInlineRowBytes) {
    for (size_t r = 0; r < rows; ++r)
      CopyRow(first + static_cast<ptrdiff_t>(r) * stride, from, width * 4);
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    std::memcpy(first + static_cast<ptrdiff_t>(r) * stride, row, width * 4);
}

ZAR_AVX2 void PutRow(uint32_t* dst, const uint32_t* src, size_t n, bool bulk) {
  if (bulk)
    BulkCopy(dst, src, n);
  else if (n * 4 < kInlineRowBytes)
    CopyRow(reinterpret_cast<unsigned char*>(dst), reinterpret_cast<const unsigned char*>(src),
            n * 4);
  else
    std::memcpy(dst, src, n * 4);
}

ZAR_AVX2 void PutWindows(unsigned char* first, ptrdiff_t stride, const uint32_t* line, const size_t* at,
                size_t width, size_t rows, bool bulk) {
  for (size_t r = 0; r < rows; ++r)
    PutRow(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), line + at[r],
           width, bulk);
}

const PixelKernels kAvx2{FillRows,      Copy,        Scale,       Highlight, Disable,
                         CopyRows,      Gradation,   RepeatRow,   PutRow,    DiagonalTerms,
                         ColumnTerms,   GradationAt, PutWindows};

}  // namespace

const PixelKernels* Avx2Kernels() { return &kAvx2; }

}  // namespace zar::render

#else

namespace zar::render {
const PixelKernels* Avx2Kernels() { return nullptr; }
}  // namespace zar::render

#endif
