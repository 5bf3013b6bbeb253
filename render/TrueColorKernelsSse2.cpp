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
  if (rows == 0 || width == 0) return;
  const auto rowBytes = static_cast<ptrdiff_t>(width * 4);
  // Sixteen-byte stores lose to the string store on all but short spans, even in the cache.
  const bool bulk = width * rows * 4 >= kBulkBytes;
  const auto span = [bulk](uint32_t* d, size_t n, uint32_t value) {
    if (bulk || n * 4 >= kSse2StringFillBytes)
      BulkFill(d, n, value);
    else
      FillSpan(d, n, value);
  };
  if (stride == rowBytes || stride == -rowBytes) {
    unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
    span(reinterpret_cast<uint32_t*>(low), width * rows, value);
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    span(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), width, value);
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

// Short rows are copied inline (a call per row costs more than the copy); long ones by memcpy.
void CopyRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
              ptrdiff_t srcStride, size_t width, size_t rows) {
  for (size_t r = 0; r < rows; ++r) {
    auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(r) * dstStride);
    const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(r) * srcStride);
    if (width >= 128 || width < 4) {
      std::memcpy(d, s, width * 4);
      continue;
    }
    // The last vector overlaps the one before it.
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + width - 4));
    for (size_t i = 0; i + 4 <= width; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + width - 4), last);
  }
}

// Two pixels at a time in double, in the reference's order of operations; max and min keep
// each channel within 0..255 (max gives 0 for a value that is not a number), and the truncating
// conversion does the rest.
inline __m128i Channel2(__m128d from, __m128d to, __m128d u, __m128d t) {
  const __m128d v = _mm_add_pd(_mm_mul_pd(from, u), _mm_mul_pd(to, t));
  return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(255.0)));
}

void Gradation(uint32_t* out, size_t n, long long x0, const GradationRow& g) {
  const __m128d scale = _mm_set1_pd(g.scale), span = _mm_set1_pd(g.span), ty = _mm_set1_pd(g.ty);
  const __m128d one = _mm_set1_pd(1.0), two = _mm_set1_pd(2.0);
  const __m128d fb = _mm_set1_pd(g.from[0]), fg = _mm_set1_pd(g.from[1]), fr = _mm_set1_pd(g.from[2]);
  const __m128d tb = _mm_set1_pd(g.to[0]), tg = _mm_set1_pd(g.to[1]), tr = _mm_set1_pd(g.to[2]);
  const bool across = g.span != 0;
  // Whole numbers below 2^53 add and subtract exactly, so x - left is the reference's value.
  __m128d x = _mm_add_pd(_mm_set1_pd(static_cast<double>(x0)), _mm_setr_pd(0.0, 1.0));
  const __m128d left = _mm_set1_pd(g.left);
  size_t i = 0;
  for (; i + 2 <= n; i += 2, x = _mm_add_pd(x, two)) {
    const __m128d tx =
        across ? _mm_div_pd(_mm_mul_pd(scale, _mm_sub_pd(x, left)), span) : _mm_setzero_pd();
    const __m128d t = _mm_add_pd(tx, ty), u = _mm_sub_pd(one, t);
    const __m128i pixels = _mm_or_si128(
        Channel2(fb, tb, u, t),
        _mm_or_si128(_mm_slli_epi32(Channel2(fg, tg, u, t), 8),
                     _mm_slli_epi32(Channel2(fr, tr, u, t), 16)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), pixels);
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

void GradationAt(uint32_t* out, size_t n, const double* xs, const double* tys,
                 const GradationRow& g) {
  const __m128d scale = _mm_set1_pd(g.scale), span = _mm_set1_pd(g.span), one = _mm_set1_pd(1.0);
  const __m128d fb = _mm_set1_pd(g.from[0]), fg = _mm_set1_pd(g.from[1]), fr = _mm_set1_pd(g.from[2]);
  const __m128d tb = _mm_set1_pd(g.to[0]), tg = _mm_set1_pd(g.to[1]), tr = _mm_set1_pd(g.to[2]);
  const __m128d left = _mm_set1_pd(g.left);
  const bool across = g.span != 0;
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    const __m128d x = _mm_loadu_pd(xs + i);
    const __m128d tx =
        across ? _mm_div_pd(_mm_mul_pd(scale, _mm_sub_pd(x, left)), span) : _mm_setzero_pd();
    const __m128d t = _mm_add_pd(tx, _mm_loadu_pd(tys + i)), u = _mm_sub_pd(one, t);
    const __m128i pixels = _mm_or_si128(
        Channel2(fb, tb, u, t),
        _mm_or_si128(_mm_slli_epi32(Channel2(fg, tg, u, t), 8),
                     _mm_slli_epi32(Channel2(fr, tr, u, t), 16)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), pixels);
  }
  ScalarKernels().gradationAt(out + i, n - i, xs + i, tys + i, g);
}

// A row of at most kShortRowBytes copied inline: a call into memcpy per row costs more than
// the row itself (a dialog's controls and small fills have such rows). dst and src do not
// overlap, so the last store may overlap the one before it.
constexpr size_t kShortRowBytes = 1024;
inline void CopyShortRow(unsigned char* d, const unsigned char* s, size_t bytes) {
  if (bytes >= 16) {
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (i < bytes)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + bytes - 16),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + bytes - 16)));
  } else {
    for (size_t i = 0; i < bytes; i += 4) std::memcpy(d + i, s + i, 4);
  }
}

void RepeatRow(unsigned char* first, ptrdiff_t stride, const uint32_t* row, size_t width,
               size_t rows) {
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
  const auto* from = reinterpret_cast<const unsigned char*>(row);
  if (width * 4 <= kShortRowBytes) {
    for (size_t r = 0; r < rows; ++r)
      CopyShortRow(first + static_cast<ptrdiff_t>(r) * stride, from, width * 4);
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    std::memcpy(first + static_cast<ptrdiff_t>(r) * stride, row, width * 4);
}

void PutRow(uint32_t* dst, const uint32_t* src, size_t n, bool bulk) {
  if (bulk)
    BulkCopy(dst, src, n);
  else if (n * 4 <= kShortRowBytes)
    CopyShortRow(reinterpret_cast<unsigned char*>(dst), reinterpret_cast<const unsigned char*>(src),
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

const PixelKernels kSse2{FillRows,  Copy,   Scale,         Highlight,  Disable, CopyRows,
                        Gradation, RepeatRow, PutRow, DiagonalTerms, GradationAt, PutWindows};

}  // namespace

const PixelKernels* Sse2Kernels() { return &kSse2; }

}  // namespace zar::render

#else

namespace zar::render {
const PixelKernels* Sse2Kernels() { return nullptr; }
}  // namespace zar::render

#endif
