/*
 * Obtains the platform's number for a clipboard format, by registering a name or by storing a
 * predefined constant. The number and the registered flag are set together, and ZARClipboard tests
 * the flag before it opens anything.
 */
#include "dragdrop/ZARClipboardFormat.h"

#include "foundation/ZARWin32.h"
#include "platform/win/clipboard.h"
#include "platform/win/codepage.h"

ZARClipboardFormat::ZARClipboardFormat(const ZARString& name) {
  if (name.IsEmpty()) return;
  unsigned format = 0;
  if (IsNT()) {
    format = RegisterClipboardFormatW(name);
  } else {
    // A name that does not fit the buffer is not converted, and registers nothing.
    char narrow[1000];
    if (WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr) > 0)
      format = RegisterClipboardFormatA(narrow);
  }
  // Registered formats get numbers from 0xC000 to 0xFFFF, so the cast to 16 bits loses nothing; 0
  // means failure.
  m_nPlatformFormat = static_cast<unsigned short>(format);
  m_bRegistered = m_nPlatformFormat != 0;
}

void ZARClipboardFormat::SetPredefined(unsigned short platformFormat) {
  m_nPlatformFormat = platformFormat;
  m_bRegistered = true;
}

ZARTextClipboardFormat::ZARTextClipboardFormat() : ZARClipboardFormat(ZARString()) {
  SetPredefined(CF_TEXT);
}

ZARBitmapClipboardFormat::ZARBitmapClipboardFormat() : ZARClipboardFormat(ZARString()) {
  SetPredefined(CF_DIB);
}
