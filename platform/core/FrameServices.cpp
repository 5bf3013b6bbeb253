// Services of a main window beside its menu: the native facts of a top-level window (styles and
// size limits, pushed to the driver whenever they change), window icons, owned pop-ups, the last
// active pop-up, and the module resources an executable here does not have.
#include <map>

#include "platform/core/CoreState.h"
#include "platform/core/InputSink.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

std::map<uintptr_t, zar::platform::IconImage>& Icons() {
  static auto* icons = new std::map<uintptr_t, zar::platform::IconImage>;
  return *icons;
}

const zar::platform::IconImage* FindIcon(HICON icon) {
  auto it = Icons().find(reinterpret_cast<uintptr_t>(icon));
  return it == Icons().end() ? nullptr : &it->second;
}

}  // namespace

namespace zar::core {

platform::NativeWindowDesc NativeDescOf(HWND top) {
  platform::NativeWindowDesc desc;
  Window* w = Find(top);
  if (!w) return desc;
  desc.x = w->rect.left;
  desc.y = w->rect.top;
  desc.width = w->Width();
  desc.height = w->Height();
  desc.popup = (w->style & WS_POPUP) != 0;
  desc.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  desc.noActivate = (w->exStyle & WS_EX_NOACTIVATE) != 0;
  desc.style = w->style;
  desc.exStyle = w->exStyle;
  desc.title = w->text;
  // The library's pop-ups draw their own frame; a caption or a sizing border is the window
  // system's to draw.
  desc.decorated = (w->style & (WS_CAPTION | WS_THICKFRAME)) != 0;
  return desc;
}

void SyncNativeStyle(HWND top) {
  Window* w = Find(top);
  if (!w || w->parent || !w->nativeCreated) return;
  platform::NativeWindowDesc desc = NativeDescOf(top);
  if (desc.decorated) {
    // Limits other than the defaults (nothing below zero, nothing above the screen) are the
    // window's own and go to the window system, which enforces them while the user resizes.
    auto screen = Drv().screen();
    MINMAXINFO info{};
    info.ptMaxSize = POINT{screen.width, screen.height};
    info.ptMaxTrackSize = POINT{screen.width, screen.height};
    CallProc(top, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!Find(top)) return;
    if (info.ptMinTrackSize.x > 0) desc.minWidth = info.ptMinTrackSize.x;
    if (info.ptMinTrackSize.y > 0) desc.minHeight = info.ptMinTrackSize.y;
    if (info.ptMaxTrackSize.x > 0 && info.ptMaxTrackSize.x < screen.width)
      desc.maxWidth = info.ptMaxTrackSize.x;
    if (info.ptMaxTrackSize.y > 0 && info.ptMaxTrackSize.y < screen.height)
      desc.maxHeight = info.ptMaxTrackSize.y;
  }
  Drv().restyle(NativeId(top), desc);
}

// The icons a window was given with WM_SETICON reach the window system.
void PushWindowIcons(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->parent || !w->nativeCreated) return;
  static const platform::IconImage none;
  const platform::IconImage* big = FindIcon(w->bigIcon);
  const platform::IconImage* small = FindIcon(w->smallIcon);
  Drv().setIcon(NativeId(hwnd), big ? *big : none, small ? *small : none);
}

void ResetIcons() { Icons().clear(); }

void InputShowStateRequest(platform::NativeWindowId id, bool minimise) {
  Window* w = FromNativeId(id);
  if (!w || (w->showCmd == SW_SHOWMINIMIZED) == minimise) return;
  PostMessageA(w->handle, WM_SYSCOMMAND, minimise ? SC_MINIMIZE : SC_RESTORE, 0);
}

}  // namespace zar::core

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits) {
  if (width < 1 || height < 1 || width > 256 || height > 256 || !andBits || !xorBits) return nullptr;
  if (static_cast<int>(planes) * static_cast<int>(bitsPerPixel) != 32) return nullptr;
  zar::platform::IconImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const size_t maskStride = static_cast<size_t>((width + 15) / 16) * 2;
  const size_t colourStride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool transparent = andBits[static_cast<size_t>(y) * maskStride + static_cast<size_t>(x / 8)] &
                         (0x80 >> (x % 8));
      const BYTE* p = xorBits + static_cast<size_t>(y) * colourStride + static_cast<size_t>(x) * 4;
      uint32_t bgr = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16);
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          transparent ? 0 : (bgr | 0xFF000000u);
    }
  HICON icon = reinterpret_cast<HICON>(NewHandleValue());
  Icons()[reinterpret_cast<uintptr_t>(icon)] = std::move(image);
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  return Icons().erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR) { return nullptr; }
HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }

int LoadStringA(HINSTANCE, UINT, LPSTR buffer, int bufferMax) {
  if (buffer && bufferMax > 0) buffer[0] = '\0';
  return 0;
}

BOOL ShowOwnedPopups(HWND owner, BOOL show) {
  if (!Find(owner)) return FALSE;
  std::vector<HWND> tops = State().topLevels;
  for (HWND top : tops) {
    Window* w = Find(top);
    if (!w || w->owner != owner || !(w->style & WS_POPUP)) continue;
    if (!show && (w->style & WS_VISIBLE)) {
      w->hiddenWithOwner = true;
      ShowWindow(top, SW_HIDE);
    } else if (show && w->hiddenWithOwner) {
      w->hiddenWithOwner = false;
      ShowWindow(top, SW_SHOWNA);
    }
  }
  return TRUE;
}

HWND GetLastActivePopup(HWND owner) {
  Window* w = Find(owner);
  if (!w) return nullptr;
  HWND last = w->lastActivePopup;
  Window* p = Find(last);
  // Only a window that is still owned (directly or through others) and could be activated.
  bool owned = false;
  for (Window* o = p; o && o->owner; o = Find(o->owner))
    if (o->owner == owner) owned = true;
  if (!p || !owned || !(p->style & WS_VISIBLE) || (p->style & WS_DISABLED)) return owner;
  return last;
}
