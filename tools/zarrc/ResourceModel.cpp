/*
 * Maps the six file kinds to their extensions and script keywords through one table, and formats
 * diagnostics for display.
 */
#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

namespace {

struct KindNames {
  const char* extension;
  const char* keyword;
};

// Indexed by the value of FileKind, so the rows must stay in the order of that enumeration;
// FileKindFromKeyword turns a row number back into a kind.
constexpr KindNames kNames[kFileKindCount] = {
    {".zrf", "FONTS"},  {".zrb", "PICTURES"},     {".zrd", "DIALOGS"},
    {".zrm", "MENUS"},  {".zra", "ACCELERATORS"}, {".zrs", "STRINGS"},
};

}  // namespace

const char* ExtensionOf(FileKind kind) { return kNames[static_cast<int>(kind)].extension; }

const char* KeywordOf(FileKind kind) { return kNames[static_cast<int>(kind)].keyword; }

bool FileKindFromKeyword(const std::string& word, FileKind* kind) {
  for (int i = 0; i < kFileKindCount; ++i) {
    if (word == kNames[i].keyword) {
      *kind = static_cast<FileKind>(i);
      return true;
    }
  }
  return false;
}

std::string Diagnostic::ToString() const {
  if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
  return file + ": " + message;
}

}  // namespace zar::rc
