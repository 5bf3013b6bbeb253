// The SSE2 versions of the pixel loops (the x86-64 baseline). The table looks have no SSE2 form
// worth having; they use the integer forms of the transforms here.
#include "render/TrueColorKernels.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

#include "render/TrueColorBulk.h"
#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

constexpr size_t kSse2StringFillBytes = 1024;

void FillSpan(uint32_t* d, size_t n, uint32_t value) {
  const __m128i x = _mm_set1_epi32(static_cast<int>(value));
  if (n < 4) {
    for (size_t i = 0; i < n; ++i) d[i] = value;
    return;
  }
  uint32_t* const end = d + n;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
  if (n > 8) {
    // Overlapping the head store costs less than unaligned stores all along.
    uint32_t* p = d + ((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15) / 4;
    for (; p + 16 <= end; p += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), x);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), x);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 12), x);
    }
    for (; p + 4 <= end; p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), x);
}

void FillRows(unsigned char* first, ptrdiff_t stride, size_t width, size_t rows, uint32_t value) {
  // Sixteen-byte stores lose to the string store on all but short spans, even in the cache.
  const bool bulk = width * rows * 4 >= kBulkBytes;
  const auto span = [bulk](uint32_t* d, size_t n, uint32_t value) {
    if (bulk || n * 4 >= kSse2StringFillBytes)
      BulkFill(d, n, value);
    else
      FillSpan(d, n, value);
  };
  FillRowsBySpans(span, first, stride, width, rows, value);
}

void Copy(uint32_t* dst, const uint32_t* src, size_t n) { std::memmove(dst, src, n * 4); }

void Scale(uint32_t* p, size_t n, unsigned f) {
  // 16-bit weights per channel; 256 for the fourth byte keeps it as it is.
  const __m128i factors = _mm_set1_epi64x(static_cast<long long>(
      (256ULL << 48) | (static_cast<uint64_t>(f) << 32) | (static_cast<uint64_t>(f) << 16) | f));
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factors), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factors), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
  }
  ScalarKernels().scale(p + i, n - i, f);
}

void Highlight(uint32_t* dst, const uint32_t* src, size_t n) {
  ScalarKernels().highlight(dst, src, n);
}

void Disable(uint32_t* dst, const uint32_t* src, size_t n) {
  const unsigned char* table = DisableTable();
  for (size_t i = 0; i < n; ++i)
    dst[i] = (dst[i] & ~kColourMask) | DisabledPixelExact(src[i], table);
}

// Rows below kInlineRowBytes are copied inline: a call into memcpy per row costs more than the
// row itself (a dialog's controls and small fills have such rows); longer ones go to memcpy.
constexpr size_t kInlineRowBytes = 2048;
constexpr size_t kDoublingBytes = 4096;

// A row copied to a destination it does not overlap. After one unaligned head store the stores
// are aligned to 16 bytes, four loads ahead of their stores; the last vector overlaps the ones
// before it.
inline void CopyRow(unsigned char* d, const unsigned char* s, size_t bytes) {
  if (bytes < 16) {
    for (size_t i = 0; i < bytes; i += 4) std::memcpy(d + i, s + i, 4);
    return;
  }
  const auto load = [s](size_t i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
  };
  const auto store = [d](size_t i, __m128i v) {
    _mm_store_si128(reinterpret_cast<__m128i*>(d + i), v);
  };
  const __m128i last = load(bytes - 16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), load(0));
  size_t i = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
  for (; i + 64 <= bytes; i += 64) {
    const __m128i v0 = load(i), v1 = load(i + 16), v2 = load(i + 32), v3 = load(i + 48);
    store(i, v0);
    store(i + 16, v1);
    store(i + 32, v2);
    store(i + 48, v3);
  }
  for (; i + 16 <= bytes; i += 16) store(i, load(i));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + bytes - 16), last);
}

void CopyRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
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

// Two pixels at a time in double, in the reference's order of operations; max and min keep
// each channel within 0..255 (max gives 0 for a value that is not a number), and the truncating
// conversion does the rest.
struct Blend2 {
  __m128d from[3], to[3];
  explicit Blend2(const GradationRow& g) {
    for (int c = 0; c < 3; ++c) {
      from[c] = _mm_set1_pd(g.from[c]);
      to[c] = _mm_set1_pd(g.to[c]);
    }
  }
  __m128i Channel(int c, __m128d u, __m128d t) const {
    const __m128d v = _mm_add_pd(_mm_mul_pd(from[c], u), _mm_mul_pd(to[c], t));
    return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(255.0)));
  }
  // The two pixels of blend factors t, in the low half.
  __m128i Pixels(__m128d t) const {
    const __m128d u = _mm_sub_pd(_mm_set1_pd(1.0), t);
    return _mm_or_si128(Channel(0, u, t), _mm_or_si128(_mm_slli_epi32(Channel(1, u, t), 8),
                                                       _mm_slli_epi32(Channel(2, u, t), 16)));
  }
};

void Gradation(uint32_t* out, size_t n, long long x0, const GradationRow& g) {
  const __m128d scale = _mm_set1_pd(g.scale), span = _mm_set1_pd(g.span), ty = _mm_set1_pd(g.ty);
  const __m128d two = _mm_set1_pd(2.0);
  const Blend2 blend(g);
  const bool across = g.span != 0;
  // Whole numbers below 2^53 add and subtract exactly, so x - left is the reference's value.
  __m128d x = _mm_add_pd(_mm_set1_pd(static_cast<double>(x0)), _mm_setr_pd(0.0, 1.0));
  const __m128d left = _mm_set1_pd(g.left);
  size_t i = 0;
  for (; i + 2 <= n; i += 2, x = _mm_add_pd(x, two)) {
    const __m128d tx =
        across ? _mm_div_pd(_mm_mul_pd(scale, _mm_sub_pd(x, left)), span) : _mm_setzero_pd();
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), blend.Pixels(_mm_add_pd(tx, ty)));
  }
  ScalarKernels().gradation(out + i, n - i, x0 + static_cast<long long>(i), g);
}

