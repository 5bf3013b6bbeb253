#include "controls/ZAREditCtrl.h"

#include <utility>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "dragdrop/ZARTextClipboard.h"
#include "foundation/CLR.h"
#include "platform/win/codepage.h"
#include "platform/win/window.h"
#include "render/TextOutput.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

namespace {

constexpr unsigned kShift = 0x10, kControl = 0x11, kEnd = 0x23, kHome = 0x24, kLeft = 0x25,
                   kRight = 0x27, kInsert = 0x2D, kDelete = 0x2E, kBackspace = 0x08,
                   kSpace = 0x20, kNumpad0 = 0x60, kF1 = 0x70, kF12 = 0x7B;
constexpr unsigned kLeftButton = 0x1;
constexpr int kCursorArrow = 1, kCursorBeam = 2;

const CLR kFieldFocused(250, 250, 255);
const CLR kFieldPlain(242, 243, 250);
const CLR kTextDark(45, 47, 62);
const CLR kTextLight(90, 95, 125);
const CLR kSelection(110, 110, 150);
const CLR kCaret(0, 0, 0);

constexpr float kDisabledOpacity = 0.4f;

bool IsWordBreak(unsigned short c) { return c == u' ' || c == u'\n'; }

}  // namespace

ZAR_CONTROL_FAMILY(Edit) { factory.Register(ZAREditCtrl::kTypeCode, &ZAREditCtrl::CreateFromResource); }

ZAREditCtrl::ZAREditCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                         int textAlign)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0) {
  m_nTextAlign = textAlign;
  InitEditState();
}

ZAREditCtrl::ZAREditCtrl(ZARDialog* dialog, FILE* file, int textAlign)
    : ZARControl(dialog, file, textAlign) {
  m_nTextAlign = textAlign;
  InitEditState();
}

ZAREditCtrl::ZAREditCtrl(ZARControl* old) : ZARControl(old) { InitEditState(); }

void ZAREditCtrl::InitEditState() {
  m_strUndoText = m_strText;
  m_nUndoCaret = m_nCaret = m_nAnchor = m_strText.GetLength();
}

ZARControl* ZAREditCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZAREditCtrl(dialog, file, GetDefaultTextAlign()));
}

ZAREditCtrl::~ZAREditCtrl() { KillTimer(); }

void ZAREditCtrl::DestroyControl() { KillTimer(); }

void ZAREditCtrl::SetText(const unsigned short* text) {
  ZARControl::SetText(text);
  m_nFirstVisible = 0;
  m_nSelStart = 0;
  m_nCaret = m_nSelLength = HasFocus() ? m_strText.GetLength() : 0;
  m_strUndoText = m_strText;
  m_nUndoSelStart = m_nSelStart;
  m_nUndoSelLength = m_nSelLength;
  m_nUndoCaret = m_nCaret;
  m_nUndoFirstVisible = m_nFirstVisible;
  MarkForRedraw();
}

void ZAREditCtrl::GetText(unsigned short* buffer, int size) const {
  ZARControl::GetText(buffer, size);
}

int ZAREditCtrl::GetTextLength() const { return m_strText.GetLength(); }

bool ZAREditCtrl::HandlesFocus() const { return IsVisible() && IsEnabled(); }

bool ZAREditCtrl::IsCommandControl() const { return true; }

int ZAREditCtrl::VirtualGetDefaultTextAlign() const { return GetDefaultTextAlign(); }

// Selection.

bool ZAREditCtrl::SetSel(int first, int last) {
  if (first < 0 || last >= GetTextLength() || (last < first && last != -1)) return false;
  m_nSelStart = first;
  m_nSelLength = last == -1 ? 0 : last - first + 1;
  MarkForRedraw();
  return true;
}

void ZAREditCtrl::ClearSel() { SetSel(m_nCaret, -1); }

void ZAREditCtrl::SelectAll() {
  SetSel(0, GetTextLength() - 1);
  m_nCaret = GetTextLength();
  MarkForRedraw();
}

void ZAREditCtrl::PutCursorAtEnd() { m_nCaret = GetTextLength(); }

void ZAREditCtrl::SelectToCaret() {
  if (m_nCaret == m_nAnchor)
    SetSel(m_nCaret, -1);
  else if (m_nCaret > m_nAnchor)
    SetSel(m_nAnchor, m_nCaret - 1);
  else
    SetSel(m_nCaret, m_nAnchor - 1);
}

void ZAREditCtrl::Collapse() {
  SetSel(m_nCaret, -1);
  m_nAnchor = m_nCaret;
}

