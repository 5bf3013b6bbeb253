// Pieces of the menu-engine tests: menus built from short descriptions, and event scripts that
// feed input to a menu loop one step at a time, whenever the loop would wait.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/core/InputSink.h"
#include "platform/win/menu.h"
#include "tests/platform/CoreTestSupport.h"

namespace zar::coretest {

inline void AddItem(HMENU menu, UINT id, const char* text, UINT state = 0, ULONG_PTR data = 0,
                    UINT type = MFT_STRING) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE | MIIM_DATA;
  info.fType = type;
  info.fState = state;
  info.wID = id;
  info.dwItemData = data;
  info.dwTypeData = const_cast<char*>(text);
  InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
}

inline void AddSeparator(HMENU menu) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_SEPARATOR;
  InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
}

inline void AddPopup(HMENU menu, const char* text, HMENU sub, UINT type = MFT_STRING,
                     ULONG_PTR data = 0) {
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE | MIIM_SUBMENU | MIIM_DATA;
  info.fType = type;
  info.hSubMenu = sub;
  info.dwItemData = data;
  info.dwTypeData = const_cast<char*>(text);
  InsertMenuItemA(menu, 0xFFFF, TRUE, &info);
}

// The demo bar of these tests, with text items: File (Open, Save greyed, a separator, Exit),
// Edit (Undo, Checked checked, More with Deep), About (a command on the bar itself).
struct DemoMenu {
  HMENU bar, file, edit, more;
  DemoMenu() {
    bar = CreateMenu();
    file = CreatePopupMenu();
    edit = CreatePopupMenu();
    more = CreatePopupMenu();
    AddItem(file, 101, "&Open\tCtrl+O");
    AddItem(file, 102, "&Save", MFS_GRAYED);
    AddSeparator(file);
    AddItem(file, 103, "E&xit");
    AddItem(edit, 201, "&Undo");
    AddItem(edit, 202, "&Checked", MFS_CHECKED);
    AddItem(more, 301, "&Deep");
    AddPopup(edit, "&More", more);
    AddPopup(bar, "&File", file);
    AddPopup(bar, "&Edit", edit);
    AddItem(bar, 401, "&About");
  }
};

// Steps run one per wait of the loop (the bench's idle hook); a step only injects input or looks
// at the screen, it never pumps. When the steps run out the loop hears that nothing can arrive.
class Script {
 public:
  explicit Script(zar::test::Bench& bench) : bench_(bench) {
    bench_.driver().SetIdleHook([this] {
      if (steps_.empty()) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
  }
  ~Script() { bench_.driver().SetIdleHook(nullptr); }
  Script& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  Script& Move(int x, int y) {
    return Then([=] { core::InputPointerMove(x, y); });
  }
  Script& Click(int x, int y, core::MouseButton b = core::MouseButton::Left) {
    Move(x, y);
    Then([=] { core::InputPointerButton(b, true); });
    return Then([=] { core::InputPointerButton(b, false); });
  }
  Script& Key(int vk, bool alt = false) {
    if (alt) Then([] { core::InputKey(VK_MENU, true); });
    Then([=] { core::InputKey(vk, true); });
    Then([=] { core::InputKey(vk, false); });
    if (alt) Then([] { core::InputKey(VK_MENU, false); });
    return *this;
  }
  bool done() const { return steps_.empty(); }

 private:
  zar::test::Bench& bench_;
  std::deque<std::function<void()>> steps_;
};

// The commands that reached a window, in order.
inline std::vector<UINT> Commands(HWND hwnd) {
  std::vector<UINT> ids;
  for (const Seen& s : Journal::Get().Of({WM_COMMAND}, hwnd)) ids.push_back(LOWORD(s.wParam));
  return ids;
}

// The top-level pop-up menu windows now on the screen.
inline std::vector<HWND> OpenPopups() {
  std::vector<HWND> out;
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "#32768", &wc)) return out;
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
    if (GetWindowLongPtrA(top, GWLP_WNDPROC) == reinterpret_cast<INT_PTR>(wc.lpfnWndProc) &&
        IsWindowVisible(top))
      out.push_back(top);
  return out;
}

}  // namespace zar::coretest
