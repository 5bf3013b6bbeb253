// Activation, keyboard focus and mouse capture, with their change messages in the platform's order.
#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace zar::core {

HWND ActivateInternal(HWND top, bool clicked) {
  auto& st = State();
  HWND old = st.active;
  if (top) {
    Window* w = Find(top);
    if (!w || w->parent || w->destroying) return nullptr;
  }
  if (old == top) {
    if (top) {
      // Already active: the window still comes to the top of its band.
      Window* w = Find(top);
      if (w && !(w->exStyle & WS_EX_NOACTIVATE))
        SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return old;
  }
  if (old && Find(old)) {
    CallProc(old, WM_NCACTIVATE, FALSE, 0);
    if (Find(old)) CallProc(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
  }
  st.active = top && Find(top) ? top : nullptr;
  // Every owner up the chain remembers its last active pop-up (GetLastActivePopup).
  for (Window* o = Find(st.active); o && o->owner;) {
    Window* up = Find(o->owner);
    if (!up) break;
    up->lastActivePopup = st.active;
    o = up;
  }
  bool appWas = st.appActive;
  st.appActive = st.active != nullptr;
  if (appWas != st.appActive) {
    std::vector<HWND> tops = st.topLevels;
    for (HWND t : tops)
      if (Find(t)) CallProc(t, WM_ACTIVATEAPP, st.appActive ? TRUE : FALSE, 0);
  }
  if (!st.active) {
    if (st.focus) SetFocus(nullptr);
    return old;
  }
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (Window* w = Find(top); w && w->nativeCreated) Drv().activateWindow(NativeId(top));
  if (Find(top)) CallProc(top, WM_NCACTIVATE, TRUE, 0);
  if (Find(top))
    CallProc(top, WM_ACTIVATE, clicked ? WA_CLICKACTIVE : WA_ACTIVE,
             reinterpret_cast<LPARAM>(old && Find(old) ? old : nullptr));
  // The focus belongs inside the active window; when the default handling left it elsewhere it
  // moves out of the previous window.
  if (st.focus && TopOf(st.focus) != st.active) SetFocus(nullptr);
  return old;
}

void ActivateNextWindow(HWND leaving) {
  auto& st = State();
  Window* w = Find(leaving);
  HWND next = nullptr;
  if (w && w->owner) {
    Window* o = Find(w->owner);
    if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) next = w->owner;
  }
  if (!next)
    for (HWND top : st.topLevels) {
      if (top == leaving) continue;
      Window* t = Find(top);
      if (!t || t->destroying || !(t->style & WS_VISIBLE) || (t->style & WS_DISABLED) ||
          (t->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) ||
          t->showCmd == SW_SHOWMINIMIZED)
        continue;
      next = top;
      break;
    }
  ActivateInternal(next, false);
}

void OnWindowGone(HWND hwnd) {
  auto& st = State();
  if (st.focus == hwnd) st.focus = nullptr;
  if (st.capture == hwnd) {
    st.capture = nullptr;
    Drv().grabPointer(NativeId(TopOf(hwnd)), false);
  }
  if (st.active == hwnd) {
    st.active = nullptr;
    st.appActive = false;
  }
  if (st.lastClickWnd == hwnd) st.lastClickWnd = nullptr;
}

}  // namespace zar::core

HWND SetActiveWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (hwnd && (!w || w->parent || (w->style & WS_DISABLED))) return nullptr;
  return ActivateInternal(hwnd, false);
}

HWND GetActiveWindow() { return State().active; }
HWND GetForegroundWindow() { return State().active; }
BOOL SetForegroundWindow(HWND hwnd) {
  HWND top = TopOf(hwnd);
  if (!top) return FALSE;
  ActivateInternal(top, false);
  return State().active == top ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
  auto& st = State();
  HWND old = st.focus;
  if (!hwnd) {
    if (old) {
      st.focus = nullptr;
      if (Find(old)) CallProc(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = Find(hwnd);
  if (!w || w->destroying) return nullptr;
  // A disabled window, or one inside a disabled window, cannot take the focus.
  for (Window* a = w; a; a = a->parent ? Find(a->parent) : nullptr)
    if (a->style & WS_DISABLED) return nullptr;
  HWND top = TopOf(hwnd);
  if (st.active != top) {
    ActivateInternal(top, false);
    if (!Find(hwnd)) return nullptr;
    old = st.focus;
  }
  if (old == hwnd) return old;
  st.focus = hwnd;
  if (old && Find(old)) CallProc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (Find(hwnd) && st.focus == hwnd)
    CallProc(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old && Find(old) ? old : nullptr), 0);
  return old;
}

HWND GetFocus() { return State().focus; }

HWND SetCapture(HWND hwnd) {
  auto& st = State();
  HWND old = st.capture;
  if (!Find(hwnd)) return nullptr;  // refused: the capture stays where it is
  st.capture = hwnd;
  if (old != hwnd) {
    if (old && Find(old)) Drv().grabPointer(NativeId(TopOf(old)), false);
    Drv().grabPointer(NativeId(TopOf(hwnd)), true);
    if (old && Find(old)) CallProc(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  auto& st = State();
  HWND old = st.capture;
  st.capture = nullptr;
  if (old && Find(old)) {
    Drv().grabPointer(NativeId(TopOf(old)), false);
    CallProc(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() { return State().capture; }
