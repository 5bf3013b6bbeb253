// Shared pieces of the window-manager tests: a window procedure that writes every message into a
// journal, the test window classes, window factories and a fixture on the headless bench.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/testkit/Bench.h"
#include "platform/win/constants.h"
#include "platform/win/gdi.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace zar::coretest {

// One message as the window procedure saw it.
struct Seen {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  HWND capture = nullptr;    // GetCapture() inside the handler
  RECT paint{0, 0, 0, 0};    // WM_PAINT: the rectangle BeginPaint handed out
  int x() const { return GET_X_LPARAM(lParam); }
  int y() const { return GET_Y_LPARAM(lParam); }
};

inline const char* MessageName(UINT msg) {
  switch (msg) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_MOUSEACTIVATE: return "WM_MOUSEACTIVATE";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_TIMER: return "WM_TIMER";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_USER: return "WM_USER";
    default: break;
  }
  static char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04X", msg);
  return buffer;
}

// Every message any test window received, in order, and what a test wants a window to do.
class Journal {
 public:
  static Journal& Get() {
    // Never destroyed: windows torn down at exit still report here.
    static Journal* journal = new Journal;
    return *journal;
  }

  std::vector<Seen> seen;
  std::map<HWND, std::string> names;
  // Runs for every message after it is recorded; returning true answers it with *result instead
  // of the default processing.
  std::function<bool(const Seen&, LRESULT* result)> react;

  void Clear() { seen.clear(); }
  void Reset() {
    seen.clear();
    names.clear();
    react = nullptr;
  }

  std::string Name(HWND hwnd) const {
    auto it = names.find(hwnd);
    return it == names.end() ? std::string("?") : it->second;
  }

  // The messages of the given kinds (all kinds when empty), optionally to one window only.
  std::vector<Seen> Of(std::initializer_list<UINT> kinds, HWND hwnd = nullptr) const {
    std::vector<Seen> out;
    for (const Seen& s : seen) {
      if (hwnd && s.hwnd != hwnd) continue;
      if (kinds.size() && std::find(kinds.begin(), kinds.end(), s.msg) == kinds.end()) continue;
      out.push_back(s);
    }
    return out;
  }

  // "Name WM_X" (with " wParam" when asked) for each message of the given kinds.
  std::vector<std::string> Trace(std::initializer_list<UINT> kinds, bool withWParam = false) const {
    std::vector<std::string> out;
    for (const Seen& s : Of(kinds)) {
      std::string line = Name(s.hwnd) + " " + MessageName(s.msg);
      if (withWParam) {
        // A wParam that names a known window (focus and activation partners) prints as its name.
        auto named = names.find(reinterpret_cast<HWND>(s.wParam));
        line += " " + (named != names.end() ? named->second
                                            : std::to_string(static_cast<long long>(s.wParam)));
      }
      out.push_back(line);
    }
    return out;
  }
};

inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Journal& journal = Journal::Get();
  Seen s;
  s.hwnd = hwnd;
  s.msg = msg;
  s.wParam = wParam;
  s.lParam = lParam;
  s.capture = GetCapture();
  if (msg == WM_PAINT) {
    // Validate through BeginPaint as a real handler does, keeping the rectangle it reports.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    s.paint = ps.rcPaint;
    journal.seen.push_back(s);
    if (dc) EndPaint(hwnd, &ps);
    if (journal.react) {
      LRESULT result = 0;
      journal.react(s, &result);
    }
    return 0;
  }
  journal.seen.push_back(s);
  if (journal.react) {
    LRESULT result = 0;
    if (journal.react(s, &result)) return result;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A class without a class style (no double clicks) and one that asks for double clicks.
inline constexpr const char* kPlainClass = "ZarCoreTestPlain";
inline constexpr const char* kDoubleClickClass = "ZarCoreTestDblClk";

inline void RegisterTestClasses() {
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, kPlainClass, &wc)) {
    wc = WNDCLASSA{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kPlainClass;
    RegisterClassA(&wc);
  }
  if (!GetClassInfoA(nullptr, kDoubleClickClass, &wc)) {
    wc = WNDCLASSA{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kDoubleClickClass;
    RegisterClassA(&wc);
  }
}

struct TopOptions {
  DWORD style = WS_POPUP | WS_VISIBLE;
  DWORD exStyle = 0;
  HWND owner = nullptr;
  const char* cls = kPlainClass;
};

// A top-level window at screen rectangle `r`, named for traces.
inline HWND MakeTop(const std::string& name, RECT r, TopOptions opts = {}) {
  RegisterTestClasses();
  HWND hwnd = CreateWindowExA(opts.exStyle, opts.cls, name.c_str(), opts.style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, opts.owner, nullptr, nullptr,
                              nullptr);
  if (hwnd) Journal::Get().names[hwnd] = name;
  return hwnd;
}

struct ChildOptions {
  DWORD style = WS_CHILD | WS_VISIBLE;
  int id = 0;
  const char* cls = kPlainClass;
};

// A child window at rectangle `r` of its parent's client area.
inline HWND MakeChild(const std::string& name, HWND parent, RECT r, ChildOptions opts = {}) {
  RegisterTestClasses();
  HWND hwnd = CreateWindowExA(0, opts.cls, name.c_str(), opts.style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(opts.id)), nullptr,
                              nullptr);
  if (hwnd) Journal::Get().names[hwnd] = name;
  return hwnd;
}

// A handle value no table ever handed out.
inline HWND ForgedWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7A5E1230)); }

// Each test starts on a fresh headless bench with an empty journal.
class CoreTest : public ::testing::Test {
 protected:
  CoreTest() { Journal::Get().Reset(); }
  void TearDown() override {
    // Handlers may capture the test's locals; none may run once the test body is over.
    Journal::Get().react = nullptr;
  }
  Journal& journal() { return Journal::Get(); }

  zar::test::Bench bench;
};

// A CoreTest that is also parameterised by one row of a table.
template <typename Row>
class CoreTableTest : public CoreTest, public ::testing::WithParamInterface<Row> {};

}  // namespace zar::coretest

// Rectangles and points compare and print in assertions; gtest finds these through the argument
// types' namespace, the global one.
inline bool operator==(const tagRECT& a, const tagRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const tagRECT& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
inline bool operator==(const tagPOINT& a, const tagPOINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& os, const tagPOINT& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
