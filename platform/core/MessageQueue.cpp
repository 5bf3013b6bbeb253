// The message queue: sent, posted, quit, input, paint and timer messages in the platform's order,
// timers on the driver's clock, translation of keys into characters and dispatch.
#include <algorithm>
#include <cstdio>

#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

constexpr UINT kMinimumTimerMs = 10;  // the platform's shortest timer period
constexpr UINT kMaximumTimerMs = 0x7FFFFFFF;

bool InRange(UINT message, UINT lo, UINT hi) {
  if (lo == 0 && hi == 0) return true;
  return message >= lo && message <= hi;
}

bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter) {
    return false;
  }
  return InRange(m.message, lo, hi);
}

void Stamp(MSG* msg) {
  msg->time = static_cast<DWORD>(Now());
  msg->pt = State().cursorPos;
}

void ProcessCrossThreadSends() {
  auto& st = State();
  for (;;) {
    SentRecord* rec = nullptr;
    {
      std::lock_guard<std::mutex> lock(st.queueMutex);
      if (st.sentFromOtherThreads.empty()) return;
      rec = st.sentFromOtherThreads.front();
      st.sentFromOtherThreads.pop_front();
    }
    LRESULT result = CallProc(rec->msg.hwnd, rec->msg.message, rec->msg.wParam, rec->msg.lParam);
    std::lock_guard<std::mutex> lock(st.queueMutex);
    rec->result = result;
    rec->done = true;
    st.sentDone.notify_all();
  }
}

bool IsMouseButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN ||
         m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}

bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && m != WM_MOUSEWHEEL; }

bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

void UpdateSyncKeys(const MSG& m) {
  auto& st = State();
  int vk = static_cast<int>(m.wParam & 0xFF);
  bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  auto set = [&](int key) {
    if (down) {
      if (!(st.syncKeys[key] & 0x80)) st.syncKeys[key] ^= 0x01;  // toggles flip on each press
      st.syncKeys[key] |= 0x80;
    } else {
      st.syncKeys[key] &= static_cast<BYTE>(~0x80);
    }
  };
  set(vk);
  // The side-specific codes follow the generic modifier codes, as in the physical state.
  if (vk == VK_SHIFT) set(VK_LSHIFT);
  if (vk == VK_CONTROL) set(VK_LCONTROL);
  if (vk == VK_MENU) set(VK_LMENU);
}

// Side effects of taking an input message off the queue: click activation, WM_SETCURSOR, key state.
// Returns false when the message's window went away meanwhile.
bool TakeInput(InputRecord& rec) {
  auto& st = State();
  MSG& m = rec.msg;
  if (!Find(m.hwnd)) return false;
  if (IsMouseMessage(m.message)) {
    if (IsMouseButtonDown(m.message)) {
      if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK) st.syncKeys[VK_LBUTTON] |= 0x80;
      if (m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONDBLCLK) st.syncKeys[VK_RBUTTON] |= 0x80;
      HWND top = TopOf(m.hwnd);
      Window* t = Find(top);
      // A click activates the visible top-level window it reaches (not a hidden one that holds
      // the capture).
      if (t && st.active != top && !(t->exStyle & WS_EX_NOACTIVATE) &&
          !(t->style & WS_DISABLED) && IsVisibleChain(top)) {
        LRESULT ma = CallProc(m.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                              MAKELPARAM(HTCLIENT, m.message));
        if (ma != 3 /* MA_NOACTIVATE */ && ma != 4 /* MA_NOACTIVATEANDEAT */ && Find(top))
          ActivateInternal(top, true);
        if (ma == 4 || ma == 2 /* MA_ACTIVATEANDEAT */) return false;
      }
    } else if (m.message == WM_LBUTTONUP) {
      st.syncKeys[VK_LBUTTON] &= static_cast<BYTE>(~0x80);
    } else if (m.message == WM_RBUTTONUP) {
      st.syncKeys[VK_RBUTTON] &= static_cast<BYTE>(~0x80);
    }
    if (!st.capture && Find(m.hwnd))
      CallProc(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd),
               MAKELPARAM(HTCLIENT, m.message));
    return Find(m.hwnd) != nullptr;
  }
  if (IsKeyMessage(m.message)) {
    UpdateSyncKeys(m);
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      st.lastKeyMsg = m;
      st.lastKeyText = rec.text;
    }
  }
  return true;
}

