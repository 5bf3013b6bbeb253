// Show, enable, position and z-order; rectangles, coordinate conversion, hit testing and the window
// tree.
#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

std::vector<HWND>* SiblingList(Window* w) {
  if (w->parent) {
    Window* parent = Find(w->parent);
    return parent ? &parent->children : nullptr;
  }
  return &State().topLevels;
}

bool IsTopmost(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
}

// Whether `owner` is somewhere up hwnd's chain of owners.
bool OwnedBy(HWND hwnd, HWND owner) {
  int steps = 0;  // owner chains have no cycles, but a bound costs nothing
  for (Window* w = Find(hwnd); w && w->owner && steps < 1000; w = Find(w->owner), ++steps)
    if (w->owner == owner) return true;
  return false;
}

// Owned windows stay above their owners: a window that landed below its owner goes right above
// it, and the windows it owns (directly or not) follow it to right above it, in the order they
// had. Owned windows of a topmost window are topmost too; a topmost owned window of a normal
// owner stays in the topmost band, above its owner anyway.
void KeepOwnedAbove(HWND hwnd, std::vector<HWND>* list) {
  Window* w = Find(hwnd);
  if (!w) return;
  if (Window* owner = Find(w->owner)) {
    if (owner->exStyle & WS_EX_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    auto self = std::find(list->begin(), list->end(), hwnd);
    auto above = std::find(list->begin(), list->end(), w->owner);
    if (self != list->end() && above != list->end() && self > above) {
      list->erase(self);
      list->insert(std::find(list->begin(), list->end(), w->owner), hwnd);
    }
  }
  const bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
  std::vector<HWND> group;
  for (HWND top : *list) {
    if (top == hwnd || !OwnedBy(top, hwnd)) continue;
    Window* o = Find(top);
    if (topmost) o->exStyle |= WS_EX_TOPMOST;
    else if (o->exStyle & WS_EX_TOPMOST) continue;
    group.push_back(top);
  }
  if (group.empty()) return;
  list->erase(std::remove_if(list->begin(), list->end(),
                             [&](HWND h) {
                               return std::find(group.begin(), group.end(), h) != group.end();
                             }),
              list->end());
  list->insert(std::find(list->begin(), list->end(), hwnd), group.begin(), group.end());
}

// Places hwnd in its sibling list: at the top of its band, at the bottom, or right below `after`.
void Reorder(HWND hwnd, HWND after) {
  Window* w = Find(hwnd);
  if (!w) return;
  auto* list = SiblingList(w);
  if (!list) return;
  if (after == hwnd) return;
  // HWND_NOTOPMOST only moves a window out of the topmost band; a normal window stays put.
  if (after == HWND_NOTOPMOST && !w->parent && !(w->exStyle & WS_EX_TOPMOST)) return;
  list->erase(std::remove(list->begin(), list->end(), hwnd), list->end());
  if (after == HWND_BOTTOM) {
    if (!w->parent) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    list->push_back(hwnd);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST ||
             !Find(after) || std::find(list->begin(), list->end(), after) == list->end()) {
    if (!w->parent) {
      if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    }
    auto pos = list->begin();
    if (!w->parent && !(w->exStyle & WS_EX_TOPMOST))
      while (pos != list->end() && IsTopmost(*pos)) ++pos;
    list->insert(pos, hwnd);
  } else if (!w->parent && !(w->exStyle & WS_EX_TOPMOST) && IsTopmost(after)) {
    // A normal window cannot join the topmost band by following one of its windows; it goes to
    // the top of the normal band instead.
    auto pos = list->begin();
    while (pos != list->end() && IsTopmost(*pos)) ++pos;
    list->insert(pos, hwnd);
  } else {
    // A topmost window placed below a normal one leaves the topmost band.
    if (!w->parent && !IsTopmost(after)) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    auto pos = std::find(list->begin(), list->end(), after);
    list->insert(pos + 1, hwnd);
  }
  if (!w->parent) {
    KeepOwnedAbove(hwnd, list);
    for (HWND top : *list) RestackNative(top);
  }
}

void InvalidateParentArea(Window* w) {
  if (!w->parent) return;
  RECT r = w->rect;
  InvalidateInternal(w->parent, &r, true, true);
}

// Showing or hiding; a top-level window that hides while active passes the activation on unless
// `keepActivation` (SetWindowPos with SWP_NOACTIVATE: the caller decides who is activated next).
void ShowState(HWND hwnd, bool visible, bool keepActivation = false) {
  Window* w = Find(hwnd);
  if (!w) return;
  bool was = (w->style & WS_VISIBLE) != 0;
  if (was == visible) return;
  CallProc(hwnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  w = Find(hwnd);
  if (!w) return;
  if (visible) {
    w->style |= WS_VISIBLE;
    if (!w->parent && w->nativeCreated) {
      Drv().showWindow(NativeId(hwnd), w->showCmd != SW_SHOWMINIMIZED);
      RestackNative(hwnd);
    }
    InvalidateInternal(hwnd, nullptr, true, true);
  } else {
    w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (w->parent)
      InvalidateParentArea(w);
    else if (w->nativeCreated)
      Drv().showWindow(NativeId(hwnd), false);
    auto& st = State();
    auto focusInside = [&] {
      for (Window* f = Find(st.focus); f; f = f->parent ? Find(f->parent) : nullptr)
        if (f->handle == hwnd) return true;
      return false;
    };
    if (w->parent && focusInside()) {
      // The focus falls back to the parent of the window that hides, or goes nowhere when the
      // parent cannot take it.
      SetFocus(w->parent);
      if (focusInside()) SetFocus(nullptr);
    }
    w = Find(hwnd);  // the focus handlers may have destroyed it
    if (w && !w->parent && st.active == hwnd && !keepActivation) ActivateNextWindow(hwnd);
  }
  PlaceGLSurfacesWithin(hwnd);
}

void SendSize(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  WPARAM type = w->showCmd == SW_SHOWMINIMIZED   ? SIZE_MINIMIZED
                : w->showCmd == SW_SHOWMAXIMIZED ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
  int cx = type == SIZE_MINIMIZED ? 0 : w->ClientWidth();
  int cy = type == SIZE_MINIMIZED ? 0 : w->ClientHeight();
  CallProc(hwnd, WM_SIZE, type, MAKELPARAM(cx, cy));
}

// Moves and sizes without messages; the caller sends them.
void ApplyRect(HWND hwnd, const RECT& r) {
  Window* w = Find(hwnd);
  if (!w) return;
  bool sized = (r.right - r.left) != w->Width() || (r.bottom - r.top) != w->Height();
  bool moved = r.left != w->rect.left || r.top != w->rect.top;
  if (!sized && !moved) return;
  if (w->parent && (w->style & WS_VISIBLE)) InvalidateParentArea(w);
  w->rect = r;
  if (sized) RecalcNonClient(hwnd);
  // What was invalid beyond the new client area is gone with it.
  const RECT client{0, 0, w->ClientWidth(), w->ClientHeight()};
  if (w->invalid && !Intersect(&w->invalidRect, w->invalidRect, client)) w->invalid = false;
  if (!w->parent) {
    if (sized) w->backing.Resize(NativeId(hwnd), w->Width(), w->Height());
    if (w->nativeCreated) Drv().moveWindow(NativeId(hwnd), r.left, r.top, w->Width(), w->Height());
  }
  if (w->style & WS_VISIBLE) {
    if (w->parent)
      InvalidateInternal(hwnd, nullptr, true, true);
    else if (sized)
      InvalidateInternal(hwnd, nullptr, true, true);
  }  PlaceGLSurfacesWithin(hwnd);
}

RECT WorkArea() {
  auto info = Drv().screen();
  return RECT{info.workLeft, info.workTop, info.workRight, info.workBottom};
}

HWND HitChildren(HWND hwnd, POINT screen) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  POINT origin;
  ClientOrigin(hwnd, &origin);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  for (HWND kid : w->children) {
    Window* k = Find(kid);
    // A minimised child shows no area of its own to point at.
    if (!k || !(k->style & WS_VISIBLE) || k->showCmd == SW_SHOWMINIMIZED ||
        !PointIn(k->rect, local))
      continue;
    if (k->style & WS_DISABLED) return hwnd;  // a disabled child leaves the point to its parent
    return HitChildren(kid, screen);
  }
  return hwnd;
}

}  // namespace

