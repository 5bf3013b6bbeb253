// ZARDialog: the keyboard focus among the controls, the mouse capture on a control's behalf,
// the pointer's way to the controls, and the geometry of placement and resizing.
#include "controls/ZARControl.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

int ZARDialog::GetCapture() { return m_nCaptureControl; }

bool ZARDialog::SetCapture(int id) {
  // The platform capture first: taking it from another window releases that window's control.
  ZARWnd::SetCapture();
  m_nCaptureControl = id;
  return true;
}

bool ZARDialog::ReleaseCapture() {
  const bool hadControl = m_nCaptureControl != -1;
  m_nCaptureControl = -1;
  const bool released = ZARWnd::ReleaseCapture();
  return hadControl && released;
}

ZARControl* ZARDialog::GetFocusControl() { return GetControlAt(m_nFocusControl); }

ZARDialog* ZARDialog::GetFocusDialog() {
  if (GetFocusControl()) return this;
  if (IsChildWindow())
    if (auto* parent = dynamic_cast<ZARDialog*>(GetParent()); parent && parent->GetFocusControl())
      return parent;
  if (ZARDialog* found = ZARWnd::GetFocusDialog()) return found;
  return this;
}

void ZARDialog::RemoveFocusControl() {
  ZARControl* focus = GetFocusControl();
  if (focus) focus->LoseFocus(false);
  m_nFocusControl = -1;
}

bool ZARDialog::SetFocusControlID(int id) {
  ZARControl* previous = GetFocusControl();
  if (previous && previous->GetControlID() == id) return true;
  RemoveFocusFromChildren();
  if (IsChildWindow()) {
    if (ZARWnd* parent = GetParent()) {
      parent->RemoveFocusFromChildren();
      if (auto* parentDialog = dynamic_cast<ZARDialog*>(parent)) parentDialog->SetFocusControlID(-1);
    }
  }
  previous = GetFocusControl();
  if (id == -1) {
    if (previous) previous->LoseFocus(false);
    m_nFocusControl = -1;
    return true;
  }
  ZARDialog* focusDialog = GetFocusDialog();
  if (focusDialog && focusDialog != this) focusDialog->SetFocusControlID(-1);
  ZARWnd::SetFocus();
  ZARControl* next = GetControlFromID(id);
  m_nFocusControl = next ? GetControlIndex(next) : -1;
  // The previous control is told once it no longer has the focus: the base LoseFocus then does
  // nothing, a control that keeps focus state (a caret, a selection) drops it.
  if (previous && previous != next) {
    previous->LoseFocus(false);
    previous->MarkForRedraw();
  }
  return next && next->HandlesFocus();
}

ZARControl* ZARDialog::GetNextActiveControl(ZARControl* control) {
  const int count = m_controls.GetSize();
  if (count == 0) return control;
  int start = GetControlIndex(control);
  if (start < 0) start = 0;
  for (int step = 1; step <= count; ++step) {
    ZARControl* candidate = m_controls[(start + step) % count];
    if (candidate->IsVisible() && candidate->IsEnabled()) return candidate;
  }
  return control;
}

ZARControl* ZARDialog::GetPreviousActiveControl(ZARControl* control) {
  const int count = m_controls.GetSize();
  if (count == 0) return control;
  int start = GetControlIndex(control);
  if (start < 0) start = 0;
  for (int step = 1; step <= count; ++step) {
    ZARControl* candidate = m_controls[((start - step) % count + count) % count];
    if (candidate->IsVisible() && candidate->IsEnabled()) return candidate;
  }
  return control;
}

void ZARDialog::SwitchFocusToNextControl() {
  const int count = m_controls.GetSize();
  if (count == 0) return;
  ZARControl* current = GetFocusControl();
  if (!current) current = m_controls[count - 1];
  ZARControl* next = current;
  for (int i = 0; i < count; ++i) {
    next = GetNextActiveControl(next);
    if (next == current) break;
    if (next->HandlesFocus()) {
      next->SetFocus();
      return;
    }
  }
  m_nFocusControl = GetControlIndex(current);
}

void ZARDialog::SwitchFocusToPreviousControl() {
  const int count = m_controls.GetSize();
  if (count == 0) return;
  ZARControl* current = GetFocusControl();
  if (!current) current = m_controls[count - 1];
  ZARControl* previous = current;
  for (int i = 0; i < count; ++i) {
    previous = GetPreviousActiveControl(previous);
    if (previous == current) break;
    if (previous->HandlesFocus()) {
      previous->SetFocus();
      return;
    }
  }
  m_nFocusControl = -1;
  ZARWnd::SetFocus(nullptr);
}

bool ZARDialog::GetTooltipFromPoint(ZARPoint point, int* position, unsigned short* buffer,
                                    int size) {
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) {
    ZARControl* control = m_controls[i];
    if (!control->IsPointInControl(point)) continue;
    if (!control->GetTooltip(buffer, size)) continue;
    if (position) *position = i;
    return true;
  }
  return false;
}

bool ZARDialog::OnZARMouseMove(unsigned flags, ZARPoint point) {
  ZARWnd::OnZARMouseMove(flags, point);
  if (m_nCaptureControl != -1)
    if (ZARControl* capture = GetControlFromID(m_nCaptureControl))
      return capture->OnMouseMove(flags, point);
  // Every control under the pointer, topmost first, until one consumes the move.
  for (int i = m_controls.GetSize() - 1; i >= 0; --i) {
    if (i >= m_controls.GetSize()) continue;  // a handler removed controls
    ZARControl* control = m_controls[i];
    if (control->IsPointInControl(point) && !control->OnMouseMove(flags, point)) return false;
  }
  return true;
}

bool ZARDialog::ComputeIdealPosition(ZARPoint* point, const ZARSize& size) {
  if (!point || !(m_nFlags & (FlagCentre | FlagParentRelative))) return false;
  RECT work{0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const ZARPoint before = *point;
  if (point->x + size.cx > work.right) point->x = work.right - size.cx;
  if (point->y + size.cy > work.bottom) point->y = work.bottom - size.cy;
  if (point->x < work.left) point->x = work.left;
  if (point->y < work.top) point->y = work.top;
  return point->x != before.x || point->y != before.y;
}

ZARWnd::EResizeType ZARDialog::GetResizeType(ZARPoint p) {
  if ((m_nFlags & (FlagFrame | FlagResizable)) != (FlagFrame | FlagResizable)) return ResizeNone;
  ZARRect w;
  GetWindowRect(&w);
  constexpr int edge = kFrameWidth, corner = 26;
  if (p.x < w.left + edge)
    return p.y < w.top + corner ? ResizeTopLeft : p.y < w.bottom - corner ? ResizeLeft
                                                                         : ResizeBottomLeft;
  if (p.x >= w.right - edge)
    return p.y < w.top + corner ? ResizeTopRight : p.y < w.bottom - corner ? ResizeRight
                                                                          : ResizeBottomRight;
  if (p.y < w.top + edge)
    return p.x < w.left + corner ? ResizeTopLeft : p.x >= w.right - corner ? ResizeTopRight
                                                                          : ResizeTop;
  if (p.y >= w.bottom - edge)
    return p.x < w.left + corner ? ResizeBottomLeft
                                 : p.x >= w.right - corner ? ResizeBottomRight : ResizeBottom;
  return ResizeNone;
}
