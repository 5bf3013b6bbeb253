// The resource compiler's dialog records: the bytes it writes, the dump that compiles back to the
// same bytes (raw forms included), and its messages for bad dialog statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ZarrcDialogSupport.h"
#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/ScriptParser.h"
#include "tools/zarrc/ScriptPrinter.h"
#include "tools/zarrc/SetReader.h"
#include "tools/zarrc/SetWriter.h"

namespace {

using namespace zar::rc;
using zar::rctest::Compile;
using zar::rctest::ExpectRefused;
using zar::rctest::ExpectRoundTrip;
using zar::rctest::kDialogs;

TEST(ZarrcDialogs, WritesTheDialogRecordAndTheCommonControlRecord) {
  const SetImage image = Compile(
      "LANGUAGE 1\n"
      "DIALOG 1 { POSITION -3, 4 SIZE 200, 100 FLAGS 0x3 CAPTION \"Ab\"\n"
      "  PLAIN 7, 1, 2, 30, 40 FLAGS 0x2 ALIGN 1 FONT 2 TEXT \"x\" DATA \"aabb\"\n"
      "  RECORD 16 HEX \"0102\" }\n");
  const std::vector<uint8_t>& f = image.files[kDialogs];
  // Dialog 0 is absent; the record follows the two-entry table.
  EXPECT_EQ(GetU32(f, 256), 0xFFFFFFFFu);
  ASSERT_EQ(GetU32(f, 260), 264u);
  size_t at = 264;
  auto next = [&]() {
    const int32_t v = GetI32(f, at);
    at += 4;
    return v;
  };
  // Header length: 8 fields, the caption's 3 units, the count.
  EXPECT_EQ(next(), 36 + 2 * 3);
  for (int32_t expected : {-3, 4, 200, 100, -1, -1, 0x3, 3}) EXPECT_EQ(next(), expected);
  EXPECT_EQ(GetU16(f, at), u'A');
  EXPECT_EQ(GetU16(f, at + 2), u'b');
  EXPECT_EQ(GetU16(f, at + 4), 0);
  at += 6;
  EXPECT_EQ(next(), 2) << "control count";
  EXPECT_EQ(next(), 1) << "type";
  // id..font 8 ints, text 1 + 2 units, tooltip 0, 2 data bytes.
  EXPECT_EQ(next(), 32 + 4 + 4 + 4 + 2);
  for (int32_t expected : {7, 1, 2, 30, 40, 0x2, 1, 2, 2}) EXPECT_EQ(next(), expected);
  EXPECT_EQ(GetU16(f, at), u'x');
  EXPECT_EQ(GetU16(f, at + 2), 0);
  at += 4;
  EXPECT_EQ(next(), 0) << "tooltip length";
  EXPECT_EQ(f[at], 0xAA);
  EXPECT_EQ(f[at + 1], 0xBB);
  at += 2;
  EXPECT_EQ(next(), 16);
  EXPECT_EQ(next(), 2);
  EXPECT_EQ(f[at], 1);
  EXPECT_EQ(f[at + 1], 2);
  EXPECT_EQ(f.size(), at + 2);
}

TEST(ZarrcDialogs, DumpCompilesBackToTheSameBytes) {
  const char* const scripts[] = {
      // Structured records of every kind.
      "LANGUAGE 1 DIALOG 0 { POSITION 1, 2 SIZE 3, 4 } DIALOG 9 { POSITION 0, 0 SIZE 5, 5 "
      "MINSIZE 7, -1 FLAGS 0xFFFFFFFF CAPTION \"tab\\there \\u00E9\" "
      "CONTROL 2, 1, 0, 0, 1, 1 TEXT \"a\" TOOLTIP \"b\" "
      "CONTROL 900, -1, -5, -5, 0, 0 FLAGS 0x400000 DATA \"00112233 44\" "
      "PLAIN 3, 0, 0, 0, 0 ALIGN 7 FONT -1 }",
      // Records that break the format: they come back raw.
      "LANGUAGE 1 DIALOG 1 { SIZE 1, 1 HEADERLENGTH 8 } DIALOG 2 { CAPTION \"x\" "
      "CAPTIONLENGTH -5 } DIALOG 3 { COUNT 100 } DIALOG 4 { PLAIN 1, 0, 0, 1, 1 TEXTLENGTH 1 "
      "PLAIN 2, 0, 0, 1, 1 TOOLTIP \"t\" TOOLTIPLENGTH 20000 PLAIN 3, 0, 0, 1, 1 LENGTH -1 }",
      // A control whose text has an embedded 0 and one given as bytes.
      "LANGUAGE 1 DIALOG 5 { PLAIN 1, 0, 0, 1, 1 TEXT \"a\\0b\" RECORD 7 HEX \"\" "
      "RECORD 1 HEX \"01000000\" } DIALOG 6 HEX \"ffffffff 00\"",
      // The scroll bar and slider families, fields given in any order or left at 0.
      "LANGUAGE 1 DIALOG 7 { HSCROLLBAR 1, 0, 0, 164, 14 MINIMUM \"0\" MAXIMUM \"100\" "
      "LINESTEP \"5\" PAGESTEP \"25\" VSCROLLBAR 2, 0, 0, 14, 90 PAGESTEP \"0.5\" "
      "MINIMUM \"-1e30\" SLIDER 3, 0, 0, 80, 25 MAXIMUM \"1\" BUDDY1 4 BUDDY2 -1 "
      "PICTURESLIDER 4, 0, 0, 40, 40 FLAGS 0x2 MAXIMUM \"100\" LINESTEP \"1\" PICTURE 70 }",
  };
  for (const char* script : scripts) ExpectRoundTrip(Compile(script), script);
}

TEST(ZarrcDialogs, TheFixtureSetsRoundTrip) {
  for (const char* name : {"dialogs", "dialogs_malformed", "buttons", "tabs", "updown"}) {
    SetImage fixture;
    Diagnostic error;
    const std::string base = std::string(ZAR_TEST_RESOURCE_DIR) + "/" + name;
    ASSERT_TRUE(ReadSetImage(base, &fixture, &error)) << error.ToString();
    // The dialog file alone; the fixture's fonts need their TrueType sources to compile.
    SetImage image = Compile("LANGUAGE 1");
    image.files[kDialogs] = fixture.files[kDialogs];
    ExpectRoundTrip(image, name);
  }
}

TEST(ZarrcDialogs, BadDialogStatementsGiveTheirLineAndReason) {
  struct Case {
    const char* script;
    int line;
    const char* message;
  } cases[] = {
      {"LANGUAGE 1\nDIALOG", 2, "DIALOG needs a dialog number, found end of file"},
      {"LANGUAGE 1\nDIALOG -1 {}", 2, "dialog number -1 is out of range (0 to 65535)"},
      {"LANGUAGE 1\nDIALOG 1 {}\nDIALOG 1 {}", 3, "dialog 1 is already defined at line 2"},
      {"LANGUAGE 1\nDIALOG 1 SIZE", 2, "DIALOG needs '{' or HEX, found 'SIZE'"},
      {"LANGUAGE 1\nDIALOG 1 {\n SIZE 1, 1", 3, "DIALOG of line 2 is not closed with '}'"},
      {"LANGUAGE 1\nDIALOG 1 { WIDTH 3 }", 2, "unknown dialog item 'WIDTH'"},
      {"LANGUAGE 1\nDIALOG 1 { SIZE 1 }", 2, "SIZE needs ',', found '}'"},
      {"LANGUAGE 1\nDIALOG 1 { SIZE 1, 1\n SIZE 2, 2 }", 3, "SIZE is given twice for this dialog"},
      {"LANGUAGE 1\nDIALOG 1 { PLAIN 1, 0, 0, 1, 1\n SIZE 2, 2 }", 3,
       "SIZE of the dialog must come before its controls"},
      {"LANGUAGE 1\nDIALOG 1 { PLAIN 1, 0, 0, 1 }", 2, "PLAIN needs ',', found '}'"},
      {"LANGUAGE 1\nDIALOG 1 { PLAIN 1, 0, 0, 1, 1 TEXT 5 }", 2,
       "PLAIN TEXT needs a text, found number 5"},
      {"LANGUAGE 1\nDIALOG 1 { PLAIN 1, 0, 0, 1, 1 FONT 1 FONT 2 }", 2,
       "FONT is given twice for this PLAIN"},
      {"LANGUAGE 1\nDIALOG 1 { CONTROL 2 1, 0, 0, 1, 1 }", 2, "CONTROL needs ',', found number 1"},
      {"LANGUAGE 1\nDIALOG 1 { RECORD 16 \"00\" }", 2, "RECORD needs HEX and its bytes, found string"},
      {"LANGUAGE 1\nDIALOG 1 { RECORD 16 HEX \"0g\" }", 2,
       "RECORD: only hexadecimal digits and spaces may appear in the bytes"},
      {"LANGUAGE 1\nDIALOG 1 HEX \"abc\"", 2, "DIALOG HEX: the bytes end with half a byte"},
  };
  for (const Case& c : cases) ExpectRefused(c.script, c.line, c.message);
}

TEST(ZarrcDialogs, DialogRecordsOutOfOrderAreReported) {
  SetImage image = Compile("LANGUAGE 1 DIALOG 0 { SIZE 1, 1 } DIALOG 1 { SIZE 2, 2 }");
  std::vector<uint8_t>& f = image.files[kDialogs];
  // Swap the two table entries: record 0 now lies behind record 1.
  const uint32_t first = GetU32(f, 256), second = GetU32(f, 260);
  PutU32(&f, 256, second);
  PutU32(&f, 260, first);
  ResourceSet set;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &set, &problems);
  std::string all;
  for (const Diagnostic& d : problems) all += d.ToString() + "\n";
  EXPECT_NE(all.find("set.zrd: dialog 0: the records are not stored in number order"),
            std::string::npos)
      << all;
}

