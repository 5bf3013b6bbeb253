/*
 * Turns mouse, wheel, key and timer input into a float position between m_fMin and m_fMax, and
 * draws arrows, trough and thumb for it. Geometry flows one way: m_rect gives the trough, trough
 * and page step give the thumb, and hit tests, confinement and painting derive from these again at
 * each use. A press on the thumb starts a drag, which OnMouseMove feeds through
 * GetPositionFromPoint into SetPosition; a press elsewhere steps through StepAt and repeats by
 * timer. OnLButtonUp or AbandonDrag ends both and has to undo the pointer confinement and stop the
 * timer.
 */
#include "controls/ZARScrollBarCtrl.h"

#include <cmath>

#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "platform/win/window.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

// The numbers are the record types of stored controls, so each has to stay with its orientation:
// 26 builds a horizontal bar, 25 a vertical one.
ZAR_CONTROL_FAMILY(ScrollBar) {
  factory.Register(26, &ZARHScrollBarCtrl::CreateFromResource);
  factory.Register(25, &ZARVScrollBarCtrl::CreateFromResource);
}

namespace {

// Pictures of the default skin's scroll bars, horizontal then vertical.
struct BarPictures {
  int firstArrow, firstArrowHot, secondArrow, secondArrowHot, trough, firstGlyph, secondGlyph;
  int thumbStart, thumbEnd, thumbMiddle;
};
// Filled by position, so the values must follow the member order of BarPictures: here 33 is the
// first arrow, 40 its hot look, 32 the trough and 37 the middle of the thumb.
constexpr BarPictures kHorizontal{33, 40, 34, 41, 32, 38, 39, 35, 36, 37};
constexpr BarPictures kVertical{43, 50, 44, 51, 42, 48, 49, 45, 46, 47};

// GetAsyncKeyState reports the physical buttons and sets the high bit while one is down. Testing
// both keeps the answer right when the user has swapped them.
bool ButtonDown() {
  return ((GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON)) & 0x8000) != 0;
}

// Rectangles by axis: `a` along the bar, `c` across it.
ZARRect Compose(bool vertical, int a0, int a1, int c0, int c1) {
  // ZARRect takes left, top, right, bottom, so a vertical bar running from 16 to 216, and 0 to 14
  // across, becomes (0, 16, 14, 216).
  return vertical ? ZARRect(c0, a0, c1, a1) : ZARRect(a0, c0, a1, c1);
}
int AlongLo(bool vertical, const ZARRect& r) { return vertical ? r.top : r.left; }
int AlongHi(bool vertical, const ZARRect& r) { return vertical ? r.bottom : r.right; }
int AcrossLo(bool vertical, const ZARRect& r) { return vertical ? r.left : r.top; }
int AcrossHi(bool vertical, const ZARRect& r) { return vertical ? r.right : r.bottom; }

void Put(ZARTrueColorDC* dc, int number, int part, int x, int y,
         ZARTrueColorDC::ECopyPictureType type = ZARTrueColorDC::CopyNormal) {
  ZARPicture picture(static_cast<unsigned>(number), static_cast<unsigned>(part));
  const ZARRect rect(x, y, x + picture.GetWidth(), y + picture.GetHeight());
  dc->CopyPicture(&picture, &rect, type);
}

// Measures part 0 only. PaintControl places the other parts of the thumb pictures by this size, so
// their parts have to match it.
ZARPoint PictureSize(int number) {
  ZARPicture picture(static_cast<unsigned>(number), 0);
  return ZARPoint(picture.GetWidth(), picture.GetHeight());
}

}  // namespace

// --- ZARBaseScrollCtrl ------------------------------------------------------------------------

ZARBaseScrollCtrl::ZARBaseScrollCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     int fontIndex)
    : ZARControl(dialog, id, rect, fontIndex, 0, 0) {
  SetDefaults();
}

ZARBaseScrollCtrl::ZARBaseScrollCtrl(ZARDialog* dialog, FILE* file) : ZARControl(dialog, file, 0) {
  // Defaults go in first, so a broken or short record still leaves a complete range. The four
  // numbers are copied only once all have been read; a failure part way never mixes them with
  // defaults.
  SetDefaults();
  if (IsRecordBroken()) return;
  float minimum = 0, maximum = 0, line = 0, page = 0;
  if (!ReadFloat(file, &minimum) || !ReadFloat(file, &maximum) || !ReadFloat(file, &line) ||
      !ReadFloat(file, &page))
    return;
  m_fMin = minimum;
  m_fMax = maximum;
  m_fLineStep = line;
  m_fPageStep = page;
  m_fPosition = maximum;
}

