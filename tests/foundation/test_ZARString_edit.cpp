// ZARString: searching, extraction and editing.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ZARString.h"
#include "tests/foundation/ZARStringTestText.h"

namespace {

using zar::test::Ptr;
using zar::test::Text;
using zar::test::W;

// Runs the string's searches, extractions and edits against tables of arguments and expected
// results, with out-of-range indexes, null texts and embedded 0 units among them. W makes the
// 16-bit arguments, and Text reads a result back by its length. Comparing Ptr values shows whether
// two strings still share a buffer: an extraction of the whole text and an edit that changes
// nothing must keep sharing, while a real edit must leave the other owner's text alone.
TEST(ZARStringSearch, FindsCharactersAndTexts) {
  // Eight units: 'a' at 0 and 4, U+0142 at 2 and 6, 'c' at 3 and 7. The start indexes below are
  // chosen around these places; "ca" begins at 3, for example, so a search from 4 misses it.
  const ZARString s(W(u"ab\u0142cab\u0142c"));
  // The searches run while the table is built, so a row keeps only the index found and the one
  // expected.
  struct Case {
    int found;
    int expected;
  };
  const Case cases[] = {
      {s.Find('a'), 0},
      {s.Find('a', 1), 4},
      {s.Find('a', 5), -1},
      {s.Find('a', 8), -1},   // start at the length
      {s.Find('a', -1), -1},  // a negative start finds nothing
      {s.Find(static_cast<WCHAR>(0x142)), 2},
      {s.Find(static_cast<WCHAR>(0x42)), -1},  // the full 16-bit unit, not its low byte
      {s.Find(W(u"\u0142c")), 2},
      {s.Find(W(u"\u0142c"), 3), 6},
      {s.Find(W(u"ca"), 4), -1},
      {s.Find(W(u""), 8), 8},   // start at the length is allowed for texts
      {s.Find(W(u"a"), 9), -1},
      {s.Find(W(u"a"), -2), -1},
      {s.Find(static_cast<const WCHAR*>(nullptr)), 0},
      {s.ReverseFind('a'), 4},
      {s.ReverseFind('z'), -1},
      {s.FindOneOf(W(u"xc\u0142")), 2},
      {s.FindOneOf(W(u"xyz")), -1},
      {s.FindOneOf(W(u"")), -1},
      {s.FindOneOf(nullptr), -1},
  };
  int row = 0;
  for (const Case& c : cases) EXPECT_EQ(c.found, c.expected) << "row " << row++;
}

TEST(ZARStringSearch, ExtractionClampsAndSharesTheWholeString) {
  const ZARString s(W(u"abcdef"));
  struct Case {
    ZARString result;
    const char16_t* expected;
  };
  // A negative start becomes 0 without shortening the count: Mid(-2, 3) gives three characters,
  // not one. A negative count gives an empty string.
  const Case cases[] = {
      {s.Mid(3, 100), u"def"}, {s.Mid(10), u""},       {s.Mid(-2, 3), u"abc"},
      {s.Mid(2, -1), u""},     {s.Mid(6), u""},        {s.Mid(1), u"bcdef"},
      {s.Left(-1), u""},       {s.Left(2), u"ab"},     {s.Left(0), u""},
      {s.Right(2), u"ef"},     {s.Right(-5), u""},     {s.Right(10), u"abcdef"},
      {s.SpanIncluding(W(u"bac")), u"abc"},            {s.SpanIncluding(W(u"x")), u""},
      {s.SpanExcluding(W(u"dc")), u"ab"},              {s.SpanExcluding(W(u"")), u"abcdef"},
      {s.SpanIncluding(nullptr), u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.result), c.expected);
  // The list holds copies of the results, which still point at the buffer of s only because
  // copying a string shares it.
  for (const ZARString& whole : {s.Right(10), s.Left(6), s.Mid(0), s.Mid(0, 6), s.Mid(-1, 99),
                                 s.SpanExcluding(W(u"z"))})
    EXPECT_EQ(Ptr(whole), Ptr(s));
}

TEST(ZARStringEdit, InsertClampsTheIndexAndReturnsTheNewLength) {
  struct Case {
    int index;
    const char16_t* text;
    int result;
    const char16_t* expected;
  };
  const Case cases[] = {
      {0, u"xy", 5, u"xyabc"}, {1, u"xy", 5, u"axybc"}, {3, u"xy", 5, u"abcxy"},
      {9, u"xy", 5, u"abcxy"}, {-4, u"xy", 5, u"xyabc"}, {1, u"", 3, u"abc"},
  };
  for (const Case& c : cases) {
    ZARString s(W(u"abc"));
    // The index is clamped to 0..3, so 9 appends and -4 prepends. The result is 3 + 2 = 5, or 3
    // when the text is empty.
    EXPECT_EQ(s.Insert(c.index, W(c.text)), c.result);
    EXPECT_EQ(Text(s), c.expected);
  }
  ZARString s(W(u"abc"));
  // A second owner of the buffer, to tell an insertion that does nothing from one that has to copy
  // before it writes.
  const ZARString sharer(s);
  EXPECT_EQ(s.Insert(1, nullptr), 3);
  EXPECT_EQ(Ptr(s), Ptr(sharer));  // nothing inserted: still shared
  EXPECT_EQ(s.Insert(1, static_cast<WCHAR>(0x263A)), 4);
  EXPECT_EQ(Text(s), u"a\u263Abc");
  EXPECT_EQ(s.Insert(99, static_cast<WCHAR>(0)), 5);  // an embedded 0 is a character too
  // The explicit count of 5 is needed: built from the pointer alone, the expected text would end
  // before the embedded 0.
  EXPECT_EQ(Text(s), std::u16string(u"a\u263Abc\0", 5));
  EXPECT_EQ(Text(sharer), u"abc");

  // 64 units fill the smallest size class exactly, so a single unit more moves the text into the
  // class of 128.
  ZARString grow('a', 64);
  grow.Insert(32, W(u"b"));
  EXPECT_EQ(grow.GetAllocLength(), 128);
  EXPECT_EQ(grow.GetAt(32), 'b');
  ZARString self(W(u"abc"));
  // The argument points into the buffer being edited, so its text must survive the shifting of the
  // tail: "a" + "abc" + "bc".
  self.Insert(1, Ptr(self));  // its own text
  EXPECT_EQ(Text(self), u"aabcbc");
}

TEST(ZARStringEdit, DeleteReturnsTheLengthBeforeTheCall) {
  struct Case {
    int index;
    int count;
    const char16_t* expected;
  };
  const Case cases[] = {
      {4, 10, u"abcd"}, {0, 1, u"bcdef"}, {2, 2, u"abef"},        {-3, 2, u"cdef"},
      {6, 1, u"abcdef"}, {9, 1, u"abcdef"}, {1, 0, u"abcdef"}, {1, -4, u"abcdef"},
      {0, 6, u""},      {1, 0x7FFFFFFF, u"a"},
  };
  for (const Case& c : cases) {
    ZARString s(W(u"abcdef"));
    // The result is 6 even where nothing is removed. A negative index counts as 0 with the count
    // kept, so (-3, 2) removes "ab". The count is cut to what follows the index: with 1 and
    // 0x7FFFFFFF only 5 units go, and adding the two first would overflow an int.
    EXPECT_EQ(s.Delete(c.index, c.count), 6);
    EXPECT_EQ(Text(s), c.expected) << c.index << " " << c.count;
  }
}

TEST(ZARStringEdit, ReplaceTextTable) {
  struct Case {
    const char16_t* text;
    const char16_t* from;
    const char16_t* to;
    int count;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"aaa", u"aa", u"b", 1, u"ba"},
      {u"abcabc", u"bc", u"XYZ", 2, u"aXYZaXYZ"},
      {u"abcabc", u"b", u"", 2, u"acac"},
      {u"abc", u"x", u"y", 0, u"abc"},
      {u"abc", u"", u"y", 0, u"abc"},
      {u"abc", u"abc", u"", 1, u""},
      {u"\u0416\u0416", u"\u0416", u"\u0436\u0436", 2, u"\u0436\u0436\u0436\u0436"},
  };
  for (const Case& c : cases) {
    ZARString s(W(c.text));
    // Matches do not overlap: in "aaa" the first "aa" is taken and the search goes on behind it,
    // where the single "a" left is no match, so the count is 1.
    EXPECT_EQ(s.Replace(W(c.from), W(c.to)), c.count);
    EXPECT_EQ(Text(s), c.expected);
  }
  // A null replacement deletes; a null text to find replaces nothing.
  ZARString s(W(u"a-b-c"));
  EXPECT_EQ(s.Replace(W(u"-"), nullptr), 2);
  EXPECT_EQ(Text(s), u"abc");
  EXPECT_EQ(s.Replace(nullptr, W(u"x")), 0);

