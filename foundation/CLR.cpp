// Colour arithmetic and the HLS conversions, in single precision with the constants written out,
// so that every byte comes out as the library has always computed it.
#include "foundation/CLR.h"

#include <algorithm>
#include <climits>

namespace {

// Truncation toward zero that stays defined outside the int range; not-a-number gives 0.
int TruncToInt(float v) {
  if (!(v == v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v < -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

unsigned char ClampedByte(float v) {
  return static_cast<unsigned char>(std::clamp(TruncToInt(v), 0, 255));
}

unsigned char LowByte(float v) { return static_cast<unsigned char>(TruncToInt(v) & 0xFF); }

constexpr float kOneOver510 = 0.0019607844f;
constexpr float kOneSixth = 0.16666667f;
constexpr float kOneOver60 = 0.016666668f;

// The channel value for a hue angle a (degrees, already wrapped once into range).
float HueChannel(float m1, float m2, float a) {
  if (a < 60.0f) return m1 + (m2 - m1) * a * kOneOver60;
  if (a < 180.0f) return m2;
  if (a < 240.0f) return m1 + (m2 - m1) * (240.0f - a) * kOneOver60;
  return m1;
}

float WrapAngle(float a) {
  if (a > 360.0f) return a - 360.0f;
  if (a < 0.0f) return a + 360.0f;
  return a;
}

}  // namespace

CLR CLR::SafeAdd(CLR c) const {
  return CLR(static_cast<unsigned char>(std::min(red + c.red, 255)),
             static_cast<unsigned char>(std::min(green + c.green, 255)),
             static_cast<unsigned char>(std::min(blue + c.blue, 255)));
}

CLR& CLR::operator*=(const float& factor) {
  blue = LowByte(static_cast<float>(blue) * factor);
  green = LowByte(static_cast<float>(green) * factor);
  red = LowByte(static_cast<float>(red) * factor);
  return *this;
}

void CLR::ToHLS(float& h, float& l, float& s) const {
  const int mx = std::max({red, green, blue});
  const int mn = std::min({red, green, blue});
  l = static_cast<float>(mx + mn) * kOneOver510;
  if (mx == mn) {
    s = 0.0f;
    h = 0.0f;
    return;
  }
  // max + min is neither 0 nor 510 here, since max differs from min.
  const float d = static_cast<float>(mx - mn);
  s = l > 0.5f ? d / static_cast<float>(510 - (mx + mn)) : d / static_cast<float>(mx + mn);
  const float rc = static_cast<float>(mx - red) / d;
  const float gc = static_cast<float>(mx - green) / d;
  const float bc = static_cast<float>(mx - blue) / d;
  // Each test overrides the one before, so ties go to the later channel.
  if (red == mx) h = (bc + 6.0f - gc) * kOneSixth;
  if (green == mx) h = (rc + 2.0f - bc) * kOneSixth;
  if (blue == mx) h = (gc + 4.0f - rc) * kOneSixth;
  if (h > 1.0f) h -= 1.0f;
}

void CLR::FromHLS(float h, float l, float s) {
  if (s == 0.0f) {
    blue = green = red = ClampedByte(l * 255.0f);
    return;
  }
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  const float hue = h * 360.0f;
  red = ClampedByte(HueChannel(m1, m2, WrapAngle(hue + 120.0f)) * 255.0f);
  green = ClampedByte(HueChannel(m1, m2, WrapAngle(hue)) * 255.0f);
  blue = ClampedByte(HueChannel(m1, m2, WrapAngle(hue - 120.0f)) * 255.0f);
}
