// The application object and its resource set: the checks at construction, the language words,
// the font mapping, the base path, the resource streams and start-up.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/constants.h"
#include "render/ZARFont.h"
#include "tests/app/AppTestSupport.h"
#include "tests/window/MessageBoxTestSupport.h"

namespace zar::apptest {
namespace {

constexpr char16_t kVitalText[] =
    u"A vital file is damaged or destroyed. Please re-install the application.";
constexpr char16_t kLanguageText[] =
    u"Incompatible languages found! Please re-install the application.";
constexpr char16_t kMemoryText[] = u"Not enough memory to start application.";

using ResourceSetTest = AppTest;

TEST_F(ResourceSetTest, CompleteSetStartsWithoutMessages) {
  TestApp app(ZARString(W(u"Test App")), "zr/app_good");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(bench_.Pump());  // no quit
  EXPECT_EQ(app.GetApplicationLanguage(), 1);
  EXPECT_FALSE(app.UsesUnicodeExtras());
  EXPECT_TRUE(app.IsActive());
  EXPECT_EQ(U16(app.GetAppName()), u"Test App");
  EXPECT_STREQ(app.m_pszAppName, "Test App");

  // The font file is mapped whole; the view starts with its language word.
  ASSERT_NE(app.GetFontResources(), nullptr);
  EXPECT_EQ(app.GetFontResourcesSize(), std::filesystem::file_size(PathOf("zr/app_good", ".zrf")));
  EXPECT_EQ(app.GetFontResources()[0], 1);

  // Each accessor opens its own file afresh.
  using Accessor = FILE* (ZARApplication::*)() const;
  const std::pair<Accessor, const char*> streams[] = {
      {&ZARApplication::GetBitmapResources, ".zrb"},
      {&ZARApplication::GetDialogResources, ".zrd"},
      {&ZARApplication::GetMenuResources, ".zrm"},
      {&ZARApplication::GetAcceleratorResources, ".zra"},
      {&ZARApplication::GetStringResources, ".zrs"},
  };
  for (const auto& [accessor, ext] : streams) {
    FILE* first = (app.*accessor)();
    FILE* second = (app.*accessor)();
    ASSERT_NE(first, nullptr) << ext;
    ASSERT_NE(second, nullptr) << ext;
    EXPECT_NE(first, second) << ext;
    EXPECT_EQ(std::fseek(first, 0, SEEK_END), 0);
    EXPECT_EQ(static_cast<uintmax_t>(std::ftell(first)),
              std::filesystem::file_size(PathOf("zr/app_good", ext)))
        << ext;
    std::fclose(first);
    std::fclose(second);
  }
}

struct LanguageCase {
  const char* fixture;
  int language;
  bool extras;
  bool warned;
};

TEST_F(ResourceSetTest, LanguageWordsOfDialogMenuAndStringFilesAreCompared) {
  const LanguageCase cases[] = {
      {"app_good", 1, false, false},
      {"app_lang3", 3, true, false},
      {"app_mismatch", 5, false, true},       // the string file says 6
      {"app_menu_mismatch", 5, false, true},  // the menu file says 2
      {"app_unchecked_words", 4, false, false},  // font, picture, accelerator words differ
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    bench_.driver().ClearRecords();
    {
      msgtest::BoxAnswerer answers(bench_.driver());
      TestApp app(ZARString(W(u"Lang")), (std::string("zr/") + c.fixture).c_str());
      EXPECT_EQ(app.GetApplicationLanguage(), c.language);
      EXPECT_EQ(app.UsesUnicodeExtras(), c.extras);
      // The library's box, not the platform's.
      EXPECT_TRUE(Boxes().empty());
      if (c.warned) {
        ASSERT_EQ(answers.boxes.size(), 1u);
        EXPECT_EQ(answers.boxes[0].text, kLanguageText);
        EXPECT_EQ(answers.boxes[0].caption, u"Lang");
        EXPECT_EQ(answers.boxes[0].type, static_cast<unsigned>(MB_ICONERROR));
      } else {
        EXPECT_TRUE(answers.boxes.empty());
      }
      // A mismatch is not fatal.
      EXPECT_FALSE(bench_.Pump());
    }
  }
}

// The language message is written in the set's own font 0, which the application keeps for
// good: the box may make it only once the font file is mapped.
TEST_F(ResourceSetTest, TheLanguageMessageIsWrittenInTheSetsFont) {
  msgtest::BoxAnswerer answers(bench_.driver());
  TestApp app(ZARString(W(u"Lang")), "zr/msgbox_lang_mismatch");
  ASSERT_EQ(answers.boxes.size(), 1u);
  const ZARFont* font = app.GetFont(0);
  ASSERT_GT(font->GetFontHeight(), 0) << "font 0 was made before the font file was mapped";
  // The box was measured in that font: the text is wider than the narrowest box.
  const int textWidth = font->GetStringWidth(reinterpret_cast<const unsigned short*>(kLanguageText));
  EXPECT_GT(textWidth, 220);
  EXPECT_EQ(answers.boxes[0].window.Width(), (textWidth + 32 + 24 + 1) & ~1) << "beside the error icon, made even";
}

// Whatever keeps the set from being opened or its language words from being read is fatal:
// the platform's own box, one line on standard error naming the file, and a quit before any
// window whose exit code reports the failure.
TEST_F(ResourceSetTest, MissingOrDamagedFileIsFatalBeforeTheFirstWindow) {
  struct Case {
    const char* what;
    const char* removed;    // extension of a file that is missing
    const char* truncated;  // extension of a file cut to 3 bytes
    bool longName;          // a resource name that makes the paths too long
  };
  const Case cases[] = {
      {"no .zrf", ".zrf", nullptr, false}, {"no .zrb", ".zrb", nullptr, false},
      {"no .zrd", ".zrd", nullptr, false}, {"no .zrm", ".zrm", nullptr, false},
      {"no .zra", ".zra", nullptr, false}, {"no .zrs", ".zrs", nullptr, false},
      {"short .zrd", nullptr, ".zrd", false}, {"short .zrm", nullptr, ".zrm", false},
      {"short .zrs", nullptr, ".zrs", false}, {"path too long", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bench_.driver().ClearRecords();
    std::string name = CopyFixture("app_good", "set");
    if (c.removed) std::filesystem::remove(PathOf(name, c.removed));
    if (c.truncated) std::filesystem::resize_file(PathOf(name, c.truncated), 3);
    if (c.longName) name = relative_ + "/" + std::string(MAX_PATH, 'n');
    std::string expected = "path is too long";
    if (c.removed) expected = PathOf(name, c.removed) + ": No such file or directory";
    if (c.truncated) expected = PathOf(name, c.truncated) + ": too short for its language word";
    {
      ::testing::internal::CaptureStderr();
      TestApp app(ZARString(W(u"App")), name.c_str());
      const std::string diagnostic = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(diagnostic.rfind("zargui: resource ", 0), 0u) << diagnostic;
      EXPECT_NE(diagnostic.find(expected), std::string::npos) << diagnostic;
      EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1) << diagnostic;
      const auto& boxes = Boxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, kVitalText);
      EXPECT_EQ(boxes[0].caption, u"Fatal");
      EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_ICONERROR));
      EXPECT_EQ(app.GetApplicationLanguage(), 0);
      EXPECT_TRUE(bench_.Pump());
      EXPECT_EQ(bench_.exitCode(), ZARApplication::kMissingResourcesExitCode);
      EXPECT_NE(ZARApplication::kMissingResourcesExitCode, 0);
      EXPECT_TRUE(bench_.driver().windows().empty());
    }
  }
}

