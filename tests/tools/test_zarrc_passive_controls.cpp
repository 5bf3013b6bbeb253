// The resource compiler's statements for labels, frames, bump frames, separators, pictures and
// groups: the bytes of each record, the members of a group inline and nested, the dump that
// prints them back as statements and compiles to the same bytes, and the messages for bad ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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


// Compiles short dialog scripts and checks the bytes of the resulting dialog file by offset. A
// control record is a type, a length that leaves out those first eight bytes, kCommon bytes shared
// by the control kinds, then the fields of its own kind. FirstControl gives the offset where the
// walk starts, and a group's members repeat the same framing inside its body. Other tests take the
// way back, from compiled image through DecodeSetImage to PrintScript, or feed in scripts that
// must be refused. The tests share no state, since each compiles its own scripts.
TEST(ZarrcPassiveControls, WritesEachFamilysFieldsAfterTheCommonRecord) {
  struct Case {
    const char* statement;
    int32_t type;
    std::vector<uint8_t> fields;  // the bytes after the common record
  } cases[] = {
      {"LABEL 1, 0, 0, 5, 5 OPACITY \"0.5\" RED 1 GREEN 2 BLUE 255", 2,
       {0x00, 0x00, 0x00, 0x3F, 1, 2, 255}},
      {"LABEL 1, 0, 0, 5, 5", 2, {0, 0, 0, 0, 0, 0, 0}},
      {"FRAME 1, 0, 0, 5, 5", 3, {}},
      {"BUMPFRAME 1, 0, 0, 5, 5", 4, {}},
      {"VSEPARATOR 1, 0, 0, 5, 5", 5, {}},
      {"HSEPARATOR 1, 0, 0, 5, 5", 6, {}},
      {"PICTURE 1, 0, 0, 5, 5 NUMBER -2", 7, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"GROUP 1, 0, 0, 0, 0 {}", 28, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SetImage image =
        Compile(std::string("LANGUAGE 1 DIALOG 0 { SIZE 9, 9 ") + c.statement + " }");
    const std::vector<uint8_t>& f = image.files[kDialogs];
    const size_t at = FirstControl(f);
    EXPECT_EQ(GetI32(f, at), c.type) << c.statement;
    ASSERT_EQ(GetI32(f, at + 4), static_cast<int32_t>(kCommon + c.fields.size())) << c.statement;
    // Reading to the end of the file works only because each script has a single control as its
    // last item; a second control would add its own bytes to the comparison.
    const std::vector<uint8_t> fields(f.begin() + static_cast<long>(at + 8 + kCommon), f.end());
    EXPECT_EQ(fields, c.fields) << c.statement;
  }
}

TEST(ZarrcPassiveControls, AGroupHoldsItsMembersFramedInsideItsBody) {
  const SetImage image = Compile(
      "LANGUAGE 1 DIALOG 0 { SIZE 9, 9\n"
      "  GROUP 1, 0, 0, 0, 0 FLAGS 0x1\n"
      "  {\n"
      "    FRAME 2, 1, 1, 8, 8\n"
      "    GROUP 3, 0, 0, 0, 0 { PICTURE 4, 0, 0, 2, 2 NUMBER 61 }\n"
      "  }\n"
      "  PLAIN 5, 0, 0, 1, 1 }\n");
  const std::vector<uint8_t>& f = image.files[kDialogs];
  size_t at = FirstControl(f);
  const int32_t frame = 8 + kCommon, picture = 8 + kCommon + 4;
  // The inner group's length covers its common bytes, its member count and the whole picture
  // record with that record's eight-byte header, but not its own header.
  const int32_t inner = kCommon + 4 + picture;
  EXPECT_EQ(GetI32(f, at), 28);
  EXPECT_EQ(GetI32(f, at + 4), static_cast<int32_t>(kCommon + 4 + frame + 8 + inner));
  EXPECT_EQ(GetI32(f, at + 8 + 20), 0x1) << "the group's flags";
  // Steps over the type, the length and the common bytes, so that the offset now stands on the
  // member count; the first member's type follows four bytes later.
  at += 8 + kCommon;
  EXPECT_EQ(GetI32(f, at), 2) << "member count";
  EXPECT_EQ(GetI32(f, at + 4), 3);
  EXPECT_EQ(GetI32(f, at + 8), static_cast<int32_t>(kCommon));
  at += 4 + frame;
  EXPECT_EQ(GetI32(f, at), 28);
  EXPECT_EQ(GetI32(f, at + 4), inner);
  EXPECT_EQ(GetI32(f, at + 8 + kCommon), 1) << "the inner group's count";
  EXPECT_EQ(GetI32(f, at + 8 + kCommon + 4), 7);
  // The outer group ends with its inner group, so stepping over the inner one also leaves the
  // outer one. A wrong length in either would put the next type somewhere other than here.
  at += 8 + static_cast<size_t>(inner);
  EXPECT_EQ(GetI32(f, at), 1) << "the plain control follows the group";
}

TEST(ZarrcPassiveControls, DumpsPrintTheStatementsAndCompileBackToTheSameBytes) {
  const char* const scripts[] = {
      "LANGUAGE 1 DIALOG 0 { SIZE 9, 9 LABEL 1, 0, 0, 5, 5 OPACITY \"0.25\" RED 7 BLUE 200 "
      "TEXT \"a\\nb\" FRAME 2, 0, 0, 5, 5 ALIGN 2 TEXT \"t\" BUMPFRAME 3, 0, 0, 5, 5 "
      "VSEPARATOR 4, 0, 0, 5, 5 HSEPARATOR 5, 0, 0, 5, 5 TEXT \"s\" PICTURE 6, 0, 0, 5, 5 "
      "NUMBER 40 GROUP 7, 0, 0, 0, 0 { LABEL 8, 0, 0, 1, 1 GROUP 9, 0, 0, 0, 0 { "
      "RECORD 16 HEX \"00\" } } }",
      // Members that break the format: a count beyond the members, a member's length past the
      // group's end, a member too short for its class. The group stays a statement where it can.
      "LANGUAGE 1 DIALOG 0 { SIZE 9, 9 GROUP 1, 0, 0, 0, 0 MEMBERCOUNT 5 { LABEL 2, 0, 0, 1, 1 } "
      "GROUP 3, 0, 0, 0, 0 { LABEL 4, 0, 0, 1, 1 LENGTH 999 } "
      "GROUP 5, 0, 0, 0, 0 { RECORD 2 HEX \"01\" } }",
  };
  for (const char* script : scripts) ExpectRoundTrip(Compile(script), script);

  // The dump shows the members in braces, each statement indented under its group.
  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(Compile(scripts[0]), "set", &decoded, &problems);
  const std::string dump = PrintScript(decoded);
  // The outer label was written without OPACITY or colours, yet the dump spells out their zeros.
  // Each nesting level adds two spaces to the braces and four to the members, counted from the
  // group's own line.
  EXPECT_NE(dump.find("  GROUP 7, 0, 0, 0, 0\n  {\n    LABEL 8, 0, 0, 1, 1 OPACITY \"0\" RED 0 "
                      "GREEN 0 BLUE 0\n    GROUP 9, 0, 0, 0, 0\n    {\n      RECORD 16 HEX "
                      "\"00\"\n    }\n  }\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("PICTURE 6, 0, 0, 5, 5 NUMBER 40"), std::string::npos) << dump;
}

TEST(ZarrcPassiveControls, BadStatementsGiveTheirLineAndReason) {
  std::string deep = "LANGUAGE 1\nDIALOG 1 {\n";
  for (int i = 0; i < 65; ++i) deep += "GROUP 1, 0, 0, 0, 0 {\n";
  struct Case {
    std::string script;
    int line;
    const char* message;
  } cases[] = {
      {"LANGUAGE 1\nDIALOG 1 { LABEL 1, 0, 0, 1, 1\n RED 256 }", 3, "LABEL RED must lie in 0 to 255"},
      {"LANGUAGE 1\nDIALOG 1 { LABEL 1, 0, 0, 1, 1 BLUE -1 }", 2, "LABEL BLUE must lie in 0 to 255"},
      {"LANGUAGE 1\nDIALOG 1 { LABEL 1, 0, 0, 1, 1 OPACITY \"half\" }", 2,
       "LABEL OPACITY: 'half' is not a decimal number"},
      {"LANGUAGE 1\nDIALOG 1 { PICTURE 1, 0, 0, 1, 1 NUMBER \"x\" }", 2,
       "PICTURE NUMBER needs a number, found string"},
      {"LANGUAGE 1\nDIALOG 1 { GROUP 1, 0, 0, 0, 0 }", 2,
       "GROUP needs '{' and its member controls, found '}'"},
      {"LANGUAGE 1\nDIALOG 1 { GROUP 1, 0, 0, 0, 0 {\n SIZE 1, 1 } }", 3,
       "unknown control statement 'SIZE' in GROUP"},
      {"LANGUAGE 1\nDIALOG 1 { GROUP 1, 0, 0, 0, 0 {\n", 3, "GROUP of line 2 is not closed with '}'"},
      {"LANGUAGE 1\nDIALOG 1 { FRAME 1, 0, 0, 1, 1 MEMBERCOUNT 2 }", 2,
       "unknown dialog item 'MEMBERCOUNT'"},
      {deep, 67, "GROUP nests more than 64 levels deep"},
  };
  for (const Case& c : cases) ExpectRefused(c.script, c.line, c.message);
}

}  // namespace