void DiagonalTerms(double* shift, double* ty, size_t n, long long y0, long long top,
                   double width, double height) {
  if (height == 0) {
    ScalarKernels().diagonalTerms(shift, ty, n, y0, top, width, height);
    return;
  }
  const __m128d w = _mm_set1_pd(width), h = _mm_set1_pd(height), half = _mm_set1_pd(0.5);
  const __m128d two = _mm_set1_pd(2.0);
  // Whole numbers below 2^53: the same dy as the reference's conversion.
  __m128d dy = _mm_add_pd(_mm_set1_pd(static_cast<double>(y0 - top)), _mm_setr_pd(0.0, 1.0));
  size_t i = 0;
  for (; i + 2 <= n; i += 2, dy = _mm_add_pd(dy, two)) {
    _mm_storeu_pd(shift + i, _mm_div_pd(_mm_mul_pd(dy, w), h));
    _mm_storeu_pd(ty + i, _mm_div_pd(_mm_mul_pd(half, dy), h));
  }
  ScalarKernels().diagonalTerms(shift + i, ty + i, n - i, y0 + static_cast<long long>(i), top,
                                width, height);
}

void ColumnTerms(double* tx, size_t n, long long x0, const GradationRow& g) {
  size_t i = 0;
  if (g.span != 0) {
    const __m128d scale = _mm_set1_pd(g.scale), span = _mm_set1_pd(g.span);
    const __m128d left = _mm_set1_pd(g.left), two = _mm_set1_pd(2.0);
    __m128d x = _mm_add_pd(_mm_set1_pd(static_cast<double>(x0)), _mm_setr_pd(0.0, 1.0));
    for (; i + 2 <= n; i += 2, x = _mm_add_pd(x, two))
      _mm_storeu_pd(tx + i, _mm_div_pd(_mm_mul_pd(scale, _mm_sub_pd(x, left)), span));
  }
  ScalarKernels().columnTerms(tx + i, n - i, x0 + static_cast<long long>(i), g);
}

void GradationAt(uint32_t* out, size_t n, const double* txs, const double* tys,
                 const GradationRow& g) {
  const Blend2 blend(g);
  const __m128d rowTerm = _mm_set1_pd(g.ty);
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d ty = tys ? _mm_loadu_pd(tys + i) : rowTerm;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                     blend.Pixels(_mm_add_pd(_mm_loadu_pd(txs + i), ty)));
  }
  ScalarKernels().gradationAt(out + i, n - i, txs + i, tys ? tys + i : nullptr, g);
}

void RepeatRow(unsigned char* first, ptrdiff_t stride, const uint32_t* row, size_t width,
               size_t rows) {
  if (rows == 0 || width == 0) return;
  const auto rowBytes = static_cast<ptrdiff_t>(width * 4);
  const bool contiguous = stride == rowBytes || stride == -rowBytes;
  unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
  if (width * rows * 4 >= kBulkBytes) {
    if (contiguous) {
      BulkRepeat(reinterpret_cast<uint32_t*>(low), row, width, rows);
    } else {
      for (size_t r = 0; r < rows; ++r)
        BulkCopy(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), row,
                 width);
    }
    return;
  }
  // Sixteen-byte stores run at half the rate of the string copy, which doubles the copied rows
  // at every step (below a few KiB its start-ups cost more than it gains).
  if (contiguous && rows > 1 && width * rows * 4 >= kDoublingBytes) {
    DoublingRepeat(reinterpret_cast<uint32_t*>(low), row, width, rows);
    return;
  }
  const auto* from = reinterpret_cast<const unsigned char*>(row);
  for (size_t r = 0; r < rows; ++r) {
    unsigned char* d = first + static_cast<ptrdiff_t>(r) * stride;
    if (width * 4 < kInlineRowBytes)
      CopyRow(d, from, width * 4);
    else
      std::memcpy(d, row, width * 4);
  }
}

void PutRow(uint32_t* dst, const uint32_t* src, size_t n, bool bulk) {
  if (bulk)
    BulkCopy(dst, src, n);
  else if (n * 4 < kInlineRowBytes)
    CopyRow(reinterpret_cast<unsigned char*>(dst), reinterpret_cast<const unsigned char*>(src),
            n * 4);
  else
    std::memcpy(dst, src, n * 4);
}

void PutWindows(unsigned char* first, ptrdiff_t stride, const uint32_t* line, const size_t* at,
                size_t width, size_t rows, bool bulk) {
  for (size_t r = 0; r < rows; ++r)
    PutRow(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), line + at[r],
           width, bulk);
}

const PixelKernels kSse2{FillRows,      Copy,        Scale,       Highlight, Disable,
                         CopyRows,      Gradation,   RepeatRow,   PutRow,    DiagonalTerms,
                         ColumnTerms,   GradationAt, PutWindows};

}  // namespace

const PixelKernels* Sse2Kernels() { return &kSse2; }

}  // namespace zar::render

#else

namespace zar::render {
const PixelKernels* Sse2Kernels() { return nullptr; }
}  // namespace zar::render

#endif
