// The resource compiler's up-down statements: the fields of both records in record order (the
// edit field's format as a counted text), and the dump that compiles back to the same bytes,
// a float field that no printed number gives back included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/ZarrcDialogSupport.h"
#include "tools/zarrc/ByteOrder.h"

namespace {

using namespace zar::rc;
using zar::rctest::Compile;
using zar::rctest::ExpectRoundTrip;
using zar::rctest::FirstControl;
using zar::rctest::kCommon;
using zar::rctest::kDialogs;

TEST(ZarrcUpDown, FieldsAreWrittenInRecordOrder) {
  const uint32_t one = 0x3F800000u, hundred = 0x42C80000u, five = 0x40A00000u,
                 tenth = 0x3DCCCCCDu;
  {
    const SetImage image = Compile(
        "LANGUAGE 1 DIALOG 0 { UPDOWNEDIT 1, 0, 0, 90, 19 FLAGS 0x18 MININCREMENT \"0.1\" "
        "FORMAT \"%.1f\" BUDDY2 7 MAXIMUM \"100\" LINESTEP \"5\" MINIMUM \"1\" BUDDY1 -1 }");
    const std::vector<uint8_t>& f = image.files[kDialogs];
    const size_t at = FirstControl(f);
    EXPECT_EQ(GetI32(f, at), 21);
    const size_t p = at + 8 + kCommon;
    const std::vector<uint32_t> words = {one, hundred, five, 0, 0xFFFFFFFFu, 7, 5};
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(GetU32(f, p + 4 * i), words[i]) << i;
    const char16_t format[] = u"%.1f";
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(GetU16(f, p + 28 + 2 * i), format[i]) << i;
    EXPECT_EQ(GetU32(f, p + 38), tenth) << "the minimum increment after the format";
    EXPECT_EQ(GetI32(f, at + 4), static_cast<int32_t>(kCommon + 42)) << "the body's length";
  }
  {
    const SetImage image = Compile(
        "LANGUAGE 1 DIALOG 0 { UPDOWNBUTTON 1, 0, 0, 9, 17 PAGESTEP \"100\" BUDDY1 5 "
        "LINESTEP \"1\" }");
    const std::vector<uint8_t>& f = image.files[kDialogs];
    const size_t at = FirstControl(f);
    EXPECT_EQ(GetI32(f, at), 9);
    const std::vector<uint32_t> words = {0, 0, one, hundred, 5, 0};
    for (size_t i = 0; i < words.size(); ++i)
      EXPECT_EQ(GetU32(f, at + 8 + kCommon + 4 * i), words[i]) << i;
  }
}

TEST(ZarrcUpDown, DumpCompilesBackToTheSameBytes) {
  const char* const script =
      "LANGUAGE 1 DIALOG 3 { UPDOWNEDIT 1, 0, 0, 90, 19 FLAGS 0x10 TEXT \"12\" MAXIMUM \"100\" "
      "FORMAT \"x = %g %%\" UPDOWNEDIT 2, 0, 20, 90, 39 UPDOWNBUTTON 3, 95, 0, 104, 17 "
      "MINIMUM \"-1e30\" BUDDY1 1 BUDDY2 2 }";
  ExpectRoundTrip(Compile(script), script);
}

TEST(ZarrcUpDown, AFloatFieldHoldingANaNWithAPayloadIsDumpedAsBytes) {
  // The common record, then a minimum of NaN with payload 0xFF, which "nan" would not give back.
  const char* const script =
      "LANGUAGE 1 DIALOG 0 { RECORD 9 HEX \"01000000 00000000 00000000 09000000 11000000 "
      "00000000 00000000 00000000 00000000 00000000 ff00c07f 0000c842 0000803f 0000a040 "
      "ffffffff ffffffff\" }";
  ExpectRoundTrip(Compile(script), script);
}

}  // namespace
