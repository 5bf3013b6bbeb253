// zarrc's MENU and ACCELERATORS: the bytes of the menu and accelerator files, and dumps that
// compile back to the same bytes, malformed records included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ZarrcDialogSupport.h"

namespace {

using namespace zar::rc;
using zar::rctest::Compile;

const std::vector<uint8_t>& Menus(const SetImage& image) {
  return image.files[static_cast<int>(FileKind::Menus)];
}
const std::vector<uint8_t>& Accelerators(const SetImage& image) {
  return image.files[static_cast<int>(FileKind::Accelerators)];
}

// Dumps the image and compiles the dump: the same bytes, and no finding.
void ExpectRoundTrip(const SetImage& image) {
  ResourceSet set;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &set, &problems);
  for (const Diagnostic& d : problems) ADD_FAILURE() << d.ToString();
  const std::string script = PrintScript(set);
  const SetImage again = Compile(script);
  for (int i = 0; i < kFileKindCount; ++i) EXPECT_EQ(again.files[i], image.files[i]) << script;
}

const char kScript[] = R"(LANGUAGE 1
MENU 2
{
  POPUP "&File"
  {
    ITEM "&Open\aCtrl+O", 101
    ITEM "&Save", 102 FLAGS 0x1
    SEPARATOR
  }
  ITEM "A", 7
}
ACCELERATORS
{
  "S", 102 CTRL
  "S", 103 CTRL SHIFT
  0x70, 110
  0x2E, 104 FLAGS 0x20
}
)";

TEST(ZarrcMenus, MenuRecordsCarryTheirSizesTypesTextsAndSubMenus) {
  const SetImage image = Compile(kScript);
  const std::vector<uint8_t>& f = Menus(image);
  // Entries 0 and 1 are absent; menu 2's record follows the three-entry table.
  ASSERT_GE(f.size(), 268u);
  EXPECT_EQ(GetU32(f, 256), 0xFFFFFFFFu);
  EXPECT_EQ(GetU32(f, 260), 0xFFFFFFFFu);
  const size_t menu = GetU32(f, 264);
  EXPECT_EQ(menu, 268u);
  EXPECT_EQ(GetI32(f, menu), 2);  // two items on the bar
  // The pop-up: size covers its sub-menu, type 1, "File" with its terminator, then the
  // sub-menu's count.
  const size_t popup = menu + 4;
  EXPECT_EQ(GetI32(f, popup + 4), 1);
  EXPECT_EQ(GetI32(f, popup + 8), 6);  // "&File" + 0
  EXPECT_EQ(GetU16(f, popup + 12), '&');
  const size_t sub = popup + 12 + 12;
  EXPECT_EQ(GetI32(f, sub), 3);
  // Its first command: the label with its unit 7, the command, no flags.
  const size_t open = sub + 4;
  const int32_t openUnits = GetI32(f, open + 8);
  EXPECT_EQ(openUnits, 13);  // "&Open" 7 "Ctrl+O" 0
  EXPECT_EQ(GetU16(f, open + 12 + 2 * 5), 7);
  const size_t openEnd = open + 12 + 2 * static_cast<size_t>(openUnits);
  EXPECT_EQ(GetI32(f, openEnd), 101);
  EXPECT_EQ(GetI32(f, openEnd + 4), 0);
  EXPECT_EQ(static_cast<size_t>(GetI32(f, open)), openEnd + 8 - open);
  // The separator is 8 bytes; the pop-up's size reaches the bar's second item.
  const size_t save = openEnd + 8;
  const size_t separator = save + static_cast<size_t>(GetI32(f, save));
  EXPECT_EQ(GetI32(f, separator), 8);
  EXPECT_EQ(GetI32(f, separator + 4), 2);
  const size_t second = separator + 8;
  EXPECT_EQ(popup + static_cast<size_t>(GetI32(f, popup)), second);
  EXPECT_EQ(GetI32(f, second + 4), 0);
  EXPECT_EQ(second + static_cast<size_t>(GetI32(f, second)), f.size());
}

TEST(ZarrcMenus, AcceleratorsAreACountAndRecordsInScriptOrder) {
  const SetImage image = Compile(kScript);
  const std::vector<uint8_t>& f = Accelerators(image);
  ASSERT_EQ(f.size(), 260u + 4 * 12);
  EXPECT_EQ(GetI32(f, 256), 4);
  const int32_t expected[4][3] = {{'S', 0x08, 102}, {'S', 0x0C, 103}, {0x70, 0, 110}, {0x2E, 0x20, 104}};
  for (int n = 0; n < 4; ++n)
    for (int field = 0; field < 3; ++field)
      EXPECT_EQ(GetI32(f, 260 + 12 * static_cast<size_t>(n) + 4 * static_cast<size_t>(field)),
                expected[n][field])
          << n << " " << field;
}

TEST(ZarrcMenus, DumpsCompileBackToTheSameBytes) {
  ExpectRoundTrip(Compile(kScript));
  // Deep nesting and empty pop-ups.
  ExpectRoundTrip(Compile("LANGUAGE 1 MENU 0 { POPUP \"a\" { POPUP \"b\" { POPUP \"c\" {} } } }"));
  // Records that the structured form does not write: a negative size, a short file, an
  // unknown type, and an accelerator table whose count claims more than it holds.
  ExpectRoundTrip(Compile("LANGUAGE 1 MENU 5 HEX \"01000000 f8ffffff 00000000\""));
  ExpectRoundTrip(Compile("LANGUAGE 1 MENU 5 HEX \"02000000 0c000000 07000000 01020304\""));
  ExpectRoundTrip(Compile("LANGUAGE 1 MENU 5 HEX \"\" MENU 6 HEX \"05\""));
  ExpectRoundTrip(Compile("LANGUAGE 1 ACCELERATORS HEX \"09000000 41000000\""));
}

TEST(ZarrcMenus, MalformedRecordsDumpAsBytes) {
  ResourceSet set;
  std::vector<Diagnostic> problems;
  DecodeSetImage(Compile("LANGUAGE 1 MENU 5 HEX \"01000000 f8ffffff 00000000\" "
                         "ACCELERATORS HEX \"09000000\""),
                 "set", &set, &problems);
  EXPECT_TRUE(problems.empty());
  const std::string script = PrintScript(set);
  EXPECT_NE(script.find("MENU 5 HEX \"01000000 f8ffffff 00000000\""), std::string::npos) << script;
  EXPECT_NE(script.find("ACCELERATORS HEX \"09000000\""), std::string::npos) << script;
}

}  // namespace