ZARBaseScrollCtrl::ZARBaseScrollCtrl(ZARControl* old) : ZARControl(old) { SetDefaults(); }

ZARBaseScrollCtrl::~ZARBaseScrollCtrl() {
  // A virtual call from a destructor no longer reaches derived overrides, so the confinement,
  // which would outlive the control, is undone directly and not through AbandonDrag.
  if (m_bCursorClipped) ClipCursor(nullptr);
}

void ZARBaseScrollCtrl::SetDefaults() {
  m_fMin = 0.0f;
  m_fMax = 100.0f;
  m_fPosition = 100.0f;
  m_fLineStep = 5.0f;
  m_fPageStep = 25.0f;
  m_bDragging = false;
  m_fGrabOffset = 0.0f;
}

int ZARBaseScrollCtrl::Pixels(double value) {
  // Converting a double that does not fit an int is undefined in C++, so huge values stop at a
  // billion. Truncation goes towards zero: 59.5 gives 59 and -0.5 gives 0.
  if (!std::isfinite(value)) return 0;
  if (value > 1e9) return 1000000000;
  if (value < -1e9) return -1000000000;
  return static_cast<int>(std::trunc(value));
}

bool ZARBaseScrollCtrl::Fraction(float position, double* fraction) const {
  const double span = static_cast<double>(m_fMax) - m_fMin;
  // The negated comparison makes a NaN span fail too. On false *fraction is left untouched, so
  // callers set it themselves. On true it may lie outside 0 to 1: position 150 in a range of 0 to
  // 100 gives 1.5, and the drawing code has to clamp.
  if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(position)) return false;
  *fraction = (static_cast<double>(position) - m_fMin) / span;
  return true;
}

void ZARBaseScrollCtrl::ClipCursorToClientRect(const ZARRect& rect) {
  ZARPoint topLeft(rect.left, rect.top), bottomRight(rect.right, rect.bottom);
  if (m_pParentDialog) {
    m_pParentDialog->ClientToScreen(&topLeft);
    m_pParentDialog->ClientToScreen(&bottomRight);
  }
  // ClipCursor works in screen coordinates, hence the conversion of both corners. The flag records
  // that a release is owed.
  RECT clip{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  ClipCursor(&clip);
  m_bCursorClipped = true;
}

void ZARBaseScrollCtrl::AbandonDrag() {
  // The flags are tested apart because a drag counts as begun before the pointer is confined. With
  // both clear, a further call changes nothing here.
  if (m_bCursorClipped) {
    ClipCursor(nullptr);
    m_bCursorClipped = false;
  }
  if (m_bDragging) {
    m_bDragging = false;
    MarkForRedraw();
  }
}

bool ZARBaseScrollCtrl::OnLButtonDown(unsigned, ZARPoint point) {
  if (!m_rect.PtInRect(point)) return false;
  m_bDragging = true;
  MarkForRedraw();
  SetFocus();
  // How far the pressed point's position lies from the current one: 60 against 50 gives 10. It
  // must be known before SetCursorClipRect, since ZARSliderCtrl shifts its confinement by it.
  m_fGrabOffset = GetPositionFromPoint(point) - GetPosition();
  SetCursorClipRect();
  m_fDragStartPosition = GetPosition();
  return false;
}

bool ZARBaseScrollCtrl::OnLButtonUp(unsigned, ZARPoint) {
  // The settled notification goes out only if a drag was under way, and after the flags are
  // cleared, so a receiver that asks IsDragging gets false.
  if (m_bDragging) {
    MarkForRedraw();
    ClipCursor(nullptr);
    m_bCursorClipped = false;
    m_bDragging = false;
    Notify(NotifySettled, nullptr);
  }
  m_bDragging = false;
  return false;
}

bool ZARBaseScrollCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  // The jump comes first, so the press that follows records the new position as the start of its
  // drag and falls back to that one.
  SetPosition(GetPositionFromPoint(point), true);
  m_fGrabOffset = 0.0f;
  return OnLButtonDown(flags, point);
}

bool ZARBaseScrollCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (!m_bDragging) return TrackMouseHover(this, flags, point);
  // With the bottom at 114, y up to 133 follows the pointer, and from 134 on the start position
  // returns. The horizontal bar and the sliders confine the pointer to 40 pixels below their
  // bottom edge; with 20 or less this zone could not be reached.
  if (point.y < m_rect.bottom + 20)
    SetPosition(GetPositionFromPoint(point), true);
  else
    SetPosition(m_fDragStartPosition, true);
  Notify(NotifyChanging, nullptr);
  return false;
}

