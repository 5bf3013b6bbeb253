// Windows-1252 and UTF-8 conversions, 8-bit character classes and the UTF helpers for OS paths.
#include "platform/win/codepage.h"

#include <array>
#include <cstring>

#include "platform/win/kernel.h"

namespace zar::win {
namespace {

// Malformed input decodes to this, but it can also occur in valid text, so the readers report
// errors through a separate flag.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80–0x9F. The five bytes the code page leaves undefined map to the C1
// control characters of the same value, as the platform's table does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80–87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88–8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90–97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98–9F
};

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads one character from UTF-16 units [s + i, s + n): returns the code point and advances i;
// *lone is set for a lone surrogate (the result is then U+FFFD).
char32_t NextUtf16(const WCHAR* s, size_t n, size_t* i, bool* lone) {
  // The caller must ensure *i < n. One unit is always consumed, so loops over this function make
  // progress even on bad input.
  char32_t u = s[(*i)++];
  *lone = false;
  if (IsHighSurrogate(u)) {
    // When no low surrogate follows, the next unit stays unread and is decoded on its own: D800
    // 0041 gives U+FFFD and then "A".
    if (*i < n && IsLowSurrogate(s[*i])) {
      char32_t low = s[(*i)++];
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    }
    *lone = true;
    return kReplacement;
  }
  if (IsLowSurrogate(u)) {
    *lone = true;
    return kReplacement;
  }
  return u;
}

// Reads one character from UTF-8 bytes [s + i, s + n): the code point, advancing i past it, or
// U+FFFD (and *invalid) advancing past one maximal invalid subsequence.
char32_t NextUtf8(const unsigned char* s, size_t n, size_t* i, bool* invalid) {
  *invalid = false;
  const unsigned char b0 = s[*i];
  if (b0 < 0x80) {
    ++*i;
    return b0;
  }
  int extra;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  char32_t cp;
  // C0 and C1 are left out because they could only start overlong forms of ASCII. They fall to the
  // last branch, as do stray continuation bytes and F5 to FF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    // A lower second byte would be an overlong form: E0 9F BF would spell U+07FF, which fits in
    // two bytes. The 0x90 limit for F0 does the same for values below 0x10000.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
  } else {
    ++*i;
    *invalid = true;
    return kReplacement;
  }
  size_t j = *i + 1;
  for (int k = 0; k < extra; ++k, ++j) {
    // The narrowed range applies to the second byte alone; later bytes take the full 80 to BF.
    const unsigned char lower = k == 0 ? lo : 0x80;
    const unsigned char upper = k == 0 ? hi : 0xBF;
    if (j >= n || s[j] < lower || s[j] > upper) {
      *i = j;  // the maximal subpart ends before the offending (or missing) byte
      *invalid = true;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (s[j] & 0x3F);
  }
  *i = j;
  return cp;
}

// UTF-8 bytes of a code point into out[0..3]; returns the count.
int EncodeUtf8(char32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  // Callers pass only what NextUtf16 returned, so the value is at most 0x10FFFF and four bytes are
  // enough.
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Returns the number of units written, so out needs room for two. U+1F600 leaves 0xF600 after the
// subtraction: the upper ten bits 0x3D give D83D and the lower ten 0x200 give DE00.
int EncodeUtf16(char32_t cp, char16_t* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<char16_t>(cp);
    return 1;
  }
  cp -= 0x10000;
  out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
  out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return 2;
}

// Character classes of Windows-1252 bytes.
enum : unsigned char { kAlpha = 1, kDigit = 2, kUpper = 4, kLower = 8 };

// Bytes not set here keep class 0, so they are neither letters nor digits.
constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> t{};
  for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kAlpha | kUpper;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kAlpha | kLower;
  for (int c : {0x8A, 0x8C, 0x8E, 0x9F}) t[c] = kAlpha | kUpper;
  // 0x83, 0xAA, 0xB5 and 0xBA count as lower case although the page has no capital for them;
  // ToUpper1252 returns them unchanged.
  for (int c : {0x83, 0x9A, 0x9C, 0x9E, 0xAA, 0xB5, 0xBA}) t[c] = kAlpha | kLower;
  t[0x88] = kAlpha;  // U+02C6 modifier letter circumflex: a letter without case
  for (int c : {0xB2, 0xB3, 0xB9}) t[c] = kDigit;
  // 0xD7 is the multiplication sign in the middle of the capitals, and 0xF7 the division sign
  // among the small letters, so both ranges skip one byte.
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) t[c] = kAlpha | kUpper;
  for (int c = 0xDF; c <= 0xFF; ++c)
    if (c != 0xF7) t[c] = kAlpha | kLower;
  return t;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

