/*
 * Turns script text into a ResourceSet with one token of lookahead. A keyword table sends each
 * top-level statement to a handler, which consumes its own tokens and leaves the current token on
 * the first one after the statement, where the loop picks up again. Dialog, menu and accelerator
 * bodies are read by other modules that borrow the same lexer and current token. INCLUDE runs a
 * nested parser into the same set and takes its definitions back, so duplicates are caught across
 * files. The first error is kept and ends the loop; language words are settled once, after the
 * outermost script has been read.
 */
#include "tools/zarrc/ScriptParser.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "tools/zarrc/DialogStatement.h"
#include "tools/zarrc/FileBatch.h"
#include "tools/zarrc/FontStatement.h"
#include "tools/zarrc/MenuStatement.h"
#include "tools/zarrc/PathText.h"
#include "tools/zarrc/PictureRecords.h"
#include "tools/zarrc/ScriptLexer.h"

namespace zar::rc {

namespace {

class Parser {
 public:
  Parser(const std::string& text, const std::string& fileName, ResourceSet* set)
      : lexer_(text, fileName), file_(fileName), set_(set) {}
  // A parser for an included file: it reads into the same set and knows what was defined so
  // far; Include takes what it learnt back.
  Parser(const std::string& text, const std::string& fileName, const Parser& includer)
      : Parser(text, fileName, includer.set_) {
    // Starting from the includer's definitions lets the nested script detect a number the includer
    // already used.
    CopyDefinitions(includer, this);
    depth_ = includer.depth_ + 1;
  }

  bool Run(Diagnostic* error);

 private:
  // One top-level statement per keyword; the handler is called with the keyword consumed.
  using Handler = bool (Parser::*)(const Token& keyword);
  struct Statement {
    const char* keyword;
    Handler handler;
  };
  static const Statement kStatements[];

  bool Language(const Token& keyword);
  bool StringTable(const Token& keyword);
  bool Font(const Token& keyword);
  bool Picture(const Token& keyword);
  bool Dialog(const Token& keyword);
  bool Menu(const Token& keyword);
  bool Accelerators(const Token& keyword);
  bool Include(const Token& keyword);
  bool Statements();
  static void CopyDefinitions(const Parser& from, Parser* to);

  // The old token is overwritten, so whatever is still needed from it, such as its line, must be
  // copied first.
  void Advance() { token_ = lexer_.Next(); }
  bool Fail(int line, const std::string& message);
  bool Expect(TokenKind kind, const std::string& what, const std::string& context);
  bool ResourceNumber(const std::string& what, int32_t* number);
  bool Finish();

