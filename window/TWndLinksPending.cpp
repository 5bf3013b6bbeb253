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

}  // namespace zar::links
