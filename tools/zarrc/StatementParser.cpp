/*
 * Gives the block parsers a one-token view of a lexer and token held by reference, so the caller
 * sees each advance. A reader checks the current token with Expect, takes its value and advances,
 * which leaves the token after the value current.
 */
#include "tools/zarrc/StatementParser.h"

#include <cstdlib>

namespace zar::rc {

// Later failures still return false but keep the first message.
bool StatementParser::Fail(int line, const std::string& message) {
  if (!failed_) error_ = Diagnostic{file_, line, message};
  failed_ = true;
  return false;
}

bool StatementParser::Expect(TokenKind kind, const std::string& what, const std::string& context) {
  if (token_.kind == TokenKind::Error) return Fail(lexer_.error().line, lexer_.error().message);
  if (token_.kind == kind) return true;
  return Fail(token_.line, context + " needs " + what + ", found " + Describe(token_));
}

// The value is reduced to 32 bits, so 4294967295 is stored as -1.
bool StatementParser::Int(const std::string& context, int32_t* value) {
  if (!Expect(TokenKind::Number, "a number", context)) return false;
  *value = static_cast<int32_t>(static_cast<uint32_t>(token_.number));
  Advance();
  return true;
}

bool StatementParser::Hex(const std::string& context, std::vector<uint8_t>* bytes) {
  if (!Expect(TokenKind::String, "a string of hexadecimal bytes", context)) return false;
  const int line = token_.line;
  std::string digits;
  // Digits are joined across literals before they are paired, so "4" "1" gives the one byte 0x41.
  while (token_.kind == TokenKind::String) {
    for (char16_t unit : token_.string) {
      if (unit == u' ' || unit == u'\t') continue;
      const bool hex = (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') ||
                       (unit >= u'A' && unit <= u'F');
      if (!hex) return Fail(token_.line, context + ": only hexadecimal digits and spaces may appear in the bytes");
      digits.push_back(static_cast<char>(unit));
    }
    Advance();
  }
  if (digits.size() % 2) return Fail(line, context + ": the bytes end with half a byte");
  // Cleared only after every check, so a failure leaves the caller's bytes as they were.
  bytes->clear();
  for (size_t i = 0; i < digits.size(); i += 2)
    bytes->push_back(static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
  return true;
}

}  // namespace zar::rc
