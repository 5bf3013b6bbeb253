// The 16-bit C runtime's string functions: length, comparison, case, search, copy, numbers.
#include "platform/win/wchar16.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace zar::wcs {
namespace {

// Walks zero-terminated 16-bit text one unit at a time and keeps no state between calls. The
// comparing and parsing functions swap a null pointer for a shared empty text before reading,
// while the searching and in-place ones return at once on null text. Case changes and the
// case-blind comparison share one pair of folding helpers, so they agree on what a letter is.
// Floating-point parsing copies the accepted characters into a char string and leaves the
// conversion to std::from_chars.
const WCHAR kEmpty[1] = {0};

inline const WCHAR* OrEmpty(const WCHAR* s) { return s ? s : kEmpty; }

// The "C" locale folds A–Z only.
inline WCHAR FoldLower(WCHAR c) { return (c >= 'A' && c <= 'Z') ? static_cast<WCHAR>(c + 32) : c; }
inline WCHAR FoldUpper(WCHAR c) { return (c >= 'a' && c <= 'z') ? static_cast<WCHAR>(c - 32) : c; }

inline bool IsSpace(WCHAR c) { return c == ' ' || (c >= 9 && c <= 13); }
inline bool IsDigit(WCHAR c) { return c >= '0' && c <= '9'; }

}  // namespace

