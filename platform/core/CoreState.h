// The window manager's state, shared by the core's units. Not a public header: library code uses
// the calls of platform/win; drivers use platform/core/InputSink.h.
#pragma once

#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/driver.h"
#include "platform/win/types.h"
#include "platform/win/window.h"

struct IDropTarget;

namespace zar::core {

// Handle values are drawn from one counter and never reused, so a stale handle can never name a
// newer object; lookups go through the tables below and never dereference the value.
uintptr_t NewHandleValue();

struct WindowClass {
  std::string name;  // compared case-insensitively
  UINT style = 0;
  WNDPROC proc = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH brush = nullptr;
  HICON icon = nullptr;
  HINSTANCE instance = nullptr;
  bool system = false;
};

// A top-level window's backing store, which the driver allocates: 32-bit B, G, R, x pixels, rows
// top-down, `stride` pixels apart. Reading goes through ForReading and drawing through
// ForDrawing, which let the driver bring the pixels up to date and finish reading presented
// pixels first.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  size_t stride = 0;
  uint32_t* pixels = nullptr;
  // Asks the driver for a store of the new size for window `id`; keeps the overlapping top-left
  // part, zero-fills the rest. A size of 0 frees the pixels.
  void Resize(platform::NativeWindowId id, int w, int h);
  // The pixels, ready to be drawn into inside `areas` alone (see Driver::drawStoreAreas).
  uint32_t* ForDrawing(platform::NativeWindowId id, const std::vector<platform::StoreArea>& areas);
  // The pixels, up to date for reading.
  uint32_t* ForReading(platform::NativeWindowId id);
  // Takes the store from the driver again (after the driver was replaced).
  void Adopt(const platform::PixelStore& store);
  uint32_t* Row(int y) { return pixels + static_cast<size_t>(y) * stride; }
  const uint32_t* Row(int y) const { return pixels + static_cast<size_t>(y) * stride; }
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  INT_PTR id = 0;          // child identifier
  INT_PTR userData = 0;
  // A dialog made from a template: its procedure.
  DLGPROC dialogProc = nullptr;
  HWND parent = nullptr;   // children only
  HWND owner = nullptr;    // top-level windows only
  std::vector<HWND> children;  // z-order, top first
  // Top-level: screen coordinates. Child: the parent's client coordinates.
  RECT rect{0, 0, 0, 0};
  RECT normalRect{0, 0, 0, 0};
  UINT showCmd = 1;        // placement: SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
  bool restoreToMaximized = false;  // minimised from maximised: restoring maximises again
  std::u16string text;
  std::thread::id thread;
  // Invalid area: a bounding box in client coordinates.
  bool invalid = false;
  bool invalidErase = false;
  RECT invalidRect{0, 0, 0, 0};
  bool destroying = false;
  bool nativeCreated = false;
  // Input method composition window, client coordinates.
  bool imeFormSet = false;
  COMPOSITIONFORM imeForm{};
  PixelBuffer backing;     // top-level windows only
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  // Non-client part: how far the client area sits inside the window rectangle on each side. Only
  // a top-level window's menu bar takes room today (see MenuBar.cpp).
  RECT ncInset{0, 0, 0, 0};
  HMENU menu = nullptr;    // top-level windows: the menu bar
  bool ncPaint = false;    // the non-client part waits for WM_NCPAINT
  HWND lastActivePopup = nullptr;  // owners: the owned window activated last
  bool hiddenWithOwner = false;    // hidden by ShowOwnedPopups, shown again by it

