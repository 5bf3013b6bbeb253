/*
 * Maps a horizontal drag to a float position and shows it as a knob on a filled track, or as one
 * of a picture's parts. The press, release and focus handling comes from ZARBaseScrollCtrl; the
 * classes here supply the pixel mapping, the confinement and the painting. A press first fixes a
 * reference, m_fGrabOffset for the knob and m_nAnchorX for the picture, and later moves are read
 * against it, so the value does not jump when grabbed. A drag ends in SetPosition, which passes
 * the value to as many as two buddy controls before storing it.
 */
#include "controls/ZARSliderCtrl.h"

#include <cmath>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(Slider) {
  factory.Register(23, &ZARSliderCtrl::CreateFromResource);
  factory.Register(24, &ZARPictureSliderCtrl::CreateFromResource);
}

namespace {

// Picture numbers. The track pieces are drawn with part 0 only, while the fill and the knob need
// parts 0 to 2 for idle, hover and drag.
enum {
  kFillLeft = 7, kFillMiddle = 8, kKnob = 9, kTrackLeft = 10, kTrackMiddle = 11, kTrackRight = 12,
};

int PictureWidth(int number) { return ZARPicture(static_cast<unsigned>(number), 0).GetWidth(); }

}  // namespace

// --- ZARSliderCtrl ----------------------------------------------------------------------------

ZARSliderCtrl::ZARSliderCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex)
    : ZARBaseScrollCtrl(dialog, id, rect, fontIndex), ZARCursorHelper(kCursor, kCursor) {}

ZARSliderCtrl::ZARSliderCtrl(ZARControl* old)
    : ZARBaseScrollCtrl(old), ZARCursorHelper(kCursor, kCursor) {}

ZARSliderCtrl::ZARSliderCtrl(ZARDialog* dialog, FILE* file)
    : ZARBaseScrollCtrl(dialog, file), ZARCursorHelper(kCursor, kCursor) {
  // The buddy ids follow the base record, so nothing more is read once that has failed. Both must
  // be read before either is stored.
  if (IsRecordBroken()) return;
  int buddy1 = kNoBuddy, buddy2 = kNoBuddy;
  if (!ReadInt(file, &buddy1) || !ReadInt(file, &buddy2)) return;
  m_nBuddy1 = buddy1;
  m_nBuddy2 = buddy2;
}

ZARControl* ZARSliderCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARSliderCtrl(dialog, file));
}

void ZARSliderCtrl::SetBuddyControlID1(int id) { m_nBuddy1 = id; }
void ZARSliderCtrl::SetBuddyControlID2(int id) { m_nBuddy2 = id; }

// Trims 6 pixels above and below: a control from 0 to 30 has its track at 6 to 24.
void ZARSliderCtrl::GetSliderRect(ZARRect* rect) {
  if (rect) *rect = ZARRect(m_rect.left, m_rect.top + 6, m_rect.right, m_rect.bottom - 6);
}

void ZARSliderCtrl::Invalidate() {
  if (!m_pParentDialog) return;
  ZARRect slider;
  GetSliderRect(&slider);
  m_pParentDialog->InvalidateRect(&slider);
}

bool ZARSliderCtrl::SetPosition(float value, bool clamp) {
  // Buddies get UpdatePosition, not SetPosition: two sliders that name each other would otherwise
  // call back and forth without end. For the same reason a scroll bar used as buddy does not run
  // its callback. An unknown id or a control without the helper fails the cast and is skipped.
  for (int buddy : {m_nBuddy1, m_nBuddy2}) {
    if (buddy == kNoBuddy || !m_pParentDialog) continue;
    ZARControl* control = m_pParentDialog->GetControlFromID(buddy);
    auto* helper = dynamic_cast<ZARKbdUpDownHelper*>(control);
    if (!helper || control == this) continue;
    helper->UpdatePosition(value, clamp);
    control->MarkForRedraw();
  }
  MarkForRedraw();
  return UpdatePosition(value, clamp);
}

// With the control from 0 to 110 and a range of 0 to 100, x = 59 gives 100 * (59 - 9) / 100 = 50.
// The result is not clamped, so x = 0 gives -9; OnMouseMove limits it.
float ZARSliderCtrl::GetPositionFromPoint(ZARPoint point) {
  const double width = static_cast<double>(m_rect.right) - m_rect.left - 10;
  const double span = static_cast<double>(m_fMax) - m_fMin;
  if (!(width > 0.0) || !(span > 0.0) || !std::isfinite(span)) return m_fMin;
  return static_cast<float>(m_fMin + span * (point.x - m_rect.left - 9) / width);
}

