// The SSE2 versions of the picture loops (the x86-64 baseline), four pixels at a time. Channels
// are weighted in 16 bits, where no sum passes 65280: two to a 32-bit lane in the copies
// (nothing is unpacked), widened and packed back elsewhere. The cases the rules treat apart (a = 0, a = 255,
// w = 255, m = 0, m = 255) are chosen per pixel with masks or folded into the weights. The tail
// runs through the reference loops.
#include "render/PictureKernels.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

namespace zar::render {
namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The colour channels of `mixed` over the fourth byte of `keep`.
inline __m128i WithFourth(__m128i mixed, __m128i keep) {
  return Select(_mm_set1_epi32(0x00FFFFFF), mixed, keep);
}

// Per-pixel weights (0..255 in 32-bit lanes) spread over the four 16-bit lanes of each pixel,
// for pixels 0-1 (lo) and 2-3 (hi).
inline void Spread(__m128i w, __m128i* lo, __m128i* hi) {
  const __m128i both = _mm_or_si128(w, _mm_slli_epi32(w, 16));
  *lo = _mm_unpacklo_epi32(both, both);
  *hi = _mm_unpackhi_epi32(both, both);
}

// (x wx + y (255 - wx)) >> 8 per byte, with wx in 16-bit lanes per pixel pair.
inline __m128i Mix(__m128i x, __m128i y, __m128i wlo, __m128i whi) {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i lo = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), wlo),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), _mm_sub_epi16(c255, wlo))),
      8);
  const __m128i hi = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), whi),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), _mm_sub_epi16(c255, whi))),
      8);
  return _mm_packus_epi16(lo, hi);
}

inline __m128i MixPerPixel(__m128i x, __m128i y, __m128i wx) {
  __m128i lo, hi;
  Spread(wx, &lo, &hi);
  return Mix(x, y, lo, hi);
}

// Two channels per 32-bit lane (blue and red even, green and the fourth byte odd), so nothing is
// unpacked; the weights (255 - a, a), spread over both 16-bit halves of each lane by shuffles,
// become (256, 0) at a = 0 and (0, 256) at a = 255, which give s and d exactly. The fourth byte is
// left out of the mix and taken from d (or, for a whole opaque pixel, from s, whose fourth byte
// is then 0).
// (x wx + y wy) >> 8 for the colour channels of four pixels, two channels to a 32-bit lane as in
// Transparent, the weights in both 16-bit halves of each lane; the fourth byte comes from y.
inline __m128i MixLanes(__m128i x, __m128i y, __m128i wx, __m128i wy) {
  const __m128i evens = _mm_set1_epi32(0x00FF00FF), greens = _mm_set1_epi32(0x0000FF00);
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i even = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, evens), wx),
                    _mm_mullo_epi16(_mm_and_si128(y, evens), wy)),
      8);
  const __m128i green = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(x, 8), wx),
                                                    _mm_mullo_epi16(_mm_srli_epi16(y, 8), wy)),
                                      greens);
  return _mm_or_si128(_mm_or_si128(even, green), _mm_and_si128(y, fourth));
}

// a in both 16-bit halves of each lane, from the (green, a) pairs.
inline __m128i Alpha(__m128i s) {
  return _mm_shufflehi_epi16(
      _mm_shufflelo_epi16(_mm_srli_epi16(s, 8), _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
}

// The weights (255 - a, a) become (256, 0) at a = 0 and (0, 256) at a = 255, which give s and d
// exactly; the fourth byte is d's, or s's (0) where a whole opaque pixel is copied.
void Transparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t whole) {
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const bool wholePixels = whole == 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = Load(src + i), a = Alpha(s);
    const __m128i clear = _mm_cmpeq_epi16(a, c255);
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i opaque = _mm_cmpeq_epi16(a, zero);
    // A mask of -1 subtracted adds the one that makes 255 into 256.
    const __m128i mixed = MixLanes(s, Load(dst + i), _mm_sub_epi16(_mm_sub_epi16(c255, a), opaque),
                                   _mm_sub_epi16(a, clear));
    Store(dst + i, wholePixels ? _mm_andnot_si128(_mm_and_si128(opaque, fourth), mixed) : mixed);
  }
  ScalarPictureKernels().transparent(dst + i, src + i, n - i, whole);
}

void Opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  if (o == 0) return;
  const __m128i ws = _mm_set1_epi16(static_cast<short>(o));
  const __m128i wd = _mm_set1_epi16(static_cast<short>(255 - o));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) Store(dst + i, MixLanes(Load(src + i), Load(dst + i), ws, wd));
  ScalarPictureKernels().opacity(dst + i, src + i, n - i, o);
}

// t = 255 - w = ((255 - a) o) >> 8 in both halves of each lane; t = 0 gives the weights (0, 256),
// which keep d exactly.
void TransparentOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i o16 = _mm_set1_epi16(static_cast<short>(o));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = Load(src + i), a = Alpha(s);
    // The product is at most 255 x 255: it fits the low 16 bits.
    const __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, a), o16), 8);
    const __m128i keep = _mm_cmpeq_epi16(t, zero);
    if (_mm_movemask_epi8(keep) == 0xFFFF) continue;
    const __m128i d = Load(dst + i);
    Store(dst + i, MixLanes(s, d, t, _mm_sub_epi16(_mm_sub_epi16(c255, t), keep)));
  }
  ScalarPictureKernels().transparentOpacity(dst + i, src + i, n - i, o);
}

// Sign-extended colour amounts of pixels 0-1 (lo) and 2-3 (hi).
inline void Amounts(__m128i s, __m128i* lo, __m128i* hi) {
  const __m128i sign = _mm_cmpgt_epi8(_mm_setzero_si128(), s);
  *lo = _mm_unpacklo_epi8(s, sign);
  *hi = _mm_unpackhi_epi8(s, sign);
}

// d + amount per channel, clamped to 0..255 by the pack.
inline __m128i AddClamped(__m128i d, __m128i lo, __m128i hi) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(d, zero), lo),
                          _mm_add_epi16(_mm_unpackhi_epi8(d, zero), hi));
}

void Additive(uint32_t* dst, const uint32_t* src, size_t n) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i lo, hi;
    Amounts(Load(src + i), &lo, &hi);
    const __m128i d = Load(dst + i);
    Store(dst + i, WithFourth(AddClamped(d, lo, hi), d));
  }
  ScalarPictureKernels().additive(dst + i, src + i, n - i);
}

void AdditiveOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  // (s w + 256 d) >> 8 = d + floor(s w / 256); s w fits 16 signed bits.
  const __m128i w = _mm_set1_epi16(static_cast<short>(255 - o));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i lo, hi;
    Amounts(Load(src + i), &lo, &hi);
    lo = _mm_srai_epi16(_mm_mullo_epi16(lo, w), 8);
    hi = _mm_srai_epi16(_mm_mullo_epi16(hi, w), 8);
    const __m128i d = Load(dst + i);
    Store(dst + i, WithFourth(AddClamped(d, lo, hi), d));
  }
  ScalarPictureKernels().additiveOpacity(dst + i, src + i, n - i, o);
}

void Mask(uint32_t* dst, const uint8_t* mask, size_t n, uint32_t colour) {
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFF));
  const __m128i c255 = _mm_set1_epi32(255), zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    int bytes;
    std::memcpy(&bytes, mask + i, 4);
    const __m128i m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    const __m128i untouched = _mm_cmpeq_epi32(m, c255);
    if (_mm_movemask_epi8(untouched) == 0xFFFF) continue;
    const __m128i d = Load(dst + i);
    __m128i r = WithFourth(MixPerPixel(d, c, m), d);
    r = Select(_mm_cmpeq_epi32(m, zero), c, r);
    Store(dst + i, Select(untouched, d, r));
  }
  ScalarPictureKernels().mask(dst + i, mask + i, n - i, colour);
}

const PictureKernels kSse2{Transparent, Opacity, TransparentOpacity, Additive, AdditiveOpacity,
                           Mask};

}  // namespace

const PictureKernels* Sse2PictureKernels() { return &kSse2; }

}  // namespace zar::render

#else

namespace zar::render {
const PictureKernels* Sse2PictureKernels() { return nullptr; }
}  // namespace zar::render

#endif
