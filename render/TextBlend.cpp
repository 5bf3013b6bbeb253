// The text blend's weights, its reference loop, and the choice of the loop in use.
#include "render/TextBlend.h"

#include <cstring>

#include "render/TextOutput.h"

namespace zar::render {

unsigned TextWeight(int coverage, int flags, float intensity) {
  int t = (flags & kTextInverted) ? 255 - coverage : coverage;
  if (intensity != 0) {
    const float v = static_cast<float>(t) * intensity;
    t = (v > -2147483648.0f && v < 2147483648.0f) ? (static_cast<int>(v) & 0xFF) : 0;
  }
  return static_cast<unsigned>(t);
}

const TextBlend& TextBlendFor(int flags, float intensity, const CLR& colour) {
  struct Cached {
    int flags = -1;
    float intensity = 0;
    TextBlend blend;
  };
  thread_local Cached cached;
  flags &= kTextInverted | kTextModulate;
  if (cached.flags != flags || std::memcmp(&cached.intensity, &intensity, sizeof intensity) != 0) {
    cached.flags = flags;
    cached.intensity = intensity;
    cached.blend.identity = true;
    for (int c = 0; c < 256; ++c) {
      cached.blend.weight[c] = static_cast<uint8_t>(TextWeight(c, flags, intensity));
      cached.blend.identity &= cached.blend.weight[c] == c;
    }
  }
  cached.blend.modulate = (flags & kTextModulate) != 0;
  cached.blend.blue = colour.blue;
  cached.blend.green = colour.green;
  cached.blend.red = colour.red;
  return cached.blend;
}

namespace {

inline unsigned Plain(unsigned s, unsigned c, unsigned t) { return (s * (255 - t) + c * t) >> 8; }
inline unsigned Modulated(unsigned s, unsigned c, unsigned t) {
  return ((t * c * s) >> 16) + ((s * (255 - t)) >> 8);
}

}  // namespace

void BlendTextRowScalar(uint32_t* pixels, const uint8_t* coverage, size_t n,
                        const TextBlend& blend) {
  auto* px = reinterpret_cast<uint8_t*>(pixels);
  const unsigned cb = blend.blue, cg = blend.green, cr = blend.red;
  for (size_t i = 0; i < n; ++i, px += 4) {
    const unsigned t = blend.weight[coverage[i]];
    if (t == 0) continue;
    if (t == 255) {
      if (blend.modulate) {
        px[0] = static_cast<uint8_t>((cb * px[0]) >> 8);
        px[1] = static_cast<uint8_t>((cg * px[1]) >> 8);
        px[2] = static_cast<uint8_t>((cr * px[2]) >> 8);
      } else {
        px[0] = static_cast<uint8_t>(cb);
        px[1] = static_cast<uint8_t>(cg);
        px[2] = static_cast<uint8_t>(cr);
      }
    } else if (blend.modulate) {
      px[0] = static_cast<uint8_t>(Modulated(px[0], cb, t));
      px[1] = static_cast<uint8_t>(Modulated(px[1], cg, t));
      px[2] = static_cast<uint8_t>(Modulated(px[2], cr, t));
    } else {
      px[0] = static_cast<uint8_t>(Plain(px[0], cb, t));
      px[1] = static_cast<uint8_t>(Plain(px[1], cg, t));
      px[2] = static_cast<uint8_t>(Plain(px[2], cr, t));
    }
  }
}

void BlendTextGlyphScalar(uint8_t* pixels, ptrdiff_t step, const uint8_t* coverage,
                          ptrdiff_t coverageStride, size_t n, size_t rows, const TextBlend& blend) {
  for (size_t r = 0; r < rows; ++r, pixels += step, coverage += coverageStride)
    BlendTextRowScalar(reinterpret_cast<uint32_t*>(pixels), coverage, n, blend);
}

TextBlendGlyph TextBlendGlyphOf(SimdLevel level) {
  if (level == SimdLevel::Scalar) return &BlendTextGlyphScalar;
  return Sse2TextBlendGlyph();
}

TextBlendGlyph ActiveTextBlendGlyph() {
  if (ActiveSimdLevel() >= SimdLevel::Sse2)
    if (TextBlendGlyph glyph = Sse2TextBlendGlyph()) return glyph;
  return &BlendTextGlyphScalar;
}

}  // namespace zar::render