  bool IsChild() const { return parent != nullptr; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  int ClientWidth() const {
    int cw = Width() - ncInset.left - ncInset.right;
    return cw > 0 ? cw : 0;
  }
  int ClientHeight() const {
    int ch = Height() - ncInset.top - ncInset.bottom;
    return ch > 0 ? ch : 0;
  }
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
  uint64_t order = 0;  // ties in due time fire in the order the timers were set
};

// One raw input event turned into a message, waiting in the input queue.
struct InputRecord {
  MSG msg{};
  std::u16string text;  // characters a key-down produces, from the driver (keyboard layout/XIM)
};

struct SentRecord {
  MSG msg{};
  LRESULT result = 0;
  bool done = false;
};

struct CoreState {
  // Everything below is owned by the user-interface thread, except what `queueMutex` guards.
  std::map<uintptr_t, std::unique_ptr<Window>> windows;  // ordered by creation
  std::vector<HWND> topLevels;                           // z-order, top first
  std::vector<std::shared_ptr<WindowClass>> classes;
  HWND desktop = nullptr;

  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool appActive = false;

  std::vector<Timer> timers;
  uint64_t timerOrder = 0;
  UINT_PTR nextThreadTimerId = 1;

  std::deque<InputRecord> input;
  std::u16string lastKeyText;  // characters of the key-down last taken from the input queue
  MSG lastKeyMsg{};
  MSG lastMsg{};               // for GetMessageTime / GetMessagePos

  // Pointer and keyboard.
  POINT cursorPos{0, 0};
  bool clipOn = false;
  RECT clipRect{0, 0, 0, 0};
  BYTE asyncKeys[256] = {};    // physical state: 0x80 down
  BYTE syncKeys[256] = {};     // state as of the last key message taken: 0x80 down, 0x01 toggled
  // Double-click synthesis.
  UINT lastClickMsg = 0;
  HWND lastClickWnd = nullptr;
  uint64_t lastClickTime = 0;
  POINT lastClickPos{0, 0};
  bool lastClickWasDouble = false;

  // Create hook, one-shot, per thread.
  std::unordered_map<std::thread::id, std::pair<ZARCREATEHOOK, void*>> createHooks;

