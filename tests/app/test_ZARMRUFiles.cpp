// The recent-file list: ordering, capacity, removal, labels, the list file and its bad lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ZARMRUFiles.h"
#include "foundation/ZARWin32.h"
#include "platform/win/codepage.h"

namespace {

// 16-bit text from a literal, copied so that no char16_t is read through an unsigned short.
class W {
 public:
  W(const std::u16string& s) : units_(s.begin(), s.end()) { units_.push_back(0); }  // NOLINT
  W(const char16_t* s) : W(std::u16string(s)) {}                                     // NOLINT
  operator const unsigned short*() const { return units_.data(); }

 private:
  std::vector<unsigned short> units_;
};

std::u16string Text(const ZARString& s) {
  const unsigned short* p = s;
  return std::u16string(p, p + s.GetLength());
}

std::u16string U16(const std::string& utf8) { return std::filesystem::path(utf8).u16string(); }

class ZARMRUFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::string(ZAR_TEST_OUTPUT_DIR) + "/scratch/" + name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ + "/app.mru";
  }
  void TearDown() override { std::filesystem::current_path(ZAR_TEST_OUTPUT_DIR); }

  std::vector<std::u16string> Entries(const ZARMRUFiles& mru, int count = 5) const {
    std::vector<std::u16string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(Text(mru.GetMRUItemFilename(i)));
    return entries;
  }
  std::string FileText() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void SetFileText(const std::string& text) const {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
  }

  std::string dir_;
  std::string file_;
};