TEST_F(ResourceSetTest, FontFileThatCannotBeMappedIsReportedAndTheApplicationGoesOn) {
  const std::string name = CopyFixture("app_good", "set");
  std::filesystem::resize_file(PathOf(name, ".zrf"), 0);  // an empty file cannot be mapped
  TestApp app(ZARString(W(u"App")), name.c_str());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kMemoryText);
  EXPECT_EQ(Boxes()[0].caption, u"Fatal");
  EXPECT_EQ(Boxes()[0].type, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(app.GetFontResources(), nullptr);
  EXPECT_FALSE(bench_.Pump());
  // Start-up without fonts: nothing to dereference.
  EXPECT_TRUE(app.InitInstance());
  // Font 0 is then an empty font: it measures and draws nothing.
  const ZARFont* font = app.GetFont(0);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetFontHeight(), 0);
  const unsigned short text[] = {'A', 'b', 0};
  EXPECT_EQ(font->GetStringWidth(text), 0);
  EXPECT_EQ(U16(app.GetString(0)), u"OK");
}

TEST_F(ResourceSetTest, SecondSetResourceKeepsTheFontMappingAndRechecks) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  const unsigned char* view = app.GetFontResources();
  ASSERT_NE(view, nullptr);
  const std::string other = ExecutableDir() + "/zr/app_lang3";
  EXPECT_TRUE(app.SetResource(other.c_str()));
  EXPECT_EQ(app.GetApplicationLanguage(), 3);
  EXPECT_TRUE(app.UsesUnicodeExtras());
  EXPECT_EQ(app.GetFontResources(), view);
  const std::string missing = dir_ + "/none";
  EXPECT_FALSE(app.SetResource(missing.c_str()));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kVitalText);
}