size_t len(const WCHAR* s) {
  if (!s) return 0;
  const WCHAR* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

int cmp(const WCHAR* a, const WCHAR* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  // Testing *a alone is enough: if b ends first, its 0 differs from *a and stops the loop.
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int icmp(const WCHAR* a, const WCHAR* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  WCHAR fa, fb;
  // The pointers have already moved on when the test runs, so the result comes from the saved
  // units. "B" against "a" gives 98 - 97 = 1.
  do {
    fa = FoldLower(*a++);
    fb = FoldLower(*b++);
  } while (fa && fa == fb);
  return static_cast<int>(fa) - static_cast<int>(fb);
}

int coll(const WCHAR* a, const WCHAR* b) { return cmp(a, b); }
int icoll(const WCHAR* a, const WCHAR* b) { return icmp(a, b); }

WCHAR* upr(WCHAR* s) {
  if (s)
    for (WCHAR* p = s; *p; ++p) *p = FoldUpper(*p);
  return s;
}

WCHAR* lwr(WCHAR* s) {
  if (s)
    for (WCHAR* p = s; *p; ++p) *p = FoldLower(*p);
  return s;
}

WCHAR* rev(WCHAR* s) {
  if (!s) return s;
  size_t n = len(s);
  // Writing the test as i + 1 < j keeps --j from wrapping when the text is empty. "abcd" swaps 0
  // with 3 and 1 with 2; the middle unit of "abc" stays put.
  for (size_t i = 0, j = n; i + 1 < j; ++i) {
    --j;
    WCHAR t = s[i];
    s[i] = s[j];
    s[j] = t;
  }
  return s;
}

WCHAR* ncpy(WCHAR* dst, const WCHAR* src, size_t n) {
  if (!dst) return dst;
  size_t i = 0;
  if (src)
    for (; i < n && src[i]; ++i) dst[i] = src[i];
  // Carries on from where the copy stopped: "ab" with n = 4 gets zeros at 2 and 3.
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

const WCHAR* chr(const WCHAR* s, WCHAR c) {
  if (!s) return nullptr;
  for (;; ++s) {
    // The match is tested before the end, which is what lets a search for 0 succeed.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

const WCHAR* rchr(const WCHAR* s, WCHAR c) {
  if (!s) return nullptr;
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}

const WCHAR* str(const WCHAR* s, const WCHAR* needle) {
  if (!s) return nullptr;
  if (!needle || !*needle) return s;
  for (; *s; ++s) {
    const WCHAR* a = s;
    const WCHAR* b = needle;
    // Cannot run past the end of s: its terminator never equals a nonzero needle unit.
    while (*b && *a == *b) {
      ++a;
      ++b;
    }
    if (!*b) return s;
  }
  return nullptr;
}

const WCHAR* pbrk(const WCHAR* s, const WCHAR* set) {
  if (!s || !set) return nullptr;
  for (; *s; ++s)
    for (const WCHAR* c = set; *c; ++c)
      if (*c == *s) return s;
  return nullptr;
}

size_t spn(const WCHAR* s, const WCHAR* set) {
  if (!s || !set) return 0;
  size_t n = 0;
  for (; s[n]; ++n) {
    const WCHAR* c = set;
    while (*c && *c != s[n]) ++c;
    // Reaching the end of the set means s[n] is not in it, so the span ends here.
    if (!*c) break;
  }
  return n;
}

size_t cspn(const WCHAR* s, const WCHAR* set) {
  if (!s) return 0;
  // An empty set stops nothing, so a null set gives the whole length of s, where spn gives 0.
  set = OrEmpty(set);
  size_t n = 0;
  for (; s[n]; ++n) {
    const WCHAR* c = set;
    while (*c && *c != s[n]) ++c;
    if (*c) break;
  }
  return n;
}

int toi(const WCHAR* s) {
  s = OrEmpty(s);
  while (IsSpace(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  long long value = 0;  // saturates well before it could overflow
  for (; IsDigit(*s); ++s) {
    // Once value passes INT_MAX + 1, further digits are skipped but still consumed. The extra 1
    // lets "-2147483648" through exactly.
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*s - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double tod(const WCHAR* s, WCHAR** end) {
  const WCHAR* start = OrEmpty(s);
  const WCHAR* p = start;
  while (IsSpace(*p)) ++p;
  // The sign stays out of the text, since from_chars takes no leading '+', and is applied to the
  // result, so "-0" gives -0.0.
  std::string text;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  size_t mantissaDigits = 0;
  for (; IsDigit(*p); ++p, ++mantissaDigits) text += static_cast<char>(*p);
  if (*p == '.') {
    const WCHAR* q = p + 1;
    size_t fraction = 0;
    std::string digits;
    for (; IsDigit(*q); ++q, ++fraction) digits += static_cast<char>(*q);
    // A point with no digit on either side is not consumed. ".5" becomes "0.5" and "5." becomes
    // "5.0".
    if (mantissaDigits + fraction > 0) {
      // from_chars wants a digit on both sides of the point.
      if (mantissaDigits == 0) text += '0';
      text += '.';
      text += digits.empty() ? std::string("0") : digits;
      mantissaDigits += fraction;
      p = q;
    }
  }
  if (mantissaDigits == 0) {
    // Hands back s itself, not p, so skipped white space and a lone sign count as unused.
    if (end) *end = const_cast<WCHAR*>(s ? s : start);
    return 0.0;
  }
  if (*p == 'e' || *p == 'E') {
    const WCHAR* q = p + 1;
    std::string exponent = "e";
    if (*q == '+' || *q == '-') exponent += static_cast<char>(*q++);
    // An exponent counts only if it has a digit: "2e+" gives 2 and leaves *end at the 'e'.
    if (IsDigit(*q)) {
      for (; IsDigit(*q); ++q) exponent += static_cast<char>(*q);
      text += exponent;
      p = q;
    }
  }
  if (end) *end = const_cast<WCHAR*>(p);
  double value = 0.0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; the runtime gives HUGE_VAL or 0 and sets ERANGE.
    const size_t e = text.find('e');
    const bool tiny = e != std::string::npos && text.size() > e + 1 && text[e + 1] == '-';
    bool allZero = true;
    for (size_t i = 0; i < (e == std::string::npos ? text.size() : e); ++i)
      if (text[i] >= '1' && text[i] <= '9') allZero = false;
    value = (tiny || allZero) ? 0.0 : HUGE_VAL;
    errno = ERANGE;
  }
  return negative ? -value : value;
}

}  // namespace zar::wcs
