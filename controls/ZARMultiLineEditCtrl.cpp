/*
 * Provides a text field that wraps over several lines and carries its own vertical scroll bar.
 * Lines() splits the text into a cached table of line starts, through which the key, pointer and
 * paint code convert between character positions and 1-based line numbers. Field and bar move
 * together: the bar's SetPosition sets the field's top line, and the caret keys scroll by stepping
 * the bar. CalcRcToWrite settles the text area and the bar's visibility, and painting runs it
 * first. Pointer events go to the bar or to the base field as BarTakes decides.
 */
#include "controls/ZARMultiLineEditCtrl.h"

#include <algorithm>
#include <cmath>

#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "foundation/CLR.h"
#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

constexpr unsigned kShift = 0x10, kControl = 0x11, kEnter = 0x0D, kPageUp = 0x21,
                   kPageDown = 0x22, kEnd = 0x23, kHome = 0x24, kUp = 0x26, kDown = 0x28;
constexpr int kCursorArrow = 1;

const CLR kFieldFocused(250, 250, 255);
const CLR kFieldPlain(242, 243, 250);
const CLR kTextDark(45, 47, 62);
const CLR kTextLight(90, 95, 125);
const CLR kSelection(110, 110, 150);
const CLR kCaret(0, 0, 0);
constexpr float kDisabledOpacity = 0.4f;

// The bar's width and its place inside the field's right edge.
constexpr int kBarRoom = 14;

}  // namespace

ZAR_CONTROL_FAMILY(MultiLineEdit) {
  factory.Register(ZARMultiLineEditCtrl::kTypeCode, &ZARMultiLineEditCtrl::CreateFromResource);
}

// --- the nested bar ---------------------------------------------------------------------------

ZARMultiLineEditCtrl::TListBoxVScroll::TListBoxVScroll(ZARMultiLineEditCtrl* field,
                                                      const ZARRect& rect)
    : ZARVScrollBarCtrl(field->GetParentDialog(), field->GetControlID(), rect, nullptr, 0),
      m_pField(field) {
  Show(false);
  m_bPointerInside = false;
  SetLineMagnitude(1.0f);
  // This already calls back into the field, whose m_pVScroll is still empty while CreateScrollBar
  // is making the bar.
  SetPosition(0.0f, true);
}

ZARMultiLineEditCtrl::TListBoxVScroll::~TListBoxVScroll() = default;

bool ZARMultiLineEditCtrl::TListBoxVScroll::SetPosition(float value, bool clamp) {
  const double rounded = std::floor(static_cast<double>(value) + 0.5);
  const int line = std::isfinite(rounded) && std::fabs(rounded) < 1e9 ? static_cast<int>(rounded) : 0;
  // The field answers -1 when it refuses the line; the bar then keeps its position, so the two do
  // not drift apart.
  if (m_pField && m_pField->SetTopLineIndex(line) == -1) return true;
  return ZARVScrollBarCtrl::SetPosition(value, clamp);
}

bool ZARMultiLineEditCtrl::TListBoxVScroll::OnMouseMove(unsigned, ZARPoint point) {
  if (m_bDragging) {
    // A drag that strays more than 20 pixels to the left of the bar puts the text back where the
    // drag began; coming nearer again resumes following the pointer.
    if (point.x < m_rect.left - 20)
      SetPosition(m_fDragStartPosition, true);
    else
      SetPosition(GetPositionFromPoint(point), true);
    return false;
  }
  const bool inside = m_rect.PtInRect(point) != FALSE;
  if (m_bPointerInside && !inside) {
    m_bPointerInside = m_bHovering = false;
    MarkForRedraw();
  } else if (!m_bPointerInside && inside) {
    m_bPointerInside = m_bHovering = true;
    MarkForRedraw();
  }
  return false;
}

// The bar is built with the field's control number, so its notifications would look like the
// field's own; both kinds are swallowed here.
void ZARMultiLineEditCtrl::TListBoxVScroll::Notify(int, void*) {}
void ZARMultiLineEditCtrl::TListBoxVScroll::PostDelayedNotification(int, void*) {}

// --- the field --------------------------------------------------------------------------------

ZARMultiLineEditCtrl::ZARMultiLineEditCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                           int fontIndex, int textAlign)
    : ZAREditCtrl(dialog, id, rect, fontIndex, textAlign) {
  m_nFlags |= StyleMultiLine;
  // The bar must exist before CalcRcToWrite(0), which skips the whole decision about showing it
  // when there is none.
  CreateScrollBar();
  CalcRcToWrite(0);
}

