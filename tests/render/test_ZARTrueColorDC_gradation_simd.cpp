// The gradation loops and the row writers at every vector level against the reference: the loop
// over a table of every kind of gradation row, the two graded fills over a table of gradation
// rectangles, fill rectangles and colour pairs, and the row writers on both sides of the size
// where they switch to bulk stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "render/TrueColorBulk.h"
#include "render/TrueColorKernels.h"
#include "render/ZARTrueColorDC.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

std::vector<const render::PixelKernels*> VectorKernels() {
  std::vector<const render::PixelKernels*> out;
  if (render::SupportedSimdLevel() >= render::SimdLevel::Sse2) out.push_back(render::Sse2Kernels());
  if (render::SupportedSimdLevel() >= render::SimdLevel::Avx2) out.push_back(render::Avx2Kernels());
  if (render::SupportedSimdLevel() >= render::SimdLevel::Avx512)
    out.push_back(render::Avx512Kernels());
  return out;
}

std::vector<uint32_t> NoiseBuffer(size_t n, uint32_t seed) {
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = Noise(static_cast<uint32_t>(i) + seed);
  return v;
}

TEST(GradationKernels, EveryRowGivesTheReferenceBytes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // left, scale, span, ty: ordinary, inverted, zero-wide, one pixel, vast, a row t far outside
  // 0..1 (fill past the gradation), -0.0 (the horizontal fill's), and not a number.
  const double rows[][4] = {{0, 0.5, 64, 0.25},       {10, 1.0, 300, -0.0},  {5, 1.0, -40, -0.0},
                            {0, 0.5, 0, 0.5},          {7, 0.5, 1, 0.0},      {-3, 1.0, 3, -0.0},
                            {100, 0.5, 2e9, 0.49},     {0, 1.0, 7, 3.5},      {0, 0.5, 13, -2.25},
                            {-2147483648.0, 1.0, 4294967295.0, -0.0},        {0, 0.5, 9, nan}};
  const double colours[][6] = {{0, 0, 0, 255, 255, 255}, {247, 248, 252, 212, 214, 229},
                               {255, 0, 128, 0, 255, 1}, {17, 17, 17, 17, 17, 17}};
  const long long starts[] = {0, 1, 5, -9, 1000, 2147483647LL};
  const render::PixelKernels& ref = render::ScalarKernels();
  for (const render::PixelKernels* k : VectorKernels())
    for (const auto& r : rows)
      for (const auto& c : colours)
        for (long long x0 : starts)
          for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 100}) {
            const render::GradationRow g{r[0], r[1], r[2], r[3],
                                         {c[0], c[1], c[2]}, {c[3], c[4], c[5]}};
            auto want = NoiseBuffer(n + 1, 3), got = want;
            ref.gradation(want.data(), n, x0, g);
            k->gradation(got.data(), n, x0, g);
            ASSERT_EQ(got, want) << "span " << r[2] << " ty " << r[3] << " x0 " << x0 << " n " << n;
          }
  // Long rows of the dialogs' own gradations: a vector loop whose products and sums were fused
  // (one rounding instead of two) would differ somewhere along them.
  const double dialog[][6] = {{235, 235, 244, 179, 185, 208}, {247, 248, 252, 212, 214, 229}};
  for (const render::PixelKernels* k : VectorKernels())
    for (const auto& c : dialog)
      for (double span : {1920.0, 3840.0, 1000.0, 2560.0})
        for (double scale : {1.0, 0.5}) {
          const size_t n = static_cast<size_t>(span);
          const render::GradationRow g{0, scale, span, scale == 1.0 ? -0.0 : 0.25,
                                       {c[0], c[1], c[2]}, {c[3], c[4], c[5]}};
          auto want = NoiseBuffer(n, 3), got = want;
          ref.gradation(want.data(), n, 0, g);
          k->gradation(got.data(), n, 0, g);
          ASSERT_EQ(got, want) << "span " << span << " scale " << scale;
        }
}

