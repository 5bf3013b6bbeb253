#include "dragdrop/ZARTextClipboard.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/win/codepage.h"

ZARTextClipboardFormat ZARTextClipboard::cfText;

ZARTextClipboard::ZARTextClipboard() : ZARClipboard(cfText) {}

bool ZARTextClipboard::SetText(const unsigned short* text) {
  if (!text || !IsClipboardAvailable()) return false;
  const size_t length = zar::win::Wcslen16(text);
  if (length > (INT_MAX - 2) / 2) return false;
  // Room for two bytes a character, as a double-byte code page would need.
  std::vector<char> bytes(2 * length + 2);
  const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(),
                                    static_cast<int>(bytes.size()), nullptr, nullptr);
  if (n <= 0) return false;
  ZARStream stream(StreamMemoryWrite, nullptr);
  if (stream.Write(bytes.data(), n) != n) return false;
  return SetData(stream);
}

bool ZARTextClipboard::ReadText(std::string* text) {
  ZARStream stream = GetData();
  if (!stream.IsInitialized()) return false;
  // The block bounds the text; a zero byte inside it ends the text sooner.
  text->clear();
  char chunk[4096];
  for (;;) {
    const int n = stream.Read(chunk, sizeof chunk);
    const char* end = chunk + n;
    const char* zero = std::find(static_cast<const char*>(chunk), end, '\0');
    text->append(chunk, static_cast<size_t>(zero - chunk));
    if (zero != end || n < static_cast<int>(sizeof chunk)) break;
  }
  return true;
}

bool ZARTextClipboard::GetText(unsigned short* buffer, int size) {
  if (!buffer || size <= 0 || !IsDataAvailable()) return false;
  std::string text;
  if (!ReadText(&text)) return false;
  // The whole text is converted, then as much as fits is kept: a conversion into a short buffer
  // would fail outright.
  std::vector<unsigned short> wide(text.size() + 1, 0);
  int n = 0;
  if (!text.empty() && text.size() <= static_cast<size_t>(INT_MAX))
    n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()));
  const int kept = std::min(std::max(n, 0), size - 1);
  std::copy(wide.begin(), wide.begin() + kept, buffer);
  buffer[kept] = 0;
  buffer[size - 1] = 0;
  return true;
}

ZARString ZARTextClipboard::GetText() {
  std::string text;
  if (!IsDataAvailable() || !ReadText(&text) || text.size() > static_cast<size_t>(INT_MAX))
    return ZARString();
  return ZARString(text.data(), static_cast<int>(text.size()));
}