ZARMultiLineEditCtrl::ZARMultiLineEditCtrl(ZARDialog* dialog, FILE* file, int textAlign)
    : ZAREditCtrl(dialog, file, textAlign) {
  CreateScrollBar();
  CalcRcToWrite(0);
}

ZARMultiLineEditCtrl::ZARMultiLineEditCtrl(const ZARMultiLineEditCtrl& other)
    : ZAREditCtrl(other),
      m_pVScroll(std::make_unique<TListBoxVScroll>(*other.m_pVScroll)),
      m_rcText(other.m_rcText),
      m_nTopLineIndex(other.m_nTopLineIndex),
      m_bBarRepeating(other.m_bBarRepeating),
      m_nBarLines(other.m_nBarLines),
      m_nBarPage(other.m_nBarPage) {
  // The copied bar has to scroll this field and not the one it was copied from. The wrap table is
  // not copied and is made on first use.
  m_pVScroll->SetField(this);
}

ZARMultiLineEditCtrl& ZARMultiLineEditCtrl::operator=(const ZARMultiLineEditCtrl& other) {
  if (this == &other) return *this;
  ZAREditCtrl::operator=(other);
  m_pVScroll = std::make_unique<TListBoxVScroll>(*other.m_pVScroll);
  m_pVScroll->SetField(this);
  m_rcText = other.m_rcText;
  m_nTopLineIndex = other.m_nTopLineIndex;
  m_bBarRepeating = other.m_bBarRepeating;
  m_nBarLines = other.m_nBarLines;
  m_nBarPage = other.m_nBarPage;
  m_pWrappedBuffer = nullptr;  // made again on first use
  return *this;
}

ZARControl* ZARMultiLineEditCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARMultiLineEditCtrl(dialog, file, GetDefaultTextAlign()));
}

ZARMultiLineEditCtrl::~ZARMultiLineEditCtrl() = default;

int ZARMultiLineEditCtrl::VirtualGetDefaultTextAlign() const { return GetDefaultTextAlign(); }

void ZARMultiLineEditCtrl::CreateScrollBar() {
  ZARRect rect;
  GetVScrollRect(&rect);
  m_pVScroll = std::make_unique<TListBoxVScroll>(this, rect);
}

void ZARMultiLineEditCtrl::DestroyControl() {
  if (m_pVScroll) m_pVScroll->DestroyControl();
  ZAREditCtrl::DestroyControl();
}

void ZARMultiLineEditCtrl::SetControlPos(int x, int y, int width, int height, int flags) {
  ZAREditCtrl::SetControlPos(x, y, width, height, flags);
  if (!m_pVScroll) return;
  ZARRect bar;
  GetVScrollRect(&bar);
  m_pVScroll->SetControlPos(bar.left, bar.top, bar.Width(), bar.Height(), flags & PosNoErase);
  // Only the text rectangle is renewed here; whether the new size needs a bar is decided by the
  // next call with 0, at the latest when painting.
  CalcRcToWrite(1);
}

unsigned char ZARMultiLineEditCtrl::ShouldRedraw() const {
  const unsigned char own = ZAREditCtrl::ShouldRedraw();
  // The field's own state wins. The bar's state counts only when the field has none, and a bar
  // that merely wants erasing does not cause a repaint.
  if (own != RedrawNone) return own;
  const unsigned char bar = m_pVScroll ? m_pVScroll->ShouldRedraw() : 0;
  return bar != RedrawNone && bar != RedrawErase ? bar : static_cast<unsigned char>(RedrawNone);
}

void ZARMultiLineEditCtrl::MarkForRedraw() {
  ZAREditCtrl::MarkForRedraw();
  // The bar lies inside the field's rectangle, and DoPaintControl paints it only when it is
  // marked, so the two are marked together.
  if (m_pVScroll) m_pVScroll->MarkForRedraw();
}

// --- geometry and the wrap --------------------------------------------------------------------

void ZARMultiLineEditCtrl::GetVScrollRect(ZARRect* rect) const {
  if (!rect) return;
  *rect = ZARRect(m_rect.right - 15, m_rect.top + 2, m_rect.right - 1, m_rect.bottom - 1);
}

