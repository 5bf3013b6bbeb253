// The demo's small conversions between the library's 16-bit texts and std::u16string.
#pragma once

#include <string>

#include "foundation/ZARString.h"

namespace zar::demo {

inline const unsigned short* Units(const std::u16string& text) {
  return reinterpret_cast<const unsigned short*>(text.c_str());
}

inline std::u16string ToText(const ZARString& s) {
  std::u16string text;
  for (int i = 0; i < s.GetLength(); ++i) text.push_back(static_cast<char16_t>(s[i]));
  return text;
}

inline std::u16string Number(int n) {
  std::u16string text;
  for (char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
  return text;
}

}  // namespace zar::demo
