// The resource script parser: script text in, ResourceSet out, or the first error as
// "file:line: message". The grammar is described in README.md.
#pragma once

#include <string>

#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

// Parses `text`; `fileName` is used in messages only. On failure *set is left unspecified and
// *error tells where and why.
bool ParseScript(const std::string& text, const std::string& fileName, ResourceSet* set,
                 Diagnostic* error);

// Reads the file and parses it; a file that cannot be read is reported as "path: message".
bool ParseScriptFile(const std::string& path, ResourceSet* set, Diagnostic* error);

}  // namespace zar::rc
