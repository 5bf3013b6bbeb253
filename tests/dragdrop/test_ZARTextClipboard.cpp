// Text on the clipboard: the system code page with a terminating zero, read back bounded by the
// block whatever another program put there.
#include <gtest/gtest.h>

#include <string>

#include "dragdrop/ZARTextClipboard.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/clipboard.h"
#include "tests/platform/ForeignClipboard.h"

namespace {

const unsigned short* W(const char16_t* text) {
  return reinterpret_cast<const unsigned short*>(text);
}
std::u16string U(const unsigned short* text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text));
}

class TextClipboard : public ::testing::Test {
 protected:
  zar::test::Bench bench;
  std::string Block() {
    std::string bytes;
    EXPECT_TRUE(bench.ClipboardBlock(CF_TEXT, &bytes));
    return bytes;
  }
};

TEST_F(TextClipboard, TextGoesAsCodePageBytesWithItsZero) {
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"abc")));
  EXPECT_EQ(Block(), std::string("abc\0", 4));
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"\u20AC caf\u00E9 \u65E5")));
  EXPECT_EQ(Block(), std::string("\x80 caf\xE9 ?\0", 9)) << "what the code page lacks is '?'";
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"")));
  EXPECT_EQ(Block(), std::string(1, '\0'));
  EXPECT_FALSE(ZARTextClipboard().SetText(nullptr));
}

TEST_F(TextClipboard, TheTextStaysAfterTheObjectThatSetItIsGone) {
  ZARTextClipboard().SetText(W(u"kept"));
  ZARTextClipboard reader;
  EXPECT_TRUE(reader.IsDataAvailable());
  EXPECT_EQ(U(reader.GetText()), u"kept");
}

TEST_F(TextClipboard, SettingTextLeavesTheOtherFormatsAlone) {
  const UINT custom = RegisterClipboardFormatA("Zar Side Data");
  ASSERT_TRUE(bench.PutClipboard({{custom, "side"}, {CF_TEXT, "old"}}));
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"new")));
  std::string side;
  ASSERT_TRUE(bench.ClipboardBlock(custom, &side)) << "the clipboard was not emptied first";
  EXPECT_EQ(side, "side");
  EXPECT_EQ(Block(), std::string("new\0", 4));
}

TEST_F(TextClipboard, ABufferGetsWhatFitsAndAlwaysAZero) {
  ZARTextClipboard().SetText(W(u"abcdef"));
  struct Case {
    int size;
    std::u16string expected;
  } cases[] = {{4, u"abc"}, {1, u""}, {7, u"abcdef"}, {20, u"abcdef"}};
  for (const Case& c : cases) {
    unsigned short buffer[24];
    std::fill(std::begin(buffer), std::end(buffer), 0xAAAA);
    ZARTextClipboard reader;
    ASSERT_TRUE(reader.GetText(buffer, c.size)) << c.size;
    EXPECT_EQ(U(buffer), c.expected) << c.size;
    EXPECT_EQ(buffer[c.size - 1], 0) << c.size;
    EXPECT_EQ(buffer[c.size], 0xAAAA) << "nothing written past the buffer, size " << c.size;
  }
}

TEST_F(TextClipboard, ABufferOfNoRoomIsRefusedUntouched) {
  ZARTextClipboard().SetText(W(u"abc"));
  unsigned short buffer[4] = {7, 7, 7, 7};
  ZARTextClipboard reader;
  EXPECT_FALSE(reader.GetText(buffer + 1, 0));
  EXPECT_FALSE(reader.GetText(buffer + 1, -5));
  EXPECT_FALSE(reader.GetText(nullptr, 4));
  for (unsigned short unit : buffer) EXPECT_EQ(unit, 7);
}

TEST_F(TextClipboard, WithoutTextNothingIsRead) {
  unsigned short buffer[4] = {9, 9, 9, 9};
  ZARTextClipboard reader;
  EXPECT_FALSE(reader.IsDataAvailable());
  EXPECT_FALSE(reader.GetText(buffer, 4));
  EXPECT_EQ(buffer[0], 9);
  EXPECT_TRUE(reader.GetText().IsEmpty());
}

// Blocks as another program may leave them: no terminator, a zero inside, bytes of the upper
// half of the code page, nothing at all.
TEST_F(TextClipboard, ForeignTextIsBoundedByItsBlock) {
  struct Case {
    std::string block;
    std::u16string text;
  } cases[] = {
      {"no terminator", u"no terminator"},
      {std::string("cut\0here", 8), u"cut"},
      {"\x80\x9F\xFF", u"\u20AC\u0178\u00FF"},
      {"", u""},
      {std::string(5000, 'x'), std::u16string(5000, u'x')},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(bench.PutClipboard({{CF_TEXT, c.block}}));
    {
      ZARTextClipboard reader;
      EXPECT_EQ(U(reader.GetText()), c.text);
    }
    std::u16string buffer(c.text.size() + 8, u'\xAAAA');
    ZARTextClipboard reader;
    ASSERT_TRUE(reader.GetText(reinterpret_cast<unsigned short*>(&buffer[0]),
                               static_cast<int>(c.text.size() + 1)));
    EXPECT_EQ(buffer.substr(0, c.text.size()), c.text);
    EXPECT_EQ(buffer[c.text.size()], u'\0');
    EXPECT_EQ(buffer[c.text.size() + 1], u'\xAAAA');
  }
}

TEST(TextClipboardForeign, ANullBlockReadsAsNoText) {
  // Another program announced text and went away before it could deliver.
  zar::cliptest::ForeignClipboardScope scope;
  scope.driver().foreign["text"] = zar::cliptest::Bytes("announced");
  scope.driver().fetchFails = true;
  ZARTextClipboard reader;
  ASSERT_TRUE(reader.IsDataAvailable());
  EXPECT_FALSE(reader.GetData().IsInitialized());
  unsigned short buffer[8] = {5};
  EXPECT_FALSE(reader.GetText(buffer, 8));
  EXPECT_EQ(buffer[0], 5);
  EXPECT_TRUE(reader.GetText().IsEmpty());
}

TEST(TextClipboardForeign, UnicodeTextOfAnotherProgramArrivesThroughTheCodePage) {
  zar::cliptest::ForeignClipboardScope scope;
  scope.driver().foreign["text"] = zar::cliptest::Bytes("na\xC3\xAFve \xE2\x82\xAC \xCE\xA9");
  ZARTextClipboard reader;
  EXPECT_EQ(U(reader.GetText()), u"na\u00EFve \u20AC ?");
}

}  // namespace
