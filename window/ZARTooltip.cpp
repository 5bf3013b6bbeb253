// ZARTooltip: the shared tooltip window, its layout and image, and its timing.
#include "window/ZARTooltip.h"

#include <algorithm>
#include <vector>

#include "app/ZARApplication.h"
#include "foundation/CLR.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"
#include "render/PictureDraw.h"
#include "render/TextOutput.h"
#include "render/ZARDC.h"
#include "render/ZARFont.h"
#include "render/ZARPicture.h"

namespace {

ZARApplication* App() { return dynamic_cast<ZARApplication*>(AfxGetApp()); }

const CLR kBackground(255, 255, 225);
const CLR kInk(0, 0, 0);

constexpr unsigned short kLineFeed = 10;

// A tooltip's platform window: a disabled topmost tool window that never takes activation.
constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;          // 0x88
constexpr DWORD kStyle = static_cast<DWORD>(WS_POPUP) | WS_DISABLED;  // 0x88000000

// A zero-terminated copy of units [first, last).
std::vector<unsigned short> Line(const unsigned short* first, const unsigned short* last) {
  // An empty range gives just the terminator, so a text that starts or ends with a line feed still
  // yields two valid lines.
  std::vector<unsigned short> line(first, last);
  line.push_back(0);
  return line;
}

size_t Length(const unsigned short* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

ZARTooltip::ZARTooltip() = default;

ZARTooltip::~ZARTooltip() = default;

bool ZARTooltip::CreatePlatformWindow() {
  // Repeated calls reuse the window. Its first place and size do not matter, since ShowTooltip
  // sets both before showing it.
  if (m_hWnd) return true;
  return CWnd::CreateEx(kExStyle, "STATIC", "", kStyle, -100, -100, 10, 10, nullptr, nullptr) !=
         FALSE;
}

void ZARTooltip::ShowTooltip(ZARWnd* owner, ZARPoint screenPoint, const unsigned short* text) {
  ZARApplication* app = App();
  if (!m_bEnabled || !text || !owner || (app && !app->IsActive())) return;
  // The window under the point must be the owner itself; otherwise nothing changes, and a tooltip
  // already on show stays.
  if (owner->WindowFromPoint(screenPoint) != owner) return;
  if (!CreatePlatformWindow()) return;

  const ZARFont* font = app ? app->GetFont(0) : nullptr;
  const int f = font ? font->GetFontHeight() : 0;
  auto widthOf = [font](const unsigned short* s) { return font ? font->GetStringWidth(s) : 0; };
  const unsigned short* end = text + Length(text);
  const unsigned short* feed = std::find(text, end, kLineFeed);
  int width;
  int height;
  if (feed != end) {
    const ZARPicture mark(kPicture, 0);
    // With a font height of 16, a mark 8 wide and lines of 60 and 90, the window is 90 + 8 + 8 =
    // 106 wide and 2 * 16 + 4 = 36 high. Only the first line feed splits the text.
    width = std::max(widthOf(Line(text, feed).data()), widthOf(Line(feed + 1, end).data())) +
            mark.GetWidth() + 8;
    height = 2 * f + 4;
  } else {
    width = widthOf(text) + 5;
    height = f + 4;
  }

  const int screenWidth = ::GetSystemMetrics(SM_CXFULLSCREEN);
  const int screenHeight = ::GetSystemMetrics(SM_CYFULLSCREEN);
  int x = screenPoint.x + kOffsetX;
  int y = screenPoint.y + kOffsetY;
  // On a screen 1024 wide, a pointer at 1000 puts x at 1010; a tooltip 106 wide would end at 1116,
  // so x becomes 918.
  if (x + width > screenWidth) x = screenWidth - width;
  if (y + height > screenHeight) y = screenHeight - height;

  // The old image goes first, so a paint during the resize finds none and cannot copy it into a
  // window of the new size.
  m_pSurface.reset();
  SetWindowPos(wndTopMost, x, y, width, height, SWP_NOACTIVATE);
  Paint(text, width, height);
  ShowWindow(SW_SHOWNOACTIVATE);
  UpdateWindow();
}

void ZARTooltip::Paint(const unsigned short* text, int width, int height) {
  const ZARRect bounds(0, 0, width, height);
  m_pSurface = std::make_unique<ZARTrueColorDC>(&bounds);
  ZARTrueColorDC& dc = *m_pSurface;
  dc.FillRect(&bounds, kBackground);
  dc.DrawRect(bounds, kInk);
  ZARRect textRect = bounds;
  textRect.DeflateRect(2, 2);

  ZARApplication* app = App();
  const ZARFont* font = app ? app->GetFont(0) : nullptr;
  const unsigned short* end = text + Length(text);
  const unsigned short* feed = std::find(text, end, kLineFeed);
  if (feed == end) {
    zar::render::TextOut(dc, font, &textRect, text, 0, kInk, 0.0f);
    return;
  }
  // The second line at the bottom, then the first above it, each after its mark.
  const int f = font ? font->GetFontHeight() : 0;
  const std::vector<unsigned short> lines[2] = {Line(text, feed), Line(feed + 1, end)};
  for (int part = 1; part >= 0; --part) {
    const ZARPicture mark(kPicture, static_cast<unsigned>(part));
    const ZARRect markRect(textRect.left + 1, textRect.bottom - f, textRect.right, textRect.bottom);
    zar::render::CopyAlphaOnlyColors(dc, &mark, &markRect, kInk);
    const ZARRect lineRect(textRect.left + mark.GetWidth() + 3, textRect.bottom - f, textRect.right,
                           textRect.bottom);
    zar::render::TextOut(dc, font, &lineRect, lines[part].data(), 0, kInk, 0.0f);
    textRect.bottom -= f;
  }
}

void ZARTooltip::HideTooltip() {
  if (m_hWnd) {
    // Read before hiding, since only the hide of a visible tooltip is timed. Otherwise each
    // further HideTooltip call would restart the 300 ms.
    const bool wasShown = IsWindowVisible();
    ShowWindow(SW_HIDE);
    if (wasShown) {
      m_dwLastHideTime = ::GetTickCount();
      m_bHideRemembered = true;
    }
    static const unsigned short kEmpty[] = {0};
    SetWindowTextA(kEmpty);
  }
  m_pSurface.reset();
}

bool ZARTooltip::JustClosed() const {
  if (!m_hWnd) return false;
  if (IsWindowVisible()) return true;
  // The unsigned subtraction stays right when the tick count wraps: hidden at 0xFFFFFFF0 and asked
  // at 0x10 gives 32 ms.
  return m_bHideRemembered &&
         ::GetTickCount() - m_dwLastHideTime < static_cast<DWORD>(kJustClosedTime);
}

void ZARTooltip::PreventFastPopup() {
  m_dwLastHideTime = 0;
  // The flag is needed because 0 is also a possible tick count.
  m_bHideRemembered = false;
}

bool ZARTooltip::IsTooltipDisplayed() const { return m_hWnd && IsWindowVisible(); }

void ZARTooltip::EnableTooltips(bool enable) {
  m_bEnabled = enable;
  if (!enable) HideTooltip();
}

void ZARTooltip::UpdateWindow() {
  if (!m_hWnd) return;
  // The paint cycle is opened before the image is checked, so it runs even when there is nothing
  // to copy.
  ZARPaintDC paint(this);
  if (paint.GetDC() && m_pSurface) {
    ZARRect client;
    GetClientRect(&client);
    m_pSurface->SetToDevice(paint.GetDC(), &client, 0, 0);
  }
}
