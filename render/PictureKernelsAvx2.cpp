// The AVX2 versions of the picture loops, eight pixels at a time, compiled for AVX2 function by
// function and used only when the processor reports it. Same arithmetic as the SSE2 loops: every
// unpack, spread and pack works within 128-bit halves, so pixel order is kept. The last one to
// seven pixels of a row go through the SSE2 loops, which read and write nothing past the row.
#include "render/PictureKernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#define ZAR_AVX2 __attribute__((target("avx2")))

namespace zar::render {
namespace {

ZAR_AVX2 inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
ZAR_AVX2 inline void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

ZAR_AVX2 inline __m256i Select(__m256i mask, __m256i yes, __m256i no) {
  return _mm256_blendv_epi8(no, yes, mask);
}

ZAR_AVX2 inline __m256i WithFourth(__m256i mixed, __m256i keep) {
  // Bytes 0-2 of each pixel from mixed, byte 3 from keep.
  return _mm256_blendv_epi8(keep, mixed, _mm256_set1_epi32(0x00FFFFFF));
}

ZAR_AVX2 inline void Spread(__m256i w, __m256i* lo, __m256i* hi) {
  const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
  *lo = _mm256_unpacklo_epi32(both, both);
  *hi = _mm256_unpackhi_epi32(both, both);
}

// (x wx + y (255 - wx)) >> 8 per byte.
ZAR_AVX2 inline __m256i Mix(__m256i x, __m256i y, __m256i wlo, __m256i whi) {
  const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), wlo),
                       _mm256_mullo_epi16(_mm256_unpacklo_epi8(y, zero), _mm256_sub_epi16(c255, wlo))),
      8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), whi),
                       _mm256_mullo_epi16(_mm256_unpackhi_epi8(y, zero), _mm256_sub_epi16(c255, whi))),
      8);
  return _mm256_packus_epi16(lo, hi);
}

ZAR_AVX2 inline __m256i MixPerPixel(__m256i x, __m256i y, __m256i wx) {
  __m256i lo, hi;
  Spread(wx, &lo, &hi);
  return Mix(x, y, lo, hi);
}

// Two channels per 32-bit lane: blue and red in the even 16-bit halves, green and the fourth
// byte in the odd ones, so no byte has to be unpacked. The weights (255 - a, a) become (256, 0)
// at a = 0 and (0, 256) at a = 255, which give s and d exactly: one formula for every pixel,
// whose sums stay within 65280 (a branch on rare values, as the SSE2 loop takes, costs more here
// than it saves when they are scattered). Only the fourth byte is chosen apart. Eight pixels all
// clear are left alone, eight all opaque copied whole.
ZAR_AVX2 void Transparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t whole) {
  const __m256i evens = _mm256_set1_epi32(0x00FF00FF), odds = _mm256_set1_epi32(0xFF00FF00);
  const __m256i fourth = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i c255 = _mm256_set1_epi32(255), zero = _mm256_setzero_si256();
  const bool wholePixels = whole == 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Load(src + i);
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, c255);
    if (_mm256_movemask_epi8(clear) == -1) continue;  // the clear parts of a picture cost no store
    const __m256i opaque = _mm256_cmpeq_epi32(a, zero);
    if (wholePixels && _mm256_movemask_epi8(opaque) == -1) {  // nor do its opaque parts a read
      Store(dst + i, s);
      continue;
    }
    // A mask of -1 subtracted adds the one that makes 255 into 256.
    const __m256i ws = _mm256_sub_epi32(_mm256_xor_si256(a, c255), opaque);
    const __m256i wd = _mm256_sub_epi32(a, clear);
    // The fourth byte of the mix is s's (0) at a = 0 and d's at a = 255.
    const __m256i keep = wholePixels ? _mm256_andnot_si256(opaque, fourth) : fourth;
    const __m256i d = Load(dst + i);
    const __m256i wS = _mm256_or_si256(ws, _mm256_slli_epi32(ws, 16));
    const __m256i wD = _mm256_or_si256(wd, _mm256_slli_epi32(wd, 16));
    const __m256i even = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(s, evens), wS),
                         _mm256_mullo_epi16(_mm256_and_si256(d, evens), wD)),
        8);
    const __m256i odd = _mm256_and_si256(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(s, 8), wS),
                         _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), wD)),
        odds);
    Store(dst + i, Select(keep, d, _mm256_or_si256(even, odd)));
  }
  if (i < n) Sse2PictureKernels()->transparent(dst + i, src + i, n - i, whole);
}

