/*
 * Renders a ResourceSet as script text, in the order languages, fonts, pictures, dialogs, menus,
 * accelerators, strings, leaving out empty sections. Language words and the string table are
 * written here; the other sections come from the modules that know their statements. Text literals
 * are first cut into indivisible pieces and then wrapped into adjacent literals, which the parser
 * joins again.
 */
#include "tools/zarrc/ScriptPrinter.h"

#include <cstdio>
#include <vector>

#include "tools/zarrc/DialogStatement.h"
#include "tools/zarrc/FontStatement.h"
#include "tools/zarrc/MenuStatement.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/PictureRecords.h"

namespace zar::rc {

namespace {

std::string UnitEscape(char16_t unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
  return buffer;
}

// The text as pieces that must not be split: one escape or one character each.
std::vector<std::string> Pieces(const std::u16string& text) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    std::string piece;
    switch (unit) {
      case u'\\': piece = "\\\\"; break;
      case u'"': piece = "\\\""; break;
      case u'\n': piece = "\\n"; break;
      case u'\r': piece = "\\r"; break;
      case u'\t': piece = "\\t"; break;
      case u'\a': piece = "\\a"; break;
      case u'\0': piece = "\\0"; break;
      default:
        // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The low half is then skipped. A half without its partner falls through to the
        // escape below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
          AppendUtf8(&piece, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
          ++i;
        } else if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) ||
                   (unit >= 0xD800 && unit <= 0xDFFF)) {
          // Controls and lone surrogates have no visible (or no UTF-8) form.
          piece = UnitEscape(unit);
        } else {
          AppendUtf8(&piece, unit);
        }
    }
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace

// The first literal is assumed to start at the indent's column too. Columns count UTF-8 bytes, not
// characters, and the test comes after a piece is added, so a line may run slightly past `width`.
std::string QuoteString(const std::u16string& text, const std::string& indent, size_t width) {
  std::string out = "\"";
  size_t column = indent.size() + 1;
  std::vector<std::string> pieces = Pieces(text);
  for (size_t i = 0; i < pieces.size(); ++i) {
    out += pieces[i];
    column += pieces[i].size();
    // Without this test a text ending in a newline would be followed by an empty literal.
    const bool more = i + 1 < pieces.size();
    // Compares with the two-character escape. A backslash followed by the letter n in the text
    // yields two separate pieces and does not match.
    if (more && (pieces[i] == "\\n" || column >= width)) {
      out += "\"\n" + indent + "\"";
      column = indent.size() + 1;
    }
  }
  out += "\"";
  return out;
}

// Negative values print as their 32-bit pattern: -1 gives 0xFFFFFFFF.
std::string Hex32(int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
  return buffer;
}

std::string PrintHex(const std::vector<uint8_t>& bytes, const std::string& indent) {
  std::string out = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Byte 32 starts a new literal and byte 4 only gets a space before it; the line break takes
    // precedence, as 32 is also a multiple of 4.
    if (i && i % 32 == 0) out += "\"\n" + indent + "\"";
    else if (i && i % 4 == 0) out += " ";
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
    out += buffer;
  }
  return out + "\"";
}

std::string PrintScript(const ResourceSet& set) {
  std::string out = "// Resource set script (zarrc --dump).\n";
  // One word for all files, the dialog file's, with FOR lines for the files that differ.
  const int32_t general = set.language[static_cast<int>(FileKind::Dialogs)];
  out += "LANGUAGE " + std::to_string(general) + "\n";
  // Marks kinds already named in a FOR line. Without it, two kinds sharing a word would each start
  // a line, and the parser rejects a second LANGUAGE for the same kind.
  std::vector<bool> done(kFileKindCount, false);
  for (int i = 0; i < kFileKindCount; ++i) {
    if (done[i] || set.language[i] == general) continue;
    std::string kinds;
    for (int j = i; j < kFileKindCount; ++j) {
      if (done[j] || set.language[j] != set.language[i]) continue;
      done[j] = true;
      if (!kinds.empty()) kinds += ", ";
      kinds += KeywordOf(static_cast<FileKind>(j));
    }
    out += "LANGUAGE " + std::to_string(set.language[i]) + " FOR " + kinds + "\n";
  }
  if (!set.fonts.empty()) out += "\n" + PrintFontStatements(set.fonts);
  if (!set.pictures.empty()) out += "\n" + PrintPictureStatements(set.pictures);
  if (!set.dialogs.empty()) out += "\n" + PrintDialogStatements(set.dialogs);
  if (!set.menus.empty()) out += "\n" + PrintMenuStatements(set.menus);
  // A raw table is printed even when it has no records.
  if (set.accelerators.raw || !set.accelerators.records.empty())
    out += "\n" + PrintAcceleratorsStatement(set.accelerators);
  if (!set.strings.empty()) {
    out += "\nSTRINGTABLE\n{\n";
    for (const auto& [number, text] : set.strings) {
      // Continuation lines are indented by the width of this head, five columns for string 12, so
      // the literals line up.
      std::string head = "  " + std::to_string(number) + " ";
      out += head + QuoteString(text, std::string(head.size(), ' ')) + "\n";
    }
    out += "}\n";
  }
  return out;
}

}  // namespace zar::rc