bool ZARBaseScrollCtrl::OnMouseWheel(unsigned flags, short delta, ZARPoint point) {
  return OnHelperMouseWheel(flags, delta, point);
}

bool ZARBaseScrollCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  return OnHelperKeyDown(key, repeatCount, flags);
}

bool ZARBaseScrollCtrl::OnKeyUp(unsigned, unsigned, unsigned) { return false; }

bool ZARBaseScrollCtrl::HandlesFocus() const { return IsVisible() && IsEnabled(); }
bool ZARBaseScrollCtrl::IsCommandControl() const { return true; }

void ZARBaseScrollCtrl::OnKillFocus() {
  AbandonDrag();
  ZARControl::OnKillFocus();
}

void ZARBaseScrollCtrl::Show(bool show) {
  if (!show) AbandonDrag();
  ZARControl::Show(show);
}

void ZARBaseScrollCtrl::Enable(bool enable) {
  if (!enable) AbandonDrag();
  ZARControl::Enable(enable);
}

void ZARBaseScrollCtrl::DestroyControl() {
  AbandonDrag();
  ZARControl::DestroyControl();
}

void ZARBaseScrollCtrl::SetRange(float minimum, float maximum) {
  ZARKbdUpDownHelper::SetRange(minimum, maximum);
  MarkForRedraw();
}

bool ZARBaseScrollCtrl::OnHelperMouseWheel(unsigned, short delta, ZARPoint) {
  // Whole notches only: 300 gives two lines and 60 gives none, and the remainder is dropped, not
  // carried over. A short is negated as an int, so even the lowest delta cannot overflow.
  if (delta >= 120) {
    for (int i = delta / 120; i > 0; --i) DecrementLine();
  } else if (delta <= -120) {
    for (int i = -delta / 120; i > 0; --i) IncrementLine();
  }
  return false;
}

void ZARBaseScrollCtrl::NotifyPositionChange() {
  // While a button is held more steps may follow, as in the timer's repetition, so the change is
  // reported as still going on. A step made with no button down counts as settled at once.
  Notify(ButtonDown() ? NotifyChanging : NotifySettled, nullptr);
}

// --- ZARScrollBarCtrl -------------------------------------------------------------------------

ZARScrollBarCtrl::ZARScrollBarCtrl(bool vertical, ZARDialog* dialog, int id, const ZARRect& rect,
                                   PositionCallback callback, int fontIndex)
    : ZARBaseScrollCtrl(dialog, id, rect, fontIndex), m_bVertical(vertical), m_pCallback(callback) {
  ForceThickness();
}

ZARScrollBarCtrl::ZARScrollBarCtrl(bool vertical, ZARDialog* dialog, FILE* file)
    : ZARBaseScrollCtrl(dialog, file), m_bVertical(vertical) {
  ForceThickness();
}

// The left and top edges stay where they are; only the far edge across the bar moves.
void ZARScrollBarCtrl::ForceThickness() {
  if (m_bVertical)
    m_rect.right = m_rect.left + kThickness;
  else
    m_rect.bottom = m_rect.top + kThickness;
}

// A vertical bar from 100 to 300 gives a trough from 116 to 284, over the full thickness.
void ZARScrollBarCtrl::GetBarRect(ZARRect* rect) const {
  if (!rect) return;
  *rect = Compose(m_bVertical, AlongLo(m_bVertical, m_rect) + kArrowLength,
                  AlongHi(m_bVertical, m_rect) - kArrowLength, AcrossLo(m_bVertical, m_rect),
                  AcrossHi(m_bVertical, m_rect));
}

int ZARScrollBarCtrl::GetGrabLength() const {
  ZARRect bar;
  GetBarRect(&bar);
  const double length = static_cast<double>(AlongHi(m_bVertical, bar)) - AlongLo(m_bVertical, bar);
  // The page is measured against the range plus one page. Page 25 in a range of 0 to 100, on a
  // trough of 200 pixels, gives 25 / 125 * 200 = 40.
  const double whole = static_cast<double>(m_fPageStep) + m_fMax - m_fMin;
  int grab = kMinGrabLength;
  if (whole > 0.0 && std::isfinite(whole) && std::isfinite(m_fPageStep))
    grab = Pixels(m_fPageStep / whole * length);
  return grab < kMinGrabLength ? kMinGrabLength : grab;
}

