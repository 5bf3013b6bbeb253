// Blending one picture's bytes into another's, the fourth bytes included.
#include <cmath>
#include <cstring>

#include "render/ZARPicture.h"

void ZARPicture::BlendWithPicture(const ZARPicture* other, float t) {
  // The other picture is read byte for byte at this one's size: it must have the same layout.
  if (!other || other == this || !other->m_loaded || other->m_width != m_width ||
      other->m_height != m_height || other->m_bytesPerLine != m_bytesPerLine)
    return;
  if (!(t > 0.0f)) return;  // not a number included
  const size_t size = static_cast<size_t>(m_height) * static_cast<size_t>(m_bytesPerLine);
  unsigned char* p = m_bits.get();
  const unsigned char* q = other->m_bits.get();
  if (t >= 0.996f) {
    std::memcpy(p, q, size);
    return;
  }
  const unsigned b = static_cast<unsigned>(static_cast<int>(t * 256.0f));
  for (size_t i = 0; i < size; ++i)
    p[i] = static_cast<unsigned char>((q[i] * b + p[i] * (256 - b)) >> 8);
}
