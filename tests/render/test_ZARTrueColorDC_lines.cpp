// Pixels, one-pixel lines, outlines and the anti-aliased line: placement and clamping at the
// edges, the relative (signed, saturating) forms, and the 8-bit weights of the anti-aliasing.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

constexpr int kW = 20, kH = 12;
constexpr uint32_t kBackground = 0x80404040u;  // fourth byte 0x80
const CLR kInk(0x11, 0x22, 0x33);
constexpr uint32_t kInkWord = 0x80112233u;  // the ink with the background's fourth byte

using Pixels = std::set<std::pair<int, int>>;

// The pixels that differ from the background.
Pixels Changed(const ZARTrueColorDC& dc) {
  Pixels out;
  for (int y = 0; y < dc.GetHeight(); ++y)
    for (int x = 0; x < dc.GetWidth(); ++x)
      if (At(dc, x, y) != kBackground) out.insert({x, y});
  return out;
}

Pixels Row(int y, int x0, int x1) {
  Pixels p;
  for (int x = x0; x <= x1; ++x) p.insert({x, y});
  return p;
}
Pixels Column(int x, int y0, int y1) {
  Pixels p;
  for (int y = y0; y <= y1; ++y) p.insert({x, y});
  return p;
}

struct LineCase {
  const char* name;
  int pos, across, length;
  int first, last;  // pixels along the line, inclusive; first > last: nothing
  int at;           // the row (or column) the line lies on
};

// Along an axis of `size` pixels (20 for horizontal lines, 12 for vertical ones).
std::vector<LineCase> LineCases(int size, int other) {
  return {
      {"leftward past the edge ends at 1", 5, 3, -10, 1, 5, 3},
      {"overshoot ends at size - 2", size - 3, 3, 10, size - 3, size - 2, 3},
      {"ending on the edge is drawn whole", size - 3, 3, 3, size - 3, size - 1, 3},
      {"plain run", 2, 4, 5, 2, 6, 4},
      {"backwards run", 9, 4, -3, 7, 9, 4},
      {"zero length", 6, 4, 0, 1, 0, 4},
      {"leftward from 0", 0, 4, -5, 1, 0, 4},
      {"start before the surface is clamped", -20, 2, 5, 0, 4, 2},
      {"start beyond the surface is clamped", size + 7, 2, -3, size - 3, size - 1, 2},
      {"line outside is clamped onto the edge", 1, other + 50, 2, 1, 2, other - 1},
      {"line above is clamped onto the edge", 1, -50, 2, 1, 2, 0},
      {"huge length", 4, 1, INT_MAX, 4, size - 2, 1},
      {"huge negative length", 4, 1, INT_MIN, 1, 4, 1},
  };
}

TEST(TrueColorLines, HorizontalLinesArePlacedAndClampedAtTheEdges) {
  for (const LineCase& c : LineCases(kW, kH)) {
    GuardedSurface s(kW, kH, kBackground);
    s->DrawHorizontalLine(ZARPoint(c.pos, c.across), c.length, kInk);
    ASSERT_TRUE(s.Intact()) << c.name;
    EXPECT_EQ(Changed(s.dc()), Row(c.at, c.first, c.last)) << c.name;
    if (c.first <= c.last) {
      EXPECT_EQ(At(s.dc(), c.first, c.at), kInkWord) << c.name;
    }
  }
}

TEST(TrueColorLines, VerticalLinesArePlacedAndClampedAtTheEdges) {
  for (const LineCase& c : LineCases(kH, kW)) {
    GuardedSurface s(kW, kH, kBackground);
    s->DrawVerticalLine(ZARPoint(c.across, c.pos), c.length, kInk);
    ASSERT_TRUE(s.Intact()) << c.name;
    EXPECT_EQ(Changed(s.dc()), Column(c.at, c.first, c.last)) << c.name;
    if (c.first <= c.last) {
      EXPECT_EQ(At(s.dc(), c.at, c.first), kInkWord) << c.name;
    }
  }
}

TEST(TrueColorLines, RelativeLinesAddSignedChannelsWithSaturation) {
  // Channels: blue 10 + (-16), green 200 + 127, red 100 + (-128).
  const CLR delta(0x80, 0x7F, 0xF0);
  GuardedSurface s(kW, kH, 0x5564C80Au);
  s->DrawHorizontalLineRelative(ZARPoint(2, 3), 4, delta);
  s->DrawVerticalLineRelative(ZARPoint(10, 10), -3, delta);
  for (int x = 2; x < 6; ++x) EXPECT_EQ(At(s.dc(), x, 3), 0x55000000u | (255u << 8)) << x;
  for (int y = 8; y <= 10; ++y) EXPECT_EQ(At(s.dc(), 10, y), 0x55000000u | (255u << 8)) << y;
  EXPECT_EQ(At(s.dc(), 6, 3), 0x5564C80Au);
  EXPECT_EQ(At(s.dc(), 10, 7), 0x5564C80Au);
  EXPECT_EQ(At(s.dc(), 10, 11), 0x5564C80Au);
}

TEST(TrueColorPixels, PointsAreClampedOntoTheNearestEdgePixel) {
  struct Case {
    ZARPoint p;
    int x, y;
  } cases[] = {{{-4, kH + 7}, 0, kH - 1},
               {{kW, -1}, kW - 1, 0},
               {{INT_MIN, INT_MAX}, 0, kH - 1},
               {{5, 6}, 5, 6}};
  for (const Case& c : cases) {
    GuardedSurface s(kW, kH, kBackground);
    s->DrawPixel(c.p, kInk);
    EXPECT_EQ(Changed(s.dc()), Pixels({{c.x, c.y}}));
    EXPECT_EQ(At(s.dc(), c.x, c.y), kInkWord);
    GuardedSurface r(kW, kH, 0x000AC800u);  // blue 0, green 200, red 10
    r->DrawPixelRelative(c.p, CLR(0xF0, 0x7F, 0x01));
    EXPECT_EQ(At(r.dc(), c.x, c.y), 0x0000FF01u);
  }
}

