#include "tools/zarrc/ScriptParser.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/zarrc/ScriptLexer.h"

namespace zar::rc {

namespace {

class Parser {
 public:
  Parser(const std::string& text, const std::string& fileName, ResourceSet* set)
      : lexer_(text, fileName), file_(fileName), set_(set) {}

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
  bool NotYet(const Token& keyword);

  void Advance() { token_ = lexer_.Next(); }
  bool Fail(int line, const std::string& message);
  bool Expect(TokenKind kind, const std::string& what, const std::string& context);
  bool ResourceNumber(const std::string& what, int32_t* number);
  bool Finish();

  ScriptLexer lexer_;
  std::string file_;
  ResourceSet* set_;
  Token token_;
  Diagnostic error_;
  bool failed_ = false;
  // Where each file's language word was set (0: not yet), and where the general word was.
  int languageLine_[kFileKindCount] = {};
  int generalLanguageLine_ = 0;
  int32_t generalLanguage_ = 0;
  std::map<int32_t, int> stringLines_;
};

// The record kinds still to come keep their keywords, so a script written for a later zarrc
// fails with a clear message instead of a syntax error.
const Parser::Statement Parser::kStatements[] = {
    {"LANGUAGE", &Parser::Language},    {"STRINGTABLE", &Parser::StringTable},
    {"FONT", &Parser::NotYet},          {"PICTURE", &Parser::NotYet},
    {"DIALOG", &Parser::NotYet},        {"MENU", &Parser::NotYet},
    {"ACCELERATORS", &Parser::NotYet},
};

bool Parser::Fail(int line, const std::string& message) {
  if (!failed_) error_ = Diagnostic{file_, line, message};
  failed_ = true;
  return false;
}

// A lexical error has already been recorded by the lexer.
bool Parser::Expect(TokenKind kind, const std::string& what, const std::string& context) {
  if (token_.kind == TokenKind::Error) return Fail(lexer_.error().line, lexer_.error().message);
  if (token_.kind == kind) return true;
  return Fail(token_.line, context + " needs " + what + ", found " + Describe(token_));
}

bool Parser::ResourceNumber(const std::string& what, int32_t* number) {
  if (token_.number < 0 || token_.number > kMaxResourceNumber)
    return Fail(token_.line, what + " " + token_.text + " is out of range (0 to " +
                                 std::to_string(kMaxResourceNumber) + ")");
  *number = static_cast<int32_t>(token_.number);
  return true;
}

bool Parser::Run(Diagnostic* error) {
  Advance();
  while (!failed_ && token_.kind != TokenKind::End) {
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
    Token keyword = token_;
    Advance();
    (this->*statement->handler)(keyword);
  }
  if (!failed_) Finish();
  if (failed_) *error = error_;
  return !failed_;
}

bool Parser::NotYet(const Token& keyword) {
  return Fail(keyword.line, keyword.text + " resources are not supported by this zarrc yet");
}

// LANGUAGE word [FOR kind, kind …]
bool Parser::Language(const Token& keyword) {
  if (!Expect(TokenKind::Number, "a language word", "LANGUAGE")) return false;
  // Any 32-bit pattern is a language word: 0xFFFFFFFF and -1 are the same word.
  int32_t word = static_cast<int32_t>(static_cast<uint32_t>(token_.number));
  Advance();
  if (token_.kind != TokenKind::Word || token_.text != "FOR") {
    if (generalLanguageLine_)
      return Fail(keyword.line, "LANGUAGE is already given at line " +
                                    std::to_string(generalLanguageLine_));
    generalLanguageLine_ = keyword.line;
    generalLanguage_ = word;
    return true;
  }
  Advance();
  for (;;) {
    if (!Expect(TokenKind::Word, "a file kind", "LANGUAGE … FOR")) return false;
    FileKind kind;
    if (!FileKindFromKeyword(token_.text, &kind))
      return Fail(token_.line, "unknown file kind '" + token_.text +
                                   "' (FONTS, PICTURES, DIALOGS, MENUS, ACCELERATORS or STRINGS)");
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
    if (token_.kind == TokenKind::RightBrace) {
      Advance();
      return true;
    }
    if (token_.kind == TokenKind::End)
      return Fail(token_.line, "STRINGTABLE of line " + std::to_string(keyword.line) +
                                   " is not closed with '}'");
    if (!Expect(TokenKind::Number, "a string number or '}'", "STRINGTABLE")) return false;
    int32_t number;
    if (!ResourceNumber("string number", &number)) return false;
    int line = token_.line;
    auto seen = stringLines_.find(number);
    if (seen != stringLines_.end())
      return Fail(line, "string " + std::to_string(number) + " is already defined at line " +
                            std::to_string(seen->second));
    Advance();
    if (!Expect(TokenKind::String, "a text", "string " + std::to_string(number))) return false;
    std::u16string text;
    // Adjacent literals join, so long texts can be split across lines.
    while (token_.kind == TokenKind::String) {
      text += token_.string;
      Advance();
    }
    if (text.size() > kMaxStringUnits)
      return Fail(line, "string " + std::to_string(number) + " has " +
                            std::to_string(text.size()) + " units; at most " +
                            std::to_string(kMaxStringUnits) + " are read back whole");
    stringLines_[number] = line;
    set_->strings[number] = std::move(text);
  }
}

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

bool ParseScript(const std::string& text, const std::string& fileName, ResourceSet* set,
                 Diagnostic* error) {
  *set = ResourceSet();
  Parser parser(text, fileName, set);
  return parser.Run(error);
}

bool ParseScriptFile(const std::string& path, ResourceSet* set, Diagnostic* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = Diagnostic{path, 0, std::string("cannot read: ") + std::strerror(errno)};
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    *error = Diagnostic{path, 0, "cannot read"};
    return false;
  }
  return ParseScript(text.str(), path, set, error);
}

}  // namespace zar::rc
