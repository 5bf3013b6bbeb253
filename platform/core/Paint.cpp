// Invalid areas, paint cycles and presenting changed pixels.
#include "platform/core/CoreState.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace zar::core {

void InvalidateInternal(HWND hwnd, const RECT* clientRect, bool erase, bool children) {
  Window* w = Find(hwnd);
  if (!w) return;
  RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
  RECT r = clientRect ? *clientRect : client;
  if (!Intersect(&r, r, client)) return;
  if (!w->invalid) {
    w->invalidRect = r;
    w->invalid = true;
  } else {
    UnionInto(&w->invalidRect, r);
  }
  w->invalidErase = w->invalidErase || erase;
  // The whole of a window with a menu bar: its non-client part is painted again too.
  if (!clientRect && w->menu) w->ncPaint = true;
  if (!children) return;
  // Children share the top-level backing store, so whatever the parent repaints under them must
  // be painted again by them afterwards.
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) {
    Window* k = Find(kid);
    if (!k || !(k->style & WS_VISIBLE)) continue;
    RECT overlap;
    if (!Intersect(&overlap, r, k->rect)) continue;
    RECT local{overlap.left - k->rect.left, overlap.top - k->rect.top,
               overlap.right - k->rect.left, overlap.bottom - k->rect.top};
    InvalidateInternal(kid, &local, erase, true);
  }
}

void PresentDirty(HWND top, const RECT& rectInTop) {
  Window* w = Find(top);
  if (!w || w->parent || !w->nativeCreated) return;
  RECT r;
  if (!Intersect(&r, rectInTop, RECT{0, 0, w->backing.width, w->backing.height})) return;
  if (!w->backing.pixels) return;
  Drv().present(NativeId(top), reinterpret_cast<const uint8_t*>(w->backing.pixels),
                static_cast<int>(w->backing.stride * 4), w->backing.width, w->backing.height,
                r.left, r.top, r.right, r.bottom);
}

}  // namespace zar::core

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    std::vector<HWND> tops = State().topLevels;
    for (HWND top : tops) InvalidateInternal(top, nullptr, erase != FALSE, true);
    return TRUE;
  }
  if (!Find(hwnd)) return FALSE;
  InvalidateInternal(hwnd, rect, erase != FALSE, true);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!w->invalid) return TRUE;
  if (!rect) {
    w->invalid = false;
    w->invalidErase = false;
    return TRUE;
  }
  // The invalid area is kept as a box: validating a band across it trims the box, validating all
  // of it empties it, anything else leaves it as it is.
  RECT& inv = w->invalidRect;
  const RECT& v = *rect;
  bool coversX = v.left <= inv.left && v.right >= inv.right;
  bool coversY = v.top <= inv.top && v.bottom >= inv.bottom;
  if (coversX && coversY) {
    w->invalid = false;
    w->invalidErase = false;
  } else if (coversX) {
    if (v.top <= inv.top && v.bottom > inv.top) inv.top = v.bottom;
    else if (v.bottom >= inv.bottom && v.top < inv.bottom) inv.bottom = v.top;
  } else if (coversY) {
    if (v.left <= inv.left && v.right > inv.left) inv.left = v.right;
    else if (v.right >= inv.right && v.left < inv.right) inv.right = v.left;
  }
  if (RectEmpty(inv)) w->invalid = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
  return w->invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (w->invalid && IsVisibleChain(hwnd)) CallProc(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  Window* w = Find(hwnd);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
  bool erase = w->invalid && w->invalidErase;
  w->invalid = false;
  w->invalidErase = false;
  HDC dc = CreatePaintDC(hwnd, paint->rcPaint);
  paint->hdc = dc;
  paint->fErase = FALSE;
  if (erase && dc) paint->fErase = CallProc(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  if (paint->hdc) ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}
