/*
 * Turns a control's stream of pointer moves into one enter and one leave, using the dialog's
 * capture as the record of which control is hovered. The first move takes the capture and
 * notifies; later moves only test whether the pointer is still over the control. The cursor
 * variant hangs its cursor change on those two hooks.
 */
#include "controls/ZARMouseHoverHelper.h"

#include "controls/ZARControl.h"
#include "controls/ZARCursor.h"
#include "window/ZARDialog.h"

void ZARMouseHoverHelper::OnMouseEnter(ZARPoint) {}
void ZARMouseHoverHelper::OnMouseLeave(ZARPoint) {}

bool ZARMouseHoverHelper::TrackMouseHover(ZARControl* control, unsigned, ZARPoint point) {
  // Stored before the hooks run, because the cursor variant reads it there to see whether the
  // control is enabled.
  m_pHoverControl = control;
  ZARDialog* dialog = control ? control->GetParentDialog() : nullptr;
  if (!dialog) return false;
  ZARRect rect;
  control->GetControlRect(&rect);
  if (dialog->GetCapture() != control->GetControlID()) {
    // The pointer has just arrived.
    m_bHovering = true;
    control->SetRedrawStatus(ZARControl::RedrawContents);
    dialog->SetCapture(control->GetControlID());
    dialog->InvalidateRect(&rect);
    control->Notify(9, reinterpret_cast<void*>(1));
    OnMouseEnter(point);
    return false;
  }
  ZARPoint screen = point;
  dialog->ClientToScreen(&screen);
  if (rect.PtInRect(point) && dialog->WindowFromPoint(screen) == dialog) return false;
  // The pointer left the control, or another window covers it.
  m_bHovering = false;
  control->SetRedrawStatus(ZARControl::RedrawContents);
  dialog->ReleaseCapture();
  dialog->InvalidateRect(&rect);
  control->Notify(9, nullptr);
  OnMouseLeave(point);
  return false;
}

void ZARCursorHelper::OnMouseEnter(ZARPoint) {
  if (m_pHoverControl && m_pHoverControl->IsEnabled()) m_nSavedCursor = ZARSetCursor(m_nCursor);
}

void ZARCursorHelper::OnMouseLeave(ZARPoint) {
  if (m_pHoverControl && m_pHoverControl->IsEnabled()) ZARSetCursor(m_nSavedCursor);
}