TEST_F(ResourceSetTest, WithoutResourceNameTheExecutablesBaseNameIsUsed) {
  // The build puts a set named after the test program beside it.
  TestApp app(ZARString(W(u"App")), nullptr);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(app.GetApplicationLanguage(), 1);
  char exe[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
  EXPECT_EQ(std::string(app.GetHelpPath()), std::string(exe, n) + ".hlp");
}

TEST(ResourceBasePath, ResourceNameReplacesTheFileNameElseTheExtensionIsCut) {
  struct Case {
    const char* exe;
    const char* resource;
    const char* base;
  };
  const Case cases[] = {
      {"/opt/app/app.exe", nullptr, "/opt/app/app"},
      {"/opt/app/app.exe", "skin", "/opt/app/skin"},
      {"/opt/app/app.exe", "sets/blue", "/opt/app/sets/blue"},
      {"C:\\Program\\app.exe", nullptr, "C:\\Program\\app"},
      {"C:\\Program\\app.exe", "skin", "C:\\Program\\skin"},
      {"/opt/build.dir/probe", nullptr, "/opt/build.dir/probe"},
      {"/opt/a.b/c.d.e", nullptr, "/opt/a.b/c.d"},
      {"/opt/app/.hidden", nullptr, "/opt/app/.hidden"},
      {"app.exe", nullptr, "app"},
      {"app.exe", "x", "x"},
      {"/opt/app/", "x", "/opt/app/x"},
  };
  for (const Case& c : cases) {
    char base[MAX_PATH];
    ASSERT_TRUE(ZARApplication::BuildResourceBasePath(c.exe, c.resource, base, sizeof base))
        << c.exe;
    EXPECT_STREQ(base, c.base) << c.exe << " + " << (c.resource ? c.resource : "(null)");
  }
  char small[15];  // "/a/" and 11 characters, and the terminator
  EXPECT_TRUE(ZARApplication::BuildResourceBasePath("/a/app.exe", "eleven-char", small, 15));
  EXPECT_FALSE(ZARApplication::BuildResourceBasePath("/a/app.exe", "twelve-chars", small, 15));
}

class StartupApp : public TestApp {
 public:
  using TestApp::TestApp;
  bool InitZARInstance() override {
    ++calls;
    return answer;
  }
  bool answer = true;
  int calls = 0;
};

TEST_F(ResourceSetTest, InitInstanceSetsTheRegistryKeyAndAsksTheHost) {
  StartupApp app(ZARString(W(u"App")), "zr/app_good");
  EXPECT_TRUE(app.InitInstance());
  EXPECT_STREQ(app.m_pszRegistryKey, "zar software");
  EXPECT_EQ(app.calls, 1);
  app.answer = false;
  EXPECT_FALSE(app.InitInstance());
}

class RecentFileApp : public TestApp {
 public:
  using TestApp::TestApp;
  void LoadMRUFile(int command) override { loaded.push_back(command); }
  std::vector<int> loaded;
};

// Recent-file commands 80 to 99 load their entry; asking whether one has a handler does not.
TEST_F(ResourceSetTest, RecentFileCommandsRunOnlyWhenSentNotWhenProbed) {
  RecentFileApp app(ZARString(W(u"App")), "zr/app_good");
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 80, nullptr, false));
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 99, nullptr, false));
  EXPECT_TRUE(app.loaded.empty());
  EXPECT_TRUE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 83, nullptr, true));
  EXPECT_FALSE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 100, nullptr, true));
  EXPECT_FALSE(app.ProcessZARMessage(ZARMessageMapHelper::kCommand, 79, nullptr, true));
  EXPECT_FALSE(app.ProcessZARMessage(ZARMessageMapHelper::kAction, 85, nullptr, true));
  EXPECT_EQ(app.loaded, std::vector<int>{83});
}

TEST_F(ResourceSetTest, ActivationFollowsActivateApp) {
  TestApp app(ZARString(W(u"App")), "zr/app_good");
  EXPECT_TRUE(app.IsActive());
  app.ActivateApp(false);
  EXPECT_FALSE(app.IsActive());
  app.ActivateApp(true);
  EXPECT_TRUE(app.IsActive());
}

}  // namespace
}  // namespace zar::apptest
