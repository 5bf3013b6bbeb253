// Tokens of a resource script: words, integers, string literals and the punctuation { } ,
// with the line each starts on. The script is UTF-8; string literals become UTF-16.
#pragma once

#include <cstdint>
#include <string>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

enum class TokenKind { Word, Number, String, LeftBrace, RightBrace, Comma, End, Error };

struct Token {
  TokenKind kind = TokenKind::End;
  int line = 0;
  std::string text;       // the word, or the number as written
  int64_t number = 0;     // Number: its value (within the 32-bit range, signed or unsigned)
  std::u16string string;  // String: the decoded units
};

// What a token is called in messages: "'{'", "number", "string", "end of file", "word 'X'".
std::string Describe(const Token& token);

class ScriptLexer {
 public:
  ScriptLexer(const std::string& text, const std::string& fileName);

  // The next token. On a lexical error the token's kind is Error and error() tells why; the
  // lexer then stays at End.
  Token Next();
  const Diagnostic& error() const { return error_; }

 private:
  bool SkipSpaceAndComments();
  Token LexWord();
  Token LexNumber();
  Token LexString();
  Token Fail(int line, const std::string& message);
  bool DecodeUtf8(std::u16string* out);  // one character at pos_ onto out

  const std::string& text_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool failed_ = false;
  Diagnostic error_;
};

}  // namespace zar::rc
