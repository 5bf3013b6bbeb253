// The reference loops of the picture operations, written as the rules read, one pixel at a
// time; and the choice of the version in use.
#include "render/PictureKernels.h"

#include <algorithm>

namespace zar::render {
namespace {

constexpr uint32_t kColour = 0x00FFFFFFu;

inline uint32_t Channel(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }

// The colour channels of `mixed` over the fourth byte of `keep`.
inline uint32_t WithFourth(uint32_t mixed, uint32_t keep) {
  return (mixed & kColour) | (keep & ~kColour);
}

// Each colour channel: (s ws + d wd) >> 8; the fourth byte 0.
inline uint32_t Mix(uint32_t s, uint32_t ws, uint32_t d, uint32_t wd) {
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) out |= ((Channel(s, i) * ws + Channel(d, i) * wd) >> 8) << (8 * i);
  return out;
}

inline int Signed(uint32_t p, int i) { return static_cast<signed char>(Channel(p, i)); }

void Transparent(uint32_t* dst, const uint32_t* src, size_t n, uint32_t whole) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t s = src[i], a = s >> 24;
    if (a == 0)
      dst[i] = (s & whole) | (dst[i] & ~whole);
    else if (a < 255)
      dst[i] = WithFourth(Mix(s, 255 - a, dst[i], a), dst[i]);
  }
}

void Opacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  if (o == 0) return;
  for (size_t i = 0; i < n; ++i) dst[i] = WithFourth(Mix(src[i], o, dst[i], 255 - o), dst[i]);
}

void TransparentOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t a = src[i] >> 24;
    const uint32_t w = 255 - (((255 - a) * o) >> 8);
    if (w < 255) dst[i] = WithFourth(Mix(src[i], 255 - w, dst[i], w), dst[i]);
  }
}

void Additive(uint32_t* dst, const uint32_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
      out |= static_cast<uint32_t>(
                 std::clamp(static_cast<int>(Channel(dst[i], c)) + Signed(src[i], c), 0, 255))
             << (8 * c);
    dst[i] = WithFourth(out, dst[i]);
  }
}

void AdditiveOpacity(uint32_t* dst, const uint32_t* src, size_t n, unsigned o) {
  const int weight = 255 - static_cast<int>(o);
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      // A negative sum shifts to a negative value whichever way the shift rounds: 0.
      const int sum = Signed(src[i], c) * weight + static_cast<int>(Channel(dst[i], c)) * 256;
      out |= static_cast<uint32_t>(sum < 0 ? 0 : std::min(sum >> 8, 255)) << (8 * c);
    }
    dst[i] = WithFourth(out, dst[i]);
  }
}

void Mask(uint32_t* dst, const uint8_t* mask, size_t n, uint32_t colour) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t m = mask[i];
    if (m == 0)
      dst[i] = colour & kColour;
    else if (m < 255)
      dst[i] = WithFourth(Mix(dst[i], m, colour, 255 - m), dst[i]);
  }
}

const PictureKernels kScalar{Transparent, Opacity, TransparentOpacity, Additive, AdditiveOpacity,
                             Mask};

}  // namespace

const PictureKernels& ScalarPictureKernels() { return kScalar; }

const PictureKernels* PictureKernelsOf(SimdLevel level) {
  switch (level) {
    case SimdLevel::Avx512:  // no loops of its own: the AVX2 ones
    case SimdLevel::Avx2: return Avx2PictureKernels();
    case SimdLevel::Sse2: return Sse2PictureKernels();
    case SimdLevel::Scalar: return &kScalar;
  }
  return &kScalar;
}

const PictureKernels& ActivePictureKernels() {
  // A level whose loops are not built here falls back to the next lower one.
  for (int level = static_cast<int>(ActiveSimdLevel()); level > 0; --level)
    if (const PictureKernels* k = PictureKernelsOf(static_cast<SimdLevel>(level))) return *k;
  return kScalar;
}

}  // namespace zar::render
