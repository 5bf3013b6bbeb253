// Graded fills. The blend factor t and the channel values are computed in double and truncated
// toward zero; only the pixels the row order asks for are computed, the rest are block copies,
// and that order decides the exact pixels of the diagonal blend.
//
// A gradation rectangle of zero width (or height) contributes t = 0 along that direction instead
// of dividing by zero, and channel values that fall outside 0..255 (a fill rectangle reaching past
// the gradation rectangle) are clamped to that range.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

namespace {

using zar::render::ByteFromDouble;

// trunc(from * (1 - t) + to * t) for each channel; fourth byte 0.
uint32_t Blend(const CLR& from, const CLR& to, double t) {
  const double u = 1 - t;
  const unsigned char b = ByteFromDouble(from.blue * u + to.blue * t);
  const unsigned char g = ByteFromDouble(from.green * u + to.green * t);
  const unsigned char r = ByteFromDouble(from.red * u + to.red * t);
  return static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(r) << 16);
}

// The diagonal blend factor: 0.5 (x - left) / width + 0.5 (y - top) / height of the gradation.
struct Diagonal {
  long long left, top;
  double width, height;
  double T(long long x, long long y) const {
    const double tx = width != 0 ? 0.5 * static_cast<double>(x - left) / width : 0.0;
    const double ty = height != 0 ? 0.5 * static_cast<double>(y - top) / height : 0.0;
    return tx + ty;
  }
  // trunc((y - top) * width / height), the column shift accumulated down to row y.
  long long Shift(long long y) const {
    if (height == 0) return 0;
    const double s = static_cast<double>(y - top) * width / height;
    if (!(s == s)) return 0;
    return static_cast<long long>(std::clamp(s, -4.0e18, 4.0e18));
  }
};

}  // namespace

void ZARTrueColorDC::FillRectHorizontalGradation(const ZARRect* g, const ZARRect* fill,
                                                 const CLR& from, const CLR& to) {
  ZARRect r;
  if (!g || !zar::render::ClipToSurface(*this, fill, &r)) return;
  const double span = static_cast<double>(static_cast<long long>(g->right) - g->left);
  uint32_t* first = zar::render::PixelAt(*this, r.left, r.top);
  for (int x = r.left; x < r.right; ++x) {
    const double t =
        span != 0 ? static_cast<double>(static_cast<long long>(x) - g->left) / span : 0.0;
    first[x - r.left] = Blend(from, to, t);
  }
  const size_t bytes = static_cast<size_t>(r.Width()) * 4;
  for (int y = r.top + 1; y < r.bottom; ++y)
    std::memcpy(zar::render::PixelAt(*this, r.left, y), first, bytes);
}

void ZARTrueColorDC::FillRectTopLeftToBottomRightGradation(const ZARRect* g, const ZARRect* fill,
                                                           const CLR& from, const CLR& to) {
  ZARRect r;
  if (!g || !zar::render::ClipToSurface(*this, fill, &r)) return;
  const Diagonal diag{g->left, g->top,
                      static_cast<double>(static_cast<long long>(g->right) - g->left),
                      static_cast<double>(static_cast<long long>(g->bottom) - g->top)};
  const long long width = r.Width();
  uint32_t* row = zar::render::PixelAt(*this, r.left, r.top);
  for (long long i = 0; i < width; ++i) row[i] = Blend(from, to, diag.T(r.left + i, r.top));
  for (int y = r.top + 1; y < r.bottom; ++y) {
    const uint32_t* above = row;
    row = zar::render::PixelAt(*this, r.left, y);
    const long long d = std::min(diag.Shift(y) - diag.Shift(y - 1), width - 1);
    // The row above, shifted left by d; only the d pixels that come in at the right are new. A
    // shift to the right (an inverted gradation rectangle) has no such shortcut: the whole row
    // is computed.
    const long long keep = d >= 0 ? width - d : 0;
    if (keep > 0) std::memcpy(row, above + d, static_cast<size_t>(keep) * 4);
    for (long long i = keep; i < width; ++i) row[i] = Blend(from, to, diag.T(r.left + i, y));
  }
}
