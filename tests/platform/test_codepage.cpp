// Code pages: Windows-1252 and UTF-8 conversions with the platform's length conventions, the
// 8-bit character classes and the UTF helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"

namespace {

using zar::win::Utf16ToUtf8;
using zar::win::Utf8ToUtf16;

const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

// Whole-string conversions with explicit lengths (no terminator involved).
std::string ToMulti(UINT cp, const std::u16string& s, BOOL* used = nullptr, const char* def = nullptr,
                    DWORD flags = 0) {
  const int n = WideCharToMultiByte(cp, flags, W(s), static_cast<int>(s.size()), nullptr, 0, def, used);
  if (n <= 0) return "<fail>";
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(WideCharToMultiByte(cp, flags, W(s), static_cast<int>(s.size()), &out[0], n, def, used), n);
  return out;
}

std::u16string ToWide(UINT cp, const std::string& s, DWORD flags = 0) {
  const int n = MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), nullptr, 0);
  if (n <= 0) return u"<fail>";
  std::vector<WCHAR> out(static_cast<size_t>(n));
  EXPECT_EQ(MultiByteToWideChar(cp, flags, s.data(), static_cast<int>(s.size()), out.data(), n), n);
  return std::u16string(out.begin(), out.end());
}

// ---- Windows-1252 ---------------------------------------------------------------------------

struct Special {
  unsigned char byte;
  char16_t unicode;
};
// Every byte of 0x80–0x9F, the five undefined ones included (they map to the C1 controls).
const Special kSpecials[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
    {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
    {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D}, {0x8E, 0x017D},
    {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
    {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
    {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, 0x009D},
    {0x9E, 0x017E}, {0x9F, 0x0178},
};

TEST(CodePage1252, SpecialBytesBothWays) {
  for (const Special& s : kSpecials) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{s.byte});
    const char in = static_cast<char>(s.byte);
    WCHAR wide = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &wide, 1), 1);
    EXPECT_EQ(wide, s.unicode);
    const WCHAR back = s.unicode;
    char byte = 0;
    BOOL used = TRUE;
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &back, 1, &byte, 1, nullptr, &used), 1);
    EXPECT_EQ(static_cast<unsigned char>(byte), s.byte);
    EXPECT_FALSE(used);
    EXPECT_EQ(zar::win::Cp1252ToUnicode(s.byte), s.unicode);
  }
}

TEST(CodePage1252, AsciiAndLatin1AreIdentity) {
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80 && b <= 0x9F) continue;
    SCOPED_TRACE(b);
    const char in = static_cast<char>(b);
    WCHAR wide = 0xFFFF;
    ASSERT_EQ(MultiByteToWideChar(1252, 0, &in, 1, &wide, 1), 1);
    EXPECT_EQ(wide, b);
    char out = 0;
    ASSERT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, &wide, 1, &out, 1, nullptr, nullptr), 1);
    EXPECT_EQ(static_cast<unsigned char>(out), b);
  }
}

