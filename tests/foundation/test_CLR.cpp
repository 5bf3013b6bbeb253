// The colour value: channel arithmetic, scaling, and the HLS conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>

#include "foundation/CLR.h"

// Checks the colour value's arithmetic, its byte order in memory and its conversions to and from
// HLS, mostly by running tables of inputs against exact expected colours. This operator prints a
// colour when an expectation fails; the casts to int are needed because an unsigned char would be
// streamed as a character. It stands outside the unnamed namespace so that argument-dependent
// lookup finds it from inside gtest.
static std::ostream& operator<<(std::ostream& os, const CLR& c) {
  return os << "(r " << int(c.red) << ", g " << int(c.green) << ", b " << int(c.blue) << ")";
}

namespace {

TEST(CLR, ChannelsLieBlueFirstAndTheConstructorTakesRedFirst) {
  const CLR c(1, 2, 3);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&c);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 1);
}

TEST(CLR, SumsWrapModulo256AndSafeAddClamps) {
  const CLR a(200, 100, 50), b(100, 200, 250);
  // Each channel sum is 300, and 300 - 256 = 44; no carry moves into the neighbouring channel.
  EXPECT_EQ(a + b, CLR(44, 44, 44));
  EXPECT_EQ(a.SafeAdd(b), CLR(255, 255, 255));
  EXPECT_EQ(a.SafeAdd(CLR(10, 20, 30)), CLR(210, 120, 80));
  // Differences wrap as well: 100 - 200 + 256 = 156 and 50 - 250 + 256 = 56.
  EXPECT_EQ(a - b, CLR(100, 156, 56));
  CLR c = a;
  c += b;
  EXPECT_EQ(c, CLR(44, 44, 44));
  c -= b;
  EXPECT_EQ(c, a);
  EXPECT_NE(c, b);
}