// One pixel row separates the lines. It also keeps the height at 1 without a font, so the
// divisions by it stay valid.
int ZARMultiLineEditCtrl::LineHeight() const { return (m_pFont ? m_pFont->GetFontHeight() : 0) + 1; }

int ZARMultiLineEditCtrl::GetNbDisplayedLines() const {
  // Counts whole lines only: a text area 100 high with a 15 pixel font gives 100 / 16 = 6.
  return (m_rcText.bottom - m_rcText.top) / LineHeight();
}

void ZARMultiLineEditCtrl::CalcRcToWrite(int flag) {
  // Only flag 0 may show or hide the bar. GetNbLines below calls this method again with 1, which
  // skips this block and so ends the recursion.
  if (flag == 0 && m_pVScroll) {
    // The lines are counted at the width that goes with the bar's present visibility. When the bar
    // appears below, the text area narrows and the next call with 0 counts again.
    const int lines = GetNbLines(-1);
    const int shown = GetNbDisplayedLines();
    if (shown < lines) {
      if (!m_pVScroll->IsVisible()) m_pVScroll->Show(true);
      if (shown != m_nBarPage || lines != m_nBarLines) {
        m_pVScroll->SetPageMagnitude(static_cast<float>(shown));
        m_pVScroll->SetRange(0.0f, static_cast<float>(lines));
        m_nBarPage = shown;
        m_nBarLines = lines;
      }
    } else if (m_pVScroll->IsVisible()) {
      m_pVScroll->Show(false);
      m_nTopLineIndex = 0;
      // No real page or line count is -1, so the bar's page and range are set again when it next
      // appears.
      m_nBarPage = m_nBarLines = -1;
    }
  }
  // For a field from 0 to 200 the text runs from 3 to 197, or to 183 beside a visible bar, which
  // itself occupies 185 to 199.
  m_rcText = ZARRect(m_rect.left + 3, m_rect.top + 3, m_rect.right - 3, m_rect.bottom - 2);
  if (m_pVScroll && m_pVScroll->IsVisible()) m_rcText.right -= kBarRoom;
}

const std::vector<ZARMultiLineEditCtrl::TLine>& ZARMultiLineEditCtrl::Lines() {
  const int width = m_rcText.right - m_rcText.left;
  const unsigned short* buffer = m_strText;
  // The table holds for one text buffer, one width and one font. Another width or font can move
  // every break, so old lines are reused only when both are unchanged.
  const bool sameLayout = width == m_nWrappedWidth && m_pFont == m_pWrappedFont;
  if (buffer == m_pWrappedBuffer && sameLayout) return m_lines;
  const int length = GetTextLength();
  // A line's wrap reads its own characters and at most those of the line after it, and from a
  // line's start on it depends on nothing before it. So after an edit the lines well before the
  // first changed character stay, and once a new line starts where an old one did inside the
  // unchanged end of the text, the old lines from there on stay too, moved by the change in
  // length.
  std::vector<TLine> old;
  int keep = 0, resyncFrom = length + 1, delta = 0;
  const unsigned short* before = m_strWrapped;
  const int oldLength = m_strWrapped.GetLength();
  if (sameLayout && m_pWrappedBuffer && !m_lines.empty()) {
    const int shorter = std::min(length, oldLength);
    const int prefix = static_cast<int>(std::mismatch(buffer, buffer + shorter, before).first - buffer);
    int suffix = 0;
    // The suffix may not reach into the prefix. Going from "aaa" to "aaaa" the prefix is 3 and the
    // suffix therefore 0, though the last letters are equal.
    while (suffix < shorter - prefix && buffer[length - 1 - suffix] == before[oldLength - 1 - suffix])
      ++suffix;
    const auto containing = std::upper_bound(m_lines.begin(), m_lines.end(), prefix,
                                             [](int p, const TLine& line) { return p < line.start; });
    keep = std::max(0, static_cast<int>(containing - m_lines.begin()) - 2);
    resyncFrom = length - suffix;
    delta = length - oldLength;
    old.swap(m_lines);
    m_lines.assign(old.begin(), old.begin() + keep);
  } else {
    m_lines.clear();
  }
  int a = keep > 0 ? m_lines.back().start : 0;
  if (keep > 0) m_lines.pop_back();
  for (;;) {
    // Here a is a position in the new text and a - delta the same place in the old one. After
    // inserting two characters, a new line starting at 50 matches an old line starting at 48, and
    // all lines from there on are taken over, moved by 2.
    if (a >= resyncFrom && !old.empty()) {
      const auto same = std::lower_bound(old.begin(), old.end(), a - delta,
                                         [](const TLine& line, int p) { return line.start < p; });
      // Line 1 never skips a leading space: it resyncs only with line 1.
      if (same != old.end() && same->start == a - delta && (a == 0) == (same->start == 0)) {
        for (auto it = same; it != old.end(); ++it) m_lines.push_back(TLine{it->start + delta, it->text + delta});
        break;
      }
    }
    int start = a;
    // A single space that would begin the line belongs to the break before it.
    if (a != 0 && a < length && buffer[a] == u' ') {
      start = a + 1;
      // A space that is the very last character opens no line of its own; it stays at the end of
      // the line before.
      if (start >= length) break;
    }
    // The first number includes a skipped space, so that the lines cover the text without gaps;
    // the second is where drawing begins.
    m_lines.push_back(TLine{a, start});
    int n = m_pFont ? m_pFont->GetMaxWordOffset(width, buffer + start) : 0;
    // The space at a break is taken into the line it ends, unless it is the last character of the
    // text.
    if (n > 0 && start + n < length - 1 && buffer[start + n] == u' ') ++n;
    // An offset of 0, as without a font, would repeat the same line forever; one that passes the
    // end of the text means the last line has been added.
    if (n <= 0 || start + n > length) break;
    a = start + n;
  }
  // The callers clamp line numbers to at least 1 and index with k - 1, so the table must hold at
  // least one line.
  if (m_lines.empty()) m_lines.push_back(TLine{0, 0});
  m_strWrapped = m_strText;  // holds the buffer, so a change to the text moves the field's
  m_pWrappedBuffer = buffer;
  m_nWrappedWidth = width;
  m_pWrappedFont = m_pFont;
  return m_lines;
}

