/*
 * Reads DIALOG statements of the script into the dialog model and prints the model back as such
 * statements. The parser works on one current token and descends from the dialog to its controls
 * and on through group and tab braces, with the control table deciding which extra words a family
 * accepts. The printer leaves out values that equal the parser's defaults and puts the options
 * where the parser looks for them, so the two have to be changed together.
 */
#include "tools/zarrc/DialogStatement.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tools/zarrc/ControlStatements.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/ResourceModel.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/StatementParser.h"

namespace zar::rc {

namespace {

// The methods return false once an error has been recorded, and callers hand that straight up
// without reading on. After a success the current token is the first one the method did not use.
class DialogParser : public StatementParser {
 public:
  using StatementParser::StatementParser;

  bool Run(std::map<int32_t, DialogRecord>* dialogs, std::map<int32_t, Diagnostic>* places);

 private:
  // "a, b"
  bool Pair(const std::string& context, int32_t* a, int32_t* b);
  bool Text(const std::string& context, std::u16string* text);
  bool Float(const std::string& context, float* value);
  bool Dialog(DialogRecord* dialog, int line);
  // A null form stands for a type outside the table, which takes the common options but has no
  // fields. depth counts the groups and tab controls around the statement, 0 directly in the
  // dialog.
  bool Control(std::vector<ControlRecord>* into, const ControlStatementForm* form, int32_t type,
               int depth);
  bool Record(std::vector<ControlRecord>* into);
  // A control statement whose keyword `word` (on `line`) has been read: true with *handled
  // false when the word starts none.
  bool ControlStatement(const std::string& word, std::vector<ControlRecord>* into, int depth,
                        bool* handled);
  // "{ entries }": `entry` reads one entry each time until the closing brace.
  bool Block(const std::string& context, const char* contents, int depth,
             const std::function<bool()>& entry);
  // "{ control statements }" of a family that holds others.
  bool Members(std::vector<ControlRecord>* into, const std::string& context, int depth);
  // "{ TAB "name" [CONTROLCOUNT n] { control statements } … }" of a tab control.
  bool Tabs(ControlRecord* control, const std::string& context, int depth);

};

// Expect only checks the comma, so it has to be stepped over here, while Int moves on by itself.
bool DialogParser::Pair(const std::string& context, int32_t* a, int32_t* b) {
  if (!Int(context, a)) return false;
  if (!Expect(TokenKind::Comma, "','", context)) return false;
  Advance();
  return Int(context, b);
}

// Strings that stand next to each other are joined, so "Hel" "lo" reads as Hello and a long text
// can run over several lines. At least one string is required, though it may be empty.
bool DialogParser::Text(const std::string& context, std::u16string* text) {
  if (!Expect(TokenKind::String, "a text", context)) return false;
  text->clear();
  while (token_.kind == TokenKind::String) {
    *text += token_.string;
    Advance();
  }
  // The extra 1 stands for the terminator that the record stores: 9999 units pass, 10000 do not.
  if (text->size() + 1 > 10000)
    return Fail(token_.line, context + ": a text holds at most 9999 units");
  return true;
}

// Takes a bare number, or a single quoted string that strtof must use up entirely, such as "0.5".
// PrintFloat writes the quoted form.
bool DialogParser::Float(const std::string& context, float* value) {
  if (token_.kind == TokenKind::Number) {
    *value = static_cast<float>(token_.number);
    Advance();
    return true;
  }
  if (!Expect(TokenKind::String, "a number or a decimal number in quotes", context)) return false;
  std::string text;
  // Units outside ASCII become '?', where strtof stops, so they lead to the error below instead of
  // being cut down to some other character.
  for (char16_t unit : token_.string) text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  char* end = nullptr;
  *value = std::strtof(text.c_str(), &end);
  // For an empty string strtof stops on the terminator at once, so the test of *end alone would
  // accept it.
  if (text.empty() || *end != '\0')
    return Fail(token_.line, context + ": '" + text + "' is not a decimal number");
  Advance();
  return true;
}

// Groups in groups: deeper than this a script is refused (the library reads 32 levels).
constexpr int kMaxMemberDepth = 64;

bool DialogParser::ControlStatement(const std::string& word, std::vector<ControlRecord>* into,
                                    int depth, bool* handled) {
  *handled = true;
  // A type that has a row gets that row's form, so CONTROL 23 takes MINIMUM and the other fields
  // just as SLIDER does. Type 16 has no row and gets a null form.
  if (word == "CONTROL") {
    int32_t type;
    if (!Int("CONTROL", &type)) return false;
    if (!Expect(TokenKind::Comma, "','", "CONTROL")) return false;
    Advance();
    return Control(into, FindControlStatement(type), type, depth);
  }
  // No depth is passed on, because the bytes of a RECORD are not looked into and cannot nest here.
  if (word == "RECORD") return Record(into);
  if (const ControlStatementForm* form = FindControlStatement(word))
    return Control(into, form, form->type, depth);
  *handled = false;
  // True with *handled false leaves the decision to the caller: the dialog goes on to try its own
  // items, while a group reports an unknown statement.
  return true;
}

bool DialogParser::Block(const std::string& context, const char* contents, int depth,
                         const std::function<bool()>& entry) {
  // Checked before the brace is read, which bounds the recursion whatever the script holds. A
  // group directly in the dialog has depth 0, so 64 groups inside each other pass and the 65th is
  // refused.
  if (depth >= kMaxMemberDepth)
    return Fail(token_.line, context + " nests more than " + std::to_string(kMaxMemberDepth) +
                                 " levels deep");
  if (!Expect(TokenKind::LeftBrace, std::string("'{' and its ") + contents, context)) return false;
  // The opening line is kept for the message, since at the end of the script the current token can
  // be far from the brace that was left open.
  const int line = token_.line;
  Advance();
  for (;;) {
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, context + " of line " + std::to_string(line) + " is not closed with '}'");
    // An entry that returns true must have consumed at least one token, or this loop would not
    // end.
    if (!entry()) return false;
  }
}

bool DialogParser::Members(std::vector<ControlRecord>* into, const std::string& context,
                           int depth) {
  return Block(context, "member controls", depth, [&] {
    if (!Expect(TokenKind::Word, "a control statement or '}'", context)) return false;
    // The word and its line are copied because Advance replaces the current token, and both are
    // needed afterwards for the lookup and the message.
    const std::string word = token_.text;
    const int wordLine = token_.line;
    Advance();
    bool handled = false;
    if (!ControlStatement(word, into, depth + 1, &handled)) return false;
    if (!handled) return Fail(wordLine, "unknown control statement '" + word + "' in " + context);
    return true;
  });
}

bool DialogParser::Tabs(ControlRecord* control, const std::string& context, int depth) {
  return Block(context, "tabs", depth, [&] {
    // A token the lexer could not read is reported with the lexer's own message rather than as a
    // missing TAB.
    if (token_.kind == TokenKind::Error) return Fail(lexer_.error().line, lexer_.error().message);
    if (!IsWord("TAB")) return Fail(token_.line, context + " needs TAB or '}', found " + Describe(token_));
    Advance();
    TabRecord tab;
    if (!Text(context + " TAB", &tab.name)) return false;
    // The override replaces only the count written for this tab; the controls in its braces are
    // still all written.
    if (IsWord("CONTROLCOUNT")) {
      Advance();
      int32_t count;
      if (!Int(context + " TAB CONTROLCOUNT", &count)) return false;
      tab.controlCountOverride = count;
    }
    // depth goes on unchanged because Members adds the level itself. Controls in a tab of a
    // top-level TABS thus get depth 1, like the members of a top-level GROUP, which is also how
    // the decoder counts.
    if (!Members(&tab.controls, context + " TAB", depth)) return false;
    control->tabs.push_back(std::move(tab));
    return true;
  });
}

// id, left, top, right, bottom, then options and family fields in any order, each once; the
// members in braces for a family that holds others.
bool DialogParser::Control(std::vector<ControlRecord>* into, const ControlStatementForm* form,
                           int32_t type, int depth) {
  ControlRecord control;
  control.type = type;
  const std::string context = form ? form->keyword : "CONTROL";
  if (!Int(context, &control.id)) return false;
  // The corners are positional and all required, so they are read in record order, each after its
  // comma.
  int32_t* corners[] = {&control.left, &control.top, &control.right, &control.bottom};
  for (int32_t* corner : corners) {
    if (!Expect(TokenKind::Comma, "','", context)) return false;
    Advance();
    if (!Int(context, corner)) return false;
  }
  if (form)
    for (const ControlFieldForm& field : form->fields) {
      // Each field of the family gets its place up front, with a zero or empty value. The encoder
      // writes this vector as it stands, so a SLIDER that gives only MAXIMUM still writes six
      // fields, in record order whatever the order in the script.
      ControlFieldValue value;
      value.kind = field.kind;
      control.fields.push_back(value);
    }
  std::vector<std::string> given;
  while (token_.kind == TokenKind::Word) {
    const std::string word = token_.text;
    int fieldIndex = -1;
    if (form)
      for (size_t i = 0; i < form->fields.size(); ++i)
        if (word == form->fields[i].name) fieldIndex = static_cast<int>(i);
    static const char* const kOptions[] = {"FLAGS", "ALIGN", "FONT", "TEXT", "TOOLTIP",
                                           "TEXTLENGTH", "TOOLTIPLENGTH", "LENGTH", "DATA"};
    // The count overrides are options only where the family's record carries such a count, so
    // SLIDER does not accept MEMBERCOUNT.
    bool option = (form && form->members && word == "MEMBERCOUNT") ||
                  (form && form->tabs && word == "TABCOUNT");
    for (const char* o : kOptions) option |= word == o;
    // Handled ahead of the repeat check and left out of given, because ITEM is the one word that
    // may come more than once. The items keep their script order.
    if (form && form->items && word == "ITEM") {
      // One item: its number and its text; as many as the family lists.
      Advance();
      ControlRecord::Item item;
      if (!Int(context + " ITEM", &item.number) || !Text(context + " ITEM", &item.text))
        return false;
      control.items.push_back(std::move(item));
      continue;
    }
    // The word stays the current token, so the caller can read it as the next statement. Whether
    // it is an error is decided there.
    if (!option && fieldIndex < 0) break;
    for (const std::string& seen : given)
      if (seen == word) return Fail(token_.line, word + " is given twice for this " + context);
    given.push_back(word);
    Advance();
    const std::string what = context + " " + word;
    int32_t number;
    bool ok = true;
    if (fieldIndex >= 0) {
      ControlFieldValue& value = control.fields[static_cast<size_t>(fieldIndex)];
      switch (value.kind) {
        case ControlFieldValue::Kind::Int: ok = Int(what, &value.integer); break;
        case ControlFieldValue::Kind::Float: ok = Float(what, &value.real); break;
        case ControlFieldValue::Kind::Text: ok = Text(what, &value.text); break;
        case ControlFieldValue::Kind::Byte: {
          // The line is taken first, because Int moves on to the next token, which may stand on a
          // later line. Without the range check the encoder would keep only 8 bits and write 256
          // as 0.
          const int line = token_.line;
          if ((ok = Int(what, &value.integer)) && (value.integer < 0 || value.integer > 255))
            return Fail(line, what + " must lie in 0 to 255");
          break;
        }
      }
    } else if (word == "FLAGS") {
      ok = Int(what, &control.flags);
    } else if (word == "ALIGN") {
      ok = Int(what, &control.align);
    } else if (word == "FONT") {
      ok = Int(what, &control.font);
    } else if (word == "TEXT") {
      ok = Text(what, &control.text);
    } else if (word == "TOOLTIP") {
      ok = Text(what, &control.tooltip);
    } else if (word == "DATA") {
      ok = Hex(what, &control.data);
    } else if ((ok = Int(what, &number))) {
      // These numbers replace what the encoder would compute and are not compared with the
      // contents, so a script can describe a record whose counts do not fit it.
      if (word == "TEXTLENGTH") control.textLengthOverride = number;
      if (word == "TOOLTIPLENGTH") control.tooltipLengthOverride = number;
      if (word == "LENGTH") control.lengthOverride = number;
      if (word == "MEMBERCOUNT") control.memberCountOverride = number;
      if (word == "TABCOUNT") control.tabCountOverride = number;
    }
    if (!ok) return false;
  }
  // The braces are required for these families, even with nothing in them, and they end the
  // statement: count overrides and DATA have to come before them.
  if (form && form->members && !Members(&control.members, context, depth)) return false;
  if (form && form->tabs && !Tabs(&control, context, depth)) return false;
  // Added only once complete, so a failed statement leaves no partial control in the list.
  into->push_back(std::move(control));
  return true;
}

// RECORD type HEX "bytes" [LENGTH n]
bool DialogParser::Record(std::vector<ControlRecord>* into) {
  ControlRecord control;
  // The bytes are the body alone. The encoder still puts the type and the length in front, the
  // length being the number of bytes unless LENGTH states another.
  control.raw = true;
  if (!Int("RECORD", &control.type)) return false;
  if (!IsWord("HEX")) return Fail(token_.line, "RECORD needs HEX and its bytes, found " + Describe(token_));
  Advance();
  if (!Hex("RECORD", &control.data)) return false;
  if (IsWord("LENGTH")) {
    Advance();
    int32_t length;
    if (!Int("RECORD LENGTH", &length)) return false;
    control.lengthOverride = length;
  }
  into->push_back(std::move(control));
  return true;
}

bool DialogParser::Dialog(DialogRecord* dialog, int line) {
  // In this form the bytes are the whole record, its header length included, and no braces follow.
  if (IsWord("HEX")) {
    Advance();
    dialog->raw = true;
    return Hex("DIALOG HEX", &dialog->bytes);
  }
  if (!Expect(TokenKind::LeftBrace, "'{' or HEX", "DIALOG")) return false;
  Advance();
  std::vector<std::string> given;
  for (;;) {
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, "DIALOG of line " + std::to_string(line) + " is not closed with '}'");
    if (!Expect(TokenKind::Word, "a dialog item or '}'", "DIALOG")) return false;
    const std::string word = token_.text;
    const int itemLine = token_.line;
    Advance();
    bool handled = false;
    // Control words are tried first. Only a word that starts no control is looked up among the
    // dialog's own items.
    if (!ControlStatement(word, &dialog->controls, 0, &handled)) return false;
    if (handled) continue;
    static const char* const kItems[] = {"POSITION", "SIZE", "MINSIZE", "FLAGS", "CAPTION",
                                         "HEADERLENGTH", "CAPTIONLENGTH", "COUNT"};
    bool item = false;
    for (const char* i : kItems) item |= word == i;
    if (!item) return Fail(itemLine, "unknown dialog item '" + word + "'");
    // The first control ends the header items; a list that is no longer empty shows that one has
    // been read.
    if (!dialog->controls.empty())
      return Fail(itemLine, word + " of the dialog must come before its controls");
    for (const std::string& seen : given)
      if (seen == word) return Fail(itemLine, word + " is given twice for this dialog");
    given.push_back(word);
    int32_t number;
    // Each branch below sets ok, the last one inside its own condition, so a failed Int skips the
    // overrides and still ends the parse.
    bool ok;
    if (word == "POSITION") {
      ok = Pair(word, &dialog->x, &dialog->y);
    } else if (word == "SIZE") {
      ok = Pair(word, &dialog->width, &dialog->height);
    } else if (word == "MINSIZE") {
      ok = Pair(word, &dialog->minWidth, &dialog->minHeight);
    } else if (word == "FLAGS") {
      ok = Int(word, &dialog->flags);
    } else if (word == "CAPTION") {
      ok = Text(word, &dialog->caption);
    } else if ((ok = Int(word, &number))) {
      if (word == "HEADERLENGTH") dialog->headerLengthOverride = number;
      if (word == "CAPTIONLENGTH") dialog->captionLengthOverride = number;
      if (word == "COUNT") dialog->countOverride = number;
    }
    if (!ok) return false;
  }
}

