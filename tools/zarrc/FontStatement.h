// The FONT statement of a script: the record it turns into, and the statement printed back.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/zarrc/FontRasterizer.h"
#include "tools/zarrc/FontResource.h"

namespace zar::rc {

// Fills font->record from the font's source: rasterises its TrueType file or reads and checks
// its glyph dump. Relative paths are taken from the folder of `scriptFile`. False, with the
// reason, when the file cannot be read or is not a font or a sound record.
bool LoadFontRecord(const std::string& scriptFile, FontResource* font, std::string* problem);

// The FONT statements of the fonts, one line each, in number order.
std::string PrintFontStatements(const std::map<int32_t, FontResource>& fonts);

}  // namespace zar::rc
