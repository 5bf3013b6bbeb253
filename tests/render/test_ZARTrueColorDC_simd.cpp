// The vector versions of the pixel loops against the reference: same bytes for every length,
// alignment and value, and the environment switch that keeps to the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/TrueColorKernels.h"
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

// Lengths around every vector width and unroll, at every 4-byte offset inside 32 bytes.
const size_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 257};

std::vector<uint32_t> NoiseBuffer(size_t n, uint32_t seed) {
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = Noise(static_cast<uint32_t>(i) + seed);
  return v;
}

TEST(TrueColorKernels, VectorFillsMatchTheReference) {
  const render::PixelKernels& ref = render::ScalarKernels();
  for (const render::PixelKernels* k : VectorKernels())
    for (size_t n : kLengths)
      for (size_t offset = 0; offset < 8; ++offset)
        for (size_t rows : {size_t{1}, size_t{3}}) {
          // Rows of n pixels in a buffer 2 pixels wider, so rows are not contiguous; and a
          // contiguous variant, stored either way up.
          for (ptrdiff_t pitch : {static_cast<ptrdiff_t>(n + 2), static_cast<ptrdiff_t>(n),
                                  -static_cast<ptrdiff_t>(n)}) {
            const size_t total = offset + (n + 2) * (rows + 1);
            auto a = NoiseBuffer(total, 7), b = a;
            const ptrdiff_t start = static_cast<ptrdiff_t>(offset) +
                                    (pitch < 0 ? -pitch * static_cast<ptrdiff_t>(rows - 1) : 0);
            auto* pa = reinterpret_cast<unsigned char*>(a.data() + start);
            auto* pb = reinterpret_cast<unsigned char*>(b.data() + start);
            ref.fillRows(pa, pitch * 4, n, rows, 0x00ABCDEFu);
            k->fillRows(pb, pitch * 4, n, rows, 0x00ABCDEFu);
            ASSERT_EQ(a, b) << n << " at " << offset << " rows " << rows << " pitch " << pitch;
          }
        }
}

TEST(TrueColorKernels, VectorCopiesAndScalesMatchTheReference) {
  const render::PixelKernels& ref = render::ScalarKernels();
  for (const render::PixelKernels* k : VectorKernels())
    for (size_t n : kLengths)
      for (size_t offset = 0; offset < 8; ++offset) {
        const auto src = NoiseBuffer(n + 8, 11);
        auto a = NoiseBuffer(n + 8, 99), b = a;
        ref.copy(a.data() + offset, src.data() + 8 - offset, n);
        k->copy(b.data() + offset, src.data() + 8 - offset, n);
        ASSERT_EQ(a, b) << "copy " << n << " at " << offset;
        // Overlapping both ways.
        ref.copy(a.data() + 1, a.data(), n);
        k->copy(b.data() + 1, b.data(), n);
        ASSERT_EQ(a, b) << "overlapping copy " << n;
        ref.copy(a.data(), a.data() + 1, n);
        k->copy(b.data(), b.data() + 1, n);
        ASSERT_EQ(a, b) << "overlapping copy back " << n;
        for (unsigned f : {0u, 1u, 127u, 128u, 200u, 255u}) {
          ref.scale(a.data() + offset, n, f);
          k->scale(b.data() + offset, n, f);
          ASSERT_EQ(a, b) << "scale " << n << " by " << f;
        }
      }
}

TEST(TrueColorKernels, VectorLooksMatchTheReference) {
  const render::PixelKernels& ref = render::ScalarKernels();
  for (const render::PixelKernels* k : VectorKernels())
    for (size_t n : kLengths)
      for (size_t offset = 0; offset < 8; ++offset) {
        const auto src = NoiseBuffer(n + 8, 3);
        auto a = NoiseBuffer(n + 8, 5), b = a;
        ref.highlight(a.data() + offset, src.data() + 8 - offset, n);
        k->highlight(b.data() + offset, src.data() + 8 - offset, n);
        ASSERT_EQ(a, b) << "highlight " << n << " at " << offset;
        ref.disable(a.data() + offset, src.data() + 8 - offset, n);
        k->disable(b.data() + offset, src.data() + 8 - offset, n);
        ASSERT_EQ(a, b) << "disable " << n << " at " << offset;
        // In place.
        ref.disable(a.data(), a.data(), n);
        k->disable(b.data(), b.data(), n);
        ASSERT_EQ(a, b) << "disable in place " << n;
        ref.highlight(a.data(), a.data(), n);
        k->highlight(b.data(), b.data(), n);
        ASSERT_EQ(a, b) << "highlight in place " << n;
      }
}

// Every colour, with the fourth bytes of source and destination all different.
TEST(TrueColorKernels, VectorLooksMatchTheReferenceOnEveryColour) {
  const render::PixelKernels& ref = render::ScalarKernels();
  const size_t n = size_t{1} << 24;
  std::vector<uint32_t> src(n), under(n);
  for (uint32_t i = 0; i < n; ++i) {
    src[i] = i | (Noise(i) & 0xFF000000u);
    under[i] = Noise(i + 1);
  }
  std::vector<uint32_t> disabled = under, highlighted = under, out(n);
  ref.disable(disabled.data(), src.data(), n);
  ref.highlight(highlighted.data(), src.data(), n);
  for (const render::PixelKernels* k : VectorKernels()) {
    out = under;
    k->disable(out.data(), src.data(), n);
    ASSERT_TRUE(out == disabled) << "disable";
    out = under;
    k->highlight(out.data(), src.data(), n);
    ASSERT_TRUE(out == highlighted) << "highlight";
  }
}

TEST(TrueColorKernels, TheEnvironmentSwitchKeepsToTheReference) {
  const char* before = std::getenv("ZAR_NO_SIMD");
  const std::string saved = before ? before : "";
  setenv("ZAR_NO_SIMD", "1", 1);
  render::ResetSimdLevelFromEnvironment();
  EXPECT_EQ(render::ActiveSimdLevel(), render::SimdLevel::Scalar);
  EXPECT_EQ(&render::Kernels(), &render::ScalarKernels());
  unsetenv("ZAR_NO_SIMD");
  render::ResetSimdLevelFromEnvironment();
  EXPECT_EQ(render::ActiveSimdLevel(), render::SupportedSimdLevel());
  // A level the processor lacks is never chosen; each one it has is, with its own loops.
  for (render::SimdLevel level : {render::SimdLevel::Sse2, render::SimdLevel::Avx2,
                                  render::SimdLevel::Avx512}) {
    render::SetSimdLevel(level);
    EXPECT_EQ(render::ActiveSimdLevel(), std::min(level, render::SupportedSimdLevel()));
  }
  if (render::SupportedSimdLevel() == render::SimdLevel::Avx512) {
    EXPECT_NE(&render::Kernels(), render::Avx2Kernels());
    EXPECT_EQ(render::Kernels().highlight, render::Avx2Kernels()->highlight);
  }
  if (before) setenv("ZAR_NO_SIMD", saved.c_str(), 1);
  render::ResetSimdLevelFromEnvironment();
}

}  // namespace
}  // namespace zar::rendertest
