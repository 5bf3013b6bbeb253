// Raw input into messages: pointer routing with capture, double-click synthesis, keyboard routing
// with the key-message flags, and the keyboard and pointer state the platform reports.
#include <cstdlib>

#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/core/InputSink.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

constexpr UINT kDoubleClickMs = 500;
constexpr int kDoubleClickWidth = 4;   // SM_CXDOUBLECLK
constexpr int kDoubleClickHeight = 4;  // SM_CYDOUBLECLK

bool Down(int vk) { return (State().asyncKeys[vk & 0xFF] & 0x80) != 0; }

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (Down(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (Down(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (Down(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (Down(VK_SHIFT)) flags |= MK_SHIFT;
  if (Down(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

POINT ClampToClip(POINT p) {
  auto& st = State();
  auto screen = Drv().screen();
  RECT bounds{0, 0, screen.width, screen.height};
  if (st.clipOn) Intersect(&bounds, bounds, st.clipRect);
  if (!RectEmpty(bounds)) {
    if (p.x < bounds.left) p.x = bounds.left;
    if (p.x >= bounds.right) p.x = bounds.right - 1;
    if (p.y < bounds.top) p.y = bounds.top;
    if (p.y >= bounds.bottom) p.y = bounds.bottom - 1;
  }
  return p;
}

HWND PointerTarget() {
  auto& st = State();
  if (st.capture && Find(st.capture)) return st.capture;
  bool blocked = false;
  HWND hit = HitTestForInput(st.cursorPos, &blocked);
  return blocked ? nullptr : hit;
}

void PostPointer(HWND target, UINT message) {
  POINT client = State().cursorPos;
  ScreenToClient(target, &client);
  MSG m{};
  m.hwnd = target;
  m.message = message;
  m.wParam = MouseKeyFlags();
  m.lParam = MAKELPARAM(client.x, client.y);
  // Over a top-level window's non-client part (its menu bar) the non-client variant goes out,
  // with the hit-test code and the screen point.
  Window* w = Find(target);
  int hit = (!State().capture && w && !w->parent && message <= WM_RBUTTONDBLCLK)
                ? NonClientHitTest(target, State().cursorPos)
                : HTCLIENT;
  if (hit != HTCLIENT && hit != HTNOWHERE) {
    m.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = MAKELPARAM(State().cursorPos.x, State().cursorPos.y);
  }
  m.time = static_cast<DWORD>(Now());
  m.pt = State().cursorPos;
  PostInput(m);
}

HWND KeyboardTarget(bool* noFocus) {
  auto& st = State();
  *noFocus = false;
  if (st.focus && Find(st.focus)) return st.focus;
  *noFocus = true;
  return st.active && Find(st.active) ? st.active : nullptr;
}

bool WindowTakesInput(HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
    if (w->style & WS_DISABLED) return false;
  return hwnd != nullptr;
}

void RouteMove() {
  HWND target = PointerTarget();
  if (target) PostPointer(target, WM_MOUSEMOVE);
}

}  // namespace

namespace zar::core {

void InputPointerMove(int screenX, int screenY) {
  auto& st = State();
  POINT p = ClampToClip(POINT{screenX, screenY});
  if (p.x == st.cursorPos.x && p.y == st.cursorPos.y) return;
  st.cursorPos = p;
  RouteMove();
}

void InputPointerButton(MouseButton button, bool down) {
  auto& st = State();
  int vk = button == MouseButton::Left ? VK_LBUTTON : button == MouseButton::Right ? VK_RBUTTON
                                                                                   : VK_MBUTTON;
  if (down)
    st.asyncKeys[vk] |= 0x80;
  else
    st.asyncKeys[vk] &= static_cast<BYTE>(~0x80);
  HWND target = PointerTarget();
  if (!target) return;
  UINT downMsg = vk == VK_LBUTTON ? WM_LBUTTONDOWN : vk == VK_RBUTTON ? WM_RBUTTONDOWN
                                                                      : WM_MBUTTONDOWN;
  UINT message = down ? downMsg : downMsg + 1;
  if (down) {
    uint64_t now = Now();
    Window* w = Find(target);
    bool classWants = w && w->cls && (w->cls->style & CS_DBLCLKS);
    bool close = std::abs(st.cursorPos.x - st.lastClickPos.x) <= kDoubleClickWidth / 2 &&
                 std::abs(st.cursorPos.y - st.lastClickPos.y) <= kDoubleClickHeight / 2;
    bool isDouble = classWants && st.lastClickMsg == downMsg && st.lastClickWnd == target &&
                    !st.lastClickWasDouble && now - st.lastClickTime <= kDoubleClickMs && close;
    st.lastClickMsg = downMsg;
    st.lastClickWnd = target;
    st.lastClickTime = now;
    st.lastClickPos = st.cursorPos;
    st.lastClickWasDouble = isDouble;
    if (isDouble) message = downMsg + 2;  // the ...DBLCLK code replaces the second press
  }
  PostPointer(target, message);
}

void InputWheel(int delta) {
  bool noFocus = false;
  HWND target = KeyboardTarget(&noFocus);
  if (!target || !WindowTakesInput(target)) return;
  MSG m{};
  m.hwnd = target;
  m.message = WM_MOUSEWHEEL;
  m.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<short>(delta)));
  m.lParam = MAKELPARAM(State().cursorPos.x, State().cursorPos.y);
  m.time = static_cast<DWORD>(Now());
  m.pt = State().cursorPos;
  PostInput(m);
}

void InputKey(int vk, bool down, int scanCode, bool extended, const std::u16string& text) {
  auto& st = State();
  vk &= 0xFF;
  bool wasDown = (st.asyncKeys[vk] & 0x80) != 0;
  auto setKey = [&](int key) {
    if (down) {
      if (!(st.asyncKeys[key] & 0x80)) st.asyncKeys[key] ^= 0x01;
      st.asyncKeys[key] |= 0x80;
    } else {
      st.asyncKeys[key] &= static_cast<BYTE>(~0x80);
    }
  };
  setKey(vk);
  // The side-specific codes follow the generic modifier codes.
  if (vk == VK_SHIFT) setKey(VK_LSHIFT);
  if (vk == VK_CONTROL) setKey(VK_LCONTROL);
  if (vk == VK_MENU) setKey(VK_LMENU);
  bool noFocus = false;
  HWND target = KeyboardTarget(&noFocus);
  if (!target || !WindowTakesInput(target)) return;
  bool alt = Down(VK_MENU);
  bool ctrl = Down(VK_CONTROL);
  bool sys = noFocus || (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !ctrl);
  MSG m{};
  m.hwnd = target;
  m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = static_cast<WPARAM>(vk);
  DWORD l = 1u | (static_cast<DWORD>(scanCode & 0xFF) << 16);
  if (extended) l |= 1u << 24;
  if (alt && sys) l |= 1u << 29;
  if (down ? wasDown : true) l |= 1u << 30;
  if (!down) l |= 1u << 31;
  m.lParam = static_cast<LPARAM>(static_cast<DWORD>(l));
  m.time = static_cast<DWORD>(Now());
  m.pt = st.cursorPos;
  PostInput(m, down ? text : std::u16string());
}

void InputText(const std::u16string& text) {
  bool noFocus = false;
  HWND target = KeyboardTarget(&noFocus);
  if (!target || !WindowTakesInput(target)) return;
  for (char16_t c : text) PostMessageA(target, WM_CHAR, static_cast<WPARAM>(c), 1);
}

void InputExpose(platform::NativeWindowId id, int left, int top, int right, int bottom) {
  if (Window* w = FromNativeId(id)) PresentDirty(w->handle, RECT{left, top, right, bottom});
}

void InputCloseRequest(platform::NativeWindowId id) {
  if (Window* w = FromNativeId(id)) PostMessageA(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InputFocus(platform::NativeWindowId id, bool gained) {
  Window* w = FromNativeId(id);
  if (!w) return;
  HWND hwnd = w->handle;
  if (gained) {
    if (w->style & WS_DISABLED) {
      // A disabled window (a modal dialog's owner) takes no keyboard: the window system's focus
      // goes back to the active window.
      if (HWND active = State().active; active && active != hwnd)
        if (Window* a = Find(active); a && a->nativeCreated) Drv().activateWindow(NativeId(active));
    } else if (State().active != hwnd && !(w->exStyle & WS_EX_NOACTIVATE)) {
      ActivateInternal(hwnd, false);
    }
  } else if (State().active == hwnd) {
    ActivateInternal(nullptr, false);
  }
}

void InputConfigured(platform::NativeWindowId id, int x, int y, int width, int height) {
  if (Window* w = FromNativeId(id))
    SetWindowPos(w->handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace zar::core

short GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (State().asyncKeys[vk] & 0x80) ? static_cast<short>(0x8000) : 0;
}

short GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE s = State().syncKeys[vk];
  short result = (s & 0x80) ? static_cast<short>(0xFF80) : 0;
  if (s & 0x01) result = static_cast<short>(result | 1);
  return result;
}

BOOL GetKeyboardState(BYTE* state256) {
  if (!state256) return FALSE;
  for (int i = 0; i < 256; ++i) state256[i] = State().syncKeys[i];
  return TRUE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = State().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  auto& st = State();
  POINT p = ClampToClip(POINT{x, y});
  Drv().warpPointer(p.x, p.y);
  if (p.x == st.cursorPos.x && p.y == st.cursorPos.y) return TRUE;
  st.cursorPos = p;
  RouteMove();  // like a real pointer move, it produces a mouse-move message
  return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
  auto& st = State();
  if (!rect) {
    st.clipOn = false;
    Drv().confinePointer(false, 0, 0, 0, 0);
    return TRUE;
  }
  auto screen = Drv().screen();
  RECT r;
  if (!Intersect(&r, *rect, RECT{0, 0, screen.width, screen.height})) return FALSE;
  st.clipOn = true;
  st.clipRect = r;
  Drv().confinePointer(true, r.left, r.top, r.right, r.bottom);
  POINT p = ClampToClip(st.cursorPos);
  if (p.x != st.cursorPos.x || p.y != st.cursorPos.y) SetCursorPos(p.x, p.y);
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (!rect) return FALSE;
  auto& st = State();
  if (st.clipOn) {
    *rect = st.clipRect;
  } else {
    auto screen = Drv().screen();
    *rect = RECT{0, 0, screen.width, screen.height};
  }
  return TRUE;
}

UINT GetDoubleClickTime() { return kDoubleClickMs; }
