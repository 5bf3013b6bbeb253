// TMenuItem: one item of a library menu (ZARMenu) — a command, a pop-up that opens a sub-menu, or
// a separator. The platform shows every item as owner-drawn: the item measures and paints itself
// with the application's font 0 into a drawing surface, and its item data on the platform menu
// is the item itself.
//
// Labels follow one syntax wherever they are set (the menu file, AddItem, SetMenuItemText):
// every '&' is removed and the mnemonic index is the input position of the last '&' seen; a
// unit 7 ends the label and what follows becomes the shortcut text (without one, the shortcut
// text is left as it was). An index at or past the label's end (a trailing '&', or "A&&B")
// names no character: no mnemonic and no underline.
#pragma once

#include "foundation/ZARRect.h"
#include "foundation/ZARSize.h"
#include "foundation/ZARString.h"
#include "platform/win/types.h"

class ZARMenu;

class TMenuItem {
 public:
  // The platform's item flags the library keeps, and its own menu-bar end flag.
  enum EFlags : unsigned {
    kGreyed = 0x1,
    kChecked = 0x8,
    kPopup = 0x10,
    kOwnerDrawn = 0x100,
    kSeparator = 0x800,
    kMenuBarEnd = 0x10000000,  // the last pop-up of a bar: its background reaches the bar's end
  };

  TMenuItem();
  // A command item: flags (owner-drawn added; the pop-up bit is the item's kind, not a flag,
  // and is dropped), label syntax text, owner, command.
  TMenuItem(unsigned flags, const unsigned short* text, ZARMenu* owner, int command);
  TMenuItem(const TMenuItem& other);
  TMenuItem& operator=(const TMenuItem& other);
  ~TMenuItem();

  // Whether the pointer is an item that exists now: platform item data outlives nothing.
  static bool IsLiveItem(const void* item);

  bool IsPopup() const { return (m_nFlags & kPopup) != 0; }
  bool IsSeparator() const { return (m_nFlags & kSeparator) != 0; }
  bool IsMenuItem() const { return !IsPopup() && !IsSeparator(); }
  // The label character at the mnemonic index, or 0 (no index, or one past the label).
  unsigned short GetShortcutChar() const;

  // The label syntax above.
  void SetMenuItemText(const unsigned short* text);
  // The shortcut text of a command item from the application's accelerators; pop-ups recurse
  // into their sub-menus, separators are skipped. Without an accelerator nothing changes.
  void AddAccelerators();
  // The item's size on the platform menu (0 high for a recent-file entry without a file).
  void GetItemSize(ZARSize* size) const;
  // Paints the item into the device context at the rectangle, with the platform's item-state
  // bits (0x1 selected, 0x2 greyed, 0x8 checked).
  void DrawItem(HDC dc, const ZARRect* rect, int state) const;

  // The label shown: a recent-file command takes the recent file's label.
  ZARString GetDisplayText() const;
  // A pop-up item of a top-level menu: a title of the menu bar.
  bool IsMenuBarTitle() const;

  // The name of an accelerator's key and modifier flags (0x04 Shift, 0x08 Ctrl, 0x10 Alt), as
  // the shortcut texts give it: "Ctrl+", "Shift+", "Alt+", then the key's name.
  static ZARString AcceleratorText(int key, int modifiers);
  static ZARString KeyName(int key);

  unsigned m_nFlags = kOwnerDrawn;
  ZARString m_strText;
  ZARString m_strShortcut;
  int m_nMnemonic = -1;
  ZARMenu* m_pOwner = nullptr;
  // A command item's identifier, or a pop-up item's sub-menu (owned by the owner menu).
  int m_nCommand = 0;
  ZARMenu* m_pSubMenu = nullptr;
};