  // Keeps a reference to the script text, so the text must outlive the parser.
  ScriptLexer lexer_;
  // Besides naming the script in messages, this is the base from which relative file names are
  // resolved.
  std::string file_;
  ResourceSet* set_;
  // The lookahead: read from the lexer but not yet consumed by a statement.
  Token token_;
  Diagnostic error_;
  bool failed_ = false;
  int depth_ = 0;  // how many INCLUDEs lead to this file
  // Where each file's language word was set (0: not yet), and where the general word was.
  int languageLine_[kFileKindCount] = {};
  int generalLanguageLine_ = 0;
  int32_t generalLanguage_ = 0;
  // Where each number was defined: "line N", or "file:N" in another script.
  std::map<int32_t, Diagnostic> stringLines_;
  std::map<int32_t, Diagnostic> fontLines_;
  std::map<int32_t, Diagnostic> pictureLines_;
  std::map<int32_t, Diagnostic> dialogLines_;
  std::map<int32_t, Diagnostic> menuLines_;
  Diagnostic acceleratorsPlace_;  // line 0: not given yet
  std::string Where(const Diagnostic& place) const {
    return (place.file == file_ ? "line " : place.file + ":") + std::to_string(place.line);
  }
};

// Deeper nesting than this is taken for a file that includes itself.
constexpr int kMaxIncludeDepth = 16;

const Parser::Statement Parser::kStatements[] = {
    {"LANGUAGE", &Parser::Language},    {"STRINGTABLE", &Parser::StringTable},
    {"FONT", &Parser::Font},            {"PICTURE", &Parser::Picture},
    {"DIALOG", &Parser::Dialog},        {"MENU", &Parser::Menu},
    {"ACCELERATORS", &Parser::Accelerators}, {"INCLUDE", &Parser::Include},
};

bool Parser::Fail(int line, const std::string& message) {
  if (!failed_) error_ = Diagnostic{file_, line, message};
  failed_ = true;
  return false;
}

// A lexical error has already been recorded by the lexer.
bool Parser::Expect(TokenKind kind, const std::string& what, const std::string& context) {
  // This test comes first so that a bad literal is reported with the lexer's own message and line,
  // not as a token of the wrong kind.
  if (token_.kind == TokenKind::Error) return Fail(lexer_.error().line, lexer_.error().message);
  // The token is checked but not consumed: the caller still reads its value and then calls
  // Advance.
  if (token_.kind == kind) return true;
  return Fail(token_.line, context + " needs " + what + ", found " + Describe(token_));
}

// The current token must already be known to be a Number. The range is tested on the 64-bit value,
// because 0xFFFFFFFF arrives as 4294967295 and would turn into -1 if it were narrowed first.
bool Parser::ResourceNumber(const std::string& what, int32_t* number) {
  if (token_.number < 0 || token_.number > kMaxResourceNumber)
    return Fail(token_.line, what + " " + token_.text + " is out of range (0 to " +
                                 std::to_string(kMaxResourceNumber) + ")");
  *number = static_cast<int32_t>(token_.number);
  return true;
}

// Finish is called here and not in Statements, so an included script need not give any LANGUAGE
// itself. *error is written only on failure.
bool Parser::Run(Diagnostic* error) {
  Statements();
  if (!failed_) Finish();
  if (failed_) *error = error_;
  return !failed_;
}

// Reads statements up to the end of the text. The handlers' results are not looked at, because a
// failing handler also sets failed_, which ends the loop.
bool Parser::Statements() {
  Advance();
  while (!failed_ && token_.kind != TokenKind::End) {
    // A handler may return true with an Error token as its lookahead; that error is reported here
    // on the next turn.
    if (token_.kind == TokenKind::Error) {
      Fail(lexer_.error().line, lexer_.error().message);
      break;
    }
    if (token_.kind != TokenKind::Word) {
      Fail(token_.line, "expected a statement, found " + Describe(token_));
      break;
    }
    const Statement* statement = nullptr;
    for (const Statement& s : kStatements)
      if (token_.text == s.keyword) statement = &s;
    if (!statement) {
      Fail(token_.line, "unknown statement '" + token_.text + "'");
      break;
    }
    // The handler gets a copy, since Advance is about to replace token_ and the keyword's line is
    // needed for later messages.
    Token keyword = token_;
    Advance();
    (this->*statement->handler)(keyword);
  }
  return !failed_;
}

// Used in both directions around an INCLUDE. A new field that tracks definitions must be added
// here too, or duplicates between a script and the ones it includes go unnoticed. File name, depth
// and error state stay with their own parser.
void Parser::CopyDefinitions(const Parser& from, Parser* to) {
  std::copy(std::begin(from.languageLine_), std::end(from.languageLine_), to->languageLine_);
  to->generalLanguageLine_ = from.generalLanguageLine_;
  to->generalLanguage_ = from.generalLanguage_;
  to->stringLines_ = from.stringLines_;
  to->fontLines_ = from.fontLines_;
  to->pictureLines_ = from.pictureLines_;
  to->dialogLines_ = from.dialogLines_;
  to->menuLines_ = from.menuLines_;
  to->acceleratorsPlace_ = from.acceleratorsPlace_;
}

// INCLUDE "file": the statements of another script, read as if they stood here; the name is
// taken from this script's folder unless it is absolute.
bool Parser::Include(const Token& keyword) {
  if (!Expect(TokenKind::String, "a script file name", "INCLUDE")) return false;
  std::u16string name;
  while (token_.kind == TokenKind::String) {
    name += token_.string;
    // The last call here already fetches the includer's token after the file name. It waits in
    // token_ while the nested parser works with a lexer of its own.
    Advance();
  }
  const std::string path = ResolveScriptPath(file_, name);
  // The outermost script has depth 0. A script reached through 16 INCLUDEs has depth 16 and may
  // still be read, but an INCLUDE inside it is refused. This also ends a cycle of scripts.
  if (depth_ >= kMaxIncludeDepth)
    return Fail(keyword.line, "INCLUDE of '" + path + "' nests more than " +
                                  std::to_string(kMaxIncludeDepth) +
                                  " scripts deep (does a script include itself?)");
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadWholeFile(path, &bytes, &reason)) return Fail(keyword.line, path + ": " + reason);
  // Must stay alive until the nested parser is done, because its lexer only refers to this string.
  const std::string script(bytes.begin(), bytes.end());
  Parser included(script, path, *this);
  if (!included.Statements()) {
    // The error is copied whole instead of going through Fail, which would put this script's name
    // on an error found in the included one.
    error_ = included.error_;
    failed_ = true;
    return false;
  }
  // The nested parser began with our definitions and only added to them, so overwriting ours loses
  // nothing.
  CopyDefinitions(included, this);
  return true;
}

// The statement parser works on our lexer and lookahead through pointers, so Statements can go on
// from token_ afterwards. Of its error only line and message are used; Fail adds the file name.
bool Parser::Menu(const Token&) {
  Diagnostic error;
  if (ParseMenuStatement(&lexer_, &token_, file_, &set_->menus, &menuLines_, &error)) return true;
  return Fail(error.line, error.message);
}

// One table per set: its records are searched in the order given.
bool Parser::Accelerators(const Token& keyword) {
  if (acceleratorsPlace_.line)
    return Fail(keyword.line, "ACCELERATORS is already given at " + Where(acceleratorsPlace_));
  acceleratorsPlace_ = Diagnostic{file_, keyword.line, ""};
  Diagnostic error;
  if (ParseAcceleratorsStatement(&lexer_, &token_, file_, &set_->accelerators, &error)) return true;
  return Fail(error.line, error.message);
}

// LANGUAGE word [FOR kind, kind …]
bool Parser::Language(const Token& keyword) {
  if (!Expect(TokenKind::Number, "a language word", "LANGUAGE")) return false;
  // Any 32-bit pattern is a language word: 0xFFFFFFFF and -1 are the same word.
  int32_t word = static_cast<int32_t>(static_cast<uint32_t>(token_.number));
  Advance();
  // Without FOR the current token already belongs to the next statement and is left alone.
  if (token_.kind != TokenKind::Word || token_.text != "FOR") {
    if (generalLanguageLine_)
      return Fail(keyword.line, "LANGUAGE is already given at line " +
                                    std::to_string(generalLanguageLine_));
    // The general word is only remembered here and applied in Finish, so it may stand before or
    // after the FOR lines, or in another script.
    generalLanguageLine_ = keyword.line;
    generalLanguage_ = word;
    return true;
  }
  Advance();
  // At least one kind is required, and after a comma another must follow.
  for (;;) {
    if (!Expect(TokenKind::Word, "a file kind", "LANGUAGE … FOR")) return false;
    FileKind kind;
    if (!FileKindFromKeyword(token_.text, &kind))
      return Fail(token_.line, "unknown file kind '" + token_.text +
                                   "' (FONTS, PICTURES, DIALOGS, MENUS, ACCELERATORS or STRINGS)");
    // A reference into the array: the assignment below marks this kind as given, so naming it
    // again, even within the same list, fails.
    int& line = languageLine_[static_cast<int>(kind)];
    if (line)
      return Fail(token_.line, std::string("LANGUAGE for ") + KeywordOf(kind) +
                                   " is already given at line " + std::to_string(line));
    line = keyword.line;
    set_->language[static_cast<int>(kind)] = word;
    Advance();
    if (token_.kind != TokenKind::Comma) return true;
    Advance();
  }
}

// STRINGTABLE { number "text" ["more text" …] … }
bool Parser::StringTable(const Token& keyword) {
  if (!Expect(TokenKind::LeftBrace, "'{'", "STRINGTABLE")) return false;
  Advance();
  for (;;) {
    // Tested before a number is demanded, so an empty table "{ }" is accepted.
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    // Handled apart from Expect so that the message can name the line where the table was opened.
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, "STRINGTABLE of line " + std::to_string(keyword.line) +
                                   " is not closed with '}'");
    if (!Expect(TokenKind::Number, "a string number or '}'", "STRINGTABLE")) return false;
    int32_t number;
    if (!ResourceNumber("string number", &number)) return false;
    // Taken now, because joining literals moves token_ on, possibly to a later line.
    int line = token_.line;
    auto seen = stringLines_.find(number);
    if (seen != stringLines_.end())
      return Fail(line, "string " + std::to_string(number) + " is already defined at " +
                            Where(seen->second));
    Advance();
    if (!Expect(TokenKind::String, "a text", "string " + std::to_string(number))) return false;
    std::u16string text;
    // Adjacent literals join, so long texts can be split across lines.
    while (token_.kind == TokenKind::String) {
      text += token_.string;
      Advance();
    }
    // The limit counts UTF-16 units of the joined text, so a character outside the basic plane
    // counts as two.
    if (text.size() > kMaxStringUnits)
      return Fail(line, "string " + std::to_string(number) + " has " +
                            std::to_string(text.size()) + " units; at most " +
                            std::to_string(kMaxStringUnits) + " are read back whole");
    stringLines_[number] = Diagnostic{file_, line, ""};
    set_->strings[number] = std::move(text);
  }
}

