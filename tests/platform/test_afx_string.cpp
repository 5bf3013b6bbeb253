// CString: value semantics, the platform's clamping and folding rules, bad arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/afx/CException.h"
#include "platform/afx/CString.h"
#include "tests/platform/afx_throws.h"

namespace {

// Checks CString by calling its public members and comparing the results with literals.
// EXPECT_STREQ reads a CString as a C string and so stops at the first zero, which is why lengths
// and embedded zeros are checked through GetLength and GetAt. Refused arguments go through
// ThrowsAfx, which gets the call as a lambda and the expected exception type. Sign reduces a
// comparison result to -1, 0 or 1 (-32 gives 0 - 1 = -1), and FormatThrough turns its variable
// arguments into the va_list that FormatV takes. Each test builds its own strings, so the tests
// can run in any order.
int Sign(int n) { return (n > 0) - (n < 0); }

// FormatV with a format that need not be a literal.
void FormatThrough(CString& s, const char* format, ...) {
  va_list args;
  va_start(args, format);
  try {
    s.FormatV(format, args);
  } catch (...) {
    // FormatV throws on a null format, and va_end must run in the function that called va_start,
    // so the exception path needs its own call before rethrowing.
    va_end(args);
    throw;
  }
  va_end(args);
}

TEST(CStringTest, Construction) {
  EXPECT_STREQ(CString(), "");
  EXPECT_STREQ(CString(static_cast<LPCSTR>(nullptr)), "");
  // The macro packs the number 12 into a pointer value, so the constructor must not read through
  // it as text.
  EXPECT_STREQ(CString(MAKEINTRESOURCEA(12)), "");  // no string resources to load
  EXPECT_STREQ(CString("abc"), "abc");
  EXPECT_STREQ(CString('x', 3), "xxx");
  EXPECT_TRUE(CString('x', 0).IsEmpty());
  // The zero sits at index 2; without the explicit count the text would end after "ab".
  const CString counted("ab\0cd", 5);  // a counted text keeps its zeros
  EXPECT_EQ(counted.GetLength(), 5);
  EXPECT_EQ(counted.GetAt(3), 'c');
  // A null pointer is accepted only with a count of 0; the count of 2 below throws.
  EXPECT_EQ(CString(nullptr, 0).GetLength(), 0);
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CString("abc", -1); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CString(nullptr, 2); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CString('x', -1); }));
}

TEST(CStringTest, CopiesAreIndependent) {
  CString a("hello");
  CString b(a);
  CString c;
  c = a;
  // Each copy is now changed in its own way, so storage still shared between them would show up in
  // another string's text.
  b.SetAt(0, 'j');
  c.MakeUpper();
  EXPECT_STREQ(a, "hello");
  EXPECT_STREQ(b, "jello");
  EXPECT_STREQ(c, "HELLO");
  CString moved(std::move(b));
  EXPECT_STREQ(moved, "jello");
  EXPECT_STREQ(b, "");  // a moved-from string is empty
  const CString& same = a;
  a = same;  // assignment to itself
  EXPECT_STREQ(a, "hello");
  a = static_cast<LPCSTR>(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  a = 'q';
  EXPECT_STREQ(a, "q");
  a.Empty();
  EXPECT_EQ(a.GetLength(), 0);
  EXPECT_STREQ(a, "");
}

TEST(CStringTest, Concatenation) {
  CString s("ab");
  s += "cd";
  s += 'e';
  s += CString("f");
  EXPECT_STREQ(s, "abcdef");
  // Source and target are the same text, so growing it must not lose the six characters still to
  // be copied: 6 + 6 = 12.
  s += s;  // appending to itself
  EXPECT_STREQ(s, "abcdefabcdef");
  s += static_cast<LPCSTR>(nullptr);
  EXPECT_EQ(s.GetLength(), 12);
  EXPECT_STREQ(CString("x") + "y", "xy");
  EXPECT_STREQ("x" + CString("y"), "xy");
  EXPECT_STREQ(CString("x") + 'y', "xy");
  EXPECT_STREQ('x' + CString("y"), "xy");
  EXPECT_STREQ(CString("x") + CString("y"), "xy");
  CString grown;
  for (int i = 0; i < 1000; ++i) grown += static_cast<char>('a' + i % 26);
  EXPECT_EQ(grown.GetLength(), 1000);
  // 999 % 26 is 11, so the last character is 'l'.
  EXPECT_EQ(grown[999], 'a' + 999 % 26);
}

TEST(CStringTest, IndexingReadsTheTerminatorButWritesOnlyCharacters) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[2], 'c');
  // Index 3 equals the length and reads the terminator; 4 is past it and throws. Writing already
  // stops at index 2.
  EXPECT_EQ(s.GetAt(3), '\0');
  EXPECT_EQ(CString().GetAt(0), '\0');
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { s.GetAt(4); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { s.GetAt(-1); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { s.SetAt(3, 'x'); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { s.SetAt(-1, 'x'); }));
  EXPECT_STREQ(s, "abc");
}

