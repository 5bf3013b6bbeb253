/*
 * Parses the MENU and ACCELERATORS statements into the menu model and prints the model back in the
 * same syntax. Parsing is recursive descent over one current token: a method starts on the token
 * it is to judge and, on success, leaves the one after what it consumed. On failure the methods
 * return false up the chain, and the two public parse functions copy the parser's error to the
 * caller. Printing uses the HEX form for raw data and the structured form otherwise.
 */
#include "tools/zarrc/MenuStatement.h"


#include "tools/zarrc/ResourceModel.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/StatementParser.h"

namespace zar::rc {

namespace {

// Pop-ups a script may nest (the library reads 32 levels; deeper ones are test data).
constexpr int kMaxScriptDepth = 64;
// The modifier bits that have a word in the script; a value with any other bit can only be given
// through FLAGS.
constexpr int32_t kShift = 0x04, kCtrl = 0x08, kAlt = 0x10;

class MenuParser : public StatementParser {
 public:
  using StatementParser::StatementParser;

  bool Menu(std::map<int32_t, MenuRecord>* menus, std::map<int32_t, Diagnostic>* places);
  bool Accelerators(AcceleratorTable* table);

 private:
  bool Text(const std::string& context, std::u16string* text);
  bool Items(std::vector<MenuItemRecord>* items, int line, int depth);
  bool Accelerator(AcceleratorTable* table);
};

// Adjacent string tokens are joined, so "Sa" "ve" gives the label Save. The length and the 0 unit
// are therefore checked on the joined text, and errors name the line of the first piece.
bool MenuParser::Text(const std::string& context, std::u16string* text) {
  if (!Expect(TokenKind::String, "a label", context)) return false;
  const int line = token_.line;
  text->clear();
  while (token_.kind == TokenKind::String) {
    *text += token_.string;
    Advance();
  }
  if (text->size() > kMaxStringUnits)
    return Fail(line, context + ": a label holds at most " + std::to_string(kMaxStringUnits) + " units");
  if (text->find(u'\0') != std::u16string::npos)
    return Fail(line, context + ": a label cannot hold a 0 unit (it ends the label)");
  return true;
}

// "{ items }", the brace not yet read.
bool MenuParser::Items(std::vector<MenuItemRecord>* items, int line, int depth) {
  if (depth > kMaxScriptDepth)
    return Fail(line, "pop-ups nest more than " + std::to_string(kMaxScriptDepth) + " deep");
  // Depth 0 is the menu's own list and anything deeper belongs to a pop-up, which decides the
  // keyword in the messages.
  if (!Expect(TokenKind::LeftBrace, "'{'", depth ? "POPUP" : "MENU")) return false;
  const int open = token_.line;
  Advance();
  for (;;) {
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    // Tested before the item keyword is expected, so that a missing brace is reported with the
    // line of the brace left open.
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, std::string(depth ? "POPUP" : "MENU") + " of line " +
                                   std::to_string(open) + " is not closed with '}'");
    if (!Expect(TokenKind::Word, "ITEM, SEPARATOR, POPUP or '}'", "MENU")) return false;
    MenuItemRecord item;
    const int itemLine = token_.line;
    if (IsWord("ITEM")) {
      Advance();
      // The type is not set here because Command is the record's default.
      if (!Text("ITEM", &item.text) || !Expect(TokenKind::Comma, "',' and a command", "ITEM"))
        return false;
      Advance();
      if (!Int("ITEM", &item.command)) return false;
      if (IsWord("FLAGS")) {
        Advance();
        if (!Int("FLAGS", &item.flags)) return false;
      }
    } else if (IsWord("SEPARATOR")) {
      Advance();
      item.type = MenuItemRecord::Separator;
    } else if (IsWord("POPUP")) {
      Advance();
      item.type = MenuItemRecord::Popup;
      // The pop-up's own line goes down with the recursion, so a nesting error points at the POPUP
      // that went too deep.
      if (!Text("POPUP", &item.text) || !Items(&item.items, itemLine, depth + 1)) return false;
    } else {
      return Fail(itemLine, "unknown menu item '" + token_.text + "' (ITEM, SEPARATOR or POPUP)");
    }
    items->push_back(std::move(item));
  }
}

bool MenuParser::Menu(std::map<int32_t, MenuRecord>* menus, std::map<int32_t, Diagnostic>* places) {
  if (!Expect(TokenKind::Number, "a menu number", "MENU")) return false;
  const int line = token_.line;
  // Checked before the cast to int32_t, so that no out-of-range number becomes a key of the maps.
  if (token_.number < 0 || token_.number > kMaxResourceNumber)
    return Fail(line, "menu number " + token_.text + " is out of range (0 to " +
                          std::to_string(kMaxResourceNumber) + ")");
  const int32_t number = static_cast<int32_t>(token_.number);
  // `places` remembers where each number was defined. That may be in another file, in which case
  // the message gives the file's name instead of the word "line".
  auto seen = places->find(number);
  if (seen != places->end())
    return Fail(line, "menu " + std::to_string(number) + " is already defined at " +
                          (seen->second.file == file_ ? "line " : seen->second.file + ":") +
                          std::to_string(seen->second.line));
  Advance();
  // Filled locally and stored only at the end, so a statement that fails leaves both maps as they
  // were.
  MenuRecord menu;
  if (IsWord("HEX")) {
    Advance();
    menu.raw = true;
    if (!Hex("MENU HEX", &menu.bytes)) return false;
  } else if (!Items(&menu.items, line, 0)) {
    return false;
  }
  (*places)[number] = Diagnostic{file_, line, ""};
  (*menus)[number] = std::move(menu);
  return true;
}

// key, command [CTRL] [SHIFT] [ALT] | [FLAGS n]
bool MenuParser::Accelerator(AcceleratorTable* table) {
  AcceleratorRecord record;
  const int line = token_.line;
  if (token_.kind == TokenKind::String) {
    const std::u16string key = token_.string;
    // Lower case is refused because the unit is stored unchanged as a virtual-key code: "S" is
    // 0x53, the S key, but "s" would be 0x73, which is F4.
    const bool ok = key.size() == 1 && ((key[0] >= u'A' && key[0] <= u'Z') || (key[0] >= u'0' && key[0] <= u'9'));
    if (!ok)
      return Fail(line, "an accelerator's key in quotes is one letter A to Z or digit 0 to 9 "
                        "(other keys are given by their virtual-key code)");
    record.key = key[0];
    Advance();
  } else if (!Int("the accelerator", &record.key)) {
    return false;
  }
  if (!Expect(TokenKind::Comma, "',' and a command", "the accelerator")) return false;
  Advance();
  if (!Int("the accelerator", &record.command)) return false;
  // `words` is set once a modifier word was read, `flags` once FLAGS was; the two forms exclude
  // each other.
  bool words = false, flags = false;
  while (token_.kind == TokenKind::Word) {
    const std::string word = token_.text;
    // 0 for FLAGS as well as for an unknown word. The next line tells them apart: an unknown word
    // ends the accelerator and stays the current token for the caller.
    const int32_t bit = word == "CTRL" ? kCtrl : word == "SHIFT" ? kShift : word == "ALT" ? kAlt : 0;
    if (!bit && word != "FLAGS") break;
    // Refuses CTRL FLAGS 4, FLAGS 4 CTRL and a second FLAGS alike.
    if (flags || (words && !bit))
      return Fail(token_.line, "FLAGS stands alone: it gives every modifier bit");
    Advance();
    if (bit) {
      // The bits add up in any order: CTRL SHIFT gives 0x08 | 0x04 = 0x0C. A repeated word would
      // change nothing, so it is reported.
      if (record.modifiers & bit) return Fail(line, word + " is given twice");
      record.modifiers |= bit;
      words = true;
    } else {
      flags = true;
      if (!Int("FLAGS", &record.modifiers)) return false;
    }
  }
  table->records.push_back(record);
  return true;
}

// Records go straight into *table, so after an error it still holds those read before it.
bool MenuParser::Accelerators(AcceleratorTable* table) {
  if (IsWord("HEX")) {
    Advance();
    table->raw = true;
    return Hex("ACCELERATORS HEX", &table->bytes);
  }
  if (!Expect(TokenKind::LeftBrace, "'{' or HEX", "ACCELERATORS")) return false;
  const int open = token_.line;
  Advance();
  for (;;) {
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, "ACCELERATORS of line " + std::to_string(open) + " is not closed with '}'");
    // The token is already known not to be a number, so this call serves to report the error and
    // return false.
    if (token_.kind != TokenKind::String && token_.kind != TokenKind::Number)
      return Expect(TokenKind::Number, "a key or '}'", "ACCELERATORS");
    if (!Accelerator(table)) return false;
  }
}

