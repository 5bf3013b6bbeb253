// The two places where the surface meets the platform: the copy of its pixels to a device
// context, and the capture of what the screen shows into it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/afx/CWnd.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"
#include "render/TrueColorSurface.h"
#include "render/ZARTrueColorDC.h"

namespace {

// A 32-bit bottom-up device-independent bitmap of the given size.
BITMAPINFO BitmapHeader(int width, int height, DWORD imageSize) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = imageSize;
  h.biXPelsPerMeter = 1000;
  h.biYPelsPerMeter = 1000;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  return info;
}

}  // namespace

void ZARTrueColorDC::SetToDevice(HDC dc, const ZARRect* rect, int x, int y) {
  if (!dc || !m_origin) return;
  ZARRect r = rect ? *rect : ZARRect(0, 0, m_width, m_height);
  // A right or bottom beyond the surface comes back to the last pixel, not to the edge.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  if (r.right > m_width) r.right = m_width - 1;
  if (r.bottom > m_height) r.bottom = m_height - 1;
  if (r.left >= r.right || r.top >= r.bottom) return;
  const BITMAPINFO info = BitmapHeader(m_width, m_height, 0);
  SetDIBitsToDevice(dc, zar::geometry::WrapAdd(x, r.left), zar::geometry::WrapAdd(y, r.top),
                    static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.left,
                    m_height - r.bottom, 0, static_cast<UINT>(m_height), m_origin, &info,
                    DIB_RGB_COLORS);
}

void ZARTrueColorDC::GetBackground(CWnd* wnd, const ZARRect* rect, ZARPoint* unused) {
  GetBackground(wnd ? wnd->GetSafeHwnd() : nullptr, rect, unused);
}

void ZARTrueColorDC::GetBackground(HWND wnd, const ZARRect* rect, ZARPoint*) {
  // Only the part that lands in the surface is worth reading from the screen.
  ZARRect r;
  if (!zar::render::ClipToSurface(*this, rect, &r)) return;
  POINT corner{r.left, r.top};
  if (wnd && !ClientToScreen(wnd, &corner)) return;
  const int width = r.Width(), height = r.Height();

  HDC screen = GetDC(nullptr);
  if (!screen) return;
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  std::vector<uint32_t> pixels;
  if (bitmap) {
    HGDIOBJ previous = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    BitBlt(memory, 0, 0, width, height, screen, corner.x, corner.y, SRCCOPY);
    SelectObject(memory, previous);
    BITMAPINFO info = BitmapHeader(width, height, static_cast<DWORD>(width) * height * 4);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                  DIB_RGB_COLORS) != height)
      pixels.clear();
    DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
  }
  if (memory) DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (pixels.empty()) return;

  // Both are bottom-up: the captured rows go in as they are, the last row of the rectangle first.
  for (int k = 0; k < height; ++k)
    std::memcpy(zar::render::PixelAt(*this, r.left, r.bottom - 1 - k),
                &pixels[static_cast<size_t>(k) * static_cast<size_t>(width)],
                static_cast<size_t>(width) * 4);
}