TEST(CStringTest, Comparisons) {
  // Case can reverse an order: 'Z' (0x5A) sorts before 'a' (0x61), but folded to 'z' it sorts
  // after, hence -1 and then 1 for "Zebra" and "apple".
  const struct {
    const char* a;
    const char* b;
    int compare;
    int noCase;
  } cases[] = {
      {"abc", "abc", 0, 0},     {"abc", "abd", -1, -1},   {"b", "abc", 1, 1},
      {"", "a", -1, -1},        {"ABC", "abc", -1, 0},    {"Zebra", "apple", -1, 1},
      {"_", "A", 1, -1},        // folding goes to lower case: '_' sorts before 'a'
      {"\xC4", "\xE4", -1, -1},  // only A-Z fold; bytes compare unsigned
      {"\xE4", "a", 1, 1},
  };
  for (const auto& c : cases) {
    const CString a(c.a);
    EXPECT_EQ(Sign(a.Compare(c.b)), c.compare) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(a.CompareNoCase(c.b)), c.noCase) << c.a << " vs " << c.b;
    EXPECT_EQ(a == c.b, c.compare == 0);
    EXPECT_EQ(a < CString(c.b), c.compare < 0);
  }
  EXPECT_TRUE(CString("a") != "b");
  EXPECT_TRUE("a" == CString("a"));
  EXPECT_TRUE(CString("b") > CString("a"));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CString("a").Compare(nullptr); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([] { CString("a").CompareNoCase(nullptr); }));
}

TEST(CStringTest, Find) {
  const CString s("abcabc");
  // A start equal to the length (6) is still valid and finds the empty text there; 7 and -1 give
  // -1 instead of throwing.
  const struct {
    const char* sub;
    int start;
    int expected;
  } cases[] = {{"bc", 0, 1}, {"bc", 2, 4}, {"bc", 5, -1}, {"x", 0, -1}, {"", 3, 3},
               {"", 6, 6},   {"a", 7, -1}, {"a", -1, -1}, {"abcabcd", 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(s.Find(c.sub, c.start), c.expected) << c.sub << " from " << c.start;
  EXPECT_EQ(s.Find('c'), 2);
  EXPECT_EQ(s.Find('c', 3), 5);
  EXPECT_EQ(s.Find('c', 6), -1);
  EXPECT_EQ(s.Find('c', -1), -1);
  EXPECT_EQ(CString().Find('a'), -1);
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { s.Find(static_cast<LPCSTR>(nullptr)); }));
}

TEST(CStringTest, ExtractionClampsItsArguments) {
  const CString s("hello");
  // A negative start becomes 0 without shortening the count, so Mid(-2, 3) gives "hel", not "h".
  const struct {
    const char* what;
    CString result;
    const char* expected;
  } cases[] = {
      {"Left(2)", s.Left(2), "he"},          {"Left(-1)", s.Left(-1), ""},
      {"Left(9)", s.Left(9), "hello"},       {"Right(3)", s.Right(3), "llo"},
      {"Right(-2)", s.Right(-2), ""},        {"Right(9)", s.Right(9), "hello"},
      {"Mid(1)", s.Mid(1), "ello"},          {"Mid(1, 3)", s.Mid(1, 3), "ell"},
      {"Mid(-2, 3)", s.Mid(-2, 3), "hel"},   {"Mid(3, 9)", s.Mid(3, 9), "lo"},
      {"Mid(9)", s.Mid(9), ""},              {"Mid(2, -1)", s.Mid(2, -1), ""},
      {"Mid(0, INT_MAX)", s.Mid(0, INT_MAX), "hello"},
  };
  for (const auto& c : cases) EXPECT_STREQ(c.result, c.expected) << c.what;
}

TEST(CStringTest, CaseChangesTouchOnlyAsciiLetters) {
  // The brackets and the underscore lie between 'Z' and 'a' in ASCII, so a range check that is too
  // wide would change them.
  CString s("aZ\xE4\xC4 [_]");
  s.MakeUpper();
  EXPECT_STREQ(s, "AZ\xE4\xC4 [_]");
  s.MakeLower();
  EXPECT_STREQ(s, "az\xE4\xC4 [_]");
}

TEST(CStringTest, Format) {
  CString s;
  s.Format("%d-%s-%c-%.2f", 42, "x", 'y', 1.5);
  EXPECT_STREQ(s, "42-x-y-1.50");
  s.Format("%0300d", 7);  // longer than any first guess
  EXPECT_EQ(s.GetLength(), 300);
  EXPECT_EQ(s[299], '7');
  s = "me";
  // Both arguments point into the string being replaced, so the result must be complete before the
  // old text is overwritten.
  s.Format("%s and %s", static_cast<LPCSTR>(s), static_cast<LPCSTR>(s));  // its own text
  EXPECT_STREQ(s, "me and me");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { FormatThrough(s, nullptr); }));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringTest, Buffer) {
  CString s;
  char* p = s.GetBuffer(10);
  std::strcpy(p, "hello");
  // Writing through the pointer does not update the length; this call finds the terminator and
  // sets it to 5.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 5);
  EXPECT_STREQ(s, "hello");

  p = s.GetBuffer();  // the current text, writable
  p[0] = 'j';
  s.ReleaseBuffer(3);
  EXPECT_STREQ(s, "jel");

  CString t;
  std::memcpy(t.GetBuffer(4), "abcd", 4);  // no terminator written: the length stops at the end
  t.ReleaseBuffer();
  EXPECT_STREQ(t, "abcd");

  t.GetBuffer(4);
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { t.ReleaseBuffer(5); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { t.ReleaseBuffer(-2); }));
  EXPECT_TRUE(ThrowsAfx<CInvalidArgException>([&] { t.GetBuffer(-1); }));
  // The refused calls leave the text as it was, so a normal release still gives all four
  // characters.
  t.ReleaseBuffer();
  EXPECT_STREQ(t, "abcd");

  CString empty;
  // Even a request for 0 characters must leave room to write the terminator.
  empty.GetBuffer(0)[0] = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
