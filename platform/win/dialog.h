// Dialogs made from an in-memory template: the template's fixed header and modeless creation with
// a dialog procedure. (EndDialog is declared with the window calls.)
#pragma once

#include "platform/win/types.h"

// The fixed header of a dialog template, 18 bytes without padding. Behind it, as 16-bit words:
// the menu (0: none), the window class (0: the dialog class "#32770"; else a zero-terminated
// name), the title (zero-terminated, possibly empty); then, with DS_SETFONT, the font; then the
// items.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // number of items
  short x;    // dialog units
  short y;
  short cx;
  short cy;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18, "the template header is 18 bytes");
typedef DLGTEMPLATE* LPDLGTEMPLATEA;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEA;

#define DS_SETFONT 0x40L

// Pixels per 4 horizontal and per 8 vertical dialog units (the base units of the system font).
#define ZAR_DIALOG_BASE_UNIT_X 8
#define ZAR_DIALOG_BASE_UNIT_Y 16

// Creates the dialog: a window of the template's class, style, title, position and size (dialog
// units; a pop-up's position is on the screen, a child's in its parent's client area), owned by
// (or, with WS_CHILD, the child of) `parent`. The procedure receives every message the class's
// default processing sees, first WM_INITDIALOG with lParam = `param`; the window is shown
// afterwards when the template's style has WS_VISIBLE. Null when the template is null, names a
// menu, has items (this platform's dialogs are drawn by their owners and hold no controls), names
// a class that does not exist, or when the window does not survive its initialisation.
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC dialogProc, LPARAM param);
