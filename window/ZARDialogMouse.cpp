// ZARDialog: the pointer's way to the controls, and the drags of the window's caption and frame.
//
// A button event goes to the control that holds the capture when it is enabled (a disabled
// holder is passed over), else to every enabled control under the pointer from the topmost (last
// in the list) down, until one consumes it. What no control consumes is the dialog's own step. A
// handler may take controls out of the list or end the dialog, so the walk re-reads the list at
// every step.
#include "controls/ZARControl.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

// Whether the user drags from a press at a client point: the platform's drag detection.
bool UserDrags(ZARWnd* wnd, ZARPoint screen) {
  HWND hwnd = wnd->GetSafeHwnd();
  return hwnd && ::DragDetect(hwnd, POINT{screen.x, screen.y}) != FALSE;
}

}  // namespace

bool ZARDialog::RouteButton(bool (ZARControl::*handler)(unsigned, ZARPoint), unsigned flags,
                            ZARPoint point, bool suppress) {
  if (m_nCaptureControl != -1) {
    ZARControl* capture = GetControlFromID(m_nCaptureControl);
    if (capture && capture->IsEnabled()) {
      (capture->*handler)(flags, point);
      return false;
    }
  }
  // A drag of the window holds the platform capture: the controls have no part in it.
  if (ZARWnd::GetCapture() == this && m_bMoveResizeDrag) return true;
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) {
    if (i >= m_controls.GetSize()) continue;
    ZARControl* control = m_controls[i];
    if (!control->IsPointInControl(point) || !control->IsEnabled()) continue;
    if (suppress) m_nTooltipSuppressedControl = i;
    if (!(control->*handler)(flags, point)) return false;
  }
  return true;
}

bool ZARDialog::OnZARLButtonDown(unsigned flags, ZARPoint point) {
  ZARWnd::OnZARLButtonDown(flags, point);
  if (m_nCaptureControl != -1)
    if (ZARControl* capture = GetControlFromID(m_nCaptureControl))
      m_nTooltipSuppressedControl = GetControlIndex(capture);
  if (!RouteButton(&ZARControl::OnLButtonDown, flags, point, true)) return false;
  ZARPoint screen = point;
  ClientToScreen(&screen);
  if (!m_hWnd) return true;
  if (UserDrags(this, screen) && m_hWnd) {
    m_bMoveResizeDrag = true;
    m_dragOrigin = screen;
    m_eResizeType = GetResizeType(screen);
    ZARWnd::SetCapture();
  } else {
    m_bButtonDown = false;
  }
  return true;
}

bool ZARDialog::OnZARLButtonUp(unsigned flags, ZARPoint point) {
  ZARWnd::OnZARLButtonUp(flags, point);
  if (!RouteButton(&ZARControl::OnLButtonUp, flags, point, false)) return false;
  m_bMoveResizeDrag = false;
  m_eResizeType = ResizeNone;
  ReleaseCapture();
  return true;
}

bool ZARDialog::OnZARLButtonDblClk(unsigned flags, ZARPoint point) {
  return RouteButton(&ZARControl::OnLButtonDblClk, flags, point, false);
}

bool ZARDialog::OnZARRButtonDown(unsigned flags, ZARPoint point) {
  // Not the window base's handler: the pop-up menu waits for the drag detection below.
  CloseTooltip();
  PreventFastTooltipPopup();
  m_bButtonDown = true;
  if (!RouteButton(&ZARControl::OnRButtonDown, flags, point, true)) return false;
  ZARPoint screen = point;
  ClientToScreen(&screen);
  if (!UserDrags(this, screen) && m_hWnd) DisplayPopupMenu(screen);
  return true;
}

bool ZARDialog::OnZARRButtonUp(unsigned flags, ZARPoint point) {
  ZARWnd::OnZARRButtonUp(flags, point);
  return RouteButton(&ZARControl::OnRButtonUp, flags, point, false);
}

bool ZARDialog::OnZARMouseMove(unsigned flags, ZARPoint point) {
  bool result = true;
  if (TrackTooltipOnMove(flags, point, &result)) return result;
  if (m_nCaptureControl != -1)
    if (ZARControl* capture = GetControlFromID(m_nCaptureControl))
      return capture->OnMouseMove(flags, point);
  const bool dragging = m_bMoveResizeDrag && ZARWnd::GetCapture() == this;
  if (!dragging) {
    // Every control under the pointer, enabled or not, topmost first, until one consumes it.
    for (int i = m_controls.GetSize() - 1; i >= 0; --i) {
      if (i >= m_controls.GetSize()) continue;
      ZARControl* control = m_controls[i];
      if (control->IsPointInControl(point) && !control->OnMouseMove(flags, point)) return false;
    }
    return true;
  }
  ZARPoint screen = point;
  ClientToScreen(&screen);
  DragWindowTo(screen);
  return true;
}
