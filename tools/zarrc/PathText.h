// File names in scripts are UTF-16 literals; the file system takes UTF-8 bytes.
#pragma once

#include <cstddef>
#include <string>

namespace zar::rc {

// Appends one code point as UTF-8.
void AppendUtf8(std::string* out, char32_t cp);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::u16string& text);
// Appends the character encoded at text[at] to `out` and returns its byte count; 0, appending
// nothing, when no valid UTF-8 character starts there.
size_t DecodeUtf8Char(const std::string& text, size_t at, std::u16string* out);
// UTF-8 to UTF-16; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(const std::string& text);

// `path` taken from the folder of the script `scriptFile` unless it is absolute.
std::string ResolveScriptPath(const std::string& scriptFile, const std::u16string& path);

// Where a dump's side files (glyph dumps, PNGs) go: beside the script written to `scriptPath`,
// named after it without ".zrc"; for a script on standard output (`scriptPath` empty), into the
// current folder, named after the set `base`.
struct DumpSideFiles {
  DumpSideFiles(const std::string& base, const std::string& scriptPath);
  // The file's name as the script gives it ("stem" + suffix) and the path to write it to.
  std::string Name(const std::string& suffix) const { return stem + suffix; }
  std::string Path(const std::string& suffix) const;

  std::string folder;
  std::string stem;
};

}  // namespace zar::rc
