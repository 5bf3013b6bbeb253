/*
 * Draws and runs a small up-down arrow button that changes a numeric position and passes it on to
 * two other controls of the dialog. A press stores the press point, moves measure their distance
 * from it, and the release either ends a drag or steps once by the half that was hit. The steps
 * themselves belong to the keyboard up-down mix-in, while SetPosition here updates the buddies and
 * then the button. The free functions in zar::updown keep no state, so the up-down edit field uses
 * them for the same look, drag and buddy rules.
 */
#include "controls/ZARUpDownButtonCtrl.h"

#include <cmath>
#include <cstdlib>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(UpDownButton) {
  factory.Register(ZARUpDownButtonCtrl::kTypeCode, &ZARUpDownButtonCtrl::CreateFromResource);
}

namespace {

enum { kCursorArrow = 1, kCursorVerticalResize = 11 };

// The record's steps are stored five times as large as the button takes them.
constexpr float kStoredStepScale = 0.2f;

}  // namespace

namespace zar::updown {

void SetDefaults(ZARKbdUpDownHelper* helper) {
  helper->SetRange(0.0f, 100.0f);
  helper->SetLineMagnitude(5.0f);
  helper->SetPageMagnitude(25.0f);
  // The qualified call bypasses an override such as the edit field's, which would also rewrite the
  // field's text while it is still being constructed.
  helper->ZARKbdUpDownHelper::UpdatePosition(100.0f, false);
}

void UpdateBuddies(ZARDialog* dialog, int buddy1, int buddy2, float value, bool clamp) {
  if (!dialog) return;
  for (int id : {buddy1, buddy2}) {
    if (id == ZARUpDownButtonCtrl::kNoBuddy) continue;
    ZARControl* control = dialog->GetControlFromID(id);
    // A null control casts to null, so an ID the dialog does not know is skipped in the same way
    // as a control without a position.
    auto* helper = dynamic_cast<ZARKbdUpDownHelper*>(control);
    if (!helper) continue;
    // UpdatePosition is used rather than SetPosition because SetPosition pushes to buddies in
    // turn: two controls naming each other would then call back and forth without end.
    helper->UpdatePosition(value, clamp);
    control->MarkForRedraw();
  }
}

void NotifyPositionChange(ZARControl* control) {
  // The high bit of GetAsyncKeyState means the key is down now; the mask drops the low bits, which
  // do not tell that.
  const bool held = ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000) != 0;
  control->Notify(held ? 7 : 4, nullptr);
}

// Client y grows downwards, so a positive distance decrements. The page limits are tested before
// the line limits: 16 gives a page down, 12 a line down, -12 a line up, and 10 nothing. On false
// the callers leave the pointer where it is, so two moves of 6 pixels add up to 12 and make a line
// step.
bool StepByDrag(ZARKbdUpDownHelper* helper, int distance) {
  if (distance > 15) {
    helper->DecrementPage();
  } else if (distance > 10) {
    helper->DecrementLine();
  } else if (distance < -15) {
    helper->IncrementPage();
  } else if (distance < -10) {
    helper->IncrementLine();
  } else {
    return false;
  }
  return true;
}

void PutPointerAt(ZARDialog* dialog, ZARPoint client) {
  if (!dialog) return;
  // The conversion changes the by-value copy, so the caller's press point stays in client
  // coordinates.
  dialog->ClientToScreen(&client);
  SetCursorPos(client.x, client.y);
}

void PaintArrowButton(ZARTrueColorDC* dc, ZARDialog* dialog, const ZARRect& rect, bool hover,
                      bool pressed, bool dragging, bool enabled) {
  if (!dc || !zar::paint::IsPaintable(rect)) return;
  const int h = rect.Height();
  if (!hover) {
    const ZARPicture normal(kArrowPicture, 0);
    zar::render::CopyPicture(*dc, &normal, &rect,
                             enabled ? ZARTrueColorDC::CopyNormal : ZARTrueColorDC::CopyDisabled);
    return;
  }
  if (pressed && dragging) {
    const ZARPicture down(kArrowPicture, 2);
    zar::render::CopyPicture(*dc, &down, &rect, ZARTrueColorDC::CopyNormal);
    return;
  }
  // The half under the pointer is lit: the split row k and the parts above and below it.
  ZARPoint pointer(0, 0);
  ZARGetCursorPos(&pointer);
  if (dialog) dialog->ScreenToClient(&pointer);
  const int f = pointer.y > rect.top + 0.5 * h ? 1 : 0;
  const unsigned lit = pressed ? 2 : 1;
  // With top 0 and height 17, a pointer in the lower half gives f = 1, k = trunc(9.5) = 9 and a
  // top part ending at trunc(17 - 7.5) = 9. In the upper half both come to 8, so the two parts
  // meet at the same row.
  const int k = static_cast<int>(std::trunc(0.5 * h + f));
  const ZARPicture lower(kArrowPicture, f ? lit : 0), upper(kArrowPicture, f ? 0 : lit);
  const ZARPoint fromSplit(0, k), fromTop(0, 0);
  zar::render::CopyPicture(*dc, &lower, &rect, ZARTrueColorDC::CopyNormal, &fromSplit);
  const ZARRect top(rect.left, rect.top, rect.right,
                    static_cast<int>(std::trunc(rect.bottom - (0.5 * h - f))));
  zar::render::CopyPicture(*dc, &upper, &top, ZARTrueColorDC::CopyNormal, &fromTop);
}

}  // namespace zar::updown

