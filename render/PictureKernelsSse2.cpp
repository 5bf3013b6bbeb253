// The SSE2 versions of the picture loops (the x86-64 baseline), four pixels at a time. Channels
// are weighted in 16 bits, where no sum passes 65280: two to a 32-bit lane in the copies and the
// mask fill (nothing is unpacked), widened and packed back in the additive loops. The cases the
// rules treat apart (a = 0, a = 255, w = 255, m = 0, m = 255) are folded into the weights, and
// only in the groups of four that have one: a test on the group comes first. The last
// one to three pixels of a row go through the same arithmetic, loaded and stored a pixel or two
// at a time so that nothing past the row is read or written: narrow pieces (a button's ends) are
// often all tail.
#include "render/PictureKernels.h"

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstring>

namespace zar::render {
namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Lanes k..3 of `pad`, 0 in lanes 0..k-1 (k = 1..3).
inline __m128i PadFrom(size_t k, __m128i pad) {
  alignas(16) static const int32_t kWindow[8] = {0, 0, 0, 0, -1, -1, -1, -1};
  return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(kWindow + 4 - k)), pad);
}

// Pixels 0..k-1 (k = 1..3) from p, the other lanes 0.
inline __m128i LoadPart(const uint32_t* p, size_t k) {
  if (k == 1) return _mm_cvtsi32_si128(static_cast<int>(p[0]));
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return k == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(static_cast<int>(p[2])));
}

// Lanes 0..k-1 (k = 1..3) of v to p.
inline void StorePart(uint32_t* p, size_t k, __m128i v) {
  if (k == 1) {
    p[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
  if (k == 3) p[2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(v, v)));
}

// The destination pixels of a group: four whole ones, or the last k of a row.
struct WholeGroup {
  uint32_t* p;
  __m128i Get() const { return Load(p); }
  void Put(__m128i v) const { Store(p, v); }
};
struct PartGroup {
  uint32_t* p;
  size_t k;
  __m128i Get() const { return LoadPart(p, k); }
  void Put(__m128i v) const { StorePart(p, k, v); }
};

// body(s, group) for each group of four source pixels and the last one to three, whose missing
// lanes are `pad` (chosen so that a blank tail is skipped like a blank group).
template <typename Body>
inline void EachGroup(uint32_t* dst, const uint32_t* src, size_t n, __m128i pad, Body body) {
  size_t i = 0;
#pragma GCC unroll 2
  for (; i + 4 <= n; i += 4) body(Load(src + i), WholeGroup{dst + i});
  if (i < n) body(_mm_or_si128(LoadPart(src + i, n - i), PadFrom(n - i, pad)), PartGroup{dst + i, n - i});
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The colour channels of `mixed` over the fourth byte of `keep`.
inline __m128i WithFourth(__m128i mixed, __m128i keep) {
  return Select(_mm_set1_epi32(0x00FFFFFF), mixed, keep);
}

// (x wx + y wy) >> 8 for the colour channels of four pixels, two channels to a 32-bit lane
// (blue and red in the even 16-bit halves, green and the fourth byte in the odd ones), so
// nothing is unpacked; the weights in both 16-bit halves of each lane, no sum past 65280. The
// fourth byte is y's where `keep` has it, else 0.
inline __m128i MixLanes(__m128i x, __m128i y, __m128i wx, __m128i wy, __m128i keep) {
  const __m128i evens = _mm_set1_epi32(0x00FF00FF), greens = _mm_set1_epi32(0x0000FF00);
  const __m128i even = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, evens), wx),
                    _mm_mullo_epi16(_mm_and_si128(y, evens), wy)),
      8);
  const __m128i green = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(x, 8), wx),
                                                    _mm_mullo_epi16(_mm_srli_epi16(y, 8), wy)),
                                      greens);
  return _mm_or_si128(_mm_or_si128(even, green), _mm_and_si128(y, keep));
}

// a in both 16-bit halves of each lane, from the (green, a) pairs.
inline __m128i Alpha(__m128i s) {
  return _mm_shufflehi_epi16(
      _mm_shufflelo_epi16(_mm_srli_epi16(s, 8), _MM_SHUFFLE(3, 3, 1, 1)), _MM_SHUFFLE(3, 3, 1, 1));
}

// The weights (255 - a, a), and where a group has a pixel with a = 0 or a = 255, (256, 0) at
// a = 0 and (0, 256) at a = 255, which give s and d exactly; the fourth byte is d's, or s's (0)
// where a whole opaque pixel is copied. Most groups of a picture's edges have neither, and skip
// the corrections; a group all clear is left alone, one all opaque copied whole.
void Transparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t whole) {
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i c127 = _mm_set1_epi8(127), c125 = _mm_set1_epi8(125);
  const bool wholePixels = whole == 0xFFFFFFFFu;
  EachGroup(dst, src, n, _mm_set1_epi32(-1), [&](__m128i s, auto d) {
    const __m128i a = Alpha(s);
    // a + 127 (mod 256) passes 125, as a signed byte, only for a = 0 and a = 255.
    const int special = _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(s, c127), c125)) & 0x8888;
    __m128i ws = _mm_xor_si128(a, c255), wd = a, keep = fourth;
    if (special) {
      const __m128i clear = _mm_cmpeq_epi16(a, c255), opaque = _mm_cmpeq_epi16(a, zero);
      if (_mm_movemask_epi8(clear) == 0xFFFF) return;
      if (wholePixels && _mm_movemask_epi8(opaque) == 0xFFFF) {
        d.Put(s);
        return;
      }
      // A mask of -1 subtracted adds the one that makes 255 into 256.
      ws = _mm_sub_epi16(ws, opaque);
      wd = _mm_sub_epi16(a, clear);
      if (wholePixels) keep = _mm_andnot_si128(opaque, fourth);
    }
    d.Put(MixLanes(s, d.Get(), ws, wd, keep));
  });
}

void Opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  if (o == 0) return;
  const __m128i ws = _mm_set1_epi16(static_cast<short>(o));
  const __m128i wd = _mm_set1_epi16(static_cast<short>(255 - o));
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  EachGroup(dst, src, n, _mm_setzero_si128(),
            [&](__m128i s, auto d) { d.Put(MixLanes(s, d.Get(), ws, wd, fourth)); });
}

// t = 255 - w = ((255 - a) o) >> 8 in both halves of each lane; t = 0 gives the weights (0, 256),
// which keep d exactly.
void TransparentOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i o16 = _mm_set1_epi16(static_cast<short>(o));
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  EachGroup(dst, src, n, _mm_set1_epi32(-1), [&](__m128i s, auto d) {
    // The product is at most 255 x 255: it fits the low 16 bits.
    const __m128i t = _mm_srli_epi16(_mm_mullo_epi16(_mm_xor_si128(Alpha(s), c255), o16), 8);
    const __m128i keep = _mm_cmpeq_epi16(t, zero);
    if (_mm_movemask_epi8(keep) == 0xFFFF) return;
    d.Put(MixLanes(s, d.Get(), t, _mm_sub_epi16(_mm_xor_si128(t, c255), keep), fourth));
  });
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
  EachGroup(dst, src, n, _mm_setzero_si128(), [&](__m128i s, auto d) {
    __m128i lo, hi;
    Amounts(s, &lo, &hi);
    const __m128i p = d.Get();
    d.Put(WithFourth(AddClamped(p, lo, hi), p));
  });
}

void AdditiveOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  // (s w + 256 d) >> 8 = d + floor(s w / 256); s w fits 16 signed bits.
  const __m128i w = _mm_set1_epi16(static_cast<short>(255 - o));
  EachGroup(dst, src, n, _mm_setzero_si128(), [&](__m128i s, auto d) {
    __m128i lo, hi;
    Amounts(s, &lo, &hi);
    lo = _mm_srai_epi16(_mm_mullo_epi16(lo, w), 8);
    hi = _mm_srai_epi16(_mm_mullo_epi16(hi, w), 8);
    const __m128i p = d.Get();
    d.Put(WithFourth(AddClamped(p, lo, hi), p));
  });
}

// The mask of four pixels: k bytes (1..4) of it in the low bytes, 255 (nothing to draw) past them.
inline __m128i MaskBytes(const uint8_t* mask, size_t k) {
  uint32_t bytes = 0xFFFFFFFFu;
  if (k == 4) {
    std::memcpy(&bytes, mask, 4);
  } else {
    bytes <<= 8 * k;
    for (size_t j = 0; j < k; ++j) bytes |= static_cast<uint32_t>(mask[j]) << (8 * j);
  }
  return _mm_cvtsi32_si128(static_cast<int>(bytes));
}

// The colour's weight 255 - m and the surface's m, in both halves of each lane as in
// Transparent; where a group has m = 0 or m = 255, (256, 0) at m = 0 (the colour, fourth byte 0)
// and (0, 256) at m = 255 (the surface as it is). A group all 255 is left alone, one all 0 set.
template <typename Group>
inline void MaskGroup(__m128i bytes, Group d, __m128i c) {
  const __m128i c255 = _mm_set1_epi16(255), zero = _mm_setzero_si128();
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i m16 = _mm_unpacklo_epi8(bytes, zero);
  const __m128i m = _mm_unpacklo_epi16(m16, m16);
  // m + 127 (mod 256) passes 125, as a signed byte, only for m = 0 and m = 255.
  const int special =
      _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(127)), _mm_set1_epi8(125))) &
      0xF;
  __m128i wc = _mm_xor_si128(m, c255), wd = m, keep = fourth;
  if (special) {
    const __m128i untouched = _mm_cmpeq_epi16(m, c255), set = _mm_cmpeq_epi16(m, zero);
    if (_mm_movemask_epi8(untouched) == 0xFFFF) return;
    if (_mm_movemask_epi8(set) == 0xFFFF) {
      d.Put(c);
      return;
    }
    wc = _mm_sub_epi16(wc, set);
    wd = _mm_sub_epi16(m, untouched);
    keep = _mm_andnot_si128(set, fourth);
  }
  const __m128i p = d.Get();
  // MixLanes keeps the fourth byte of its second operand: the surface's, where `keep` has it.
  d.Put(MixLanes(c, p, wc, wd, keep));
}

void Mask(uint32_t* dst, const uint8_t* mask, size_t n, uint32_t colour) {
  const __m128i c = _mm_set1_epi32(static_cast<int>(colour & 0x00FFFFFF));
  size_t i = 0;
  for (; i + 4 <= n; i += 4) MaskGroup(MaskBytes(mask + i, 4), WholeGroup{dst + i}, c);
  if (i < n) MaskGroup(MaskBytes(mask + i, n - i), PartGroup{dst + i, n - i}, c);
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
