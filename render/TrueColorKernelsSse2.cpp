// The SSE2 versions of the pixel loops (the x86-64 baseline). The table looks have no SSE2 form
// worth having; they use the integer forms of the transforms here.
#include "render/TrueColorKernels.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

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
  if (stride == rowBytes || stride == -rowBytes) {
    unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
    FillSpan(reinterpret_cast<uint32_t*>(low), width * rows, value);
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    FillSpan(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), width, value);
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

const PixelKernels kSse2{FillRows, Copy, Scale, Highlight, Disable};

}  // namespace

const PixelKernels* Sse2Kernels() { return &kSse2; }

}  // namespace zar::render

#else

namespace zar::render {
const PixelKernels* Sse2Kernels() { return nullptr; }
}  // namespace zar::render

#endif
