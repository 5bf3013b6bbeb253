// Window classes registered by the framework: on-the-spot classes and the framework's own.
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"

namespace {

// Class names handed out by AfxRegisterWndClass; never freed, so the pointers stay valid.
struct ClassNames {
  std::mutex mutex;
  std::set<std::string> names;
};

ClassNames& RegisteredNames() {
  static ClassNames* names = new ClassNames;
  return *names;
}

// Registers the class unless it exists already (the platform refuses a second registration).
bool EnsureClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon) {
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSA existing{};
  if (GetClassInfoA(instance, name, &existing)) return true;
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = &DefWindowProcA;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hCursor = cursor;
  wc.hbrBackground = brush;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  char name[128];
  std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p",
                static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
                static_cast<void*>(hCursor), hbrBackground, static_cast<void*>(hIcon));
  if (!EnsureClass(name, nClassStyle, hCursor, hbrBackground, hIcon)) return nullptr;
  ClassNames& registered = RegisteredNames();
  std::lock_guard<std::mutex> lock(registered.mutex);
  return registered.names.insert(name).first->c_str();
}

BOOL AfxDeferRegisterClass(LONG fToRegister) {
  const UINT style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  bool ok = true;
  if (fToRegister & AFX_WND_REG) ok = EnsureClass(AFX_WND, style, nullptr, nullptr, nullptr) && ok;
  if (fToRegister & AFX_WNDFRAMEORVIEW_REG)
    ok = EnsureClass(AFX_WNDFRAMEORVIEW, style, nullptr, nullptr, nullptr) && ok;
  return ok ? TRUE : FALSE;
}

BOOL AfxDeferRegisterFrameClass() { return AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG); }
