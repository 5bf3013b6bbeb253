// The reference pixel loops, and the choice of the version in use.
#include "render/TrueColorKernels.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "render/TrueColorSurface.h"
#include "render/TrueColorTables.h"

namespace zar::render {
namespace {

void FillRowsScalar(unsigned char* first, ptrdiff_t stride, size_t width, size_t rows,
                    uint32_t value) {
  for (size_t r = 0; r < rows; ++r) {
    auto* p = reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride);
    for (size_t i = 0; i < width; ++i) p[i] = value;
  }
}

void CopyScalar(uint32_t* dst, const uint32_t* src, size_t n) {
  if (dst <= src || dst >= src + n) {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
  } else {
    for (size_t i = n; i-- > 0;) dst[i] = src[i];
  }
}

void ScaleScalar(uint32_t* p, size_t n, unsigned f) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = p[i];
    const uint32_t b = ((v & 0xFF) * f) >> 8;
    const uint32_t g = (((v >> 8) & 0xFF) * f) >> 8;
    const uint32_t r = (((v >> 16) & 0xFF) * f) >> 8;
    p[i] = (v & ~kColourMask) | b | (g << 8) | (r << 16);
  }
}

void HighlightScalar(uint32_t* dst, const uint32_t* src, size_t n) {
  const unsigned char* h = HighlightTable();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = src[i];
    dst[i] = (dst[i] & ~kColourMask) | h[v & 0xFF] |
             (static_cast<uint32_t>(h[(v >> 8) & 0xFF]) << 8) |
             (static_cast<uint32_t>(h[(v >> 16) & 0xFF]) << 16);
  }
}

void DisableScalar(uint32_t* dst, const uint32_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = (dst[i] & ~kColourMask) | DisabledPixel(src[i]);
}

void CopyRowsScalar(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src,
                    ptrdiff_t srcStride, size_t width, size_t rows) {
  for (size_t r = 0; r < rows; ++r)
    CopyScalar(reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(r) * dstStride),
               reinterpret_cast<const uint32_t*>(src + static_cast<ptrdiff_t>(r) * srcStride),
               width);
}

void GradationScalar(uint32_t* out, size_t n, long long x0, const GradationRow& g) {
  for (size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(x0 + static_cast<long long>(i)) - g.left;
    const double t = (g.span != 0 ? g.scale * dx / g.span : 0.0) + g.ty;
    const double u = 1 - t;
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c)
      pixel |= static_cast<uint32_t>(ByteFromDouble(g.from[c] * u + g.to[c] * t)) << (8 * c);
    out[i] = pixel;
  }
}

void DiagonalTermsScalar(double* shift, double* ty, size_t n, long long y0, long long top,
                         double width, double height) {
  for (size_t i = 0; i < n; ++i) {
    const double dy = static_cast<double>(y0 + static_cast<long long>(i) - top);
    shift[i] = height != 0 ? dy * width / height : 0.0;
    ty[i] = height != 0 ? 0.5 * dy / height : 0.0;
  }
}

void ColumnTermsScalar(double* tx, size_t n, long long x0, const GradationRow& g) {
  for (size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(x0 + static_cast<long long>(i)) - g.left;
    tx[i] = g.span != 0 ? g.scale * dx / g.span : 0.0;
  }
}

void GradationAtScalar(uint32_t* out, size_t n, const double* tx, const double* ty,
                       const GradationRow& g) {
  for (size_t i = 0; i < n; ++i) {
    const double t = tx[i] + (ty ? ty[i] : g.ty);
    const double u = 1 - t;
    uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c)
      pixel |= static_cast<uint32_t>(ByteFromDouble(g.from[c] * u + g.to[c] * t)) << (8 * c);
    out[i] = pixel;
  }
}

void RepeatRowScalar(unsigned char* first, ptrdiff_t stride, const uint32_t* row, size_t width,
                     size_t rows) {
  for (size_t r = 0; r < rows; ++r) {
    auto* p = reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride);
    for (size_t i = 0; i < width; ++i) p[i] = row[i];
  }
}

void PutRowScalar(uint32_t* dst, const uint32_t* src, size_t n, bool) {
  for (size_t i = 0; i < n; ++i) dst[i] = src[i];
}

void PutWindowsScalar(unsigned char* first, ptrdiff_t stride, const uint32_t* line,
                      const size_t* at, size_t width, size_t rows, bool bulk) {
  for (size_t r = 0; r < rows; ++r)
    PutRowScalar(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride),
                 line + at[r], width, bulk);
}

const PixelKernels kScalar{FillRowsScalar,  CopyScalar,      ScaleScalar,
                           HighlightScalar, DisableScalar,   CopyRowsScalar,
                           GradationScalar, RepeatRowScalar, PutRowScalar,
                           DiagonalTermsScalar, ColumnTermsScalar, GradationAtScalar,
                           PutWindowsScalar};

const PixelKernels& KernelsOf(SimdLevel level) {
  if (level == SimdLevel::Avx512 && Avx512Kernels()) return *Avx512Kernels();
  if (level >= SimdLevel::Avx2 && Avx2Kernels()) return *Avx2Kernels();
  if (level >= SimdLevel::Sse2 && Sse2Kernels()) return *Sse2Kernels();
  return kScalar;
}

SimdLevel LevelFromEnvironment() {
  const char* off = std::getenv("ZAR_NO_SIMD");
  if (off && std::strcmp(off, "1") == 0) return SimdLevel::Scalar;
  return SupportedSimdLevel();
}

std::atomic<const PixelKernels*>& Active() {
  static std::atomic<const PixelKernels*> active{&KernelsOf(LevelFromEnvironment())};
  return active;
}

}  // namespace

const PixelKernels& ScalarKernels() { return kScalar; }

SimdLevel SupportedSimdLevel() {
#if defined(__x86_64__) || defined(__i386__)
  // Safe to ask before any constructor has run (the first drawing may come from one).
  __builtin_cpu_init();
  const bool avx2 = Avx2Kernels() && __builtin_cpu_supports("avx2");
  if (avx2 && Avx512Kernels() && __builtin_cpu_supports("avx512f")) return SimdLevel::Avx512;
  if (avx2) return SimdLevel::Avx2;
  if (Sse2Kernels() && __builtin_cpu_supports("sse2")) return SimdLevel::Sse2;
#endif
  return SimdLevel::Scalar;
}

const PixelKernels& Kernels() { return *Active().load(std::memory_order_relaxed); }

SimdLevel ActiveSimdLevel() {
  const PixelKernels* k = Active().load(std::memory_order_relaxed);
  if (k == Avx512Kernels()) return SimdLevel::Avx512;
  if (k == Avx2Kernels()) return SimdLevel::Avx2;
  if (k == Sse2Kernels()) return SimdLevel::Sse2;
  return SimdLevel::Scalar;
}

void SetSimdLevel(SimdLevel level) {
  const SimdLevel supported = SupportedSimdLevel();
  Active().store(&KernelsOf(level < supported ? level : supported), std::memory_order_relaxed);
}

void ResetSimdLevelFromEnvironment() {
  Active().store(&KernelsOf(LevelFromEnvironment()), std::memory_order_relaxed);
}

}  // namespace zar::render
