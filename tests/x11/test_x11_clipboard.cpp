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

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = dir + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct ChildRun {
  bool started = false;
  int status = -1;
  std::string out;
};

class ClipboardTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    xclip_ = FindProgram("xclip");
    if (xclip_.empty()) GTEST_SKIP() << "xclip is not installed (scripts/deps.sh installs it)";
  }

  // Runs xclip on the test server while our connection keeps answering the requests it makes.
  // `capture`: its standard output is read until it exits; otherwise (xclip -i, which stays in
  // the background as the selection's owner) only the first process is waited for.
  ChildRun Xclip(const std::vector<std::string>& args, bool capture) {
    ChildRun run;
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    env.push_back("DISPLAY=" + XServer::Shared().name());
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> all{xclip_};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, xclip_.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
      close(pipeFds[0]);
      return run;
    }
    run.started = true;
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool exited = false, eof = !capture;
    while (!(exited && eof) && std::chrono::steady_clock::now() < deadline) {
      driver_->wait(5);  // answers xclip's requests
      char buffer[65536];
      for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
          run.out.append(buffer, static_cast<size_t>(n));
          continue;
        }
        if (n == 0) eof = true;
        break;
      }
      if (!exited && waitpid(pid, &run.status, WNOHANG) == pid) exited = true;
    }
    close(pipeFds[0]);
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      ADD_FAILURE() << "xclip did not finish";
    }
    return run;
  }

  std::string Output(const std::vector<std::string>& args) {
    ChildRun run = Xclip(args, true);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "xclip failed";
    return run.out;
  }

  // xclip takes the clipboard with a file's bytes and stays as its owner; true once it owns it.
  bool XclipOwns(const std::string& bytes, const char* target) {
    const std::string file = std::string(ZAR_TEST_OUTPUT_DIR) + "/clipboard_in.bin";
    mkdir(ZAR_TEST_OUTPUT_DIR, 0755);
    std::ofstream(file, std::ios::binary) << bytes;
    ChildRun run = Xclip({"-i", "-selection", "clipboard", "-t", target, file}, false);
    if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return false;
    // Its background process sends the ownership on its own time.
    for (int i = 0; i < 400; ++i) {
      if (!driver_->clipboard().owned() && OwnerIsAnotherClient()) return true;
      driver_->wait(5);
    }
    return false;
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
