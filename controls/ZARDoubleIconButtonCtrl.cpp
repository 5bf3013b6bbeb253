#include <cstdint>

#include "controls/ZARControlFactory.h"
#include "controls/ZARIconButtonCtrl.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {
constexpr int kMarker = 106;
constexpr unsigned kShiftOrCtrl = 0x4 | 0x8;
}  // namespace

ZARDoubleIconButtonCtrl::ZARDoubleIconButtonCtrl(ZARDialog* dialog, int id, int secondAction,
                                                 const ZARRect& rect, int iconPicture,
                                                 int fontIndex)
    : ZARIconButtonCtrl(dialog, id, rect, iconPicture, fontIndex, false, -1),
      m_nSecondAction(secondAction) {}

ZARDoubleIconButtonCtrl::ZARDoubleIconButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARIconButtonCtrl(dialog, file, defaultAlign) {
  if (!IsRecordBroken()) ReadInt(file, &m_nSecondAction);
}

ZARControl* ZARDoubleIconButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARDoubleIconButtonCtrl(dialog, file, 1));
}

void ZARDoubleIconButtonCtrl::ChangeButtonState(int state) {
  m_nDoubleState = state;
  MarkForRedraw();
  if (state > DoublePrimary) Notify(9, reinterpret_cast<void*>(1));
}

bool ZARDoubleIconButtonCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  if (!m_rect.PtInRect(point)) return false;
  SetTimer(kHoldMs);
  ChangeButtonState((flags & kShiftOrCtrl) ? DoubleSecond : DoublePrimary);
  SetFocus();
  return false;
}

void ZARDoubleIconButtonCtrl::OnTimer() {
  ChangeButtonState(DoubleSecond);
  KillTimer();
}

bool ZARDoubleIconButtonCtrl::Release(ZARPoint point, bool secondOnly) {
  KillTimer();
  const int armed = m_nDoubleState;
  ChangeButtonState(DoubleIdle);
  m_bPressed = false;
  const bool runs = secondOnly ? armed == DoubleSecond
                               : (armed == DoublePrimary || armed == DoubleSecond);
  if (!runs || !m_rect.PtInRect(point)) return false;
  // Armed again for the action alone, which leaves the button idle before it notifies.
  m_nDoubleState = armed;
  ButtonAction();
  return false;
}

bool ZARDoubleIconButtonCtrl::OnLButtonUp(unsigned, ZARPoint point) { return Release(point, false); }

bool ZARDoubleIconButtonCtrl::OnRButtonDown(unsigned, ZARPoint point) {
  if (!m_rect.PtInRect(point)) return false;
  ChangeButtonState(DoubleSecond);
  SetFocus();
  return false;
}

bool ZARDoubleIconButtonCtrl::OnRButtonUp(unsigned, ZARPoint point) { return Release(point, true); }

void ZARDoubleIconButtonCtrl::OnMouseLeave(ZARPoint) {
  if (m_nDoubleState == DoubleIdle) return;
  m_nDoubleState = DoubleIdle;
  m_bHovering = false;
  m_bPressed = false;
  KillTimer();
  MarkForRedraw();
}

void ZARDoubleIconButtonCtrl::Notify(int code, void* data) {
  if (!m_pParentDialog) return;
  m_pParentDialog->Notify(code, m_nDoubleState == DoubleSecond ? m_nSecondAction : m_nID, data);
}

void ZARDoubleIconButtonCtrl::ButtonAction() {
  ZARDialog* dialog = m_pParentDialog;
  const int id = m_nDoubleState == DoubleSecond ? m_nSecondAction : m_nID;
  if (m_nDoubleState == DoublePrimary) m_nToggleState = m_nToggleState == 0 ? 1 : 0;
  // The button's state is final before the dialog hears of it: its handler may delete it.
  m_nDoubleState = DoubleIdle;
  if (dialog) dialog->Notify(1, id, nullptr);
}

void ZARDoubleIconButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (m_bHovering && m_nDoubleState == DoublePrimary) state = ButtonPressed;
  if (m_bHovering && m_nDoubleState == DoubleSecond) state = ButtonToggledDown;
  ZARIconButtonCtrl::PaintButtonState(dc, state);
}

void ZARDoubleIconButtonCtrl::PaintIcon(ZARTrueColorDC* dc, EButtonState state, ZARRect* rect) {
  ZARIconButtonCtrl::PaintIcon(dc, state, rect);
  if (!dc || !rect || m_nFramePicture == -1) return;
  const ZARPicture marker(kMarker, 0);
  ZARRect at = *rect;
  if (IsEnabled())
    dc->CopyPicture(&marker, &at, ZARTrueColorDC::CopyNormal);
  else
    dc->CopyPictureAlpha(&marker, &at, 0.3f, ZARTrueColorDC::CopyDisabled);
}

ZARString ZARDoubleIconButtonCtrl::GetTooltip() {
  if (!m_strTooltip.IsEmpty()) return m_strTooltip;
  ZARString tooltip = zar::buttons::MenuTooltip(m_pParentDialog, m_nID);
  const ZARString second = zar::buttons::MenuTooltip(m_pParentDialog, m_nSecondAction);
  if (!tooltip.IsEmpty() && !second.IsEmpty()) {
    tooltip += static_cast<unsigned short>(10);
    tooltip += second;
  }
  return tooltip;
}

ZAR_CONTROL_FAMILY(DoubleIconButton) {
  factory.Register(ZARDoubleIconButtonCtrl::kTypeCode, &ZARDoubleIconButtonCtrl::CreateFromResource);
}
