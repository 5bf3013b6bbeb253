/*
 * Turns a font into the bytes that go into the font file, and prints fonts back as script lines.
 * Both kinds of source end in font->record: a TrueType file is rasterised and then laid out, a
 * glyph dump is read as it stands and then checked.
 */
#include "tools/zarrc/FontStatement.h"

#include <cstdint>

#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/ScriptPrinter.h"

namespace zar::rc {

bool LoadFontRecord(const std::string& scriptFile, FontResource* font, std::string* problem) {
  const std::string path = ResolveScriptPath(scriptFile, font->path);
  if (font->source == FontResource::Source::TrueType) {
    FontGlyphs glyphs;
    RasterOptions options;
    options.pixelSize = font->pixelSize;
    options.face = font->face;
    options.extended = font->extended;
    return RasterizeFont(path, options, &glyphs, problem) &&
           BuildFontRecord(glyphs, &font->record, problem);
  }
  std::string reason;
  // The dump is read straight into the font, so after a failed check font->record still holds the
  // rejected bytes; go by the return value.
  if (!ReadWholeFile(path, &font->record, &reason)) {
    *problem = "the glyph dump " + path + ": " + reason;
    return false;
  }
  if (!CheckFontRecord(font->record, &reason)) {
    *problem = "the glyph dump " + path + " is not a sound font record: " + reason;
    return false;
  }
  return true;
}

std::string PrintFontStatements(const std::map<int32_t, FontResource>& fonts) {
  std::string out;
  for (const auto& [number, font] : fonts) {
    out += "FONT " + std::to_string(number) + " ";
    if (font.source == FontResource::Source::Glyphs) {
      out += "GLYPHS " + QuoteString(font.path, "", SIZE_MAX) + "\n";
      continue;
    }
    out += QuoteString(font.path, "", SIZE_MAX) + " " + std::to_string(font.pixelSize);
    // Face 0 is the field's default, so it is left out.
    if (font.face != 0) out += " FACE " + std::to_string(font.face);
    if (font.extended) out += " EXTENDED";
    out += "\n";
  }
  return out;
}

}  // namespace zar::rc
