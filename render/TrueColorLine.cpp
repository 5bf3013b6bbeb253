// One-pixel lines, outlines and the anti-aliased line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

namespace {

using zar::render::AddSigned;

// The pixels [first, first + count) of a line through a surface of `size` pixels along it, from
// `pos` with signed length n: the start is clamped into the surface; a line that would pass the
// first pixel ends at pixel 1, one that would pass the end ends at size - 2.
bool PlaceLine(long long pos, long long n, int size, long long* first, long long* count) {
  if (size <= 0) return false;
  pos = std::clamp<long long>(pos, 0, size - 1);
  if (pos + n < 0) n = -pos;
  if (pos + n > size) n = size - pos - 1;
  if (n == 0) return false;
  *first = n > 0 ? pos : pos + n + 1;
  *count = n > 0 ? n : -n;
  return true;
}

void SetColour(unsigned char* px, const CLR& c) {
  px[0] = c.blue;
  px[1] = c.green;
  px[2] = c.red;
}

void AddColour(unsigned char* px, const CLR& c) {
  px[0] = AddSigned(px[0], c.blue);
  px[1] = AddSigned(px[1], c.green);
  px[2] = AddSigned(px[2], c.red);
}

// Horizontal (or vertical) line from (x, y) with length n, each pixel given to `op`.
template <class Op>
void HorizontalRun(ZARTrueColorDC& dc, long long x, long long y, long long n, Op op) {
  long long first, count;
  if (dc.GetHeight() <= 0 || !PlaceLine(x, n, dc.GetWidth(), &first, &count)) return;
  const int row = static_cast<int>(std::clamp<long long>(y, 0, dc.GetHeight() - 1));
  unsigned char* px = dc.GetDisplayBytes(static_cast<int>(first), row);
  for (long long i = 0; i < count; ++i, px += 4) op(px);
}

template <class Op>
void VerticalRun(ZARTrueColorDC& dc, long long x, long long y, long long n, Op op) {
  long long first, count;
  if (dc.GetWidth() <= 0 || !PlaceLine(y, n, dc.GetHeight(), &first, &count)) return;
  const int column = static_cast<int>(std::clamp<long long>(x, 0, dc.GetWidth() - 1));
  // Rows are stored bottom-up: going down the screen goes back in memory.
  unsigned char* px = dc.GetDisplayBytes(column, static_cast<int>(first));
  for (long long i = 0; i < count; ++i, px -= dc.GetLargeurLigne()) op(px);
}

// (colour * a + pixel * b) >> 8 on the three colour channels.
void Mix(unsigned char* px, const CLR& c, int a, int b) {
  px[0] = static_cast<unsigned char>((c.blue * a + px[0] * b) >> 8);
  px[1] = static_cast<unsigned char>((c.green * a + px[1] * b) >> 8);
  px[2] = static_cast<unsigned char>((c.red * a + px[2] * b) >> 8);
}

}  // namespace

void ZARTrueColorDC::DrawHorizontalLine(const ZARPoint& p, int length, const CLR& c) {
  HorizontalRun(*this, p.x, p.y, length, [&c](unsigned char* px) { SetColour(px, c); });
}

void ZARTrueColorDC::DrawVerticalLine(const ZARPoint& p, int length, const CLR& c) {
  VerticalRun(*this, p.x, p.y, length, [&c](unsigned char* px) { SetColour(px, c); });
}

void ZARTrueColorDC::DrawHorizontalLineRelative(const ZARPoint& p, int length, const CLR& c) {
  HorizontalRun(*this, p.x, p.y, length, [&c](unsigned char* px) { AddColour(px, c); });
}

void ZARTrueColorDC::DrawVerticalLineRelative(const ZARPoint& p, int length, const CLR& c) {
  VerticalRun(*this, p.x, p.y, length, [&c](unsigned char* px) { AddColour(px, c); });
}

void ZARTrueColorDC::DrawRect(const ZARRect& r, const CLR& c) {
  const long long width = static_cast<long long>(r.right) - r.left;
  const long long height = static_cast<long long>(r.bottom) - r.top;
  const auto set = [&c](unsigned char* px) { SetColour(px, c); };
  HorizontalRun(*this, r.left, r.top, width, set);
  HorizontalRun(*this, r.left, static_cast<long long>(r.bottom) - 1, width, set);
  VerticalRun(*this, r.left, r.top, height, set);
  VerticalRun(*this, static_cast<long long>(r.right) - 1, r.top, height, set);
}

void ZARTrueColorDC::DrawLine(const ZARPoint& p1, const ZARPoint& p2, const CLR& c) {
  if (m_width <= 0 || m_height <= 0) return;
  if (p1 == p2) {
    DrawPixel(p1, c);
    return;
  }
  const int x1 = std::clamp(p1.x, 0, m_width - 1), y1 = std::clamp(p1.y, 0, m_height - 1);
  const int x2 = std::clamp(p2.x, 0, m_width - 1), y2 = std::clamp(p2.y, 0, m_height - 1);
  const long long dx = x2 - x1, dy = y2 - y1;
  const bool xMajor = std::llabs(dx) > std::llabs(dy);
  // The main position walks along the major axis; the neighbour lies one step across it,
  // towards the end point (and towards smaller values when the line does not move across).
  const long long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int steps = static_cast<int>(std::llabs(major));
  if (steps == 0) return;
  const int step = static_cast<int>(std::llabs(minor * 255 / major));
  const int along = major > 0 ? 1 : -1;
  const int across = minor > 0 ? 1 : -1;
  int x = x1, y = y1;
  int a = 255, b = 0;
  for (int i = 0; i < steps; ++i) {
    Mix(GetDisplayBytes(x, y), c, a, b);
    const int nx = xMajor ? x : x + across;
    const int ny = xMajor ? y + across : y;
    if (nx >= 0 && nx < m_width && ny >= 0 && ny < m_height) {
      // neighbour = (neighbour * a + colour * b) >> 8
      unsigned char* px = GetDisplayBytes(nx, ny);
      px[0] = static_cast<unsigned char>((px[0] * a + c.blue * b) >> 8);
      px[1] = static_cast<unsigned char>((px[1] * a + c.green * b) >> 8);
      px[2] = static_cast<unsigned char>((px[2] * a + c.red * b) >> 8);
    }
    a -= step;
    b += step;
    if (a < 0) {
      a += 256;
      b -= 256;
      if (xMajor)
        y += across;
      else
        x += across;
    }
    if (xMajor)
      x += along;
    else
      y += along;
  }
}
