// The small modal pieces of the window system: DragDetect's own loop with the mouse captured, and
// EndDialog, which ends a dialog and wakes the loop that runs it.
#include <strings.h>

#include "platform/core/CoreState.h"
#include "platform/win/constants.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

bool IsDialogWindow(const Window* w) {
  return w && w->cls && strcasecmp(w->cls->name.c_str(), "#32770") == 0;
}

bool Inside(HWND root, HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
    if (w->handle == root) return true;
  return false;
}

}  // namespace

BOOL DragDetect(HWND hwnd, POINT point) {
  if (!Find(hwnd)) return FALSE;
  // The drag rectangle is SM_CXDRAG wide and SM_CYDRAG high, centred on the point.
  const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  const RECT drag{point.x - cx / 2, point.y - cy / 2, point.x - cx / 2 + cx,
                  point.y - cy / 2 + cy};
  SetCapture(hwnd);
  auto finish = [](BOOL dragged) {
    ReleaseCapture();
    return dragged;
  };
  for (;;) {
    // Only the mouse and the keyboard are read, and what is read is consumed: the release that
    // ends the loop never reaches the window. Timers, paints and posted messages wait.
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE) ||
           PeekMessageA(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The quit belongs to the loop outside: end this one and hand it on.
        PostQuitMessage(static_cast<int>(m.wParam));
        return finish(FALSE);
      }
      if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) return finish(FALSE);
      if (m.message == WM_MOUSEMOVE && !PointIn(drag, m.pt)) return finish(TRUE);
    }
    // A window gone while we waited, or a driver that can deliver nothing more (a headless run
    // without scripted input): no drag.
    if (!Find(hwnd) || !Drv().wait(-1)) return finish(FALSE);
  }
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
  // The result reaches the caller through the class library's modal loop (EndModalLoop), which
  // is the only dialog loop here; the window system keeps nothing of it.
  static_cast<void>(result);
  Window* w = Find(hwnd);
  if (!IsDialogWindow(w) || w->parent || w->destroying) return FALSE;
  auto& st = State();
  // The focus leaves the dialog's controls for the dialog itself, which is about to hide.
  if (st.focus && st.focus != hwnd && Inside(hwnd, st.focus)) SetFocus(hwnd);
  if (!Find(hwnd)) return TRUE;
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  w = Find(hwnd);
  if (w && st.active == hwnd) {
    // An enabled owner takes the activation back at once. A disabled one (a modal dialog's) is
    // enabled and activated by the loop that disabled it, in that order, so that it can take
    // the focus as it is activated; until then the hidden dialog stays active.
    Window* owner = Find(w->owner);
    if (owner && !(owner->style & WS_DISABLED))
      ActivateInternal(w->owner, false);
    else if (!owner)
      ActivateNextWindow(hwnd);
  }
  // Wakes the loop that runs the dialog, which may be waiting for a message.
  PostMessageA(hwnd, WM_NULL, 0, 0);
  return TRUE;
}
