// The SSE2 version of the text blend (the x86-64 baseline), four pixels at a time in 16-bit
// lanes. Every case is one formula: with ink = t and keep = 255 - t, except ink = 256 for
// t = 255 and keep = 256 for t = 0,
//   plain:       (s keep + c ink) >> 8
//   modulating:  ((s (c ink)) >> 16) + ((s keep) >> 8)
// give exactly the reference's values, t = 0 and t = 255 included, and no sum or product
// leaves 16 bits (each is at most 255 x 256, and (s (c ink)) >> 16 is the high half of one).
// The plain look weighs two channels to a 32-bit lane (blue and red, green alone), so the
// surface's pixels are not unpacked; the modulating one widens them to a channel per lane.
#include "render/TextBlend.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

namespace zar::render {
namespace {

// Four pixels with the weights in the low four 16-bit lanes of t.
inline __m128i Blend4(__m128i s, __m128i t, __m128i colour, bool modulate) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i eq0 = _mm_cmpeq_epi16(t, zero);
  const __m128i eq255 = _mm_cmpeq_epi16(t, _mm_set1_epi16(255));
  const __m128i ink = _mm_sub_epi16(t, eq255);
  const __m128i keep = _mm_sub_epi16(_mm_sub_epi16(_mm_set1_epi16(255), t), eq0);
  // Each pixel's weight in its four channel lanes: pixels 0 and 1, then 2 and 3.
  const __m128i ink2 = _mm_unpacklo_epi16(ink, ink), keep2 = _mm_unpacklo_epi16(keep, keep);
  const __m128i ink01 = _mm_unpacklo_epi32(ink2, ink2), ink23 = _mm_unpackhi_epi32(ink2, ink2);
  const __m128i keep01 = _mm_unpacklo_epi32(keep2, keep2);
  const __m128i keep23 = _mm_unpackhi_epi32(keep2, keep2);
  const __m128i s01 = _mm_unpacklo_epi8(s, zero), s23 = _mm_unpackhi_epi8(s, zero);
  __m128i r01, r23;
  if (modulate) {
    r01 = _mm_add_epi16(_mm_mulhi_epu16(s01, _mm_mullo_epi16(colour, ink01)),
                        _mm_srli_epi16(_mm_mullo_epi16(s01, keep01), 8));
    r23 = _mm_add_epi16(_mm_mulhi_epu16(s23, _mm_mullo_epi16(colour, ink23)),
                        _mm_srli_epi16(_mm_mullo_epi16(s23, keep23), 8));
  } else {
    r01 = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s01, keep01), _mm_mullo_epi16(colour, ink01)), 8);
    r23 = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s23, keep23), _mm_mullo_epi16(colour, ink23)), 8);
  }
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm_or_si128(_mm_andnot_si128(fourth, _mm_packus_epi16(r01, r23)),
                      _mm_and_si128(s, fourth));
}

// The colour's channels as the plain blend weighs them: blue and red in the two 16-bit halves
// of each lane, and green alone.
struct PlainColour {
  __m128i evens, green;
};

// Four pixels of the plain look with the weights in the low four 16-bit lanes of t.
inline __m128i BlendPlain4(__m128i s, __m128i t, const PlainColour& colour) {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i evens = _mm_set1_epi32(0x00FF00FF), greens = _mm_set1_epi32(0x0000FF00);
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i w = _mm_unpacklo_epi16(t, t);  // each pixel's weight in both halves of its lane
  const __m128i ink = _mm_sub_epi16(w, _mm_cmpeq_epi16(w, c255));
  const __m128i keep = _mm_sub_epi16(_mm_xor_si128(w, c255), _mm_cmpeq_epi16(w, zero));
  const __m128i even = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, evens), keep),
                                                    _mm_mullo_epi16(colour.evens, ink)),
                                      8);
  const __m128i green = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(s, 8), keep),
                                                    _mm_mullo_epi16(colour.green, ink)),
                                      greens);
  return _mm_or_si128(_mm_or_si128(even, green), _mm_and_si128(s, fourth));
}

// The blend of the look: plain pixels two channels to a lane, modulated ones widened.
template <bool kModulate>
inline __m128i BlendLook4(__m128i s, __m128i t, __m128i colour, const PlainColour& plain) {
  return kModulate ? Blend4(s, t, colour, true) : BlendPlain4(s, t, plain);
}

inline __m128i Weights4(const uint8_t* coverage, const TextBlend& blend) {
  if (blend.identity) {
    uint32_t four;
    std::memcpy(&four, coverage, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), _mm_setzero_si128());
  }
  const uint8_t* w = blend.weight;
  return _mm_setr_epi16(w[coverage[0]], w[coverage[1]], w[coverage[2]], w[coverage[3]], 0, 0, 0, 0);
}

