// Tracking a menu: the menu bar of a window or a pop-up menu at a point, in a loop of its own that
// takes the mouse and the keyboard, opens pop-ups as windows of their own, tells the owner window
// what happens (WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUCHAR) and hands the choice
// back as WM_COMMAND or as the return value.
#include <algorithm>
#include <vector>

#include "platform/core/CoreInspect.h"
#include "platform/core/CoreState.h"
#include "platform/core/MenuState.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

using namespace zar::core;

namespace {

constexpr char kPopupClass[] = "#32768";
constexpr int kFrame = 1;  // the pop-up's border, inside its window

struct Level {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int sel = -1;
};

struct Session {
  HWND owner = nullptr;  // receives every notification and owner-draw message
  bool barMode = false;  // tracking the owner's menu bar
  HMENU bar = nullptr;
  int barSel = -1;
  std::vector<Level> levels;  // open pop-ups, the first one outermost
  bool notify = true;
  bool done = false;
  UINT chosen = 0;
  bool quit = false;
  int quitCode = 0;
  bool rightChooses = false;
};

Session* g_session = nullptr;

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}
bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
         m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDOWN;
}
bool IsButtonUp(UINT m) {
  return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_NCLBUTTONUP ||
         m == WM_NCRBUTTONUP;
}
bool IsRight(UINT m) {
  return m == WM_RBUTTONDOWN || m == WM_RBUTTONUP || m == WM_RBUTTONDBLCLK ||
         m == WM_NCRBUTTONDOWN || m == WM_NCRBUTTONUP;
}

void Notify(UINT msg, WPARAM wParam, LPARAM lParam) {
  Session& s = *g_session;
  if (s.notify && Find(s.owner)) SendMessageA(s.owner, msg, wParam, lParam);
}

Level* LevelOf(HWND popup) {
  if (!g_session) return nullptr;
  for (auto& level : g_session->levels)
    if (level.window == popup) return &level;
  return nullptr;
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: a menu never takes the activation
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Level* level = LevelOf(hwnd);
      Menu* m = level ? FindMenu(level->menu) : nullptr;
      if (dc && m) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect32(dc, client, kMenuFrame);
        FillRect32(dc, RECT{kFrame, kFrame, client.right - kFrame, client.bottom - kFrame},
                   kMenuFace);
        HMENU handle = level->menu;
        for (size_t i = 0;; ++i) {
          m = FindMenu(handle);
          level = LevelOf(hwnd);
          if (!m || !level || i >= m->items.size()) break;
          MenuItem item = m->items[i];  // the owner may change the menu while it draws
          if (item.height > 0)
            DrawItem(g_session->owner, handle, item, dc, static_cast<int>(i) == level->sel, false);
        }
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void EnsurePopupClass() {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, kPopupClass, &wc)) return;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = kPopupClass;
  RegisterClassA(&wc);
}