TEST(CodePage1252, UnmappableUsesTheDefaultChar) {
  struct Case {
    std::u16string text;
    const char* defaultChar;
    std::string expected;
    bool used;
  };
  const Case cases[] = {
      {u"abc", nullptr, "abc", false},
      {u"\u0141\u20AC\u0100", nullptr, "?\x80?", true},         // Ł € Ā: no best fit
      {u"x\u2212y", nullptr, "x?y", true},                      // minus sign
      {u"\u0080", nullptr, "?", true},                          // a C1 control not in the page
      {u"\U0001F600", nullptr, "?", true},                      // a pair is one character
      {std::u16string(1, char16_t(0xD800)) + u"a", nullptr, "?a", true},  // lone surrogate
      {u"\u0141", "#", "#", true},
      {u"\u00E9", "#", "\xE9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    BOOL used = 7;
    EXPECT_EQ(ToMulti(CP_ACP, c.text, &used, c.defaultChar), c.expected);
    EXPECT_EQ(used != FALSE, c.used);
  }
  // The flag pointer is optional.
  EXPECT_EQ(ToMulti(CP_ACP, u"\u0141", nullptr), "?");
  EXPECT_EQ(ToMulti(CP_ACP, u"\u0141", nullptr, nullptr, WC_NO_BEST_FIT_CHARS), "?");
}

// ---- UTF-8 ----------------------------------------------------------------------------------

TEST(CodePageUtf8, FromUtf16) {
  struct Case {
    std::u16string text;
    std::string expected;
  };
  const std::u16string highAlone(1, char16_t(0xD83D));
  const std::u16string lowAlone(1, char16_t(0xDE00));
  const Case cases[] = {
      {u"A", "A"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {highAlone, "\xEF\xBF\xBD"},
      {lowAlone + u"x", "\xEF\xBF\xBDx"},
      {u"a" + highAlone, "a\xEF\xBF\xBD"},
      {lowAlone + highAlone, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair: two lone halves
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ToMulti(CP_UTF8, c.text), c.expected);
    EXPECT_EQ(Utf16ToUtf8(c.text), c.expected);
  }
  // Strictly, lone surrogates fail.
  const WCHAR lone[] = {'a', 0xD800, 0};
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, nullptr, 0, nullptr,
                                nullptr),
            0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  std::string out;
  EXPECT_FALSE(zar::win::Utf16ToUtf8Strict(lone, 2, &out));
  EXPECT_TRUE(zar::win::Utf16ToUtf8Strict(lone, 1, &out));
  EXPECT_EQ(out, "a");
}

TEST(CodePageUtf8, ToUtf16) {
  struct Case {
    std::string text;
    std::u16string expected;
  };
  const std::u16string r(1, char16_t(0xFFFD));
  const Case cases[] = {
      {"A", u"A"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      // Invalid input: one U+FFFD for each maximal invalid subsequence.
      {"\xC3", r},
      {"\xE2\x82", r},
      {"\xF0\x9F\x98", r},
      {"\xF0\x9F\x98" "A", r + u"A"},
      {"\xC0\xAF", r + r},                        // overlong lead, then a lone continuation
      {"\xE0\x80\x80", r + r + r},                // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},                // an encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},        // beyond U+10FFFF
      {"\xFF", r},
      {"a\x80" "b", u"a" + r + u"b"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.expected));
    EXPECT_EQ(ToWide(CP_UTF8, c.text), c.expected);
    EXPECT_EQ(Utf8ToUtf16(c.text), c.expected);
  }
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3\xA9", 3, nullptr, 0), 2);
  std::u16string out;
  EXPECT_FALSE(zar::win::Utf8ToUtf16Strict("\xC3", 1, &out));
  EXPECT_TRUE(zar::win::Utf8ToUtf16Strict("\xC3\xA9", 2, &out));
  EXPECT_EQ(out, u"\u00E9");
}

// ---- Length conventions ---------------------------------------------------------------------

TEST(CodePageConventions, TerminatorAndSizeQuery) {
  const WCHAR text[] = {0xE9, 'a', 0};  // "éa"
  struct Case {
    UINT cp;
    int inLength;
    int needed;
  };
  const Case cases[] = {
      {CP_ACP, -1, 3},  // é, a, terminator
      {CP_ACP, 2, 2},   // no terminator
      {CP_ACP, 1, 1},
      {CP_UTF8, -1, 4},
      {CP_UTF8, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cp " << c.cp << " length " << c.inLength);
    EXPECT_EQ(WideCharToMultiByte(c.cp, 0, text, c.inLength, nullptr, 0, nullptr, nullptr), c.needed);
    // Exact fit.
    std::string exact(static_cast<size_t>(c.needed), 'X');
    EXPECT_EQ(WideCharToMultiByte(c.cp, 0, text, c.inLength, &exact[0], c.needed, nullptr, nullptr),
              c.needed);
    if (c.inLength == -1) {
      EXPECT_EQ(exact.back(), '\0');
    }
    // One short: 0 and ERROR_INSUFFICIENT_BUFFER (a size of 0 would be a size query).
    if (c.needed < 2) continue;
    SetLastError(0);
    std::string shortBuf(static_cast<size_t>(c.needed), 'X');
    EXPECT_EQ(WideCharToMultiByte(c.cp, 0, text, c.inLength, &shortBuf[0], c.needed - 1, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  }
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  char utf8[4];
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, 4, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(utf8, 4), std::string("\xC3\xA9" "a\0", 4));

  // The other direction.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", -1, nullptr, 0), 3);  // pair + 0
  WCHAR wide[4] = {9, 9, 9, 9};
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(wide[3], 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 1), 0);  // half a pair
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // An empty zero-terminated text is just its terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", -1, wide, 4), 1);
  EXPECT_EQ(wide[0], 0);
}

TEST(CodePageConventions, InvalidArguments) {
  const WCHAR text[] = {'a', 0};
  char out[8];
  WCHAR wout[8];
  BOOL used;
  auto* overlapping = reinterpret_cast<char*>(const_cast<WCHAR*>(text));
  struct Case {
    const char* what;
    std::function<int()> call;
    DWORD error;
  };
  const Case cases[] = {
      {"null input", [&] { return WideCharToMultiByte(CP_ACP, 0, nullptr, -1, out, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"length 0", [&] { return WideCharToMultiByte(CP_ACP, 0, text, 0, out, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"length -2", [&] { return WideCharToMultiByte(CP_ACP, 0, text, -2, out, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"negative size", [&] { return WideCharToMultiByte(CP_ACP, 0, text, -1, out, -1, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"null output", [&] { return WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"code page 437", [&] { return WideCharToMultiByte(437, 0, text, -1, out, 8, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"UTF-8 default char", [&] { return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, "?", nullptr); },
       ERROR_INVALID_PARAMETER},
      {"UTF-8 used flag", [&] { return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, nullptr, &used); },
       ERROR_INVALID_PARAMETER},
      {"UTF-8 flags",
       [&] { return WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, text, -1, out, 8, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {"1252 strict flag",
       [&] { return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, text, -1, out, 8, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {"overlap", [&] { return WideCharToMultiByte(CP_ACP, 0, text, -1, overlapping, 2, nullptr, nullptr); },
       ERROR_INVALID_PARAMETER},
      {"mb null input", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, -1, wout, 8); },
       ERROR_INVALID_PARAMETER},
      {"mb length 0", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, wout, 8); }, ERROR_INVALID_PARAMETER},
      {"mb length -5", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", -5, wout, 8); }, ERROR_INVALID_PARAMETER},
      {"mb negative size", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", -1, wout, -3); },
       ERROR_INVALID_PARAMETER},
      {"mb null output", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", -1, nullptr, 8); },
       ERROR_INVALID_PARAMETER},
      {"mb code page 850", [&] { return MultiByteToWideChar(850, 0, "a", -1, wout, 8); }, ERROR_INVALID_PARAMETER},
      {"mb UTF-8 flags", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", -1, wout, 8); },
       ERROR_INVALID_FLAGS},
      {"mb composite", [&] { return MultiByteToWideChar(CP_ACP, MB_COMPOSITE, "a", -1, wout, 8); },
       ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLastError(0);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // Accepted flags; undefined bytes are not invalid in this code page.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED | MB_ERR_INVALID_CHARS, "\x81", -1, wout, 8), 2);
  EXPECT_EQ(wout[0], 0x81);
  EXPECT_EQ(GetACP(), 1252u);
}

// ---- Character classes ----------------------------------------------------------------------

TEST(CodePageClasses, Windows1252Table) {
  struct Row {
    unsigned char byte;
    bool alpha, digit, upper, lower;
    unsigned char toUpper, toLower;
  };
  const Row rows[] = {
      {'A', true, false, true, false, 'A', 'a'},
      {'z', true, false, false, true, 'Z', 'z'},
      {'5', false, true, false, false, '5', '5'},
      {' ', false, false, false, false, ' ', ' '},
      {'_', false, false, false, false, '_', '_'},
      {0x80, false, false, false, false, 0x80, 0x80},  // €
      {0x83, true, false, false, true, 0x83, 0x83},    // ƒ: no upper case in the page
      {0x88, true, false, false, false, 0x88, 0x88},   // ˆ modifier letter
      {0x8A, true, false, true, false, 0x8A, 0x9A},    // Š
      {0x8C, true, false, true, false, 0x8C, 0x9C},    // Œ
      {0x8E, true, false, true, false, 0x8E, 0x9E},    // Ž
      {0x98, false, false, false, false, 0x98, 0x98},  // ˜ small tilde: a symbol
      {0x9A, true, false, false, true, 0x8A, 0x9A},    // š
      {0x9C, true, false, false, true, 0x8C, 0x9C},    // œ
      {0x9E, true, false, false, true, 0x8E, 0x9E},    // ž
      {0x9F, true, false, true, false, 0x9F, 0xFF},    // Ÿ
      {0xAA, true, false, false, true, 0xAA, 0xAA},    // ª
      {0xB2, false, true, false, false, 0xB2, 0xB2},   // ²
      {0xB3, false, true, false, false, 0xB3, 0xB3},   // ³
      {0xB5, true, false, false, true, 0xB5, 0xB5},    // µ
      {0xB9, false, true, false, false, 0xB9, 0xB9},   // ¹
      {0xBA, true, false, false, true, 0xBA, 0xBA},    // º
      {0xBC, false, false, false, false, 0xBC, 0xBC},  // ¼
      {0xC0, true, false, true, false, 0xC0, 0xE0},    // À
      {0xD6, true, false, true, false, 0xD6, 0xF6},    // Ö
      {0xD7, false, false, false, false, 0xD7, 0xD7},  // ×
      {0xD8, true, false, true, false, 0xD8, 0xF8},    // Ø
      {0xDE, true, false, true, false, 0xDE, 0xFE},    // Þ
      {0xDF, true, false, false, true, 0xDF, 0xDF},    // ß
      {0xE0, true, false, false, true, 0xC0, 0xE0},    // à
      {0xF6, true, false, false, true, 0xD6, 0xF6},    // ö
      {0xF7, false, false, false, false, 0xF7, 0xF7},  // ÷
      {0xF8, true, false, false, true, 0xD8, 0xF8},    // ø
      {0xFF, true, false, false, true, 0x9F, 0xFF},    // ÿ
      {0xA0, false, false, false, false, 0xA0, 0xA0},  // no-break space
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{r.byte});
    const char c = static_cast<char>(r.byte);
    EXPECT_EQ(IsCharAlphaA(c) != FALSE, r.alpha);
    EXPECT_EQ(IsCharAlphaNumericA(c) != FALSE, r.alpha || r.digit);
    EXPECT_EQ(IsCharUpperA(c) != FALSE, r.upper);
    EXPECT_EQ(IsCharLowerA(c) != FALSE, r.lower);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(MAKEINTRESOURCEA(r.byte))), r.toUpper);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLowerA(MAKEINTRESOURCEA(r.byte))), r.toLower);
  }
}

TEST(CodePageClasses, InvariantsOverAllBytes) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char c = static_cast<char>(b);
    EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b)));
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)));
    if (IsCharUpperA(c) || IsCharLowerA(c)) {
      EXPECT_TRUE(IsCharAlphaA(c));
    }
    EXPECT_FALSE(IsCharUpperA(c) && IsCharLowerA(c));
    if (IsCharAlphaA(c)) {
      EXPECT_TRUE(IsCharAlphaNumericA(c));
    }
    // Case pairs convert both ways.
    const auto up = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(CharUpperA(MAKEINTRESOURCEA(b))));
    const auto low = static_cast<unsigned char>(reinterpret_cast<uintptr_t>(CharLowerA(MAKEINTRESOURCEA(b))));
    if (up != b) {
      EXPECT_TRUE(IsCharUpperA(static_cast<char>(up)));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(CharLowerA(MAKEINTRESOURCEA(up))), static_cast<uintptr_t>(b));
    }
    if (low != b) {
      EXPECT_TRUE(IsCharLowerA(static_cast<char>(low)));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(MAKEINTRESOURCEA(low))), static_cast<uintptr_t>(b));
    }
  }
  // Alphanumerics below 0x80 are exactly 0-9, A-Z, a-z.
  for (int b = 0; b < 128; ++b) {
    const bool expected = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    EXPECT_EQ(IsCharAlphaNumericA(static_cast<char>(b)) != FALSE, expected) << b;
  }
}

