// Prints a ResourceSet as a script that ParseScript reads back into the same set.
#pragma once

#include <string>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

std::string PrintScript(const ResourceSet& set);

// A string literal for the text, quotes included: printable characters as UTF-8, the rest as
// escapes. Long texts are split into adjacent literals after "\n" and near `width` columns,
// continued on new lines with `indent`.
std::string QuoteString(const std::u16string& text, const std::string& indent, size_t width = 90);

}  // namespace zar::rc