TEST(ZarrcDialogs, TheEditStatementWritesTheCommonRecordUnderType19AndDumpsBack) {
  const SetImage image = Compile(
      "LANGUAGE 1 DIALOG 1 { SIZE 100, 40 EDIT 5, 10, 10, 90, 29 FLAGS 0x800 ALIGN 2 "
      "TEXT \"ab\" TOOLTIP \"t\" }");
  const std::vector<uint8_t>& f = image.files[kDialogs];
  // The record follows the dialog's 36-byte header behind the two-entry table.
  size_t at = 264 + 4 + 36;
  EXPECT_EQ(GetI32(f, at), 19) << "type";
  // id..font 8 ints, the text 1 + 3 units, the tooltip 1 + 2 units: nothing of the field's own.
  EXPECT_EQ(GetI32(f, at + 4), 32 + 4 + 6 + 4 + 4);
  EXPECT_EQ(f.size(), at + 8 + 50);
  ExpectRoundTrip(image, "edit");
  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &decoded, &problems);
  EXPECT_NE(PrintScript(decoded).find("EDIT 5, 10, 10, 90, 29"), std::string::npos)
      << PrintScript(decoded);
}

// The families whose record is the common control record alone.
TEST(ZarrcDialogs, StatementsOfTheCommonRecordAloneWriteItAndDumpBack) {
  struct Case {
    const char* statement;
    int32_t type;
  } cases[] = {{"PROGRESS", 33}, {"USERDISPLAY", 18}, {"MULTILINEEDIT", 20}, {"LISTBOX", 27},
               {"COMBOBOX", 22}, {"TREELISTBOX", 32}};
  for (const Case& c : cases) {
    const std::string statement = std::string(c.statement) + " 5, 10, 10, 90, 29";
    const SetImage image = Compile("LANGUAGE 1 DIALOG 1 { SIZE 100, 40 " + statement +
                                   " FLAGS 0x1000 TEXT \"ab\" }");
    const std::vector<uint8_t>& f = image.files[kDialogs];
    const size_t at = 264 + 4 + 36;
    EXPECT_EQ(GetI32(f, at), c.type) << c.statement;
    // id..font 8 ints, the text (count and 3 units), an empty tooltip (its count): nothing more.
    EXPECT_EQ(GetI32(f, at + 4), 32 + 4 + 6 + 4) << c.statement;
    ExpectRoundTrip(image, c.statement);
    ResourceSet decoded;
    std::vector<Diagnostic> problems;
    DecodeSetImage(image, "set", &decoded, &problems);
    EXPECT_NE(PrintScript(decoded).find(statement), std::string::npos) << PrintScript(decoded);
  }
}

}  // namespace

