// ZARString: size classes, sharing and copy before write, locking, raw buffers, assignment,
// comparison, concatenation and the 8-bit conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "foundation/ZARString.h"
#include "foundation/ZARText.h"
#include "tests/foundation/ZARStringTestText.h"

namespace {

using zar::test::Ptr;
using zar::test::Text;
using zar::test::W;

TEST(ZARString, EmptyStringsShareOneStaticRepresentation) {
  const ZARString a, b;
  const ZARString c(a);
  ZARString d(W(u"x"));
  d = a;  // d's buffer was private: kept with length 0
  EXPECT_EQ(Ptr(a), Ptr(b));
  EXPECT_EQ(Ptr(c), Ptr(a));
  EXPECT_EQ(c.GetAllocLength(), 0);
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(Ptr(a)[0], 0);
  for (const ZARString& e : {ZARString(static_cast<const WCHAR*>(nullptr)), ZARString(W(u"")),
                             ZARString(W(u"abc"), 0), ZARString(W(u"abc"), -3),
                             ZARString('x', 0), ZARString(static_cast<const char*>(nullptr)),
                             ZARString("abc", 0), ZARString("abc", -1)})
    EXPECT_EQ(Ptr(e), Ptr(a));
  EXPECT_TRUE(d.IsEmpty());
}

TEST(ZARString, BufferSizesFollowTheSizeClasses) {
  const std::pair<int, int> cases[] = {{1, 64},    {63, 64},   {64, 64},   {65, 128},
                                       {128, 128}, {129, 256}, {256, 256}, {257, 512},
                                       {511, 512}, {512, 512}, {513, 513}, {2000, 2000}};
  for (auto [length, capacity] : cases) {
    const std::u16string text(static_cast<size_t>(length), u'\u0416');
    const ZARString s(W(text.c_str()));
    EXPECT_EQ(s.GetLength(), length);
    EXPECT_EQ(s.GetAllocLength(), capacity) << length;
    EXPECT_EQ(Text(s), text);
    EXPECT_EQ(Ptr(s)[length], 0);

    ZARString repeated('z', length);
    EXPECT_EQ(repeated.GetAllocLength(), capacity);

    // FreeExtra moves into the size class of the length, which is where it already is.
    ZARString freed(repeated);
    freed.FreeExtra();
    EXPECT_EQ(freed.GetAllocLength(), capacity);
  }
}

TEST(ZARString, AppendingGrowsToExactlyTheNewLengthsClass) {
  const std::pair<int, int> cases[] = {{63, 64}, {64, 128}, {127, 128}, {128, 256},
                                       {256, 512}, {511, 512}, {512, 513}, {700, 701}};
  for (auto [before, capacity] : cases) {
    ZARString s('a', before);
    s += static_cast<WCHAR>('b');
    EXPECT_EQ(s.GetLength(), before + 1);
    EXPECT_EQ(s.GetAllocLength(), capacity) << before;
    EXPECT_EQ(s.GetAt(before), 'b');
    EXPECT_EQ(s.GetAt(before + 1), 0);
  }
}

TEST(ZARString, CopiesShareUntilOneIsWritten) {
  const ZARString original(W(u"shared text"));
  ZARString copy(original);
  ZARString assigned;
  assigned = original;
  EXPECT_EQ(Ptr(copy), Ptr(original));
  EXPECT_EQ(Ptr(assigned), Ptr(original));

  copy.SetAt(0, 'S');
  EXPECT_NE(Ptr(copy), Ptr(original));
  EXPECT_EQ(Text(copy), u"Shared text");
  EXPECT_EQ(Text(original), u"shared text");
  EXPECT_EQ(Ptr(assigned), Ptr(original));

  // Every kind of write gives the writer its own buffer.
  const auto writes = {
      +[](ZARString& s) { s += W(u"!"); },       +[](ZARString& s) { s.Insert(0, 'x'); },
      +[](ZARString& s) { s.Delete(0); },         +[](ZARString& s) { s.MakeUpper(); },
      +[](ZARString& s) { s.Replace('s', 't'); }, +[](ZARString& s) { s.GetBuffer(0); },
      +[](ZARString& s) { s.TrimRight('t'); },    +[](ZARString& s) { s.Remove('e'); },
  };
  for (auto write : writes) {
    ZARString writer(original);
    write(writer);
    EXPECT_NE(Ptr(writer), Ptr(original));
    EXPECT_EQ(Text(original), u"shared text");
  }
}

TEST(ZARString, ALockedBufferIsCopiedInsteadOfShared) {
  ZARString s(W(u"locked"));
  WCHAR* p = s.LockBuffer();
  EXPECT_EQ(p, Ptr(s));
  const ZARString copy(s);
  ZARString assigned(W(u"other"));
  assigned = s;
  EXPECT_NE(Ptr(copy), Ptr(s));
  EXPECT_NE(Ptr(assigned), Ptr(s));
  EXPECT_EQ(Text(copy), u"locked");

  // Assigning to a locked string copies into its buffer.
  s = ZARString(W(u"new"));
  EXPECT_EQ(Ptr(s), p);
  EXPECT_EQ(Text(s), u"new");
  s.Empty();  // a locked buffer keeps its buffer
  EXPECT_EQ(Ptr(s), p);
  EXPECT_TRUE(s.IsEmpty());

  s = W(u"again");
  s.UnlockBuffer();
  const ZARString shared(s);
  EXPECT_EQ(Ptr(shared), Ptr(s));

  // Locking a shared buffer first makes it private; the shared empty one stays as it is.
  ZARString other(shared);
  other.LockBuffer();
  EXPECT_NE(Ptr(other), Ptr(shared));
  ZARString empty;
  empty.LockBuffer();
  empty.UnlockBuffer();
  EXPECT_EQ(Ptr(empty), Ptr(ZARString()));
}

TEST(ZARString, UnlockingABufferThatIsNotLockedChangesNothing) {
  ZARString a(W(u"abc"));
  ZARString b(a);
  a.UnlockBuffer();  // shared by two: its count must stay 2
  b.Empty();
  EXPECT_EQ(Text(a), u"abc");  // still owned by a (a use after free otherwise)
  const ZARString c(a);
  EXPECT_EQ(Ptr(c), Ptr(a));
}

TEST(ZARString, IndexesOutsideTheTextReadZeroAndWriteNothing) {
  ZARString s(W(u"abc"));
  const std::pair<int, WCHAR> reads[] = {{0, 'a'}, {2, 'c'}, {3, 0}, {4, 0}, {-1, 0}};
  for (auto [index, ch] : reads) {
    EXPECT_EQ(s.GetAt(index), ch) << index;
    EXPECT_EQ(s[index], ch) << index;
  }
  for (int index : {3, 4, -1, 1000}) {
    s.SetAt(index, 'x');
    EXPECT_EQ(Text(s), u"abc") << index;
    EXPECT_EQ(Ptr(s)[3], 0);  // the terminator stays
  }
  ZARString empty;
  empty.SetAt(0, 'x');
  EXPECT_EQ(Ptr(empty)[0], 0);
  s.SetAt(1, 0);  // an embedded 0 counts in the length
  EXPECT_EQ(s.GetLength(), 3);
  EXPECT_EQ(Text(s), std::u16string(u"a\0c", 3));
}

TEST(ZARString, ReleaseBufferKeepsTheLengthInsideTheBlock) {
  struct Case {
    int written;  // units written through GetBuffer(10) before the release, no terminator
    int release;
    int length;
  };
  const Case cases[] = {
      {5, -1, 5},     {5, 3, 3},     {5, 0, 0},     {64, -1, 64},  // unterminated: capacity
      {64, 64, 64},   {10, 65, 64},  {10, 100000, 64}, {10, -2, 0},  {10, -1000, 0},
  };
  for (const Case& c : cases) {
    ZARString s;
    WCHAR* p = s.GetBuffer(10);
    ASSERT_EQ(s.GetAllocLength(), 64);
    for (int i = 0; i < c.written; ++i) p[i] = static_cast<WCHAR>('a' + i % 26);
    if (c.written < 64) p[c.written] = 0;
    s.ReleaseBuffer(c.release);
    EXPECT_EQ(s.GetLength(), c.length) << c.written << " " << c.release;
    EXPECT_EQ(Ptr(s)[s.GetLength()], 0);
  }
  ZARString empty;
  empty.ReleaseBuffer(5);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ZARString, GetBufferKeepsTheTextAndGivesRoomForTheRequest) {
  ZARString s(W(u"text"));
  const ZARString sharer(s);
  WCHAR* p = s.GetBuffer(100);
  EXPECT_EQ(s.GetAllocLength(), 128);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(Text(s), u"text");
  EXPECT_NE(p, Ptr(sharer));
  p[4] = 's';
  p[5] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(Text(s), u"texts");
  EXPECT_EQ(Text(sharer), u"text");

  EXPECT_EQ(s.GetBuffer(3), p);  // room enough: the same buffer
  EXPECT_EQ(s.GetBuffer(-7), p);
  WCHAR* q = s.GetBufferSetLength(2);
  EXPECT_EQ(Text(s), u"te");
  EXPECT_EQ(q[2], 0);

  ZARString big('x', 100);
  big.Delete(0, 90);
  big.FreeExtra();
  EXPECT_EQ(big.GetAllocLength(), 64);
  EXPECT_EQ(Text(big), std::u16string(10, u'x'));
}

TEST(ZARString, AssignmentCopiesAndReusesAPrivateBuffer) {
  ZARString s('x', 40);
  const WCHAR* buffer = Ptr(s);
  s = W(u"short");
  EXPECT_EQ(Ptr(s), buffer);
  EXPECT_EQ(Text(s), u"short");
  s = static_cast<WCHAR>(0x20AC);
  EXPECT_EQ(Text(s), u"\u20AC");
  s = static_cast<char>(0xE9);  // the byte, zero-extended
  EXPECT_EQ(Text(s), u"\u00E9");
  s = "caf\xE9 \x80";  // through the system code page
  EXPECT_EQ(Text(s), u"caf\u00E9 \u20AC");
  s = reinterpret_cast<const unsigned char*>("\x8C");
  EXPECT_EQ(Text(s), u"\u0152");
  s = static_cast<const WCHAR*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(Ptr(s), buffer);

  // A source inside the string's own buffer.
  s = W(u"abcdef");
  s = Ptr(s) + 2;
  EXPECT_EQ(Text(s), u"cdef");
  s = ZARString('y', 100);  // too large for the old buffer
  EXPECT_EQ(s.GetAllocLength(), 128);

  ZARString moved(std::move(s));
  EXPECT_EQ(moved.GetLength(), 100);
  EXPECT_TRUE(s.IsEmpty());  // NOLINT: a moved-from string is empty
  ZARString target(W(u"old"));
  target = std::move(moved);
  EXPECT_EQ(target.GetLength(), 100);
}

TEST(ZARString, EightBitConstructorsConvertThroughTheCodePage) {
  EXPECT_EQ(Text(ZARString("plain")), u"plain");
  EXPECT_EQ(Text(ZARString("\x80\x9F\xFF")), u"\u20AC\u0178\u00FF");
  EXPECT_EQ(Text(ZARString(reinterpret_cast<const unsigned char*>("\xE9t\xE9"))), u"\u00E9t\u00E9");
  EXPECT_EQ(Text(ZARString("ab\0cd", 5)), std::u16string(u"ab\0cd", 5));
  EXPECT_EQ(Text(ZARString("abcdef", 3)), u"abc");
  EXPECT_EQ(Text(ZARString(W(std::u16string(u"ab\0cd", 5)), 5)), std::u16string(u"ab\0cd", 5));
}

TEST(ZARString, ComparisonsAndOperators) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int compare;    // sign
    int noCase;     // sign
  };
  const Case cases[] = {
      {u"abc", u"abc", 0, 0},  {u"abc", u"abd", -1, -1}, {u"ABC", u"abc", -1, 0},
      {u"", u"a", -1, -1},     {u"b", u"a", 1, 1},       {u"\u0100", u"\u00FF", 1, 1},
  };
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (const Case& c : cases) {
    const ZARString a(W(c.a)), b(W(c.b));
    const W bp(c.b);
    SCOPED_TRACE(zar::test::U8(a) + " vs " + zar::test::U8(b));
    EXPECT_EQ(sign(a.Compare(b)), c.compare);
    EXPECT_EQ(sign(a.Collate(b)), c.compare);
    EXPECT_EQ(sign(a.CompareNoCase(b)), c.noCase);
    EXPECT_EQ(sign(a.CollateNoCase(b)), c.noCase);
    EXPECT_EQ(a == b, c.compare == 0);
    EXPECT_EQ(a == bp.p(), c.compare == 0);
    EXPECT_EQ(bp.p() == a, c.compare == 0);
    EXPECT_EQ(a != b, c.compare != 0);
    EXPECT_EQ(a < b, c.compare < 0);
    EXPECT_EQ(a < bp.p(), c.compare < 0);
    EXPECT_EQ(bp.p() > a, c.compare < 0);
    EXPECT_EQ(a > b, c.compare > 0);
    EXPECT_EQ(a <= b, c.compare <= 0);
    EXPECT_EQ(bp.p() >= a, c.compare <= 0);
    EXPECT_EQ(a >= b, c.compare >= 0);
    EXPECT_EQ(bp.p() <= a, c.compare >= 0);
  }
}