void ZARSliderCtrl::SetCursorClipRect() {
  const double span = static_cast<double>(m_fMax) - m_fMin;
  int f = 1;
  if (span > 0.0 && std::isfinite(span))
    f = Pixels(m_fGrabOffset / span * (static_cast<double>(m_rect.right) - m_rect.left - 8) + 1);
  ClipCursorToClientRect(
      ZARRect(m_rect.left + 8 + f, m_rect.top, m_rect.right + f, m_rect.bottom + 40));
}

bool ZARSliderCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (!m_bDragging) return ZARCursorHelper::TrackMouseHover(this, flags, point);
  if (point.y < m_rect.bottom + 20) {
    // Taking off the grab offset keeps the knob from jumping to the pointer. The limits are
    // applied here, ahead of SetPosition, because the buddies are given the value as passed and
    // may have other ranges.
    float v = GetPositionFromPoint(point) - m_fGrabOffset;
    if (v < m_fMin) v = m_fMin;
    if (v > m_fMax) v = m_fMax;
    SetPosition(v, true);
  } else {
    SetPosition(m_fDragStartPosition, true);
  }
  Notify(NotifyChanging, nullptr);
  return false;
}

void ZARSliderCtrl::PaintControl(ZARTrueColorDC* dc) {
  m_nRedraw = RedrawNone;
  if (!dc) return;
  ZARRect s;
  GetSliderRect(&s);
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &s);
  const bool enabled = IsEnabled();
  const auto normal = ZARTrueColorDC::CopyNormal;

  ZARPicture left(kTrackLeft, 0), middle(kTrackMiddle, 0), right(kTrackRight, 0);
  const ZARRect leftArea(s.left, s.top, s.left + left.GetWidth(), s.top + left.GetHeight());
  const ZARRect middleArea(s.left + left.GetWidth(), s.top, s.right - right.GetWidth(), s.bottom);
  const ZARRect rightArea(s.right - right.GetWidth(), s.top, s.right, s.top + right.GetHeight());
  if (enabled) {
    dc->CopyPicture(&left, &leftArea, normal);
    dc->ExtrudePictureHorizontally(&middle, &middleArea, normal);
    dc->CopyPicture(&right, &rightArea, normal);
  } else {
    // A disabled track is blended at half strength over the background erased above.
    dc->CopyPictureAlpha(&left, &leftArea, 0.5f, normal);
    dc->ExtrudePictureHorizontallyAlpha(&middle, &middleArea, 0.5f, normal);
    dc->CopyPictureAlpha(&right, &rightArea, 0.5f, normal);
  }

  const ZARRect inner(s.left + 4, s.top + 4, s.right - 4, s.bottom);
  double fraction = 0.0;
  float u = m_fPosition;
  // Limits the value for drawing only; m_fPosition stays as it is.
  if (u < m_fMin) u = m_fMin;
  if (u > m_fMax) u = m_fMax;
  if (!Fraction(u, &fraction)) fraction = 0.0;
  // Works out the knob's right edge, then takes off its width. With the control from 0 to 110,
  // inner runs from 4 to 106, and a fraction of 0.5 puts that edge at 0.5 * 93 + 13 = 59.5, cut to
  // 59. Fraction 1 puts it at 106, the end of inner.
  const int knobLeft =
      Pixels(fraction * (static_cast<double>(inner.right) - inner.left - 9) + inner.left + 9) -
      PictureWidth(kKnob);
  int part = 0;
  if (enabled) part = m_bDragging ? 2 : (IsPointerOver() ? 1 : 0);
  const auto type = enabled ? normal : ZARTrueColorDC::CopyDisabled;
  ZARPicture fillLeft(kFillLeft, static_cast<unsigned>(part));
  ZARPicture fillMiddle(kFillMiddle, static_cast<unsigned>(part));
  ZARPicture knob(kKnob, static_cast<unsigned>(part));
  const ZARRect fillLeftArea(inner.left, inner.top, inner.left + fillLeft.GetWidth(),
                             inner.top + fillLeft.GetHeight());
  dc->CopyPicture(&fillLeft, &fillLeftArea, type);
  const ZARRect knobArea(knobLeft, inner.top, inner.right, inner.bottom);
  dc->CopyPicture(&knob, &knobArea, type);
  // The fill stops where the knob starts, so it grows with the position.
  const ZARRect fillArea(inner.left + fillLeft.GetWidth(), inner.top, knobLeft, inner.bottom);
  dc->ExtrudePictureHorizontally(&fillMiddle, &fillArea, type);
  // The erased track is copied out too, not only the fill.
  if (m_pParentDialog) m_pParentDialog->InvalidateRect(&s);
}

// --- ZARPictureSliderCtrl ---------------------------------------------------------------------

ZARPictureSliderCtrl::ZARPictureSliderCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                           int pictureID)
    : ZARSliderCtrl(dialog, id, rect, 0), m_nPictureID(pictureID) {
  ReadParts();
}