// The last one to three pixels of a row (`count`), loaded and stored one or two at a time so
// that nothing past the row is touched; the weights past it are 0. Nothing is touched when every
// weight is 0.
template <bool kModulate>
inline void BlendTail(uint32_t* p, const uint8_t* coverage, size_t count, const TextBlend& blend,
                      __m128i colour, const PlainColour& plain) {
  __m128i t;
  if (blend.identity) {
    // The coverage bytes are the weights: widened from one word, tested as one.
    uint32_t bytes = coverage[0];
    if (count > 1) bytes |= static_cast<uint32_t>(coverage[1]) << 8;
    if (count > 2) bytes |= static_cast<uint32_t>(coverage[2]) << 16;
    if (bytes == 0) return;
    t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128());
  } else {
    const uint8_t* w = blend.weight;
    t = _mm_setr_epi16(w[coverage[0]], count > 1 ? w[coverage[1]] : 0,
                       count > 2 ? w[coverage[2]] : 0, 0, 0, 0, 0, 0);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(t, _mm_setzero_si128())) == 0xFFFF) return;
  }
  switch (count) {
    case 1: {
      const __m128i r = BlendLook4<kModulate>(_mm_cvtsi32_si128(static_cast<int>(p[0])), t, colour, plain);
      p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(r));
      break;
    }
    case 2: {
      const __m128i r =
          BlendLook4<kModulate>(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), t, colour, plain);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), r);
      break;
    }
    case 3: {
      const __m128i s = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                           _mm_cvtsi32_si128(static_cast<int>(p[2])));
      const __m128i r = BlendLook4<kModulate>(s, t, colour, plain);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p), r);
      p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(r, 8)));
      break;
    }
    default:
      break;
  }
}

// A glyph's rows, four pixels at a time, with the colour set up once: a group whose weights are
// all 0 is left alone, a plain group of full weight takes the colour over its fourth bytes, and
// the rest blend through Blend4; so do the last one to three pixels of a row.
template <bool kModulate>
void BlendGlyph(uint8_t* pixels, ptrdiff_t step, const uint8_t* coverage, ptrdiff_t coverageStride,
                size_t n, size_t rows, const TextBlend& blend) {
  const __m128i colour =
      _mm_setr_epi16(blend.blue, blend.green, blend.red, 0, blend.blue, blend.green, blend.red, 0);
  const __m128i solid = _mm_set1_epi32(static_cast<int>(
      blend.blue | (static_cast<uint32_t>(blend.green) << 8) |
      (static_cast<uint32_t>(blend.red) << 16)));
  const PlainColour plain{
      _mm_set1_epi32(static_cast<int>(blend.blue | (static_cast<uint32_t>(blend.red) << 16))),
      _mm_set1_epi32(blend.green)};
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const size_t groups = n & ~size_t{3};
  for (size_t r = 0; r < rows; ++r, pixels += step, coverage += coverageStride) {
    auto* row = reinterpret_cast<uint32_t*>(pixels);
    for (size_t i = 0; i < groups; i += 4) {
      __m128i t;
      uint32_t four;
      std::memcpy(&four, coverage + i, 4);
      if (blend.identity) {
        if (four == 0) continue;
        if (!kModulate && four == 0xFFFFFFFFu) {
          auto* p = reinterpret_cast<__m128i*>(row + i);
          _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(_mm_loadu_si128(p), fourth), solid));
          continue;
        }
        t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
      } else {
        t = Weights4(coverage + i, blend);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi16(t, zero)) & 0xFF) == 0xFF) continue;
      }
      auto* p = reinterpret_cast<__m128i*>(row + i);
      const __m128i s = _mm_loadu_si128(p);
      if (!kModulate && (_mm_movemask_epi8(_mm_cmpeq_epi16(t, full)) & 0xFF) == 0xFF)
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(s, fourth), solid));
      else
        _mm_storeu_si128(p, BlendLook4<kModulate>(s, t, colour, plain));
    }
    if (groups < n)
      BlendTail<kModulate>(row + groups, coverage + groups, n - groups, blend, colour, plain);
  }
}

void BlendTextGlyphSse2(uint8_t* pixels, ptrdiff_t step, const uint8_t* coverage,
                        ptrdiff_t coverageStride, size_t n, size_t rows, const TextBlend& blend) {
  if (blend.modulate)
    BlendGlyph<true>(pixels, step, coverage, coverageStride, n, rows, blend);
  else
    BlendGlyph<false>(pixels, step, coverage, coverageStride, n, rows, blend);
}

}  // namespace

TextBlendGlyph Sse2TextBlendGlyph() { return &BlendTextGlyphSse2; }

}  // namespace zar::render

#else

namespace zar::render {
TextBlendGlyph Sse2TextBlendGlyph() { return nullptr; }
}  // namespace zar::render

#endif