TEST(CLR, ScalingTruncatesAndKeepsTheLowEightBits) {
  struct Case {
    CLR in;
    float factor;
    CLR out;
  } cases[] = {
      {{200, 100, 50}, 0.5f, {100, 50, 25}},
      {{200, 100, 51}, 0.3f, {60, 30, 15}},
      {{255, 255, 255}, 1.0f, {255, 255, 255}},
      {{255, 1, 0}, 0.0f, {0, 0, 0}},
      {{200, 100, 50}, 1.5f, {44, 150, 75}},
      {{200, 100, 50}, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    CLR v = c.in;
    // 200 * 1.5 is 300, which keeps 44, and 51 * 0.3 is 15.3, which truncates to 15. A NaN factor
    // has to give black.
    v *= c.factor;
    EXPECT_EQ(v, c.out) << c.in << " * " << c.factor;
  }
}

TEST(CLR, ToHLSOfPrimariesAndGreys) {
  struct Case {
    CLR c;
    // Hue is a fraction of the full circle and lightness is (max + min) / 510. Saturation divides
    // max - min by max + min for dark colours and by 510 - (max + min) for light ones: 50 / 150
    // for (100, 50, 50), 50 / 60 for (250, 200, 200).
    float h, l, s;
  } cases[] = {
      {{255, 0, 0}, 1.0f, 0.5f, 1.0f},  // pure red comes out as hue 1, not 0
      {{0, 255, 0}, 1.0f / 3, 0.5f, 1.0f},
      {{0, 0, 255}, 2.0f / 3, 0.5f, 1.0f},
      {{255, 255, 0}, 1.0f / 6, 0.5f, 1.0f},
      {{0, 0, 0}, 0.0f, 0.0f, 0.0f},
      {{128, 128, 128}, 0.0f, 256 * 0.0019607844f, 0.0f},
      {{255, 255, 255}, 0.0f, 1.0f, 0.0f},
      {{100, 50, 50}, 1.0f, 150 * 0.0019607844f, 50.0f / 150},
      {{250, 200, 200}, 1.0f, 450 * 0.0019607844f, 50.0f / 60},
  };
  for (const Case& c : cases) {
    // -1 is no valid result, so an output that ToHLS leaves unset fails the comparison.
    float h = -1, l = -1, s = -1;
    c.c.ToHLS(h, l, s);
    EXPECT_FLOAT_EQ(h, c.h) << c.c;
    EXPECT_FLOAT_EQ(l, c.l) << c.c;
    EXPECT_FLOAT_EQ(s, c.s) << c.c;
  }
}

TEST(CLR, FromHLSWithoutSaturationIsAGreyWhateverTheHue) {
  for (float h : {0.0f, 0.25f, 0.9f}) {
    for (float l : {0.0f, 0.2f, 0.5f, 1.0f}) {
      CLR c;
      c.FromHLS(h, l, 0.0f);
      // Truncated, not rounded: 0.5 * 255 = 127.5 gives 127.
      const auto grey = static_cast<unsigned char>(l * 255.0f);
      EXPECT_EQ(c, CLR(grey, grey, grey)) << h << " " << l;
    }
  }
}

TEST(CLR, FromHLSOfThePrimaries) {
  struct Case {
    float h, l, s;
    CLR c;
  } cases[] = {
      {1.0f, 0.5f, 1.0f, {255, 0, 0}},     {0.0f, 0.5f, 1.0f, {255, 0, 0}},
      {1.0f / 3, 0.5f, 1.0f, {0, 255, 0}}, {2.0f / 3, 0.5f, 1.0f, {0, 0, 255}},
      {0.0f, 0.25f, 1.0f, {127, 0, 0}},    {0.0f, 0.75f, 1.0f, {255, 127, 127}},
  };
  for (const Case& c : cases) {
    CLR out;
    // Hue 0 and hue 1 both mean red. Lightness 0.25 at full saturation puts red at 0.5, and 0.5 *
    // 255 truncates to 127.
    out.FromHLS(c.h, c.l, c.s);
    EXPECT_EQ(out, c.c) << c.h << " " << c.l << " " << c.s;
  }
}

TEST(CLR, FromHLSStaysInRangeForInputsOutsideIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float h, l, s;
    CLR c;
  } cases[] = {
      {0.5f, 2.0f, 3.0f, {255, 0, 0}},  // m1 = 5, m2 = -1: each channel clamped
      {0.0f, 1.5f, 0.0f, {255, 255, 255}}, {0.0f, -0.5f, 0.0f, {0, 0, 0}},
      {nan, 0.5f, 1.0f, {0, 0, 0}},        {0.5f, nan, 0.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starting from a colour that no row expects shows a channel left unwritten.
    CLR out(9, 9, 9);
    out.FromHLS(c.h, c.l, c.s);
    EXPECT_EQ(out, c.c) << c.h << " " << c.l << " " << c.s;
  }
}

// Truncation can lose at most one step per channel on the way there and back.
TEST(CLR, HLSRoundTripsComeBackWithinOneStep) {
  int exact = 0, total = 0;
  for (int r = 0; r < 256; r += 3)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 7) {
        const CLR c(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                    static_cast<unsigned char>(b));
        float h, l, s;
        c.ToHLS(h, l, s);
        // Comparisons with NaN are false, so a NaN fails here too.
        ASSERT_TRUE(h >= 0 && h <= 1 && l >= 0 && l <= 1 && s >= 0 && s <= 1) << c;
        CLR back;
        back.FromHLS(h, l, s);
        // The channels are promoted to int, so the difference can be negative instead of wrapping.
        ASSERT_LE(std::abs(back.red - c.red), 1) << c << " -> " << back;
        ASSERT_LE(std::abs(back.green - c.green), 1) << c << " -> " << back;
        ASSERT_LE(std::abs(back.blue - c.blue), 1) << c << " -> " << back;
        exact += back == c;
        ++total;
      }
  // Most colours survive exactly; a conversion that drifted everywhere would fail here.
  EXPECT_GT(exact, total / 4);
}

}  // namespace
