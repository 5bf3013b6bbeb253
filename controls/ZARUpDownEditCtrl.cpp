/*
 * Runs an edit field whose text and numeric position follow each other, with an optional arrow
 * button at its right edge. A position set by code or by a step goes through UpdatePosition, which
 * formats it into the text; typed text goes the other way through OnTextModified, which parses it
 * into the position and passes it to the buddies. The format string is taken apart before use, so
 * that the C library gets exactly one checked conversion for one double. Steps can have a fixed
 * size or one worked out from the current value. Mouse presses on the arrow button are handled
 * here, the rest by the edit base class.
 */
#include "controls/ZARUpDownEditCtrl.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "controls/ZARCursor.h"
#include "controls/ZARUpDownButtonCtrl.h"
#include "platform/win/constants.h"
#include "platform/win/window.h"
#include "render/ZARPicture.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(UpDownEdit) {
  factory.Register(ZARUpDownEditCtrl::kTypeCode, &ZARUpDownEditCtrl::CreateFromResource);
}

namespace {

enum { kCursorArrow = 1, kCursorVerticalResize = 11 };
enum Keys { kUp = 0x26, kDown = 0x28 };

// The conversion a safe format holds, and the literal text around it (with "%%" as "%").
struct FormatParts {
  std::u16string before, after;
  std::string conversion;
};

bool IsDigit(unsigned short c) { return c >= '0' && c <= '9'; }

// Reads the digits at `at` (at most `max` of them) into the conversion; false for more.
bool TakeDigits(const ZARString& f, int* at, int max, std::string* out) {
  int n = 0;
  while (*at < f.GetLength() && IsDigit(f[*at])) {
    // More than max digits are refused rather than cut, which bounds the width and precision that
    // can reach snprintf.
    if (++n > max) return false;
    out->push_back(static_cast<char>(f[(*at)++]));
  }
  return true;
}

// Accepts exactly one floating-point conversion. "Vol %5.1f%%" gives before "Vol ", conversion
// "%5.1f" and after "%". Text without a conversion, or ending in a lone "%", returns false, and so
// does a "*" width, which would read an extra argument. On false the parts may be half filled and
// must not be used.
bool SplitFormat(const ZARString& f, FormatParts* parts) {
  bool converted = false;
  for (int i = 0; i < f.GetLength();) {
    const unsigned short c = f[i];
    std::u16string& literal = converted ? parts->after : parts->before;
    if (c != '%') {
      literal.push_back(static_cast<char16_t>(c));
      ++i;
      continue;
    }
    if (i + 1 < f.GetLength() && f[i + 1] == '%') {
      literal.push_back(u'%');
      i += 2;
      continue;
    }
    if (converted) return false;  // a second conversion would read an argument never passed
    std::string conversion = "%";
    ++i;
    while (i < f.GetLength() && (f[i] == '-' || f[i] == '+' || f[i] == ' ' || f[i] == '#' ||
                                 f[i] == '0')) {
      // The size includes the "%", so eight flags pass and a ninth is refused.
      if (conversion.size() > 8) return false;
      conversion.push_back(static_cast<char>(f[i++]));
    }
    if (!TakeDigits(f, &i, zar::updown::kMaxFormatDigits, &conversion)) return false;
    if (i < f.GetLength() && f[i] == '.') {
      conversion.push_back('.');
      ++i;
      if (!TakeDigits(f, &i, zar::updown::kMaxFormatDigits, &conversion)) return false;
    }
    if (i < f.GetLength() && f[i] == 'l') ++i;  // %lf is a double as %f is
    if (i >= f.GetLength()) return false;
    const unsigned short type = f[i++];
    static const char kFloating[] = "eEfFgGaA";
    bool floating = false;
    for (const char* t = kFloating; *t; ++t) floating |= type == static_cast<unsigned char>(*t);
    // The argument is a double, so a type such as d or s, or the long double prefix L, would make
    // snprintf read it wrongly.
    if (!floating) return false;
    conversion.push_back(static_cast<char>(type));
    parts->conversion = conversion;
    converted = true;
  }
  return converted;
}

// The first units of a text as bytes for the C library's number reader: the ASCII units as
// they are, any other as a byte no number contains (the reading stops there, as it would at
// that character).
std::string NumberBytes(const ZARString& text, int count) {
  std::string out;
  for (int i = 0; i < count && i < text.GetLength(); ++i)
    out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '\x01');
  return out;
}

