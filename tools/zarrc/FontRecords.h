// Font records: the layout of one font in the font file, built from glyph images, checked
// when it comes from outside, and the font file as a whole (table and records).
//
// A record, all integers 32-bit little-endian, offsets from the record's start:
//   0     height: rows of every glyph
//   4     256 advance widths, characters 0-255
//   1028  glyph block size L
//   1032  256 glyph offsets, from the start of the glyph block
//   2056  the glyph block, L bytes; a glyph is width x height coverage bytes, bottom row first
//   2056 + L   1 byte: 1 when the extended part follows, else 0
// and the extended part: 8 unread bytes (zarrc writes 0), 28,672 widths of 0x3000-0x9FFF, the
// size B of block 1, 28,672 offsets into block 1, block 1 (B bytes), 8 unread bytes, 1,776
// widths of 0xF900-0xFFEF, 1,776 offsets into block 2, block 2 (to the record's end).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/zarrc/FontResource.h"
#include "tools/zarrc/PathText.h"

namespace zar::rc {

class FileBatch;

constexpr int kBasicGlyphs = 256;
constexpr char16_t kExtended1First = 0x3000;
constexpr int kExtended1Glyphs = 0x9FFF - 0x3000 + 1;  // 28,672
constexpr char16_t kExtended2First = 0xF900;
constexpr int kExtended2Glyphs = 0xFFEF - 0xF900 + 1;  // 1,776

// One character: its advance width and width x height coverage bytes, bottom row first.
struct GlyphImage {
  int32_t width = 0;
  std::vector<uint8_t> bits;
};

// A font before it is laid out: the glyphs of characters 0-255 and, when `extended`, those of
// the two extended ranges.
struct FontGlyphs {
  int32_t height = 0;
  std::vector<GlyphImage> basic = std::vector<GlyphImage>(kBasicGlyphs);
  bool extended = false;
  std::vector<GlyphImage> extended1;  // kExtended1Glyphs when extended
  std::vector<GlyphImage> extended2;  // kExtended2Glyphs when extended
};

// The record of the font. Glyphs with the same bytes are stored once in their block. False,
// with the reason, when a glyph's size does not match the font or the record would exceed
// the 32-bit sizes of the layout.
bool BuildFontRecord(const FontGlyphs& font, std::vector<uint8_t>* record, std::string* error);

// Whether the bytes are a whole record that the library reads without leaving it: the
// height and widths are not negative, every glyph lies inside its block, and every table the
// flag announces is there. Bytes after the record's last table are allowed (the library never
// reads them). False with the reason otherwise.
bool CheckFontRecord(const std::vector<uint8_t>& record, std::string* problem);

// Appends the font file's offset table and records after its header: the table runs from font
// 0 up to the highest number (-1 where there is no font) and the records follow in number
// order. False when the file would exceed 32-bit offsets.
bool AppendFontFile(const std::map<int32_t, FontResource>& fonts, std::vector<uint8_t>* file,
                    std::string* error);

// Reads the fonts of a font file (header included) back as glyph-dump fonts without a path:
// each record is the bytes from its offset to the next record or the end of the file. What
// is malformed, or would not be written back as it stands, is listed in *problems (one
// message each, without the file name); what could be read is still put into *fonts.
void DecodeFontFile(const std::vector<uint8_t>& file, std::map<int32_t, FontResource>* fonts,
                    std::vector<std::string>* problems);

// Gives each font without a path a glyph dump, a file of its record's bytes, which becomes its
// path in the script: NAME.font<n>.glyphs in the place `place` says, added to `batch`. False,
// with the reason, when a file cannot be written.
bool WriteGlyphDumps(std::map<int32_t, FontResource>* fonts, const DumpSideFiles& place,
                     FileBatch* batch, std::string* error);

}  // namespace zar::rc
