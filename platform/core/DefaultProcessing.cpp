// The platform's default processing of window messages, and the dialog class's variant.
#include "platform/core/CoreState.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

LRESULT DefCommon(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool wide) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  LRESULT menuResult = 0;
  if (MenuDefaultProcessing(hwnd, msg, wParam, lParam, &menuResult)) return menuResult;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 asks the top-level window to close.
      if (wParam == VK_F4 && (lParam & (1 << 29)))
        SendMessageA(TopOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETCURSOR:
      if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT) {
        Window* cur = Find(hwnd);
        if (cur && cur->cls && cur->cls->cursor) {
          SetCursor(cur->cls->cursor);
          return TRUE;
        }
      }
      return FALSE;
    case WM_MOUSEWHEEL:
      if (w->parent) return SendMessageA(w->parent, msg, wParam, lParam);
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->parent) {
        LRESULT r = SendMessageA(w->parent, msg, wParam, lParam);
        if (r) return r;
      }
      return 1;  // activate
    case WM_NCACTIVATE:
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) SetFocus(hwnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 0;  // no class brush: nothing erased
    case WM_SETTEXT:
      return wide ? SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(lParam))
                  : SetWindowTextA(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
      return wide ? GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam))
                  : GetWindowTextA(hwnd, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return GetWindowTextLengthW(hwnd);
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                   MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
      if (w->parent) SendMessageA(w->parent, msg, wParam, lParam);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!wp) return 0;
      if (!(wp->flags & SWP_NOMOVE)) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(wp->x, wp->y));
      if (!(wp->flags & SWP_NOSIZE) && Find(hwnd)) {
        WPARAM type = IsZoomed(hwnd) ? SIZE_MAXIMIZED : IsIconic(hwnd) ? SIZE_MINIMIZED : SIZE_RESTORED;
        RECT client{0, 0, 0, 0};
        GetClientRect(hwnd, &client);  // WM_SIZE carries the client size
        SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
      }
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!info) return 0;
      auto screen = Drv().screen();
      info->ptMaxSize = POINT{screen.width, screen.height};
      info->ptMaxPosition = POINT{0, 0};
      info->ptMinTrackSize = POINT{0, 0};
      info->ptMaxTrackSize = POINT{screen.width, screen.height};
      return 0;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lParam);
      HICON old;
      if (wParam == ICON_BIG) {
        old = w->bigIcon;
        w->bigIcon = icon;
      } else {
        old = w->smallIcon;
        w->smallIcon = icon;
      }
      PushWindowIcons(hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case 0x007F:  // WM_GETICON
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->bigIcon : w->smallIcon);
    default:
      return 0;
  }
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefCommon(hwnd, msg, wParam, lParam, false);
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefCommon(hwnd, msg, wParam, lParam, true);
}

namespace zar::core {

// A dialog's own procedure sees each message first; what it handles ends there. A close
// request it leaves becomes a cancel command instead of destroying the window.
LRESULT DefDialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Window* w = Find(hwnd); w && w->dialogProc) {
    const INT_PTR answer = w->dialogProc(hwnd, msg, wParam, lParam);
    if (msg == WM_INITDIALOG) return answer;
    if (answer) return TRUE;
  }
  if (msg == WM_CLOSE) {
    PostMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  return DefCommon(hwnd, msg, wParam, lParam, false);
}

}  // namespace zar::core
