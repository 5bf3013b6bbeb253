// The 16-bit C runtime: string functions, numbers, the printf family with the platform's wide
// conventions and its era's floating-point output, and FormatMessageW.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/wchar16.h"

namespace {

// 16-bit text from a literal, copied so that no char16_t is read through an unsigned short.
class W {
 public:
  // The loop pushes a unit before testing it, so the terminator is copied too: u"" yields one zero
  // unit, and data() points at terminated text even then. The pointer itself is dereferenced at
  // once, so a null literal must not come through here.
  W(const char16_t* s) {  // NOLINT: implicit on purpose, for tables
    do units_.push_back(static_cast<WCHAR>(*s));
    while (*s++);
  }
  // The pointer belongs to this object. A temporary W lasts to the end of the full expression, so
  // W(u"x") may be an argument of a call, but its pointer must not be kept for a later statement.
  operator const WCHAR*() const { return units_.data(); }
  WCHAR* data() { return units_.data(); }

 private:
  std::vector<WCHAR> units_;
};

std::string U8(const WCHAR* s) { return zar::win::Utf16ToUtf8(s); }

// Arguments are deduced by value and handed on as they are, so each must already have the type its
// conversion reads. A W would arrive as a class object, which is why callers cast it to const
// WCHAR* first.
template <typename... Args>
std::string Fmt(const char16_t* format, Args... args) {
  WCHAR buffer[2048];
  const int n = zar::wcs::snprintf16(buffer, 2048, W(format), args...);
  // A negative result means the text did not fit. Checking it here keeps a shortened text from
  // being compared as if it were complete; the longest output expected through this helper, 514
  // units, fits easily.
  EXPECT_GE(n, 0) << "cut";
  return U8(buffer);
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// ---------------------------------------------------------------------------------------------
// Strings

TEST(Wchar16, ComparisonsFoldOnlyAsciiLettersToLowerCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int cmp;   // exact: the platform returns -1, 0, 1
    int icmp;  // sign
  };
  // The '_' row with its numbers: 95 against 'A' (65) is greater, so cmp gives 1; once 'A' is
  // folded to 'a' (97), 95 is smaller, so icmp is negative. Folding to upper case would turn that
  // sign round for letters.
  const Case cases[] = {
      {u"abc", u"abc", 0, 0},
      {u"abc", u"abd", -1, -1},
      {u"abd", u"abc", 1, 1},
      {u"ABC", u"abc", -1, 0},
      {u"", u"a", -1, -1},
      {u"ab", u"abc", -1, -1},
      // Folding goes to lower case: '_' (0x5F) sorts before 'a' but after 'A'.
      {u"_", u"A", 1, -1},
      // No Latin-1 folding in the "C" locale.
      {u"\u00E9", u"\u00C9", 1, 1},
      // Units compare unsigned.
      {u"\u8000", u"a", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(W(c.a)) + " vs " + U8(W(c.b)));
    EXPECT_EQ(zar::wcs::cmp(W(c.a), W(c.b)), c.cmp);
    EXPECT_EQ(zar::wcs::coll(W(c.a), W(c.b)), c.cmp);
    // Only the sign is compared, because the case-blind functions return a difference and not just
    // -1, 0 or 1.
    EXPECT_EQ(Sign(zar::wcs::icmp(W(c.a), W(c.b))), c.icmp);
    EXPECT_EQ(Sign(zar::wcs::icoll(W(c.a), W(c.b))), c.icmp);
  }
  // Both units are folded before the subtraction: 97 - 99 = -2. Without folding, 'a' - 'C' would
  // be 97 - 67 = 30, with the opposite sign.
  EXPECT_EQ(zar::wcs::icmp(W(u"a"), W(u"C")), 'a' - 'c');
  // A null pointer compares equal to the empty string and has length 0.
  EXPECT_EQ(zar::wcs::cmp(nullptr, W(u"")), 0);
  EXPECT_EQ(zar::wcs::len(nullptr), 0u);
  EXPECT_EQ(zar::wcs::len(W(u"h\u00E9llo")), 5u);
}

TEST(Wchar16, CaseAndReversalChangeTextInPlace) {
  W upper(u"Hello W\u00F6rld z{");
  EXPECT_EQ(U8(zar::wcs::upr(upper.data())), "HELLO W\u00F6RLD Z{");
  // '@' (0x40) and '[' (0x5B) are the neighbours of 'A' and 'Z', so a range check off by one would
  // change them; '{' after 'z' does the same for upper case above.
  W lower(u"\u00C0BC@[");
  EXPECT_EQ(U8(zar::wcs::lwr(lower.data())), "\u00C0bc@[");
  // Odd, even, single and empty lengths. The empty text matters because "last index = length - 1"
  // would wrap for an unsigned length. One element must spell out std::pair, since bare braces
  // alone give the loop no element type.
  for (auto [in, out] : {std::pair{u"abc", "cba"}, {u"ab", "ba"}, {u"a", "a"}, {u"", ""}}) {
    W text(in);
    EXPECT_EQ(U8(zar::wcs::rev(text.data())), out);
  }
  EXPECT_EQ(zar::wcs::upr(nullptr), nullptr);
}

TEST(Wchar16, NcpyPadsAndDoesNotTerminateAFullCopy) {
  // The nines are marks: after two letters and three padding zeros, the sixth unit must still be
  // 9, which shows that exactly five units were written.
  WCHAR out[6] = {9, 9, 9, 9, 9, 9};
  zar::wcs::ncpy(out, W(u"ab"), 5);
  EXPECT_EQ(std::vector<WCHAR>(out, out + 6), (std::vector<WCHAR>{'a', 'b', 0, 0, 0, 9}));
  WCHAR full[4] = {9, 9, 9, 9};
  // Three of six units are copied and no zero follows. The array is therefore compared unit by
  // unit; U8 would look for a terminator that is not there.
  zar::wcs::ncpy(full, W(u"abcdef"), 3);
  EXPECT_EQ(std::vector<WCHAR>(full, full + 4), (std::vector<WCHAR>{'a', 'b', 'c', 9}));
}

TEST(Wchar16, SearchesStopAtTheTerminator) {
  const W text(u"a\u0142b\u0142c");
  EXPECT_EQ(zar::wcs::chr(text, 0x142) - text, 1);
  EXPECT_EQ(zar::wcs::rchr(text, 0x142) - text, 3);
  EXPECT_EQ(zar::wcs::chr(text, 0x42), nullptr);  // the low byte of U+0142 is no match
  // Searching for 0 finds the terminator itself, at the index equal to the length.
  EXPECT_EQ(zar::wcs::chr(text, 0) - text, 5);
  EXPECT_EQ(zar::wcs::str(text, W(u"b\u0142")) - text, 2);
  EXPECT_EQ(zar::wcs::str(text, W(u"")), static_cast<const WCHAR*>(text));
  // The needle's first unit matches the last unit of the text, so the comparison has to stop at
  // the terminator instead of reading beyond it.
  EXPECT_EQ(zar::wcs::str(text, W(u"cd")), nullptr);
  // The position in the text decides, not the order of the set: 'b' at 2 wins although 'c', found
  // at 4, is listed first.
  EXPECT_EQ(zar::wcs::pbrk(text, W(u"cb")) - text, 2);
  EXPECT_EQ(zar::wcs::spn(text, W(u"\u0142a")), 2u);
  EXPECT_EQ(zar::wcs::cspn(text, W(u"c")), 4u);
  EXPECT_EQ(zar::wcs::cspn(text, W(u"")), 5u);
}

TEST(Wchar16, ToiReadsSignAndDigitsAndClamps) {
  // A sign counts only when a digit follows directly, so "- 5" gives 0. Values outside the int
  // range stop at the nearer limit instead of wrapping.
  const std::pair<const char16_t*, int> cases[] = {
      {u"42", 42},           {u"  \t\n-17x", -17},       {u"+5", 5},
      {u"abc", 0},           {u"", 0},                   {u"2147483647", INT_MAX},
      {u"-2147483648", INT_MIN}, {u"99999999999", INT_MAX}, {u"-99999999999", INT_MIN},
      {u"- 5", 0},           {u"12\u0663", 12},  // only ASCII digits count
  };
  for (auto [text, value] : cases) EXPECT_EQ(zar::wcs::toi(W(text)), value) << U8(W(text));
  EXPECT_EQ(zar::wcs::toi(nullptr), 0);
}

TEST(Wchar16, TodParsesTheDecimalFormsOnly) {
  struct Case {
    const char16_t* text;
    double value;
    int used;  // units consumed
  };
  // An exponent without digits is given back: "2e+" is 2 with one unit used. Leading space counts
  // as used, so " -1.5e3xyz" gives 1 + 6 = 7. When no number is found, the end pointer stays at
  // the start of the text.
  const Case cases[] = {
      {u"3.25", 3.25, 4},       {u" -1.5e3xyz", -1500.0, 7}, {u"1e", 1.0, 1},
      {u"2e+", 2.0, 1},         {u".5", 0.5, 2},             {u"5.", 5.0, 2},
      {u".", 0.0, 0},           {u"inf", 0.0, 0},            {u"nan", 0.0, 0},
      {u"0x1p3", 0.0, 1},       {u"1,5", 1.0, 1},            {u"1e-400", 0.0, 6},
      {u"+0.1", 0.1, 4},        {u"", 0.0, 0},
  };
  for (const Case& c : cases) {
    const W text(c.text);
    WCHAR* end = nullptr;
    EXPECT_EQ(zar::wcs::tod(text, &end), c.value) << U8(text);
    EXPECT_EQ(end - static_cast<const WCHAR*>(text), c.used) << U8(text);
  }
  // errno is cleared first, since a successful call need not reset it and an older ERANGE would
  // satisfy the check below.
  errno = 0;
  EXPECT_EQ(zar::wcs::tod(W(u"-1e400"), nullptr), -HUGE_VAL);
  EXPECT_EQ(errno, ERANGE);
}

// ---------------------------------------------------------------------------------------------
// printf: integers, characters, strings

TEST(Wchar16Format, IntegerConversions) {
  struct Case {
    const char16_t* format;
    int value;
    const char* expected;
  };
  // Each row passes an int, so the l forms must read 32 bits even where the host's long is wider.
  // The h forms keep the low 16 bits: 65541 - 65536 = 5, and 65535 read as signed is -1. A
  // precision switches off the 0 flag, hence the spaces in "%08.3d".
  const Case cases[] = {
      {u"%d", 42, "42"},           {u"%i", -7, "-7"},          {u"%5d|", 42, "   42|"},
      {u"%-5d|", 42, "42   |"},    {u"%05d", -42, "-0042"},    {u"%+d", 42, "+42"},
      {u"% d", 42, " 42"},         {u"%+u", 42, "42"},         {u"%.3d", 7, "007"},
      {u"%08.3d", 7, "     007"},  {u"%.0d|", 0, "|"},         {u"%x", 255, "ff"},
      {u"%#X", 255, "0XFF"},       {u"%#x", 0, "0"},           {u"%#08x", 255, "0x0000ff"},
      {u"%o", 8, "10"},            {u"%#o", 8, "010"},         {u"%#o", 0, "0"},
      {u"%#.0o", 0, "0"},          {u"%u", -1, "4294967295"},  {u"%hd", 65535, "-1"},
      {u"%hu", 65541, "5"},        {u"%ld", -5, "-5"},         {u"%lx", -1, "ffffffff"},
      {u"%I32d", -3, "-3"},        {u"%Fd", 1, "1"},        {u"%d", INT_MIN, "-2147483648"},
      {u"%.600d", 1, nullptr},     // precision is cut to 512
  };
  for (const Case& c : cases) {
    const std::string got = Fmt(c.format, c.value);
    // A null expectation marks the one row whose text is built here: 511 zeros and the digit make
    // up the 512 digits the precision is cut to.
    if (c.expected)
      EXPECT_EQ(got, c.expected) << U8(W(c.format));
    else
      EXPECT_EQ(got, std::string(511, '0') + "1");
  }
}

TEST(Wchar16Format, SixtyFourBitAndPointerConversions) {
  EXPECT_EQ(Fmt(u"%I64d", INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Fmt(u"%lld", static_cast<long long>(1) << 40), "1099511627776");
  EXPECT_EQ(Fmt(u"%I64x", static_cast<int64_t>(0x1234567890ABCDEF)), "1234567890abcdef");
  EXPECT_EQ(Fmt(u"%I64u", UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(Fmt(u"%Id", static_cast<intptr_t>(-2)), "-2");
  // Pointers print as upper-case hex with two digits per byte and no prefix. With 8-byte pointers
  // that is 12 zeros before the four digits.
  EXPECT_EQ(Fmt(u"%p", reinterpret_cast<void*>(0x12AB)),
            std::string(2 * sizeof(void*) - 4, '0') + "12AB");
}

TEST(Wchar16Format, CharactersAndStringsFollowThePlatformsWideConventions) {
  const W wide(u"w\u0142de");
  const char narrow[] = "caf\xE9";
  EXPECT_EQ(Fmt(u"%s", static_cast<const WCHAR*>(wide)), "w\u0142de");
  EXPECT_EQ(Fmt(u"%ls|%ws", static_cast<const WCHAR*>(wide), static_cast<const WCHAR*>(wide)),
            "w\u0142de|w\u0142de");
  EXPECT_EQ(Fmt(u"%S|%hs", narrow, narrow), "caf\u00E9|caf\u00E9");  // bytes widened
  EXPECT_EQ(Fmt(u"%6s|%-6s|", static_cast<const WCHAR*>(wide), static_cast<const WCHAR*>(wide)),
            "  w\u0142de|w\u0142de  |");
  EXPECT_EQ(Fmt(u"%.2s", static_cast<const WCHAR*>(wide)), "w\u0142");
  // The 0 flag pads text with zeros too.
  EXPECT_EQ(Fmt(u"%06s", static_cast<const WCHAR*>(wide)), "00w\u0142de");
  // The nulls are cast so that each has the pointer type its conversion reads.
  EXPECT_EQ(Fmt(u"%s|%S", static_cast<const WCHAR*>(nullptr), static_cast<const char*>(nullptr)),
            "(null)|(null)");
  EXPECT_EQ(Fmt(u"%.3s", static_cast<const WCHAR*>(nullptr)), "(nu");
  EXPECT_EQ(Fmt(u"%c%lc%wc", 0x263A, 0x263A, 0x263A), "\u263A\u263A\u263A");
  // Where char is signed, 0xE9 is negative and is promoted to an int with its high bits set; the
  // conversion must keep only the low byte to give U+00E9.
  EXPECT_EQ(Fmt(u"%C|%hc", static_cast<char>(0xE9), 0xE9), "\u00E9|\u00E9");  // byte, zero-extended
  EXPECT_EQ(Fmt(u"%3c|%-3c|", 'a', 'b'), "  a|b  |");
}

TEST(Wchar16Format, StarsPercentsUnknownConversionsAndN) {
  // A negative width from '*' means left-justify in its absolute value; a negative precision, in
  // the next check, counts as none given.
  EXPECT_EQ(Fmt(u"%*d|%*d|", 5, 42, -5, 42), "   42|42   |");
  EXPECT_EQ(Fmt(u"%.*s|%.*s", 2, static_cast<const WCHAR*>(W(u"abc")), -1,
                static_cast<const WCHAR*>(W(u"abc"))),
            "ab|abc");
  EXPECT_EQ(Fmt(u"100%% %5%"), "100% %");
  // An unknown conversion prints its own letter and drops its flags and width; a lone '%' at the
  // end prints nothing.
  EXPECT_EQ(Fmt(u"%y%-5k%"), "yk");
  int stored = 77;
  // The pointer still has to be taken from the argument list, or %d would read it in place of the
  // 5.
  EXPECT_EQ(Fmt(u"a%nb%d", &stored, 5), "ab5");
  EXPECT_EQ(stored, 77);  // consumed, never written
}

// ---------------------------------------------------------------------------------------------
// printf: floating point as the platform's runtime of the era printed it

TEST(Wchar16Format, FloatingPointMatchesTheEraRuntime) {
  struct Case {
    const char16_t* format;
    double value;
    const char* expected;
  };
  // 2^80 is 1208925819614629174706176. Its first 17 digits are 12089258196146291 and the next is
  // 7, so they round up to ...292, and eight zeros fill the remaining places.
  const double twoTo80 = std::ldexp(1.0, 80);
  // Rounding can carry into the exponent: 999999.5 at six digits becomes 1.00000 times 10^6, and
  // an exponent not below the precision selects the e form. Likewise "%.0g" uses precision 1, so
  // 25 turns into 3e+001.
  const Case cases[] = {
      // Three-digit exponents.
      {u"%e", 1.0, "1.000000e+000"},
      {u"%E", 12345.678, "1.234568E+004"},
      {u"%e", 0.0, "0.000000e+000"},
      {u"%e", 1e-300, "1.000000e-300"},
      {u"%.3e", 9.9996, "1.000e+001"},
      {u"%.0e", 12345.0, "1e+004"},
      {u"%#.0e", 12345.0, "1.e+004"},
      {u"%g", 1e-5, "1e-005"},
      {u"%G", 1e20, "1E+020"},
      {u"%g", 1234567.0, "1.23457e+006"},
      {u"%g", 0.00001234, "1.234e-005"},
      // %g picks the form by the rounded exponent and drops trailing zeros.
      {u"%g", 123456.0, "123456"},
      {u"%g", 999999.5, "1e+006"},
      {u"%g", 0.0001, "0.0001"},
      {u"%g", 100.0, "100"},
      {u"%g", 0.0, "0"},
      {u"%.0g", 25.0, "3e+001"},
      {u"%#g", 1.0, "1.00000"},
      {u"%g", 1.5, "1.5"},
      // Rounding is half-up on the decimal digits.
      {u"%.0f", 0.5, "1"},
      {u"%.0f", 1.5, "2"},
      {u"%.0f", 2.5, "3"},
      {u"%.2f", 0.125, "0.13"},
      {u"%.1f", 0.25, "0.3"},
      {u"%.2f", 2.675, "2.67"},  // 2.67499999999999982236431605997495353221893310546875
      {u"%.1f", 0.05, "0.1"},
      {u"%.3f", -0.0005, "-0.001"},
      {u"%.1f", 0.04, "0.0"},
      // 17 significant digits, then zeros.
      {u"%.0f", twoTo80, "1208925819614629200000000"},
      {u"%.20f", 0.1, "0.10000000000000001000"},
      {u"%.20g", 0.1, "0.10000000000000001"},
      {u"%f", 1e20, "100000000000000000000.000000"},
      // Flags and widths.
      {u"%f", 1.0, "1.000000"},
      {u"%8.3f|", 3.14159, "   3.142|"},
      {u"%-8.2f|", 3.14159, "3.14    |"},
      {u"%08.2f", -3.14159, "-0003.14"},
      {u"%+.1f|% .1f", 2.0, "+2.0| 2.0"},
      {u"%#.0f", 3.0, "3."},
      {u"%f", -0.0, "-0.000000"},
      {u"%.1f", 99.96, "100.0"},
      // Not finite: the C spellings.
      {u"%f", INFINITY, "inf"},
      {u"%E", NAN, "NAN"},
      {u"%08f", -INFINITY, "    -inf"},
  };
  for (const Case& c : cases) {
    std::string got;
    // This format holds two conversions, so the value must be passed twice. The comparison goes
    // through u16string because comparing the pointers would compare addresses, not text.
    if (std::u16string(c.format) == u"%+.1f|% .1f")
      got = Fmt(c.format, c.value, c.value);
    else
      got = Fmt(c.format, c.value);
    EXPECT_EQ(got, c.expected) << U8(W(c.format)) << " of " << c.value;
  }
  EXPECT_EQ(Fmt(u"%Lf", static_cast<long double>(1.5)), "1.500000");
  EXPECT_EQ(Fmt(u"%.600f", 1.0), "1." + std::string(512, '0'));
}

// ---------------------------------------------------------------------------------------------
// printf: bounds

TEST(Wchar16Format, BoundedOutputNeverPassesItsSizeAndIsAlwaysTerminated) {
  struct Case {
    size_t size;
    int result;
    const char* text;
  };
  // Six letters need seven units with the terminator. One unit less gives -1 and keeps five
  // letters, because the last unit is reserved for the terminator.
  const Case cases[] = {{7, 6, "abcdef"}, {6, -1, "abcde"}, {4, -1, "abc"}, {1, -1, ""}};
  for (const Case& c : cases) {
    // Two marked units past the stated size reveal a write beyond it.
    std::vector<WCHAR> buffer(c.size + 2, 0x7777);
    EXPECT_EQ(zar::wcs::snprintf16(buffer.data(), c.size, W(u"%s"),
                                   static_cast<const WCHAR*>(W(u"abcdef"))),
              c.result);
    EXPECT_EQ(U8(buffer.data()), c.text);
    EXPECT_EQ(buffer[c.size], 0x7777) << "written past the size";
    EXPECT_EQ(buffer[c.size + 1], 0x7777);
  }
  WCHAR untouched = 0x7777;
  // With size 0 there is no room even for a terminator, so the call reports -1 and leaves the unit
  // alone.
  EXPECT_EQ(zar::wcs::snprintf16(&untouched, 0, W(u"x")), -1);
  EXPECT_EQ(untouched, 0x7777);
  WCHAR one[1];
  EXPECT_EQ(zar::wcs::snprintf16(one, 1, W(u"")), 0);
  EXPECT_EQ(zar::wcs::snprintf16(one, 1, nullptr), 0);

  // A huge width costs nothing past the buffer, and the measure gives the whole length.
  WCHAR small[8];
  // Seven padding spaces and the terminator fill the buffer before the digit is reached; the
  // result is still -1.
  EXPECT_EQ(zar::wcs::snprintf16(small, 8, W(u"%100000d"), 5), -1);
  EXPECT_EQ(U8(small), "       ");
  EXPECT_EQ(zar::wcs::scprintf16(W(u"%100000d"), 5), 100000);
  EXPECT_EQ(zar::wcs::scprintf16(W(u"%s-%d"), static_cast<const WCHAR*>(W(u"ab")), 12), 5);
}

// ---------------------------------------------------------------------------------------------
// FormatMessageW

// Formats with an allocated buffer; "<fail N>" with the last error when the call fails.
std::string Message(DWORD flags, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  LPWSTR buffer = reinterpret_cast<LPWSTR>(0x1);  // must be replaced (or nulled)
  // A made-up last error, so that a call which fails without setting one shows up as "<fail
  // 12345>".
  SetLastError(12345);
  // With the allocate flag, the buffer parameter is really the address of a pointer, hence the
  // cast. The call stores there a block that the caller must release with LocalFree, so the text
  // is copied before that happens.
  const DWORD n = FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, format, 0, 0,
                                 reinterpret_cast<LPWSTR>(&buffer), 0, &args);
  va_end(args);
  if (!buffer) return "<fail " + std::to_string(GetLastError()) + ">";
  std::string text = U8(buffer);
  EXPECT_EQ(n, zar::wcs::len(buffer));
  EXPECT_EQ(LocalFree(buffer), nullptr);
  return text;
}

// A variadic call does not convert a class object to a pointer, so W arguments for Message go
// through here. The pointer is good only as long as the W is.
const WCHAR* P(const W& w) { return w; }

TEST(Wchar16Message, NumberedInsertsAndEscapes) {
  const DWORD F = FORMAT_MESSAGE_FROM_STRING;
  const W cats(u"cats"), dogs(u"dogs");
  EXPECT_EQ(Message(F, W(u"%1 and %2"), P(cats), P(dogs)), "cats and dogs");
  EXPECT_EQ(Message(F, W(u"%2, %1, %2"), P(cats), P(dogs)), "dogs, cats, dogs");
  EXPECT_EQ(Message(F, W(u"%1!d! items, %2!5d!|%3!x!|%4!-4s!|"), 5, 7, 255, P(W(u"ab"))),
            "5 items,     7|ff|ab  |");
  // Each star takes an argument of its own, counted from the insert's number: width 6, precision
  // 2, then the string as the third. "ab" is padded to six units.
  EXPECT_EQ(Message(F, W(u"[%1!*.*s!]"), 6, 2, P(W(u"abcdef"))), "[    ab]");
  EXPECT_EQ(Message(F, W(u"%1!I64d!"), INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(Message(F, W(u"%1!S!|%2!c!|%3!C!"), "narrow", 0x263A, 'x'), "narrow|\u263A|x");
  // An argument no insert uses is still read in its place.
  EXPECT_EQ(Message(F, W(u"%3"), P(cats), P(dogs), P(W(u"birds"))), "birds");
  // Two digits at most: "%100" is insert 10 followed by 0.
  const W ten(u"ten");
  EXPECT_EQ(Message(F, W(u"%100"), P(cats), P(cats), P(cats), P(cats), P(cats), P(cats), P(cats),
                    P(cats), P(cats), P(ten)),
            "ten0");
  EXPECT_EQ(Message(F, W(u"100%% sure%nnext")), "100% sure\r\nnext");
  EXPECT_EQ(Message(F, W(u"stop%0here")), "stop");
  // A '%' before a character without a special meaning yields that character: '.', '!', a space
  // and 'q' remain, and the final '%' disappears.
  EXPECT_EQ(Message(F, W(u"%.%!% %q%")), ".! q");
  EXPECT_EQ(Message(F, W(u"a\r\nb\nc")), "a\r\nb\nc");
  // With the mask, a line break in the source becomes one space, "\r\n" counting as a single
  // break, while %n still produces a real one.
  EXPECT_EQ(Message(F | FORMAT_MESSAGE_MAX_WIDTH_MASK, W(u"a\r\nb\nc%nd")), "a b c\r\nd");
  EXPECT_EQ(Message(F, W(u"%1"), static_cast<const WCHAR*>(nullptr)), "(null)");
}

TEST(Wchar16Message, IgnoredInsertsAreCopiedAndNothingIsRead) {
  LPWSTR buffer = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      P(W(u"%1 and %2!d!%n%%")), 0, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(U8(buffer), "%1 and %2!d!\r\n%");
  // The inserts stay as written but %n and %% are still translated: 12 units up to the second '!',
  // two for the line break and one for '%' make 15.
  EXPECT_EQ(n, 15u);
  LocalFree(buffer);
}

TEST(Wchar16Message, RefusedRequestsFailBeforeReadingAnArgument) {
  const DWORD F = FORMAT_MESSAGE_FROM_STRING;
  const std::string invalid = "<fail " + std::to_string(ERROR_INVALID_PARAMETER) + ">";
  struct Case {
    DWORD flags;
    const char16_t* format;
  };
  // Message is called with no arguments for these rows, so each must be refused from its flags and
  // format alone. In the last row the two stars and the string would be arguments 98, 99 and 100.
  const Case cases[] = {
      {0, u"no source kind"},
      {F | FORMAT_MESSAGE_FROM_SYSTEM, u"x"},
      {F | FORMAT_MESSAGE_FROM_HMODULE, u"x"},
      {F | FORMAT_MESSAGE_ARGUMENT_ARRAY, u"x"},
      {F | 80, u"a width"},
      {F, u"%1!f!"},     // floating point is not supported
      {F, u"%1!n!"},
      {F, u"%1!d"},      // no closing '!'
      {F, u"%1!5!"},     // no conversion
      {F, u"%1!d x!"},   // more than one conversion
      {F, u"%98!*.*s!"}, // reads past %99
  };
  // The "<fail" text appears only when the buffer pointer was set to null, so this checks both
  // that and the error code.
  for (const Case& c : cases) EXPECT_EQ(Message(c.flags, W(c.format)), invalid) << U8(W(c.format));
  EXPECT_EQ(Message(F, nullptr), invalid);

  // Inserts without arguments.
  LPWSTR buffer = reinterpret_cast<LPWSTR>(0x1);
  EXPECT_EQ(FormatMessageW(F | FORMAT_MESSAGE_ALLOCATE_BUFFER, P(W(u"%1")), 0, 0,
                           reinterpret_cast<LPWSTR>(&buffer), 0, nullptr),
            0u);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Wchar16Message, CallerBufferAndEmptyMessages) {
  const DWORD F = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS;
  WCHAR buffer[8];
  for (WCHAR& c : buffer) c = 0x7777;
  EXPECT_EQ(FormatMessageW(F, P(W(u"1234567")), 0, 0, buffer, 8, nullptr), 7u);
  EXPECT_EQ(U8(buffer), "1234567");
  for (WCHAR& c : buffer) c = 0x7777;
  // Eight units need nine with the terminator. Unlike snprintf16, the call does not cut the text:
  // it returns 0 and leaves the buffer as it was.
  EXPECT_EQ(FormatMessageW(F, P(W(u"12345678")), 0, 0, buffer, 8, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(buffer[0], 0x7777);

  // An empty message is formatted (a buffer, count 0), not a failure.
  LPWSTR allocated = nullptr;
  // Count 0 stands for failure as well as for an empty message, so the last error has to tell them
  // apart. It starts at 5 to show that the call itself resets it.
  SetLastError(5);
  EXPECT_EQ(FormatMessageW(F | FORMAT_MESSAGE_ALLOCATE_BUFFER, P(W(u"%0ignored")), 0, 0,
                           reinterpret_cast<LPWSTR>(&allocated), 16, nullptr),
            0u);
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(allocated[0], 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_GE(LocalSize(allocated), 16 * sizeof(WCHAR));  // at least the size asked for
  LocalFree(allocated);
}

}  // namespace
