// The wide wrappers of file, module and window calls, the cursor filter, the file dialogs and
// file search.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZARStringTestText.h"
#include "foundation/ZARFindFile.h"
#include "foundation/ZARWin32.h"
#include "platform/headless/testkit/Bench.h"
#include "platform/win/commdlg.h"
#include "platform/win/window.h"

namespace zar::test {
namespace {

// Drives the wide-character wrappers against real files, a real window and scripted dialogs, and
// reads the results back as UTF-16 text for comparison. File and search tests work in a scratch
// folder named after the running test. Dialog tests queue an answer first, make the call, then
// inspect both the returned buffer and the request that the dialog recorded. The search tests
// create files, then enumerate them by pattern until the search runs dry.
std::u16string U16(const unsigned short* s) {
  std::u16string text;
  if (s)
    while (*s) text.push_back(static_cast<char16_t>(*s++));
  return text;
}

// The path class does the conversion from UTF-8 to UTF-16, so folder names can be kept as plain
// byte strings until a wrapper needs them.
W Wide(const std::string& utf8) { return W(std::filesystem::path(utf8).u16string()); }

// A fresh folder for the running test, made the current directory while it runs.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite name is the alias written in TEST_F, so two suites sharing this fixture still get
    // separate folders.
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn one folder name
    // into nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::string(ZAR_TEST_OUTPUT_DIR) + "/scratch/" + name;
    // Files left by an earlier run would upset the existence checks and the match lists, so the
    // folder is emptied before it is made again.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // The current directory belongs to the whole process. A test may have moved it into its scratch
  // folder, so it is set back even when the test stops early at an ASSERT.
  void TearDown() override { std::filesystem::current_path(ZAR_TEST_OUTPUT_DIR); }
  // The stream creates the file but not its parent, so a leaf such as mods/other.dll needs its
  // folder made beforehand.
  void Touch(const std::string& leaf) { std::ofstream(dir_ + "/" + leaf) << "x"; }
  std::string dir_;
};

TEST(ZARWin32, ThisPlatformIsOfTheWideFamily) { EXPECT_TRUE(IsNT()); }

using ZARWin32Files = ScratchFolder;

TEST_F(ZARWin32Files, FileAndDirectoryCallsTakeWideNames) {
  const std::string folder = dir_ + "/d\xC3\xA9j\xC3\xA0";  // déjà
  ASSERT_TRUE(CreateDirectoryW(Wide(folder), nullptr));
  ASSERT_TRUE(ZARSetCurrentDirectory(Wide(folder)));
  unsigned short cwd[MAX_PATH];
  const DWORD n = ZARGetCurrentDirectory(MAX_PATH, cwd);
  EXPECT_EQ(U16(cwd), std::filesystem::path(folder).u16string());
  // The return value counts the units written without the terminator.
  EXPECT_EQ(n, U16(cwd).size());

  HANDLE file = ZARCreateFile(W(u"\u0141.txt"), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_ARCHIVE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(ZARCopyFile(W(u"\u0141.txt"), W(u"copy.txt"), TRUE));
  EXPECT_FALSE(ZARCopyFile(W(u"\u0141.txt"), W(u"copy.txt"), TRUE));  // fail if it exists
  EXPECT_TRUE(ZARCopyFile(W(u"\u0141.txt"), W(u"copy.txt"), FALSE));
  EXPECT_TRUE(ZARMoveFile(W(u"copy.txt"), W(u"moved.txt")));
  EXPECT_TRUE(std::filesystem::exists(folder + "/moved.txt"));
  EXPECT_TRUE(ZARDeleteFile(W(u"moved.txt")));
  EXPECT_TRUE(ZARDeleteFile(W(u"\u0141.txt")));
  unsigned short shortPath[MAX_PATH];
  EXPECT_GT(ZARGetShortPathName(Wide(folder), shortPath, MAX_PATH), 0u);
  // There is no separate 8.3 form here: the short path comes back equal to the long one.
  EXPECT_EQ(U16(shortPath), std::filesystem::path(folder).u16string());
  DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
  EXPECT_TRUE(ZARGetDiskFreeSpace(nullptr, &sectors, &bytes, &freeClusters, &total));
  EXPECT_GT(total, 0u);

  // Step out of the folder before removing it, so that the process is not left with a current
  // directory that no longer exists.
  ASSERT_TRUE(ZARSetCurrentDirectory(Wide(dir_)));
  EXPECT_TRUE(ZARRemoveDirectory(Wide(folder)));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(ZARWin32, ModuleCallsFindTheExecutable) {
  unsigned short path[4096];
  const DWORD n = ZARGetModuleFileName(nullptr, path, 4096);
  ASSERT_GT(n, 0u);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(U16(path))));
  EXPECT_EQ(ZARGetModuleHandle(nullptr), GetModuleHandleW(nullptr));
  EXPECT_EQ(ZARLoadLibrary(W(u"no-such-library.so")), nullptr);
}

TEST(ZARWin32, WindowTextGoesThroughTheWideCalls) {
  Bench bench;
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ZARSetWindowText(window, W(u"Gr\u00FC\u00DFe \u4E16\u754C")));
  unsigned short text[16] = {};
  // The count is in UTF-16 units without the terminator: five letters, a space and two ideographs
  // make 8.
  EXPECT_EQ(ZARGetWindowText(window, text, 16), 8);
  EXPECT_EQ(U16(text), u"Gr\u00FC\u00DFe \u4E16\u754C");
  DestroyWindow(window);
}

