// Solid and graded fills: clipping, the blend arithmetic at the end columns, the row order of the
// diagonal blend, and degenerate gradation rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>

#include "tests/render/TrueColorTestSupport.h"

static std::ostream& operator<<(std::ostream& os, const ZARRect& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace zar::rendertest {
namespace {

constexpr int kW = 23, kH = 17;

// Every pixel inside `filled` is `inside`, every other one is still the background noise.
void ExpectFilled(GuardedSurface& s, const ZARRect& filled, uint32_t inside, const char* what) {
  ASSERT_TRUE(s.Intact()) << what;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in = filled.PtInRect(ZARPoint(x, y));
      const uint32_t want = in ? inside : Noise(static_cast<uint32_t>(y * kW + x));
      ASSERT_EQ(At(s.dc(), x, y), want) << what << " at " << x << "," << y;
    }
}

void PaintNoise(GuardedSurface& s) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) Put(s.dc(), x, y, Noise(static_cast<uint32_t>(y * kW + x)));
}

struct FillCase {
  const char* name;
  ZARRect rect;
  ZARRect filled;  // what of the surface changes (the null rectangle: nothing)
};

const FillCase kFillCases[] = {
    {"inside", {3, 4, 10, 9}, {3, 4, 10, 9}},
    {"whole surface", {0, 0, kW, kH}, {0, 0, kW, kH}},
    {"partly left and above", {-5, -7, 4, 3}, {0, 0, 4, 3}},
    {"partly right and below", {20, 15, 40, 30}, {20, 15, kW, kH}},
    {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, kW, kH}},
    {"one pixel", {kW - 1, kH - 1, kW, kH}, {kW - 1, kH - 1, kW, kH}},
    {"empty", {5, 5, 5, 9}, {0, 0, 0, 0}},
    {"inverted", {9, 9, 2, 2}, {0, 0, 0, 0}},
    {"left of the surface", {-10, 0, 0, kH}, {0, 0, 0, 0}},
    {"below the surface", {0, kH, kW, kH + 5}, {0, 0, 0, 0}},
    {"far away", {INT_MAX - 5, 0, INT_MAX, 5}, {0, 0, 0, 0}},
};

TEST(TrueColorFill, FillsOnlyTheClippedRectangleWithAZeroFourthByte) {
  for (render::SimdLevel level : AvailableLevels()) {
    LevelScope scope(level);
    for (const FillCase& c : kFillCases) {
      GuardedSurface s(kW, kH);
      PaintNoise(s);
      s->FillRect(&c.rect, CLR(0x12, 0x34, 0x56));
      ExpectFilled(s, c.filled, 0x00123456u, c.name);
    }
    GuardedSurface s(kW, kH);
    PaintNoise(s);
    s->FillRect(nullptr, CLR(1, 2, 3));
    ExpectFilled(s, ZARRect(0, 0, 0, 0), 0, "no rectangle");
  }
}

// Fills of every width and offset, in every level, give the same bytes as the reference loop.
TEST(TrueColorFill, EveryLevelFillsTheSameBytes) {
  const int w = 67, h = 5;
  GuardedSurface reference(w, h);
  for (int left = 0; left < 12; ++left)
    for (int width = 0; width <= w - left; width += (width < 20 ? 1 : 7))
      for (render::SimdLevel level : AvailableLevels()) {
        GuardedSurface s(w, h, 0xDEADBEEFu);
        {
          LevelScope scope(level);
          const ZARRect r(left, 1, left + width, 4);
          s->FillRect(&r, CLR(9, 8, 7));
        }
        if (level == render::SimdLevel::Scalar) {
          reference.dc() = s.dc();
          continue;
        }
        ASSERT_EQ(s.Pixels(), reference.Pixels())
            << LevelName(level) << " " << left << "+" << width;
        ASSERT_TRUE(s.Intact());
      }
}

// One row of a horizontal gradation, read back.
std::vector<uint32_t> HorizontalRow(const ZARRect& g, const ZARRect& fill, CLR from, CLR to,
                                    int width = 12) {
  GuardedSurface s(width, 3, 0xFFFFFFFFu);
  s->FillRectHorizontalGradation(&g, &fill, from, to);
  EXPECT_TRUE(s.Intact());
  std::vector<uint32_t> row;
  for (int x = 0; x < width; ++x) row.push_back(At(s.dc(), x, 1));
  return row;
}

