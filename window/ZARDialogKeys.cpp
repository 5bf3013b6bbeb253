// ZARDialog: keys go to the focus control of the focus dialog first; what it does not consume
// moves the focus (Tab), runs the standard handlers (Enter, Escape) or reaches the accelerators.
#include "controls/ZARControl.h"
#include "platform/win/window.h"
#include "window/ZARDialog.h"

namespace {

bool KeyHeld(int vk) { return (::GetAsyncKeyState(vk) & 0x8000) != 0; }

constexpr unsigned kTab = 9, kEnter = 13, kEscape = 27, kShift = 16, kControl = 17, kAlt = 18;
constexpr unsigned kF1 = 112;

}  // namespace

bool ZARDialog::ProcessAccelerators(unsigned key, unsigned repeatCount, unsigned flags) {
  if (!m_bModal) return ZARWnd::ProcessAccelerators(key, repeatCount, flags);
  // A modal dialog stands between the user and the rest of the application.
  if (key != kShift && key != kControl && key != kAlt) ::MessageBeep(0);
  if (key == kF1) return ZARWnd::ProcessAccelerators(key, repeatCount, flags);
  return false;
}

void ZARDialog::OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  ZARDialog* dialog = GetFocusDialog();
  ZARControl* focus = dialog ? dialog->GetFocusControl() : nullptr;
  if (focus && !focus->OnKeyDown(key, repeatCount, flags)) return;
  // Enter and Escape belong to the dialog a child dialog sits in.
  ZARDialog* owner = this;
  if (IsChildWindow())
    if (auto* parent = dynamic_cast<ZARDialog*>(GetParent())) owner = parent;
  if (key == kTab) {
    if (KeyHeld(kControl))
      ProcessAccelerators(key, repeatCount, flags);
    else if (KeyHeld(kShift))
      SwitchFocusToPreviousControl();
    else
      SwitchFocusToNextControl();
  } else if (key == kEnter) {
    owner->OnOK();
  } else if (key == kEscape) {
    owner->OnCancel();
  } else {
    ProcessAccelerators(key, repeatCount, flags);
  }
}

void ZARDialog::OnZARKeyUp(unsigned key, unsigned repeatCount, unsigned flags) {
  ZARDialog* dialog = GetFocusDialog();
  if (ZARControl* focus = dialog ? dialog->GetFocusControl() : nullptr)
    focus->OnKeyUp(key, repeatCount, flags);
}

void ZARDialog::OnZARChar(unsigned character, unsigned repeatCount, unsigned flags) {
  ZARDialog* dialog = GetFocusDialog();
  if (ZARControl* focus = dialog ? dialog->GetFocusControl() : nullptr)
    focus->OnChar(character, repeatCount, flags);
}

bool ZARDialog::OnZARMouseWheel(unsigned flags, short delta, ZARPoint point) {
  ZARDialog* dialog = GetFocusDialog();
  if (ZARControl* focus = dialog ? dialog->GetFocusControl() : nullptr)
    focus->OnMouseWheel(flags, delta, point);
  return false;
}

void ZARDialog::OnZARKillFocus(ZARWnd* newFocus) {
  ZARDialog* dialog = GetFocusDialog();
  if (dialog && dialog != this) dialog->OnZARKillFocus(newFocus);
  if (newFocus == this || m_controls.GetSize() == 0) return;
  if (ZARControl* focus = GetFocusControl()) focus->OnKillFocus();
  m_nFocusControl = -1;
}
