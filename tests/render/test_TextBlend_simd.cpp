// The glyph blend at every vector level against the reference: glyphs whose groups of four are
// blank, full or mixed, in every width around the group size, over surfaces with all fourth
// bytes, in every look a call can ask for.
#include <gtest/gtest.h>

#include <vector>

#include "render/TextBlend.h"
#include "tests/render/TrueColorTestSupport.h"

namespace zar::rendertest {
namespace {

// Coverage in runs: blank, full and noise, so that whole groups of each kind occur, and groups
// that mix them.
std::vector<uint8_t> Coverage(size_t n, uint32_t seed) {
  std::vector<uint8_t> c(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t run = Noise(static_cast<uint32_t>(i / 5) + seed) % 4;
    c[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint8_t>(Noise(static_cast<uint32_t>(i) * 3 + seed));
  }
  return c;
}

TEST(TextBlendLevels, EveryGlyphGivesTheReferenceBytes) {
  struct Look {
    int flags;
    float intensity;
  };
  const Look looks[] = {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {0, 0.5f}, {8, 0.75f}, {4, 1.5f}};
  const CLR colours[] = {CLR(40, 44, 60), CLR(255, 255, 255), CLR(0, 0, 0), CLR(200, 17, 99)};
  for (render::SimdLevel level : AvailableLevels()) {
    const render::TextBlendGlyph glyph = render::TextBlendGlyphOf(level);
    ASSERT_NE(glyph, nullptr) << LevelName(level);
    for (const Look& look : looks)
      for (const CLR& colour : colours) {
        const render::TextBlend blend = render::TextBlendFor(look.flags, look.intensity, colour);
        for (size_t n = 1; n <= 21; ++n)
          for (size_t rows : {size_t{1}, size_t{4}}) {
            const size_t coverageStride = n + 3, pitch = n + 5;  // pixels per surface row
            const auto coverage = Coverage(coverageStride * rows, static_cast<uint32_t>(n * 7 + rows));
            std::vector<uint32_t> want(pitch * rows + 1);
            for (size_t i = 0; i < want.size(); ++i) want[i] = Noise(static_cast<uint32_t>(i) + 17);
            std::vector<uint32_t> got = want;
            render::BlendTextGlyphScalar(reinterpret_cast<uint8_t*>(want.data() + 1),
                                         static_cast<ptrdiff_t>(pitch * 4), coverage.data(),
                                         static_cast<ptrdiff_t>(coverageStride), n, rows, blend);
            glyph(reinterpret_cast<uint8_t*>(got.data() + 1), static_cast<ptrdiff_t>(pitch * 4),
                  coverage.data(), static_cast<ptrdiff_t>(coverageStride), n, rows, blend);
            ASSERT_EQ(got, want) << LevelName(level) << ", flags " << look.flags << ", intensity "
                                 << look.intensity << ", width " << n << ", rows " << rows;
          }
      }
  }
}

}  // namespace
}  // namespace zar::rendertest