// `margin` indents the braces and items stand two spaces further in. A sub-menu gets that inner
// margin as its own, so each level moves two spaces right.
std::string PrintItems(const std::vector<MenuItemRecord>& items, const std::string& margin) {
  std::string out = margin + "{\n";
  const std::string inner = margin + "  ";
  for (const MenuItemRecord& item : items) {
    if (item.type == MenuItemRecord::Separator) {
      out += inner + "SEPARATOR\n";
    } else if (item.type == MenuItemRecord::Popup) {
      out += inner + "POPUP " + QuoteString(item.text, inner + "      ") + "\n";
      out += PrintItems(item.items, inner);
    } else {
      out += inner + "ITEM " + QuoteString(item.text, inner + "     ") + ", " +
             std::to_string(item.command);
      // Flags of 0 are left out; the parser leaves the field at 0 when FLAGS is missing.
      if (item.flags) out += " FLAGS " + Hex32(item.flags);
      out += "\n";
    }
  }
  return out + margin + "}\n";
}

}  // namespace

bool ParseMenuStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                        std::map<int32_t, MenuRecord>* menus,
                        std::map<int32_t, Diagnostic>* places, Diagnostic* error) {
  MenuParser parser(lexer, token, file);
  if (parser.Menu(menus, places)) return true;
  *error = parser.error();
  return false;
}

