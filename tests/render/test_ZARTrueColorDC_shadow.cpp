// The drop shadow: its three areas, the fall-off of the factor, the clip rectangle, and inputs
// outside the expected ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

constexpr int kSize = 30;
constexpr uint32_t kGrey = 0x80C8C8C8u;  // 200 in every channel, fourth byte 0x80

uint32_t Grey(uint32_t v) { return 0x80000000u | v | (v << 8) | (v << 16); }

// Rectangle (5, 5, 15, 15), size 4, intensity 0.5: f(d) = trunc(256 (1 - 0.5 max(0, 1 - d / 4))).
TEST(TrueColorShadow, DarkensThreeAreasWithAFactorFallingOffWithDistance) {
  GuardedSurface s(kSize, kSize, kGrey);
  const ZARRect r(5, 5, 15, 15);
  s->DrawShadow(&r, nullptr, 4, 0.5f);
  struct Case {
    const char* where;
    int x, y;
    uint32_t channel;
  } cases[] = {
      {"right strip at the rectangle's edge", 15, 9, 100},  // d = 0: f = 128
      {"right strip one column out", 16, 9, 125},           // d = 1: f = 160
      {"right strip last column", 18, 9, 175},              // d = 3: f = 224
      {"right strip beyond the size", 19, 9, 200},
      {"fading in from the top", 15, 8, 125},     // d = 1
      {"fading in, two rows up", 15, 7, 150},     // d = 2: f = 192
      {"fading in on the diagonal", 16, 8, 135},  // d = sqrt 2: f = 173
      {"top of the strip", 15, 5, 200},           // d = 4
      {"above the strip", 15, 4, 200},
      {"right strip continues", 15, 12, 100},
      {"right strip ends at the bottom row", 17, 14, 150},
      {"bottom strip at the edge", 9, 15, 100},
      {"bottom strip fading in from the left", 7, 15, 150},
      {"bottom strip continues", 12, 16, 125},
      {"bottom strip ends at the right column", 14, 18, 175},
      {"left of the bottom strip", 5, 15, 200},
      {"corner", 15, 15, 100},
      {"corner, two rows down", 15, 17, 150},
      {"corner far out", 18, 18, 200},  // d = sqrt 18
      {"inside the rectangle", 10, 10, 200},
      {"below the shadow", 10, 19, 200},
  };
  for (const Case& c : cases) EXPECT_EQ(At(s.dc(), c.x, c.y), Grey(c.channel)) << c.where;
  EXPECT_TRUE(s.Intact());
}

TEST(TrueColorShadow, IntensitiesAndSizesOutsideTheirRangesAreSafe) {
  const ZARRect r(5, 5, 15, 15);
  struct Case {
    const char* name;
    int size;
    float intensity;
    uint32_t atEdge;  // the pixel (15, 9)
  } cases[] = {
      {"no intensity", 4, 0.0f, Grey(200)},
      {"full intensity", 4, 1.0f, Grey(0)},
      {"above 1 stops at black", 4, 2.0f, Grey(0)},
      {"below 0 leaves the pixels", 4, -1.0f, Grey(200)},
      {"not a number", 4, std::numeric_limits<float>::quiet_NaN(), Grey(200)},
      {"size 0", 0, 0.5f, Grey(200)},
      {"negative size", -3, 0.5f, Grey(200)},
  };
  for (const Case& c : cases) {
    GuardedSurface s(kSize, kSize, kGrey);
    s->DrawShadow(&r, nullptr, c.size, c.intensity);
    EXPECT_EQ(At(s.dc(), 15, 9), c.atEdge) << c.name;
    EXPECT_TRUE(s.Intact()) << c.name;
  }
  GuardedSurface s(kSize, kSize, kGrey);
  s->DrawShadow(nullptr, nullptr, 4, 0.5f);
  EXPECT_EQ(At(s.dc(), 0, 0), kGrey);
}