int ZARMultiLineEditCtrl::GetNbLines(int position) {
  // Renews the text rectangle first, because Lines() takes its wrap width from it.
  CalcRcToWrite(1);
  const std::vector<TLine>& lines = Lines();
  if (position == -1) return static_cast<int>(lines.size());
  const auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                      [](int p, const TLine& line) { return p < line.start; });
  return std::max(1, static_cast<int>(after - lines.begin()));
}

int ZARMultiLineEditCtrl::GetFirstPositionInLine(int line) {
  const std::vector<TLine>& lines = Lines();
  const int count = static_cast<int>(lines.size());
  const int k = std::min(std::max(line, 1), count);
  return std::min(lines[k - 1].start, GetTextLength());
}

int ZARMultiLineEditCtrl::LineEnd(int line) {
  const std::vector<TLine>& lines = Lines();
  // The 1-based number used as an index reaches the following line, whose start is this line's
  // exclusive end.
  return line < static_cast<int>(lines.size()) ? lines[line].start : GetTextLength();
}

// --- keys -------------------------------------------------------------------------------------

void ZARMultiLineEditCtrl::MoveCaretTo(int p) {
  // The key handlers set m_nAnchor before calling this when Shift begins a selection; with Shift
  // down the selection then runs from the anchor to the clamped caret.
  m_nCaret = p;
  ClampCaret();
  if (m_bShiftDown)
    SelectToCaret();
  else
    Collapse();
  MarkForRedraw();
}

void ZARMultiLineEditCtrl::ScrollCaretIntoView() {
  if (!m_pVScroll) return;
  const int line = GetNbLines(m_nCaret);
  const int shown = GetNbDisplayedLines();
  // One line a step, as the bar's position settles each time; bounded by the line count.
  for (int guard = GetNbLines(-1) + 2; line < m_nTopLineIndex + 1 && guard > 0; --guard)
    m_pVScroll->SetPosition(static_cast<float>(m_nTopLineIndex - 1), true);
  for (int guard = GetNbLines(-1) + 2; m_nTopLineIndex + shown < line && guard > 0; --guard)
    m_pVScroll->SetPosition(static_cast<float>(m_nTopLineIndex + 1), true);
}

