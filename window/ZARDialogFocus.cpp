// ZARDialog: the keyboard focus among the controls and the mouse capture on a control's behalf.
#include "controls/ZARControl.h"
#include "platform/win/window.h"
#include "render/ZARTrueColorDC.h"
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

void ZARDialog::Activated() {
  // The caption bar shows whether the window is active.
  if (!(m_nFlags & FlagCaption) || !m_pPixels) return;
  ZARTrueColorDC dc(this);
  DrawCaption(&dc);
}