  // Text after an embedded 0 is searched too.
  ZARString embedded(W(std::u16string(u"ab\0ab", 5)), 5);
  // The length grows by one unit per match, 5 + 2 * (2 - 1) = 7, and the embedded 0 keeps its
  // place between the two halves.
  EXPECT_EQ(embedded.Replace(W(u"b"), W(u"cd")), 2);
  EXPECT_EQ(Text(embedded), std::u16string(u"acd\0acd", 7));

  // Growing past the size class takes the next one; no match leaves the buffer shared.
  ZARString grow('a', 60);
  const ZARString sharer(grow);
  EXPECT_EQ(grow.Replace(W(u"b"), W(u"c")), 0);
  EXPECT_EQ(Ptr(grow), Ptr(sharer));
  // Each of the 60 units becomes two, and 120 no longer fits in 64. The sharer must keep its own
  // 60.
  EXPECT_EQ(grow.Replace(W(u"a"), W(u"bb")), 60);
  EXPECT_EQ(grow.GetAllocLength(), 128);
  EXPECT_EQ(Text(grow), std::u16string(120, u'b'));
  EXPECT_EQ(Text(sharer), std::u16string(60, u'a'));

  ZARString self(W(u"abab"));
  // Both arguments must be read before the buffer is overwritten or released. The new length is 4
  // + 2 * (4 - 2) = 8.
  EXPECT_EQ(self.Replace(Ptr(self) + 2, Ptr(self)), 2);  // "ab" by "abab", both inside it
  EXPECT_EQ(Text(self), u"abababab");
}

