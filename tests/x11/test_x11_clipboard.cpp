// The clipboard shared with other X clients through the CLIPBOARD selection, tested against a
// real one (xclip): text we set is read by xclip as UTF8_STRING, STRING and TEXT, text xclip
// sets arrives in the system code page, pictures travel as image/bmp, registered formats as
// atoms of their name, and large data in pieces both ways; an edit field's copy, cut and paste
// reach the other client too.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "X11Fixture.h"
#include "XclipSupport.h"
#include "controls/ZAREditCtrl.h"
#include "dragdrop/ZARBitmapClipboard.h"
#include "dragdrop/ZARClipboard.h"
#include "dragdrop/ZARTextClipboard.h"
#include "platform/core/ClipboardConvert.h"
#include "platform/core/InputSink.h"
#include "platform/win/clipboard.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/testkit/X11SelectionClient.h"
#include "window/ZARDialog.h"

extern char** environ;

namespace zar::x11test {
namespace {

class ClipboardTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    xclip_ = FindProgram("xclip");
    if (xclip_.empty()) GTEST_SKIP() << "xclip is not installed (scripts/deps.sh installs it)";
  }

  // Runs xclip on the test server while our connection keeps answering the requests it makes.
  ChildRun Xclip(const std::vector<std::string>& args, bool capture) {
    return RunXclip(driver_, xclip_, args, capture);
  }

  std::string Output(const std::vector<std::string>& args) {
    ChildRun run = Xclip(args, true);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "xclip failed";
    return run.out;
  }

  // xclip takes the clipboard with a file's bytes and stays as its owner; true once it owns it.
  bool XclipOwns(const std::string& bytes, const char* target) {
    return x11test::XclipOwns(driver_, xclip_, bytes, target, [this] { return OwnerIsAnotherClient(); });
  }

  bool OwnerIsAnotherClient() {
    // Our driver lost the selection (it heard SelectionClear) and the clipboard is held.
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_DIB) ||
           IsClipboardFormatAvailable(customFormat());
  }

  UINT customFormat() { return RegisterClipboardFormatA("application/x-zar-test"); }

  std::string xclip_;
};

std::u16string U(const ZARString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(s)));
}
const unsigned short* W(const char16_t* s) { return reinterpret_cast<const unsigned short*>(s); }

TEST_F(ClipboardTest, TextWeSetIsReadByAnotherClient) {
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"h\u00E9llo \u20AC w\u00F6rld")));
  // The object that set it is gone; the text stays on offer.
  EXPECT_EQ(Output({"-o", "-selection", "clipboard"}), "h\xC3\xA9llo \xE2\x82\xAC w\xC3\xB6rld");
  EXPECT_EQ(Output({"-o", "-selection", "clipboard", "-t", "UTF8_STRING"}),
            "h\xC3\xA9llo \xE2\x82\xAC w\xC3\xB6rld");
  EXPECT_EQ(Output({"-o", "-selection", "clipboard", "-t", "TEXT"}),
            "h\xC3\xA9llo \xE2\x82\xAC w\xC3\xB6rld");
  EXPECT_EQ(Output({"-o", "-selection", "clipboard", "-t", "STRING"}), "h\xE9llo ? w\xF6rld")
      << "Latin-1 has no euro sign";
  const std::string targets = Output({"-o", "-selection", "clipboard", "-t", "TARGETS"});
  for (const char* target : {"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING", "TEXT"})
    EXPECT_NE(targets.find(target), std::string::npos) << target << " in " << targets;
  EXPECT_TRUE(driver_->clipboard().owned());
}

TEST_F(ClipboardTest, TextAnotherClientSetsArrivesInTheSystemCodePage) {
  ZARTextClipboard().SetText(W(u"ours first"));
  ASSERT_TRUE(XclipOwns("Gr\xC3\xBC\xC3\x9F" "e aus X \xE6\x97\xA5\xE6\x9C\xAC", "UTF8_STRING"));
  EXPECT_FALSE(driver_->clipboard().owned()) << "xclip took the clipboard from us";
  ZARTextClipboard reader;
  ASSERT_TRUE(reader.IsDataAvailable());
  EXPECT_EQ(U(reader.GetText()), u"Gr\u00FC\u00DF" u"e aus X ??");
  reader.CloseClipboard();

  // Taking it back: xclip reads ours again.
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"back")));
  EXPECT_EQ(Output({"-o", "-selection", "clipboard"}), "back");
}

TEST_F(ClipboardTest, LargeTextTravelsInPiecesBothWays) {
  std::string big;
  for (int i = 0; big.size() < 3u << 20; ++i) big += "line " + std::to_string(i) + "\n";
  ASSERT_GT(big.size(), driver_->clipboard().chunkSize());
  std::u16string wide(big.begin(), big.end());
  ASSERT_TRUE(ZARTextClipboard().SetText(W(wide.c_str())));
  const std::string read = Output({"-o", "-selection", "clipboard"});
  EXPECT_EQ(read.size(), big.size());
  EXPECT_TRUE(read == big) << "the text xclip read differs";
  EXPECT_EQ(driver_->clipboard().transfersInProgress(), 0u);
  EXPECT_EQ(driver_->clipboard().piecewiseSent(), 1);

  std::string theirs = big;
  for (char& c : theirs)
    if (c == 'l') c = 'L';
  ASSERT_TRUE(XclipOwns(theirs, "UTF8_STRING"));
  ZARTextClipboard reader;
  ZARString got = reader.GetText();
  ASSERT_EQ(static_cast<size_t>(got.GetLength()), theirs.size());
  EXPECT_TRUE(U(got) == std::u16string(theirs.begin(), theirs.end()));
  EXPECT_EQ(driver_->clipboard().piecewiseReceived(), 1) << "xclip sent it in pieces";
}

