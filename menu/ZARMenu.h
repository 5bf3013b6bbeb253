// ZARMenu: a menu of the library — a menu bar or a pop-up — held as a tree of menus whose items
// are TMenuItem records, read from the menu file (.zrm) or built in code. It is shown through
// the platform's menus, every item owner-drawn (TMenuItem measures and paints it); the platform
// menu exists only between a build (SetMenu, TrackPopupMenuNoNotify) and the next build or the
// menu's destruction, so changes to labels, flags and items show after the next build.
//
// A menu owns its items and, through its pop-up items, its sub-menus.
//
// The menu file is outside input. A menu record is an item count and the items; an item record
// starts with its size (bytes to the next item; a pop-up's covers its sub-menu) and its type.
// The reader trusts none of it: an item's size must cover what was read of it, and its end
// must lie inside the file and inside the pop-up that holds it; a text holds at most 10,000
// units; pop-ups nest at most kMaxDepth deep. At the first record that breaks a rule, or at a
// short read, the menu being read ends and keeps the items read so far.
#pragma once

#include <cstdio>

#include "foundation/TArray.h"
#include "foundation/ZARPoint.h"
#include "foundation/ZARString.h"
#include "menu/TMenuItem.h"
#include "platform/win/types.h"

class CWnd;
class ZARWnd;

class ZARMenu {
 public:
  // How deep pop-ups may nest in a menu read from the file.
  static constexpr int kMaxDepth = 32;
  // The longest text of an item record, in 16-bit units with the terminator.
  static constexpr int kMaxTextUnits = 10000;
  // The first and last recent-file commands.
  static constexpr int kFirstRecentFile = 80;
  static constexpr int kLastRecentFile = 99;

  explicit ZARMenu(ZARMenu* parent = nullptr);
  // The menu of that identifier in the menu file; an identifier without a record (or no file)
  // gives an empty menu.
  ZARMenu(int id, ZARMenu* parent);
  virtual ~ZARMenu();
  // A deep copy: the items, their texts and copies of their sub-menus; the parent menu and
  // window. The copy has no platform menu of its own until it is built.
  ZARMenu(const ZARMenu& other);
  ZARMenu& operator=(const ZARMenu& other);

  // Whether the loading constructor found a record for its identifier.
  bool IsFromResource() const { return m_bFromResource; }

  // Reads one menu record at the stream's position, recursing into pop-ups; the items are
  // appended. False when the record ended early (the items read so far stay).
  bool ReadMenuFromResource(FILE* file);

  void AddItemAt(int index, int command, const unsigned short* text, int flags);
  // Command 80 (the first recent file) brings 81 to 99 behind it, with empty texts.
  void AddItem(int command, const unsigned short* text, int flags);
  // After the item with command `after`, in whichever sub-menu holds it; false without one.
  bool InsertItem(int command, const unsigned short* text, int flags, int after);
  void AddSeparator();
  ZARMenu* AddPopup(const unsigned short* text);
  bool DestroyItem(int command);

  // Depth-first, pop-ups searched in their place: the command item's index and its menu, or
  // -1 and null.
  int FindItemIndex(int command, ZARMenu** holder);
  TMenuItem* GetMenuItem(int command);
  void SetMenuItemText(int command, const unsigned short* text);
  ZARString GetMenuItemText(int command);
  ZARString GetMenuItemShortcut(int command);
  void EnableMenuItem(int command, bool enable);
  bool IsMenuItemEnabled(int command);
  void CheckMenuItem(int command, bool check);
  bool IsMenuItemChecked(int command);

  int GetItemCount() const { return m_items.GetSize(); }
  // The item at an index; null outside the items.
  TMenuItem* GetItem(int index) const;
  ZARMenu* GetSubMenu(int index) const;
  ZARMenu* GetParentMenu() const { return m_pParentMenu; }
  ZARWnd* GetParentWindow() const { return m_pParentWindow; }
  HMENU GetWindowsMenu() const { return m_hMenu; }

  // The shortcut texts of every command item, recursively, from the application's
  // accelerators.
  void AddAccelerators();
  // Fills the platform menu with one owner-drawn item per item, sub-menus built recursively.
  void TranslateWindowsPopup(CWnd* wnd, HMENU menu);
  // Installs the menu as the window's menu bar (with the shortcut texts first when asked); the
  // platform's result.
  bool SetMenu(ZARWnd* wnd, bool addAccelerators);
  // Shows the menu as a pop-up at the screen point, every command updated first; the command
  // chosen (0 for none), which TrackPopupMenu also offers to the window's routing.
  int TrackPopupMenu(ZARWnd* wnd, const ZARPoint& screenPoint);
  int TrackPopupMenuNoNotify(ZARWnd* wnd, const ZARPoint& screenPoint);
  // Asks the window's message map (code 20) for the state of every command item, sub-menus
  // first, through ZARMenuCmdUI objects that write the answers into the items.
  void UpdateMenuCommands(ZARWnd* wnd, ZARMenu* root);
  // The platform's menu-character answer for a typed character: execute the first item whose
  // mnemonic is that character (letters compared without case), or 0.
  long FindShortcut(unsigned character);

 private:
  bool ReadItems(FILE* file, long limit, int depth);
  bool ReadItem(FILE* file, long limit, int depth);
  void DestroyWindowsMenu();
  void Clear();
  void CopyFrom(const ZARMenu& other);

  TArray<TMenuItem*> m_items;  // owned; the pointers are the platform items' data
  ZARMenu* m_pParentMenu = nullptr;
  ZARWnd* m_pParentWindow = nullptr;
  HMENU m_hMenu = nullptr;
  // Whether m_hMenu was built as a root (a bar or a pop-up) and so is destroyed by this menu;
  // a sub-menu's goes with the root it was built into.
  bool m_bOwnsWindowsMenu = false;
  // The window the bar was installed on, by handle: the window object may be gone first.
  HWND m_hInstalledOn = nullptr;
  bool m_bFromResource = false;
};
