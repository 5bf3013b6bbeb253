// The surface itself: its buffer, the copy between equal surfaces, and single pixels.
#include "render/ZARTrueColorDC.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/win/kernel.h"
#include "render/TrueColorSurface.h"

namespace {

// Widths beyond this would not give a 32-bit bytes-per-line value.
constexpr long long kMaxWidth = INT_MAX / 4;

}  // namespace

ZARTrueColorDC::ZARTrueColorDC(unsigned char* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0 || width > kMaxWidth) return;
  m_buffer = m_origin = pixels;
  m_width = width;
  m_height = height;
  m_bytesPerLine = 4 * width;
}

ZARTrueColorDC::ZARTrueColorDC(const ZARRect* rect) {
  if (!rect) return;
  const long long width = static_cast<long long>(rect->right) - rect->left;
  const long long height = static_cast<long long>(rect->bottom) - rect->top;
  if (width <= 0 || height <= 0 || width > kMaxWidth) return;
  // VirtualAlloc hands out zero-filled pages: every pixel starts black with a zero fourth byte.
  void* pixels = VirtualAlloc(nullptr, static_cast<SIZE_T>(width) * 4 * static_cast<SIZE_T>(height),
                              MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!pixels) return;
  m_buffer = m_origin = static_cast<unsigned char*>(pixels);
  m_width = static_cast<int>(width);
  m_height = static_cast<int>(height);
  m_bytesPerLine = 4 * m_width;
  m_ownsBuffer = true;
}

ZARTrueColorDC::~ZARTrueColorDC() {
  if (m_ownsBuffer && m_buffer) VirtualFree(m_buffer, 0, MEM_RELEASE);
}

ZARTrueColorDC& ZARTrueColorDC::operator=(const ZARTrueColorDC& other) {
  if (this != &other && m_origin && other.m_origin && m_width == other.m_width &&
      m_height == other.m_height)
    std::memmove(m_origin, other.m_origin,
                 static_cast<size_t>(m_height) * static_cast<size_t>(m_bytesPerLine));
  return *this;
}

void ZARTrueColorDC::DrawPixel(const ZARPoint& p, const CLR& c) {
  if (m_width <= 0 || m_height <= 0) return;
  unsigned char* px =
      GetDisplayBytes(std::clamp(p.x, 0, m_width - 1), std::clamp(p.y, 0, m_height - 1));
  px[0] = c.blue;
  px[1] = c.green;
  px[2] = c.red;
}

void ZARTrueColorDC::DrawPixelRelative(const ZARPoint& p, const CLR& c) {
  if (m_width <= 0 || m_height <= 0) return;
  unsigned char* px =
      GetDisplayBytes(std::clamp(p.x, 0, m_width - 1), std::clamp(p.y, 0, m_height - 1));
  px[0] = zar::render::AddSigned(px[0], c.blue);
  px[1] = zar::render::AddSigned(px[1], c.green);
  px[2] = zar::render::AddSigned(px[2], c.red);
}
