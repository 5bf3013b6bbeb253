// Text output on the drawing surface: one line of a string laid out in a rectangle and blended
// into the surface in a colour, glyph by glyph. ZARTrueColorDC::TextOutA is this operation.
#pragma once

#include "foundation/CLR.h"
#include "foundation/ZARRect.h"

class ZARFont;
class ZARTrueColorDC;

namespace zar::render {

// TextOutA's flags.
enum ETextFlags {
  kTextCentred = 0x1,   // centre the line between the rectangle's left and right
  kTextRight = 0x2,     // align the line to the right edge (with 0x1: both offsets added)
  kTextInverted = 0x4,  // 255 - coverage is used: the cells are painted, the glyphs left open
  kTextModulate = 0x8,  // the colour multiplies the surface instead of covering it
  kTextItalic = 0x10,   // glyph row j is drawn j / 4 pixels further right
};

// Draws one line of the zero-terminated text with the font into the rectangle and returns the
// pen's advance in pixels (tabs included). The rectangle's left and top are raised to 0, a
// right or bottom past the surface becomes its width or height - 1; the text stands on the
// rectangle's bottom row and a character is drawn whole or not at all. Without alignment the
// whole string is laid out from the left; with it, the first line that the font's line
// breaking gives. `intensity` 0 means full strength, a fraction fades the glyphs.
//
// Pixels that would fall outside the surface (an aligned line wider than its rectangle, the
// italic slant, both alignment flags at once) are skipped; every other pixel is blended as if
// they were not. Null arguments and an empty text draw nothing and give 0.
int TextOut(ZARTrueColorDC& dc, const ZARFont* font, const ZARRect* rect,
            const unsigned short* text, int flags, const CLR& colour, float intensity);

}  // namespace zar::render