bool ZARMultiLineEditCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  RestartBlink();
  ClampCaret();
  if (key == kShift) m_bShiftDown = true;
  if (key == kControl) m_bCtrlDown = true;
  const bool shift = m_bShiftDown, control = m_bCtrlDown;
  const int c = m_nCaret;
  const int length = GetTextLength();
  bool result = false;
  switch (key) {
    case kEnter:
      // Without the multi-line style a line feed needs Shift. A refused Enter returns at once,
      // without touching the text or scrolling.
      if (!(shift || (m_nFlags & StyleMultiLine)) || IsReadOnly()) return true;
      // Called while the text and selection are still untouched; deleting and inserting come after
      // it.
      Sauvegarde(false);
      DeleteSelection();
      {
        const unsigned short lineFeed = u'\n';
        InsertAtCaret(&lineFeed, 1);
      }
      // The anchor follows the caret past the line feed, so that a later Shift move does not
      // select from the old place.
      m_nAnchor = m_nCaret;
      OnTextModified();
      MarkForRedraw();
      break;
    case kPageUp:
    case kPageDown: {
      if (control) return false;
      const int L = GetNbLines(c), N = GetNbLines(-1), D = GetNbDisplayedLines();
      // The column is counted in characters, not pixels, and is carried over to the target line.
      const int col = c - GetFirstPositionInLine(L);
      const int target = key == kPageUp ? std::max(L - D, 1) : std::min(L + D, N);
      int p = GetFirstPositionInLine(target) + col;
      // The start of the next line already counts as that line, so a column longer than the target
      // line stops one position before it. The last line has no successor and is limited by the
      // text length below.
      if (target < N) p = std::min(p, GetFirstPositionInLine(target + 1) - 1);
      p = std::min(p, length);
      // The anchor is set only when nothing is selected yet; a further Shift move extends the
      // selection from its original anchor.
      if (shift && m_nSelLength <= 0) m_nAnchor = c;
      MoveCaretTo(p);
      break;
    }
    case kEnd: {
      if (shift && m_nSelLength <= 0) m_nAnchor = c;
      const int L = GetNbLines(c);
      // End stops one position before the next line's start, since that start would put the caret
      // on the next line. On the last line, or with Ctrl, it goes to the end of the text.
      MoveCaretTo(control || L >= GetNbLines(-1) ? length : GetFirstPositionInLine(L + 1) - 1);
      break;
    }
    case kHome:
      if (shift && m_nSelLength <= 0) m_nAnchor = c;
      MoveCaretTo(control ? 0 : GetFirstPositionInLine(GetNbLines(c)));
      break;
    case kUp: {
      if (control) return false;
      const int L = GetNbLines(c);
      if (L <= 1) {
        MarkForRedraw();
        break;
      }
      const int here = GetFirstPositionInLine(L);
      MoveCaretTo(std::min(GetFirstPositionInLine(L - 1) + (c - here), here - 1));
      break;
    }
    case kDown: {
      if (control) return false;
      const int L = GetNbLines(c), N = GetNbLines(-1);
      if (L >= N) {
        MarkForRedraw();  // the last line: nowhere to go
        break;
      }
      // Adding the distance between the two starts keeps the column: from 5 in a line starting at
      // 0 to 17 in one starting at 12. The limits below stop it at the end of a shorter line.
      int p = c + (GetFirstPositionInLine(L + 1) - GetFirstPositionInLine(L));
      p = std::min(p, length);
      if (L + 1 < N) p = std::min(p, GetFirstPositionInLine(L + 2) - 1);
      MoveCaretTo(p);
      break;
    }
    default:
      result = ZAREditCtrl::OnKeyDown(key, repeatCount, flags);
      break;
  }
  // Reached by each key that left the switch with break, including those the base field handled,
  // so typing and sideways moves keep the caret in view too.
  ScrollCaretIntoView();
  return result;
}

bool ZARMultiLineEditCtrl::OnChar(unsigned character, unsigned repeatCount, unsigned flags) {
  // Enter has already put its line feed in through OnKeyDown, so its carriage return must not
  // arrive as a second character.
  if (character == '\r' || character == '\t' || character == 27) return false;
  return ZAREditCtrl::OnChar(character, repeatCount, flags);
}

// --- the caret's blink and the bar's repetition -----------------------------------------------

void ZARMultiLineEditCtrl::OnTimer() {
  // The bar's repetition and the caret's blink share one timer; while the bar repeats, the ticks
  // go to it and the base field gets none.
  if (m_bBarRepeating && m_pVScroll) {
    m_pVScroll->OnTimer();
    MarkForRedraw();
    return;
  }
  ZAREditCtrl::OnTimer();
}

