// What another program's drag offers, as the target side reads it: file lists (text/uri-list)
// decoded into local paths, the text types and registered names mapped to our formats, and drop
// actions mapped to and from effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ForeignDropData.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"

namespace zar::core {
namespace {

std::vector<std::string> Decode(const std::string& list, const std::string& host = "") {
  return DecodeUriList(reinterpret_cast<const uint8_t*>(list.data()), list.size(), host);
}

struct UriCase {
  const char* what;
  std::string list;
  std::vector<std::string> paths;
};

TEST(ForeignDropData, UriListsGiveTheLocalFilesTheyName) {
  const std::string longName(kLongestDroppedPath, 'a');
  const UriCase cases[] = {
      {"empty host", "file:///tmp/a.txt\r\n", {"/tmp/a.txt"}},
      {"localhost, any case", "FILE://LocalHost/tmp/a\r\n", {"/tmp/a"}},
      {"this machine's name", "file://box/tmp/a\r\n", {"/tmp/a"}},
      {"another machine", "file://elsewhere/tmp/a\r\n", {}},
      {"single slash", "file:/tmp/a\r\n", {"/tmp/a"}},
      {"escapes", "file:///tmp/a%20b%2Fc%C3%A9\r\n", {"/tmp/a b/c\xC3\xA9"}},
      {"lower-case escapes", "file:///%c3%a9\r\n", {"/\xC3\xA9"}},
      {"order kept, LF alone, no final newline",
       "file:///one\nfile:///two\r\nfile:///three",
       {"/one", "/two", "/three"}},
      {"comments, blank lines and blanks around",
       "# a comment\r\n\r\n  file:///x\t\r\n#file:///y\r\n",
       {"/x"}},
      {"other schemes skipped", "http://host/a\r\nfile:///b\r\nmailto:x@y\r\n", {"/b"}},
      {"query and fragment cut", "file:///a?b=1\r\nfile:///c#d\r\n", {"/a", "/c"}},
      {"truncated escape", "file:///a%2\r\nfile:///b%\r\nfile:///ok\r\n", {"/ok"}},
      {"bad hex", "file:///a%zz\r\n", {}},
      {"escaped zero", "file:///a%00b\r\n", {}},
      {"not UTF-8", "file:///a%FF\r\n", {}},
      {"relative", "file:a\r\nfile://localhost\r\n", {}},
      {"nothing after a zero byte", std::string("file:///a\r\n\0file:///b\r\n", 24), {"/a"}},
      {"longest path kept", "file:///" + longName.substr(1) + "\r\n", {"/" + longName.substr(1)}},
      {"longer path skipped", "file:///" + longName + "\r\nfile:///z\r\n", {"/z"}},
  };
  for (const UriCase& c : cases) EXPECT_EQ(Decode(c.list, "box"), c.paths) << c.what;
}

TEST(ForeignDropData, AUriListKeepsAtMostTheMostFiles) {
  std::string list;
  for (size_t i = 0; i < kMostDroppedFiles + 10; ++i) list += "file:///f" + std::to_string(i) + "\r\n";
  const std::vector<std::string> paths = Decode(list);
  ASSERT_EQ(paths.size(), kMostDroppedFiles);
  EXPECT_EQ(paths.back(), "/f" + std::to_string(kMostDroppedFiles - 1));
  EXPECT_TRUE(DecodeUriList(nullptr, 10).empty());
}

TEST(ForeignDropData, TextIsReadAsUtf8UpToItsFirstZero) {
  const std::string bytes("h\xC3\xA9llo\0rest", 11);
  EXPECT_EQ(DropTextToUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            u"h\u00e9llo");
  const std::string bad("a\xFF" "b");
  EXPECT_EQ(DropTextToUtf16(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()),
            u"a\uFFFDb");
  EXPECT_EQ(DropTextToUtf16(nullptr, 5), u"");
}

uint32_t FakeRegistered(const std::string& name) {
  if (name == "application/x-ours") return 0xC001;
  if (name == "ZarGui names") return 0xC002;
  return 0;
}

struct TypeCase {
  const char* what;
  std::vector<std::string> types;
  std::vector<std::pair<uint32_t, std::string>> formats;
};

TEST(ForeignDropData, OfferedTypesGiveTextFormatsFromTheBestTextTypeAndRegisteredNames) {
  const TypeCase cases[] = {
      {"nothing", {}, {}},
      {"MIME text before UTF8_STRING before plain",
       {"text/plain", "UTF8_STRING", "text/plain;charset=utf-8"},
       {{CF_UNICODETEXT, "text/plain;charset=utf-8"}, {CF_TEXT, "text/plain;charset=utf-8"}}},
      {"UTF8_STRING before plain",
       {"text/plain", "UTF8_STRING"},
       {{CF_UNICODETEXT, "UTF8_STRING"}, {CF_TEXT, "UTF8_STRING"}}},
      {"plain text alone", {"text/plain"}, {{CF_UNICODETEXT, "text/plain"}, {CF_TEXT, "text/plain"}}},
      {"a file list is no format", {"text/uri-list"}, {}},
      {"registered names only, once each",
       {"application/x-ours", "application/x-unknown", "ZarGui names", "application/x-ours", ""},
       {{0xC001, "application/x-ours"}, {0xC002, "ZarGui names"}}},
      {"text and a registered name",
       {"ZarGui names", "UTF8_STRING"},
       {{CF_UNICODETEXT, "UTF8_STRING"}, {CF_TEXT, "UTF8_STRING"}, {0xC002, "ZarGui names"}}},
  };
  for (const TypeCase& c : cases) {
    std::vector<std::pair<uint32_t, std::string>> got;
    for (const DropFormat& f : DropFormatsFor(c.types, FakeRegistered)) got.emplace_back(f.format, f.type);
    EXPECT_EQ(got, c.formats) << c.what;
  }
}

TEST(ForeignDropData, ActionsMapToEffectsAndBack) {
  struct {
    uint32_t proposed, allowed;
  } allowedCases[] = {
      {DROPEFFECT_COPY, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE, DROPEFFECT_MOVE | DROPEFFECT_COPY},
      {DROPEFFECT_LINK, DROPEFFECT_LINK | DROPEFFECT_COPY},
      {DROPEFFECT_NONE, DROPEFFECT_COPY},  // private or ask: copy
      {DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
  };
  for (const auto& c : allowedCases)
    EXPECT_EQ(EffectsAllowedFor(c.proposed), c.allowed) << "proposed " << c.proposed;

  struct {
    uint32_t effect, proposed, action;
  } answerCases[] = {
      {DROPEFFECT_COPY, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE},  // not allowed
      {DROPEFFECT_LINK, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE},
  };
  for (const auto& c : answerCases)
    EXPECT_EQ(ActionForEffect(c.effect, c.proposed), c.action)
        << "effect " << c.effect << " proposed " << c.proposed;

  const uint32_t all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct {
    uint32_t allowed, keys, action;
  } proposalCases[] = {
      {all, 0, DROPEFFECT_COPY},
      {all, MK_CONTROL, DROPEFFECT_COPY},
      {all, MK_SHIFT, DROPEFFECT_MOVE},
      {all, MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK},
      {DROPEFFECT_COPY, MK_SHIFT, DROPEFFECT_COPY},  // move not allowed: the default
      {DROPEFFECT_MOVE | DROPEFFECT_LINK, 0, DROPEFFECT_MOVE},
      {DROPEFFECT_LINK, MK_CONTROL, DROPEFFECT_LINK},
      {DROPEFFECT_NONE, MK_SHIFT, DROPEFFECT_NONE},
  };
  for (const auto& c : proposalCases)
    EXPECT_EQ(ProposedAction(c.allowed, c.keys), c.action)
        << "allowed " << c.allowed << " keys " << c.keys;
}

}  // namespace
}  // namespace zar::core