TEST(ZARString, ConcatenationBuildsExactlyTheCombinedLength) {
  const ZARString a(W(u"ab")), b(W(u"cd"));
  EXPECT_EQ(Text(a + b), u"abcd");
  EXPECT_EQ(Text(a + W(u"x").p()), u"abx");
  EXPECT_EQ(Text(W(u"x").p() + a), u"xab");
  EXPECT_EQ(Text(a + static_cast<WCHAR>(0x263A)), u"ab\u263A");
  EXPECT_EQ(Text(static_cast<WCHAR>(0x263A) + a), u"\u263Aab");
  EXPECT_EQ(Text(a + static_cast<char>(0xE9)), u"ab\u00E9");
  EXPECT_EQ(Text(static_cast<char>(0xE9) + a), u"\u00E9ab");
  EXPECT_EQ(Text(a + static_cast<const WCHAR*>(nullptr)), u"ab");
  EXPECT_EQ((ZARString('x', 64) + ZARString('y', 1)).GetAllocLength(), 128);
  EXPECT_EQ(Ptr(ZARString() + ZARString()), Ptr(ZARString()));

  ZARString s(W(u"ab"));
  const WCHAR* buffer = Ptr(s);
  s += W(u"cd").p();
  s += static_cast<char>('e');
  s += ZARString(W(u"f"));
  EXPECT_EQ(Ptr(s), buffer);  // private with room: in place
  EXPECT_EQ(Text(s), u"abcdef");
  s += static_cast<const WCHAR*>(nullptr);
  s += ZARString();
  EXPECT_EQ(Text(s), u"abcdef");
  s += s;  // the source is the destination
  EXPECT_EQ(Text(s), u"abcdefabcdef");
  ZARString big('q', 60);
  big += big;
  EXPECT_EQ(Text(big), std::u16string(120, u'q'));
  big += Ptr(big) + 100;  // a pointer into the buffer that is about to move
  EXPECT_EQ(Text(big), std::u16string(140, u'q'));
}