  // Guarded by queueMutex: posted messages, the quit flag, messages sent from other threads and the
  // set of live windows (IsWindow and PostMessage may run on any thread).
  std::mutex queueMutex;
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  std::deque<SentRecord*> sentFromOtherThreads;
  std::unordered_map<uintptr_t, std::thread::id> liveWindows;  // window -> its thread
  std::condition_variable_any sentDone;
};

CoreState& State();
platform::Driver& Drv();
uint64_t Now();

// Lookups: null for a null, stale or forged handle.
Window* Find(HWND hwnd);
Window* FindTop(HWND hwnd);  // the top-level window that contains hwnd
HWND TopOf(HWND hwnd);
platform::NativeWindowId NativeId(HWND hwnd);
// Gives every top-level window a store of its size from `to`, with its pixels.
void MoveBackingStores(platform::Driver& to);
Window* FromNativeId(platform::NativeWindowId id);

// Screen-coordinate origin of a window's client area; false for a bad handle.
bool ClientOrigin(HWND hwnd, POINT* origin);
// Client rectangle of hwnd in its top-level window's backing-store coordinates, clipped to every
// ancestor; false when hwnd is bad.
bool ClientRectInTop(HWND hwnd, RECT* out, POINT* originInTop);
bool IsVisibleChain(HWND hwnd);
// The part of `bounds` (backing-store coordinates) that hwnd's device contexts may draw on, as
// disjoint rectangles: siblings above it and its children cut out as its styles ask.
std::vector<RECT> VisibleRegionInTop(HWND hwnd, const RECT& bounds);

// Message delivery.
LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void WakeDriver();

// Painting helpers used across units.
void InvalidateInternal(HWND hwnd, const RECT* clientRect, bool erase, bool children);
void PresentDirty(HWND top, const RECT& rectInTop);
void KillWindowTimers(HWND hwnd);
void ForgetWindowInput(HWND hwnd);
void OnWindowGone(HWND hwnd);  // focus, capture and activation bookkeeping before removal

// Classes every process has: "STATIC" and the dialog class "#32770".
void EnsureSystemClasses();
LRESULT DefDialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Tells the driver where a top-level window now sits in the stacking order.
void RestackNative(HWND top);
// Activation passes on from a window that hides, is destroyed or is minimised.
void ActivateNextWindow(HWND leaving);
// Activation of a top-level window; `sendFocus` lets the default handling move the focus.
HWND ActivateInternal(HWND top, bool clicked);
// The window under a screen point for input; a disabled top-level window takes the point and sets
// `blocked` (its events are dropped).
HWND HitTestForInput(POINT screen, bool* blocked);
// A device context for a paint cycle: the window's client area clipped to `paintRect`.
HDC CreatePaintDC(HWND hwnd, const RECT& paintRect);
// A window's device contexts die with it: every later call with them fails.
void ForgetWindowDCs(HWND hwnd);
void ResetCursors();
void ResetDeviceContexts();
// The drop target registered for a window, and dropping it when the window goes.
struct IDropTarget* DropTargetOf(HWND hwnd);
void ForgetDropTarget(HWND hwnd);
// The window at or above hwnd (itself first) that has a registered drop target; null for none.
HWND RegisteredDropTargetAt(HWND hwnd);
// Tells the driver whether hwnd's top-level window takes drops from other programs: some window
// in it has a drop target or accepts dropped files.
void UpdateDropAware(HWND hwnd);
// A window's OpenGL surface and contexts go with it (OpenGL.cpp); all of them go with a driver.
void ForgetGLSurface(HWND hwnd);
void ResetOpenGL();
// The window, or a window inside it, moved, changed size or was shown or hidden: the driver
// places the GL surfaces among them at once, not only at their next frame.
void PlaceGLSurfacesWithin(HWND hwnd);
// Non-client bookkeeping (MenuBar.cpp): recomputes the window's insets after a size or menu change
// (the client area moves and WM_NCPAINT is due); the hit-test code of a screen point inside a
// top-level window's non-client part (HTNOWHERE in the client area); painting the non-client part
// now; the default processing of the non-client and menu-keyboard messages (true when handled).
void RecalcNonClient(HWND hwnd);
int NonClientHitTest(HWND top, POINT screen);
void PaintNonClient(HWND hwnd);
bool MenuDefaultProcessing(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Tells the driver a top-level window's current styles and size limits (WM_GETMINMAXINFO).
void SyncNativeStyle(HWND top);
// The native description of a top-level window as it is now.
platform::NativeWindowDesc NativeDescOf(HWND top);
// The window's WM_SETICON icons reach the driver; created icons are dropped between tests.
void PushWindowIcons(HWND hwnd);
void ResetIcons();
// The menu a top-level window is created with: its bar from the start, without a WM_SIZE (the
// creation sends the first one); false for a handle that is no free menu bar.
bool AttachMenuAtCreation(HWND hwnd, HMENU menu);
// A window's menu goes with it; a menu that is destroyed leaves its windows.
void ForgetWindowMenu(HWND hwnd);
void ResetMenus();
// Reset to a clean slate between tests: every window destroyed, queues, timers and input emptied.
void ResetForTests();

// Window rectangles stay where their arithmetic cannot overflow: positions within
// +-kMaxCoordinate, extents within [0, kMaxExtent] (far beyond any screen; the largest backing
// store is as big as the largest memory bitmap).
constexpr long long kMaxCoordinate = 1 << 24;
constexpr long long kMaxExtent = 1 << 14;
RECT SaneRect(long long x, long long y, long long width, long long height);
// 32-bit addition that wraps as the platform's does, for points the caller hands in.
inline LONG WrapAdd(LONG a, LONG b) {
  return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Rectangle helpers.
bool RectEmpty(const RECT& r);
bool Intersect(RECT* out, const RECT& a, const RECT& b);
void UnionInto(RECT* acc, const RECT& r);
bool PointIn(const RECT& r, POINT p);

}  // namespace zar::core