// Begins at the dialog's number, so the caller must already have read the word DIALOG.
bool DialogParser::Run(std::map<int32_t, DialogRecord>* dialogs,
                       std::map<int32_t, Diagnostic>* places) {
  if (!Expect(TokenKind::Number, "a dialog number", "DIALOG")) return false;
  const int line = token_.line;
  // The range is tested on the token's own value, before the cast to 32 bits could alter it.
  if (token_.number < 0 || token_.number > kMaxResourceNumber)
    return Fail(line, "dialog number " + token_.text + " is out of range (0 to " +
                          std::to_string(kMaxResourceNumber) + ")");
  const int32_t number = static_cast<int32_t>(token_.number);
  // places remembers where each number was defined and may hold entries from other files. The
  // message therefore gives a bare line for the same file and puts the file name in front for
  // another.
  auto seen = places->find(number);
  if (seen != places->end()) {
    const Diagnostic& place = seen->second;
    return Fail(line, "dialog " + std::to_string(number) + " is already defined at " +
                          (place.file == file_ ? "line " : place.file + ":") +
                          std::to_string(place.line));
  }
  Advance();
  DialogRecord dialog;
  // Both maps are filled only after the body has been read to its end, so a failed statement
  // leaves them as they were.
  if (!Dialog(&dialog, line)) return false;
  (*places)[number] = Diagnostic{file_, line, ""};
  (*dialogs)[number] = std::move(dialog);
  return true;
}

