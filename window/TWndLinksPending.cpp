// The answers of window/TWndLinks.h while the frame window, the status bar, the menu
// and the drag loop do not exist: no window can be one of them, so every question has its
// "none" answer. Each function moves to its class's unit when the class comes.
#include "menu/ZARCmdUI.h"
#include "window/TWndLinks.h"

namespace zar::links {

ZARFrameWnd* AsFrame(CWnd*) { return nullptr; }
ZARWnd* FrameWindow(ZARFrameWnd*) { return nullptr; }
bool CreateFrame(ZARFrameWnd*) { return false; }
void UpdateControlBars(ZARFrameWnd*) {}
ZARStatusBar* GetStatusBar(ZARFrameWnd*) { return nullptr; }
void ClearHint(ZARStatusBar*) {}

ZARMenu* LoadMenu(int) { return nullptr; }
void DeleteMenu(ZARMenu*) {}
void InstallMenu(ZARMenu*, ZARWnd*) {}
void TrackPopupMenu(ZARMenu*, ZARWnd*, ZARPoint) {}
void MeasureMenuItem(MEASUREITEMSTRUCT*) {}
void DrawMenuItem(const DRAWITEMSTRUCT*) {}
LRESULT MenuChar(HMENU, unsigned) { return 0; }
std::unique_ptr<ZARCmdUI> NewMenuCmdUI(ZARMenu*, int, ZARWnd*) { return nullptr; }
void GetMenuCmdUIState(const ZARCmdUI*, bool* enabled, int* checked) {
  if (enabled) *enabled = true;
  if (checked) *checked = 0;
}

}  // namespace zar::links