// The integer at the start of the bytes as the C library's atoi reads it (white space, a sign,
// digits), saturated rather than overflowing.
long long LeadingInteger(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || (s[at] >= '\t' && s[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
  long long value = 0;
  // Digits stop counting once the value has reached 1000000: "12345678" gives 1234567. That is
  // exact enough for ParseValue, which only compares the result with 19 and -19.
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at)
    if (value < 1000000) value = value * 10 + (s[at] - '0');
  return negative ? -value : value;
}

}  // namespace

namespace zar::updown {

bool IsSafeFormat(const ZARString& format) {
  FormatParts parts;
  return SplitFormat(format, &parts);
}

// Only the number goes through snprintf; the literal text is joined on as UTF-16, so characters
// outside ASCII survive. "%.2f Hz" with 1.5 gives "1.50 Hz". The result is cut to maxUnits, and a
// negative limit gives an empty text.
ZARString FormatValue(const ZARString& format, double value, int maxUnits) {
  FormatParts parts;
  if (!SplitFormat(format, &parts)) {
    // A failed split can leave literal text behind, so the parts are cleared before falling back
    // to a plain "%g".
    parts = FormatParts();
    parts.conversion = "%g";
  }
  char number[1100];
  const int written = std::snprintf(number, sizeof number, parts.conversion.c_str(), value);
  std::u16string text = parts.before;
  // snprintf returns the length it wanted to write, which can exceed the buffer, or a negative
  // value on error. The two limits stop the loop at the last byte written, or before the first.
  for (int i = 0; i < written && i < static_cast<int>(sizeof number) - 1; ++i)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(number[i])));
  text += parts.after;
  if (maxUnits < 0) maxUnits = 0;
  if (text.size() > static_cast<size_t>(maxUnits)) text.resize(static_cast<size_t>(maxUnits));
  return ZARString(reinterpret_cast<const unsigned short*>(text.c_str()),
                   static_cast<int>(text.size()));
}

// Reads the number at the start of the text and ignores what follows: "12 dB" gives 12, and text
// with no number gives 0.
float ParseValue(const ZARString& text) {
  std::string copy = NumberBytes(text, ZARUpDownEditCtrl::kMaxParsedUnits);
  size_t letter = copy.find('e');
  if (letter == std::string::npos) letter = copy.find('E');
  if (letter != std::string::npos) {
    const long long exponent = LeadingInteger(copy, letter + 1);
    // The whole tail after the letter is replaced, so "2.5e400" is read as "2.5e19" and "1e-30" as
    // "1e-19".
    if (exponent > 19) copy = copy.substr(0, letter + 1) + "19";
    if (exponent < -19) copy = copy.substr(0, letter + 1) + "-19";
  }
  const double value = std::strtod(copy.c_str(), nullptr);
  const float lo = -ZARUpDownEditCtrl::kParseBound, hi = ZARUpDownEditCtrl::kParseBound;
  // "nan" reads as a number too: it becomes 0, so the position is always a finite float.
  if (std::isnan(value)) return 0.0f;
  // The bounds are applied while the value is still a double, because converting one beyond the
  // float range is undefined. An infinite value ends at a bound as well.
  if (value > hi) return hi;
  if (value < lo) return lo;
  return static_cast<float>(value);
}

}  // namespace zar::updown

ZARUpDownEditCtrl::ZARUpDownEditCtrl(ZARDialog* dialog, int id, const ZARRect& rect,
                                     const unsigned short* format, bool showButton,
                                     bool variableIncrement, int fontIndex, int textAlign)
    : ZAREditCtrl(dialog, id, rect, fontIndex, textAlign),
      m_strFormat(format),
      m_bVariableIncrement(variableIncrement),
      m_bShowButton(showButton) {
  zar::updown::SetDefaults(this);
}