bool TakePosted(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  auto& st = State();
  std::lock_guard<std::mutex> lock(st.queueMutex);
  for (auto it = st.posted.begin(); it != st.posted.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    *out = *it;
    if (remove) st.posted.erase(it);
    return true;
  }
  if (st.quitPosted) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(st.quitCode);
    Stamp(out);
    if (remove) st.quitPosted = false;
    return true;
  }
  return false;
}

bool TakeFromInput(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  auto& st = State();
  for (size_t i = 0; i < st.input.size();) {
    if (!Find(st.input[i].msg.hwnd)) {
      st.input.erase(st.input.begin() + static_cast<long>(i));
      continue;
    }
    if (!Matches(st.input[i].msg, filter, lo, hi)) {
      ++i;
      continue;
    }
    if (!remove) {
      *out = st.input[i].msg;
      return true;
    }
    InputRecord rec = std::move(st.input[i]);
    st.input.erase(st.input.begin() + static_cast<long>(i));
    if (!TakeInput(rec)) {
      i = 0;  // handlers may have changed the queue; start over
      continue;
    }
    *out = rec.msg;
    return true;
  }
  return false;
}

// The first window of a visible tree that needs painting: a parent before its children and lower
// siblings before higher ones, since they all draw into one backing store and what paints last
// ends up on top.
HWND FirstToPaint(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  if (w->invalid) return hwnd;
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
    if (HWND found = FirstToPaint(*it)) return found;
  return nullptr;
}

bool TakePaint(MSG* out, HWND filter, UINT lo, UINT hi) {
  if (!InRange(WM_PAINT, lo, hi)) return false;
  auto& st = State();
  HWND target = nullptr;
  // The non-client part (a menu bar) is painted before the client area.
  for (HWND top : st.topLevels) {
    Window* t = Find(top);
    if (t && t->ncPaint && (!filter || filter == top) && (t->style & WS_VISIBLE)) {
      *out = MSG{};
      out->hwnd = top;
      out->message = WM_NCPAINT;
      Stamp(out);
      return true;
    }
  }
  if (filter) {
    Window* w = Find(filter);
    if (w && w->invalid && filter != st.desktop && IsVisibleChain(filter)) target = filter;
  } else {
    for (HWND top : st.topLevels)
      if ((target = FirstToPaint(top))) break;
  }
  if (!target) return false;
  *out = MSG{};
  out->hwnd = target;
  out->message = WM_PAINT;
  Stamp(out);
  return true;
}

bool TakeTimer(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  if (!InRange(WM_TIMER, lo, hi)) return false;
  auto& st = State();
  uint64_t now = Now();
  Timer* best = nullptr;
  for (auto& t : st.timers) {
    if (t.due > now) continue;
    if (filter && filter != t.hwnd) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (!best) return false;
  *out = MSG{};
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  Stamp(out);
  // One WM_TIMER per period at most: an overdue timer fires once and then waits a full period.
  if (remove) best->due = now + best->period;
  return true;
}

bool Peek(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  ProcessCrossThreadSends();
  MSG m{};
  bool got = TakePosted(&m, filter, lo, hi, remove) || TakeFromInput(&m, filter, lo, hi, remove) ||
             TakePaint(&m, filter, lo, hi) || TakeTimer(&m, filter, lo, hi, remove);
  if (!got) return false;
  if (remove) State().lastMsg = m;
  if (remove && m.message == WM_NCPAINT)
    if (Window* w = Find(m.hwnd)) w->ncPaint = false;  // taken: due again only after a change
  *out = m;
  return true;
}

// How long a wait may last before a timer the caller can take is due; -1 when there is none. Timers
// the filter excludes do not count, or a filtered wait would spin on them without end.
int64_t TimerTimeout(HWND filter = nullptr, UINT lo = 0, UINT hi = 0) {
  if (!InRange(WM_TIMER, lo, hi)) return -1;
  bool any = false;
  uint64_t due = 0;
  for (const Timer& t : State().timers) {
    MSG probe{};
    probe.hwnd = t.hwnd;
    probe.message = WM_TIMER;
    if (!Matches(probe, filter, lo, hi)) continue;
    if (!any || t.due < due) due = t.due;
    any = true;
  }
  if (!any) return -1;
  uint64_t now = Now();
  return due <= now ? 0 : static_cast<int64_t>(due - now);
}

// A filter naming a window that does not exist (the thread-only filter -1 aside).
bool BadFilter(HWND filter) {
  return filter && filter != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) && !Find(filter);
}