void ZARMultiLineEditCtrl::AfterBarRelease() {
  m_bBarRepeating = false;
  // The bar's release stopped the timer the caret blinks on.
  if (HasFocus()) RestartBlink();
}

void ZARMultiLineEditCtrl::LoseFocus(bool moveOn) {
  // Ends the repetition with the focus, so that later ticks are no longer passed to the bar.
  m_bBarRepeating = false;
  ZAREditCtrl::LoseFocus(moveOn);
}

// --- the pointer ------------------------------------------------------------------------------

bool ZARMultiLineEditCtrl::BarTakes(ZARPoint point) const {
  if (!m_pVScroll || !m_pVScroll->IsVisible()) return false;
  ZARRect rect;
  GetVScrollRect(&rect);
  // A bar that still believes the pointer is inside keeps receiving events, so that the move
  // leaving it can clear that flag.
  return m_pVScroll->IsPointerInside() || rect.PtInRect(point);
}

bool ZARMultiLineEditCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  if (!BarTakes(point)) return ZAREditCtrl::OnLButtonDown(flags, point);
  const bool result = m_pVScroll->OnLButtonDown(flags, point);
  // A press beside the thumb steps and repeats on the shared timer.
  m_bBarRepeating = !m_pVScroll->IsDragging();
  MarkForRedraw();
  return result;
}

bool ZARMultiLineEditCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  // A release belongs to the bar when the press did, even if the pointer has since left it;
  // otherwise the drag or repetition would not end.
  if (!BarTakes(point) && !m_pVScroll->IsDragging() && !m_bBarRepeating)
    return ZAREditCtrl::OnLButtonUp(flags, point);
  const bool result = m_pVScroll->OnLButtonUp(flags, point);
  AfterBarRelease();
  MarkForRedraw();
  return result;
}

bool ZARMultiLineEditCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  if (!BarTakes(point)) return ZAREditCtrl::OnLButtonDblClk(flags, point);
  const bool result = m_pVScroll->OnLButtonDblClk(flags, point);
  m_bBarRepeating = !m_pVScroll->IsDragging();
  MarkForRedraw();
  return result;
}

bool ZARMultiLineEditCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (BarTakes(point) || m_pVScroll->IsDragging()) {
    // The field's hover holds the dialog's capture, so the move that leaves the bar and the
    // field still arrives here and clears the bar's pointer-inside look.
    if (!m_pVScroll->IsDragging()) TrackMouseHover(this, flags, point);
    ZARSetCursor(kCursorArrow);
    const bool result = m_pVScroll->OnMouseMove(flags, point);
    MarkForRedraw();
    return result;
  }
  ZARSetCursor(m_nCursor);
  return ZAREditCtrl::OnMouseMove(flags, point);
}

bool ZARMultiLineEditCtrl::OnMouseWheel(unsigned flags, short delta, ZARPoint point) {
  if (!m_pVScroll || !m_pVScroll->IsVisible()) return ZAREditCtrl::OnMouseWheel(flags, delta, point);
  const bool result = m_pVScroll->OnMouseWheel(flags, delta, point);
  MarkForRedraw();
  return result;
}

bool ZARMultiLineEditCtrl::FindFirstMatchingLetter(ZARPoint point) {
  const std::vector<TLine>& lines = Lines();
  const int count = static_cast<int>(lines.size());
  const int length = GetTextLength();
  int k = (point.y - m_rcText.top) / LineHeight() + m_nTopLineIndex + 1;
  k = std::min(std::max(k, 1), count);
  const int s = GetFirstPositionInLine(k);
  // The last line's end is set one past the text, so that walking to the end of the text is told
  // apart from reaching a following line.
  const int e = k >= count ? length + 1 : GetFirstPositionInLine(k + 1);
  const int x = point.x - m_rcText.left - m_nTextOffset;
  int i = s;
  if (s < length) {
    int sum = 0;
    for (; i < e && i < length; ++i) {
      // A click to the right of a line closed by a line feed puts the caret before the line feed,
      // which keeps it on that line.
      if (m_strText[i] == u'\n') break;
      sum += m_pFont ? m_pFont->GetCharWidthA(m_strText[i]) : 0;
      // The caret goes before the first character whose right edge lies beyond x: with widths of 8
      // and x 12, the sums 8 and 16 choose the second character.
      if (sum > x) break;
    }
    if (i < e && i < length) {
      m_nCaret = i;
      return true;
    }
  }
  // Past the end of a wrapped line the caret stays one position before the next line's start; only
  // the last line leads to the end of the text.
  if (i >= e)
    m_nCaret = e - 1;
  else
    PutCursorAtEnd();
  ClampCaret();
  return false;
}