void ZARScrollBarCtrl::GetGrabRect(ZARRect* rect) const {
  if (!rect) return;
  ZARRect bar;
  GetBarRect(&bar);
  const int b0 = AlongLo(m_bVertical, bar), b1 = AlongHi(m_bVertical, bar);
  const int length = GetGrabLength();
  double fraction = 0.0;
  if (!Fraction(m_fPosition, &fraction)) fraction = 0.0;
  // Finds the thumb's end first, then its start. With a trough from 16 to 216, a thumb of 40 and a
  // fraction of 0.5 the end is 16 + (0.5 * 160 + 40) = 136 and the start 96.
  int g1 = b0 + Pixels(fraction * (static_cast<double>(b1) - length - b0) + length);
  int g0 = g1 - length;
  // A position outside the range would carry the thumb over an arrow, so it is slid back at its
  // full length, here and at the other end.
  if (g0 < b0) {
    g0 = b0;
    g1 = b0 + length;
  }
  if (g1 > b1) {
    g0 -= g1 - b1;
    g1 = b1;
  }
  // A bar shorter than its thumb: the thumb fills the bar from its start.
  if (g0 < b0) g0 = b0;
  *rect = Compose(m_bVertical, g0, g1, AcrossLo(m_bVertical, bar) + 4,
                  AcrossHi(m_bVertical, bar) - 3);
}

void ZARScrollBarCtrl::SetRange(float minimum, float maximum) {
  ZARBaseScrollCtrl::SetRange(minimum, maximum + m_fLineStep);
}

void ZARScrollBarCtrl::SetLineMagnitude(float step) {
  // Keeps the requested maximum: after SetRange(0, 100) with a line step of 5 the stored maximum
  // is 105, and a new step of 8 makes it 108. The old step is needed for this, so it is replaced
  // afterwards.
  m_fMax += step - m_fLineStep;
  m_fLineStep = step;
}

bool ZARScrollBarCtrl::SetPosition(float value, bool) {
  MarkForRedraw();
  // The callback runs before UpdatePosition, so it should use its argument; GetPosition does not
  // have the new value yet.
  if (m_pCallback) m_pCallback(m_nID, value);
  return UpdatePosition(value, true);
}

// m_nThumbGrabOffset is taken off so that the pointer is read as the thumb's start, not as the
// pixel it was grabbed at. The result is not clamped: a point before the trough can give less than
// m_fMin, which SetPosition then corrects.
float ZARScrollBarCtrl::GetPositionFromPoint(ZARPoint point) {
  ZARRect bar;
  GetBarRect(&bar);
  const double b0 = AlongLo(m_bVertical, bar), b1 = AlongHi(m_bVertical, bar);
  const double span = static_cast<double>(m_fMax) - m_fMin;
  const double travel = (b1 - b0) - m_fLineStep - GetGrabLength();
  // A thumb that fills the trough has no room to travel, and the division below would be by zero
  // or reverse the direction.
  if (!(travel > 0.0) || !(span > 0.0) || !std::isfinite(travel) || !std::isfinite(span))
    return m_fMin;
  return static_cast<float>(m_fMin + (Along(point) - m_nThumbGrabOffset - b0) * span / travel);
}

// Shifts the allowed span by the pixel at which the thumb was grabbed. With a trough from 16 to
// 216, a thumb of 40 and a grab 10 pixels in, the pointer may go from 26 to 186, so the thumb's
// start covers 16 to 176. The + 1 is needed because a clip rectangle excludes its far edge. The
// extra 40 pixels across the bar let the pointer reach the zone where OnMouseMove restores the
// start position.
void ZARScrollBarCtrl::SetCursorClipRect() {
  ZARRect bar;
  GetBarRect(&bar);
  const int length = GetGrabLength();
  const int a0 = AlongLo(m_bVertical, bar) + m_nThumbGrabOffset;
  const int a1 = AlongHi(m_bVertical, bar) - length + m_nThumbGrabOffset + 1;
  if (m_bVertical)
    ClipCursorToClientRect(ZARRect(bar.left - 40, a0, bar.right, a1));
  else
    ClipCursorToClientRect(ZARRect(a0, bar.top, a1, bar.bottom + 40));
}

