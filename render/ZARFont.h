// ZARFont: one bitmap font of the application's font file (.zrf). Per character it holds an
// advance width and an 8-bit coverage bitmap (advance width bytes per row, font height rows,
// bottom row first; 0 is background, 255 full ink), anti-aliased when the file was made.
//
// Characters 0-255 are copied out of the mapped file; the two extended ranges 0x3000-0x9FFF and
// 0xF900-0xFFEF, loaded only when the resource set's language is 3 and the record has them, keep
// their widths here and point into the mapping for their glyphs. Any other character falls back
// to '?'.
//
// The file is outside input, so every offset and size in it is checked before use: a number
// past the file's offset table (which ends where the first record begins) or a record that
// does not fit the file gives an empty font (height 0, widths 0, no glyphs: it draws nothing),
// a glyph that does not fit its block draws blank with its width kept, and a negative width
// counts as 0. Extended tables that do not fit are not loaded, so their characters fall back
// to '?'. Fonts are made and cached by the application (GetFont); after construction they
// never change.
#pragma once

#include <cstddef>
#include <memory>

class ZARApplication;

class ZARFont {
 public:
  ZARFont(const ZARFont&) = delete;
  ZARFont& operator=(const ZARFont&) = delete;

  unsigned GetFontID() const { return m_nFontID; }
  // Rows of every glyph bitmap.
  int GetFontHeight() const { return m_nHeight; }
  // Advance width of a character in pixels.
  int GetCharWidthA(unsigned short c) const;
  // The coverage bitmap of a character: GetCharWidthA(c) bytes per row, GetFontHeight() rows,
  // bottom row first; null when the font has no bitmap for it (it draws blank). Characters
  // below 32 share the space glyph, whose rows are GetCharWidthA(32) bytes long.
  const unsigned char* GetCharBits(unsigned short c) const;
  // Sum of the advance widths of a zero-terminated string (null counts as empty), limited to
  // the int range.
  int GetStringWidth(const unsigned short* text) const;
  // Line breaking: the number of characters that form the first line of `text` when a line
  // may be at most maxWidth pixels wide. 0 when the whole text fits (its width stays below
  // maxWidth); after a line feed, the count up to and including it; on overflow, the count up
  // to the last character <= 32 found going back from the overflowing one (down to the second
  // character; without one, up to the overflowing character), grown by the spaces that follow
  // it, and never 0, so that a caller stepping through lines always moves on.
  int GetMaxWordOffset(int maxWidth, const unsigned short* text) const;

  // No advance width is taken above this; it keeps sums of widths within int for long texts.
  static constexpr int kMaxCharWidth = 0xFFFF;
  // A record of a taller font holds no font (the largest window's side: such a glyph is never
  // seen whole); it keeps the line heights and steps that controls add up within int.
  static constexpr int kMaxFontHeight = 8192;

 protected:
  friend class ZARApplication;

  // The font of that number in the current application's mapped font file.
  explicit ZARFont(unsigned fontID);
  // The font of that number in a font file of `fileSize` bytes at `file` (null: an empty
  // font). The extended tables are loaded when `unicodeExtras` is set and the record has them;
  // their glyphs point into `file`, which must outlive the font.
  ZARFont(unsigned fontID, const unsigned char* file, size_t fileSize, bool unicodeExtras);
  ~ZARFont();

 private:
  static constexpr int kExtended1First = 0x3000;
  static constexpr int kExtended1Count = 0x9FFF - 0x3000 + 1;  // 28,672
  static constexpr int kExtended2First = 0xF900;
  static constexpr int kExtended2Count = 0xFFEF - 0xF900 + 1;  // 1,776

  void Build(const unsigned char* file, size_t fileSize, bool unicodeExtras);
  // The extended tables of a record whose flag byte lies just before `at`.
  void BuildExtended(const unsigned char* file, size_t fileSize, size_t at);

  unsigned m_nFontID = 0;
  int m_widths[256] = {};
  const unsigned char* m_glyphs[256] = {};
  int m_nHeight = 0;
  std::unique_ptr<unsigned char[]> m_pGlyphData;
  std::unique_ptr<int[]> m_pExtWidths1;
  std::unique_ptr<const unsigned char*[]> m_pExtGlyphs1;
  std::unique_ptr<int[]> m_pExtWidths2;
  std::unique_ptr<const unsigned char*[]> m_pExtGlyphs2;
};
