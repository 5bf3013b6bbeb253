// Message boxes, the application name, help.
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/constants.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/app/AppTestSupport.h"
#include "tests/window/MessageBoxTestSupport.h"

namespace zar::apptest {
namespace {

using MessageTest = AppTest;

// The library's own box, with the application name as its caption, over the main window; the
// platform's box is never used.
TEST_F(MessageTest, MessageShowsTextWithTheApplicationNameAndReturnsTheAnswer) {
  TestApp app(ZARString(W(u"Test App")), "zr/app_good");
  msgtest::BoxAnswerer answers(bench_.driver());
  // Only the first box gets a scripted key, Escape, which yields IDCANCEL. The two boxes after it
  // have none and still return IDOK.
  answers.ThenKey(VK_ESCAPE);
  EXPECT_EQ(app.Message(W(u"Hello"), MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(app.Message(1, MB_OK), IDOK);
  EXPECT_EQ(app.Message(2, MB_OK), IDOK);  // no such string: an empty text
  const auto& boxes = answers.boxes;
  // The count is asserted first because indexing a shorter list would be out of range.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"Hello");
  EXPECT_EQ(boxes[0].caption, u"Test App");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(boxes[1].text, u"Cancel");
  EXPECT_EQ(boxes[2].text, u"");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(MessageTest, TheBoxIsOwnedByTheMainWindow) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  ZARWnd main;
  ASSERT_TRUE(main.Create(nullptr, "main", static_cast<int>(WS_POPUP | WS_VISIBLE),
                          ZARRect(0, 0, 300, 200)));
  app.m_pMainWnd = &main;
  msgtest::BoxAnswerer answers(bench_.driver());
  answers.ThenKey('N');
  EXPECT_EQ(app.Message(W(u"Quit?"), MB_YESNO), IDNO);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0].owner, main.GetSafeHwnd());
  // main is declared after app and so is destroyed first; clearing the pointer keeps app from
  // holding a dead window.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// The format is a resource text: only %s conversions are filled, in order, from the texts
// given; everything else shows as it stands.
TEST_F(MessageTest, FormattedMessagesFillOnlyTheTextsGiven) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  msgtest::BoxAnswerer answers(bench_.driver());
  app.Message(100, W(u"data.txt"), MB_OK);
  app.Message(101, W(u"a.txt"), W(u"b.txt"), MB_OK);
  // Texts are used up in order: X and Y fill the first two %s, and the last %s stays as written.
  // With X alone, in the next call, the second one stays too.
  app.Message(102, W(u"X"), W(u"Y"), MB_OK);
  app.Message(102, W(u"X"), MB_OK);
  // Both texts are padded to six units, "ab" on the right and "cd" on the left. The two
  // conversions after them have no text left and are copied.
  app.Message(103, W(u"ab"), W(u"cd"), MB_OK);
  // A null pointer counts as a text given, so it shows as "(null)" where a missing text would
  // leave %s standing.
  app.Message(100, nullptr, MB_OK);
  const auto& boxes = answers.boxes;
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0].text, u"Cannot open data.txt.");
  EXPECT_EQ(boxes[1].text, u"Copy a.txt to b.txt?");
  EXPECT_EQ(boxes[2].text, u"%d% of X, %n%x Y %S %*s %s");
  EXPECT_EQ(boxes[3].text, u"%d% of X, %n%x %s %S %*s %s");
  EXPECT_EQ(boxes[4].text, u"[ab    |    cd|%.2s|%06s]");
  EXPECT_EQ(boxes[5].text, u"Cannot open (null).");
}

TEST_F(MessageTest, FormattedMessageIsCutToItsBuffer) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  msgtest::BoxAnswerer answers(bench_.driver());
  const std::u16string longName(6000, u'n');
  app.Message(101, W(longName), W(u"b"), MB_OK);
  ASSERT_EQ(answers.boxes.size(), 1u);
  // The box shows 4999 units, 5 for "Copy " and 4994 of the name, so the rest of the format and
  // the second text are lost.
  EXPECT_EQ(answers.boxes[0].text, u"Copy " + std::u16string(4994, u'n'));
}

TEST_F(MessageTest, ApplicationNameIsKeptWideAndGivenToThePlatformIn8Bit) {
  TestApp app(ZARString(W(u"Grüße")), "zr/app_good");
  // The literal is split because a hex escape takes every hex digit that follows, and "e" would be
  // read as part of \xDF.
  EXPECT_STREQ(app.m_pszAppName, "Gr\xFC\xDF" "e");
  app.SetAppName(ZARString(W(u"Other €")));
  EXPECT_EQ(U16(app.GetAppName()), u"Other €");
  EXPECT_STREQ(app.m_pszAppName, "Other \x80");
  msgtest::BoxAnswerer answers(bench_.driver());
  app.Message(W(u"x"), MB_OK);
  ASSERT_EQ(answers.boxes.size(), 1u);
  EXPECT_EQ(answers.boxes[0].caption, u"Other €");
}

TEST_F(MessageTest, HelpOpensTheResourceHelpFileAtTheTopic) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  // A topic of -1 makes no request at all.
  app.ShowHelp(-1);
  EXPECT_TRUE(bench_.driver().helpRequests().empty());
  app.ShowHelp(42);
  app.SetHelpPath("/opt/help/other.hlp");
  app.ShowHelp(7);
  // The overlong path is set after the last ShowHelp, so it affects only the check below: 400
  // units are cut to MAX_PATH - 1, leaving room for the terminator.
  app.SetHelpPath(std::string(400, 'h').c_str());
  EXPECT_EQ(std::string(app.GetHelpPath()), std::string(MAX_PATH - 1, 'h'));
  const auto& help = bench_.driver().helpRequests();
  ASSERT_EQ(help.size(), 2u);
  // Until another path is set, the help file is the one named after the resource set beside the
  // executable.
  EXPECT_EQ(help[0].file, zar::win::Utf8ToUtf16(ExecutableDir() + "/zr/app_good.hlp"));
  EXPECT_EQ(help[0].command, static_cast<unsigned>(HELP_CONTEXT));
  EXPECT_EQ(help[0].data, 42u);
  EXPECT_EQ(help[1].file, u"/opt/help/other.hlp");
  EXPECT_EQ(help[1].data, 7u);
}

}  // namespace
}  // namespace zar::apptest