namespace zar::core {

void RestackNative(HWND top) {
  Window* w = Find(top);
  if (!w || w->parent || !w->nativeCreated) return;
  auto& order = State().topLevels;
  auto pos = std::find(order.begin(), order.end(), top);
  if (pos == order.end()) return;
  platform::NativeWindowId above = pos == order.begin() ? 0 : NativeId(*(pos - 1));
  Drv().restack(NativeId(top), above);
}

// The window under a screen point for input: a disabled top-level window takes the point (and the
// event is dropped); `blocked` says so.
HWND HitTestForInput(POINT screen, bool* blocked) {
  *blocked = false;
  for (HWND top : State().topLevels) {
    Window* w = Find(top);
    if (!w || !(w->style & WS_VISIBLE) || w->showCmd == SW_SHOWMINIMIZED) continue;
    if (!PointIn(w->rect, screen)) continue;
    if (w->style & WS_DISABLED) {
      // The tooltip and similar disabled pop-ups let the pointer through; any other disabled
      // window swallows it (a modal dialog's owner).
      if (w->exStyle & WS_EX_TRANSPARENT || (w->exStyle & WS_EX_TOOLWINDOW)) continue;
      *blocked = true;
      return top;
    }
    return HitChildren(top, screen);
  }
  return nullptr;
}

}  // namespace zar::core

BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool activate = false;
  UINT oldShow = w->showCmd;
  auto enterPlacement = [&](UINT showCmd, const RECT* rect) {
    Window* cur = Find(hwnd);
    if (!cur) return;
    if (cur->showCmd == SW_SHOWNORMAL && showCmd != SW_SHOWNORMAL) cur->normalRect = cur->rect;
    cur->showCmd = showCmd;
    if (rect) ApplyRect(hwnd, *rect);
  };
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      ShowState(hwnd, false);
      return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (oldShow != SW_SHOWMINIMIZED) w->restoreToMaximized = oldShow == SW_SHOWMAXIMIZED;
      enterPlacement(SW_SHOWMINIMIZED, nullptr);
      ShowState(hwnd, true);
      if (Find(hwnd) && !Find(hwnd)->parent && State().active == hwnd && cmd != SW_SHOWMINIMIZED)
        ActivateNextWindow(hwnd);
      activate = cmd == SW_SHOWMINIMIZED;
      break;
    case SW_SHOWMAXIMIZED: {
      RECT area = w->parent ? RECT{0, 0, 0, 0} : WorkArea();
      if (w->parent) {
        Window* parent = Find(w->parent);
        area = RECT{0, 0, parent ? parent->ClientWidth() : 0, parent ? parent->ClientHeight() : 0};
      }
      enterPlacement(SW_SHOWMAXIMIZED, &area);
      ShowState(hwnd, true);
      activate = true;
      break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (cmd == SW_RESTORE && oldShow == SW_SHOWMINIMIZED && w->restoreToMaximized) {
        // Restoring a window minimised from maximised gives it back maximised; it kept the
        // maximised rectangle while minimised.
        w->showCmd = SW_SHOWMAXIMIZED;
      } else if (oldShow != SW_SHOWNORMAL) {
        RECT normal = w->normalRect;
        Window* cur = Find(hwnd);
        cur->showCmd = SW_SHOWNORMAL;
        ApplyRect(hwnd, normal);
      }
      ShowState(hwnd, true);
      activate = cmd != SW_SHOWNOACTIVATE;
      break;
    case SW_SHOW:
    case SW_SHOWDEFAULT:
      ShowState(hwnd, true);
      activate = true;
      break;
    case SW_SHOWNA:
      ShowState(hwnd, true);
      break;
    default:
      return wasVisible;
  }
  w = Find(hwnd);
  if (!w) return wasVisible;
  if (!w->parent && w->nativeCreated && (w->style & WS_VISIBLE) &&
      (oldShow == SW_SHOWMINIMIZED) != (w->showCmd == SW_SHOWMINIMIZED)) {
    // A minimised window has nothing on the screen (there is no task bar to hold its icon), as
    // the screen that core composes shows.
    Drv().showWindow(NativeId(hwnd), w->showCmd != SW_SHOWMINIMIZED);
    if (w->showCmd != SW_SHOWMINIMIZED) RestackNative(hwnd);
  }
  if (oldShow != w->showCmd && !w->parent && w->nativeCreated)
    Drv().setWindowState(NativeId(hwnd), static_cast<int>(w->showCmd));
  if (oldShow != w->showCmd) SendSize(hwnd);
  w = Find(hwnd);
  if (w && activate && !w->parent && !(w->style & WS_DISABLED) &&
      !(w->exStyle & WS_EX_NOACTIVATE))
    ActivateInternal(hwnd, false);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) { return IsVisibleChain(hwnd) ? TRUE : FALSE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~static_cast<DWORD>(WS_DISABLED);
    CallProc(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    auto& st = State();
    for (Window* f = Find(st.focus); f; f = f->parent ? Find(f->parent) : nullptr)
      if (f->handle == hwnd) {
        SetFocus(nullptr);
        break;
      }
    for (Window* c = Find(st.capture); c; c = c->parent ? Find(c->parent) : nullptr)
      if (c->handle == hwnd) {
        ReleaseCapture();
        break;
      }
    CallProc(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = Find(hwnd);
  if (!w || hwnd == State().desktop) return FALSE;
  // The insertion point is one of the four markers or a window that exists.
  if (!(flags & SWP_NOZORDER) && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
      insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST && !Find(insertAfter))
    return FALSE;
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->Width();
    wp.cy = w->Height();
  }
  CallProc(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = Find(hwnd);
  if (!w) return FALSE;
  RECT before = w->rect;
  RECT target = SaneRect(wp.x, wp.y, wp.cx, wp.cy);
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    ApplyRect(hwnd, target);
    if (Window* cur = Find(hwnd); cur && cur->showCmd == SW_SHOWNORMAL) cur->normalRect = cur->rect;
  }
  if (!(flags & SWP_NOZORDER)) {
    DWORD topmostBefore = w->exStyle & WS_EX_TOPMOST;
    Reorder(hwnd, wp.hwndInsertAfter);
    w = Find(hwnd);
    if (w && !w->parent && (w->exStyle & WS_EX_TOPMOST) != topmostBefore) SyncNativeStyle(hwnd);
  }
  if (flags & SWP_SHOWWINDOW) ShowState(hwnd, true);
  if (flags & SWP_HIDEWINDOW) ShowState(hwnd, false, (flags & SWP_NOACTIVATE) != 0);
  w = Find(hwnd);
  if (!w) return TRUE;
  if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE) &&
      !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE))
    ActivateInternal(hwnd, false);
  w = Find(hwnd);
  if (!w) return TRUE;
  WINDOWPOS done{hwnd, wp.hwndInsertAfter, w->rect.left, w->rect.top, w->Width(), w->Height(),
                 flags};
  if (w->rect.left == before.left && w->rect.top == before.top) done.flags |= SWP_NOMOVE;
  if (w->Width() == before.right - before.left && w->Height() == before.bottom - before.top)
    done.flags |= SWP_NOSIZE;
  CallProc(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  if (!w || !placement) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  // WPF_RESTORETOMAXIMIZED (2): a minimised window that restores maximised.
  placement->flags = (w->showCmd == SW_SHOWMINIMIZED && w->restoreToMaximized) ? 2 : 0;
  // The placement's show state is normal, minimised or maximised, whether or not the window is
  // visible.
  placement->showCmd = w->showCmd;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->showCmd == SW_SHOWNORMAL ? w->rect : w->normalRect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
  Window* w = Find(hwnd);
  if (!w || !placement) return FALSE;
  const RECT& n = placement->rcNormalPosition;
  w->normalRect = SaneRect(n.left, n.top, static_cast<long long>(n.right) - n.left,
                           static_cast<long long>(n.bottom) - n.top);
  if (w->showCmd == SW_SHOWNORMAL) ApplyRect(hwnd, w->normalRect);
  ShowWindow(hwnd, static_cast<int>(placement->showCmd));
  return TRUE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->showCmd == SW_SHOWMINIMIZED) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->showCmd == SW_SHOWMAXIMIZED) ? TRUE : FALSE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  POINT origin;
  if (!w || !rect || !ClientOrigin(hwnd, &origin)) return FALSE;
  origin.x -= w->ncInset.left;
  origin.y -= w->ncInset.top;
  *rect = RECT{origin.x, origin.y, origin.x + w->Width(), origin.y + w->Height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  POINT origin;
  if (!point || !ClientOrigin(hwnd, &origin)) return FALSE;
  point->x = WrapAdd(point->x, origin.x);
  point->y = WrapAdd(point->y, origin.y);
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  POINT origin;
  if (!point || !ClientOrigin(hwnd, &origin)) return FALSE;
  point->x = WrapAdd(point->x, -origin.x);
  point->y = WrapAdd(point->y, -origin.y);
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && !ClientOrigin(from, &a)) return 0;
  if (to && !ClientOrigin(to, &b)) return 0;
  if (!points && count) return 0;
  LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x = WrapAdd(points[i].x, dx);
    points[i].y = WrapAdd(points[i].y, dy);
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT point) {
  // Hidden and disabled windows are not returned; the point passes through them.
  for (HWND top : State().topLevels) {
    Window* w = Find(top);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_DISABLED) ||
        w->showCmd == SW_SHOWMINIMIZED || !PointIn(w->rect, point))
      continue;
    return HitChildren(top, point);
  }
  return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* w = Find(parent);
  if (!w) return nullptr;
  if (!PointIn(RECT{0, 0, w->ClientWidth(), w->ClientHeight()}, point)) return nullptr;
  for (HWND kid : w->children)
    if (Window* k = Find(kid); k && PointIn(k->rect, point)) return kid;
  return parent;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  if (!w || !w->parent || !Find(newParent) || newParent == child) return nullptr;
  for (Window* a = Find(newParent); a; a = a->parent ? Find(a->parent) : nullptr)
    if (a->handle == child) return nullptr;  // no cycles
  HWND old = w->parent;
  if (w->style & WS_VISIBLE) InvalidateParentArea(w);
  if (Window* p = Find(old)) {
    auto& kids = p->children;
    kids.erase(std::remove(kids.begin(), kids.end(), child), kids.end());
  }
  w->parent = newParent;
  auto& kids = Find(newParent)->children;
  kids.insert(kids.begin(), child);
  if (w->style & WS_VISIBLE) InvalidateInternal(child, nullptr, true, true);
  PlaceGLSurfacesWithin(child);
  return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  if (relation == GW_OWNER) return w->parent ? nullptr : w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  auto* list = SiblingList(w);
  if (!list || list->empty()) return nullptr;
  auto pos = std::find(list->begin(), list->end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return (pos == list->end() || pos + 1 == list->end()) ? nullptr : *(pos + 1);
    case GW_HWNDPREV: return (pos == list->end() || pos == list->begin()) ? nullptr : *(pos - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) return State().topLevels.empty() ? nullptr : State().topLevels.front();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() {
  auto& st = State();
  if (!st.desktop) {
    EnsureSystemClasses();
    auto w = std::make_unique<Window>();
    HWND hwnd = reinterpret_cast<HWND>(NewHandleValue());
    auto screen = Drv().screen();
    w->handle = hwnd;
    w->cls = st.classes.front();
    w->proc = DefWindowProcA;
    w->style = WS_VISIBLE | WS_POPUP;
    w->rect = RECT{0, 0, screen.width, screen.height};
    w->thread = std::this_thread::get_id();
    st.windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);
    std::lock_guard<std::mutex> lock(st.queueMutex);
    st.liveWindows[reinterpret_cast<uintptr_t>(hwnd)] = std::this_thread::get_id();
    st.desktop = hwnd;
  }
  return st.desktop;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT: return TopOf(hwnd);
    case GA_ROOTOWNER: {
      HWND cur = TopOf(hwnd);
      while (Window* t = Find(cur)) {
        if (!t->owner) break;
        cur = t->owner;
      }
      return cur;
    }
    default: return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!Find(parent)) return FALSE;
  Window* w = Find(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  std::vector<HWND> order = State().topLevels;
  for (HWND top : order)
    if (Find(top) && !proc(top, param)) return FALSE;
  return TRUE;
}

namespace {
bool EnumDescendants(HWND hwnd, WNDENUMPROC proc, LPARAM param) {
  Window* w = Find(hwnd);
  if (!w) return true;
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) {
    if (!Find(kid)) continue;
    if (!proc(kid, param)) return false;
    if (!EnumDescendants(kid, proc, param)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  if (!proc || !Find(parent)) return FALSE;
  return EnumDescendants(parent, proc, param) ? TRUE : FALSE;
}