ZARPictureSliderCtrl::ZARPictureSliderCtrl(ZARDialog* dialog, FILE* file)
    : ZARSliderCtrl(dialog, file) {
  // The picture number comes last in the record, after the buddies. ReadParts depends on it and so
  // has to follow the assignment.
  if (IsRecordBroken()) return;
  int picture = 0;
  if (!ReadInt(file, &picture)) return;
  m_nPictureID = picture;
  ReadParts();
}

ZARControl* ZARPictureSliderCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARPictureSliderCtrl(dialog, file));
}

// Zero parts stands for no usable picture, and PaintControl then draws nothing. A negative id is
// stopped here, before the cast to unsigned would make it a huge number.
void ZARPictureSliderCtrl::ReadParts() {
  m_nParts = 0;
  if (m_nPictureID < 0) return;
  ZARPicture picture(static_cast<unsigned>(m_nPictureID), 0);
  if (picture.IsLoaded()) m_nParts = picture.GetNumberOfParts();
}

void ZARPictureSliderCtrl::GetSliderRect(ZARRect* rect) {
  if (rect) *rect = ZARRect(m_rect.left + 2, m_rect.top + 2, m_rect.right - 1, m_rect.bottom - 1);
}

bool ZARPictureSliderCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  double fraction = 0.0;
  if (!Fraction(m_fPosition, &fraction)) fraction = 0.0;
  // The anchor is the x that stands for the minimum during this drag. With the control from 100 to
  // 300, a range of 0 to 100 and position 50, a press at 220 gives 220 - 100 = 120, and
  // GetPositionFromPoint(220) returns 50 again; moving to 240 gives 60. It is set before the base
  // call, which already uses it for the grab offset and the confinement.
  m_nAnchorX = point.x - Pixels((static_cast<double>(m_rect.right) - m_rect.left) * fraction);
  return ZARBaseScrollCtrl::OnLButtonDown(flags, point);
}

float ZARPictureSliderCtrl::GetPositionFromPoint(ZARPoint point) {
  const double width = static_cast<double>(m_rect.right) - m_rect.left;
  const double span = static_cast<double>(m_fMax) - m_fMin;
  if (!(width > 0.0) || !(span > 0.0) || !std::isfinite(span)) return m_fMin;
  return static_cast<float>(m_fMin + (static_cast<double>(point.x) - m_nAnchorX) * span / width);
}

void ZARPictureSliderCtrl::SetCursorClipRect() {
  // As wide as the control but starting at the anchor: 120 to 320 in the example above. The 40
  // pixels below leave room for the zone that restores the start position.
  ClipCursorToClientRect(ZARRect(m_nAnchorX, m_rect.top, m_rect.right + m_nAnchorX - m_rect.left,
                                 m_rect.bottom + 40));
}

// Erasing covers the whole control, so the frame has to be painted again after it and before the
// picture. PaintControl alone renews just the slider rectangle.
void ZARPictureSliderCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  m_nRedraw = RedrawNone;
  if (!dc) return;
  ZARRect r = m_rect;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &r);
  PaintFrame(dc);
  PaintControl(dc);
}

void ZARPictureSliderCtrl::PaintFrame(ZARTrueColorDC* dc) {
  zar::paint::SunkenFrame(dc, m_rect);
}

void ZARPictureSliderCtrl::PaintControl(ZARTrueColorDC* dc) {
  m_nRedraw = RedrawNone;
  if (!dc || m_nParts < 1) return;
  double fraction = 0.0;
  if (!Fraction(m_fPosition, &fraction)) fraction = 0.0;
  // Spreads the range over the parts and blends neighbours. With 5 parts and a fraction of 0.6, f
  // is 2.4, so part 2 is mixed with part 3 at a weight of 0.4. At the last part there is no next
  // one to blend, and a position outside the range ends on the first or last part unblended.
  const double f = fraction * (m_nParts - 1);
  int k = Pixels(f);
  if (k < 0) k = 0;
  if (k > m_nParts - 1) k = m_nParts - 1;
  ZARPicture picture(static_cast<unsigned>(m_nPictureID), static_cast<unsigned>(k));
  if (f > k && k < m_nParts - 1) {
    ZARPicture next(static_cast<unsigned>(m_nPictureID), static_cast<unsigned>(k + 1));
    picture.BlendWithPicture(&next, static_cast<float>(f - k));
  }
  ZARRect s;
  GetSliderRect(&s);
  // A picture with transparency would otherwise pile up over its earlier paints.
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &s);
  auto type = ZARTrueColorDC::CopyNormal;
  // Disabled takes precedence over hover. A drag has no look of its own here, as the parts already
  // show the position.
  if (!IsEnabled())
    type = ZARTrueColorDC::CopyDisabled;
  else if (IsPointerOver())
    type = ZARTrueColorDC::CopyHighlighted;
  dc->CopyPicture(&picture, &s, type);
  if (m_pParentDialog) m_pParentDialog->InvalidateRect(&s);
}