// FONT number "file" size [FACE index] [EXTENDED]
// FONT number GLYPHS "file"
bool Parser::Font(const Token& keyword) {
  // Shared steps come first: number, duplicate check, source kind and file name. Size and options
  // are read for TrueType fonts only. The font enters the set after LoadFontRecord has succeeded.
  if (!Expect(TokenKind::Number, "a font number", "FONT")) return false;
  int32_t number;
  if (!ResourceNumber("font number", &number)) return false;
  const std::string name = "font " + std::to_string(number);
  auto seen = fontLines_.find(number);
  if (seen != fontLines_.end())
    return Fail(keyword.line, name + " is already defined at " + Where(seen->second));
  Advance();
  FontResource font;
  const bool glyphs = token_.kind == TokenKind::Word && token_.text == "GLYPHS";
  if (glyphs) {
    font.source = FontResource::Source::Glyphs;
    Advance();
  } else {
    font.source = FontResource::Source::TrueType;
  }
  if (!Expect(TokenKind::String, glyphs ? "the glyph dump's file name" : "a font file name",
              name))
    return false;
  // Adjacent literals join, as in the string table.
  while (token_.kind == TokenKind::String) {
    font.path += token_.string;
    Advance();
  }
  if (!glyphs) {
    if (!Expect(TokenKind::Number, "a size in pixels", name)) return false;
    if (token_.number < 1 || token_.number > kMaxPixelSize)
      return Fail(token_.line, "size " + token_.text + " is out of range (1 to " +
                                   std::to_string(kMaxPixelSize) + ")");
    font.pixelSize = static_cast<int32_t>(token_.number);
    Advance();
    bool faceGiven = false, extendedGiven = false;
    // FACE and EXTENDED may come in either order, each at most once. "16 EXTENDED FACE 1" is
    // accepted; a second FACE is refused through the flag that `given` refers to.
    while (token_.kind == TokenKind::Word && (token_.text == "FACE" || token_.text == "EXTENDED")) {
      bool& given = token_.text == "FACE" ? faceGiven : extendedGiven;
      if (given) return Fail(token_.line, token_.text + " is given twice for " + name);
      given = true;
      if (token_.text == "EXTENDED") {
        font.extended = true;
        Advance();
        continue;
      }
      Advance();
      if (!Expect(TokenKind::Number, "a face index", "FACE")) return false;
      if (token_.number < 0 || token_.number > 0xFFFF)
        return Fail(token_.line, "face index " + token_.text + " is out of range (0 to 65535)");
      font.face = static_cast<int32_t>(token_.number);
      Advance();
    }
  }
  std::string problem;
  // Loading problems are reported at the FONT keyword's line, since token_ has already moved past
  // the statement.
  if (!LoadFontRecord(file_, &font, &problem)) return Fail(keyword.line, name + ": " + problem);
  fontLines_[number] = Diagnostic{file_, keyword.line, ""};
  set_->fonts[number] = std::move(font);
  return true;
}