TEST(TrueColorGradation, HorizontalEndColumnsNeverQuiteReachTheEndColour) {
  struct Case {
    const char* name;
    ZARRect g;
    CLR from, to;
    int column;
    uint32_t pixel;
  } cases[] = {
      {"black to white, first", {0, 0, 10, 3}, {0, 0, 0}, {255, 255, 255}, 0, 0x000000},
      {"black to white, middle", {0, 0, 10, 3}, {0, 0, 0}, {255, 255, 255}, 5, 0x7F7F7F},
      {"black to white, last", {0, 0, 10, 3}, {0, 0, 0}, {255, 255, 255}, 9, 0xE5E5E5},
      {"white to black, last", {0, 0, 10, 3}, {255, 255, 255}, {0, 0, 0}, 9, 0x191919},
      {"256 wide, last", {-244, 0, 12, 3}, {0, 0, 0}, {255, 255, 255}, 11, 0xFEFEFE},
      // Per channel: red 30 -> 0, green 20 -> 100, blue 10 -> 200, over four columns.
      {"colour, first", {0, 0, 4, 3}, {30, 20, 10}, {0, 100, 200}, 0, 0x1E140A},
      {"colour, second", {0, 0, 4, 3}, {30, 20, 10}, {0, 100, 200}, 1, 0x162839},
      {"colour, third", {0, 0, 4, 3}, {30, 20, 10}, {0, 100, 200}, 2, 0x0F3C69},
      {"colour, last", {0, 0, 4, 3}, {30, 20, 10}, {0, 100, 200}, 3, 0x075098},
  };
  for (const Case& c : cases) {
    const auto row = HorizontalRow(c.g, c.g, c.from, c.to);
    EXPECT_EQ(row[static_cast<size_t>(c.column)], c.pixel) << c.name;
  }
}