bool ParseAcceleratorsStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                                AcceleratorTable* table, Diagnostic* error) {
  MenuParser parser(lexer, token, file);
  if (parser.Accelerators(table)) return true;
  *error = parser.error();
  return false;
}

std::string PrintMenuStatements(const std::map<int32_t, MenuRecord>& menus) {
  std::string out;
  for (const auto& [number, menu] : menus) {
    // A blank line separates the menus, with none before the first.
    if (!out.empty()) out += "\n";
    if (menu.raw) {
      out += "MENU " + std::to_string(number) + " HEX " + PrintHex(menu.bytes, "  ") + "\n";
      continue;
    }
    out += "MENU " + std::to_string(number) + "\n" + PrintItems(menu.items, "");
  }
  return out;
}

std::string PrintAcceleratorsStatement(const AcceleratorTable& table) {
  if (table.raw) return "ACCELERATORS HEX " + PrintHex(table.bytes, "  ") + "\n";
  std::string out = "ACCELERATORS\n{\n";
  for (const AcceleratorRecord& record : table.records) {
    // The same range that the parser accepts in quotes; a key outside it, such as 0x70, has to be
    // printed as a number.
    const bool letter = (record.key >= 'A' && record.key <= 'Z') || (record.key >= '0' && record.key <= '9');
    out += "  " + (letter ? std::string("\"") + static_cast<char>(record.key) + "\"" : Hex32(record.key));
    out += ", " + std::to_string(record.command);
    // One bit without a word forces the whole value into FLAGS, since words and FLAGS cannot be
    // mixed: 0x0C prints CTRL SHIFT, but 0x0D prints as FLAGS.
    if (record.modifiers & ~(kShift | kCtrl | kAlt)) {
      out += " FLAGS " + Hex32(record.modifiers);
    } else {
      if (record.modifiers & kCtrl) out += " CTRL";
      if (record.modifiers & kShift) out += " SHIFT";
      if (record.modifiers & kAlt) out += " ALT";
    }
    out += "\n";
  }
  return out + "}\n";
}

}  // namespace zar::rc
