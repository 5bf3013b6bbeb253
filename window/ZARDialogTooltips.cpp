// ZARDialog: the tooltip of the control under the pointer, in the application's one tooltip
// window. It opens when the pointer has rested for the hover delay (the window base's timer 0),
// or at once when another tooltip has just closed; it closes when the pointer leaves its control,
// on a right press and after its lifetime (timer 1). A control whose tooltip was dismissed by a
// press or by the lifetime shows it again only once the pointer has left that control.
#include "app/ZARApplication.h"
#include "controls/ZARControl.h"
#include "platform/afx/CWinApp.h"
#include "window/ZARDialog.h"
#include "window/ZARTooltip.h"

namespace {

ZARTooltip* SharedTooltip() {
  ZARApplication* app = dynamic_cast<ZARApplication*>(AfxGetApp());
  return app ? app->GetTooltip() : nullptr;
}

// The longest tooltip text shown, terminator included.
constexpr int kTooltipUnits = 500;

}  // namespace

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

void ZARDialog::DisplayTooltip(const unsigned short*) {
  KillTimer(kHoverTimer);
  unsigned short text[kTooltipUnits] = {0};
  int position = -1;
  if (!GetTooltipFromPoint(m_lastMousePos, &position, text, kTooltipUnits)) return;
  if (position == m_nTooltipSuppressedControl) return;
  m_nTooltipControl = position;
  // The window base shows it at the last pointer position and starts the lifetime.
  ZARWnd::DisplayTooltip(text);
}

void ZARDialog::CloseTooltip() {
  ZARWnd::CloseTooltip();
  m_nTooltipControl = -1;
}

bool ZARDialog::TrackTooltipOnMove(unsigned flags, ZARPoint point, bool* result) {
  // The suppression lasts while the pointer stays on the control, whether or not a tooltip is
  // on screen meanwhile.
  if (ZARControl* suppressed = GetControlAt(m_nTooltipSuppressedControl))
    if (!suppressed->IsPointInControl(point)) m_nTooltipSuppressedControl = -1;
  ZARTooltip* tooltip = SharedTooltip();
  ZARControl* shown = GetControlAt(m_nTooltipControl);
  // A tooltip that went without this dialog (another window's, the application's deactivation)
  // no longer holds the pointer's moves.
  if (shown && !(tooltip && tooltip->IsTooltipDisplayed())) {
    KillTimer(kTooltipCloseTimer);
    shown = nullptr;
  }
  if (!shown) {
    m_nTooltipControl = -1;
    ZARWnd::OnZARMouseMove(flags, point);
    return false;
  }
  if (shown->IsPointInControl(point)) {
    *result = shown->OnMouseMove(flags, point);
    return true;
  }
  m_nTooltipSuppressedControl = -1;
  CloseTooltip();
  return false;
}

void ZARDialog::OnZARTimer(unsigned id) {
  // Window timer n arrives as n; a control's platform timer (its identifier, below 60000)
  // arrives wrapped below zero.
  const unsigned platformId = id + static_cast<unsigned>(kTimerOffset);
  if (platformId < static_cast<unsigned>(kTimerOffset)) {
    if (ZARControl* control = GetControlFromID(static_cast<int>(platformId))) control->OnTimer();
    return;
  }
  if (id == kModalIdleTimer) {
    if (IsWindowVisible()) ModalDialogIdleProcessing();
    return;
  }
  // The lifetime ran out: this control's tooltip waits for the pointer to leave it.
  if (id == kTooltipCloseTimer && m_nTooltipControl != -1)
    m_nTooltipSuppressedControl = m_nTooltipControl;
  ZARWnd::OnZARTimer(id);
}