// Both fills over a table of cases, on a surface with noise outside the fill.
TEST(GradationKernels, GradedFillsGiveTheReferenceBytesAtEveryLevel) {
  const ZARRect size(0, 0, 97, 61);
  const ZARRect gradations[] = {{0, 0, 97, 61},     {10, 5, 60, 40},    {30, 20, 30, 50},
                                {20, 20, 80, 20},   {50, 40, 10, 5},    {-40, -30, 200, 150},
                                {0, 0, 1, 1},       {5, 5, 6, 200},     {-1000, 0, 1000, 3}};
  const ZARRect fills[] = {{0, 0, 97, 61},  {10, 5, 60, 40},   {-5, -5, 200, 200},
                           {3, 50, 90, 52}, {40, 0, 41, 61},   {20, 30, 21, 31}};
  const CLR pairs[][2] = {{CLR(247, 248, 252), CLR(212, 214, 229)},
                          {CLR(0, 0, 0), CLR(255, 255, 255)},
                          {CLR(200, 60, 20), CLR(20, 60, 200)}};
  for (const ZARRect& g : gradations)
    for (const ZARRect& f : fills)
      for (const auto& p : pairs)
        for (bool diagonal : {false, true}) {
          std::vector<std::vector<uint32_t>> results;
          for (render::SimdLevel level : AvailableLevels()) {
            LevelScope scope(level);
            ZARTrueColorDC dc(&size);
            auto* px = reinterpret_cast<uint32_t*>(dc.GetDisplayBytes());
            const size_t n = static_cast<size_t>(dc.GetLargeurLigne() / 4) * 61;
            for (size_t i = 0; i < n; ++i) px[i] = Noise(static_cast<uint32_t>(i));
            if (diagonal)
              dc.FillRectTopLeftToBottomRightGradation(&g, &f, p[0], p[1]);
            else
              dc.FillRectHorizontalGradation(&g, &f, p[0], p[1]);
            results.emplace_back(px, px + n);
          }
          for (size_t l = 1; l < results.size(); ++l)
            ASSERT_TRUE(results[l] == results[0])
                << (diagonal ? "diagonal" : "horizontal") << " at "
                << LevelName(AvailableLevels()[l]) << ", gradation " << g.left << "," << g.top
                << "," << g.right << "," << g.bottom << ", fill " << f.left << "," << f.top << ","
                << f.right << "," << f.bottom;
        }
}

// The row terms, the column terms and the pixels from their terms, at every level against the
// reference.
TEST(GradationKernels, RowTermsAndPixelsWithTheirOwnTermGiveTheReferenceBytes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // top, width, height: ordinary, inverted, zero-high, one row, vast, not a number.
  const double shapes[][3] = {{0, 97, 61}, {10, 50, 35}, {-30, 240, 180}, {5, 1, 195},
                              {0, 60, 0},  {40, -40, -35}, {0, 2000, 3}, {-2147483648.0, 4294967295.0, 7},
                              {0, nan, 9}};
  const render::PixelKernels& ref = render::ScalarKernels();
  for (const render::PixelKernels* k : VectorKernels())
    for (const auto& sh : shapes)
      for (long long y0 : {0LL, 1LL, -7LL, 64LL, 2147483647LL})
        for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 64, 65}) {
          std::vector<double> ws(n + 1, -1), wt(n + 1, -1), gs = ws, gt = wt;
          const auto top = static_cast<long long>(sh[0]);
          ref.diagonalTerms(ws.data(), wt.data(), n, y0, top, sh[1], sh[2]);
          k->diagonalTerms(gs.data(), gt.data(), n, y0, top, sh[1], sh[2]);
          for (size_t i = 0; i <= n; ++i) {
            // Bit for bit, not a number included.
            ASSERT_EQ(std::memcmp(&gs[i], &ws[i], 8), 0) << "shift " << i << " of " << n;
            ASSERT_EQ(std::memcmp(&gt[i], &wt[i], 8), 0) << "ty " << i << " of " << n;
          }
        }
  const double colours[][6] = {{0, 0, 0, 255, 255, 255}, {247, 248, 252, 212, 214, 229}};
  const double rows[][3] = {{0, 0.5, 64},   {5, 0.5, -40}, {0, 0.5, 0},
                            {-3, 0.5, 2e9}, {0, 0.5, nan}, {-2147483648.0, 0.5, 4294967295.0},
                            {7, 1.0, 1}};
  const double terms[] = {0.0, -0.0, 0.25, 0.5, 3.5, -2.25, nan};
  for (const render::PixelKernels* k : VectorKernels())
    for (const auto& r : rows)
      for (const auto& c : colours)
        for (long long x0 : {0LL, -5LL, 13LL, 2147483647LL})
          for (size_t n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 100}) {
            const render::GradationRow g{
                r[0], r[1], r[2], 0.0, {c[0], c[1], c[2]}, {c[3], c[4], c[5]}};
            // The column terms, bit for bit.
            std::vector<double> want(n + 1, -1), got = want;
            ref.columnTerms(want.data(), n, x0, g);
            k->columnTerms(got.data(), n, x0, g);
            for (size_t i = 0; i <= n; ++i)
              ASSERT_EQ(std::memcmp(&got[i], &want[i], 8), 0) << "column term " << i << " of " << n;
            // Pixels from the terms: a term of each row for each pixel, or one for all.
            std::vector<double> tys(n);
            for (size_t i = 0; i < n; ++i) tys[i] = terms[(i * 5 + 1) % 7];
            for (bool perPixel : {true, false}) {
              render::GradationRow row = g;
              row.ty = terms[static_cast<size_t>(x0 & 3) + 2];
              auto wantPx = NoiseBuffer(n + 1, 5), gotPx = wantPx;
              const double* ty = perPixel ? tys.data() : nullptr;
              ref.gradationAt(wantPx.data(), n, want.data(), ty, row);
              k->gradationAt(gotPx.data(), n, want.data(), ty, row);
              ASSERT_EQ(gotPx, wantPx) << "span " << r[2] << " n " << n;
              // Each pixel is the row loop's at its column with its term.
              for (size_t i = 0; i < n; ++i) {
                render::GradationRow one = row;
                one.ty = perPixel ? tys[i] : row.ty;
                uint32_t p = 0;
                ref.gradation(&p, 1, x0 + static_cast<long long>(i), one);
                ASSERT_EQ(wantPx[i], p) << i;
              }
            }
          }
  // Terms that are not a column's: infinite and not-a-number sums, values far outside 0..1.
  const double odd[] = {std::numeric_limits<double>::infinity(), -1e300, 1e-300, nan, 255.5,
                        -0.0, 0.999999999, 1.0000001};
  for (const render::PixelKernels* k : VectorKernels())
    for (size_t n : {1, 2, 3, 5, 8, 9, 17}) {
      std::vector<double> txs(n), tys(n);
      for (size_t i = 0; i < n; ++i) {
        txs[i] = odd[i % 8];
        tys[i] = odd[(i * 3 + 2) % 8];
      }
      const render::GradationRow g{0, 0.5, 64, 0.0, {0, 128, 255}, {255, 3, 0}};
      auto want = NoiseBuffer(n, 8), got = want;
      ref.gradationAt(want.data(), n, txs.data(), tys.data(), g);
      k->gradationAt(got.data(), n, txs.data(), tys.data(), g);
      ASSERT_EQ(got, want) << n;
    }
}

