/*
 * Turns characters of a scalable font into coverage bitmaps that share one cell height and
 * baseline. RasterizeFont validates the options and the face, derives the cell from the size
 * metrics, renders '?' once as the fallback, then fills the basic and, on request, the extended
 * tables through Rasterizer. Rendering goes through the face's single glyph slot, so a glyph must
 * be copied out before the next is loaded.
 */
#include "tools/zarrc/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

namespace zar::rc {

namespace {

struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDone>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDone>;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

class Rasterizer {
 public:
  Rasterizer(FT_Face face, int ascent, int descent)
      : face_(face), ascent_(ascent), descent_(descent) {}

  int height() const { return ascent_ + descent_; }

  // The glyph of the character, or false when the face has none (or FreeType cannot render
  // it).
  bool Render(char32_t c, GlyphImage* out) const {
    // Index 0 is FreeType's answer for a character that the face does not map.
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    if (index == 0) return false;
    // Outlines only: embedded bitmaps of some faces are one bit deep.
    if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An empty bitmap, as for a space, passes whatever its pixel mode, since it still has an
    // advance.
    if (bitmap.rows > 0 && bitmap.width > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
      return false;
    // Advances are in 1/64 pixel, so adding 32 rounds to nearest: 488 (7.625 pixels) gives 520 >>
    // 6 = 8.
    const long advance = (slot->advance.x + 32) >> 6;
    out->width = static_cast<int32_t>(std::clamp<long>(advance, 0, 0xFFFF));
    out->bits.assign(static_cast<size_t>(out->width) * static_cast<size_t>(height()), 0);
    const int rows = static_cast<int>(bitmap.rows);
    const int columns = static_cast<int>(bitmap.width);
    const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (int by = 0; by < rows; ++by) {
      // Rows counted from the cell's bottom; bitmap row 0 is the top one.
      const int row = descent_ + slot->bitmap_top - 1 - by;
      // With descent 3 and bitmap_top 9, bitmap row 0 lands in row 11 and bitmap row 9, the first
      // below the baseline, in row 2.
      if (row < 0 || row >= height()) continue;
      // With a negative pitch the bottom row is taken as first in the buffer, so the row index is
      // mirrored.
      const unsigned char* src =
          bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch >= 0 ? by : rows - 1 - by) * pitch;
      for (int bx = 0; bx < columns; ++bx) {
        const int column = slot->bitmap_left + bx;
        if (column < 0 || column >= out->width) continue;
        out->bits[static_cast<size_t>(row) * out->width + column] = src[bx];
      }
    }
    return true;
  }

  // Control characters are invisible; a missing glyph becomes '?'.
  GlyphImage Glyph(char32_t c, const GlyphImage& fallback) const {
    GlyphImage glyph;
    if (IsControl(c)) return glyph;
    // Render fails before it touches the glyph, so the fallback replaces an untouched value. If
    // the face lacks '?' as well, the fallback is a default GlyphImage.
    if (!Render(c, &glyph)) glyph = fallback;
    return glyph;
  }

 private:
  // Borrowed: RasterizeFont's Face owns it and must outlive this object.
  FT_Face face_;
  int ascent_;
  int descent_;
};

}  // namespace

bool RasterizeFont(const std::string& path, const RasterOptions& options, FontGlyphs* font,
                   std::string* error) {
  if (options.pixelSize < 1 || options.pixelSize > kMaxPixelSize) {
    *error = "the size " + std::to_string(options.pixelSize) + " is out of range (1 to " +
             std::to_string(kMaxPixelSize) + ")";
    return false;
  }
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    *error = "FreeType cannot be initialised";
    return false;
  }
  Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  // A negative index would make FreeType merely probe the file, so it is refused first.
  if (options.face < 0 || FT_New_Face(library.get(), path.c_str(), options.face, &rawFace) != 0) {
    *error = "cannot read face " + std::to_string(options.face) + " of " + path + " as a font";
    return false;
  }
  // Declared after the library so that it is destroyed first; FreeType's shutdown must come last.
  Face face(rawFace);
  if (!FT_IS_SCALABLE(face.get())) {
    *error = path + " is not a scalable font";
    return false;
  }
  // Render looks glyphs up by Unicode code point, which needs this map selected.
  if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) {
    *error = path + " has no Unicode character map";
    return false;
  }
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
    *error = path + " cannot be set to " + std::to_string(options.pixelSize) + " pixels";
    return false;
  }
  const FT_Size_Metrics& metrics = face->size->metrics;
  // Both metrics are in 1/64 pixel and round up: an ascender of 611 gives 10 rows, a descender of
  // -150 gives 3. The lower bound of 0 keeps the height from going negative, which BuildFontRecord
  // would reject.
  const int ascent = static_cast<int>(std::max<FT_Pos>(0, (metrics.ascender + 63) >> 6));
  const int descent = static_cast<int>(std::max<FT_Pos>(0, (-metrics.descender + 63) >> 6));
  const Rasterizer rasterizer(face.get(), ascent, descent);

  *font = FontGlyphs();
  // The caller's font is reset only after the last check, so a failed call leaves it as it was.
  font->height = rasterizer.height();
  GlyphImage question;
  rasterizer.Render(U'?', &question);
  for (int c = 0; c < kBasicGlyphs; ++c) font->basic[c] = rasterizer.Glyph(c, question);
  font->extended = options.extended;
  if (options.extended) {
    font->extended1.resize(kExtended1Glyphs);
    for (int i = 0; i < kExtended1Glyphs; ++i)
      font->extended1[i] = rasterizer.Glyph(kExtended1First + i, question);
    font->extended2.resize(kExtended2Glyphs);
    for (int i = 0; i < kExtended2Glyphs; ++i)
      font->extended2[i] = rasterizer.Glyph(kExtended2First + i, question);
  }
  return true;
}

}  // namespace zar::rc
