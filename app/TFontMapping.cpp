/*
 * Maps a file read-only by way of a file handle, a mapping object and a view, with Close as the
 * common way back to the empty state.
 */
#include "app/TFontMapping.h"

#include "platform/win/kernel.h"

TFontMapping::EMapResult TFontMapping::Open(const char* path) {
  Close();
  m_hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) return eNotOpened;
  DWORD high = 0;
  DWORD low = GetFileSize(m_hFile, &high);
  // INVALID_FILE_SIZE can also be the low half of a real size, so the last error decides.
  const bool sized = !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR);
  // A null name keeps the mapping private to this process.
  m_hMapping = sized ? CreateFileMappingA(m_hFile, nullptr, PAGE_READONLY, 0, 0, nullptr) : nullptr;
  if (m_hMapping)
    m_pView = static_cast<const unsigned char*>(MapViewOfFile(m_hMapping, FILE_MAP_READ, 0, 0, 0));
  if (!m_pView) {
    Close();
    return eMapFailed;
  }
  m_nSize = static_cast<size_t>((static_cast<unsigned long long>(high) << 32) | low);
  return eMapped;
}

// Each member is tested and reset by itself, so a partly opened or already closed object can be
// closed.
void TFontMapping::Close() {
  if (m_pView) UnmapViewOfFile(m_pView);
  m_pView = nullptr;
  m_nSize = 0;
  if (m_hMapping) CloseHandle(m_hMapping);
  m_hMapping = nullptr;
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
  m_hFile = INVALID_HANDLE_VALUE;
}