void ZAREditCtrl::DeleteSelection() {
  if (m_nSelLength <= 0 || IsReadOnly()) return;
  const int length = GetTextLength();
  if (m_nSelStart < 0 || m_nSelStart >= length) return;
  m_nCaret = m_nSelStart;
  if (m_nSelLength > length - m_nSelStart) m_nSelLength = length - m_nSelStart;
  m_strText.Delete(m_nSelStart, m_nSelLength);
  ClearSel();
  m_nAnchor = m_nCaret;
}

void ZAREditCtrl::InsertAtCaret(const unsigned short* units, int count) {
  if (count <= 0) return;
  if (count == 1)
    m_strText.Insert(m_nCaret, units[0]);
  else
    m_strText.Insert(m_nCaret, ZARString(units, count));
  m_nCaret += count;
}

ZARString ZAREditCtrl::Slice(int from, int to) const {
  if (to <= from) return ZARString();
  return m_strText.Mid(from, to - from);
}

// Undo.

void ZAREditCtrl::Sauvegarde(bool deleting) {
  if (m_bEditRun != deleting) return;
  m_bEditRun = !deleting;
  m_strUndoText = m_strText;
  m_nUndoSelStart = m_nSelStart;
  m_nUndoSelLength = m_nSelLength;
  m_nUndoCaret = m_nCaret;
  m_bUndoEditRun = m_bEditRun;
  m_nUndoFirstVisible = m_nFirstVisible;
}

void ZAREditCtrl::OnAnnul() {
  std::swap(m_strText, m_strUndoText);
  std::swap(m_nSelStart, m_nUndoSelStart);
  std::swap(m_nSelLength, m_nUndoSelLength);
  std::swap(m_nCaret, m_nUndoCaret);
  std::swap(m_nFirstVisible, m_nUndoFirstVisible);
  std::swap(m_bEditRun, m_bUndoEditRun);
  OnTextModified();
}

void ZAREditCtrl::OnTextModified() { Notify(NotifyTextChanged, nullptr); }

// Clipboard.

void ZAREditCtrl::OnCopy() {
  if (m_nSelLength <= 0 || IsReadOnly()) return;
  ZARTextClipboard clipboard;
  if (clipboard.IsClipboardAvailable())
    clipboard.SetText(Slice(m_nSelStart, m_nSelStart + m_nSelLength));
}

void ZAREditCtrl::OnCut() {
  if (m_nSelLength <= 0 || IsReadOnly()) return;
  // The selection goes only once the clipboard holds it: a clipboard that another program keeps
  // open must not cost the user the text.
  bool taken = false;
  {
    ZARTextClipboard clipboard;
    taken = clipboard.IsClipboardAvailable() &&
            clipboard.SetText(Slice(m_nSelStart, m_nSelStart + m_nSelLength));
  }
  if (!taken) return;
  Sauvegarde(true);
  DeleteSelection();
  OnTextModified();
}

void ZAREditCtrl::OnPaste() {
  if (IsReadOnly()) return;
  ZARString text;
  {
    ZARTextClipboard clipboard;
    if (!clipboard.IsDataAvailable()) return;
    text = clipboard.GetText();
  }
  if (text.IsEmpty()) {
    ::MessageBeep(0);
    return;
  }
  DeleteSelection();
  InsertAtCaret(text, text.GetLength());
  m_nSelStart = m_nCaret;
  OnTextModified();
}

// Focus and the caret's blink.

bool ZAREditCtrl::SetFocus() {
  const bool agreed = ZARControl::SetFocus();
  SetSel(0, GetTextLength() - 1);
  m_nCaret = GetTextLength();
  m_bFocusClick = true;
  MarkForRedraw();
  if (agreed && !IsReadOnly()) {
    m_bCaretShown = true;
    SetTimer(kBlinkMs);
  }
  return agreed;
}

void ZAREditCtrl::LoseFocus(bool) {
  SetSel(0, 0);
  m_nCaret = 0;
  if (!IsReadOnly()) KillTimer();
  // The modifier keys' releases go to the control that has the focus then, not to this one.
  m_bShiftDown = m_bCtrlDown = false;
  MarkForRedraw();
  ZARControl::LoseFocus(false);
}

void ZAREditCtrl::RestartBlink() {
  if (IsReadOnly()) return;
  KillTimer();
  m_bCaretShown = true;
  SetTimer(kBlinkMs);
}

void ZAREditCtrl::OnTimer() {
  m_bCaretShown = !m_bCaretShown;
  MarkForRedraw();
}

