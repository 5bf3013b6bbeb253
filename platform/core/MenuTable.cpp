// Menu objects: creation and destruction, items and their queries and states.
#include <cstring>
#include <map>

#include "platform/core/CoreState.h"
#include "platform/core/MenuState.h"

using namespace zar::core;

namespace {

// Owns each Menu, keyed by handle value. Map nodes do not move, so a Menu pointer stays good until
// its own entry is erased, while a MenuItem pointer dies as soon as its menu's item list grows or
// shrinks. The map is never deleted, so it can still be used while static objects are destroyed at
// exit.
std::map<uintptr_t, Menu>& Menus() {
  static auto* menus = new std::map<uintptr_t, Menu>;
  return *menus;
}

HMENU NewMenu(bool bar) {
  HMENU h = reinterpret_cast<HMENU>(NewHandleValue());
  Menu& m = Menus()[reinterpret_cast<uintptr_t>(h)];
  m.handle = h;
  m.bar = bar;
  return h;
}

// A text longer than this is cut: a label has no use for more, and an unterminated buffer must
// not be read without end.
constexpr size_t kMaxItemText = 4096;

// The menu at the root of the tree that holds `menu`.
Menu* RootOf(Menu* m) {
  // The step limit ends the walk even if the parent links formed a loop. A parent that no longer
  // exists makes the last menu found the root.
  for (int depth = 0; m && m->parent && depth < 1000; ++depth) {
    Menu* up = FindMenu(m->parent);
    if (!up) break;
    m = up;
  }
  return m;
}

// Whether `candidate` is `menu` or one of the menus above it (attaching it would make a cycle).
bool IsSelfOrAncestor(HMENU candidate, HMENU menu) {
  // The walk starts at `menu` itself, so a menu cannot be put into itself either. If A holds B and
  // B holds C, adding A to C visits C, B, A and is refused.
  for (Menu* m = FindMenu(menu); m; m = FindMenu(m->parent))
    if (m->handle == candidate) return true;
  return false;
}

// Only a tree rooted in a bar is reported; a change in a free-standing pop-up needs no redraw of a
// window frame.
void Changed(Menu* m) {
  Menu* root = RootOf(m);
  if (root && root->bar) MenuBarChanged(root->handle);
}

// Works by handle: the sub-menus and the window are copied out first because erasing the entry
// frees the Menu. The item that pointed here from a parent is not touched, so DestroyMenu clears
// it beforehand.
void DestroyTree(HMENU menu) {
  auto it = Menus().find(reinterpret_cast<uintptr_t>(menu));
  if (it == Menus().end()) return;
  std::vector<HMENU> subs;
  for (auto& item : it->second.items)
    if (item.sub) subs.push_back(item.sub);
  HWND window = it->second.bar ? it->second.window : nullptr;
  Menus().erase(it);
  for (HMENU sub : subs) DestroyTree(sub);
  if (Window* w = Find(window); w && w->menu == menu) {
    // The window keeps no handle to a menu that is gone: its bar disappears.
    w->menu = nullptr;
    FrameChanged(window);
  }
}

}  // namespace

namespace zar::core {

// Builds the flag half of WM_MENUSELECT. MF_HILITE is added unconditionally because the item
// reported is the one being selected.
UINT MenuItem::SelectFlags() const {
  UINT flags = type & (MFT_OWNERDRAW | MFT_SEPARATOR);
  flags |= state & (MF_GRAYED | MF_DISABLED | MFS_CHECKED);
  if (sub) flags |= MF_POPUP;
  return flags | MF_HILITE;
}

Menu* FindMenu(HMENU menu) {
  if (!menu) return nullptr;
  auto it = Menus().find(reinterpret_cast<uintptr_t>(menu));
  return it == Menus().end() ? nullptr : &it->second;
}

// By position only `menu` itself is searched; by command the whole tree below it. `owner` gets the
// menu that really holds the item, which callers need for index arithmetic and for Changed, and it
// is written only on success.
MenuItem* FindItem(HMENU menu, UINT item, bool byPosition, Menu** owner) {
  Menu* m = FindMenu(menu);
  if (!m) return nullptr;
  if (byPosition) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    return &m->items[item];
  }
  // By command: depth first, a pop-up searched in the place of its item. The depth is bounded
  // because trees are acyclic (InsertMenuItemA refuses cycles).
  for (auto& it : m->items) {
    // An item with a pop-up is not matched by its own id; it can be reached only by position.
    if (it.sub) {
      if (MenuItem* found = FindItem(it.sub, item, false, owner)) return found;
    } else if (!it.Separator() && it.id == item) {
      if (owner) *owner = m;
      return &it;
    }
  }
  return nullptr;
}