ZARUpDownEditCtrl::ZARUpDownEditCtrl(ZARDialog* dialog, FILE* file, int textAlign)
    : ZAREditCtrl(dialog, file, textAlign) {
  // This sets the position but does not write the text.
  zar::updown::SetDefaults(this);
  m_bVariableIncrement = (m_nFlags & StyleVariableIncrement) != 0;
  m_bShowButton = (m_nFlags & StyleShowButton) != 0;
  if (IsRecordBroken()) return;
  float minimum = 0, maximum = 0, line = 0, page = 0, increment = 0;
  int buddy1 = kNoBuddy, buddy2 = kNoBuddy;
  ZARString format;
  // All fields are read before one is stored, so a short record keeps the default range, steps and
  // format. The steps are used as stored, unlike the arrow button's, which are scaled.
  if (!ReadFloat(file, &minimum) || !ReadFloat(file, &maximum) || !ReadFloat(file, &line) ||
      !ReadFloat(file, &page) || !ReadInt(file, &buddy1) || !ReadInt(file, &buddy2) ||
      !ReadText(file, &format) || !ReadFloat(file, &increment))
    return;
  SetRange(minimum, maximum);
  SetLineMagnitude(line);
  SetPageMagnitude(page);
  m_nBuddy1 = buddy1;
  m_nBuddy2 = buddy2;
  m_strFormat = format;
  m_fMinimumIncrement = increment;
}

ZARUpDownEditCtrl::~ZARUpDownEditCtrl() = default;

ZARControl* ZARUpDownEditCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARUpDownEditCtrl(dialog, file, 1));
}

void ZARUpDownEditCtrl::SetFormatSpecifier(const unsigned short* format) {
  // The text is not formatted again here: the new format is first used by the next UpdatePosition.
  m_strFormat = ZARString(format);
  MarkForRedraw();
}

void ZARUpDownEditCtrl::GetFormatSpecifier(unsigned short* buffer, int size) {
  if (!buffer || size <= 0) return;
  int n = m_strFormat.GetLength();
  // One unit is kept for the terminating zero: a size of 4 turns "%.1f" into "%.1".
  if (n > size - 1) n = size - 1;
  for (int i = 0; i < n; ++i) buffer[i] = m_strFormat[i];
  buffer[n] = 0;
  buffer[size - 1] = 0;
}

ZARString ZARUpDownEditCtrl::GetFormatSpecifier() { return m_strFormat; }
void ZARUpDownEditCtrl::SetVariableIncrement(bool variable) { m_bVariableIncrement = variable; }
bool ZARUpDownEditCtrl::IsVariableIncrement() { return m_bVariableIncrement; }

// Returns a step of 0.1, 0.2 or 0.5 times the value's power of ten. For 30, g is 10 and m is 3, so
// the step is 2. The small bias b makes a value on a limit use the band it is moving into: from
// 100 the step is 10 upwards but 5 downwards, and from 20 it is 2 upwards but 1 downwards.
float ZARUpDownEditCtrl::GetBaseIncrement(float value, bool upward) {
  const float b = upward ? 0.01f : -0.01f;
  // Zero has no logarithm, so the line step stays as it was, which with variable increments is the
  // size of the last line step worked out.
  if (value == 0.0f) return m_fLineStep;
  // A value that is not finite has no decade: the minimum increment.
  if (!std::isfinite(value)) return m_fMinimumIncrement;
  // trunc rounds towards zero, so below 1 the power is the next one up: 0.5 gives g = 1 and a step
  // of 0.1, 0.05 gives g = 0.1 and a step of 0.01.
  const float e = std::trunc(std::log10(std::fabs(value)) + b);
  const float g = std::pow(10.0f, e);
  const float m = value / g;
  float r;
  if (m < 2.0f - b)
    r = 0.1f * g;
  else if (m < 5.0f - b)
    r = 0.2f * g;
  else
    r = 0.5f * g;
  // The floor keeps steps near zero from shrinking without limit.
  if (r < m_fMinimumIncrement) r = m_fMinimumIncrement;
  return r;
}

void ZARUpDownEditCtrl::SetBuddyPosition(float value, bool clamp) {
  zar::updown::UpdateBuddies(m_pParentDialog, m_nBuddy1, m_nBuddy2, value, clamp);
}

void ZARUpDownEditCtrl::GetEditRect(ZARRect* rect) {
  if (!rect) return;
  *rect = m_rect;
  rect->right -= m_bShowButton ? kButtonRoom : 1;
}

// The size comes from the arrow picture, not from the control. Hit test, click halves and painting
// all use this rectangle, so they stay in agreement.
void ZARUpDownEditCtrl::GetButtonRect(ZARRect* rect) {
  if (!rect) return;
  const ZARPicture arrow(zar::updown::kArrowPicture, 0);
  *rect = ZARRect(m_rect.right - arrow.GetWidth(), m_rect.top + 1, m_rect.right,
                  m_rect.top + 1 + arrow.GetHeight());
}

