// TrueType and OpenType fonts rasterised through FreeType into the glyphs of a font record.
#pragma once

#include <string>

#include "tools/zarrc/FontRecords.h"

namespace zar::rc {

struct RasterOptions {
  int pixelSize = 0;      // the em size in pixels (1 to kMaxPixelSize)
  int face = 0;           // the face within a font collection (.ttc)
  bool extended = false;  // also the ranges 0x3000-0x9FFF and 0xF900-0xFFEF
};
constexpr int kMaxPixelSize = 255;

// Each character becomes an 8-bit anti-aliased coverage bitmap as wide as its rounded
// advance and as high as the font's ascent plus descent at that size, with the baseline at
// the descent's row; ink outside that cell is cut off. Control characters (U+0000-U+001F,
// U+007F-U+009F) get width 0; a character the face has no glyph for gets the glyph of '?'.
// False, with the reason, when the file cannot be read as a scalable font with a Unicode
// character map.
bool RasterizeFont(const std::string& path, const RasterOptions& options, FontGlyphs* font,
                   std::string* error);

}  // namespace zar::rc