TEST(TrueColorLines, OutlineIsFourLinesOfTheRectanglesExtents) {
  GuardedSurface s(kW, kH, kBackground);
  s->DrawRect(ZARRect(2, 3, 8, 7), kInk);
  Pixels want = Row(3, 2, 7);
  for (const auto& p : Row(6, 2, 7)) want.insert(p);
  for (const auto& p : Column(2, 3, 6)) want.insert(p);
  for (const auto& p : Column(7, 3, 6)) want.insert(p);
  EXPECT_EQ(Changed(s.dc()), want);

  const ZARRect wild[] = {{-5, -5, 30, 30},
                          {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                          {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                          {5, 5, 5, 5}};
  for (const ZARRect& r : wild) {
    GuardedSurface w(kW, kH, kBackground);
    w->DrawRect(r, kInk);
    EXPECT_TRUE(w.Intact());
  }
}

TEST(TrueColorAntiAliasedLine, EqualPointsDrawExactlyThatPixel) {
  GuardedSurface s(kW, kH, kBackground);
  s->DrawLine(ZARPoint(4, 5), ZARPoint(4, 5), kInk);
  EXPECT_EQ(Changed(s.dc()), Pixels({{4, 5}}));
  EXPECT_EQ(At(s.dc(), 4, 5), kInkWord);
}

TEST(TrueColorAntiAliasedLine, AHorizontalLineIsFullyCoveredAndDarkensItsNeighbourRow) {
  GuardedSurface s(kW, kH, 0x80FFFFFFu);
  s->DrawLine(ZARPoint(0, 0), ZARPoint(10, 0), CLR(255, 255, 255));
  // colour * 255 >> 8 on columns 0..9; the row above lies outside and is skipped.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(s.dc(), x, 0), 0x80FEFEFEu) << x;
  EXPECT_EQ(At(s.dc(), 10, 0), 0x80FFFFFFu);
  EXPECT_EQ(At(s.dc(), 0, 1), 0x80FFFFFFu);
  EXPECT_TRUE(s.Intact());

  GuardedSurface t(kW, kH, 0x80C8C8C8u);  // grey 200
  t->DrawLine(ZARPoint(2, 5), ZARPoint(7, 5), CLR(0, 0, 0));
  for (int x = 2; x < 7; ++x) {
    EXPECT_EQ(At(t.dc(), x, 5), 0x80000000u) << x;
    EXPECT_EQ(At(t.dc(), x, 4), 0x80C7C7C7u) << x;  // 200 * 255 >> 8
    EXPECT_EQ(At(t.dc(), x, 6), 0x80C8C8C8u) << x;
  }
}

TEST(TrueColorAntiAliasedLine, WeightsStepAlongASlopeAndWrapIntoTheNextRow) {
  // (0, 0) to (4, 2) on black, in white: step = 2 * 255 / 4 = 127, neighbour below.
  GuardedSurface s(kW, kH, 0);
  s->DrawLine(ZARPoint(0, 0), ZARPoint(4, 2), CLR(255, 255, 255));
  const auto grey = [](uint32_t v) { return v | (v << 8) | (v << 16); };
  // i = 0: a 255, b 0. i = 1: a 128, b 127. i = 2: a 1, b 254. i = 3: a 130, b 125 (wrapped
  // after i = 2, so the main row moved down).
  EXPECT_EQ(At(s.dc(), 0, 0), grey(254));
  EXPECT_EQ(At(s.dc(), 0, 1), grey(0));
  EXPECT_EQ(At(s.dc(), 1, 0), grey(127));
  EXPECT_EQ(At(s.dc(), 1, 1), grey(126));
  EXPECT_EQ(At(s.dc(), 2, 0), grey(0));
  EXPECT_EQ(At(s.dc(), 2, 1), grey(253));
  EXPECT_EQ(At(s.dc(), 3, 1), grey(129));
  EXPECT_EQ(At(s.dc(), 3, 2), grey(124));
  EXPECT_EQ(At(s.dc(), 4, 2), grey(0));  // the end point is not drawn
}

TEST(TrueColorAntiAliasedLine, PointsOutsideAreClampedAndNeighboursOutsideSkipped) {
  struct Case {
    const char* name;
    ZARPoint a, b;
  } cases[] = {
      {"both beyond one corner", {-100, -100}, {-50, -60}},
      {"across the whole surface", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {"along the bottom edge", {0, kH - 1}, {kW - 1, kH - 1}},
      {"along the right edge", {kW - 1, 0}, {kW - 1, kH - 1}},
      {"steep, out of both sides", {-3, 40}, {25, -40}},
  };
  for (const Case& c : cases) {
    GuardedSurface s(kW, kH, kBackground);
    s->DrawLine(c.a, c.b, kInk);
    EXPECT_TRUE(s.Intact()) << c.name;
  }
  GuardedSurface s(kW, kH, kBackground);
  s->DrawLine(ZARPoint(-100, -100), ZARPoint(-50, -60), kInk);
  EXPECT_TRUE(Changed(s.dc()).empty()) << "both clamp to (0, 0): no steps";
}

}  // namespace
}  // namespace zar::rendertest
