// The application's loop: start-up order, the messages it intercepts before the platform sees
// them, the recent-file commands and the module enumeration.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ZARMRUFiles.h"
#include "menu/ZARCmdUI.h"
#include "platform/core/CoreState.h"
#include "tests/window/WndTestSupport.h"

namespace zar::wndtest {
namespace {

// Checks the application loop and the commands around it. Hand-built messages go to
// PreTranslateMessage, typed keys go through the bench, and StartApp logs its start-up hooks so
// that their order can be compared. Recent-file commands are sent through ProcessZARMessage, with
// the list file removed before and after each test. Module enumeration runs on a folder made for
// the test and reports each path through a filter function that records into a shared list.
struct PreTranslateCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  bool handled;
  const char* expected;  // the window's log
};

class PumpPreTranslate : public WndTest, public ::testing::WithParamInterface<PreTranslateCase> {};

TEST_P(PumpPreTranslate, SendsNavigationAndCharactersStraightToTheWindow) {
  const PreTranslateCase& c = GetParam();
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  wnd.logPreTranslate = true;
  wnd.log.clear();
  // The 1 is lParam, whose low word is the repeat count and whose high bits are the key flags;
  // hence the "1 0x0" in the expected logs.
  MSG msg{wnd.GetSafeHwnd(), c.message, c.wParam, 1, 0, POINT{0, 0}};
  EXPECT_EQ(app().PreTranslateMessage(&msg) != FALSE, c.handled);
  // The whole filtered log is compared, so a message that was both sent to the window and passed
  // to pre-translation would fail.
  EXPECT_EQ(wnd.Only({"KeyDown", "Char", "PreTranslate"}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PumpPreTranslate,
    ::testing::Values(
        PreTranslateCase{"Tab", WM_KEYDOWN, VK_TAB, true, "KeyDown 9 1 0x0"},
        PreTranslateCase{"Return", WM_KEYDOWN, VK_RETURN, true, "KeyDown 13 1 0x0"},
        PreTranslateCase{"Escape", WM_KEYDOWN, VK_ESCAPE, true, "KeyDown 27 1 0x0"},
        PreTranslateCase{"PageUp", WM_KEYDOWN, VK_PRIOR, true, "KeyDown 33 1 0x0"},
        PreTranslateCase{"PageDown", WM_KEYDOWN, VK_NEXT, true, "KeyDown 34 1 0x0"},
        PreTranslateCase{"Left", WM_KEYDOWN, VK_LEFT, true, "KeyDown 37 1 0x0"},
        PreTranslateCase{"Up", WM_KEYDOWN, VK_UP, true, "KeyDown 38 1 0x0"},
        PreTranslateCase{"Right", WM_KEYDOWN, VK_RIGHT, true, "KeyDown 39 1 0x0"},
        PreTranslateCase{"Down", WM_KEYDOWN, VK_DOWN, true, "KeyDown 40 1 0x0"},
        PreTranslateCase{"Delete", WM_KEYDOWN, VK_DELETE, true, "KeyDown 46 1 0x0"},
        PreTranslateCase{"Character", WM_CHAR, 'x', true, "Char 120 1 0x0"},
        // Everything else goes to the platform's own pre-translation.
        PreTranslateCase{"Home", WM_KEYDOWN, VK_HOME, false, "PreTranslate 0x100 36"},
        PreTranslateCase{"Insert", WM_KEYDOWN, VK_INSERT, false, "PreTranslate 0x100 45"},
        PreTranslateCase{"Letter", WM_KEYDOWN, 'A', false, "PreTranslate 0x100 65"},
        PreTranslateCase{"TabUp", WM_KEYUP, VK_TAB, false, "PreTranslate 0x101 9"},
        PreTranslateCase{"AltLeft", WM_SYSKEYDOWN, VK_LEFT, false, "PreTranslate 0x104 37"}),
    [](const ::testing::TestParamInfo<PreTranslateCase>& info) {
      // The name becomes part of the test's name, so it must be unique and made of letters and
      // digits.
      return std::string(info.param.name);
    });

// Without a focus dialog there is no focus control to place the composition window at; the
// start of a composition is taken all the same.
TEST_F(WndTest, CompositionStartIsAlwaysTaken) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  wnd.logPreTranslate = true;
  wnd.log.clear();
  MSG msg{wnd.GetSafeHwnd(), WM_IME_STARTCOMPOSITION, 0, 0, 0, POINT{0, 0}};
  EXPECT_TRUE(app().PreTranslateMessage(&msg));
  // The message is taken without the window seeing any of it.
  EXPECT_EQ(wnd.Joined(), "");
  int x = 0, y = 0;
  EXPECT_FALSE(bench_.driver().imeSpot(core::NativeId(wnd.GetSafeHwnd()), &x, &y));
}

// Typed keys through the whole loop: Tab reaches the window as a key and never becomes a
// character; a letter is a key and then its character.
TEST_F(WndTest, TypedKeysReachTheirWindowOnce) {
  ProbeWnd wnd;
  ASSERT_TRUE(wnd.CreateTop(ZARRect(0, 0, 100, 100)));
  bench_.Pump();
  wnd.log.clear();
  bench_.Key(VK_TAB);
  bench_.Key('A');
  const std::string keys = wnd.Only({"KeyDown", "Char"});
  EXPECT_EQ(keys.substr(0, keys.find(';')), "KeyDown 9 1 0x0");
  EXPECT_NE(keys.find("KeyDown 65"), std::string::npos);
  // The key 'A' without Shift gives the character 97, a small "a".
  EXPECT_NE(keys.find("Char 97 1"), std::string::npos);
  // The space after the 9 matters: without it the search would find "Char 97" and fail.
  EXPECT_EQ(keys.find("Char 9 "), std::string::npos);
}

// Logs each start-up hook and lets a test make one of them fail through the two flags.
class StartApp : public TestApp {
 public:
  BOOL InitApplication() override {
    log.push_back("InitApplication");
    return TRUE;
  }
  bool InitZARApplication() override {
    log.push_back("InitZARApplication");
    return zarApplication;
  }
  bool InitZARInstance() override {
    log.push_back("InitZARInstance");
    // The quit message is posted before the loop begins, so the loop ends by itself and Start
    // returns 7.
    if (zarInstance) PostQuitMessage(7);
    return zarInstance;
  }
  int ExitInstance() override {
    log.push_back("ExitInstance");
    // 42 marks an exit code that came from ExitInstance after a failed start, distinct from the 7
    // of the normal run and the -1 of a failed initialisation.
    return zarInstance ? TestApp::ExitInstance() : 42;
  }
  bool zarApplication = true;
  bool zarInstance = true;
};

class PumpStart : public ::testing::Test {
 protected:
  test::Bench bench_;
};

TEST_F(PumpStart, RunsTheLoopAfterAStartInItsOrder) {
  StartApp app;
  char commandLine[] = "";
  EXPECT_EQ(app.Start(nullptr, nullptr, commandLine, SW_SHOWNORMAL), 7);
  EXPECT_EQ(app.log, (std::vector<std::string>{"InitApplication", "InitZARApplication",
                                               "InitZARInstance", "ExitInstance"}));
  EXPECT_STREQ(app.m_pszRegistryKey, "zar software");
}

TEST_F(PumpStart, AFailedInitialisationEndsBeforeTheInstance) {
  StartApp app;
  app.zarApplication = false;
  char commandLine[] = "";
  EXPECT_EQ(app.Start(nullptr, nullptr, commandLine, SW_SHOWNORMAL), -1);
  // Neither InitZARInstance nor ExitInstance has run.
  EXPECT_EQ(app.log, (std::vector<std::string>{"InitApplication", "InitZARApplication"}));
}

TEST_F(PumpStart, AFailedInstanceDestroysTheMainWindowAndExits) {
  StartApp app;
  app.zarInstance = false;
  ProbeWnd main;
  ASSERT_TRUE(main.CreateTop(ZARRect(0, 0, 100, 100)));
  app.m_pMainWnd = &main;
  char commandLine[] = "";
  EXPECT_EQ(app.Start(nullptr, nullptr, commandLine, SW_SHOWNORMAL), 42);
  // The failed start destroys the platform window, while the ProbeWnd object still belongs to the
  // test.
  EXPECT_FALSE(main.IsWindow());
  EXPECT_EQ(app.log.back(), "ExitInstance");
  // main is destroyed before app, being declared later, so the pointer is cleared first.
  app.m_pMainWnd = nullptr;
}

// Records what a command-update handler makes of the command.
class RecordingCmdUI : public ZARCmdUI {
 public:
  explicit RecordingCmdUI(int id) : ZARCmdUI(id, nullptr) {}
  void Enable(bool enable) override { enabled = enable ? 1 : 0; }
  int enabled = -1;  // -1: not asked
};

// Starts each test with no recent-file list on disk, because a list left by an earlier run would
// enable the first entry.
class PumpRecentFiles : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    char path[MAX_PATH];
    ZARMRUFiles().GetMRUListFilename(path);
    listFile_ = path;
    std::filesystem::remove(listFile_);
  }
  void TearDown() override {
    std::filesystem::remove(listFile_);
    WndTest::TearDown();
  }
  // Sends a command update that must be handled and returns what the handler asked for: 1 enabled,
  // 0 disabled, -1 if it never called Enable.
  int Update(int id) {
    RecordingCmdUI ui(id);
    EXPECT_TRUE(app().ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, id, &ui, true));
    return ui.enabled;
  }
  std::string listFile_;
};