char16_t CharForKey(int vk, bool shift, bool caps, bool ctrl, bool alt) {
  if (ctrl && alt) return 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return static_cast<char16_t>(vk - 'A' + 1);
    bool upper = shift != caps;
    return static_cast<char16_t>(upper ? vk : vk + 32);
  }
  if (ctrl) {
    switch (vk) {
      case VK_OEM_4: return 27;
      case VK_OEM_5: return 28;
      case VK_OEM_6: return 29;
      case VK_BACK: return 127;
      case VK_RETURN: return 10;
      case VK_SPACE: return ' ';
      default: return 0;
    }
  }
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = ")!@#$%^&*(";
    return static_cast<char16_t>(shift ? shifted[vk - '0'] : vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char16_t>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
    default: return 0;
  }
}

void PostFront(const MSG& m) {
  std::lock_guard<std::mutex> lock(State().queueMutex);
  State().posted.push_front(m);
}

}  // namespace

namespace zar::core {

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  return proc(hwnd, msg, wParam, lParam);
}

void WakeDriver() {
  if (platform::HasDriver()) Drv().wake();
}

void KillWindowTimers(HWND hwnd) {
  auto& timers = State().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               timers.end());
}

void ForgetWindowInput(HWND hwnd) {
  auto& input = State().input;
  input.erase(std::remove_if(input.begin(), input.end(),
                             [hwnd](const InputRecord& r) { return r.msg.hwnd == hwnd; }),
              input.end());
}

uint64_t NextTimerDue(bool* any) {
  *any = false;
  uint64_t best = 0;
  for (auto& t : State().timers)
    if (!*any || t.due < best) {
      best = t.due;
      *any = true;
    }
  return best;
}

bool HasPendingMessages() {
  MSG m;
  return Peek(&m, nullptr, 0, 0, false);
}

