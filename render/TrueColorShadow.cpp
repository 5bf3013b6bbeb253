// The soft drop shadow: three areas outside the right and bottom edges of a rectangle, darkened
// by a factor that falls off with the distance from the rectangle's edge.
//
// Every loop runs over its area intersected with the surface (and with the clip rectangle, which
// also keeps the inclusive corner row and column from reaching one pixel past the clip), so huge
// sizes or rectangles cost no more than the pixels they touch. A factor that would go below 0 (an
// intensity above 1) stays at 0; an intensity that is not a number draws nothing.
#include <algorithm>
#include <cmath>

#include "render/TrueColorKernels.h"
#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

namespace {

struct Span {
  long long lo, hi;  // [lo, hi)
};

Span Intersect(Span a, Span b) { return Span{std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

class Shadow {
 public:
  Shadow(ZARTrueColorDC& dc, const ZARRect* clip, int size, double intensity)
      : dc_(dc), size_(size), intensity_(intensity) {
    columns_ = Span{0, dc.GetWidth()};
    rows_ = Span{0, dc.GetHeight()};
    if (clip) {
      columns_ = Intersect(columns_, Span{clip->left, clip->right});
      rows_ = Intersect(rows_, Span{clip->top, clip->bottom});
    }
  }

  // f(d) = trunc(256 (1 - k max(0, 1 - d / s))); 256 leaves a pixel alone.
  int Factor(double d) const {
    const double f = 256.0 * (1.0 - intensity_ * std::max(0.0, 1.0 - d / size_));
    if (!(f > 0.0)) return 0;
    return f >= 256.0 ? 256 : static_cast<int>(f);
  }
  int Factor(long long a, long long b) const {
    // Exact for every distance a surface can hold; no integer overflow for wild rectangles.
    const double da = static_cast<double>(a), db = static_cast<double>(b);
    return Factor(std::sqrt(da * da + db * db));
  }

  // The drawable part of the columns [lo, hi) and of the rows [lo, hi).
  Span Columns(long long lo, long long hi) const { return Intersect(columns_, Span{lo, hi}); }
  Span Rows(long long lo, long long hi) const { return Intersect(rows_, Span{lo, hi}); }

  // channel = (channel * f) >> 8 on the colour channels.
  void Darken(long long x, long long y, int f) const {
    if (f >= 256) return;
    unsigned char* p = dc_.GetDisplayBytes(static_cast<int>(x), static_cast<int>(y));
    for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>((p[i] * f) >> 8);
  }
  // The columns [lo, hi) of row y, all with one factor.
  void DarkenRow(long long y, Span columns, int f) const {
    if (f >= 256 || columns.lo >= columns.hi) return;
    auto* p = zar::render::PixelAt(dc_, static_cast<int>(columns.lo), static_cast<int>(y));
    zar::render::Kernels().scale(p, static_cast<size_t>(columns.hi - columns.lo),
                                 static_cast<unsigned>(f));
  }

 private:
  ZARTrueColorDC& dc_;
  int size_;
  double intensity_;
  Span columns_, rows_;
};

}  // namespace

void ZARTrueColorDC::DrawShadow(const ZARRect* rect, const ZARRect* clip, int size,
                                float intensity) {
  if (!rect || size <= 0 || m_width <= 0 || m_height <= 0 || !(intensity == intensity)) return;
  const Shadow shadow(*this, clip, size, intensity);
  const long long s = size;
  const long long left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;

  // Bounds limited by the clip: lower ones raised to its, upper ones lowered to its; distances
  // are measured from the limited bounds.
  const auto lower = [clip](long long v, long long c) { return clip ? std::max(v, c) : v; };
  const auto upper = [clip](long long v, long long c) { return clip ? std::min(v, c) : v; };
  const long long clipLeft = clip ? clip->left : 0, clipTop = clip ? clip->top : 0;
  const long long clipRight = clip ? clip->right : 0, clipBottom = clip ? clip->bottom : 0;

  // Right strip: a quarter circle around (c0, r1) fading in from the top, then the factor of row
  // r1 for the L - 1 rows down to the rectangle's bottom row.
  {
    const long long c0 = lower(right, clipLeft), c1 = upper(right + s, clipRight);
    const long long r0 = lower(top, clipTop), r1 = upper(top + s, clipBottom);
    const long long length = upper(bottom - top - s, clipBottom - r1);
    const Span columns = shadow.Columns(c0, c1);
    const Span corner = shadow.Rows(r0, r1 + 1);
    const Span below = shadow.Rows(r1 + 1, r1 + length);
    for (long long x = columns.lo; x < columns.hi; ++x) {
      const long long n = x - c0;
      for (long long y = corner.lo; y < corner.hi; ++y)
        shadow.Darken(x, y, shadow.Factor(n, r1 - y));
      if (length > 1) {
        const int f = shadow.Factor(n, 0);
        for (long long y = below.lo; y < below.hi; ++y) shadow.Darken(x, y, f);
      }
    }
  }

  // Bottom strip: a quarter circle around (u1, t0) fading in from the left, then the factor of
  // column u1 for the M - 1 columns up to the rectangle's right column.
  {
    const long long t0 = lower(bottom, clipTop), t1 = upper(bottom + s, clipBottom);
    const long long u0 = lower(left, clipLeft), u1 = upper(left + s, clipRight);
    const long long length = upper(right - left - s, clipRight - u1);
    const Span rows = shadow.Rows(t0, t1);
    const Span corner = shadow.Columns(u0, u1 + 1);
    const Span beyond = shadow.Columns(u1 + 1, u1 + length);
    for (long long y = rows.lo; y < rows.hi; ++y) {
      const long long n = y - t0;
      for (long long x = corner.lo; x < corner.hi; ++x)
        shadow.Darken(x, y, shadow.Factor(n, u1 - x));
      if (length > 1) shadow.DarkenRow(y, beyond, shadow.Factor(n, 0));
    }
  }

  // Corner: a quarter circle around the rectangle's bottom-right corner.
  {
    const long long y0 = lower(bottom, clipTop), y1 = upper(bottom + s, clipBottom);
    const long long x0 = lower(right, clipLeft), x1 = upper(right + s, clipRight);
    const Span rows = shadow.Rows(y0, y1);
    const Span columns = shadow.Columns(x0, x1);
    for (long long y = rows.lo; y < rows.hi; ++y)
      for (long long x = columns.lo; x < columns.hi; ++x)
        shadow.Darken(x, y, shadow.Factor(y - y0, x - x0));
  }
}
