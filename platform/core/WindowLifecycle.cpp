// Window classes, creation and destruction, window longs and window text.
#include <algorithm>
#include <cstring>
#include <exception>
#include <strings.h>

#include "platform/core/CoreState.h"
#include "platform/win/codepage.h"
#include "platform/win/menu.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

std::shared_ptr<WindowClass> FindClass(const char* name) {
  if (!name) return nullptr;
  EnsureSystemClasses();
  for (auto& c : State().classes)
    if (strcasecmp(c->name.c_str(), name) == 0) return c;
  return nullptr;
}

// Characters of an 8-bit text through the system code page.
std::u16string FromAnsi(const char* text) {
  std::u16string out;
  if (!text || !*text) return out;
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<WCHAR*>(&out[0]), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::u16string FromWide(const WCHAR* text) {
  std::u16string out;
  if (!text) return out;
  for (; *text; ++text) out.push_back(static_cast<char16_t>(*text));
  return out;
}

void InsertTopLevel(HWND hwnd, bool topmost) {
  auto& order = State().topLevels;
  auto pos = order.begin();
  if (!topmost)
    while (pos != order.end()) {
      Window* other = Find(*pos);
      if (!other || !(other->exStyle & WS_EX_TOPMOST)) break;
      ++pos;
    }
  order.insert(pos, hwnd);
}

// Removes the window record and everything that refers to it; the window has had its last message.
void RemoveRecord(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  OnWindowGone(hwnd);
  ForgetDropTarget(hwnd);
  ForgetGLSurface(hwnd);
  ForgetWindowDCs(hwnd);
  KillWindowTimers(hwnd);
  ForgetWindowInput(hwnd);
  ForgetWindowMenu(hwnd);
  if (w->parent) {
    if (Window* parent = Find(w->parent)) {
      auto& kids = parent->children;
      kids.erase(std::remove(kids.begin(), kids.end(), hwnd), kids.end());
    }
  } else {
    auto& order = State().topLevels;
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    w->backing.Resize(NativeId(hwnd), 0, 0);
    if (w->nativeCreated) Drv().destroyWindow(NativeId(hwnd));
  }
  {
    std::lock_guard<std::mutex> lock(State().queueMutex);
    State().liveWindows.erase(reinterpret_cast<uintptr_t>(hwnd));
    auto& posted = State().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 posted.end());
  }
  State().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}

void SendDestroy(HWND hwnd) {
  CallProc(hwnd, WM_DESTROY, 0, 0);
  Window* w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids)
    if (Find(kid)) SendDestroy(kid);
}

void SendNcDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND kid : kids) SendNcDestroy(kid);
  CallProc(hwnd, WM_NCDESTROY, 0, 0);
  RemoveRecord(hwnd);
}

void MarkDestroying(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  w->destroying = true;
  for (HWND kid : w->children) MarkDestroying(kid);
}

bool SubtreeContains(HWND root, HWND hwnd) {
  for (Window* w = Find(hwnd); w; w = w->parent ? Find(w->parent) : nullptr)
    if (w->handle == root) return true;
  return false;
}