TEST_F(PumpRecentFiles, CommandsOpenTheirEntry) {
  EXPECT_TRUE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 85, nullptr, true));
  EXPECT_TRUE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 80, nullptr, true));
  // 79 and 100 lie just outside the recent-file commands, of which 80 is the first and 99 still
  // answers an update.
  EXPECT_FALSE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 79, nullptr, true));
  EXPECT_FALSE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 100, nullptr, true));
  EXPECT_EQ(app().log, (std::vector<std::string>{"LoadMRUFile 85", "LoadMRUFile 80"}));
}

TEST_F(PumpRecentFiles, AProbeOnlyAsks) {
  // The last argument is false here: the answer is the same as for a real command, but the empty
  // log shows that nothing was opened.
  EXPECT_TRUE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 85, nullptr, false));
  EXPECT_FALSE(app().ProcessZARMessage(ZARMessageMapHelper::kCommand, 100, nullptr, false));
  EXPECT_TRUE(app().log.empty());
}

TEST_F(PumpRecentFiles, TheFirstEntryIsEnabledOnlyWhenItExists) {
  EXPECT_EQ(Update(80), 0);
  // Only command 80 depends on the list; 81 and 99 are enabled even while it is empty.
  EXPECT_EQ(Update(81), 1);
  EXPECT_EQ(Update(99), 1);
  ZARMRUFiles().AddToMRUFiles(W(u"/tmp/zargui-recent.txt"));
  EXPECT_EQ(Update(80), 1);
  RecordingCmdUI other(100);
  EXPECT_FALSE(app().ProcessZARMessage(ZARMessageMapHelper::kUpdateCommand, 100, &other, true));
  EXPECT_EQ(other.enabled, -1);
}

