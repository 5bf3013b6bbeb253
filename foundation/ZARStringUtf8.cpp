// UTF-8 beside the code-page conversions: hosts keep their literals and files in UTF-8, while
// the code page holds only the characters of one script.
#include <climits>
#include <cstring>
#include <string>

#include "foundation/ZARString.h"
#include "platform/win/codepage.h"

ZARString ZARString::FromUtf8(const char* text, int bytes) {
  if (!text) return ZARString();
  const size_t size = bytes < 0 ? std::strlen(text) : static_cast<size_t>(bytes);
  const std::u16string units = zar::win::Utf8ToUtf16(text, size);
  if (units.size() > static_cast<size_t>(INT_MAX)) return ZARString();
  ZARString result;
  unsigned short* out = result.GetBuffer(static_cast<int>(units.size()));
  for (size_t i = 0; i < units.size(); ++i) out[i] = static_cast<unsigned short>(units[i]);
  result.ReleaseBuffer(static_cast<int>(units.size()));
  return result;
}

std::string ZARString::ToUtf8() const {
  return zar::win::Utf16ToUtf8(m_pchData, static_cast<size_t>(GetLength()));
}
