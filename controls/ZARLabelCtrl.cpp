/*
 * Draws a text in one colour, fitted to the control's rectangle. The constructors set opacity and
 * colour, from arguments, a resource record or the defaults; GetIntensity turns opacity and the
 * enabled state into the strength that PaintControl passes to each text output. PaintControl
 * erases the background first, then draws one line or wraps the text, depending on how many font
 * heights fit.
 */
#include "controls/ZARLabelCtrl.h"

#include <vector>

#include "controls/PaintPieces.h"
#include "controls/ZARControlFactory.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"
#include "window/ZARDialog.h"

ZAR_CONTROL_FAMILY(Label) { factory.Register(2, &ZARLabelCtrl::CreateFromResource); }

ZARLabelCtrl::ZARLabelCtrl(ZARDialog* dialog, int id, const ZARRect& rect, int fontIndex,
                           int textAlign, float opacity, CLR colour)
    : ZARControl(dialog, id, rect, fontIndex, textAlign, 0), m_fOpacity(opacity), m_colour(colour) {}

ZARLabelCtrl::ZARLabelCtrl(ZARDialog* dialog, FILE* file, int defaultAlign)
    : ZARControl(dialog, file, defaultAlign) {
  unsigned char rgb[3];
  if (IsRecordBroken() || !ReadFloat(file, &m_fOpacity)) return;
  // A short read marks the record broken and leaves the default colour in place.
  if (std::fread(rgb, 1, 3, file) != 3) {
    MarkRecordBroken();
    return;
  }
  m_colour = CLR(rgb[0], rgb[1], rgb[2]);
}

ZARLabelCtrl::ZARLabelCtrl(ZARControl* old)
    : ZARControl(old), m_fOpacity(GetDefaultOpacity()), m_colour(GetDefaultColor()) {}

ZARLabelCtrl::~ZARLabelCtrl() = default;

ZARControl* ZARLabelCtrl::CreateFromResource(ZARDialog* dialog, FILE* file) {
  return Finished(new ZARLabelCtrl(dialog, file, 0));
}

void ZARLabelCtrl::SetText(const unsigned short* text) {
  ZARControl::SetText(text);
  MarkForRedraw();
}

void ZARLabelCtrl::SetColor(CLR colour) { m_colour = colour; }

float ZARLabelCtrl::GetIntensity() const {
  if (m_bEnabled) return m_fOpacity;
  // An opacity of 0 means full strength, so multiplying it would not fade the text; 0.4 stands in
  // for it. An opacity of 0.5 becomes 0.2.
  return m_fOpacity == 0.0f ? 0.4f : m_fOpacity * 0.4f;
}

void ZARLabelCtrl::PaintControl(ZARTrueColorDC* dc) {
  ZARControl::PaintControl(dc);
  if (!dc || !m_pParentDialog) return;
  // Erased before the test for empty text, so that clearing the text also removes the old glyphs.
  m_pParentDialog->EraseBackground(dc, &m_rect);
  if (!m_pFont || m_strText.IsEmpty() || !zar::paint::IsPaintable(m_rect)) return;
  const int flags = zar::paint::AlignFlags(m_nTextAlign);
  const float intensity = GetIntensity();
  const int fontHeight = m_pFont->GetFontHeight();
  const unsigned short* text = m_strText;
  if (m_rect.Height() < 2 * fontHeight) {
    dc->TextOutA(m_pFont, &m_rect, text, flags, m_colour, intensity);
    return;
  }
  // Word-wrapped: one line of the font's height after another while a line ends above the
  // bottom; an empty font (height 0) has nothing to show.
  if (fontHeight <= 0) return;
  const int length = m_strText.GetLength();
  std::vector<unsigned short> line;
  ZARRect lineRect(m_rect.left, m_rect.top, m_rect.right, m_rect.top + fontHeight);
  int start = 0;
  // The comparison is strict: with a font height of 16, a rectangle 48 high shows two lines, since
  // the third would end exactly on the bottom.
  while (lineRect.bottom < m_rect.bottom && start < length) {
    int n = m_pFont->GetMaxWordOffset(m_rect.Width(), text + start);
    // An offset of 0 or less takes the whole rest as the last line, so the loop cannot stall.
    const bool last = n <= 0 || n >= length - start;
    if (last) n = length - start;
    line.assign(text + start, text + start + n);
    line.push_back(0);
    // Blanks at the break are skipped, so the next line does not start indented.
    start += n;
    while (start < length && (text[start] == 32 || text[start] == 9)) ++start;
    dc->TextOutA(m_pFont, &lineRect, line.data(), flags, m_colour, intensity);
    if (last) break;
    lineRect.top += fontHeight;
    lineRect.bottom += fontHeight;
  }
}
