// The application's view of its font file: opened once, mapped read-only into memory, and
// kept until the application ends. The mapping has no name, so no other process can open it,
// and none can hand this one another file's contents under a shared name.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

class TFontMapping {
 public:
  enum EMapResult { eMapped, eNotOpened, eMapFailed };

  TFontMapping() = default;
  ~TFontMapping() { Close(); }
  TFontMapping(const TFontMapping&) = delete;
  TFontMapping& operator=(const TFontMapping&) = delete;

  // Opens the file for reading and maps all of it. eNotOpened: the file could not be opened;
  // eMapFailed: it opened but could not be mapped (an empty file cannot be). Either way nothing
  // stays open.
  EMapResult Open(const char* path);
  // Unmaps the view, then closes the mapping, then the file.
  void Close();

  bool IsMapped() const { return m_pView != nullptr; }
  const unsigned char* GetView() const { return m_pView; }
  size_t GetSize() const { return m_nSize; }

 private:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  HANDLE m_hMapping = nullptr;
  const unsigned char* m_pView = nullptr;
  size_t m_nSize = 0;
};