TEST(ZARString, ToSBCSConvertsIntoABoundedBuffer) {
  struct Case {
    const char16_t* text;
    int size;
    bool ok;
    const char* bytes;  // the buffer after the call
  };
  const Case cases[] = {
      {u"abc", 4, true, "abc"}, {u"abc", 10, true, "abc"}, {u"abc", 3, false, "ab"},
      {u"abc", 1, false, ""},   {u"", 1, true, ""},        {u"\u20AC\u00E9", 3, true, "\x80\xE9"},
      {u"\u0141", 2, true, "?"},  // no character in the code page: the default character
  };
  for (const Case& c : cases) {
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(ZARString(W(c.text)).ToSBCS(buffer, c.size), c.ok) << c.size;
    EXPECT_STREQ(buffer, c.bytes);
    EXPECT_EQ(buffer[c.size], 'Z') << "written past the size";
  }
  for (int size : {0, -1, -100}) {
    char guard[4] = {'Z', 'Z', 'Z', 'Z'};
    EXPECT_FALSE(ZARString(W(u"abc")).ToSBCS(guard + 2, size));
    EXPECT_EQ(std::string(guard, 4), "ZZZZ");
  }
  EXPECT_FALSE(ZARString(W(u"abc")).ToSBCS(nullptr, 10));
}