// The diagonal fill as its rows are defined, one at a time: each row is the row above moved
// left by the growth d of the accumulated shift, the d pixels coming in at the right computed
// with the row's own term (d at most width - 1); a shift that shrinks computes the whole row.
std::vector<uint32_t> DiagonalByRows(const ZARRect& g, const ZARRect& r, const CLR& from,
                                     const CLR& to) {
  const render::PixelKernels& ref = render::ScalarKernels();
  const double gw = static_cast<double>(static_cast<long long>(g.right) - g.left);
  const double gh = static_cast<double>(static_cast<long long>(g.bottom) - g.top);
  const auto shiftAt = [&](long long y) -> long long {
    if (gh == 0) return 0;
    const double s = static_cast<double>(y - g.top) * gw / gh;
    if (!(s == s)) return 0;
    return static_cast<long long>(std::max(-4.0e18, std::min(s, 4.0e18)));
  };
  const auto rowAt = [&](long long y) {
    return render::GradationRow{static_cast<double>(g.left), 0.5, gw,
                                gh != 0 ? 0.5 * static_cast<double>(y - g.top) / gh : 0.0,
                                {double(from.blue), double(from.green), double(from.red)},
                                {double(to.blue), double(to.green), double(to.red)}};
  };
  const long long w = r.Width();
  std::vector<uint32_t> out, row(static_cast<size_t>(w));
  ref.gradation(row.data(), row.size(), r.left, rowAt(r.top));
  out.insert(out.end(), row.begin(), row.end());
  for (long long y = r.top + 1; y < r.bottom; ++y) {
    const long long d = std::min(shiftAt(y) - shiftAt(y - 1), w - 1);
    if (d < 0) {
      ref.gradation(row.data(), row.size(), r.left, rowAt(y));
    } else {
      std::copy(row.begin() + d, row.end(), row.begin());
      ref.gradation(row.data() + (w - d), static_cast<size_t>(d), r.left + w - d, rowAt(y));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Tall and wide fills: many batches of rows, rows that grow by more than the line holds, and
// shifts that shrink, at every level against the definition.
TEST(GradationKernels, DiagonalFillsFollowTheirRowByRowDefinitionAtEveryLevel) {
  const ZARRect size(0, 0, 300, 260);
  const ZARRect gradations[] = {{0, 0, 300, 260}, {0, 0, 1, 260},   {0, 0, 3000, 7},
                                {10, 10, 11, 12}, {300, 260, 0, 0}, {0, 200, 300, 0},
                                {-50, -900, 400, 300}, {0, 0, 1, 1}};
  const ZARRect fills[] = {{0, 0, 300, 260}, {7, 3, 9, 250}, {0, 100, 300, 101}, {250, 0, 300, 260}};
  for (const ZARRect& g : gradations)
    for (const ZARRect& f : fills) {
      const auto want = DiagonalByRows(g, f, CLR(247, 248, 252), CLR(30, 60, 200));
      for (render::SimdLevel level : AvailableLevels()) {
        LevelScope scope(level);
        ZARTrueColorDC dc(&size);
        dc.FillRectTopLeftToBottomRightGradation(&g, &f, CLR(247, 248, 252), CLR(30, 60, 200));
        std::vector<uint32_t> got;
        for (int y = f.top; y < f.bottom; ++y)
          for (int x = f.left; x < f.right; ++x) got.push_back(At(dc, x, y) & 0xFFFFFF);
        std::vector<uint32_t> masked = want;
        for (uint32_t& p : masked) p &= 0xFFFFFF;
        ASSERT_TRUE(got == masked) << LevelName(level) << ", gradation " << g.left << "," << g.top
                                   << "," << g.right << "," << g.bottom << ", fill " << f.left
                                   << "," << f.top << "," << f.right << "," << f.bottom;
      }
    }
}

// Small rows, rows either side of the inline copy's width and rows past the bulk size, contiguous
// or not, stored either way up.
TEST(GradationKernels, RowWritersAndBulkFillsGiveTheReferenceBytes) {
  const render::PixelKernels& ref = render::ScalarKernels();
  const size_t bulkWidth = 1024, bulkRows = render::kBulkBytes / (bulkWidth * 4) + 3;
  struct Shape {
    size_t width, rows;
  };
  // Widths either side of every vector width, unroll and inline limit; sizes either side of the
  // doubling copy's; each at every 4-byte offset within 32 bytes (the aligned heads).
  const Shape shapes[] = {{1, 1},    {3, 2},    {4, 9},     {8, 3},    {15, 70},   {17, 5},
                          {31, 40},  {33, 2},   {64, 64},   {127, 3},  {128, 2},   {255, 2},
                          {256, 2},  {511, 2},  {512, 3},   {513, 2},  {1023, 1},  {bulkWidth, bulkRows},
                          {7, render::kBulkBytes / 28 + 1}};
  for (const render::PixelKernels* k : VectorKernels())
    for (const Shape& s : shapes)
      for (ptrdiff_t extra : {0, 2})
        for (int sign : {1, -1})
          for (ptrdiff_t offset = 0; offset<8; offset += s.width * s.rows> 100000 ? 7 : 1) {
            const auto pitch = static_cast<ptrdiff_t>(s.width) + extra;
            const size_t total = static_cast<size_t>(pitch) * (s.rows + 1) + 8;
            const ptrdiff_t start =
                offset + (sign < 0 ? pitch * static_cast<ptrdiff_t>(s.rows - 1) : 0);
            const auto row = NoiseBuffer(s.width, 77);
            auto a = NoiseBuffer(total, 9), b = a;
            auto* pa = reinterpret_cast<unsigned char*>(a.data() + start);
            auto* pb = reinterpret_cast<unsigned char*>(b.data() + start);
            ref.repeatRow(pa, sign * pitch * 4, row.data(), s.width, s.rows);
            k->repeatRow(pb, sign * pitch * 4, row.data(), s.width, s.rows);
            ASSERT_TRUE(a == b) << "repeatRow " << s.width << " x " << s.rows << " pitch " << pitch;
            ref.fillRows(pa, sign * pitch * 4, s.width, s.rows, 0x00ABCDEFu);
            k->fillRows(pb, sign * pitch * 4, s.width, s.rows, 0x00ABCDEFu);
            ASSERT_TRUE(a == b) << "fillRows " << s.width << " x " << s.rows << " pitch " << pitch;
            const auto src = NoiseBuffer(total, 31);
            const auto* from =
                reinterpret_cast<const unsigned char*>(src.data() + start + offset % 3);
            ref.copyRows(pa, sign * pitch * 4, from, sign * pitch * 4, s.width, s.rows);
            k->copyRows(pb, sign * pitch * 4, from, sign * pitch * 4, s.width, s.rows);
            ASSERT_TRUE(a == b) << "copyRows " << s.width << " x " << s.rows << " pitch " << pitch;
            for (bool bulk : {false, true}) {
              ref.putRow(a.data() + offset, row.data(), s.width, bulk);
              k->putRow(b.data() + offset, row.data(), s.width, bulk);
              ASSERT_TRUE(a == b) << "putRow " << s.width;
            }
          }
}

}  // namespace
}  // namespace zar::rendertest