ZARUpDownButtonCtrl::ZARUpDownButtonCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                         int fontIndex, int textAlign)
    : ZARButtonCtrl(dialog, id, rect, fontIndex, textAlign, false), ZARCursorHelper(1, 1) {
  zar::updown::SetDefaults(this);
}

ZARUpDownButtonCtrl::ZARUpDownButtonCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARButtonCtrl(dialog, file, defaultAlign), ZARCursorHelper(1, 1) {
  // The defaults come first, so each early return below leaves a complete set of range, steps and
  // position.
  zar::updown::SetDefaults(this);
  if (IsRecordBroken()) return;
  float minimum = 0, maximum = 0, line = 0, page = 0;
  int buddy1 = kNoBuddy, buddy2 = kNoBuddy;
  // The order of the reads is the order in the record. Everything goes into locals first, so a
  // failed read changes none of the members.
  if (!ReadFloat(file, &minimum) || !ReadFloat(file, &maximum) || !ReadFloat(file, &line) ||
      !ReadFloat(file, &page) || !ReadInt(file, &buddy1) || !ReadInt(file, &buddy2))
    return;
  SetRange(minimum, maximum);
  // A stored line step of 25 becomes 5.
  SetLineMagnitude(line * kStoredStepScale);
  SetPageMagnitude(page * kStoredStepScale);
  m_nBuddy1 = buddy1;
  m_nBuddy2 = buddy2;
}

ZARUpDownButtonCtrl::ZARUpDownButtonCtrl(ZARControl* old)
    : ZARButtonCtrl(old), ZARCursorHelper(1, 1) {
  zar::updown::SetDefaults(this);
  m_rect.right = m_rect.left + kWidth;
  m_rect.bottom = m_rect.top + kHeight;
}

ZARUpDownButtonCtrl::~ZARUpDownButtonCtrl() = default;

ZARControl* ZARUpDownButtonCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARUpDownButtonCtrl(dialog, file, 1));
}

bool ZARUpDownButtonCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  ZARButtonCtrl::OnLButtonDown(flags, point);
  // The flag is tested after the base has handled the press, so a press it does not take starts
  // nothing here.
  if (m_bPressed) {
    m_pressPoint = point;
    m_bDragging = false;
    ZARSetCursor(kCursorVerticalResize);
  }
  return false;
}

bool ZARUpDownButtonCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (!m_bPressed) {
    // Each move over the button needs a redraw, since the lit half depends on where the pointer
    // is.
    MarkForRedraw();
    return ZARCursorHelper::TrackMouseHover(this, flags, point);
  }
  if (!m_bDragging) {
    // Smaller moves still count as a click, so a slightly shaky hand does not start a drag.
    if (std::abs(point.y - m_pressPoint.y) < GetSystemMetrics(SM_CYDRAG)) return false;
    if (m_pParentDialog) m_pParentDialog->SetCapture(m_nID);
    m_bDragging = true;
    ZARShowCursor(false);
    // The move that starts the drag also goes on to StepByDrag with its own point: a first move of
    // 12 pixels already steps a line.
    zar::updown::PutPointerAt(m_pParentDialog, m_pressPoint);
    MarkForRedraw();
  }
  if (!zar::updown::StepByDrag(this, point.y - m_pressPoint.y)) return false;
  // Putting the pointer back starts the next distance at 0, so each step needs a new movement of
  // more than 10 pixels.
  zar::updown::PutPointerAt(m_pParentDialog, m_pressPoint);
  return false;
}

bool ZARUpDownButtonCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  if (m_bPressed) {
    if (m_bDragging) {
      // This undoes the one hiding done when the drag began; a plain click never hid the cursor.
      ZARShowCursor(true);
      if (m_pParentDialog) m_pParentDialog->ReleaseCapture();
    } else if (point.y <= m_rect.top + 0.5 * (m_rect.bottom - m_rect.top)) {
      IncrementLine();
    } else {
      DecrementLine();
    }
  }
  ZARSetCursor(kCursorArrow);
  // The button's release runs its action last: the button may be gone when it returns.
  return ZARButtonCtrl::OnLButtonUp(flags, point);
}

bool ZARUpDownButtonCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  return OnHelperKeyDown(key, repeatCount, flags);
}

void ZARUpDownButtonCtrl::PaintButtonState(ZARTrueColorDC* dc, EButtonState) {
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  // The state argument is not used: the look follows from the hover, press and drag flags.
  zar::updown::PaintArrowButton(dc, m_pParentDialog, m_rect,
                                IsEnabled() && ZARCursorHelper::m_bHovering, m_bPressed,
                                m_bDragging, IsEnabled());
}

bool ZARUpDownButtonCtrl::SetPosition(float value, bool clamp) {
  // The buddies get the value as passed in, before this button's own clamp is applied.
  zar::updown::UpdateBuddies(m_pParentDialog, m_nBuddy1, m_nBuddy2, value, true);
  return UpdatePosition(value, clamp);
}

void ZARUpDownButtonCtrl::NotifyPositionChange() { zar::updown::NotifyPositionChange(this); }