TEST_F(ZARMRUFilesTest, BeforeTheFirstAdditionEveryEntryAndLabelIsEmpty) {
  ZARMRUFiles mru(file_.c_str());
  for (int n = -1; n <= 20; ++n) {
    EXPECT_TRUE(mru.GetMRUItemFilename(n).IsEmpty()) << n;
    EXPECT_TRUE(mru.GetMRUItemLabel(n).IsEmpty()) << n;
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(ZARMRUFilesTest, TheNewestComesFirstAndARepeatMovesUpWhateverItsCase) {
  ZARMRUFiles mru(file_.c_str());
  mru.AddToMRUFiles(W(u"/data/a.txt"));
  mru.AddToMRUFiles(W(u"/data/b.txt"));
  mru.AddToMRUFiles(W(u"/data/c.txt"));
  EXPECT_EQ(Entries(mru), (std::vector<std::u16string>{u"/data/c.txt", u"/data/b.txt",
                                                       u"/data/a.txt", u"", u""}));
  mru.AddToMRUFiles(W(u"/DATA/A.TXT"));
  EXPECT_EQ(Entries(mru), (std::vector<std::u16string>{u"/DATA/A.TXT", u"/data/c.txt",
                                                       u"/data/b.txt", u"", u""}));
}

TEST_F(ZARMRUFilesTest, WithTheMaximumAt5TheFiveMostRecentStay) {
  ZARMRUFiles mru(file_.c_str());
  for (const char16_t* path : {u"/1", u"/2", u"/3", u"/4", u"/5", u"/6"})
    mru.AddToMRUFiles(W(path));
  EXPECT_EQ(Entries(mru, 6),
            (std::vector<std::u16string>{u"/6", u"/5", u"/4", u"/3", u"/2", u""}));
}

TEST_F(ZARMRUFilesTest, RemovingEntry1OfABCLeavesAC) {
  ZARMRUFiles mru(file_.c_str());
  for (const char16_t* path : {u"/C", u"/B", u"/A"}) mru.AddToMRUFiles(W(path));
  mru.RemoveFromMRUFiles(1);
  EXPECT_EQ(Entries(mru, 3), (std::vector<std::u16string>{u"/A", u"/C", u""}));
  mru.RemoveFromMRUFiles(-1);  // outside 0..19: nothing changes
  mru.RemoveFromMRUFiles(20);
  EXPECT_EQ(Entries(mru, 3), (std::vector<std::u16string>{u"/A", u"/C", u""}));
}

TEST_F(ZARMRUFilesTest, TheListLivesInItsFileOnePathALineNewestFirst) {
  {
    ZARMRUFiles mru(file_.c_str());
    mru.AddToMRUFiles(W(u"/d/\u00E9t\u00E9.txt"));
    mru.AddToMRUFiles(W(u"/d/\U0001F600.txt"));
  }
  EXPECT_EQ(FileText(), "/d/\xF0\x9F\x98\x80.txt\n/d/\xC3\xA9t\xC3\xA9.txt\n\n\n\n\n");
  ZARMRUFiles again(file_.c_str());
  EXPECT_EQ(Text(again.GetMRUItemFilename(1)), u"/d/\u00E9t\u00E9.txt");
  char name[MAX_PATH];
  again.GetMRUListFilename(name);
  EXPECT_EQ(std::string(name), file_);
}

TEST_F(ZARMRUFilesTest, TheDefaultListFileIsTheExecutableWithTheExtensionMru) {
  char exe[4096];
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  ASSERT_GT(n, 0u);
  ZARMRUFiles mru;
  char name[MAX_PATH] = {'x', 0};
  mru.GetMRUListFilename(name);
  const std::string path(exe, n);
  if (path.size() + 4 < MAX_PATH) {  // test programs have no extension: ".mru" is added
    EXPECT_EQ(std::string(name), path + ".mru");
  } else {
    EXPECT_EQ(std::string(name), "");  // a path that does not fit is not cut
  }
}

TEST_F(ZARMRUFilesTest, PathsThatWouldNotReadBackAsThemselvesAreRefused) {
  ZARMRUFiles mru(file_.c_str());
  mru.AddToMRUFiles(W(u"/kept"));
  const std::string before = FileText();
  const std::u16string longest = u"/" + std::u16string(258, u'x');  // 259 characters
  for (const std::u16string& path :
       {longest + u"y", std::u16string(u"/a\nb"), std::u16string(u"/a\rb"),
        std::u16string(u"/lone\xD800"), std::u16string()}) {
    mru.AddToMRUFiles(W(path));
    EXPECT_EQ(FileText(), before);
  }
  mru.AddToMRUFiles(nullptr);
  EXPECT_EQ(FileText(), before);
  mru.AddToMRUFiles(W(longest));
  EXPECT_EQ(Text(mru.GetMRUItemFilename(0)), longest);
  EXPECT_EQ(Text(mru.GetMRUItemFilename(1)), u"/kept");
}

TEST_F(ZARMRUFilesTest, BadLinesOfTheFileReadAsEmptyEntriesInTheirPlace) {
  const std::string tooLong = "/" + std::string(259, 'x');  // 260 characters
  SetFileText("/first\r\n" + tooLong + "\n/\xFF\xFE\n/carriage\rreturn\n/fifth");
  ZARMRUFiles mru(file_.c_str());
  EXPECT_EQ(Entries(mru),
            (std::vector<std::u16string>{u"/first", u"", u"", u"", u"/fifth"}));
  SetFileText(std::string(1 << 20, 'z'));  // one huge line
  EXPECT_EQ(Entries(mru), (std::vector<std::u16string>(5)));
}

TEST_F(ZARMRUFilesTest, AFailedWriteLeavesTheOldList) {
  ZARMRUFiles mru(file_.c_str());
  mru.AddToMRUFiles(W(u"/old"));
  std::filesystem::create_directory(file_ + ".tmp");  // where the new list would be written
  mru.AddToMRUFiles(W(u"/new"));
  EXPECT_EQ(Text(mru.GetMRUItemFilename(0)), u"/old");
}

TEST_F(ZARMRUFilesTest, TheMaximumStaysWithinTheTwentyEntriesOfTheMenus) {
  ZARMRUFiles mru(file_.c_str());
  mru.SetMaxMRUFileNumber(25);
  EXPECT_EQ(mru.GetMaxMRUFileNumber(), 20);
  for (int i = 0; i < 22; ++i) mru.AddToMRUFiles(W(u"/" + std::u16string(1, u'a' + i)));
  EXPECT_EQ(Text(mru.GetMRUItemFilename(19)), u"/c");
  EXPECT_TRUE(mru.GetMRUItemFilename(20).IsEmpty());  // no entry the menus could not show
  mru.RemoveFromMRUFiles(0);
  EXPECT_EQ(Text(mru.GetMRUItemFilename(0)), u"/u");
  EXPECT_EQ(Text(mru.GetMRUItemFilename(18)), u"/c");
  EXPECT_TRUE(mru.GetMRUItemFilename(19).IsEmpty());
  mru.SetMaxMRUFileNumber(-3);
  EXPECT_EQ(mru.GetMaxMRUFileNumber(), 0);
  EXPECT_TRUE(mru.GetMRUItemFilename(0).IsEmpty());
  ZARMRUFiles other(file_.c_str());
  other = mru;  // copies the maximum
  EXPECT_EQ(other.GetMaxMRUFileNumber(), 0);
}

TEST_F(ZARMRUFilesTest, LabelsAreNumberedRelativeToTheCurrentDirectoryAndShortened) {
  std::filesystem::current_path(dir_);
  std::u16string upperDir = U16(dir_);
  for (char16_t& c : upperDir)
    if (c >= u'a' && c <= u'z') c = c - u'a' + u'A';
  const struct Case {
    std::u16string path;
    std::u16string label;
  } cases[] = {
      {U16(dir_) + u"/sub/file.txt", u"&1: sub/file.txt"},
      {upperDir + u"/Doc.txt", u"&1: Doc.txt"},  // the directory compared regardless of case
      {U16(dir_) + u"x/file.txt", u"&1: .../file.txt"},  // a sibling folder is not inside it
      {u"C:\\Program Files\\Company\\Product\\readme.txt", u"&1: C:\\...\\readme.txt"},
      {u"C:\\short\\file.txt", u"&1: C:\\short\\file.txt"},
      {u"C:\\" + std::u16string(27, u'n'), u"&1: C:\\" + std::u16string(27, u'n')},  // 30: kept
      {u"/home/someone/projects/zargui/notes/todo.txt", u"&1: .../todo.txt"},
      {u"C:\\a_very_long_file_name_without_any_folder.txt", u"&1: C:\\a_very_long_file_name_wi..."},
      {u"/x/" + std::u16string(40, u'q'), u"&1: " + std::u16string(27, u'q') + u"..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zar::win::Utf16ToUtf8(c.path));
    std::filesystem::remove(file_);
    ZARMRUFiles mru(file_.c_str());
    mru.AddToMRUFiles(W(c.path));
    EXPECT_EQ(Text(mru.GetMRUItemLabel(0)), c.label);
  }
}

TEST_F(ZARMRUFilesTest, AnEntrysLabelCarriesItsNumberAsItsMnemonic) {
  ZARMRUFiles mru(file_.c_str());
  for (const char16_t* path : {u"/c", u"/b", u"/a"}) mru.AddToMRUFiles(W(path));
  EXPECT_EQ(Text(mru.GetMRUItemLabel(2)), u"&3: /c");
  EXPECT_TRUE(mru.GetMRUItemLabel(3).IsEmpty());
}

TEST_F(ZARMRUFilesTest, TheRecentFileCommandsAre80To99) {
  ZARMRUFiles mru(file_.c_str());
  EXPECT_FALSE(ZARMRUFiles::IsMRUCommand(79));
  EXPECT_TRUE(ZARMRUFiles::IsMRUCommand(80));
  EXPECT_TRUE(ZARMRUFiles::IsMRUCommand(99));
  EXPECT_FALSE(ZARMRUFiles::IsMRUCommand(100));
  EXPECT_EQ(ZARMRUFiles::GetMRUCommandEntry(83), 3);
  EXPECT_FALSE(mru.IsMRUCommandEnabled(80));  // no first entry yet
  EXPECT_TRUE(mru.IsMRUCommandEnabled(81));
  EXPECT_FALSE(mru.IsMRUCommandEnabled(100));
  mru.AddToMRUFiles(W(u"/f"));
  EXPECT_TRUE(mru.IsMRUCommandEnabled(80));
}

}  // namespace