void PostInput(const MSG& msg, std::u16string text) {
  InputRecord rec;
  rec.msg = msg;
  rec.text = std::move(text);
  auto& input = State().input;
  // Consecutive pointer moves to one window collapse into the latest, as on the platform.
  if (msg.message == WM_MOUSEMOVE && !input.empty() && input.back().msg.message == WM_MOUSEMOVE &&
      input.back().msg.hwnd == msg.hwnd) {
    input.back() = std::move(rec);
    return;
  }
  input.push_back(std::move(rec));
}

}  // namespace zar::core

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& st = State();
  std::thread::id owner;
  {
    std::lock_guard<std::mutex> lock(st.queueMutex);
    auto it = hwnd ? st.liveWindows.find(reinterpret_cast<uintptr_t>(hwnd)) : st.liveWindows.end();
    if (it == st.liveWindows.end()) return 0;
    owner = it->second;
  }
  if (owner == std::this_thread::get_id()) return CallProc(hwnd, msg, wParam, lParam);
  // The window belongs to the user-interface thread: other threads hand the call over and wait
  // for its answer, as on the platform.
  SentRecord rec;
  rec.msg.hwnd = hwnd;
  rec.msg.message = msg;
  rec.msg.wParam = wParam;
  rec.msg.lParam = lParam;
  {
    std::lock_guard<std::mutex> lock(st.queueMutex);
    st.sentFromOtherThreads.push_back(&rec);
  }
  WakeDriver();
  std::unique_lock<std::mutex> lock(st.queueMutex);
  st.sentDone.wait(lock, [&] { return rec.done; });
  return rec.result;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto& st = State();
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = zar::platform::HasDriver() ? static_cast<DWORD>(Drv().nowMs()) : 0;
  {
    std::lock_guard<std::mutex> lock(st.queueMutex);
    if (hwnd && !st.liveWindows.count(reinterpret_cast<uintptr_t>(hwnd))) return FALSE;
    st.posted.push_back(m);
  }
  WakeDriver();
  return TRUE;
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessageA(hwnd, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(State().queueMutex);
    State().quitPosted = true;
    State().quitCode = exitCode;
  }
  WakeDriver();
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  return Peek(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  return PeekMessageA(msg, hwnd, filterMin, filterMax, removeFlags);
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  for (;;) {
    // Waiting for a window that does not exist (or no longer does) would never end.
    if (BadFilter(hwnd)) return -1;
    if (Peek(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (!Drv().wait(TimerTimeout(hwnd, filterMin, filterMax))) {
      if (Peek(msg, hwnd, filterMin, filterMax, true))
        return msg->message == WM_QUIT ? FALSE : TRUE;
      // Nothing can ever arrive (a headless run with nothing scheduled, or a lost display): the
      // loop ends as if asked to quit rather than hanging.
      static bool told = false;
      if (!told) {
        told = true;
        std::fprintf(stderr, "zargui: the %s driver has nothing left to wait for; ending the loop\n",
                     Drv().name());
      }
      *msg = MSG{};
      msg->message = WM_QUIT;
      return FALSE;
    }
  }
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  return GetMessageA(msg, hwnd, filterMin, filterMax);
}

BOOL WaitMessage() {
  if (HasPendingMessages()) return TRUE;
  Drv().wait(TimerTimeout());
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || !IsKeyMessage(msg->message)) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return TRUE;
  auto& st = State();
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  std::u16string chars;
  const MSG& last = st.lastKeyMsg;
  if (last.hwnd == msg->hwnd && last.wParam == msg->wParam && last.lParam == msg->lParam &&
      last.time == msg->time && last.message == msg->message && !st.lastKeyText.empty()) {
    chars = st.lastKeyText;
  } else {
    int vk = static_cast<int>(msg->wParam & 0xFF);
    bool shift = (st.syncKeys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (st.syncKeys[VK_CONTROL] & 0x80) != 0;
    bool alt = (st.syncKeys[VK_MENU] & 0x80) != 0;
    bool caps = (st.syncKeys[VK_CAPITAL] & 0x01) != 0;
    char16_t c = CharForKey(vk, shift, caps, ctrl, alt && charMsg == WM_CHAR);
    if (c) chars.push_back(c);
  }
  // Characters come right after their key, ahead of anything posted later.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    MSG c = *msg;
    c.message = charMsg;
    c.wParam = static_cast<WPARAM>(*it);
    PostFront(c);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a timer that still exists with this procedure is called back.
    for (auto& t : State().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc) {
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(Now()));
        return 0;
      }
    return 0;
  }
  if (!msg->hwnd || !Find(msg->hwnd)) return 0;
  return CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DispatchMessageW(const MSG* msg) { return DispatchMessageA(msg); }

DWORD GetMessageTime() { return State().lastMsg.time; }

DWORD GetMessagePos() {
  const POINT& p = State().lastMsg.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL InSendMessage() { return FALSE; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  auto& st = State();
  if (hwnd && !Find(hwnd)) return 0;
  if (elapseMs < kMinimumTimerMs) elapseMs = kMinimumTimerMs;
  if (elapseMs > kMaximumTimerMs) elapseMs = kMaximumTimerMs;
  if (!hwnd) {
    bool exists = false;
    for (auto& t : st.timers)
      if (!t.hwnd && t.id == id && id) exists = true;
    if (!exists) {
      do {
        id = st.nextThreadTimerId++;
      } while ([&] {
        for (auto& t : st.timers)
          if (!t.hwnd && t.id == id) return true;
        return id == 0;
      }());
    }
  }
  for (auto& t : st.timers)
    if (t.hwnd == hwnd && t.id == id) {
      // Setting an existing timer again restarts it with the new period.
      t.period = elapseMs;
      t.due = Now() + elapseMs;
      t.proc = proc;
      t.order = st.timerOrder++;
      return hwnd ? (id ? id : 1) : id;
    }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.period = elapseMs;
  t.due = Now() + elapseMs;
  t.proc = proc;
  t.order = st.timerOrder++;
  st.timers.push_back(t);
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = State().timers;
  if (hwnd && !Find(hwnd)) return FALSE;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}

DWORD GetTickCount() { return static_cast<DWORD>(Drv().nowMs()); }

UINT RegisterWindowMessageA(LPCSTR name) { return RegisterAtom(name); }

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) return 0;
  std::string ascii;
  for (const WCHAR* p = name; *p; ++p) {
    // Names are compared without regard to case; non-ASCII names keep their UTF-16 units.
    if (*p < 0x80) {
      ascii.push_back(static_cast<char>(*p));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", *p);
      ascii += buf;
    }
  }
  return RegisterAtom(ascii.c_str());
}
