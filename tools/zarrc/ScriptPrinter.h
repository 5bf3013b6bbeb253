// Prints a ResourceSet as a script that ParseScript reads back into the same set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

std::string PrintScript(const ResourceSet& set);

// A string literal for the text, quotes included: printable characters as UTF-8, the rest as
// escapes. Long texts are split into adjacent literals after "\n" and near `width` columns,
// continued on new lines with `indent`.
std::string QuoteString(const std::u16string& text, const std::string& indent, size_t width = 90);

// "0x…" in upper-case digits.
std::string Hex32(int32_t value);
// Bytes as hexadecimal literals of 32 bytes each, continued on new lines with `indent`.
std::string PrintHex(const std::vector<uint8_t>& bytes, const std::string& indent);

}  // namespace zar::rc
