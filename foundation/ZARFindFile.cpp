#include "foundation/ZARFindFile.h"

ZARFindFile::ZARFindFile(const ZARString& pattern) : m_pattern(pattern) {}

ZARFindFile::~ZARFindFile() {
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
}

bool ZARFindFile::GetNextFile(ZARString* result) {
  if (m_bDone) return false;
  if (!m_bStarted) {
    m_bStarted = true;
    m_hFind = FindFirstFileW(m_pattern, &m_data);
    if (m_hFind == INVALID_HANDLE_VALUE) {
      m_bDone = true;
      return false;
    }
  } else if (!FindNextFileW(m_hFind, &m_data)) {
    FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bDone = true;
    return false;
  }
  if (result) {
    // The search looks in the pattern's directory part, so that part (not the text before the
    // '*', which may be the start of the name, as in "zar*.dll") leads the found name.
    ZARString path;
    if (m_pattern.Find('*') >= 0) path = m_pattern.Left(m_pattern.ReverseFind('/') + 1);
    path += m_data.cFileName;
    *result = path;
  }
  return true;
}

int ZARFindFile::CountMatchingFiles() {
  int count = 0;
  while (GetNextFile(nullptr)) ++count;
  return count;
}
