// The MENU and ACCELERATORS statements of a script, and the statements printed back for a dump.
//
//   MENU number
//   {
//     ITEM "label", command [FLAGS n]     // a command (flags: 0x1 greyed, 0x8 checked)
//     SEPARATOR
//     POPUP "label" { items … }          // a pop-up with its sub-menu
//   }
//   MENU number HEX "bytes"              // the record (from its item count on) as bytes
//
//   ACCELERATORS
//   {
//     key, command [CTRL] [SHIFT] [ALT]   // key: "A"–"Z", "0"–"9", or a virtual-key code
//     key, command FLAGS n                // the modifier flags as a number
//   }
//   ACCELERATORS HEX "bytes"             // everything behind the header as bytes
//
// Labels follow the menu's label syntax: '&' marks the mnemonic, "\a" separates the shortcut
// text.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/zarrc/MenuModel.h"
#include "tools/zarrc/ScriptLexer.h"

namespace zar::rc {

// As ParseDialogStatement: `token` is the token after the keyword and is left after the
// statement.
bool ParseMenuStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                        std::map<int32_t, MenuRecord>* menus,
                        std::map<int32_t, Diagnostic>* places, Diagnostic* error);
bool ParseAcceleratorsStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                                AcceleratorTable* table, Diagnostic* error);

std::string PrintMenuStatements(const std::map<int32_t, MenuRecord>& menus);
std::string PrintAcceleratorsStatement(const AcceleratorTable& table);

}  // namespace zar::rc
