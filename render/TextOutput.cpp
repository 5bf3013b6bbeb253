// Text output: line layout, and the pen's walk along the line placing each glyph's rows for
// the blend (render/TextBlend.h).
#include "render/TextOutput.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "render/TextBlend.h"
#include "render/ZARFont.h"
#include "render/ZARTrueColorDC.h"

namespace zar::render {

namespace {

constexpr int kTabStep = 50;

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

struct GlyphPlacement {
  const unsigned char* bits;  // bottom row first
  long long stride;           // bytes per glyph row
  long long columns;          // columns drawn of each row
  long long rows;             // rows drawn, from the bottom one
  long long x;                // the pen
  long long baseRow;          // the surface row of glyph row 0
  bool italic;
};

// Glyph row j lands on surface row baseRow - j, shifted j / 4 columns right when italic;
// columns outside the surface are skipped. The caller keeps every row inside the surface.
void DrawGlyph(ZARTrueColorDC& dc, const GlyphPlacement& g, TextBlendGlyph blendGlyph,
               const TextBlend& blend) {
  const long long width = dc.GetWidth();
  // Rows are stored bottom-up, so each glyph row up is one line further on in memory.
  const long long step = dc.GetLargeurLigne();
  for (long long j = 0; j < g.rows;) {
    // A run of rows with the same shift: four when italic, all of them otherwise.
    const long long shift = g.italic ? j / 4 : 0;
    const long long end = g.italic ? std::min(g.rows, j + 4 - j % 4) : g.rows;
    const long long gx = g.x + shift;
    const long long from = std::max<long long>(0, -gx);
    const long long to = std::min<long long>(g.columns, width - gx);
    if (from < to) {
      unsigned char* row =
          dc.GetDisplayBytes(static_cast<int>(gx + from), static_cast<int>(g.baseRow - j));
      blendGlyph(row, static_cast<ptrdiff_t>(step), g.bits + j * g.stride + from,
                 static_cast<ptrdiff_t>(g.stride), static_cast<size_t>(to - from),
                 static_cast<size_t>(end - j), blend);
    }
    j = end;
  }
}

}  // namespace

int TextOut(ZARTrueColorDC& dc, const ZARFont* font, const ZARRect* rect,
            const unsigned short* text, int flags, const CLR& colour, float intensity) {
  if (!font || !rect || !text || text[0] == 0) return 0;

  // The rectangle; a right or bottom past the surface stops one short of its edge.
  const long long surfaceWidth = dc.GetWidth();
  const long long surfaceHeight = dc.GetHeight();
  const long long left = std::max(rect->left, 0);
  long long right = rect->right > surfaceWidth ? surfaceWidth - 1 : rect->right;
  const long long bottom = rect->bottom > surfaceHeight ? surfaceHeight - 1 : rect->bottom;
  const long long top = std::max(rect->top, 0);
  const int fontHeight = font->GetFontHeight();
  const bool italic = (flags & kTextItalic) != 0;
  if (italic) right -= fontHeight / 4;  // room for the slant
  const long long span = right - left;

  // The line: the whole string from the left, or the first line of the line breaking placed
  // by the alignment.
  size_t count = SIZE_MAX;
  long long x = left;
  if (flags & (kTextCentred | kTextRight)) {
    const int n = font->GetMaxWordOffset(ClampToInt(span), text);
    long long w = 0;
    size_t i = 0;
    for (; text[i] && (n == 0 || i < static_cast<size_t>(n)); ++i)
      w += font->GetCharWidthA(text[i]);
    count = i;
    if (flags & kTextCentred)
      x = static_cast<long long>(
          std::trunc(static_cast<double>(right - w - left) * 0.5 + static_cast<double>(left)));
    if (flags & kTextRight) x += right - w - left;
  }

  const TextBlend& blend = TextBlendFor(flags, intensity, colour);
  const TextBlendGlyph blendGlyph = ActiveTextBlendGlyph();
  const long long rows = std::min<long long>(bottom - top, fontHeight);
  const int spaceWidth = font->GetCharWidthA(32);

  long long pen = x;
  const long long limit = x + span;
  for (size_t i = 0; i < count && text[i]; ++i) {
    const unsigned short c = text[i];
    if (c == 9) {
      pen = x + kTabStep * ((pen - x) / kTabStep + 1);
      continue;
    }
    const int advance = font->GetCharWidthA(c);
    if (pen + advance > limit) break;
    const unsigned char* bits = font->GetCharBits(c);
    if (bits && rows > 0) {
      // Control characters show the space glyph, read as the space's own rows.
      const long long stride = c < 32 ? spaceWidth : advance;
      const long long columns = std::min<long long>(advance, stride);
      const GlyphPlacement g{bits, stride, columns, rows, pen, bottom - 1, italic};
      DrawGlyph(dc, g, blendGlyph, blend);
    }
    pen += advance;
  }
  return ClampToInt(pen - x);
}

}  // namespace zar::render

int ZARTrueColorDC::TextOutA(const ZARFont* font, const ZARRect* rect, const unsigned short* text,
                             int flags, const CLR& colour, float intensity) {
  return zar::render::TextOut(*this, font, rect, text, flags, colour, intensity);
}
