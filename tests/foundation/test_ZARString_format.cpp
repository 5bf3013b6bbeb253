// ZARString: Format, FormatV, FormatMessageA and LoadStringA.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ZARString.h"
#include "platform/afx/CException.h"
#include "tests/foundation/ZARStringTestText.h"

namespace {

using zar::test::Ptr;
using zar::test::Text;
using zar::test::W;

// Builds strings from printf-style templates and from templates with numbered inserts, then checks
// the text, the length or the allocation. The first tests pass the template directly; the later
// ones install a small string table through a fixture and pick the template by its id. The string
// under test is reused between calls, so every new result must replace the old text, except where
// the message is refused.
TEST(ZARStringFormat, PercentSReproducesAWideString) {
  const W text(u"w\u0142de \u263A");
  ZARString s;
  s.Format(W(u"%s"), text.p());
  EXPECT_EQ(Text(s), u"w\u0142de \u263A");
  s.Format(W(u"%d-%S-%c-%.2f"), 42, "n\xE9", 0x263A, 2.5);
  EXPECT_EQ(Text(s), u"42-n\u00E9-\u263A-2.50");
  s.Format(static_cast<const WCHAR*>(nullptr));
  EXPECT_TRUE(s.IsEmpty());
  s.Format(W(u"a%cb"), 0);  // the result ends at its first 0 unit
  EXPECT_EQ(Text(s), u"a");
}

TEST(ZARStringFormat, LongResultsAreMeasuredNotGuessed) {
  // Each of these passes any fixed guess: long 8-bit strings, big precisions and widths.
  const std::string narrow(3000, 'n');
  const std::u16string wide(1000, u'w');
  struct Case {
    ZARString result;
    size_t length;
  };
  ZARString a, b, c, d;
  a.Format(W(u"%S"), narrow.c_str());
  b.Format(W(u"%s|%s"), W(wide).p(), W(wide).p());
  c.Format(W(u"%.500f"), 1.0 / 3.0);
  d.Format(W(u"%*d"), 5000, 7);
  // The lengths follow from the templates: b is 1000 + 1 + 1000 = 2001 units, and c is the two
  // units of "0." plus 500 decimals, 502.
  const Case cases[] = {{a, 3000}, {b, 2001}, {c, 502}, {d, 5000}};
  for (const Case& row : cases) EXPECT_EQ(static_cast<size_t>(row.result.GetLength()), row.length);
  EXPECT_EQ(Text(a), std::u16string(3000, u'n'));
  EXPECT_EQ(Text(c).substr(0, 20), u"0.333333333333333310");  // 17 digits, then zeros
  EXPECT_EQ(d.GetAt(4999), '7');
  // The allocation equals the length here, so a result this long gets a buffer of its exact size.
  EXPECT_EQ(d.GetAllocLength(), 5000);
}

TEST(ZARStringFormat, AnArgumentMayBeTheStringItself) {
  ZARString s(W(u"echo"));
  // Both arguments point into the buffer of s, so the result must be complete before that buffer
  // is overwritten or released.
  s.Format(W(u"%s %s"), Ptr(s), Ptr(s));
  EXPECT_EQ(Text(s), u"echo echo");
  ZARString big('x', 300);
  big.Format(W(u"[%s]"), Ptr(big));
  EXPECT_EQ(big.GetLength(), 302);
  EXPECT_EQ(big.GetAt(301), ']');
}

TEST(ZARStringFormat, FormatMessageAInsertsNumberedArguments) {
  ZARString s;
  // Inserts are taken by number, not by order of use. %n becomes a carriage return and a line
  // feed, and the format between the exclamation marks turns 7 into 007.
  s.FormatMessageA(W(u"%2 before %1%n%3!03d!"), W(u"one").p(), W(u"two").p(), 7);
  EXPECT_EQ(Text(s), u"two before one\r\n007");
  s.FormatMessageA(W(u"%1 and %2"), W(u"cats").p(), W(u"dogs").p());
  EXPECT_EQ(Text(s), u"cats and dogs");
  s.FormatMessageA(W(u""));
  EXPECT_TRUE(s.IsEmpty());
  s = W(u"x");
  s.FormatMessageA(W(u"%0"));  // an empty message is no failure
  EXPECT_TRUE(s.IsEmpty());
}

TEST(ZARStringFormat, ARefusedMessageRaisesTheOutOfMemoryException) {
  ZARString s(W(u"kept"));
  bool raised = false;
  try {
    s.FormatMessageA(W(u"%1!f!"), 1.5);  // no floating-point inserts
  } catch (CMemoryException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  // The exception leaves the target as it was, unlike an empty message, which clears it.
  EXPECT_EQ(Text(s), u"kept");
}

// The application's string table, as its lookup hands texts out.
ZARString TestStrings(int id) {
  switch (id) {
    case 7: return ZARString(W(u"seven"));
    case 9: return ZARString(W(u"%d apples and %s"));
    case 11: return ZARString(W(u"%2 then %1"));
    default: return ZARString();
  }
}

// The lookup is global state, so TearDown removes it; otherwise later tests would still see this
// table.
class ZARStringResource : public ::testing::Test {
 protected:
  void SetUp() override { ZARSetStringLookup(&TestStrings); }
  void TearDown() override { ZARSetStringLookup(nullptr); }
};

TEST_F(ZARStringResource, LoadStringAReadsTheApplicationsStrings) {
  ZARString s(W(u"old"));
  EXPECT_TRUE(s.LoadStringA(7));
  EXPECT_EQ(Text(s), u"seven");
  // Id 8 falls to the table's default, an empty string. The load then reports failure and drops
  // the old text.
  EXPECT_FALSE(s.LoadStringA(8));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.LoadStringA(0x80000000u));

  // The unsigned literal selects the overload that takes a table id, and entry 9 supplies the
  // template.
  s.Format(9u, 3, W(u"pears").p());
  EXPECT_EQ(Text(s), u"3 apples and pears");
  s.FormatMessageA(11u, W(u"a").p(), W(u"b").p());
  EXPECT_EQ(Text(s), u"b then a");
  s.Format(8u, 1);  // no such format: empty
  EXPECT_TRUE(s.IsEmpty());

  ZARSetStringLookup(nullptr);
  EXPECT_FALSE(s.LoadStringA(7));
}

}  // namespace
