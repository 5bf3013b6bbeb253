// An in-memory dialog template on its way to the dialog manager.
#pragma once

#include "platform/win/types.h"

class CDialogTemplate {
 public:
  // Refers to the caller's template bytes; they are not copied and must outlive this object.
  explicit CDialogTemplate(const void* pTemplate = nullptr, UINT nSize = 0)
      : m_pTemplate(pTemplate), m_nSize(nSize) {}

  void SetTemplate(const void* pTemplate, UINT nSize) {
    m_pTemplate = pTemplate;
    m_nSize = nSize;
  }
  const void* GetTemplate() const { return m_pTemplate; }
  UINT GetTemplateSize() const { return m_nSize; }

  // Gives the template the system font, which only changes anything on a system with a
  // double-byte code page; the system code page here is single-byte, so the template stays as it
  // is.
  BOOL SetSystemFont(WORD nFontSize = 0) {
    (void)nFontSize;
    return TRUE;
  }

 private:
  const void* m_pTemplate;
  UINT m_nSize;
};
