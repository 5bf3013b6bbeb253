/*
 * Splits a script's text into tokens, one for each call of Next. Next skips blanks and comments
 * and picks a lexing method by the first character; that method moves pos_ past what it consumed.
 * line_ counts line breaks along the way, so tokens and errors carry their line. The first failure
 * is final: Fail records it in error_, and later calls return the same kind of token as the end of
 * the text.
 */
#include "tools/zarrc/ScriptLexer.h"

#include <cstdio>

#include "tools/zarrc/PathText.h"

namespace zar::rc {

namespace {

// Plain ASCII ranges, so the result does not depend on the locale and bytes of 0x80 and above are
// never part of a word.
bool IsWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) { return IsWordStart(c) || IsDigit(c); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::Word: return "'" + token.text + "'";
    case TokenKind::Number: return "number " + token.text;
    case TokenKind::String: return "string";
    case TokenKind::LeftBrace: return "'{'";
    case TokenKind::RightBrace: return "'}'";
    case TokenKind::Comma: return "','";
    case TokenKind::End: return "end of file";
    case TokenKind::Error: break;
  }
  return "error";
}

ScriptLexer::ScriptLexer(const std::string& text, const std::string& fileName)
    : text_(text), file_(fileName) {
  // A byte-order mark is not part of the script.
  if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

// The Error token is handed out once; failed_ then keeps Next from lexing on in the middle of
// broken input.
Token ScriptLexer::Fail(int line, const std::string& message) {
  failed_ = true;
  error_ = Diagnostic{file_, line, message};
  Token token;
  token.kind = TokenKind::Error;
  token.line = line;
  return token;
}

bool ScriptLexer::SkipSpaceAndComments() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
      // An open comment is reported at the line where it starts. Stepping over both opening
      // characters first keeps their star from also counting as part of the closing mark.
      int start = line_;
      pos_ += 2;
      for (;;) {
        if (pos_ + 1 >= text_.size()) {
          Fail(start, "unterminated comment");
          return false;
        }
        if (text_[pos_] == '*' && text_[pos_ + 1] == '/') {
          pos_ += 2;
          break;
        }
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
      }
    } else {
      break;
    }
  }
  return true;
}

Token ScriptLexer::Next() {
  if (failed_) {
    Token end;
    end.line = line_;
    return end;
  }
  if (!SkipSpaceAndComments()) {
    // The token that Fail returned was dropped inside SkipSpaceAndComments, so an equal one is
    // built here from error_.
    Token token;
    token.kind = TokenKind::Error;
    token.line = error_.line;
    return token;
  }
  Token token;
  token.line = line_;
  if (pos_ >= text_.size()) return token;
  char c = text_[pos_];
  if (IsWordStart(c)) return LexWord();
  if (IsDigit(c) || c == '-' || c == '+') return LexNumber();
  if (c == '"') return LexString();
  ++pos_;
  switch (c) {
    case '{': token.kind = TokenKind::LeftBrace; return token;
    case '}': token.kind = TokenKind::RightBrace; return token;
    case ',': token.kind = TokenKind::Comma; return token;
    default: break;
  }
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte >= 0x21 && byte < 0x7F) return Fail(token.line, std::string("unexpected '") + c + "'");
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", byte);
  return Fail(token.line, std::string("unexpected byte ") + hex);
}

Token ScriptLexer::LexWord() {
  Token token;
  token.kind = TokenKind::Word;
  token.line = line_;
  size_t start = pos_;
  while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
  token.text = text_.substr(start, pos_ - start);
  return token;
}

