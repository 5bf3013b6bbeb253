// ZARMRUFiles: the application's list of recently used files, kept in a small text file beside
// the host executable (its path with the extension replaced by ".mru"), and the menu labels of
// its entries. The list is never kept in memory: every operation reads the file again.
//
// The file: one path per line in UTF-8, the most recent first, each line ended by a line feed
// (a carriage return before it is accepted on reading); an unused entry is an empty line. A
// line holds at most 259 characters (UTF-16 units). The file is outside input: a line that is
// longer, is not UTF-8, or holds a carriage return or a 0 inside, reads as an empty entry, so
// that the other entries keep their places.
// A missing or unreadable file reads as an empty list; writing creates it. The file is replaced
// as a whole (written beside it, then renamed over it), so a failed write leaves the old list.
//
// The menus show up to 20 entries under the commands 80 to 99: entry n is command 80 + n.
#pragma once

#include <string>
#include <vector>

#include "foundation/ZARString.h"

class ZARMRUFiles {
 public:
  enum {
    FirstMRUCommand = 80,
    LastMRUCommand = 99,
    MaxMRUEntries = 20,       // the room the menus offer
    MaxMRUPathLength = 259,   // characters in a line
    DefaultMaxMRUFiles = 5
  };

  // The list beside the executable; maximum 5 entries.
  ZARMRUFiles();
  // The list in the given file (an 8-bit OS path), for hosts and tests that keep it elsewhere.
  explicit ZARMRUFiles(const char* listFile);
  ZARMRUFiles(const ZARMRUFiles&) = default;
  // Copies the maximum only: each object keeps its own list file.
  ZARMRUFiles& operator=(const ZARMRUFiles& other);

  // The list file's path into 260 bytes (empty when it does not fit them; nothing for null).
  void GetMRUListFilename(char* buffer) const;
  // Entry n: empty when n is negative or not below the maximum, when the file is missing or has
  // fewer lines; otherwise line n without its line end.
  ZARString GetMRUItemFilename(int n) const;
  // The menu label of entry n: "&<n + 1>: " and the entry's path, shown relative to the current
  // directory when it lies in it, and shortened when longer than 30 characters (the drive, then
  // "..." and a separator, then the file name; at most 27 characters and "..."). Empty for an
  // empty entry.
  ZARString GetMRUItemLabel(int n) const;

  // Puts the path at the top: the file is rewritten with the path, then the old entries 0 to
  // maximum − 1 in order (empty ones included) without those equal to it regardless of letter
  // case. A null or empty path, one longer than 259 characters, one with a line break, or one
  // that is not valid UTF-16 would not read back as itself and leaves the list unchanged.
  void AddToMRUFiles(const unsigned short* path);
  // Drops entry n of the entries 0 to 19 (those at or beyond the maximum read as empty) and
  // rewrites the file with the rest, one per line. A number outside 0 to 19 changes nothing.
  void RemoveFromMRUFiles(int n);
  // The maximum number of entries, kept within 0 to 20 (the entries the menus can show).
  void SetMaxMRUFileNumber(int count);
  int GetMaxMRUFileNumber() const { return m_nMaxFiles; }

  // The recent-file commands: 80 to 99, entry = command − 80.
  static bool IsMRUCommand(int command) {
    return command >= FirstMRUCommand && command <= LastMRUCommand;
  }
  static int GetMRUCommandEntry(int command) { return command - FirstMRUCommand; }
  // The state of a command's menu item: 80 is enabled when the first entry is not empty, 81 to
  // 99 always; any other command is not a recent-file command (false).
  bool IsMRUCommandEnabled(int command) const;

 private:
  std::vector<std::u16string> ReadEntries(int count) const;
  bool WriteEntries(const std::vector<std::u16string>& entries) const;

  std::string m_listFile;
  int m_nMaxFiles = DefaultMaxMRUFiles;
};