TEST(ZARWin32, OnlyThePredefinedCursorsAreLoaded) {
  struct Case {
    int id;
    bool loaded;
  } cases[] = {{32511, false}, {32512, true}, {32516, true}, {32517, false}, {32639, false},
               {32640, true},  {32646, true}, {32647, false}, {32648, true}, {32649, false},
               {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ZARLoadCursor(nullptr, MAKEINTRESOURCEA(c.id)) != nullptr, c.loaded);
  }
  EXPECT_EQ(ZARLoadCursor(nullptr, "ArrowCursor"), nullptr);  // a resource name
}

// The file dialogs, with scripted answers.
class ZARFileDialogs : public ::testing::Test {
 protected:
  // Queued answers and recorded requests outlive a single test, so both are cleared; a leftover
  // answer would be given to the next dialog.
  void SetUp() override {
    commdlg::ClearFileDialogAnswers();
    commdlg::ForgetFileDialogRequests();
  }
  void TearDown() override { commdlg::ClearFileDialogAnswers(); }
  static void Answer(const std::u16string& path) { commdlg::PushFileDialogAnswer({true, path}); }

  // The list is pairs of label and pattern, each ended by a zero. The literal's own terminator
  // adds the second zero that ends the whole list.
  static constexpr char16_t kFilter[] = u"Texts\0*.txt\0All\0*.*\0";
  const unsigned short* Filter() {
    // The text is copied with its embedded zeros into a vector of the unit type the wrappers take.
    // The member keeps the returned pointer valid until the next call or the end of the test.
    filter_.assign(std::begin(kFilter), std::end(kFilter));
    return filter_.data();
  }
  std::vector<unsigned short> filter_;
};

