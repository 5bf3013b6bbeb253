// 16-bit text helpers for the string tests.
#pragma once

#include <string>
#include <vector>

#include "foundation/ZARString.h"
#include "platform/win/codepage.h"

namespace zar::test {

// 16-bit text from a literal, copied so that no char16_t is read through an unsigned short.
class W {
 public:
  W(const char16_t* s) {  // NOLINT: implicit on purpose, for tables
    do units_.push_back(static_cast<WCHAR>(*s));
    while (*s++);
  }
  W(const std::u16string& s) : units_(s.begin(), s.end()) { units_.push_back(0); }
  operator const WCHAR*() const { return units_.data(); }
  const WCHAR* p() const { return units_.data(); }

 private:
  std::vector<WCHAR> units_;
};

// A string's whole text (embedded 0 units included) for comparisons with u"" literals.
inline std::u16string Text(const ZARString& s) {
  const WCHAR* p = s;
  return std::u16string(p, p + s.GetLength());
}

inline std::string U8(const ZARString& s) {
  return zar::win::Utf16ToUtf8(static_cast<const WCHAR*>(s), static_cast<size_t>(s.GetLength()));
}

inline const WCHAR* Ptr(const ZARString& s) { return s; }

}  // namespace zar::test
