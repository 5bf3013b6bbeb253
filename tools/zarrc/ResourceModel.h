// The in-memory form of a resource set as zarrc sees it: what a script describes, what the
// writer turns into the six files, and what the reader rebuilds from them for a dump.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "tools/zarrc/DialogModel.h"
#include "tools/zarrc/FontResource.h"
#include "tools/zarrc/MenuModel.h"
#include "tools/zarrc/PictureModel.h"

namespace zar::rc {

// The six files of a set, in the order the application keeps their paths.
enum class FileKind { Fonts, Pictures, Dialogs, Menus, Accelerators, Strings };
constexpr int kFileKindCount = 6;

// ".zrf", ".zrb", ".zrd", ".zrm", ".zra", ".zrs".
const char* ExtensionOf(FileKind kind);
// The script's word for the file: FONTS, PICTURES, DIALOGS, MENUS, ACCELERATORS, STRINGS.
const char* KeywordOf(FileKind kind);
// The kind a script word names; false when it names none.
bool FileKindFromKeyword(const std::string& word, FileKind* kind);

// Every file begins with this many header bytes; the first 4 are the language word.
constexpr uint32_t kHeaderSize = 256;
// Resource numbers a script may use. Command identifiers are 16-bit, and a string's number may
// be a command's (its hint), so this covers every number the library asks for while keeping an
// offset table below 256 KiB.
constexpr int32_t kMaxResourceNumber = 65535;
// The longest string, in 16-bit units without the terminator, that the application's
// GetString(int) returns whole: it reads into a 10000-unit buffer.
constexpr size_t kMaxStringUnits = 9999;

struct ResourceSet {
  // One word per file, indexed by FileKind. The application compares the dialog, menu and
  // string words; a script normally gives one word for all six.
  std::array<int32_t, kFileKindCount> language{};
  // The string table: number -> text (UTF-16, without terminator; embedded 0 units allowed).
  std::map<int32_t, std::u16string> strings;
  // The fonts: number -> font.
  std::map<int32_t, FontResource> fonts;
  // The pictures: number -> picture.
  std::map<int32_t, Picture> pictures;
  // The dialogs: number -> record.
  std::map<int32_t, DialogRecord> dialogs;
  // The menus: number -> record.
  std::map<int32_t, MenuRecord> menus;
  // The accelerator table, searched in order.
  AcceleratorTable accelerators;
};

// A message about a place in an input file. `line` is 0 when the message concerns the whole
// file; ToString gives "file:line: message" or "file: message".
struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string ToString() const;
};

}  // namespace zar::rc