bool ZARUpDownEditCtrl::IsPointInUpDownButton(ZARPoint point) {
  // Without a shown button this is false for each point, which sends all presses to the edit base
  // class.
  if (!m_bShowButton) return false;
  ZARRect button;
  GetButtonRect(&button);
  return button.PtInRect(point);
}

bool ZARUpDownEditCtrl::UpdatePosition(float value, bool clamp) {
  // The helper runs first because the text is made from m_fPosition, which can differ from value
  // after clamping.
  const bool outside = ZARKbdUpDownHelper::UpdatePosition(value, clamp);
  const ZARString text = zar::updown::FormatValue(m_strFormat, static_cast<double>(m_fPosition),
                                                  kMaxDisplayUnits);
  SetText(text);
  return outside;
}

bool ZARUpDownEditCtrl::SetPosition(float value, bool clamp) {
  // The buddies get the caller's clamp choice here, whereas the arrow button always clamps them.
  SetBuddyPosition(value, clamp);
  return UpdatePosition(value, clamp);
}

void ZARUpDownEditCtrl::NotifyPositionChange() { zar::updown::NotifyPositionChange(this); }

void ZARUpDownEditCtrl::IncrementLine() {
  // The step is worked out again before each move, replacing the one set earlier, so it grows and
  // shrinks with the position.
  if (m_bVariableIncrement) m_fLineStep = GetBaseIncrement(m_fPosition, true);
  ZARKbdUpDownHelper::IncrementLine();
}

void ZARUpDownEditCtrl::DecrementLine() {
  if (m_bVariableIncrement) m_fLineStep = GetBaseIncrement(m_fPosition, false);
  ZARKbdUpDownHelper::DecrementLine();
}

void ZARUpDownEditCtrl::IncrementPage() {
  // A page is five line steps: 50 upwards from 100, and 25 downwards.
  if (m_bVariableIncrement) m_fPageStep = 5.0f * GetBaseIncrement(m_fPosition, true);
  ZARKbdUpDownHelper::IncrementPage();
}

void ZARUpDownEditCtrl::DecrementPage() {
  if (m_bVariableIncrement) m_fPageStep = 5.0f * GetBaseIncrement(m_fPosition, false);
  ZARKbdUpDownHelper::DecrementPage();
}

void ZARUpDownEditCtrl::OverShoot() {}

void ZARUpDownEditCtrl::OnTextModified() {
  const ZARString text = GetText();
  // An emptied field keeps its last position, so clearing it to type a new number does not send 0
  // to the buddies.
  if (text.GetLength() > 0) {
    // The position is stored directly, since UpdatePosition would reformat the text while the user
    // is typing. It is not limited to the range here; only the buddies are asked to clamp.
    m_fPosition = zar::updown::ParseValue(text);
    SetBuddyPosition(m_fPosition, true);
  }
  ZAREditCtrl::OnTextModified();
}

bool ZARUpDownEditCtrl::OnKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  // The first step of a run of Up or Down presses can be undone as a whole.
  if (static_cast<int>(key) != m_nLastKey && (key == kUp || key == kDown)) Sauvegarde(m_bEditRun);
  m_nLastKey = static_cast<int>(key);
  // A false result from the edit base class ends the key here, before the helper can step.
  if (!ZAREditCtrl::OnKeyDown(key, repeatCount, flags)) return false;
  const bool result = OnHelperKeyDown(key, repeatCount, flags);
  // The text is parsed back, so the position becomes what is displayed: with "%.0f" a position of
  // 2.4 turns into 2, and the buddies get 2.
  OnTextModified();
  return result;
}

bool ZARUpDownEditCtrl::OnMouseWheel(unsigned flags, short delta, ZARPoint point) {
  return OnHelperMouseWheel(flags, delta, point);
}

bool ZARUpDownEditCtrl::OnLButtonDown(unsigned flags, ZARPoint point) {
  // Presses on the arrow button are kept from the edit base class, which handles those in the
  // text.
  if (!IsPointInUpDownButton(point)) return ZAREditCtrl::OnLButtonDown(flags, point);
  m_bButtonPressed = true;
  m_bDragging = false;
  m_pressPoint = point;
  ZARSetCursor(kCursorVerticalResize);
  MarkForRedraw();
  SetFocus();
  return false;
}