// Keys.

void ZAREditCtrl::ClampCaret() {
  if (m_nCaret < 0) m_nCaret = 0;
  if (m_nCaret > GetTextLength()) m_nCaret = GetTextLength();
}

bool ZAREditCtrl::OnKeyDown(unsigned key, unsigned, unsigned) {
  RestartBlink();
  ClampCaret();
  if (m_bCtrlDown && (key == 'C' || key == 'V' || key == 'X' || key == 'Z')) return false;
  const bool readOnly = IsReadOnly();
  const int length = GetTextLength();
  bool result = false;
  switch (key) {
    case kShift:
      m_bShiftDown = true;
      break;
    case kControl:
      m_bCtrlDown = true;
      break;
    case kEnd:
      if (readOnly) break;
      m_nCaret = length;
      if (m_bShiftDown)
        SelectToCaret();
      else
        Collapse();
      break;
    case kHome:
      if (readOnly) break;
      m_nCaret = m_nFirstVisible = 0;
      if (m_bShiftDown)
        SelectToCaret();
      else
        Collapse();
      break;
    case kLeft:
    case kRight: {
      if (readOnly) break;
      if (m_bCtrlDown) {
        if (key == kLeft) {
          if (m_nCaret <= 0) break;
          // The last break before the character that precedes the caret.
          int found = -1;
          for (int i = m_nCaret - 2; i >= 0 && found < 0; --i)
            if (IsWordBreak(m_strText[i])) found = i;
          m_nCaret = found + 1;
        } else {
          if (m_nCaret >= length - 1) break;
          int found = length;
          for (int i = m_nCaret + 1; i < length; ++i)
            if (IsWordBreak(m_strText[i])) {
              found = i + 1;
              break;
            }
          m_nCaret = found;
        }
      } else if (key == kLeft) {
        if (m_nCaret > 0) --m_nCaret;
      } else if (m_nCaret < length) {
        ++m_nCaret;
      }
      if (m_bShiftDown)
        SelectToCaret();
      else
        Collapse();
      break;
    }
    case kInsert:
      if (readOnly) break;
      if (m_bCtrlDown)
        OnCopy();
      else if (m_bShiftDown)
        OnPaste();
      break;
    case kDelete:
      if (readOnly) break;
      if (m_bShiftDown || m_bCtrlDown) {
        OnCut();
      } else {
        Sauvegarde(true);
        if (m_nSelLength > 0)
          DeleteSelection();
        else if (m_nCaret < length)
          m_strText.Delete(m_nCaret, 1);
        OnTextModified();
        m_nAnchor = m_nCaret;
      }
      break;
    case kBackspace:
    case kSpace:
    case kNumpad0:
      break;  // their characters come through OnChar
    default: {
      // Letters and digits are the field's (their characters follow); other keys go on to the
      // dialog's Tab, Enter, Escape and accelerators.
      const unsigned char low = static_cast<unsigned char>(key & 0xFF);
      if (::IsDBCSLeadByte(low)) break;
      const bool alphanumeric = ::IsCharAlphaNumericA(static_cast<char>(key)) != FALSE;
      result = !alphanumeric || (key >= kF1 && key <= kF12);
      break;
    }
  }
  MarkForRedraw();
  return result;
}

bool ZAREditCtrl::OnKeyUp(unsigned key, unsigned, unsigned) {
  if (key == kShift) m_bShiftDown = false;
  if (key == kControl) m_bCtrlDown = false;
  return true;
}

bool ZAREditCtrl::OnChar(unsigned character, unsigned, unsigned) {
  if (IsReadOnly()) return false;
  ClampCaret();
  switch (character) {
    case 1:  // Ctrl+A
      SetSel(0, GetTextLength() - 1);
      m_nCaret = GetTextLength();
      break;
    case 3:  // Ctrl+C
      OnCopy();
      break;
    case 8:  // Backspace
      Sauvegarde(true);
      if (m_nSelLength <= 0 && m_nCaret > 0) {
        m_strText.Delete(m_nCaret - 1, 1);
        --m_nCaret;
      } else {
        DeleteSelection();
      }
      OnTextModified();
      m_nAnchor = m_nCaret;
      break;
    case 16:
      return true;
    case 22:  // Ctrl+V
      Sauvegarde(false);
      OnPaste();
      break;
    case 24:  // Ctrl+X
      OnCut();
      break;
    case 26:  // Ctrl+Z
      OnAnnul();
      break;
    default: {
      Sauvegarde(false);
      DeleteSelection();
      const unsigned short unit =
          character == 0 ? static_cast<unsigned short>(u' ') : static_cast<unsigned short>(character);
      InsertAtCaret(&unit, 1);
      m_nAnchor = m_nCaret;
      OnTextModified();
      break;
    }
  }
  MarkForRedraw();
  return false;
}

