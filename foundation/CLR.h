// CLR: the three-byte colour of the drawing surface and of every colour attribute, blue first
// like a surface pixel. A plain value; it also converts to and from hue, lightness and saturation.
#pragma once

class CLR {
 public:
  unsigned char blue;
  unsigned char green;
  unsigned char red;

  // Leaves the channels unset.
  CLR() = default;
  // Note the argument order: red, green, blue.
  CLR(unsigned char r, unsigned char g, unsigned char b) : blue(b), green(g), red(r) {}

  bool operator==(const CLR& c) const { return blue == c.blue && green == c.green && red == c.red; }
  bool operator!=(const CLR& c) const { return !(*this == c); }

  // Per channel, modulo 256.
  CLR& operator+=(const CLR& c) {
    blue = static_cast<unsigned char>(blue + c.blue);
    green = static_cast<unsigned char>(green + c.green);
    red = static_cast<unsigned char>(red + c.red);
    return *this;
  }
  CLR& operator-=(const CLR& c) {
    blue = static_cast<unsigned char>(blue - c.blue);
    green = static_cast<unsigned char>(green - c.green);
    red = static_cast<unsigned char>(red - c.red);
    return *this;
  }
  CLR operator+(const CLR& c) const { return CLR(*this) += c; }
  CLR operator-(const CLR& c) const { return CLR(*this) -= c; }

  // The per-channel sum, clamped to 255; this colour is not changed.
  [[nodiscard]] CLR SafeAdd(CLR c) const;

  // Each channel becomes trunc(channel * factor) (single precision), of which the low eight bits
  // are kept. Factors from 0 to 1 are the intended range; a factor that is not a number leaves 0.
  CLR& operator*=(const float& factor);

  // Hue, lightness and saturation, each in 0..1, in single precision. Pure red has hue 1.
  void ToHLS(float& h, float& l, float& s) const;
  // From hue, lightness and saturation in 0..1; each channel is trunc(v * 255), kept in 0..255
  // for inputs outside that range.
  void FromHLS(float h, float l, float s);
};

static_assert(sizeof(CLR) == 3, "a CLR is three bytes: blue, green, red");