TEST_F(ZARFileDialogs, TheOpenDialogGetsTheRecordAndTheDefaultExtension) {
  Answer(u"/data/notes");
  unsigned short file[MAX_PATH] = {'s', 't', 'a', 'r', 't', 0};
  EXPECT_NE(ZARGetOpenFileName(nullptr, nullptr, Filter(), file, W(u"/data"), W(u"Open"),
                               OFN_FILEMUSTEXIST, W(u"txt"), nullptr, nullptr),
            0);
  EXPECT_EQ(U16(file), u"/data/notes.txt");  // the platform's dialog added the extension
  commdlg::FileDialogRequest r;
  ASSERT_TRUE(commdlg::LastFileDialogRequest(&r));
  EXPECT_FALSE(r.save);
  EXPECT_TRUE(r.wide);
  EXPECT_EQ(r.structSize, 76u);
  // Four separate entries show that the embedded zeros survived and that reading stopped at the
  // double zero.
  EXPECT_EQ(r.filter, (std::vector<std::u16string>{u"Texts", u"*.txt", u"All", u"*.*"}));
  EXPECT_EQ(r.filterIndex, 0u);
  EXPECT_FALSE(r.customFilter);
  EXPECT_FALSE(r.fileTitle);
  EXPECT_EQ(r.initialFile, u"start");
  EXPECT_EQ(r.maxFile, 260u);
  EXPECT_EQ(r.initialDir, u"/data");
  EXPECT_EQ(r.title, u"Open");
  EXPECT_EQ(r.flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
  EXPECT_TRUE(r.hasDefExt);
  EXPECT_EQ(r.defExt, u"txt");
}

TEST_F(ZARFileDialogs, TheSaveDialogAppendsTheExtensionToANameWithoutADot) {
  struct Case {
    std::u16string answer;
    std::u16string result;
  } cases[] = {
      {u"/data/report", u"/data/report.txt"},
      {u"/data/report.old", u"/data/report.old"},
      {u"/data.d/report", u"/data.d/report.txt"},  // a dot in a folder is not the name's
      {std::u16string(255, u'a'), std::u16string(255, u'a') + u".txt"},  // 259 units: fits
      {std::u16string(256, u'a'), std::u16string(256, u'a')},  // would not fit: left as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer.begin(), c.answer.end()));
    Answer(c.answer);
    // The buffer holds MAX_PATH = 260 units. A 255-unit answer plus ".txt" is 259, and the
    // terminator fills the last place; a 256-unit answer would need 261.
    unsigned short file[MAX_PATH] = {};
    EXPECT_NE(ZARGetSaveFileName(nullptr, nullptr, Filter(), file, nullptr, nullptr, 0,
                                 W(u"txt"), nullptr, nullptr),
              0);
    EXPECT_EQ(U16(file), c.result);
    commdlg::FileDialogRequest r;
    ASSERT_TRUE(commdlg::LastFileDialogRequest(&r));
    EXPECT_TRUE(r.save);
    EXPECT_FALSE(r.hasDefExt);  // the save dialog passes none
  }
}

TEST_F(ZARFileDialogs, ACancelledDialogReturnsZeroAndLeavesTheBuffer) {
  commdlg::PushFileDialogAnswer({false, u""});
  // The buffer starts with a known letter so that a write by the cancelled dialog would show.
  unsigned short file[MAX_PATH] = {'k', 0};
  EXPECT_EQ(ZARGetSaveFileName(nullptr, nullptr, Filter(), file, nullptr, nullptr, 0, W(u"txt"),
                               nullptr, nullptr),
            0);
  EXPECT_EQ(U16(file), u"k");
  // An error code of zero is what tells a cancel from a failure, since both return zero.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // Nothing queued answers as a cancel too.
  EXPECT_EQ(ZARGetOpenFileName(nullptr, nullptr, Filter(), file, nullptr, nullptr, 0, nullptr,
                               nullptr, nullptr),
            0);
}

TEST_F(ZARFileDialogs, AnAnswerLongerThanTheBufferFailsWithTheSizeNeeded) {
  Answer(std::u16string(300, u'b'));
  unsigned short file[MAX_PATH] = {};
  EXPECT_EQ(ZARGetOpenFileName(nullptr, nullptr, Filter(), file, nullptr, nullptr, 0, nullptr,
                               nullptr, nullptr),
            0);
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // On this failure the first unit carries the required size instead of text: 300 units plus the
  // terminator.
  EXPECT_EQ(file[0], 301);
}

TEST_F(ZARFileDialogs, TheEightBitFormsConvertTheirTextsAsUtf8) {
  Answer(u"/data/\u00E9t\u00E9");
  char file[MAX_PATH] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = "All\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrTitle = "\xC3\x89t\xC3\xA9";
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_STREQ(file, "/data/\xC3\xA9t\xC3\xA9");
  // The offset is where the file name starts, and "/data/" takes six bytes.
  EXPECT_EQ(ofn.nFileOffset, 6);
  commdlg::FileDialogRequest r;
  ASSERT_TRUE(commdlg::LastFileDialogRequest(&r));
  EXPECT_FALSE(r.wide);
  EXPECT_EQ(r.title, u"\u00C9t\u00E9");
  ofn.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  // The FALSE above could also mean a cancel; the error code shows that the structure size was
  // refused.
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// File search.
using ZARFindFileTest = ScratchFolder;

// Collects results in the order the search returns them, so callers compare order as well as
// content. A pattern without matches gives an empty list.
std::vector<std::u16string> AllMatches(const std::string& pattern) {
  ZARFindFile find{ZARString(Wide(pattern))};
  std::vector<std::u16string> found;
  ZARString path;
  while (find.GetNextFile(&path)) found.push_back(Text(path));
  return found;
}

TEST_F(ZARFindFileTest, ResultsArePathsForStarPatternsAndBareNamesOtherwise) {
  std::filesystem::create_directories(dir_ + "/mods");
  for (const char* leaf : {"mods/zarfoo.dll", "mods/zarbar.dll", "mods/other.dll",
                           "mods/readme.txt", "notes.txt"})
    Touch(leaf);
  const std::u16string mods = std::filesystem::path(dir_ + "/mods/").u16string();
  struct Case {
    std::string pattern;
    std::vector<std::u16string> found;
  } cases[] = {
      {dir_ + "/mods/*.dll", {mods + u"other.dll", mods + u"zarbar.dll", mods + u"zarfoo.dll"}},
      // The text before '*' starts the name here: it must not be doubled.
      {dir_ + "/mods/zar*.dll", {mods + u"zarbar.dll", mods + u"zarfoo.dll"}},
      {dir_ + "/mods/*.TXT", {mods + u"readme.txt"}},
      {dir_ + "/mods/readme.txt", {u"readme.txt"}},  // no '*': the bare name
      {dir_ + "/mods/?eadme.txt", {u"readme.txt"}},
      {dir_ + "/mods/*.none", {}},
      {dir_ + "/missing/*.dll", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(AllMatches(c.pattern), c.found);
  }
}

TEST_F(ZARFindFileTest, CountingUsesTheEnumerationUp) {
  for (const char* leaf : {"a.log", "b.log", "c.log"}) Touch(leaf);
  ZARFindFile find{ZARString(Wide(dir_ + "/*.log"))};
  EXPECT_EQ(find.CountMatchingFiles(), 3);
  ZARString path;
  // Counting walks the same enumeration that GetNextFile reads, so a caller who needs both the
  // number and the names must use a second object.
  EXPECT_FALSE(find.GetNextFile(&path));
  EXPECT_EQ(find.CountMatchingFiles(), 0);
}

}  // namespace
}  // namespace zar::test