// Takes an optional sign, then decimal or 0x digits. The sign must touch the digits: a lone minus
// leaves pos_ at digitsStart and is malformed, as is 0x with nothing after it.
Token ScriptLexer::LexNumber() {
  Token token;
  token.kind = TokenKind::Number;
  token.line = line_;
  size_t start = pos_;
  bool negative = false;
  if (text_[pos_] == '-' || text_[pos_] == '+') {
    negative = text_[pos_] == '-';
    ++pos_;
  }
  int base = 10;
  if (pos_ + 1 < text_.size() && text_[pos_] == '0' &&
      (text_[pos_ + 1] == 'x' || text_[pos_ + 1] == 'X')) {
    base = 16;
    pos_ += 2;
  }
  size_t digitsStart = pos_;
  // Values are bounded by the 32-bit range, signed or unsigned: 0xFFFFFFFF is a language word
  // as much as -1 is.
  constexpr int64_t kLimit = 0xFFFFFFFFLL;
  int64_t value = 0;
  bool tooLarge = false;
  while (pos_ < text_.size() && IsWordChar(text_[pos_])) {
    int digit = HexValue(text_[pos_]);
    // A letter behind the digits spoils the whole run, so 12ab is one error and not a number
    // followed by a word.
    if (digit < 0 || digit >= base) {
      while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
      return Fail(token.line, "malformed number '" + text_.substr(start, pos_ - start) + "'");
    }
    value = value * base + digit;
    // Held at kLimit + 1 once too large, so a long run of digits cannot overflow the 64-bit value.
    if (value > kLimit) {
      tooLarge = true;
      value = kLimit + 1;
    }
    ++pos_;
  }
  token.text = text_.substr(start, pos_ - start);
  if (pos_ == digitsStart) return Fail(token.line, "malformed number '" + token.text + "'");
  // The range is -2147483648 to 4294967295; -2147483649 is refused although its digits alone are
  // below kLimit.
  if (tooLarge || (negative && value > 0x80000000LL))
    return Fail(token.line, "number " + token.text + " is out of the 32-bit range");
  token.number = negative ? -value : value;
  return token;
}

bool ScriptLexer::DecodeUtf8(std::u16string* out) {
  const size_t used = DecodeUtf8Char(text_, pos_, out);
  // 0 bytes used means invalid input, and pos_ then stays where it was.
  pos_ += used;
  return used != 0;
}

Token ScriptLexer::LexString() {
  Token token;
  token.kind = TokenKind::String;
  token.line = line_;
  ++pos_;  // the opening quote
  // A string cannot run over a line break, so line_ needs no update here, and a missing quote is
  // reported on its own line instead of swallowing the script behind it.
  for (;;) {
    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
      return Fail(token.line, "unterminated string");
    char c = text_[pos_];
    if (c == '"') {
      ++pos_;
      return token;
    }
    if (c != '\\') {
      if (static_cast<unsigned char>(c) < 0x20)
        return Fail(line_, "control character in string (write it as an escape)");
      if (!DecodeUtf8(&token.string)) return Fail(line_, "invalid UTF-8 in string");
      continue;
    }
    if (pos_ + 1 >= text_.size()) return Fail(token.line, "unterminated string");
    char e = text_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '\\': token.string.push_back(u'\\'); break;
      case '"': token.string.push_back(u'"'); break;
      case 'n': token.string.push_back(u'\n'); break;
      case 'r': token.string.push_back(u'\r'); break;
      case 't': token.string.push_back(u'\t'); break;
      case 'a': token.string.push_back(u'\a'); break;
      // Takes no further digits: \012 gives a zero unit followed by the characters 1 and 2.
      case '0': token.string.push_back(u'\0'); break;
      case 'u': {
        int value = 0;
        for (int i = 0; i < 4; ++i) {
          int digit = pos_ < text_.size() ? HexValue(text_[pos_]) : -1;
          if (digit < 0) return Fail(line_, "\\u needs four hex digits");
          value = value * 16 + digit;
          ++pos_;
        }
        token.string.push_back(static_cast<char16_t>(value));
        break;
      }
      default:
        if (static_cast<unsigned char>(e) >= 0x21 && static_cast<unsigned char>(e) < 0x7F)
          return Fail(line_, std::string("unknown escape '\\") + e + "'");
        return Fail(line_, "unknown escape");
    }
  }
}

}  // namespace zar::rc