RECT WorkArea() {
  RECT r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// Places a w × h pop-up at (x, y) on the work area: when it would run past the right or bottom
// edge it goes to the other side of `altX` / `altY` (the left of its parent, the top of its bar
// item), and when even that does not fit it is pushed inside.
POINT KeepOnWorkArea(int x, int y, int w, int h, int altX, int altY) {
  RECT area = WorkArea();
  if (x + w > area.right) x = altX - w;
  if (x + w > area.right) x = area.right - w;
  if (x < area.left) x = area.left;
  if (y + h > area.bottom) y = altY - h;
  if (y + h > area.bottom) y = area.bottom - h;
  if (y < area.top) y = area.top;
  return POINT{x, y};
}

// Measures the pop-up's items (after WM_INITMENUPOPUP, so states set there count) and places
// them; returns the window size.
SIZE LayoutPopup(HMENU handle) {
  Menu* m = FindMenu(handle);
  if (!m) return SIZE{0, 0};
  for (size_t i = 0;; ++i) {
    m = FindMenu(handle);
    if (!m || i >= m->items.size()) break;
    MenuItem copy = m->items[i];
    MeasureItem(g_session->owner, copy, false);
    m = FindMenu(handle);
    if (!m || i >= m->items.size()) break;
    m->items[i].width = copy.width;
    m->items[i].height = copy.height;
  }
  m = FindMenu(handle);
  if (!m) return SIZE{0, 0};
  int width = 0;
  for (const auto& item : m->items) width = std::max(width, item.width);
  int y = kFrame;
  for (auto& item : m->items) {
    item.rect = RECT{kFrame, y, kFrame + width, y + item.height};
    y += item.height;
  }
  return SIZE{width + 2 * kFrame, y + kFrame};
}

void Repaint(HWND popup) {
  InvalidateRect(popup, nullptr, FALSE);
  UpdateWindow(popup);
}

bool Selectable(const MenuItem& item) { return !item.Separator() && item.height > 0; }

void CloseLevelsFrom(size_t first) {
  Session& s = *g_session;
  while (s.levels.size() > first) {
    HWND popup = s.levels.back().window;
    s.levels.pop_back();
    if (Find(popup)) DestroyWindow(popup);
  }
}

void SelectBar(int index) {
  Session& s = *g_session;
  bool changed = s.barSel != index;
  s.barSel = index;
  if (Find(s.owner)) PaintMenuBar(s.owner, index);
  Menu* bar = FindMenu(s.bar);
  if (changed && bar && index >= 0 && static_cast<size_t>(index) < bar->items.size()) {
    const MenuItem& item = bar->items[static_cast<size_t>(index)];
    Notify(WM_MENUSELECT, MAKEWPARAM(item.sub ? index : item.id, item.SelectFlags()),
           reinterpret_cast<LPARAM>(s.bar));
  }
}

void SelectIn(size_t levelIndex, int index) {
  Session& s = *g_session;
  if (levelIndex >= s.levels.size()) return;
  Level& level = s.levels[levelIndex];
  if (level.sel == index) return;
  level.sel = index;
  HMENU menu = level.menu;
  Repaint(level.window);
  Menu* m = FindMenu(menu);
  if (m && index >= 0 && static_cast<size_t>(index) < m->items.size()) {
    const MenuItem& item = m->items[static_cast<size_t>(index)];
    Notify(WM_MENUSELECT, MAKEWPARAM(item.sub ? index : item.id, item.SelectFlags()),
           reinterpret_cast<LPARAM>(menu));
  }
}

int FirstSelectable(HMENU handle, bool fromEnd) {
  Menu* m = FindMenu(handle);
  if (!m) return -1;
  int n = static_cast<int>(m->items.size());
  for (int k = 0; k < n; ++k) {
    int i = fromEnd ? n - 1 - k : k;
    if (Selectable(m->items[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

// Opens `sub`, the pop-up of item `index` of the menu it hangs from, at a screen point beside
// `anchor` (the item's screen rectangle); `belowBar` for the bar's pop-ups.
void OpenPopup(HMENU sub, int index, const RECT& anchor, bool belowBar, bool selectFirst) {
  Session& s = *g_session;
  Notify(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
  if (s.done || !FindMenu(sub) || !Find(s.owner)) return;
  SIZE size = LayoutPopup(sub);
  POINT at = belowBar ? KeepOnWorkArea(anchor.left, anchor.bottom, size.cx, size.cy,
                                       anchor.right, anchor.top)
                      : KeepOnWorkArea(anchor.right - kFrame, anchor.top - kFrame, size.cx,
                                       size.cy, anchor.left + kFrame, anchor.bottom + kFrame);
  EnsurePopupClass();
  Level level;
  level.menu = sub;
  s.levels.push_back(level);
  HWND popup = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass, "",
                               WS_POPUP, at.x, at.y, size.cx, size.cy, TopOf(s.owner), nullptr,
                               nullptr, nullptr);
  if (!popup) {
    s.levels.pop_back();
    return;
  }
  s.levels.back().window = popup;
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  UpdateWindow(popup);
  if (selectFirst) SelectIn(s.levels.size() - 1, FirstSelectable(sub, false));
}

RECT ScreenRectOfItem(HWND popup, const MenuItem& item) {
  RECT r = item.rect;
  POINT o{0, 0};
  ClientToScreen(popup, &o);
  return RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

// Opens the pop-up of the bar's item `index` (when it has one).
void OpenBarPopup(int index, bool selectFirst) {
  Session& s = *g_session;
  CloseLevelsFrom(0);
  SelectBar(index);
  Menu* bar = FindMenu(s.bar);
  Window* w = Find(s.owner);
  if (!bar || !w || index < 0 || static_cast<size_t>(index) >= bar->items.size()) return;
  const MenuItem& item = bar->items[static_cast<size_t>(index)];
  if (!item.sub || item.Greyed()) return;
  RECT anchor{w->rect.left + item.rect.left, w->rect.top + item.rect.top,
              w->rect.left + item.rect.right, w->rect.top + item.rect.bottom};
  OpenPopup(item.sub, index, anchor, true, selectFirst);
}

// Opens the sub-menu of the selected item of level `levelIndex`, closing anything deeper.
void OpenSubOf(size_t levelIndex, bool selectFirst) {
  Session& s = *g_session;
  CloseLevelsFrom(levelIndex + 1);
  if (levelIndex >= s.levels.size()) return;
  Level& level = s.levels[levelIndex];
  Menu* m = FindMenu(level.menu);
  if (!m || level.sel < 0 || static_cast<size_t>(level.sel) >= m->items.size()) return;
  const MenuItem& item = m->items[static_cast<size_t>(level.sel)];
  if (!item.sub || item.Greyed()) return;
  OpenPopup(item.sub, level.sel, ScreenRectOfItem(level.window, item), false, selectFirst);
}

void Choose(const MenuItem& item) {
  if (item.Greyed() || item.Separator() || item.sub) return;  // a disabled item does nothing
  g_session->chosen = item.id;
  g_session->done = true;
}

// The menu under a screen point: a pop-up level and item (item -1 over its frame), or a bar item.
struct Hit {
  int level = -1;
  int item = -1;
  int barItem = -1;
};

Hit HitTest(POINT pt) {
  Session& s = *g_session;
  Hit hit;
  for (int l = static_cast<int>(s.levels.size()) - 1; l >= 0; --l) {
    HWND popup = s.levels[static_cast<size_t>(l)].window;
    RECT wr;
    if (!GetWindowRect(popup, &wr) || !PointIn(wr, pt)) continue;
    hit.level = l;
    Menu* m = FindMenu(s.levels[static_cast<size_t>(l)].menu);
    POINT local = pt;
    ScreenToClient(popup, &local);
    for (size_t i = 0; m && i < m->items.size(); ++i)
      if (m->items[i].height > 0 && PointIn(m->items[i].rect, local)) hit.item = static_cast<int>(i);
    return hit;
  }
  if (s.barMode) hit.barItem = MenuBarItemAt(s.owner, pt);
  return hit;
}

const MenuItem* ItemAt(size_t levelIndex, int index) {
  Session& s = *g_session;
  if (levelIndex >= s.levels.size()) return nullptr;
  Menu* m = FindMenu(s.levels[levelIndex].menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return nullptr;
  return &m->items[static_cast<size_t>(index)];
}

void OnMouse(const MSG& m) {
  Session& s = *g_session;
  POINT pt = m.pt;
  Hit hit = HitTest(pt);
  bool down = IsButtonDown(m.message);
  bool up = IsButtonUp(m.message);
  bool buttonHeld = (GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000;
  if (hit.level >= 0) {
    size_t l = static_cast<size_t>(hit.level);
    if (hit.item < 0) return;
    const MenuItem* item = ItemAt(l, hit.item);
    if (!item) return;
    if (!Selectable(*item)) {
      CloseLevelsFrom(l + 1);
      SelectIn(l, -1);
      return;
    }
    if (s.levels[l].sel != hit.item || s.levels.size() == l + 1) {
      CloseLevelsFrom(l + 1);
      SelectIn(l, hit.item);
      item = ItemAt(l, hit.item);
      if (item && item->sub) OpenSubOf(l, false);
    }
    if (up && (!IsRight(m.message) || s.rightChooses)) {
      if (const MenuItem* chosen = ItemAt(l, hit.item)) Choose(*chosen);
    }
    return;
  }
  if (hit.barItem >= 0) {
    if (up && hit.barItem == s.barSel) {
      // A title without a pop-up is a command of its own.
      Menu* bar = FindMenu(s.bar);
      if (bar && static_cast<size_t>(hit.barItem) < bar->items.size() &&
          !bar->items[static_cast<size_t>(hit.barItem)].sub)
        Choose(bar->items[static_cast<size_t>(hit.barItem)]);
      return;
    }
    if (down) {
      if (hit.barItem == s.barSel && !s.levels.empty()) {
        s.done = true;  // a second click on the open title closes the menu
        return;
      }
      OpenBarPopup(hit.barItem, false);
    } else if (hit.barItem != s.barSel) {
      // Moving along the bar switches the open pop-up; with none open it only highlights.
      if (!s.levels.empty() || buttonHeld)
        OpenBarPopup(hit.barItem, false);
      else
        SelectBar(hit.barItem);
    }
    return;
  }
  if (down) s.done = true;  // a click anywhere else cancels the menu
}

// The item of `handle` whose mnemonic is `ch` and what to do with it: text items by their '&'
// character, else the owner's answer to WM_MENUCHAR. Returns the action (MNC_*).
int FindMnemonic(HMENU handle, char16_t ch, bool popup, int* index) {
  char16_t lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char16_t>(ch + 32) : ch;
  Menu* m = FindMenu(handle);
  if (!m) return MNC_CLOSE;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (!m->items[i].OwnerDrawn() && ItemMnemonic(m->items[i]) == lower) {
      *index = static_cast<int>(i);
      return MNC_EXECUTE;
    }
  // The owner is asked even under TPM_NONOTIFY: owner-drawn items have no mnemonic otherwise.
  LRESULT answer = Find(g_session->owner)
                       ? SendMessageA(g_session->owner, WM_MENUCHAR,
                                      MAKEWPARAM(ch, popup ? MF_POPUP : 0),
                                      reinterpret_cast<LPARAM>(handle))
                       : 0;
  m = FindMenu(handle);
  *index = LOWORD(answer);
  int action = HIWORD(answer);
  if ((action == MNC_EXECUTE || action == MNC_SELECT) &&
      (!m || *index >= static_cast<int>(m->items.size())))
    return MNC_IGNORE;
  return action;
}

void OnChar(char16_t ch) {
  Session& s = *g_session;
  int index = -1;
  if (!s.levels.empty()) {
    size_t l = s.levels.size() - 1;
    int action = FindMnemonic(s.levels[l].menu, ch, true, &index);
    if (action == MNC_CLOSE) {
      s.done = true;
    } else if (action == MNC_EXECUTE || action == MNC_SELECT) {
      SelectIn(l, index);
      const MenuItem* item = ItemAt(l, index);
      if (item && action == MNC_EXECUTE) {
        if (item->sub)
          OpenSubOf(l, true);
        else
          Choose(*item);
      }
    } else {
      MessageBeep(0);
    }
    return;
  }
  if (!s.barMode) return;
  int action = FindMnemonic(s.bar, ch, false, &index);
  if (action == MNC_CLOSE)
    s.done = true;
  else if (action == MNC_EXECUTE)
    OpenBarPopup(index, true);
  else if (action == MNC_SELECT)
    SelectBar(index);
  else
    MessageBeep(0);
}

int Step(HMENU handle, int from, int delta) {
  Menu* m = FindMenu(handle);
  if (!m || m->items.empty()) return -1;
  int n = static_cast<int>(m->items.size());
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = ((i < 0 ? (delta > 0 ? -1 : 0) : i) + delta + n) % n;
    if (Selectable(m->items[static_cast<size_t>(i)])) return i;
  }
  return from;
}

void MoveOnBar(int delta) {
  Session& s = *g_session;
  Menu* bar = FindMenu(s.bar);
  if (!bar || bar->items.empty()) return;
  int n = static_cast<int>(bar->items.size());
  int next = ((s.barSel < 0 ? 0 : s.barSel) + delta + n) % n;
  if (s.levels.empty())
    SelectBar(next);
  else
    OpenBarPopup(next, true);
}

// Keys while tracking; true when the key was a menu key (it is not translated then).
bool OnKey(WPARAM vk) {
  Session& s = *g_session;
  bool inPopup = !s.levels.empty();
  size_t l = inPopup ? s.levels.size() - 1 : 0;
  switch (vk) {
    case VK_MENU:
    case VK_F10:
      s.done = true;
      return true;
    case VK_ESCAPE:
      if (inPopup) {
        CloseLevelsFrom(l);
        if (!s.barMode && s.levels.empty()) s.done = true;
      } else {
        s.done = true;
      }
      return true;
    case VK_UP:
    case VK_DOWN: {
      int delta = vk == VK_DOWN ? 1 : -1;
      if (inPopup) {
        CloseLevelsFrom(l + 1);
        SelectIn(l, Step(s.levels[l].menu, s.levels[l].sel, delta));
      } else if (s.barMode && s.barSel >= 0) {
        OpenBarPopup(s.barSel, true);
      }
      return true;
    }
    case VK_LEFT:
      if (inPopup && (l > 0 || !s.barMode)) {
        if (l > 0) CloseLevelsFrom(l);
      } else if (s.barMode) {
        MoveOnBar(-1);
      }
      return true;
    case VK_RIGHT: {
      const MenuItem* item = inPopup ? ItemAt(l, s.levels[l].sel) : nullptr;
      if (item && item->sub && !item->Greyed())
        OpenSubOf(l, true);
      else if (s.barMode)
        MoveOnBar(1);
      return true;
    }
    case VK_RETURN: {
      if (!inPopup) {
        Menu* bar = FindMenu(s.bar);
        if (!s.barMode || !bar || s.barSel < 0 || static_cast<size_t>(s.barSel) >= bar->items.size())
          return true;
        if (bar->items[static_cast<size_t>(s.barSel)].sub)
          OpenBarPopup(s.barSel, true);
        else
          Choose(bar->items[static_cast<size_t>(s.barSel)]);
        return true;
      }
      const MenuItem* item = ItemAt(l, s.levels[l].sel);
      if (!item) return true;
      if (item->sub)
        OpenSubOf(l, true);
      else
        Choose(*item);
      return true;
    }
    default:
      return false;
  }
}

// The loop: menu input is taken here, everything else is dispatched as usual (paints, timers,
// posted messages). A WM_QUIT ends it; the caller posts it again.
void RunLoop() {
  Session& s = *g_session;
  while (!s.done) {
    if (!Find(s.owner)) break;  // the owner went away: nobody to tell of a choice
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      bool any = false;
      uint64_t due = NextTimerDue(&any);
      uint64_t now = Now();
      int64_t timeout = !any ? -1 : due > now ? static_cast<int64_t>(due - now) : 0;
      // Nothing can ever arrive (a headless bench out of input, a lost display): cancel.
      if (!Drv().wait(timeout)) break;
      continue;
    }
    if (m.message == WM_QUIT) {
      s.quit = true;
      s.quitCode = static_cast<int>(m.wParam);
      break;
    }
    if (IsMouse(m.message)) {
      OnMouse(m);
    } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
      if (!OnKey(m.wParam)) TranslateMessage(&m);  // characters come back as WM_CHAR
    } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      OnChar(static_cast<char16_t>(m.wParam));
    } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
      // swallowed: the menu had the key
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

// Runs a session from its start to its end; returns the chosen command (0 for none).
UINT Track(Session& s, HMENU root, bool isPopup, const RECT* popupAnchor, int barStart, bool open,
           bool byKeyboard) {
  g_session = &s;
  HWND owner = s.owner;
  Notify(WM_ENTERMENULOOP, isPopup ? TRUE : FALSE, 0);
  if (Find(owner) && GetCapture() != owner) SetCapture(owner);
  Drv().grabKeyboard(NativeId(TopOf(owner)), true);
  Notify(WM_INITMENU, reinterpret_cast<WPARAM>(root), 0);
  if (!s.done && Find(owner)) {
    if (isPopup) {
      OpenPopup(root, 0, *popupAnchor, true, false);
      if (s.levels.empty()) s.done = true;  // nothing to show
    } else if (open) {
      OpenBarPopup(barStart, byKeyboard);
    } else {
      SelectBar(barStart);
    }
  }
  RunLoop();
  CloseLevelsFrom(0);
  if (s.barMode && Find(owner)) PaintMenuBar(owner, -1);
  s.barSel = -1;
  Notify(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);  // the menu has closed
  Notify(WM_EXITMENULOOP, isPopup ? TRUE : FALSE, 0);
  if (Find(owner) && GetCapture() == owner) ReleaseCapture();
  if (Window* t = FindTop(owner); t && t->nativeCreated) Drv().grabKeyboard(NativeId(t->handle), false);
  g_session = nullptr;
  if (s.quit) PostQuitMessage(s.quitCode);
  return s.chosen;
}

}  // namespace

namespace zar::core {

bool MenuTracking() { return g_session != nullptr; }

int MenuBarHighlight(HWND hwnd) {
  return (g_session && g_session->barMode && g_session->owner == hwnd) ? g_session->barSel : -1;
}

void TrackMenuBar(HWND hwnd, int start, bool open, bool byKeyboard) {
  Window* w = Find(hwnd);
  if (!w || !w->menu || g_session) return;
  LayoutMenuBar(hwnd);
  Session s;
  s.owner = hwnd;
  s.barMode = true;
  s.bar = w->menu;
  UINT chosen = Track(s, w->menu, false, nullptr, start, open, byKeyboard);
  // A menu choice arrives as a posted command, after the menu has closed.
  if (chosen && Find(hwnd)) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

}  // namespace zar::core

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  Menu* m = FindMenu(menu);
  if (!m || m->bar || !Find(owner) || g_session) return FALSE;
  Session s;
  s.owner = owner;
  s.notify = !(flags & TPM_NONOTIFY);
  s.rightChooses = (flags & TPM_RIGHTBUTTON) != 0;
  // The pop-up's top-left corner goes to (anchor.left, anchor.bottom), moved by the alignment
  // flags; where it would run off the work area it opens to the left of or above the point.
  RECT anchor{x, y, x, y};
  SIZE probe{0, 0};
  if (flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN | TPM_BOTTOMALIGN)) {
    g_session = &s;  // measuring needs the owner
    probe = LayoutPopup(menu);
    g_session = nullptr;
  }
  if (flags & TPM_RIGHTALIGN) anchor.left = anchor.right = x - probe.cx;
  else if (flags & TPM_CENTERALIGN) anchor.left = anchor.right = x - probe.cx / 2;
  if (flags & TPM_BOTTOMALIGN) anchor.top = anchor.bottom = y - probe.cy;
  // Past the right or bottom edge it opens to the left of or above the point.
  anchor.right = x;
  anchor.top = y;
  UINT chosen = Track(s, menu, true, &anchor, 0, true, false);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && Find(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

BOOL EndMenu() {
  if (!g_session) return FALSE;
  g_session->done = true;
  return TRUE;
}