ZAR_AVX2 void Opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  if (o == 0) return;
  const __m256i w = _mm256_set1_epi16(static_cast<short>(o));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = Load(dst + i);
    Store(dst + i, WithFourth(Mix(Load(src + i), d, w, w), d));
  }
  if (i < n) Sse2PictureKernels()->opacity(dst + i, src + i, n - i, o);
}

ZAR_AVX2 void TransparentOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  const __m256i c255 = _mm256_set1_epi32(255), zero = _mm256_setzero_si256();
  const __m256i o32 = _mm256_set1_epi32(static_cast<int>(o));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Load(src + i);
    const __m256i t = _mm256_srli_epi32(
        _mm256_mullo_epi16(_mm256_sub_epi32(c255, _mm256_srli_epi32(s, 24)), o32), 8);
    const __m256i keep = _mm256_cmpeq_epi32(t, zero);
    if (_mm256_movemask_epi8(keep) == -1) continue;
    const __m256i d = Load(dst + i);
    Store(dst + i, Select(keep, d, WithFourth(MixPerPixel(s, d, t), d)));
  }
  if (i < n) Sse2PictureKernels()->transparentOpacity(dst + i, src + i, n - i, o);
}

ZAR_AVX2 inline void Amounts(__m256i s, __m256i* lo, __m256i* hi) {
  const __m256i sign = _mm256_cmpgt_epi8(_mm256_setzero_si256(), s);
  *lo = _mm256_unpacklo_epi8(s, sign);
  *hi = _mm256_unpackhi_epi8(s, sign);
}

ZAR_AVX2 inline __m256i AddClamped(__m256i d, __m256i lo, __m256i hi) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(_mm256_add_epi16(_mm256_unpacklo_epi8(d, zero), lo),
                             _mm256_add_epi16(_mm256_unpackhi_epi8(d, zero), hi));
}

ZAR_AVX2 void Additive(uint32_t* dst, const uint32_t* src, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i lo, hi;
    Amounts(Load(src + i), &lo, &hi);
    const __m256i d = Load(dst + i);
    Store(dst + i, WithFourth(AddClamped(d, lo, hi), d));
  }
  if (i < n) Sse2PictureKernels()->additive(dst + i, src + i, n - i);
}

ZAR_AVX2 void AdditiveOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  const __m256i w = _mm256_set1_epi16(static_cast<short>(255 - o));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i lo, hi;
    Amounts(Load(src + i), &lo, &hi);
    lo = _mm256_srai_epi16(_mm256_mullo_epi16(lo, w), 8);
    hi = _mm256_srai_epi16(_mm256_mullo_epi16(hi, w), 8);
    const __m256i d = Load(dst + i);
    Store(dst + i, WithFourth(AddClamped(d, lo, hi), d));
  }
  if (i < n) Sse2PictureKernels()->additiveOpacity(dst + i, src + i, n - i, o);
}

ZAR_AVX2 void Mask(uint32_t* dst, const uint8_t* mask, size_t n, uint32_t colour) {
  const __m256i c = _mm256_set1_epi32(static_cast<int>(colour & 0x00FFFFFF));
  const __m256i c255 = _mm256_set1_epi32(255), zero = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i m =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + i)));
    const __m256i untouched = _mm256_cmpeq_epi32(m, c255);
    if (_mm256_movemask_epi8(untouched) == -1) continue;
    const __m256i d = Load(dst + i);
    __m256i r = WithFourth(MixPerPixel(d, c, m), d);
    r = Select(_mm256_cmpeq_epi32(m, zero), c, r);
    Store(dst + i, Select(untouched, d, r));
  }
  if (i < n) Sse2PictureKernels()->mask(dst + i, mask + i, n - i, colour);
}

const PictureKernels kAvx2{Transparent, Opacity, TransparentOpacity, Additive, AdditiveOpacity,
                           Mask};

}  // namespace

const PictureKernels* Avx2PictureKernels() {
  return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}

}  // namespace zar::render

#else

namespace zar::render {
const PictureKernels* Avx2PictureKernels() { return nullptr; }
}  // namespace zar::render

#endif
