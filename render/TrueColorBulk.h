// The string-instruction stores the vector kernels use for writes larger than the core's own
// cache: `rep stos`/`rep movs` write whole lines without reading them first, where ordinary
// stores would fetch every line before overwriting it (about half the bandwidth of a large fill),
// and unlike streaming stores they leave a surface that still fits the shared cache in it.
// x86-64 only; included by the vector kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zar::render {

// From this many bytes written by one operation on, the bulk stores pay: below it the surface
// lives in the core's cache, where vector stores are faster.
constexpr size_t kBulkBytes = size_t{1} << 20;

inline void BulkFill(uint32_t* d, size_t n, uint32_t value) {
  asm volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(value) : "memory");
}

// Non-overlapping.
inline void BulkCopy(uint32_t* d, const uint32_t* s, size_t n) {
  size_t bytes = n * 4;
  asm volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(bytes) : : "memory");
}

// `rows` copies of the `width` pixels at `row` written as one block from `low` on, as the bulk
// stores like them: a few rows at a time from a cached run of copies, since every string store
// costs a start-up of its own.
inline void BulkRepeat(uint32_t* low, const uint32_t* row, size_t width, size_t rows) {
  // A run that stays in the core's second-level cache: longer strings start up less often.
  constexpr size_t kRunBytes = 128 << 10;
  const size_t per = width * 4 >= kRunBytes ? 1 : kRunBytes / (width * 4);
  thread_local std::vector<uint32_t> run;
  if (run.size() < per * width) run.resize(per * width);
  for (size_t k = 0; k < per; ++k) std::memcpy(run.data() + k * width, row, width * 4);
  for (size_t r = 0; r < rows; r += per) {
    const size_t take = rows - r < per ? rows - r : per;
    BulkCopy(low + r * width, run.data(), take * width);
  }
}

// `rows` rows of `width` pixels (placed as for PixelKernels::fillRows) filled by
// span(d, n, value); contiguous rows go as one span, in memory order.
template <typename Span>
inline void FillRowsBySpans(Span span, unsigned char* first, ptrdiff_t stride, size_t width,
                            size_t rows, uint32_t value) {
  if (rows == 0 || width == 0) return;
  const auto rowBytes = static_cast<ptrdiff_t>(width * 4);
  if (stride == rowBytes || stride == -rowBytes) {
    unsigned char* low = stride > 0 ? first : first + static_cast<ptrdiff_t>(rows - 1) * stride;
    span(reinterpret_cast<uint32_t*>(low), width * rows, value);
    return;
  }
  for (size_t r = 0; r < rows; ++r)
    span(reinterpret_cast<uint32_t*>(first + static_cast<ptrdiff_t>(r) * stride), width, value);
}

// `rows` copies of the `width` pixels at `row` written as one block from `low` on by string
// copies of what is already written, twice as many rows at each step: a handful of copies, each
// reading what the one before it left in the cache.
inline void DoublingRepeat(uint32_t* low, const uint32_t* row, size_t width, size_t rows) {
  std::memcpy(low, row, width * 4);
  for (size_t have = 1; have < rows;) {
    const size_t take = rows - have < have ? rows - have : have;
    BulkCopy(low + have * width, low, take * width);
    have += take;
  }
}

}  // namespace zar::render
