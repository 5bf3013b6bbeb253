// Which characters of a set's strings no font of the set can draw. The library draws such a
// character as '?' (or not at all), which a translator only finds by looking at every screen,
// so zarrc reports them when it compiles.
#pragma once

#include <string>
#include <vector>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

// Whether the font record has a glyph of its own for `c`: a non-zero advance width and not the
// copy of '?' that stands in for a character the face lacks. The extended tables count only
// when `unicodeExtras` (the set's dialog language is 3), as in the library.
bool FontDrawsCharacter(const std::vector<uint8_t>& record, char16_t c, bool unicodeExtras);

// One message per string that uses such characters ("string 12 uses U+4E2D, U+6587, which
// no font of the set draws"), in number order. Control characters below U+0020 are layout,
// not ink, and never reported. A set without fonts gets no messages: it is a partial set
// (strings only) whose fonts come from elsewhere.
std::vector<std::string> FindUndrawnCharacters(const ResourceSet& set);

}  // namespace zar::rc
