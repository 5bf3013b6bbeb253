// Helpers shared by the drawing primitives of ZARTrueColorDC: clipping to the surface, pixel
// addresses and colour packing.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/CLR.h"
#include "foundation/ZARRect.h"
#include "render/ZARTrueColorDC.h"

namespace zar::render {

// The rectangle clipped to the surface (left and top raised to 0, right and bottom lowered to
// the size); false when nothing is left or there is no rectangle.
inline bool ClipToSurface(const ZARTrueColorDC& dc, const ZARRect* rect, ZARRect* out) {
  if (!rect) return false;
  const int l = std::max(rect->left, 0);
  const int t = std::max(rect->top, 0);
  const int r = std::min(rect->right, dc.GetWidth());
  const int b = std::min(rect->bottom, dc.GetHeight());
  if (l >= r || t >= b) return false;
  *out = ZARRect(l, t, r, b);
  return true;
}

// The pixel at (x, y), which the caller keeps inside the surface.
inline uint32_t* PixelAt(const ZARTrueColorDC& dc, int x, int y) {
  return reinterpret_cast<uint32_t*>(dc.GetDisplayBytes(x, y));
}

// A colour as a pixel word with the fourth byte 0.
inline uint32_t PackColour(const CLR& c) {
  return static_cast<uint32_t>(c.blue) | (static_cast<uint32_t>(c.green) << 8) |
         (static_cast<uint32_t>(c.red) << 16);
}

// trunc(v) kept in 0..255; not-a-number gives 0.
inline unsigned char ByteFromDouble(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<unsigned char>(static_cast<int>(v));
}

// A channel plus a signed 8-bit amount (the byte read as -128..127), saturating at 0 and 255.
inline unsigned char AddSigned(unsigned char channel, unsigned char delta) {
  return static_cast<unsigned char>(
      std::clamp(static_cast<int>(channel) + static_cast<signed char>(delta), 0, 255));
}

}  // namespace zar::render
