// ZARWnd's mouse handlers and the hover logic that opens and closes the application's tooltip.
//
// The hover timer (0, 600 ms) starts with every mouse move; when it fires with the pointer still
// within 14 pixels of that move, over this window and with no button held, a tooltip is due.
// The close timer (1, 5000 ms) ends it. While a tooltip is shown, or just after it closed,
// moving on shows the next one at once.
#include <cstdlib>

#include "app/ZARApplication.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/window.h"
#include "window/ZARTooltip.h"
#include "window/ZARWnd.h"

namespace {

ZARTooltip* SharedTooltip() {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  return app ? app->GetTooltip() : nullptr;
}

}  // namespace

bool ZARWnd::OnZARMouseMove(unsigned, ZARPoint point) {
  KillTimer(kHoverTimer);
  // The point is where the tooltip of this move opens, also when it opens at once.
  m_lastMousePos = point;
  ZARTooltip* tooltip = SharedTooltip();
  if (tooltip && tooltip->JustClosed())
    DisplayTooltip(nullptr);
  else
    SetTimer(kHoverTimer, kHoverDelay);
  return true;
}

void ZARWnd::OnZARTimer(unsigned id) {
  if (id == kHoverTimer) {
    if (m_bButtonDown) return;
    POINT cursor;
    if (!::GetCursorPos(&cursor)) return;
    const ZARPoint screen(cursor);
    if (WindowFromPoint(screen) != this) return;
    ZARPoint client = screen;
    ScreenToClient(&client);
    if (std::abs(client.x - m_lastMousePos.x) <= kHoverTolerance &&
        std::abs(client.y - m_lastMousePos.y) <= kHoverTolerance)
      DisplayTooltip(nullptr);
  } else if (id == kTooltipCloseTimer) {
    CloseTooltip();
    PreventFastTooltipPopup();
  }
}

void ZARWnd::DisplayTooltip(const unsigned short* text) {
  KillTimer(kHoverTimer);
  if (!IsActive()) return;
  if (text) {
    if (ZARTooltip* tooltip = SharedTooltip()) {
      ZARPoint screen = m_lastMousePos;
      ClientToScreen(&screen);
      tooltip->ShowTooltip(this, screen, text);
    }
  }
  SetTimer(kTooltipCloseTimer, kTooltipLifetime);
}

void ZARWnd::CloseTooltip() {
  if (ZARTooltip* tooltip = SharedTooltip()) tooltip->HideTooltip();
  KillTimer(kTooltipCloseTimer);
}

void ZARWnd::PreventFastTooltipPopup() {
  if (ZARTooltip* tooltip = SharedTooltip()) tooltip->PreventFastPopup();
}

bool ZARWnd::OnZARLButtonDown(unsigned, ZARPoint) {
  CloseTooltip();
  PreventFastTooltipPopup();
  m_bButtonDown = true;
  return true;
}

bool ZARWnd::OnZARLButtonUp(unsigned, ZARPoint) {
  PreventFastTooltipPopup();
  m_bButtonDown = false;
  return true;
}

bool ZARWnd::OnZARLButtonDblClk(unsigned, ZARPoint) { return true; }

bool ZARWnd::OnZARRButtonDown(unsigned, ZARPoint point) {
  CloseTooltip();
  PreventFastTooltipPopup();
  m_bButtonDown = true;
  // The pop-up menu opens where the button was pressed, on the screen.
  ZARPoint screen = point;
  ClientToScreen(&screen);
  DisplayPopupMenu(screen);
  return true;
}

bool ZARWnd::OnZARRButtonUp(unsigned, ZARPoint) {
  PreventFastTooltipPopup();
  m_bButtonDown = false;
  return true;
}

bool ZARWnd::OnZARSetCursor() { return false; }