// Outside the clip nothing changes; inside it the pixels are the unclipped shadow's wherever
// the clip leaves the bounds the distances start from alone (it neither starts right of or
// below the rectangle's edges nor ends before the fading corners' centres). How a clip that
// moves them shades is shown below.
TEST(TrueColorShadow, NothingOutsideTheClipChangesAndInsideItTheShadowIsWhole) {
  const ZARRect r(5, 5, 15, 15);
  GuardedSurface whole(kSize, kSize, kGrey);
  whole->DrawShadow(&r, nullptr, 4, 0.5f);
  const struct {
    ZARRect clip;
    bool boundsKept;
  } cases[] = {{{0, 0, 17, 12}, true},    {{16, 0, 30, 30}, false}, {{0, 0, 8, 30}, false},
               {{0, 0, 30, 8}, false},    {{20, 20, 25, 25}, false}, {{0, 0, 16, 16}, true},
               {{14, 14, 15, 15}, true},  {{10, 2, 30, 30}, true},   {{-5, -5, 40, 40}, true}};
  for (const auto& c : cases) {
    const ZARRect& clip = c.clip;
    GuardedSurface shadowed(kSize, kSize, kGrey);
    shadowed->DrawShadow(&r, &clip, 4, 0.5f);
    ASSERT_TRUE(shadowed.Intact());
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        SCOPED_TRACE(::testing::Message() << "clip " << clip.left << "," << clip.top << ","
                                          << clip.right << "," << clip.bottom << " at " << x
                                          << "," << y);
        const uint32_t p = At(shadowed.dc(), x, y);
        if (!clip.PtInRect(ZARPoint(x, y))) {
          ASSERT_EQ(p, kGrey);
          continue;
        }
        if (c.boundsKept) {
          ASSERT_EQ(p, At(whole.dc(), x, y));
        }
      }
  }
}

// Distances are measured from the bounds as limited by the clip.
TEST(TrueColorShadow, AClipMovesTheBoundsTheDistancesStartFrom) {
  GuardedSurface s(kSize, kSize, kGrey);
  const ZARRect r(5, 5, 15, 15), clip(16, 0, 30, 30);
  s->DrawShadow(&r, &clip, 4, 0.5f);
  EXPECT_EQ(At(s.dc(), 16, 9), Grey(100));
  EXPECT_EQ(At(s.dc(), 16, 12), Grey(100));
  EXPECT_EQ(At(s.dc(), 18, 12), Grey(150));
}

// Wild rectangles and sizes: the pixels are those of the same shadow drawn on a surface larger
// by a margin on every side, with the rectangle moved by that margin (so the small surface's
// edges clip a whole shadow); shadows that lie wholly beyond the surface change nothing; and a
// clip over all coordinates is no clip, unless the shadow's far edges lie past INT_MAX, where the
// clip's edge lowers them.
TEST(TrueColorShadow, WildRectanglesAndSizesGiveTheShadowOfALargerSurface) {
  constexpr int kMargin = 64;
  struct Case {
    ZARRect r;
    int size;
    bool movable;  // false: the shadow lies beyond the surface, nothing changes
  } cases[] = {
      {{-50, -50, 10, 10}, 8, true},
      {{20, 20, 60, 60}, 30, true},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, false},
      {{3, 3, 6, 6}, INT_MAX, true},
      {{INT_MAX - 2, 0, INT_MAX, 10}, 5, false},
      {{10, 10, 2, 2}, 6, true},
      {{5, 5, 7, 7}, 10, true},  // smaller than its shadow
  };
  const ZARRect everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r.left << "," << c.r.top << "," << c.r.right << ","
                                      << c.r.bottom << " size " << c.size);
    GuardedSurface s(kSize, kSize, kGrey), clipped(kSize, kSize, kGrey);
    s->DrawShadow(&c.r, nullptr, c.size, 0.7f);
    clipped->DrawShadow(&c.r, &everything, c.size, 0.7f);
    ASSERT_TRUE(s.Intact());
    ASSERT_TRUE(clipped.Intact());
    GuardedSurface large(kSize + 2 * kMargin, kSize + 2 * kMargin, kGrey);
    if (c.movable) {
      const ZARRect moved(c.r.left + kMargin, c.r.top + kMargin, c.r.right + kMargin,
                          c.r.bottom + kMargin);
      large->DrawShadow(&moved, nullptr, c.size, 0.7f);
    }
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        ASSERT_EQ(At(s.dc(), x, y), At(large.dc(), x + kMargin, y + kMargin)) << x << "," << y;
        if (static_cast<long long>(std::max(c.r.right, c.r.bottom)) + c.size <= INT_MAX) {
          ASSERT_EQ(At(clipped.dc(), x, y), At(s.dc(), x, y)) << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace zar::rendertest