// Decides from the thumb's present place at each call. With the thumb at 96 to 136, a point at 180
// pages forward until the thumb covers it; the false result then ends the repetition. A point
// inside m_rect but outside the trough is on an arrow and moves one line.
bool ZARScrollBarCtrl::StepAt(ZARPoint point) {
  ZARRect bar, grab;
  GetBarRect(&bar);
  GetGrabRect(&grab);
  const int a = Along(point);
  if (bar.PtInRect(point)) {
    if (a < AlongLo(m_bVertical, grab))
      DecrementPage();
    else if (a >= AlongHi(m_bVertical, grab))
      IncrementPage();
    else
      return false;  // the thumb has reached the pointer
    return true;
  }
  if (!m_rect.PtInRect(point)) return false;
  if (a < AlongLo(m_bVertical, bar))
    DecrementLine();
  else
    IncrementLine();
  return true;
}

bool ZARScrollBarCtrl::OnLButtonDown(unsigned, ZARPoint point) {
  ZARRect grab;
  GetGrabRect(&grab);
  // GetGrabRect leaves the thumb 7 of the 14 pixels across; adding back its margins of 4 and 3
  // lets a press beside the thumb start a drag. StepAt would find such a point level with the
  // thumb and do nothing.
  const ZARRect thick = m_bVertical ? ZARRect(grab.left - 4, grab.top, grab.right + 3, grab.bottom)
                                    : ZARRect(grab.left, grab.top - 4, grab.right, grab.bottom + 3);
  if (thick.PtInRect(point)) {
    // Has to be set before SetCursorClipRect, which reads it.
    m_nThumbGrabOffset = Along(point) - AlongLo(m_bVertical, grab);
    m_bDragging = true;
    MarkForRedraw();
    SetFocus();
    SetCursorClipRect();
    m_fDragStartPosition = GetPosition();
    return false;
  }
  // The first wait is longer than the 40 used in OnTimer, so a short click makes a single step.
  if (StepAt(point)) SetTimer(500);
  return false;
}

bool ZARScrollBarCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  KillTimer();
  return ZARBaseScrollCtrl::OnLButtonUp(flags, point);
}

// Replaces the base class's jump to the point: the second click of a pair is one more press, so
// fast clicks on an arrow step once each.
bool ZARScrollBarCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  return OnLButtonDown(flags, point);
}

void ZARScrollBarCtrl::OnTimer() {
  // The timer is started again only if StepAt found something to do, so the repetition stops once
  // the pointer leaves the control or the thumb reaches it. The pointer is read anew in screen
  // coordinates and converted, since m_rect is in the dialog's.
  KillTimer();
  ZARPoint point;
  if (!ZARGetCursorPos(&point)) return;
  if (m_pParentDialog) m_pParentDialog->ScreenToClient(&point);
  if (StepAt(point)) SetTimer(40);
}

void ZARScrollBarCtrl::AbandonDrag() {
  // Done even without a drag, because a held arrow or trough runs on the timer alone, and hiding
  // or disabling the control stops it through here.
  KillTimer();
  ZARBaseScrollCtrl::AbandonDrag();
}

bool ZARScrollBarCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  ZARRect bar;
  GetBarRect(&bar);
  const bool first = m_bHovering && Along(point) < AlongLo(m_bVertical, bar);
  const bool second = m_bHovering && Along(point) > AlongHi(m_bVertical, bar);
  if (first != m_bFirstArrowHot || second != m_bSecondArrowHot) {
    m_bFirstArrowHot = first;
    m_bSecondArrowHot = second;
    MarkForRedraw();
  }
  // The base class restores the start position by distance below the control, which suits the
  // horizontal bar; a vertical drag is measured sideways instead.
  if (!m_bVertical || !m_bDragging) return ZARBaseScrollCtrl::OnMouseMove(flags, point);
  // The vertical bar's drag zone reaches 20 pixels to its left.
  if (point.x > m_rect.left - 20)
    SetPosition(GetPositionFromPoint(point), true);
  else
    SetPosition(m_fDragStartPosition, true);
  Notify(NotifyChanging, nullptr);
  return false;
}