std::string PrintFloat(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\"%.9g\"", static_cast<double>(value));
  return buffer;
}

// At `margin` (two spaces for a dialog's controls, two more for each group around it).
std::string PrintControl(const ControlRecord& control, const std::string& margin = "  ") {
  const std::string indent = margin + "  ";
  if (control.raw)
    return margin + "RECORD " + std::to_string(control.type) + " HEX " + PrintHex(control.data, indent) + "\n";
  // The row found by type chooses between the family keyword and the generic CONTROL with its type
  // number, the two openings that ControlStatement tells apart.
  const ControlStatementForm* form = FindControlStatement(control.type);
  std::string out = form ? margin + form->keyword + " "
                         : margin + "CONTROL " + std::to_string(control.type) + ", ";
  out += std::to_string(control.id) + ", " + std::to_string(control.left) + ", " +
         std::to_string(control.top) + ", " + std::to_string(control.right) + ", " +
         std::to_string(control.bottom);
  // The parser starts from 0, so FLAGS, ALIGN and FONT are left out at that value, as are empty
  // texts below. Family fields are printed whatever their value.
  if (control.flags) out += " FLAGS " + Hex32(control.flags);
  if (control.align) out += " ALIGN " + std::to_string(control.align);
  if (control.font) out += " FONT " + std::to_string(control.font);
  if (!control.text.empty()) out += "\n" + indent + "TEXT " + QuoteString(control.text, indent + "     ");
  if (!control.tooltip.empty())
    out += "\n" + indent + "TOOLTIP " + QuoteString(control.tooltip, indent + "        ");
  if (form)
    for (size_t i = 0; i < form->fields.size() && i < control.fields.size(); ++i) {
      const ControlFieldValue& value = control.fields[i];
      out += std::string(" ") + form->fields[i].name + " ";
      switch (value.kind) {
        case ControlFieldValue::Kind::Int: out += std::to_string(value.integer); break;
        case ControlFieldValue::Kind::Float: out += PrintFloat(value.real); break;
        case ControlFieldValue::Kind::Text: out += QuoteString(value.text, indent); break;
        case ControlFieldValue::Kind::Byte: out += std::to_string(value.integer); break;
      }
    }
  // Items, count overrides and DATA go before the brace, because Control reads no more options
  // once it has met it.
  for (const ControlRecord::Item& item : control.items)
    out += "\n" + indent + "ITEM " + std::to_string(item.number) + " " + QuoteString(item.text, indent);
  if (control.memberCountOverride) out += " MEMBERCOUNT " + std::to_string(*control.memberCountOverride);
  if (control.tabCountOverride) out += " TABCOUNT " + std::to_string(*control.tabCountOverride);
  if (!control.data.empty()) out += "\n" + indent + "DATA " + PrintHex(control.data, indent + "     ");
  // The braces are printed even for a group without members, since Members insists on them.
  if (form && form->members) {
    out += "\n" + margin + "{\n";
    for (const ControlRecord& member : control.members) out += PrintControl(member, indent);
    out += margin + "}";
  }
  if (form && form->tabs) {
    out += "\n" + margin + "{\n";
    // In a tab control directly in the dialog, the outer braces stand at 2 spaces, TAB at 4 and
    // the controls of the tab at 6.
    for (const TabRecord& tab : control.tabs) {
      out += indent + "TAB " + QuoteString(tab.name, indent + "    ");
      if (tab.controlCountOverride) out += " CONTROLCOUNT " + std::to_string(*tab.controlCountOverride);
      out += "\n" + indent + "{\n";
      for (const ControlRecord& attached : tab.controls) out += PrintControl(attached, indent + "  ");
      out += indent + "}\n";
    }
    out += margin + "}";
  }
  return out + "\n";
}

}  // namespace

