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

// trunc of a row's accumulated column shift (see PixelKernels::diagonalTerms), kept within
// reach of a long long; not a number gives 0.
long long ShiftOf(double s) {
  if (!(s == s)) return 0;
  return static_cast<long long>(std::clamp(s, -4.0e18, 4.0e18));
}

// The diagonal fill's scratch of the calling thread, kept between fills (a dialog erases often):
// the line of pixels the rows are windows onto, the column terms of the fill's columns, the row
// terms of a batch of rows, and the two terms of the pixels still to compute.
struct DiagonalScratch {
  std::vector<uint32_t> line;
  std::vector<double> columns, shift, ty, txs, tys;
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
  const double gh = static_cast<double>(static_cast<long long>(g->bottom) - g->top);
  const long long width = r.Width();
  const auto n = static_cast<size_t>(width);
  // The blend factor: 0.5 (x - left) / width of the gradation plus the row's term.
  const GradationRow base = RowOf(from, to, g->left, 0.5, gw, 0.0);
  const auto rowAt = [&](double ty) {
    GradationRow row = base;
    row.ty = ty;
    return row;
  };
  // Each row is the row above shifted left by d, with the d pixels that come in at the right
  // computed anew (with the row's own term): all rows are windows onto one line of pixels. The
  // row terms of a batch of rows are computed together, then the new pixels of all of them in
  // one pass, then the rows are written out.
  // Every pixel computed lies in one of the fill's columns, so the column terms (the divisions
  // along the row) are computed once, and each pixel adds its row's term to its column's.
  constexpr size_t kBatchRows = 64;
  thread_local DiagonalScratch scratch;
  const size_t capacity = 2 * n + 4 * kBatchRows;
  if (scratch.line.size() < capacity) {
    scratch.line.resize(capacity);
    scratch.txs.resize(capacity);
    scratch.tys.resize(capacity);
  }
  if (scratch.columns.size() < n) scratch.columns.resize(n);
  if (scratch.shift.size() < kBatchRows) {
    scratch.shift.resize(kBatchRows);
    scratch.ty.resize(kBatchRows);
  }
  uint32_t* line = scratch.line.data();
  const double* columns = scratch.columns.data();
  double* shifts = scratch.shift.data();
  double* tys = scratch.ty.data();
  const bool bulk = Bulk(r);

  kernels.columnTerms(scratch.columns.data(), n, r.left, base);
  kernels.diagonalTerms(shifts, tys, 1, r.top, g->top, gw, gh);
  kernels.gradationAt(line, n, columns, nullptr, rowAt(tys[0]));
  kernels.putRow(zar::render::PixelAt(*this, r.left, r.top), line, n, bulk);
  long long shiftAbove = ShiftOf(shifts[0]);
  long long start = 0;  // where the current row begins in the line

  double* txs = scratch.txs.data();
  double* pendingTys = scratch.tys.data();
  size_t windows[kBatchRows];
  const ptrdiff_t down = -static_cast<ptrdiff_t>(m_bytesPerLine);  // rows are stored bottom-up

  for (int y0 = r.top + 1; y0 < r.bottom; y0 += static_cast<int>(kBatchRows)) {
    const size_t batch = std::min(kBatchRows, static_cast<size_t>(r.bottom - y0));
    kernels.diagonalTerms(shifts, tys, batch, y0, g->top, gw, gh);
    for (size_t k = 0; k < batch;) {
      // A run of rows that move left and still find room in the line: the terms of their new
      // pixels (from line[pendingFrom] on) and their windows are gathered, then the pixels
      // computed and the rows written in one call each.
      const size_t firstRow = k;
      const auto pendingFrom = static_cast<size_t>(start + width);
      size_t pending = 0, rowCount = 0;
      for (; k < batch; ++k) {
        const long long shift = ShiftOf(shifts[k]);
        const long long d = std::min(shift - shiftAbove, width - 1);
        if (d < 0 || static_cast<size_t>(start + width + d) > capacity) break;
        shiftAbove = shift;
        // The d new pixels are the fill's last d columns; d is mostly 0..2 (no library call).
        const double* newColumns = columns + (width - d);
        for (long long j = 0; j < d; ++j, ++pending) {
          txs[pending] = newColumns[j];
          pendingTys[pending] = tys[k];
        }
        start += d;
        windows[rowCount++] = static_cast<size_t>(start);
      }
      if (pending) kernels.gradationAt(line + pendingFrom, pending, txs, pendingTys, base);
      if (rowCount)
        kernels.putWindows(reinterpret_cast<unsigned char*>(zar::render::PixelAt(
                               *this, r.left, y0 + static_cast<int>(firstRow))),
                           down, line, windows, n, rowCount, bulk);
      if (k == batch) break;
      const long long shift = ShiftOf(shifts[k]);
      if (shift - shiftAbove < 0) {
        // A shift to the right (an inverted gradation rectangle) has no such shortcut: the
        // whole row is computed.
        shiftAbove = shift;
        kernels.gradationAt(line, n, columns, nullptr, rowAt(tys[k]));
        kernels.putRow(zar::render::PixelAt(*this, r.left, y0 + static_cast<int>(k)), line, n,
                       bulk);
        ++k;
      } else {
        // The line is full: the current row moves to its start and row k is taken again.
        std::copy(line + start, line + start + width, line);
      }
      start = 0;
    }
  }
}