TEST(ZARString, ByteForByteCopies) {
  char bytes[8];
  UnicodeToSBCS(W(u"A\u0141\u00E9"), bytes);
  EXPECT_STREQ(bytes, "AA\xE9");  // the low byte of each unit
  UnicodeToSBCS(nullptr, bytes);
  EXPECT_STREQ(bytes, "");
  WCHAR units[8];
  SBCSToUnicode("a\x80\xFF", units);
  EXPECT_EQ(std::u16string(units, units + 4), std::u16string(u"a\u0080\u00FF\0", 4));
  SBCSToUnicode(nullptr, units);
  EXPECT_EQ(units[0], 0);
  UnicodeToSBCS(W(u"x"), nullptr);  // nothing to write to
}

}  // namespace

namespace {

// UTF-8 in both directions: every length of sequence, supplementary characters as surrogate
// pairs, and each malformed or cut-short sequence as one U+FFFD without reading past the count.
TEST(ZARString, Utf8ConvertsBothWaysAndReplacesWhatIsMalformed) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"Gr\xC3\xB6\xC3\x9F" "e", u"Gr\u00F6\u00DFe"},
      {"\xE2\x80\xA6\xE4\xB8\xAD", u"\u2026\u4E2D"},
      {"\xF0\x9F\x98\x80!", u"\U0001F600!"},
      {"a\x80" "b", u"a\uFFFDb"},                // a stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},             // an overlong '/': neither byte begins a form
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},   // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE4\xB8", u"\uFFFD"},                   // cut short at the end: one replacement
      {"\xE4\xB8x", u"\uFFFDx"},                 // broken by an ASCII byte
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    const ZARString counted = ZARString::FromUtf8(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(Text(counted), c.text) << c.bytes;
    EXPECT_EQ(Text(ZARString::FromUtf8(c.bytes.c_str())), c.text) << c.bytes;
  }
  // Well-formed text comes back as the same bytes.
  for (const char* good : {"plain", "Gr\xC3\xB6\xC3\x9F" "e", "\xE2\x80\xA6\xE4\xB8\xAD",
                           "\xF0\x9F\x98\x80!"})
    EXPECT_EQ(ZARString::FromUtf8(good).ToUtf8(), good);
  // A count stops the conversion inside a sequence, and embedded 0 bytes count.
  EXPECT_EQ(Text(ZARString::FromUtf8("\xC3\xB6", 1)), u"\uFFFD");
  EXPECT_EQ(Text(ZARString::FromUtf8("a\0b", 3)), std::u16string(u"a\0b", 3));
  EXPECT_TRUE(ZARString::FromUtf8(nullptr).IsEmpty());
  EXPECT_TRUE(ZARString::FromUtf8("abc", 0).IsEmpty());
  // Lone surrogates have no UTF-8 form.
  const ZARString lone(W(u"\xD800x\xDC00"));
  EXPECT_EQ(lone.ToUtf8(), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

// char16_t literals pass where text is taken, copied, and null stays empty.
TEST(ZARString, ZARTextPassesChar16Literals) {
  const ZARString s(ZARText(u"Gr\u00F6\u00DFe \u4E2D"));
  EXPECT_EQ(Text(s), u"Gr\u00F6\u00DFe \u4E2D");
  EXPECT_EQ(ZARText(std::u16string(u"abc")).GetLength(), 3);
  EXPECT_EQ(ZARText(static_cast<const char16_t*>(nullptr)).c_str()[0], 0);
  EXPECT_EQ(s.Compare(ZARText(u"Gr\u00F6\u00DFe \u4E2D")), 0);
}

}  // namespace