bool ZARUpDownEditCtrl::OnLButtonDblClk(unsigned flags, ZARPoint point) {
  // Windows reports the second press of a fast pair as a double click; taking it as a press lets
  // quick clicking step each time.
  if (IsPointInUpDownButton(point)) return OnLButtonDown(flags, point);
  return ZAREditCtrl::OnLButtonDblClk(flags, point);
}

bool ZARUpDownEditCtrl::OnMouseMove(unsigned flags, ZARPoint point) {
  if (m_bButtonPressed) {
    if (!m_bDragging) {
      if (std::abs(point.y - m_pressPoint.y) < GetSystemMetrics(SM_CYDRAG)) return false;
      m_bDragging = true;
      ZARShowCursor(false);
      zar::updown::PutPointerAt(m_pParentDialog, m_pressPoint);
      // Called once per drag and before its first step, so that the whole drag can be undone
      // together.
      Sauvegarde(m_bEditRun);
      MarkForRedraw();
    }
    if (!zar::updown::StepByDrag(this, point.y - m_pressPoint.y)) return false;
    zar::updown::PutPointerAt(m_pParentDialog, m_pressPoint);
    MarkForRedraw();
    if (m_pParentDialog) m_pParentDialog->UpdateWindow();
    return false;
  }
  // The base class goes first, so the cursor chosen below wins over one it may set.
  const bool result = ZAREditCtrl::OnMouseMove(flags, point);
  if (IsPointInUpDownButton(point)) {
    if (IsEnabled()) {
      ZARSetCursor(kCursorArrow);
      MarkForRedraw();
    }
    m_bOverButton = true;
  } else {
    // The field's own cursor, only while the pointer is over the field: after it has left,
    // the cursor it found there stays.
    if (m_bHovering) ZARSetCursor(m_nCursor);
    // One more redraw after the pointer has left the arrow button removes the lit half.
    if (m_bOverButton) MarkForRedraw();
    m_bOverButton = false;
  }
  return result;
}

void ZARUpDownEditCtrl::OnMouseLeave(ZARPoint point) {
  ZARCursorHelper::OnMouseLeave(point);
  // The pointer can leave the control straight from the arrow button, with no further move to
  // clear the flag.
  if (!m_bOverButton) return;
  m_bOverButton = false;
  MarkForRedraw();
}

bool ZARUpDownEditCtrl::OnLButtonUp(unsigned flags, ZARPoint point) {
  if (m_bButtonPressed) {
    if (!m_bDragging) {
      // The state is saved before the step, so undo returns to the value before the click.
      Sauvegarde(m_bEditRun);
      ZARRect button;
      GetButtonRect(&button);
      // A release exactly on the middle counts as the upper half.
      if (point.y <= button.top + 0.5 * (button.bottom - button.top))
        IncrementLine();
      else
        DecrementLine();
    } else {
      ZARShowCursor(true);
    }
    MarkForRedraw();
    // The left button is up by now, so this normally sends 4 and closes a drag whose steps sent 7.
    NotifyPositionChange();
    ZARSetCursor(kCursorArrow);
  }
  m_bButtonPressed = false;
  return ZAREditCtrl::OnLButtonUp(flags, point);
}

void ZARUpDownEditCtrl::PaintFullControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!IsVisible()) return;
  ZARRect edit;
  GetEditRect(&edit);
  // GetEditRect takes one pixel off when there is no arrow button; adding it back lets the field
  // reach the control's right edge.
  edit.right += 1;
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &m_rect);
  DoPaintFullControl(dc, &edit);
  // The contents come last, on top of the erased background and the field drawn before them.
  PaintControl(dc);
}

void ZARUpDownEditCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!IsVisible()) return;
  ZARRect edit;
  GetEditRect(&edit);
  const ZARRect area(edit.left + 2, edit.top + 2, edit.right, edit.bottom - 1);
  DoPaintControl(dc, &area);
  if (!m_bShowButton) return;
  ZARRect button;
  GetButtonRect(&button);
  // Only the arrow button's own background is erased, so this method can redraw it without a full
  // paint.
  if (m_pParentDialog) m_pParentDialog->EraseBackground(dc, &button);
  // The lit and pressed looks need m_bOverButton; OnMouseMove returns before changing it while the
  // arrow button is pressed, so the moves of a drag do not drop the pressed look.
  zar::updown::PaintArrowButton(dc, m_pParentDialog, button, IsEnabled() && m_bOverButton,
                                m_bButtonPressed, m_bDragging, IsEnabled());
}