TEST(TrueColorGradation, HorizontalFillIsClippedButItsSpanIsNot) {
  // The span starts 10 columns left of the surface: column 0 is halfway.
  const auto row = HorizontalRow(ZARRect(-10, 0, 10, 3), ZARRect(-10, -5, 30, 9), CLR(0, 0, 0),
                                 CLR(200, 200, 200));
  EXPECT_EQ(row[0], 0x646464u);
  GuardedSurface s(12, 3, 0xFFFFFFFFu);
  const ZARRect g(0, 0, 12, 3), fill(2, 1, 5, 2);
  s->FillRectHorizontalGradation(&g, &fill, CLR(0, 0, 0), CLR(255, 255, 255));
  EXPECT_EQ(At(s.dc(), 1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(s.dc(), 2, 1), 0x2A2A2Au);  // 255 * 2 / 12 = 42.5
  EXPECT_EQ(At(s.dc(), 5, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(s.dc(), 3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(s.dc(), 3, 2), 0xFFFFFFFFu);
}

TEST(TrueColorGradation, HorizontalRowsAreAllTheFirstRow) {
  GuardedSurface s(9, 6);
  const ZARRect g(1, 0, 8, 6), fill(0, 0, 9, 6);
  s->FillRectHorizontalGradation(&g, &fill, CLR(1, 50, 200), CLR(250, 9, 3));
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(At(s.dc(), x, y), At(s.dc(), x, 0)) << x << "," << y;
}

// Outside its span the blend runs on past the end colours and is clamped there.
TEST(TrueColorGradation, ChannelsBeyondTheSpanAreClamped) {
  const auto right =
      HorizontalRow(ZARRect(0, 0, 4, 3), ZARRect(0, 0, 12, 3), CLR(0, 255, 100), CLR(255, 0, 100));
  EXPECT_EQ(right[4], 0xFF0064u);   // t = 1
  EXPECT_EQ(right[11], 0xFF0064u);  // t = 2.75
  const auto left =
      HorizontalRow(ZARRect(8, 0, 12, 3), ZARRect(0, 0, 12, 3), CLR(0, 255, 100), CLR(255, 0, 100));
  EXPECT_EQ(left[0], 0x00FF64u);  // t = -2
}

TEST(TrueColorGradation, ZeroWidthOrHeightSpansGiveTheStartColour) {
  const CLR from(10, 20, 30), to(200, 100, 0);
  const auto row = HorizontalRow(ZARRect(5, 0, 5, 3), ZARRect(0, 0, 12, 3), from, to);
  for (uint32_t p : row) EXPECT_EQ(p, Word(from));

  struct Case {
    ZARRect g;
  } cases[] = {{{3, 3, 3, 3}}, {{0, 4, 9, 4}}, {{4, 0, 4, 9}}};
  for (const Case& c : cases) {
    GuardedSurface s(9, 9, 0xFFFFFFFFu);
    const ZARRect fill(0, 0, 9, 9);
    s->FillRectTopLeftToBottomRightGradation(&c.g, &fill, from, to);
    ASSERT_TRUE(s.Intact());
    EXPECT_EQ(At(s.dc(), 0, 0), Word(from)) << c.g;
    // Without a width or a height the shift is 0: every row repeats the first, which varies
    // only along a width.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(At(s.dc(), x, y), At(s.dc(), x, 0)) << c.g;
    if (c.g.Width() == 0) {
      EXPECT_EQ(At(s.dc(), 8, 0), Word(from)) << c.g;
    }
  }
}

// Rows after the first are the row above shifted left; only the pixels coming in at the right
// are computed. With a 6 x 4 span the shifts are 1, 2, 1, and the copied pixels keep the
// values of the row above (the formula alone would give 31 53 74 95 116 in row 1).
TEST(TrueColorGradation, DiagonalRowsFollowTheShiftOrder) {
  const int want[4][6] = {{0, 21, 42, 63, 85, 106},
                          {21, 42, 63, 85, 106, 138},
                          {63, 85, 106, 138, 148, 170},
                          {85, 106, 138, 148, 170, 201}};
  GuardedSurface s(6, 4, 0xFFFFFFFFu);
  const ZARRect g(0, 0, 6, 4);
  s->FillRectTopLeftToBottomRightGradation(&g, &g, CLR(0, 0, 0), CLR(255, 255, 255));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const auto v = static_cast<uint32_t>(want[y][x]);
      EXPECT_EQ(At(s.dc(), x, y), v | (v << 8) | (v << 16)) << x << "," << y;
    }
}

TEST(TrueColorGradation, DiagonalStartsAtTheStartColourAndWritesAZeroFourthByte) {
  GuardedSurface s(40, 30, 0xFF000000u);
  const ZARRect g(0, 0, 40, 30);
  s->FillRectTopLeftToBottomRightGradation(&g, &g, CLR(247, 248, 252), CLR(212, 214, 229));
  EXPECT_EQ(At(s.dc(), 0, 0), Word(CLR(247, 248, 252)));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(At(s.dc(), x, y) >> 24, 0u);
}

// Bad gradation and fill rectangles: nothing outside the clipped fill changes, and inside it
// the horizontal blend has the value of its column's place in the span (black to white), while
// the diagonal blend is what the same fill, clipped to the surface beforehand, gives.
TEST(TrueColorGradation, BadRectanglesFillExactlyTheClippedAreaWithTheirBlend) {
  constexpr int kSw = 13, kSh = 11;
  constexpr uint32_t kBackground = 0x77777777u;
  const ZARRect spans[] = {{0, 0, 10, 10},     {-50, -50, 5, 5},
                           {10, 10, 0, 0},     {0, 0, 1, 1000},
                           {0, 0, 1000, 1},    {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {0, 0, INT_MAX, 1}, {5, 5, 5, 6}};
  const ZARRect fills[] = {
      {-3, -3, 30, 30}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {4, 4, 5, 20}, {0, 0, 0, 0}};
  const CLR black(0, 0, 0), white(255, 255, 255);
  for (const ZARRect& g : spans)
    for (const ZARRect& f : fills) {
      SCOPED_TRACE(::testing::Message() << g << " " << f);
      const ZARRect clipped(std::max(f.left, 0), std::max(f.top, 0), std::min(f.right, kSw),
                            std::min(f.bottom, kSh));
      const bool any = clipped.left < clipped.right && clipped.top < clipped.bottom;
      GuardedSurface horizontal(kSw, kSh, kBackground), diagonal(kSw, kSh, kBackground),
          reference(kSw, kSh, kBackground);
      horizontal->FillRectHorizontalGradation(&g, &f, black, white);
      diagonal->FillRectTopLeftToBottomRightGradation(&g, &f, black, white);
      if (any) reference->FillRectTopLeftToBottomRightGradation(&g, &clipped, black, white);
      ASSERT_TRUE(horizontal.Intact());
      ASSERT_TRUE(diagonal.Intact());
      const double span = static_cast<double>(static_cast<long long>(g.right) - g.left);
      for (int y = 0; y < kSh; ++y)
        for (int x = 0; x < kSw; ++x) {
          SCOPED_TRACE(::testing::Message() << "(" << x << ", " << y << ")");
          const bool inside = any && clipped.PtInRect(ZARPoint(x, y));
          uint32_t blend = kBackground;
          if (inside) {
            const double t = span != 0 ? (static_cast<double>(x) - g.left) / span : 0.0;
            const uint32_t v = static_cast<uint32_t>(std::clamp(255.0 * t, 0.0, 255.0));
            blend = v | v << 8 | v << 16;
          }
          ASSERT_EQ(At(horizontal.dc(), x, y), blend);
          ASSERT_EQ(At(diagonal.dc(), x, y), At(reference.dc(), x, y));
          if (!inside) continue;
          // A grey with a zero fourth byte; over the widest span every pixel lies half-way.
          const uint32_t p = At(diagonal.dc(), x, y);
          ASSERT_EQ(p >> 24, 0u);
          ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
          ASSERT_EQ(p & 0xFF, (p >> 16) & 0xFF);
          if (g.left == INT_MIN && g.bottom == INT_MAX) {
            ASSERT_EQ(p & 0xFF, 127u);
          }
        }
    }
}

}  // namespace
}  // namespace zar::rendertest