// Returns 0 when there is no mnemonic. The scan runs to the end, so the last marked character
// wins: "Save && E&xit" gives 'x'. A lone '&' at the very end marks nothing.
char16_t ItemMnemonic(const MenuItem& item) {
  const std::string& t = item.text;
  char16_t found = 0;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] == '&') {
      ++i;  // "&&" is a plain ampersand
      continue;
    }
    unsigned char c = static_cast<unsigned char>(t[i + 1]);
    // Lowered for ASCII only, the same way FindMnemonic lowers the typed character, so the two
    // compare equal: 'X' (88) becomes 'x' (120).
    found = static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return found;
}

void ForgetWindowMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || !w->menu) return;
  // A window's menu goes with the window, as on the platform.
  HMENU menu = w->menu;
  // Cleared before the destruction so that DestroyTree no longer sees the menu on this window and
  // does not call FrameChanged for it.
  w->menu = nullptr;
  if (Menu* m = FindMenu(menu); m && m->window == hwnd) DestroyTree(menu);
}

void ResetMenus() { Menus().clear(); }

}  // namespace zar::core

// The bar flag matters later: InsertMenuItemA refuses a bar as a sub-menu and TrackPopupMenu
// refuses to open one.
HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // A sub-menu destroyed on its own leaves its item without a menu to open.
  if (Menu* parent = FindMenu(m->parent)) {
    for (auto& item : parent->items)
      if (item.sub == menu) item.sub = nullptr;
    Changed(parent);
  }
  DestroyTree(menu);
  return TRUE;
}

// The item is built in a local and all checks come before the first change, so a refused call
// leaves every menu as it was.
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  Menu* target = FindMenu(menu);
  if (!target || !info || info->cbSize < sizeof(MENUITEMINFOA)) return FALSE;
  MenuItem made;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | 0x100 /* MIIM_FTYPE */)) made.type = info->fType & (MFT_OWNERDRAW | MFT_SEPARATOR);
  if (mask & MIIM_STATE) made.state = info->fState & (MFS_GRAYED | MFS_CHECKED);
  if (mask & MIIM_ID) made.id = info->wID;
  if (mask & MIIM_DATA) made.data = info->dwItemData;
  // MIIM_TYPE carries a text only for plain text items, while the string bit brings one whatever
  // the type.
  bool textGiven = ((mask & MIIM_TYPE) && !(made.type & (MFT_OWNERDRAW | MFT_SEPARATOR))) ||
                   (mask & 0x40 /* MIIM_STRING */);
  if (textGiven && info->dwTypeData)
    made.text.assign(info->dwTypeData, strnlen(info->dwTypeData, kMaxItemText));
  if ((mask & MIIM_SUBMENU) && info->hSubMenu) {
    Menu* sub = FindMenu(info->hSubMenu);
    // A sub-menu is a pop-up of one item at a time and never contains its own parent.
    if (!sub || sub->bar || sub->parent || IsSelfOrAncestor(info->hSubMenu, menu)) return FALSE;
    made.sub = info->hSubMenu;
  }
  Menu* holder = target;
  size_t pos = target->items.size();
  if (byPosition) {
    // A position past the end appends: with 3 items, 1 inserts before the second, and 3 or
    // 0xFFFFFFFF adds at the end.
    if (item < pos) pos = item;
  } else {
    // By command the new item goes just before the one found, perhaps in a nested pop-up, so the
    // holder may differ from `menu`. An unknown command fails instead of appending.
    Menu* owner = nullptr;
    MenuItem* before = FindItem(menu, item, false, &owner);
    if (!before) return FALSE;
    holder = owner;
    pos = static_cast<size_t>(before - owner->items.data());
  }
  if (made.sub) FindMenu(made.sub)->parent = holder->handle;
  holder->items.insert(holder->items.begin() + static_cast<long>(pos), made);
  Changed(holder);
  return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA)) return FALSE;
  const MenuItem* it = FindItem(menu, item, byPosition != FALSE);
  if (!it) return FALSE;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | 0x100)) info->fType = it->type;
  if (mask & MIIM_STATE) info->fState = it->state;
  if (mask & MIIM_ID) info->wID = it->id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it->sub;
  if (mask & MIIM_DATA) info->dwItemData = it->data;
  // `cch` goes in as the buffer size with its terminator and comes out as the full text length
  // without it. For "Options" and a `cch` of 5, "Opti" plus the terminator is written and `cch`
  // becomes 7. A null buffer just asks for the length.
  if ((mask & (MIIM_TYPE | 0x40)) && !(it->type & (MFT_OWNERDRAW | MFT_SEPARATOR))) {
    if (info->dwTypeData && info->cch > 0) {
      size_t n = it->text.size() < info->cch - 1 ? it->text.size() : info->cch - 1;
      std::memcpy(info->dwTypeData, it->text.data(), n);
      info->dwTypeData[n] = '\0';
    }
    info->cch = static_cast<UINT>(it->text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA)) return FALSE;
  Menu* owner = nullptr;
  MenuItem* it = FindItem(menu, item, byPosition != FALSE, &owner);
  if (!it) return FALSE;
  UINT mask = info->fMask;
  if (mask & (MIIM_TYPE | 0x100)) it->type = info->fType & (MFT_OWNERDRAW | MFT_SEPARATOR);
  if (mask & MIIM_STATE) it->state = info->fState & (MFS_GRAYED | MFS_CHECKED);
  if (mask & MIIM_ID) it->id = info->wID;
  if (mask & MIIM_DATA) it->data = info->dwItemData;
  // Tested against the type as just updated above, so an item turned into a separator keeps its
  // old text. A null text pointer empties the label.
  if ((mask & (MIIM_TYPE | 0x40)) && !(it->type & (MFT_OWNERDRAW | MFT_SEPARATOR)))
    it->text = info->dwTypeData ? std::string(info->dwTypeData, strnlen(info->dwTypeData, kMaxItemText))
                                : std::string();
  Changed(owner);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Menu* owner = nullptr;
  MenuItem* it = FindItem(menu, position, (flags & MF_BYPOSITION) != 0, &owner);
  if (!it) return FALSE;
  // The sub-menu is not destroyed: it is free to join another item.
  if (Menu* sub = FindMenu(it->sub)) sub->parent = nullptr;
  // The index comes from the pointer's offset in the owner's list, since a search by command may
  // have found the item in a nested pop-up. `it` must not be used after this.
  owner->items.erase(owner->items.begin() + (it - owner->items.data()));
  Changed(owner);
  return TRUE;
}