// PICTURE number [TRANSPARENT] [ADDITIVE] [MASK] [PARTS count] "file.png"
// PICTURE number ICON "file.png"
bool Parser::Picture(const Token& keyword) {
  // Options are gathered first because the PNG is converted according to them; the picture is
  // stored only if that conversion succeeds.
  if (!Expect(TokenKind::Number, "a picture number", "PICTURE")) return false;
  int32_t number;
  if (!ResourceNumber("picture number", &number)) return false;
  const std::string name = "picture " + std::to_string(number);
  auto seen = pictureLines_.find(number);
  if (seen != pictureLines_.end())
    return Fail(keyword.line, name + " is already defined at " + Where(seen->second));
  Advance();
  int32_t flags = 0, parts = 1;
  bool partsGiven = false, icon = false;
  // ICON stands alone: the option loop is skipped after it, and after another option it counts as
  // an unknown word.
  if (token_.kind == TokenKind::Word && token_.text == "ICON") {
    icon = true;
    Advance();
  }
  while (!icon && token_.kind == TokenKind::Word) {
    const Token option = token_;
    // Zero means "not a flag", which leaves PARTS or an unknown word; this relies on the flag
    // constants being nonzero.
    const int32_t bit = option.text == "TRANSPARENT" ? kPictureTransparent
                        : option.text == "ADDITIVE"  ? kPictureAdditive
                        : option.text == "MASK"      ? kPictureMask
                                                     : 0;
    if (bit == 0 && option.text != "PARTS")
      return Fail(option.line, "unknown option '" + option.text + "' for " + name +
                                   " (TRANSPARENT, ADDITIVE, MASK or PARTS)");
    // A repeated flag shows as its bit already being set, while PARTS has no bit and needs
    // partsGiven. "MASK MASK" fails here.
    if (bit ? (flags & bit) != 0 : partsGiven)
      return Fail(option.line, option.text + " is given twice for " + name);
    Advance();
    if (bit) {
      flags |= bit;
      continue;
    }
    partsGiven = true;
    if (!Expect(TokenKind::Number, "a count", "PARTS")) return false;
    if (token_.number < 1 || token_.number > INT32_MAX)
      return Fail(token_.line, "part count " + token_.text + " is out of range (1 to 2147483647)");
    parts = static_cast<int32_t>(token_.number);
    Advance();
  }
  if (!Expect(TokenKind::String, "a PNG file name", name)) return false;
  // Adjacent literals join, as in the string table.
  std::u16string source;
  while (token_.kind == TokenKind::String) {
    source += token_.string;
    Advance();
  }
  // The qualifier is needed because inside this class the plain name means the member function
  // Picture.
  rc::Picture picture;
  std::string problem;
  const std::string png = ResolveScriptPath(file_, source);
  if (icon ? !IconPictureFromPng(png, &picture, &problem)
           : !PictureFromPng(png, flags, parts, &picture, &problem))
    return Fail(keyword.line, name + ": " + problem);
  // The set keeps the name as written in the script; the resolved path served only to open the
  // file.
  picture.source = std::move(source);
  pictureLines_[number] = Diagnostic{file_, keyword.line, ""};
  set_->pictures[number] = std::move(picture);
  return true;
}