// Most accented pairs lie 0x20 apart; the switch holds those that do not. 0xFF must go to 0x9F,
// because 0xDF is the sharp s, which has no capital in this page and stays as it is.
unsigned char ToUpper1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: break;
  }
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  return c;
}

// Undoes ToUpper1252 for every pair it maps; a case pair added to one function must be added to
// the other.
unsigned char ToLower1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: break;
  }
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

enum class Page { Cp1252, Utf8, Unsupported };

// The "current code page" constants always mean 1252 here, in agreement with GetACP, whatever the
// host's locale is.
Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1252:
      return Page::Cp1252;
    case CP_UTF8:
      return Page::Utf8;
    default:
      return Page::Unsupported;
  }
}

// Ranges are half-open, so buffers that merely touch do not overlap: 10 bytes at 100 and a block
// at 110 give false. Integers are compared because ordering pointers into unrelated arrays is
// unspecified.
bool Overlap(const void* a, size_t aBytes, const void* b, size_t bBytes) {
  auto pa = reinterpret_cast<uintptr_t>(a);
  auto pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + bBytes && pb < pa + aBytes;
}

}  // namespace

WCHAR Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

// Returns false and leaves *byte alone when the page has no such character. U+20AC is found at
// table index 0 and gives 0x80; U+0081 maps to itself through the table, while U+0080 has no entry
// and fails.
bool UnicodeToCp1252(char32_t ch, unsigned char* byte) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
    *byte = static_cast<unsigned char>(ch);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == ch) {
      *byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

size_t Wcslen16(const WCHAR* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Lossy: each lone surrogate becomes U+FFFD. The reserve assumes one byte per unit, so the string
// may still grow for text beyond ASCII.
std::string Utf16ToUtf8(const WCHAR* s, size_t length) {
  std::string out;
  if (!s) return out;
  out.reserve(length);
  size_t i = 0;
  bool lone;
  char buf[4];
  while (i < length) out.append(buf, EncodeUtf8(NextUtf16(s, length, &i, &lone), buf));
  return out;
}

std::string Utf16ToUtf8(const WCHAR* s) { return Utf16ToUtf8(s, Wcslen16(s)); }

std::string Utf16ToUtf8(const std::u16string& s) {
  return Utf16ToUtf8(reinterpret_cast<const WCHAR*>(s.data()), s.size());
}

// Reserving one unit per byte is always enough: four bytes make at most two units, and an invalid
// sequence of one or more bytes makes one.
std::u16string Utf8ToUtf16(const char* s, size_t length) {
  std::u16string out;
  if (!s) return out;
  out.reserve(length);
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  bool invalid;
  char16_t buf[2];
  while (i < length) out.append(buf, EncodeUtf16(NextUtf8(b, length, &i, &invalid), buf));
  return out;
}

std::u16string Utf8ToUtf16(const char* s) { return Utf8ToUtf16(s, s ? std::strlen(s) : 0); }

// Uses the stored size, so embedded zero characters are kept, unlike the pointer overload, which
// stops at the first.
std::u16string Utf8ToUtf16(const std::string& s) { return Utf8ToUtf16(s.data(), s.size()); }

// On a lone surrogate it returns false and out holds the text converted up to that point. Null
// input is accepted only with length 0.
bool Utf16ToUtf8Strict(const WCHAR* s, size_t length, std::string* out) {
  out->clear();
  if (!s) return length == 0;
  out->reserve(length);
  size_t i = 0;
  bool lone;
  char buf[4];
  while (i < length) {
    char32_t cp = NextUtf16(s, length, &i, &lone);
    if (lone) return false;
    out->append(buf, EncodeUtf8(cp, buf));
  }
  return true;
}

// Fails at the first invalid sequence, again leaving the converted beginning in out.
bool Utf8ToUtf16Strict(const char* s, size_t length, std::u16string* out) {
  out->clear();
  if (!s) return length == 0;
  out->reserve(length);
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  bool invalid;
  char16_t buf[2];
  while (i < length) {
    char32_t cp = NextUtf8(b, length, &i, &invalid);
    if (invalid) return false;
    out->append(buf, EncodeUtf16(cp, buf));
  }
  return true;
}

}  // namespace zar::win

using namespace zar::win;

// With multiSize 0 nothing is written and the needed byte count is returned. Length -1 includes
// the terminator in the input and the count: "éA" needs 4 bytes in UTF-8 and 3 in 1252. An
// explicit length adds no terminator. A return of 0 means failure, with the reason in the last
// error.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multi,
                        int multiSize, LPCSTR defaultChar, BOOL* usedDefaultChar) {
  if (!wide || wideLength == 0 || wideLength < -1 || multiSize < 0 || (multiSize > 0 && !multi)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Page page = PageOf(codePage);
  if (page == Page::Unsupported) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (page == Page::Utf8) {
    // UTF-8 can encode every character, so there is no case for a default character, and passing
    // either argument is an error.
    if (defaultChar || usedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  } else if (flags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS | WC_COMPOSITECHECK | WC_DISCARDNS |
                                         WC_SEPCHARS | WC_DEFAULTCHAR)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const size_t n = wideLength == -1 ? Wcslen16(wide) + 1 : static_cast<size_t>(wideLength);
  // Output is written while input is still being read, so shared memory would corrupt the unread
  // part. A counting call writes nothing and skips the test.
  if (multiSize > 0 && Overlap(wide, n * sizeof(WCHAR), multi, static_cast<size_t>(multiSize))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char fallback = defaultChar ? defaultChar[0] : '?';
  if (usedDefaultChar) *usedDefaultChar = FALSE;

  size_t count = 0;
  size_t i = 0;
  char buf[4];
  while (i < n) {
    bool lone;
    const char32_t cp = NextUtf16(wide, n, &i, &lone);
    int len;
    if (page == Page::Utf8) {
      if (lone && (flags & WC_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      len = EncodeUtf8(cp, buf);
    } else {
      unsigned char byte;
      // Only exact matches convert; no flag brings in a similar-looking character. A surrogate
      // pair was read as one code point, so it yields one fallback byte, not two.
      if (!lone && UnicodeToCp1252(cp, &byte)) {
        buf[0] = static_cast<char>(byte);
      } else {
        buf[0] = fallback;
        if (usedDefaultChar) *usedDefaultChar = TRUE;
      }
      len = 1;
    }
    if (multiSize > 0) {
      // Checked per character, so none is ever cut in half. Earlier ones stay in the buffer on
      // failure: "A€" into 3 UTF-8 bytes writes "A", then fails because 1 + 3 > 3.
      if (count + static_cast<size_t>(len) > static_cast<size_t>(multiSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      std::memcpy(multi + count, buf, static_cast<size_t>(len));
    }
    count += static_cast<size_t>(len);
    // The count is returned as an int, so it must not pass the largest int.
    if (count > 0x7FFFFFFF) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  return static_cast<int>(count);
}

// Mirrors WideCharToMultiByte, but wideSize and the result count UTF-16 units, not bytes: F0 9F 98
// 80 gives 2.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multi, int multiLength, LPWSTR wide,
                        int wideSize) {
  if (!multi || multiLength == 0 || multiLength < -1 || wideSize < 0 || (wideSize > 0 && !wide)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Page page = PageOf(codePage);
  if (page == Page::Unsupported) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (page == Page::Utf8) {
    if (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  } else if ((flags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) ||
             (flags & MB_COMPOSITE)) {
    // MB_COMPOSITE is refused because the table gives one unit per byte, so a letter never comes
    // out split from its accent.
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  const size_t n = multiLength == -1 ? std::strlen(multi) + 1 : static_cast<size_t>(multiLength);
  // wideSize is in units and Overlap takes bytes, hence the multiplication.
  if (wideSize > 0 && Overlap(multi, n, wide, static_cast<size_t>(wideSize) * sizeof(WCHAR))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(multi);
  size_t count = 0;
  size_t i = 0;
  char16_t buf[2];
  while (i < n) {
    int len;
    if (page == Page::Utf8) {
      bool invalid;
      const char32_t cp = NextUtf8(bytes, n, &i, &invalid);
      if (invalid && (flags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      len = EncodeUtf16(cp, buf);
    } else {
      // Every byte has an entry, so MB_ERR_INVALID_CHARS is accepted but never causes a failure
      // for this page.
      buf[0] = Cp1252ToUnicode(bytes[i++]);
      len = 1;
    }
    if (wideSize > 0) {
      // Tested before either unit is stored, so a surrogate pair is written whole or not at all.
      if (count + static_cast<size_t>(len) > static_cast<size_t>(wideSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
      for (int k = 0; k < len; ++k) wide[count + static_cast<size_t>(k)] = buf[k];
    }
    count += static_cast<size_t>(len);
    if (count > 0x7FFFFFFF) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  }
  return static_cast<int>(count);
}

UINT GetACP() { return 1252; }

// Each 1252 character is a single byte, so no byte can lead a pair.
BOOL IsDBCSLeadByte(BYTE) { return FALSE; }
BOOL IsDBCSLeadByteEx(UINT, BYTE) { return FALSE; }

namespace {
// Where char is signed, 0xE9 would be the index -23 without the cast.
unsigned char ClassOf(char ch) { return kClasses[static_cast<unsigned char>(ch)]; }
}  // namespace

BOOL IsCharAlphaA(char ch) { return (ClassOf(ch) & kAlpha) ? TRUE : FALSE; }
BOOL IsCharAlphaNumericA(char ch) { return (ClassOf(ch) & (kAlpha | kDigit)) ? TRUE : FALSE; }
BOOL IsCharUpperA(char ch) { return (ClassOf(ch) & kUpper) ? TRUE : FALSE; }
BOOL IsCharLowerA(char ch) { return (ClassOf(ch) & kLower) ? TRUE : FALSE; }

namespace {
template <unsigned char (*Map)(unsigned char)>
LPSTR ConvertCase(LPSTR text) {
  // A pointer that is really a small integer carries one character in its low byte, so it is
  // mapped and returned without being dereferenced: 0x61 gives 0x41 in CharUpperA. Null takes this
  // path too and comes back as null.
  if (IS_INTRESOURCE(text)) {
    const auto value = reinterpret_cast<ULONG_PTR>(text);
    const unsigned char c = Map(static_cast<unsigned char>(value & 0xFF));
    return reinterpret_cast<LPSTR>((value & ~static_cast<ULONG_PTR>(0xFF)) | c);
  }
  // Each byte maps to one byte, so the text is changed in place and keeps its length.
  for (char* p = text; *p; ++p) *p = static_cast<char>(Map(static_cast<unsigned char>(*p)));
  return text;
}

template <unsigned char (*Map)(unsigned char)>
DWORD ConvertCaseBuff(LPSTR text, DWORD length) {
  // The length alone ends the loop, so zero bytes inside the buffer do not stop it.
  if (!text) return 0;
  for (DWORD i = 0; i < length; ++i)
    text[i] = static_cast<char>(Map(static_cast<unsigned char>(text[i])));
  return length;
}
}  // namespace

LPSTR CharUpperA(LPSTR text) { return ConvertCase<ToUpper1252>(text); }
LPSTR CharLowerA(LPSTR text) { return ConvertCase<ToLower1252>(text); }
DWORD CharUpperBuffA(LPSTR text, DWORD length) { return ConvertCaseBuff<ToUpper1252>(text, length); }
DWORD CharLowerBuffA(LPSTR text, DWORD length) { return ConvertCaseBuff<ToLower1252>(text, length); }
