// ZARFrameWnd::ZARSetIcon: the window icon from a picture of 32 rows of 32 packed 3-byte pixels
// (blue, green, red), the colour (58, 110, 165) transparent. The big icon copies them; the small
// one averages 2 x 2 blocks and is transparent where any of the four is. The picture's first row
// is the icons' last.
#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/win/menu.h"
#include "platform/win/messages.h"
#include "render/ZARPicture.h"
#include "window/ZARFrameWnd.h"

namespace {

struct TIconBits {
  int side = 0;
  std::vector<BYTE> mask;    // 1 bit a pixel, set: transparent; rows padded to 16 bits
  std::vector<BYTE> colour;  // blue, green, red, 0
  int MaskStride() const { return (side + 15) / 16 * 2; }
  void Init(int s) {
    side = s;
    mask.assign(static_cast<size_t>(MaskStride()) * static_cast<size_t>(s), 0);
    colour.assign(static_cast<size_t>(s) * static_cast<size_t>(s) * 4, 0);
  }
  void Set(int x, int y, bool transparent, int b, int g, int r) {
    if (transparent) {
      mask[static_cast<size_t>(y * MaskStride() + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
      return;
    }
    BYTE* p = &colour[static_cast<size_t>((y * side + x) * 4)];
    p[0] = static_cast<BYTE>(b);
    p[1] = static_cast<BYTE>(g);
    p[2] = static_cast<BYTE>(r);
  }
};

bool IsTransparent(const unsigned char* p) {
  return p[0] == ZARFrameWnd::kIconTransparentBlue && p[1] == ZARFrameWnd::kIconTransparentGreen &&
         p[2] == ZARFrameWnd::kIconTransparentRed;
}

}  // namespace

int ZARFrameWnd::ZARSetIcon(int pictureNumber, int big) {
  const int previous = m_nIconPicture;
  const ZARPicture picture(static_cast<unsigned>(pictureNumber), 0);
  // A picture smaller than the icon would be read past its end: no icon then.
  if (!picture.IsLoaded() || !picture.GetBits() || picture.GetHeight() < kIconSide ||
      picture.GetLargeurLigne() < kIconBytesPerLine)
    return previous;
  const int stride = picture.GetLargeurLigne();
  const unsigned char* bits = picture.GetBits();
  const auto pixel = [&](int x, int row) { return bits + row * stride + x * 3; };
  TIconBits icon;
  if (big) {
    icon.Init(kIconSide);
    for (int row = 0; row < kIconSide; ++row)
      for (int x = 0; x < kIconSide; ++x) {
        const unsigned char* p = pixel(x, row);
        icon.Set(x, kIconSide - 1 - row, IsTransparent(p), p[0], p[1], p[2]);
      }
  } else {
    icon.Init(kSmallIconSide);
    for (int row = 0; row < kSmallIconSide; ++row)
      for (int x = 0; x < kSmallIconSide; ++x) {
        const unsigned char* q[4] = {pixel(2 * x, 2 * row), pixel(2 * x + 1, 2 * row),
                                     pixel(2 * x, 2 * row + 1), pixel(2 * x + 1, 2 * row + 1)};
        bool transparent = false;
        int sum[3] = {0, 0, 0};
        for (const unsigned char* p : q) {
          transparent = transparent || IsTransparent(p);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
        icon.Set(x, kSmallIconSide - 1 - row, transparent, sum[0] / 4, sum[1] / 4, sum[2] / 4);
      }
  }
  HICON handle = ::CreateIcon(AfxGetInstanceHandle(), icon.side, icon.side, 4, 8, icon.mask.data(),
                              icon.colour.data());
  if (!handle) return previous;
  if (m_hWnd) SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(handle));
  HICON& kept = m_icons[big ? 1 : 0];
  if (kept) ::DestroyIcon(kept);
  kept = handle;
  m_nIconPicture = pictureNumber;
  return previous;
}
