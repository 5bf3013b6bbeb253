// Menus: menu bars and pop-up menus with their items, a window's menu bar, tracking a menu by mouse
// and keyboard, and the frame services that go with a main window (owned pop-ups, icons, module
// resources). Implemented once in platform/core; the user-interface thread only.
#pragma once

#include "platform/win/constants.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

struct tagMENUITEMINFOA {
  UINT cbSize;
  UINT fMask;          // MIIM_*: which of the fields below count
  UINT fType;          // MFT_* (owner-drawn, separator; 0 a text item)
  UINT fState;         // MFS_* (greyed, checked)
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;    // the text of a text item
  UINT cch;
};
typedef tagMENUITEMINFOA MENUITEMINFOA;
typedef tagMENUITEMINFOA MENUITEMINFO;
typedef const tagMENUITEMINFOA* LPCMENUITEMINFOA;

#define MFT_STRING 0x0000
#define MFS_ENABLED 0x0000
#define MFS_UNCHECKED 0x0000
#define MF_HILITE 0x0080
#define MF_MOUSESELECT 0x8000
#define MF_SYSMENU 0x2000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008
#define TPM_TOPALIGN 0x0000
#define TPM_BOTTOMALIGN 0x0020
#define SC_KEYMENU 0xF100

// Menus. Handles are never reused: a destroyed menu's handle is refused by every call.
HMENU CreateMenu();        // a menu bar
HMENU CreatePopupMenu();
// Destroys the menu and, with it, every sub-menu its items open.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Inserts before the item at `item` (a position when byPosition, else a command identifier); a
// position at or past the end appends. A sub-menu belongs to one item at a time.
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
// Changes the fields the mask names (type, state, identifier, data, text; not the sub-menu).
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);       // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for pop-up items and bad positions
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // 0xFFFFFFFF when there is no such item
// Previous state (MF_GRAYED / MF_CHECKED bits), or 0xFFFFFFFF when there is no such item. `flags`
// carries MF_BYPOSITION or MF_BYCOMMAND with the new state.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// A window's menu bar: a strip of the window's non-client part above its client area. SetMenu
// with null removes it; the window's previous menu is not destroyed.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);  // after the bar's items changed: measure and paint it again

// Shows a pop-up menu at a screen point for `owner` and tracks it until a choice or a cancel.
// TPM_RETURNCMD returns the chosen identifier (0 for none) instead of posting WM_COMMAND;
// TPM_NONOTIFY sends no WM_INITMENU, WM_INITMENUPOPUP or WM_MENUSELECT (owner-drawn items are
// still measured and drawn); TPM_RIGHTBUTTON lets the right button choose too. A WM_QUIT met
// while tracking ends it and is posted again.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);
BOOL EndMenu();  // cancels the menu being tracked

// Module resources: an executable here carries none, so these answer null (0 for strings).
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

// Icons: `planes` × `bitsPerPixel` bits per colour pixel (1 × 32 or 4 × 8 both mean 32-bit
// B,G,R,x); rows top-down; the 1-bit mask (set: transparent) has rows padded to 16 bits. Null for
// sizes outside 1-256 or other pixel formats.
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits);
BOOL DestroyIcon(HICON icon);

// Owned pop-ups of a window: hide or show again those hidden this way.
BOOL ShowOwnedPopups(HWND owner, BOOL show);
// The owned window that was active last (the window itself when none, or it is gone).
HWND GetLastActivePopup(HWND owner);
