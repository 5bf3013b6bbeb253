#include "controls/ZARAutoRepeatButtonCtrl.h"

#include <cstdint>

#include "controls/ZARControlFactory.h"
#include "controls/ZARTextButtonCtrl.h"
#include "window/ZARDialog.h"

namespace {

enum { kFaceLeft = 75, kFaceMiddle = 76, kFaceRight = 77 };

void* Data(int value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

const unsigned short kDots[] = {'.', '.', '.', 0};

}  // namespace

ZARAutoRepeatButtonCtrl::ZARAutoRepeatButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                                 int fontIndex, int textAlign)
    : ZARButtonCtrl(dialog, id, rect, fontIndex, textAlign, false) {
  m_rect.bottom = m_rect.top + kHeight;
  m_strText = kDots;
}

ZARAutoRepeatButtonCtrl::ZARAutoRepeatButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARButtonCtrl(dialog, file, defaultAlign) {
  m_rect.bottom = m_rect.top + kHeight;
}

ZARControl* ZARAutoRepeatButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARAutoRepeatButtonCtrl(dialog, file, 1));
}

bool ZARAutoRepeatButtonCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  // A press the button does not take starts no repeating.
  if (!m_rect.PtInRect(point) || !IsEnabled()) return false;
  m_nRepeatCount = 0;
  SetTimer(kRepeatMs);
  Notify(8, Data(0));
  return ZARButtonCtrl::OnLButtonDown(flags, point);
}

void ZARAutoRepeatButtonCtrl::OnTimer() {
  ++m_nRepeatCount;
  Notify(8, Data(m_nRepeatCount));
  m_bBlink = !m_bBlink;
  MarkForRedraw();
}

bool ZARAutoRepeatButtonCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  KillTimer();
  m_bBlink = false;
  m_nRepeatCount = 0;
  // Cleared before the base's handling, which therefore runs no action on a release.
  m_bPressed = false;
  // The base sees no press and so marks nothing: the face would keep its last blink.
  MarkForRedraw();
  Notify(8, Data(-1));
  return ZARButtonCtrl::OnLButtonUp(flags, point);
}

void ZARAutoRepeatButtonCtrl::OnMouseLeave(ZARPoint point) {
  KillTimer();
  m_bBlink = false;
  m_nRepeatCount = 0;
  ZARButtonCtrl::OnMouseLeave(point);
}

void ZARAutoRepeatButtonCtrl::ButtonAction() {
  m_nToggleState = m_nToggleState == 0 ? 1 : 0;
  Notify(8, Data(m_nRepeatCount));
}

void ZARAutoRepeatButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState state) {
  if (!dc) return;
  PaintOuterFace(dc);
  if (!IsEnabled()) return;
  int look = m_bBlink ? 1 : state;
  if (look > 3) return;
  const ZARTrueColorDC::ECopyPictureType type =
      look == 1 ? ZARTrueColorDC::CopyHighlighted : ZARTrueColorDC::CopyNormal;
  zar::buttons::PaintThreePieces(dc, m_rect, kFaceLeft, kFaceMiddle, kFaceRight, look, type);
  CLR colour(255, 0, 0);
  float intensity = 0.7f;
  if (look == 0) colour = CLR(0, 0, 0);
  if (look == 1 && !m_bBlink) {
    colour = CLR(0, 0, 0);
    intensity = 1.0f;
  }
  PaintFaceText(dc, colour, intensity);
}

ZAR_CONTROL_FAMILY(AutoRepeatButton) {
  factory.Register(ZARAutoRepeatButtonCtrl::kTypeCode, &ZARAutoRepeatButtonCtrl::CreateFromResource);
}