void ZARScrollBarCtrl::PaintControl(ZARTrueColorDC* dc) {
  m_nRedraw = RedrawNone;
  if (!dc) return;
  ZARRect r = m_rect;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &r);
  const BarPictures& p = m_bVertical ? kVertical : kHorizontal;
  const ZARPoint first = PictureSize(p.firstArrow), second = PictureSize(p.secondArrow);
  const ZARPoint secondGlyph = PictureSize(p.secondGlyph);
  const bool hover = m_bHovering;

  // The hot flags change on mouse moves, not when the hover ends, so they may outlast it; hence
  // both are required.
  Put(dc, m_bFirstArrowHot && hover ? p.firstArrowHot : p.firstArrow, 0, r.left, r.top);
  if (m_bVertical) {
    Put(dc, p.firstGlyph, 0, r.left + 4, r.top + 1);
    ZARPicture trough(static_cast<unsigned>(p.trough), 0);
    const ZARRect area(r.left, r.top + first.y, r.right, r.bottom - second.y);
    dc->ExtrudePictureVertically(&trough, &area, ZARTrueColorDC::CopyNormal);
    Put(dc, m_bSecondArrowHot && hover ? p.secondArrowHot : p.secondArrow, 0, r.left,
        r.bottom - second.y);
    Put(dc, p.secondGlyph, 0, r.left + 4, r.bottom - 1 - secondGlyph.y);
  } else {
    Put(dc, p.firstGlyph, 0, r.left + 1, r.top + 4);
    ZARPicture trough(static_cast<unsigned>(p.trough), 0);
    const ZARRect area(r.left + first.x, r.top, r.right - second.x, r.bottom);
    dc->ExtrudePictureHorizontally(&trough, &area, ZARTrueColorDC::CopyNormal);
    Put(dc, m_bSecondArrowHot && hover ? p.secondArrowHot : p.secondArrow, 0, r.right - second.x,
        r.top);
    Put(dc, p.secondGlyph, 0, r.right - 1 - secondGlyph.x, r.top + 4);
  }

  int part = 0;
  // Part 0 is the idle look, 1 the hover and 2 a drag. Without a drag, a hot arrow keeps the thumb
  // at part 0, so arrow and thumb do not light up together.
  if (IsEnabled()) part = m_bDragging ? 2 : (hover && !m_bFirstArrowHot && !m_bSecondArrowHot ? 1 : 0);
  const auto type = IsEnabled() ? ZARTrueColorDC::CopyNormal : ZARTrueColorDC::CopyDisabled;
  ZARRect g;
  GetGrabRect(&g);
  const ZARPoint start = PictureSize(p.thumbStart), end = PictureSize(p.thumbEnd);
  ZARPicture startPicture(static_cast<unsigned>(p.thumbStart), static_cast<unsigned>(part));
  dc->CopyPicture(&startPicture, &g, type);
  ZARPicture middle(static_cast<unsigned>(p.thumbMiddle), static_cast<unsigned>(part));
  // The two ends keep their own size and the middle is extruded between them, which lets one set
  // of pictures serve different thumb lengths.
  if (m_bVertical) {
    Put(dc, p.thumbEnd, part, g.left, g.bottom - end.y, type);
    const ZARRect area(g.left, g.top + start.y, g.right, g.bottom - end.y);
    dc->ExtrudePictureVertically(&middle, &area, type);
  } else {
    Put(dc, p.thumbEnd, part, g.right - end.x, g.top, type);
    const ZARRect area(g.left + start.x, g.top, g.right - end.x, g.bottom);
    dc->ExtrudePictureHorizontally(&middle, &area, type);
  }
  if (m_pParentDialog) m_pParentDialog->InvalidateRect(&r);
}

// --- the two bars -----------------------------------------------------------------------------

ZARHScrollBarCtrl::ZARHScrollBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     PositionCallback callback, int fontIndex)
    : ZARScrollBarCtrl(false, dialog, id, rect, callback, fontIndex) {}

ZARControl* ZARHScrollBarCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARHScrollBarCtrl(dialog, file));
}

ZARVScrollBarCtrl::ZARVScrollBarCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     PositionCallback callback, int fontIndex)
    : ZARScrollBarCtrl(true, dialog, id, rect, callback, fontIndex) {}

ZARControl* ZARVScrollBarCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARVScrollBarCtrl(dialog, file));
}

bool ZARVScrollBarCtrl::OnHelperKeyDown(unsigned key, unsigned, unsigned) {
  // These are the Windows virtual key codes VK_PRIOR to VK_DOWN. A call makes one step whatever
  // the repeat count, and only keys not listed return true.
  switch (key) {
    case 0x21: DecrementPage(); return false;
    case 0x22: IncrementPage(); return false;
    case 0x23: StepToEnd(true); return false;
    case 0x24: StepToEnd(false); return false;
    case 0x25:
    case 0x26: DecrementLine(); return false;
    case 0x27:
    case 0x28: IncrementLine(); return false;
    default: return true;
  }
}
