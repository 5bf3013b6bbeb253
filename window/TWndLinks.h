// What the window base (ZARWnd) and the application's message pump need of the classes that are
// built on them later: the dialog, the frame window with its status bar, the menu and the drag
// loop. Each need is one function here, so that the routing of events, focus and commands is
// written once, in the window base, and the later class only answers.
//
// Each class's own unit defines its functions (the dialog's, the frame's, the menu's, the drag
// loop's).
#pragma once

#include <memory>

#include "foundation/ZARPoint.h"
#include "platform/win/types.h"

class CWnd;
class ZARCmdUI;
class ZARDialog;
class ZARFrameWnd;
class ZARMenu;
class ZARStatusBar;
class ZARWnd;

namespace zar::links {

// Dialogs.
// The window as a dialog, or null when it is none (a null window is none).
ZARDialog* AsDialog(ZARWnd* wnd);
// The dialog as a window (null for null).
ZARWnd* DialogWindow(ZARDialog* dialog);
// Whether the dialog has a focus control (GetFocusControl is not null).
bool HasFocusControl(ZARDialog* dialog);
// The focus control loses the focus (RemoveFocusControl).
void RemoveFocusControl(ZARDialog* dialog);
// The top-left corner of the focus control's rectangle, in the dialog's client coordinates;
// false when the dialog has no focus control.
bool GetFocusControlTopLeft(ZARDialog* dialog, ZARPoint* topLeft);

// The frame window and its status bar.
// The window as a frame window, or null.
ZARFrameWnd* AsFrame(CWnd* wnd);
ZARWnd* FrameWindow(ZARFrameWnd* frame);
// ZARFrameWnd::Create with no class name, the overlapped-window style with maximise
// (0x01CF0000) and ZARFrameWnd::rectDefault.
bool CreateFrame(ZARFrameWnd* frame);
void UpdateControlBars(ZARFrameWnd* frame);
// The frame's first control bar when the frame has one and it is a status bar; else null.
ZARStatusBar* GetStatusBar(ZARFrameWnd* frame);
// Takes the hint away: pane 0 shows its own text again.
void ClearHint(ZARStatusBar* bar);
// The text as the status bar's hint.
void SetHint(ZARStatusBar* bar, const unsigned short* text);

// Menus.
// A new menu read from the menu resource by identifier; null when there is none.
ZARMenu* LoadMenu(int id);
void DeleteMenu(ZARMenu* menu);
// ZARMenu::SetMenu with the window and true: the menu (re)builds its platform menu on it.
void InstallMenu(ZARMenu* menu, ZARWnd* wnd);
// ZARMenu::TrackPopupMenu for the window at a screen point.
void TrackPopupMenu(ZARMenu* menu, ZARWnd* wnd, ZARPoint screenPoint);
// Owner-drawn menu items (the item data is a TMenuItem): its size, its drawing.
void MeasureMenuItem(MEASUREITEMSTRUCT* item);
void DrawMenuItem(const DRAWITEMSTRUCT* item);
// The answer to a typed character in an open menu: the first item's TMenuItem names its
// ZARMenu, whose FindShortcut answers; 0 when the menu has no item data.
LRESULT MenuChar(HMENU menu, unsigned character);
// The menu's command-update object for a command, starting from the enabled and checked states
// that the menu holds for it; null when the menu cannot make one.
std::unique_ptr<ZARCmdUI> NewMenuCmdUI(ZARMenu* menu, int command, ZARWnd* wnd);
// The enabled and checked states a menu command-update object holds now.
void GetMenuCmdUIState(const ZARCmdUI* ui, bool* enabled, int* checked);

// Drag and drop.
// The platform's modal drag loop with the block and its format in a data object, the source's
// drop-source interface and the copy effect; the effect it ended with. The caller frees the
// block.
DWORD RunDragLoop(ZARWnd* source, void* handle, unsigned short format);

}  // namespace zar::links
