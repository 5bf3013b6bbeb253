// ZARFindFile: the files that match a pattern, one after the other. The pattern's last path
// component may hold '*' and '?', matched with the platform's rules (platform/win/kernel.h,
// FindFirstFileW); the directory part is used as it stands.
#pragma once

#include "foundation/ZARString.h"
#include "platform/win/kernel.h"

class ZARFindFile {
 public:
  // Stores the pattern; the search starts with the first GetNextFile.
  explicit ZARFindFile(const ZARString& pattern);
  // Closes the platform search if one is open.
  ~ZARFindFile();
  // One search, closed once: copies are not offered.
  ZARFindFile(const ZARFindFile&) = delete;
  ZARFindFile& operator=(const ZARFindFile&) = delete;

  // The next match (the first on the first call); false when there is none, and on every call
  // after that. A non-null result receives the path of the match: the pattern's directory part
  // (up to and including its last '/') followed by the found name — or only the name when the
  // pattern has no '*'.
  bool GetNextFile(ZARString* result);
  // Calls GetNextFile with null until it fails and returns the count; the enumeration is used up.
  int CountMatchingFiles();

 private:
  ZARString m_pattern;
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
  bool m_bStarted = false;
  bool m_bDone = false;
  WIN32_FIND_DATAW m_data = {};
};