bool ParseDialogStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                          std::map<int32_t, DialogRecord>* dialogs,
                          std::map<int32_t, Diagnostic>* places, Diagnostic* error) {
  DialogParser parser(lexer, token, file);
  // *error is written only when the parse fails; on success it keeps what it held.
  if (parser.Run(dialogs, places)) return true;
  *error = parser.error();
  return false;
}

std::string PrintDialogStatements(const std::map<int32_t, DialogRecord>& dialogs) {
  std::string out;
  // The map yields the dialogs in ascending number order, whatever order the script had.
  for (const auto& [number, dialog] : dialogs) {
    if (!out.empty()) out += "\n";
    if (dialog.raw) {
      out += "DIALOG " + std::to_string(number) + " HEX " + PrintHex(dialog.bytes, "  ") + "\n";
      continue;
    }
    out += "DIALOG " + std::to_string(number) + "\n{\n";
    out += "  POSITION " + std::to_string(dialog.x) + ", " + std::to_string(dialog.y) + "\n";
    out += "  SIZE " + std::to_string(dialog.width) + ", " + std::to_string(dialog.height) + "\n";
    // -1 for both is the model's default and is left out. If either differs, both are printed,
    // because MINSIZE takes a pair: 100 and -1 give "MINSIZE 100, -1".
    if (dialog.minWidth != -1 || dialog.minHeight != -1)
      out += "  MINSIZE " + std::to_string(dialog.minWidth) + ", " +
             std::to_string(dialog.minHeight) + "\n";
    if (dialog.flags) out += "  FLAGS " + Hex32(dialog.flags) + "\n";
    if (!dialog.caption.empty()) out += "  CAPTION " + QuoteString(dialog.caption, "          ") + "\n";
    for (const ControlRecord& control : dialog.controls) out += PrintControl(control);
    out += "}\n";
  }
  return out;
}

}  // namespace zar::rc
