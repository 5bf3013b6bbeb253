// Rotation of a picture in place about its centre.
#include <cmath>
#include <cstring>
#include <new>

#include "render/ZARPicture.h"

namespace {

// trunc(v) when it lands in 0 .. size - 1, else -1. Truncation toward zero takes values just
// below 0 to 0, as the rotation always has; not-a-number and huge values land nowhere. A value
// within 1/1024 of a whole number counts as that number: pi in single precision would otherwise
// put right-angle turns a hair off the grid, and truncation would move whole rows by one.
int Landing(float v, int size) {
  const float whole = std::nearbyint(v);
  if (std::fabs(v - whole) < 1.0f / 1024) v = whole;
  if (!(v > -1.0f) || !(v < static_cast<float>(size))) return -1;
  const int i = static_cast<int>(v);
  return i < size ? i : -1;
}

}  // namespace

void ZARPicture::Rotate(float degrees) {
  const size_t size = static_cast<size_t>(m_height) * static_cast<size_t>(m_bytesPerLine);
  std::unique_ptr<unsigned char[]> rotated(new (std::nothrow) unsigned char[size]);
  if (!rotated) return;
  std::memset(rotated.get(), 0xFF, size);
  const float theta = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(-theta), s = std::sin(-theta);
  const int cx = m_width / 2, cy = m_height / 2;
  const bool mask = (m_flags & PictureMask) != 0;
  const unsigned char* from = m_bits.get();
  for (int r = 0; r < m_height; ++r) {
    // x a column, r a stored row (bottom row first), in the new picture; (x', r') in the old.
    unsigned char* to = rotated.get() + static_cast<size_t>(r) * m_bytesPerLine;
    const float dr = static_cast<float>(r - cy);
    for (int x = 0; x < m_width; ++x) {
      const float dx = static_cast<float>(x - cx);
      const int sx = Landing(c * dx - s * dr + static_cast<float>(cx), m_width);
      const int sr = Landing(static_cast<float>(cy) + s * dx + c * dr, m_height);
      if (sx < 0 || sr < 0) continue;
      const unsigned char* p = from + static_cast<size_t>(sr) * m_bytesPerLine;
      if (mask) {
        // A mask byte moves as it is; the 0xFF left elsewhere means "untouched".
        to[x] = p[sx];
        continue;
      }
      p += 4 * static_cast<size_t>(sx);
      const unsigned a = p[3];
      for (int i = 0; i < 3; ++i)
        to[4 * x + i] = static_cast<unsigned char>(p[i] * (255 - a) / (a + 255));
      to[4 * x + 3] = static_cast<unsigned char>(a);
    }
  }
  m_bits = std::move(rotated);
}
