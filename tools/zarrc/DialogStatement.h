// The DIALOG statement of a script, and the statements printed back for a dump.
//
//   DIALOG number
//   {
//     POSITION x, y          SIZE width, height      MINSIZE width, height (default -1, -1)
//     FLAGS value            CAPTION "text"
//     HEADERLENGTH n  CAPTIONLENGTH n  COUNT n     (numbers written instead of the true ones)
//     CONTROL type, id, left, top, right, bottom [options]
//     <family keyword> id, left, top, right, bottom [options] [family fields]
//     RECORD type HEX "bytes"
//   }
//   DIALOG number HEX "bytes"
//
// Control options: FLAGS, ALIGN, FONT, TEXT, TOOLTIP, TEXTLENGTH, TOOLTIPLENGTH, LENGTH and
// DATA "bytes" (appended after the fields). The dialog's own items come before its controls.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/zarrc/DialogModel.h"
#include "tools/zarrc/ScriptLexer.h"

namespace zar::rc {

// Parses the statement after its keyword: `token` is the token after DIALOG and is left on the
// token after the statement. The record goes to (*dialogs)[number]; `places` remembers where
// each number was defined (in this script or one that includes it). False with *error on a bad
// statement.
bool ParseDialogStatement(ScriptLexer* lexer, Token* token, const std::string& file,
                          std::map<int32_t, DialogRecord>* dialogs,
                          std::map<int32_t, Diagnostic>* places, Diagnostic* error);

std::string PrintDialogStatements(const std::map<int32_t, DialogRecord>& dialogs);

}  // namespace zar::rc
