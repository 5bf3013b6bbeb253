// The resource compiler's tab-control statement: the bytes of the record (the mode, the fixed
// width, then each tab's name, its control count and its controls framed inline), the dump that
// prints it back as a statement and compiles to the same bytes (counts that lie included), and
// the messages for bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ZarrcDialogSupport.h"
#include "tools/zarrc/ByteOrder.h"

namespace {

using namespace zar::rc;
using zar::rctest::Compile;
using zar::rctest::FirstControl;
using zar::rctest::kCommon;
using zar::rctest::ExpectRefused;
using zar::rctest::ExpectRoundTrip;
using zar::rctest::kDialogs;


TEST(ZarrcTabs, TheRecordHoldsTheModeTheWidthAndEachTabWithItsControlsInline) {
  const SetImage image = Compile(
      "LANGUAGE 1 DIALOG 0 { SIZE 9, 9 TABS 5, 0, 0, 100, 23 MODE 2 TABWIDTH 80 {"
      " TAB \"Ab\" { PLAIN 6, 1, 2, 3, 4 PLAIN 7, 0, 0, 1, 1 } TAB \"\" { } } PLAIN 8, 0, 0, 1, 1 }");
  const std::vector<uint8_t>& f = image.files[kDialogs];
  size_t at = FirstControl(f);
  EXPECT_EQ(GetI32(f, at), 29) << "type";
  const size_t body = at + 8;
  size_t p = body + kCommon;
  EXPECT_EQ(GetI32(f, p), 2) << "mode";
  EXPECT_EQ(GetI32(f, p + 4), 80) << "fixed width";
  EXPECT_EQ(GetI32(f, p + 8), 2) << "tab count";
  EXPECT_EQ(GetI32(f, p + 12), 3) << "the name's units with its terminator";
  EXPECT_EQ(GetU16(f, p + 16), u'A');
  EXPECT_EQ(GetU16(f, p + 18), u'b');
  EXPECT_EQ(GetU16(f, p + 20), 0u);
  p += 22;
  EXPECT_EQ(GetI32(f, p), 2) << "the first tab's control count";
  EXPECT_EQ(GetI32(f, p + 4), 1) << "a framed record: its type";
  EXPECT_EQ(GetI32(f, p + 8), static_cast<int32_t>(kCommon)) << "its length";
  EXPECT_EQ(GetI32(f, p + 12), 6) << "its identifier";
  p += 4 + 2 * (8 + kCommon);
  EXPECT_EQ(GetI32(f, p), 0) << "an empty name: length 0";
  EXPECT_EQ(GetI32(f, p + 4), 0) << "no controls";
  p += 8;
  EXPECT_EQ(static_cast<size_t>(GetI32(f, at + 4)), p - body) << "the tab control's length";
  EXPECT_EQ(GetI32(f, p), 1) << "the plain control follows the tab control";
  EXPECT_EQ(GetI32(f, p + 8), 8);
}

TEST(ZarrcTabs, DumpCompilesBackToTheSameBytes) {
  const char* const scripts[] = {
      "LANGUAGE 1 DIALOG 0 { TABS 1, 0, 0, 300, 23 MODE 3 FLAGS 0x1 TEXT \"t\" {"
      " TAB \"One\" { LABEL 2, 0, 30, 90, 50 TEXT \"a\" GROUP 3, 0, 0, 0, 0 { EDIT 4, 0, 60, 90, 79 } }"
      " TAB \"Two \\u00E9\" { TABS 5, 0, 90, 200, 113 { TAB \"inner\" { PLAIN 6, 0, 0, 1, 1 } } } } }",
      // Counts that lie: the records come back as bytes, and compile to the same ones.
      "LANGUAGE 1 DIALOG 1 { TABS 1, 0, 0, 9, 9 TABCOUNT -1 { } TABS 2, 0, 0, 9, 9 TABCOUNT 7 {"
      " TAB \"x\" { } } TABS 3, 0, 0, 9, 9 { TAB \"y\" CONTROLCOUNT 4 { PLAIN 4, 0, 0, 1, 1 } } }",
  };
  for (const char* script : scripts) ExpectRoundTrip(Compile(script), script);
}

TEST(ZarrcTabs, BadTabStatementsGiveTheirLineAndReason) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"LANGUAGE 1\nDIALOG 1 { TABS 1, 0, 0, 9, 9 }", 2, "TABS needs '{' and its tabs, found '}'"},
      {"LANGUAGE 1\nDIALOG 1 { TABS 1, 0, 0, 9, 9 {\n PLAIN 2, 0, 0, 1, 1 } }", 3,
       "TABS needs TAB or '}', found 'PLAIN'"},
      {"LANGUAGE 1\nDIALOG 1 { TABS 1, 0, 0, 9, 9 { TAB 5 } }", 2,
       "TABS TAB needs a text, found number 5"},
      {"LANGUAGE 1\nDIALOG 1 { TABS 1, 0, 0, 9, 9 { TAB \"a\" } }", 2,
       "TABS TAB needs '{' and its member controls, found '}'"},
      {"LANGUAGE 1\nDIALOG 1 { TABS 1, 0, 0, 9, 9 {\n TAB \"a\" {", 3,
       "TABS TAB of line 3 is not closed with '}'"},
  };
  for (const Case& c : cases) ExpectRefused(c.script, c.line, c.message);
}

}  // namespace
