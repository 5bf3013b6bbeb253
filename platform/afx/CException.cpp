/*
 * Supplies the working half of the pointer-thrown exceptions: message copying, conditional
 * self-deletion, and two throwers that reuse function-local static objects built with auto-delete
 * off, so that flag alone decides whether Delete() frees anything.
 */
#include "platform/afx/CException.h"

#include <cstring>

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (buffer && maxLength > 0) buffer[0] = '\0';
  return FALSE;
}

BOOL CSimpleException::GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxLength == 0) return FALSE;
  if (!m_pszMessage) {
    buffer[0] = '\0';
    return FALSE;
  }
  const size_t length = std::strlen(m_pszMessage);
  // With maxLength 5, "Out of memory." is cut to the four characters "Out " plus the terminator.
  const size_t copied = length < maxLength - 1 ? length : maxLength - 1;
  std::memcpy(buffer, m_pszMessage, copied);
  buffer[copied] = '\0';
  return TRUE;
}

void AfxThrowMemoryException() {
  static CMemoryException shared(FALSE);
  throw static_cast<CMemoryException*>(&shared);
}

void AfxThrowInvalidArgException() {
  static CInvalidArgException shared(FALSE);
  throw static_cast<CInvalidArgException*>(&shared);
}