TEST(ZarrcDialogs, ButtonRecordsCarryTheirFieldsAndDumpByTheirKeyword) {
  const std::string script =
      "LANGUAGE 1 DIALOG 1 { SIZE 100, 100\n"
      "  TEXTBUTTON 1, 0, 0, 50, 19 ALIGN 1 TEXT \"OK\"\n"
      "  ICONBUTTON 2, 0, 20, 24, 44 FLAGS 0x100000 ICON 52 FRAME -1\n"
      "  DOUBLEICONBUTTON 3, 30, 20, 54, 44 SECOND 500 ICON 7\n"
      "  REPEATBUTTON 4, 0, 50, 20, 69 TEXT \"+\"\n"
      "  CHECKBOX 5, 0, 70, 80, 84 FLAGS 0x2000 TEXT \"c\"\n"
      "  RADIOBUTTON 6, 0, 85, 80, 99 TEXT \"r\"\n"
      "  FRAMECHECKBOX 7, 20, 0, 99, 99 TEXT \"f\" }\n";
  const SetImage image = Compile(script);
  const std::vector<uint8_t>& f = image.files[kDialogs];
  // The records in order: type, body length, then the common record's 8 ints, text and tooltip
  // counts with their units, then the family's own fields.
  struct Expected {
    int32_t type;
    int textUnits;  // with the terminator; 0 for none
    std::vector<int32_t> fields;
  } expected[] = {{8, 3, {}},      {10, 0, {52, -1}}, {11, 0, {7, 0, 500}}, {14, 2, {}},
                  {15, 2, {}},     {17, 2, {}},       {31, 2, {}}};
  size_t at = GetU32(f, 260) + 36 + 4;  // the dialog's header (no caption), then the count
  ASSERT_EQ(GetI32(f, at - 4), 7) << "control count";
  for (const Expected& e : expected) {
    EXPECT_EQ(GetI32(f, at), e.type);
    const int32_t length = GetI32(f, at + 4);
    EXPECT_EQ(length, 4 * (8 + 2) + 2 * e.textUnits + 4 * static_cast<int32_t>(e.fields.size()))
        << e.type;
    const size_t fields = at + 8 + 4 * 8 + 4 + 2 * static_cast<size_t>(e.textUnits) + 4;
    for (size_t i = 0; i < e.fields.size(); ++i)
      EXPECT_EQ(GetI32(f, fields + 4 * i), e.fields[i]) << e.type << " field " << i;
    at += 8 + static_cast<size_t>(length);
  }
  EXPECT_EQ(f.size(), at);
  ExpectRoundTrip(image, script);
  // The dump names each record by its family.
  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &decoded, &problems);
  const std::string dump = PrintScript(decoded);
  for (const char* line : {"TEXTBUTTON 1, 0, 0, 50, 19 ALIGN 1", "ICON 52 FRAME -1",
                           "DOUBLEICONBUTTON 3, 30, 20, 54, 44", "ICON 7 FRAME 0 SECOND 500",
                           "REPEATBUTTON 4,", "CHECKBOX 5,", "RADIOBUTTON 6,", "FRAMECHECKBOX 7,"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

// The family's fields land after the common record in record order, whatever order the script
// gives them in; a field left out is 0.
TEST(ZarrcDialogs, ScrollAndSliderFieldsAreWrittenInRecordOrder) {
  struct Case {
    const char* statement;
    std::vector<uint32_t> tail;  // the body's last words
  };
  const uint32_t one = 0x3F800000u, hundred = 0x42C80000u, five = 0x40A00000u,
                 quarter = 0x3E800000u;
  const Case cases[] = {
      {"HSCROLLBAR 1, 0, 0, 9, 9 PAGESTEP \"0.25\" MAXIMUM \"100\" LINESTEP \"5\" MINIMUM \"1\"",
       {one, hundred, five, quarter}},
      {"VSCROLLBAR 1, 0, 0, 9, 9 MAXIMUM \"1\"", {0, one, 0, 0}},
      {"SLIDER 1, 0, 0, 9, 9 BUDDY2 -1 MAXIMUM \"100\" BUDDY1 7", {0, hundred, 0, 0, 7, 0xFFFFFFFFu}},
      {"PICTURESLIDER 1, 0, 0, 9, 9 PICTURE 70 LINESTEP \"1\"", {0, 0, one, 0, 0, 0, 70}},
  };
  for (const Case& c : cases) {
    const SetImage image = Compile(std::string("LANGUAGE 1 DIALOG 0 { ") + c.statement + " }");
    const std::vector<uint8_t>& f = image.files[kDialogs];
    // The one record runs to the end of the file; the common record is 10 words.
    ASSERT_EQ(f.size() % 4, 0u) << c.statement;
    const size_t body = f.size() - 4 * c.tail.size();
    EXPECT_EQ(GetU32(f, body - 4 * 10 - 4), 40u + 4 * c.tail.size()) << c.statement << ": length";
    for (size_t i = 0; i < c.tail.size(); ++i)
      EXPECT_EQ(GetU32(f, body + 4 * i), c.tail[i]) << c.statement << ": word " << i;
  }
}

// The expandable button's items follow its fields as a count and, per item, the command and the
// tooltip (units with the terminator); the menu buttons carry the menu as their last field.
TEST(ZarrcDialogs, MultiCommandButtonsCarryTheirItemsAndMenus) {
  const std::string script =
      "LANGUAGE 1 DIALOG 1 { SIZE 100, 100\n"
      "  EXPANDABLEICONBUTTON 1, 0, 0, 24, 24 ICON 40 FRAME -1 ITEM 101 \"Pen\" ITEM 102 \"\"\n"
      "    ITEM 103 \"Rubber\"\n"
      "  MENUICONBUTTON 2, 30, 0, 54, 24 MENU 7 ICON 41\n"
      "  EXPANDABLEMENUICONBUTTON 3, 60, 0, 84, 24 ICON 42 FRAME -1 MENU 8 }\n";
  const SetImage image = Compile(script);
  const std::vector<uint8_t>& f = image.files[kDialogs];
  size_t at = GetU32(f, 260) + 36 + 4;
  ASSERT_EQ(GetI32(f, at - 4), 3) << "control count";
  // Expandable: the common record (10 words, no texts), icon, frame, count 3, then the items.
  EXPECT_EQ(GetI32(f, at), 12);
  const size_t body = at + 8;
  const std::vector<int32_t> head = {40, -1, 3, 101, 4};
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(GetI32(f, body + 40 + 4 * i), head[i]) << i;
  EXPECT_EQ(GetI32(f, at + 4), 40 + 12 + (8 + 8) + 8 + (8 + 14));
  at += 8 + static_cast<size_t>(GetI32(f, at + 4));
  EXPECT_EQ(GetI32(f, at), 13);
  EXPECT_EQ(GetI32(f, at + 4), 40 + 12);
  EXPECT_EQ(GetI32(f, at + 8 + 40), 41);
  EXPECT_EQ(GetI32(f, at + 8 + 48), 7);
  at += 8 + static_cast<size_t>(GetI32(f, at + 4));
  EXPECT_EQ(GetI32(f, at), 30);
  EXPECT_EQ(GetI32(f, at + 8 + 48), 8);
  at += 8 + static_cast<size_t>(GetI32(f, at + 4));
  EXPECT_EQ(f.size(), at);
  ExpectRoundTrip(image, script);
  ResourceSet decoded;
  std::vector<Diagnostic> problems;
  DecodeSetImage(image, "set", &decoded, &problems);
  const std::string dump = PrintScript(decoded);
  for (const char* line : {"EXPANDABLEICONBUTTON 1, 0, 0, 24, 24", "ITEM 101 \"Pen\"", "ITEM 102 \"\"",
                           "MENUICONBUTTON 2,", "ICON 41 FRAME 0 MENU 7",
                           "EXPANDABLEMENUICONBUTTON 3,"})
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  // A count the body cannot hold leaves the record raw, dumped as it is.
  const SetImage lying = Compile(
      "LANGUAGE 1 DIALOG 1 { SIZE 10, 10 RECORD 12 HEX \"01000000 00000000 00000000 09000000 "
      "09000000 00000000 00000000 00000000 00000000 00000000 28000000 ffffffff ffffff7f\" }");
  ResourceSet raw;
  DecodeSetImage(lying, "set", &raw, &problems);
  EXPECT_NE(PrintScript(raw).find("RECORD 12 HEX"), std::string::npos) << PrintScript(raw);
}