TEST(CodePageClasses, CaseConversionOfStrings) {
  char text[] = "abc \xE0\xFF\x9A\x9C\x9E\xDF\xB5 xyz";
  EXPECT_EQ(CharUpperA(text), text);
  EXPECT_STREQ(text, "ABC \xC0\x9F\x8A\x8C\x8E\xDF\xB5 XYZ");
  EXPECT_EQ(CharLowerA(text), text);
  EXPECT_STREQ(text, "abc \xE0\xFF\x9A\x9C\x9E\xDF\xB5 xyz");
  char buffer[] = {'a', 'b', 0, 'c'};
  EXPECT_EQ(CharUpperBuffA(buffer, 4), 4u);  // counted, through embedded zeros
  EXPECT_EQ(std::string(buffer, 4), std::string("AB\0C", 4));
  EXPECT_EQ(CharLowerBuffA(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 4), std::string("ab\0C", 4));
  EXPECT_EQ(CharUpperA(nullptr), nullptr);
  EXPECT_EQ(CharUpperBuffA(nullptr, 3), 0u);
}

// ---- Helpers --------------------------------------------------------------------------------

TEST(CodePageHelpers, NullSafeAndRoundTrip) {
  EXPECT_EQ(zar::win::Wcslen16(nullptr), 0u);
  EXPECT_EQ(zar::win::Wcslen16(W(u"")), 0u);
  EXPECT_EQ(zar::win::Wcslen16(W(u"ab\U0001F600")), 4u);
  EXPECT_EQ(Utf16ToUtf8(static_cast<const WCHAR*>(nullptr)), "");
  EXPECT_EQ(Utf8ToUtf16(static_cast<const char*>(nullptr)), u"");
  const std::u16string text = u"Gr\u00FC\u00DFe \u65E5\u672C \U0001F600 \u20AC";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
  EXPECT_EQ(Utf16ToUtf8(W(text)), Utf16ToUtf8(text));
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text).c_str()), text);
  unsigned char byte = 0;
  EXPECT_TRUE(zar::win::UnicodeToCp1252(0x20AC, &byte));
  EXPECT_EQ(byte, 0x80);
  EXPECT_FALSE(zar::win::UnicodeToCp1252(0x0141, &byte));
  EXPECT_FALSE(zar::win::UnicodeToCp1252(0x1F600, &byte));
}

}  // namespace
