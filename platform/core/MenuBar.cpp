// A window's menu bar: the strip of the non-client part above the client area, its layout and
// painting, hit testing, and the default processing that opens it by mouse and keyboard.
#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/core/MenuState.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

constexpr int kEmptyBarHeight = 18;  // a bar without items keeps the height of a text item

Menu* BarOf(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->parent) return nullptr;
  Menu* m = FindMenu(w->menu);
  return (m && m->window == hwnd) ? m : nullptr;
}

}  // namespace

namespace zar::core {

// The insets changed the client size: the window hears of it as after a frame change.
void FrameChanged(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  int cw = w->ClientWidth(), ch = w->ClientHeight();
  RecalcNonClient(hwnd);
  w = Find(hwnd);
  if (!w || (cw == w->ClientWidth() && ch == w->ClientHeight())) return;
  WPARAM type = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
  CallProc(hwnd, WM_SIZE, type, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
}

}  // namespace zar::core

namespace {

// Alt pressed with no other key before its release opens the bar from the keyboard.
HWND g_altDownIn = nullptr;

// The bar item whose mnemonic is `ch`: text items by their '&' character, owner-drawn ones by
// asking the owner with WM_MENUCHAR. -1 when none answers.
int BarMnemonic(HWND hwnd, Menu* bar, char16_t ch) {
  char16_t lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char16_t>(ch + 32) : ch;
  for (size_t i = 0; i < bar->items.size(); ++i)
    if (!bar->items[i].OwnerDrawn() && ItemMnemonic(bar->items[i]) == lower)
      return static_cast<int>(i);
  LRESULT answer = SendMessageA(hwnd, WM_MENUCHAR, MAKEWPARAM(ch, 0),
                                reinterpret_cast<LPARAM>(bar->handle));
  bar = BarOf(hwnd);
  if (!bar) return -1;
  int index = LOWORD(answer);
  int action = HIWORD(answer);
  if ((action == MNC_EXECUTE || action == MNC_SELECT) && index < static_cast<int>(bar->items.size()))
    return index;
  return -1;
}

}  // namespace

namespace zar::core {

void LayoutMenuBar(HWND hwnd) {
  Menu* bar = BarOf(hwnd);
  if (!bar) return;
  if (!bar->measured) {
    bar->measured = true;
    // Measuring asks the owner, which may change the menu meanwhile: work on positions.
    for (size_t i = 0;; ++i) {
      bar = BarOf(hwnd);
      if (!bar || i >= bar->items.size()) break;
      MenuItem copy = bar->items[i];
      MeasureItem(hwnd, copy, true);
      bar = BarOf(hwnd);
      if (!bar || i >= bar->items.size()) break;
      bar->items[i].width = copy.width;
      bar->items[i].height = copy.height;
    }
    bar = BarOf(hwnd);
    if (!bar) return;
  }
  int height = 0;
  for (const auto& item : bar->items) height = std::max(height, item.height);
  if (height <= 0) height = kEmptyBarHeight;
  int x = 0;
  for (auto& item : bar->items) {
    item.rect = RECT{x, 0, x + item.width, height};
    x += item.width;
  }
}

int MenuBarHeight(HWND hwnd) {
  Menu* bar = BarOf(hwnd);
  if (!bar) return 0;
  LayoutMenuBar(hwnd);
  bar = BarOf(hwnd);
  if (!bar) return 0;
  return bar->items.empty() ? kEmptyBarHeight : bar->items.front().rect.bottom;
}

int MenuBarItemAt(HWND hwnd, POINT screen) {
  Menu* bar = BarOf(hwnd);
  Window* w = Find(hwnd);
  if (!bar || !w) return -1;
  POINT p{screen.x - w->rect.left, screen.y - w->rect.top};
  if (p.y < 0 || p.y >= w->ncInset.top) return -1;
  for (size_t i = 0; i < bar->items.size(); ++i)
    if (PointIn(bar->items[i].rect, p)) return static_cast<int>(i);
  return -1;
}

void PaintMenuBar(HWND hwnd, int selected) {
  Window* w = Find(hwnd);
  if (!w || !BarOf(hwnd) || w->ncInset.top <= 0) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  FillRect32(dc, RECT{0, 0, w->Width(), w->ncInset.top}, kMenuFace);
  for (size_t i = 0;; ++i) {
    Menu* bar = BarOf(hwnd);
    if (!bar || i >= bar->items.size()) break;
    MenuItem item = bar->items[i];  // the owner may change the menu while it draws
    DrawItem(hwnd, bar->handle, item, dc, static_cast<int>(i) == selected, true);
  }
  ReleaseDC(hwnd, dc);
}

void MenuBarChanged(HMENU menu) {
  Menu* bar = FindMenu(menu);
  if (!bar || !bar->bar) return;
  bar->measured = false;
  if (Window* w = Find(bar->window); w && w->menu == menu) FrameChanged(bar->window);
}

void RecalcNonClient(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->parent) return;
  int top = BarOf(hwnd) ? MenuBarHeight(hwnd) : 0;
  w = Find(hwnd);
  if (!w) return;
  top = std::min(top, w->Height());
  bool moved = top != w->ncInset.top;
  w->ncInset = RECT{0, top, 0, 0};
  if (top > 0 || moved) w->ncPaint = true;
  if (moved) InvalidateInternal(hwnd, nullptr, true, true);
}

int NonClientHitTest(HWND top, POINT screen) {
  Window* w = Find(top);
  if (!w || w->parent || !PointIn(w->rect, screen)) return HTNOWHERE;
  RECT client{w->rect.left + w->ncInset.left, w->rect.top + w->ncInset.top,
              w->rect.right - w->ncInset.right, w->rect.bottom - w->ncInset.bottom};
  if (PointIn(client, screen)) return HTCLIENT;
  if (BarOf(top) && screen.y < client.top) return HTMENU;
  return HTNOWHERE;
}

void PaintNonClient(HWND hwnd) {
  if (!BarOf(hwnd)) return;
  LayoutMenuBar(hwnd);
  PaintMenuBar(hwnd, MenuTracking() ? MenuBarHighlight(hwnd) : -1);
}

bool MenuDefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (msg) {
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return true;
    case WM_NCHITTEST: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      Window* w = Find(hwnd);
      if (w && !w->parent) {
        *result = NonClientHitTest(hwnd, p);
      } else {
        RECT r{};
        *result = GetWindowRect(hwnd, &r) && PointIn(r, p) ? HTCLIENT : HTNOWHERE;  // no frame
      }
      return true;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      if (wParam != HTMENU || !BarOf(hwnd) || MenuTracking()) return false;
      Window* w = Find(hwnd);
      // A click on the bar activates its window, as a click on the client area does.
      if (State().active != hwnd && !(w->style & WS_DISABLED)) ActivateInternal(hwnd, true);
      int item = MenuBarItemAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (item >= 0) TrackMenuBar(hwnd, item, true, false);
      return true;
    }
    case WM_SYSKEYDOWN:
      g_altDownIn = (wParam == VK_MENU || wParam == VK_F10) ? TopOf(hwnd) : nullptr;
      return false;  // Alt+F4 and the rest go on to the common handling
    case WM_SYSKEYUP: {
      HWND top = TopOf(hwnd);
      bool alone = (wParam == VK_MENU || wParam == VK_F10) && g_altDownIn == top;
      g_altDownIn = nullptr;
      if (!alone || !BarOf(top) || MenuTracking()) return false;
      TrackMenuBar(top, 0, false, true);
      return true;
    }
    case WM_SYSCHAR: {
      HWND top = TopOf(hwnd);
      Menu* bar = BarOf(top);
      g_altDownIn = nullptr;
      if (!bar || MenuTracking()) return false;
      int item = BarMnemonic(top, bar, static_cast<char16_t>(wParam));
      if (item < 0) {
        MessageBeep(0);
        return true;
      }
      TrackMenuBar(top, item, true, true);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace zar::core

namespace {

// Makes `menu` (null: none) the window's bar; false when it cannot be.
bool Attach(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  if (!w || w->parent) return false;  // child windows have no menu bar
  Menu* m = nullptr;
  if (menu) {
    m = FindMenu(menu);
    // Only a bar that no other window shows; a pop-up menu cannot be a bar.
    if (!m || !m->bar || m->parent || (m->window && m->window != hwnd && Find(m->window) &&
                                       Find(m->window)->menu == menu))
      return false;
  }
  if (Menu* old = FindMenu(w->menu); old && old->window == hwnd) old->window = nullptr;
  w->menu = menu;
  if (m) {
    m->window = hwnd;
    m->measured = false;
  }
  return true;
}

}  // namespace

namespace zar::core {

bool AttachMenuAtCreation(HWND hwnd, HMENU menu) {
  if (!Attach(hwnd, menu)) return false;
  RecalcNonClient(hwnd);
  return true;
}

}  // namespace zar::core

BOOL SetMenu(HWND hwnd, HMENU menu) {
  if (!Attach(hwnd, menu)) return FALSE;
  FrameChanged(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && !w->parent) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
  Menu* bar = BarOf(hwnd);
  if (!bar) return FALSE;
  bar->measured = false;
  FrameChanged(hwnd);
  if (Window* w = Find(hwnd)) w->ncPaint = true;
  return TRUE;
}
