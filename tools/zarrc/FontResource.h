// A font of a resource set as zarrc holds it: where the script takes it from, and the record
// it becomes in the font file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zar::rc {

struct FontResource {
  enum class Source {
    TrueType,  // FONT n "file" size [FACE f] [EXTENDED]: rasterised through FreeType
    Glyphs,    // FONT n GLYPHS "file": a glyph dump, the record's bytes as they stand
  };
  Source source = Source::Glyphs;
  // The file as the script names it (relative paths are taken from the script's folder).
  // Empty for a font read back from a set until its glyph dump is written.
  std::u16string path;
  int32_t pixelSize = 0;  // TrueType: the size in pixels
  int32_t face = 0;       // TrueType: the face within a font collection
  bool extended = false;  // TrueType: write the tables of 0x3000-0x9FFF and 0xF900-0xFFEF
  // The record as it goes into the font file.
  std::vector<uint8_t> record;
};

}  // namespace zar::rc