TEST(ZARStringEdit, ReplaceAndRemoveCharacters) {
  ZARString s(W(u"a\u0142a\u0142a"));
  EXPECT_EQ(s.Replace(static_cast<WCHAR>(0x142), static_cast<WCHAR>('-')), 2);
  EXPECT_EQ(Text(s), u"a-a-a");
  const ZARString sharer(s);
  // The result is 0 although the text holds three 'a'.
  EXPECT_EQ(s.Replace('a', 'a'), 0);
  EXPECT_EQ(Ptr(s), Ptr(sharer));  // equal characters touch nothing
  // Removing does write, so s leaves the shared buffer here and the sharer keeps all five units.
  EXPECT_EQ(s.Remove('a'), 3);
  EXPECT_EQ(Text(s), u"--");
  EXPECT_EQ(s.Remove('z'), 0);
  EXPECT_EQ(Text(sharer), u"a-a-a");
}

TEST(ZARStringEdit, CaseAndReversal) {
  ZARString s(W(u"Stra\u00DFe Zo\u00EB"));
  s.MakeUpper();
  EXPECT_EQ(Text(s), u"STRA\u00DFE ZO\u00EB");  // A–Z only
  s.MakeLower();
  EXPECT_EQ(Text(s), u"stra\u00DFe zo\u00EB");
  // The order of the 16-bit units is reversed, and the letters outside ASCII move like the others.
  s.MakeReverse();
  EXPECT_EQ(Text(s), u"\u00EBoz e\u00DFarts");
  // Empty strings share one static representation, so these edits must leave it as it is.
  ZARString empty;
  empty.MakeUpper();
  empty.MakeReverse();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ZARStringEdit, TrimTable) {
  struct Case {
    // Lambdas without captures convert to this pointer type, which lets each row choose its own
    // overload and argument.
    void (*trim)(ZARString&);
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {[](ZARString& s) { s.TrimLeft(); }, u" \t\n\v\f\rab c \t", u"ab c \t"},
      {[](ZARString& s) { s.TrimRight(); }, u" ab c \t\n\v\f\r ", u" ab c"},
      {[](ZARString& s) { s.TrimLeft(); }, u"\u00A0x", u"\u00A0x"},  // 9–13 and 32 only
      {[](ZARString& s) { s.TrimRight(); }, u"   ", u""},
      {[](ZARString& s) { s.TrimLeft('x'); }, u"xxaxx", u"axx"},
      {[](ZARString& s) { s.TrimRight('x'); }, u"xxaxx", u"xxa"},
      {[](ZARString& s) { s.TrimLeft(W(u"ab")); }, u"babcab", u"cab"},
      {[](ZARString& s) { s.TrimRight(W(u"ab")); }, u"babcab", u"babc"},
      {[](ZARString& s) { s.TrimLeft(W(u"")); }, u"  ab", u"  ab"},
      {[](ZARString& s) { s.TrimRight(W(u"")); }, u"ab  ", u"ab  "},
      {[](ZARString& s) { s.TrimLeft(nullptr); }, u"ab", u"ab"},
      {[](ZARString& s) { s.TrimRight(W(u"ab")); }, u"abab", u""},
  };
  for (const Case& c : cases) {
    ZARString s(W(c.text));
    // A text argument is a set of characters, not a prefix or suffix: "babcab" loses "bab" on the
    // left because each unit is 'a' or 'b', and trimming stops at 'c'. An empty or null set trims
    // nothing and does not fall back to white space.
    c.trim(s);
    EXPECT_EQ(Text(s), c.expected);
    // Text goes by the length and would not notice a missing terminator after the text has become
    // shorter.
    EXPECT_EQ(Ptr(s)[s.GetLength()], 0);
  }
}

}  // namespace