// --- painting ---------------------------------------------------------------------------------

ZARPoint ZARMultiLineEditCtrl::GetCursorPosition(ZARRect area) {
  ClampCaret();
  const int line = GetNbLines(m_nCaret);
  const int s = GetFirstPositionInLine(line);
  int x = area.left + TextWidth(s, m_nCaret);
  // Keeps the caret within the margins when the text before it is wider than the area. The
  // vertical position is not limited, so the painter checks it.
  x = std::max(area.left, std::min(x, area.right));
  const int y = area.top + (line - m_nTopLineIndex - 1) * LineHeight();
  return ZARPoint(x, y);
}

void ZARMultiLineEditCtrl::DoPaintControl(ZARTrueColorDC* dc, const ZARRect* rect) {
  CalcRcToWrite(0);
  const bool focused = HasFocus();
  const bool enabled = IsEnabled();
  const bool readOnly = IsReadOnly();
  // Only stored here; OnMouseMove sets it when the pointer is over the text.
  m_nCursor = !readOnly && enabled ? 2 : kCursorArrow;
  dc->FillRect(rect, focused ? kFieldFocused : kFieldPlain);
  const int fontHeight = m_pFont ? m_pFont->GetFontHeight() : 0;

  if (m_bCaretShown && focused && !readOnly) {
    const ZARPoint p = GetCursorPosition(m_rcText);
    // The caret is drawn only when its full height fits, so a caret scrolled out of view leaves no
    // mark outside the text area.
    if (p.y >= m_rcText.top && p.y + fontHeight <= m_rcText.bottom)
      dc->DrawVerticalLine(p, fontHeight, kCaret);
  }

  const std::vector<TLine>& lines = Lines();
  const int count = static_cast<int>(lines.size());
  const int shown = GetNbDisplayedLines();
  const int selStart = m_nSelStart, selEnd = m_nSelStart + m_nSelLength;
  const bool selection = focused && m_nSelLength > 0 && !readOnly;
  const CLR plain = focused || (m_bHovering && enabled) ? kTextDark : kTextLight;
  const float opacity = enabled ? 1.0f : kDisabledOpacity;
  ZARRect pen(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.top + fontHeight);
  // Only the lines in view are drawn: the ones above are skipped, the ones below never reached.
  const int first = std::max(m_nTopLineIndex, 0) + 1;
  const int last = std::min(count, m_nTopLineIndex + shown);
  for (int v = first; v <= last; ++v) {
    const int from = lines[v - 1].text;
    // Keeps the slice from running backwards when the skipped leading space puts the text start
    // after the line's end.
    const int to = std::max(from, LineEnd(v));
    if (!selection || selEnd <= from || selStart >= to) {
      dc->TextOutA(m_pFont, &pen, Slice(from, to), 0, plain, opacity);
    } else {
      ZARRect part = pen;
      // For a line from 10 to 30 with 15 to 22 selected, the slices are 10 to 15, 15 to 22 and 22
      // to 30. Each output's returned width moves the left edge for the next.
      const int a = std::max(from, selStart), b = std::min(to, selEnd);
      part.left += dc->TextOutA(m_pFont, &part, Slice(from, a), 0, kTextDark, 1.0f);
      part.left += dc->TextOutA(m_pFont, &part, Slice(a, b), zar::render::kTextInverted, kSelection, 1.0f);
      dc->TextOutA(m_pFont, &part, Slice(b, to), 0, kTextDark, 1.0f);
    }
    // This step must equal LineHeight, which the caret position and the click lookup use.
    pen.OffsetRect(0, fontHeight + 1);
  }
  if (m_pVScroll && m_pVScroll->ShouldRedraw() != RedrawNone) m_pVScroll->PaintControl(dc);
  if (m_pParentDialog) {
    ZARRect invalid = m_rect;
    m_pParentDialog->InvalidateRect(&invalid);
  }
}