bool Parser::Dialog(const Token&) {
  Diagnostic error;
  if (ParseDialogStatement(&lexer_, &token_, file_, &set_->dialogs, &dialogLines_, &error))
    return true;
  return Fail(error.line, error.message);
}

// Gives every file kind its language word: one set with FOR wins, the general word fills the
// others. If there is no general word, all kinds still lacking one are listed in a single message,
// or a shorter message is used when no word was given at all.
bool Parser::Finish() {
  std::string missing;
  int given = 0;
  for (int i = 0; i < kFileKindCount; ++i) {
    if (languageLine_[i]) {
      ++given;
    } else if (generalLanguageLine_) {
      set_->language[i] = generalLanguage_;
    } else {
      if (!missing.empty()) missing += ", ";
      missing += KeywordOf(static_cast<FileKind>(i));
    }
  }
  if (missing.empty()) return true;
  if (given == 0) return Fail(0, "the script gives no LANGUAGE");
  return Fail(0, "the script gives no LANGUAGE for " + missing);
}

}  // namespace

// Starts from an empty set, so nothing from an earlier parse remains. fileName also serves as the
// base for relative names of included scripts, fonts and pictures, not just for messages.
bool ParseScript(const std::string& text, const std::string& fileName, ResourceSet* set,
                 Diagnostic* error) {
  *set = ResourceSet();
  Parser parser(text, fileName, set);
  return parser.Run(error);
}

bool ParseScriptFile(const std::string& path, ResourceSet* set, Diagnostic* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadWholeFile(path, &bytes, &reason)) {
    *error = Diagnostic{path, 0, reason};
    return false;
  }
  // The temporary string lives until ParseScript returns, which is as long as the lexer refers to
  // it.
  return ParseScript(std::string(bytes.begin(), bytes.end()), path, set, error);
}

}  // namespace zar::rc
