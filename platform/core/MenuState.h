// The menu engine's records, shared by its units: the menu table (MenuTable.cpp), the menu bar in
// the non-client part (MenuBar.cpp), item measuring and drawing (MenuDraw.cpp) and tracking
// (MenuTracker.cpp). Not a public header.
#pragma once

#include <string>
#include <vector>

#include "platform/win/menu.h"
#include "platform/win/types.h"

namespace zar::core {

struct MenuItem {
  UINT type = 0;    // MFT_OWNERDRAW, MFT_SEPARATOR
  UINT state = 0;   // MFS_GRAYED, MFS_CHECKED
  UINT id = 0;
  HMENU sub = nullptr;
  ULONG_PTR data = 0;
  std::string text;  // text items: the label, '&' marking the mnemonic, a tab before a shortcut
  // Measured size and place: bar items in window coordinates, pop-up items in the pop-up's client
  // coordinates.
  int width = 0, height = 0;
  RECT rect{0, 0, 0, 0};

  bool OwnerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
  bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool Greyed() const { return (state & MF_GRAYED) != 0 || (state & MF_DISABLED) != 0; }
  bool Checked() const { return (state & MFS_CHECKED) != 0; }
  // The flags WM_MENUSELECT reports for the item.
  UINT SelectFlags() const;
};

struct Menu {
  HMENU handle = nullptr;
  bool bar = false;
  std::vector<MenuItem> items;
  HMENU parent = nullptr;  // the menu whose item opens this one
  HWND window = nullptr;   // bars: the window showing it
  bool measured = false;   // bars: items measured since the last change
};

// Lookups: null for a null, stale or forged handle.
Menu* FindMenu(HMENU menu);
// The item at a position, or (byPosition false) the command item with that identifier anywhere
// in the menu's tree; `owner` receives the menu that holds it.
MenuItem* FindItem(HMENU menu, UINT item, bool byPosition, Menu** owner = nullptr);

// Measuring and drawing (MenuDraw.cpp). Owner-drawn items go to `owner` with WM_MEASUREITEM and
// WM_DRAWITEM; text items are measured and drawn by the engine itself.
void MeasureItem(HWND owner, MenuItem& item, bool inBar);
// `dc` draws in the coordinates of item.rect; `selected` highlights it.
void DrawItem(HWND owner, HMENU menu, const MenuItem& item, HDC dc, bool selected, bool inBar);
// Fills a rectangle of a device context with one colour (0xRRGGBB).
void FillRect32(HDC dc, const RECT& r, uint32_t rgb);
constexpr uint32_t kMenuFace = 0xD4D0C8;
constexpr uint32_t kMenuHighlight = 0x0A246A;
constexpr uint32_t kMenuFrame = 0x404040;

// The mnemonic of an item: the character after its last single '&', lower-cased; 0 for none.
char16_t ItemMnemonic(const MenuItem& item);

// The menu bar (MenuBar.cpp).
void LayoutMenuBar(HWND hwnd);  // measures (once per change) and places the bar's items
int MenuBarHeight(HWND hwnd);
// The bar item under a screen point, or -1.
int MenuBarItemAt(HWND hwnd, POINT screen);
// Paints the bar with item `selected` highlighted (-1: none).
void PaintMenuBar(HWND hwnd, int selected);
// A change of the bar's menu or items: measure again and repaint.
void MenuBarChanged(HMENU menu);
// The window's non-client part is computed again; a new client size is sent as WM_SIZE.
void FrameChanged(HWND hwnd);

// Tracking (MenuTracker.cpp). The bar of `hwnd` from item `start` (-1: none highlighted), with its
// pop-up open when `open`; `byKeyboard` selects the pop-up's first item as it opens.
void TrackMenuBar(HWND hwnd, int start, bool open, bool byKeyboard);
bool MenuTracking();
// The highlighted item of the bar being tracked for `hwnd`, or -1.
int MenuBarHighlight(HWND hwnd);

}  // namespace zar::core