// The filter is a plain function pointer with no room for context, so it reaches the running
// test's list through this global. It is set only between SetUp and TearDown.
std::vector<std::u16string>* g_seen = nullptr;

// Records each path it is offered, then accepts those ending in "a.zmd". The length is tested
// first because the subtraction would wrap around on a shorter path.
bool AcceptA(const unsigned short* path) {
  std::u16string p;
  for (; *path; ++path) p.push_back(static_cast<char16_t>(*path));
  g_seen->push_back(p);
  return p.size() >= 5 && p.compare(p.size() - 5, 5, u"a.zmd") == 0;
}

// Widens byte by byte, which is right for ASCII paths only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class PumpModules : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(ZAR_TEST_OUTPUT_DIR) + "/pump_modules";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Each temporary stream creates an empty file and closes it at once; only names matter here.
    for (const char* name : {"a.zmd", "b.zmd", "notes.txt"}) std::ofstream(dir_ + "/" + name);
    g_seen = &seen_;
  }
  void TearDown() override {
    // Cleared before seen_ is destroyed, so the global never points at a dead list.
    g_seen = nullptr;
    std::filesystem::remove_all(dir_);
  }
  int Load(const std::string& pattern) {
    seen_.clear();
    const std::u16string wide = Wide(pattern);
    return app_.LoadZARModules(ZARString(W(wide.c_str())), &AcceptA);
  }

  test::Bench bench_;
  TestApp app_;
  std::string dir_;
  std::vector<std::u16string> seen_;
};

TEST_F(PumpModules, CountsTheFilesTheFilterTakes) {
  EXPECT_EQ(Load(dir_ + "/*.zmd"), 1);
  // The order in which a folder is listed is not fixed, so the paths are sorted before comparing.
  std::sort(seen_.begin(), seen_.end());
  // Both .zmd files were offered although only one was counted, and notes.txt never reached the
  // filter.
  EXPECT_EQ(seen_, (std::vector<std::u16string>{Wide(dir_ + "/a.zmd"), Wide(dir_ + "/b.zmd")}));
  EXPECT_EQ(Load(dir_ + "/*.none"), 0);
  EXPECT_TRUE(seen_.empty());
}

// A pattern with a name prefix before its '*' still gives the files' own paths.
TEST_F(PumpModules, PathsAreTheFolderAndTheFoundName) {
  EXPECT_EQ(Load(dir_ + "/a*.zmd"), 1);
  // The count alone would miss a wrong path: text up to the '*' plus the found name gives
  // "aa.zmd", which the filter also accepts.
  EXPECT_EQ(seen_, std::vector<std::u16string>{Wide(dir_ + "/a.zmd")});
}

TEST_F(PumpModules, WithoutAFilterNothingIsTaken) {
  // The temporary wide string lives until the end of the full expression, so its pointer is valid
  // during the call.
  EXPECT_EQ(app_.LoadZARModules(ZARString(W(Wide(dir_ + "/*.zmd").c_str())), nullptr), 0);
}

}  // namespace
}  // namespace zar::wndtest
