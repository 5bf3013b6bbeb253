// ZARText: lets a char16_t literal pass where the library takes `const unsigned short*` text,
//   label->SetText(ZARText(u"Größe: 12 pt"));
// Both hold UTF-16 code units, but they are different types, so the units are copied rather
// than read through a pointer of the other type. The pointer lives as long as the ZARText: a
// temporary's until the end of the full expression, which covers passing it to a call.
#pragma once

#include <string>
#include <vector>

class ZARText {
 public:
  ZARText(const char16_t* text) {  // NOLINT: implicit, so that it reads like a literal
    if (text)
      for (; *text; ++text) units_.push_back(static_cast<unsigned short>(*text));
    units_.push_back(0);
  }
  ZARText(const std::u16string& text) : units_(text.begin(), text.end()) {  // NOLINT
    units_.push_back(0);
  }
  operator const unsigned short*() const { return units_.data(); }  // NOLINT: the point of it
  const unsigned short* c_str() const { return units_.data(); }
  int GetLength() const { return static_cast<int>(units_.size()) - 1; }

 private:
  std::vector<unsigned short> units_;
};
