// A picture drawn straight to a platform device context.
#include <algorithm>
#include <cstring>

#include "foundation/ZARPoint.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "render/ZARPicture.h"

void ZARPicture::SetToDevice(HDC dc, const ZARRect* rect, int x, int y) {
  // A mask's bytes are no 32-bit bitmap; the placeholder draws nothing.
  if (!dc || !m_loaded || (m_flags & PictureMask)) return;
  ZARRect r = rect ? *rect : ZARRect(0, 0, m_width, m_height);
  // Clamped as the surface's copy to a device is: a right or bottom beyond the picture comes
  // back to its last pixel.
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  if (r.right > m_width) r.right = m_width - 1;
  if (r.bottom > m_height) r.bottom = m_height - 1;
  if (r.left >= r.right || r.top >= r.bottom) return;

  if (m_flags & PictureTransparent) {
    // The device cannot mix: the picture takes in what it will cover, in its own bits.
    for (int row = r.top; row < r.bottom; ++row) {
      unsigned char* line =
          m_bits.get() + static_cast<size_t>(m_height - row - 1) * static_cast<size_t>(m_bytesPerLine);
      for (int col = r.left; col < r.right; ++col) {
        unsigned char* p = line + 4 * static_cast<size_t>(col);
        const unsigned a = p[3];
        if (a == 0) continue;
        const COLORREF under =
            GetPixel(dc, zar::geometry::WrapAdd(x, col), zar::geometry::WrapAdd(y, row));
        if (under == CLR_INVALID) continue;  // off the device: nothing there to mix with
        const unsigned device[3] = {GetBValue(under), GetGValue(under), GetRValue(under)};
        for (int i = 0; i < 3; ++i)
          p[i] = static_cast<unsigned char>((p[i] * (255 - a) + device[i] * a) >> 8);
      }
    }
  }

  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = 40;
  h.biWidth = m_width;
  h.biHeight = m_height;  // positive: bottom-up
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = 0;
  h.biXPelsPerMeter = 1000;
  h.biYPelsPerMeter = 1000;
  SetDIBitsToDevice(dc, zar::geometry::WrapAdd(x, r.left), zar::geometry::WrapAdd(y, r.top),
                    static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.left,
                    m_height - r.bottom, 0, static_cast<UINT>(m_height), m_bits.get(), &info,
                    DIB_RGB_COLORS);
}
