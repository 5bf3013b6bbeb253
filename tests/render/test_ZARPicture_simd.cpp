// The vector versions of the picture loops give the bytes of the reference loops, loop by loop
// and through every picture operation, at every level this processor runs.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "render/PictureDraw.h"
#include "render/PictureKernels.h"
#include "tests/render/PictureTestSupport.h"

namespace zar::picturetest {
namespace {

using rendertest::AvailableLevels;
using rendertest::LevelName;
using rendertest::LevelScope;

// Pixels whose fourth bytes hit every case the rules treat apart, and in runs, so that whole
// vectors of one case (all clear, all opaque) occur too.
std::vector<uint32_t> Pixels(size_t n, uint32_t seed) {
  static const uint32_t kFourth[] = {0, 255, 1, 254, 128};
  std::vector<uint32_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = Noise(static_cast<uint32_t>(i) * 7 + seed);
    const uint32_t run = Noise(static_cast<uint32_t>(i / 9) + seed * 31) % 8;
    const uint32_t fourth = run < 5 ? kFourth[run] : (r >> 24);
    v[i] = (r & 0x00FFFFFFu) | fourth << 24;
  }
  return v;
}

std::vector<uint8_t> MaskBytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> m(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t run = Noise(static_cast<uint32_t>(i / 10) + seed) % 4;
    m[i] = run == 0 ? 0 : run == 1 ? 255 : static_cast<uint8_t>(Noise(static_cast<uint32_t>(i) + seed));
  }
  return m;
}

TEST(PictureKernelLevels, EveryLoopGivesTheReferenceBytes) {
  const render::PictureKernels& ref = render::ScalarPictureKernels();
  const unsigned opacities[] = {0, 1, 127, 128, 254, 255};
  for (render::SimdLevel level : AvailableLevels()) {
    const render::PictureKernels* k = render::PictureKernelsOf(level);
    ASSERT_NE(k, nullptr) << LevelName(level);
    for (size_t n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1001}) {
      const std::vector<uint32_t> src = Pixels(n, 11), dst = Pixels(n, 5);
      const std::vector<uint8_t> mask = MaskBytes(n, 3);
      const auto check = [&](const char* loop, unsigned o,
                             const std::function<void(const render::PictureKernels&, uint32_t*)>& run) {
        std::vector<uint32_t> want = dst, got = dst;
        run(ref, want.data());
        run(*k, got.data());
        ASSERT_EQ(got, want) << loop << " at " << LevelName(level) << ", n = " << n << ", o = " << o;
      };
      for (uint32_t whole : {0xFFFFFFFFu, 0x00FFFFFFu})
        check("transparent", whole, [&](auto& kk, uint32_t* d) { kk.transparent(d, src.data(), n, whole); });
      check("additive", 0, [&](auto& kk, uint32_t* d) { kk.additive(d, src.data(), n); });
      check("mask", 0, [&](auto& kk, uint32_t* d) { kk.mask(d, mask.data(), n, 0x00FF8040u); });
      for (unsigned o : opacities) {
        check("opacity", o, [&](auto& kk, uint32_t* d) { kk.opacity(d, src.data(), n, o); });
        check("transparentOpacity", o,
              [&](auto& kk, uint32_t* d) { kk.transparentOpacity(d, src.data(), n, o); });
        check("additiveOpacity", o,
              [&](auto& kk, uint32_t* d) { kk.additiveOpacity(d, src.data(), n, o); });
      }
    }
  }
}

// A page of memory between two pages that may not be touched: a row placed against either end
// makes any read or write past that end fault.
class FencedPage {
 public:
  FencedPage() : size_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void* p = mmap(nullptr, size_ * 3, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    if (base_ && mprotect(base_ + size_, size_, PROT_READ | PROT_WRITE) != 0) {
      munmap(base_, size_ * 3);
      base_ = nullptr;
    }
  }
  ~FencedPage() {
    if (base_) munmap(base_, size_ * 3);
  }
  FencedPage(const FencedPage&) = delete;
  FencedPage& operator=(const FencedPage&) = delete;
  bool ok() const { return base_ != nullptr; }
  // Room for `bytes` at the start of the page, or ending at its end.
  template <typename T>
  T* Place(const std::vector<T>& values, bool atEnd) {
    const size_t bytes = values.size() * sizeof(T);
    unsigned char* at = base_ + size_ + (atEnd ? size_ - bytes : 0);
    std::memcpy(at, values.data(), bytes);
    return reinterpret_cast<T*>(at);
  }

 private:
  size_t size_;
  unsigned char* base_ = nullptr;
};

// The fills a short row is made of, so that every group and every tail meets each case whole
// (all clear, all opaque, all in between) as well as mixed.
std::vector<uint32_t> ShortRow(size_t n, int kind, uint32_t seed) {
  std::vector<uint32_t> v = Pixels(n, seed);
  static const uint32_t kFourth[] = {0, 255, 128};
  if (kind > 0)
    for (size_t i = 0; i < n; ++i) v[i] = (v[i] & 0x00FFFFFFu) | kFourth[kind - 1] << 24;
  return v;
}
std::vector<uint8_t> ShortMask(size_t n, int kind, uint32_t seed) {
  std::vector<uint8_t> m = MaskBytes(n, seed);
  static const uint8_t kValue[] = {0, 255, 77};
  if (kind > 0) std::fill(m.begin(), m.end(), kValue[kind - 1]);
  return m;
}

