// Graded fills. The blend factor t and the channel values are computed in double and truncated
// toward zero (the surface kernels' gradation loop); only the pixels the row order asks for are
// computed, the rest are block copies, and that order decides the exact pixels of the diagonal
// blend.
//
// A gradation rectangle of zero width (or height) contributes t = 0 along that direction instead
// of dividing by zero, and channel values that fall outside 0..255 (a fill rectangle reaching past
// the gradation rectangle) are clamped to that range.
#include <algorithm>
#include <vector>

#include "render/TrueColorBulk.h"
#include "render/TrueColorKernels.h"
#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

namespace {

using zar::render::GradationRow;

GradationRow RowOf(const CLR& from, const CLR& to, long long left, double scale, double span,
                   double ty) {
  return GradationRow{static_cast<double>(left), scale, span, ty,
                      {double(from.blue), double(from.green), double(from.red)},
                      {double(to.blue), double(to.green), double(to.red)}};
}

// The diagonal blend factor: 0.5 (x - left) / width + 0.5 (y - top) / height of the gradation.
struct Diagonal {
  long long top;
  double height;
  double Ty(long long y) const {
    return height != 0 ? 0.5 * static_cast<double>(y - top) / height : 0.0;
  }
  // trunc((y - top) * width / height), the column shift accumulated down to row y.
  long long Shift(long long y, double width) const {
    if (height == 0) return 0;
    const double s = static_cast<double>(y - top) * width / height;
    if (!(s == s)) return 0;
    return static_cast<long long>(std::clamp(s, -4.0e18, 4.0e18));
  }
};

// The scratch row of the calling thread, kept between fills (a dialog erases often).
std::vector<uint32_t>& Scratch(size_t n) {
  thread_local std::vector<uint32_t> scratch;
  if (scratch.size() < n) scratch.resize(n);
  return scratch;
}

bool Bulk(const ZARRect& r) {
  return static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()) * 4 >=
         zar::render::kBulkBytes;
}

}  // namespace

void ZARTrueColorDC::FillRectHorizontalGradation(const ZARRect* g, const ZARRect* fill,
                                                 const CLR& from, const CLR& to) {
  ZARRect r;
  if (!g || !zar::render::ClipToSurface(*this, fill, &r)) return;
  const zar::render::PixelKernels& kernels = zar::render::Kernels();
  const auto width = static_cast<size_t>(r.Width());
  uint32_t* row = Scratch(width).data();
  // No term down the rows; adding -0.0 leaves every t exactly as it is.
  kernels.gradation(row, width, r.left,
                    RowOf(from, to, g->left, 1.0,
                          static_cast<double>(static_cast<long long>(g->right) - g->left), -0.0));
  // Rows in memory order, as for a solid fill.
  kernels.repeatRow(GetDisplayBytes(r.left, r.bottom - 1), m_bytesPerLine, row, width,
                    static_cast<size_t>(r.Height()));
}

void ZARTrueColorDC::FillRectTopLeftToBottomRightGradation(const ZARRect* g, const ZARRect* fill,
                                                           const CLR& from, const CLR& to) {
  ZARRect r;
  if (!g || !zar::render::ClipToSurface(*this, fill, &r)) return;
  const zar::render::PixelKernels& kernels = zar::render::Kernels();
  const double gw = static_cast<double>(static_cast<long long>(g->right) - g->left);
  const Diagonal diag{g->top, static_cast<double>(static_cast<long long>(g->bottom) - g->top)};
  const long long width = r.Width();
  const auto n = static_cast<size_t>(width);
  const auto rowAt = [&](long long y) {
    return RowOf(from, to, g->left, 0.5, gw, diag.Ty(y));
  };
  // Each row is the row above shifted left by d, with the d pixels that come in at the right
  // computed anew: all rows are windows onto one line of pixels, built in a scratch line of twice
  // the width that stays in the cache while the rows are written out.
  uint32_t* line = Scratch(2 * n).data();
  long long start = 0;  // where the current row begins in the line
  kernels.gradation(line, n, r.left, rowAt(r.top));
  const bool bulk = Bulk(r);
  kernels.putRow(zar::render::PixelAt(*this, r.left, r.top), line, n, bulk);
  long long shiftAbove = diag.Shift(r.top, gw);
  for (int y = r.top + 1; y < r.bottom; ++y) {
    const long long shift = diag.Shift(y, gw);
    const long long d = std::min(shift - shiftAbove, width - 1);
    shiftAbove = shift;
    if (d >= 0) {
      if (start + width + d > 2 * width) {
        std::copy(line + start, line + start + width, line);
        start = 0;
      }
      kernels.gradation(line + start + width, static_cast<size_t>(d), r.left + width - d, rowAt(y));
      start += d;
    } else {
      // A shift to the right (an inverted gradation rectangle) has no such shortcut: the whole
      // row is computed.
      start = 0;
      kernels.gradation(line, n, r.left, rowAt(y));
    }
    kernels.putRow(zar::render::PixelAt(*this, r.left, y), line + start, n, bulk);
  }
}
