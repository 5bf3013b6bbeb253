// What the parsers of the block statements (DIALOG, MENU, ACCELERATORS) share: the lexer and the
// current token they advance together with the top-level parser, the first error, and the
// readers of the tokens every statement uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zarrc/ScriptLexer.h"

namespace zar::rc {

class StatementParser {
 public:
  StatementParser(ScriptLexer* lexer, Token* token, const std::string& file)
      : lexer_(*lexer), token_(*token), file_(file) {}
  const Diagnostic& error() const { return error_; }

 protected:
  void Advance() { token_ = lexer_.Next(); }
  // Records the first failure; false.
  bool Fail(int line, const std::string& message);
  // A lexical error, or a token of another kind, fails with "context needs what, found …".
  bool Expect(TokenKind kind, const std::string& what, const std::string& context);
  bool IsWord(const char* word) const { return token_.kind == TokenKind::Word && token_.text == word; }
  // A 32-bit number (signed or unsigned as written), then the token after it.
  bool Int(const std::string& context, int32_t* value);
  // Adjacent literals of hexadecimal byte pairs, spaces allowed between them.
  bool Hex(const std::string& context, std::vector<uint8_t>* bytes);

  ScriptLexer& lexer_;
  Token& token_;
  std::string file_;
  Diagnostic error_;
  bool failed_ = false;
};

}  // namespace zar::rc