// Rows of 1 to 21 pixels (narrow pictures are mostly tail) against the ends of mapped memory:
// each loop at each level gives the reference bytes and touches nothing past either end.
TEST(PictureKernelLevels, ShortRowsAgainstUnmappedMemoryGiveTheReferenceBytes) {
  const render::PictureKernels& ref = render::ScalarPictureKernels();
  FencedPage srcPage, dstPage, maskPage;
  ASSERT_TRUE(srcPage.ok() && dstPage.ok() && maskPage.ok());
  for (render::SimdLevel level : AvailableLevels()) {
    const render::PictureKernels* k = render::PictureKernelsOf(level);
    ASSERT_NE(k, nullptr) << LevelName(level);
    for (size_t n = 1; n <= 21; ++n)
      for (int kind = 0; kind < 4; ++kind)
        for (bool atEnd : {true, false}) {
          const std::vector<uint32_t> src = ShortRow(n, kind, static_cast<uint32_t>(n * 13 + kind));
          const std::vector<uint32_t> dst = Pixels(n, static_cast<uint32_t>(n + 40));
          const std::vector<uint8_t> mask = ShortMask(n, kind, static_cast<uint32_t>(n));
          const uint32_t* s = srcPage.Place(src, atEnd);
          const uint8_t* m = maskPage.Place(mask, atEnd);
          const auto check = [&](const char* loop, unsigned o,
                                 const std::function<void(const render::PictureKernels&, uint32_t*,
                                                          const uint32_t*, const uint8_t*)>& run) {
            std::vector<uint32_t> want = dst;
            run(ref, want.data(), src.data(), mask.data());
            uint32_t* d = dstPage.Place(dst, atEnd);
            run(*k, d, s, m);
            const std::vector<uint32_t> got(d, d + n);
            ASSERT_EQ(got, want) << loop << " at " << LevelName(level) << ", n = " << n
                                 << ", kind " << kind << (atEnd ? ", at the end" : ", at the start")
                                 << ", o = " << o;
          };
          for (uint32_t whole : {0xFFFFFFFFu, 0x00FFFFFFu})
            check("transparent", whole, [&](auto& kk, uint32_t* d, auto* ss, auto*) {
              kk.transparent(d, ss, n, whole);
            });
          check("additive", 0, [&](auto& kk, uint32_t* d, auto* ss, auto*) { kk.additive(d, ss, n); });
          check("mask", 0, [&](auto& kk, uint32_t* d, auto*, auto* mm) { kk.mask(d, mm, n, 0x0012A0FFu); });
          for (unsigned o : {0u, 1u, 128u, 255u}) {
            check("opacity", o, [&](auto& kk, uint32_t* d, auto* ss, auto*) { kk.opacity(d, ss, n, o); });
            check("transparentOpacity", o, [&](auto& kk, uint32_t* d, auto* ss, auto*) {
              kk.transparentOpacity(d, ss, n, o);
            });
            check("additiveOpacity", o, [&](auto& kk, uint32_t* d, auto* ss, auto*) {
              kk.additiveOpacity(d, ss, n, o);
            });
          }
        }
  }
}

// Every operation, every kind of picture and look, at each level against the reference level.
TEST(PictureKernelLevels, EveryOperationGivesTheReferencePixels) {
  using Type = ZARTrueColorDC::ECopyPictureType;
  using Draw = std::function<void(ZARTrueColorDC&, const ZARPicture*, const ZARRect*, Type)>;
  const std::pair<const char*, Draw> ops[] = {
      {"copy", [](auto& dc, auto* p, auto* r, Type t) { render::CopyPicture(dc, p, r, t); }},
      {"alpha", [](auto& dc, auto* p, auto* r, Type t) { render::CopyPictureAlpha(dc, p, r, 0.63f, t); }},
      {"horizontal", [](auto& dc, auto* p, auto* r, Type t) { render::ExtrudePictureHorizontally(dc, p, r, t); }},
      {"horizontal alpha", [](auto& dc, auto* p, auto* r, Type t) { render::ExtrudePictureHorizontallyAlpha(dc, p, r, 0.2f, t); }},
      {"vertical", [](auto& dc, auto* p, auto* r, Type t) { render::ExtrudePictureVertically(dc, p, r, t); }},
      {"vertical alpha", [](auto& dc, auto* p, auto* r, Type t) { render::ExtrudePictureVerticallyAlpha(dc, p, r, 0.9f, t); }},
      {"mask", [](auto& dc, auto* p, auto* r, Type) { render::CopyAlphaOnlyColors(dc, p, r, CLR(200, 10, 90)); }},
  };
  const ZARRect r(-3, 2, 60, 40);
  for (int flags : {0, 1, 2, 3, 4}) {
    ZARPicture picture(flags, 45, 29);
    for (int i = 0; i < picture.GetHeight() * picture.GetLargeurLigne(); i += 4) {
      const std::vector<uint32_t> one = Pixels(1, static_cast<uint32_t>(i));
      std::memcpy(picture.GetBits() + i, one.data(), 4);
    }
    for (const auto& [name, draw] : ops)
      for (Type type : {ZARTrueColorDC::CopyNormal, ZARTrueColorDC::CopyHighlighted,
                        ZARTrueColorDC::CopyDisabled}) {
        const std::vector<uint32_t> start = Pixels(50 * 37, 99);
        std::vector<uint32_t> reference;
        for (render::SimdLevel level : AvailableLevels()) {
          LevelScope scope(level);
          std::vector<uint32_t> bytes = start;
          ZARTrueColorDC dc(reinterpret_cast<unsigned char*>(bytes.data()), 50, 37);
          draw(dc, &picture, &r, type);
          if (reference.empty())
            reference = bytes;
          else
            ASSERT_EQ(bytes, reference) << name << ", flags " << flags << ", look " << type << " at "
                                        << LevelName(level);
        }
      }
  }
}

}  // namespace
}  // namespace zar::picturetest