TEST_F(ClipboardTest, PicturesTravelAsBmpFiles) {
  unsigned char pixels[5 * 2] = {0, 50, 100, 150, 200, 10, 60, 110, 160, 210};
  ASSERT_TRUE(ZARBitmapClipboard().SetGrayScaleData(5, 2, pixels, 8));
  const std::string bmp = Output({"-o", "-selection", "clipboard", "-t", "image/bmp"});
  ASSERT_EQ(bmp.size(), 14u + 40 + 1024 + 16);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(bmp[1078 + 4]), 200);

  // A picture from another client, in a file as it would write one.
  unsigned char theirs[5 * 2] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  ASSERT_TRUE(ZARBitmapClipboard().SetGrayScaleData(5, 2, theirs, 8));
  const std::string file = Output({"-o", "-selection", "clipboard", "-t", "image/bmp"});
  ASSERT_TRUE(XclipOwns(file, "image/bmp"));
  unsigned char back[5 * 2] = {};
  ASSERT_TRUE(ZARBitmapClipboard().GetGrayScaleData(5, 2, back, 8));
  EXPECT_EQ(std::memcmp(back, theirs, sizeof back), 0);
}

TEST_F(ClipboardTest, RegisteredFormatsAreAtomsOfTheirName) {
  ZARClipboardFormat format{ZARString(W(u"application/x-zar-test"))};
  {
    ZARClipboard clipboard(format);
    ZARStream data(StreamMemoryWrite, nullptr);
    data.Write("\x01\x02zar", 5);
    ASSERT_TRUE(clipboard.SetData(data));
  }
  EXPECT_EQ(Output({"-o", "-selection", "clipboard", "-t", "application/x-zar-test"}),
            "\x01\x02zar");

  ASSERT_TRUE(XclipOwns("from xclip", "application/x-zar-test"));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "xclip offers only its one target";
  ZARClipboard reader(format);
  ASSERT_TRUE(reader.IsDataAvailable());
  ZARStream in = reader.GetData();
  char bytes[32] = {};
  EXPECT_EQ(in.Read(bytes, sizeof bytes), 10);
  EXPECT_STREQ(bytes, "from xclip");
}

TEST_F(ClipboardTest, RequestsAreAnsweredAsTheConventionsDescribe) {
  ASSERT_TRUE(ZARTextClipboard().SetText(W(u"multi \u20AC")));
  SelectionClient client(XServer::Shared().name(), [this] { driver_->wait(2); });
  ASSERT_TRUE(client.ok());

  const unsigned long owned = client.OwnerTimestamp();
  EXPECT_NE(owned, 0u) << "ownership taken at a server time, not CurrentTime";
  const auto answers = client.ConvertMultiple({"UTF8_STRING", "STRING", "image/bmp", "TARGETS"});
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_EQ(answers[0].type, "UTF8_STRING");
  EXPECT_EQ(answers[0].bytes, "multi \xE2\x82\xAC");
  EXPECT_EQ(answers[1].type, "STRING");
  EXPECT_EQ(answers[1].bytes, "multi ?");
  EXPECT_FALSE(answers[2].converted) << "no picture on offer";
  EXPECT_EQ(answers[3].type, "ATOM");
  const auto names = client.AtomNames(answers[3].bytes);
  EXPECT_NE(std::find(names.begin(), names.end(), "MULTIPLE"), names.end());

  EXPECT_FALSE(client.Convert("UTF8_STRING", -1).converted)
      << "a request from before the ownership is refused";
  const auto obsolete = client.Convert("UTF8_STRING", 0, false);
  EXPECT_TRUE(obsolete.converted) << "without a property the target's name serves";
  EXPECT_EQ(obsolete.bytes, "multi \xE2\x82\xAC");
  EXPECT_FALSE(client.Convert("image/png").converted);
}

// The edit field's cut, copy and paste reach other X clients: what the field copies xclip
// reads, and what xclip copies the field pastes.
TEST_F(ClipboardTest, TextCopiedFromAnEditFieldPastesIntoAnotherClientAndBack) {
  ZARDialog dialog(nullptr, -1);
  ASSERT_TRUE(dialog.Create(WS_POPUP));
  dialog.SetWindowPos(nullptr, 20, 20, 300, 40, SWP_NOZORDER);
  dialog.ShowWindow(SW_SHOW);
  auto* field = new ZAREditCtrl(&dialog, 5, ZARRect(10, 10, 290, 29), 0, 0);
  dialog.AddControl(field);
  field->SetText(W(u"copied from the f\u00E9ld"));
  ASSERT_TRUE(field->SetFocus());
  Settle();
  // Ctrl+C as the keyboard sends it: the key-downs, and the control character they make.
  auto chord = [&](int key) {
    core::InputKey(VK_CONTROL, true);
    core::InputKey(key, true);
    core::InputKey(key, false);
    core::InputKey(VK_CONTROL, false);
    Settle();
  };
  chord('C');
  EXPECT_EQ(Output({"-o", "-selection", "clipboard"}), "copied from the f\xC3\xA9ld");
  // Cut too, and the field's text goes.
  chord('X');
  EXPECT_EQ(U(field->GetText()), u"");
  EXPECT_EQ(Output({"-o", "-selection", "clipboard", "-t", "STRING"}), "copied from the f\xE9ld");
  // Back: xclip's text pasted into the field.
  ASSERT_TRUE(XclipOwns("from xclip \xC3\xA9", "UTF8_STRING"));
  chord('V');
  EXPECT_EQ(U(field->GetText()), u"from xclip \u00E9");
  dialog.DestroyWindow();
}

}  // namespace
}  // namespace zar::x11test
