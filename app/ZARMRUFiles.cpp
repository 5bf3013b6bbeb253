/*
 * Stores recently opened paths in a text file and turns them into menu labels and command states.
 * Lookups and edits alike get their entries from ReadEntries, which pads its result to the number
 * asked for, so callers index it without checking its size. Edits build a changed vector and hand
 * it to WriteEntries. An object holds just the list file's path, fixed at construction, and the
 * maximum, which limits what lookups show and what edits carry over.
 */
#include "app/ZARMRUFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/ZARWin32.h"
#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/wchar16.h"

namespace {

constexpr size_t kLabelLength = 30;
// 27 units plus the three dots make exactly kLabelLength.
constexpr size_t kLabelKeep = 27;
// The longest line that can hold 259 UTF-16 units in UTF-8 (three bytes per unit at most), and
// a carriage return.
constexpr size_t kMaxLineBytes = 3 * ZARMRUFiles::MaxMRUPathLength + 1;

// An empty result, given when the executable's path is unknown or cut, makes ReadEntries return
// blanks and WriteEntries fail. A dot counts only inside the file name: "/opt/app.d/host" becomes
// "/opt/app.d/host.mru".
std::string ExecutableListFile() {
  char exe[4096];
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  if (n == 0 || n >= sizeof exe) return std::string();
  std::string path(exe, n);
  const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && dot > nameStart) path.erase(dot);  // a leading dot is no extension
  return path + ".mru";
}

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Letter case ignored as the runtime's default locale does: A–Z only.
bool EqualNoCase(const std::u16string& a, size_t count, const std::u16string& b) {
  // Compares just the first count units, so a caller wanting whole equality must compare the sizes
  // itself.
  if (a.size() < count || b.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A carriage return (other than the one before the line feed) or a 0 unit: never written.
bool HasBreakOrZero(const std::u16string& text) {
  for (char16_t c : text)
    if (c == u'\r' || c == u'\n' || c == 0) return true;
  return false;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

std::u16string FromWide(const unsigned short* s) {
  std::u16string text;
  if (s)
    while (*s) text.push_back(static_cast<char16_t>(*s++));
  return text;
}

ZARString ToZARString(const std::u16string& text) {
  ZARString s;
  unsigned short* p = s.GetBuffer(static_cast<int>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) p[i] = static_cast<unsigned short>(text[i]);
  s.ReleaseBuffer(static_cast<int>(text.size()));
  return s;
}

bool ToUtf8(const std::u16string& text, std::string* out) {
  std::vector<WCHAR> units(text.begin(), text.end());
  return zar::win::Utf16ToUtf8Strict(units.data(), units.size(), out);
}

std::u16string CurrentDirectory() {
  // The first call asks for the size. The second result is checked again because the directory may
  // have changed in between; an empty string then leaves labels with their full paths.
  const DWORD needed = ZARGetCurrentDirectory(0, nullptr);
  if (needed == 0) return std::u16string();
  std::vector<unsigned short> buffer(needed + 1, 0);
  const DWORD n = ZARGetCurrentDirectory(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n == 0 || n >= buffer.size()) return std::u16string();
  return FromWide(buffer.data());
}

}  // namespace

ZARMRUFiles::ZARMRUFiles() : m_listFile(ExecutableListFile()) {}

ZARMRUFiles::ZARMRUFiles(const char* listFile) : m_listFile(listFile ? listFile : "") {}

ZARMRUFiles& ZARMRUFiles::operator=(const ZARMRUFiles& other) {
  m_nMaxFiles = other.m_nMaxFiles;
  return *this;
}

void ZARMRUFiles::GetMRUListFilename(char* buffer) const {
  if (!buffer) return;
  if (m_listFile.size() >= MAX_PATH) {
    buffer[0] = 0;  // a cut path would name another file
    return;
  }
  std::memcpy(buffer, m_listFile.c_str(), m_listFile.size() + 1);
}

std::vector<std::u16string> ZARMRUFiles::ReadEntries(int count) const {
  std::vector<std::u16string> entries(static_cast<size_t>(std::max(count, 0)));
  if (entries.empty() || m_listFile.empty()) return entries;
  FILE* file = std::fopen(m_listFile.c_str(), "rb");
  if (!file) return entries;
  std::string line;
  for (std::u16string& entry : entries) {
    line.clear();
    bool overlong = false;
    bool any = false;
    int c;
    while ((c = std::fgetc(file)) != EOF) {
      any = true;
      if (c == '\n') break;
      if (line.size() < kMaxLineBytes)
        line.push_back(static_cast<char>(c));
      else
        overlong = true;  // read on to the line's end, keeping nothing of it
    }
    // Tells the end of the file from an empty line, which is a valid unused entry and must keep
    // its place.
    if (!any) break;  // the file has no more lines
    // Removes one carriage return only; a second one stays in the line and makes it read as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::u16string text;
    // A line that could not have been written by AddToMRUFiles reads as an unused entry.
    if (!overlong && zar::win::Utf8ToUtf16Strict(line.data(), line.size(), &text) &&
        text.size() <= MaxMRUPathLength && !HasBreakOrZero(text))
      entry = std::move(text);
    // A last line without a line feed has been stored by now.
    if (c == EOF) break;
  }
  std::fclose(file);
  return entries;
}

bool ZARMRUFiles::WriteEntries(const std::vector<std::u16string>& entries) const {
  if (m_listFile.empty()) return false;
  std::string text;
  for (const std::u16string& entry : entries) {
    std::string bytes;
    // All entries are converted before a file is opened, so a failed conversion touches nothing on
    // disk.
    if (!ToUtf8(entry, &bytes)) return false;
    text += bytes;
    text += '\n';
  }
  const std::string temporary = m_listFile + ".tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The close comes first in the expression so that it runs even after a short write. Its result
  // matters because buffered bytes may reach the disk only here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), m_listFile.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

ZARString ZARMRUFiles::GetMRUItemFilename(int n) const {
  if (n < 0 || n >= m_nMaxFiles) return ZARString();
  const std::vector<std::u16string> entries = ReadEntries(n + 1);
  return ToZARString(entries[static_cast<size_t>(n)]);
}

ZARString ZARMRUFiles::GetMRUItemLabel(int n) const {
  if (n < 0 || n >= m_nMaxFiles) return ZARString();
  std::u16string path = ReadEntries(n + 1)[static_cast<size_t>(n)];
  if (path.empty()) return ZARString();

  // A file of the current directory shows by its relative path.
  const std::u16string directory = CurrentDirectory();
  if (!directory.empty()) {
    const bool endsWithSeparator = IsSeparator(directory.back());
    // Counts the separator to be removed too: with directory "/home/u" the prefix is 8 and
    // "/home/u/a.txt" becomes "a.txt". The separator test keeps "/home/u2/a.txt" whole, while the
    // size test ensures that there is a unit to test.
    const size_t prefix = directory.size() + (endsWithSeparator ? 0 : 1);
    if (path.size() > prefix && EqualNoCase(path, directory.size(), directory) &&
        (endsWithSeparator || IsSeparator(path[directory.size()])))
      path.erase(0, prefix);
  }

  // Beyond 30 units, indexes 1 to 3 below are in range. "C:\projects\reports\archive\q1.txt" has
  // 34 units and becomes "C:\...\q1.txt"; the search from index 3 skips the drive's own separator,
  // so the dots appear only when a folder is left out.
  if (path.size() > kLabelLength) {
    std::u16string shortened;
    if (path[1] == u':' && IsSeparator(path[2])) shortened = path.substr(0, 3);  // "X:\"
    const size_t last = path.find_last_of(u"/\\");
    if (path.find_first_of(u"/\\", 3) != std::u16string::npos) {
      shortened += u"...";
      shortened += path[last];  // the separator the path itself uses
    }
    shortened += last == std::u16string::npos ? path : path.substr(last + 1);
    if (shortened.size() > kLabelLength) {
      size_t keep = kLabelKeep;
      // If unit 27 is the first half of a surrogate pair, the cut moves back to 26 units.
      if (shortened[keep - 1] >= 0xD800 && shortened[keep - 1] <= 0xDBFF) --keep;  // whole pairs
      shortened = shortened.substr(0, keep) + u"...";
    }
    path = shortened;
  }

  static const unsigned short kPrefixFormat[] = {'&', '%', 'd', ':', ' ', 0};
  unsigned short prefix[16];
  zar::wcs::snprintf16(prefix, sizeof prefix / sizeof prefix[0], kPrefixFormat, n + 1);
  ZARString label(prefix);
  label += ToZARString(path);
  return label;
}

void ZARMRUFiles::AddToMRUFiles(const unsigned short* path) {
  const std::u16string added = FromWide(path);
  std::string bytes;
  if (added.empty() || added.size() > MaxMRUPathLength || HasBreakOrZero(added) ||
      !ToUtf8(added, &bytes))
    return;
  // With maximum 5 and no match among five old entries, six lines are written; the sixth stays
  // hidden unless the maximum is raised.
  const std::vector<std::u16string> old = ReadEntries(m_nMaxFiles);
  std::vector<std::u16string> entries{added};
  int kept = 0;
  for (const std::u16string& entry : old) {
    if (kept >= m_nMaxFiles) break;
    // The size test is needed because EqualNoCase would also accept a longer entry that merely
    // starts with the added path.
    if (entry.size() == added.size() && EqualNoCase(entry, added.size(), added)) continue;
    entries.push_back(entry);
    ++kept;
  }
  WriteEntries(entries);
}

void ZARMRUFiles::RemoveFromMRUFiles(int n) {
  if (n < 0 || n >= MaxMRUEntries) return;
  std::vector<std::u16string> entries = ReadEntries(MaxMRUEntries);
  for (size_t i = static_cast<size_t>(std::max(m_nMaxFiles, 0)); i < entries.size(); ++i)
    entries[i].clear();
  entries.erase(entries.begin() + n);
  WriteEntries(entries);
}

void ZARMRUFiles::SetMaxMRUFileNumber(int count) {
  // Leaves the file alone: lowering the maximum hides lines, and raising it shows them again
  // unless a removal has blanked them or an addition has dropped them meanwhile.
  m_nMaxFiles = std::min(std::max(count, 0), static_cast<int>(MaxMRUEntries));
}

bool ZARMRUFiles::IsMRUCommandEnabled(int command) const {
  if (!IsMRUCommand(command)) return false;
  // Only command 80 costs a file read; with maximum 0 it is disabled.
  if (command == FirstMRUCommand) return !GetMRUItemFilename(0).IsEmpty();
  return true;
}