HWND CreateWindowCore(DWORD exStyle, const char* className, const char* nameA,
                      std::u16string name, DWORD style, int x, int y, int width, int height,
                      HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  auto cls = FindClass(className);
  if (!cls) return nullptr;
  bool child = (style & WS_CHILD) && !(style & WS_POPUP);
  HWND owner = nullptr;
  if (child) {
    if (!Find(parent)) return nullptr;
  } else if (parent) {
    // A top-level window's "parent" is its owner, which is always a top-level window.
    owner = TopOf(parent);
    if (!owner) return nullptr;
  }
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  auto w = std::make_unique<Window>();
  HWND hwnd = reinterpret_cast<HWND>(NewHandleValue());
  w->handle = hwnd;
  w->cls = cls;
  w->proc = cls->proc;
  w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->id = child ? reinterpret_cast<INT_PTR>(menuOrId) : 0;
  w->parent = child ? parent : nullptr;
  w->owner = owner;
  w->rect = SaneRect(x, y, width, height);
  x = w->rect.left;
  y = w->rect.top;
  width = w->Width();
  height = w->Height();
  w->normalRect = w->rect;
  w->text = std::move(name);
  w->thread = std::this_thread::get_id();
  Window* raw = w.get();
  State().windows[reinterpret_cast<uintptr_t>(hwnd)] = std::move(w);
  // From here the window exists: an exception from a window procedure or an allocation (the
  // heap exhausted) must not leave it behind without an owner.
  auto finish = [&]() -> HWND {
    {
      std::lock_guard<std::mutex> lock(State().queueMutex);
      State().liveWindows[reinterpret_cast<uintptr_t>(hwnd)] = std::this_thread::get_id();
    }
    if (child) {
      auto& kids = Find(parent)->children;
      kids.insert(kids.begin(), hwnd);
      if (raw->exStyle & WS_EX_ACCEPTFILES) UpdateDropAware(hwnd);
    } else {
      // The windows a topmost window owns are topmost too, so that they stay above it.
      if (Window* o = Find(owner); o && (o->exStyle & WS_EX_TOPMOST)) raw->exStyle |= WS_EX_TOPMOST;
      InsertTopLevel(hwnd, (raw->exStyle & WS_EX_TOPMOST) != 0);
      raw->backing.Resize(NativeId(hwnd), width, height);
      Drv().createWindow(NativeId(hwnd), NativeDescOf(hwnd));
      raw->nativeCreated = true;
      UpdateDropAware(hwnd);
      RestackNative(hwnd);
    }

    auto& hooks = State().createHooks;
    auto hook = hooks.find(std::this_thread::get_id());
    if (hook != hooks.end()) {
      auto [fn, ctx] = hook->second;
      hooks.erase(hook);
      if (fn) fn(hwnd, ctx);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = child ? nullptr : menuOrId;
    cs.hwndParent = child ? parent : owner;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = nameA;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!CallProc(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
      if (Find(hwnd)) SendNcDestroy(hwnd);
      return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    // A top-level window created with a menu has its bar from here on (the platform's
    // WM_NCCALCSIZE comes between WM_NCCREATE and WM_CREATE).
    if (!child && menuOrId && !AttachMenuAtCreation(hwnd, menuOrId)) {
      DestroyWindow(hwnd);
      return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    if (CallProc(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
      DestroyWindow(hwnd);
      return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    if (!child) SyncNativeStyle(hwnd);  // the size limits its WM_GETMINMAXINFO answers
    if (!Find(hwnd)) return nullptr;
    CallProc(hwnd, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(Find(hwnd)->ClientWidth(), Find(hwnd)->ClientHeight()));
    if (!Find(hwnd)) return nullptr;
    CallProc(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (!Find(hwnd)) return nullptr;
    if (style & WS_MAXIMIZE)
      ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_HIDE);
    else if (style & WS_MINIMIZE)
      ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_HIDE);
    else if (style & WS_VISIBLE)
      ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
  };
  try {
    return finish();
  } catch (...) {
    if (Find(hwnd)) DestroyWindow(hwnd);
    throw;
  }
}

}  // namespace

namespace zar::core {

void EnsureSystemClasses() {
  auto& classes = State().classes;
  if (!classes.empty()) return;
  auto add = [&](const char* name, UINT style, WNDPROC proc) {
    auto c = std::make_shared<WindowClass>();
    c->name = name;
    c->style = style;
    c->proc = proc;
    c->system = true;
    classes.push_back(c);
  };
  add("STATIC", 0, DefWindowProcA);
  add("#32770", CS_DBLCLKS | CS_SAVEBITS, DefDialogClassProc);
}

}  // namespace zar::core

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) return 0;
  if (IS_INTRESOURCE(wc->lpszClassName)) return 0;
  if (FindClass(wc->lpszClassName)) return 0;  // the platform refuses a second registration
  auto c = std::make_shared<WindowClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cursor = wc->hCursor;
  c->brush = wc->hbrBackground;
  c->icon = wc->hIcon;
  c->instance = wc->hInstance;
  State().classes.push_back(c);
  return static_cast<ATOM>(0xC000 + State().classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  auto c = FindClass(className);
  if (!c || c->system) return FALSE;
  for (auto& entry : State().windows)
    if (entry.second->cls == c) return FALSE;  // still in use
  auto& classes = State().classes;
  classes.erase(std::remove(classes.begin(), classes.end(), c), classes.end());
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
  auto c = FindClass(className);
  if (!c || !out) return FALSE;
  *out = WNDCLASSA{};
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->hCursor = c->cursor;
  out->hbrBackground = c->brush;
  out->hIcon = c->icon;
  out->hInstance = c->instance;
  out->lpszClassName = c->name.c_str();
  return TRUE;
}

void ZARSetCreateWindowHook(ZARCREATEHOOK hook, void* context) {
  if (hook)
    State().createHooks[std::this_thread::get_id()] = {hook, context};
  else
    State().createHooks.erase(std::this_thread::get_id());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  return CreateWindowCore(exStyle, className, windowName, FromAnsi(windowName), style, x, y, width,
                          height, parent, menuOrId, instance, param);
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID param) {
  // Class names are plain ASCII; anything else cannot name a registered class.
  std::string cls;
  for (const WCHAR* p = className; p && *p; ++p) {
    if (*p > 0x7F) return nullptr;
    cls.push_back(static_cast<char>(*p));
  }
  return CreateWindowCore(exStyle, cls.c_str(), nullptr, FromWide(windowName), style, x, y, width,
                          height, parent, menuOrId, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying || hwnd == State().desktop) return FALSE;  // the desktop stays
  // A handler that throws (an exhausted heap) must not leave the window half destroyed: every
  // step still runs, and the first exception is passed on once the window is gone.
  std::exception_ptr failure;
  auto step = [&failure](auto&& action) {
    try {
      action();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  };
  if (!w->parent) {
    // Owned windows go first, as on the platform.
    std::vector<HWND> owned;
    for (HWND top : State().topLevels)
      if (Window* o = Find(top); o && o->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) step([o] { DestroyWindow(o); });
    w = Find(hwnd);
    if (!w || w->destroying) {
      if (failure) std::rethrow_exception(failure);
      return FALSE;
    }
  }
  MarkDestroying(hwnd);
  auto& st = State();
  step([&] {
    if (st.capture && SubtreeContains(hwnd, st.capture)) ReleaseCapture();
  });
  step([&] {
    if (Find(hwnd) && (Find(hwnd)->style & WS_VISIBLE))
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
  step([&] {
    if (st.focus && SubtreeContains(hwnd, st.focus)) {
      HWND parent = Find(hwnd) ? Find(hwnd)->parent : nullptr;
      SetFocus(parent);
    }
  });
  step([&] {
    if (st.active == hwnd) ActivateNextWindow(hwnd);
  });
  if (Find(hwnd)) step([&] { SendDestroy(hwnd); });
  if (Find(hwnd)) step([&] { SendNcDestroy(hwnd); });
  if (failure) std::rethrow_exception(failure);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  std::lock_guard<std::mutex> lock(State().queueMutex);
  return State().liveWindows.count(reinterpret_cast<uintptr_t>(hwnd)) ? TRUE : FALSE;
}

INT_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<INT_PTR>(w->proc);
    default: return 0;
  }
}

INT_PTR SetWindowLongPtrA(HWND hwnd, int index, INT_PTR value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  INT_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE:
      if (index == GWL_EXSTYLE && !w->parent &&
          ((static_cast<DWORD>(old) ^ static_cast<DWORD>(value)) & WS_EX_TOPMOST)) {
        // The stacking band follows the bit, as SetWindowPos would place the window; it
        // changes the bit itself and tells the driver.
        SetWindowPos(hwnd, (value & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        w = Find(hwnd);
        if (!w) return old;
      }
      (index == GWL_STYLE ? w->style : w->exStyle) = static_cast<DWORD>(value);
      // A top-level window's new styles reach the window system (no-activate, frame, topmost).
      if (!w->parent && w->nativeCreated && static_cast<DWORD>(old) != static_cast<DWORD>(value))
        SyncNativeStyle(hwnd);
      break;
    case GWL_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_WNDPROC:
      if (!value) return 0;
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    default: return 0;
  }
  return old;
}

LONG GetWindowLongA(HWND hwnd, int index) {
  if (index == GWLP_WNDPROC) return 0;  // a procedure does not fit in 32 bits
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (index == GWLP_WNDPROC) return 0;
  if (index == GWL_STYLE || index == GWL_EXSTYLE)
    return static_cast<LONG>(
        SetWindowLongPtrA(hwnd, index, static_cast<INT_PTR>(static_cast<DWORD>(value))));
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

namespace {
BOOL SetText(HWND hwnd, std::u16string text) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  w->text = std::move(text);
  if (!w->parent && w->nativeCreated) Drv().setTitle(NativeId(hwnd), w->text);
  return TRUE;
}
}  // namespace

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) { return SetText(hwnd, FromAnsi(text)); }
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) { return SetText(hwnd, FromWide(text)); }

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  Window* w = Find(hwnd);
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (!w) return 0;
  int n = static_cast<int>(std::min<size_t>(w->text.size(), static_cast<size_t>(maxCount - 1)));
  for (int i = 0; i < n; ++i) buffer[i] = w->text[static_cast<size_t>(i)];
  buffer[n] = 0;
  return n;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = Find(hwnd);
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (!w || w->text.empty()) return 0;
  std::u16string text = w->text;
  int need = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(text.c_str()), -1,
                                 nullptr, 0, nullptr, nullptr);
  if (need <= 0) return 0;
  std::string bytes(static_cast<size_t>(need), '\0');
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(text.c_str()), -1, &bytes[0], need,
                      nullptr, nullptr);
  int n = std::min(need - 1, maxCount - 1);
  std::memcpy(buffer, bytes.data(), static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

int GetWindowTextLengthW(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? static_cast<int>(w->text.size()) : 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && w->parent) ? static_cast<int>(w->id) : 0;
}
