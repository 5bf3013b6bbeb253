// Shared pieces of the drawing-surface tests: surfaces over guarded buffers (so that a write
// outside the pixels shows, in every build), pixel access in screen order, conversion to screen
// images for golden comparisons, and the list of vector levels to compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/headless/testkit/Png.h"
#include "render/TrueColorKernels.h"
#include "render/ZARTrueColorDC.h"

namespace zar::rendertest {

inline uint32_t Word(const CLR& c) {
  return static_cast<uint32_t>(c.blue) | (static_cast<uint32_t>(c.green) << 8) |
         (static_cast<uint32_t>(c.red) << 16);
}

// A surface over a buffer with a guard band on each side. The guards are checked by Intact().
class GuardedSurface {
 public:
  static constexpr size_t kGuard = 4096;
  static constexpr unsigned char kGuardByte = 0xA5;

  GuardedSurface(int width, int height, uint32_t fill = 0)
      : bytes_(kGuard * 2 + static_cast<size_t>(width) * height * 4, kGuardByte) {
    auto* p = reinterpret_cast<uint32_t*>(bytes_.data() + kGuard);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) p[i] = fill;
    dc_ = std::make_unique<ZARTrueColorDC>(bytes_.data() + kGuard, width, height);
  }
  ZARTrueColorDC& dc() { return *dc_; }
  ZARTrueColorDC* operator->() { return dc_.get(); }

  bool Intact() const {
    const size_t end = bytes_.size() - kGuard;
    for (size_t i = 0; i < kGuard; ++i)
      if (bytes_[i] != kGuardByte || bytes_[end + i] != kGuardByte) return false;
    return true;
  }
  // Every pixel word, bottom row first as stored.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out((bytes_.size() - 2 * kGuard) / 4);
    std::memcpy(out.data(), bytes_.data() + kGuard, out.size() * 4);
    return out;
  }

 private:
  std::vector<unsigned char> bytes_;
  std::unique_ptr<ZARTrueColorDC> dc_;
};

// The pixel word at (x, y), row 0 at the top.
inline uint32_t At(const ZARTrueColorDC& dc, int x, int y) {
  uint32_t v;
  std::memcpy(&v, dc.GetDisplayBytes(x, y), 4);
  return v;
}
inline void Put(ZARTrueColorDC& dc, int x, int y, uint32_t v) {
  std::memcpy(dc.GetDisplayBytes(x, y), &v, 4);
}
inline void FillWords(ZARTrueColorDC& dc, uint32_t v) {
  for (int y = 0; y < dc.GetHeight(); ++y)
    for (int x = 0; x < dc.GetWidth(); ++x) Put(dc, x, y, v);
}

// A deterministic pattern of every kind of byte, the fourth included.
inline uint32_t Noise(uint32_t i) {
  uint32_t v = i * 2654435761u + 0x9E3779B9u;
  v ^= v >> 15;
  v *= 2246822519u;
  v ^= v >> 13;
  return v;
}

// The surface as a screen image, top row first.
inline core::Image ToImage(const ZARTrueColorDC& dc) {
  core::Image img;
  img.width = dc.GetWidth();
  img.height = dc.GetHeight();
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      img.pixels[static_cast<size_t>(y) * img.width + x] = At(dc, x, y) & 0x00FFFFFFu;
  return img;
}

// Compares with tests/golden/NAME.png (ZAR_UPDATE_GOLDEN=1 writes it instead).
inline std::string Golden(const ZARTrueColorDC& dc, const std::string& name) {
  return test::CompareWithGolden(ToImage(dc), ZAR_TEST_GOLDEN_DIR, ZAR_TEST_OUTPUT_DIR, name);
}

// Every level this processor can run, the reference first.
inline std::vector<render::SimdLevel> AvailableLevels() {
  std::vector<render::SimdLevel> levels{render::SimdLevel::Scalar};
  for (auto l : {render::SimdLevel::Sse2, render::SimdLevel::Avx2, render::SimdLevel::Avx512})
    if (l <= render::SupportedSimdLevel()) levels.push_back(l);
  return levels;
}

inline const char* LevelName(render::SimdLevel l) {
  switch (l) {
    case render::SimdLevel::Scalar: return "scalar";
    case render::SimdLevel::Sse2: return "sse2";
    case render::SimdLevel::Avx2: return "avx2";
    case render::SimdLevel::Avx512: return "avx512";
  }
  return "?";
}

// Runs the test body at one level and restores the environment's choice afterwards.
class LevelScope {
 public:
  explicit LevelScope(render::SimdLevel level) { render::SetSimdLevel(level); }
  ~LevelScope() { render::ResetSimdLevelFromEnvironment(); }
  LevelScope(const LevelScope&) = delete;
  LevelScope& operator=(const LevelScope&) = delete;
};

}  // namespace zar::rendertest