// Mouse.

bool ZAREditCtrl::FindFirstMatchingLetter(ZARPoint point) {
  const int x = point.x - m_nTextOffset - m_rect.left - 6;
  const int length = GetTextLength();
  int sum = 0;
  for (int i = m_nFirstVisible < 0 ? 0 : m_nFirstVisible; i < length; ++i) {
    const int width = m_pFont ? m_pFont->GetCharWidthA(m_strText[i]) : 0;
    sum += width;
    if (static_cast<double>(sum) - width / 2.0 > x) {
      m_nCaret = i;
      return true;
    }
  }
  m_nCaret = length;
  return false;
}

bool ZAREditCtrl::OnLButtonDown(unsigned, ZARPoint point) {
  if (!HasFocus()) {
    SetFocus();
    Notify(NotifyClickFocus, nullptr);
    MarkForRedraw();
    return true;
  }
  RestartBlink();
  if (FindFirstMatchingLetter(point)) {
    SetSel(m_nCaret, -1);
    m_nAnchor = m_nCaret;
  } else {
    SetSel(GetTextLength() - 1, -1);
    m_nAnchor = GetTextLength();
  }
  MarkForRedraw();
  return true;
}

bool ZAREditCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (!(flags & kLeftButton)) return TrackMouseHover(this, flags, point);
  FindFirstMatchingLetter(point);
  if (m_bFocusClick) {
    // No drag selection on the click that gave the focus.
    m_nCaret = GetTextLength();
    return true;
  }
  SelectToCaret();
  // Dragging past the left edge scrolls back one character a move.
  if (point.x < m_rect.left + 2 && m_nCaret > 0) --m_nCaret;
  return false;
}

bool ZAREditCtrl::OnLButtonUp(unsigned, ZARPoint point) {
  if (m_bDoubleClick) {
    m_bDoubleClick = false;
  } else if (m_bFocusClick) {
    m_bFocusClick = false;
  } else {
    FindFirstMatchingLetter(point);
    MarkForRedraw();
  }
  return true;
}

bool ZAREditCtrl::OnLButtonDblClk(unsigned, ZARPoint) {
  ClampCaret();
  const int length = GetTextLength();
  int start = 0;
  if (m_nCaret > 0) {
    // The text before the caret, less its last character unless that is a break itself.
    int before = m_nCaret;
    if (!IsWordBreak(m_strText[m_nCaret - 1])) --before;
    for (int i = before - 1; i >= 0; --i)
      if (IsWordBreak(m_strText[i])) {
        start = i + 1;
        break;
      }
  }
  if (m_nCaret < length - 1) {
    const int from = IsWordBreak(m_strText[m_nCaret]) ? m_nCaret : m_nCaret + 1;
    int end = length;
    for (int i = from; i < length; ++i)
      if (IsWordBreak(m_strText[i])) {
        end = i + 1;  // the break is selected with the word
        break;
      }
    m_nCaret = end;
  } else {
    m_nCaret = length;
  }
  SetSel(start, m_nCaret - 1);
  m_bDoubleClick = true;
  MarkForRedraw();
  return true;
}

// Painting.

int ZAREditCtrl::TextWidth(int from, int to) const {
  if (!m_pFont) return 0;
  int width = 0;
  for (int i = from; i < to; ++i) width += m_pFont->GetCharWidthA(m_strText[i]);
  return width;
}

int ZAREditCtrl::VisibleEnd(int from, int room) const {
  // Characters from `from` until one no longer fits: text output draws nothing past the area,
  // so a long text need not be laid out to its end.
  const int length = GetTextLength();
  int end = from, width = 0;
  while (end < length && width <= room) width += m_pFont ? m_pFont->GetCharWidthA(m_strText[end++]) : 0;
  return m_pFont ? end : length;
}

ZARPoint ZAREditCtrl::GetCursorPosition(ZARRect area) {
  int x = area.left + m_nTextOffset + TextWidth(m_nFirstVisible, m_nCaret);
  if (x > area.right) x = area.right;
  const int height = m_pFont ? m_pFont->GetFontHeight() : 0;
  return ZARPoint(x, area.bottom - height + 2);
}

void ZAREditCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  if (!IsVisible()) return;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  DoPaintFullControl(dc, &m_rect);
  PaintControl(dc);
}

void ZAREditCtrl::DoPaintFullControl(ZARTrueColorDC* dc, const ZARRect* rect) {
  zar::paint::SunkenFrame(dc, *rect);
}

void ZAREditCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  const ZARRect area(m_rect.left + 2, m_rect.top + 2, m_rect.right - 1, m_rect.bottom - 1);
  DoPaintControl(dc, &area);
}

void ZAREditCtrl::DoPaintControl(ZARTrueColorDC* dc, const ZARRect* rect) {
  const bool readOnly = IsReadOnly();
  const bool focused = HasFocus();
  const bool enabled = IsEnabled();
  m_nCursor = !readOnly && enabled ? kCursorBeam : kCursorArrow;
  if (readOnly) m_nCaret = 0;
  dc->FillRect(rect, focused ? kFieldFocused : kFieldPlain);

  const int length = GetTextLength();
  ClampCaret();
  if (m_nFirstVisible < 0) m_nFirstVisible = 0;
  if (m_nFirstVisible > m_nCaret) m_nFirstVisible = m_nCaret;

  const ZARRect area(rect->left + 4, rect->top, rect->right - 2, rect->bottom);
  const int W = area.right - area.left;
  auto charWidth = [this](int i) { return m_pFont ? m_pFont->GetCharWidthA(m_strText[i]) : 0; };

  // Scroll right until the caret is inside the area; never past the caret, so a field narrower
  // than one character still ends.
  int toCaret = TextWidth(m_nFirstVisible, m_nCaret);
  while (toCaret > W && m_nFirstVisible < m_nCaret) toCaret -= charWidth(m_nFirstVisible++);
  // Scroll left while the text from the first visible character to the end leaves room.
  if (m_nFirstVisible > 0) {
    const int c = m_nCaret > 0 ? m_nCaret - 1 : 0;
    const int room = W - (c < length ? charWidth(c) : 0);
    int toEnd = TextWidth(m_nFirstVisible, length);
    while (toEnd < room && m_nFirstVisible > 0) toEnd += charWidth(--m_nFirstVisible);
  }
  // Alignment of a text that fits; stop summing once it cannot.
  int whole = 0;
  for (int i = 0; i < length && whole <= W; ++i) whole += charWidth(i);
  if (whole <= W && m_nTextAlign != 0) {
    m_nFirstVisible = 0;
    m_nTextOffset = m_nTextAlign == 2 ? W - whole : m_nTextAlign == 1 ? (W - whole) / 2 - 1 : 0;
  } else {
    m_nTextOffset = 0;
  }

  if (m_bCaretShown && focused && !readOnly) {
    const ZARPoint at = GetCursorPosition(area);
    dc->DrawVerticalLine(ZARPoint(at.x, rect->top + 2), rect->bottom - rect->top - 2, kCaret);
  }

  ZARRect pen = area;
  pen.left += m_nTextOffset;
  const bool selectionShown = m_nSelLength > 0 && focused && !readOnly;
  if (!selectionShown) {
    const ZARString visible = Slice(m_nFirstVisible, VisibleEnd(m_nFirstVisible, area.right - pen.left));
    dc->TextOutA(m_pFont, &pen, visible, 0, focused || (m_bHovering && enabled) ? kTextDark : kTextLight,
                 enabled ? 1.0f : kDisabledOpacity);
  } else {
    const int selStart = m_nSelStart;
    const int selEnd = m_nSelStart + m_nSelLength;
    if (m_nFirstVisible <= selStart) {
      pen.left += dc->TextOutA(m_pFont, &pen, Slice(m_nFirstVisible, selStart), 0, kTextDark, 1.0f);
    }
    if (pen.left < area.right) {
      const int from = m_nFirstVisible > selStart ? m_nFirstVisible : selStart;
      pen.left += dc->TextOutA(m_pFont, &pen, Slice(from, selEnd), zar::render::kTextInverted,
                               kSelection, 1.0f);
    }
    if (TextWidth(m_nFirstVisible, selEnd) <= W) {
      const int from = m_nFirstVisible > selEnd ? m_nFirstVisible : selEnd;
      dc->TextOutA(m_pFont, &pen, Slice(from, VisibleEnd(from, area.right - pen.left)), 0,
                   kTextDark, 1.0f);
    }
  }
  if (m_pParentDialog) {
    ZARRect invalid = *rect;
    m_pParentDialog->InvalidateRect(&invalid);
  }
}