// An unknown handle gives -1, which tells it apart from an empty menu's 0.
int GetMenuItemCount(HMENU menu) {
  Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFF;
  const MenuItem& it = m->items[static_cast<size_t>(position)];
  // An item that opens a pop-up has no command to report, so it gives the same value as a bad
  // position.
  return it.sub ? 0xFFFFFFFF : it.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(position)].sub;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* it = FindItem(menu, item, (flags & MF_BYPOSITION) != 0);
  if (!it) return 0xFFFFFFFF;
  UINT state = (it->type & (MFT_OWNERDRAW | MFT_SEPARATOR)) | (it->state & (MF_GRAYED | MFS_CHECKED));
  // For a pop-up the second byte holds its item count: 3 items add 0x300. The mask keeps the count
  // inside that byte, so 256 items read as 0.
  if (Menu* sub = FindMenu(it->sub))
    state |= MF_POPUP | (static_cast<UINT>(sub->items.size() & 0xFF) << 8);
  return state;
}

// Returns the earlier grey and disabled bits, or 0xFFFFFFFF when no item matches. Flags with
// neither bit enable the item, and the bar is told only when something really changed.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* owner = nullptr;
  MenuItem* it = FindItem(menu, item, (flags & MF_BYPOSITION) != 0, &owner);
  if (!it) return 0xFFFFFFFF;
  UINT previous = it->state & (MF_GRAYED | MF_DISABLED);
  UINT next = flags & (MF_GRAYED | MF_DISABLED);
  if (previous != next) {
    it->state = (it->state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | next;
    Changed(owner);
  }
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu* owner = nullptr;
  MenuItem* it = FindItem(menu, item, (flags & MF_BYPOSITION) != 0, &owner);
  if (!it) return 0xFFFFFFFF;
  DWORD previous = it->state & MFS_CHECKED;
  DWORD next = flags & MF_CHECKED;
  // MF_CHECKED and MFS_CHECKED are the same bit, so the old and new values compare directly and a
  // repeated call causes no redraw.
  if (previous != next) {
    it->state = (it->state & ~static_cast<UINT>(MFS_CHECKED)) | next;
    Changed(owner);
  }
  return previous;
}
