// The colour tables of the highlighted and disabled looks, and the per-pixel colour transforms
// of ZARTrueColorDC::ECopyPictureType, shared by every copy that renders those looks (surface
// copies and picture copies alike).
#pragma once

#include <cstdint>

namespace zar::render {

// H[i] = trunc(pow(i * q, 0.8) * 215 + 40) and D[i] = trunc(pow(i * q, 0.5) * 255), with q = 1/255
// rounded to single precision and the rest in double. Computed once, on first use.
const unsigned char* HighlightTable();
const unsigned char* DisableTable();

// Pixels are 32-bit words: blue in bits 0-7, green 8-15, red 16-23, the fourth byte 24-31.
constexpr uint32_t kColourMask = 0x00FFFFFFu;

// The highlighted look of a pixel's colour channels: each channel through H. Fourth byte 0.
inline uint32_t HighlightedPixel(uint32_t p) {
  const unsigned char* h = HighlightTable();
  return static_cast<uint32_t>(h[p & 0xFF]) | (static_cast<uint32_t>(h[(p >> 8) & 0xFF]) << 8) |
         (static_cast<uint32_t>(h[(p >> 16) & 0xFF]) << 16);
}

// The disabled look of a pixel's colour channels, computed as written: the grey value
// v = trunc(0.5 g + 0.35 r + 0.15 b) and d = D[v], then blue = trunc(0.6 d + 0.4 b),
// green = trunc(0.4 g + 0.6 d), red = trunc(0.6 d + 0.4 r), with single-precision factors and
// double arithmetic. Fourth byte 0.
uint32_t DisabledPixel(uint32_t p);

// The same values by integer arithmetic, for the fast paths. Every factor is a single-precision
// constant, so the double sums are exact and their truncations come out as integer quotients:
// v = (10 g + 7 r + 3 b) / 20, less one when that division is exact and b < r (0.35f lies just
// below 0.35 and 0.15f just above 0.15), and each output (3 d + 2 c) / 5.
// `disable` is DisableTable().
inline uint32_t DisabledPixelExact(uint32_t p, const unsigned char* disable) {
  const uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
  const uint32_t x = 10 * g + 7 * r + 3 * b;
  uint32_t v = x / 20;
  if (v * 20 == x && b < r) --v;
  const uint32_t d = disable[v];
  return ((3 * d + 2 * b) / 5) | (((2 * g + 3 * d) / 5) << 8) | (((3 * d + 2 * r) / 5) << 16);
}

}  // namespace zar::render
